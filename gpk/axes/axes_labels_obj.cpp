#include "gpk/axes/axes_labels_obj.h"

#include "gpk/props/bool_field.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr tagPROPINITDATA kAxesLabelsRows[] = {
    {IDS_PROP_LABELS_LEFT, KcAxesLabelsObj::LeftDispId, SFBool, VT_BOOL},
    {IDS_PROP_LABELS_RIGHT, KcAxesLabelsObj::RightDispId, SFBool, VT_BOOL},
    {IDS_PROP_LABELS_BACK, KcAxesLabelsObj::BackDispId, SFBool, VT_BOOL},
    {IDS_PROP_LABELS_FRONT, KcAxesLabelsObj::FrontDispId, SFBool, VT_BOOL},
    {IDS_PROP_LABELS_SERIES, KcAxesLabelsObj::SeriesDispId, SFBool, VT_BOOL},
    {IDS_PROP_LABELS_CATEGORIES, KcAxesLabelsObj::CategoriesDispId, SFBool, VT_BOOL},
};

}  // namespace

bool* KcAxesLabelsObj::Flag(LONG dispId) {
  switch (dispId) {
    case LeftDispId: return &m_left;
    case RightDispId: return &m_right;
    case BackDispId: return &m_back;
    case FrontDispId: return &m_front;
    case SeriesDispId: return &m_series;
    case CategoriesDispId: return &m_categories;
    default: return nullptr;
  }
}

bool KcAxesLabelsObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                    LONG dispId, KcFieldVariant& value) {
  bool* flag = Flag(dispId);
  if (flag == nullptr) {
    if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
    return false;
  }
  bool on = false;
  if (!value.GetBoolean(on)) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFBool);
    return false;
  }
  *flag = on;
  return true;
}

bool KcAxesLabelsObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  bool* flag = Flag(dispId);
  if (flag == nullptr) return false;
  value.SetBoolean(*flag);
  return true;
}

bool KcAxesLabelsObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

void KcAxesLabelsObj::GetPropertySet(KcPropertyInfoDLP* list) {
  const KcAxesLabelsObj labels;
  KcSFBool left(labels.m_left), right(labels.m_right), back(labels.m_back),
      front(labels.m_front), series(labels.m_series), categories(labels.m_categories);
  KcFieldVector defaults;
  defaults.SetFields(6, &left, &right, &back, &front, &series, &categories);
  LoadPropertyData(kAxesLabelsRows, defaults, list);
}

KiClassInfo* KcAxesLabelsObj::GetClassInfoStatic() {
  return TClassInfoCache<KcAxesLabelsObj>::Instance();
}
