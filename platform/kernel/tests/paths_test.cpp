#include "platform/kernel/paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel/tests/kernel_test_support.h"

namespace KORVANE_FILE_NAMESPACE {

std::string Applied(const char* path, void (*operation)(LPSTR)) {
  char buffer[MAX_PATH];
  std::strcpy(buffer, path);
  operation(buffer);
  return buffer;
}

TEST(ShellPaths, FindTheFileNameAndTheExtension) {
  const struct {
    const char* path;
    const char* fileName;
    const char* extension;
  } cases[] = {
      {"/data/worlds/sales.kwd", "sales.kwd", ".kwd"},
      {"C:\\Data\\Sales.KWD", "Sales.KWD", ".KWD"},
      {"archive.tar.gz", "archive.tar.gz", ".gz"},
      {"/folder.d/noext", "noext", ""},
      {"/data/sub/", "sub/", ""},
      {".profile", ".profile", ".profile"},
      {"name.with space", "name.with space", ""},
      {"/", "/", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(PathFindFileNameA(c.path), c.fileName) << c.path;
    EXPECT_STREQ(PathFindExtensionA(c.path), c.extension) << c.path;
  }
}

TEST(ShellPaths, RemoveParts) {
  const struct {
    const char* path;
    const char* withoutFileSpec;
    const char* withoutExtension;
    const char* stripped;
  } cases[] = {
      {"/data/worlds/sales.kwd", "/data/worlds", "/data/worlds/sales", "sales.kwd"},
      {"/data/worlds/", "/data/worlds", "/data/worlds/", "worlds/"},
      {"/top", "/", "/top", "top"},
      {"relative.txt", "", "relative", "relative.txt"},
      {"dir\\file.txt", "dir", "dir\\file", "file.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Applied(c.path, [](LPSTR p) { PathRemoveFileSpecA(p); }), c.withoutFileSpec) << c.path;
    EXPECT_EQ(Applied(c.path, PathRemoveExtensionA), c.withoutExtension) << c.path;
    EXPECT_EQ(Applied(c.path, PathStripPathA), c.stripped) << c.path;
  }
  char root[MAX_PATH] = "/";
  EXPECT_FALSE(PathRemoveFileSpecA(root));
}

TEST(ShellPaths, JoinAndCanonicalise) {
  const struct {
    const char* folder;
    const char* more;
    const char* appended;
    const char* combined;
  } cases[] = {
      {"/data", "file.txt", "/data/file.txt", "/data/file.txt"},
      {"/data/", "sub/file.txt", "/data/sub/file.txt", "/data/sub/file.txt"},
      {"/data", "/abs.txt", "/data/abs.txt", "/abs.txt"},
      {"/data/worlds", "../images/a.png", "/data/images/a.png", "/data/images/a.png"},
      {"C:\\Program\\Help", ".\\intro.htm", "C:/Program/Help/intro.htm", "C:/Program/Help/intro.htm"},
      {"rel", "..", ".", "."},
  };
  for (const auto& c : cases) {
    char buffer[MAX_PATH];
    std::strcpy(buffer, c.folder);
    EXPECT_TRUE(PathAppendA(buffer, c.more));
    EXPECT_STREQ(buffer, c.appended) << c.folder << " + " << c.more;
    char combined[MAX_PATH];
    EXPECT_EQ(PathCombineA(combined, c.folder, c.more), combined);
    EXPECT_STREQ(combined, c.combined) << c.folder << " + " << c.more;
  }
  char alone[MAX_PATH];
  EXPECT_STREQ(PathCombineA(alone, "/data/./x", nullptr), "/data/x");
  char full[MAX_PATH];
  std::memset(full, 'a', MAX_PATH - 2);
  full[MAX_PATH - 2] = '\0';
  EXPECT_FALSE(PathAppendA(full, "more"));  // the result would not fit
}

TEST(ShellPaths, ExtensionsSeparatorsAndRelativePaths) {
  char path[MAX_PATH] = "/data/report.txt";
  EXPECT_TRUE(PathRenameExtensionA(path, ".csv"));
  EXPECT_STREQ(path, "/data/report.csv");
  char noExtension[MAX_PATH] = "/data/report";
  EXPECT_TRUE(PathRenameExtensionA(noExtension, ".bak"));
  EXPECT_STREQ(noExtension, "/data/report.bak");

  char folder[MAX_PATH] = "/data";
  EXPECT_EQ(PathAddBackslashA(folder), folder + 6);
  EXPECT_STREQ(folder, "/data/");
  EXPECT_EQ(PathAddBackslashA(folder), folder + 6);
  EXPECT_STREQ(folder, "/data/");
  char windowsFolder[MAX_PATH] = "data\\";
  PathAddBackslashA(windowsFolder);
  EXPECT_STREQ(windowsFolder, "data\\");

  EXPECT_FALSE(PathIsRelativeA("/abs"));
  EXPECT_FALSE(PathIsRelativeA("\\abs"));
  EXPECT_TRUE(PathIsRelativeA("rel/file"));
  EXPECT_TRUE(PathIsRelativeA(""));
}

TEST(ShellPaths, FileExists) {
  korvane::testing::ScopedTestFolder folder;
  EXPECT_TRUE(PathFileExistsA(folder.Path().c_str()));
  EXPECT_FALSE(PathFileExistsA(folder.File("missing").c_str()));
  EXPECT_FALSE(PathFileExistsA(""));
}

TEST(RunTimePaths, SplitAndMake) {
  const struct {
    const char* path;
    const char* dir;
    const char* fname;
    const char* ext;
  } cases[] = {
      {"/data/worlds/sales.kwd", "/data/worlds/", "sales", ".kwd"},
      {"sales.kwd", "", "sales", ".kwd"},
      {"/data/archive.tar.gz", "/data/", "archive.tar", ".gz"},
      {"/data/noext", "/data/", "noext", ""},
      {"Help\\intro.htm", "Help\\", "intro", ".htm"},
      {"/data/", "/data/", "", ""},
  };
  for (const auto& c : cases) {
    char drive[_MAX_DRIVE] = "x", dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(c.path, drive, dir, fname, ext);
    EXPECT_STREQ(drive, "") << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(fname, c.fname) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
  char made[_MAX_PATH];
  _makepath(made, "", "/data/worlds", "sales", "kwd");
  EXPECT_STREQ(made, "/data/worlds/sales.kwd");
  _makepath(made, nullptr, "/data/", "sales", ".kwd");
  EXPECT_STREQ(made, "/data/sales.kwd");
  _makepath(made, nullptr, nullptr, "sales", nullptr);
  EXPECT_STREQ(made, "sales");
}

TEST(KorvanePaths, Helpers) {
  EXPECT_EQ(korvane::NormalizeSeparators("Help\\Studio\\intro.htm"), "Help/Studio/intro.htm");
  EXPECT_EQ(korvane::JoinPath("/data", "a.txt"), "/data/a.txt");
  EXPECT_EQ(korvane::JoinPath("/data/", "a.txt"), "/data/a.txt");
  EXPECT_EQ(korvane::JoinPath("", "a.txt"), "a.txt");
  EXPECT_EQ(korvane::JoinPath("/data", "/etc/a"), "/etc/a");
  EXPECT_EQ(korvane::JoinPath("KorTempDir\\", "x"), "KorTempDir/x");
  EXPECT_EQ(korvane::FolderOfPath("/data/worlds/a.kwd"), "/data/worlds");
  EXPECT_EQ(korvane::FolderOfPath("/a.kwd"), "/");
  EXPECT_EQ(korvane::FolderOfPath("a.kwd"), "");
  EXPECT_EQ(korvane::FolderOfPath("dir\\a.kwd"), "dir");
  EXPECT_EQ(korvane::FileNameOfPath("/data/worlds/a.kwd"), "a.kwd");
  EXPECT_EQ(korvane::FileNameOfPath("C:\\Worlds\\b.kwd"), "b.kwd");
  EXPECT_EQ(korvane::CanonicalizePath("/a/./b/../../.."), "/");
  EXPECT_EQ(korvane::CanonicalizePath("../a//b/"), "../a/b/");
}

}  // namespace
