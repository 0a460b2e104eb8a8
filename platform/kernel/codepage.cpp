#include "platform/kernel/codepage.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/kernel/errors.h"

namespace korvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsUtf8CodePage(UINT codePage) {
  return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP ||
         codePage == CP_UTF8;
}

// Decodes one character at `at` and moves past it: a well-formed sequence,
// or the maximal part of an ill-formed one (then `valid` is false).
char32_t DecodeUtf8(std::string_view text, size_t& at, bool& valid) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const size_t length = Utf8SequenceLength(text, at);
  valid = length > 0;
  if (!valid) {
    // Skip the lead byte and the continuation bytes that could still belong
    // to it, as far as they are right for its second position and after.
    ++at;
    if (lead >= 0xC2 && lead <= 0xF4) {
      const auto fits = [&](size_t i, unsigned char low, unsigned char high) {
        if (i >= text.size()) return false;
        const auto c = static_cast<unsigned char>(text[i]);
        return c >= low && c <= high;
      };
      unsigned char low = 0x80, high = 0xBF;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
      const size_t needed = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
      if (fits(at, low, high)) {
        ++at;
        for (size_t i = 1; i < needed && fits(at, 0x80, 0xBF); ++i) ++at;
      }
    }
    return kReplacement;
  }
  char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
  for (size_t i = 1; i < length; ++i) code = code << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  at += length;
  return code;
}

void AppendUtf16(std::u16string& out, char32_t code) {
  if (code >= 0x10000) {
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code >> 10));
    out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  } else {
    out += static_cast<char16_t>(code);
  }
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Converts, and tells whether anything was malformed.
std::u16string ToUtf16(std::string_view text, bool& malformed) {
  std::u16string out;
  out.reserve(text.size());
  malformed = false;
  size_t at = 0;
  while (at < text.size()) {
    bool valid = true;
    AppendUtf16(out, DecodeUtf8(text, at, valid));
    malformed = malformed || !valid;
  }
  return out;
}

// Where the run of units below 0x80 from `from` ends, read four units a
// word (most text is ASCII, and a long text is converted whole).
size_t AsciiRunEnd(std::u16string_view text, size_t from) {
  size_t at = from;
  for (; at + 4 <= text.size(); at += 4) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((word & 0xFF80FF80FF80FF80ull) != 0) break;
  }
  while (at < text.size() && text[at] < 0x80) ++at;
  return at;
}

// Each of `count` ASCII units as its low byte, four units a word.
void NarrowAscii(const char16_t* units, size_t count, char* out) {
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    uint64_t word;
    std::memcpy(&word, units + i, sizeof word);
    word = (word | word >> 8) & 0x0000FFFF0000FFFFull;
    const auto bytes = static_cast<uint32_t>(word | word >> 16);
    std::memcpy(out + i, &bytes, sizeof bytes);
  }
  for (; i < count; ++i) out[i] = static_cast<char>(units[i]);
}

std::string ToUtf8(std::u16string_view text, bool& malformed) {
  malformed = false;
  if constexpr (std::endian::native == std::endian::little) {
    if (AsciiRunEnd(text, 0) == text.size()) {
      std::string ascii(text.size(), '\0');
      NarrowAscii(text.data(), text.size(), ascii.data());
      return ascii;
    }
  }
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A run of ASCII goes over as it is, in one piece.
    const size_t run = AsciiRunEnd(text, i);
    if (run > i) {
      const size_t written = out.size();
      out.resize(written + (run - i));
      std::transform(text.begin() + static_cast<std::ptrdiff_t>(i), text.begin() + static_cast<std::ptrdiff_t>(run),
                     out.begin() + static_cast<std::ptrdiff_t>(written), [](char16_t c) { return static_cast<char>(c); });
      i = run - 1;
      continue;
    }
    char32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = kReplacement;
      malformed = true;
    }
    AppendUtf8(out, code);
  }
  return out;
}

}  // namespace

size_t Utf8SequenceLength(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[at + i]);
    if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  bool malformed = false;
  return ToUtf16(text, malformed);
}

std::string Utf16ToUtf8(std::u16string_view text) {
  bool malformed = false;
  return ToUtf8(text, malformed);
}

}  // namespace korvane

UINT GetACP() { return CP_UTF8; }

UINT GetOEMCP() { return CP_UTF8; }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int byteCount, LPWSTR wide,
                        int wideCount) {
  if (!korvane::IsUtf8CodePage(codePage) || multiByte == nullptr || byteCount == 0 ||
      byteCount < -1 || wideCount < 0 || (wideCount > 0 && wide == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t length = byteCount == -1 ? std::strlen(multiByte) + 1 : static_cast<size_t>(byteCount);
  bool malformed = false;
  const std::u16string converted = korvane::ToUtf16(std::string_view(multiByte, length), malformed);
  if (malformed && (flags & MB_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  const int needed = static_cast<int>(converted.size());
  if (wideCount == 0) return needed;
  if (wideCount < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(wide, converted.data(), converted.size() * sizeof(char16_t));
  return needed;
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR multiByte,
                        int byteCount, LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  if (!korvane::IsUtf8CodePage(codePage) || wide == nullptr || wideCount == 0 || wideCount < -1 ||
      byteCount < 0 || (byteCount > 0 && multiByte == nullptr) || defaultChar != nullptr ||
      usedDefaultChar != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t length = 0;
  if (wideCount == -1) {
    while (wide[length] != u'\0') ++length;
    ++length;
  } else {
    length = static_cast<size_t>(wideCount);
  }
  bool malformed = false;
  const std::string converted = korvane::ToUtf8(std::u16string_view(wide, length), malformed);
  if (malformed && (flags & WC_ERR_INVALID_CHARS)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  const int needed = static_cast<int>(converted.size());
  if (byteCount == 0) return needed;
  if (byteCount < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(multiByte, converted.data(), converted.size());
  return needed;
}
