#include "korserver/text_conversions.h"

#include <string>

#include "platform/kernel/codepage.h"

namespace korserver {

CString FromWide(LPCWSTR text) {
  if (text == nullptr) return CString();
  const std::string utf8 = korvane::Utf16ToUtf8(std::u16string_view(text));
  return CString(utf8.data(), static_cast<int>(utf8.size()));
}

std::u16string ToWide(const CString& text) {
  return korvane::Utf8ToUtf16(std::string_view(LPCTSTR(text), text.GetLength()));
}

HRESULT ToBstr(const CString& text, BSTR* out) {
  const std::u16string wide = korvane::Utf8ToUtf16(std::string_view(LPCTSTR(text), text.GetLength()));
  *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace korserver
