// Storing into and loading from byte vectors through the class library's
// archive over a memory file, and the format-error report that version checks
// raise.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/afx/afx.h"
#include "platform/afx/tests/archive_bytes.h"
#include "platform/user/message_box.h"

namespace gpk_test {

using korvane::test::Bytes;
using korvane::test::Cat;
using korvane::test::LE;
using korvane::test::Load;
using korvane::test::Store;

// Runs the load and expects the unknown-format report: the message box and
// then the user exception.
inline void ExpectUnknownFormat(Bytes bytes, const std::function<void(CArchive&)>& read) {
  korvane::MessageBoxRecorder recorder;
  bool raised = false;
  try {
    Load(std::move(bytes), read);
  } catch (CUserException* e) {
    raised = true;
    e->Delete();
  }
  EXPECT_TRUE(raised);
  const auto boxes = recorder.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error: Unknown file format");
  EXPECT_EQ(boxes[0].caption, AfxGetAppName());
  EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
}

// Runs the load and expects it to end in the archive exception of the cause.
inline void ExpectArchiveException(Bytes bytes, int cause,
                                   const std::function<void(CArchive&)>& read) {
  int raised = -1;
  try {
    Load(std::move(bytes), read);
  } catch (CArchiveException* e) {
    raised = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(raised, cause);
}

}  // namespace gpk_test
