#include "gpk/objects/box_shape_obj.h"

#include "gpk/canvas/canvas_objects.h"
#include "gpk/objects/dimension.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr tagPROPINITDATA kBoxShapePropInitData[] = {
    {IDS_PROP_LOCATION, KcBoxShapeObj::LocationDispId, SFVec2, VT_VECTOR | VT_R8},
    {IDS_PROP_WIDTH, KcBoxShapeObj::WidthDispId, SFFloat, VT_R8},
    {IDS_PROP_HEIGHT, KcBoxShapeObj::HeightDispId, SFFloat, VT_R8},
    {IDS_PROP_SHADOW, KcBoxShapeObj::ShadowedDispId, SFBool, VT_BOOL},
    {IDS_PROP_SHADOW_COLOR, KcBoxShapeObj::ShadowColorDispId, SFColor, VT_I4},
    {IDS_PROP_TOOLTIP_TEXT, KcBoxShapeObj::ToolTipDispId, SFString, VT_LPSTR},
    {IDS_PROP_VISIBLE, KcBoxShapeObj::VisibleDispId, SFBool, VT_BOOL},
};

}  // namespace

std::span<const tagPROPINITDATA> KcBoxShapeObj::GetBoxShapeRows() { return kBoxShapePropInitData; }

KcBoxShapeObj::KcBoxShapeObj(KcGraphicCanvas* canvas, bool keepShadowOffset)
    : KcGraphicObj(canvas), m_keepShadowOffset(keepShadowOffset) {
  m_brush.SetFilled(true);
}

bool KcBoxShapeObj::SetLocation(const KcWPoint* location) {
  m_locationSet = m_location.SetValue(location);
  return true;
}

bool KcBoxShapeObj::SetWidth(const KcDimension& width) {
  m_width.SetValue(width.Inches());
  return true;
}

bool KcBoxShapeObj::SetHeight(const KcDimension& height) {
  m_height.SetValue(height.Inches());
  return true;
}

void KcBoxShapeObj::OnPropertiesComplete(KcPropertyContext* context) {
  KcGraphicObj::OnPropertiesComplete(context);
  PlaceOnTransforms(context);
}

bool KcBoxShapeObj::FollowTransforms(KcPropertyContext* context) {
  PlaceOnTransforms(context);
  return true;
}

void KcBoxShapeObj::PlaceOnTransforms(KcPropertyContext* context) {
  if (!m_locationSet || context == nullptr) return;
  const KcWPoint centre = *m_location.GetValue();
  const double halfWidth = m_width.GetValue() / 2.0;
  const double halfHeight = m_height.GetValue() / 2.0;
  const KcWPoint first(centre.x - halfWidth, centre.y - halfHeight);
  const KcWPoint second(centre.x + halfWidth, centre.y + halfHeight);
  KcWPoint firstWorld;
  KcWPoint secondWorld;
  if (!context->TransformToWorld(m_canvas, &first, &firstWorld, true) ||
      !context->TransformToWorld(m_canvas, &second, &secondWorld, true))
    return;
  if (m_keepShadowOffset || Shadowed()) {
    const KcWPoint shadow(second.x + kShadowInches, second.y + kShadowInches);
    KcWPoint shadowWorld;
    if (context->TransformToWorld(m_canvas, &shadow, &shadowWorld, true))
      m_shadowOffset.Set(shadowWorld.x - secondWorld.x, shadowWorld.y - secondWorld.y);
  }
  PlaceInnerBox(KcWBox(&firstWorld, &secondWorld));
}

void KcBoxShapeObj::PlaceInnerBox(const KcWBox& box) {
  m_innerBox = box;
  if (Shadowed()) {
    ChangeWorldBox() = KcWBox(box.left(), box.upper(), box.right() + m_shadowOffset.x,
                          box.lower() - m_shadowOffset.y);
  } else {
    ChangeWorldBox() = box;
  }
  m_corner = WorldBox().center();
}

