/*
 * Turns the clock's FILETIME count into seconds since 1970: 116444736010000000 steps are
 * 11644473601 seconds, which gives 1; a clock before 1970 gives 0.
 */
#include "korserver/server_time.h"

#include "platform/kernel/clock.h"

namespace korserver {

int32_t CurrentTime32() {
  // FILETIME counts 100-nanosecond steps from 1601-01-01.
  constexpr uint64_t kStepsPerSecond = 10000000ull;
  constexpr uint64_t kSecondsTo1970 = 11644473600ull;
  const uint64_t seconds = korvane::CurrentClock()->Now() / kStepsPerSecond;
  return static_cast<int32_t>(seconds > kSecondsTo1970 ? seconds - kSecondsTo1970 : 0);
}

}  // namespace korserver
