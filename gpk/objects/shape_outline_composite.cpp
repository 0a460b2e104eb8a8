#include "gpk/objects/shape_outline_composite.h"

#include <new>

#include "datapak/nested_record_guard.h"

KcOutlineComposite::KcOutlineComposite(const KcShapeOutlineDLP* outlines) {
  if (outlines != nullptr) m_outlines = *outlines;
}

KcShapeOutline* KcOutlineComposite::Clone() const {
  // Outlines never change once made, so the copy shares the parts.
  return new (std::nothrow) KcOutlineComposite(&m_outlines);
}

void KcOutlineComposite::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kVersion;
    m_outlines.Serialize(ar);
    return;
  }
  // Groups hold groups: a damaged archive must not recurse without end.
  const korvane::NestedRecordGuard depth;
  ReadVersion(ar);
  m_outlines.Serialize(ar);
}

void KcOutlineComposite::Draw(KcGraphicCanvas* canvas, CDC* dc, CPoint offset) const {
  m_outlines.Draw(canvas, dc, offset);
}

void KcOutlineComposite::DrawStretch(KcGraphicCanvas* canvas, CDC* dc, const KcWPoint& oldFirst,
                                     const KcWPoint& oldSecond, const KcWPoint& newFirst,
                                     const KcWPoint& newSecond) const {
  m_outlines.DrawStretch(canvas, dc, oldFirst, oldSecond, newFirst, newSecond);
}
