/*
 * Turns a marker's shape, location and size into a world box, paints the shape in that box, and
 * builds the matching region and property list. Setters and moves keep two things in step, the
 * centre in m_corner and the world box around it; drawing and region building convert that box to
 * device units afresh and branch on m_shape. The corner functions feed both the polygon drawing
 * and the polygon regions, so what is painted and what is hit share one outline. Property values
 * enter through SetPropertyEx, which checks the type and passes them to the same setters that code
 * calls directly.
 */
#include "gpk/objects/marker_obj.h"

#include <memory>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/class_info.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/multi_string.h"
#include "gpk/props/property_context.h"
#include "platform/kernel/crt.h"
#include "resources/sharedres/resource.h"

namespace {

// The rows stand in the order in which GetPropertySet lists its default fields: shape, location,
// size, scaleable, colour, tool tip, visible. A property added here needs its default at the same
// place there.
constexpr tagPROPINITDATA kMarkerPropInitData[] = {
    {IDS_PROP_MARKER_STYLE, KcMarkerObj::ShapeDispId, SFEnum, VT_I4},
    {IDS_PROP_LOCATION, KcMarkerObj::LocationDispId, SFVec2, VT_VECTOR | VT_R8},
    {IDS_PROP_MARKER_SIZE, KcMarkerObj::SizeDispId, SFFloat, VT_R8},
    {IDS_PROP_SCALEABLE, KcMarkerObj::ScaleableDispId, SFBool, VT_BOOL},
    {IDS_PROP_COLOR, KcMarkerObj::ColorDispId, SFColor, VT_I4},
    {IDS_PROP_TOOLTIP_TEXT, KcMarkerObj::ToolTipDispId, SFString, VT_LPSTR},
    {IDS_PROP_MARKER_VISIBLE, KcMarkerObj::VisibleDispId, SFBool, VT_BOOL},
};

// The box's centre and half sizes, in whole device units.
struct BoxMeasures {
  // Whole-number division drops halves: a box from 10 to 21 gives centre 15 and half width 5, so a
  // figure built from the centre ends at 20, one unit short of the right edge.
  explicit BoxMeasures(const CRect& box)
      : cx((box.left + box.right) / 2), cy((box.top + box.bottom) / 2),
        w((box.right - box.left) / 2), h((box.bottom - box.top) / 2) {}
  int cx, cy, w, h;
};

// Selects the object for the scope of one figure.
class ScopedSelection {
 public:
  ScopedSelection(CDC* dc, int stockObject) : m_dc(dc), m_old(dc->SelectStockObject(stockObject)) {}
  // A null m_old means the selection failed and the context still holds its former object, so
  // there is nothing to put back.
  ~ScopedSelection() {
    if (m_old != nullptr) m_dc->SelectObject(m_old);
  }
  // A copy would select the old object back a second time, possibly after something else had been
  // selected.
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;

 private:
  CDC* m_dc;
  CGdiObject* m_old;
};

}  // namespace

// The member initializers have already run, so the pen and fill take the default colour and the
// box the default size. A null canvas is allowed: UpdateSize then returns at once, and
// GetPropertySet relies on that.
KcMarkerObj::KcMarkerObj(KcGraphicCanvas* canvas) : KcGraphicObj(canvas) {
  SetLineColor(m_color.GetValue());
  SetFillForegroundColor(m_color.GetValue());
  UpdateSize();
}

// The return value matters to SetPropertyEx, which reports a refused number as a value of the
// wrong type. 17 is taken, 18 and -1 are refused.
bool KcMarkerObj::SetShape(int shape) {
  if (shape < 0 || shape >= kShapeCount) return false;
  m_shape = shape;
  return true;
}

