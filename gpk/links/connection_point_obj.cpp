#include "gpk/links/connection_point_obj.h"

#include "gpk/canvas/gpk_module.h"
#include "gpk/links/attach_point_field.h"
#include "gpk/links/link_obj.h"
#include "gpk/links/right_angle_link_obj.h"
#include "gpk/links/spline_link_obj.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/float_field.h"
#include "gpk/props/point_field.h"
#include "gpk/props/property_context.h"
#include "gpk/props/string_field.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr VARTYPE kPointVarType = VT_VECTOR | VT_R8;

bool IsSide(int location) {
  return location == AttachTopCenter || location == AttachLeftCenter ||
         location == AttachRightCenter || location == AttachBottomCenter;
}

bool IsLocation(int location) { return location >= AttachTopLeft && location <= AttachBottomRight; }

}  // namespace

// ----------------------------------------------------------------- the base

KcConnectionPointObj::KcConnectionPointObj(KcGraphicCanvas* canvas) : KcGraphicObj(canvas) {
  ChangeWorldBox() = KcWBox(0, 0, 0, 0);
}

KcConnectionPointObj::~KcConnectionPointObj() {
  HoldLink(nullptr);
  ReleaseLabel();
}

void KcConnectionPointObj::ReleaseLabel() {
  if (m_label != nullptr) m_label->Release();
  m_label = nullptr;
}

void KcConnectionPointObj::HoldLink(KcLinkObj* link) {
  if (link != nullptr) link->AddRef();
  if (m_link != nullptr) m_link->Release();
  m_link = link;
}

bool KcConnectionPointObj::SetWorldLocation(const KcWPoint* point) {
  if (point == nullptr) return false;
  m_corner = *point;
  ChangeWorldBox() = KcWBox(point, point);
  return true;
}

bool KcConnectionPointObj::SetLocation(KcPropertyContext* context, const KcWPoint* point) {
  if (point == nullptr) return false;
  m_location = *point;
  KcWPoint world = *point;
  if (context == nullptr || !context->TransformToWorld(m_canvas, point, &world, true))
    return false;
  const double halfWidth = (WorldBox().right() - WorldBox().left()) / 2;
  const double halfHeight = (WorldBox().upper() - WorldBox().lower()) / 2;
  ChangeWorldBox().Set(world.x - halfWidth, world.y - halfHeight, world.x + halfWidth, world.y + halfHeight);
  m_corner = world;
  return true;
}

void KcConnectionPointObj::Move(const KcWPoint* offset) {
  if (offset == nullptr) return;
  ChangeWorldBox().Offset(offset);
  m_corner.Set(m_corner.x + offset->x, m_corner.y + offset->y);
}

void KcConnectionPointObj::PerformDraw(KcDrawContext*) {
  if (m_canvas == nullptr) return;
  KcSPoint point;
  m_canvas->Convert(m_corner, point);
  SetHitTestArea(KcSBox(point.x, point.y, point.x, point.y));
}

KcPropertyTarget* KcConnectionPointObj::GetPropertyInterface(LONG dispId) {
  return dispId == LineStyleDispId ? &m_pen : nullptr;
}

void KcConnectionPointObj::UpdateLinkToolTip() {
  if (m_link != nullptr) m_link->SetToolTipText(GetToolTipText());
}

bool KcConnectionPointObj::HoldLabel(KcGraphicObj* label) {
  if (label != nullptr) label->AddRef();
  ReleaseLabel();
  m_label = label;
  return true;
}

KcShapeOutline* KcConnectionPointObj::LinkShapeOutline() const {
  return m_link != nullptr ? m_link->CreateShapeOutline() : nullptr;
}

