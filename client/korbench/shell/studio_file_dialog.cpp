/*
 * Runs the studio's open and save dialog, then carries out the choice itself. The constructor
 * fixes the mode, starting name and folder; the handlers keep the OK button, the name field's
 * length limit and the overwrite flag in step with the user's choices; OnFileNameOK decides
 * whether the dialog may close. DoModal then opens or saves, in the file system or in the
 * database's repository. The repository choice lives in m_useRepository, so it outlasts the check
 * box that sets it.
 */
#include "client/korbench/shell/studio_file_dialog.h"

#include <algorithm>
#include <cstring>

#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "common/dblink/dbms_type.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/docview/document.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_controls.h"
#include "winext/controls/small_controls.h"

namespace {

// A dot counts only behind the last slash, so "/a.b/file" (slash at 4, dot at 2) has no extension.
// With neither, both are -1 and the answer is false.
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
ON_BN_CLICKED(KcFileDialog::kRepositoryCheckBox, OnRepositoryClicked)
END_MESSAGE_MAP()

KcFileDialog::KcFileDialog(LPCTSTR initialName, const CString& filter, KcDbms* database, bool open, int,
                           CDocument* document, bool workbookMode)
    : CFileDialog(open, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER, filter,
                  AfxGetMainWnd()),
      m_open(open),
      m_database(database != nullptr && database->IsOpen() && SupportsComponentStorage(database->GetDBMSType())
                     ? database
                     : nullptr),
      m_document(document),
      m_documentMode(initialName == nullptr),
      m_workbookModeGiven(workbookMode),
      m_workbookMode(workbookMode) {
  // The dialog structure keeps bare pointers, so the title, extension and folder are members that
  // live as long as the dialog.
  m_title.LoadString(open ? IDS_OPEN_DIALOG_TITLE : IDS_SAVE_DIALOG_TITLE);
  m_ofn.lpstrTitle = m_title;
  m_defaultExtension.LoadString(workbookMode ? IDS_WORKBOOK_EXTENSION : IDS_WORLD_EXTENSION);
  m_strDefExt = m_defaultExtension;
  m_ofn.lpstrDefExt = m_strDefExt;
  CString name = initialName != nullptr ? CString(initialName) : CString();
  if (m_documentMode && document != nullptr)
    name = document->GetPathName().IsEmpty() ? document->GetTitle() : document->GetPathName();
  // The pattern already has its extensions; only a real name gets the default one, so "Sales" in
  // workbook mode becomes "Sales.kwb".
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
    // The repository is chosen at first when the last world or workbook
    // came from (or went to) a database.
    m_useRepository = app->GetProfileString(KcApplication::SETTINGS, "PathToStorage", "") == "Database";
  }
}

void KcFileDialog::FollowRepositoryChoice() {
  if (UsesRepository())
    m_ofn.Flags &= ~static_cast<DWORD>(OFN_OVERWRITEPROMPT);
  else
    m_ofn.Flags |= OFN_OVERWRITEPROMPT;
}

void KcFileDialog::OnRepositoryClicked() {
  m_useRepository = m_repositoryBox != nullptr && m_repositoryBox->GetCheck() == BST_CHECKED;
  FollowRepositoryChoice();
}

// Reads m_chosenPath, so callers set that first. "/data/Sales.v2.kwb" gives "Sales.v2", as only
// the last extension goes. A leading dot is kept, so ".kwb" stays whole instead of becoming empty.
CString KcFileDialog::ChosenTitle() const {
  CString title = m_chosenPath.Mid(m_chosenPath.ReverseFind('/') + 1);
  const int dot = title.ReverseFind('.');
  if (dot > 0) title = title.Left(dot);
  return title;
}

bool KcFileDialog::WorkbookModeOfFilter(DWORD filterIndex) const {
  // An index other than 2 gives back the mode the dialog was built with; 2 gives the opposite.
  return m_workbookModeGiven ? filterIndex != 2 : filterIndex == 2;
}

bool KcFileDialog::IsAcceptableSavePath(const CString& path, const CString& name) {
  return path.GetLength() <= kLongestPath && name.GetLength() <= kLongestName;
}

