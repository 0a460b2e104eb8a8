// UTF-8 and the driver manager's SQLWCHAR (UTF-16) at the call boundary.
// Internal to korodbc's driver-manager sources: those include the driver
// manager's headers and no header of the platform's types.
#pragma once

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <string>
#include <string_view>

#include "platform/odbc/odbc_text.h"

namespace korvane::odbc {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16 units");

// A zero-terminated UTF-16 copy of a UTF-8 text, for one call.
class WideText {
 public:
  explicit WideText(std::string_view text) : m_text(ToUtf16(text)) {}
  SQLWCHAR* get() { return reinterpret_cast<SQLWCHAR*>(m_text.data()); }

 private:
  std::u16string m_text;
};

// UTF-8 of the first `units` units of a wide buffer, up to a zero.
inline std::string FromWide(const SQLWCHAR* text, size_t units) {
  const auto* begin = reinterpret_cast<const char16_t*>(text);
  std::u16string_view view(begin, units);
  const size_t zero = view.find(u'\0');
  if (zero != std::u16string_view::npos) view = view.substr(0, zero);
  return ToUtf8(view);
}

}  // namespace korvane::odbc
