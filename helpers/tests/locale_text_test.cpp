#include "helpers/locale_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "helpers/locale_settings.h"
#include "helpers/registry.h"
#include "helpers/tests/settings_folder.h"
#include "platform/kernel/clock.h"

namespace KORVANE_FILE_NAMESPACE {

constexpr LPCTSTR kInternationalKey = "Control Panel\\International";
constexpr LPCTSTR kClientEnvironmentKey = "Software\\Calvera\\Environment";

// Each test has its own registry, local time is UTC and today is
// 15 June 2026, 10:00.
class RegionalText : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    if (tz != nullptr) m_savedTz = std::make_unique<std::string>(tz);
    setenv("TZ", "UTC", 1);
    tzset();
    korvane::SetClock(std::make_shared<korvane::ManualClock>(SYSTEMTIME{2026, 6, 1, 15, 10, 0, 0, 0}, 0));
    Reload();
  }
  void TearDown() override {
    korvane::SetClock(nullptr);
    if (m_savedTz) {
      setenv("TZ", m_savedTz->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  void Reload() { ASSERT_TRUE(KcLocaleSettingsHolder(LOCALE_USER_DEFAULT).IsInitialized()); }
  void UseGerman() {
    m_user.SetStringValue(kInternationalKey, "Locale", "00000407");
    Reload();
  }
  void SetInternational(LPCTSTR name, LPCTSTR value) {
    m_user.SetStringValue(kInternationalKey, name, value);
    Reload();
  }
  void SetClient(LPCTSTR name, LPCTSTR value) {
    m_user.SetStringValue(kClientEnvironmentKey, name, value);
    Reload();
  }

  helpers_test::SettingsFolder m_folder;
  KcRegistry m_user{HKEY_CURRENT_USER};
  std::unique_ptr<std::string> m_savedTz;
};

struct TextCase {
  const char* in;
  const char* out;
};

TEST_F(RegionalText, GermanNumbersAndMoneyLocaliseAndDelocalise) {
  UseGerman();
  const TextCase localised[] = {
      {"1234.5", "1.234,5"},         {"-1234.5", "-1.234,5"}, {"0.25", "0,25"},      {"1234", "1.234"},
      {"1.5E+3", "1.500,000000"},    {"1E+3", "1.000,000000"}, {"abc", "abc"},        {"12 34", "12 34"},
      {"1234.50€", "1.234,50 €"},
  };
  for (const TextCase& c : localised) EXPECT_EQ(LocalizeNumberText(c.in), c.out) << c.in;

  const TextCase delocalised[] = {
      {"1.234,5", "1234.5"},       {"1.234,50-", "-1234.50"},   {"(1.234,5)", "-1234.5"},
      {"-7", "-7"},                {"1.234,50 €", "1234.50"},   {"-1.234,50 €", "-1234.50"},
      {"€ 12,5", "12.5"},
  };
  for (const TextCase& c : delocalised) EXPECT_EQ(DelocalizeNumberText(c.in), c.out) << c.in;
  EXPECT_EQ(DelocalizeNumberText(LocalizeNumberText("1234.5")), "1234.5");

  EXPECT_EQ(LocalizeMoneyText("1234.5"), "1.234,5");  // a number without a symbol
  EXPECT_EQ(LocalizeMoneyText("€1234.50"), "1.234,50 €");
  EXPECT_EQ(LocalizeMoneyText("-1234.50 €"), "-1.234,50 €");
  EXPECT_EQ(DelocalizeMoneyText("1.234,50 € extra"), "1234.50");
}

TEST_F(RegionalText, EnglishNumbersAndMoney) {
  EXPECT_EQ(LocalizeNumberText("1234567.125"), "1,234,567.125");
  EXPECT_EQ(DelocalizeNumberText("(1,234.50)"), "-1234.50");
  EXPECT_EQ(DelocalizeNumberText("1,234.50-"), "-1234.50");
  EXPECT_EQ(DelocalizeNumberText("$1,234.50"), "1234.50");
  EXPECT_EQ(LocalizeMoneyText("$1234.5"), "$1,234.5");
  EXPECT_EQ(LocalizeMoneyText("-$1234.50"), "($1,234.50)");
}

TEST_F(RegionalText, ClientMoneyFormIsReadAsMoney) {
  UseGerman();
  EXPECT_EQ(LocalizeMoneyText("DM1234,50"), "DM1234,50");  // not money without DBMONEY
  SetClient("DBMONEY", "DM,");
  EXPECT_EQ(LocalizeMoneyText("DM1234,50"), "1.234,50 €");
  EXPECT_EQ(LocalizeMoneyText("-DM12,5"), "-12,5 €");
  SetClient("DBMONEY", ".EUR");
  EXPECT_EQ(LocalizeMoneyText("12.25EUR"), "12,25 €");
}

TEST_F(RegionalText, DatabaseDatesLocaliseInGermanAndEnglish) {
  UseGerman();
  const struct {
    const char* in;
    int first, last;
    BOOL keepForm;
    const char* out;
  } cases[] = {
      {"2005-05-03 00:00:00", 0, 0, FALSE, "03.05.2005"},
      {"2005-05-03 14:07:09", 0, 0, FALSE, "03.05.2005 14:07:09"},
      {"2005-05-03", 1, 3, FALSE, "03.05.2005"},
      {"2005-05-03 14:07:09.123", 1, 9, FALSE, "03.05.2005 14:07:09.123"},
      {"2005-05-03 14:07:09.000", 1, 9, FALSE, "03.05.2005 14:07:09"},
      {"2005-05-03 14:07:09", 1, 6, TRUE, "2005-05-03 14:07:09"},
      {"2005-05-03", 2, 3, FALSE, "05-03"},
      {"2005-05-03 14:07:09", 5, 6, FALSE, "07:09"},
      {"1500-05-03 00:00:00", 0, 0, FALSE, "03.05.1500"},
      {"2005-05-0", 0, 0, FALSE, "2005-05-0"},
      {"2005/05/03 14:07:09", 0, 0, FALSE, "2005/05/03 14:07:09"},
      {"2005-02-30 00:00:00", 0, 0, FALSE, "2005-02-30 00:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocalizeDateTimeText(c.in, c.first, c.last, c.keepForm), c.out) << c.in << " " << c.first;
  }
  m_user.SetStringValue(kInternationalKey, "Locale", "00000409");
  Reload();
  EXPECT_EQ(LocalizeDateTimeText("2005-05-03 14:07:09"), "5/3/2005 2:07:09 PM");
  EXPECT_EQ(LocalizeDateTimeText("1500-05-03 00:00:00"), "5/3/1500");
}

TEST_F(RegionalText, EarlyYearsTakeTheirPlaceInTheRegionalDate) {
  UseGerman();
  CString text;
  ASSERT_TRUE(FormatLocalDateTime(5, 5, 3, -1, -1, -1, TRUE, FALSE, text));
  EXPECT_EQ(text, "03.05.05");
  ASSERT_TRUE(FormatLocalDateTime(-1, -1, -1, 14, 7, -1, TRUE, TRUE, text));
  EXPECT_EQ(text, "30.12.1899 14:07:00");
  SetInternational("sShortDate", "dd.MM.yy");
  ASSERT_TRUE(FormatLocalDateTime(1517, 10, 31, -1, -1, -1, TRUE, FALSE, text));
  EXPECT_EQ(text, "31.10.17");
  EXPECT_FALSE(FormatLocalDateTime(2005, 2, 30, -1, -1, -1, TRUE, FALSE, text));
  EXPECT_FALSE(FormatLocalDateTime(2005, 2, 3, 1, 1, 1, FALSE, FALSE, text));
}

TEST_F(RegionalText, TypedDatesDelocalise) {
  UseGerman();
  const TextCase german[] = {
      {"30.12.1998 23:33:43", "1998/12/30 23:33:43"},
      {"30. Dezember 1998", "1998/12/30 0:00:00"},
      {"Mittwoch, 30.12.1998", "1998/12/30 0:00:00"},
      {"14:07", "2026/06/15 14:07:00"},  // a time alone falls on today
      {"gibberish", "**/**/**"},
  };
  for (const TextCase& c : german) EXPECT_EQ(DelocalizeDateTimeText(c.in), c.out) << c.in;
  EXPECT_EQ(DelocalizeOracleDateTimeText("30.12.1998 23:33:43"), "30.12.1998  11:33:43 PM");
  EXPECT_EQ(DelocalizeOracleDateTimeText("30.12.1998 09:00"), "30.12.1998  9:00:00 AM");

  m_user.SetStringValue(kInternationalKey, "Locale", "00000409");
  Reload();
  EXPECT_EQ(DelocalizeDateTimeText("Wednesday, December 30, 1998"), "1998/12/30 0:00:00");
  EXPECT_EQ(DelocalizeDateTimeText("Wed 12/30/1998 2:07 PM"), "1998/12/30 14:07:00");
  EXPECT_EQ(DelocalizeOracleDateTimeText("12/30/1998 11:33:43 PM"), "12/30/1998  11:33:43 PM");
}

// As the 3D charts read a row's dates: into a fresh value, false and the
// value untouched for a text that is no date.
TEST_F(RegionalText, ChartDatesReadInTheRegionalForms) {
  const struct {
    const char* text;
    bool read;
    double date;
  } english[] = {{"1/1/2000", true, 36526}, {"1/1/2000 12:00", true, 36526.5}, {"x", false, 0}};
  for (const auto& c : english) {
    COleDateTime value;
    EXPECT_EQ(ParseLocalDateTime(value, c.text), c.read) << c.text;
    EXPECT_EQ(static_cast<DATE>(value), c.date) << c.text;
  }
  UseGerman();
  COleDateTime german;
  EXPECT_TRUE(ParseLocalDateTime(german, "1.1.2000"));
  EXPECT_EQ(static_cast<DATE>(german), 36526);
}

// Each reading takes the settings as they stand: a date order changed since
// the last one (the helpers' own settings not read again) is followed.
TEST_F(RegionalText, ChartDatesFollowSettingsChangedBetweenReadings) {
  COleDateTime value;
  ASSERT_TRUE(ParseLocalDateTime(value, "3/4/2005"));
  EXPECT_EQ(value.GetMonth(), 3);
  m_user.SetStringValue(kInternationalKey, "sShortDate", "d/M/yyyy");
  ASSERT_TRUE(ParseLocalDateTime(value, "3/4/2005"));
  EXPECT_EQ(value.GetMonth(), 4);
  m_user.SetStringValue(kInternationalKey, "sShortDate", "M/d/yyyy");
  ASSERT_TRUE(ParseLocalDateTime(value, "3/4/2005"));
  EXPECT_EQ(value.GetMonth(), 3);
}

TEST_F(RegionalText, CalveraDatesFollowTheClientDateForm) {
  UseGerman();
  const TextCase byDefault[] = {
      {"30.12.1998", "12/30/1998"}, {"30.12.98", "12/30/98"}, {"19981230", "19981230"}, {"xx", "**/**/**"},
      {"30.12", "12/30/26"},
  };
  for (const TextCase& c : byDefault) EXPECT_EQ(DelocalizeCalveraDateText(c.in), c.out) << c.in;
  SetClient("DBDATE", "DMY4.");
  EXPECT_EQ(DelocalizeCalveraDateText("30.12.1998"), "30.12.1998");
  SetClient("DBDATE", "Y4MD-");
  EXPECT_EQ(DelocalizeCalveraDateText("30.12.1998"), "1998-12-30");
  SetClient("DBDATE", "ymd0");
  EXPECT_EQ(DelocalizeCalveraDateText("30.12.98"), "981230");
}

TEST_F(RegionalText, CalveraDateTimesFollowTheQualifier) {
  UseGerman();
  const struct {
    const char* in;
    int first, last;
    BOOL plain;
    const char* out;
  } cases[] = {
      {"30.12.1998 23:33:43", 1, 6, FALSE, "1998-12-30 23:33:43"},
      {"30.12.1998 23:33:43.12345", 1, 9, FALSE, "1998-12-30 23:33:43.123"},
      {"30.12.1998 23:33:43", 1, 9, FALSE, "1998-12-30 23:33:43.000"},
      {"30.12.98", 0, 0, FALSE, "98-12-30"},
      {"23:33:43", 4, 6, FALSE, "23:33:43"},
      {"98-12-30 23:33:43", 1, 6, TRUE, "98-12-30 23:33:43"},
      {"0098-12", 1, 2, FALSE, "1998-12"},
      {"98", 1, 1, FALSE, "98"},
      {"12-30", 2, 3, FALSE, "12-30"},
      {"33:43", 5, 6, FALSE, "33:43"},
      {"456", 9, 9, FALSE, ".456"},
      {"no date", 1, 3, FALSE, "**/**/**"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DelocalizeCalveraDateTimeText(c.in, c.first, c.last, c.plain), c.out) << c.in << " " << c.first;
  }
}

TEST_F(RegionalText, TwoDigitYearsFollowTheClientCentury) {
  const struct {
    const char* century;
    const char* in;
    const char* out;
  } cases[] = {
      {"R", "29", "2029"}, {"R", "30", "1930"}, {"R", "1998", "1998"}, {"P", "29", "1929"}, {"P", "26", "2026"},
      {"F", "25", "2125"}, {"F", "27", "2027"}, {"C", "80", "1980"},   {"C", "70", "2070"},
  };
  for (const auto& c : cases) {
    SetClient("DBCENTURY", c.century);
    CString year(c.in);
    ExpandTwoDigitYear(year);
    EXPECT_EQ(year, c.out) << c.century << " " << c.in;
  }
}

TEST_F(RegionalText, EraCalendarsConvertYears) {
  SetInternational("iCalendarType", "3");
  EXPECT_TRUE(IsEraCalendar());
  const struct {
    int year, direction, result;
  } japanese[] = {{1998, 1, 10}, {1868, 1, 1}, {1911, 1, 44}, {1912, 1, 1}, {1926, 1, 1}, {1989, 1, 1},
                  {1867, 1, 1867}, {10, 0, 1998}, {1500, 0, 1500}, {2005, 0, 1993}};
  for (const auto& c : japanese) {
    SHORT year = static_cast<SHORT>(c.year);
    ConvertEraYear(year, c.direction);
    EXPECT_EQ(year, c.result) << c.year << " " << c.direction;
  }
  CString year("10");
  ExpandTwoDigitYear(year);
  EXPECT_EQ(year, "1998");

  SetInternational("iCalendarType", "4");
  SHORT taiwan = 2005;
  ConvertEraYear(taiwan, 1);
  EXPECT_EQ(taiwan, 94);
  ConvertEraYear(taiwan, 0);
  EXPECT_EQ(taiwan, 2005);

  SetInternational("iCalendarType", "1");
  EXPECT_FALSE(IsEraCalendar());
  SHORT gregorian = 1998;
  ConvertEraYear(gregorian, 1);
  EXPECT_EQ(gregorian, 1998);
}

TEST_F(RegionalText, PicturesAreFoundFromTheSampleMoment) {
  EXPECT_EQ(GetLocaleDateTimePicture(), "%m/%d/%Y %#I:%M:%S");
  EXPECT_EQ(GetLocaleTimePicture(), "%#I:%M:%S");
  UseGerman();
  SetInternational("sShortDate", "dd.MM.yy");
  const TextCase pictures[] = {
      {"2", "%d.%m.%Y %#H:%M:%S"},        {"3", "%d.%m.%y "},   {"4", "dd.mm.yyyy "},
      {"5", "dd.mm.yyyy  HH:MI:SS AM"},   {"6", "%d.%m.%Y  %#I:%M:%S %p"}, {"0", "%d.%m.%y "},
      {"7", "%d.%m.%Y "},
  };
  for (const TextCase& c : pictures) EXPECT_EQ(BuildLocalePicture(std::atoi(c.in)), c.out) << c.in;
  SetInternational("sShortDate", "ddd dd.MMM.yyyy");
  EXPECT_EQ(GetLocaleDatePicture(), "%d.%m.%Y ");
}

TEST_F(RegionalText, CurrentDateAndTimeAreRegional) {
  UseGerman();
  EXPECT_EQ(FormatCurrentDateTime(1), "15.06.2026");
  EXPECT_EQ(FormatCurrentDateTime(2), "10:00:00");
  EXPECT_EQ(FormatCurrentDateTime(3), "15.06.2026 10:00:00");
  EXPECT_EQ(FormatCurrentDateTime(4), "--");
}

TEST_F(RegionalText, AnotherLocaleSetByTheCallerChangesEveryConversion) {
  ASSERT_TRUE(SetLocaleLCID(0x0407));
  EXPECT_EQ(LocalizeNumberText("1234.5"), "1.234,5");
  EXPECT_EQ(LocalizeDateTimeText("2005-05-03 14:07:09"), "03.05.2005 14:07:09");
  EXPECT_EQ(DelocalizeDateTimeText("3. Mai 2005"), "2005/05/03 0:00:00");
  ASSERT_TRUE(SetLocaleLCID(0x0409));
  EXPECT_EQ(LocalizeNumberText("1234.5"), "1,234.5");
}

TEST_F(RegionalText, DayNamesAndFragmentsAreStripped) {
  const TextCase fragments[] = {
      {" (x ", "x"}, {"x)", "x"}, {", 12/30/1998", "12/30/1998"}, {"12/30/1998/", "12/30/1998"}, {" ,/ ", ""},
  };
  for (const TextCase& c : fragments) EXPECT_EQ(TrimDateFragment(c.in), c.out) << c.in;
  CString text("Wednesday, December 30, 1998");
  EXPECT_TRUE(StripDayName(text));
  EXPECT_EQ(text, "December 30, 1998");
  text = "(wed) 12/30/1998";
  EXPECT_TRUE(StripDayName(text));
  EXPECT_EQ(text, " 12/30/1998");  // a bracket goes alone
  text = "12/30/1998";
  EXPECT_FALSE(StripDayName(text));
}

}  // namespace
