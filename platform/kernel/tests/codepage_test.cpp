/*
 * Checks conversion between UTF-8 and UTF-16 at two levels: the korvane string functions, and the
 * Windows-style calls that count or copy into a caller's buffer. The string functions put U+FFFD
 * in place of malformed input, while the Windows-style calls return 0 on failure and leave the
 * reason in the last error. That error is read straight after the call it belongs to, since a
 * later call may replace it.
 */
#include "platform/kernel/codepage.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/errors.h"

namespace KORVANE_FILE_NAMESPACE {

TEST(CodePages, TheAnsiCodePageIsUtf8) {
  EXPECT_EQ(GetACP(), 65001u);
  EXPECT_EQ(GetOEMCP(), 65001u);
}

TEST(CodePages, ConvertUtf8AndUtf16BothWays) {
  // The rows must survive the trip in both directions. The last one gives its length, as a plain
  // literal would end at the zero.
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"plain", u"plain"},
      {"K\xC3\xB6ln \xE2\x82\xAC", u"K\u00F6ln \u20AC"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},  // outside the basic plane: a surrogate pair
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(korvane::Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(korvane::Utf16ToUtf8(c.utf16), c.utf8);
  }
}

TEST(CodePages, MalformedInputBecomesReplacementCharacters) {
  // These rows run one way only, as replacement loses the input. A valid sequence cut short gives
  // one mark (E2 82), while bytes that cannot belong together give one each: A0 cannot follow ED,
  // so ED A0 80 gives three.
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"\xFF", u"\uFFFD"},
      {"a\x80z", u"a\uFFFDz"},
      {"\xC3", u"\uFFFD"},                      // cut short
      {"\xE2\x82", u"\uFFFD"},                  // one replacement for the whole cut sequence
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xF0\x9F\x98z", u"\uFFFDz"},
  };
  for (const auto& c : cases) EXPECT_EQ(korvane::Utf8ToUtf16(c.utf8), c.utf16) << c.utf8.size();
  EXPECT_EQ(korvane::Utf16ToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy");  // a lone surrogate
  EXPECT_EQ(korvane::Utf16ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");
}

TEST(CodePages, MultiByteToWideCharCountsAndCopies) {
  // Length -1 reads up to and including the zero: five bytes become four units, plus the zero.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "K\xC3\xB6ln", -1, nullptr, 0), 5);  // with the zero
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "K\xC3\xB6ln", 5, nullptr, 0), 4);
  WCHAR wide[8] = {};
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "K\xC3\xB6ln", -1, wide, 8), 5);
  EXPECT_EQ(std::u16string(wide), u"K\u00F6ln");
  // Five units do not fit into three, so the call fails rather than cutting the text.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "K\xC3\xB6ln", -1, wide, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, wide, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", 1, wide, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePages, WideCharToMultiByteCountsAndCopies) {
  const WCHAR* text = u"\u20AC1";
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr), 5);
  char bytes[8] = {};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, bytes, 8, nullptr, nullptr), 5);
  // The literal is split because "\xAC1" would be read as one longer hex escape.
  EXPECT_STREQ(bytes, "\xE2\x82\xAC" "1");
  // Two units need 3 + 1 = 4 bytes, one more than the room given.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, 2, bytes, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  BOOL usedDefault = FALSE;
  // UTF-8 has no default character to report, so a non-null flag pointer is itself refused.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, 2, bytes, 8, nullptr, &usedDefault), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"\xD800", 1, bytes, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

}  // namespace