template <class Link, class Configure>
KcLinkObj* KcConnectionPointObj::InitLink(KcPropertyContext* context, Link* link,
                                          KcGraphicObj* label, double fraction,
                                          Configure configure) {
  if (link == nullptr) return nullptr;
  link->OnPropertiesBegin(context);
  link->SetGlyphName(GetGlyphName());
  configure(link, 0);
  link->SetLineColor(m_pen.GetLineColor());
  link->SetLineWidth(m_pen.GetLineWidth());
  link->SetLineType(m_pen.GetLineType());
  configure(link, 1);
  link->SetToolTipText(GetToolTipText());
  link->SetVisible(Visible(), false);
  link->OnPropertiesComplete(context);
  if (label != nullptr &&
      !link->SetLabelObj(label, KcLinkObj::KeRelPosition(0), fraction) && context != nullptr) {
    CString message;
    message.FormatMessage(LoadGpkString(IDS_ERR_CIRCULAR_LINK_LABEL),
                          static_cast<LPCTSTR>(link->GetGlyphName()),
                          static_cast<LPCTSTR>(label->GetGlyphName()));
    context->ReportError(message);
  }
  HoldLink(link);
  return link;
}

std::optional<bool> KcConnectionPointObj::SetCommonProperty(const KcCommonIds& ids,
                                                            KcPropertyContext* context,
                                                            const CString& identifier,
                                                            LONG dispId, KcFieldVariant& value) {
  auto badType = [&](KeFieldType type) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, type);
    return false;
  };
  if (dispId == ids.location) {
    KcWPoint point;
    if (!value.GetPoint(point)) return badType(SFVec2);
    // A location the context cannot place is a failure, not a success.
    return SetLocation(context, &point);
  }
  if (dispId == ids.fromToken || dispId == ids.toToken || dispId == ids.toolTip) {
    CString text;
    if (!value.GetString(text)) return badType(SFString);
    if (dispId == ids.fromToken)
      m_fromToken = text;
    else if (dispId == ids.toToken)
      m_toToken = text;
    else
      SetToolTipText(text);
    return true;
  }
  if (dispId == ids.visible) {
    bool visible = false;
    if (!value.GetBoolean(visible)) return badType(SFBool);
    SetVisible(visible, false);
    return true;
  }
  if (dispId == LineStyleDispId && ids.fromToken != KcCommonIds::kNoDispId)
    return badType(CFInterface);
  return std::nullopt;
}

bool KcConnectionPointObj::GetCommonProperty(const KcCommonIds& ids, LONG dispId,
                                             KcFieldVariant& value) {
  if (dispId == ids.location) {
    value.SetPoint(m_location);
  } else if (dispId == ids.fromToken) {
    value.SetString(m_fromToken);
  } else if (dispId == ids.toToken) {
    value.SetString(m_toToken);
  } else if (dispId == ids.toolTip) {
    value.SetString(GetToolTipText());
  } else if (dispId == ids.visible) {
    value.SetBoolean(Visible());
  } else if (dispId == LineStyleDispId && ids.fromToken != KcCommonIds::kNoDispId) {
    value.SetPropertyTarget(&m_pen);
  } else {
    return false;
  }
  return true;
}

std::optional<bool> KcConnectionPointObj::SetRouteProperty(const KcRouteIds& ids,
                                                           const KcRouteSettings& settings,
                                                           KcPropertyContext* context,
                                                           const CString& identifier, LONG dispId,
                                                           KcFieldVariant& value) {
  auto badType = [&](KeFieldType type) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, type);
    return false;
  };
  if (dispId == ids.fromAttach || dispId == ids.toAttach) {
    int location = 0;
    if (!value.GetInt(location)) return badType(SFEnum);
    int& attach = dispId == ids.fromAttach ? settings.fromAttach : settings.toAttach;
    return SetAttachLocation(settings, attach, location) || badType(SFEnum);
  }
  if (dispId == ids.minStubLength) {
    double inches = 0.0;
    if (!value.GetFloat(inches)) return badType(SFFloat);
    GetClippedDouble(context, identifier, dispId, inches, ClipNegativeToZero | ClipToShort,
                     &inches);
    settings.minStubLength = inches;
    return true;
  }
  return std::nullopt;
}

bool KcConnectionPointObj::GetRouteProperty(const KcRouteIds& ids, const KcRouteSettings& settings,
                                            LONG dispId, KcFieldVariant& value) {
  if (dispId == ids.fromAttach)
    value.SetInt(settings.fromAttach);
  else if (dispId == ids.toAttach)
    value.SetInt(settings.toAttach);
  else if (dispId == ids.minStubLength)
    value.SetFloat(settings.minStubLength.Inches());
  else
    return false;
  return true;
}

bool KcConnectionPointObj::SetAttachLocation(const KcRouteSettings& settings, int& attach,
                                             int location) {
  if (!settings.isAttachLocation(location)) return false;
  attach = location;
  return true;
}

