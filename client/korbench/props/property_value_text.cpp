/*
 * Turns a property's stored value into display text and fills the value lists of enumeration
 * fields. FormatPropertyText starts from the value's own text and hands numeric constants to
 * FormatConstantByFieldType, which picks the wording by the field type held in the property info.
 * For enumerations that info supplies the names through its default value, both for formatting and
 * for the list that FillLegalValues copies. Nothing is kept between calls.
 */
#include "client/korbench/props/property_value_text.h"

#include "axl/functions/number_functions.h"
#include "client/korbench/props/property_value.h"
#include "datapak/ui_utilities.h"
#include "gpk/objects/color.h"
#include "gpk/objects/font.h"
#include "gpk/props/color_field.h"
#include "gpk/props/date_time_field.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/percentage_field.h"
#include "gpk/props/property_info.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/sharedres/dockui.h"
#include "resources/sharedres/winext_services.h"

namespace {

// An enumeration's legal values are taken from the info's default value. The result is null when
// there is no info, no default, or a default of another field type, so callers test it before use.
const KcSFEnum* DefaultEnum(const KcPropertyInfo* info) {
  return info != nullptr ? dynamic_cast<const KcSFEnum*>(info->GetDefaultValue()) : nullptr;
}

}  // namespace

CString FormatPropertyText(const KcPropertyValue* value, const KcPropertyInfo* info) {
  CString text;
  if (value == nullptr) {
    if (info != nullptr && info->GetDefaultValue() != nullptr) info->GetDefaultValue()->GetValue(text);
    return text;
  }
  text = value->GetText();
  if (info == nullptr || value->GetType() != PropertyNumber) return text;
  // Only a plain constant can be renamed; any other function fails the cast and the value keeps
  // its own text.
  const auto* constant = dynamic_cast<const KcNftnConstant*>(value->GetFunction());
  CString named;
  if (constant != nullptr && FormatConstantByFieldType(info, constant->GetValue(), named)) return named;
  return text;
}

bool FormatConstantByFieldType(const KcPropertyInfo* info, double number, CString& text) {
  if (info == nullptr) return false;
  switch (info->GetFieldType()) {
    case SFColor:
      return KcSFColor(static_cast<COLORREF>(number)).GetValue(text);
    case SFTime:
      return KcSFDateTime(COleDateTime(number)).GetValue(text);
    case SFPercentage:
      return KcSFPercentage(number).GetValue(text);
    default:
      break;
  }
  const KcSFEnum* field = DefaultEnum(info);
  const KcEnumValueDLP* values = field != nullptr ? field->GetLegalValues() : nullptr;
  if (values == nullptr) return false;
  // The comparison is exact: 1.0 finds the legal value 1, while 1.5 finds none, and the false
  // result makes FormatPropertyText keep the number's text.
  for (POSITION position = values->GetHeadPosition(); position != nullptr;) {
    const KcEnumValue* value = values->GetNext(position);
    if (value->GetValue() == number) return value->GetName(text);
  }
  return false;
}

bool FillLegalValues(KcSFEnum* field, const KcPropertyInfo* info) {
  if (field == nullptr || info == nullptr) return false;
  try {
    switch (info->GetFieldType()) {
      case SFBool:
        field->AddLegalValue(new KcEnumValue(CString("False"), 0));
        field->AddLegalValue(new KcEnumValue(CString("True"), 1));
        return true;
      case SFColor: {
        if (const KcColorDLP* colours = KcColor::GetColorList()) {
          for (POSITION position = colours->GetHeadPosition(); position != nullptr;) {
            const KcColor* colour = colours->GetNext(position);
            field->AddLegalValue(
                new KcEnumValue(colour->GetColorName(), static_cast<int>(colour->GetColorValue())));
          }
        }
        CString more;
        more.LoadString(IDS_DOCKUI_MORE_COLORS);
        // A plain RGB colour has a zero high byte and so is at most 16777215, which keeps -1
        // distinct from the named colours.
        field->AddLegalValue(new KcEnumValue(more, -1));
        return true;
      }
      case SFFontName: {
        const CStringArray* fonts = KcFont::GetFontNames();
        if (fonts == nullptr) return false;
        for (INT_PTR i = 0; i < fonts->GetSize(); ++i)
          field->AddLegalValue(new KcEnumValue(fonts->GetAt(i), static_cast<int>(i)));
        return true;
      }
      default:
        break;
    }
    const KcSFEnum* defaults = DefaultEnum(info);
    const KcEnumValueDLP* values = defaults != nullptr ? defaults->GetLegalValues() : nullptr;
    if (values == nullptr || values->IsEmpty()) return false;
    // Each entry is cloned, so the field and the default value do not share the same objects.
    for (POSITION position = values->GetHeadPosition(); position != nullptr;)
      field->AddLegalValue(values->GetNext(position)->Clone());
    return true;
  } catch (CMemoryException* e) {
    e->Delete();
    CString text;
    text.LoadString(IDS_INSUFFICIENT_MEMORY_CLOSE);
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
}
