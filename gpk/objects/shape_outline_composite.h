// The outline of a composite: the outlines of its children, in child order,
// each held with one reference.
#pragma once

#include "gpk/objects/shape_outline.h"

class KcOutlineComposite : public KcShapeOutline {
 public:
  // An empty group, for reading.
  KcOutlineComposite() = default;
  // References every outline of the list.
  explicit KcOutlineComposite(const KcShapeOutlineDLP* outlines);

  KeType GetType() const override { return CompositeOutline; }
  KcShapeOutline* Clone() const override;
  // Version word, then the outline list record.
  void Serialize(CArchive& ar) override;
  void Draw(KcGraphicCanvas* canvas, CDC* dc, CPoint offset) const override;
  void DrawStretch(KcGraphicCanvas* canvas, CDC* dc, const KcWPoint& oldFirst,
                   const KcWPoint& oldSecond, const KcWPoint& newFirst,
                   const KcWPoint& newSecond) const override;
  void GetBoundingBox(KcWBox& box) const override { m_outlines.GetBoundingBox(box); }

  const KcShapeOutlineDLP& GetOutlines() const { return m_outlines; }

 private:
  KcShapeOutlineDLP m_outlines;
};
