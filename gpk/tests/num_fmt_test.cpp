#include "gpk/props/num_fmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "gpk/props/cond_num_fmt.h"
#include "helpers/tests/settings_folder.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"

namespace KORVANE_FILE_NAMESPACE {

struct Written {
  bool ok = false;
  std::string text;
};

Written Format(const char* templateText, double value) {
  CString error;
  const std::unique_ptr<KcNumFmt> format(KcNumFmt::ParseFormat(templateText, &error));
  if (format == nullptr) return {false, "invalid: " + std::string(error)};
  CString text("untouched");
  const bool ok = format->FormatNumber(text, value);
  return {ok, std::string(text)};
}

struct Case {
  const char* templateText;
  double value;
  const char* text;
  bool ok = true;
};

void ExpectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const Written written = Format(c.templateText, c.value);
    EXPECT_EQ(written.text, c.text) << c.templateText << " with " << c.value;
    EXPECT_EQ(written.ok, c.ok) << c.templateText << " with " << c.value;
  }
}

TEST(NumberTemplate, Numbers) {
  ExpectAll({
      {"General", 1234.5, "1234.5"},
      {"", 1234.5, "1234.5"},
      {"gEnErAl", 0.25, "0.25"},
      {"#,##0.00", 1234.567, "1,234.57"},
      {"#,##0.00", 0.5, "0.50"},
      {"#,##0.00", -1234567.891, "-1,234,567.89"},
      {"0.00;(0.00)", -5, "(5.00)"},
      {"0.00;(0.00)", 5, "5.00"},
      {"0.00;(0.00);\"zero\"", -5, "(5.00)"},  // a third section is ignored
      {"0;", -3, "-3"},                        // no second section after the last ';'
      {"0.##", 2.5, "2.5"},
      {"0.##", 2, "2."},  // optional decimals go, the point stays
      {"#.##", 0.5, "0.5"},
      {"000", 7, "007"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},  // half away from zero
      {"$#,##0.00", 1234.5, "$1,234.50"},
      {"\\d 0", 5, "d 5"},
      {"\"No. \"0", 12, "No. 12"},
      {"[Red]0.00", 1.5, "1.50"},  // a colour leaves no trace
      {"0\\;", 5, "5;"},           // a protected ';' stays in the section
  });
}

TEST(NumberTemplate, PercentagesFractionsAndScientific) {
  ExpectAll({
      {"0%", 0.25, "25%"},
      {"0%%", 0.25, "2500%"},  // each '%' multiplies by 100
      {"0.0%", 0.1234, "12.3%"},
      {"?/?", 0.5, "1/2"},
      {"?/?", 3.5, "3 1/2"},
      {"?/?", -0.5, "-1/2"},
      {"?/?", -3.5, "-3 1/2"},
      {"?/?", 4, "4"},
      {"?/?", 0.999, "1"},
      {"?\?/??", 0.3333, "1/3"},
      {"??\?/???", 3.14159, "3 16/113"},
      {"0.00E+00", 1234.5, "1.23E+03"},
      {"0.00E-00", 1234.5, "1.23E03"},
      {"0.00E-00", 0.01234, "1.23E-02"},
      {"0.00e+000", -1234.5, "-1.23e+003"},
      {"0.00x10^00", 1234.5, "untouched", false},  // parses, never formats
  });
}

TEST(NumberTemplate, DatesAndTimes) {
  ExpectAll({
      {"mm/dd/yyyy", 36526, "01/01/2000"},
      {"dddd, mmmm d, yyyy", 36526, "Saturday, January 1, 2000"},
      {"ddd d mmm yy", 36527.9, "Sun 2 Jan 00"},
      {"q qq", 36708, "3 3rd"},  // 1 July 2000
      {"h:mm AM/PM", 0.75, "6:00 PM"},
      {"h:mm AM/PM", 0, "12:00 AM"},
      {"h:mm am/pm", 0.5, "12:00 pm"},
      {"hh:mm:ss", 0.5, "12:00:00"},
      {"hh:mm:ss", 0.25 + 1.0 / 86400 * 61.4, "06:01:01"},
      {"mm/dd/yyyy h:mm", 36526.5, "01/01/2000 12:00"},
      {"h \"h\" mm", 0.75, "18 h 00"},
      {"yyyy-mm-dd", 1, "1900-01-01"},
      {"yyyy-mm-dd", 60, "1900-02-29"},  // the leap day that spreadsheets count
      {"yyyy-mm-dd", 61, "1900-03-01"},
      {"yyyy-mm-dd", 2958465, "9999-12-31"},
      {"0 d", 5, "# 5"},  // parses as a date: what came before the day is not checked
      {"mm/dd/yyyy", -1, "##########", false},
      {"mm/dd/yyyy", 3000000, "##########", false},
  });
}

