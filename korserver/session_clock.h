// The server's "now" for sessions, worlds and their requests: seconds since
// 1970 on the process's replaceable clock, so that tests move it by hand.
#pragma once

#include "platform/kernel/clock.h"

namespace korserver {

inline long NowSeconds() {
  const ULONGLONG now = korvane::CurrentClock()->Now();
  return now <= korvane::kUnixEpochAsFileTime
             ? 0
             : static_cast<long>((now - korvane::kUnixEpochAsFileTime) / 10000000ull);
}

}  // namespace korserver
