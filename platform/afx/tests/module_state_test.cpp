/*
 * Checks two values of the shared module state through their accessors: the application name that
 * captions message boxes, and the resource handle that falls back to the instance handle. Both
 * tests set the value and then return it to null, because the state outlives a test and would
 * otherwise leak into the next one.
 */
#include "platform/afx/module_state.h"

#include <gtest/gtest.h>

#include "platform/afx/exceptions.h"
#include "platform/user/message_box.h"

namespace KORVANE_FILE_NAMESPACE {

TEST(ModuleState, MessageBoxesCarryTheApplicationsName) {
  EXPECT_STREQ(AfxGetAppName(), "afx_tests");  // the program's name by default
  korvane::MessageBoxRecorder recorder;
  EXPECT_EQ(AfxMessageBox("Something happened.", MB_OK | MB_ICONEXCLAMATION), IDOK);

  AfxGetModuleState()->m_lpszCurrentAppName = "Korvane Studio";
  CArchiveException exception(CArchiveException::endOfFile, "scene.kpk");
  exception.ReportError();
  AfxGetModuleState()->m_lpszCurrentAppName = nullptr;

  const auto boxes = recorder.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Something happened.");
  EXPECT_EQ(boxes[0].caption, "afx_tests");
  EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_NE(boxes[1].text.find("scene.kpk"), std::string::npos);
  EXPECT_EQ(boxes[1].caption, "Korvane Studio");
}

TEST(ModuleState, ResourceHandleDefaultsToTheInstance) {
  EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
  // The handle is stored and compared here but not used to load anything, so a made-up number will
  // do.
  const HINSTANCE fake = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(0x1234));
  AfxSetResourceHandle(fake);
  EXPECT_EQ(AfxGetResourceHandle(), fake);
  AfxSetResourceHandle(nullptr);
  EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
}

}  // namespace
