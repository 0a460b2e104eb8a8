// Text, spatial, colour and date functions and their errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "basefuncs/tests/basefuncs_library.h"
#include "platform/kernel/clock.h"

namespace basefuncs_test {
namespace KORVANE_FILE_NAMESPACE {

using TextFunctions = BasefuncsLibrary;
using SpatialFunctions = BasefuncsLibrary;
using ColorFunctions = BasefuncsLibrary;
using DateFunctions = BasefuncsLibrary;

// Runs the library's functions by name and compares results or error codes with worked values. A
// test chains its arguments into a KcArgumentList, then either asks for a converted result through
// IntegerOf, NumberOf or TextOf, asks for the code through ErrorOf, or calls Evaluate and reads
// the raw KcHostValue. Tables of cases drive the larger tests, with failure messages that name the
// function or its input. The clock test alone changes process-wide state, the time zone and the
// clock, and puts both back before it compares.
KcArgumentList Texts(std::initializer_list<std::u16string_view> texts) {
  KcArgumentList args;
  for (std::u16string_view text : texts) args.Text(text);
  return args;
}

TEST_F(TextFunctions, FindAndFindNoCase) {
  struct Case {
    const char* name;
    const char16_t* sub;
    const char16_t* text;
    int32_t start;
    int32_t expected;
  };
  // An empty search text is found at the start position itself. The result counts from the
  // beginning of the text, not from start: "b" in "abcb" from 2 gives 3. A start past the end is a
  // plain miss, -1, and findnocase also folds letters beyond ASCII, as Ä against ä.
  const Case cases[] = {
      {"find", u"", u"abc", 1, 1},       {"find", u"b", u"abc", 5, -1},     {"find", u"b", u"abc", 0, 1},
      {"find", u"b", u"abcb", 2, 3},     {"find", u"B", u"abc", 0, -1},     {"find", u"", u"abc", 3, 3},
      {"find", u"x", u"", 0, -1},        {"findnocase", u"B", u"abc", 0, 1}, {"findnocase", u"ÄB", u"xäb", 0, 1},
      {"findnocase", u"q", u"abc", 0, -1},
  };
  for (const Case& c : cases) {
    KcArgumentList args;
    args.Text(c.sub).Text(c.text).Integer(c.start);
    EXPECT_EQ(IntegerOf(c.name, args), c.expected) << c.name << " " << c.start;
  }
  // Unlike a start past the end, a negative start is an error and not a miss.
  KcArgumentList negative;
  negative.Text(u"a").Text(u"abc").Integer(-1);
  EXPECT_EQ(ErrorOf("find", negative), KOR_ERROR_DOMAIN);
  EXPECT_EQ(ErrorOf("findnocase", negative), KOR_ERROR_DOMAIN);
}

TEST_F(TextFunctions, PartsOfTexts) {
  struct Case {
    const char* name;
    const char16_t* text;
    // One count for left and right, start and count for mid. The arrays behind these lists live as
    // long as the table only because its braces initialise them directly; a Case copied out of a
    // shorter-lived one would dangle.
    std::initializer_list<int32_t> numbers;
    const char16_t* expected;
  };
  // Counts beyond the text are cut to it, and a negative count gives left and right an empty text.
  // For mid the start is zero-based and the count -1 means up to the end: "abcdef" from 4 gives
  // "ef". A start at or past the end gives an empty text, not an error.
  const Case cases[] = {
      {"left", u"abcdef", {2}, u"ab"},     {"left", u"abc", {9}, u"abc"},      {"left", u"abc", {-1}, u""},
      {"right", u"abcdef", {2}, u"ef"},    {"right", u"abc", {9}, u"abc"},     {"right", u"abc", {-2}, u""},
      {"mid", u"abcdef", {1, 3}, u"bcd"},  {"mid", u"abcdef", {4, -1}, u"ef"}, {"mid", u"abcdef", {4, 10}, u"ef"},
      {"mid", u"abc", {3, 1}, u""},        {"mid", u"abc", {7, 1}, u""},       {"mid", u"abc", {0, 0}, u""},
      // Characters, not UTF-16 units: an emoji is never cut, a combining mark
      // is a character of its own.
      {"left", u"😀ab", {1}, u"😀"},         {"left", u"😀ab", {2}, u"😀a"},
      {"right", u"ab😀", {1}, u"😀"},        {"right", u"😀😀", {1}, u"😀"},
      {"mid", u"a😀b😀", {1, 2}, u"😀b"},    {"mid", u"😀😀😀", {2, -1}, u"😀"},
      {"mid", u"😀", {1, 1}, u""},           {"left", u"e\u0301x", {1}, u"e"},
      {"right", u"xe\u0301", {1}, u"\u0301"}, {"mid", u"e\u0301x", {1, 1}, u"\u0301"},
  };
  for (const Case& c : cases) {
    KcArgumentList args;
    args.Text(c.text);
    for (int32_t n : c.numbers) args.Integer(n);
    EXPECT_EQ(TextOf(c.name, args), c.expected) << c.name;
  }
  // Only mid's count may be negative; a negative start is refused.
  KcArgumentList negative;
  negative.Text(u"abc").Integer(-1).Integer(1);
  EXPECT_EQ(ErrorOf("mid", negative), KOR_ERROR_DOMAIN);
  EXPECT_EQ(IntegerOf("length", Texts({u"Grüße"})), 5);
  EXPECT_EQ(IntegerOf("length", Texts({u""})), 0);
}

// Lengths and positions count characters: a surrogate pair (an emoji) is
// one, a combining mark one of its own.
TEST_F(TextFunctions, CharactersAreCodePoints) {
  EXPECT_EQ(IntegerOf("length", Texts({u"😀"})), 1);
  EXPECT_EQ(IntegerOf("length", Texts({u"😀e\u0301"})), 3);
  const struct {
    const char16_t* sub;
    const char16_t* text;
    // The start counts characters too. In "😀b😀b" character 2 is the second emoji, so the search
    // gives 3; counted in UTF-16 units, 2 would be the first b.
    int32_t start;
    int32_t expected;
  } finds[] = {{u"b", u"😀b", 0, 1}, {u"b", u"😀b😀b", 2, 3}, {u"😀", u"a😀", 0, 1}, {u"", u"😀😀", 2, 2},
               {u"x", u"😀", 2, -1}};
  for (const auto& f : finds) {
    KcArgumentList args;
    args.Text(f.sub).Text(f.text).Integer(f.start);
    EXPECT_EQ(IntegerOf("find", args), f.expected) << f.start;
  }
}

TEST_F(TextFunctions, CaseTrimReverseAndConcat) {
  // ß has no single upper-case letter in this mapping and stays as it is, so the text keeps its
  // length instead of growing to SS.
  EXPECT_EQ(TextOf("upper", Texts({u"Grüße, straße"})), u"GRÜßE, STRAßE");
  EXPECT_EQ(TextOf("lower", Texts({u"ÄÖÜ ABC Ωμέγα"})), u"äöü abc ωμέγα");
  // Tabs and line breaks go with the blanks at both ends, while the two blanks inside stay.
  EXPECT_EQ(TextOf("trim", Texts({u" \t\r\n text  here \n"})), u"text  here");
  EXPECT_EQ(TextOf("trim", Texts({u"   "})), u"");
  EXPECT_EQ(TextOf("reverse", Texts({u"abc"})), u"cba");
  EXPECT_EQ(TextOf("reverse", Texts({u"a🌍b"})), u"b🌍a") << "a surrogate pair stays one character";
  EXPECT_EQ(TextOf("concat", Texts({u"ab", u"cd"})), u"abcd");
  EXPECT_EQ(TextOf("concat", Texts({u"", u""})), u"");
}

TEST_F(TextFunctions, Substitute) {
  struct Case {
    const char16_t* text;
    const char16_t* sub;
    const char16_t* replacement;
    // Counted from 1; zero or a negative number replaces all occurrences.
    int32_t occurrence;
    const char16_t* expected;
  };
  // A numbered occurrence may overlap the one before: in "aaa" the second "aa" starts at index 1,
  // which leaves "ab". Replacing all moves on past each match, so "aaaa" becomes "bb". A backslash
  // followed by n or r stands for the control character in the search text and the replacement. A
  // number beyond the last occurrence, or an empty search text, leaves the text unchanged.
  const Case cases[] = {
      {u"a-b-c", u"-", u"+", 2, u"a-b+c"},
      {u"a-b-c", u"-", u"+", 0, u"a+b+c"},
      {u"a-b-c", u"-", u"+", -3, u"a+b+c"},
      {u"a-b-c", u"-", u"+", 3, u"a-b-c"},
      {u"aaa", u"aa", u"b", 2, u"ab"},
      {u"aaaa", u"aa", u"b", 0, u"bb"},
      {u"line1\nline2", u"\\n", u" / ", 0, u"line1 / line2"},
      {u"a,b", u",", u"\\r\\n", 0, u"a\r\nb"},
      {u"a\\nb", u"\\n", u"-", 1, u"a-b"},
      {u"abc", u"", u"x", 0, u"abc"},
      {u"abc", u"", u"x", 1, u"abc"},
  };
  for (const Case& c : cases) {
    KcArgumentList args;
    args.Text(c.text).Text(c.sub).Text(c.replacement).Integer(c.occurrence);
    EXPECT_EQ(TextOf("substitute", args), c.expected) << c.occurrence;
  }
}

TEST_F(TextFunctions, Lines) {
  struct Case {
    const char16_t* text;
    int32_t count;
  };
  // CR LF, a lone LF and a lone CR are one break each, and a break at the very end opens no
  // further line. So "a\r\nb\r\n" has 2 lines, "\n" has 1 and "a\r\rb" has 3.
  const Case counts[] = {{u"a\r\nb\r\n", 2}, {u"a\n\nb", 3}, {u"", 0}, {u"a", 1},
                         {u"\n", 1},          {u"a\rb\nc", 3}, {u"a\r\rb", 3}};
  for (const Case& c : counts) EXPECT_EQ(IntegerOf("linecount", Texts({c.text})), c.count);
  auto line = [](const char16_t* text, int32_t n) {
    KcArgumentList args;
    args.Text(text).Integer(n);
    return args;
  };
  EXPECT_EQ(TextOf("linetext", line(u"a\r\nb\r\n", 1)), u"b");
  // Lines are numbered from 0. One past the last gives an empty text, just as a line that is
  // really empty does, so only linecount tells the two apart.
  EXPECT_EQ(TextOf("linetext", line(u"a\r\nb\r\n", 2)), u"");
  EXPECT_EQ(TextOf("linetext", line(u"a\n\nb", 1)), u"");
  EXPECT_EQ(TextOf("linetext", line(u"a\n\nb", 2)), u"b");
  EXPECT_EQ(ErrorOf("linetext", line(u"a", -1)), KOR_ERROR_DOMAIN);
}

// Copies the points out, so the comparison no longer depends on the result value, which the tests
// reuse for the next call. A null pointer is how an empty list arrives and becomes an empty
// vector.
std::vector<KOR_FNC_POINT> PointsOf(const KcHostValue& result) {
  EXPECT_EQ(result->wType, KOR_TYPE_POINT_LIST);
  const auto& list = result->value.ptList;
  return list.pPoints == nullptr ? std::vector<KOR_FNC_POINT>() : std::vector<KOR_FNC_POINT>(list.pPoints, list.pPoints + list.dwCount);
}

// Rotated coordinates carry rounding errors, so they are compared with a tolerance. It is absolute
// and suits the small coordinates here: near 100000 neighbouring doubles already lie about 1.5e-11
// apart.
MATCHER_P2(IsPoint, x, y, "") { return std::fabs(arg.x - x) < 1e-12 && std::fabs(arg.y - y) < 1e-12; }

TEST_F(SpatialFunctions, PointSetsMoveScaleAndRotate) {
  using ::testing::ElementsAre;
  // Its centre is (1, 1), the fixed point that the in-place functions must find for themselves.
  const std::vector<KOR_FNC_POINT> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  KcHostValue result;

  // The centre is that of the bounding box, 0 to 4 by 0 to 6, and not the mean of the points,
  // which would be (5/3, 8/3).
  ASSERT_EQ(Evaluate("centerpoint", KcArgumentList().Points({{0, 0}, {4, 2}, {1, 6}}), result), 0);
  EXPECT_EQ(result->wType, KOR_TYPE_POINT);
  EXPECT_THAT(result->value.pt, IsPoint(2, 3));

  ASSERT_EQ(Evaluate("translate", KcArgumentList().Points(square).Number(1).Number(-1), result), 0);
  EXPECT_THAT(PointsOf(result), ElementsAre(IsPoint(1, -1), IsPoint(3, -1), IsPoint(3, 1), IsPoint(1, 1)));
  // Each coordinate moves away from the given centre by its own factor: the corner (0, 0) goes to
  // 1 - 1 * 2 = -1 and 1 - 1 * 3 = -2.
  ASSERT_EQ(Evaluate("scale", KcArgumentList().Points(square).Number(2).Number(3).Point(1, 1), result), 0);
  EXPECT_THAT(PointsOf(result), ElementsAre(IsPoint(-1, -2), IsPoint(3, -2), IsPoint(3, 4), IsPoint(-1, 4)));
  ASSERT_EQ(Evaluate("scaleinplace", KcArgumentList().Points(square).Number(2).Number(0.5), result), 0);
  EXPECT_THAT(PointsOf(result), ElementsAre(IsPoint(-1, 0.5), IsPoint(3, 0.5), IsPoint(3, 1.5), IsPoint(-1, 1.5)));
  // A positive angle turns from the x axis towards the y axis.
  ASSERT_EQ(Evaluate("rotate", KcArgumentList().Points({{1, 0}}).Number(90).Point(0, 0), result), 0);
  EXPECT_THAT(PointsOf(result), ElementsAre(IsPoint(0, 1)));
  // An angle of 0 must return the coordinates bit for bit, hence exact comparisons in place of the
  // matcher.
  ASSERT_EQ(Evaluate("rotate", KcArgumentList().Points({{1.5, -2.25}}).Number(0).Point(7, 3), result), 0);
  EXPECT_EQ(PointsOf(result)[0].x, 1.5);
  EXPECT_EQ(PointsOf(result)[0].y, -2.25);
  ASSERT_EQ(Evaluate("rotateinplace", KcArgumentList().Points(square).Number(180), result), 0);
  EXPECT_THAT(PointsOf(result), ElementsAre(IsPoint(2, 2), IsPoint(0, 2), IsPoint(0, 0), IsPoint(2, 0)));
  // The centre goes from (1, 1) to (10, 10), so each point shifts by 9 and the order of the points
  // is kept.
  ASSERT_EQ(Evaluate("movecenter", KcArgumentList().Points(square).Point(10, 10), result), 0);
  EXPECT_THAT(PointsOf(result), ElementsAre(IsPoint(9, 9), IsPoint(11, 9), IsPoint(11, 11), IsPoint(9, 11)));
  EXPECT_EQ(NumberOf("xspan", KcArgumentList().Points({{1, 5}, {4, -1}, {2, 0}})), 3);
  EXPECT_EQ(NumberOf("yspan", KcArgumentList().Points({{1, 5}, {4, -1}, {2, 0}})), 6);
}

TEST_F(SpatialFunctions, EmptyAndSinglePointSets) {
  KcHostValue result;
  // No points means no centre, which is an error, whereas the span of an empty set is simply 0.
  EXPECT_EQ(Evaluate("centerpoint", KcArgumentList().Points({}), result), KOR_ERROR_DOMAIN);
  EXPECT_EQ(NumberOf("xspan", KcArgumentList().Points({{3, 4}})), 0);
  EXPECT_EQ(NumberOf("yspan", KcArgumentList().Points({})), 0);
  for (const char* name : {"scaleinplace", "rotateinplace"}) {
    KcArgumentList args = KcArgumentList().Points({{3, 4}}).Number(2);
    // scaleinplace takes a factor for each axis, rotateinplace a single angle.
    if (std::string(name) == "scaleinplace") args.Number(2);
    ASSERT_EQ(Evaluate(name, args, result), 0) << name;
    EXPECT_THAT(PointsOf(result), ::testing::ElementsAre(IsPoint(3, 4))) << "one point stays";
  }
  ASSERT_EQ(Evaluate("translate", KcArgumentList().Points({}).Number(1).Number(1), result), 0);
  // Moving an empty set succeeds, and its result is a null pointer with a count of 0.
  EXPECT_EQ(result->value.ptList.pPoints, nullptr);
  EXPECT_EQ(result->value.ptList.dwCount, 0u);
  // An angle this large is refused with an error code of its own, although it is a finite number.
  EXPECT_EQ(Evaluate("rotate", KcArgumentList().Points({{1, 1}}).Number(1e10).Point(0, 0), result),
            KOR_ERROR_SIGNIFICANCE);
}

// Packs red into the lowest byte, then green, then blue: Rgb(10, 20, 30) is 0x1E140A. Nothing is
// clamped here, so the parts must lie in 0 to 255.
uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>(r | g << 8 | b << 16); }

TEST_F(ColorFunctions, ComponentsAndMixes) {
  KcHostValue result;
  // The library function does clamp: 300 becomes 255 and -5 becomes 0.
  ASSERT_EQ(Evaluate("rgb", Integers({300, -5, 128}), result), 0);
  EXPECT_EQ(result->wType, KOR_TYPE_COLOR);
  EXPECT_EQ(result->value.dwColor, Rgb(255, 0, 128));
  const uint32_t color = Rgb(10, 20, 30);
  EXPECT_EQ(IntegerOf("redval", KcArgumentList().Color(color)), 10);
  EXPECT_EQ(IntegerOf("greenval", KcArgumentList().Color(color)), 20);
  EXPECT_EQ(IntegerOf("blueval", KcArgumentList().Color(color)), 30);

  struct Case {
    const char* name;
    KcArgumentList args;
    uint32_t expected;
  };
  // Fractions are clamped to 0 to 1 and channels are cut, not rounded: darkening 255 by half gives
  // 127, brightening 100 by half gives 100 + 77.5, kept as 177. When one colour of a blend is
  // grey, the channels mix directly: 255 towards 128 by a quarter is 223.25, kept as 223.
  const Case cases[] = {
      {"darken", KcArgumentList().Color(Rgb(100, 200, 255)).Number(0.5), Rgb(50, 100, 127)},
      {"darken", KcArgumentList().Color(Rgb(100, 200, 255)).Number(7), Rgb(0, 0, 0)},
      {"brighten", KcArgumentList().Color(Rgb(100, 0, 255)).Number(0.5), Rgb(177, 127, 255)},
      {"brighten", KcArgumentList().Color(Rgb(100, 0, 255)).Number(-1), Rgb(100, 0, 255)},
      {"blend", KcArgumentList().Color(Rgb(0, 0, 0)).Color(Rgb(255, 255, 255)).Number(0.5), Rgb(127, 127, 127)},
      {"blend", KcArgumentList().Color(Rgb(255, 0, 0)).Color(Rgb(128, 128, 128)).Number(0.25), Rgb(223, 32, 32)},
      {"blend", KcArgumentList().Color(Rgb(255, 0, 0)).Color(Rgb(0, 0, 255)).Number(0), Rgb(255, 0, 0)},
      // Two hues mix in hue, saturation and luminance and are built again as
      // hsl builds them; the hue does not wrap round: red and blue meet at green.
      {"blend", KcArgumentList().Color(Rgb(255, 0, 0)).Color(Rgb(0, 0, 255)).Number(2), Rgb(0, 4, 255)},
      {"blend", KcArgumentList().Color(Rgb(255, 0, 0)).Color(Rgb(0, 0, 255)).Number(0.5), Rgb(2, 255, 0)},
      {"hsl", Integers({0, 0, 77}), Rgb(77, 77, 77)},
      {"hsl", Integers({0, 255, 128}), Rgb(255, 0, 0)},
      // Hue 85 is 119.53 degrees and 170 is 239.06: a trace of the neighbour.
      {"hsl", Integers({85, 255, 128}), Rgb(2, 255, 0)},
      {"hsl", Integers({170, 255, 128}), Rgb(0, 4, 255)},
      {"hsl", Integers({43, 255, 64}), Rgb(127, 128, 0)},
      {"hsl", Integers({-4, 999, 128}), Rgb(255, 0, 0)},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Evaluate(c.name, c.args, result), 0) << c.name;
    EXPECT_EQ(result->value.dwColor, c.expected) << c.name << std::hex << " got " << result->value.dwColor;
  }
}

