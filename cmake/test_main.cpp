// The main function of every test program. It points the settings folder and
// the temporary folder into the build tree, so that no test touches the user's
// own settings, and then runs the tests. A test program started again by one of
// its own tests (a child process) keeps the environment its parent gave it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void PrepareTestEnvironment() {
  if (std::getenv("KORVANE_TEST_ENVIRONMENT") != nullptr) return;
  const std::string home = KORVANE_TEST_HOME;
  setenv("KORVANE_HOME", home.c_str(), 1);
  setenv("TMP", (home + "/tmp").c_str(), 1);
  setenv("KORVANE_SOURCE_DIR", KORVANE_SOURCE_DIR, 1);
  setenv("KORVANE_BINARY_DIR", KORVANE_BINARY_DIR, 1);
  setenv("KORVANE_TEST_ENVIRONMENT", "1", 1);
  // Tests never show windows on the user's screen: the window system runs
  // headless whatever DISPLAY says. Tests of the screen start an X server of
  // their own and take this away for the child that uses it.
  setenv("KORVANE_HEADLESS", "1", 1);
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

// CTest runs a test program in a few shards rather than a process per test:
// starting a sanitised program costs far more than most tests. The shard comes
// as "--korvane_shard=<index>/<count>" and is taken out of the arguments before
// GoogleTest sees them, so that death-test children, which re-run the program
// with the saved arguments and a filter of their own, never see it. A shard
// runs every count-th test, counted over all registered tests but those of the
// suites that run alone, unless a filter was given. Returns false for a
// malformed argument.
struct Shard {
  int index = 0;
  int count = 1;
  // Suites that run as tests of their own ("--korvane_alone=SUITE", once
  // per suite), left out of every shard.
  std::vector<std::string> alone;
};

bool TakeShardArgument(int* argc, char** argv, Shard* shard) {
  static constexpr const char kFlag[] = "--korvane_shard=";
  static constexpr const char kAlone[] = "--korvane_alone=";
  int kept = 1;
  bool ok = true;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], kAlone, sizeof kAlone - 1) == 0) {
      shard->alone.emplace_back(argv[i] + sizeof kAlone - 1);
      continue;
    }
    if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    const char* text = argv[i] + sizeof kFlag - 1;
    char* end = nullptr;
    const long index = std::strtol(text, &end, 10);
    if (end == text || *end != '/') {
      ok = false;
      continue;
    }
    const char* countText = end + 1;
    const long count = std::strtol(countText, &end, 10);
    ok = ok && end != countText && *end == '\0' && count >= 1 && index >= 0 && index < count;
    if (ok) {
      shard->index = static_cast<int>(index);
      shard->count = static_cast<int>(count);
    }
  }
  *argc = kept;
  argv[kept] = nullptr;
  return ok;
}

// Narrows the filter to this shard's tests, when no filter was given.
void SelectShard(const Shard& shard) {
  if ((shard.count == 1 && shard.alone.empty()) || GTEST_FLAG_GET(filter) != "*") return;
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  std::string filter;
  int position = 0;
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
    if (std::find(shard.alone.begin(), shard.alone.end(), suite.name()) != shard.alone.end()) continue;
    for (int t = 0; t < suite.total_test_count(); ++t, ++position) {
      if (position % shard.count != shard.index) continue;
      const ::testing::TestInfo& test = *suite.GetTestInfo(t);
      if (!filter.empty()) filter += ':';
      filter += std::string(test.test_suite_name()) + '.' + test.name();
    }
  }
  // A shard without tests runs none, rather than all of them.
  GTEST_FLAG_SET(filter, filter.empty() ? std::string("-*") : filter);
}

}  // namespace

int main(int argc, char** argv) {
  PrepareTestEnvironment();
  Shard shard;
  if (!TakeShardArgument(&argc, argv, &shard)) {
    std::fprintf(stderr, "malformed --korvane_shard: give <index>/<count>, index below count\n");
    return 2;
  }
  ::testing::InitGoogleMock(&argc, argv);
  SelectShard(shard);
  return RUN_ALL_TESTS();
}