namespace {

// Reports an unknown id and answers false.
bool Unknown(KcPropertyContext* context, const CString& identifier, LONG dispId) {
  if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
  return false;
}

}  // namespace

// -------------------------------------------------------------- simple point

namespace {
constexpr tagPROPINITDATA kSimplePropInitData[] = {
    {IDS_PROP_CONNECTION_LOCATION, KcSimpleConnPtObj::LocationDispId, SFVec2, kPointVarType},
};
constexpr KcConnectionPointObj::KcCommonIds kSimpleIds = {
    KcSimpleConnPtObj::LocationDispId, -1, -1, -1, -1};
}  // namespace

bool KcSimpleConnPtObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                      LONG dispId, KcFieldVariant& value) {
  if (const std::optional<bool> set =
          SetCommonProperty(kSimpleIds, context, identifier, dispId, value))
    return *set;
  return Unknown(context, identifier, dispId);
}

bool KcSimpleConnPtObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  return GetCommonProperty(kSimpleIds, dispId, value);
}

bool KcSimpleConnPtObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcSimpleConnPtObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcSimpleConnPtObj::GetPropertySet(KcPropertyInfoDLP* list) {
  KcSFVec2 location(0, 0);
  KcFieldVector defaults;
  defaults.SetFields(1, &location);
  LoadPropertyData(kSimplePropInitData, defaults, list);
}

KiClassInfo* KcSimpleConnPtObj::GetClassInfoStatic() {
  return TClassInfoCache<KcSimpleConnPtObj>::Instance();
}

// ------------------------------------------------------------ straight point

namespace {
constexpr tagPROPINITDATA kStraightPropInitData[] = {
    {IDS_PROP_CONNECTION_LOCATION, KcStraightCPObj::LocationDispId, SFVec2, kPointVarType},
    {IDS_PROP_FROM_TOKEN, KcStraightCPObj::FromTokenDispId, SFString, VT_LPSTR},
    {IDS_PROP_TO_TOKEN, KcStraightCPObj::ToTokenDispId, SFString, VT_LPSTR},
    {IDS_PROP_LINK_LABEL_POSITION, KcStraightCPObj::LabelPositionDispId, SFPercentage, VT_R8},
    {IDS_PROP_TOOLTIP_TEXT, KcStraightCPObj::ToolTipDispId, SFString, VT_LPSTR},
    {IDS_PROP_VISIBLE, KcStraightCPObj::VisibleDispId, SFBool, VT_BOOL},
};
constexpr KcConnectionPointObj::KcCommonIds kStraightIds = {
    KcStraightCPObj::LocationDispId, KcStraightCPObj::FromTokenDispId,
    KcStraightCPObj::ToTokenDispId, KcStraightCPObj::ToolTipDispId, KcStraightCPObj::VisibleDispId};
}  // namespace

KcLinkObj* KcStraightCPObj::LinkInit(KcPropertyContext* context, KcLinkObj* link) {
  // The label position counts from this point's end of the link.
  return InitLink(context, link, m_label, 1.0 - GetLabelPosition(), [](KcLinkObj*, int) {});
}

KcLinkObj* KcStraightCPObj::CreateLink(KcPropertyContext* context, KcConnectionPointObj* other) {
  return NewLink<KcLinkObj>(other, this, [&](KcLinkObj* link) { return LinkInit(context, link); });
}

KcLinkObj* KcStraightCPObj::CreateLink(KcPropertyContext* context, KcGraphicObj* from,
                                       KcGraphicObj* to) {
  return NewLink<KcLinkObj>(from, to, [&](KcLinkObj* link) { return LinkInit(context, link); });
}

bool KcStraightCPObj::SetLinkLabel(KcGraphicObj* label) { return HoldLabel(label); }

KcShapeOutline* KcStraightCPObj::CreateShapeOutline() const { return LinkShapeOutline(); }