TEST_F(ColorFunctions, HueSaturationAndLuminance) {
  struct Case {
    uint32_t color;
    int32_t hue, saturation, luminance;
  };
  // Hue is read on a scale of 255 to the full circle: magenta at 300 degrees is 212.5, kept as
  // 212. The hsl cases fit 256 steps instead, so a colour read and built again may differ
  // slightly: pure green reads as 85, and hue 85 builds (2, 255, 0). For (128, 64, 64) the
  // luminance is (128 + 64) / 2 = 96 and the saturation 64 / 192 of 255, which is 85.
  const Case cases[] = {
      {Rgb(255, 0, 0), 0, 255, 128},
      {Rgb(0, 255, 0), 85, 255, 128},
      {Rgb(0, 0, 255), 170, 255, 128},
      {Rgb(255, 0, 255), 212, 255, 128},
      {Rgb(128, 64, 64), 0, 85, 96},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntegerOf("hue", KcArgumentList().Color(c.color)), c.hue) << std::hex << c.color;
    EXPECT_EQ(IntegerOf("saturation", KcArgumentList().Color(c.color)), c.saturation) << std::hex << c.color;
    EXPECT_EQ(IntegerOf("luminance", KcArgumentList().Color(c.color)), c.luminance) << std::hex << c.color;
  }
  EXPECT_EQ(IntegerOf("luminance", KcArgumentList().Color(Rgb(255, 255, 255))), 255);
  EXPECT_EQ(IntegerOf("saturation", KcArgumentList().Color(Rgb(9, 9, 9))), 0);
  // Grey has no hue, and 0 would mean red, so the answer is an error.
  for (uint32_t grey : {Rgb(0, 0, 0), Rgb(128, 128, 128), Rgb(255, 255, 255)})
    EXPECT_EQ(ErrorOf("hue", KcArgumentList().Color(grey)), KOR_ERROR_DOMAIN);
}

