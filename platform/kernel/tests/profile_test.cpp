#include "platform/kernel/profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/tests/kernel_test_support.h"
#include "platform/kernel/tests/file_text.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::testing::FinishChild;
using korvane::testing::ScopedTestFolder;
using korvane::testing::StartChild;

using korvane::test::ReadText;
using korvane::test::WriteText;

// The texts of a zero-separated list, as the listing forms give them.
std::vector<std::string> ListOf(const char* buffer, DWORD length) {
  std::vector<std::string> items;
  for (DWORD at = 0; at < length; at += static_cast<DWORD>(items.back().size()) + 1) items.emplace_back(buffer + at);
  return items;
}

class ProfileTest : public ::testing::Test {
 protected:
  std::string Get(const char* section, const char* key, const char* fallback = "") {
    char buffer[256];
    const DWORD length = GetPrivateProfileStringA(section, key, fallback, buffer, sizeof(buffer), m_file.c_str());
    return std::string(buffer, length);
  }

  ScopedTestFolder m_folder;
  const std::string m_file = m_folder.File("settings.ini");
};

TEST_F(ProfileTest, ReadsValuesAsWindowsDoes) {
  WriteText(m_file,
            "; settings of the studio\n"
            "[Display]\n"
            "  Width = 1024  \n"
            "Title=\"  padded  \"\n"
            "Single='quoted'\n"
            "Unmatched=\"half\n"
            "Flag\n"
            ";Hidden=1\n"
            "Empty=\n"
            "[display]\n"
            "Width=2048\n"
            "[Empty Section]\n");
  EXPECT_EQ(Get("display", "WIDTH"), "1024");  // any case; the first section of the name
  EXPECT_EQ(Get("Display", "Title"), "  padded  ");
  EXPECT_EQ(Get("Display", "Single"), "quoted");
  EXPECT_EQ(Get("Display", "Unmatched"), "\"half");
  EXPECT_EQ(Get("Display", "Flag", "x"), "");
  EXPECT_EQ(Get("Display", ";Hidden", "none"), "none");
  EXPECT_EQ(Get("Display", "Missing", "fallback  "), "fallback");  // trailing blanks of the default go
  EXPECT_EQ(Get("Nowhere", "Width", nullptr), "");

  char buffer[256];
  DWORD length = GetPrivateProfileStringA("Display", nullptr, "", buffer, sizeof(buffer), m_file.c_str());
  EXPECT_EQ(ListOf(buffer, length), (std::vector<std::string>{"Width", "Title", "Single", "Unmatched", "Flag", "Empty"}));
  length = GetPrivateProfileSectionNamesA(buffer, sizeof(buffer), m_file.c_str());
  EXPECT_EQ(ListOf(buffer, length), (std::vector<std::string>{"Display", "Empty Section"}));
  length = GetPrivateProfileSectionA("DISPLAY", buffer, sizeof(buffer), m_file.c_str());
  EXPECT_EQ(ListOf(buffer, length), (std::vector<std::string>{"Width = 1024", "Title=\"  padded  \"", "Single='quoted'",
                                                              "Unmatched=\"half", "Flag", "Empty="}));
}

TEST_F(ProfileTest, CutsResultsToTheBuffer) {
  WriteText(m_file, "[A]\nKey=abcdef\n[B]\n[C]\n");
  char buffer[8];
  EXPECT_EQ(GetPrivateProfileStringA("A", "Key", "", buffer, 4, m_file.c_str()), 3u);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buffer, 5, m_file.c_str()), 3u);  // size - 2
  EXPECT_EQ(std::string(buffer, 5), std::string("A\0B\0\0", 5));
  EXPECT_EQ(GetPrivateProfileStringA("A", "Key", "", buffer, 0, m_file.c_str()), 0u);
}

TEST_F(ProfileTest, ReadsIntegers) {
  WriteText(m_file, "[N]\nDec=42\nNeg=-7\nHex=0x1F\nLead=12abc\nWord=abc\nEmpty=\nQuoted=\"9\"\nBlank=  15 \n");
  const struct {
    const char* key;
    UINT value;
  } cases[] = {{"Dec", 42},    {"Neg", static_cast<UINT>(-7)}, {"Hex", 31}, {"Lead", 12}, {"Word", 0},
               {"Empty", 99},  {"Quoted", 9},                  {"Blank", 15}, {"Missing", 99}};
  for (const auto& c : cases) EXPECT_EQ(GetPrivateProfileIntA("n", c.key, 99, m_file.c_str()), c.value) << c.key;
}

