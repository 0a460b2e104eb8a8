/*
 * Draws a box with square or rounded corners and its shadow, and for the rounded form also handles
 * the radius property and the hit region. Drawing starts from m_innerBox in world units and
 * converts it to device units each time. The rounded form stores its radius in world units but
 * takes and returns it in inches. Its drawing, shadow and region all get their corner size from
 * GetControlPoints, so the corners agree. Each completed draw also renews the hit test area.
 */
#include "gpk/objects/rectangle_obj.h"

#include <algorithm>
#include <memory>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/objects/dimension.h"
#include "gpk/objects/shape_outline_shapes.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "resources/sharedres/resource.h"

namespace {

// The tool tip row carries the rounded form's own id, the same one the constructor stores in
// m_toolTipDispId; the two have to stay equal.
constexpr tagPROPINITDATA kRoundRectPropInitData[] = {
    {IDS_PROP_LOCATION, KcBoxShapeObj::LocationDispId, SFVec2, VT_VECTOR | VT_R8},
    {IDS_PROP_WIDTH, KcBoxShapeObj::WidthDispId, SFFloat, VT_R8},
    {IDS_PROP_HEIGHT, KcBoxShapeObj::HeightDispId, SFFloat, VT_R8},
    {IDS_PROP_CORNER_RADIUS, KcRoundRectObj::RadiusDispId, SFFloat, VT_R8},
    {IDS_PROP_SHADOW, KcBoxShapeObj::ShadowedDispId, SFBool, VT_BOOL},
    {IDS_PROP_SHADOW_COLOR, KcBoxShapeObj::ShadowColorDispId, SFColor, VT_I4},
    {IDS_PROP_TOOLTIP_TEXT, KcRoundRectObj::RoundRectToolTipDispId, SFString, VT_LPSTR},
    {IDS_PROP_VISIBLE, KcBoxShapeObj::VisibleDispId, SFBool, VT_BOOL},
};

}  // namespace

// --------------------------------------------------------------- rectangle

bool KcRectangleObj::SetDimensions(const KcDimension& width, const KcDimension& height) {
  SetWidth(width);
  return SetHeight(height);
}

bool KcRectangleObj::SetInnerBoxWorld(const KcWBox& box) {
  PlaceInnerBox(box);
  return true;
}

void KcRectangleObj::PerformDraw(KcDrawContext* context) {
  if (m_canvas == nullptr || context == nullptr) return;
  if (Shadowed()) DrawShadow(context);
  KcSPoint first;
  KcSPoint second;
  // World y grows upwards and device y downwards, so the upper left and lower right world corners
  // become the top left and bottom right of the device box.
  m_canvas->Convert(KcWPoint(m_innerBox.left(), m_innerBox.upper()), first);
  m_canvas->Convert(KcWPoint(m_innerBox.right(), m_innerBox.lower()), second);
  // The added 1 takes the far corner into the box: corners at (10, 20) and (110, 70) are drawn as
  // 10, 20, 111, 71. The hit test area keeps the corners without it.
  context->Rectangle(KcSBox(first.x, first.y, second.x + 1, second.y + 1), m_brush, m_pen);
  SetHitTestArea(KcSBox(&first, &second));
}

void KcRectangleObj::DrawShadow(KcDrawContext* context) {
  KcSBox box;
  if (!GetShadowSBox(box)) return;
  TCanvasObjectRef<KcCanvasBrush> brush(GetShadowBrush());
  TCanvasObjectRef<KcCanvasPen> pen(GetShadowPen());
  // Both objects are tested before the pen is asked for its width below.
  if (brush.get() == nullptr || pen.get() == nullptr) return;
  const int penWidth = pen->GetPenWidth();
  // The shadow box grows by the pen width to the right and down only: a right edge at 113 with a
  // pen 2 wide moves to 115.
  box.Set(box.left(), box.top(), box.right() + penWidth, box.bottom() + penWidth);
  context->Rectangle(box, brush, pen);
}

bool KcRectangleObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcRectangleObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcRectangleObj::GetPropertySet(KcPropertyInfoDLP* list) {
  // The null argument takes the place where the rounded form passes the default of its radius.
  LoadBoxShapeProperties(GetBoxShapeRows(), new KcRectangleObj(nullptr), nullptr, list);
}

KiClassInfo* KcRectangleObj::GetClassInfoStatic() {
  return TClassInfoCache<KcRectangleObj>::Instance();
}

// ------------------------------------------------------- rounded rectangle

KcRoundRectObj::KcRoundRectObj(KcGraphicCanvas* canvas) : KcRectangleObj(canvas) {
  m_toolTipDispId = RoundRectToolTipDispId;
  SetRadius(nullptr, KcDimension(kDefaultRadiusInches));
}

