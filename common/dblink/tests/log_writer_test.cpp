/*
 * Checks log entries from the registry settings to the bytes in the file: a test stores the
 * settings, calls LOGINFO, and reads the file back. The fixture fixes the time zone and the clock,
 * so the header line of each entry is a constant that can be compared exactly. The logger keeps
 * the settings it has read until UpdateLoggingSettings is called. The fixture therefore calls it
 * around each test, and a test that changes settings after its first message has to call it as
 * well. The redaction of passwords is checked both through the log and directly on a table of
 * messages.
 */
#include "common/dblink/log_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/dblink/log_redaction.h"
#include "helpers/product_key.h"
#include "helpers/registry.h"
#include "helpers/tests/settings_folder.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/codepage.h"

namespace KORVANE_FILE_NAMESPACE {

// Each test has its own machine settings; local time is UTC, and the clock
// stands at 15 June 2026, 10:00:00.
class Log : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The value is copied before setenv, which may invalidate the pointer from getenv. A null
    // m_savedTz records that TZ was not set, so that TearDown removes it instead of setting it to
    // an empty text.
    if (tz != nullptr) m_savedTz = std::make_unique<std::string>(tz);
    setenv("TZ", "UTC", 1);
    tzset();
    // SYSTEMTIME has the day of the week between month and day, so the 1 is Monday and the 15 is
    // the day.
    korvane::SetClock(std::make_shared<korvane::ManualClock>(SYSTEMTIME{2026, 6, 1, 15, 10, 0, 0, 0}, 0));
    // Makes the logger forget what an earlier test had it read. It reads again at the next
    // message, so a test can still call SetLogging after this.
    UpdateLoggingSettings();
  }
  void TearDown() override {
    korvane::SetClock(nullptr);
    if (m_savedTz) {
      setenv("TZ", m_savedTz->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    UpdateLoggingSettings();
  }

  // Only stores the values. Once a message has been logged, they take effect after the next
  // UpdateLoggingSettings.
  void SetLogging(DWORD logging, const std::string& file) {
    m_machine.SetIntValue(kProductRegistryKey, "Logging", logging);
    m_machine.SetStringValue(kProductRegistryKey, "LoggingFile", file.c_str());
  }

  // The file's bytes, and its text read back from UTF-16LE.
  static std::string Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that does not exist gives an empty string, not an error.
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  static std::string Text(const std::string& path) {
    const std::string bytes = Bytes(path);
    std::u16string units;
    // An odd last byte is left out. The casts to unsigned char prevent sign extension: the low
    // byte 0xFC of ü could otherwise turn the unit 0x00FC into 0xFFFC.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return korvane::Utf16ToUtf8(units);
  }

  // The leading line break separates an entry from the one before, since messages end without a
  // break.
  static constexpr const char* kHeader = "\r\n*** 06/15/26 10:00:00 **********************\r\n";

  helpers_test::SettingsFolder m_folder;
  KcRegistry m_machine{HKEY_LOCAL_MACHINE};
  std::unique_ptr<std::string> m_savedTz;
};

TEST_F(Log, AppendsEachMessageBehindItsHeaderLineAsUtf16) {
  const std::string file = m_folder.File("dblink.log");
  SetLogging(1, file);
  EXPECT_TRUE(LOGINFO("Hi"));
  // The exact bytes: little-endian UTF-16 without a byte-order mark, no line
  // break after the message.
  std::string expected;
  // Adding a zero byte after each character is enough here because the header and the message are
  // pure ASCII: H becomes 48 00.
  for (char c : std::string(kHeader) + "Hi") {
    expected += c;
    expected += '\0';
  }
  EXPECT_EQ(Bytes(file), expected);

  EXPECT_TRUE(LOGINFO("Row %d of %s: %.2f Grüße", 7, "orders", 2.5));
  EXPECT_EQ(Text(file), std::string(kHeader) + "Hi" + kHeader + "Row 7 of orders: 2.50 Grüße");
}

TEST_F(Log, WritesNothingWhenLoggingIsOff) {
  const std::string file = m_folder.File("off.log");
  SetLogging(0, file);
  EXPECT_FALSE(LOGINFO("quiet"));
  EXPECT_FALSE(std::filesystem::exists(file));

  // An empty value counts as no file. A deleted value is different: the name read before then
  // stays in use, as the next test shows.
  SetLogging(1, "");
  UpdateLoggingSettings();
  EXPECT_FALSE(LOGINFO("still quiet"));  // no file named
}

TEST_F(Log, SettingsAreReadAgainOnlyAfterUpdateLoggingSettings) {
  const std::string first = m_folder.File("first.log"), second = m_folder.File("second.log");
  SetLogging(1, first);
  EXPECT_TRUE(LOGINFO("one"));
  SetLogging(1, second);
  // The message still goes to the first file, because the settings were read at "one" and not
  // since.
  EXPECT_TRUE(LOGINFO("two"));
  EXPECT_FALSE(std::filesystem::exists(second));
  UpdateLoggingSettings();
  EXPECT_TRUE(LOGINFO("three"));
  EXPECT_EQ(Text(first), std::string(kHeader) + "one" + kHeader + "two");
  EXPECT_EQ(Text(second), std::string(kHeader) + "three");

  // The file name read before stays when the value goes.
  m_machine.DeleteValue(kProductRegistryKey, "LoggingFile");
  UpdateLoggingSettings();
  EXPECT_TRUE(LOGINFO("four"));
  EXPECT_EQ(Text(second), std::string(kHeader) + "three" + kHeader + "four");

  m_machine.SetIntValue(kProductRegistryKey, "Logging", 0);
  // Logging is already 0 in the registry, but the logger works with the 1 it read before until the
  // update below.
  EXPECT_TRUE(LOGINFO("five"));
  UpdateLoggingSettings();
  EXPECT_FALSE(LOGINFO("six"));
}

TEST_F(Log, MessagesAreCutAtFourThousandNinetySixCharacters) {
  const std::string file = m_folder.File("long.log");
  SetLogging(1, file);
  const std::string exact(4096, 'x');
  EXPECT_TRUE(LOGINFO("%s", exact));
  EXPECT_EQ(Text(file), kHeader + exact);
  // Removed so that the next entry stands alone in the file.
  std::filesystem::remove(file);
  // The limit counts UTF-16 units. The character after the 4095 letters takes two, units 4096 and
  // 4097, so only its first half would fit. It is dropped whole and the message ends at 4095.
  EXPECT_TRUE(LOGINFO("%s", std::string(4095, 'y') + "\xF0\x9D\x84\x9E" + "tail"));
  EXPECT_EQ(Text(file), kHeader + std::string(4095, 'y'));  // a pair of surrogates is not cut in two
}

TEST_F(Log, AFileThatCannotBeWrittenLosesTheEntryOnly) {
  SetLogging(1, m_folder.File("no-such-folder/x.log"));
  // The result tells that logging is on, not that the entry reached the file.
  EXPECT_TRUE(LOGINFO("lost"));
  EXPECT_FALSE(std::filesystem::exists(m_folder.File("no-such-folder")));
}

TEST_F(Log, ThreadsLoggingAtOnceWriteWholeMessages) {
  const std::string file = m_folder.File("threads.log");
  SetLogging(1, file);
  constexpr int kMessages = 100;
  auto writer = [](char letter) {
    // The long run of one letter makes text mixed in from the other thread visible. The order of
    // the entries between the threads is not checked.
    for (int i = 0; i < kMessages; ++i) LOGINFO("%s %d", std::string(200, letter), i);
  };
  std::thread a(writer, 'a'), b(writer, 'b');
  a.join();
  b.join();
  const std::string text = Text(file);
  const std::regex entry("\r\n\\*\\*\\* 06/15/26 10:00:00 \\*{22}\r\n(a{200}|b{200}) (\\d+)");
  int entries = 0;
  size_t covered = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it) {
    // Each match has to begin where the last one ended. A torn or mixed entry would not match and
    // would leave a gap.
    EXPECT_EQ(static_cast<size_t>(it->position()), covered);
    covered += static_cast<size_t>(it->length());
    ++entries;
  }
  EXPECT_EQ(entries, 2 * kMessages);
  // The matches also have to reach the end of the text, so no fragment can follow the last entry.
  EXPECT_EQ(covered, text.size());
}

