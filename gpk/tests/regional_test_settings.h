// A settings folder of the test's own, with the regional settings a test
// asks for: KORVANE_HOME points at a fresh folder while the test runs, its
// "Control Panel\International" values are written there, and Gpk's regional
// settings are read again on entry and on exit. The temporary folder stays
// the test program's: the process keeps the one it first used.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gpk/props/regional_settings.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/tests/international_settings.h"

namespace gpk_test {

using InternationalValues = korvane::test::InternationalValues;

// German settings as a user in Germany has them.
inline const InternationalValues kGermanSettings = {
    {"Locale", "00000407"}, {"sDecimal", ","},          {"sThousand", "."},
    {"sList", ";"},         {"sDate", "."},             {"sTime", ":"},
    {"sShortDate", "dd.MM.yyyy"}, {"sTimeFormat", "HH:mm:ss"}, {"s1159", ""},
    {"s2359", ""},          {"sCurrency", "\xE2\x82\xAC"}, {"iCurrency", "3"},
    {"iNegCurr", "8"},      {"iMeasure", "0"},
};

class RegionalSettingsFolder {
 public:
  explicit RegionalSettingsFolder(const InternationalValues& values = {}) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const char* base = std::getenv("KORVANE_HOME");
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + "." +
                       std::to_string(getpid());
    for (char& c : name)
      if (c == '/') c = '_';
    m_path = std::string(base != nullptr ? base : "/tmp") + "/" + name;
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
    Save("KORVANE_HOME", m_home);
    setenv("KORVANE_HOME", m_path.c_str(), 1);
    Set(values);
  }
  ~RegionalSettingsFolder() {
    Restore("KORVANE_HOME", m_home);
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
    KcLocale::ReInitialize();
  }
  RegionalSettingsFolder(const RegionalSettingsFolder&) = delete;
  RegionalSettingsFolder& operator=(const RegionalSettingsFolder&) = delete;

  // Writes the values as texts and reads Gpk's regional settings again.
  // Without values the key is not made.
  void Set(const InternationalValues& values) {
    if (values.empty()) {
      KcLocale::ReInitialize();
      return;
    }
    korvane::test::WriteInternationalValues(values);
    KcLocale::ReInitialize();
  }

  const std::string& Path() const { return m_path; }

 private:
  struct Saved {
    bool had = false;
    std::string value;
  };
  static void Save(const char* name, Saved& saved) {
    const char* value = std::getenv(name);
    saved.had = value != nullptr;
    if (saved.had) saved.value = value;
  }
  static void Restore(const char* name, const Saved& saved) {
    if (saved.had)
      setenv(name, saved.value.c_str(), 1);
    else
      unsetenv(name);
  }

  std::string m_path;
  Saved m_home;
};

}  // namespace gpk_test
