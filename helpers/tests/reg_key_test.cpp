// The registry key wrapper: 32-bit values read and written, keys deleted.
#include "helpers/reg_key.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/errors.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

constexpr LPCTSTR kKey = "Software\\Tessaro\\Korvane\\Tests";

void SetString(HKEY root, const char* key, const char* name, const std::string& value) {
  HKEY hKey = nullptr;
  ASSERT_EQ(::RegCreateKeyEx(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr), ERROR_SUCCESS);
  ::RegSetValueEx(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>(value.size() + 1));
  ::RegCloseKey(hKey);
}

void SetBinary(HKEY root, const char* key, const char* name, DWORD type, const std::string& bytes) {
  HKEY hKey = nullptr;
  ASSERT_EQ(::RegCreateKeyEx(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr), ERROR_SUCCESS);
  ::RegSetValueEx(hKey, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                  static_cast<DWORD>(bytes.size()));
  ::RegCloseKey(hKey);
}

bool KeyExists(HKEY root, const char* key) {
  HKEY hKey = nullptr;
  if (::RegOpenKeyEx(root, key, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  ::RegCloseKey(hKey);
  return true;
}

TEST(RegKey, ReadsOnlyThirtyTwoBitValues) {
  korvane::test::ScopedTestFolder folder;
  SetString(HKEY_CURRENT_USER, kKey, "Text", "17");
  SetBinary(HKEY_CURRENT_USER, kKey, "Short", REG_BINARY, std::string("\x01\x02", 2));
  SetBinary(HKEY_CURRENT_USER, kKey, "Number", REG_DWORD, std::string("\x2A\x00\x00\x00", 4));
  struct Case {
    const char* key;
    const char* name;
    bool read;
    DWORD value;
  };
  const Case cases[] = {
      {kKey, "Number", true, 42},
      {kKey, "Text", false, 7},     // a REG_SZ is no number
      {kKey, "Short", false, 7},    // nor are binary bytes
      {kKey, "Missing", false, 7},  // a value that is not there
      {"Software\\Tessaro\\Nowhere", "Number", false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KcRegKey key(HKEY_CURRENT_USER, c.key);
    DWORD value = 7;
    EXPECT_EQ(key.QueryValue(c.name, value), c.read);
    EXPECT_EQ(value, c.value);
  }
}

TEST(RegKey, WritingCreatesTheKeyAndDeletingRefusesAKeyWithSubKeys) {
  korvane::test::ScopedTestFolder folder;
  const std::string leaf = std::string(kKey) + "\\Deep\\Leaf";
  {
    KcRegKey key(HKEY_CURRENT_USER, leaf.c_str());
    EXPECT_TRUE(key.SetValue("Count", 3));
    DWORD value = 0;
    EXPECT_TRUE(key.QueryValue("Count", value));
    EXPECT_EQ(value, 3u);
  }
  const std::string deep = std::string(kKey) + "\\Deep";
  EXPECT_NE(KcRegKey(HKEY_CURRENT_USER, deep.c_str()).DeleteKey(), ERROR_SUCCESS);
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, leaf.c_str()));
  EXPECT_EQ(KcRegKey(HKEY_CURRENT_USER, leaf.c_str()).DeleteKey(), ERROR_SUCCESS);
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, leaf.c_str()));
  EXPECT_EQ(KcRegKey(HKEY_CURRENT_USER, deep.c_str()).DeleteKey(), ERROR_SUCCESS);
  EXPECT_NE(KcRegKey(HKEY_CURRENT_USER, deep.c_str()).DeleteKey(), ERROR_SUCCESS);
}

}  // namespace KORVANE_FILE_NAMESPACE