bool KcStraightCPObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                    LONG dispId, KcFieldVariant& value) {
  if (const std::optional<bool> set =
          SetCommonProperty(kStraightIds, context, identifier, dispId, value))
    return *set;
  if (dispId != LabelPositionDispId) return Unknown(context, identifier, dispId);
  double position = 0.0;
  if (!value.GetFloat(position)) {
    if (context != nullptr)
      context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFPercentage);
    return false;
  }
  GetClippedDouble(context, identifier, dispId, position, 0.0, 1.0, &position);
  m_labelPosition.SetValue(position);
  return true;
}

bool KcStraightCPObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  if (dispId == LabelPositionDispId) {
    value.SetFloat(GetLabelPosition());
    return true;
  }
  return GetCommonProperty(kStraightIds, dispId, value);
}

bool KcStraightCPObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcStraightCPObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcStraightCPObj::GetPropertySet(KcPropertyInfoDLP* list) {
  auto* point = new KcStraightCPObj(nullptr);
  KcSFVec2 location(0, 0);
  KcSFString from;
  KcSFString to;
  KcSFBool visible(point->Visible());
  KcFieldVector defaults;
  defaults.SetFields(6, &location, &from, &to, &point->m_labelPosition, &point->m_toolTipText,
                     &visible);
  LoadPropertyData(kStraightPropInitData, defaults, list);
  GetPenPropertySet(list, &point->m_pen, LineStyleDispId, "LineStyle");
  point->Release();
}

KiClassInfo* KcStraightCPObj::GetClassInfoStatic() {
  return TClassInfoCache<KcStraightCPObj>::Instance();
}

// -------------------------------------------------- right-angle and spline

namespace {

constexpr tagPROPINITDATA kRightAnglePropInitData[] = {
    {IDS_PROP_CONNECTION_LOCATION, KcRightAngleCPObj::LocationDispId, SFVec2, kPointVarType},
    {IDS_PROP_FROM_TOKEN, KcRightAngleCPObj::FromTokenDispId, SFString, VT_LPSTR},
    {IDS_PROP_CP_FROM_ATTACH_POINT, KcRightAngleCPObj::FromAttachDispId, SFEnum, VT_I4},
    {IDS_PROP_TO_TOKEN, KcRightAngleCPObj::ToTokenDispId, SFString, VT_LPSTR},
    {IDS_PROP_CP_TO_ATTACH_POINT, KcRightAngleCPObj::ToAttachDispId, SFEnum, VT_I4},
    {IDS_PROP_PIPE_STYLE, KcRightAngleCPObj::PipeStyleDispId, SFBool, VT_BOOL},
    {IDS_PROP_CP_MIN_STUB_LENGTH, KcRightAngleCPObj::MinStubLengthDispId, SFFloat, VT_R8},
    {IDS_PROP_TOOLTIP_TEXT, KcRightAngleCPObj::ToolTipDispId, SFString, VT_LPSTR},
    {IDS_PROP_VISIBLE, KcRightAngleCPObj::VisibleDispId, SFBool, VT_BOOL},
};
constexpr KcConnectionPointObj::KcCommonIds kRightAngleIds = {
    KcRightAngleCPObj::LocationDispId, KcRightAngleCPObj::FromTokenDispId,
    KcRightAngleCPObj::ToTokenDispId, KcRightAngleCPObj::ToolTipDispId,
    KcRightAngleCPObj::VisibleDispId};

constexpr tagPROPINITDATA kSplinePropInitData[] = {
    {IDS_PROP_CONNECTION_LOCATION, KcSplineCPObj::LocationDispId, SFVec2, kPointVarType},
    {IDS_PROP_FROM_TOKEN, KcSplineCPObj::FromTokenDispId, SFString, VT_LPSTR},
    {IDS_PROP_CP_FROM_ATTACH_POINT, KcSplineCPObj::FromAttachDispId, SFEnum, VT_I4},
    {IDS_PROP_TO_TOKEN, KcSplineCPObj::ToTokenDispId, SFString, VT_LPSTR},
    {IDS_PROP_CP_TO_ATTACH_POINT, KcSplineCPObj::ToAttachDispId, SFEnum, VT_I4},
    {IDS_PROP_CP_MIN_STUB_LENGTH, KcSplineCPObj::MinStubLengthDispId, SFFloat, VT_R8},
    {IDS_PROP_TOOLTIP_TEXT, KcSplineCPObj::ToolTipDispId, SFString, VT_LPSTR},
    {IDS_PROP_VISIBLE, KcSplineCPObj::VisibleDispId, SFBool, VT_BOOL},
};
constexpr KcConnectionPointObj::KcCommonIds kSplineIds = {
    KcSplineCPObj::LocationDispId, KcSplineCPObj::FromTokenDispId, KcSplineCPObj::ToTokenDispId,
    KcSplineCPObj::ToolTipDispId, KcSplineCPObj::VisibleDispId};

constexpr KcConnectionPointObj::KcRouteIds kRightAngleRouteIds = {
    KcRightAngleCPObj::FromAttachDispId, KcRightAngleCPObj::ToAttachDispId,
    KcRightAngleCPObj::MinStubLengthDispId};
constexpr KcConnectionPointObj::KcRouteIds kSplineRouteIds = {
    KcSplineCPObj::FromAttachDispId, KcSplineCPObj::ToAttachDispId,
    KcSplineCPObj::MinStubLengthDispId};

}  // namespace

