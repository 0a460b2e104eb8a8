#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "platform/user/controls/character_widths.h"
#include "platform/user/controls/unit_scan.h"

namespace {

using korvane::user::AllAscii;
using korvane::user::CharacterWidths;
using korvane::user::CountBreaks;
using korvane::user::FindBreak;
using korvane::user::RunEnd;

// A text and the format of each of its characters.
struct Formatted {
  std::u16string text;
  std::vector<uint16_t> formats;
};

Formatted Plain(const std::u16string& text, uint16_t format = 0) {
  return {text, std::vector<uint16_t>(text.size(), format)};
}

// A width that depends on the character and its format, as a font's does.
int WidthOf(char16_t c, uint16_t format) { return (c % 7) + 3 * format + 1; }

// Measures through the cache, counting the characters it had measured.
std::vector<int> Measure(CharacterWidths& widths, const Formatted& f, int* measured) {
  return widths.Get(f.text, f.formats, [&](size_t i) {
    ++*measured;
    return WidthOf(f.text[i], f.formats[i]);
  });
}

std::vector<int> Fresh(const Formatted& f) {
  std::vector<int> out;
  for (size_t i = 0; i < f.text.size(); ++i) out.push_back(WidthOf(f.text[i], f.formats[i]));
  return out;
}

std::u16string Letters(size_t count) {
  std::u16string text;
  for (size_t i = 0; i < count; ++i) text += static_cast<char16_t>(i % 7 == 6 ? u' ' : u'a' + i % 26);
  return text;
}

TEST(CharacterWidths, TypingTwoThousandCharactersMeasuresEachOnce) {
  CharacterWidths widths;
  Formatted typed;
  int measured = 0;
  for (char16_t c : Letters(2000)) {
    typed.text += c;
    typed.formats.push_back(0);
    // A layout after each character, and the caret's position asked twice.
    for (int ask = 0; ask < 3; ++ask) ASSERT_EQ(Measure(widths, typed, &measured), Fresh(typed));
  }
  const std::vector<int> all = Fresh(typed);
  EXPECT_EQ(widths.Span(0, 2000), std::accumulate(all.begin(), all.end(), 0));
  EXPECT_EQ(widths.Span(1990, 1995), std::accumulate(all.begin() + 1990, all.begin() + 1995, 0));
  EXPECT_EQ(measured, 2000);
}

struct EditCase {
  const char* name;
  Formatted before;
  Formatted after;
  int measured;  // characters measured again for `after`
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class CharacterWidthsEdit : public testing::TestWithParam<EditCase> {};

TEST_P(CharacterWidthsEdit, OnlyTheChangedMiddleIsMeasuredAgain) {
  const EditCase& c = GetParam();
  CharacterWidths widths;
  int measured = 0;
  ASSERT_EQ(Measure(widths, c.before, &measured), Fresh(c.before));
  measured = 0;
  const std::vector<int> fresh = Fresh(c.after);
  EXPECT_EQ(Measure(widths, c.after, &measured), fresh);
  EXPECT_EQ(measured, c.measured);
  for (size_t from = 0; from <= fresh.size(); ++from)
    EXPECT_EQ(widths.Span(from, fresh.size()), std::accumulate(fresh.begin() + static_cast<std::ptrdiff_t>(from), fresh.end(), 0));
}

Formatted Reformatted(const std::u16string& text, size_t from, size_t to, uint16_t format) {
  Formatted f = Plain(text);
  for (size_t i = from; i < to; ++i) f.formats[i] = format;
  return f;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, CharacterWidthsEdit,
    testing::Values(EditCase{"unchanged", Plain(u"hello world"), Plain(u"hello world"), 0},
                    EditCase{"typed at the end", Plain(u"hello"), Plain(u"hello!"), 1},
                    EditCase{"typed at the start", Plain(u"hello"), Plain(u"ohello"), 1},
                    EditCase{"typed in the middle", Plain(u"hello world"), Plain(u"hello, world"), 1},
                    EditCase{"a repeated letter typed", Plain(u"aaaa"), Plain(u"aaaaa"), 1},
                    EditCase{"deleted", Plain(u"hello world"), Plain(u"hell world"), 0},
                    EditCase{"everything deleted", Plain(u"hello"), Plain(u""), 0},
                    EditCase{"a word replaced", Plain(u"one two three"), Plain(u"one 2 three"), 1},
                    EditCase{"three made bold", Plain(u"one two three"), Reformatted(u"one two three", 4, 7, 1), 3},
                    EditCase{"a different text", Plain(u"abc"), Plain(u"xyz!"), 4},
                    EditCase{"pasted into an empty text", Plain(u""), Plain(u"paste"), 5}));

TEST(CharacterWidths, ForgettingMeasuresEveryCharacterAgain) {
  CharacterWidths widths;
  int measured = 0;
  const Formatted text = Plain(u"secret");
  Measure(widths, text, &measured);
  widths.Forget();
  measured = 0;
  EXPECT_EQ(Measure(widths, text, &measured), Fresh(text));
  EXPECT_EQ(measured, 6);
}

TEST(UnitScan, BreaksAreFoundOnlyAsWholeUnits) {
  // U+0D00 and U+0A0D hold the byte 0x0D without being a '\r'.
  const std::u16string text = u"a\u0D00b\u0A0D\rc\r\r";
  EXPECT_EQ(FindBreak(text, 0), 4u);
  EXPECT_EQ(FindBreak(text, 5), 6u);
  EXPECT_EQ(FindBreak(text, 7), 7u);
  EXPECT_EQ(FindBreak(text, 8), std::u16string::npos);
  EXPECT_EQ(CountBreaks(text), 3u);
  EXPECT_EQ(CountBreaks(u"\u0D0D\u0D0D"), 0u);
}

TEST(UnitScan, AsciiIsEveryUnitBelowEighty) {
  struct Case {
    std::u16string text;
    bool ascii;
  };
  const Case cases[] = {{u"", true},         {u"abc", true},         {u"abcdefghi\x7F", true},
                        {u"abcdefgh\x80", false}, {u"\u00E9abcdefg", false}, {u"abcd\u4E2Dxyz", false}};
  for (const Case& c : cases) EXPECT_EQ(AllAscii(c.text), c.ascii) << c.text.size();
}

TEST(UnitScan, ARunEndsAtTheFirstOtherUnit) {
  const std::vector<uint16_t> units = {3, 3, 3, 3, 3, 3, 7, 3, 3};
  EXPECT_EQ(RunEnd(units.data(), 0, units.size()), 6u);
  EXPECT_EQ(RunEnd(units.data(), 6, units.size()), 7u);
  EXPECT_EQ(RunEnd(units.data(), 7, units.size()), 9u);
  EXPECT_EQ(RunEnd(units.data(), 2, 5), 5u);
  EXPECT_EQ(RunEnd(units.data(), 4, 4), 4u);
}

}  // namespace
