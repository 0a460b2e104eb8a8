/*
 * Turns a tip, a from point, a style and a width into device points, and from those points draws,
 * hit-tests and outlines the arrowhead. GetClientPoints is the hub: it checks the canvas, picks
 * the builder for the style and returns points that drawing, shadow, bounding box and region code
 * share. The polygon builders work in a local frame with the tip at its origin, go through Convert
 * and are then shifted onto the tip's device position, while the circle is built around the tip
 * directly. Both points have to be set before geometry is asked for, because the direction of the
 * shape comes from their difference. The property methods at the end expose the same state by
 * dispatch id.
 */
#include "gpk/objects/arrowhead_obj.h"

#include <cmath>
#include <memory>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "platform/afx/gdi_objects.h"
#include "platform/gdi/gdi.h"
#include "resources/sharedres/resource.h"

namespace {

// The row order is tied to the SetFields call in GetPropertySet, which lists the default values in
// the same sequence: style, shadow, shadow colour, visible, width. A row added or moved here needs
// the same change there, or defaults end up with the wrong property. The fill has no row; it is
// reached through GetPropertyInterface.
constexpr tagPROPINITDATA kArrowheadObjPropInitData[] = {
    {IDS_PROP_STYLE, KcArrowheadObj::StyleDispId, SFArrowheadStyleEnum, VT_I4},
    {IDS_PROP_SHADOW, KcArrowheadObj::ShadowedDispId, SFBool, VT_BOOL},
    {IDS_PROP_SHADOW_COLOR, KcArrowheadObj::ShadowColorDispId, SFColor, VT_I4},
    {IDS_PROP_VISIBLE, KcArrowheadObj::VisibleDispId, SFBool, VT_BOOL},
    {IDS_PROP_WIDTH, KcArrowheadObj::WidthDispId, SFFloat, VT_R8},
};

// The display's vertical resolution, read once: every arrowhead size
// follows from it, and opening the display for each would cost a context
// per size computation. 0 when the display cannot be opened.
int DisplayPixelsPerInchY() {
  // The lambda runs on the first call and its result is kept for the life of the process. A failed
  // first attempt is kept too, so the 0 then stays and GetArrowheadScaleFactor goes on using its
  // fallback.
  static const int perInch = [] {
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (display == nullptr) return 0;
    const int value = GetDeviceCaps(display, LOGPIXELSY);
    DeleteDC(display);
    return value;
  }();
  return perInch;
}

// The polygon shapes as (angle in degrees, share of S) after the tip.
constexpr double kSweptPointer[][2] = {{30, 1.0}, {0, 0.55}, {-30, 1.0}};
// A share of 0.7 at 45 degrees lies 0.7 * cos 45 = 0.495 of S behind the tip and as far to the
// side. The two corners therefore form a base square to the line, about 0.99 of S wide.
constexpr double kTriangle[][2] = {{45, 0.7}, {-45, 0.7}};
// The side corners are the triangle's; the far corner at 0.99 is twice their 0.495 distance along
// the line, which makes the four sides equal.
constexpr double kDiamond[][2] = {{45, 0.7}, {0, 0.99}, {-45, 0.7}};

}  // namespace

// The canvas is held as a plain pointer and not released by the arrowhead, so it has to outlive
// it. A null canvas is allowed: properties still work, while GetClientPoints then fails and
// nothing is drawn.
KcArrowheadObj::KcArrowheadObj(KcGraphicCanvas* canvas) : m_canvas(canvas) {}

// The copy shares the canvas pointer with the source. The members are listed by hand here and in
// the assignment operator, so a new field has to be added to both.
KcArrowheadObj::KcArrowheadObj(const KcArrowheadObj& other)
    : KcPropertyTarget(other),
      m_canvas(other.m_canvas),
      m_visible(other.m_visible),
      m_shadowed(other.m_shadowed),
      m_ownerLineWidth(other.m_ownerLineWidth),
      m_width(other.m_width),
      m_fill(other.m_fill),
      m_shadowColor(other.m_shadowColor),
      m_fromPt(other.m_fromPt),
      m_toPt(other.m_toPt),
      m_style(other.m_style) {}

