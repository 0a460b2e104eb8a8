// The world a web address shows. A published page is read (at most 1 MiB,
// through the world path gate's HTTP client and its download limits) for
// the world its korvane-world meta element names; a page without one, one
// that cannot be read, and any other address name their world file by the
// rule of names (WorldFileAddress).
#pragma once

#include <string>

namespace korscope {

inline constexpr size_t kMaxPageBytes = 1024 * 1024;

std::string WorldOfWebAddress(const std::string& address);

}  // namespace korscope
