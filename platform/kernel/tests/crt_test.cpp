#include "platform/kernel/crt.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

namespace KORVANE_FILE_NAMESPACE {

TEST(CrtRandom, GivesTheRunTimeSequence) {
  korvane::CrtRandom random(1);
  const std::vector<int> expected = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int number : expected) EXPECT_EQ(random.Next(), number);

  // Seeding again restarts the sequence, whatever was drawn before.
  random.Seed(12345);
  EXPECT_EQ(random.Next(), 7584);
  EXPECT_EQ(random.Next(), 19164);
}

TEST(CrtRandom, KeepsOneSequencePerThread) {
  korvane::CrtSrand(7);
  const int first = korvane::CrtRand();
  int otherThread = -1;
  // The thread starts after this one was seeded with 7, so it would show a shared seed. The join
  // must come before otherThread is read.
  std::thread([&] { otherThread = korvane::CrtRand(); }).join();
  EXPECT_EQ(otherThread, 41);  // a new thread starts from seed 1
  korvane::CrtSrand(7);
  EXPECT_EQ(korvane::CrtRand(), first);
}

TEST(CrtStrings, CompareWithoutAsciiCase) {
  EXPECT_EQ(_stricmp("Sales", "SALES"), 0);
  EXPECT_LT(_stricmp("abc", "ABD"), 0);
  EXPECT_GT(_stricmp("b", "A"), 0);
  EXPECT_LT(_stricmp("_", "a"), 0);  // folded to lower case: '_' (0x5F) before 'a' (0x61)
  EXPECT_LT(_stricmp("ab", "abc"), 0);
  // Six characters are compared, so the differing seventh does not count until the next line.
  EXPECT_EQ(_strnicmp("Region1", "REGION2", 6), 0);
  EXPECT_NE(_strnicmp("Region1", "REGION2", 7), 0);
  EXPECT_NE(_stricmp("\xC3\xA4", "\xC3\x84"), 0);  // only ASCII letters fold

  // An array and not a literal pointer, because both calls change the text in place and return it.
  char text[] = "Mixed Case 1\xC3\xA4";
  EXPECT_STREQ(_strupr(text), "MIXED CASE 1\xC3\xA4");
  EXPECT_STREQ(_strlwr(text), "mixed case 1\xC3\xA4");
}

TEST(CrtNumbers, WriteInEveryRadix) {
  // Room for the longest case of 64 binary digits and the closing zero.
  char buffer[72];
  EXPECT_STREQ(_itoa(-42, buffer, 10), "-42");
  // Only radix 10 writes a minus sign; in others the bits are read as unsigned, so -16 in octal is
  // 4294967280.
  EXPECT_STREQ(_itoa(-1, buffer, 16), "ffffffff");
  EXPECT_STREQ(_itoa(255, buffer, 2), "11111111");
  EXPECT_STREQ(_itoa(0, buffer, 36), "0");
  EXPECT_STREQ(_itoa(35, buffer, 36), "z");
  // Written as a subtraction because the positive 2147483648 does not fit an int.
  EXPECT_STREQ(_ltoa(-2147483647 - 1, buffer, 10), "-2147483648");
  EXPECT_STREQ(_ltoa(-16, buffer, 8), "37777777760");
  EXPECT_STREQ(_ultoa(4294967295u, buffer, 10), "4294967295");
  EXPECT_STREQ(_i64toa(-9223372036854775807ll - 1, buffer, 10), "-9223372036854775808");
  EXPECT_STREQ(_i64toa(-1, buffer, 16), "ffffffffffffffff");
  EXPECT_STREQ(_ui64toa(18446744073709551615ull, buffer, 10), "18446744073709551615");
}

TEST(CrtNumbers, ReadSixtyFourBitIntegers) {
  // consumed counts from the start of the text, including spaces, sign and prefix: "  -123abc"
  // gives 2 + 4 = 6. Radix 0 takes the base from the prefix, and text without digits consumes
  // nothing.
  const struct {
    const char* text;
    int radix;
    long long value;
    size_t consumed;
  } cases[] = {
      {"  -123abc", 10, -123, 6},
      {"+77", 8, 63, 3},
      {"0x1F", 16, 31, 4},
      {"0x1F", 0, 31, 4},
      {"017", 0, 15, 3},
      {"z", 36, 35, 1},
      {"12", 2, 1, 1},
      {"9223372036854775807", 10, 9223372036854775807ll, 19},
      {"abc", 10, 0, 0},
  };
  for (const auto& c : cases) {
    char* end = nullptr;
    EXPECT_EQ(_strtoi64(c.text, &end, c.radix), c.value) << c.text;
    EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << c.text;
  }
  // Cleared first because a successful conversion does not reset errno, so an old ERANGE could
  // pass for a new one.
  errno = 0;
  EXPECT_EQ(_strtoi64("99999999999999999999", nullptr, 10), 9223372036854775807ll);
  EXPECT_EQ(errno, ERANGE);
  EXPECT_EQ(_strtoi64("-99999999999999999999", nullptr, 10), -9223372036854775807ll - 1);
  EXPECT_EQ(_atoi64(" 42 rows"), 42);
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

TEST(MulDiv, RoundsHalfAwayFromZeroAndRefusesWhatCannotBe) {
  struct Case {
    int number, numerator, denominator, expected;
  };
  // The quotient is rounded once, after the full 64-bit product: 28 * 96 / 1440 = 1.87 gives 2. A
  // result of -1 reports a zero denominator or an overflow, and cannot be told from a true -1.
  const Case cases[] = {
      {10, 3, 4, 8},            // 7.5 rounds up
      {-10, 3, 4, -8},          // -7.5 rounds away from zero
      {10, -3, 4, -8},
      {10, 3, -4, -8},
      {-10, -3, -4, -8},
      {7, 1, 3, 2},             // 2.33 rounds down
      {1440, 96, 1440, 96},
      {28, 96, 1440, 2},        // twips to pixels
      {2000000000, 2, 2, 2000000000},  // the product needs 64 bits
      {2000000000, 2, 1, -1},   // the result does not fit 32 bits
      {5, 1, 0, -1},
      {0, 5, 7, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}

}  // namespace
