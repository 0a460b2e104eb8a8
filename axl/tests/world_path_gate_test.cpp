// The world path gate: which paths a world of each origin may open, and the
// reader that opens only regular files of bounded size without waiting on
// pipes or devices.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "axl/world/world_path_gate.h"

namespace KORVANE_FILE_NAMESPACE {

using Gate = KcWorldPathGate;

TEST(WorldPathGate, WhatEachOriginMayOpen) {
  struct Case {
    const char* path;
    KeWorldOrigin origin;
    Gate::KeKind kind;
  };
  // The scheme is matched without regard to case, so ABOUT:BLANK and HTTPS pass. A web world is
  // refused local paths, whether written bare or as a file address. The local file and studio
  // worlds get them, relative ones too, but a file address naming a host other than localhost is
  // refused.
  const Case cases[] = {
      {"about:blank", WebWorld, Gate::Blank},
      {"ABOUT:BLANK", LocalFileWorld, Gate::Blank},
      {"http://example.com/", WebWorld, Gate::WebAddress},
      {"HTTPS://example.com/a", LocalFileWorld, Gate::WebAddress},
      {"file:///etc/passwd", WebWorld, Gate::Refused},
      {"/etc/passwd", WebWorld, Gate::Refused},
      {"/dev/zero", WebWorld, Gate::Refused},
      {"file:///etc/passwd", LocalFileWorld, Gate::LocalFile},
      {"file://localhost/tmp/a.html", StudioWorld, Gate::LocalFile},
      {"file://otherhost/tmp/a.html", LocalFileWorld, Gate::Refused},
      {"relative/page.html", LocalFileWorld, Gate::LocalFile},
      {"ftp://example.com/a", LocalFileWorld, Gate::Refused},
      {"javascript:alert(1)", LocalFileWorld, Gate::Refused},
      {"data:text/html,x", StudioWorld, Gate::Refused},
      {"about:config", LocalFileWorld, Gate::Refused},
      {"", LocalFileWorld, Gate::Refused},
  };
  for (const Case& c : cases) EXPECT_EQ(Gate::Check(c.path, c.origin), c.kind) << c.path << " " << c.origin;
  EXPECT_EQ(Gate::LocalPathOf("file:///tmp/a%20b.html"), "/tmp/a b.html");
  EXPECT_EQ(Gate::RefusalText("/dev/zero"), "Error: Failed to load \"/dev/zero\"");
}

// Gives a test a directory of its own, named from the process id and the test's name, so that runs
// side by side do not meet in the same files.
class WorldPathGateFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("korvane_gate_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  // Returns a CString by value: the characters are copied before the temporary std::string behind
  // c_str() goes.
  CString Path(const char* name) const { return (m_dir / name).string().c_str(); }
  void Write(const char* name, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the gate opens it.
    std::ofstream(m_dir / name, std::ios::binary) << bytes;
  }

  std::filesystem::path m_dir;
};

TEST_F(WorldPathGateFiles, OnlyRegularFilesWithinTheCapAreRead) {
  Write("page.html", "<title>T</title>");
  Write("empty.html", "");
  // The pipe has no writer, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo(Path("pipe"), 0600), 0);
  std::filesystem::create_symlink(m_dir / "page.html", m_dir / "link.html");
  struct Case {
    CString path;
    ULONGLONG cap;
    bool read;
  };
  // page.html holds 16 bytes, so a cap of 15 is one too few. The link is refused although its
  // target is the readable page.html.
  const Case cases[] = {
      {Path("page.html"), Gate::kMaxLocalFileBytes, true},
      {Path("empty.html"), Gate::kMaxLocalFileBytes, true},
      {Path("page.html"), 15, false},
      {Path("pipe"), Gate::kMaxLocalFileBytes, false},
      {"/dev/zero", Gate::kMaxLocalFileBytes, false},
      {Path("link.html"), Gate::kMaxLocalFileBytes, false},
      {Path("missing.html"), Gate::kMaxLocalFileBytes, false},
      {m_dir.string().c_str(), Gate::kMaxLocalFileBytes, false},
  };
  for (const Case& c : cases) {
    // Preset, so that a refused read can be shown to leave the output alone.
    CString bytes = "untouched", reason;
    EXPECT_EQ(Gate::ReadLocalFile(c.path, c.cap, bytes, &reason), c.read) << c.path;
    if (c.read) {
      EXPECT_TRUE(reason.IsEmpty());
    } else {
      EXPECT_EQ(bytes, "untouched") << c.path << " read nothing";
      EXPECT_FALSE(reason.IsEmpty()) << c.path;
    }
  }
  CString bytes;
  ASSERT_TRUE(Gate::ReadLocalFile(Path("page.html"), Gate::kMaxLocalFileBytes, bytes, nullptr));
  EXPECT_EQ(bytes, "<title>T</title>");
  EXPECT_TRUE(Gate::IsEmptyLocalFile(Path("empty.html")));
  EXPECT_FALSE(Gate::IsEmptyLocalFile(Path("page.html")));
  EXPECT_FALSE(Gate::IsEmptyLocalFile(Path("pipe"))) << "a pipe is not waited on";
  // /dev/null yields no bytes either, but it is not a regular file and so does not count as empty.
  EXPECT_FALSE(Gate::IsEmptyLocalFile("/dev/null"));
}

TEST(WorldPathGate, OnlyWebAddressesAreFetched) {
  CString body = "untouched", reason;
  EXPECT_FALSE(Gate::FetchWebAddress("file:///etc/passwd", body, &reason));
  EXPECT_EQ(body, "untouched");
  EXPECT_EQ(reason, "not a web address");
}

}  // namespace KORVANE_FILE_NAMESPACE
