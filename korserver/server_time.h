// The server's 32-bit times: seconds since 1970-01-01 UTC, read from the
// process's replaceable clock.
#pragma once

#include <cstdint>

namespace korserver {

int32_t CurrentTime32();

}  // namespace korserver
