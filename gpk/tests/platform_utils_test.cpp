/*
 * Checks the helpers for rounding, text, paths and messages against fixed inputs and results, then
 * the trace file as it appears on disk. The path tests use the current folder and a scratch
 * folder. The trace test points the process-wide temporary folder at its own scratch folder, lists
 * the trace files before and after, and takes the one that was added as the output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include "datapak/temp_file.h"
#include "gpk/canvas/platform_utils.h"
#include "gpk/canvas/trace_file.h"
#include "helpers/tests/settings_folder.h"
#include "resources/sharedres/resource.h"

namespace KORVANE_FILE_NAMESPACE {

TEST(PlatformUtils, RoundingToIntegers) {
  const struct {
    double value;
    SHORT asShort;
    LONG asLong;
  } cases[] = {
      {2.5, 3, 3},
      {-2.5, -2, -2},
      {-2.6, -3, -3},
      {40000, 32767, 40000},
      {-32768.0, -32768, -32768},
      {-1e12, -32768, -2147483647 - 1},
      {1e12, 32767, 2147483647},
      {2147483646.7, 32767, 2147483647},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DoubleToShort(c.value), c.asShort) << c.value;
    EXPECT_EQ(DoubleToLong(c.value), c.asLong) << c.value;
  }
  EXPECT_TRUE(IsEven(4.0));
  EXPECT_FALSE(IsEven(3.0));
  // A number with a fraction counts as odd, not only the odd integers.
  EXPECT_TRUE(IsOdd(2.5));
  EXPECT_TRUE(IsOdd(-3.0));
  EXPECT_FALSE(IsOdd(-4.0));
}

TEST(PlatformUtils, WhiteSpace) {
  CString text = "  a\tb c\r\nd \n";
  // A modifiable string is changed in place; a const one, as below, is left alone and the result
  // returned. Spaces, tabs and line feeds go, but the carriage return stays.
  RemoveWhiteSpace(text);
  EXPECT_EQ(text, "ab c\rd");
  const CString kept = " x\ty ";
  EXPECT_EQ(RemoveWhiteSpace(kept), "xy");
  EXPECT_EQ(kept, " x\ty ");
}

TEST(PlatformUtils, FileNamePieces) {
  const struct {
    const char* path;
    const char* directory;
    const char* name;
  } cases[] = {
      {"/data/report.txt", "/data/", "report.txt"},
      {"C:\\data\\report.txt", "C:\\data\\", "report.txt"},
      {"report", "", "report"},
      {"/data/", "/data/", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFileDirectory(c.path), c.directory) << c.path;
    // Drive letters are not split off: "C:" stays part of the directory, and the drive is always
    // empty.
    EXPECT_EQ(GetFileDirNoDrive(c.path), c.directory) << c.path;
    EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
    EXPECT_EQ(GetFileDrive(c.path), "") << c.path;
  }
  const char* name = "archive.tar.gz";
  // "archive.tar" has 11 characters, so the result points at the last dot and includes it.
  EXPECT_EQ(FindExtension(name), name + 11);
  EXPECT_EQ(FindExtension("README"), nullptr);
  EXPECT_EQ(FindExtension(nullptr), nullptr);
  EXPECT_TRUE(IsWinNT());
  EXPECT_FALSE(IsWin95or98());
}

TEST(PlatformUtils, FilesAndFolders) {
  CString folder;
  GetCwd(folder);
  EXPECT_EQ(std::string(folder.GetString()), std::filesystem::current_path().string());

  CString relative = "some/file.txt";
  EXPECT_TRUE(FullPath(relative));
  const std::string expected = std::filesystem::current_path().string() + "/some/file.txt";
  EXPECT_EQ(std::string(relative.GetString()), expected);
  EXPECT_EQ(relative.GetLength(), static_cast<int>(expected.size()));

  CString tooLong = CString('a', 400);
  // A path that is too long returns false and leaves the string as it was.
  EXPECT_FALSE(FullPath(tooLong));
  EXPECT_EQ(tooLong.GetLength(), 400);

  helpers_test::SettingsFolder scratch;
  const std::string file = scratch.File("local_file_exist.txt");
  std::ofstream(file) << "x";
  EXPECT_TRUE(LocalFileExist(file.c_str()));
  EXPECT_FALSE(LocalFileExist(scratch.Path().c_str()));
  EXPECT_FALSE(LocalFileExist((file + ".missing").c_str()));
  EXPECT_FALSE(LocalFileExist(nullptr));
}

TEST(PlatformUtils, ThreeArgumentMessage) {
  CString text;
  FormatString3(text, IDS_ERR_FILE_CREATE, "a.txt", "b", "c");
  // The three arguments do not replace a printf-style %s, so this message comes out unchanged.
  EXPECT_EQ(text, "Error: Failed to open or create file '%s'");
}

std::set<std::string> TraceFiles() {
  std::set<std::string> names;
  const std::string folder = KcTempFile::GetInstance()->GetTempFilePath().GetString();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("~kspy", 0) == 0 && entry.path().extension() == ".txt")
      names.insert(entry.path().string());
  }
  return names;
}

TEST(TraceFile, WritesOnlyWhileSwitchedOnIntoOneFile) {
  // The temporary files of this test go to a folder of its own.
  helpers_test::SettingsFolder scratch;
  // Restores the folder even when an ASSERT leaves the test early. Being declared after scratch,
  // it is destroyed first, while the scratch folder still exists.
  struct RestoreTempFolder {
    CString folder = KcTempFile::GetInstance()->GetTempFilePath();
    ~RestoreTempFolder() { KcTempFile::GetInstance()->SetTempFilePath(folder); }
  } restore;
  ASSERT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(scratch.Path().c_str()));
  const std::set<std::string> before = TraceFiles();
  Trace("silent %d\n", 1);
  EXPECT_EQ(TraceFiles(), before);

  SetFileTrace(1);
  Trace("first %d\n", 1);
  Trace("%s", "second\r\n");
  const std::string longText(2000, 'x');
  Trace("%s\n", longText.c_str());
  SetFileTrace(0);
  Trace("after\n");

  std::set<std::string> after = TraceFiles();
  for (const std::string& old : before) after.erase(old);
  ASSERT_EQ(after.size(), 1u);
  std::ifstream in(*after.begin(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A bare line feed is written as CR LF, an existing CR LF is not doubled, and a line of 2000
  // characters is not cut. The calls made while tracing was off leave nothing.
  EXPECT_EQ(text.str(), "first 1\r\nsecond\r\n" + longText + "\r\n");
  EXPECT_EQ(std::filesystem::status(*after.begin()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
