/*
 * Checks that dates map to serial day numbers and back, that order and arithmetic hold before day
 * zero, and that conversions and format strings give fixed results. Two parameterised suites run
 * one body over a table of rows; the other tests build their values in place. Tests that depend on
 * local time use a fixture that sets TZ for the process, then restores it and drops the installed
 * clock, so nothing leaks into the next test.
 */
#include "platform/afx/datetime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "platform/kernel/clock.h"

namespace KORVANE_FILE_NAMESPACE {

// Local time is UTC for these tests, so that conversions from UTC are exact.
class UtcZone : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The value is copied because setenv may overwrite the storage getenv returned. A null pointer
    // records that TZ was unset, which differs from TZ set to an empty string.
    m_savedTz = tz != nullptr ? std::make_unique<std::string>(tz) : nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (m_savedTz != nullptr)
      setenv("TZ", m_savedTz->c_str(), 1);
    else
      unsetenv("TZ");
    // The C library keeps the zone it last read, so it must read the restored TZ again.
    tzset();
    korvane::SetClock(nullptr);
  }

 private:
  std::unique_ptr<std::string> m_savedTz;
};

struct SerialCase {
  int year, month, day, hour, minute, second;
  double serial;
  int dayOfWeek;  // 1 = Sunday
  int dayOfYear;
};
// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SerialCase.
void PrintTo(const SerialCase& c, std::ostream* os) { *os << c.serial; }


class OleDateSerials : public ::testing::TestWithParam<SerialCase> {};

TEST_P(OleDateSerials, MapBothWays) {
  const SerialCase& c = GetParam();
  const COleDateTime date(c.year, c.month, c.day, c.hour, c.minute, c.second);
  ASSERT_EQ(date.GetStatus(), COleDateTime::valid);
  EXPECT_DOUBLE_EQ(date.m_dt, c.serial);

  const COleDateTime fromSerial(c.serial);
  EXPECT_EQ(fromSerial.GetYear(), c.year);
  EXPECT_EQ(fromSerial.GetMonth(), c.month);
  EXPECT_EQ(fromSerial.GetDay(), c.day);
  EXPECT_EQ(fromSerial.GetHour(), c.hour);
  EXPECT_EQ(fromSerial.GetMinute(), c.minute);
  EXPECT_EQ(fromSerial.GetSecond(), c.second);
  EXPECT_EQ(fromSerial.GetDayOfWeek(), c.dayOfWeek);
  EXPECT_EQ(fromSerial.GetDayOfYear(), c.dayOfYear);
}

// The whole part counts days from 30 December 1899 and the size of the fraction is the time of
// day. So 18:00 on day -1 is -(1 + 0.75) = -1.75, not -0.25. In 2000, 29 February is 59 days after
// 1 January: 36526 + 59 = 36585, plus 0.75 for 18:00.
INSTANTIATE_TEST_SUITE_P(
    Days, OleDateSerials,
    ::testing::Values(SerialCase{1899, 12, 30, 0, 0, 0, 0.0, 7, 364},
                      SerialCase{1899, 12, 31, 0, 0, 0, 1.0, 1, 365},
                      SerialCase{1900, 1, 1, 0, 0, 0, 2.0, 2, 1},
                      SerialCase{1900, 3, 1, 0, 0, 0, 61.0, 5, 60},  // 1900 has no 29 February
                      SerialCase{2000, 1, 1, 0, 0, 0, 36526.0, 7, 1},
                      SerialCase{2000, 2, 29, 18, 0, 0, 36585.75, 3, 60},
                      SerialCase{1899, 12, 30, 6, 0, 0, 0.25, 7, 364},
                      // Before day 0 the fraction still counts forward from the day.
                      SerialCase{1899, 12, 29, 6, 0, 0, -1.25, 6, 363},
                      SerialCase{1899, 12, 29, 18, 0, 0, -1.75, 6, 363},
                      SerialCase{1800, 1, 1, 12, 0, 0, -36522.5, 4, 1},
                      SerialCase{100, 1, 1, 0, 0, 0, -657434.0, 6, 1},
                      SerialCase{9999, 12, 31, 23, 59, 59, 2958465.0 + 86399.0 / 86400, 6, 365}));

