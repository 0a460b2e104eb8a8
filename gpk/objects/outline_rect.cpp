#include "gpk/objects/outline_rect.h"

#include <new>

#include "gpk/canvas/graphic_canvas.h"

KcShapeOutline* KcOutlineRect::Clone() const { return new (std::nothrow) KcOutlineRect(m_box); }

void KcOutlineRect::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kVersion;
  } else {
    ReadVersion(ar);
  }
  m_box.Serialize(ar);
}

void KcOutlineRect::XorBox(KcGraphicCanvas* canvas, CDC* dc, const CRect& rect) const {
  canvas->XorRubberBox(dc, rect);
}

void KcOutlineRect::DrawBox(KcGraphicCanvas* canvas, CDC* dc, const KcWBox& inches,
                            CPoint offset) const {
  KcWBox world;
  canvas->InchesToWorldBox(&inches, &world, true);
  KcSBox screen;
  canvas->Convert(world, screen);
  CRect rect = screen;
  if (offset.x != 0 || offset.y != 0) rect.OffsetRect(offset);
  XorBox(canvas, dc, rect);
}

void KcOutlineRect::Draw(KcGraphicCanvas* canvas, CDC* dc, CPoint offset) const {
  if (canvas != nullptr) DrawBox(canvas, dc, m_box, offset);
}

void KcOutlineRect::DrawStretch(KcGraphicCanvas* canvas, CDC* dc, const KcWPoint& oldFirst,
                                const KcWPoint& oldSecond, const KcWPoint& newFirst,
                                const KcWPoint& newSecond) const {
  if (canvas == nullptr) return;
  const KcOutlineStretch stretch(oldFirst, oldSecond, newFirst, newSecond);
  DrawBox(canvas, dc, stretch.Map(m_box), CPoint(0, 0));
}
