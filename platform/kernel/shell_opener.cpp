#include "platform/kernel/shell_opener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace korvane {

namespace {

constexpr char kDesktopOpener[] = "xdg-open";

// Starts xdg-open in a grandchild that the system reaps, so that the caller
// neither waits for the program shown nor leaves a zombie behind. A pipe that
// closes on exec tells whether the program could be started.
class DesktopOpener : public ShellOpener {
 public:
  bool Open(const std::string& target, const std::string& workingFolder) override {
    // An argument that begins with "-" would be read as an option.
    if (target.empty() || target.front() == '-') return false;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    char* const argv[] = {const_cast<char*>(kDesktopOpener), const_cast<char*>(target.c_str()),
                          nullptr};
    const char* folder = workingFolder.empty() ? nullptr : workingFolder.c_str();
    const pid_t child = fork();
    if (child == 0) {
      close(report[0]);
      const pid_t grandchild = fork();
      if (grandchild == 0 && (folder == nullptr || chdir(folder) == 0))
        execvp(kDesktopOpener, argv);
      if (grandchild <= 0) {
        const int error = errno;
        (void)!write(report[1], &error, sizeof error);
      }
      _exit(0);
    }
    close(report[1]);
    if (child < 0) {
      close(report[0]);
      return false;
    }
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error;
    ssize_t n;
    while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return n == 0;
  }
};

DesktopOpener g_desktopOpener;
std::atomic<ShellOpener*> g_pInstalled{nullptr};

}  // namespace

ShellOpener& CurrentShellOpener() {
  ShellOpener* pOpener = g_pInstalled.load();
  return pOpener != nullptr ? *pOpener : g_desktopOpener;
}

ShellOpener* SetShellOpener(ShellOpener* pOpener) { return g_pInstalled.exchange(pOpener); }

}  // namespace korvane
