/*
 * Checks the readers that turn text into booleans, integers, colours, numbers, percentages, dates
 * and points, mostly by running tables of texts through them. An empty optional in a table marks a
 * text that must be refused, and outputs are preset to a marker value so that a refusal is also
 * seen to leave them alone. Tests that depend on regional settings create a settings folder first
 * and a data locale after it, because the locale reads the settings in force when it is made. The
 * date tests also fix the clock, since a time without a date is read as a time of today.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "datapak/data_locale.h"
#include "gpk/props/bool_field.h"
#include "gpk/props/color_field.h"
#include "gpk/props/date_time_field.h"
#include "gpk/props/float_field.h"
#include "gpk/props/int_field.h"
#include "gpk/props/percentage_field.h"
#include "gpk/props/point_field.h"
#include "gpk/tests/regional_test_settings.h"
#include "platform/kernel/clock.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::RegionalSettingsFolder;

// The machine's data locale, read from the settings in force when made.
struct LocalDataLocale {
  LocalDataLocale() : locale(new KcDataLocale()) {}
  ~LocalDataLocale() { locale->Release(); }
  KcDataLocale* locale;
};

// A refused text leaves the output as it was.
template <class T, class Reader>
void ExpectRead(Reader read, const char* text, std::optional<T> expected, T untouched) {
  // The marker passed as untouched should differ from the expected value, or a reader that forgot
  // to write its output would go unnoticed.
  T value = untouched;
  EXPECT_EQ(read(CString(text), &value), expected.has_value()) << '"' << text << '"';
  EXPECT_EQ(value, expected.value_or(untouched)) << '"' << text << '"';
}

TEST(ValueReaders, Booleans) {
  const struct {
    const char* text;
    std::optional<bool> value;
  } cases[] = {
      {"T", true},    {"t", true},      {"TRUE", true},  {"True", true},  {"F", false},
      {"False", false}, {"FALSE", false}, {" TRUE", {}}, {"TRUE ", {}},   {"yes", {}},
      {"1", {}},      {"", {}},
  };
  // A boolean has no third value to serve as a marker, so each text is read twice, starting from
  // true and from false. Spaces around the word are refused here, though the number readers allow
  // them.
  for (const auto& c : cases) {
    ExpectRead<bool>(KcSFBool::StringToBool, c.text, c.value, true);
    ExpectRead<bool>(KcSFBool::StringToBool, c.text, c.value, false);
  }
  // The output pointer may be null when only the validity of the text matters.
  EXPECT_TRUE(KcSFBool::StringToBool("f", nullptr));
}

TEST(ValueReaders, Integers) {
  // A prefix chooses the base: h or 0x for 16, o or a leading 0 for 8, b for 2. That makes 010
  // read as 8 and 08 fail. Blank text reads as 0, but a prefix or sign without digits is refused.
  // Hexadecimal digits are a magnitude and not a bit pattern, so 0x80000000 is too large while
  // -0x80000000 is INT_MIN.
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"h1F", 31},    {"H1f", 31},     {"o17", 15},    {"b101", 5},     {"0x1F", 31},
      {"-12", -12},   {"+7", 7},       {"010", 8},     {"  42  ", 42},  {"", 0},
      {"   ", 0},     {"12abc", {}},   {"h", {}},      {"b2", {}},      {"08", {}},
      {"-", {}},      {"0x", {}},      {"1 2", {}},    {"abc", {}},
      // The whole 32-bit range, and nothing beyond it, in every form.
      {"2147483647", INT_MAX},  {"-2147483648", INT_MIN}, {"2147483648", {}},
      {"-2147483649", {}},      {"99999999999999999999", {}}, {"0x7FFFFFFF", INT_MAX},
      {"-0x80000000", INT_MIN}, {"0x80000000", {}},        {"h7FFFFFFF", INT_MAX},
      {"h80000000", {}},        {"hFFFFFFFFF", {}},
      {"b1111111111111111111111111111111", INT_MAX},
      {"b10000000000000000000000000000000", {}},          {"o17777777777", INT_MAX},
      {"o20000000000", {}},
  };
  for (const auto& c : cases) ExpectRead<int>(KcSFInt::StringToInt, c.text, c.value, -99);
}

TEST(ValueReaders, Colors) {
  // A COLORREF keeps red in its low byte, while h with six digits and 0x put red first, so h0000FF
  // is blue, 0xFF0000. Decimal numbers and the short hFF are taken as the COLORREF itself, which
  // makes 255 red. Decimal 16777216 is refused for exceeding 24 bits, whereas 0x1000000 just loses
  // its top byte.
  const struct {
    const char* text;
    std::optional<COLORREF> value;
  } cases[] = {
      {"h0000FF", 0xFF0000u},   {"H0000ff", 0xFF0000u},  {" h0000FF ", 0xFF0000u},
      {"hFF0000", 0x0000FFu},   {"0x0000FF", 0xFF0000u}, {"0xFF", 0xFF0000u},
      {"0x1000000", 0x000000u},  // the top byte is dropped
      {"255", 0x0000FFu},       {"hFF", 0x0000FFu},      {"16777215", 0xFFFFFFu},
      {"", 0u},                 {"Light Grey", 0xC0C0C0u}, {"  LIGHT GREY ", 0xC0C0C0u},
      {"Red", 0x0000FFu},       {"-1", {}},              {"16777216", {}},
      {"h0000FG", {}},          {"Mauve", {}},           {"0x", {}},
  };
  for (const auto& c : cases)
    ExpectRead<COLORREF>(KcSFColor::StringToColor, c.text, c.value, 0xABCDEF);
  COLORREF color = 1;
  // An empty text is no colour name, although StringToColor above reads it as 0.
  EXPECT_FALSE(KcSFColor::ColorNameToColor("", &color));
  EXPECT_TRUE(KcSFColor::IntToColor(0xFFFFFF, &color));
  EXPECT_FALSE(KcSFColor::IntToColor(0x1000000, &color));
  // The refused 0x1000000 has left the value of the call before it.
  EXPECT_EQ(color, 0xFFFFFFu);
}

struct NumberCase {
  const char* text;
  std::optional<double> value;
};

void ExpectNumbers(const NumberCase* begin, const NumberCase* end, const KcDataLocale* locale) {
  for (const NumberCase* c = begin; c != end; ++c) {
    // No table expects -99, so finding it afterwards proves that a refused text wrote nothing.
    double value = -99.0;
    EXPECT_EQ(KcSFFloat::StringToFloat(c->text, &value, locale), c->value.has_value())
        << '"' << c->text << '"';
    EXPECT_DOUBLE_EQ(value, c->value.value_or(-99.0)) << '"' << c->text << '"';
  }
}

TEST(ValueReaders, NumbersInTheUnitedStates) {
  RegionalSettingsFolder folder;
  // Text that is no plain number is tried in other forms: a percentage, a boolean, a colour, an
  // amount of money, a date. Thus h0000FF gives the colour value 16711680 and not 255, and
  // 2001-02-03 its day serial 36925. Thousands separators count only with a currency sign, so
  // 1,234.50 alone is refused, and so are numbers too large for a double.
  const NumberCase cases[] = {
      {"2.5", 2.5},           {" -2.5e3 ", -2500.0}, {"", 0.0},              {"  ", 0.0},
      {"50 %", 0.5},          {"50%", 0.5},          {"%", {}},              {"50 % x", {}},
      {"TRUE", 1.0},          {"false", 0.0},        {"h0000FF", 16711680.0}, {"Red", 255.0},
      {"$1,234.50", 1234.5},  {"1,234.50 DM", 1234.5}, {"1,234.50 fr", 1234.5},
      {"5 \xC2\xA3", 5.0},    {"$.5", 0.5},          {"1,234.50", {}},       {"$5 DM", {}},
      {"EUR 5", {}},          {"12abc", {}},         {"1e999", {}},          {"-1e999", {}},
      {"2,5", {}},            {"2001-02-03", 36925.0},
  };
  ExpectNumbers(std::begin(cases), std::end(cases), nullptr);
}

TEST(ValueReaders, NumbersInGermany) {
  // The folder has to come before the locale, which would otherwise pick up other settings; the
  // assertion below stops the test if that happened.
  RegionalSettingsFolder folder(gpk_test::kGermanSettings);
  LocalDataLocale german;
  ASSERT_EQ(german.locale->GetDecimalSymbol(), ',');
  // Written in the German data locale.
  const NumberCase local[] = {
      {"2,5", 2.5},         {"-1,25e2", -125.0},   {"50,5 %", 0.505},    {"1.234,50 DM", 1234.5},
      {"2.5", {}},          {"1.234,50", {}},      {"wahr", {}},
  };
  ExpectNumbers(std::begin(local), std::end(local), german.locale);
  // Without a data locale numbers keep ".", whatever the regional settings
  // say; amounts of money take the regional symbols.
  const NumberCase english[] = {
      {"2.5", 2.5}, {"2,5", {}}, {"50.5%", 0.505}, {"1.234,50 DM", 1234.5}, {"5 \xE2\x82\xAC", {}},
  };
  ExpectNumbers(std::begin(english), std::end(english), nullptr);
}

TEST(ValueReaders, Percentages) {
  RegionalSettingsFolder folder(gpk_test::kGermanSettings);
  LocalDataLocale german;
  // The percent sign is optional, so a bare 50 is 0.5, unlike in the number reader. Empty text
  // reads as 0 without a data locale but is refused with one.
  const struct {
    const char* text;
    bool withLocale;
    std::optional<double> fraction;
  } cases[] = {
      {"50%", false, 0.5},  {"50", false, 0.5},    {"50 %", false, 0.5},   {" 50 % ", false, 0.5},
      {"12.5%", false, 0.125}, {"", false, 0.0},   {"-20%", false, -0.2},  {"abc", false, {}},
      {"50 x", false, {}},  {"50%%", false, {}},   {"1e999", false, {}},   {"12,5%", true, 0.125},
      {"12,5", true, 0.125}, {"x", true, {}},      {"", true, {}},
  };
  for (const auto& c : cases) {
    double fraction = -99.0;
    EXPECT_EQ(KcSFPercentage::StringToPercentage(c.text, &fraction,
                                                 c.withLocale ? german.locale : nullptr),
              c.fraction.has_value())
        << c.text;
    EXPECT_DOUBLE_EQ(fraction, c.fraction.value_or(-99.0)) << c.text;
  }
}

// The serial of a date and time, with a fraction of a second.
double Serial(int year, int month, int day, int hour, int minute, double seconds) {
  // COleDateTime takes whole seconds, so the rest is added as a part of a day: 30.5 seconds become
  // 30 plus 0.5 / 86400.
  const double whole = std::floor(seconds);
  return COleDateTime(year, month, day, hour, minute, static_cast<int>(whole)).m_dt +
         (seconds - whole) / 86400.0;
}

struct DateCase {
  const char* text;
  std::optional<double> serial;
  // False marks a text the reader accepts although the date it yields has no valid status; its
  // serial is then not compared.
  bool valid = true;
};

void ExpectDates(const DateCase* begin, const DateCase* end, const KcDataLocale* locale) {
  for (const DateCase* c = begin; c != end; ++c) {
    // The serial 1.0 is the marker, and a refused text must leave exactly that.
    COleDateTime date(1.0);
    EXPECT_EQ(KcSFDateTime::StringToDateTime(c->text, &date, locale), c->serial.has_value())
        << '"' << c->text << '"';
    if (!c->serial) {
      EXPECT_EQ(date.m_dt, 1.0) << '"' << c->text << '"';
      continue;
    }
    EXPECT_EQ(date.GetStatus() == COleDateTime::valid, c->valid) << '"' << c->text << '"';
    if (c->valid) {
      // The serial counts days, so 1e-9 is less than a tenth of a millisecond, fine enough for the
      // fractions of a second in the tables.
      EXPECT_NEAR(date.m_dt, *c->serial, 1e-9) << '"' << c->text << '"';
    }
  }
}

class DateReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    SYSTEMTIME now{};
    now.wYear = 2004;
    now.wMonth = 6;
    now.wDay = 15;
    now.wHour = 12;
    // With a fixed clock a test run across midnight cannot get one day for the expected value and
    // another from the reader.
    korvane::SetClock(std::make_shared<korvane::ManualClock>(now, 0));
    // The date is read back through the clock rather than copied from the fields above, so it
    // agrees with what the class reports as the current day.
    const COleDateTime today = COleDateTime::GetCurrentTime();
    m_today = COleDateTime(today.GetYear(), today.GetMonth(), today.GetDay(), 0, 0, 0).m_dt;
  }
  // Takes the manual clock out again, so that later tests do not run in 2004.
  void TearDown() override { korvane::SetClock(nullptr); }

  double Today(int hour, int minute, double seconds = 0) const {
    // The time is a fraction of a day added to midnight: 13:30 is 48600 / 86400 = 0.5625.
    return m_today + (hour * 3600 + minute * 60 + seconds) / 86400.0;
  }

  double m_today = 0;
};

TEST_F(DateReaders, InTheUnitedStates) {
  RegionalSettingsFolder folder;
  // The two date forms differ in strictness. 2/30/2001 is refused, but 2001-02-30 is accepted with
  // an invalid status. After year, month and day, words following the minutes are ignored and a T
  // drops the time altogether, while words following the seconds cause a refusal. An hour above 12
  // cannot take PM, and a year needs two or four digits in the regional form.
  const DateCase cases[] = {
      // A time of today.
      {"13:30", Today(13, 30)},
      {" 1:30 PM", Today(13, 30)},
      {"1:30 pm ", Today(13, 30)},
      {"12:30 PM", Today(12, 30)},
      {"12:30 AM", Today(0, 30)},
      {"9:05:07.25", Today(9, 5, 7.25)},
      {"13:30 PM", {}},
      {"10:75", {}},
      {"10:30 XM", {}},
      {"10:30:60", {}},
      {"13:", {}},
      // Regional dates.
      {"1/2/2001", Serial(2001, 1, 2, 0, 0, 0)},
      {"2/3/01 10:20:30 AM", Serial(2001, 2, 3, 10, 20, 30)},
      {"2/3/2001 10:20:30.5 PM", Serial(2001, 2, 3, 22, 20, 30.5)},
      {"1/2/300", {}},
      {"2/30/2001", {}},
      // Year, month and day.
      {"2001-02-03", Serial(2001, 2, 3, 0, 0, 0)},
      {"2001-02-03 10:20:30.25", Serial(2001, 2, 3, 10, 20, 30.25)},
      {"2001-02-03 10", Serial(2001, 2, 3, 10, 0, 0)},
      {"2001-02-03 10:20 and more", Serial(2001, 2, 3, 10, 20, 0)},
      {"2001-02-03T10:20", Serial(2001, 2, 3, 0, 0, 0)},
      {"2001-02-30", 0.0, false},
      {"2001-02-03 24:00", {}},
      {"2001-02-03 10:20:30 x", {}},
      {"2001-13-03", {}},
      {"0-01-01", {}},
      {"", {}},
      {"yesterday", {}},
  };
  ExpectDates(std::begin(cases), std::end(cases), nullptr);
}

TEST_F(DateReaders, InGermany) {
  RegionalSettingsFolder folder(gpk_test::kGermanSettings);
  LocalDataLocale german;
  // Fractions of a second may follow the comma of the locale, and after a regional date the point
  // works too. The American order with slashes is refused.
  const DateCase cases[] = {
      {"03.02.2001", Serial(2001, 2, 3, 0, 0, 0)},
      {"03.02.2001 22:20:30", Serial(2001, 2, 3, 22, 20, 30)},
      {"03.02.2001 22:20:30.5", Serial(2001, 2, 3, 22, 20, 30.5)},
      {"13:30:15,5", Today(13, 30, 15.5)},
      {"2001-02-03 10:20:30,25", Serial(2001, 2, 3, 10, 20, 30.25)},
      {"2/3/2001", {}},
      {"03.02.300", {}},
  };
  ExpectDates(std::begin(cases), std::end(cases), german.locale);
}

TEST(ValueReaders, Points) {
  // There are two notations, (x,y) with a comma and POINT (x y) with a space, and their separators
  // cannot be swapped. Both brackets and both numbers are required.
  const struct {
    const char* text;
    std::optional<KcWPoint> point;
  } cases[] = {
      {"(1.5,2)", KcWPoint(1.5, 2)},    {"POINT (1.5 2)", KcWPoint(1.5, 2)},
      {" ( 1.5 , -2e1 ) ", KcWPoint(1.5, -20)}, {"point(1 2)", KcWPoint(1, 2)},
      {"(1.5 2)", {}},                  {"POINT (1.5,2)", {}},   {"(1.5,2", {}},
      {"(1.5,2) x", {}},                {"(,2)", {}},            {"(1.5,)", {}},
      {"1.5,2", {}},                    {"POINT", {}},           {"", {}},
      {"(1,5;2)", {}},
  };
  for (const auto& c : cases) {
    KcWPoint point(-9, -9);
    EXPECT_EQ(KcSFVec2::StringToPoint(c.text, &point), c.point.has_value()) << c.text;
    const KcWPoint expected = c.point.value_or(KcWPoint(-9, -9));
    // The coordinates are compared exactly, as the texts stand for numbers a double holds without
    // rounding.
    EXPECT_EQ(point.x, expected.x) << c.text;
    EXPECT_EQ(point.y, expected.y) << c.text;
  }
  const char* text = "(3,4),(5,6)";
  const char* end = nullptr;
  KcWPoint point;
  ASSERT_TRUE(KcSFVec2::ParsePoint(text, &end, &point));
  // Unlike StringToPoint, which refuses trailing text, this call stops behind the first point, 5
  // characters in, so that a list can be read one point at a time.
  EXPECT_EQ(end, text + 5);

  CString written = "kept";
  // A null point empties the string instead of leaving the old text in it.
  KcSFVec2::PointToString(nullptr, written);
  EXPECT_EQ(std::string(written), "");
  const KcWPoint exact(1.5, 2);
  KcSFVec2::PointToString(&exact, written);
  EXPECT_EQ(std::string(written), "(1.5,2)");
}

TEST(ValueReaders, PointsStayEnglishInGermany) {
  RegionalSettingsFolder folder(gpk_test::kGermanSettings);
  KcWPoint point;
  // Points take no locale: a decimal comma could not be told from the comma between the
  // coordinates. Writing must follow the same rule, or the text would not read back.
  EXPECT_TRUE(KcSFVec2::StringToPoint("(1.5,2)", &point));
  EXPECT_EQ(point.x, 1.5);
  CString written;
  KcSFVec2::PointToString(&point, written);
  EXPECT_EQ(std::string(written), "(1.5,2)");
}

}  // namespace