// Assigns the fields declared in this class, the canvas pointer included; the base class's part of
// the target is left as it is.
KcArrowheadObj& KcArrowheadObj::operator=(const KcArrowheadObj& other) {
  if (this == &other) return *this;
  m_canvas = other.m_canvas;
  m_visible = other.m_visible;
  m_shadowed = other.m_shadowed;
  m_ownerLineWidth = other.m_ownerLineWidth;
  m_width = other.m_width;
  m_fill = other.m_fill;
  m_shadowColor = other.m_shadowColor;
  m_fromPt = other.m_fromPt;
  m_toPt = other.m_toPt;
  m_style = other.m_style;
  return *this;
}

// ---------------------------------------------------------- points and state

void KcArrowheadObj::SetFromPt(const KcWPoint* point) {
  if (point != nullptr) m_fromPt = *point;
}

void KcArrowheadObj::SetToPt(const KcWPoint* point) {
  if (point != nullptr) m_toPt = *point;
}

// Both points take the same offset, so the direction between them, and with it the orientation of
// the shape, does not change.
void KcArrowheadObj::Move(const KcWPoint* offset) {
  if (offset == nullptr) return;
  m_fromPt = KcWPoint(m_fromPt.x + offset->x, m_fromPt.y + offset->y);
  m_toPt = KcWPoint(m_toPt.x + offset->x, m_toPt.y + offset->y);
}

// Stores the flag and nothing more. PerformDraw does not consult it, so the caller has to ask
// Visible() before drawing.
void KcArrowheadObj::SetVisible(bool visible, bool /*redraw*/) { m_visible = visible; }

void KcArrowheadObj::SetWidth(double width) {
  // The comparison also turns away a NaN. There is no upper limit here; kMaxWidth is applied in
  // SetPropertyEx.
  if (width >= 0.0) m_width.SetValue(width);
}

bool KcArrowheadObj::SetArrowheadSyle(int style) {
  // The test relies on the triangle being the lowest style value and the swept pointer the
  // highest, with the others between them.
  if (style < ArrowheadTriangle || style > ArrowheadSweptPointer) return false;
  return m_style.SetValue(style);
}

// ------------------------------------------------------------ drawing objects

KcCanvasBrush* KcArrowheadObj::GetBrush() const {
  return m_canvas != nullptr ? m_canvas->GetBrush(m_fill) : nullptr;
}

KcCanvasPen* KcArrowheadObj::GetPen() const {
  // The outline uses the fill's foreground colour, so a solid shape and its border look like one
  // piece.
  return m_canvas != nullptr ? m_canvas->GetSolidPen(GetWidth(), m_fill.GetForegroundColor())
                             : nullptr;
}

KcCanvasBrush* KcArrowheadObj::GetShadowBrush() const {
  // The shadow keeps the fill type of the arrowhead, so a patterned or hollow shape casts a shadow
  // of the same kind, in the shadow colour.
  return m_canvas != nullptr ? m_canvas->GetBrush(m_fill.GetFillType(), GetShadowColor())
                             : nullptr;
}

KcCanvasPen* KcArrowheadObj::GetShadowPen() const {
  return m_canvas != nullptr ? m_canvas->GetSolidPen(GetWidth(), GetShadowColor()) : nullptr;
}

// ------------------------------------------------------------------ geometry

double KcArrowheadObj::GetArrowheadScaleFactor() const {
  const int perInch = DisplayPixelsPerInchY();
  // Without a display resolution the size is that of 10 points at 96 pixels per inch, about 13.3,
  // whatever the width.
  if (perInch <= 0) return 10.0 * 96.0 / 72.0;
  // A width of 0 counts as 1 here, so that the thinnest line still gets a visible arrowhead. At 96
  // pixels per inch a width of 2 gives 20 points, and 20 * 96 / 72 is about 26.7 units.
  const double points = GetWidth() == 0.0 ? 10.0 : 10.0 * GetWidth();
  return points * perInch / 72.0;
}

bool KcArrowheadObj::GetArrowVector(KcWPtVector* vector, double degrees) const {
  // The result starts at the local origin, so its end point can be used directly as a corner of
  // the shape. When the two points coincide the unit vector is zero, and each corner falls onto
  // the tip.
  if (vector == nullptr) return false;
  *vector = GetTranslatedUnitVector(KcWPtVector(KcWPoint(0, 0))).Rotate(degrees) *
            GetArrowheadScaleFactor();
  return true;
}

KcWPtVector KcArrowheadObj::GetTranslatedUnitVector(const KcWPtVector& vector) const {
  const KcWPtVector unit = KcWPtVector(&m_toPt, &m_fromPt).UnitVector();
  // Only the end point of the given vector matters; its start and length are not used.
  const KcWPoint& at = vector.GetEndPoint();
  return KcWPtVector(at.x, at.y, at.x + unit.GetEndX(), at.y + unit.GetEndY());
}

