// The main function of every test program. It points the settings folder and
// the temporary folder into the build tree, so that no test touches the user's
// own settings, and then runs the tests. A test program started again by one of
// its own tests (a child process) keeps the environment its parent gave it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void PrepareTestEnvironment() {
  if (std::getenv("KORVANE_TEST_ENVIRONMENT") != nullptr) return;
  const std::string home = KORVANE_TEST_HOME;
  setenv("KORVANE_HOME", home.c_str(), 1);
  setenv("TMP", (home + "/tmp").c_str(), 1);
  setenv("KORVANE_SOURCE_DIR", KORVANE_SOURCE_DIR, 1);
  setenv("KORVANE_BINARY_DIR", KORVANE_BINARY_DIR, 1);
  setenv("KORVANE_TEST_ENVIRONMENT", "1", 1);
  // The ODBC driver manager's files: a folder of this process's own, never
  // the machine's (the driver manager keeps the first system folder it sees
  // for the life of the process).
  static const std::string odbc = home + "/odbc-" + std::to_string(getpid());
  std::filesystem::create_directories(odbc);
  setenv("ODBCSYSINI", odbc.c_str(), 1);
  setenv("ODBCINI", (odbc + "/user-odbc.ini").c_str(), 1);
  // The run-time folder (the clipboard, named mutexes, share modes): one of
  // this process's own too, so tests that run at the same time never see
  // each other's clipboard. Child processes inherit it and share it.
  static const std::string runtime = home + "/run-" + std::to_string(getpid());
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(odbc, ignored);
    std::filesystem::remove_all(runtime, ignored);
  });
}

}  // namespace

int main(int argc, char** argv) {
  PrepareTestEnvironment();
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
