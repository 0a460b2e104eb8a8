/*
 * Pins down the text that the printf-style formatter and the message-insert formatter produce,
 * mostly through tables of format, arguments and expected text. Arguments travel as FormatArg
 * values that know their own type, so a conversion can widen, cut or reject an argument instead of
 * misreading memory. The insert formatter uses numbered places such as %1, with an optional printf
 * specification between exclamation marks. Its inserts may be plain texts, which are then parsed
 * as the conversion asks, or typed values.
 */
#include "platform/kernel/crt_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using korvane::CrtFormat;
using korvane::CrtFormatV;
using korvane::FormatArg;
using korvane::FormatInserts;

namespace KORVANE_FILE_NAMESPACE {

struct FormatCase {
  const char* format;
  std::vector<FormatArg> args;
  std::string expected;
};

// Failures name the format string, since one loop serves whole tables and the line number alone
// would not tell the row.
void ExpectFormats(const std::vector<FormatCase>& cases) {
  for (const FormatCase& c : cases)
    EXPECT_EQ(CrtFormatV(c.format, c.args), c.expected) << "format \"" << c.format << "\"";
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kQuietNaN = std::numeric_limits<double>::quiet_NaN();
// The NaN that invalid operations (0/0) give: sign set, only the quiet bit.
const double kIndefiniteNaN = -kQuietNaN;
const double kSignalingNaN = std::numeric_limits<double>::signaling_NaN();
// Sign and quiet bit as in the indefinite NaN, plus a low payload bit. That one bit makes the
// expected text -1.#QNAN instead of -1.#IND.
const double kNegativeQuietNaN = std::bit_cast<double>(uint64_t{0xFFF8000000000001});

// An unscoped enum, passed as an argument to show that it formats as its number.
enum Colour { kRed = 3 };

// Width counts the sign and the prefix: %#06x of 255 is "0x" plus "00ff". Precision counts digits,
// so zero with precision 0 writes none. In %#.3o the precision already supplies the leading zero
// (010), so no further one is added.
TEST(CrtFormatTest, SignedAndUnsignedIntegers) {
  ExpectFormats({
      {"%d", {42}, "42"},
      {"%i", {-42}, "-42"},
      {"%d", {true}, "1"},
      {"%d", {kRed}, "3"},
      {"%5d|%-5d|", {42, 42}, "   42|42   |"},
      {"%05d", {-42}, "-0042"},
      {"%+d %+d % d", {5, -5, 5}, "+5 -5  5"},
      {"%.3d", {7}, "007"},
      {"%06.3d", {7}, "   007"},  // a precision turns the zero flag off
      {"%.0d|%5.0d|", {0, 0}, "|     |"},
      {"%u", {-1}, "4294967295"},
      {"%x %X", {255, 255}, "ff FF"},
      {"%#x %#X %#x", {255, 255, 0}, "0xff 0XFF 0"},
      {"%#06x", {255}, "0x00ff"},
      {"%o %#o %#o %#.3o", {8, 8, 0, 8}, "10 010 0 010"},
  });
}

// Cutting keeps the low bits: 5000000000 - 4294967296 = 705032704, 70000 - 65536 = 4464, and 200
// as a signed byte is 200 - 256 = -56. Widening follows the argument's own signedness, so -1 fills
// all 64 bits but 0xFFFFFFFFu stays 4294967295.
TEST(CrtFormatTest, LengthPrefixesReadTheWidthsOfTheWindowsRunTime) {
  ExpectFormats({
      // "l" reads 32 bits, as a Windows long is: wider values are cut.
      {"%ld", {int64_t{0x100000005}}, "5"},
      {"%ld", {int64_t{0x80000000}}, "-2147483648"},
      {"%lu", {uint64_t{0x1FFFFFFFF}}, "4294967295"},
      {"%d", {int64_t{5000000000}}, "705032704"},
      {"%I32d", {int64_t{0x100000007}}, "7"},
      {"%I64d", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
      {"%lld", {std::numeric_limits<int64_t>::max()}, "9223372036854775807"},
      {"%I64u %I64x", {UINT64_MAX, UINT64_MAX}, "18446744073709551615 ffffffffffffffff"},
      {"%Id", {int64_t{1} << 40}, "1099511627776"},
      // A narrower argument is widened from its own type.
      {"%lld %llu", {-1, -1}, "-1 18446744073709551615"},
      {"%I64d", {0xFFFFFFFFu}, "4294967295"},
      {"%hd %hu", {70000, -1}, "4464 65535"},
      {"%hhd %hhu", {200, -1}, "-56 255"},
  });
}

// A pointer is written as 16 upper-case digits whatever its value, so a width pads only beyond 16:
// 20 gives four spaces.
TEST(CrtFormatTest, Pointers) {
  ExpectFormats({
      {"%p", {reinterpret_cast<void*>(0x1234)}, "0000000000001234"},
      {"%p", {nullptr}, "0000000000000000"},
      {"%20p|", {reinterpret_cast<void*>(0xabc)}, "    0000000000000ABC|"},
      {"%#p", {reinterpret_cast<void*>(0x1234)}, "0X0000000000001234"},
  });
}

TEST(CrtFormatTest, CharactersAndTexts) {
  // The length is given so that the embedded zero stays inside the text; %s must write all three
  // bytes.
  const std::string withZero("a\0b", 3);
  ExpectFormats({
      {"%c%3c|%-3c|", {'A', 'B', 'C'}, "A  B|C  |"},
      {"%c", {0x141}, "A"},  // the low byte
      {"%c", {0}, std::string(1, '\0')},
      {"%lc%C%hC", {u'\u00e9', 0x20AC, 'x'}, "\u00e9\u20acx"},
      {"%lc|", {0xD800}, "|"},  // a lone surrogate writes nothing
      {"%s|%5s|%-5s|%.2s", {"abc", "abc", "abc", "abc"}, "abc|  abc|abc  |ab"},
      {"%05s", {"ab"}, "000ab"},
      {"%s %.3s", {static_cast<const char*>(nullptr), static_cast<const char*>(nullptr)},
       "(null) (nu"},
      {"%s|", {withZero}, std::string("a\0b|", 4)},
      {"%s %S %ls", {u"h\u00e9", u"\u20ac", std::u16string(u"\U0001F600")},
       "h\u00e9 \u20ac \U0001F600"},
      {"%S", {std::u16string(1, u'\xD800')}, "\uFFFD"},
      // A precision never cuts a character in two.
      {"%.1s|%.3s|%.1S|", {"\u00e9", "a\u00e9b", u"\U0001F600"}, "|a\u00e9||"},
      {"%.1s|", {std::string("\xE9x")}, "\xE9|"},  // bytes that are not UTF-8 are cut as bytes
  });
}

// The value is first reduced to 17 significant digits, then rounded as decimal text. So 1.125 is a
// true tie and gives 1.13, 2.675 is stored slightly lower and gives 2.67, and digits past the
// seventeenth are zeros, as in 1e23 and %.20f of 0.1.
TEST(CrtFormatTest, FixedNotationRoundsHalfAwayFromZeroOnSeventeenDigits) {
  ExpectFormats({
      {"%f", {1.5}, "1.500000"},
      {"%f", {1.5f}, "1.500000"},
      {"%f", {3}, "3.000000"},
      {"%.2f %.0f %.0f", {1.125, 0.5, 2.5}, "1.13 1 3"},
      {"%.2f", {2.675}, "2.67"},  // 2.67499999999999982...
      {"%.1f %.2f %.2f", {0.96, 0.005, 0.0001}, "1.0 0.01 0.00"},
      {"%.2f", {9.996}, "10.00"},
      {"%f %.1f", {-0.0, -0.01}, "-0.000000 -0.0"},
      {"%10.3f|%-10.3f|%010.3f", {3.14159, 3.14159, -3.14159}, "     3.142|3.142     |-00003.142"},
      {"%+.1f % .1f", {2.0, 2.0}, "+2.0  2.0"},
      {"%#.0f %.0f", {3.0, 3.0}, "3. 3"},
      {"%f", {1e23}, "99999999999999992000000.000000"},
      {"%.20f", {0.1}, "0.10000000000000001000"},
  });
}

// Rounding may carry into the exponent: 9.999 with two decimals becomes 10.00 and is written
// 1.00e+001.
TEST(CrtFormatTest, ExponentsHaveAtLeastThreeDigits) {
  ExpectFormats({
      {"%18.9e", {0.5}, "  5.000000000e-001"},
      {"%e", {0.5}, "5.000000e-001"},
      {"%E", {12345.678}, "1.234568E+004"},
      {"%.0e %#.0e", {5.0, 5.0}, "5e+000 5.e+000"},
      {"%e", {0.0}, "0.000000e+000"},
      {"%e %e", {1e300, 1e-300}, "1.000000e+300 1.000000e-300"},
      {"%.2e", {9.999}, "1.00e+001"},
      {"%e", {5e-324}, "4.940656e-324"},
      {"%+.1e", {-1.0}, "-1.0e+000"},
  });
}

// The exponent form is taken when the exponent is below -4 or not less than the precision, judged
// after rounding: 999999.5 rounds to 1000000 at six digits and so becomes 1e+006. Precision 0
// counts as 1, and '#' keeps the trailing zeros.
TEST(CrtFormatTest, GeneralNotation) {
  ExpectFormats({
      {"%g", {1e20}, "1e+020"},
      {"%g", {123456789.0}, "1.23457e+008"},
      {"%g %g", {100000.0, 1000000.0}, "100000 1e+006"},
      {"%g %g", {0.0001, 0.00001}, "0.0001 1e-005"},
      {"%g %g %g", {0.0, 0.5, -2.25}, "0 0.5 -2.25"},
      {"%G", {1e-10}, "1E-010"},
      {"%#g", {1.0}, "1.00000"},
      {"%.3g %.0g", {3.14159, 3.7}, "3.14 4"},
      {"%g", {999999.5}, "1e+006"},
      {"%lg %lg", {2.5, 0.1}, "2.5 0.1"},
      {"%10.4g|", {3.14159}, "     3.142|"},
  });
}

TEST(CrtFormatTest, InfinitiesAndNaNsAsTheWindowsRunTimeWritesThem) {
  // The characters after the point are treated as digits and the last one kept is raised by one
  // when the next is '5' or above in character order. At one decimal "#" is followed by 'I' and
  // becomes '$'; at two, 'I' becomes 'J'; at three, 'N' becomes 'O'.
  ExpectFormats({
      {"%f %f", {kInfinity, -kInfinity}, "1.#INF00 -1.#INF00"},
      {"%f %f", {kQuietNaN, kIndefiniteNaN}, "1.#QNAN0 -1.#IND00"},
      {"%f %f", {kSignalingNaN, kNegativeQuietNaN}, "1.#SNAN0 -1.#QNAN0"},
      // The special texts round like digits.
      {"%.0f %.1f %.2f %.3f", {kInfinity, kInfinity, kInfinity, kInfinity}, "1 1.$ 1.#J 1.#IO"},
      {"%e %E", {kInfinity, kIndefiniteNaN}, "1.#INF00e+000 -1.#IND00E+000"},
      {"%g %g %g", {kInfinity, kIndefiniteNaN, kQuietNaN}, "1.#INF -1.#IND 1.#QNAN"},
      {"%.3g %.3g", {kInfinity, kIndefiniteNaN}, "1.#J -1.#J"},
      {"%10f|%+f", {kInfinity, kInfinity}, "  1.#INF00|+1.#INF00"},
  });
}

// Without a precision all 13 hexadecimal digits appear. Rounding does not renormalise: 1.5 with no
// digits becomes 0x2p+0. Zero padding goes between the 0x and the first digit.
TEST(CrtFormatTest, HexadecimalReals) {
  ExpectFormats({
      {"%a", {1.0}, "0x1.0000000000000p+0"},
      {"%.1a %.0a", {1.5, 1.5}, "0x1.8p+0 0x2p+0"},
      {"%A", {-2.0}, "-0X1.0000000000000P+1"},
      {"%.2a", {0.0}, "0x0.00p+0"},
      {"%.1a", {0.75}, "0x1.8p-1"},
      {"%012.1a", {1.5}, "0x00001.8p+0"},
  });
}

// Each star takes its argument ahead of the value. A negative width means left alignment with its
// absolute value, and a negative precision counts as none given, so six decimals appear.
TEST(CrtFormatTest, StarTakesWidthAndPrecisionFromTheArguments) {
  ExpectFormats({
      {"%*d|%-*d|", {5, 42, 5, 42}, "   42|42   |"},
      {"%*d|", {-5, 42}, "42   |"},
      {"%.*f %.*f", {2, 3.14159, -1, 3.14159}, "3.14 3.141590"},
      {"%*.*s|", {6, 2, "abc"}, "    ab|"},
  });
}

// For an unknown conversion the percent sign is dropped and the letters are kept; a percent sign
// at the very end disappears.
TEST(CrtFormatTest, PercentAndCharactersThatNameNoConversion) {
  ExpectFormats({
      {"100%%", {}, "100%"},
      {"%y|%5%|", {}, "y|%|"},
      {"abc%", {}, "abc"},
      {"%Iq", {}, "Iq"},
      {"a%nb", {7}, "ab"},  // %n writes nothing anywhere
  });
}

// A missing number reads as 0 and a missing text or character writes nothing. Numbers and texts do
// not convert into each other, reals are cut toward zero, a real too large for 64 bits stops at
// the largest integer, and surplus arguments are ignored.
TEST(CrtFormatTest, MissingAndMismatchedArgumentsNeverReadPastTheArguments) {
  ExpectFormats({
      {"%d %s %f|%c|%p", {}, "0  0.000000||0000000000000000"},
      {"%*d", {5}, "    0"},
      {"%s|%S|", {42, 2.5}, "||"},
      {"%d %f %c|", {"text", "text", "text"}, "0 0.000000 |"},
      {"%d %d", {3.9, -3.9}, "3 -3"},
      {"%I64d", {1e300}, "9223372036854775807"},
      {"%d", {1, 2}, "1"},
  });
}

TEST(CrtFormatTest, VariadicFormMatchesTheSpanForm) {
  // 37.25 is an exact tie and rounds up to 37.3, which the width of 5 pads with one space.
  EXPECT_EQ(CrtFormat("%s=%d (%5.1f%%)", std::string("rows"), 12, 37.25), "rows=12 ( 37.3%)");
  EXPECT_EQ(CrtFormat("no arguments"), "no arguments");
}

struct InsertCase {
  const char* format;
  std::vector<std::string> inserts;
  std::string expected;
};

TEST(FormatInsertsTest, InsertsAndEscapes) {
  // Twelve inserts are needed to show that a number has at most two digits: %123 is insert 12
  // followed by a "3".
  const std::vector<std::string> twelve = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11",
                                           "twelve"};
  // Unlike the printf form, a percent sign at the end stays. %0 ends the text there, an insert
  // that was not given writes nothing, and a specification without its closing '!' is ordinary
  // text.
  const std::vector<InsertCase> cases = {
      {"%1 and %2", {"a", "b"}, "a and b"},
      {"%2 before %1", {"a", "b"}, "b before a"},
      {"%12|%123", twelve, "twelve|twelve3"},
      {"[%3]", {"a", "b"}, "[]"},
      {"a%0b", {}, "a"},
      {"%%|%n|%r|%t|%.|%!|% |", {}, "%|\r\n|\r|\t|.|!| |"},
      {"100%", {}, "100%"},
      {"%1!d", {"5"}, "5!d"},
  };
  for (const InsertCase& c : cases)
    EXPECT_EQ(FormatInserts(c.format, c.inserts), c.expected) << "format \"" << c.format << "\"";
}

TEST(FormatInsertsTest, PrintfSpecificationsReadTheInsertTextAsTheirType) {
  // The conversion chooses the parsing: "255" under x is decimal and gives ff, "0x1F" is read as
  // hexadecimal, and text that is no number gives 0. Under c a single character stands for itself,
  // while "66" is a character code.
  const std::vector<InsertCase> cases = {
      {"%1!d! items", {"42"}, "42 items"},
      {"%1!5.2f!|", {"3.14159"}, " 3.14|"},
      {"%1!04x!", {"255"}, "00ff"},
      {"%1!-5s!|", {"ab"}, "ab   |"},
      {"%1!d! %2!u! %3!x!", {"-7", "-1", "0x1F"}, "-7 4294967295 1f"},
      {"%1!d!|%2!d!", {"abc", ""}, "0|0"},
      {"%1!c!%2!c!", {"A", "66"}, "AB"},
      {"%1!e!", {" 2.5"}, "2.500000e+000"},
      {"%3!d!", {}, "0"},
      // Each '*' takes the next insert: width 4, precision 2, then the text.
      {"%1!*.*s! %4 %5!*s!", {"4", "2", "Bill", "Bob", "6", "Bill"}, "  Bi Bob   Bill"},
  };
  for (const InsertCase& c : cases)
    EXPECT_EQ(FormatInserts(c.format, c.inserts), c.expected) << "format \"" << c.format << "\"";
}

TEST(FormatInsertsTest, TypedInsertsFormatDirectly) {
  // An insert without a specification is written according to its type; the text "x" under .1f and
  // the last text under d both give zero.
  const std::vector<FormatArg> inserts = {7, 2.5, "x", -12, UINT64_MAX, u"\u00e9"};
  EXPECT_EQ(FormatInserts("%1!03d! %2 %3!.1f! %4 %5 %6 %6!d!", inserts),
            "007 2.5 0.0 -12 18446744073709551615 \u00e9 0");
}

}  // namespace
