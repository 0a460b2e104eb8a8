// The reader of date and time text of the date and time field.
#include <cctype>
#include <cmath>
#include <optional>

#include "datapak/crt_number.h"
#include "datapak/data_locale.h"
#include "gpk/props/date_time_field.h"
#include "gpk/props/regional_settings.h"
#include "platform/kernel/ascii.h"

namespace {

constexpr double kReaderSecondsPerDay = 86400.0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipDateBlanks(const char*& at) {
  while (korvane::IsAsciiSpace(*at)) ++at;
}

// A run of decimal digits, at most nine; nothing when there is no digit.
std::optional<int> ReadDecimal(const char*& at) {
  const char* start = at;
  int value = 0;
  while (IsDigit(*at) && at - start < 9) value = value * 10 + (*at++ - '0');
  if (at == start || IsDigit(*at)) return std::nullopt;
  return value;
}

// Seconds from 0 to below 60, read with the data locale when given.
std::optional<double> ReadSeconds(const char*& at, const KcDataLocale* locale) {
  double seconds = 0.0;
  const char* end = at;
  if (locale != nullptr)
    locale->ParseDouble(at, &end, &seconds);
  else
    end = at + korvane::ReadCrtNumber(at, '.', &seconds);
  if (end == at || !(seconds >= 0.0 && seconds < 60.0)) return std::nullopt;
  at = end;
  return seconds;
}

// The date and time of the parts; the fraction of a second is added as a
// fraction of a day. A day the month does not have gives an invalid date.
COleDateTime MakeDateTime(int year, int month, int day, int hour, int minute, double seconds) {
  const double whole = std::floor(seconds);
  COleDateTime date(year, month, day, hour, minute, static_cast<int>(whole));
  if (date.GetStatus() == COleDateTime::valid && seconds > whole) {
    const double fraction = (seconds - whole) / kReaderSecondsPerDay;
    date.m_dt += date.m_dt >= 0 ? fraction : -fraction;
  }
  return date;
}

// Form 1: a time of today. Nothing when the text does not begin with an
// hour and ':'; otherwise this form decides.
std::optional<bool> ReadTimeOfToday(const char* at, COleDateTime* value,
                                    const KcDataLocale* locale) {
  SkipDateBlanks(at);
  std::optional<int> hour = ReadDecimal(at);
  if (!hour || *hour > 23 || *at != ':') return std::nullopt;
  ++at;
  const std::optional<int> minute = ReadDecimal(at);
  if (!minute || *minute > 59) return false;
  double seconds = 0.0;
  if (*at == ':') {
    ++at;
    const std::optional<double> read = ReadSeconds(at, locale);
    if (!read) return false;
    seconds = *read;
  }
  SkipDateBlanks(at);
  CString marker(at);
  marker.MakeUpper();
  marker.TrimRight();
  if (marker == "PM") {
    if (*hour > 12) return false;
    if (*hour < 12) *hour += 12;
  } else if (marker == "AM") {
    // 12 AM is midnight.
    if (*hour == 12) *hour = 0;
  } else if (!marker.IsEmpty()) {
    return false;
  }
  const COleDateTime now = COleDateTime::GetCurrentTime();
  if (value != nullptr)
    *value = MakeDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), *hour, *minute, seconds);
  return true;
}

// Whether the year of a regional date is one the regional parser may read:
// from 0 to 99 or from 1900 to 9999. Unless the year comes first, it is the
// part after the second date separator.
bool HasReadableYear(const CString& text, const KcLocale& regional) {
  int yearAt = 0;
  if (!regional.IsYearFirst()) {
    const int first = text.Find(regional.GetDateSeparator());
    const int second = first < 0 ? -1 : text.Find(regional.GetDateSeparator(), first + 1);
    if (second < 0) return false;
    yearAt = second + 1;
  }
  const char* at = text.GetString() + yearAt;
  SkipDateBlanks(at);
  if (!IsDigit(*at)) return false;
  const std::optional<int> year = ReadDecimal(at);
  return year && (*year <= 99 || (*year >= 1900 && *year <= 9999));
}

// The regional parser reads whole seconds; a fraction written after the
// seconds ("12:00:00.5") is taken off the text and given back.
double TakeFractionOfSecond(CString& text, char timeSeparator) {
  for (int at = 0; at < text.GetLength(); ++at) {
    if (text[at] != timeSeparator && text[at] != ':') continue;
    int digits = at + 1;
    while (digits < text.GetLength() && IsDigit(text[digits])) ++digits;
    if (digits == at + 1 || digits >= text.GetLength() - 1 || text[digits] != '.' ||
        !IsDigit(text[digits + 1]))
      continue;
    int end = digits + 1;
    while (end < text.GetLength() && IsDigit(text[end])) ++end;
    double fraction = 0.0;
    korvane::ReadCrtNumber(std::string_view(text.GetString() + digits, end - digits), '.',
                           &fraction);
    text.Delete(digits, end - digits);
    return fraction;
  }
  return 0.0;
}

// Form 2: a date in the user's regional format. False when the year check
// fails or the regional parser refuses the text; the parser refuses a date
// that does not exist.
bool ReadRegionalDate(const CString& text, COleDateTime* value) {
  const KcLocale* regional = KcLocale::GetLocale();
  if (!HasReadableYear(text, *regional)) return false;
  CString whole = text;
  const double fraction = TakeFractionOfSecond(whole, regional->GetTimeSeparator());
  COleDateTime date;
  if (!date.ParseDateTime(whole, 0, LANG_USER_DEFAULT)) return false;
  if (fraction > 0.0) {
    const double days = fraction / kReaderSecondsPerDay;
    date.m_dt += date.m_dt >= 0 ? days : -days;
  }
  if (value != nullptr) *value = date;
  return true;
}

// Form 3: year-month-day, then optionally hours, minutes and seconds.
bool ReadYearMonthDay(const char* at, COleDateTime* value, const KcDataLocale* locale) {
  SkipDateBlanks(at);
  const std::optional<int> year = ReadDecimal(at);
  if (!year || *year < 1 || *year > 9999 || *at++ != '-') return false;
  const std::optional<int> month = ReadDecimal(at);
  if (!month || *month < 1 || *month > 12 || *at++ != '-') return false;
  const std::optional<int> day = ReadDecimal(at);
  if (!day || *day < 1 || *day > 31) return false;

  SkipDateBlanks(at);
  int hour = 0;
  int minute = 0;
  double seconds = 0.0;
  if (IsDigit(*at)) {
    const std::optional<int> readHour = ReadDecimal(at);
    if (!readHour || *readHour > 23) return false;
    hour = *readHour;
    if (*at == ':') {
      ++at;
      const std::optional<int> readMinute = ReadDecimal(at);
      if (!readMinute || *readMinute > 59) return false;
      minute = *readMinute;
      if (*at == ':') {
        ++at;
        const std::optional<double> readSeconds = ReadSeconds(at, locale);
        if (!readSeconds) return false;
        SkipDateBlanks(at);
        if (*at != '\0') return false;
        seconds = *readSeconds;
      }
    }
  }
  if (value != nullptr) *value = MakeDateTime(*year, *month, *day, hour, minute, seconds);
  return true;
}

}  // namespace

bool KcSFDateTime::StringToDateTime(const CString& text, COleDateTime* value,
                                    const KcDataLocale* locale) {
  if (const std::optional<bool> time = ReadTimeOfToday(text.GetString(), value, locale))
    return *time;
  return ReadRegionalDate(text, value) || ReadYearMonthDay(text.GetString(), value, locale);
}
