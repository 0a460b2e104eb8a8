#include "platform/odbc/odbc_text.h"

#include "platform/kernel/codepage.h"

namespace korvane::odbc {

std::u16string ToUtf16(std::string_view text) { return Utf8ToUtf16(text); }
std::string ToUtf8(std::u16string_view text) { return Utf16ToUtf8(text); }

}  // namespace korvane::odbc
