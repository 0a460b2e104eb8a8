#include "platform/kernel/nls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/kernel/locale_data.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/tests/kernel_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

constexpr LCID kEnglish = 0x0409;
constexpr LCID kGerman = 0x0407;

// Each test has its own settings folder, so its own registry and win.ini.
class RegionalSettings : public ::testing::Test {
 protected:
  void SetInternational(const char* name, const char* value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                             static_cast<DWORD>(std::strlen(value) + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  static std::string Info(LCID locale, LCTYPE type) {
    char buffer[100];
    const int length = GetLocaleInfoA(locale, type, buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length - 1)) : "<failed>";
  }

  korvane::testing::ScopedTestFolder m_folder;
};

TEST_F(RegionalSettings, WithoutUserSettingsTheLocaleIsEnglishUnitedStates) {
  EXPECT_EQ(GetUserDefaultLCID(), kEnglish);
  EXPECT_EQ(GetSystemDefaultLCID(), kEnglish);
  const struct {
    LCTYPE type;
    const char* text;
  } cases[] = {
      {LOCALE_SDECIMAL, "."},          {LOCALE_STHOUSAND, ","},    {LOCALE_SGROUPING, "3;0"},
      {LOCALE_SLIST, ","},             {LOCALE_IMEASURE, "1"},     {LOCALE_SCURRENCY, "$"},
      {LOCALE_ICURRDIGITS, "2"},       {LOCALE_SSHORTDATE, "M/d/yyyy"},
      {LOCALE_SLONGDATE, "dddd, MMMM d, yyyy"},                    {LOCALE_STIMEFORMAT, "h:mm:ss tt"},
      {LOCALE_S1159, "AM"},            {LOCALE_IFIRSTDAYOFWEEK, "6"},
      {LOCALE_SDAYNAME1, "Monday"},    {LOCALE_SABBREVDAYNAME7, "Sun"},
      {LOCALE_SMONTHNAME12, "December"}, {LOCALE_ICALENDARTYPE, "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Info(LOCALE_USER_DEFAULT, c.type), c.text) << c.type;
}

TEST_F(RegionalSettings, UserValuesOverrideTheirLocaleAndTheProfileStandsInForMissingOnes) {
  SetInternational("Locale", "00000407");
  SetInternational("sDecimal", "#");
  ASSERT_TRUE(WriteProfileStringA("intl", "sList", "|"));
  ASSERT_TRUE(WriteProfileStringA("intl", "sDecimal", "~"));  // the registry's value wins

  EXPECT_EQ(GetUserDefaultLCID(), kGerman);
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), "#");
  EXPECT_EQ(Info(kGerman, LOCALE_SDECIMAL), "#");
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SLIST), "|");
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND), ".");
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME3), "März");
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL | LOCALE_NOUSEROVERRIDE), ",");
  // Another locale has its own settings, without the user's.
  EXPECT_EQ(Info(kEnglish, LOCALE_SDECIMAL), ".");
  EXPECT_EQ(Info(kEnglish, LOCALE_SLIST), ",");
}

TEST_F(RegionalSettings, ReportsBuffersUnknownLocalesAndUnreadableSettings) {
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME9, nullptr, 0), 10);
  char small[4];
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME9, small, sizeof small), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetLocaleInfoA(0x040C, LOCALE_SDECIMAL, small, sizeof small), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, 0x7777, small, sizeof small), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  std::ofstream(m_folder.File("HKEY_CURRENT_USER.reg")) << "not a hive\n";
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, small, sizeof small), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BADDB));
}

TEST_F(RegionalSettings, ThreadLocaleIsTheThreadsOwn) {
  EXPECT_EQ(GetThreadLocale(), kEnglish);
  ASSERT_TRUE(SetThreadLocale(kGerman));
  EXPECT_EQ(GetThreadLocale(), kGerman);
  LCID other = 0;
  std::thread([&other] { other = GetThreadLocale(); }).join();
  EXPECT_EQ(other, kEnglish);
  EXPECT_FALSE(SetThreadLocale(0x040C));
  ASSERT_TRUE(SetThreadLocale(kEnglish));
}

// A scope stamps the user's files at its first load and keeps what it read;
// every load after it ends sees the changes made meanwhile, whoever wrote them.
TEST_F(RegionalSettings, AScopeReadsTheSettingsOnceAndLaterLoadsSeeEveryChange) {
  SetInternational("sDecimal", "#");
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), "#");
  {
    korvane::LocaleSettingsScope scope;
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), "#");
    SetInternational("sDecimal", "~");
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), "#");
    {
      korvane::LocaleSettingsScope inner;
      EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), "#");
    }
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), "#");
  }
  {
    korvane::LocaleSettingsScope next;  // stamps the files anew
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), "~");
  }
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), "~");
  ASSERT_TRUE(WriteProfileStringA("intl", "sList", "|"));
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SLIST), "|");
  {
    korvane::LocaleSettingsScope scope;
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SLIST), "|");
  }
  std::ofstream(m_folder.File("HKEY_CURRENT_USER.reg")) << "not a hive\n";
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), "<failed>");
}

