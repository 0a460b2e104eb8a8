/*
 * Checks how COleDateTime reads text and writes it back under the English and German locales. A
 * table of texts drives one parameterised test, which parses each text and compares the result in
 * a fixed pattern, or expects a refusal. A second test goes the other way, from values to the text
 * of each locale. Both pass the flag for built-in settings with each locale call, so a customised
 * date order on the machine can't change the results.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/afx/datetime.h"

namespace KORVANE_FILE_NAMESPACE {

// The built-in settings of the two locales, whatever the user's are.
constexpr LCID kEnglish = 0x0409;
constexpr LCID kGerman = 0x0407;
constexpr DWORD kBuiltIn = LOCALE_NOUSEROVERRIDE;

struct ParseCase {
  LCID lcid;
  const char* text;
  DWORD flags;
  const char* expected;  // "%Y-%m-%d %H:%M:%S", or null when the text is refused
};
// googletest finds this through the namespace of ParseCase, so the two must stay together. Without
// it a failing case is listed as the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseDateTime : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDateTime, ReadsWhatAUserOfTheLocaleTypes) {
  const ParseCase& c = GetParam();
  COleDateTime date;
  const BOOL parsed = date.ParseDateTime(c.text, c.flags | kBuiltIn, c.lcid);
  // This branch has to return before the comparison at the end, because comparing a std::string
  // with a null pointer is undefined.
  if (c.expected == nullptr) {
    EXPECT_FALSE(parsed);
    // A refusal shows twice: in the return value and in the status left on the object.
    EXPECT_EQ(date.GetStatus(), COleDateTime::invalid);
    return;
  }
  ASSERT_TRUE(parsed);
  // The pattern is all numeric, so one form of expected text serves both locales.
  EXPECT_EQ(std::string(date.Format("%Y-%m-%d %H:%M:%S")), c.expected);
}

// Two-digit years split between 29 and 30: "1/2/29" gives 2029 and "1/2/30" gives 1930. A time
// without a date lands on 1899-12-30, day zero of the date type, so "14:07" becomes 1899-12-30
// 14:07:00. The two VAR_ flags each drop one half of the same text.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDateTime,
    ::testing::Values(ParseCase{kEnglish, "12/30/1998", 0, "1998-12-30 00:00:00"},
                      ParseCase{kEnglish, "12/30/98", 0, "1998-12-30 00:00:00"},
                      ParseCase{kEnglish, "1/2/29", 0, "2029-01-02 00:00:00"},
                      ParseCase{kEnglish, "1/2/30", 0, "1930-01-02 00:00:00"},
                      ParseCase{kEnglish, "December 30, 1998", 0, "1998-12-30 00:00:00"},
                      ParseCase{kEnglish, "30 Dec 1998", 0, "1998-12-30 00:00:00"},
                      ParseCase{kEnglish, "1998-12-30 14:07:09", 0, "1998-12-30 14:07:09"},
                      ParseCase{kEnglish, "12/30/1998 11:33:43 PM", 0, "1998-12-30 23:33:43"},
                      ParseCase{kEnglish, "14:07", 0, "1899-12-30 14:07:00"},
                      ParseCase{kEnglish, "2:07:09 pm", 0, "1899-12-30 14:07:09"},
                      ParseCase{kEnglish, "12:00 AM", 0, "1899-12-30 00:00:00"},
                      ParseCase{kEnglish, "12/30/1998 14:07", VAR_DATEVALUEONLY, "1998-12-30 00:00:00"},
                      ParseCase{kEnglish, "12/30/1998 14:07", VAR_TIMEVALUEONLY, "1899-12-30 14:07:00"},
                      ParseCase{kGerman, "30.12.1998", 0, "1998-12-30 00:00:00"},
                      ParseCase{kGerman, "30.12.98 23:33:43", 0, "1998-12-30 23:33:43"},
                      ParseCase{kGerman, "30. Dezember 1998", 0, "1998-12-30 00:00:00"},
                      ParseCase{kGerman, "3. März 2005", 0, "2005-03-03 00:00:00"},
                      // Refused: day names, impossible dates and times, stray
                      // words and separators, two times, too many numbers.
                      ParseCase{kEnglish, "Wednesday, December 30, 1998", 0, nullptr},
                      ParseCase{kEnglish, "2/30/1999", 0, nullptr},
                      ParseCase{kEnglish, "13:00 PM", 0, nullptr},
                      ParseCase{kEnglish, "25:00", 0, nullptr},
                      ParseCase{kGerman, "12/30/1998", 0, nullptr},
                      ParseCase{kEnglish, "", 0, nullptr},
                      ParseCase{kEnglish, "abc", 0, nullptr},
                      ParseCase{kEnglish, "12:", 0, nullptr},
                      ParseCase{kEnglish, "7", 0, nullptr},
                      ParseCase{kEnglish, "1/2/3/4", 0, nullptr},
                      ParseCase{kEnglish, "12/30/1998 14:07 15:00", 0, nullptr},
                      ParseCase{kEnglish, "12/30/123456", 0, nullptr},
                      ParseCase{kEnglish, "12#30#1998", 0, nullptr}));

// A part that is zero is left out of the text: midnight hides the time, and day zero, 1899-12-30,
// hides the date.
TEST(FormatWithLocale, ShowsTheDateAndTheTimeThatTheValueHolds) {
  const COleDateTime sample(1998, 12, 30, 23, 33, 43);
  EXPECT_EQ(std::string(sample.Format(kBuiltIn, kEnglish)), "12/30/1998 11:33:43 PM");
  EXPECT_EQ(std::string(sample.Format(kBuiltIn, kGerman)), "30.12.1998 23:33:43");
  EXPECT_EQ(std::string(sample.Format(kBuiltIn | VAR_DATEVALUEONLY, kEnglish)), "12/30/1998");
  EXPECT_EQ(std::string(sample.Format(kBuiltIn | VAR_TIMEVALUEONLY, kEnglish)), "11:33:43 PM");
  EXPECT_EQ(std::string(COleDateTime(1998, 12, 30, 0, 0, 0).Format(kBuiltIn, kEnglish)), "12/30/1998");
  EXPECT_EQ(std::string(COleDateTime(1899, 12, 30, 14, 7, 0).Format(kBuiltIn, kEnglish)), "2:07:00 PM");
  // With both parts zero there would be nothing left to show, so midnight is written as a time.
  EXPECT_EQ(std::string(COleDateTime().Format(kBuiltIn, kEnglish)), "12:00:00 AM");

  // The status decides here, not the stored value: invalid gives a fixed message and null gives
  // empty text.
  COleDateTime invalid;
  invalid.SetStatus(COleDateTime::invalid);
  EXPECT_EQ(std::string(invalid.Format(kBuiltIn, kEnglish)), "Invalid DateTime");
  COleDateTime null;
  null.SetStatus(COleDateTime::null);
  EXPECT_EQ(std::string(null.Format(kBuiltIn, kEnglish)), "");
}

}  // namespace
