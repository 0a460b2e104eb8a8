// UTF-8 and UTF-16 for korodbc's driver-manager sources, which include the
// driver manager's headers and so cannot include the platform's types (its
// WCHAR, ULONG, HWND ... are other types there). Forwards to the kernel's
// code pages.
#pragma once

#include <string>
#include <string_view>

namespace korvane::odbc {

std::u16string ToUtf16(std::string_view text);
std::string ToUtf8(std::u16string_view text);

// The text, cut to at most `units` UTF-16 units (whole characters); the text
// itself when it is no longer.
std::string LimitUnits(std::string text, int units);

}  // namespace korvane::odbc
