// Launching programs from command lines and desktop launcher files: a probe
// program records the arguments and the folder it was started with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/module.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/ole/com.h"
#include "winext/app/process_launching.h"

namespace KORVANE_FILE_NAMESPACE {

const std::string kProbe = std::string(KORVANE_OUTPUT_DIR) + "/winext_launch_probe";

// Exposes the expansion of environment references.
class ExposedExecInfo : public KcDesktopExecInfo {
 public:
  using KcDesktopExecInfo::ExpandEnvMacros;
  using KcDesktopExecInfo::KcDesktopExecInfo;
};

struct Started {
  std::vector<std::string> args;
  std::string folder;
};

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_savedFolder = std::filesystem::current_path();
    m_record = m_folder.File("record.txt");
    setenv("KORVANE_LAUNCH_RECORD", m_record.c_str(), 1);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    HMODULE server = LoadLibraryA((std::string(KORVANE_OUTPUT_DIR) + "/libkorshelllink.so").c_str());
    ASSERT_NE(server, nullptr);
    auto reg = reinterpret_cast<HRESULT (*)()>(GetProcAddress(server, "DllRegisterServer"));
    ASSERT_EQ(reg != nullptr ? reg() : E_FAIL, S_OK);
    FreeLibrary(server);
  }
  void TearDown() override {
    std::filesystem::current_path(m_savedFolder);
    unsetenv("KORVANE_LAUNCH_RECORD");
    CoFreeUnusedLibraries();
    CoUninitialize();
  }

  // What the probe recorded; empty when it wrote nothing (yet).
  Started Record() {
    Started started;
    std::ifstream in(m_record);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("arg:", 0) == 0) started.args.push_back(line.substr(4));
      if (line.rfind("cwd:", 0) == 0) started.folder = line.substr(4);
    }
    std::filesystem::remove(m_record);
    return started;
  }

  korvane::test::ScopedTestFolder m_folder;
  std::string m_record;
  std::filesystem::path m_savedFolder;
};

TEST_F(LaunchTest, EnvironmentReferencesAreExpandedOnce) {
  setenv("KV_DIR", "/opt/kv", 1);
  setenv("KV_SELF", "%KV_SELF%", 1);
  unsetenv("KV_UNKNOWN");
  struct Case {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"%KV_DIR%/notepad", "/opt/kv/notepad"},
      {"%KV_UNKNOWN%tool", "tool"},
      {"50% off", "50% off"},
      {"a%KV_DIR%b%c", "a/opt/kvb%c"},
      {"%KV_SELF%", "%KV_SELF%"},
      {"100%% %KV_DIR%", "100%% /opt/kv"},
  };
  for (const Case& c : cases) {
    ExposedExecInfo info(c.text);
    EXPECT_STREQ(info.ExpandEnvMacros(c.text), c.expanded) << c.text;
  }
  unsetenv("KV_DIR");
  unsetenv("KV_SELF");
}

TEST_F(LaunchTest, CommandLinesStartTheirFirstWordWithTheRestAsArguments) {
  const std::filesystem::path output(KORVANE_OUTPUT_DIR);
  std::filesystem::current_path(output.parent_path());
  const std::string relative = output.filename().string() + "/winext_launch_probe";
  setenv("KV_PROBE", kProbe.c_str(), 1);
  struct Case {
    std::string command;
    std::string expandedCmd;
    std::vector<std::string> args;
  } cases[] = {
      {kProbe + " a /b \"c d\"", kProbe + " a /b \"c d\"", {kProbe, "a", "/b", "c d"}},
      {relative + " /switch:1 -x", kProbe + " /switch:1 -x", {kProbe, "/switch:1", "-x"}},
      {"%KV_PROBE% /w", kProbe + " /w", {kProbe, "/w"}},
  };
  for (const Case& c : cases) {
    KcDesktopExecInfo info(c.command.c_str());
    EXPECT_FALSE(info.IsShortcut());
    EXPECT_EQ(info.GetShowWindowCmd(), -1);
    EXPECT_STREQ(info.GetExpandedCmd(), c.expandedCmd.c_str());
    KcSimpleProcessExecuter executer(c.command.c_str(), /*bWait=*/true);
    ASSERT_TRUE(executer.Launch(STARTF_FORCEONFEEDBACK)) << c.command;
    EXPECT_STREQ(executer.GetCmd(), c.command.c_str());
    // Waiting means the program has ended, and its record is there.
    const Started started = Record();
    EXPECT_EQ(started.args, c.args) << c.command;
    EXPECT_EQ(started.folder, output.parent_path().string());
  }
  unsetenv("KV_PROBE");
  KcSimpleProcessExecuter missing("/nonexistent/program /x", true);
  EXPECT_FALSE(missing.Launch(0));
}

TEST_F(LaunchTest, ALauncherFileGivesTargetArgumentsFolderAndTitle) {
  const std::string work = m_folder.File("work");
  std::filesystem::create_directories(work);
  const std::string launcher = m_folder.File("My Tool.desktop");
  std::ofstream(launcher) << "[Desktop Entry]\nType=Application\nName=My Tool\nExec=" << kProbe
                          << " one two\nPath=" << work << "\nComment=Runs the tool\n";
  const std::string bare = m_folder.File("bare.desktop");
  std::ofstream(bare) << "[Desktop Entry]\nType=Application\nExec=" << kProbe << "\n";

  STARTUPINFO startup;
  KcDesktopExecInfo info(("\"" + launcher + "\"").c_str(), &startup);
  EXPECT_EQ(startup.cb, sizeof startup);
  ASSERT_TRUE(info.IsShortcut());
  EXPECT_STREQ(info.GetCmd(), kProbe.c_str());
  EXPECT_STREQ(info.GetArguments(), "one two");
  EXPECT_STREQ(info.GetWorkingDirectory(), work.c_str());
  EXPECT_STREQ(info.GetDescription(), "Runs the tool");
  EXPECT_EQ(info.GetShowWindowCmd(), 1);
  EXPECT_STREQ(info.GetCompleteCommand(), (kProbe + " one two").c_str());
  ASSERT_TRUE(info.UpdateStartupInfo());
  EXPECT_STREQ(startup.lpTitle, "My Tool");

  struct Case {
    std::string text;
    std::vector<std::string> args;
    std::string folder;
  } cases[] = {
      {launcher, {kProbe, "one", "two"}, work},
      {bare, {kProbe}, std::filesystem::current_path().string()},
  };
  for (const Case& c : cases) {
    KcSimpleProcessExecuter executer(c.text.c_str(), true);
    EXPECT_STREQ(executer.GetCmd(), kProbe.c_str());
    ASSERT_TRUE(executer.Launch(STARTF_FORCEONFEEDBACK)) << c.text;
    const Started started = Record();
    EXPECT_EQ(started.args, c.args) << c.text;
    EXPECT_EQ(started.folder, c.folder) << c.text;
  }
}

}  // namespace
