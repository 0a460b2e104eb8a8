#include "platform/kernel/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace KORVANE_FILE_NAMESPACE {

SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0,
                WORD millisecond = 0) {
  return SYSTEMTIME{year, month, 0, day, hour, minute, second, millisecond};
}

// Sets TZ for the test and puts it back after.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* current = std::getenv("TZ")) m_saved = current;
    m_had = std::getenv("TZ") != nullptr;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (m_had) {
      setenv("TZ", m_saved.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string m_saved;
  bool m_had = false;
};

// Installs a manual clock for the test.
class ManualClockTest : public ::testing::Test {
 protected:
  void SetUp() override { korvane::SetClock(m_clock); }
  void TearDown() override { korvane::SetClock(nullptr); }
  std::shared_ptr<korvane::ManualClock> m_clock =
      std::make_shared<korvane::ManualClock>(Time(2024, 2, 28, 23, 59, 59, 500), 1000);
};

TEST(FileTimes, ConvertToAndFromSystemTimes) {
  const struct {
    SYSTEMTIME time;
    ULONGLONG fileTime;
    WORD dayOfWeek;
  } cases[] = {
      {Time(1601, 1, 1), 0, 1},
      {Time(1970, 1, 1), 116444736000000000ull, 4},
      {Time(2000, 2, 29, 12, 30, 15, 250), 125963010152500000ull, 2},
      {Time(2024, 12, 31, 23, 59, 59, 999), 133801631999990000ull, 2},
      {Time(30827, 12, 31, 23, 59, 59, 999), 0x7FFF35F4F06C58F0ull, 5},
  };
  for (const auto& c : cases) {
    FILETIME fileTime{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.time, &fileTime)) << c.time.wYear;
    EXPECT_EQ(korvane::FileTimeToUInt64(fileTime), c.fileTime) << c.time.wYear;
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&fileTime, &back));
    EXPECT_EQ(back.wYear, c.time.wYear);
    EXPECT_EQ(back.wMonth, c.time.wMonth);
    EXPECT_EQ(back.wDay, c.time.wDay);
    EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek) << c.time.wYear;
    EXPECT_EQ(back.wHour, c.time.wHour);
    EXPECT_EQ(back.wMinute, c.time.wMinute);
    EXPECT_EQ(back.wSecond, c.time.wSecond);
    EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
  }
}

TEST(FileTimes, RefuseTimesOutOfRange) {
  const SYSTEMTIME bad[] = {Time(1600, 12, 31), Time(2023, 2, 29), Time(2024, 13, 1),
                            Time(2024, 4, 31),  Time(2024, 1, 1, 24), Time(2024, 1, 1, 0, 0, 0, 1000)};
  for (const SYSTEMTIME& time : bad) {
    FILETIME fileTime{};
    EXPECT_FALSE(SystemTimeToFileTime(&time, &fileTime)) << time.wYear << "-" << time.wMonth;
  }
  const FILETIME tooLate = korvane::UInt64ToFileTime(0x8000000000000000ull);
  SYSTEMTIME time{};
  EXPECT_FALSE(FileTimeToSystemTime(&tooLate, &time));
}

TEST(FileTimes, ConvertToLocalTimeWithTheOffsetOfTheMoment) {
  ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  const struct {
    SYSTEMTIME utc;
    WORD localHour;
  } cases[] = {{Time(2024, 1, 15, 12), 13}, {Time(2024, 7, 15, 12), 14}};
  for (const auto& c : cases) {
    FILETIME utc{}, local{}, back{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.utc, &utc));
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    SYSTEMTIME shown{};
    FileTimeToSystemTime(&local, &shown);
    EXPECT_EQ(shown.wHour, c.localHour);
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(korvane::FileTimeToUInt64(back), korvane::FileTimeToUInt64(utc));
  }
}

TEST_F(ManualClockTest, IsWhatTheTimeCallsRead) {
  EXPECT_EQ(GetTickCount(), 1000u);
  EXPECT_EQ(GetTickCount64(), 1000u);
  SYSTEMTIME now{};
  GetSystemTime(&now);
  EXPECT_EQ(now.wYear, 2024);
  EXPECT_EQ(now.wDay, 28);
  EXPECT_EQ(now.wMilliseconds, 500);

  m_clock->Advance(500);
  GetSystemTime(&now);
  EXPECT_EQ(now.wMonth, 2);
  EXPECT_EQ(now.wDay, 29);
  EXPECT_EQ(now.wHour, 0);
  EXPECT_EQ(GetTickCount64(), 1500u);

  FILETIME fileTime{};
  GetSystemTimeAsFileTime(&fileTime);
  SYSTEMTIME expected = Time(2024, 2, 29);
  FILETIME expectedFileTime{};
  SystemTimeToFileTime(&expected, &expectedFileTime);
  EXPECT_EQ(korvane::FileTimeToUInt64(fileTime), korvane::FileTimeToUInt64(expectedFileTime));

  m_clock->Set(Time(1999, 12, 31, 23));
  EXPECT_EQ(GetTickCount64(), 1500u);  // setting the wall time leaves the ticks alone
  ScopedTimeZone zone("UTC0");
  GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 1999);
  EXPECT_EQ(now.wHour, 23);
}

TEST_F(ManualClockTest, TickCountWrapsAtThirtyTwoBits) {
  m_clock->Advance(0xFFFFFFFFull);
  EXPECT_EQ(GetTickCount(), 999u);
  EXPECT_EQ(GetTickCount64(), 0x1000003E7ull);
}

TEST(SystemClock, IsTheDefault) {
  korvane::SetClock(nullptr);
  EXPECT_NE(dynamic_cast<korvane::SystemClock*>(korvane::CurrentClock().get()), nullptr);
  const ULONGLONG before = GetTickCount64();
  EXPECT_GE(GetTickCount64(), before);
  SYSTEMTIME now{};
  GetSystemTime(&now);
  EXPECT_GE(now.wYear, 2024);
}

}  // namespace