void KcBoxShapeObj::Move(const KcWPoint* offset) {
  KcGraphicObj::Move(offset);
  if (offset == nullptr) return;
  m_innerBox.Offset(offset);
  ChangeWorldBox().Offset(offset);
  m_corner.Set(m_corner.x + offset->x, m_corner.y + offset->y);
}

bool KcBoxShapeObj::GetShadowSBox(KcSBox& box) const {
  if (m_canvas == nullptr) return false;
  const KcWPoint shift(WorldBox().right() - m_innerBox.right(), WorldBox().lower() - m_innerBox.lower());
  KcWBox shadow = m_innerBox;
  shadow.Offset(&shift);
  m_canvas->Convert(shadow, box);
  return true;
}

KcCanvasPen* KcBoxShapeObj::GetShadowPen() const {
  if (m_canvas == nullptr) return nullptr;
  return m_canvas->GetPen(m_pen.GetLineType(), m_pen.GetLineWidth(), m_shadowColor.GetValue());
}

KcCanvasBrush* KcBoxShapeObj::GetShadowBrush() const {
  if (m_canvas == nullptr) return nullptr;
  return m_canvas->GetBrush(m_brush.GetFillType(), m_shadowColor.GetValue());
}

KcShapeCommonIds KcBoxShapeObj::CommonIds() const {
  return {m_toolTipDispId, ShadowedDispId, ShadowColorDispId, VisibleDispId, LineStyleDispId,
          FillStyleDispId};
}

bool KcBoxShapeObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                  LONG dispId, KcFieldVariant& value) {
  if (const std::optional<bool> set = SetShapeCommonProperty(*this, m_shadowColor, CommonIds(),
                                                             context, identifier, dispId, value))
    return *set;
  switch (dispId) {
    case LocationDispId: {
      KcWPoint location;
      if (!value.GetPoint(location)) break;
      return SetLocation(&location);
    }
    case WidthDispId:
    case HeightDispId: {
      double length = 0.0;
      if (!value.GetFloat(length)) break;
      GetClippedDouble(context, identifier, dispId, length, ClipNegativeToZero | ClipToShort,
                       &length);
      return dispId == WidthDispId ? SetWidth(length) : SetHeight(length);
    }
    default:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
  if (context != nullptr)
    context->ReportCannotSetValueBadType(this, identifier, dispId, value,
                                         dispId == LocationDispId ? SFVec2 : SFFloat);
  return false;
}

bool KcBoxShapeObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case LocationDispId:
      value.SetPoint(*m_location.GetValue());
      return true;
    case WidthDispId:
      value.SetFloat(m_width.GetValue());
      return true;
    case HeightDispId:
      value.SetFloat(m_height.GetValue());
      return true;
    default:
      return GetShapeCommonProperty(*this, m_shadowColor, CommonIds(), dispId, value);
  }
}

KcPropertyTarget* KcBoxShapeObj::GetPropertyInterface(LONG dispId) {
  if (dispId == LineStyleDispId) return &m_pen;
  if (dispId == FillStyleDispId) return &m_brush;
  return nullptr;
}

void KcBoxShapeObj::LoadBoxShapeProperties(std::span<const tagPROPINITDATA> rows,
                                           KcBoxShapeObj* shape, KcSFFloat* radius,
                                           KcPropertyInfoDLP* list) {
  KcSFBool shadowed(shape->Shadowed());
  KcSFBool visible(shape->Visible());
  KcFieldVector defaults;
  if (radius != nullptr) {
    defaults.SetFields(8, &shape->m_location, &shape->m_width, &shape->m_height, radius,
                       &shadowed, &shape->m_shadowColor, &shape->m_toolTipText, &visible);
  } else {
    defaults.SetFields(7, &shape->m_location, &shape->m_width, &shape->m_height, &shadowed,
                       &shape->m_shadowColor, &shape->m_toolTipText, &visible);
  }
  LoadPropertyData(rows, defaults, list);
  GetBrushPropertySet(list, &shape->m_brush, FillStyleDispId, "FillStyle");
  GetPenPropertySet(list, &shape->m_pen, LineStyleDispId, "LineStyle");
  shape->Release();
}
