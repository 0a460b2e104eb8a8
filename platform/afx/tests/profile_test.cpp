// The application's profile in the registry and in its .ini file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/afx/win_app.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/tests/kernel_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

// The raw registry value, or nothing.
bool ReadRegistry(const char* path, const char* name, DWORD* pType, std::string* pData) {
  // Goes past CWinApp to the registry functions, so the tests see the stored type and bytes. False
  // means that the key or the value is absent, or that the value is longer than the 256-byte
  // buffer.
  HKEY hKey = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  BYTE data[256] = {};
  DWORD dwSize = sizeof(data);
  const bool found = ::RegQueryValueExA(hKey, name, nullptr, pType, data, &dwSize) == ERROR_SUCCESS;
  ::RegCloseKey(hKey);
  // The query has set dwSize to the bytes stored. Assigning by that size keeps zeros inside the
  // data and the one that ends a string.
  if (found) pData->assign(reinterpret_cast<const char*>(data), dwSize);
  return found;
}

TEST(Profile, RegistryProfileRoundTripsUnderTheApplicationsKey) {
  // Declared before the app, the folder is destroyed after it.
  korvane::testing::ScopedTestFolder folder;
  CWinApp app("Profiled");
  // Nothing is stored yet, so the default comes back. The return type is unsigned, hence the cast
  // of -1.
  EXPECT_EQ(app.GetProfileInt("Window", "Left", -1), static_cast<UINT>(-1));
  app.SetRegistryKey("Korvane Tests");
  EXPECT_STREQ(app.m_pszRegistryKey, "Korvane Tests");
  EXPECT_STREQ(app.m_pszProfileName, "Profiled");

  EXPECT_TRUE(app.WriteProfileInt("Window", "Left", -12));
  EXPECT_TRUE(app.WriteProfileString("Window", "Title", "Scene \xC3\xA9t\xC3\xA9"));
  // A negative number survives the unsigned return type when it is cast back to int.
  EXPECT_EQ(static_cast<int>(app.GetProfileInt("Window", "Left", 0)), -12);
  EXPECT_EQ(app.GetProfileString("Window", "Title"), CString("Scene \xC3\xA9t\xC3\xA9"));
  EXPECT_EQ(app.GetProfileString("Window", "Missing", "fallback"), CString("fallback"));
  EXPECT_EQ(app.GetProfileString("Window", "Missing"), CString());
  // A value of another type is not read as an integer.
  EXPECT_EQ(app.GetProfileInt("Window", "Title", 7), 7u);

  // Where the class library keeps it, and in which form.
  DWORD dwType = 0;
  std::string data;
  ASSERT_TRUE(ReadRegistry("Software\\Korvane Tests\\Profiled\\Window", "Left", &dwType, &data));
  EXPECT_EQ(dwType, REG_DWORD);
  // -12 is 0xFFFFFFF4 as a DWORD, stored low byte first: F4 FF FF FF.
  EXPECT_EQ(data, std::string("\xF4\xFF\xFF\xFF", 4));
  ASSERT_TRUE(ReadRegistry("Software\\Korvane Tests\\Profiled\\Window", "Title", &dwType, &data));
  EXPECT_EQ(dwType, REG_SZ);
  // Six bytes for "Scene " with its space, two for each accented letter, one for the t and one for
  // the zero make 12. The count must be given, since a string built from the bare literal would
  // stop before that zero.
  EXPECT_EQ(data, std::string("Scene \xC3\xA9t\xC3\xA9\0", 12));  // with its zero

  // A null value removes the entry, a null entry the section.
  EXPECT_TRUE(app.WriteProfileString("Window", "Title", nullptr));
  // Asked of the registry itself, as an entry left behind with empty text would look much the same
  // through GetProfileString.
  EXPECT_FALSE(ReadRegistry("Software\\Korvane Tests\\Profiled\\Window", "Title", &dwType, &data));
  EXPECT_TRUE(app.WriteProfileString("Window", nullptr, nullptr));
  HKEY hKey = nullptr;
  EXPECT_NE(::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Korvane Tests\\Profiled\\Window", 0,
                            KEY_READ, &hKey),
            ERROR_SUCCESS);
}

TEST(Profile, ReadingASectionThatIsNotThereMakesNoKeyAndWritesNothing) {
  korvane::testing::ScopedTestFolder folder;
  CWinApp app("Profiled");
  app.SetRegistryKey("Korvane Tests");
  EXPECT_TRUE(app.WriteProfileInt("Window", "Left", 1));
  // Taken after the write above, so the comparison below covers the two reads alone.
  const unsigned long long written = korvane::RegistryFilesWritten();
  EXPECT_EQ(app.GetProfileString("Recent File List", "File1", "none"), CString("none"));
  EXPECT_EQ(app.GetProfileInt("Recent File List", "Count", 4), 4u);
  EXPECT_EQ(korvane::RegistryFilesWritten(), written);
  HKEY hKey = nullptr;
  // The unchanged counter is not enough by itself: a key could exist without having been written
  // out, so the key is looked for as well.
  EXPECT_NE(::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Korvane Tests\\Profiled\\Recent File List", 0, KEY_READ,
                            &hKey),
            ERROR_SUCCESS);
  // A section that is there reads as before.
  EXPECT_EQ(app.GetProfileInt("Window", "Left", 0), 1u);
}

TEST(Profile, WithoutARegistryKeyTheProfileIsTheProgramsIniFile) {
  korvane::testing::ScopedTestFolder folder;
  // No name and no registry key are given, so the app falls back on the name afx_tests and on an
  // .ini file named after it.
  CWinApp app;
  EXPECT_STREQ(app.m_pszAppName, "afx_tests");
  EXPECT_STREQ(app.m_pszProfileName, "afx_tests.ini");
  EXPECT_TRUE(app.WriteProfileInt("Window", "Left", 12));
  EXPECT_TRUE(app.WriteProfileString("Window", "Title", "Scene"));
  EXPECT_EQ(app.GetProfileInt("Window", "Left", 0), 12u);
  EXPECT_EQ(app.GetProfileString("Window", "Title"), CString("Scene"));

  // The text must come back whole: a read that stopped at its first buffer would return fewer than
  // 700 characters.
  const std::string longText(700, 'x');  // longer than a first read takes
  EXPECT_TRUE(app.WriteProfileString("Window", "Long", longText.c_str()));
  EXPECT_EQ(app.GetProfileString("Window", "Long"), CString(longText.c_str()));

  // Reading the file directly shows that the values went there, which the profile calls alone
  // could not tell. Just the section and one entry are looked for, so the order of the lines
  // doesn't matter.
  std::ifstream file(folder.File("afx_tests.ini"));
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("[Window]"), std::string::npos);
  EXPECT_NE(text.str().find("Left=12"), std::string::npos);
}

}  // namespace
