// Helpers for objects that advise a sink on canvases' connection points: a
// sink whose reference count is its owner's and whose notifications answer
// neutrally, and the lookup of the cookie each canvas gave.
#pragma once

#include <utility>
#include <vector>

#include "gpk/canvas/canvas_event_sink.h"

// The owner's count; key and mouse events unhandled, drags and moves let
// through. The owner's sink overrides what it wants.
template <class Owner>
class TCanvasEventSink : public KiCanvasEventSink {
 public:
  explicit TCanvasEventSink(Owner* owner) : m_owner(owner) {}
  ULONG AddRef() override { return m_owner->AddRef(); }
  ULONG Release() override { return m_owner->Release(); }
  bool OnKeyDown(KcGraphicCanvas*, UINT, UINT, UINT) override { return false; }
  bool OnKeyUp(KcGraphicCanvas*, UINT, UINT, UINT) override { return false; }
  bool OnChar(KcGraphicCanvas*, UINT, UINT, UINT) override { return false; }
  bool OnMouseEvent(KcGraphicCanvas*, KeMouseEvent, KeMouseButton, UINT, LONG, LONG) override { return false; }
  bool OnBeginDragArea(KcGraphicCanvas*, KeMouseButton, UINT, LONG, LONG) override { return true; }
  bool OnUpdateDragArea(KcGraphicCanvas*, KeMouseButton, UINT, LONG, LONG) override { return true; }
  void OnEndDragArea(KcGraphicCanvas*, KeMouseButton, UINT, LONG, LONG, bool) override {}
  bool OnBeginMoveObj(KcGraphicCanvas*, KcGraphicObjDLP*, KeMouseButton, UINT, LONG, LONG) override { return true; }
  bool OnUpdateMoveObj(KcGraphicCanvas*, KcGraphicObjDLP*, KeMouseButton, UINT, LONG, LONG) override { return true; }
  void OnEndMoveObj(KcGraphicCanvas*, KcGraphicObjDLP*, KeMouseButton, UINT, LONG, LONG, bool) override {}
  void OnCanvasDestroyed(KcGraphicCanvas*) override {}

 protected:
  Owner* owner() const { return m_owner; }

 private:
  Owner* m_owner;
};

// The cookie each key gave, in the order of advice.
template <class Key>
class TCookieLookup {
 public:
  bool Lookup(const Key& key, ULONG_PTR& cookie) const {
    for (const auto& entry : m_entries)
      if (entry.first == key) return cookie = entry.second, true;
    return false;
  }
  void SetAt(const Key& key, ULONG_PTR cookie) {
    for (auto& entry : m_entries)
      if (entry.first == key) return void(entry.second = cookie);
    m_entries.emplace_back(key, cookie);
  }
  void RemoveKey(const Key& key) {
    for (auto at = m_entries.begin(); at != m_entries.end(); ++at)
      if (at->first == key) return void(m_entries.erase(at));
  }
  const std::vector<std::pair<Key, ULONG_PTR>>& Entries() const { return m_entries; }
  void RemoveAll() { m_entries.clear(); }

 private:
  std::vector<std::pair<Key, ULONG_PTR>> m_entries;
};
