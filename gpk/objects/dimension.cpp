#include "gpk/objects/dimension.h"

#include <cctype>
#include <cmath>
#include <string>

#include "datapak/crt_number.h"
#include "gpk/props/regional_settings.h"
#include "platform/kernel/crt_format.h"
#include "platform/kernel/nls.h"
#include "platform/kernel/profile.h"
#include "resources/sharedres/resource.h"
#include "platform/kernel/ascii.h"

namespace {

// The unit of each name of the unit-name list, by its index.
constexpr KcDimension::Units kUnitOfName[] = {
    KcDimension::inches,      KcDimension::inches, KcDimension::centimeters,
    KcDimension::millimeters, KcDimension::points, KcDimension::points,
    KcDimension::twips,       KcDimension::twips,
};


char RegionalDecimalSymbol() { return KcLocale::GetLocale()->GetDecimalSymbol(); }

}  // namespace

int KcDimension::m_init = 0;
int KcDimension::m_metric = 0;
KcMultiString KcDimension::m_unitStrings;

double KcDimension::Value(Units unit) const {
  switch (unit) {
    case centimeters: return Centimeters();
    case millimeters: return Millimeters();
    case points: return Points();
    case twips: return Twips();
    default: return m_inches;
  }
}

void KcDimension::SetValue(double value, Units unit) {
  switch (unit) {
    case centimeters: SetCentimeters(value); break;
    case millimeters: SetMillimeters(value); break;
    case points: SetPoints(value); break;
    case twips: SetTwips(value); break;
    default: m_inches = value; break;
  }
}

int KcDimension::ParseDimension(const CString& text, Units defaultUnit, Units* found,
                                int* hadUnit) {
  Init();
  if (text.IsEmpty()) return 0;
  const std::string_view all(text.GetString(), static_cast<size_t>(text.GetLength()));
  double number = 0.0;
  const size_t numberEnd = korvane::ReadCrtNumber(all, RegionalDecimalSymbol(), &number);
  if (numberEnd == 0) return 0;

  // The word after the number: the next run of characters that are not blanks.
  size_t wordStart = numberEnd;
  while (wordStart < all.size() && korvane::IsAsciiSpace(all[wordStart])) ++wordStart;
  size_t wordEnd = wordStart;
  while (wordEnd < all.size() && !korvane::IsAsciiSpace(all[wordEnd])) ++wordEnd;

  Units unit = defaultUnit;
  const bool named = wordEnd > wordStart;
  if (named) {
    const int index = m_unitStrings.FindNoCase(CString(all.substr(wordStart, wordEnd - wordStart)));
    if (index < 0 || index >= static_cast<int>(std::size(kUnitOfName))) return 0;
    unit = kUnitOfName[index];
  }
  if (found != nullptr) *found = unit;
  if (hadUnit != nullptr) *hadUnit = named ? 1 : 0;
  SetValue(number, unit);
  return 1;
}

CString KcDimension::Format(Units unit) const {
  Init();
  const double value = Value(unit);
  CString text;
  switch (unit) {
    case centimeters: text = korvane::CrtFormat("%.2lf cm", value); break;
    case millimeters: text = korvane::CrtFormat("%.1lf mm", value); break;
    case points: text = korvane::CrtFormat("%.1lf %s", value, value == 1.0 ? "pt" : "pts"); break;
    case twips:
      // Whole twips, cut toward zero; "+ 0.0" turns a negative zero positive.
      return CString(korvane::CrtFormat("%.0lf %s", std::trunc(value) + 0.0,
                                        value == 1.0 ? "twip" : "twips"));
    default: text = korvane::CrtFormat("%.2lf in", value); break;
  }
  text.Replace('.', RegionalDecimalSymbol());
  return text;
}

int KcDimension::IsMetricDefault() {
  Init();
  return m_metric;
}

KcDimension::Units KcDimension::GetDefaultUnits() {
  return IsMetricDefault() ? centimeters : inches;
}

CString KcDimension::GetInternationalProfileString(const char* value, const char* defaultValue) {
  const HKEY key = KcLocale::GetInternationalRegistryKey();
  CString text = KcLocale::GetInternationalProfileString(key, value, defaultValue);
  if (key != nullptr) RegCloseKey(key);
  return text;
}

unsigned KcDimension::GetInternationalProfileInt(const char* value, int defaultValue) {
  const HKEY key = KcLocale::GetInternationalRegistryKey();
  const int number = KcLocale::GetInternationalProfileInt(key, value, defaultValue);
  if (key != nullptr) RegCloseKey(key);
  return static_cast<unsigned>(number);
}

void KcDimension::Init() {
  if (m_init != 0) return;
  CString measure = GetInternationalProfileString("iMeasure", nullptr);
  if (measure.IsEmpty()) {
    // Without a setting of the user's, the built-in measure of the user's
    // locale (US measure when it has none).
    char builtIn[16] = "1";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMEASURE | LOCALE_NOUSEROVERRIDE, builtIn,
                   sizeof builtIn);
    char buffer[16] = {};
    GetProfileStringA("intl", "iMeasure", builtIn, buffer, sizeof buffer);
    measure = buffer;
  }
  m_metric = !measure.IsEmpty() && measure[0] == '0' ? 1 : 0;
  m_unitStrings.LoadString(IDS_DIMENSION_UNITS);
  m_init = 1;
}
