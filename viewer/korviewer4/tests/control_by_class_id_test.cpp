// The viewer control made by its class id in programs that do not link it,
// as containers make it: registered once with korreg in a fresh home, then
// made by two programs one after the other, each answering its dispatch.
// Loading the control's library registers further classes in the process
// (the 3D kit's) while the component runtime loads it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

std::string Bin() { return std::string(KORVANE_BINARY_DIR) + "/bin/"; }

struct ProbeRun {
  int status = -1;
  std::string out;
};

// The host probe with a time limit: a run that hangs ends with status 124.
ProbeRun RunHostProbe() {
  ProbeRun run;
  FILE* pipe = ::popen(("timeout 120 " + Bin() + "korviewer4_host_probe 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, got);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(ControlByClassId, TwoProgramsOneAfterTheOtherMakeTheControlKorregRegistered) {
  korvane::test::ScopedTestFolder home;
  ASSERT_EQ(std::system((Bin() + "korreg register '" + Bin() + "libkorviewer4.so' >/dev/null").c_str()), 0);
  for (int run = 1; run <= 2; ++run) {
    const ProbeRun probe = RunHostProbe();
    EXPECT_EQ(probe.status, 0) << "run " << run << ": " << probe.out;
    EXPECT_NE(probe.out.find("ReportErrors 1 Busy 0"), std::string::npos) << "run " << run << ": " << probe.out;
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
