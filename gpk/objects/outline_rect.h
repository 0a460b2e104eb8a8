// The rectangle outline: a box in inches, drawn as an inverting rubber-band
// rectangle. Every glyph without an outline of its own answers with one of
// its bounding box.
#pragma once

#include "gpk/objects/shape_outline.h"

class KcOutlineRect : public KcShapeOutline {
 public:
  // An empty box, for reading.
  KcOutlineRect() = default;
  explicit KcOutlineRect(const KcWBox& box) : m_box(box) {}

  KeType GetType() const override { return RectOutline; }
  KcShapeOutline* Clone() const override;
  // Version word, then the box record.
  void Serialize(CArchive& ar) override;
  void Draw(KcGraphicCanvas* canvas, CDC* dc, CPoint offset) const override;
  void DrawStretch(KcGraphicCanvas* canvas, CDC* dc, const KcWPoint& oldFirst,
                   const KcWPoint& oldSecond, const KcWPoint& newFirst,
                   const KcWPoint& newSecond) const override;
  void GetBoundingBox(KcWBox& box) const override { box = m_box; }

  const KcWBox& GetBox() const { return m_box; }

 protected:
  // Draws the device rectangle of the box as inverting feedback; the
  // ellipse and rounded-rectangle outlines draw their own figure in it.
  virtual void XorBox(KcGraphicCanvas* canvas, CDC* dc, const CRect& rect) const;

 private:
  // The box in inches on the screen, shifted by the offset.
  void DrawBox(KcGraphicCanvas* canvas, CDC* dc, const KcWBox& inches, CPoint offset) const;

  KcWBox m_box;
};
