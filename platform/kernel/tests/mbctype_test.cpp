/*
 * Checks character length and white-space detection over UTF-8 by running both functions on one
 * table of whole, cut and broken byte sequences.
 */
#include "platform/kernel/mbctype.h"

#include <gtest/gtest.h>

#include <string>

TEST(MultibyteCharacters, LengthsAndWhiteSpaceOverUtf8) {
  const struct {
    std::string text;
    int length;
    bool space;
  } cases[] = {
      {" ", 1, true},          {"\t", 1, true},          {"\r", 1, true},
      {"a", 1, false},         {"\xC2\xA0", 2, true},    // no-break space
      {"\xE3\x80\x80", 3, true},                          // ideographic space
      {"\xE2\x80\x83", 3, true},                          // em space
      {"\xC3\xA9", 2, false},  {"\xF0\x9F\x98\x80", 4, false},
      {"\xC3", 1, false},      // cut sequence
      {"\x80", 1, false},      // continuation byte alone
      {"\xE3\x80 ", 1, false}, // broken sequence
  };
  // Malformed bytes count as one, so "\xE3\x80 " gives 1, not 3.
  for (const auto& c : cases) {
    EXPECT_EQ(_mbclen_utf8(c.text.data(), c.text.size()), c.length) << c.text;
    EXPECT_EQ(_ismbcspace_utf8(c.text.data(), c.text.size()), c.space) << c.text;
  }
  EXPECT_FALSE(_ismbcspace_utf8(nullptr, 0));
  // An empty range still gives 1, so stepping by the length doesn't detect the end.
  EXPECT_EQ(_mbclen_utf8(" x", 0), 1);
}