TEST_F(Log, PasswordsNeverReachTheLog) {
  const std::string file = m_folder.File("secrets.log");
  SetLogging(1, file);
  EXPECT_TRUE(LOGINFO("Connect: %s", "DSN=Sales;UID=ann;PWD=s3cret;APP=Korvane"));
  // A bare password has no key in front of it to recognize it by, so the caller marks it with
  // KcLogSecret.
  EXPECT_TRUE(LOGINFO("Login %s with %s", "ann", KcLogSecret(CString("hunter2"))));
  const std::string text = Text(file);
  EXPECT_EQ(text.find("s3cret"), std::string::npos);
  EXPECT_EQ(text.find("hunter2"), std::string::npos);
  EXPECT_NE(text.find("DSN=Sales;UID=ann;PWD=********;APP=Korvane"), std::string::npos);
  EXPECT_NE(text.find("Login ann with ********"), std::string::npos);
}

TEST(LogRedaction, HidesTheValuesOfPasswordKeys) {
  // The cases fix where a value ends: at the next semicolon, or for a braced value at its closing
  // brace, with }} counting as part of the value. So {a;b}}c} is hidden as one value, and an
  // unclosed brace hides the rest. Keys match as whole names in either letter case, and a key
  // without an equals sign stays as it is.
  const struct {
    const char* message;
    const char* redacted;
  } cases[] = {
      {"DSN=x;PWD=abc;UID=u", "DSN=x;PWD=********;UID=u"},
      {"pwd = abc", "pwd = ********"},
      {"Password=a b c", "Password=********"},
      {"PWD={a;b}}c};UID=u", "PWD=********;UID=u"},
      {"PWD={unclosed", "PWD=********"},
      {"PWD=a;PASSWORD=b;", "PWD=********;PASSWORD=********;"},
      {"XPWD=keep;PWDX=keep;PWD", "XPWD=keep;PWDX=keep;PWD"},
      {"no secrets here", "no secrets here"},
  };
  for (const auto& c : cases) EXPECT_EQ(RedactLogSecrets(c.message), c.redacted) << c.message;
}

TEST_F(Log, ApiInterfaceNameIsReadWhenItIsThere) {
  // The starting text shows whether the call wrote to the variable: a missing value and, below, a
  // number instead of a string both leave it alone.
  CString name = "unchanged";
  GetApiInterfaceName(name);
  EXPECT_EQ(name, "unchanged");
  m_machine.SetIntValue(kProductRegistryKey, "APIInterfaceName", 3);
  GetApiInterfaceName(name);
  EXPECT_EQ(name, "unchanged");
  m_machine.SetStringValue(kProductRegistryKey, "APIInterfaceName", "Transvo");
  GetApiInterfaceName(name);
  EXPECT_EQ(name, "Transvo");
}

}  // namespace