BOOL KcFileDialog::OnInitDialog() {
  CFileDialog::OnInitDialog();
  // A dialog built for worlds gets no check box, even with a database.
  if (m_database != nullptr && m_workbookModeGiven) {
    // The check box takes the bottom of the file list.
    CRect files;
    if (CWnd* list = GetDlgItem(lst1)) {
      list->GetWindowRect(&files);
      ScreenToClient(&files);
      // The rectangle keeps the list's old size: the list gives up 24 pixels and the box takes the
      // lowest 20. With a bottom at 400, the list ends at 376 and the box starts at 380.
      list->MoveWindow(files.left, files.top, files.Width(), files.Height() - 24);
      CString text;
      text.FormatMessage(LoadStudioString(IDS_FILE_DIALOG_REPOSITORY), LPCTSTR(m_database->GetDataSourceName()));
      m_repositoryBox = new CButton;
      m_repositoryBox->Create(text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                              CRect(files.left, files.bottom - 20, files.right, files.bottom), this,
                              kRepositoryCheckBox);
      m_repositoryBox->SetFont(GetFont());
      m_repositoryBox->SetCheck(m_useRepository ? BST_CHECKED : BST_UNCHECKED);
    }
  }
  FollowRepositoryChoice();
  CenterWindow();
  BringWindowToTop();
  if (CWnd* name = GetDlgItem(edt1)) name->SetFocus();
  SetTimer(kOkButtonTimer, kOkButtonPeriod, nullptr);
  return FALSE;  // the name field has the focus
}

// Polling lets the OK button follow the name field however its text got there, typed or filled in.
// Blanks count as text here.
void KcFileDialog::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kOkButtonTimer) {
    CFileDialog::OnTimer(nIDEvent);
    return;
  }
  CWnd* name = GetDlgItem(edt1);
  CWnd* ok = GetDlgItem(IDOK);
  if (name != nullptr && ok != nullptr) ok->EnableWindow(name->GetWindowTextLength() > 0);
}

// The box was allocated in OnInitDialog and belongs to this class, so it is destroyed and deleted
// here, while the dialog's window still exists.
void KcFileDialog::OnDestroy() {
  KillTimer(kOkButtonTimer);
  if (m_repositoryBox != nullptr) {
    m_repositoryBox->DestroyWindow();
    delete m_repositoryBox;
    m_repositoryBox = nullptr;
  }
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
  // At least 1, because an edit control takes a limit of 0 as its largest possible one, and a
  // negative length would become huge in the cast.
  if (field != nullptr) field->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(std::max(longest, 1)), 0);
}

void KcFileDialog::OnFileNameEdited() { LimitFileNameLength(); }

void KcFileDialog::OnFileNameChange() { LimitFileNameLength(); }

void KcFileDialog::OnFolderChange() { LimitFileNameLength(); }

void KcFileDialog::OnTypeChange() { m_workbookMode = WorkbookModeOfFilter(m_ofn.nFilterIndex); }

// Returning TRUE keeps the dialog open. The repository branch skips the length check below, since
// only the title of the path is used there.
BOOL KcFileDialog::OnFileNameOK() {
  if (UsesRepository() && m_workbookMode) {
    // A name the repository could not keep is refused with its reason, and
    // the dialog stays open for another.
    m_chosenPath = GetPathName();
    const CString name = ChosenTitle();
    if (IsValidWorkbookName(name)) return CFileDialog::OnFileNameOK();
    CString message;
    message.FormatMessage(LoadStudioString(IDS_WB_INVALID_NAME), LPCTSTR(name));
    KcUtils::KorMessageBox(this, message, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* field = GetDlgItem(edt1)) {
      field->SetFocus();
      field->SendMessage(EM_SETSEL, 0, -1);
    }
    return TRUE;
  }
  if (!m_documentMode) return CFileDialog::OnFileNameOK();
  // The extension is added before measuring: a path of 257 characters without one becomes 261 with
  // ".kwb" and is refused.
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

// The dialog has already closed when the work starts, so a failed open or save cannot return to
// it; the caller gets IDCANCEL, just as for a cancelled dialog. The chosen path is set in both
// cases.
INT_PTR KcFileDialog::DoModal() {
  const INT_PTR result = CFileDialog::DoModal();
  m_chosenPath = GetPathName();
  if (result != IDOK) return result;
  KcKorbenchApp* app = GetStudioApp();
  bool done = false;
  if (UsesRepository() && m_workbookMode) {
    // The workbook of the name in the database's repository.
    auto* workbook = dynamic_cast<KcWorkbookDocument*>(m_document);
    // When saving, a document that is not a workbook leaves done false: nothing is stored and the
    // result is IDCANCEL.
    if (m_open)
      done = app != nullptr && app->OpenWorkbookFromDatabase(ChosenTitle(), m_database, true);
    else if (workbook != nullptr)
      done = workbook->SaveWorkbookToDatabase(ChosenTitle(), m_database);
    return done ? IDOK : IDCANCEL;
  }
  if (m_open) {
    if (app == nullptr) return IDCANCEL;
    // Case is ignored, so ".KPX" is a world too. Without a dot ReverseFind gives -1 and the whole
    // path is compared.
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