CPoint KcArrowheadObj::Convert(const KcWPoint& local) const {
  // Callers must have checked the canvas, since both branches use it. The owner's line width
  // serves purely as a switch between the two mappings; its size does not enter the result.
  if (m_ownerLineWidth != 0.0) {
    KcSPoint device;
    m_canvas->Convert(local, device);
    return CPoint(device.x, device.y);
  }
  // The y difference is reversed because local y grows upwards and device y downwards. With the
  // viewpoint at (100, 50), local (3, -3) becomes (-97, 53). The casts drop the fraction.
  const KcWPoint origin = m_canvas->GetKorscopepoint();
  return CPoint(static_cast<LONG>(local.x - origin.x), static_cast<LONG>(origin.y - local.y));
}

CPoint KcArrowheadObj::GetArrowheadOffset() const {
  KcSPoint tip;
  // The tip goes through the canvas's mapping even when the shape itself keeps a fixed size, so
  // the arrowhead stays attached to its line while zooming. Subtracting the mapped local origin
  // cancels the viewpoint that Convert brings in.
  m_canvas->Convert(m_toPt, tip);
  const CPoint origin = Convert(KcWPoint(0, 0));
  return CPoint(tip.x - origin.x, tip.y - origin.y);
}

void KcArrowheadObj::AppendPlaced(const KcWPoint* local, int count, KcCPointArray* points) const {
  const CPoint offset = GetArrowheadOffset();
  for (int i = 0; i < count; ++i) {
    // Local (0, 0) maps to the very origin the offset was measured from, so that point lands
    // exactly on the tip.
    const CPoint mapped = Convert(local[i]);
    points->Add(CPoint(mapped.x + offset.x, mapped.y + offset.y));
  }
}

bool KcArrowheadObj::AppendPolygon(const double (*angleAndScale)[2], int count,
                                   KcCPointArray* points) const {
  // There is room for the tip and three corners, so count must not exceed 3. The first entry is
  // not written by the loop and stands for the tip.
  KcWPoint local[4];
  for (int i = 0; i < count; ++i) {
    KcWPtVector vector(KcWPoint(0, 0));
    GetArrowVector(&vector, angleAndScale[i][0]);
    vector *= angleAndScale[i][1];
    local[i + 1] = vector.GetEndPoint();
  }
  AppendPlaced(local, count + 1, points);
  return true;
}

bool KcArrowheadObj::GetCircleClientPoints(KcCPointArray* points) const {
  const double size = GetArrowheadScaleFactor();
  const CPoint corner = Convert(KcWPoint(0, 0));
  const CPoint opposite = Convert(KcWPoint(size, size));
  // Convert reverses the y direction, so the differences can be negative and their absolute values
  // are taken.
  const LONG width = std::abs(opposite.x - corner.x);
  const LONG height = std::abs(opposite.y - corner.y);
  KcSPoint tip;
  m_canvas->Convert(m_toPt, tip);
  // The circle is centred on the tip, whereas the polygons begin there. The halves are integer
  // divisions: with a width of 13 and the tip at x = 100, the box runs from 94 to 107.
  const LONG left = tip.x - width / 2;
  const LONG top = tip.y - height / 2;
  // These are the corners of the box around the ellipse, not points on it; drawing and region code
  // must treat this style apart from the polygons.
  points->Add(CPoint(left, top));
  points->Add(CPoint(left + width, top));
  points->Add(CPoint(left + width, top + height));
  points->Add(CPoint(left, top + height));
  return true;
}

bool KcArrowheadObj::GetTriangleClientPoints(KcCPointArray* points) const {
  return AppendPolygon(kTriangle, 2, points);
}

bool KcArrowheadObj::GetDiamondClientPoints(KcCPointArray* points) const {
  return AppendPolygon(kDiamond, 3, points);
}

bool KcArrowheadObj::GetQuadrangleClientPoints(KcCPointArray* points) const {
  // The points come out as tip, one wing, notch, other wing. The wings lie cos 30 = 0.87 of S
  // behind the tip and the notch 0.55, which gives the swept-back form. GetLineToPoint depends on
  // the notch being at index 2.
  return AppendPolygon(kSweptPointer, 3, points);
}

