#include "platform/kernel/letter_case.h"

#include <cstdint>

namespace korvane {
namespace {

// `count` pairs of an upper-case and a lower-case letter; pair i is
// upperFirst + i * stride and lowerFirst + i * stride. A stride of 2 covers the
// blocks where upper and lower case alternate.
struct CasePairs {
  char32_t upperFirst;
  char32_t lowerFirst;
  uint16_t count;
  uint16_t stride;
};

constexpr CasePairs kCasePairs[] = {
    {0x0041, 0x0061, 26, 1},  // A-Z
    {0x00C0, 0x00E0, 23, 1},  // À-Ö
    {0x00D8, 0x00F8, 7, 1},   // Ø-Þ
    {0x0178, 0x00FF, 1, 1},   // Ÿ ÿ
    {0x0100, 0x0101, 24, 2},  // Ā-Į
    {0x0132, 0x0133, 3, 2},   // Ĳ-Ķ
    {0x0139, 0x013A, 8, 2},   // Ĺ-Ň
    {0x014A, 0x014B, 23, 2},  // Ŋ-Ŷ
    {0x0179, 0x017A, 3, 2},   // Ź-Ž
    {0x0370, 0x0371, 2, 2},   // Ͱ Ͳ
    {0x0376, 0x0377, 1, 1},   // Ͷ
    {0x037F, 0x03F3, 1, 1},   // Ϳ
    {0x0386, 0x03AC, 1, 1},   // Ά
    {0x0388, 0x03AD, 3, 1},   // Έ-Ί
    {0x038C, 0x03CC, 1, 1},   // Ό
    {0x038E, 0x03CD, 2, 1},   // Ύ Ώ
    {0x0391, 0x03B1, 17, 1},  // Α-Ρ
    {0x03A3, 0x03C3, 9, 1},   // Σ-Ϋ
    {0x03CF, 0x03D7, 1, 1},   // Ϗ
    {0x03D8, 0x03D9, 12, 2},  // Ϙ-Ϯ
    {0x03F7, 0x03F8, 1, 1},   // Ϸ
    {0x03F9, 0x03F2, 1, 1},   // Ϲ
    {0x03FA, 0x03FB, 1, 1},   // Ϻ
    {0x03FD, 0x037B, 3, 1},   // Ͻ-Ͽ
    {0x0400, 0x0450, 16, 1},  // Ѐ-Џ
    {0x0410, 0x0430, 32, 1},  // А-Я
    {0x0460, 0x0461, 17, 2},  // Ѡ-Ҁ
    {0x048A, 0x048B, 27, 2},  // Ҋ-Ҿ
    {0x04C0, 0x04CF, 1, 1},   // Ӏ
    {0x04C1, 0x04C2, 7, 2},   // Ӂ-Ӎ
    {0x04D0, 0x04D1, 24, 2},  // Ӑ-Ӿ
    {0x0500, 0x0501, 24, 2},  // Ԁ-Ԯ
};

// Letters whose case maps one way only.
struct OneWay {
  char32_t from;
  char32_t to;
};

constexpr OneWay kUpperOnly[] = {
    {0x00B5, 0x039C},  // µ -> Μ
    {0x0131, 0x0049},  // ı -> I
    {0x017F, 0x0053},  // ſ -> S
    {0x03C2, 0x03A3},  // ς -> Σ
    {0x03D0, 0x0392},  // ϐ -> Β
    {0x03D1, 0x0398},  // ϑ -> Θ
    {0x03D5, 0x03A6},  // ϕ -> Φ
    {0x03D6, 0x03A0},  // ϖ -> Π
    {0x03F0, 0x039A},  // ϰ -> Κ
    {0x03F1, 0x03A1},  // ϱ -> Ρ
    {0x03F5, 0x0395},  // ϵ -> Ε
};

constexpr OneWay kLowerOnly[] = {
    {0x0130, 0x0069},  // İ -> i
    {0x03F4, 0x03B8},  // ϴ -> θ
};

}  // namespace

// ASCII letters are the first pairs of the table and map only to each
// other, so ASCII text takes no table walk.
char32_t ToLowerCodePoint(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
  for (const CasePairs& pairs : kCasePairs) {
    if (c < pairs.upperFirst) continue;
    const char32_t offset = c - pairs.upperFirst;
    if (offset % pairs.stride == 0 && offset / pairs.stride < pairs.count)
      return pairs.lowerFirst + offset;
  }
  for (const OneWay& oneWay : kLowerOnly)
    if (oneWay.from == c) return oneWay.to;
  return c;
}

char32_t ToUpperCodePoint(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
  for (const CasePairs& pairs : kCasePairs) {
    if (c < pairs.lowerFirst) continue;
    const char32_t offset = c - pairs.lowerFirst;
    if (offset % pairs.stride == 0 && offset / pairs.stride < pairs.count)
      return pairs.upperFirst + offset;
  }
  for (const OneWay& oneWay : kUpperOnly)
    if (oneWay.from == c) return oneWay.to;
  return c;
}

}  // namespace korvane
