#include "platform/kernel/clock.h"

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <thread>

#include "platform/kernel/errors.h"

namespace korvane {
namespace {

constexpr ULONGLONG kStepsPerMillisecond = 10000;
constexpr ULONGLONG kStepsPerSecond = 10000000;
constexpr ULONGLONG kStepsPerDay = 864000000000ull;
// 30827-12-31 23:59:59.999, the last moment a SYSTEMTIME can hold.
constexpr ULONGLONG kLastFileTime = 0x7FFF35F4F06C7FFFull;
// 1601-01-01 counted in days from 1970-01-01.
constexpr int64_t kDaysFrom1970To1601 = -134774;

// Days from 1970-01-01 to the civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

bool IsLeapYearOf(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned DaysInMonthOf(unsigned year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYearOf(year) ? 29 : kDays[month - 1];
}

bool SystemTimeToSteps(const SYSTEMTIME& st, ULONGLONG& steps) {
  if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
      st.wDay > DaysInMonthOf(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 ||
      st.wSecond > 59 || st.wMilliseconds > 999) {
    return false;
  }
  const int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) - kDaysFrom1970To1601;
  steps = static_cast<ULONGLONG>(days) * kStepsPerDay +
          ((st.wHour * 60ull + st.wMinute) * 60ull + st.wSecond) * kStepsPerSecond +
          st.wMilliseconds * kStepsPerMillisecond;
  return true;
}

bool StepsToSystemTime(ULONGLONG steps, SYSTEMTIME& st) {
  if (steps > kLastFileTime) return false;
  const ULONGLONG days = steps / kStepsPerDay;
  ULONGLONG rest = steps % kStepsPerDay;
  int64_t year;
  unsigned month, day;
  CivilFromDays(static_cast<int64_t>(days) + kDaysFrom1970To1601, year, month, day);
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
  st.wHour = static_cast<WORD>(rest / (3600 * kStepsPerSecond));
  rest %= 3600 * kStepsPerSecond;
  st.wMinute = static_cast<WORD>(rest / (60 * kStepsPerSecond));
  rest %= 60 * kStepsPerSecond;
  st.wSecond = static_cast<WORD>(rest / kStepsPerSecond);
  rest %= kStepsPerSecond;
  st.wMilliseconds = static_cast<WORD>(rest / kStepsPerMillisecond);
  return true;
}

// Seconds since 1970 (rounded down) and the steps left over.
void SplitUnixSeconds(ULONGLONG steps, int64_t& seconds, ULONGLONG& fraction) {
  const int64_t relative = static_cast<int64_t>(steps - kUnixEpochAsFileTime);
  seconds = relative / static_cast<int64_t>(kStepsPerSecond);
  int64_t rest = relative % static_cast<int64_t>(kStepsPerSecond);
  if (rest < 0) {
    rest += static_cast<int64_t>(kStepsPerSecond);
    --seconds;
  }
  fraction = static_cast<ULONGLONG>(rest);
}

ULONGLONG StepsFromUnixSeconds(int64_t seconds, ULONGLONG fraction) {
  return static_cast<ULONGLONG>(seconds * static_cast<int64_t>(kStepsPerSecond)) +
         kUnixEpochAsFileTime + fraction;
}

// Locks the waiter's mutex and the clock's mutex as one, in that order, so
// that Advance (which holds only the clock's mutex) cannot slip between a
// waiter's check of the tick count and its sleep.
class BothLocks {
 public:
  BothLocks(std::mutex& outer, std::mutex& clock) : m_outer(outer), m_clock(clock) {}
  void lock() {
    m_outer.lock();
    m_clock.lock();
  }
  void unlock() {
    m_clock.unlock();
    m_outer.unlock();
  }

 private:
  std::mutex& m_outer;
  std::mutex& m_clock;
};

std::mutex& ClockSlotMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

std::shared_ptr<Clock>& ClockSlot() {
  // Never destroyed: threads may read the clock while the process exits.
  static auto* slot = new std::shared_ptr<Clock>(std::make_shared<SystemClock>());
  return *slot;
}

}  // namespace

ULONGLONG SystemClock::Now() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return StepsFromUnixSeconds(now.tv_sec, static_cast<ULONGLONG>(now.tv_nsec) / 100);
}

ULONGLONG SystemClock::TickCount() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<ULONGLONG>(now.tv_sec) * 1000 + static_cast<ULONGLONG>(now.tv_nsec) / 1000000;
}

void SystemClock::WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv,
                            ULONGLONG deadline, std::chrono::steady_clock::time_point realLimit) {
  auto limit = realLimit;
  if (deadline != kNoDeadline) {
    const ULONGLONG now = TickCount();
    if (deadline <= now) return;
    // CLOCK_MONOTONIC is the steady clock's own source.
    const auto remaining = std::chrono::milliseconds(std::min<ULONGLONG>(deadline - now, 1ull << 40));
    limit = std::min(limit, std::chrono::steady_clock::now() + remaining);
  }
  if (limit == std::chrono::steady_clock::time_point::max()) {
    cv.wait(lock);
  } else {
    cv.wait_until(lock, limit);
  }
}

