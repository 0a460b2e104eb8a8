// Row contexts: for one placed query row, the row, the data object that
// placed it, the objects created from it (one bounded object per level of
// detail) and the locator item that holds them.
#pragma once

#include "axl/world/placed_context.h"
#include "axl/world/ref_count.h"
#include "datapak/ptr_list.h"

class KcRow;

class KcRowContext : public TAxlRefCounted<KcRowContext>, public KcPlacedContext {
 public:
  // Holds a reference to the row; the data object is not owned.
  KcRowContext(KcRow* row, KcDataObj* dataObject);
  KcRowContext(const KcRowContext&) = delete;
  KcRowContext& operator=(const KcRowContext&) = delete;
  virtual ~KcRowContext();

  KcRow* GetRow() const { return m_row; }

 private:
  KcRow* m_row;
};

// Row contexts holding one reference each.
class KcRowContextDLP : public TRefPtrList<KcRowContext> {
 public:
  // The first context, in order, whose bounded objects hold the glyph; the
  // bounded object goes to `bounded` when one is found. Null for no glyph.
  KcRowContext* FindRowContext(const KcGlyph* glyph, KcBoundedObj** bounded = nullptr) const {
    return FindPlacedContext(*this, glyph, bounded);
  }
};
