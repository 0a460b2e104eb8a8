#include "platform/afx/extension_module.h"

#include <gtest/gtest.h>

#include "platform/afx/cstring.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"

// The resource chain with real resource libraries is tested with Dblink,
// which links itself into it.

namespace KORVANE_FILE_NAMESPACE {

TEST(ExtensionModules, RecordsAreFilledAndEndedAndMissingLibrariesAreReported) {
  AFX_EXTENSION_MODULE record;
  EXPECT_FALSE(AfxInitExtensionModule(record, nullptr));
  EXPECT_FALSE(record.bInitialized);

  EXPECT_EQ(AfxLoadLibrary("korvane_no_such_library.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  // Without resources anywhere, the search ends at the current resource module.
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(1), RT_STRING), AfxGetResourceHandle());
  EXPECT_EQ(AfxFindStringResourceHandle(1), nullptr);
}

// The class library's own strings come from its own module, which every
// program links, when neither the program nor a library of the chain has them.
TEST(ExtensionModules, TheClassLibrarysStringsEndTheSearch) {
  EXPECT_FALSE(korvane::LoadResourceString(GetModuleHandleA(nullptr), AFX_IDS_IDLEMESSAGE)) << "not the program's";
  const HMODULE classLibrary = korvane::ModuleFromAddress(reinterpret_cast<const void*>(&AfxFindStringResourceHandle));
  EXPECT_EQ(AfxFindStringResourceHandle(AFX_IDS_IDLEMESSAGE), classLibrary);
  const struct {
    UINT id;
    const char* text;
  } cases[] = {{AFX_IDS_IDLEMESSAGE, "Ready"}, {AFX_IDS_UNTITLED, "Untitled"}, {0xE701, "CAP"},
               {ID_FILE_OPEN, "Open an existing document\nOpen"}};
  for (const auto& c : cases) {
    CString text;
    EXPECT_TRUE(text.LoadString(c.id)) << c.id;
    EXPECT_EQ(text, CString(c.text));
  }
}

}  // namespace
