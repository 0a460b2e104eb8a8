// The base library's module object: built and attached once as the library
// loads, its own application object beside the program's.
#include <gtest/gtest.h>

#include <string>

#include "datapak/datapak_app.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/app/library_app.h"
#include "platform/kernel/module.h"

namespace KORVANE_FILE_NAMESPACE {

TEST(DatapakApp, IsTheLibrarysOwnApplicationObjectAttachedOnce) {
  // The library's instance, from code of the library.
  const HMODULE hDatapak = korvane::ModuleFromAddress(reinterpret_cast<const void*>(&KcUtils::IsAppBiDiEnabled));
  ASSERT_NE(hDatapak, nullptr);
  CWinApp* pApp = AfxGetLibraryApp(hDatapak);
  ASSERT_NE(pApp, nullptr) << "the entry function attached it when the library loaded";
  EXPECT_TRUE(pApp->IsKindOf(RUNTIME_CLASS(KcDatapakApp)));
  EXPECT_TRUE(pApp->IsLibraryApplication());
  EXPECT_EQ(pApp->m_hInstance, hDatapak);
  EXPECT_NE(AfxGetApp(), pApp) << "the program's application object is not the library's";

  // Loading the library again attaches nothing again; letting that load go
  // leaves the object attached.
  char path[4096] = {};
  ASSERT_GT(GetModuleFileNameA(hDatapak, path, sizeof path), 0u);
  const HMODULE again = LoadLibraryA(path);
  ASSERT_EQ(again, hDatapak);
  EXPECT_EQ(AfxGetLibraryApp(hDatapak), pApp);
  FreeLibrary(again);
  EXPECT_EQ(AfxGetLibraryApp(hDatapak), pApp);
  EXPECT_EQ(pApp->m_hInstance, hDatapak);
}

TEST(DatapakApp, AProgramsApplicationObjectStillComesFirst) {
  CWinApp program("program");
  EXPECT_EQ(AfxGetApp(), &program);
  EXPECT_FALSE(program.IsLibraryApplication());
}

}  // namespace