TEST_F(DateFunctions, DatesFromParts) {
  // Day 0 is 30 December 1899; earlier dates are negative.
  EXPECT_EQ(NumberOf("date", Integers({1899, 12, 30})), 0);
  EXPECT_EQ(NumberOf("date", Integers({2000, 1, 1})), 36526);
  EXPECT_EQ(NumberOf("date", Integers({1899, 12, 29})), -1);
  // The time of day is a fraction of a day, and the seconds may have a fraction of their own.
  EXPECT_DOUBLE_EQ(NumberOf("datetime", KcArgumentList().Integer(2000).Integer(1).Integer(1).Integer(12).Integer(0).Number(30.5)),
                   36526.5 + 30.5 / 86400);
  EXPECT_DOUBLE_EQ(NumberOf("time", KcArgumentList().Integer(6).Integer(0).Number(0)), 0.25);
  EXPECT_DOUBLE_EQ(NumberOf("time", KcArgumentList().Integer(0).Integer(0).Number(1.25)), 1.25 / 86400);

  // Parts out of range are refused, not carried into the next unit: 24 hours do not become the
  // next day. NaN needs its own case because it fails ordered comparisons, so a check for too
  // small or too large lets it through.
  const struct {
    const char* name;
    KcArgumentList args;
  } invalid[] = {
      {"date", Integers({2005, 2, 30})},
      {"date", Integers({2005, 13, 1})},
      {"date", Integers({99, 1, 1})},
      {"date", Integers({10000, 1, 1})},
      {"datetime", KcArgumentList().Integer(2005).Integer(1).Integer(1).Integer(24).Integer(0).Number(0)},
      {"datetime", KcArgumentList().Integer(2005).Integer(1).Integer(1).Integer(1).Integer(60).Number(0)},
      {"datetime", KcArgumentList().Integer(2005).Integer(1).Integer(1).Integer(1).Integer(0).Number(60)},
      {"time", KcArgumentList().Integer(1).Integer(0).Number(-1)},
      {"time", KcArgumentList().Integer(1).Integer(0).Number(NAN)},
  };
  for (const auto& c : invalid) EXPECT_EQ(ErrorOf(c.name, c.args), KOR_ERROR_DOMAIN) << c.name;
}

