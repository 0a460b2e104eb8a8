/*
 * Turns an unreadable record into a message and then an exception, so the version check returns to
 * its caller only after writing the word or reading the one it expects.
 */
#include "client/korbench/scene/scene_format_error.h"

#include "axl/functions/owned_list.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/sharedres/resource.h"

void ThrowSceneFormatError() {
  CString text;
  text.LoadString(IDS_ERR_UNKNOWN_FILE_FORMAT);
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
  AfxThrowUserException();
}

void SerializeSceneVersion(CArchive& ar, WORD version) {
  if (ar.IsStoring())
    ar << version;
  else if (korvane::ReadArchiveWord(ar) != version)
    ThrowSceneFormatError();
}
