// The shapes that graphic objects draw from their fill and line attributes.
#include "gpk/canvas/dc_scopes.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/pen_obj.h"

// One shape: how it draws with a brush and a pen, the region it covers and
// the box a gradient spans.
class KcDrawContext::AttributedShape {
 public:
  virtual ~AttributedShape() = default;
  virtual BOOL Draw(KcDrawContext& dc, KcCanvasBrush* brush, KcCanvasPen* pen) const = 0;
  virtual bool BuildRegion(CRgn& region) const = 0;
  // False when the shape has no box.
  virtual bool GradientBox(const CRgn& region, KcSBox& box) const = 0;
  // Whether the outline is still drawn when the region cannot be built.
  virtual bool OutlinesWithoutRegion() const { return false; }
};

class KcDrawContext::RectangleShape : public AttributedShape {
 public:
  explicit RectangleShape(const KcSBox& box) : m_box(box) {}
  BOOL Draw(KcDrawContext& dc, KcCanvasBrush* brush, KcCanvasPen* pen) const override {
    return dc.Rectangle(m_box, brush, pen);
  }
  bool BuildRegion(CRgn& region) const override {
    return region.CreateRectRgn(m_box.left(), m_box.top(), m_box.right(), m_box.bottom());
  }
  bool GradientBox(const CRgn&, KcSBox& box) const override {
    box = m_box;
    return true;
  }

 protected:
  KcSBox m_box;
};

class KcDrawContext::EllipseShape : public RectangleShape {
 public:
  using RectangleShape::RectangleShape;
  BOOL Draw(KcDrawContext& dc, KcCanvasBrush* brush, KcCanvasPen* pen) const override {
    return dc.Ellipse(m_box, brush, pen);
  }
  bool BuildRegion(CRgn& region) const override {
    return region.CreateEllipticRgn(m_box.left(), m_box.top(), m_box.right(), m_box.bottom());
  }
};

class KcDrawContext::RoundRectShape : public RectangleShape {
 public:
  RoundRectShape(const KcSBox& box, int width, int height)
      : RectangleShape(box), m_width(width), m_height(height) {}
  BOOL Draw(KcDrawContext& dc, KcCanvasBrush* brush, KcCanvasPen* pen) const override {
    return dc.RoundRect(m_box, m_width, m_height, brush, pen);
  }
  bool BuildRegion(CRgn& region) const override {
    return region.CreateRoundRectRgn(m_box.left(), m_box.top(), m_box.right(), m_box.bottom(),
                                     m_width, m_height);
  }
  bool OutlinesWithoutRegion() const override { return true; }

 private:
  int m_width;
  int m_height;
};

class KcDrawContext::PolygonShape : public AttributedShape {
 public:
  explicit PolygonShape(const KcCPointArray& points) : m_points(points) {}
  BOOL Draw(KcDrawContext& dc, KcCanvasBrush* brush, KcCanvasPen* pen) const override {
    return dc.Polygon(&m_points, brush, pen);
  }
  bool BuildRegion(CRgn& region) const override {
    return region.CreatePolygonRgn(m_points.GetData(), static_cast<int>(m_points.GetSize()),
                                   WINDING);
  }
  bool GradientBox(const CRgn&, KcSBox& box) const override {
    return m_points.GetBoundingBox(box) != 0;
  }

 private:
  const KcCPointArray& m_points;
};

class KcDrawContext::PolyPolygonShape : public AttributedShape {
 public:
  explicit PolyPolygonShape(const KcMultiPolygonData& data) : m_data(data) {}
  BOOL Draw(KcDrawContext& dc, KcCanvasBrush* brush, KcCanvasPen* pen) const override {
    return dc.PolyPolygon(&m_data, brush, pen);
  }
  bool BuildRegion(CRgn& region) const override { return m_data.CreateRegion(&region); }
  bool GradientBox(const CRgn& region, KcSBox& box) const override {
    CRect bounds;
    if (region.GetRgnBox(&bounds) == ERROR) return false;
    box = bounds;
    return true;
  }

 private:
  const KcMultiPolygonData& m_data;
};

BOOL KcDrawContext::Rectangle(const KcSBox& box, const KcBrushObj& brush, const KcPenObj& pen) {
  return DrawAttributed(RectangleShape(box), brush, pen);
}

BOOL KcDrawContext::Ellipse(const KcSBox& box, const KcBrushObj& brush, const KcPenObj& pen) {
  return DrawAttributed(EllipseShape(box), brush, pen);
}

BOOL KcDrawContext::RoundRect(const KcSBox& box, int width, int height, const KcBrushObj& brush,
                              const KcPenObj& pen) {
  return DrawAttributed(RoundRectShape(box, width, height), brush, pen);
}

BOOL KcDrawContext::Polygon(const KcCPointArray* points, const KcBrushObj& brush,
                            const KcPenObj& pen) {
  if (points == nullptr) return FALSE;
  return DrawAttributed(PolygonShape(*points), brush, pen);
}

BOOL KcDrawContext::PolyPolygon(const KcMultiPolygonData* data, const KcBrushObj& brush,
                                const KcPenObj& pen) {
  if (data == nullptr) return FALSE;
  return DrawAttributed(PolyPolygonShape(*data), brush, pen);
}

// A solid or hatched fill is drawn with the outline in one call; a gradient
// or an image is clipped to the shape's region, and the outline drawn over
// it with the hollow brush.
BOOL KcDrawContext::DrawAttributed(const AttributedShape& shape, const KcBrushObj& brush,
                                   const KcPenObj& pen) {
  const bool gradient = brush.GradientFill();
  const bool image = brush.ImageFill();
  const bool outline = pen.GetLineType() != LineNull;
  const KcCanvasPenRef canvasPen(GetPen(pen));
  if (!brush.Filled()) {
    const KcCanvasBrushRef hollow(GetNullBrush());
    return shape.Draw(*this, hollow, canvasPen);
  }
  BOOL result = TRUE;
  bool outlined = false;
  if (!gradient) {
    const KcCanvasBrushRef fill(GetBrush(brush));
    if (fill != nullptr) {
      const KcBackgroundScope background(*this, brush.GetTransparency() != 0.0,
                                         brush.GetBackgroundColor());
      result = shape.Draw(*this, fill, canvasPen);
      outlined = true;
    }
  }
  if (!gradient && !image && (outlined || !outline)) return result;
  CRgn region;
  if (!shape.BuildRegion(region)) {
    if (!shape.OutlinesWithoutRegion()) return result;
    const KcCanvasBrushRef hollow(GetNullBrush());
    return shape.Draw(*this, hollow, canvasPen) && result;
  }
  if (gradient) {
    KcSBox box;
    if (!shape.GradientBox(region, box)) {
      result = FALSE;
    } else {
      const KcClipScope clip(*this, region);
      result = GradientFill(box, brush);
    }
  }
  if (image) result = RenderImage(&region, brush);
  if (outline) {
    const KcCanvasBrushRef hollow(GetNullBrush());
    result = shape.Draw(*this, hollow, canvasPen) && result;
  }
  return result;
}
