#include "client/korbench/shell/studio_file_dialog.h"

#include <algorithm>
#include <cstring>

#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/docview/document.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_controls.h"
#include "winext/controls/small_controls.h"

namespace {

bool HasExtension(const CString& path) {
  const int slash = path.ReverseFind('/');
  const int dot = path.ReverseFind('.');
  return dot > slash;
}

// The path or name with the extension: "." and it behind a name without
// one, "*." and it for an empty one.
CString WithExtension(const CString& text, const CString& extension) {
  if (text.IsEmpty()) return "*." + extension;
  return HasExtension(text) ? text : text + "." + extension;
}

}  // namespace

BEGIN_MESSAGE_MAP(KcFileDialog, CFileDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_EN_CHANGE(edt1, OnFileNameEdited)
END_MESSAGE_MAP()

KcFileDialog::KcFileDialog(LPCTSTR initialName, const CString& filter, KcDbms* database, bool open, int,
                           CDocument* document, bool workbookMode)
    : CFileDialog(open, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER, filter,
                  AfxGetMainWnd()),
      m_open(open),
      m_database(database),
      m_document(document),
      m_documentMode(initialName == nullptr),
      m_workbookModeGiven(workbookMode),
      m_workbookMode(workbookMode) {
  m_title.LoadString(open ? IDS_OPEN_DIALOG_TITLE : IDS_SAVE_DIALOG_TITLE);
  m_ofn.lpstrTitle = m_title;
  m_defaultExtension.LoadString(workbookMode ? IDS_WORKBOOK_EXTENSION : IDS_WORLD_EXTENSION);
  m_strDefExt = m_defaultExtension;
  m_ofn.lpstrDefExt = m_strDefExt;
  CString name = initialName != nullptr ? CString(initialName) : CString();
  if (m_documentMode && document != nullptr)
    name = document->GetPathName().IsEmpty() ? document->GetTitle() : document->GetPathName();
  if (name.IsEmpty())
    name = workbookMode ? "*.kwb" : "*.kpx;*.kwp";
  else if (!HasExtension(name))
    name += "." + m_defaultExtension;
  name = name.Left(kLongestPath);
  memcpy(m_szFileName, name.GetString(), static_cast<size_t>(name.GetLength()));
  m_szFileName[name.GetLength()] = '\0';
  if (KcKorbenchApp* app = GetStudioApp()) {
    m_initialFolder = app->GetWorldsPath();
    if (!m_initialFolder.IsEmpty()) m_ofn.lpstrInitialDir = m_initialFolder;
  }
}

bool KcFileDialog::WorkbookModeOfFilter(DWORD filterIndex) const {
  return m_workbookModeGiven ? filterIndex != 2 : filterIndex == 2;
}

bool KcFileDialog::IsAcceptableSavePath(const CString& path, const CString& name) {
  return path.GetLength() <= kLongestPath && name.GetLength() <= kLongestName;
}

BOOL KcFileDialog::OnInitDialog() {
  CFileDialog::OnInitDialog();
  CenterWindow();
  BringWindowToTop();
  if (CWnd* name = GetDlgItem(edt1)) name->SetFocus();
  SetTimer(kOkButtonTimer, kOkButtonPeriod, nullptr);
  return FALSE;  // the name field has the focus
}

void KcFileDialog::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kOkButtonTimer) {
    CFileDialog::OnTimer(nIDEvent);
    return;
  }
  CWnd* name = GetDlgItem(edt1);
  CWnd* ok = GetDlgItem(IDOK);
  if (name != nullptr && ok != nullptr) ok->EnableWindow(name->GetWindowTextLength() > 0);
}

void KcFileDialog::OnDestroy() {
  KillTimer(kOkButtonTimer);
  CFileDialog::OnDestroy();
}

void KcFileDialog::LimitFileNameLength() {
  CWnd* field = GetDlgItem(edt1);
  CString typed;
  if (field != nullptr) field->GetWindowText(typed);
  // A name is kept within the path rule from the folder shown; a whole path
  // typed into the field names its own folder, from the root.
  CString folder = !typed.IsEmpty() && typed[0] == '/' ? CString("/") : GetFolderPath();
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/') folder += '/';
  const int longest = KcPathNameEdit::GetMaxTextLen(folder, kReservedExtension);
  if (field != nullptr) field->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(std::max(longest, 1)), 0);
}

void KcFileDialog::OnFileNameEdited() { LimitFileNameLength(); }

void KcFileDialog::OnFileNameChange() { LimitFileNameLength(); }

void KcFileDialog::OnFolderChange() { LimitFileNameLength(); }

void KcFileDialog::OnTypeChange() { m_workbookMode = WorkbookModeOfFilter(m_ofn.nFilterIndex); }

BOOL KcFileDialog::OnFileNameOK() {
  if (!m_documentMode) return CFileDialog::OnFileNameOK();
  const CString path = WithExtension(GetPathName(), m_defaultExtension);
  const CString name = WithExtension(GetFileName(), m_defaultExtension);
  if (IsAcceptableSavePath(path, name)) return CFileDialog::OnFileNameOK();
  CString message;
  message.Format(LoadStudioString(IDS_INVALID_FILENAME), LPCTSTR(path));
  KcUtils::KorMessageBox(message, AfxGetAppName(), MB_ICONEXCLAMATION);
  if (CWnd* field = GetDlgItem(edt1)) {
    field->SetFocus();
    field->SendMessage(EM_SETSEL, 0, -1);
  }
  return TRUE;
}

INT_PTR KcFileDialog::DoModal() {
  const INT_PTR result = CFileDialog::DoModal();
  m_chosenPath = GetPathName();
  if (result != IDOK) return result;
  KcKorbenchApp* app = GetStudioApp();
  bool done = false;
  if (m_open) {
    if (app == nullptr) return IDCANCEL;
    const CString extension = m_chosenPath.Mid(m_chosenPath.ReverseFind('.') + 1);
    if (extension.CompareNoCase("kwp") == 0 || extension.CompareNoCase("kpx") == 0)
      done = app->OpenWorldFromFile(m_chosenPath, true);
    else
      done = app->OpenWorkbookFromFile(m_chosenPath, true);
  } else if (m_document != nullptr) {
    done = m_document->OnSaveDocument(m_chosenPath) != FALSE;
  }
  return done ? IDOK : IDCANCEL;
}
