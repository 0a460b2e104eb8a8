#include "gpk/objects/pen_obj.h"

#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_info.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr double kWidestLine = 8192.0;

constexpr tagPROPINITDATA kPenObjPropInitData[] = {
    {IDS_PROP_TYPE, KcPenObj::LineTypeDispId, SFLineTypeEnum, VT_I4},
    {IDS_PROP_COLOR, KcPenObj::LineColorDispId, SFColor, VT_I4},
    {IDS_PROP_WIDTH, KcPenObj::LineWidthDispId, SFFloat, VT_R8},
};

}  // namespace

KcPenObj::KcPenObj(COLORREF color, double width, KeLineType type)
    : m_lineColor(color), m_lineType(type) {
  SetLineWidth(width);
}

bool KcPenObj::operator==(const KcPenObj& other) const {
  return GetLineColor() == other.GetLineColor() && GetLineWidth() == other.GetLineWidth() &&
         m_lineType.GetValue() == other.m_lineType.GetValue();
}

void KcPenObj::SetLineWidth(double width) {
  if (width >= 0.0) m_lineWidth.SetValue(width);
}

bool KcPenObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                             KcFieldVariant& value) {
  KeFieldType expected = SFColor;
  switch (dispId) {
    case LineColorDispId: {
      COLORREF color = 0;
      if (value.GetColor(color)) {
        SetLineColor(color);
        return true;
      }
      break;
    }
    case LineWidthDispId: {
      double width = 0.0;
      expected = SFFloat;
      if (value.GetFloat(width)) {
        GetClippedDouble(context, identifier, dispId, width, 0.0, kWidestLine, &width);
        SetLineWidth(width);
        return true;
      }
      break;
    }
    case LineTypeDispId: {
      int type = 0;
      expected = SFLineTypeEnum;
      if (value.GetInt(type) && SetLineType(type)) return true;
      break;
    }
    default:
      if (context != nullptr) context->ReportUnknownProperty(identifier, dispId);
      return false;
  }
  if (context != nullptr)
    context->ReportCannotSetValueBadType(this, identifier, dispId, value, expected);
  return false;
}

bool KcPenObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

bool KcPenObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case LineColorDispId:
      value.SetColor(GetLineColor());
      return true;
    case LineWidthDispId:
      value.SetFloat(GetLineWidth());
      return true;
    case LineTypeDispId:
      value.SetEnum(GetLineType());
      return true;
    default:
      return false;
  }
}

KiClassInfo* KcPenObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcPenObj::GetPropertySet(KcPropertyInfoDLP* list) {
  KcPenObj pen;
  KcFieldVector defaults;
  defaults.SetFields(3, &pen.m_lineType, &pen.m_lineColor, &pen.m_lineWidth);
  LoadPropertyData(kPenObjPropInitData, defaults, list);
}

KiClassInfo* KcPenObj::GetClassInfoStatic() { return TClassInfoCache<KcPenObj>::Instance(); }
