/*
 * Moves values between variants and the fields of an element, steered by the element's property
 * table. Set and Get look up the row by dispatch id, ask the element for the field behind it and
 * cast that field by the row's type. The casts are unchecked, so a table and its FieldOf must
 * agree on the type behind each id. Fill walks a table in order and hands the descriptions on in
 * batches, broken wherever a group puts in its own. Nothing is kept between calls.
 */
#include "plotsrv/kinds/kind_properties.h"

#include <vector>

#include "gpk/objects/brush_obj.h"
#include "gpk/objects/font_obj.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/objects/pen_obj.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/color_field.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/float_field.h"
#include "gpk/props/point_field.h"
#include "gpk/props/property_context.h"
#include "gpk/props/string_field.h"
#include "plotsrv/elements/element.h"
#include "plotsrv/elements/element_cls.h"

namespace KcKindProperties {

const tagKINDPROPROW* Find(std::span<const tagKINDPROPROW> rows, LONG dispId) {
  // A linear search in table order, so with a duplicate id the first row wins.
  for (const tagKINDPROPROW& row : rows)
    if (row.dispId == dispId) return &row;
  return nullptr;
}

bool Set(KcElement* element, KiKindFields* fields, std::span<const tagKINDPROPROW> rows,
         KcPropertyContext* context, const CString& name, LONG dispId, KcFieldVariant& value) {
  const tagKINDPROPROW* row = Find(rows, dispId);
  KcSField* field = row != nullptr ? fields->FieldOf(dispId) : nullptr;
  // A plain row without a field counts as unknown. A group row has no field either but passes, so
  // that the switch below refuses it as a bad type instead.
  if (row == nullptr || (field == nullptr && row->fieldType != CFInterface)) {
    if (context != nullptr) context->ReportUnknownProperty(name, dispId);
    return false;
  }
  // Conversion and range checks come before the field is written, so a refused value leaves the
  // old one in place. Without a context the refusal is silent.
  const auto refuse = [&](KeFieldType type) {
    if (context != nullptr) context->ReportCannotSetValueBadType(element, name, dispId, value, type);
    return false;
  };
  // With no clip flags the number is stored unchanged.
  const auto clipped = [&](double number) {
    double result = number;
    if (row->clip != 0) element->ClipNumber(context, name, dispId, number, row->clip, &result);
    return result;
  };
  switch (row->fieldType) {
    case SFBool: {
      bool flag = false;
      if (!value.GetBoolean(flag)) return refuse(SFBool);
      static_cast<KcSFBool*>(field)->SetValue(flag);
      return true;
    }
    case SFFloat: {
      double number = 0;
      // The conversion and the type named in the report go together: a row read as a percentage is
      // also refused as one, though it is published as SFFloat.
      if (row->readAsPercentage && !value.GetPercentage(number)) return refuse(SFPercentage);
      if (!row->readAsPercentage && !value.GetFloat(number)) return refuse(SFFloat);
      static_cast<KcSFFloat*>(field)->SetValue(clipped(number));
      return true;
    }
    case SFPercentage: {
      double number = 0;
      if (!value.GetPercentage(number)) return refuse(SFPercentage);
      // Percentages are written through KcSFFloat, so the field behind such a row must derive from
      // it.
      static_cast<KcSFFloat*>(field)->SetValue(clipped(number));
      return true;
    }
    case SFColor: {
      COLORREF color = 0;
      if (!value.GetColor(color)) return refuse(SFColor);
      static_cast<KcSFColor*>(field)->SetValue(color);
      return true;
    }
    case SFVec2: {
      KcWPoint point;
      if (!value.GetPoint(point)) return refuse(SFVec2);
      static_cast<KcSFVec2*>(field)->SetValue(&point);
      return true;
    }
    case SFString: {
      CString text;
      if (!value.GetString(text)) return refuse(SFString);
      static_cast<KcSFString*>(field)->SetValue(text, nullptr);
      return true;
    }
    case SFEnum: {
      int number = 0;
      if (!value.GetInt(number) || number < row->enumLow || number > row->enumHigh)
        return refuse(SFEnum);
      // The range is the table's: legal values of the field are not asked.
      static_cast<KcSFInt*>(field)->KcSFInt::SetValue(number);
      return true;
    }
    default:
      // Group rows end here, as they cannot be assigned whole.
      return refuse(CFInterface);
  }
}

bool Get(KiKindFields* fields, std::span<const tagKINDPROPROW> rows, LONG dispId,
         KcFieldVariant& value) {
  const tagKINDPROPROW* row = Find(rows, dispId);
  if (row == nullptr) return false;
  // Unlike Set, reading accepts a group and answers with its sub-object.
  if (row->fieldType == CFInterface) {
    KcPropertyTarget* group = fields->GroupOf(dispId);
    if (group == nullptr) return false;
    value.SetPropertyTarget(group);
    return true;
  }
  KcSField* field = fields->FieldOf(dispId);
  if (field == nullptr) return false;
  switch (row->fieldType) {
    case SFBool: value.SetBoolean(static_cast<KcSFBool*>(field)->GetValue()); return true;
    case SFFloat:
      if (row->readAsPercentage) value.SetPercentage(static_cast<KcSFFloat*>(field)->GetValue());
      else value.SetFloat(static_cast<KcSFFloat*>(field)->GetValue());
      return true;
    case SFPercentage:
      value.SetPercentage(static_cast<KcSFFloat*>(field)->GetValue());
      return true;
    case SFColor: value.SetColor(static_cast<KcSFColor*>(field)->GetValue()); return true;
    case SFVec2: value.SetPoint(*static_cast<KcSFVec2*>(field)->GetValue()); return true;
    case SFString: value.SetString(static_cast<KcSFString*>(field)->GetValue()); return true;
    case SFEnum: value.SetInt(static_cast<KcSFInt*>(field)->GetValue()); return true;
    default: return false;
  }
}

bool Fill(KiKindFields* fields, std::span<const tagKINDPROPROW> rows, KcPropertyInfoDLP* list) {
  std::vector<tagPROPINITDATA> pending;
  KcFieldVector defaults;
  // Both lists run in parallel, entry i of the defaults belonging to description i, so they are
  // filled and emptied together. An empty batch counts as success, which covers adjacent groups
  // and a group at either end of the table.
  const auto flush = [&]() {
    if (pending.empty()) return true;
    const bool loaded = KcElementCls::LoadChartPropertyData(pending, defaults, list);
    pending.clear();
    defaults.SetSize(0);
    return loaded;
  };
  for (const tagKINDPROPROW& row : rows) {
    if (row.fieldType != CFInterface) {
      pending.push_back({row.nameStringId, row.dispId, row.fieldType, row.varType});
      defaults.Add(fields->FieldOf(row.dispId));
      continue;
    }
    // Plain rows gathered so far must go out before the group to keep table order: for float,
    // font, string the list gets the float, the font's properties, then the string.
    if (!flush()) return false;
    KcPropertyTarget* group = fields->GroupOf(row.dispId);
    switch (row.group) {
      case GroupFont:
        KcGraphicObj::GetFontPropertySet(list, static_cast<KcFontObj*>(group), row.dispId, "Font");
        break;
      case GroupFill:
        KcGraphicObj::GetBrushPropertySet(list, static_cast<KcBrushObj*>(group), row.dispId,
                                          "FillStyle");
        break;
      // Any group number other than font or fill is taken as a pen; a new kind of group needs its
      // own case, or the cast is wrong.
      default:
        KcGraphicObj::GetPenPropertySet(list, static_cast<KcPenObj*>(group), row.dispId,
                                        "LineStyle");
        break;
    }
  }
  // The rows after the last group are still pending.
  return flush();
}

}  // namespace KcKindProperties
