// The studio driven through korbench --script by a test: a folder of the
// test's own under TMP (its settings home, temporary files and data), the
// environment that points the studio and its tools there, and a headless
// run of the studio at 900x700 on a script.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/korbench/tests/script_sections.h"
#include "platform/kernel/tests/program_output.h"

namespace korvane::test {

struct StudioRun {
  std::string output;
  int status = -1;
};

// The standard output and exit status of a shell command line (which sends
// its standard error where it wants).
inline StudioRun RunCommand(const std::string& command) {
  const ProgramOutput run = RunProgram("(" + command + ")");
  return {run.text, run.status};
}

class StudioScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::string(std::getenv("TMP")) + "/" + test->test_suite_name() + "_" + std::to_string(getpid()) + "_" +
             test->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/home/tmp");
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(folder);
  }

  // The studio and its tools without a display, their settings and
  // temporary files in the folder, and the folder's odbcinst.ini and
  // odbc.ini as their ODBC configuration when the test made its own.
  std::string Environment() const {
    std::string environment = "env -u DISPLAY ";
    if (ownOdbcConfiguration) environment += "ODBCSYSINI=" + folder + " ODBCINI=" + folder + "/odbc.ini ";
    return environment + "KORVANE_HOME=" + folder + "/home TMP=" + folder + "/home/tmp ";
  }
  // The sample world made in the folder by korproj; its project's path.
  std::string Sample() {
    const StudioRun made = RunCommand(Environment() + std::string(KORVANE_OUTPUT_DIR) + "/korproj orders " + folder +
                                      "/sample 2>/dev/null");
    EXPECT_EQ(made.status, 0);
    return folder + "/sample/project/demo.kpx";
  }
  // korbench headless at 900x700 on the script, with the further arguments
  // (a world or workbook to open); its standard error goes to `errors`.
  StudioRun RunStudio(const std::string& script, const std::string& arguments,
                      const std::string& errors = "/dev/null") {
    const std::string path = folder + "/script" + std::to_string(++m_scripts) + ".txt";
    std::ofstream(path) << script;
    return RunCommand(preamble + Environment() + std::string(KORVANE_OUTPUT_DIR) +
                      "/korbench --headless --size 900x700 --script " + path + " " + arguments + " 2>" + errors);
  }

  std::string folder;
  // Shell commands run before korbench (such as sourcing an environment).
  std::string preamble;
  bool ownOdbcConfiguration = false;

 private:
  int m_scripts = 0;
};

// A script test on the sample world whose studio keeps its clipboard in the
// test's own run-time folder (the platform's clipboard lives there, shared
// by all of a user's processes otherwise).
class SampleClipboardScriptTest : public StudioScriptTest {
 protected:
  void SetUp() override {
    StudioScriptTest::SetUp();
    std::filesystem::create_directories(folder + "/run");
    std::filesystem::permissions(folder + "/run", std::filesystem::perms::owner_all);
    preamble = "XDG_RUNTIME_DIR=" + folder + "/run ";
  }
  // What each line of the script printed, one section per line.
  std::vector<std::string> Run(const std::vector<std::string>& script) {
    std::string text;
    for (const std::string& line : script) text += line + "\n";
    const StudioRun run = RunStudio(text, "\"" + Sample() + "\"");
    std::vector<std::string> sections = Sections(run.output);
    EXPECT_EQ(sections.size(), script.size()) << run.output;
    sections.resize(script.size());
    return sections;
  }
};

}  // namespace korvane::test
