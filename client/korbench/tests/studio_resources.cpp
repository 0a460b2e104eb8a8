// The test program's resource module is the studio resource library, as in
// the studio, so that texts load by number from it and, where it lacks them,
// from the shared resource library further along the chain.
#include <gtest/gtest.h>

#include "platform/afx/extension_module.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/module.h"

namespace KORVANE_FILE_NAMESPACE {

class StudioResources : public ::testing::Environment {
 public:
  void SetUp() override {
    m_library = LoadLibraryA("korbenchres.dll");
    ASSERT_NE(m_library, nullptr);
    m_saved = AfxGetResourceHandle();
    AfxSetResourceHandle(m_library);
  }
  void TearDown() override {
    AfxSetResourceHandle(m_saved);
    if (m_library != nullptr) FreeLibrary(m_library);
  }

 private:
  HINSTANCE m_library = nullptr;
  HINSTANCE m_saved = nullptr;
};

::testing::Environment* const g_studioResources = ::testing::AddGlobalTestEnvironment(new StudioResources);

}  // namespace KORVANE_FILE_NAMESPACE
