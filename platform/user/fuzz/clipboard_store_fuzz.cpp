// Fuzz entry point of the clipboard store's reader: the bytes as a store
// file, and a sound store written back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/user/clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  if (auto contents = korvane::ReadClipboardStore(std::span<const BYTE>(data, size), &error)) {
    if (korvane::WriteClipboardStore(*contents).size() != size) __builtin_trap();
  }
  return 0;
}
