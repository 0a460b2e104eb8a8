// The polyline outline: a list of points in inches, drawn as an inverting
// rubber-band polyline. Links with elbows answer with one.
#pragma once

#include "gpk/canvas/point_lists.h"
#include "gpk/objects/shape_outline.h"

class KcOutlinePolyline : public KcShapeOutline {
 public:
  // No points, for reading.
  KcOutlinePolyline() = default;
  // Copies the points; the memory exception when they cannot be copied.
  explicit KcOutlinePolyline(const KcWPointDLP* points) : m_points(points) {}

  KeType GetType() const override { return PolylineOutline; }
  KcShapeOutline* Clone() const override;
  // Version word, int32 point count, the point records.
  void Serialize(CArchive& ar) override;
  // Nothing for an empty list.
  void Draw(KcGraphicCanvas* canvas, CDC* dc, CPoint offset) const override;
  void DrawStretch(KcGraphicCanvas* canvas, CDC* dc, const KcWPoint& oldFirst,
                   const KcWPoint& oldSecond, const KcWPoint& newFirst,
                   const KcWPoint& newSecond) const override;
  // The box of the points; an empty list leaves the box as it was.
  void GetBoundingBox(KcWBox& box) const override { m_points.GetBoundingBox(box); }

  const KcWPointDLP& GetPoints() const { return m_points; }

 protected:
  ~KcOutlinePolyline() override { m_points.DeleteAll(); }
  // Draws the device points as inverting feedback; the polygon outline
  // closes them.
  virtual void XorPoints(KcGraphicCanvas* canvas, CDC* dc, const POINT* points, int count) const;

 private:
  // The points on the screen, each mapped first when a stretch is given.
  void DrawPoints(KcGraphicCanvas* canvas, CDC* dc, const KcOutlineStretch* stretch,
                  CPoint offset) const;

  KcWPointDLP m_points;
};