TEST(OleDateTime, InvalidPartsGiveInvalidStatus) {
  const int cases[][6] = {
      {2001, 2, 29, 0, 0, 0}, {2000, 13, 1, 0, 0, 0}, {2000, 0, 1, 0, 0, 0},
      {2000, 1, 0, 0, 0, 0},  {2000, 4, 31, 0, 0, 0}, {2000, 1, 1, 24, 0, 0},
      {2000, 1, 1, 0, 60, 0}, {2000, 1, 1, 0, 0, 60}, {99, 12, 31, 0, 0, 0},
      {10000, 1, 1, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2000, 1, 1, -1, 0, 0},
  };
  for (const auto& c : cases) {
    COleDateTime date;
    EXPECT_EQ(date.SetDateTime(c[0], c[1], c[2], c[3], c[4], c[5]), 1)
        << c[0] << "-" << c[1] << "-" << c[2];
    EXPECT_EQ(date.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(date.GetYear(), -1);
    EXPECT_EQ(date.Format("%Y"), "Invalid DateTime");
  }
  COleDateTime date;
  EXPECT_EQ(date.SetDate(2024, 2, 29), 0);
  EXPECT_EQ(date.GetStatus(), COleDateTime::valid);
  // SetTime replaces the whole value: the date set just before is gone and only the fraction for
  // 12:30 is left.
  EXPECT_EQ(date.SetTime(12, 30, 0), 0);
  EXPECT_DOUBLE_EQ(date.m_dt, 12.5 / 24);
  EXPECT_EQ(COleDateTime(1e9).GetYear(), -1);  // beyond 9999
}

TEST(OleDateTime, RoundsToTheNearestSecond) {
  // Cutting off the fraction of a second would give 23:59:59 on 31 December 1999, so the year,
  // hour and second together show that rounding carries into the date.
  const COleDateTime almostMidnight(36526.0 - 0.4 / 86400);  // 0.4 s before 2000-01-01
  EXPECT_EQ(almostMidnight.GetYear(), 2000);
  EXPECT_EQ(almostMidnight.GetHour(), 0);
  EXPECT_EQ(almostMidnight.GetSecond(), 0);
}

TEST(OleDateTime, ComparisonAndArithmeticFollowTheCalendarBeforeDayZero) {
  const COleDateTime morning(1899, 12, 29, 6, 0, 0);   // -1.25
  const COleDateTime evening(1899, 12, 29, 18, 0, 0);  // -1.75
  // Comparing the raw serials would give the opposite order, since -1.25 is greater than -1.75.
  EXPECT_LT(morning, evening);
  EXPECT_GT(evening, morning);
  EXPECT_DOUBLE_EQ((evening - morning).GetTotalHours(), 12.0);

  // On a continuous day line the morning is -1 + 0.25 = -0.75. Half a day later is -0.25, which is
  // day -1 with fraction 0.75, written as -1.75. Adding 0.5 to the raw serial would give -0.75
  // instead.
  const COleDateTime later = morning + COleDateTimeSpan(0, 12, 0, 0);
  EXPECT_DOUBLE_EQ(later.m_dt, -1.75);
  const COleDateTime nextDay = evening + COleDateTimeSpan(0, 12, 0, 0);
  EXPECT_DOUBLE_EQ(nextDay.m_dt, 0.25);  // 30 December 1899, 06:00
  EXPECT_DOUBLE_EQ((nextDay - COleDateTimeSpan(1, 0, 0, 0)).m_dt, -1.25);

  const COleDateTimeSpan span =
      COleDateTime(2000, 1, 2, 3, 4, 5) - COleDateTime(2000, 1, 1, 0, 0, 0);
  EXPECT_EQ(span.GetDays(), 1);
  EXPECT_EQ(span.GetHours(), 3);
  EXPECT_EQ(span.GetMinutes(), 4);
  EXPECT_EQ(span.GetSeconds(), 5);

  COleDateTime invalid;
  invalid.SetStatus(COleDateTime::invalid);
  EXPECT_EQ((invalid + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
  // A valid date becomes invalid when the sum passes the last day of 9999, serial 2958465.
  EXPECT_EQ((COleDateTime(2000, 1, 1, 0, 0, 0) + COleDateTimeSpan(1e8)).GetStatus(),
            COleDateTime::invalid);
}

TEST_F(UtcZone, ConvertsFromTimeTypesAndTheClock) {
  // 946684800 seconds are 10957 days, and 25569 + 10957 = 36526.
  EXPECT_DOUBLE_EQ(COleDateTime(static_cast<time_t>(946684800)).m_dt, 36526.0);  // 2000-01-01
  FILETIME ft = korvane::UInt64ToFileTime(korvane::kUnixEpochAsFileTime);
  EXPECT_DOUBLE_EQ(COleDateTime(ft).m_dt, 25569.0);  // 1970-01-01
  // The third field is the day of the week. It is 0, Sunday, although the date is a Tuesday, and
  // the Tuesday expected below comes from the date.
  SYSTEMTIME st = {2010, 6, 0, 15, 8, 30, 0, 0};
  EXPECT_EQ(COleDateTime(st), COleDateTime(2010, 6, 15, 8, 30, 0));

  korvane::SetClock(std::make_shared<korvane::ManualClock>(st, 0));
  EXPECT_EQ(COleDateTime::GetCurrentTime(), COleDateTime(2010, 6, 15, 8, 30, 0));
  const CTime now = CTime::GetCurrentTime();
  EXPECT_EQ(now.GetYear(), 2010);
  EXPECT_EQ(now.GetHour(), 8);
  EXPECT_EQ(now.GetDayOfWeek(), 3);  // a Tuesday
  EXPECT_EQ(now.Format("%Y-%m-%d %H:%M:%S"), "2010-06-15 08:30:00");
}

TEST_F(UtcZone, CTimeArithmeticAndParts) {
  // The parts are local time, so the exact second count below holds only with the zone set to UTC.
  const CTime t(2000, 1, 1, 0, 0, 0);
  EXPECT_EQ(t.GetTime(), 946684800);
  const CTime later = t + CTimeSpan(1, 2, 3, 4);
  // 86400 + 2 * 3600 + 3 * 60 + 4 = 93784.
  EXPECT_EQ((later - t).GetTotalSeconds(), 93784);
  EXPECT_EQ((later - t).GetDays(), 1);
  EXPECT_EQ((later - t).GetHours(), 2);
  EXPECT_EQ((later - t).GetMinutes(), 3);
  EXPECT_EQ((later - t).GetSeconds(), 4);
  EXPECT_LT(t, later);
  EXPECT_EQ(later.GetDay(), 2);
  SYSTEMTIME st;
  ASSERT_TRUE(later.GetAsSystemTime(st));
  EXPECT_EQ(st.wHour, 2);
  EXPECT_EQ(CTime(FILETIME{0xD53E8000u, 0x019DB1DEu}).GetTime(), 0);  // 1970-01-01
}

struct FormatCase {
  const char* format;
  const char* expected;
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.format << '"'; }


class DateFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DateFormats, UseTheFixedForms) {
  // Day, month, hour, minute and second all have one digit, so each form shows whether it pads
  // with a zero.
  const COleDateTime date(2004, 3, 7, 9, 5, 2);  // a Sunday
  EXPECT_EQ(std::string(date.Format(GetParam().format)), GetParam().expected);
}

// The # flag drops the leading zero of a number and turns %x into the long date. For %j, 2004 is a
// leap year: 31 + 29 + 7 = 67, padded to 067.
INSTANTIATE_TEST_SUITE_P(
    Forms, DateFormats,
    ::testing::Values(FormatCase{"%Y-%m-%d %H:%M:%S", "2004-03-07 09:05:02"},
                      FormatCase{"%#d.%#m.%y", "7.3.04"}, FormatCase{"%#H:%M", "9:05"},
                      FormatCase{"%c", "03/07/04 09:05:02"}, FormatCase{"%x", "03/07/04"},
                      FormatCase{"%X", "09:05:02"}, FormatCase{"%#x", "Sunday, March 07, 2004"},
                      FormatCase{"%a %b %j %p %%", "Sun Mar 067 AM %"}, FormatCase{"", ""}));

}  // namespace
