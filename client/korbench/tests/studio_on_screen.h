// Running the studio on an X server of a test's own: the studio is started by
// a shell command line and left to end by itself once its script has run.
// Until then, an xdotool search is repeated until it prints something, so a
// test can check that the window it expects was on the screen.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

extern char** environ;

namespace korvane::test {

struct StudioScreenRun {
  int status = -1;      // as waitpid gives it; -1 when the studio did not start
  std::string search;   // what the search printed first
};

// Runs `command` through /bin/sh and `search` (a shell line) every tenth of
// a second until it prints, for three minutes at most; a studio still
// running then is killed.
inline StudioScreenRun RunStudioOnScreen(const std::string& command, const std::string& search) {
  StudioScreenRun run;
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t studio = 0;
  if (posix_spawn(&studio, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return run;
  bool ended = false;
  for (int i = 0; i < 1800 && !ended; ++i) {
    if (run.search.empty()) {
      if (FILE* pipe = popen(search.c_str(), "r")) {
        char buffer[4096];
        size_t read = 0;
        while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.search.append(buffer, read);
        pclose(pipe);
      }
    }
    ended = waitpid(studio, &run.status, WNOHANG) == studio;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!ended) {
    kill(studio, SIGKILL);
    waitpid(studio, &run.status, 0);
  }
  return run;
}

// Starts `command` through /bin/sh and leaves it running; its process id,
// or 0.
inline pid_t StartStudioOnScreen(const std::string& command) {
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t studio = 0;
  return posix_spawn(&studio, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) == 0 ? studio : 0;
}

// Waits for the process to end, at most `seconds`; one still running then
// is killed. Its status as waitpid gives it, -1 for no process.
inline int AwaitStudioOnScreen(pid_t studio, int seconds) {
  int status = -1;
  if (studio <= 0) return status;
  for (int i = 0; i < seconds * 10; ++i) {
    if (waitpid(studio, &status, WNOHANG) == studio) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(studio, SIGKILL);
  waitpid(studio, &status, 0);
  return status;
}

// Ends a studio left waiting (its script still running) by its process id.
inline int StopStudioOnScreen(pid_t studio) {
  int status = -1;
  if (studio <= 0) return status;
  kill(studio, SIGTERM);
  waitpid(studio, &status, 0);
  return status;
}

}  // namespace korvane::test