TEST(NumberTemplate, InvalidTemplatesNameTheirSection) {
  struct Invalid {
    const char* templateText;
    const char* section;
  } cases[] = {
      {"d 0", "d 0"},    // a zero placeholder in a date section
      {"0;d 0", "d 0"},  // the second section is checked too
      {"[NoSuchColour]0", "[NoSuchColour]0"},
      {"[]0", "[]0"},
      {"0\"", "0\""},      // an unclosed quote
      {"\"\"0", "\"\"0"},  // an empty quote
      {"0\\", "0\\"},      // a backslash at the end
      {"?/??", "?/??"},    // a fraction needs the same width on both sides
      {",0", ",0"},        // a thousands separator needs a digit before it
      {"0.0.0", "0.0.0"},
      {"0E", "0E"},          // an exponent needs its sign
      {"E+00", "E+00"},      // ... and digits before it
      {"0% ?/?", "0% ?/?"},  // two classes in one template
      {"0.0?/?", "0.0?/?"},  // a fraction after a decimal point
  };
  for (const Invalid& c : cases) {
    CString error;
    EXPECT_EQ(KcNumFmt::ParseFormat(c.templateText, &error), nullptr) << c.templateText;
    EXPECT_EQ(std::string(error), std::string("Error: Invalid number template '") + c.section + "'")
        << c.templateText;
  }
  EXPECT_EQ(KcNumFmt::ParseFormat("d 0", nullptr), nullptr);
}

TEST(NumberTemplate, ValuesOutOfRange) {
  ExpectAll({
      {"0", 1e80, "##########", false},
      {"#", -1e80, "##########", false},
      {"0.00", 1e81, "##########", false},
      {"?/?", 1e80, "##########", false},
      {"0", 1e22, "10000000000000000000000"},
  });
}

// Whole numbers beyond 32 bits keep their digits (not nine significant ones
// followed by zeros), in every form that writes them.
TEST(NumberTemplate, LargeWholeNumbersKeepTheirDigits) {
  ExpectAll({
      {"0", 12345678901.0, "12345678901"},
      {"#,##0", -12345678901.0, "-12,345,678,901"},
      {"0", 2147483648.0, "2147483648"},
      {"?/?", 12345678901.0, "12345678901"},
      {"?/?", 4294967296.5, "4294967296 1/2"},
  });
}

// The morning and evening marker follows the hour of the time wherever it
// stands, and turns every hour of the picture to the 12-hour clock.
TEST(NumberTemplate, MarkerBeforeTheHour) {
  ExpectAll({
      {"AM/PM h:mm", 0.75, "PM 6:00"},
      {"AM/PM h:mm", 0.25, "AM 6:00"},
      {"AM/PM", 0.75, "PM"},
  });
}

// Times round to the nearest second, and half a second before midnight is
// midnight of the next day, never 24:00.
TEST(NumberTemplate, TimesRoundToTheSecond) {
  ExpectAll({
      {"yyyy-mm-dd hh:mm:ss", 36526 + 86399.6 / 86400, "2000-01-02 00:00:00"},
      {"ddd h:mm AM/PM", 36526 + 86399.6 / 86400, "Sun 12:00 AM"},
      {"yyyy-mm-dd hh:mm:ss", 36526 + 86399.4 / 86400, "2000-01-01 23:59:59"},
      {"hh:mm:ss", 2958465.99999, "##########", false},  // after the last midnight
  });
}

