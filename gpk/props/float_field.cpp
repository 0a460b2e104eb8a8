#include "gpk/props/float_field.h"

#include <cctype>
#include <cmath>

#include "datapak/crt_number.h"
#include "datapak/data_locale.h"
#include "gpk/canvas/gpk_module.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/color_field.h"
#include "gpk/props/date_time_field.h"
#include "gpk/props/exact_number_text.h"
#include "gpk/props/money_text.h"
#include "resources/sharedres/resource.h"
#include "platform/kernel/ascii.h"

namespace {


// Reads a number at the start of the text, with the data locale when given;
// the end position is the start when no number is there.
double ReadLeadingNumber(const char* text, const char** end, const KcDataLocale* locale) {
  double number = 0.0;
  if (locale != nullptr) {
    locale->ParseDouble(text, end, &number);
    return number;
  }
  *end = text + korvane::ReadCrtNumber(text, '.', &number);
  return number;
}

// The other kinds of value that read as numbers.
bool OtherValueToFloat(const CString& text, double* value, const KcDataLocale* locale) {
  COleDateTime date;
  if (KcSFDateTime::StringToDateTime(text, &date, locale)) {
    if (value != nullptr) *value = date.m_dt;
    return true;
  }
  bool flag = false;
  if (KcSFBool::StringToBool(text, &flag)) {
    if (value != nullptr) *value = flag ? 1.0 : 0.0;
    return true;
  }
  COLORREF color = 0;
  if (KcSFColor::StringToColor(text, &color)) {
    if (value != nullptr) *value = static_cast<double>(color);
    return true;
  }
  return ReadMoneyAmount(text, value, locale);
}

}  // namespace

bool KcSFFloat::Equals(const KcField* other) const {
  return other != nullptr && other->GetFieldType() == GetFieldType() &&
         static_cast<const KcSFFloat*>(other)->m_value == m_value;
}

void KcSFFloat::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_value;
  else
    ar >> m_value;
}

CString KcSFFloat::GetTypeName() const { return LoadGpkString(IDS_TYPE_NUMBER); }

bool KcSFFloat::SetValue(const CString& text, const KcDataLocale* locale) {
  return StringToFloat(text, &m_value, locale);
}

bool KcSFFloat::GetValue(CString& text) const {
  text = FormatExactDouble(m_value);
  return true;
}

void KcSFFloat::StoreXML(KcXMLArchive& archive) const {
  KcField::StoreXML(archive);
  archive.Store("m_value", m_value);
}

bool KcSFFloat::StringToFloat(const CString& text, double* value, const KcDataLocale* locale) {
  const char* const start = text.GetString();
  const char* at = start;
  const double number = ReadLeadingNumber(start, &at, locale);
  const bool numberRead = at != start;
  while (korvane::IsAsciiSpace(*at)) ++at;
  if (*at == '\0') {
    if (std::isinf(number)) return false;
    if (value != nullptr) *value = number;
    return true;
  }
  if (*at == '%') {
    for (++at; korvane::IsAsciiSpace(*at);) ++at;
    if (!numberRead || *at != '\0' || std::isinf(number)) return false;
    if (value != nullptr) *value = number * 0.01;
    return true;
  }
  return OtherValueToFloat(text, value, locale);
}
