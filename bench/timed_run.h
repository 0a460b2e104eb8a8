// A program run by the shell for the benchmarks that time another program:
// its output lines, each with the time it arrived, its exit status and its
// peak resident memory; a command line's exit status; a program's processor
// time.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace korvane::bench {

struct TimedRun {
  using Clock = std::chrono::steady_clock;

  std::vector<std::pair<std::string, Clock::time_point>> lines;
  double peakMegabytes = 0;
  int status = -1;
  Clock::time_point start;
  // The arrival of the line at the index, or of the first line starting
  // with the text.
  Clock::time_point At(size_t index) const { return index < lines.size() ? lines[index].second : start; }
  Clock::time_point First(const std::string& prefix) const {
    for (const auto& [line, at] : lines)
      if (line.find(prefix) != std::string::npos) return at;
    return start;
  }
  Clock::time_point Last(const std::string& prefix) const {
    Clock::time_point found = start;
    for (const auto& [line, at] : lines)
      if (line.find(prefix) != std::string::npos) found = at;
    return found;
  }
};

// Runs the command through /bin/sh, reading its standard output line by line.
inline TimedRun RunTimed(const std::string& command) {
  TimedRun run;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return run;
  run.start = TimedRun::Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], 1);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  FILE* in = fdopen(pipeEnds[0], "r");
  char* buffer = nullptr;
  size_t size = 0;
  while (getline(&buffer, &size, in) >= 0) run.lines.emplace_back(buffer, TimedRun::Clock::now());
  free(buffer);
  fclose(in);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  run.status = status;
  run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

// The exit status of a shell command line, -1 when it did not exit.
inline int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program (arguments[0]) run with the arguments, its standard output into
// the file (or /dev/null) and its errors dropped: its processor time (user
// and system) from start to exit in seconds, or a negative number when it
// failed.
inline double ProcessorSeconds(const std::vector<std::string>& arguments, const std::string& output = "/dev/null") {
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int quiet = open("/dev/null", O_WRONLY);
    if (out >= 0) dup2(out, STDOUT_FILENO);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (child < 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace korvane::bench