bool KcArrowheadObj::GetClientPoints(KcCPointArray* points) const {
  // The builders below use the canvas unchecked, so this test has to come first. Points are
  // appended to whatever the array already holds; callers pass an empty one.
  if (points == nullptr || m_canvas == nullptr) return false;
  switch (GetArrowheadStyle()) {
    case ArrowheadTriangle: return GetTriangleClientPoints(points);
    case ArrowheadCircle: return GetCircleClientPoints(points);
    case ArrowheadDiamond: return GetDiamondClientPoints(points);
    case ArrowheadSweptPointer: return GetQuadrangleClientPoints(points);
  }
  return false;
}

KcSBox KcArrowheadObj::GetBoundingRect() const {
  KcCPointArray points;
  KcSBox box(0, 0, 0, 0);
  if (GetClientPoints(&points)) points.GetBoundingBox(box);
  return box;
}

bool KcArrowheadObj::GetArrowheadRgn(CRgn* region) const {
  if (region == nullptr) return false;
  KcCPointArray points;
  if (!GetClientPoints(&points) || points.GetSize() == 0) return false;
  if (GetArrowheadStyle() == ArrowheadCircle) {
    // The four points are the box corners, so the bounding box gives back the ellipse's frame.
    const CRect box = GetBoundingRect();
    return region->CreateEllipticRgnIndirect(&box) != FALSE;
  }
  if (!region->CreatePolygonRgn(points.GetData(), static_cast<int>(points.GetSize()), WINDING))
    return false;
  // The filled polygon leaves out the part of the pen that lies outside its edges. A region along
  // the outline, reaching half the pen width to each side, is joined to it. If this step fails,
  // the caller's region already holds the bare polygon although the result is false.
  const int halfWidth = static_cast<int>(m_canvas->PointsToDP(GetWidth()));
  std::unique_ptr<CRgn> outline(KcGraphicCanvas::CreatePolylineRgn(points, halfWidth));
  if (outline == nullptr) return false;
  return region->CombineRgn(region, outline.get(), RGN_OR) != ERROR;
}

int KcArrowheadObj::HitTest(const KcSPoint& point, int /*tolerance*/) const {
  KcSBox box = GetBoundingRect();
  box.Set(box.left(), box.top(), box.right(), box.bottom());
  // The box test spares building a region for points that are clearly outside.
  if (!box.Contains(&point)) return 0;
  CRgn region;
  if (!GetArrowheadRgn(&region)) return -1;
  return region.PtInRegion(point.x, point.y) ? 1 : 0;
}

