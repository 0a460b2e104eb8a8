// Runs a command line through the shell, as a user runs a program, and
// gives back its exit status and what it wrote to standard output and
// standard error. Shared by the tests of every library that ships a program.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace korvane::test {

struct ProgramOutput {
  int status = -1;  // the exit status, -1 when the program did not exit
  std::string text;
};

// The command line run through the shell as it stands (its redirections
// written into it); its exit status and what reached standard output.
inline ProgramOutput RunShellCommand(const std::string& commandLine) {
  ProgramOutput output;
  FILE* pipe = popen(commandLine.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t count = 0;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.text.append(buffer, count);
  const int status = pclose(pipe);
  output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

inline ProgramOutput RunProgram(const std::string& commandLine) { return RunShellCommand(commandLine + " 2>&1"); }

// The same with standard error thrown away: for output read as a listing.
inline ProgramOutput RunProgramStandardOutput(const std::string& commandLine) {
  return RunShellCommand(commandLine + " 2>/dev/null");
}

}  // namespace korvane::test
