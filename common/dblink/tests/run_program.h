// Runs one of the library's programs as a user runs it, through the shell,
// with the test's environment; its exit status and what it wrote (standard
// output and error together).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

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

}  // namespace korvane::test
