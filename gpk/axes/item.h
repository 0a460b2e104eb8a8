// The item that a locator places for one data row: it holds the row's
// graphic object and may carry the coordinate transform under which the
// row's objects are created.
//
// The class starts with what the run-time world uses of it; the tree and
// list items derive from it with their own Parts.
#pragma once

#include <atomic>

#include "platform/afx/afx.h"

class KcGraphicObj;
class KcTransform;

class KcItem {
 public:
  KcItem() = default;
  KcItem(const KcItem&) = delete;
  KcItem& operator=(const KcItem&) = delete;

  ULONG AddRef() { return ++m_refCount; }
  // Deletes the item at 0.
  ULONG Release();

  // The item's transform, or null.
  KcTransform* GetTransform() const { return m_transform; }
  // Holds a reference to the new transform and releases the old one.
  void SetTransform(KcTransform* transform);
  KcGraphicObj* GetItemObj() const { return m_object; }
  // Holds a reference to the new object and releases the old one.
  void SetItemObj(KcGraphicObj* object);

 protected:
  virtual ~KcItem();

 private:
  std::atomic<ULONG> m_refCount{1};
  KcTransform* m_transform = nullptr;
  KcGraphicObj* m_object = nullptr;
};