bool KcMarkerObj::SetLocation(KcPropertyContext* context, const KcWPoint& location) {
  m_location.SetValue(&location);
  // Without a context or a canvas there is no conversion, and the inch values serve as world
  // values unchanged.
  KcWPoint world = location;
  if (context != nullptr && m_canvas != nullptr)
    context->TransformToWorld(m_canvas, &location, &world, true);
  // The half sizes must be read before the box is overwritten below. A box 0.5 wide moved to x = 3
  // becomes 2.75 to 3.25.
  const double halfWidth = WorldBox().width() / 2.0;
  const double halfHeight = WorldBox().height() / 2.0;
  // For a marker m_corner holds the centre, not a corner; UpdateSize builds the box around it.
  m_corner = world;
  ChangeWorldBox().Set(world.x - halfWidth, world.y - halfHeight, world.x + halfWidth, world.y + halfHeight);
  return true;
}

void KcMarkerObj::SetSizePoints(double points) {
  m_size.SetValue(points);
  UpdateSize();
}

void KcMarkerObj::SetScaleable(bool value, bool recurse) {
  // The base class has to take the flag first, because UpdateSize reads it back through
  // Scaleable().
  KcGraphicObj::SetScaleable(value, recurse);
  UpdateSize();
}

// Recomputes the box around the present centre, so size and location can be set in either order.
// Without a canvas the box stays as it was.
void KcMarkerObj::UpdateSize() {
  if (m_canvas == nullptr) return;
  // 72 points make an inch, so the default size of 4 is about 0.056 inches.
  const double inches = m_size.GetValue() / 72.0;
  // Converting two points and subtracting them leaves the extent alone; any shift of origin in the
  // conversion cancels out.
  const KcWPoint origin(0, 0);
  const KcWPoint extent(inches, inches);
  KcWPoint originWorld;
  KcWPoint extentWorld;
  m_canvas->InchesToWorldPoint(&origin, &originWorld, true);
  m_canvas->InchesToWorldPoint(&extent, &extentWorld, true);
  double halfWidth = (extentWorld.x - originWorld.x) / 2.0;
  double halfHeight = (extentWorld.y - originWorld.y) / 2.0;
  // Dividing by the zoom offsets its later effect: at an x transform of 2 a half width of 0.04 is
  // stored as 0.02. The box is not adjusted when the zoom changes afterwards, only when this
  // method runs again.
  if (!Scaleable()) {
    halfWidth /= m_canvas->get_x_transform();
    halfHeight /= m_canvas->get_y_transform();
  }
  ChangeWorldBox().Set(m_corner.x - halfWidth, m_corner.y - halfHeight, m_corner.x + halfWidth,
             m_corner.y + halfHeight);
}

// The three colours must change together: PerformDraw takes its brush from m_color but its pen
// from the base class.
void KcMarkerObj::SetColor(COLORREF color) {
  m_color.SetValue(color);
  SetLineColor(color);
  SetFillForegroundColor(color);
}

// Box and centre shift by the same world offset, so a later UpdateSize does not pull the marker
// back. m_location is left alone, and GetLocation still returns the inches last set.
void KcMarkerObj::Move(const KcWPoint* offset) {
  KcGraphicObj::Move(offset);
  if (offset == nullptr) return;
  ChangeWorldBox().Offset(offset);
  m_corner.Set(m_corner.x + offset->x, m_corner.y + offset->y);
}

// ------------------------------------------------------------------ figures

int KcMarkerObj::GetDiamondPoints(const CRect& box, POINT* points) {
  // The array must have room for as many points as the returned count; this holds for each of the
  // corner functions.
  if (points != nullptr) {
    const BoxMeasures m(box);
    const POINT corners[] = {{m.cx, box.top}, {box.right, m.cy}, {m.cx, box.bottom}, {box.left, m.cy}};
    std::copy(std::begin(corners), std::end(corners), points);
  }
  return 4;
}

