// What row contexts and cellset contexts share: for one placed row or
// cellset, the data object that placed it, the objects its create method made
// (one bounded object per level-of-detail range) and the locator item that
// holds them. Both kinds of context answer the same three operations with the
// same bodies, so the data objects treat them alike.
#pragma once

#include "datapak/ptr_list.h"
#include "gpk/objects/bounded_obj.h"

class KcDataObj;
class KcGlyph;
class KcItem;

class KcPlacedContext {
 public:
  KcPlacedContext(const KcPlacedContext&) = delete;
  KcPlacedContext& operator=(const KcPlacedContext&) = delete;

  KcDataObj* GetDataObj() const { return m_dataObject; }
  KcBoundedObjDLP& GetBoundedObjs() { return m_boundedObjects; }
  const KcBoundedObjDLP& GetBoundedObjs() const { return m_boundedObjects; }
  KcItem* GetItem() const { return m_item; }
  // Holds a reference to the new item and releases the old one.
  void SetItem(KcItem* item);

  // The bounded object whose range holds the elevation, or null.
  KcBoundedObj* GetBoundedObj(double elevation) const;
  // The first bounded object whose object is the glyph, one of its
  // ancestors, or holds it among the children it traverses; null otherwise.
  KcBoundedObj* FindBoundedObj(const KcGlyph* glyph) const;
  // Makes `bounded` the object held for the elevation: the one held before
  // leaves the list (released), the new one (when not null) joins it with a
  // reference, and with `setItem` the item takes it too. Nothing changes when
  // the elevation already holds it.
  void SetBoundedObj(double elevation, KcBoundedObj* bounded, bool setItem);

 protected:
  // The data object is not counted.
  explicit KcPlacedContext(KcDataObj* dataObject) : m_dataObject(dataObject) {}
  // Releases the bounded objects and the item.
  ~KcPlacedContext();

 private:
  KcDataObj* m_dataObject;
  KcBoundedObjDLP m_boundedObjects;
  KcItem* m_item = nullptr;
};

// The first context of the list whose bounded objects hold the glyph, with
// that bounded object written to `bounded` when one is given; null for a null
// glyph or when none holds it.
template <class Context>
Context* FindPlacedContext(const TRefPtrList<Context>& contexts, const KcGlyph* glyph,
                           KcBoundedObj** bounded) {
  if (glyph == nullptr) return nullptr;
  for (POSITION position = contexts.GetHeadPosition(); position != nullptr;) {
    Context* context = contexts.GetNext(position);
    if (context == nullptr) return nullptr;
    if (KcBoundedObj* found = context->FindBoundedObj(glyph)) {
      if (bounded != nullptr) *bounded = found;
      return context;
    }
  }
  return nullptr;
}
