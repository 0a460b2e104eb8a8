// The registry key wrapper: 32-bit and binary values read and written,
// values enumerated, keys deleted.
#include "helpers/reg_key.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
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
    EXPECT_EQ(key.ReadDword(c.name, value), c.read);
    EXPECT_EQ(value, c.value);
  }
}

TEST(RegKey, WritingCreatesTheKeyAndDeletingRefusesAKeyWithSubKeys) {
  korvane::test::ScopedTestFolder folder;
  const std::string leaf = std::string(kKey) + "\\Deep\\Leaf";
  {
    KcRegKey key(HKEY_CURRENT_USER, leaf.c_str());
    EXPECT_TRUE(key.WriteDword("Count", 3));
    DWORD value = 0;
    EXPECT_TRUE(key.ReadDword("Count", value));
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

TEST(RegKey, EnumeratingStringsCreatesNothingAndLongValuesComeWhole) {
  korvane::test::ScopedTestFolder folder;
  const std::string missing = std::string(kKey) + "\\Missing";
  {
    KcRegKey key(HKEY_CURRENT_USER, missing.c_str());
    DWORD index = 0;
    EXPECT_FALSE(key.EnumStringValue(index).has_value());
    EXPECT_FALSE(key.EnumValueName(index).has_value());
    EXPECT_EQ(key.GetValueCount(), -1);
    EXPECT_EQ(key.GetSubKeyCount(), -1);
  }
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, missing.c_str()));

  const std::string longText(1000, 'L');
  SetString(HKEY_CURRENT_USER, kKey, "File1", "short");
  SetBinary(HKEY_CURRENT_USER, kKey, "Bytes", REG_BINARY, std::string("\x01\x02", 2));
  SetString(HKEY_CURRENT_USER, kKey, "File2", longText);
  SetString(HKEY_CURRENT_USER, (std::string(kKey) + "\\Sub").c_str(), "x", "y");
  KcRegKey key(HKEY_CURRENT_USER, kKey);
  EXPECT_EQ(key.GetValueCount(), 3);
  EXPECT_EQ(key.GetSubKeyCount(), 1);
  // The strings, whole, the binary value passed over; the names of all.
  DWORD index = 0;
  std::map<std::string, std::string> strings;
  CString name;
  while (std::optional<CString> text = key.EnumStringValueWithName(index, name))
    strings[std::string(name)] = std::string(*text);
  EXPECT_EQ(strings, (std::map<std::string, std::string>{{"File1", "short"}, {"File2", longText}}));
  EXPECT_EQ(index, 3u);
  index = 0;
  int count = 0;
  while (key.EnumStringValue(index)) ++count;
  EXPECT_EQ(count, 2);
  std::set<std::string> names;
  index = 0;
  while (std::optional<CString> each = key.EnumValueName(index)) names.insert(std::string(*each));
  EXPECT_EQ(names, (std::set<std::string>{"File1", "Bytes", "File2"}));
}

TEST(RegKey, BinaryValuesAreReadOnlyAsBinaryAndValuesAreDeleted) {
  korvane::test::ScopedTestFolder folder;
  KcRegKey key(HKEY_CURRENT_USER, kKey);
  const BYTE bytes[] = {1, 2, 3, 4};
  ASSERT_TRUE(key.WriteBinary("Layout", bytes, sizeof bytes));
  DWORD number = 9;
  EXPECT_FALSE(key.ReadDword("Layout", number));
  EXPECT_EQ(number, 9u);
  BYTE buffer[8] = {};
  DWORD size = sizeof buffer;
  ASSERT_TRUE(key.ReadBinary("Layout", buffer, size));
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(buffer[3], 4);
  DWORD type = 0;
  EXPECT_TRUE(key.ValueExists("Layout", &type));
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_TRUE(key.DeleteValue("Layout"));
  EXPECT_FALSE(key.ValueExists("Layout"));
}

}  // namespace KORVANE_FILE_NAMESPACE
