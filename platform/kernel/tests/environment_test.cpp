/*
 * Checks reading, setting and expanding environment variables, the computer and user names, and
 * the choice of settings folder. The environment belongs to the whole process, so the tests remove
 * or restore what they change. The Windows-style calls differ in whether a returned size counts
 * the closing zero, and the assertions fix this for each call.
 */
#include "platform/kernel/environment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/kernel/errors.h"

namespace KORVANE_FILE_NAMESPACE {

TEST(Environment, GetAndSetVariables) {
  ASSERT_TRUE(SetEnvironmentVariableA("KORVANE_TEST_VALUE", "blue"));
  char buffer[16];
  // Success returns the length without the zero.
  EXPECT_EQ(GetEnvironmentVariableA("KORVANE_TEST_VALUE", buffer, sizeof(buffer)), 4u);
  EXPECT_STREQ(buffer, "blue");
  EXPECT_EQ(GetEnvironmentVariableA("korvane_test_value", buffer, sizeof(buffer)), 4u);  // any case
  // Four bytes cannot hold "blue" and its zero, so the result is the size needed, 5, which
  // includes the zero. A result not below the buffer size thus means failure.
  EXPECT_EQ(GetEnvironmentVariableA("KORVANE_TEST_VALUE", buffer, 4), 5u);  // the size needed
  // A null value removes the variable, which is different from setting it to an empty text.
  ASSERT_TRUE(SetEnvironmentVariableA("KORVANE_TEST_VALUE", nullptr));
  EXPECT_EQ(GetEnvironmentVariableA("KORVANE_TEST_VALUE", buffer, sizeof(buffer)), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
  EXPECT_FALSE(SetEnvironmentVariableA("A=B", "x"));
}

TEST(Environment, ExpandsKnownVariablesAndKeepsTheRest) {
  SetEnvironmentVariableA("KORVANE_TEST_DIR", "/srv/worlds");
  SetEnvironmentVariableA("KORVANE_TEST_EMPTY", "");
  // An unknown name stays with its percent signs, but its closing sign may open the next name: in
  // the last row "%UNKNOWN_ONE" is kept and "%KORVANE_TEST_DIR%" is then expanded.
  const struct {
    const char* source;
    const char* expanded;
  } cases[] = {
      {"%KORVANE_TEST_DIR%/a.kwd", "/srv/worlds/a.kwd"},
      {"%korvane_test_dir%", "/srv/worlds"},
      {"[%KORVANE_TEST_EMPTY%]", "[]"},
      {"%NO_SUCH_VARIABLE_HERE%/x", "%NO_SUCH_VARIABLE_HERE%/x"},
      {"50%", "50%"},
      {"%%", "%%"},
      {"%UNKNOWN_ONE%KORVANE_TEST_DIR%", "%UNKNOWN_ONE/srv/worlds"},
  };
  for (const auto& c : cases) {
    char buffer[128];
    const DWORD needed = ExpandEnvironmentStringsA(c.source, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, c.expanded) << c.source;
    EXPECT_EQ(needed, std::string(c.expanded).size() + 1) << c.source;
  }
  char tiny[4] = "old";
  // "/srv/worlds" has 11 characters, and the zero makes 12.
  EXPECT_EQ(ExpandEnvironmentStringsA("%KORVANE_TEST_DIR%", tiny, sizeof(tiny)), 12u);
  EXPECT_STREQ(tiny, "old");  // nothing copied when it does not fit
  SetEnvironmentVariableA("KORVANE_TEST_DIR", nullptr);
  SetEnvironmentVariableA("KORVANE_TEST_EMPTY", nullptr);
}

TEST(Environment, ComputerAndUserNames) {
  char host[256] = {};
  // The last byte is held back because a name cut short may come without a closing zero.
  gethostname(host, sizeof(host) - 1);
  std::string expected(host);
  // Without a dot, find gives npos and the whole name is kept.
  expected = expected.substr(0, expected.find('.'));

  char name[256];
  // Holds the capacity on the way in and the length on the way out, so it is set again before each
  // use.
  DWORD size = sizeof(name);
  ASSERT_TRUE(GetComputerNameA(name, &size));
  EXPECT_EQ(std::string(name), expected);
  // The computer name's length leaves out the zero on success, yet the size reported on failure
  // includes it.
  EXPECT_EQ(size, expected.size());
  DWORD tooSmall = 1;
  EXPECT_FALSE(GetComputerNameA(name, &tooSmall));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
  EXPECT_EQ(tooSmall, expected.size() + 1);

  size = sizeof(name);
  ASSERT_TRUE(GetUserNameA(name, &size));
  EXPECT_EQ(size, std::string(name).size() + 1);  // counts the zero
  EXPECT_FALSE(std::string(name).empty());
}

// Sets or removes environment variables for a test and puts them back after.
class ScopedVariables {
 public:
  // An empty optional means the variable did not exist before, so it is removed instead of being
  // set to an empty text.
  ~ScopedVariables() {
    for (const auto& [name, value] : m_saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void Set(const char* name, const char* value) {
    // Saved on the first change only; a second Set of the same name would otherwise record the
    // test's own value as the original.
    if (m_saved.find(name) == m_saved.end()) {
      const char* current = std::getenv(name);
      // Copied into a string now, because the pointer from getenv may not survive the setenv
      // below.
      m_saved[name] = current != nullptr ? std::optional<std::string>(current) : std::nullopt;
    }
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> m_saved;
};

TEST(Environment, SettingsFolderFollowsKorvaneHome) {
  ScopedVariables variables;
  // All three are set at once and removed in turn, which shows the order of preference.
  // KORVANE_HOME is used as it stands, while the other two get a subfolder added.
  variables.Set("KORVANE_HOME", "/somewhere/else");
  variables.Set("XDG_CONFIG_HOME", "/config");
  variables.Set("HOME", "/home/someone");
  EXPECT_EQ(korvane::SettingsFolder(), "/somewhere/else");
  variables.Set("KORVANE_HOME", nullptr);
  EXPECT_EQ(korvane::SettingsFolder(), "/config/korvane");
  variables.Set("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(korvane::SettingsFolder(), "/home/someone/.config/korvane");
}

}  // namespace
