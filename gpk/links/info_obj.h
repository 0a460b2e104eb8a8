// Info objects: named, reference-counted property targets that carry the
// data of one item to a locator when the item is not a graphic object.
//
// The class starts with what the run-time world uses of it (the name and the
// count); the kinds, their properties, records and factories join with their
// own classes.
#pragma once

#include <atomic>

#include "gpk/props/property_target.h"

class KcGraphicCanvas;

class KcInfoObj : public KcPropertyTarget {
 public:
  KcInfoObj(const KcInfoObj&) = delete;
  KcInfoObj& operator=(const KcInfoObj&) = delete;

  ULONG AddRef() { return ++m_refCount; }
  // Deletes the object at 0.
  ULONG Release();

  const CString& GetName() const { return m_name; }
  void SetName(const CString& name) { m_name = name; }
  KcGraphicCanvas* GetCanvas() const { return m_canvas; }

 protected:
  // The canvas is not referenced.
  explicit KcInfoObj(KcGraphicCanvas* canvas) : m_canvas(canvas) {}
  ~KcInfoObj() override = default;

 private:
  std::atomic<ULONG> m_refCount{1};
  KcGraphicCanvas* m_canvas;
  CString m_name;
};