bool KcRoundRectObj::SetRadius(KcPropertyContext* context, const KcDimension& radius) {
  double world = radius.Inches();
  // The context's transform comes first. If there is none or it fails, the canvas converts the
  // length, and without a canvas too the value in inches is stored as it is.
  if (context == nullptr || !context->TransformToWorld(m_canvas, radius.Inches(), &world)) {
    if (m_canvas != nullptr) m_canvas->InchesToWorldDim(radius.Inches(), &world, false);
  }
  m_radius.SetValue(world);
  return true;
}

double KcRoundRectObj::GetRadiusInches() const {
  // Matches SetRadius without a context or a canvas, which stores plain inches, so the radius
  // reads back unconverted.
  if (m_canvas == nullptr) return m_radius.GetValue();
  double inches = 0.0;
  m_canvas->WorldDimToInches(m_radius.GetValue(), &inches, false);
  return inches;
}

bool KcRoundRectObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                   LONG dispId, KcFieldVariant& value) {
  if (dispId != RadiusDispId) return KcRectangleObj::SetPropertyEx(context, identifier, dispId, value);
  double radius = 0.0;
  if (!value.GetFloat(radius)) {
    if (context != nullptr)
      context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFFloat);
    return false;
  }
  // The clipped value is written back into radius and then used, so a negative radius is set as 0
  // and not refused.
  GetClippedDouble(context, identifier, dispId, radius, ClipNegativeToZero | ClipToShort, &radius);
  return SetRadius(context, radius);
}

bool KcRoundRectObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  if (dispId != RadiusDispId) return KcRectangleObj::GetProperty(dispId, value);
  value.SetFloat(GetRadiusInches());
  return true;
}

bool KcRoundRectObj::GetControlPoints(KcSBox& box, int& width, int& height) const {
  if (m_canvas == nullptr) return false;
  m_canvas->Convert(m_innerBox, box);
  // The corner cannot be larger than the shorter side. A radius of 30 in a box of 100 by 40 gives
  // min(60, 100, 40) = 40, so the short sides become half circles; a radius of 0 gives square
  // corners.
  const double diameter =
      std::min({2.0 * m_radius.GetValue(), m_innerBox.width(), m_innerBox.height()});
  KcSPoint corner;
  // A point one diameter in from the upper left corner is converted, and its distance from the
  // box's corner is the corner size in device units. At 2 device units to a world unit, a diameter
  // of 40 gives 80 by 80.
  m_canvas->Convert(KcWPoint(m_innerBox.left() + diameter, m_innerBox.upper() - diameter), corner);
  width = corner.x - box.left();
  height = corner.y - box.top();
  return true;
}

void KcRoundRectObj::PerformDraw(KcDrawContext* context) {
  KcSBox box;
  int width = 0;
  int height = 0;
  // GetControlPoints also fails without a canvas, so the drawing below needs no test of its own
  // for that.
  if (context == nullptr || !GetControlPoints(box, width, height)) return;
  if (Shadowed()) DrawShadow(context);
  context->RoundRect(box, width, height, m_brush, m_pen);
  SetHitTestArea(box);
}

void KcRoundRectObj::DrawShadow(KcDrawContext* context) {
  KcSBox box;
  int width = 0;
  int height = 0;
  // The order matters: the first call fills box with the shape's own place and yields the corner
  // size, then the second replaces box with the shadow's place.
  if (!GetControlPoints(box, width, height) || !GetShadowSBox(box)) return;
  TCanvasObjectRef<KcCanvasBrush> brush(GetShadowBrush());
  TCanvasObjectRef<KcCanvasPen> pen(GetShadowPen());
  if (brush.get() == nullptr || pen.get() == nullptr) return;
  context->RoundRect(box, width, height, brush, pen);
}

CRgn* KcRoundRectObj::CreateRgn() {
  KcSBox box;
  int width = 0;
  int height = 0;
  if (!GetControlPoints(box, width, height)) return nullptr;
  auto region = std::make_unique<CRgn>();
  // Width and height are the full axes of the corner ellipse, as GDI expects here, and not radii.
  // On failure the smart pointer frees the object; otherwise the caller owns it.
  if (!region->CreateRoundRectRgn(box.left(), box.top(), box.right(), box.bottom(), width, height))
    return nullptr;
  return region.release();
}

KcShapeOutline* KcRoundRectObj::CreateShapeOutline() const {
  if (m_canvas == nullptr) return nullptr;
  KcWBox inches;
  m_canvas->WorldBoxToInches(&WorldBox(), &inches, true);
  return new KcOutlineRoundRect(inches, GetRadiusInches());
}

bool KcRoundRectObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcRoundRectObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcRoundRectObj::GetPropertySet(KcPropertyInfoDLP* list) {
  auto* shape = new KcRoundRectObj(nullptr);
  // The shape has no canvas, so this reads back exactly the default in inches that the constructor
  // set.
  KcSFFloat radius(shape->GetRadiusInches());
  LoadBoxShapeProperties(kRoundRectPropInitData, shape, &radius, list);
}

KiClassInfo* KcRoundRectObj::GetClassInfoStatic() {
  return TClassInfoCache<KcRoundRectObj>::Instance();
}