TEST_F(ProfileTest, WritesKeepEveryOtherLineAsItWas) {
  WriteText(m_file,
            "; kept comment\r\n"
            "[Paths]\r\n"
            "Data = /srv/data\r\n"
            "Old=1\r\n"
            "\r\n"
            "[Other]\r\n"
            "x=y\r\n");
  EXPECT_TRUE(WritePrivateProfileStringA("paths", "DATA", "/var/data", m_file.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("Paths", "Images", "/srv/images", m_file.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("Paths", "old", nullptr, m_file.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("New", "Key", "value", m_file.c_str()));
  EXPECT_EQ(ReadText(m_file),
            "; kept comment\r\n"
            "[Paths]\r\n"
            "Data=/var/data\r\n"
            "Images=/srv/images\r\n"
            "\r\n"
            "[Other]\r\n"
            "x=y\r\n"
            "\r\n"
            "[New]\r\n"
            "Key=value\r\n");
  EXPECT_TRUE(WritePrivateProfileStringA("Other", nullptr, nullptr, m_file.c_str()));
  EXPECT_EQ(Get("Other", "x", "gone"), "gone");
  EXPECT_EQ(Get("Paths", "Images"), "/srv/images");

  const char lines[] = "a=1\0b=2\0";
  EXPECT_TRUE(WritePrivateProfileSectionA("Paths", lines, m_file.c_str()));
  char buffer[64];
  const DWORD length = GetPrivateProfileSectionA("Paths", buffer, sizeof(buffer), m_file.c_str());
  EXPECT_EQ(ListOf(buffer, length), (std::vector<std::string>{"a=1", "b=2"}));
}

TEST_F(ProfileTest, RefusesTextsThatWouldBreakTheFile) {
  EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "v", m_file.c_str()));
  const std::string before = ReadText(m_file);
  EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "line\nInjected=1", m_file.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(WritePrivateProfileStringA("S]", "K", "v", m_file.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA("S", "K\r", "v", m_file.c_str()));
  EXPECT_EQ(ReadText(m_file), before);
}

TEST_F(ProfileTest, BareNamesLiveInTheSettingsFolder) {
  EXPECT_TRUE(WritePrivateProfileStringA("Studio", "Recent", "a.kwd", "korvane.ini"));
  EXPECT_EQ(ReadText(m_folder.File("korvane.ini")), "[Studio]\nRecent=a.kwd\n");
  EXPECT_TRUE(WriteProfileStringA("intl", "sDecimal", ","));
  char buffer[8];
  EXPECT_EQ(GetProfileStringA("INTL", "sdecimal", ".", buffer, sizeof(buffer)), 1u);
  EXPECT_STREQ(buffer, ",");
  EXPECT_EQ(GetProfileIntA("intl", "iDigits", 2), 2u);
  EXPECT_EQ(ReadText(m_folder.File("win.ini")), "[intl]\nsDecimal=,\n");
  // Deleting from a file that does not exist creates nothing.
  EXPECT_TRUE(WritePrivateProfileStringA("A", nullptr, nullptr, "absent.ini"));
  EXPECT_FALSE(std::ifstream(m_folder.File("absent.ini")).good());
}

TEST_F(ProfileTest, TwoProcessesWritingTheSameFileLoseNothing) {
  constexpr int kWriters = 4;
  constexpr int kKeysEach = 20;
  auto writeKeys = [this](int writer) {
    bool written = true;
    for (int n = 0; n < kKeysEach; ++n) {
      const std::string key = "k" + std::to_string(writer) + "-" + std::to_string(n);
      written = written && WritePrivateProfileStringA("Shared", key.c_str(), std::to_string(n).c_str(), m_file.c_str());
    }
    return written;
  };
  std::vector<pid_t> children;
  for (int writer = 1; writer < kWriters; ++writer) children.push_back(StartChild([&, writer] { return writeKeys(writer); }));
  EXPECT_TRUE(writeKeys(0));
  for (pid_t child : children) EXPECT_EQ(FinishChild(child), 0);
  for (int writer = 0; writer < kWriters; ++writer) {
    for (int n = 0; n < kKeysEach; ++n) {
      const std::string key = "k" + std::to_string(writer) + "-" + std::to_string(n);
      EXPECT_EQ(GetPrivateProfileIntA("Shared", key.c_str(), -1, m_file.c_str()), static_cast<UINT>(n)) << key;
    }
  }
}

}  // namespace
