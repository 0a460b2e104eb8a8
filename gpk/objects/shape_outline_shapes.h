// The outlines of the ellipse, the rounded rectangle, the polygon and the
// point sets (multi-polylines and multi-polygons). The first two are boxes
// drawn as their own figure; the polygon is a closed polyline; the point
// sets keep their parts as point arrays in inches.
//
// The rounded rectangle's record stores the box only, as the studio's drag
// data has it: an outline read back has a radius of 0.
#pragma once


#include "gpk/canvas/point_arrays.h"
#include "gpk/objects/outline_rect.h"
#include "gpk/objects/shape_outline_polyline.h"

class KcOutlineEllipse : public KcOutlineRect {
 public:
  KcOutlineEllipse() = default;
  explicit KcOutlineEllipse(const KcWBox& box) : KcOutlineRect(box) {}

  KeType GetType() const override { return EllipseOutline; }
  KcShapeOutline* Clone() const override;

 protected:
  void XorBox(KcGraphicCanvas* canvas, CDC* dc, const CRect& rect) const override;
};

class KcOutlineRoundRect : public KcOutlineRect {
 public:
  KcOutlineRoundRect() = default;
  // The radius in inches.
  KcOutlineRoundRect(const KcWBox& box, double radius) : KcOutlineRect(box), m_radius(radius) {}

  KeType GetType() const override { return RoundRectOutline; }
  KcShapeOutline* Clone() const override;
  double GetRadius() const { return m_radius; }

 protected:
  // The corner is the radius in world units times the canvas's x zoom.
  void XorBox(KcGraphicCanvas* canvas, CDC* dc, const CRect& rect) const override;

 private:
  double m_radius = 0.0;
};

class KcOutlinePolygon : public KcOutlinePolyline {
 public:
  KcOutlinePolygon() = default;
  explicit KcOutlinePolygon(const KcWPointDLP* points) : KcOutlinePolyline(points) {}

  KeType GetType() const override { return PolygonOutline; }
  KcShapeOutline* Clone() const override;

 protected:
  void XorPoints(KcGraphicCanvas* canvas, CDC* dc, const POINT* points, int count) const override;
};

// The parts of a point set in inches.
class KcOutlineMultiPoly : public KcShapeOutline {
 public:
  // The point-array list record.
  void Serialize(CArchive& ar) override;
  void Draw(KcGraphicCanvas* canvas, CDC* dc, CPoint offset) const override;
  void DrawStretch(KcGraphicCanvas* canvas, CDC* dc, const KcWPoint& oldFirst,
                   const KcWPoint& oldSecond, const KcWPoint& newFirst,
                   const KcWPoint& newSecond) const override;
  // The parts' box; no parts leave the box as it was.
  void GetBoundingBox(KcWBox& box) const override;

  const KcWPointArrayDLP& GetParts() const { return m_parts; }

 protected:
  KcOutlineMultiPoly() = default;
  // Copies the parts; the memory exception when they cannot be copied.
  explicit KcOutlineMultiPoly(const KcWPointArrayDLP* parts) : m_parts(parts) {}
  ~KcOutlineMultiPoly() override { m_parts.DeleteAll(); }

  // Draws the parts' device points, bound with one count per part.
  virtual void XorParts(KcGraphicCanvas* canvas, CDC* dc, const KcWPointArrayDLP& parts,
                        const KcCPointArray& points) const = 0;

 private:
  void DrawParts(KcGraphicCanvas* canvas, CDC* dc, const KcOutlineStretch* stretch,
                 CPoint offset) const;

  KcWPointArrayDLP m_parts;
};

class KcOutlineMultiPolyline : public KcOutlineMultiPoly {
 public:
  KcOutlineMultiPolyline() = default;
  explicit KcOutlineMultiPolyline(const KcWPointArrayDLP* parts) : KcOutlineMultiPoly(parts) {}

  KeType GetType() const override { return MultiPolylineOutline; }
  KcShapeOutline* Clone() const override;

 protected:
  void XorParts(KcGraphicCanvas* canvas, CDC* dc, const KcWPointArrayDLP& parts,
                const KcCPointArray& points) const override;
};

class KcOutlineMultiPolygon : public KcOutlineMultiPoly {
 public:
  KcOutlineMultiPolygon() = default;
  explicit KcOutlineMultiPolygon(const KcWPointArrayDLP* parts) : KcOutlineMultiPoly(parts) {}

  KeType GetType() const override { return MultiPolygonOutline; }
  KcShapeOutline* Clone() const override;

 protected:
  void XorParts(KcGraphicCanvas* canvas, CDC* dc, const KcWPointArrayDLP& parts,
                const KcCPointArray& points) const override;
};
