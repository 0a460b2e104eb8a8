// Row contexts: for one placed query row, the row, the data object that
// placed it, the objects created from it (one bounded object per level of
// detail) and the locator item that holds them.
#pragma once

#include "axl/world/ref_count.h"
#include "datapak/ptr_list.h"
#include "gpk/objects/bounded_obj.h"

class KcDataObj;
class KcGlyph;
class KcItem;
class KcRow;

class KcRowContext : public TAxlRefCounted<KcRowContext> {
 public:
  // Holds a reference to the row; the data object is not owned.
  KcRowContext(KcRow* row, KcDataObj* dataObject);
  KcRowContext(const KcRowContext&) = delete;
  KcRowContext& operator=(const KcRowContext&) = delete;
  virtual ~KcRowContext();

  KcRow* GetRow() const { return m_row; }
  KcDataObj* GetDataObj() const { return m_dataObject; }
  KcBoundedObjDLP& GetBoundedObjs() { return m_boundedObjects; }
  KcItem* GetItem() const { return m_item; }
  // Holds a reference to the new item and releases the old one.
  void SetItem(KcItem* item);

  // The bounded object whose range holds the elevation, or null.
  KcBoundedObj* GetBoundedObj(double elevation) const;
  // The first bounded object whose object is the glyph or one of its
  // ancestors, or null.
  KcBoundedObj* FindBoundedObj(const KcGlyph* glyph) const;

 private:
  KcRow* m_row;
  KcDataObj* m_dataObject;
  KcBoundedObjDLP m_boundedObjects;
  KcItem* m_item = nullptr;
};

// Row contexts holding one reference each.
class KcRowContextDLP : public TRefPtrList<KcRowContext> {
 public:
  // The first context, in order, whose bounded objects hold the glyph; the
  // bounded object goes to `bounded` when one is found. Null for no glyph.
  KcRowContext* FindRowContext(const KcGlyph* glyph, KcBoundedObj** bounded = nullptr) const;
};
