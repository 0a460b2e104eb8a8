// The drawing context: the device context through which every glyph of a
// canvas draws itself. The canvas (or a view erasing its background, or an
// object measuring itself) builds one on the stack over the device context
// of a paint, print or buffered pass, sets the world box being repainted and
// lets the glyphs draw.
//
// Over the plain device context it adds:
// - shapes drawn from a fill attribute (KcBrushObj) and a line attribute
//   (KcPenObj): solid and hatched fills, gradients of fourteen kinds and
//   image fills (stretched, tiled or anchored), with the outline drawn last
//   over a gradient or an image;
// - shapes drawn with a cached brush and pen of the canvas;
// - the invalid area, the world box being repainted, so that glyphs outside
//   it skip drawing;
// - a stack of coordinate transforms through which nested glyphs map their
//   own coordinates (in inches) into the world;
// - the kind of device drawn on, the canvas's page setup and a post-print
//   flag;
// - a deadline: a pass that must end by a time stops drawing glyphs once it
//   has passed, and is then cut (its picture incomplete: not to be shown).
//
// Every drawing coordinate is a device coordinate of the context; world
// coordinates appear only in the invalid area and the transforms. Text goes
// through the device context's own text calls, on the output handle.
//
// The context draws on the handle of the device context it was built over
// without owning it, and leaves that context as it found it after every
// drawing call: selected pen and brush, background colour and mode, polygon
// fill mode, clip region and current position. Gradients and images are
// clipped to their shape inside whatever clip region is already in force,
// never outside it. Pens and brushes come from the canvas's caches; the
// context keeps the styles it used until it is destroyed
// (draw_pass_objects.h). Nothing is thrown by the drawing calls: failures
// show in their results.
#pragma once

#include <memory>

#include "gpk/canvas/draw_pass_objects.h"
#include "gpk/canvas/multi_poly_data.h"
#include "gpk/canvas/point_arrays.h"
#include "gpk/canvas/screen_geometry.h"
#include "gpk/canvas/transform_stack.h"
#include "gpk/canvas/world_geometry.h"
#include "gpk/canvas/world_tolerance.h"
#include "platform/afx/dc.h"

class KcBrushObj;
class KcGraphicCanvas;
class KcPageSetup;
class KcPenObj;
class KcPicture;

class KcDrawContext : public CDC {
 public:
  // The kind of device drawn on; other parts of the system classify plain
  // device contexts with the same numbers.
  enum KeDCTypeEnums : int {
    MetafileDC = 0,
    PrinterDC = 1,  // printing, or drawn through the canvas's off-screen buffer
    ClientDC = 2,
    OtherDC = 3,  // memory and other plain contexts
    PaintDC = 4,
    NoDC = 5,
    UnknownDC = 6,
  };

  // Draws on the context's handle for the canvas, whose visible world area
  // becomes the invalid area. Either may be null: without a device context
  // the type is NoDC and every drawing call fails.
  KcDrawContext(KcGraphicCanvas* canvas, CDC* dc);
  KcDrawContext(const KcDrawContext&) = delete;
  KcDrawContext& operator=(const KcDrawContext&) = delete;
  // Releases the transforms, the styles used and the canvas; the device
  // context stays with its owner.
  ~KcDrawContext() override;

  CDC* GetDC() { return this; }
  KcGraphicCanvas* GetCanvas() const { return m_canvas; }

