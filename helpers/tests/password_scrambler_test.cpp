#include "helpers/password_scrambler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "helpers/tests/settings_folder.h"
#include "platform/kernel/errors.h"

namespace KORVANE_FILE_NAMESPACE {

class Scrambler : public ::testing::Test {
 protected:
  helpers_test::SettingsFolder m_folder;
};

bool IsLowerHex(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

TEST_F(Scrambler, PasswordsOfEveryLengthAroundTheKeyComeBack) {
  for (int length : {0, 1, 15, 16, 31, 32}) {
    CString password;
    for (int i = 0; i < length; ++i) password += static_cast<char>('A' + i % 26);
    CString text(password);
    ASSERT_TRUE(ScramblePassword(text)) << length;
    EXPECT_EQ(text.Left(6), "TSKS1U");
    EXPECT_EQ(text.GetLength(), 6 + 4 * length);
    EXPECT_TRUE(IsLowerHex(text.Mid(6)));
    CString again(password);
    ScramblePassword(again);
    EXPECT_EQ(again, text) << "the generator restarts at every call";

    CString upper(text.Left(6) + CString(text.Mid(6)).MakeUpper());
    ASSERT_TRUE(UnscramblePassword(upper));
    EXPECT_EQ(upper, password);
    ASSERT_TRUE(UnscramblePassword(text));
    EXPECT_EQ(text, password);
  }
}

TEST_F(Scrambler, KnownTextsOfEveryFormRead) {
  // The texts that every deliverable writes and reads with the built-in key
  // and seed.
  CString text("a");
  ScramblePassword(text);
  EXPECT_EQ(text, "TSKS1U1e5d");
  text = "Tessaro!";
  ScramblePassword(text);
  EXPECT_EQ(text, "TSKS1U2b5d86c98a6c81bb3737d5f5f04607fa");

  const struct {
    const char* scrambled;
    const char* password;
  } cases[] = {
      {"TSKS1U2b5d86c98a6c81bb3737d5f5f04607fa", "Tessaro!"},
      {"TSKS1U1e5df", "a"},                   // a last odd digit is ignored
      {"TSKS1A0c3880bb9c18", "secret"},       // single-byte text
      {"TSKS9A0c3880bb9c18", "secret"},       // the version is not checked
      {"TSKS1U", ""},
      {"\x0c" "8\x80\xbb\x9c\x18", "secret"},  // the legacy form
  };
  for (const auto& c : cases) {
    CString value(c.scrambled);
    ASSERT_TRUE(UnscramblePassword(value)) << c.scrambled;
    EXPECT_EQ(value, c.password) << c.scrambled;
  }
  CString hex("0c3880bb9c18");
  ASSERT_TRUE(UnscramblePasswordOrHex(hex));
  EXPECT_EQ(hex, "secret");
  CString current("TSKS1U1e5d");
  ASSERT_TRUE(UnscramblePasswordOrHex(current));
  EXPECT_EQ(current, "a");
}

TEST_F(Scrambler, OnlyTheExactPrefixMarksTheCurrentForm) {
  CString data, version, charSet;
  EXPECT_TRUE(ParseScrambledPassword("TSKS1Uabcd", data, version, charSet));
  EXPECT_EQ(data, "abcd");
  EXPECT_EQ(version, "1");
  EXPECT_EQ(charSet, "U");
  EXPECT_FALSE(ParseScrambledPassword("tsks1Uabcd", data, version, charSet));
  EXPECT_FALSE(ParseScrambledPassword("TSKS1", data, version, charSet));
  // Such texts are read as the legacy form.
  CString legacy("tsks1U");
  CString expected(legacy);
  ASSERT_TRUE(UnscrambleLegacyPassword(expected));
  ASSERT_TRUE(UnscramblePassword(legacy));
  EXPECT_EQ(legacy, expected);
}

TEST_F(Scrambler, TextsBeyondAnyPasswordAndDamagedTextsAreRefused) {
  CString longest(CString('x', 16383));
  EXPECT_TRUE(ScramblePassword(longest));
  CString tooLong(CString('x', 16384));
  EXPECT_FALSE(ScramblePassword(tooLong));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(tooLong, CString('x', 16384));

  for (const char* damaged : {"TSKS1Uzz", "TSKS1U1e5-", "TSKS1U 1e5d"}) {
    CString text(damaged);
    EXPECT_FALSE(UnscramblePassword(text)) << damaged;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(text, damaged);
  }
  CString hugeData("TSKS1U" + CString('0', 2 * 32768));
  EXPECT_FALSE(UnscramblePassword(hugeData));
}

TEST_F(Scrambler, TextBeyondOneByteCharactersComesBack) {
  for (const char* password : {"Grüße €", "\xF0\x9D\x84\x9E clef"}) {
    CString text(password);
    ASSERT_TRUE(ScramblePassword(text));
    ASSERT_TRUE(UnscramblePassword(text));
    EXPECT_EQ(text, password);
  }
}

TEST_F(Scrambler, KeyAndSeedAreMachineWideSettings) {
  const KcRegistry machine(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(machine.SetStringValue(kProductRegistryKey, "PasswordScrambleKey", "0123456789abcdefghijklmnopqrstu"));
  ASSERT_TRUE(machine.SetIntValue(kProductRegistryKey, "PasswordScrambleSeed", 7));
  CString text("a");
  ASSERT_TRUE(ScramblePassword(text));
  EXPECT_EQ(text, "TSKS1U6c3f");
  ASSERT_TRUE(UnscramblePassword(text));
  EXPECT_EQ(text, "a");

  // A key of another length cannot be used: an error, not a different text.
  ASSERT_TRUE(machine.SetStringValue(kProductRegistryKey, "PasswordScrambleKey", "short"));
  text = "a";
  EXPECT_FALSE(ScramblePassword(text));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_EQ(text, "a");
  ASSERT_TRUE(machine.SetIntValue(kProductRegistryKey, "PasswordScrambleKey", 1));
  EXPECT_FALSE(ScramblePassword(text));

  // A machine hive that cannot be read: the caller is told.
  std::ofstream(m_folder.File("HKEY_LOCAL_MACHINE.reg")) << "garbage\n";
  text = "TSKS1U1e5d";
  EXPECT_FALSE(UnscramblePassword(text));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BADDB));
  EXPECT_EQ(text, "TSKS1U1e5d");
}

}  // namespace