int KcMarkerObj::GetTrianglePoints(const CRect& box, POINT* points) {
  if (points != nullptr) {
    const POINT corners[] = {
        {(box.left + box.right) / 2, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    std::copy(std::begin(corners), std::end(corners), points);
  }
  return 3;
}

int KcMarkerObj::GetFlippedTrianglePoints(const CRect& box, POINT* points) {
  if (points != nullptr) {
    const POINT corners[] = {
        {(box.left + box.right) / 2, box.bottom}, {box.left, box.top}, {box.right, box.top}};
    std::copy(std::begin(corners), std::end(corners), points);
  }
  return 3;
}

int KcMarkerObj::GetStarPoints(const CRect& box, POINT* points) {
  if (points != nullptr) {
    // The star is laid out on a grid reaching 85 units from the centre each way, and MulDiv rounds
    // to the nearest unit: with a half width of 17, w(20) is 4, w(32) is 6 and w(51) is 10. From
    // the top, tips and notches alternate.
    const BoxMeasures m(box);
    auto w = [&](int n) { return MulDiv(m.w, n, 85); };
    auto h = [&](int n) { return MulDiv(m.h, n, 85); };
    const POINT corners[] = {
        {m.cx, m.cy - m.h},          {m.cx + w(20), m.cy - h(20)}, {m.cx + m.w, m.cy - h(20)},
        {m.cx + w(32), m.cy + h(21)}, {m.cx + w(51), m.cy + m.h},  {m.cx, m.cy + h(46)},
        {m.cx - w(51), m.cy + m.h},  {m.cx - w(32), m.cy + h(21)}, {m.cx - m.w, m.cy - h(20)},
        {m.cx - w(20), m.cy - h(20)},
    };
    std::copy(std::begin(corners), std::end(corners), points);
  }
  return 10;
}

int KcMarkerObj::GetPlusPoints(const CRect& box, POINT* points) {
  if (points != nullptr) {
    const BoxMeasures m(box);
    // Each arm reaches a third of the half size to either side of the centre line: a half width of
    // 10 gives 3, so the upright is 6 wide in a figure of 20.
    const int w3 = MulDiv(m.w, 1, 3);
    const int h3 = MulDiv(m.h, 1, 3);
    const POINT corners[] = {
        {m.cx + w3, m.cy + m.h}, {m.cx + w3, m.cy + h3}, {m.cx + m.w, m.cy + h3},
        {m.cx + m.w, m.cy - h3}, {m.cx + w3, m.cy - h3}, {m.cx + w3, m.cy - m.h},
        {m.cx - w3, m.cy - m.h}, {m.cx - w3, m.cy - h3}, {m.cx - m.w, m.cy - h3},
        {m.cx - m.w, m.cy + h3}, {m.cx - w3, m.cy + h3}, {m.cx - w3, m.cy + m.h},
    };
    std::copy(std::begin(corners), std::end(corners), points);
  }
  return 12;
}

void KcMarkerObj::DrawFigure(CDC* dc, const POINT* points, int count, bool solid) {
  // Only the unwanted tool is replaced; the pen or brush that PerformDraw selected does the
  // painting. The object needs its name, since an unnamed temporary would restore the old tool
  // before the polygon is drawn.
  ScopedSelection emptied(dc, solid ? NULL_PEN : NULL_BRUSH);
  dc->Polygon(points, count);
}

void KcMarkerObj::DrawCircle(CDC* dc, const CRect& box, bool solid) const {
  ScopedSelection emptied(dc, solid ? NULL_PEN : NULL_BRUSH);
  dc->Ellipse(&box);
}

void KcMarkerObj::DrawSquare(CDC* dc, const CRect& box, bool solid) const {
  ScopedSelection emptied(dc, solid ? NULL_PEN : NULL_BRUSH);
  // With the null pen GDI draws a rectangle one unit less in width and height, so the solid square
  // comes out slightly smaller than the hollow one.
  dc->Rectangle(&box);
}

void KcMarkerObj::DrawDiamond(CDC* dc, const CRect& box, bool solid) const {
  POINT points[4];
  // The corner function fills the array while the arguments are evaluated, hence before DrawFigure
  // reads it. The other polygon figures and their regions use the same pattern.
  DrawFigure(dc, points, GetDiamondPoints(box, points), solid);
}

void KcMarkerObj::DrawTriangle(CDC* dc, const CRect& box, bool solid) const {
  POINT points[3];
  DrawFigure(dc, points, GetTrianglePoints(box, points), solid);
}

void KcMarkerObj::DrawTriangleFlipped(CDC* dc, const CRect& box, bool solid) const {
  POINT points[3];
  DrawFigure(dc, points, GetFlippedTrianglePoints(box, points), solid);
}

void KcMarkerObj::DrawStar(CDC* dc, const CRect& box, bool solid) const {
  POINT points[10];
  DrawFigure(dc, points, GetStarPoints(box, points), solid);
}

void KcMarkerObj::DrawPlus(CDC* dc, const CRect& box, bool solid) const {
  POINT points[12];
  DrawFigure(dc, points, GetPlusPoints(box, points), solid);
}

void KcMarkerObj::DrawCross(CDC* dc, const CRect& box) const {
  dc->MoveTo(box.left, box.top);
  dc->LineTo(box.right, box.bottom);
  dc->MoveTo(box.right, box.top);
  dc->LineTo(box.left, box.bottom);
}

void KcMarkerObj::DrawThinPlus(CDC* dc, const CRect& box) const {
  const BoxMeasures m(box);
  dc->MoveTo(box.left, m.cy);
  dc->LineTo(box.right, m.cy);
  dc->MoveTo(m.cx, box.top);
  dc->LineTo(m.cx, box.bottom);
}

void KcMarkerObj::PerformDraw(KcDrawContext* context) {
  if (m_canvas == nullptr || context == nullptr) return;
  KcSBox device;
  m_canvas->Convert(WorldBox(), device);
  // The hit-test area is refreshed on each draw, so it matches the box just painted.
  SetHitTestArea(device);
  const CRect box = device;
  // The two references outlive the restoring calls at the end, so the pen and brush are out of the
  // device context before they are let go.
  TCanvasObjectRef<KcCanvasPen> pen(GetPen());
  TCanvasObjectRef<KcCanvasBrush> brush(m_canvas->GetSolidBrush(m_color.GetValue()));
  CDC* dc = context->GetDC();
  CPen* oldPen = pen.get() != nullptr ? dc->SelectObject(pen.get()) : nullptr;
  CBrush* oldBrush = brush.get() != nullptr ? dc->SelectObject(brush.get()) : nullptr;
  // The crosses and thin pluses move the context's current position, so it is saved here and put
  // back after the figure.
  const CPoint position = dc->GetCurrentPosition();
  switch (m_shape) {
    case HollowCircle: case SolidCircle: DrawCircle(dc, box, m_shape == SolidCircle); break;
    case HollowDiamond: case SolidDiamond: DrawDiamond(dc, box, m_shape == SolidDiamond); break;
    case HollowSquare: case SolidSquare: DrawSquare(dc, box, m_shape == SolidSquare); break;
    case HollowTriangle: case SolidTriangle: DrawTriangle(dc, box, m_shape == SolidTriangle); break;
    case HollowTriangle2: case SolidTriangle2:
      DrawTriangleFlipped(dc, box, m_shape == SolidTriangle2);
      break;
    case HollowStar: case SolidStar: DrawStar(dc, box, m_shape == SolidStar); break;
    case HollowPlus: case SolidPlus: DrawPlus(dc, box, m_shape == SolidPlus); break;
    case Cross: DrawCross(dc, box); break;
    case Plus: DrawThinPlus(dc, box); break;
    case BoxCross:
      DrawSquare(dc, box, false);
      DrawCross(dc, box);
      break;
    case BoxPlus:
      DrawSquare(dc, box, false);
      DrawThinPlus(dc, box);
      break;
    // SetShape keeps other numbers out, so this branch draws nothing in practice.
    default: break;
  }
  dc->MoveTo(position);
  if (oldBrush != nullptr) dc->SelectObject(oldBrush);
  if (oldPen != nullptr) dc->SelectObject(oldPen);
}

// ------------------------------------------------------------------ regions

CRgn* KcMarkerObj::CreatePolygonRgn(const POINT* points, int count) {
  // The smart pointer deletes the region object when creation fails; on success release() hands it
  // to the caller, who must delete it.
  auto region = std::make_unique<CRgn>();
  if (!region->CreatePolygonRgn(points, count, WINDING)) return nullptr;
  return region.release();
}

CRgn* KcMarkerObj::CreateCircleRgn(const CRect& box) const {
  auto region = std::make_unique<CRgn>();
  if (!region->CreateEllipticRgn(box.left, box.top, box.right, box.bottom)) return nullptr;
  return region.release();
}

CRgn* KcMarkerObj::CreateDiamondRgn(const CRect& box) const {
  POINT points[4];
  return CreatePolygonRgn(points, GetDiamondPoints(box, points));
}

CRgn* KcMarkerObj::CreateTriangleRgn(const CRect& box) const {
  POINT points[3];
  return CreatePolygonRgn(points, GetTrianglePoints(box, points));
}

CRgn* KcMarkerObj::CreateTriangleFlippedRgn(const CRect& box) const {
  POINT points[3];
  return CreatePolygonRgn(points, GetFlippedTrianglePoints(box, points));
}

CRgn* KcMarkerObj::CreateStarRgn(const CRect& box) const {
  POINT points[10];
  return CreatePolygonRgn(points, GetStarPoints(box, points));
}

CRgn* KcMarkerObj::CreatePlusRgn(const CRect& box) const {
  POINT points[12];
  return CreatePolygonRgn(points, GetPlusPoints(box, points));
}

CRgn* KcMarkerObj::CreateTwoLineRgn(const POINT (&lines)[4]) const {
  if (m_canvas == nullptr) return nullptr;
  // The cast drops the fraction, so 2.7 device units count as 2.
  const int halfWidth = int(m_canvas->PointsToDP(GetLineWidth()));
  std::unique_ptr<CRgn> bands[2];
  for (int line = 0; line < 2; ++line) {
    KcCPointArray points;
    points.Add(CPoint(lines[2 * line]));
    points.Add(CPoint(lines[2 * line + 1]));
    bands[line].reset(KcGraphicCanvas::CreatePolylineRgn(points, halfWidth));
    if (bands[line] == nullptr) return nullptr;
  }
  auto region = std::make_unique<CRgn>();
  // CombineRgn writes only into a region that already exists, so an empty one is created as its
  // target.
  if (!region->CreateRectRgn(0, 0, 0, 0)) return nullptr;
  const int kind = region->CombineRgn(bands[0].get(), bands[1].get(), RGN_OR);
  // An empty union is reported as null, like a failure, so callers never receive a region without
  // area.
  if (kind == ERROR || kind == NULLREGION) return nullptr;
  return region.release();
}

CRgn* KcMarkerObj::CreateCrossRgn(const CRect& box) const {
  const POINT lines[4] = {{box.left, box.top}, {box.right, box.bottom}, {box.right, box.top},
                          {box.left, box.bottom}};
  return CreateTwoLineRgn(lines);
}

CRgn* KcMarkerObj::CreateThinPlusRgn(const CRect& box) const {
  const BoxMeasures m(box);
  const POINT lines[4] = {{box.left, m.cy}, {box.right, m.cy}, {m.cx, box.top}, {m.cx, box.bottom}};
  return CreateTwoLineRgn(lines);
}

CRgn* KcMarkerObj::CreateRgn() {
  if (m_canvas == nullptr) return nullptr;
  // The box is converted anew instead of reusing the one from the last draw, so the region follows
  // the canvas's present conversion.
  KcSBox device;
  m_canvas->Convert(WorldBox(), device);
  const CRect box = device;
  // Hollow and solid forms share a region, so the inside of a hollow figure belongs to it too.
  switch (m_shape) {
    case HollowCircle: case SolidCircle: return CreateCircleRgn(box);
    case HollowDiamond: case SolidDiamond: return CreateDiamondRgn(box);
    case HollowTriangle: case SolidTriangle: return CreateTriangleRgn(box);
    case HollowTriangle2: case SolidTriangle2: return CreateTriangleFlippedRgn(box);
    case HollowStar: case SolidStar: return CreateStarRgn(box);
    case HollowPlus: case SolidPlus: return CreatePlusRgn(box);
    case Cross: return CreateCrossRgn(box);
    case Plus: return CreateThinPlusRgn(box);
    // BoxCross and BoxPlus end here as well, since their outer square fills the box.
    default: return nullptr;  // squares: the whole box
  }
}

// --------------------------------------------------------------- properties

bool KcMarkerObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                LONG dispId, KcFieldVariant& value) {
  // Always returns false, so a case can report and leave in one statement. Without a context the
  // failure shows only in the return value.
  auto badType = [&](KeFieldType type) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, type);
    return false;
  };
  switch (dispId) {
    case ShapeDispId: {
      int shape = 0;
      if (!value.GetInt(shape) || !SetShape(shape)) return badType(SFEnum);
      return true;
    }
    case LocationDispId: {
      KcWPoint location;
      if (!value.GetPoint(location)) return badType(SFVec2);
      return SetLocation(context, location);
    }
    case SizeDispId: {
      double size = 0.0;
      if (!value.GetFloat(size)) return badType(SFFloat);
      // The size is clipped in place, and the clipped value is the one stored.
      GetClippedDouble(context, identifier, dispId, size, ClipNegativeToZero | ClipToShort, &size);
      SetSizePoints(size);
      return true;
    }
    case ColorDispId: {
      COLORREF color = 0;
      if (!value.GetColor(color)) return badType(SFColor);
      SetColor(color);
      return true;
    }
    case VisibleDispId:
    case ScaleableDispId: {
      bool flag = false;
      if (!value.GetBoolean(flag)) return badType(SFBool);
      if (dispId == VisibleDispId)
        SetVisible(flag, false);
      else
        SetScaleable(flag, false);
      return true;
    }
    case ToolTipDispId: {
      CString text;
      if (!value.GetString(text)) return badType(SFString);
      SetToolTipText(text);
      return true;
    }
    default:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
}

