/*
 * Checks how KcLocale turns stored regional settings into separators, currency and date formats,
 * and how it rewrites number text with them. The tests build a RegionalSettingsFolder, which
 * points KORVANE_HOME at an empty folder, writes the values passed to it and has KcLocale read its
 * settings again; they then query the shared KcLocale::GetLocale(). The folder must stay in scope
 * during the queries, because its destructor brings back the former home and reads the settings
 * once more. A test that writes a setting after building the folder has to call ReInitialize()
 * itself, unless it reads straight from a registry key.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "gpk/props/regional_settings.h"
#include "gpk/tests/regional_test_settings.h"
#include "platform/kernel/profile.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::RegionalSettingsFolder;

// With no values passed, the folder makes no registry key, so these expectations are the built-in
// defaults. The other tests rely on them for whatever they leave unset.
TEST(RegionalSettings, UnsetSettingsAreThoseOfTheUnitedStates) {
  RegionalSettingsFolder folder;
  const KcLocale* locale = KcLocale::GetLocale();
  EXPECT_EQ(locale->GetDecimalSymbol(), '.');
  EXPECT_EQ(locale->GetDigitGroupingSymbol(), ',');
  EXPECT_EQ(locale->GetListSeparator(), ',');
  EXPECT_EQ(locale->GetDateSeparator(), '/');
  EXPECT_EQ(locale->GetTimeSeparator(), ':');
  EXPECT_EQ(locale->GetPosNegSeparator(), ';');
  EXPECT_EQ(std::string(locale->CurrencySymbol()), "$");
  EXPECT_EQ(std::string(locale->GetMorning()), "AM");
  EXPECT_EQ(std::string(locale->GetEvening()), "PM");
  EXPECT_EQ(std::string(locale->GetExponent()), "E");
  EXPECT_EQ(locale->GetCurrencyDigits(), 2);
  EXPECT_TRUE(locale->IsLeadingZero());
  EXPECT_FALSE(locale->IsMetric());
  EXPECT_EQ(locale->GetCountryCode(), 1);
  EXPECT_EQ(std::string(locale->GetCountryName()), "United States");
  EXPECT_EQ(std::string(locale->GetLanguage()), "enu");
  EXPECT_EQ(locale->GetDateOrder(), KcLocale::MonthDayYear);
  // The keywords of date templates are fixed.
  EXPECT_EQ(std::string(locale->GetMonthFull()), "mmmm");
  EXPECT_EQ(std::string(locale->GetMinute()), "mm");
  EXPECT_EQ(std::string(locale->GetQtrFull()), "qqqq");
  EXPECT_EQ(std::string(locale->GetHour2Digit()), "hh");
}

TEST(RegionalSettings, GermanSettingsComeFromTheRegistry) {
  RegionalSettingsFolder folder(gpk_test::kGermanSettings);
  const KcLocale* locale = KcLocale::GetLocale();
  EXPECT_EQ(locale->GetDecimalSymbol(), ',');
  EXPECT_EQ(locale->GetDigitGroupingSymbol(), '.');
  EXPECT_EQ(locale->GetListSeparator(), ';');
  EXPECT_EQ(locale->GetDateSeparator(), '.');
  EXPECT_EQ(std::string(locale->CurrencySymbol()), "\xE2\x82\xAC");
  // iCurrency "3" puts the symbol after the number with a space between. iNegCurr "8" does the
  // same for negative amounts and keeps the sign in front, which is why the sign does not count as
  // trailing.
  EXPECT_EQ(locale->GetPosCurrencyFormat(), PosCurrSuffixSpace);
  EXPECT_TRUE(locale->IsCurrencySymbolSuffix());
  EXPECT_EQ(locale->GetNegCurrencyFormat(), NegCurrSignNumberSpaceSymbol);
  EXPECT_FALSE(locale->IsNegativeSignTrailing());
  // iMeasure "0" stands for metric, so the flag is the reverse of what the digit suggests.
  EXPECT_TRUE(locale->IsMetric());
  EXPECT_EQ(locale->GetDateOrder(), KcLocale::DayMonthYear);
  // An empty marker keeps the default.
  EXPECT_EQ(std::string(locale->GetMorning()), "AM");
  // Reading the settings never touches the C library's locale.
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

TEST(RegionalSettings, ALocaleAloneGivesItsBuiltInSettings) {
  RegionalSettingsFolder folder(gpk_test::InternationalValues{{"Locale", "00000407"}});
  const KcLocale* locale = KcLocale::GetLocale();
  EXPECT_EQ(locale->GetDecimalSymbol(), ',');
  EXPECT_EQ(locale->GetDigitGroupingSymbol(), '.');
  EXPECT_EQ(locale->GetDateOrder(), KcLocale::DayMonthYear);
}

TEST(RegionalSettings, TheProfileServesWhenTheKeyIsMissing) {
  RegionalSettingsFolder folder;
  ASSERT_TRUE(WriteProfileStringA("intl", "sDecimal", ","));
  ASSERT_TRUE(WriteProfileStringA("intl", "iCurrDigits", "3"));
  // The folder's constructor has already read the settings, so the two profile entries take effect
  // with this second read.
  KcLocale::ReInitialize();
  EXPECT_EQ(KcLocale::GetLocale()->GetDecimalSymbol(), ',');
  EXPECT_EQ(KcLocale::GetLocale()->GetCurrencyDigits(), 3);
}

// A list separator equal to the decimal symbol would make lists of numbers ambiguous. It then
// becomes ',' unless the decimal symbol is itself ',', in which case it becomes ';'. In the last
// case ',' and ':' differ, so ':' is kept.
TEST(RegionalSettings, AListSeparatorEqualToTheDecimalSymbolMoves) {
  struct Case {
    const char* decimal;
    const char* list;
    char expected;
  } cases[] = {{",", ",", ';'}, {";", ";", ','}, {".", ".", ','}, {",", ":", ':'}};
  for (const Case& c : cases) {
    RegionalSettingsFolder folder({{"sDecimal", c.decimal}, {"sList", c.list}});
    EXPECT_EQ(KcLocale::GetLocale()->GetListSeparator(), c.expected) << c.decimal << c.list;
  }
}

// The order comes from where day, month and year stand in the format, whatever separates them and
// however many letters each has. All three are needed: "dd.MM" has no year, so it falls back to
// MonthDayYear although its day comes first.
TEST(RegionalSettings, DateOrderFollowsTheShortDateFormat) {
  struct Case {
    const char* format;
    KcLocale::KeDateOrder order;
  } cases[] = {
      {"M/d/yyyy", KcLocale::MonthDayYear}, {"dd.MM.yyyy", KcLocale::DayMonthYear},
      {"yyyy-MM-dd", KcLocale::YearMonthDay}, {"yyyy/dd/MM", KcLocale::YearDayMonth},
      {"MM yyyy dd", KcLocale::MonthYearDay}, {"dd yyyy MM", KcLocale::DayYearMonth},
      {"dd.MM", KcLocale::MonthDayYear},
  };
  for (const Case& c : cases) {
    RegionalSettingsFolder folder(gpk_test::InternationalValues{{"sShortDate", c.format}});
    EXPECT_EQ(KcLocale::GetLocale()->GetDateOrder(), c.order) << c.format;
  }
}

// Covers texts of one character, longer texts, an empty text, a binary number and a missing value,
// all with a default of 5. A single character that is no digit gives 0, as "x" does, while the
// longer "abc" and the empty text give the default.
TEST(RegionalSettings, IntegerSettingsReadNumbersOfAnyLength) {
  RegionalSettingsFolder folder;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The size of a REG_SZ value counts the closing null, so "49" is stored as three bytes and the
  // empty text as one.
  auto text = [key](const char* name, const char* value) {
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>(std::string(value).size() + 1));
  };
  text("iOne", "2");
  text("iTwo", "49");
  text("iLetter", "x");
  text("iWord", "abc");
  text("iEmpty", "");
  const DWORD number = 7;
  RegSetValueExA(key, "iNumber", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                 sizeof number);
  struct Case {
    const char* name;
    int expected;
  } cases[] = {{"iOne", 2},   {"iTwo", 49}, {"iLetter", 0}, {"iWord", 5},
               {"iEmpty", 5}, {"iNumber", 7}, {"iMissing", 5}};
  for (const Case& c : cases)
    EXPECT_EQ(KcLocale::GetInternationalProfileInt(key, c.name, 5), c.expected) << c.name;
  EXPECT_EQ(std::string(KcLocale::GetInternationalProfileString(key, "iTwo", "d")), "49");
  // The text reader does not convert a REG_DWORD: the value that reads as 7 above gives the
  // default here. A null default comes back as an empty text.
  EXPECT_EQ(std::string(KcLocale::GetInternationalProfileString(key, "iNumber", "d")), "d");
  EXPECT_EQ(std::string(KcLocale::GetInternationalProfileString(key, "iMissing", nullptr)), "");
  RegCloseKey(key);
}

TEST(RegionalSettings, ReInitializeReadsChangedSettings) {
  RegionalSettingsFolder folder;
  EXPECT_EQ(KcLocale::GetLocale()->GetDecimalSymbol(), '.');
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The two bytes are the comma and its closing null.
  RegSetValueExA(key, "sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE*>(","), 2);
  RegCloseKey(key);
  // Kept until read again.
  EXPECT_EQ(KcLocale::GetLocale()->GetDecimalSymbol(), '.');
  EXPECT_TRUE(KcLocale::ReInitialize());
  EXPECT_EQ(KcLocale::GetLocale()->GetDecimalSymbol(), ',');
  CString text = "1234.5";
  KcLocale::GetLocale()->NumberToInternational(text);
  EXPECT_EQ(std::string(text), "1234,5");
}

// Groups of three are counted leftwards from the decimal point, and a sign or leading space is not
// counted as a digit. Leading zeros get no separator among them or right after them: "0001234"
// becomes "0001,234" and "000123" stays as it is. The row of twenty nines exceeds 64 bits, so the
// work has to be done on the text. The call returns true even when nothing changes.
TEST(RegionalSettings, InsertThousandsSeparators) {
  RegionalSettingsFolder folder;
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"1234567.5", "1,234,567.5"}, {"-123", "-123"},       {"-1234", "-1,234"},
      {"0001234", "0001,234"},      {"000123", "000123"},   {"123", "123"},
      {"1000", "1,000"},            {" 12345", " 12,345"},  {"", ""},
      {"99999999999999999999", "99,999,999,999,999,999,999"},
  };
  for (const auto& c : cases) {
    CString text = c.text;
    EXPECT_TRUE(KcLocale::GetLocale()->InsertThousandsSeparators(text));
    EXPECT_EQ(std::string(text), c.expected) << c.text;
  }
}

// The point is replaced by the decimal symbol, and iLzero "1" puts a zero before a bare point,
// after any sign: "-.5" becomes "-0.5". With iLzero "0" and a comma, ".25" becomes ",25". Text
// without a point, such as "1e-5", stays unchanged.
TEST(RegionalSettings, NumberToInternational) {
  struct Case {
    const char* decimal;
    const char* leadingZero;
    const char* text;
    const char* expected;
  } cases[] = {
      {".", "1", ".5", "0.5"},       {".", "1", "-.5", "-0.5"},     {",", "1", "1234.5", "1234,5"},
      {",", "1", ".25", "0,25"},     {",", "0", ".25", ",25"},      {".", "1", "12", "12"},
      {",", "1", "1e-5", "1e-5"},    {".", "1", "5.", "5."},
  };
  for (const Case& c : cases) {
    RegionalSettingsFolder folder({{"sDecimal", c.decimal}, {"iLzero", c.leadingZero}});
    CString text = c.text;
    KcLocale::GetLocale()->NumberToInternational(text);
    EXPECT_EQ(std::string(text), c.expected) << c.text;
  }
}

}  // namespace
