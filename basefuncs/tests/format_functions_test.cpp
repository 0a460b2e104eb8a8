// The data-formatting functions follow the regional settings of the test's
// registry (German and US English) and reload them when the user's locale
// changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "basefuncs/tests/basefuncs_library.h"
#include "helpers/registry.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace basefuncs_test {
namespace KORVANE_FILE_NAMESPACE {

// The key below the current user's root that holds the Locale value.
constexpr LPCTSTR kInternational = "Control Panel\\International";

// Each test has its own registry, local time is UTC and today is 15 June 2026.
class FormatFunctions : public BasefuncsLibrary {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer from getenv. A null m_savedTz records
    // that TZ was not set at all, which differs from an empty value.
    if (tz != nullptr) m_savedTz = std::make_unique<std::string>(tz);
    setenv("TZ", "UTC", 1);
    // Makes the C library read TZ again; changing the variable alone need not affect local time.
    tzset();
    // The fields run year, month, day of week, day, so the 1 is Monday and 15 is the day; the
    // clock stands at 10:00.
    korvane::SetClock(std::make_shared<korvane::ManualClock>(SYSTEMTIME{2026, 6, 1, 15, 10, 0, 0, 0}, 0));
  }
  // Undoes SetUp, so the tests that follow in this process see their own time zone and clock.
  void TearDown() override {
    korvane::SetClock(nullptr);
    if (m_savedTz) {
      setenv("TZ", m_savedTz->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  // Takes the locale id as hexadecimal text. The library is told nothing; the next conversion has
  // to notice the new value.
  void UseLocale(LPCTSTR locale) { m_user.SetStringValue(kInternational, "Locale", locale); }

  static std::u16string Convert(const char* name, std::u16string_view text) {
    KcArgumentList args;
    args.Text(text);
    return TextOf(name, args);
  }
  // first and last choose the range of date parts: 1 to 6 gives the date with the time down to
  // seconds, 1 to 3 the date alone.
  static std::u16string CalveraInterval(std::u16string_view text, int32_t first, int32_t last, bool intervalOnly) {
    KcArgumentList args;
    args.Text(text).Integer(first).Integer(last).Boolean(intervalOnly);
    return TextOf("windatetodbcalveraint", args);
  }

  // Declared before m_user, so it is set up before the key is opened and destroyed after it is
  // closed.
  korvane::test::ScopedTestFolder m_folder;
  KcRegistry m_user{HKEY_CURRENT_USER};
  std::unique_ptr<std::string> m_savedTz;
};

struct Case {
  const char* name;
  const char16_t* in;
  const char16_t* out;
};

TEST_F(FormatFunctions, GermanRegionalSettings) {
  UseLocale("00000407");
  // A text that is no date gives a row of asterisks and still succeeds, since Convert expects
  // error code 0. Parentheses in winnumtodb mean a negative number.
  const Case cases[] = {
      {"dbnumtowin", u"1234.5", u"1.234,5"},
      {"dbnumtowin", u"-0.25", u"-0,25"},
      {"winnumtodb", u"1.234,5", u"1234.5"},
      {"winnumtodb", u"(1.234,5)", u"-1234.5"},
      {"dbmoneytowin", u"1234.50€", u"1.234,50 €"},
      {"winmoneytodb", u"-1.234,50 €", u"-1234.50"},
      {"dbdatetowin", u"2005-05-03 14:07:09", u"03.05.2005 14:07:09"},
      {"windatetodb", u"03.05.2005 14:07:09", u"2005/05/03 14:07:09"},
      {"windatetodb", u"kein Datum", u"**/**/**"},
      {"windatetodboracle", u"30.12.1998 23:33:43", u"30.12.1998  11:33:43 PM"},
      {"windatetodbcalvera", u"30.12.1998", u"12/30/1998"},
      {"windatetodbcalvera", u"Unsinn", u"**/**/**"},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.name, c.in), c.out) << c.name;
  EXPECT_EQ(CalveraInterval(u"30.12.1998 23:33:43", 1, 6, false), u"1998-12-30 23:33:43");
  EXPECT_EQ(CalveraInterval(u"30.12.1998", 1, 3, false), u"1998-12-30");
}

TEST_F(FormatFunctions, UsEnglishRegionalSettings) {
  UseLocale("00000409");
  const Case cases[] = {
      {"dbnumtowin", u"1234.5", u"1,234.5"},
      {"winnumtodb", u"1,234.5", u"1234.5"},
      {"dbmoneytowin", u"1234.50$", u"$1,234.50"},
      {"winmoneytodb", u"($1,234.50)", u"-1234.50"},
      {"dbdatetowin", u"2005-05-03 14:07:09", u"5/3/2005 2:07:09 PM"},
      {"windatetodb", u"5/3/2005 2:07:09 PM", u"2005/05/03 14:07:09"},
      {"windatetodboracle", u"12/30/1998 11:33:43 PM", u"12/30/1998  11:33:43 PM"},
      {"windatetodbcalvera", u"12/30/1998", u"12/30/1998"},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.name, c.in), c.out) << c.name;
}

// The library stays loaded for the whole suite, so settings read once at load would fail here.
// Going back to German shows that a second change is noticed too, and that it also reaches the
// opposite conversion.
TEST_F(FormatFunctions, SettingsReloadWhenTheUsersLocaleChanges) {
  UseLocale("00000407");
  EXPECT_EQ(Convert("dbnumtowin", u"1234.5"), u"1.234,5");
  UseLocale("00000409");
  EXPECT_EQ(Convert("dbnumtowin", u"1234.5"), u"1,234.5");
  UseLocale("00000407");
  EXPECT_EQ(Convert("winnumtodb", u"9.876,5"), u"9876.5");
}

}  // namespace
}  // namespace basefuncs_test
