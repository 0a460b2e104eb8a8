// The clipboard probe (tests/probes/clipboard_probe.cpp) in a child process,
// which holds the clipboard open until told to let go.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace winext_test {

// The probe program in a child process, talking through two pipes.
class HolderProcess {
 public:
  explicit HolderProcess(const char* mode) {
    int toChild[2], fromChild[2];
    // On failure m_pid stays -1 and both streams stay null, so ReadLine answers "<end>".
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[1]);
      close(fromChild[0]);
      const std::string program = std::string(KORVANE_OUTPUT_DIR) + "/winext_clipboard_probe";
      execl(program.c_str(), program.c_str(), mode, static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit leaves without flushing stdio buffers copied from the
      // parent.
      _exit(126);
    }
    // The parent drops the child's ends; holding the write end open would keep ReadLine from
    // seeing the end when the child exits.
    close(toChild[0]);
    close(fromChild[1]);
    m_in = fdopen(toChild[1], "w");
    m_out = fdopen(fromChild[0], "r");
  }
  ~HolderProcess() {
    if (m_in != nullptr) std::fclose(m_in);
    if (m_out != nullptr) std::fclose(m_out);
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }
  HolderProcess(const HolderProcess&) = delete;
  HolderProcess& operator=(const HolderProcess&) = delete;

  std::string ReadLine() {
    char line[64] = {};
    if (m_out == nullptr || std::fgets(line, sizeof line, m_out) == nullptr) return "<end>";
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  void LetGo() {
    std::fputs("close\n", m_in);
    // A stream on a pipe is buffered, so without the flush the child would go on waiting.
    std::fflush(m_in);
  }
  void Kill() {
    kill(m_pid, SIGKILL);
    // Collects the ended child. Setting m_pid to -1 then keeps the destructor from signalling that
    // id again.
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

 private:
  pid_t m_pid = -1;
  std::FILE* m_in = nullptr;
  std::FILE* m_out = nullptr;
};

}  // namespace winext_test
