#include "client/korbench/project/import_image_dlg.h"

#include <filesystem>

#include "datapak/ui_utilities.h"
#include "gpk/canvas/picture.h"
#include "platform/afx/module_state.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/module.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "platform/user/timers.h"
#include "platform/user/window.h"
#include "resources/korbenchres/resource.h"

namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kPathToImages = "PathToImages";

bool IsFolder(const CString& path) {
  std::error_code error;
  return !path.IsEmpty() && std::filesystem::is_directory(std::string(LPCTSTR(path)), error);
}

// The picture filter of the picture class.
CString PictureFilter() {
  CString filter;
  KcPicture::GetFileOpenFilter(filter);
  return filter;
}

void EnableOkForName(HWND dialog) {
  ::EnableWindow(::GetDlgItem(dialog, IDOK), ::GetWindowTextLengthA(::GetDlgItem(dialog, edt1)) > 0);
}

// Enables OK exactly while the file-name field holds text: at once when the
// field changes, and every 100 ms.
UINT_PTR CALLBACK ImportImageHook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      EnableOkForName(dialog);
      ::SetTimer(dialog, KcImportImageDlg::kOkTimer, 100, nullptr);
      break;
    case WM_TIMER:
      if (wParam == KcImportImageDlg::kOkTimer) EnableOkForName(dialog);
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == edt1 && HIWORD(wParam) == EN_CHANGE) EnableOkForName(dialog);
      break;
    case WM_DESTROY:
      ::KillTimer(dialog, KcImportImageDlg::kOkTimer);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

KcImportImageDlg::KcImportImageDlg(CWnd* parent)
    : CFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLEHOOK,
                  PictureFilter(), parent) {
  m_title.LoadString(IDS_IMPORT_IMAGE_TITLE);
  m_ofn.lpstrTitle = m_title;
  m_ofn.lpfnHook = &ImportImageHook;
  if (CWinApp* app = AfxGetApp()) m_startFolder = app->GetProfileString(kSettings, kPathToImages);
  if (m_startFolder.IsEmpty()) {
    char program[4096] = {};
    ::GetModuleFileNameA(nullptr, program, sizeof(program));
    const CString folder = CString(program).Left(CString(program).ReverseFind('/'));
    m_startFolder = IsFolder(folder) ? folder : CString(std::filesystem::current_path().string().c_str());
  }
  if (!m_startFolder.IsEmpty()) m_ofn.lpstrInitialDir = m_startFolder;
}

KcImportImageDlg::~KcImportImageDlg() {
  if (m_picture != nullptr) m_picture->Release();
}

KcPicture* KcImportImageDlg::GetPicture() {
  if (m_pictureMade) return m_picture;
  m_pictureMade = true;
  const CString path = GetPathName();
  auto* picture = new KcPicture;
  if (picture->CreateFromFile(path) && picture->HasValidPicture()) {
    m_picture = picture;
    const CString folder = path.Left(path.ReverseFind('/'));
    CWinApp* app = AfxGetApp();
    if (app != nullptr && IsFolder(folder)) app->WriteProfileString(kSettings, kPathToImages, folder);
    return m_picture;
  }
  picture->Release();
  CString format;
  format.LoadString(IDS_UNKNOWN_IMAGE_FORMAT);
  CString text;
  text.FormatMessage(format, LPCTSTR(path));
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
  return nullptr;
}