KcSPoint KcArrowheadObj::GetLineToPoint() const {
  if (GetArrowheadStyle() == ArrowheadSweptPointer) {
    KcCPointArray points;
    // Index 2 is the notch between the wings, so the line ends there and does not run on under the
    // tip.
    if (GetClientPoints(&points) && points.GetSize() > 2) return KcSPoint(points[2]);
  }
  // A swept pointer whose points could not be made goes on as a diamond.
  const bool diamondLike =
      GetArrowheadStyle() == ArrowheadDiamond || GetArrowheadStyle() == ArrowheadSweptPointer;
  const KcSBox box = GetBoundingRect();
  const KcSPoint centre((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);
  if (diamondLike && GetFillType() == FillSolid) return centre;
  CRgn region;
  // Without a canvas the bounding box is all zeros, so the centre returned is (0, 0).
  if (m_canvas == nullptr || !GetArrowheadRgn(&region)) return centre;
  KcSPoint from;
  KcSPoint to;
  m_canvas->Convert(m_fromPt, from);
  m_canvas->Convert(m_toPt, to);
  KcSPoint edge;
  // The search runs from the far end of the line towards the tip, so it meets the side of the
  // shape that faces the line.
  m_canvas->FindEdgeOfRegion(edge, from, to, &region);
  return edge;
}

CPoint KcArrowheadObj::GetShadowOffsetPt() const {
  if (m_canvas == nullptr) return CPoint(0, 0);
  const CPoint origin = Convert(KcWPoint(0, 0));
  // The shadow falls 3 units right and 3 down. In the fixed-size mapping that is (3, 3) pixels at
  // every zoom; with an owner line width the canvas scales it. Taking the difference of two mapped
  // points removes the viewpoint.
  const CPoint moved = Convert(KcWPoint(3, -3));
  return CPoint(moved.x - origin.x, moved.y - origin.y);
}

bool KcArrowheadObj::GetShadowPoints(const KcCPointArray* source, KcCPointArray& shadow) const {
  if (source == nullptr) return false;
  shadow = *source;
  shadow.Offset(GetShadowOffsetPt());
  return true;
}

// -------------------------------------------------------------------- drawing

void KcArrowheadObj::PerformDraw(KcDrawContext* context) {
  if (context == nullptr) return;
  // GetBrush and GetPen hand over references that the caller must release; the holders take charge
  // of them, so the early returns below need no clean-up.
  TCanvasObjectRef<KcCanvasBrush> brush(GetBrush());
  TCanvasObjectRef<KcCanvasPen> pen(GetPen());
  if (brush.get() == nullptr || pen.get() == nullptr) return;
  KcCPointArray points;
  if (!GetClientPoints(&points)) return;
  if (GetArrowheadStyle() == ArrowheadCircle) {
    KcSBox box;
    points.GetBoundingBox(box);
    context->Ellipse(box, brush, pen);
  } else {
    context->Polygon(&points, brush, pen);
  }
}

// Has to be called before PerformDraw if the shadow is to lie beneath the arrowhead. It does not
// check Shadowed(); that is left to the caller.
void KcArrowheadObj::DrawShadow(KcDrawContext* context) {
  if (context == nullptr) return;
  TCanvasObjectRef<KcCanvasBrush> brush(GetShadowBrush());
  TCanvasObjectRef<KcCanvasPen> pen(GetShadowPen());
  if (brush.get() == nullptr || pen.get() == nullptr) return;
  KcCPointArray points;
  if (!GetClientPoints(&points)) return;
  KcCPointArray shadow;
  GetShadowPoints(&points, shadow);
  if (GetArrowheadStyle() == ArrowheadCircle) {
    KcSBox box;
    shadow.GetBoundingBox(box);
    context->Ellipse(box, brush, pen);
  } else {
    context->Polygon(&shadow, brush, pen);
  }
}

// ------------------------------------------------------------- stock symbols

void KcArrowheadObj::DrawStockSymbol(KcDrawContext* context, const KcWPoint& point,
                                     int direction, COLORREF right, COLORREF left,
                                     COLORREF base) {
  if (context == nullptr || context->GetCanvas() == nullptr) return;
  KcGraphicCanvas* canvas = context->GetCanvas();
  const COLORREF colors[2] = {right, left};
  const double sides[2] = {1.0, -1.0};
  for (int i = 0; i < 2; ++i) {
    KcArrowheadObj half(canvas);
    // The from point lies diagonally from the tip, so the triangle's corners at 45 degrees to
    // either side fall on the axes. For an up symbol the right half has its corners straight up
    // and straight right of the point, the left half straight up and straight left; together they
    // form one triangle, split down the middle.
    const KcWPoint from(point.x + sides[i], point.y + direction);
    half.SetFromPt(&from);
    half.SetToPt(&point);
    // Any value other than 0 selects the canvas's world mapping in Convert, which makes the halves
    // zoom. The arrowhead's own width stays 0, so the size is that of 10 points.
    half.SetOwnerLineWidth(2.5);
    half.SetArrowheadSyle(ArrowheadTriangle);
    half.SetForegroundColor(colors[i]);
    half.PerformDraw(context);
  }
  // The base: a flat triangle given in inches, placed on the point.
  const double inches[4][2] = {{0.245 * direction, 0.0},
                               {0.0, 0.06 * direction},
                               {-0.245 * direction, 0.0},
                               {0.245 * direction, 0.0}};
  KcWPointArray world(4);
  for (int i = 0; i < 4; ++i) {
    const KcWPoint local(inches[i][0], inches[i][1]);
    KcWPoint placed;
    // The corner is transformed on its own and the point added afterwards, because the point is
    // already in world units.
    context->TransformToWorld(&local, &placed);
    world[i] = KcWPoint(placed.x + point.x, placed.y + point.y);
  }
  KcCPointArray device;
  if (!canvas->Convert(world, device)) return;
  CBrush brush;
  CPen pen;
  // The null pen keeps an outline from widening the base.
  if (!brush.CreateSolidBrush(base) || !pen.CreatePen(PS_NULL, 0, RGB(0, 0, 0))) return;
  // The previous brush, pen and fill mode are put back below before the local GDI objects are
  // destroyed; an object must not be deleted while it is selected into a device context.
  CBrush* oldBrush = context->SelectObject(&brush);
  CPen* oldPen = context->SelectObject(&pen);
  const int oldMode = context->SetPolyFillMode(WINDING);
  // The qualified call reaches the plain GDI polygon, which uses the objects just selected,
  // instead of the context's own Polygon, which takes a canvas brush and pen.
  context->CDC::Polygon(device.GetData(), static_cast<int>(device.GetSize()));
  context->SetPolyFillMode(oldMode);
  context->SelectObject(oldPen);
  context->SelectObject(oldBrush);
}

void KcArrowheadObj::DrawStockUpSymbol(KcDrawContext* context, const KcWPoint& point) {
  DrawStockSymbol(context, point, 1, RGB(0, 125, 0), RGB(0, 200, 0), RGB(0, 100, 0));
}

void KcArrowheadObj::DrawStockDownSymbol(KcDrawContext* context, const KcWPoint& point) {
  DrawStockSymbol(context, point, -1, RGB(125, 0, 0), RGB(200, 0, 0), RGB(100, 0, 0));
}

// ---------------------------------------------------------------- properties

bool KcArrowheadObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                   LONG dispId, KcFieldVariant& value) {
  // Returns false in every case, so that a branch can report and leave in one statement. Without a
  // context the failure is silent but still returned.
  auto badType = [&](KeFieldType type) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, type);
    return false;
  };
  switch (dispId) {
    case ShadowedDispId:
    case VisibleDispId: {
      bool flag = false;
      if (!value.GetBoolean(flag)) return badType(SFBool);
      if (dispId == ShadowedDispId)
        SetShadowed(flag);
      else
        SetVisible(flag, false);
      return true;
    }
    case ShadowColorDispId: {
      COLORREF color = 0;
      if (!value.GetColor(color)) return badType(SFColor);
      SetShadowColor(color);
      return true;
    }
    case StyleDispId: {
      int style = 0;
      // A number that converts but names no style is reported in the same way as a value of the
      // wrong type, and the style stays as it was.
      if (!value.GetInt(style) || !SetArrowheadSyle(style)) return badType(SFArrowheadStyleEnum);
      return true;
    }
    case WidthDispId: {
      double width = 0.0;
      if (!value.GetFloat(width)) return badType(SFFloat);
      // A width outside 0 to kMaxWidth is brought back into the range, so 10000 is stored as 8192
      // and a negative value as 0 instead of being ignored by SetWidth.
      GetClippedDouble(context, identifier, dispId, width, 0.0, kMaxWidth, &width);
      SetWidth(width);
      return true;
    }
    case FillDispId:
      // The fill cannot be replaced as a value; its own properties are set on the object that
      // GetPropertyInterface returns.
      return badType(CFInterface);
    default:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
}