  // ----------------------------------------------------------- state
  // A null box leaves the area as it is.
  void SetInvalidRect(const KcWBox* area);
  void GetInvalidRect(KcWBox* area) const;
  // False for a null point or box.
  BOOL PointInInvalidArea(const KcWPoint* point) const;
  // KcWBox::Overlaps written out in line: a drawing pass asks this of every
  // object, and for a thin exposed strip it is most of the pass. The two
  // tests whose tolerance comes from the area use its slack, computed once;
  // each is gteq(area side, box side) as it stands.
  BOOL OverlapsInvalidArea(const KcWBox* box) const {
    if (box == nullptr) return FALSE;
    const KcWBox& area = m_invalidArea;
    return box->left() - area.right() <= m_rightSlack && lteq(area.left(), box->right()) &&
           box->lower() - area.upper() <= m_upperSlack && lteq(area.lower(), box->upper());
  }
  int GetPostPrint() const { return m_postPrint; }
  void SetPostPrint(int postPrint) { m_postPrint = postPrint; }
  // A tick of the platform's clock (GetTickCount64) by which the pass ends;
  // 0, the default, for none.
  void SetDeadline(ULONGLONG tick) {
    m_deadline = tick;
    m_cut = false;
  }
  // Whether the pass is cut: once the deadline has passed the lists of
  // glyphs stop drawing, and it stays cut. Asked before each glyph that
  // draws, so the clock is read only where drawing costs far more.
  bool IsCut();
  bool WasCut() const { return m_cut; }
  KeDCTypeEnums GetDCType() const { return m_dcType; }
  // The canvas's page setup now; null without a canvas.
  KcPageSetup* GetPageSetupInfo() const;

  // ------------------------------------------------------ transforms
  // Puts the transform on top of the stack with a reference (a null one as
  // an empty entry).
  void PushTransform(KcTransform* transform);
  // Takes the top entry off and releases it; nothing on an empty stack.
  void PopTransform();
  // The length times the stack's overall scale factor.
  BOOL Transform(double length, double* result) const;
  // Through the whole stack.
  BOOL Transform(const KcWPoint* in, KcWPoint* out) const;
  BOOL Transform(const KcWBox* in, KcWBox* out) const;
  // Transform, then the result taken as inches and made world units by the
  // canvas (without its inch scale factors).
  BOOL TransformToWorld(double length, double* result) const;
  BOOL TransformToWorld(const KcWPoint* in, KcWPoint* out) const;
  BOOL TransformToWorld(const KcWBox* in, KcWBox* out) const;

  // ------------------------------------- shapes with cached objects
  // A null brush or pen leaves the selected one in use. The forms with a
  // background set the background colour and mode (transparent or opaque)
  // for the call: the gaps of hatched brushes and dashed pens.
  using CDC::Ellipse;
  using CDC::Polygon;
  using CDC::Polyline;
  using CDC::PolyPolygon;
  using CDC::PolyPolyline;
  using CDC::Rectangle;
  using CDC::RoundRect;
  BOOL Rectangle(const KcSBox& box, KcCanvasBrush* brush, KcCanvasPen* pen);
  BOOL Rectangle(const KcSBox& box, KcCanvasBrush* brush, KcCanvasPen* pen, BOOL transparent,
                 COLORREF background);
  BOOL Ellipse(const KcSBox& box, KcCanvasBrush* brush, KcCanvasPen* pen);
  BOOL Ellipse(const KcSBox& box, KcCanvasBrush* brush, KcCanvasPen* pen, BOOL transparent,
               COLORREF background);
  // The corner ellipse is width by height units.
  BOOL RoundRect(const KcSBox& box, int width, int height, KcCanvasBrush* brush, KcCanvasPen* pen);
  BOOL RoundRect(const KcSBox& box, int width, int height, KcCanvasBrush* brush, KcCanvasPen* pen,
                 BOOL transparent, COLORREF background);
  // False for no points.
  BOOL Polygon(const KcCPointArray* points, KcCanvasBrush* brush, KcCanvasPen* pen);
  BOOL Polygon(const KcCPointArray* points, KcCanvasBrush* brush, KcCanvasPen* pen,
               BOOL transparent, COLORREF background);
  // With the data's fill mode; false for no data or no polygons.
  BOOL PolyPolygon(const KcMultiPolygonData* data, KcCanvasBrush* brush, KcCanvasPen* pen);
  BOOL PolyPolygon(const KcMultiPolygonData* data, KcCanvasBrush* brush, KcCanvasPen* pen,
                   BOOL transparent, COLORREF background);
  // False for no points.
  BOOL Polyline(const KcCPointArray* points, KcCanvasPen* pen);
  // Each polyline whole, a single one included; false for no data.
  BOOL PolyPolyline(const KcMultiPolylineData* data, KcCanvasPen* pen);
  // With a transparent background; the current position stays where it was.
  BOOL Line(const KcSPoint& from, const KcSPoint& to, KcCanvasPen* pen);

