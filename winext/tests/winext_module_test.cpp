// Winext's module: the shared resource library beside Winext is linked into
// the resource chain when Winext loads, once more for each caller that asks,
// and without it Winext does not load.
#include "winext/app/winext_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/afx/extension_module.h"
#include "platform/kernel/module.h"
#include "platform/kernel/tests/program_output.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "resources/sharedres/winext.h"

namespace KORVANE_FILE_NAMESPACE {

namespace fs = std::filesystem;

TEST(WinextModule, TextsComeFromTheSharedResourceLibrary) {
  const HINSTANCE holder = AfxFindStringResourceHandle(IDS_ABOUT_TITLE);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder, GetModuleHandleA("sharedres.dll"));
  EXPECT_EQ(LoadWinextString(IDS_ABOUT_TITLE), CString("About %s"));
  EXPECT_EQ(LoadWinextString(IDS_SHELL_PRINT_UNSUPPORTED),
            CString("Printing from the Windows Shell is not supported"));
}

TEST(WinextModule, EachLinkJoinsTheChainAndTheLibraryIsLoadedOnce) {
  const HINSTANCE winext = GetWinextModule();
  const HINSTANCE sharedres = GetModuleHandleA("sharedres.dll");
  EXPECT_EQ(korvane::afx::CountChainLinks(winext), 1);
  DllLinkWinextResources();
  DllLinkWinextResources();
  EXPECT_EQ(korvane::afx::CountChainLinks(winext), 3);
  EXPECT_EQ(GetModuleHandleA("sharedres.dll"), sharedres) << "the library was not loaded again";

  DllUnlinkWinextResources();
  EXPECT_EQ(korvane::afx::CountChainLinks(winext), 0);
  DllUnlinkWinextResources();
  DllLinkWinextResources();  // loads the library again, and links it
  EXPECT_EQ(korvane::afx::CountChainLinks(winext), 1);
  EXPECT_EQ(LoadWinextString(IDS_ABOUT_TITLE), CString("About %s"));
}

// The probe program, started with Winext taken from a folder of its own,
// with or without the shared resource library beside it; everything else
// comes from the build's folder.
korvane::test::ProgramOutput StartProbe(const korvane::test::ScopedTestFolder& folder, bool withResources) {
  const fs::path bin(KORVANE_OUTPUT_DIR);
  fs::create_hard_link(bin / "libwinext.so", folder.File("libwinext.so"));
  if (withResources) fs::create_hard_link(bin / "libsharedres.so", folder.File("libsharedres.so"));
  return korvane::test::RunProgram("LD_LIBRARY_PATH='" + folder.Path() + ":" + KORVANE_OUTPUT_DIR + "' '" +
                                   WINEXT_PROBE_DIR + "/winext_module_probe'");
}

TEST(WinextModule, AProgramLinkingWinextStartsOnlyWithTheLibraryBesideIt) {
  {
    korvane::test::ScopedTestFolder folder;
    const korvane::test::ProgramOutput run = StartProbe(folder, true);
    EXPECT_EQ(run.status, 0) << run.text;
    EXPECT_EQ(run.text, "[About %s]\n");
  }
  {
    korvane::test::ScopedTestFolder folder;
    const korvane::test::ProgramOutput run = StartProbe(folder, false);
    EXPECT_EQ(run.status, 127);
    EXPECT_NE(run.text.find("Failed to load resource dll: sharedres.dll"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("libwinext.so"), std::string::npos) << run.text;
    EXPECT_EQ(run.text.find("[About"), std::string::npos) << run.text;
  }
}

}  // namespace
