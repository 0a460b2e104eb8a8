#include "gpk/objects/panel_obj.h"

#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr tagPROPINITDATA kStdPanelPropInitData[] = {
    {IDS_PROP_LOCATION, KcStdPanelObj::LocationDispId, SFVec2, VT_VECTOR | VT_R8},
};

}  // namespace

KcPanelObj::KcPanelObj(KcGraphicCanvas* canvas)
    : KcCompositeObj(canvas, new KcGraphicObjDLP) {}

int KcPanelObj::HitTest(const KcSPoint& point, int deep) {
  if (deep == 0) return 0;
  const int result = KcCompositeObj::HitTest(point, deep);
  return result == 1 ? 0 : result;
}

void KcPanelObj::ClearTransforms(KcPropertyContext* context) {
  KcTransformDLP* transforms = context != nullptr ? context->GetTransformStack() : nullptr;
  if (transforms == nullptr) return;
  for (POSITION position = transforms->GetHeadPosition(); position != nullptr;)
    m_savedTransforms.AddTail(transforms->GetNext(position));
  transforms->RemoveAll();
}

void KcPanelObj::RestoreTransforms(KcPropertyContext* context) {
  KcTransformDLP* transforms = context != nullptr ? context->GetTransformStack() : nullptr;
  if (transforms != nullptr) {
    transforms->RemoveAll();
    for (POSITION position = m_savedTransforms.GetHeadPosition(); position != nullptr;)
      transforms->AddTail(m_savedTransforms.GetNext(position));
  }
  m_savedTransforms.RemoveAll();
}

// ---------------------------------------------------------- standard panel

bool KcStdPanelObj::SetLocation(KcPropertyContext* context, const KcWPoint* location) {
  m_location.SetValue(location);
  KcWPoint world;
  if (context == nullptr || !context->TransformToWorld(m_canvas, location, &world, true))
    return false;
  m_worldLocation = world;
  m_corner = world;
  ChangeWorldBox() = KcWBox(&world, &world);
  return true;
}

void KcStdPanelObj::PlaceChildren() {
  if (m_children != nullptr) {
    for (POSITION position = m_children->GetHeadPosition(); position != nullptr;) {
      KcGraphicObj* child = m_children->GetNext(position);
      if (child != nullptr) child->Move(&m_worldLocation);
    }
  }
  UpdateCompositeBox();
}

bool KcStdPanelObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                  LONG dispId, KcFieldVariant& value) {
  if (dispId != LocationDispId) {
    if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
    return false;
  }
  KcWPoint location;
  if (!value.GetPoint(location)) {
    if (context != nullptr)
      context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFVec2);
    return false;
  }
  return SetLocation(context, &location);
}

bool KcStdPanelObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  if (dispId != LocationDispId) return false;
  value.SetPoint(*m_location.GetValue());
  return true;
}

bool KcStdPanelObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

KiClassInfo* KcStdPanelObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcStdPanelObj::GetPropertySet(KcPropertyInfoDLP* list) {
  auto* panel = new KcStdPanelObj(nullptr);
  KcFieldVector defaults;
  defaults.SetFields(1, &panel->m_location);
  LoadPropertyData(kStdPanelPropInitData, defaults, list);
  panel->Release();
}

KiClassInfo* KcStdPanelObj::GetClassInfoStatic() {
  return TClassInfoCache<KcStdPanelObj>::Instance();
}
