/*
 * Takes the properties of one pie slice by dispatch id, converts each incoming variant to its
 * field's type, and gives the values back under the same ids. OnPropertiesComplete belongs after
 * the setters, because it derives the world label distance from the plain one. GetPropertySet
 * describes the same four ids, taking their defaults from a temporary slice. Lifetime rests on the
 * reference count in the base class.
 */
#include "gpk/links/info_obj.h"

#include "gpk/axes/layout_support.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "resources/sharedres/resource.h"

ULONG KcInfoObj::Release() {
  // The decremented value is kept in a local, so one call alone sees 0 and the return does not
  // read the deleted object.
  const ULONG count = --m_refCount;
  if (count == 0) {
    OnFinalRelease();
    delete this;
  }
  return count;
}

KcInfoObj& KcInfoObj::operator=(const KcInfoObj& other) {
  // The reference count stays as it is, since it belongs to the holders of this object and not to
  // its contents.
  m_canvas = other.m_canvas;
  m_name = other.m_name;
  return *this;
}

bool KcPieSliceInfoObj::SetSliceSeparation(double separation) {
  if (separation < 0.0) return false;
  m_separation.SetValue(separation);
  return true;
}

bool KcPieSliceInfoObj::SetVisible(bool visible, bool) {
  m_visible = visible;
  return true;
}

bool KcPieSliceInfoObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier,
                                      LONG dispId, KcFieldVariant& value) {
  auto badType = [&](KeFieldType type) {
    return korvane::layout::BadType(this, context, identifier, dispId, value, type);
  };
  double number = 0;
  switch (dispId) {
    case ValueDispId:
      if (!value.GetFloat(number)) return badType(SFFloat);
      return SetSliceValue(number);
    case VisibleDispId: {
      bool flag = false;
      if (!value.GetBoolean(flag)) return badType(SFBool);
      return SetVisible(flag, false);
    }
    case SeparationDispId:
      if (!value.GetPercentage(number)) return badType(SFPercentage);
      // The clipped number is written back before it is stored, because SetSliceSeparation refuses
      // a negative one and its result is dropped here.
      GetClippedDouble(context, identifier, dispId, number, ClipNegativeToZero, &number);
      SetSliceSeparation(number);
      return true;
    case LabelDistanceDispId:
      if (!value.GetFloat(number)) return badType(SFFloat);
      m_labelDistance.SetValue(number);
      return true;
    default: return korvane::layout::UnknownProperty(context, identifier, dispId);
  }
}

bool KcPieSliceInfoObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case ValueDispId: value.SetFloat(GetSliceValue()); return true;
    case VisibleDispId: value.SetBoolean(m_visible); return true;
    case SeparationDispId: value.SetPercentage(GetSliceSeparation()); return true;
    case LabelDistanceDispId: value.SetFloat(GetLabelDistance()); return true;
    default: return false;
  }
}

void KcPieSliceInfoObj::OnPropertiesComplete(KcPropertyContext* context) {
  // Without a context the world distance equals the plain one, so 0.25 stays 0.25.
  double world = GetLabelDistance();
  if (context != nullptr) context->TransformToWorld(GetCanvas(), world, &world);
  m_labelDistanceWorld = world;
}

bool KcPieSliceInfoObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcPieSliceInfoObj::GetClassInfo() { return GetClassInfoStatic(); }
KiClassInfo* KcPieSliceInfoObj::GetClassInfoStatic() {
  return TClassInfoCache<KcPieSliceInfoObj>::Instance();
}

void KcPieSliceInfoObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_TEXT, ValueDispId, SFFloat, VT_R8},
      {IDS_PROP_EXPLODE, SeparationDispId, SFPercentage, VT_R8},
      {IDS_PROP_VISIBLE, VisibleDispId, SFBool, VT_BOOL},
      {IDS_PROP_LABEL_GAP, LabelDistanceDispId, SFFloat, VT_R8},
  };
  auto* info = new KcPieSliceInfoObj(nullptr);
  KcSFBool visible(info->m_visible);
  KcFieldVector defaults;
  // The fields pair with kRows by position: value, separation, visible, label distance. A new row
  // needs its field at the same place and a higher count.
  defaults.SetFields(4, &info->m_value, &info->m_separation, &visible, &info->m_labelDistance);
  LoadPropertyData(kRows, defaults, list);
  // The defaults point into this slice, so it is released after they have been loaded.
  info->Release();
}