KcRightAngleCPObj::KcRouteSettings KcRightAngleCPObj::Route() {
  return {m_fromAttach, m_toAttach, m_minStubLength, IsSide};
}

bool KcRightAngleCPObj::SetFromAttachPoint(int location) {
  return SetAttachLocation(Route(), m_fromAttach, location);
}

bool KcRightAngleCPObj::SetToAttachPoint(int location) {
  return SetAttachLocation(Route(), m_toAttach, location);
}

KcLinkObj* KcRightAngleCPObj::LinkInit(KcPropertyContext* context, KcLinkObj* link) {
  auto* rightAngle = static_cast<KcRightAngleLinkObj*>(link);
  return InitLink(context, rightAngle, m_label, 0.5, [&](KcRightAngleLinkObj* made, int step) {
    if (step == 0) {
      made->SetFromAttachPoint(m_fromAttach);
      made->SetToAttachPoint(m_toAttach);
    } else {
      made->SetPipeStyle(m_pipeStyle);
      made->SetMinStubLength(context, m_minStubLength);
    }
  });
}

KcLinkObj* KcRightAngleCPObj::CreateLink(KcPropertyContext* context, KcConnectionPointObj* other) {
  return NewLink<KcRightAngleLinkObj>(other, this, [&](KcRightAngleLinkObj* link) { return LinkInit(context, link); });
}

KcLinkObj* KcRightAngleCPObj::CreateLink(KcPropertyContext* context, KcGraphicObj* from,
                                         KcGraphicObj* to) {
  return NewLink<KcRightAngleLinkObj>(from, to, [&](KcRightAngleLinkObj* link) { return LinkInit(context, link); });
}

bool KcRightAngleCPObj::SetLinkLabel(KcGraphicObj* label) { return HoldLabel(label); }

KcShapeOutline* KcRightAngleCPObj::CreateShapeOutline() const { return LinkShapeOutline(); }

bool KcRightAngleCPObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                      LONG dispId, KcFieldVariant& value) {
  if (const std::optional<bool> set =
          SetCommonProperty(kRightAngleIds, context, identifier, dispId, value))
    return *set;
  if (const std::optional<bool> set =
          SetRouteProperty(kRightAngleRouteIds, Route(), context, identifier, dispId, value))
    return *set;
  if (dispId != PipeStyleDispId) return Unknown(context, identifier, dispId);
  bool pipe = false;
  if (!value.GetBoolean(pipe)) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFBool);
    return false;
  }
  m_pipeStyle = pipe;
  return true;
}

bool KcRightAngleCPObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  if (dispId == PipeStyleDispId) {
    value.SetBoolean(m_pipeStyle);
    return true;
  }
  return GetRouteProperty(kRightAngleRouteIds, Route(), dispId, value) ||
         GetCommonProperty(kRightAngleIds, dispId, value);
}

