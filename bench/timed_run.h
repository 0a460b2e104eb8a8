// A program run by the shell for the benchmarks that time another program:
// its output lines, each with the time it arrived, its exit status and its
// peak resident memory.
#pragma once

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

}  // namespace korvane::bench
