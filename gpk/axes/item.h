// The item that a locator places for one data row: it ties the row to the
// bounded object its create method made (the graphic object, its named
// glyphs and its connection points), to the transform under which the row's
// objects are created, and to the object's box in inches.
//
// Items are reference counted (atomically); the list and tree items derive
// from it.
#pragma once

#include <atomic>

#include "gpk/canvas/world_geometry.h"
#include "platform/afx/afx.h"

class KcBoundedObj;
class KcConnectionPointObj;
class KcGraphicObj;
class KcPropertyContext;
class KcTransform;

class KcItem {
 public:
  KcItem() = default;
  KcItem(const KcItem&) = delete;
  KcItem& operator=(const KcItem&) = delete;

  ULONG AddRef() { return ++m_refCount; }
  // At 0: OnFinalRelease, then the item is deleted.
  ULONG Release();

  // Each holds a reference to the new value and releases the old one.
  virtual void SetTransform(KcTransform* transform);
  virtual void SetBoundedObj(KcBoundedObj* bounded);
  // The host's data; not owned.
  virtual void SetData(void* data) { m_data = data; }
  // The item's elevation at the view elevation: the same here.
  virtual double GetItemElevation(double elevation) const { return elevation; }
  // The graphic object's box converted to inches (all 0 without one).
  virtual void UpdateBoundingBox(KcPropertyContext* context);
  virtual void SetBoundingBoxInches(const KcWBox& box) { m_boxInches = box; }
  virtual void GetBoundingBoxInches(KcWBox& box) const { box = m_boxInches; }
  virtual void GetPositionBoxInches(KcWBox& box) const { box = m_boxInches; }
  // The other item's connection point that this item's point links to: the
  // other's first plain target point, else its point at the position of
  // `own` in this item's list (clamped to the other's last); null when
  // there is none.
  virtual KcConnectionPointObj* GetConnectionObj(const KcItem* other,
                                                 const KcConnectionPointObj* own) const;

  KcTransform* GetTransform() const { return m_transform; }
  KcBoundedObj* GetBoundedObj() const { return m_bounded; }
  void* GetData() const { return m_data; }
  // The bounded object's graphic object, or null.
  KcGraphicObj* GetItemObj() const;

  // The named glyphs of the row, kept in the bounded object's lookup table
  // (one reference each). False without a bounded object.
  bool AddObj(const CString& name, KcGraphicObj* object);
  // No reference added; null when the name has none.
  KcGraphicObj* GetObj(const CString& name) const;
  // The same for a name written in the code ("box"), without making a
  // string of it: items look their glyphs up at every layout.
  KcGraphicObj* GetObj(const char* name) const;
  void RemoveObj(const CString& name);

 protected:
  // Nothing here.
  virtual void OnFinalRelease() {}
  // Releases the transform and the bounded object.
  virtual ~KcItem();

 private:
  // The glyph under the table key (an upper-case name).
  KcGraphicObj* FindObj(LPCTSTR key) const;

  std::atomic<ULONG> m_refCount{1};
  KcTransform* m_transform = nullptr;
  KcBoundedObj* m_bounded = nullptr;
  KcWBox m_boxInches;
  void* m_data = nullptr;
};
