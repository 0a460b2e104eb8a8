// Dates and times of the class library.
//
// COleDateTime holds a DATE: days counted from 30 December 1899 (day 0), the
// fraction of a day being the time. Before that day the serial is negative and
// its fraction still counts forward from the start of the day: -1.25 is
// 29 December 1899 at 06:00. Comparisons and arithmetic work on the linear time
// behind a serial, so they stay in calendar order on both sides of day 0. Valid
// dates run from 1 January 100 to 31 December 9999.
//
// CTime holds seconds since 1970-01-01 UTC and shows them in local time.
//
// Format takes the fixed strftime forms (with "%#" for numbers without leading
// zeros, and %c, %x, %X in the C locale's forms). The forms that follow the
// regional settings of a locale (Format with flags and a locale,
// ParseDateTime) are in ole_date_time_locale.cpp, over the locale data of
// platform/kernel/nls.h.
#pragma once

#include <ctime>

#include "platform/afx/cstring.h"
#include "platform/kernel/nls.h"
#include "platform/kernel/win_types.h"
#include "platform/ole/oleauto.h"


class COleDateTimeSpan;

class COleDateTime {
 public:
  enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

  // Now, in local time, from the kernel's clock.
  static COleDateTime GetCurrentTime();

  COleDateTime() = default;  // day 0, valid
  COleDateTime(DATE dtSrc) : m_dt(dtSrc) {}
  explicit COleDateTime(time_t timeSrc);  // shown in local time
  explicit COleDateTime(const SYSTEMTIME& systimeSrc);
  explicit COleDateTime(const FILETIME& filetimeSrc);  // UTC, shown in local time
  COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);

  DateTimeStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeStatus status) { m_status = status; }

  // Each returns 0 and sets a valid value, or 1 and makes the value invalid.
  int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
  int SetDate(int nYear, int nMonth, int nDay);
  int SetTime(int nHour, int nMin, int nSec);  // on day 0

  BOOL GetAsSystemTime(SYSTEMTIME& sysTime) const;

  // The parts of a valid value, rounded to the second; -1 otherwise.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday
  int GetDayOfYear() const;  // 1 = 1 January

  operator DATE() const { return m_dt; }

  bool operator==(const COleDateTime& date) const;
  bool operator!=(const COleDateTime& date) const { return !(*this == date); }
  bool operator<(const COleDateTime& date) const;
  bool operator>(const COleDateTime& date) const { return date < *this; }
  bool operator<=(const COleDateTime& date) const { return !(date < *this); }
  bool operator>=(const COleDateTime& date) const { return !(*this < date); }

  COleDateTime operator+(const COleDateTimeSpan& dateSpan) const;
  COleDateTime operator-(const COleDateTimeSpan& dateSpan) const;
  COleDateTime& operator+=(const COleDateTimeSpan& dateSpan);
  COleDateTime& operator-=(const COleDateTimeSpan& dateSpan);
  COleDateTimeSpan operator-(const COleDateTime& date) const;

  // "Invalid DateTime" for an invalid value, the empty text for a null one.
  CString Format(LPCTSTR pFormat) const;

  // The date in the locale's short date form and the time in its time form,
  // a space between; the time alone for a value on day 0 and the date alone
  // at midnight, or the one that VAR_DATEVALUEONLY or VAR_TIMEVALUEONLY asks
  // for. LOCALE_NOUSEROVERRIDE asks for the locale's built-in forms.
  CString Format(DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT) const;
  // Reads a date, a time, or both, as a user of the locale types them: the
  // numbers of the date in the order of the locale's short date picture (a
  // first number of four digits is the year), separated by the locale's date
  // separator, "/", "-", "." or blanks; month names in full or abbreviated, of
  // the locale or English; a two-digit year from 1930 to 2029; a time as
  // hours, minutes and seconds separated by the locale's time separator or
  // ":", with the locale's AM or PM designator or "AM" or "PM". A time alone
  // falls on day 0, a date alone at midnight; VAR_DATEVALUEONLY and
  // VAR_TIMEVALUEONLY leave out the other part. Anything else (an unknown
  // word, a day name, an impossible date) gives FALSE and an invalid value.
  BOOL ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT);

  DATE m_dt = 0;
  DateTimeStatus m_status = valid;

 private:
  BOOL GetParts(struct tm& tmDest) const;
};

