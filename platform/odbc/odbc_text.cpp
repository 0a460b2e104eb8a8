/*
 * Converts between UTF-8 and UTF-16, and shortens a UTF-8 text by its length in UTF-16.
 */
#include "platform/odbc/odbc_text.h"

#include "platform/kernel/codepage.h"

namespace korvane::odbc {

std::u16string ToUtf16(std::string_view text) { return Utf8ToUtf16(text); }
std::string ToUtf8(std::u16string_view text) { return Utf16ToUtf8(text); }

std::string LimitUnits(std::string text, int units) {
  const std::u16string wide = ToUtf16(text);
  // A negative limit means no limit; a text that fits keeps its original bytes.
  if (units < 0 || wide.size() <= static_cast<size_t>(units)) return text;
  return ToUtf8(std::u16string_view(wide).substr(0, static_cast<size_t>(units)));
}

}  // namespace korvane::odbc