bool KcArrowheadObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case ShadowedDispId: value.SetBoolean(Shadowed()); return true;
    case ShadowColorDispId: value.SetColor(GetShadowColor()); return true;
    case StyleDispId: value.SetEnum(GetArrowheadStyle()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case WidthDispId: value.SetFloat(GetWidth()); return true;
    case FillDispId: value.SetPropertyTarget(&m_fill); return true;
    default: return false;
  }
}

KcPropertyTarget* KcArrowheadObj::GetPropertyInterface(LONG dispId) {
  // The pointer leads to a member of this arrowhead and is valid only as long as the arrowhead
  // exists.
  return dispId == FillDispId ? &m_fill : nullptr;
}

bool KcArrowheadObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

KiClassInfo* KcArrowheadObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcArrowheadObj::GetPropertySet(KcPropertyInfoDLP* list) {
  // A temporary arrowhead without a canvas supplies the defaults, so they follow the member
  // initialisers in the class and need no second list.
  KcArrowheadObj arrowhead;
  // These two are plain bools in the class, so they are wrapped in fields to stand beside the
  // others in the vector.
  KcSFBool shadowed(arrowhead.m_shadowed);
  KcSFBool visible(arrowhead.m_visible);
  KcFieldVector defaults;
  defaults.SetFields(5, &arrowhead.m_style, &shadowed, &arrowhead.m_shadowColor, &visible,
                     &arrowhead.m_width);
  LoadPropertyData(kArrowheadObjPropInitData, defaults, list);
}

KiClassInfo* KcArrowheadObj::GetClassInfoStatic() {
  return TClassInfoCache<KcArrowheadObj>::Instance();
}
