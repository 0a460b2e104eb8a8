// Fuzz entry point of what another program's selection gives: the bytes as
// UTF8_STRING text and as an image/png picture, turned into clipboard
// formats and back into what this process would offer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/user/display/selection_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace korvane::user;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> png(data, data + size);
  korvane::ClipboardContents contents = ContentsFromSelection(text, png);
  // The text always arrives, its faults replaced; what comes back is UTF-8.
  std::optional<std::string> back = SelectionText(contents);
  if (!back) __builtin_trap();
  if (SelectionPng(contents).has_value() != (contents.formats.size() == 2)) __builtin_trap();
  return 0;
}
