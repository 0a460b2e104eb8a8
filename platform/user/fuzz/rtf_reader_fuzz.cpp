// Fuzz entry point of the rich edit's RTF reader: the bytes as RTF, and what
// was read written back and read again to the same runs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/user/controls/rtf_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace korvane::user;
  std::vector<TextRun> runs;
  std::string error;
  const std::string_view rtf(reinterpret_cast<const char*>(data), size);
  if (!ReadRtf(rtf, CharFormat{}, 1 << 16, &runs, &error)) return 0;
  std::vector<TextRun> again;
  if (!ReadRtf(WriteRtf(runs), CharFormat{}, 1 << 16, &again, &error) || again != runs) __builtin_trap();
  return 0;
}
