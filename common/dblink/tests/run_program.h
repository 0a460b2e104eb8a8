// Runs one of the library's programs as a user runs it, through the shell,
// with the test's environment; its exit status and what it wrote (standard
// output and error together).
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace korvane::test {

struct ProgramOutput {
  int status = -1;
  std::string text;
};

inline ProgramOutput RunProgram(const std::string& program, const std::string& arguments) {
  ProgramOutput output;
  FILE* pipe = popen((program + " " + arguments + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t count = 0;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.text.append(buffer, count);
  const int status = pclose(pipe);
  output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

// Runs a program directly (no shell) with the test's environment, its output
// thrown away, and AddressSanitizer's quarantine of freed memory and its leak
// check at exit off (which would count memory the program does not hold);
// its exit status and its peak resident size in kilobytes (-1 when it did
// not run). The peak is the program's own high-water mark, read while it
// runs: the system's account of a child also holds the test process's size
// from before the program started.
inline ProgramOutput RunProgramForPeak(const std::vector<std::string>& command, long& peakKilobytes) {
  ProgramOutput output;
  peakKilobytes = -1;
  std::string sanitizer = std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";
  sanitizer += (sanitizer.empty() ? "" : ":") + std::string("quarantine_size_mb=0:detect_leaks=0");
  // A pipe that closes when the program starts.
  int started[2];
  if (pipe2(started, O_CLOEXEC) != 0) return output;
  const pid_t child = fork();
  if (child < 0) return output;
  if (child == 0) {
    setenv("ASAN_OPTIONS", sanitizer.c_str(), 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> arguments;
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    execv(arguments[0], arguments.data());
    _exit(127);
  }
  close(started[1]);
  char ignored;
  while (read(started[0], &ignored, 1) > 0) {
  }
  close(started[0]);
  const std::string status = "/proc/" + std::to_string(child) + "/status";
  int code = 0;
  while (waitpid(child, &code, WNOHANG) == 0) {
    if (FILE* file = std::fopen(status.c_str(), "r")) {
      char line[256];
      while (std::fgets(line, sizeof line, file) != nullptr)
        if (std::strncmp(line, "VmHWM:", 6) == 0) peakKilobytes = std::max(peakKilobytes, std::atol(line + 6));
      std::fclose(file);
    }
    usleep(2000);
  }
  output.status = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
  return output;
}

}  // namespace korvane::test
