// The line outline: a start and an end point in inches, drawn as an
// inverting rubber-band line. Straight links answer with one.
#pragma once

#include "gpk/objects/shape_outline.h"

class KcOutlineLine : public KcShapeOutline {
 public:
  // Both points at the origin, for reading.
  KcOutlineLine() = default;
  KcOutlineLine(const KcWPoint& start, const KcWPoint& end) : m_start(start), m_end(end) {}

  KeType GetType() const override { return LineOutline; }
  KcShapeOutline* Clone() const override;
  // Version word, then the start and end point records.
  void Serialize(CArchive& ar) override;
  void Draw(KcGraphicCanvas* canvas, CDC* dc, CPoint offset) const override;
  void DrawStretch(KcGraphicCanvas* canvas, CDC* dc, const KcWPoint& oldFirst,
                   const KcWPoint& oldSecond, const KcWPoint& newFirst,
                   const KcWPoint& newSecond) const override;
  void GetBoundingBox(KcWBox& box) const override { box = KcWBox(&m_start, &m_end); }

  const KcWPoint& GetStart() const { return m_start; }
  const KcWPoint& GetEnd() const { return m_end; }

 private:
  static void DrawLine(KcGraphicCanvas* canvas, CDC* dc, const KcWPoint& start,
                       const KcWPoint& end, CPoint offset);

  KcWPoint m_start;
  KcWPoint m_end;
};
