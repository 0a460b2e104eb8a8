// UTF-8 conversions of KcUtils. The build's text is UTF-8 already, so a
// conversion keeps well-formed text as it is and replaces what is not UTF-8 by
// U+FFFD, as a round trip through UTF-16 would.
#include <cstring>
#include <string_view>

#include "datapak/ui_utilities.h"
#include "platform/kernel/codepage.h"

namespace {

std::string_view BytesUpToFirstZero(std::string_view bytes) {
  const size_t zero = bytes.find('\0');
  return zero == std::string_view::npos ? bytes : bytes.substr(0, zero);
}

bool IsWellFormedUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const size_t length = korvane::Utf8SequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

CString AsUtf8(std::string_view text) {
  if (IsWellFormedUtf8(text)) return CString(text);
  return CString(korvane::Utf16ToUtf8(korvane::Utf8ToUtf16(text)));
}

std::string_view ViewOf(const CString& text) {
  return std::string_view(text.GetString(), static_cast<size_t>(text.GetLength()));
}

}  // namespace

CString KcUtils::T2UTFEIGHT(const CString& text) { return AsUtf8(BytesUpToFirstZero(ViewOf(text))); }

std::unique_ptr<char[]> KcUtils::T2UTFEIGHT(const CString& text, int& length) {
  const CString utf8 = AsUtf8(ViewOf(text));
  length = utf8.GetLength();
  auto buffer = std::make_unique<char[]>(static_cast<size_t>(length) + 1);  // zero-filled
  std::memcpy(buffer.get(), utf8.GetString(), static_cast<size_t>(length));
  return buffer;
}

CString KcUtils::UTFEIGHT2T(const CString& bytes) { return AsUtf8(BytesUpToFirstZero(ViewOf(bytes))); }

CString KcUtils::UTFEIGHT2T(const char* bytes, int length) {
  if (bytes == nullptr) return CString();
  const std::string_view view =
      length < 0 ? std::string_view(bytes) : BytesUpToFirstZero(std::string_view(bytes, static_cast<size_t>(length)));
  return AsUtf8(view);
}
