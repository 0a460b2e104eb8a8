// The cellset counterpart of a row context: one delivered cellset (a query's
// multidimensional result), the data object that received it, the objects its
// create method made for it (one bounded object per level of detail) and the
// locator item that places them.
#pragma once

#include "axl/world/placed_context.h"
#include "axl/world/ref_count.h"
#include "datapak/ptr_list.h"

class KcCellset;

class KcCellsetContext : public TAxlRefCounted<KcCellsetContext>, public KcPlacedContext {
 public:
  // Holds a reference to the cellset; the data object is not owned.
  KcCellsetContext(KcCellset* cellset, KcDataObj* dataObject);
  KcCellsetContext(const KcCellsetContext&) = delete;
  KcCellsetContext& operator=(const KcCellsetContext&) = delete;
  // Releases the bounded objects, the item and the cellset.
  virtual ~KcCellsetContext();

  KcCellset* GetCellset() const { return m_cellset; }

 private:
  KcCellset* m_cellset;
};

// Cellset contexts holding one reference each.
class KcCellsetContextDLP : public TRefPtrList<KcCellsetContext> {
 public:
  // The first context whose bounded objects hold the glyph, as
  // KcRowContextDLP::FindRowContext.
  KcCellsetContext* FindCellsetContext(const KcGlyph* glyph, KcBoundedObj** bounded = nullptr) const {
    return FindPlacedContext(*this, glyph, bounded);
  }
};
using KcCellsetContextDLPiter = TRefPtrListIterator<KcCellsetContext>;
