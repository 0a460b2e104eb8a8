#include "helpers/locale_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "helpers/dbms_client_environment.h"
#include "helpers/registry.h"
#include "helpers/tests/settings_folder.h"

namespace KORVANE_FILE_NAMESPACE {

constexpr LPCTSTR kInternational = "Control Panel\\International";
constexpr LPCTSTR kClientEnvironment = "Software\\Calvera\\Environment";

class LocaleSettings : public ::testing::Test {
 protected:
  // The cache is the library's: start each test from the user's locale of
  // this test's own registry.
  void Reload() { ASSERT_TRUE(KcLocaleSettingsHolder(LOCALE_USER_DEFAULT).IsInitialized()); }
  void SetUp() override { Reload(); }

  helpers_test::SettingsFolder m_folder;
  KcRegistry m_user{HKEY_CURRENT_USER};
};

std::vector<CString> Names(void (*get)(CStringArray&)) {
  CStringArray names;
  names.Add("stale");
  get(names);
  std::vector<CString> result;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) result.push_back(names[i]);
  return result;
}

TEST_F(LocaleSettings, ServeTheUsersLocale) {
  EXPECT_EQ(GetLocaleLCID(), 0x0409u);
  EXPECT_EQ(GetShortDatePicture(), "M/d/yyyy");
  EXPECT_EQ(GetShortDateTimePicture(), "M/d/yyyyh:mm:ss tt");
  EXPECT_EQ(GetDecimalSeparator(), ".");
  CString picture, separator, am, pm;
  GetTimeInfo(picture, separator, am, pm);
  EXPECT_EQ(picture + "|" + separator + "|" + am + "|" + pm, "h:mm:ss tt|:|AM|PM");
  const NUMBERFMT number = GetLocaleNumberFormat();
  EXPECT_EQ(number.Grouping, 3u);
  EXPECT_STREQ(number.lpThousandSep, ",");
  EXPECT_STREQ(GetLocaleCurrencyFormat().lpCurrencySymbol, "$");
  EXPECT_EQ(GetCalendarType(), CAL_GREGORIAN);
  const std::vector<CString> days = Names(GetDayNamesFromFirstDay);
  ASSERT_EQ(days.size(), 7u);
  EXPECT_EQ(days.front(), "Sunday");  // the week starts on Sunday here
  EXPECT_EQ(days.back(), "Saturday");
  EXPECT_EQ(Names(GetDayNames).front(), "Monday");
  EXPECT_EQ(Names(GetAbbrevMonthNames).size(), 12u);
  EXPECT_EQ(GetDbDate(), "mdy4/");
  EXPECT_EQ(GetDbMoney(), "");
  EXPECT_EQ(GetDbCentury(), "R");

  m_user.SetStringValue(kInternational, "Locale", "00000407");
  m_user.SetStringValue(kInternational, "sDecimal", "#");
  // Nothing changes until the cache is filled again.
  EXPECT_EQ(GetDecimalSeparator(), ".");
  Reload();
  EXPECT_EQ(GetLocaleLCID(), 0x0407u);
  EXPECT_EQ(GetDecimalSeparator(), "#");
  EXPECT_STREQ(GetLocaleCurrencyFormat().lpCurrencySymbol, "€");
  EXPECT_EQ(Names(GetAbbrevDayNamesFromFirstDay).front(), "Mo");
  EXPECT_EQ(Names(GetMonthNames)[2], "März");
}

TEST_F(LocaleSettings, AnotherLocaleServesItsOwnPicturesAndNames) {
  ASSERT_TRUE(SetLocaleLCID(0x0407));
  EXPECT_TRUE(SetLocaleLCID(0x0407));
  EXPECT_EQ(GetShortDatePicture(), "dd.MM.yyyy");
  EXPECT_EQ(GetTimePicture(), "HH:mm:ss");
  EXPECT_EQ(Names(GetDayNamesFromFirstDay).front(), "Montag");
  EXPECT_FALSE(SetLocaleLCID(0x040C));  // no settings for it
  EXPECT_TRUE(SetLocaleLCID(0x0409));
}

TEST_F(LocaleSettings, ClientEnvironmentIsKeptInItsOwnForms) {
  EXPECT_EQ(KcDbmsClientEnvironment::DefaultDbDate(932), "ymd4/");
  EXPECT_EQ(KcDbmsClientEnvironment::DefaultDbDate(950), "ymd4/");
  EXPECT_EQ(KcDbmsClientEnvironment::DefaultDbDate(1252), "mdy4/");
  const struct {
    const char* value;
    const char* rule;
  } centuries[] = {{" p ", "P"}, {"X", "R"}, {"", "R"}, {"future", "FUTURE"}, {"c", "C"}};
  for (const auto& c : centuries) EXPECT_EQ(KcDbmsClientEnvironment::CenturyRule(c.value), c.rule) << c.value;

  m_user.SetStringValue(kClientEnvironment, "DBDATE", "DMY4.");
  m_user.SetStringValue(kClientEnvironment, "DBMONEY", "DM,");
  m_user.SetStringValue(kClientEnvironment, "DBCENTURY", " p ");
  ASSERT_TRUE(ReadDbmsClientEnvironment());
  EXPECT_EQ(GetDbDate(), "dmy4.");
  EXPECT_EQ(GetDbMoney(), "DM,");
  EXPECT_EQ(GetDbCentury(), "P");
}

TEST_F(LocaleSettings, UnreadableSettingsAreReportedAndNothingEnds) {
  std::ofstream(m_folder.File("HKEY_CURRENT_USER.reg")) << "garbage\n";
  EXPECT_FALSE(InitLocaleSettings(true));
  EXPECT_FALSE(ReadDbmsClientEnvironment());
  EXPECT_FALSE(KcLocaleSettingsHolder(0).IsInitialized());
  // The accessors serve what was read before.
  EXPECT_EQ(GetShortDatePicture(), "M/d/yyyy");
}

}  // namespace