// Every serial is a date that exists: after February 2500 the count of leap
// days still follows the calendar.
TEST(NumberTemplate, DatesAfter2500) {
  ExpectAll({
      {"yyyy-mm-dd", 219205, "2500-02-27"},
      {"yyyy-mm-dd", 219206, "2500-02-28"},
      {"yyyy-mm-dd", 219207, "2500-03-01"},
      {"dddd", 219207, "Monday"},
      {"yyyy-mm-dd", 2958101, "9999-01-01"},
  });
}

TEST(NumberTemplate, JulianToDateTime) {
  KcCondNumFmt::tagDATETIME date;
  EXPECT_TRUE(KcCondNumFmt::JulianToDateTime(36708.75, date));
  EXPECT_EQ(date.year, 2000);
  EXPECT_EQ(date.quarter, 3);
  EXPECT_EQ(date.month, 7);
  EXPECT_EQ(date.monthInQuarter, 1);
  EXPECT_EQ(date.day, 1);
  EXPECT_EQ(date.weekday, 6);  // Saturday
  EXPECT_EQ(date.hour, 18);
  EXPECT_EQ(date.minute, 0);
  EXPECT_EQ(date.second, 0);
  EXPECT_FALSE(KcCondNumFmt::JulianToDateTime(-0.5, date));
  EXPECT_EQ(date.day, 0);
  EXPECT_FALSE(KcCondNumFmt::JulianToDateTime(std::nan(""), date));
  EXPECT_FALSE(KcCondNumFmt::JulianToDateTime(2958466, date));
  EXPECT_EQ(date.year, 9999);
}

TEST(NumberTemplate, CopiesAreIndependent) {
  std::unique_ptr<KcNumFmt> original(KcNumFmt::ParseFormat("0.00;(0.00)", nullptr));
  ASSERT_NE(original, nullptr);
  KcNumFmt copy(*original);
  std::unique_ptr<KcNumFmt> other(KcNumFmt::ParseFormat("0%", nullptr));
  *other = *original;
  original.reset();
  CString text;
  EXPECT_TRUE(copy.FormatNumber(text, -1.5));
  EXPECT_EQ(text, "(1.50)");
  EXPECT_TRUE(other->FormatNumber(text, 2));
  EXPECT_EQ(text, "2.00");
}

// A section reads its separators from its own regional settings, never from
// the C run time.
TEST(NumberTemplate, RegionalSymbols) {
  helpers_test::SettingsFolder folder;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, value] : {std::pair{"sDecimal", ","}, std::pair{"sThousand", "."},
                                    std::pair{"sCurrency", "EUR"}, std::pair{"iCurrency", "3"}})
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>(std::strlen(value) + 1));
  RegCloseKey(key);
  KcLocale locale;
  locale.Init();

  struct Regional {
    const char* section;
    double value;
    const char* text;
    KcNumFmt::KeFmtClass fmtClass;
  } cases[] = {
      {"#,##0.00", 1234.567, "1.234,57", KcNumFmt::PlainNumber},
      {"0.00E+00", 1234.5, "1,23E+03", KcNumFmt::Scientific},
      {"#,##0 EUR", 1234, "1.234 EUR", KcNumFmt::Currency},  // the blank belongs to the symbol
  };
  for (const Regional& c : cases) {
    KcCondNumFmt section(c.section, &locale);
    KcNumFmt::KeFmtClass fmtClass = KcNumFmt::PlainNumber;
    ASSERT_TRUE(section.ParseCondFormat(false, fmtClass)) << c.section;
    EXPECT_EQ(fmtClass, c.fmtClass) << c.section;
    CString text;
    EXPECT_TRUE(section.FormatNumber(text, c.value));
    EXPECT_EQ(text, c.text);
  }
  KcCondNumFmt percent("0.0%", &locale);
  KcNumFmt::KeFmtClass fmtClass = KcNumFmt::PlainNumber;
  ASSERT_TRUE(percent.ParseCondFormat(false, fmtClass));
  CString text;
  percent.FormatNumber(text, 0.125);
  EXPECT_EQ(text, "12,5%");
}

}  // namespace
