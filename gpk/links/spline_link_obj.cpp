#include "gpk/links/spline_link_obj.h"

#include <new>

#include "gpk/canvas/draw_context.h"
#include "gpk/links/attach_point_field.h"
#include "gpk/links/spline.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/float_field.h"
#include "gpk/props/property_context.h"
#include "gpk/props/string_field.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr tagPROPINITDATA kSplineLinkObjPropInitData[] = {
    {IDS_PROP_FROM_ATTACH_POINT, KcSplineLinkObj::FromAttachDispId, SFEnum, VT_I4},
    {IDS_PROP_TO_ATTACH_POINT, KcSplineLinkObj::ToAttachDispId, SFEnum, VT_I4},
    {IDS_PROP_MIN_STUB_LENGTH, KcSplineLinkObj::MinStubLengthDispId, SFFloat, VT_R8},
    {IDS_PROP_TOOLTIP_TEXT, KcSplineLinkObj::ToolTipDispId, SFString, VT_LPSTR},
};

// A little below the square root of one half, as stored routes were made.
constexpr double kDiagonal = 0.707106781186595;

}  // namespace

KcSplineLinkObj::KcSplineLinkObj(KcGraphicObj* from, KcGraphicObj* to) : KcLinkObj(from, to) {
  GetPenObj()->SetLineColor(RGB(0, 0, 0));
  KcLinkObj::SetFromAttachPoint(AttachBottomCenter);
  KcLinkObj::SetToAttachPoint(AttachTopCenter);
}

void KcSplineLinkObj::SetMinStubLength(KcPropertyContext* context, const KcDimension& length) {
  m_stub.Set(context, m_canvas, length);
}

void KcSplineLinkObj::OnPropertiesComplete(KcPropertyContext* context) {
  m_stub.Update(context, m_canvas);
}

void KcSplineLinkObj::GetStubOffset(int location, double d, double& dx, double& dy) {
  const double k = d * kDiagonal;
  static constexpr int kX[9] = {-1, 0, 1, -2, 0, 2, -1, 0, 1};
  static constexpr int kY[9] = {-1, -2, -1, 0, 0, 0, 1, 2, 1};
  dx = 0.0;
  dy = 0.0;
  if (location < 0 || location > 8) return;
  auto scale = [&](int code) { return code == 0 ? 0.0 : code == 2 ? d : code == -2 ? -d : code * k; };
  dx = scale(kX[location]);
  dy = scale(kY[location]);
}

int KcSplineLinkObj::UpdateCenters(KcGraphicCanvas* canvas) {
  const int changed = KcLinkObj::UpdateCenters(canvas);
  if (changed == 1) m_routed = false;
  return changed;
}

void KcSplineLinkObj::PlotLine(KcGraphicCanvas* canvas) {
  if (canvas == nullptr) canvas = m_canvas;
  KcLinkObj::PlotLine(canvas);
  KcSPointDLP* route = get_elbows_and_endpoints();
  if (route->GetCount() < 2 || m_routed) return;
  const double d = double(m_stub.GetDeviceLength(canvas));
  const KcSPoint from = *route->GetHead();
  const KcSPoint to = *route->GetTail();
  try {
    KcSpline spline(4);
    double dx = 0.0;
    double dy = 0.0;
    spline.SetControlPoint(0, from.x, from.y);
    GetStubOffset(GetFromAttachPoint(), d, dx, dy);
    spline.SetControlPoint(1, from.x + dx, from.y + dy);
    GetStubOffset(GetToAttachPoint(), d, dx, dy);
    spline.SetControlPoint(2, to.x + dx, to.y + dy);
    spline.SetControlPoint(3, to.x, to.y);
    spline.Compute();
    while (!route->IsEmpty()) delete route->RemoveHead();
    for (const KcSpline::Point& point : spline.GetOutput())
      route->AddTail(new KcSPoint(LONG(point.x), LONG(point.y)));
  } catch (const std::bad_alloc&) {
    // The route keeps its end points; the next plot tries again.
    return;
  }
  m_routed = true;
}

void KcSplineLinkObj::Draw(KcDrawContext* context) {
  DrawAround(context, [&] { DrawSplineLink(m_canvas, context); });
}

// --------------------------------------------------------------- properties

namespace {
constexpr KcLinkObj::KcRoutedIds kSplineRoutedIds = {
    KcSplineLinkObj::FromAttachDispId, KcSplineLinkObj::ToAttachDispId,
    KcSplineLinkObj::MinStubLengthDispId, KcSplineLinkObj::ToolTipDispId,
    KcSplineLinkObj::LineStyleDispId};
}  // namespace

bool KcSplineLinkObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                    LONG dispId, KcFieldVariant& value) {
  if (const std::optional<bool> set =
          SetRoutedProperty(kSplineRoutedIds, m_stub, context, identifier, dispId, value))
    return *set;
  if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
  return false;
}

bool KcSplineLinkObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  return GetRoutedProperty(kSplineRoutedIds, m_stub, dispId, value);
}

KcPropertyTarget* KcSplineLinkObj::GetPropertyInterface(LONG dispId) {
  return dispId == LineStyleDispId ? GetPenObj() : nullptr;
}

bool KcSplineLinkObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcSplineLinkObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcSplineLinkObj::GetPropertySet(KcPropertyInfoDLP* list) {
  KcSFEnum from(AttachBottomCenter);
  PopulateAttachPointNames(from, false);
  KcSFEnum to(AttachTopCenter);
  PopulateAttachPointNames(to, false);
  // The stub a new link has, so that a designer's 1/6 inch is never taken
  // for the default.
  KcSFFloat stub(kDefaultStubInches);
  KcSFString toolTip;
  KcFieldVector defaults;
  defaults.SetFields(4, &from, &to, &stub, &toolTip);
  LoadPropertyData(kSplineLinkObjPropInitData, defaults, list);
  KcPenObj pen;
  SetLinkPenDefaults(pen);
  KcGraphicObj::GetPenPropertySet(list, &pen, LineStyleDispId, "LineStyle");
}

KiClassInfo* KcSplineLinkObj::GetClassInfoStatic() {
  return TClassInfoCache<KcSplineLinkObj>::Instance();
}
