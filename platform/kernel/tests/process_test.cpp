#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/process.h"
#include "platform/kernel/sync.h"

namespace KORVANE_FILE_NAMESPACE {

TEST(ProcessTest, CommandLinesSplitAtBlanksOutsideQuotes) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"prog a  b", {"prog", "a", "b"}},
      {"\"/opt/my tools/prog\" /x \"two words\"", {"/opt/my tools/prog", "/x", "two words"}},
      {"a\"b c\"d", {"ab cd"}},
      {"say \"\\\"hi\\\"\" \"\"", {"say", "\"hi\"", ""}},
      {"  ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(korvane::SplitCommandLine(c.line), c.words) << c.line;
}

TEST(ProcessTest, AStartedProgramIsWaitedForAndGivesItsExitCode) {
  std::string line = "/bin/sh -c \"exit 3\"";
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION information{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, "/",
                             &startup, &information));
  EXPECT_EQ(WaitForSingleObject(information.hProcess, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(information.hProcess, &code));
  EXPECT_EQ(code, 3u);
  CloseHandle(information.hThread);
  CloseHandle(information.hProcess);

  struct Failure {
    std::string line;
    const char* folder;
    DWORD error;
  } failures[] = {
      {"/nonexistent/program", nullptr, ERROR_FILE_NOT_FOUND},
      {"no-such-program-on-path", nullptr, ERROR_FILE_NOT_FOUND},
      {"/bin/true", "/nonexistent/folder", ERROR_DIRECTORY},
      {"", nullptr, ERROR_INVALID_PARAMETER},
  };
  for (Failure& f : failures) {
    EXPECT_FALSE(CreateProcessA(nullptr, f.line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                f.folder, &startup, &information))
        << f.line;
    EXPECT_EQ(GetLastError(), f.error) << f.line;
  }
}

}  // namespace