// The location comes back in inches as last set, not as the world centre. An unknown id returns
// false and leaves the value untouched.
bool KcMarkerObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case ShapeDispId: value.SetInt(m_shape); return true;
    case LocationDispId: value.SetPoint(*m_location.GetValue()); return true;
    case SizeDispId: value.SetFloat(m_size.GetValue()); return true;
    case ColorDispId: value.SetColor(m_color.GetValue()); return true;
    case VisibleDispId: value.SetBoolean(Visible()); return true;
    case ScaleableDispId: value.SetBoolean(Scaleable()); return true;
    case ToolTipDispId: value.SetString(GetToolTipText()); return true;
    default: return false;
  }
}

bool KcMarkerObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcMarkerObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcMarkerObj::GetPropertySet(KcPropertyInfoDLP* list) {
  // A throwaway marker without a canvas supplies the defaults, so the list always agrees with the
  // member initializers.
  auto* marker = new KcMarkerObj(nullptr);
  KcSFEnum shape(marker->m_shape);
  const KcMultiString names(IDS_MARKER_SHAPE_NAMES);
  // The loop stops at the shorter of the two counts, so a short name list leaves the remaining
  // shapes without a legal value and never reads past its end.
  for (int value = 0; value < kShapeCount && value < names.GetSize(); ++value)
    shape.AddLegalValue(new KcEnumValue(names[value], value));
  KcSFBool scaleable(marker->Scaleable());
  KcSFBool visible(marker->Visible());
  KcFieldVector defaults;
  // The 7 must equal the number of field pointers that follow.
  defaults.SetFields(7, &shape, &marker->m_location, &marker->m_size, &scaleable, &marker->m_color,
                     &marker->m_toolTipText, &visible);
  LoadPropertyData(kMarkerPropInitData, defaults, list);
  // Released only now, because the defaults point into the marker's own fields until
  // LoadPropertyData has returned.
  marker->Release();
}

KiClassInfo* KcMarkerObj::GetClassInfoStatic() { return TClassInfoCache<KcMarkerObj>::Instance(); }
