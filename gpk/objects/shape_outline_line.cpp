/*
 * Keeps the two end points in inches and converts them to device coordinates only when drawing.
 * Draw passes the stored points with a device offset, DrawStretch passes mapped points with none,
 * and both end in DrawLine.
 */
#include "gpk/objects/shape_outline_line.h"

#include <new>

#include "gpk/canvas/graphic_canvas.h"

KcShapeOutline* KcOutlineLine::Clone() const {
  return new (std::nothrow) KcOutlineLine(m_start, m_end);
}

void KcOutlineLine::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << kVersion;
  else
    ReadVersion(ar);
  // Each point handles both directions itself, so only the version word needs a branch.
  m_start.Serialize(ar);
  m_end.Serialize(ar);
}

void KcOutlineLine::DrawLine(KcGraphicCanvas* canvas, CDC* dc, const KcWPoint& start,
                             const KcWPoint& end, CPoint offset) {
  KcSPoint from;
  KcSPoint to;
  canvas->InchesToSPoint(start, from);
  canvas->InchesToSPoint(end, to);
  // The offset is in device units, so it is added after the conversion from inches.
  canvas->XorRubberLine(dc, CPoint(from.x + offset.x, from.y + offset.y),
                        CPoint(to.x + offset.x, to.y + offset.y));
}

void KcOutlineLine::Draw(KcGraphicCanvas* canvas, CDC* dc, CPoint offset) const {
  if (canvas != nullptr) DrawLine(canvas, dc, m_start, m_end, offset);
}

void KcOutlineLine::DrawStretch(KcGraphicCanvas* canvas, CDC* dc, const KcWPoint& oldFirst,
                                const KcWPoint& oldSecond, const KcWPoint& newFirst,
                                const KcWPoint& newSecond) const {
  if (canvas == nullptr) return;
  const KcOutlineStretch stretch(oldFirst, oldSecond, newFirst, newSecond);
  DrawLine(canvas, dc, stretch.Map(m_start), stretch.Map(m_end), CPoint(0, 0));
}
