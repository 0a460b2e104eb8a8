#include "platform/kernel/mbctype.h"

namespace {

// The code point of the whole UTF-8 sequence at the start of the text, with
// its length; a damaged sequence is one byte of code point 0xFFFD.
struct Utf8Char {
  unsigned int codePoint;
  int length;
};

int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

Utf8Char DecodeUtf8Char(const char* text, size_t length) {
  if (text == nullptr || length == 0) return {0xFFFD, 1};
  const auto lead = static_cast<unsigned char>(text[0]);
  const int count = SequenceLength(lead);
  if (count == 0 || size_t(count) > length) return {0xFFFD, 1};
  unsigned int codePoint = count == 1 ? lead : lead & (0x7Fu >> count);
  for (int index = 1; index < count; ++index) {
    const auto next = static_cast<unsigned char>(text[index]);
    if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return {codePoint, count};
}

}  // namespace

int _mbclen_utf8(const char* text, size_t length) { return DecodeUtf8Char(text, length).length; }

bool _ismbcspace_utf8(const char* text, size_t length) {
  const unsigned int c = DecodeUtf8Char(text, length).codePoint;
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}