bool KcRightAngleCPObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcRightAngleCPObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcRightAngleCPObj::GetPropertySet(KcPropertyInfoDLP* list) {
  auto* point = new KcRightAngleCPObj(nullptr);
  KcSFVec2 location(0, 0);
  KcSFString from;
  KcSFString to;
  KcSFEnum fromAttach(point->m_fromAttach);
  PopulateAttachPointNames(fromAttach, true);
  KcSFEnum toAttach(point->m_toAttach);
  PopulateAttachPointNames(toAttach, true);
  KcSFBool pipe(point->m_pipeStyle);
  KcSFFloat stub(point->m_minStubLength.Inches());
  KcSFBool visible(point->Visible());
  KcFieldVector defaults;
  defaults.SetFields(9, &location, &from, &fromAttach, &to, &toAttach, &pipe, &stub,
                     &point->m_toolTipText, &visible);
  LoadPropertyData(kRightAnglePropInitData, defaults, list);
  GetPenPropertySet(list, &point->m_pen, LineStyleDispId, "LineStyle");
  point->Release();
}

KiClassInfo* KcRightAngleCPObj::GetClassInfoStatic() {
  return TClassInfoCache<KcRightAngleCPObj>::Instance();
}

KcSplineCPObj::KcRouteSettings KcSplineCPObj::Route() {
  return {m_fromAttach, m_toAttach, m_minStubLength, IsLocation};
}

bool KcSplineCPObj::SetFromAttachPoint(int location) {
  return SetAttachLocation(Route(), m_fromAttach, location);
}

bool KcSplineCPObj::SetToAttachPoint(int location) {
  return SetAttachLocation(Route(), m_toAttach, location);
}

KcLinkObj* KcSplineCPObj::LinkInit(KcPropertyContext* context, KcLinkObj* link) {
  auto* spline = static_cast<KcSplineLinkObj*>(link);
  return InitLink(context, spline, m_label, 0.5, [&](KcSplineLinkObj* made, int step) {
    if (step == 0) {
      made->SetFromAttachPoint(m_fromAttach);
      made->SetToAttachPoint(m_toAttach);
    } else {
      made->SetMinStubLength(context, m_minStubLength);
    }
  });
}

KcLinkObj* KcSplineCPObj::CreateLink(KcPropertyContext* context, KcConnectionPointObj* other) {
  return NewLink<KcSplineLinkObj>(other, this, [&](KcSplineLinkObj* link) { return LinkInit(context, link); });
}

KcLinkObj* KcSplineCPObj::CreateLink(KcPropertyContext* context, KcGraphicObj* from,
                                     KcGraphicObj* to) {
  return NewLink<KcSplineLinkObj>(from, to, [&](KcSplineLinkObj* link) { return LinkInit(context, link); });
}

bool KcSplineCPObj::SetLinkLabel(KcGraphicObj* label) { return HoldLabel(label); }

KcShapeOutline* KcSplineCPObj::CreateShapeOutline() const { return LinkShapeOutline(); }

bool KcSplineCPObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                  LONG dispId, KcFieldVariant& value) {
  if (const std::optional<bool> set =
          SetCommonProperty(kSplineIds, context, identifier, dispId, value))
    return *set;
  if (const std::optional<bool> set =
          SetRouteProperty(kSplineRouteIds, Route(), context, identifier, dispId, value))
    return *set;
  return Unknown(context, identifier, dispId);
}

bool KcSplineCPObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  return GetRouteProperty(kSplineRouteIds, Route(), dispId, value) ||
         GetCommonProperty(kSplineIds, dispId, value);
}

bool KcSplineCPObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcSplineCPObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcSplineCPObj::GetPropertySet(KcPropertyInfoDLP* list) {
  auto* point = new KcSplineCPObj(nullptr);
  KcSFVec2 location(0, 0);
  KcSFString from;
  KcSFString to;
  KcSFEnum fromAttach(point->m_fromAttach);
  PopulateAttachPointNames(fromAttach, false);
  KcSFEnum toAttach(point->m_toAttach);
  PopulateAttachPointNames(toAttach, false);
  KcSFFloat stub(point->m_minStubLength.Inches());
  KcSFBool visible(point->Visible());
  KcFieldVector defaults;
  defaults.SetFields(8, &location, &from, &fromAttach, &to, &toAttach, &stub,
                     &point->m_toolTipText, &visible);
  LoadPropertyData(kSplinePropInitData, defaults, list);
  GetPenPropertySet(list, &point->m_pen, LineStyleDispId, "LineStyle");
  point->Release();
}

KiClassInfo* KcSplineCPObj::GetClassInfoStatic() {
  return TClassInfoCache<KcSplineCPObj>::Instance();
}