  // ---------------------------------------- shapes from attributes
  // Not filled: the outline with the hollow brush. Filled: a solid or
  // hatched fill with its outline (hatch gaps in the fill's background
  // colour unless it is transparent); a gradient or an image clipped to the
  // shape, then the outline over it. True when what was drawn succeeded.
  BOOL Rectangle(const KcSBox& box, const KcBrushObj& brush, const KcPenObj& pen);
  BOOL Ellipse(const KcSBox& box, const KcBrushObj& brush, const KcPenObj& pen);
  BOOL RoundRect(const KcSBox& box, int width, int height, const KcBrushObj& brush,
                 const KcPenObj& pen);
  // A gradient spans the bounding box of the points.
  BOOL Polygon(const KcCPointArray* points, const KcBrushObj& brush, const KcPenObj& pen);
  // A gradient spans the bounding box of the polygons.
  BOOL PolyPolygon(const KcMultiPolygonData* data, const KcBrushObj& brush, const KcPenObj& pen);

 protected:
  // An empty context for derived classes, which call Init.
  KcDrawContext();
  void Init(KcGraphicCanvas* canvas, CDC* dc);

  // The canvas's brush for the fill type and foreground colour, its pen for
  // the line type, width and colour, and its hollow brush; each with a
  // reference for the caller, null when the canvas has none.
  KcCanvasBrush* GetBrush(const KcBrushObj& brush);
  KcCanvasPen* GetPen(const KcPenObj& pen);
  KcCanvasBrush* GetNullBrush();

  // Paints the fill's gradient over the box: its one colour when the
  // foreground and background are equal.
  BOOL GradientFill(const KcSBox& box, const KcBrushObj& brush);

  // Image fills (draw_context_images.cpp). The stretched forms draw the
  // picture over the bounding box of the region or polygon, clipped to it;
  // with the delete flag the region's device object is deleted afterwards.
  // The bounded forms then draw the outline of the points with the pen.
  BOOL ImageFillRgn(CRgn* region, KcPicture* picture, BOOL deleteRegion);
  BOOL ImageFillPolygon(const KcCPointArray* points, KcPicture* picture);
  BOOL ImageFillBoundedPolygon(const KcCPointArray* points, KcPicture* picture, KcCanvasPen* pen);
  // The fill's image at its natural size, anchored in the bounding box of
  // the region or polygon and tiled as the fill says, clipped to the shape.
  // False without an image that holds a picture, or for an unknown tiling.
  BOOL RenderImage(CRgn* region, const KcBrushObj& brush);
  BOOL RenderImage(const KcCPointArray* points, const KcBrushObj& brush);
  BOOL RenderImage(const KcSBox& box, const KcBrushObj& brush);
  BOOL RenderBoundedImage(const KcCPointArray* points, const KcBrushObj& brush, KcCanvasPen* pen);
  // The top-left corners of the tiles of the fill's image in the box that
  // can show through the clip region (image_tiling.h).
  BOOL GetImageTilePlacements(KcCPointArray* tiles, const KcSBox& box, const KcBrushObj& brush);

 private:
  class AttributedShape;
  class RectangleShape;
  class EllipseShape;
  class RoundRectShape;
  class PolygonShape;
  class PolyPolygonShape;

  BOOL DrawAttributed(const AttributedShape& shape, const KcBrushObj& brush, const KcPenObj& pen);
  // The fill's picture when it holds one, else null.
  static KcPicture* ValidFillImage(const KcBrushObj& brush);
  // The outline of the points: the polyline and the line closing it.
  BOOL Outline(const KcCPointArray* points, KcCanvasPen* pen);
  static KeDCTypeEnums Classify(const CDC* dc);
  // Keeps the area's slack (its right and upper sides' tolerance) current.
  void InvalidAreaChanged();

  KcGraphicCanvas* m_canvas = nullptr;
  std::unique_ptr<KcTransformDLP> m_transforms;
  KcWBox m_invalidArea;
  double m_rightSlack = 0;
  double m_upperSlack = 0;
  int m_postPrint = 0;
  ULONGLONG m_deadline = 0;
  bool m_cut = false;
  KeDCTypeEnums m_dcType = NoDC;
  std::unique_ptr<KcDrawPassObjects> m_passObjects;
};
