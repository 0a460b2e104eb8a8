// A program that launch tests start: after a short pause it writes its
// arguments and working folder, one per line ("arg:" or "cwd:"), into the
// file that KORVANE_LAUNCH_RECORD names, whole or not at all.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  const char* record = std::getenv("KORVANE_LAUNCH_RECORD");
  if (record == nullptr) return 2;
  // Long enough that a caller that does not wait finds no record yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  const std::string partial = std::string(record) + ".part";
  {
    std::ofstream out(partial);
    for (int i = 0; i < argc; ++i) out << "arg:" << argv[i] << "\n";
    char folder[4096];
    if (getcwd(folder, sizeof folder) != nullptr) out << "cwd:" << folder << "\n";
  }
  return std::rename(partial.c_str(), record) == 0 ? 0 : 3;
}
