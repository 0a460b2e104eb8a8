// Dockui's module: the shared resource library beside Dockui joins the
// resource chain when Dockui loads, and without it Dockui does not load.
#include "dockui/dockui_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/afx/extension_module.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"
#include "platform/kernel/tests/program_output.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "resources/sharedres/dockui.h"

namespace KORVANE_FILE_NAMESPACE {

namespace fs = std::filesystem;

TEST(DockuiModule, TextsAndTemplatesComeFromTheSharedResourceLibrary) {
  ASSERT_NE(GetDockuiModule(), nullptr);
  EXPECT_EQ(korvane::afx::CountChainLinks(GetDockuiModule()), 1);
  EXPECT_EQ(AfxFindStringResourceHandle(IDS_DOCKUI_MORE_COLORS), GetModuleHandleA("sharedres.dll"));
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDD_SIZING_BAR_EMPTY), RT_DIALOG), GetModuleHandleA("sharedres.dll"));
}

// The probe program, started with Dockui taken from a folder of its own,
// with or without the shared resource library beside it.
korvane::test::ProgramOutput StartProbe(const korvane::test::ScopedTestFolder& folder, bool withResources) {
  const fs::path bin(KORVANE_OUTPUT_DIR);
  fs::create_hard_link(bin / "libdockui.so", folder.File("libdockui.so"));
  if (withResources) fs::create_hard_link(bin / "libsharedres.so", folder.File("libsharedres.so"));
  return korvane::test::RunProgram("LD_LIBRARY_PATH='" + folder.Path() + ":" + KORVANE_OUTPUT_DIR + "' '" +
                                   DOCKUI_PROBE_DIR + "/dockui_module_probe'");
}

TEST(DockuiModule, AProgramLinkingDockuiStartsOnlyWithTheLibraryBesideIt) {
  {
    korvane::test::ScopedTestFolder folder;
    const korvane::test::ProgramOutput run = StartProbe(folder, true);
    EXPECT_EQ(run.status, 0) << run.text;
    EXPECT_EQ(run.text, "[More Colors...]\n");
  }
  {
    korvane::test::ScopedTestFolder folder;
    const korvane::test::ProgramOutput run = StartProbe(folder, false);
    EXPECT_EQ(run.status, 127);
    EXPECT_NE(run.text.find("libdockui.so"), std::string::npos) << run.text;
    EXPECT_EQ(run.text.find("[More"), std::string::npos) << run.text;
  }
}

}  // namespace
