// Choosing a picture's file in the file-open dialog.
#include "datapak/ui_utilities.h"
#include "gpk/canvas/picture.h"
#include "platform/afx/dialogs/file_dialog.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"

BOOL KcPicture::OnBrowse() {
  const CString filter = GetFileOpenFilter();
  const CString title = GetFileOpenDlgTitle();
  for (;;) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                       filter);
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK) return FALSE;
    const CString path = dialog.GetPathName();
    if (path.IsEmpty()) {
      ::MessageBeep(MB_OK);
      continue;
    }
    CString error;
    if (CreateFromFile(path, &error)) return TRUE;
    KcUtils::KorMessageBox(error, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
}