ManualClock::ManualClock() : ManualClock(SYSTEMTIME{2000, 1, 6, 1, 0, 0, 0, 0}, 0) {}

ManualClock::ManualClock(const SYSTEMTIME& utc, ULONGLONG tickCount) : m_now(0), m_ticks(tickCount) {
  SystemTimeToSteps(utc, m_now);
}

void ManualClock::Advance(ULONGLONG milliseconds) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_ticks += milliseconds;
  m_now += milliseconds * kStepsPerMillisecond;
  // A woken thread counts as waiting again only when it has looked at the
  // new time and gone back to sleep.
  for (std::condition_variable_any* cv : m_waiting) cv->notify_all();
  m_waiting.clear();
}

void ManualClock::Set(const SYSTEMTIME& utc) {
  ULONGLONG steps = 0;
  if (!SystemTimeToSteps(utc, steps)) return;
  SetFileTime(steps);
}

void ManualClock::SetFileTime(ULONGLONG fileTime) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_now = fileTime;
}

int ManualClock::WaitingThreads() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return static_cast<int>(m_waiting.size());
}

ULONGLONG ManualClock::Now() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_now;
}

ULONGLONG ManualClock::TickCount() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_ticks;
}

void ManualClock::WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv,
                            ULONGLONG deadline, std::chrono::steady_clock::time_point realLimit) {
  std::unique_lock<std::mutex> clockLock(m_mutex);
  if (m_ticks >= deadline) return;
  m_waiting.push_back(&cv);
  // `lock` and `clockLock` hold both mutexes; the wait releases and retakes
  // them together, and the two guards own them again afterwards.
  BothLocks both(*lock.mutex(), m_mutex);
  if (realLimit == std::chrono::steady_clock::time_point::max()) {
    cv.wait(both);
  } else {
    cv.wait_until(both, realLimit);
  }
  const auto self = std::find(m_waiting.begin(), m_waiting.end(), &cv);
  if (self != m_waiting.end()) m_waiting.erase(self);
}

void SetClock(std::shared_ptr<Clock> clock) {
  if (!clock) clock = std::make_shared<SystemClock>();
  std::lock_guard<std::mutex> guard(ClockSlotMutex());
  ClockSlot() = std::move(clock);
}

std::shared_ptr<Clock> CurrentClock() {
  std::lock_guard<std::mutex> guard(ClockSlotMutex());
  return ClockSlot();
}

}  // namespace korvane

DWORD GetTickCount() { return static_cast<DWORD>(korvane::CurrentClock()->TickCount()); }

ULONGLONG GetTickCount64() { return korvane::CurrentClock()->TickCount(); }

void GetSystemTimeAsFileTime(LPFILETIME fileTime) {
  *fileTime = korvane::UInt64ToFileTime(korvane::CurrentClock()->Now());
}

void GetSystemTime(LPSYSTEMTIME systemTime) {
  korvane::StepsToSystemTime(korvane::CurrentClock()->Now(), *systemTime);
}

void GetLocalTime(LPSYSTEMTIME localTime) {
  const FILETIME utc = korvane::UInt64ToFileTime(korvane::CurrentClock()->Now());
  FILETIME local;
  FileTimeToLocalFileTime(&utc, &local);
  korvane::StepsToSystemTime(korvane::FileTimeToUInt64(local), *localTime);
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  if (fileTime == nullptr || systemTime == nullptr ||
      !korvane::StepsToSystemTime(korvane::FileTimeToUInt64(*fileTime), *systemTime)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
  ULONGLONG steps = 0;
  if (systemTime == nullptr || fileTime == nullptr ||
      !korvane::SystemTimeToSteps(*systemTime, steps)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *fileTime = korvane::UInt64ToFileTime(steps);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
  if (fileTime == nullptr || localFileTime == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t seconds;
  ULONGLONG fraction;
  korvane::SplitUnixSeconds(korvane::FileTimeToUInt64(*fileTime), seconds, fraction);
  tzset();
  const time_t when = static_cast<time_t>(seconds);
  tm local{};
  if (localtime_r(&when, &local) == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *localFileTime = korvane::UInt64ToFileTime(
      korvane::StepsFromUnixSeconds(seconds + local.tm_gmtoff, fraction));
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
  if (localFileTime == nullptr || fileTime == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t seconds;
  ULONGLONG fraction;
  korvane::SplitUnixSeconds(korvane::FileTimeToUInt64(*localFileTime), seconds, fraction);
  // Read the local wall-clock fields as if they were UTC, then let mktime find
  // the moment they name in the user's time zone.
  const time_t asUtc = static_cast<time_t>(seconds);
  tm fields{};
  if (gmtime_r(&asUtc, &fields) == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  fields.tm_isdst = -1;
  tzset();
  const time_t moment = mktime(&fields);
  *fileTime = korvane::UInt64ToFileTime(korvane::StepsFromUnixSeconds(moment, fraction));
  return TRUE;
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
  } else if (milliseconds == INFINITE) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
}