class COleDateTimeSpan {
 public:
  enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

  COleDateTimeSpan() = default;
  COleDateTimeSpan(double dblSpanSrc) : m_span(dblSpanSrc) {}
  COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

  DateTimeSpanStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeSpanStatus status) { m_status = status; }
  void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

  double GetTotalDays() const { return m_span; }
  double GetTotalHours() const { return m_span * 24; }
  double GetTotalMinutes() const { return m_span * 24 * 60; }
  double GetTotalSeconds() const { return m_span * 24 * 60 * 60; }
  // The parts of the span rounded to the second, each with the span's sign.
  LONG GetDays() const;
  LONG GetHours() const;
  LONG GetMinutes() const;
  LONG GetSeconds() const;

  operator double() const { return m_span; }

  bool operator==(const COleDateTimeSpan& other) const { return m_span == other.m_span; }
  bool operator!=(const COleDateTimeSpan& other) const { return m_span != other.m_span; }
  bool operator<(const COleDateTimeSpan& other) const { return m_span < other.m_span; }
  bool operator>(const COleDateTimeSpan& other) const { return m_span > other.m_span; }
  bool operator<=(const COleDateTimeSpan& other) const { return m_span <= other.m_span; }
  bool operator>=(const COleDateTimeSpan& other) const { return m_span >= other.m_span; }

  COleDateTimeSpan operator+(const COleDateTimeSpan& other) const;
  COleDateTimeSpan operator-(const COleDateTimeSpan& other) const;
  COleDateTimeSpan operator-() const;

  double m_span = 0;
  DateTimeSpanStatus m_status = valid;
};

class CTimeSpan {
 public:
  CTimeSpan() = default;
  CTimeSpan(time_t time) : m_timeSpan(time) {}
  CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

  LONGLONG GetDays() const { return m_timeSpan / (24 * 3600); }
  LONGLONG GetTotalHours() const { return m_timeSpan / 3600; }
  LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
  LONGLONG GetTotalMinutes() const { return m_timeSpan / 60; }
  LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
  LONGLONG GetTotalSeconds() const { return m_timeSpan; }
  LONG GetSeconds() const { return static_cast<LONG>(m_timeSpan - GetTotalMinutes() * 60); }
  time_t GetTimeSpan() const { return m_timeSpan; }

  auto operator<=>(const CTimeSpan&) const = default;
  CTimeSpan operator+(CTimeSpan span) const { return CTimeSpan(m_timeSpan + span.m_timeSpan); }
  CTimeSpan operator-(CTimeSpan span) const { return CTimeSpan(m_timeSpan - span.m_timeSpan); }

 private:
  time_t m_timeSpan = 0;
};

class CTime {
 public:
  // Now, from the kernel's clock.
  static CTime GetCurrentTime();

  CTime() = default;
  CTime(time_t time) : m_time(time) {}
  // A local time; nDST < 0 lets the C library decide whether daylight saving applies.
  CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
  explicit CTime(const SYSTEMTIME& st, int nDST = -1);
  explicit CTime(const FILETIME& ft, int nDST = -1);

  time_t GetTime() const { return m_time; }
  struct tm* GetLocalTm(struct tm* ptm) const;
  struct tm* GetGmtTm(struct tm* ptm) const;
  BOOL GetAsSystemTime(SYSTEMTIME& st) const;

  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday

  auto operator<=>(const CTime&) const = default;
  CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
  CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
  CTimeSpan operator-(CTime time) const { return CTimeSpan(m_time - time.m_time); }
  CTime& operator+=(CTimeSpan span) {
    m_time += span.GetTimeSpan();
    return *this;
  }
  CTime& operator-=(CTimeSpan span) {
    m_time -= span.GetTimeSpan();
    return *this;
  }

  // In local time; FormatGmt in UTC.
  CString Format(LPCTSTR pFormat) const;
  CString FormatGmt(LPCTSTR pFormat) const;

 private:
  time_t m_time = 0;
};
