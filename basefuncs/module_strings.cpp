/*
 * Finds the module that contains this code by the address of a constant in it, reads one of its
 * strings as UTF-8, converts that to UTF-16 and cuts it to length. A separate helper copies such
 * text into a caller's fixed buffer.
 */
#include "basefuncs/module_strings.h"

#include <algorithm>

#include "platform/kernel/codepage.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"

namespace basefuncs {
namespace {

// Any address inside this module names it.
const char kModuleAnchor = 0;

}  // namespace

std::optional<std::u16string> LoadModuleString(uint32_t id, size_t maxLength) {
  HMODULE module = korvane::ModuleFromAddress(&kModuleAnchor);
  if (module == nullptr) return std::nullopt;
  std::optional<std::string> text = korvane::LoadResourceString(module, id);
  if (!text) return std::nullopt;
  std::u16string wide = korvane::Utf8ToUtf16(*text);
  // The limit counts UTF-16 units, so the cut comes after the conversion.
  if (wide.size() > maxLength) wide.resize(maxLength);
  return wide;
}

void CopyText(const std::u16string& text, char16_t* buffer, size_t capacity) {
  // Without this return, capacity - 1 would wrap around to a huge count.
  if (capacity == 0) return;
  // One place is kept for the null: capacity 4 turns "abcdef" into "abc".
  const size_t count = std::min(text.size(), capacity - 1);
  std::copy_n(text.data(), count, buffer);
  buffer[count] = u'\0';
}

}  // namespace basefuncs
