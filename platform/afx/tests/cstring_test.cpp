/*
 * Checks CString as a counted string of UTF-8 bytes: where an operation works by length, zero
 * bytes inside the text must survive it. Positions and lengths are in bytes, while case changes,
 * trimming, character sets and reversal must treat a UTF-8 character as a whole. Many tests run a
 * table of inputs and expected texts, and where zero bytes matter they compare through Bytes,
 * because a plain literal ends at its first zero. PrintTo stays in the global namespace beside
 * CString, as gtest finds it there by argument-dependent lookup. The last tests load text from a
 * resource module and have to restore the module handle afterwards.
 */
#include "platform/afx/cstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <unordered_set>

#include "platform/afx/module_state.h"
#include "platform/afx/utf8_case.h"
#include "platform/kernel/module.h"
#include "resources/sharedres/resource.h"

// Failure messages show the bytes of a CString, zero bytes included.
static void PrintTo(const CString& string, std::ostream* os) {
  *os << '"' << std::string(string.GetString(), static_cast<std::size_t>(string.GetLength())) << '"';
}

namespace KORVANE_FILE_NAMESPACE {

// The bytes a CString holds, zero bytes included.
std::string Bytes(const CString& string) {
  // Built from pointer and length; from the pointer alone the copy would stop at the first zero
  // byte.
  return std::string(string.GetString(), static_cast<std::size_t>(string.GetLength()));
}

using namespace std::string_literals;

TEST(CStringTest, ConstructionKeepsEveryByte) {
  // Null pointers and negative counts give an empty string. A lone UTF-16 surrogate has no UTF-8
  // form and becomes U+FFFD.
  const struct {
    CString string;
    std::string expected;
  } cases[] = {
      {CString(), ""},
      {CString("abc"), "abc"},
      {CString(static_cast<LPCSTR>(nullptr)), ""},
      {CString("a\0b", 3), "a\0b"s},
      {CString("abc", 2), "ab"},
      {CString("abc", -1), ""},
      {CString('x', 3), "xxx"},
      {CString('x', -1), ""},
      {CString(std::string_view("a\0b", 3)), "a\0b"s},
      {CString(u"h\u00e9\U0001F600"), "h\u00e9\U0001F600"},
      {CString(std::u16string(1, u'\xD800')), "\uFFFD"},
      {CString(static_cast<LPCWSTR>(nullptr)), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Bytes(c.string), c.expected);
}

TEST(CStringTest, Utf16RoundTrip) {
  // Mixes characters of one, two and four UTF-8 bytes; the last one is a surrogate pair in UTF-16.
  const std::u16string text = u"Stra\u00dfe \u041c\u0438\u0440 \U0001F600";
  EXPECT_EQ(CString(text).ToUtf16(), text);
  // Bytes that are not UTF-8 become U+FFFD, one for each byte.
  EXPECT_EQ(CString("a\xFF\xC3").ToUtf16(), u"a\uFFFD\uFFFD");
  EXPECT_EQ(CString("\xED\xA0\x80").ToUtf16(), u"\uFFFD\uFFFD\uFFFD");  // an encoded surrogate
}

TEST(CStringTest, EmbeddedZeroBytesSurviveEveryLengthCountedOperation) {
  // The explicit length is what brings in the zero and the "b"; without it the text would be just
  // "a".
  const CString binary("a\0b", 3);
  EXPECT_EQ(binary.GetLength(), 3);
  EXPECT_EQ(binary.GetAt(1), '\0');
  EXPECT_EQ(binary.Find('b'), 2);
  EXPECT_EQ(Bytes(binary + binary), "a\0ba\0b"s);
  EXPECT_EQ(Bytes(binary.Mid(1)), "\0b"s);
  EXPECT_EQ(Bytes(binary.Right(2)), "\0b"s);
  EXPECT_NE(binary, CString("a\0c", 3));
  // The literal is one byte long, so the two differ in length although they agree up to the zero.
  EXPECT_NE(binary, "a");
  EXPECT_LT(binary, CString("a\0c", 3));
  CString copy = binary;
  copy.MakeUpper();
  EXPECT_EQ(Bytes(copy), "A\0B"s);
  CString formatted;
  // %s takes the whole CString by its length. As a C string the argument would end after "a".
  formatted.Format("[%s]", binary);
  EXPECT_EQ(Bytes(formatted), "[a\0b]"s);
}

TEST(CStringTest, CharacterAccessOutsideTheTextReadsZeroAndWritesNothing) {
  CString text("abc");
  EXPECT_EQ(text.GetAt(0), 'a');
  EXPECT_EQ(text[std::size_t{2}], 'c');
  EXPECT_EQ(text.GetAt(3), '\0');
  EXPECT_EQ(text.GetAt(-1), '\0');
  text.SetAt(1, 'X');
  // Position 3 holds the terminating zero. Writing there would leave the text unterminated, so it
  // is ignored just like a negative position.
  text.SetAt(3, 'Y');
  text.SetAt(-1, 'Z');
  EXPECT_EQ(text, "aXc");
  EXPECT_STREQ(static_cast<LPCTSTR>(text), "aXc");
}

TEST(CStringTest, BufferAccess) {
  CString text("ab");
  // Asks for room for ten characters and keeps the present text. After writing through the
  // pointer, ReleaseBuffer must be called to set the length again, here by looking for the zero
  // that strcpy wrote.
  char* buffer = text.GetBuffer(10);
  EXPECT_EQ(std::string(buffer, 2), "ab");
  std::strcpy(buffer, "hello");
  text.ReleaseBuffer();
  EXPECT_EQ(text, "hello");
  EXPECT_EQ(text.GetLength(), 5);

  // The length is already fixed at 3 by this call, so the text can be compared without a release
  // in between.
  std::memcpy(text.GetBufferSetLength(3), "xyz", 3);
  EXPECT_EQ(text, "xyz");
  text.ReleaseBuffer(2);
  EXPECT_EQ(text, "xy");
  text.ReleaseBuffer(100);  // never longer than the buffer
  EXPECT_EQ(text, "xy");

  CString binary("a\0b", 3);
  binary.GetBuffer(0);
  binary.ReleaseBuffer();  // -1: up to the first zero
  EXPECT_EQ(Bytes(binary), "a");

  CString locked("q");
  *locked.LockBuffer() = 'r';
  locked.UnlockBuffer();
  locked.FreeExtra();
  EXPECT_EQ(locked, "r");
}

TEST(CStringTest, Searching) {
  const CString text("abcabc");
  EXPECT_EQ(text.Find('c'), 2);
  // The search starts at the given position but the result still counts from the start of the
  // text: 5, not 2.
  EXPECT_EQ(text.Find('c', 3), 5);
  EXPECT_EQ(text.Find('x'), -1);
  // A start at the end of the text or before its beginning finds nothing; a negative start is not
  // moved to 0.
  EXPECT_EQ(text.Find('a', 6), -1);
  EXPECT_EQ(text.Find('a', -1), -1);
  EXPECT_EQ(text.Find("bc"), 1);
  EXPECT_EQ(text.Find("bc", 2), 4);
  // An empty pattern matches at once at the start.
  EXPECT_EQ(text.Find(""), 0);
  EXPECT_EQ(text.Find("abcd"), -1);
  EXPECT_EQ(text.ReverseFind('b'), 4);
  EXPECT_EQ(text.ReverseFind('z'), -1);
  EXPECT_EQ(text.FindOneOf("xc"), 2);
  EXPECT_EQ(text.FindOneOf("xyz"), -1);
  // Sets hold whole characters: the second byte of "é" is not "é".
  EXPECT_EQ(CString("x\u00e9").FindOneOf("\u00e9"), 1);
  EXPECT_EQ(CString("x\u00e9").FindOneOf("\xA9"), -1);
}

TEST(CStringTest, ExtractionClampsPositionsToTheText) {
  const CString text("hello");
  // A negative start is moved to 0 without shortening the count, so Mid(-2, 3) gives "hel" and not
  // "h". A count past the end stops at the end, and a negative count gives nothing.
  const struct {
    int first;
    int count;
    const char* expected;
  } mids[] = {
      {1, 3, "ell"}, {0, 5, "hello"}, {3, 10, "lo"}, {-2, 3, "hel"},
      {2, -1, ""},   {5, 1, ""},      {9, 2, ""},
  };
  for (const auto& m : mids) EXPECT_EQ(text.Mid(m.first, m.count), m.expected) << m.first << "," << m.count;
  EXPECT_EQ(text.Mid(2), "llo");
  EXPECT_EQ(text.Mid(7), "");
  EXPECT_EQ(text.Left(2), "he");
  EXPECT_EQ(text.Left(9), "hello");
  EXPECT_EQ(text.Left(-1), "");
  EXPECT_EQ(text.Right(2), "lo");
  EXPECT_EQ(text.Right(9), "hello");
  EXPECT_EQ(text.Right(-1), "");
  // Takes the leading run of characters from the set and stops at the first other one;
  // SpanExcluding does the same for characters outside the set.
  EXPECT_EQ(CString("123abc").SpanIncluding("0123456789"), "123");
  EXPECT_EQ(CString("abc").SpanIncluding("xyz"), "");
  EXPECT_EQ(CString("ab;cd").SpanExcluding(",;"), "ab");
  EXPECT_EQ(CString("abcd").SpanExcluding(",;"), "abcd");
}

TEST(CStringTest, CaseFoldsUtf8LettersAndLeavesOtherBytes) {
  // Each pair is folded in both directions, so only letters with a one-to-one mapping belong here.
  // The scripts lay out their cases differently: Latin letters such as U+0101 and U+0100 are
  // neighbours, while most Greek and Cyrillic pairs lie further apart.
  const struct {
    const char* lower;
    const char* upper;
  } pairs[] = {
      {"abc xyz 123", "ABC XYZ 123"},
      {"@[`{ az", "@[`{ AZ"},  // the neighbours of the ASCII letters stay
      {"\u00e0\u00e9\u00ee\u00f5\u00fc\u00f8\u00fe", "\u00c0\u00c9\u00ce\u00d5\u00dc\u00d8\u00de"},
      {"\u00ff", "\u0178"},                          // ÿ Ÿ
      {"\u0101\u0142\u0144\u017e", "\u0100\u0141\u0143\u017d"},  // ā ł ń ž
      {"\u03b1\u03b2\u03b3 \u03ac\u03ce", "\u0391\u0392\u0393 \u0386\u038f"},
      {"\u043f\u0440\u0438\u0432\u0435\u0442 \u0451\u045f", "\u041f\u0420\u0418\u0412\u0415\u0422 \u0401\u040f"},
      {"\u04d1\u0501", "\u04d0\u0500"},
      {"\u65e5\u672c \xFF\xC3", "\u65e5\u672c \xFF\xC3"},  // other characters and stray bytes stay
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(CString(p.lower).MakeUpper(), p.upper);
    EXPECT_EQ(CString(p.upper).MakeLower(), p.lower);
  }
  // Letters whose case goes one way only.
  EXPECT_EQ(CString("stra\u00dfe \u03c2 \u0131").MakeUpper(), "STRA\u00dfE \u03a3 I");
  // The folded text can be shorter than the original: U+0130 takes two bytes and "i" takes one.
  // The final sigma of the check above becomes a capital that folds back to the ordinary sigma, so
  // it cannot stand in the table of pairs.
  EXPECT_EQ(CString("\u0130 \u03a3").MakeLower(), "i \u03c3");
}

TEST(CStringTest, Comparing) {
  const struct {
    CString left;
    CString right;
    int compare;
    int compareNoCase;
  } cases[] = {
      {"abc", "abc", 0, 0},
      {"abc", "ABC", 1, 0},
      {"a", "B", 1, -1},
      {"_", "a", -1, -1},  // letters compare in lower case, as stricmp compares
      {"ab", "abc", -1, -1},
      {"\u00e9", "z", 1, 1},  // bytes compare unsigned: UTF-8 orders by code point
      {"\u00c9COLE", "\u00e9cole", -1, 0},
      {"\u041f\u0440\u0438\u0432\u0435\u0442", "\u043f\u0420\u0418\u0412\u0415\u0422", -1, 0},
      {CString("a\0b", 3), CString("a\0c", 3), -1, -1},
      {"\xFF", "\xFE", 1, 1},
      // An ASCII start compared at once, the rest character by character.
      {"Sc\u00c9ne", "SC\u00e9NE", 1, 0},
      {"abc\u00e9", "ABCz", 1, 1},
      {"ab", "AB\u00e9", 1, -1},
      {"Z\u00e9", "a\u00e9", -1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.left.Compare(c.right), c.compare) << Bytes(c.left) << " " << Bytes(c.right);
    EXPECT_EQ(c.left.CompareNoCase(c.right), c.compareNoCase) << Bytes(c.left) << " " << Bytes(c.right);
    // Collating is expected to give the same order as comparing, with no sorting rules of a
    // locale.
    EXPECT_EQ(c.left.Collate(c.right), c.compare);
    EXPECT_EQ(c.left.CollateNoCase(c.right), c.compareNoCase);
    // Swapping the two sides must turn the sign round.
    EXPECT_EQ(c.right.CompareNoCase(c.left), -c.compareNoCase);
    // The hash without regard to case follows the comparison.
    const std::size_t left = korvane::Utf8HashNoCase(std::string_view(c.left.GetString(), c.left.GetLength()));
    const std::size_t right = korvane::Utf8HashNoCase(std::string_view(c.right.GetString(), c.right.GetLength()));
    // Checked in both directions: texts equal without regard to case must hash alike, or a hash
    // table would miss them, and the unequal samples must hash differently.
    EXPECT_EQ(left == right, c.compareNoCase == 0) << Bytes(c.left) << " " << Bytes(c.right);
  }
}

TEST(CStringTest, Operators) {
  const CString b("b");
  EXPECT_TRUE(b == "b");
  EXPECT_TRUE("b" == b);
  EXPECT_TRUE(b == 'b');
  EXPECT_TRUE(b != "c");
  EXPECT_TRUE(b != CString("bb"));
  EXPECT_TRUE(b < "c" && b <= "b" && b > "a" && b >= "b");
  EXPECT_TRUE("a" < b && 'c' > b);
  // The first byte of the accented letter is 0xC3, which is above "b" only when bytes compare as
  // unsigned.
  EXPECT_TRUE(b < CString("\u00e9"));
  EXPECT_EQ(b + "c", "bc");
  EXPECT_EQ("a" + b, "ab");
  EXPECT_EQ(b + 'x', "bx");
  EXPECT_EQ('x' + b, "xb");
  EXPECT_EQ(b + b, "bb");
  CString text;
  text = 'q';
  text += "rs";
  text += 't';
  // Appending a CString goes by its length, so the zero and the "v" behind it arrive as well.
  text += CString("u\0v", 3);
  EXPECT_EQ(Bytes(text), "qrstu\0v"s);
  text = "new";
  EXPECT_EQ(text, "new");
  text = u"\u00e9";
  EXPECT_EQ(text, "\u00e9");
}

TEST(CStringTest, HashesTheWholeText) {
  // The three texts are the same up to the first zero. If hashing or equality stopped there, the
  // set would hold one element instead of three.
  std::unordered_set<CString> set = {CString("a\0b", 3), CString("a\0c", 3), "a"};
  EXPECT_EQ(set.size(), 3u);
  EXPECT_EQ(set.count(CString("a\0c", 3)), 1u);
  EXPECT_EQ(set.count("b"), 0u);
}

TEST(CStringTest, ReplaceRemoveInsertDelete) {
  CString text("banana");
  EXPECT_EQ(text.Replace('a', 'o'), 3);
  EXPECT_EQ(text, "bonono");
  text = "banana";
  EXPECT_EQ(text.Replace("an", "AN"), 2);
  EXPECT_EQ(text, "bANANa");
  text = "aaaa";
  // Matches do not overlap and replaced text is not searched again: "aaaa" holds two matches, each
  // becomes "a", and the result "aa" is left alone.
  EXPECT_EQ(text.Replace("aa", "a"), 2);
  EXPECT_EQ(text, "aa");
  // An empty pattern replaces nothing, which also keeps the search from matching for ever at one
  // place.
  EXPECT_EQ(text.Replace("", "x"), 0);
  EXPECT_EQ(text.Replace("zz", "x"), 0);
  text = "xax";
  EXPECT_EQ(text.Replace("x", ""), 2);
  EXPECT_EQ(text, "a");
  text = CString("a\0b\0", 4);
  EXPECT_EQ(text.Replace(CString("\0", 1), CString("-")), 2);
  EXPECT_EQ(text, "a-b-");
  text = "banana";
  EXPECT_EQ(text.Remove('a'), 3);
  EXPECT_EQ(text, "bnn");

  // A negative index inserts at the start and one past the end appends. The return value is the
  // new length, even when nothing was inserted.
  const struct {
    int index;
    const char* insert;
    const char* expected;
  } inserts[] = {{1, "x", "axbc"}, {-5, "<<", "<<abc"}, {99, ">>", "abc>>"}, {3, "", "abc"}};
  for (const auto& i : inserts) {
    CString s("abc");
    EXPECT_EQ(s.Insert(i.index, i.insert), static_cast<int>(std::strlen(i.expected)));
    EXPECT_EQ(s, i.expected);
  }
  CString withChar("ac");
  EXPECT_EQ(withChar.Insert(1, 'b'), 3);
  EXPECT_EQ(withChar, "abc");

  // A negative index deletes from the start and a count that is too large runs to the end. An
  // index past the end or a negative count changes nothing, and the length is returned all the
  // same.
  const struct {
    int index;
    int count;
    const char* expected;
  } deletes[] = {{1, 1, "ac"}, {1, 99, "a"}, {-1, 1, "bc"}, {5, 1, "abc"}, {0, -1, "abc"}, {0, 3, ""}};
  for (const auto& d : deletes) {
    CString s("abc");
    EXPECT_EQ(s.Delete(d.index, d.count), static_cast<int>(std::strlen(d.expected)));
    EXPECT_EQ(s, d.expected);
  }
}

TEST(CStringTest, Trimming) {
  EXPECT_EQ(CString(" \t a b \r\n\v\f").Trim(), "a b");
  EXPECT_EQ(CString("  x ").TrimLeft(), "x ");
  EXPECT_EQ(CString("  x ").TrimRight(), "  x");
  EXPECT_EQ(CString("   ").TrimRight(), "");
  EXPECT_EQ(CString("xxaxx").TrimLeft('x'), "axx");
  EXPECT_EQ(CString("xxaxx").TrimRight('x'), "xxa");
  EXPECT_EQ(CString("xxxx").Trim('x'), "");
  // The argument is a set of characters in no particular order, not a prefix: "xyaxy" loses x and
  // y from both ends.
  EXPECT_EQ(CString("xyaxy").Trim("xy"), "a");
  EXPECT_EQ(CString("yxay").TrimLeft("xy"), "ay");
  EXPECT_EQ(CString("\u00e9\u00e9a\u00e9").Trim("\u00e9"), "a");
  // A set trims whole characters, never the bytes of one.
  EXPECT_EQ(CString("a\u00e9").TrimRight("\xA9"), "a\u00e9");
}

TEST(CStringTest, ReversingKeepsUtf8CharactersWhole) {
  EXPECT_EQ(CString("abc").MakeReverse(), "cba");
  EXPECT_EQ(CString("a\u00e9b").MakeReverse(), "b\u00e9a");
  EXPECT_EQ(CString("\U0001F600x").MakeReverse(), "x\U0001F600");
  // A stray byte moves as a character of its own. The literals are split because "b" is a
  // hexadecimal digit and would otherwise join the \xFF escape.
  EXPECT_EQ(CString("a\xFF" "b").MakeReverse(), "b\xFF" "a");
  EXPECT_EQ(CString("").MakeReverse(), "");
}

TEST(CStringTest, FormattingFollowsTheWindowsRunTime) {
  CString text;
  text.Format("%s=%d", CString("rows"), 5);
  EXPECT_EQ(text, "rows=5");
  // The Windows style shows in the three exponent digits and the I64 size prefix. The first number
  // takes 16 characters, so the width of 18 adds two spaces.
  text.Format("%18.9e|%lg|%I64d", 0.5, 1e20, INT64_MIN);
  EXPECT_EQ(text, "  5.000000000e-001|1e+020|-9223372036854775808");
  text = "ab";
  // The result has to be complete before the old text is given up, since both arguments still
  // point to it.
  text.Format("%s%s", text, text);  // the arguments may be the string itself
  EXPECT_EQ(text, "abab");
  text.AppendFormat("-%03d", 7);
  EXPECT_EQ(text, "abab-007");
  text.Format(nullptr);
  EXPECT_EQ(text, "");

  // Inserts go by number, not by order, and are taken as strings unless a format follows between
  // exclamation marks, as in %1!d!.
  text.FormatMessage("%2 before %1!d!", 7, CString("x"));
  EXPECT_EQ(text, "x before 7");
  // A text given for a numeric format is read as a number: "2.25" is rounded up at the tie to 2.3
  // and padded to five places. %n becomes a line break, and %3, for which there is no argument,
  // becomes nothing.
  text.FormatMessage("%1!5.1f!%n%3", "2.25");
  EXPECT_EQ(text, "  2.3\r\n");
}

TEST(CStringTest, FormatStringsFillsNumberedInserts) {
  // The null third entry separates two cases: with a count of 3, %3 is a null insert and gives
  // nothing, while with a count of 2 it lies beyond the inserts and gives "?". A percent sign
  // without a digit from 1 on stays as it is, so "%%1" becomes "%x".
  const LPCTSTR inserts[] = {"x", "y", nullptr};
  const struct {
    const char* format;
    int count;
    const char* expected;
  } cases[] = {
      {"%1 and %2", 2, "x and y"},
      {"%2 before %1", 2, "y before x"},
      {"[%3]", 3, "[]"},
      {"[%3]", 2, "[?]"},
      {"100% %%1 %0 %", 2, "100% %x %0 %"},
  };
  for (const auto& c : cases) {
    // Starts with old text to show that the result replaces it and is not appended to it.
    CString result("stale");
    AfxFormatStrings(result, c.format, inserts, c.count);
    EXPECT_EQ(result, c.expected) << c.format;
  }
}

TEST(CStringTest, LoadsStringsFromTheCurrentResourceModule) {
  const HMODULE resources = LoadLibraryA("sharedres.dll");
  ASSERT_NE(resources, nullptr);
  AfxSetResourceHandle(resources);
  CString text;
  EXPECT_TRUE(text.LoadString(IDS_ERR_UNKNOWN_FILE_FORMAT));
  CString formatted;
  AfxFormatString1(formatted, IDS_ERR_UNKNOWN_FILE_FORMAT, "x");
  // The handle is reset before the library is freed, so that later loads do not look in an
  // unloaded module. The loaded texts are copies and can be compared after that.
  AfxSetResourceHandle(nullptr);
  FreeLibrary(resources);
  EXPECT_EQ(text, "Error: Unknown file format");
  // The resource has no numbered insert, so the "x" leaves no trace.
  EXPECT_EQ(formatted, "Error: Unknown file format");
}

TEST(CStringTest, AMissingStringResourceLeavesTheStringEmpty) {
  // The old text must be gone after a failed load, so a caller that ignores the FALSE shows
  // nothing instead of something outdated.
  CString text("stale");
  EXPECT_FALSE(text.LoadString(59999));
  EXPECT_EQ(text, "");
  CString formatted("stale");
  AfxFormatString1(formatted, 59999, "x");
  EXPECT_EQ(formatted, "");
}

}  // namespace
