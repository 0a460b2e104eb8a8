// A case of this test program run in a child process on an X server: the
// child is this program again with a filter for the case, the environment
// without KORVANE_HEADLESS and with DISPLAY and the assignments given (which
// tell the case it runs as the child and what to reach). A child that runs
// past its time (a window left waiting for a person) is killed by its
// process id.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace korscope_test {

// The child's exit status; -1 when it did not start or ran past `limit`
// (then `late` is set).
inline int RunCaseOnDisplay(const std::string& filter, const std::string& display,
                            const std::vector<std::string>& assignments, bool& late,
                            std::chrono::seconds limit = std::chrono::minutes(5)) {
  late = false;
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "KORVANE_HEADLESS=", 17) != 0 && std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  }
  env.push_back("DISPLAY=" + display);
  env.insert(env.end(), assignments.begin(), assignments.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string argument = "--gtest_filter=" + filter;
  char program[] = "/proc/self/exe";
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      late = true;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace korscope_test