TEST_F(DateFunctions, PartsOfDates) {
  const double moment = 36526.5 + (30 * 60 + 15.75) / 86400.0;  // 2000-01-01 12:30:15.75
  struct Case {
    const char* name;
    int32_t expected;
  };
  // The week counts from Sunday as 1, so this Saturday is 7.
  const Case parts[] = {{"year", 2000},   {"month", 1},     {"day", 1},         {"hour", 12},
                        {"minute", 30},   {"dayofweek", 7}, {"dayofyear", 1}};
  for (const Case& c : parts) EXPECT_EQ(IntegerOf(c.name, Numbers({moment})), c.expected) << c.name;
  // Near day 36526 a double moves in steps of about 7.3e-12 days, or 6.3e-7 seconds, so the
  // seconds cannot come back exactly.
  EXPECT_NEAR(NumberOf("second", Numbers({moment})), 15.75, 1e-6);
  EXPECT_EQ(IntegerOf("dayofweek", Numbers({NumberOf("date", Integers({1899, 12, 31}))})), 1) << "a Sunday";
  EXPECT_EQ(IntegerOf("dayofyear", Numbers({NumberOf("date", Integers({2004, 12, 31}))})), 366);
  // Outside years 100 to 9999 every part is -1.
  for (const char* name : {"year", "month", "day", "hour", "minute", "dayofweek", "dayofyear"})
    EXPECT_EQ(IntegerOf(name, Numbers({3e6})), -1) << name;
  // A million days before 1899 falls before the year 100; the seconds follow the same rule, as a
  // number.
  EXPECT_EQ(NumberOf("second", Numbers({-1e6})), -1);
}

TEST_F(DateFunctions, TodayAndNowReadTheClock) {
  const char* tz = std::getenv("TZ");
  // The text is copied before setenv, which may invalidate what getenv returned. Afterwards tz
  // serves only to tell whether the variable was set.
  const std::string savedTz = tz != nullptr ? tz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  // SYSTEMTIME holds the day of the week before the day of the month, so this is Monday, 15 June
  // 2026, 18:00.
  korvane::SetClock(std::make_shared<korvane::ManualClock>(SYSTEMTIME{2026, 6, 1, 15, 18, 0, 0, 0}, 0));
  const double today = NumberOf("today", {});
  const double now = NumberOf("now", {});
  korvane::SetClock(nullptr);
  // An unset TZ and an empty one can mean different zones, so an unset variable is removed again
  // and not set to "".
  if (tz != nullptr) {
    setenv("TZ", savedTz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  EXPECT_EQ(today, NumberOf("date", Integers({2026, 6, 15})));
  // 18 of 24 hours is 0.75 of a day.
  EXPECT_DOUBLE_EQ(now, today + 0.75);
}

}  // namespace
}  // namespace basefuncs_test
