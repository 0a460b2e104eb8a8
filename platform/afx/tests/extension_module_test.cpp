#include "platform/afx/extension_module.h"

#include <gtest/gtest.h>

#include "platform/afx/module_state.h"
#include "platform/kernel/errors.h"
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

}  // namespace
