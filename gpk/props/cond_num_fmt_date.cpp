// Date and time formatting of number template sections.
#include <chrono>
#include <cmath>
#include <vector>

#include "gpk/props/cond_num_fmt.h"
#include "platform/kernel/crt_format.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr int kLastSerial = 2958465;  // 31 December 9999
constexpr int kWholeSecondsPerDay = 24 * 60 * 60;
const char kOutOfRangeText[] = "##########";

}  // namespace

bool KcCondNumFmt::LoadDateStrings() {
  CSingleLock lock(&m_staticData, TRUE);
  if (!m_initStrings) {
    m_fullMonths.LoadString(IDS_MONTH_NAMES);
    m_abrvMonths.LoadString(IDS_MONTH_ABBREVIATIONS);
    m_ordinals.LoadString(IDS_QUARTER_ORDINALS);
    m_quarters.LoadString(IDS_QUARTER_NAMES);
    m_abrvDays.LoadString(IDS_DAY_ABBREVIATIONS);
    m_fullDays.LoadString(IDS_DAY_NAMES);
    m_initStrings = true;
  }
  return m_fullMonths.GetSize() >= 12 && m_abrvMonths.GetSize() >= 12 &&
         m_ordinals.GetSize() >= 4 && m_quarters.GetSize() >= 3 && m_abrvDays.GetSize() >= 7 &&
         m_fullDays.GetSize() >= 7;
}

bool KcCondNumFmt::JulianToDateTime(double value, tagDATETIME& dateTime) {
  double serial = value;
  bool inRange = true;
  if (!(serial >= 0.0)) {
    serial = 0.0;
    inRange = false;
  } else if (serial > kLastSerial) {
    serial = kLastSerial;
    inRange = false;
  }
  // The time of day, rounded to the nearest second; half a second before
  // midnight is midnight of the next day. (The last day has no time of day:
  // anything after its midnight is out of range.)
  int day = static_cast<int>(std::floor(serial));
  int seconds = static_cast<int>(std::floor((serial - day) * kWholeSecondsPerDay + 0.5));
  if (seconds >= kWholeSecondsPerDay) {
    ++day;
    seconds = 0;
  }
  JulianToDate(day, dateTime.month, dateTime.day, dateTime.year);
  dateTime.quarter = (dateTime.month - 1) / 3 + 1;
  dateTime.monthInQuarter = dateTime.month - 3 * dateTime.quarter + 3;
  dateTime.weekday = (day + 5) % 7 + 1;
  dateTime.hour = seconds / 3600;
  dateTime.minute = seconds / 60 % 60;
  dateTime.second = seconds % 60;
  return inRange;
}

void KcCondNumFmt::JulianToDate(int serial, int& month, int& day, int& year) {
  // Spreadsheet serials count 1900 as a leap year: serial 60 is 29 February
  // 1900, which never was; from serial 61 (1 March 1900) on, a serial is the
  // day that many days after 30 December 1899.
  constexpr int kFirstTrueSerial = 61;
  constexpr int kDaysOfJanuary = 31;
  if (serial < 1) {
    month = 1;
    day = 0;
    year = 1900;
  } else if (serial < kFirstTrueSerial) {
    year = 1900;
    month = serial <= kDaysOfJanuary ? 1 : 2;
    day = serial <= kDaysOfJanuary ? serial : serial - kDaysOfJanuary;
  } else {
    using namespace std::chrono;
    const year_month_day date{sys_days{1899y / December / 30} + days{serial}};
    year = static_cast<int>(date.year());
    month = static_cast<int>(static_cast<unsigned>(date.month()));
    day = static_cast<int>(static_cast<unsigned>(date.day()));
  }
}

bool KcCondNumFmt::NumberToDate(CString& text, double value) const {
  if (!LoadDateStrings()) return false;
  tagDATETIME date;
  if (!JulianToDateTime(value, date)) {
    text = kOutOfRangeText;
    return false;
  }

  // The picture's tokens: date keywords until the first time keyword, so
  // that date keywords after a time are plain letters.
  std::vector<Token> tokens;
  bool twelveHourClock = false;
  bool hourBefore = false;
  KcNumFmt::KeFmtClass fmtClass = KcNumFmt::Date;
  for (int position = 0; position < m_picture.GetLength();) {
    Token token = NumFmtGetStrToken(m_picture, position, fmtClass, false);
    position += token.length;
    if (token.kind == TokenKind::MonthOrMinute) {
      token.kind = hourBefore ? TokenKind::TimeKeyword : TokenKind::DateKeyword;
      if (hourBefore) token.field = DateField::Minute;
    }
    if (token.kind == TokenKind::TimeKeyword) {
      fmtClass = KcNumFmt::Time;
      if (token.field == DateField::Hour || token.field == DateField::Hour2) hourBefore = true;
    }
    if (token.kind == TokenKind::AmPm) twelveHourClock = true;
    tokens.push_back(token);
  }

  int hour = date.hour;
  if (twelveHourClock) {
    if (hour > 11) hour -= 12;
    if (hour == 0) hour = 12;
  }
  const bool afternoon = date.hour >= 12;
  const int dayOfList = date.weekday % 7;  // the lists start with Sunday

  CString output;
  for (const Token& token : tokens) {
    switch (token.field) {
      case DateField::Month:
        output += korvane::CrtFormat("%d", date.month);
        continue;
      case DateField::Month2:
        output += korvane::CrtFormat("%.2d", date.month);
        continue;
      case DateField::MonthAbbr:
        output += m_abrvMonths[date.month - 1];
        continue;
      case DateField::MonthFull:
        output += m_fullMonths[date.month - 1];
        continue;
      case DateField::Day:
        output += korvane::CrtFormat("%d", date.day);
        continue;
      case DateField::Day2:
        output += korvane::CrtFormat("%.2d", date.day);
        continue;
      case DateField::DayAbbr:
        output += m_abrvDays[dayOfList];
        continue;
      case DateField::DayFull:
        output += m_fullDays[dayOfList];
        continue;
      case DateField::Quarter:
        output += korvane::CrtFormat("%d", date.quarter);
        continue;
      case DateField::QuarterOrdinal:
        output += m_ordinals[date.quarter - 1];
        continue;
      case DateField::Year2:
        output += korvane::CrtFormat("%.2d", date.year % 100);
        continue;
      case DateField::Year4:
        output += korvane::CrtFormat("%d", date.year);
        continue;
      case DateField::Second:
        output += korvane::CrtFormat("%.2d", date.second);
        continue;
      case DateField::Minute:
        output += korvane::CrtFormat("%.2d", date.minute);
        continue;
      case DateField::Hour:
        output += korvane::CrtFormat("%d", hour);
        continue;
      case DateField::Hour2:
        output += korvane::CrtFormat("%.2d", hour);
        continue;
      case DateField::None:
        break;
    }
    if (token.kind == TokenKind::AmPm) {
      const int slash = token.written.Find('/');
      output += afternoon ? token.written.Mid(slash + 1) : token.written.Left(slash);
    } else {
      output += token.kind == TokenKind::Literal ? token.text : token.written;
    }
  }
  text = output;
  return true;
}
