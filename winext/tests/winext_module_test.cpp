// Winext's module: the shared resource library beside Winext is linked into
// the resource chain when Winext loads, once more for each caller that asks,
// and without it Winext does not load.
#include "winext/app/winext_module.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/afx/extension_module.h"
#include "platform/kernel/module.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "resources/sharedres/winext.h"

namespace {

namespace fs = std::filesystem;

std::string ModuleFile(HINSTANCE module) {
  char path[4096];
  const DWORD length = GetModuleFileNameA(module, path, sizeof path);
  return std::string(path, length);
}

TEST(WinextModule, TextsComeFromTheSharedResourceLibraryBesideWinext) {
  const HINSTANCE holder = AfxFindStringResourceHandle(IDS_ABOUT_TITLE);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(ModuleFile(holder),
            korvane::JoinPath(korvane::FolderOfPath(ModuleFile(GetWinextModule())), "libsharedres.so"));
  EXPECT_EQ(LoadWinextString(IDS_ABOUT_TITLE), CString("About %s"));
  EXPECT_EQ(LoadWinextString(IDS_SHELL_PRINT_UNSUPPORTED),
            CString("Printing from the Windows Shell is not supported"));
}

TEST(WinextModule, EachLinkJoinsTheChainAndTheLibraryIsLoadedOnce) {
  const HINSTANCE winext = GetWinextModule();
  const HINSTANCE sharedres = AfxFindStringResourceHandle(IDS_ABOUT_TITLE);
  EXPECT_EQ(korvane::afx::CountChainLinks(winext), 1);
  DllLinkWinextResources();
  DllLinkWinextResources();
  EXPECT_EQ(korvane::afx::CountChainLinks(winext), 3);
  EXPECT_EQ(AfxFindStringResourceHandle(IDS_ABOUT_TITLE), sharedres);
  EXPECT_EQ(GetModuleHandleA("sharedres.dll"), sharedres);

  DllUnlinkWinextResources();
  EXPECT_EQ(korvane::afx::CountChainLinks(winext), 0);
  DllUnlinkWinextResources();
  DllLinkWinextResources();  // loads the library again, and links it
  EXPECT_EQ(korvane::afx::CountChainLinks(winext), 1);
  EXPECT_EQ(LoadWinextString(IDS_ABOUT_TITLE), CString("About %s"));
}

// The probe program, started with Winext taken from a folder of its own,
// with or without the shared resource library beside it.
struct ProbeRun {
  int status = -1;
  std::string out, err;
};

std::string ReadFile(const std::string& path) {
  std::string text;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
  }
  return text;
}

ProbeRun StartProbe(const korvane::test::ScopedTestFolder& folder, bool withResources) {
  const fs::path bin(KORVANE_OUTPUT_DIR);
  fs::create_hard_link(bin / "libwinext.so", folder.File("libwinext.so"));
  if (withResources) fs::create_hard_link(bin / "libsharedres.so", folder.File("libsharedres.so"));
  const std::string out = folder.File("out.txt"), err = folder.File("err.txt");
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("LD_LIBRARY_PATH", (folder.Path() + ":" + KORVANE_OUTPUT_DIR).c_str(), 1);
    if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(125);
    const std::string program = std::string(WINEXT_PROBE_DIR) + "/winext_module_probe";
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(126);
  }
  ProbeRun run;
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  return run;
}

TEST(WinextModule, AProgramLinkingWinextStartsOnlyWithTheLibraryBesideIt) {
  {
    korvane::test::ScopedTestFolder folder;
    const ProbeRun run = StartProbe(folder, true);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "[About %s]\n");
  }
  {
    korvane::test::ScopedTestFolder folder;
    const ProbeRun run = StartProbe(folder, false);
    EXPECT_EQ(run.status, 127);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Failed to load resource dll: sharedres.dll"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("libwinext.so"), std::string::npos) << run.err;
  }
}

}  // namespace
