// Helpers for the kernel's tests: a folder of each test's own, and child
// processes that a test drives step by step.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/kernel/tests/scoped_test_folder.h"

namespace korvane::testing {

using ScopedTestFolder = korvane::test::ScopedTestFolder;

// A one-way signal between processes over a pipe.
class ProcessSignal {
 public:
  ProcessSignal() {
    if (pipe(m_fds) != 0) ADD_FAILURE() << "pipe failed";
  }
  ~ProcessSignal() {
    close(m_fds[0]);
    close(m_fds[1]);
  }
  ProcessSignal(const ProcessSignal&) = delete;
  ProcessSignal& operator=(const ProcessSignal&) = delete;

  void Send() {
    const char byte = 1;
    if (write(m_fds[1], &byte, 1) != 1) std::abort();
  }
  // Blocks until the other side sends; false when it ended without sending.
  bool Wait() {
    char byte = 0;
    return read(m_fds[0], &byte, 1) == 1;
  }
  // The child keeps only the end it uses.
  void KeepSendingEnd() { CloseEnd(0); }
  void KeepWaitingEnd() { CloseEnd(1); }

 private:
  void CloseEnd(int end) {
    close(m_fds[end]);
    m_fds[end] = -1;
  }
  int m_fds[2] = {-1, -1};
};

// Runs `body` in a child process, which ends with exit code 0 when `body`
// returns true and 1 otherwise. Returns the child's id.
inline pid_t StartChild(const std::function<bool()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body() ? 0 : 1);
  return pid;
}

// Waits for the child; its exit code, or -1 when it did not exit normally.
inline int FinishChild(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace korvane::testing