std::string Number(LCID locale, const char* value, const NUMBERFMTA* format) {
  char buffer[64];
  const int length = GetNumberFormatA(locale, 0, value, format, buffer, sizeof buffer);
  return length > 0 ? std::string(buffer) : "<failed>";
}

TEST_F(RegionalSettings, NumbersAreRoundedGroupedAndSigned) {
  char dot[] = ".", comma[] = ",";
  const struct {
    const char* value;
    NUMBERFMTA format;
    const char* text;
  } cases[] = {
      {"1234567.891", {2, 1, 3, dot, comma, 1}, "1,234,567.89"},
      {"0.125", {2, 1, 3, dot, comma, 1}, "0.13"},
      {"9.995", {2, 1, 3, dot, comma, 1}, "10.00"},
      {"-0.004", {2, 1, 3, dot, comma, 1}, "0.00"},
      {".5", {1, 0, 3, dot, comma, 1}, ".5"},
      {"0", {0, 0, 3, dot, comma, 1}, "0"},
      {"123456789", {0, 1, 32, dot, comma, 1}, "12,34,56,789"},
      {"123456789", {0, 1, 30, dot, comma, 1}, "123456,789"},
      {"123456789", {0, 1, 0, dot, comma, 1}, "123456789"},
      {"-1.5", {1, 1, 3, dot, comma, 0}, "(1.5)"},
      {"-1.5", {1, 1, 3, dot, comma, 2}, "- 1.5"},
      {"-1.5", {1, 1, 3, dot, comma, 3}, "1.5-"},
      {"-1.5", {1, 1, 3, dot, comma, 4}, "1.5 -"},
      {"-1234.5", {1, 1, 3, comma, dot, 1}, "-1.234,5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Number(kEnglish, c.value, &c.format), c.text) << c.value;
  EXPECT_EQ(Number(LOCALE_USER_DEFAULT, "-1234567.5", nullptr), "-1,234,567.50");
  SetInternational("Locale", "00000407");
  EXPECT_EQ(Number(LOCALE_USER_DEFAULT, "1234.5", nullptr), "1.234,50");
}

TEST_F(RegionalSettings, NumberTextsThatAreNotNumbersAreRefused) {
  for (const char* value : {"", "-", "1e5", "1.2.3", " 1", "+1", "1,5", "0x10"}) {
    char buffer[32];
    EXPECT_EQ(GetNumberFormatA(LOCALE_USER_DEFAULT, 0, value, nullptr, buffer, sizeof buffer), 0) << value;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  char dot[] = ".", comma[] = ",";
  const NUMBERFMTA tooManyDigits{10, 1, 3, dot, comma, 1};
  EXPECT_EQ(Number(kEnglish, "1", &tooManyDigits), "<failed>");
  EXPECT_EQ(GetNumberFormatA(kEnglish, LOCALE_NOUSEROVERRIDE, "1", &tooManyDigits, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  EXPECT_EQ(GetNumberFormatA(kEnglish, 0, "1234", nullptr, nullptr, 0), 9);  // "1,234.00"
}

TEST_F(RegionalSettings, MoneyTakesTheSymbolWhereTheOrderPutsIt) {
  char dot[] = ".", comma[] = ",", dollar[] = "$";
  auto money = [&](const char* value, UINT positive, UINT negative) {
    const CURRENCYFMTA format{2, 1, 3, dot, comma, negative, positive, dollar};
    char buffer[64];
    return GetCurrencyFormatA(kEnglish, 0, value, &format, buffer, sizeof buffer) > 0 ? std::string(buffer)
                                                                                      : "<failed>";
  };
  EXPECT_EQ(money("1234.5", 0, 0), "$1,234.50");
  EXPECT_EQ(money("1234.5", 3, 0), "1,234.50 $");
  const char* negatives[] = {"($1.50)", "-$1.50", "$-1.50", "$1.50-", "(1.50$)", "-1.50$", "1.50-$", "1.50$-",
                             "-1.50 $", "-$ 1.50", "1.50 $-", "$ 1.50-", "$ -1.50", "1.50- $", "($ 1.50)",
                             "(1.50 $)"};
  for (UINT order = 0; order < 16; ++order) EXPECT_EQ(money("-1.5", 0, order), negatives[order]);
  EXPECT_EQ(money("1", 4, 0), "<failed>");

  SetInternational("Locale", "00000407");
  char buffer[64];
  ASSERT_GT(GetCurrencyFormatA(LOCALE_USER_DEFAULT, 0, "-1234.5", nullptr, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "-1.234,50 €");
}

std::string Date(LCID locale, DWORD flags, SYSTEMTIME date, const char* picture) {
  char buffer[100];
  return GetDateFormatA(locale, flags, &date, picture, buffer, sizeof buffer) > 0 ? std::string(buffer)
                                                                                 : "<failed>";
}

std::string Time(LCID locale, DWORD flags, SYSTEMTIME time, const char* picture) {
  char buffer[100];
  return GetTimeFormatA(locale, flags, &time, picture, buffer, sizeof buffer) > 0 ? std::string(buffer)
                                                                                 : "<failed>";
}

const SYSTEMTIME kSample{1998, 12, 0, 30, 23, 33, 43, 0};  // a Wednesday
const SYSTEMTIME kMorning{2005, 5, 0, 3, 0, 7, 9, 0};

TEST_F(RegionalSettings, DatesFollowThePictures) {
  EXPECT_EQ(Date(kEnglish, 0, kSample, nullptr), "12/30/1998");
  EXPECT_EQ(Date(kEnglish, DATE_LONGDATE, kSample, nullptr), "Wednesday, December 30, 1998");
  EXPECT_EQ(Date(kGerman, 0, kSample, nullptr), "30.12.1998");
  EXPECT_EQ(Date(kGerman, DATE_LONGDATE, kSample, nullptr), "Mittwoch, 30. Dezember 1998");
  const struct {
    const char* picture;
    const char* text;
  } pictures[] = {
      {"d dd ddd", "3 03 Tue"},        {"M MM MMM MMMM", "5 05 May May"}, {"y yy yyyy", "5 05 2005"},
      {"'Day' d '' yy'", "Day 3 ' 05"}, {"gg yyyy", "A.D. 2005"},         {"hh:mm", "hh:mm"},
  };
  for (const auto& p : pictures) EXPECT_EQ(Date(kEnglish, 0, kMorning, p.picture), p.text) << p.picture;

  EXPECT_EQ(Date(kEnglish, 0, SYSTEMTIME{1999, 2, 0, 29, 0, 0, 0, 0}, nullptr), "<failed>");
  EXPECT_EQ(Date(kEnglish, 0, SYSTEMTIME{1999, 13, 0, 1, 0, 0, 0, 0}, nullptr), "<failed>");
  EXPECT_EQ(Date(kEnglish, DATE_SHORTDATE, kSample, "d"), "<failed>");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  EXPECT_EQ(Date(kEnglish, DATE_SHORTDATE | DATE_LONGDATE, kSample, nullptr), "<failed>");
}

TEST_F(RegionalSettings, TimesFollowThePicturesAndFlags) {
  EXPECT_EQ(Time(kEnglish, 0, kSample, nullptr), "11:33:43 PM");
  EXPECT_EQ(Time(kEnglish, 0, kMorning, nullptr), "12:07:09 AM");
  EXPECT_EQ(Time(kGerman, 0, kSample, nullptr), "23:33:43");
  EXPECT_EQ(Time(kEnglish, TIME_NOSECONDS, kSample, nullptr), "11:33 PM");
  EXPECT_EQ(Time(kEnglish, TIME_NOMINUTESORSECONDS, kSample, nullptr), "11 PM");
  EXPECT_EQ(Time(kEnglish, TIME_NOTIMEMARKER, kSample, nullptr), "11:33:43");
  EXPECT_EQ(Time(kEnglish, TIME_NOTIMEMARKER, kSample, "tt h:mm"), "11:33");
  EXPECT_EQ(Time(kEnglish, TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER, kSample, nullptr), "23:33:43");
  EXPECT_EQ(Time(kEnglish, 0, kMorning, "H HH h hh m mm s ss t"), "0 00 12 12 7 07 9 09 A");
  EXPECT_EQ(Time(kEnglish, 0, SYSTEMTIME{2000, 1, 0, 1, 24, 0, 0, 0}, nullptr), "<failed>");

  SetInternational("sTimeFormat", "HH'h'mm");
  EXPECT_EQ(Time(LOCALE_USER_DEFAULT, 0, kSample, nullptr), "23h33");
  EXPECT_EQ(Time(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, kSample, nullptr), "11:33:43 PM");
}

}  // namespace
