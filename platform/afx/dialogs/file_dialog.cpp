/*
 * Implements the open and save dialogs, both the Windows functions and the CFileDialog class over
 * them, on the host's own file system with '/' paths. RunFileDialog builds a template in memory
 * and runs a FileDialogSession, which lists folders, checks the entered name and writes the result
 * into the caller's OPENFILENAMEA. The session reports its progress as CDN_ notices sent to the
 * dialog window; CFileDialog::OnNotify turns them into virtual calls, and the answer to CDN_FILEOK
 * decides whether the dialog may close.
 */
#include "platform/afx/dialogs/file_dialog.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/afx/docview/command_ids.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/kernel/crt_format.h"
#include "platform/user/common_dialog_session.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

namespace {

using korvane::user::DialogItem;
using korvane::user::DialogTemplate;

DialogTemplate FileDialogLayout(const std::string& title) {
  struct ControlLayout {
    WORD classOrdinal;
    const char* text;
    DWORD style;
    int id;
    short x, y, cx, cy;
  };
  // The order matters: a label's mnemonic moves the focus to the next control that can take it, so
  // each label stands before its field. FileDialogSession finds its controls by stc1, lst1, edt1
  // and cmb1; the plain labels share the id -1.
  const ControlLayout layouts[] = {
      {0x82, "Look in:", SS_LEFT, -1, 7, 7, 40, 8},
      {0x82, "", SS_LEFT | SS_NOPREFIX, stc1, 50, 7, 210, 8},
      {0x83, "", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, lst1, 7, 20, 253, 100},
      {0x82, "File &name:", SS_LEFT, -1, 7, 128, 50, 8},
      {0x81, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, edt1, 60, 126, 140, 12},
      {0x82, "Files of &type:", SS_LEFT, -1, 7, 146, 50, 8},
      {0x85, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, cmb1, 60, 144, 140, 60},
      {0x80, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 210, 125, 50, 14},
      {0x80, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 210, 143, 50, 14},
  };
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  dialog.cx = 267;
  dialog.cy = 164;
  dialog.title = title;
  dialog.hasFont = true;
  dialog.pointSize = 8;
  dialog.faceName = "MS Shell Dlg";
  for (const ControlLayout& layout : layouts) {
    DialogItem item;
    item.style = WS_CHILD | WS_VISIBLE | layout.style;
    item.x = layout.x;
    item.y = layout.y;
    item.cx = layout.cx;
    item.cy = layout.cy;
    item.id = static_cast<DWORD>(layout.id);
    item.className.isOrdinal = true;
    item.className.ordinal = layout.classOrdinal;
    item.title.text = layout.text;
    dialog.items.push_back(std::move(item));
  }
  return dialog;
}

// The filter pairs of an OPENFILENAME: (name, patterns).
std::vector<std::pair<std::string, std::string>> FilterPairs(LPCSTR lpstrFilter) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (lpstrFilter == nullptr) return pairs;
  // The list is a run of zero-terminated texts closed by an empty one. For "Text\0*.txt\0\0" the
  // name takes 5 bytes and the patterns 6, which leaves p on the closing zero.
  for (const char* p = lpstrFilter; *p != '\0';) {
    std::string name = p;
    p += name.size() + 1;
    // A name without patterns after it is dropped.
    if (*p == '\0') break;
    std::string patterns = p;
    p += patterns.size() + 1;
    pairs.emplace_back(std::move(name), std::move(patterns));
  }
  return pairs;
}

// Tries the patterns one by one, ignoring case. In "*.cpp;*.h" the semicolon is at 5, so the first
// turn tests "*.cpp" and the second starts at 6 with "*.h". An empty pattern, as after a trailing
// semicolon, matches nothing.
bool MatchesPatterns(const std::string& name, const std::string& patterns) {
  size_t start = 0;
  while (start <= patterns.size()) {
    const size_t semicolon = patterns.find(';', start);
    std::string pattern = patterns.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start);
    // By Windows custom "*.*" means every file, but fnmatch would demand a dot and leave out a
    // name such as README.
    if (pattern == "*.*") pattern = "*";
    if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    if (semicolon == std::string::npos) break;
    start = semicolon + 1;
  }
  return false;
}

// One run of the dialog. It keeps a reference to the caller's structure and writes results
// straight into it, so the structure must outlive the session.
class FileDialogSession : public korvane::user::CommonDialogSession {
 public:
  FileDialogSession(OPENFILENAMEA& ofn, bool open)
      : CommonDialogSession((ofn.Flags & OFN_ENABLEHOOK) ? ofn.lpfnHook : nullptr,
                            reinterpret_cast<LPARAM>(&ofn)),
        ofn_(ofn), open_(open), filters_(FilterPairs(ofn.lpstrFilter)) {
    folder_ = ofn.lpstrInitialDir != nullptr && *ofn.lpstrInitialDir != '\0'
                  ? std::string(ofn.lpstrInitialDir)
                  : std::filesystem::current_path().string();
    // nFilterIndex counts from 1 and filter_ from 0. With three filters, 3 becomes 2, while 0 or 4
    // falls back to the first filter.
    filter_ = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= filters_.size() ? ofn.nFilterIndex - 1 : 0;
  }

  // Set by Accept when the path does not fit the caller's buffer. The dialog still ends with IDOK
  // then, and RunFileDialog turns that into a failure.
  bool tooSmall = false;

 private:
  void Fill(HWND dialog) override {
    // The combo box has no sorting style, so its item numbers stay equal to the indexes in
    // filters_, which Command relies on.
    for (const auto& filter : filters_)
      SendDlgItemMessageA(dialog, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.first.c_str()));
    SendDlgItemMessageA(dialog, cmb1, CB_SETCURSEL, filter_, 0);
    if (ofn_.lpstrFile != nullptr) SetDlgItemTextA(dialog, edt1, ofn_.lpstrFile);
    ShowFolder(dialog);
    // The first notices wait until the dialog and its owner's object have
    // finished their own start.
    PostMessageA(dialog, ReadyMessage(), 0, 0);
  }

  static UINT ReadyMessage() {
    // A registered message has a number that cannot collide with the private messages of the
    // dialog or its owner.
    static const UINT message = RegisterWindowMessageA("KorvaneFileDialogReady");
    return message;
  }

  // Sends a change notice to the dialog; the answer of whoever took it.
  LRESULT Notify(HWND dialog, UINT code) {
    // The notice may live on the stack because SendMessageA returns only after the receiver has
    // handled it.
    OFNOTIFYA notice{};
    notice.hdr.hwndFrom = dialog;
    notice.hdr.idFrom = 0;
    notice.hdr.code = code;
    notice.lpOFN = &ofn_;
    return SendMessageA(dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
  }

  void OpenFolder(HWND dialog, std::string folder) {
    folder_ = std::move(folder);
    // The list and folder_ are up to date before the notice goes out, so a handler that asks for
    // the folder gets the new one.
    ShowFolder(dialog);
    Notify(dialog, CDN_FOLDERCHANGE);
  }

  bool Message(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
    if (message == ReadyMessage()) {
      Notify(dialog, CDN_INITDONE);
      Notify(dialog, CDN_FOLDERCHANGE);
      *result = TRUE;
      return true;
    }
    if (message == CDM_GETFOLDERPATH) {
      // The size includes the closing zero: "/home/a" needs 8. A caller can ask with no buffer
      // first and then call again; a buffer that is too small receives nothing, only the needed
      // size is returned.
      const size_t needed = folder_.size() + 1;
      if (lParam != 0 && wParam >= needed) std::memcpy(reinterpret_cast<char*>(lParam), folder_.c_str(), needed);
      *result = static_cast<INT_PTR>(needed);
      // The answer is the message's own result, not a dialog's TRUE.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, static_cast<LONG_PTR>(needed));
      return true;
    }
    return false;
  }

  void ShowFolder(HWND dialog) {
    SetDlgItemTextA(dialog, stc1, folder_.c_str());
    SendDlgItemMessageA(dialog, lst1, LB_RESETCONTENT, 0, 0);
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception from the iterator's constructor.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
      const std::string name = entry.path().filename().string();
      std::error_code typeError;
      const bool isFolder = entry.is_directory(typeError);
      // Folders pass whatever the filter, so that the user can still move through them. The test
      // for an empty filter list must come before the indexing, since filter_ is 0 even when there
      // are no filters.
      if (!isFolder && !filters_.empty() && !MatchesPatterns(name, filters_[filter_].second)) continue;
      // The brackets are how Command later tells a folder from a file.
      const std::string shown = isFolder ? "[" + name + "]" : name;
      SendDlgItemMessageA(dialog, lst1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
  }

  bool Command(HWND dialog, int id, int code) override {
    if (id == IDOK) {
      if (Accept(dialog)) EndDialog(dialog, IDOK);
      return true;
    }
    if (id == IDCANCEL) {
      EndDialog(dialog, IDCANCEL);
      return true;
    }
    if (id == cmb1 && code == CBN_SELCHANGE) {
      const LRESULT selection = SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0);
      if (selection >= 0) filter_ = static_cast<DWORD>(selection);
      // Stored before the notice, so that an OnTypeChange handler already sees the new filter in
      // the structure.
      ofn_.nFilterIndex = filter_ + 1;
      ShowFolder(dialog);
      Notify(dialog, CDN_TYPECHANGE);
      return true;
    }
    if (id == lst1 && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
      const LRESULT selection = SendDlgItemMessageA(dialog, lst1, LB_GETCURSEL, 0, 0);
      if (selection < 0) return true;
      char text[1024] = {};
      SendDlgItemMessageA(dialog, lst1, LB_GETTEXT, selection, reinterpret_cast<LPARAM>(text));
      std::string name = text;
      // A folder opens on a double click only. "[src]" loses its brackets through substr(1, 3),
      // and in "/home/a" it leads to "/home/a/src".
      if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
        if (code == LBN_DBLCLK)
          OpenFolder(dialog, (std::filesystem::path(folder_) / name.substr(1, name.size() - 2)).lexically_normal().string());
        return true;
      }
      // The name goes into the edit field first because Accept takes its input from there.
      SetDlgItemTextA(dialog, edt1, name.c_str());
      if (code == LBN_SELCHANGE) Notify(dialog, CDN_SELCHANGE);
      if (code == LBN_DBLCLK && Accept(dialog)) EndDialog(dialog, IDOK);
      return true;
    }
    return false;
  }

  // Checks the entered name and fills the caller's structure; true means that the dialog may end.
  // The steps run from resolving the path through the default extension and the flag checks to the
  // owner's consent, and each refusal leaves the dialog open.
  bool Accept(HWND dialog) {
    char text[4096] = {};
    GetDlgItemTextA(dialog, edt1, text, sizeof text);
    std::string name = text;
    if (name.empty()) return false;
    std::filesystem::path path(name);
    // A relative name counts from the folder on show, not from the process's current directory.
    // Typing ".." in "/home/a" therefore opens "/home/".
    if (path.is_relative()) path = std::filesystem::path(folder_) / path;
    path = path.lexically_normal();
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      SetDlgItemTextA(dialog, edt1, "");
      OpenFolder(dialog, path.string());
      return false;
    }
    // With the default extension "txt", "notes" becomes "notes.txt". When opening, a file that
    // exists without an extension keeps its name.
    if (!path.has_extension() && ofn_.lpstrDefExt != nullptr && *ofn_.lpstrDefExt != '\0' &&
        !(open_ && std::filesystem::exists(path, error)))
      path += std::string(".") + ofn_.lpstrDefExt;
    const std::string full = path.string();
    // Looked up after the extension was added, so the checks and the question about replacing
    // concern the final name.
    const bool exists = std::filesystem::exists(path, error);
    if ((ofn_.Flags & OFN_FILEMUSTEXIST) != 0 && !exists) {
      Warn(dialog, (full + "\nFile not found.\nCheck the file name and try again.").c_str(), edt1);
      return false;
    }
    if ((ofn_.Flags & OFN_PATHMUSTEXIST) != 0 && !std::filesystem::is_directory(path.parent_path(), error)) {
      Warn(dialog, (full + "\nPath does not exist.\nCheck the path and try again.").c_str(), edt1);
      return false;
    }
    if (!open_ && exists && (ofn_.Flags & OFN_OVERWRITEPROMPT) != 0) {
      char title[256] = {};
      GetWindowTextA(dialog, title, sizeof title);
      const std::string question = full + " already exists.\nDo you want to replace it?";
      if (MessageBoxA(dialog, question.c_str(), title, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return false;
    }
    // The closing zero counts too: with nMaxFile 260 the path may have at most 259 characters. A
    // longer one ends the dialog without a CDN_FILEOK notice.
    if (ofn_.lpstrFile == nullptr || full.size() + 1 > ofn_.nMaxFile) {
      tooSmall = true;
      return true;
    }
    std::memcpy(ofn_.lpstrFile, full.c_str(), full.size() + 1);
    // For "/home/a/notes.txt" the last slash is at 7, so the name starts at 8; the dot is at 13,
    // so the extension starts at 14. A dot inside a folder name, or one that begins the file name,
    // gives the extension offset 0.
    const size_t slash = full.rfind('/');
    ofn_.nFileOffset = static_cast<WORD>(slash == std::string::npos ? 0 : slash + 1);
    const size_t dot = full.rfind('.');
    ofn_.nFileExtension =
        static_cast<WORD>(dot != std::string::npos && dot > ofn_.nFileOffset ? dot + 1 : 0);
    if (ofn_.lpstrFileTitle != nullptr && ofn_.nMaxFileTitle > 0) {
      const std::string fileName = full.substr(ofn_.nFileOffset);
      // A longer file name is cut to leave room for the closing zero.
      const size_t count = std::min<size_t>(fileName.size(), ofn_.nMaxFileTitle - 1);
      std::memcpy(ofn_.lpstrFileTitle, fileName.c_str(), count);
      ofn_.lpstrFileTitle[count] = '\0';
    }
    // The structure is complete before CDN_FILEOK is sent, so the owner can judge the chosen path
    // from it. A refusal does not restore the earlier contents of lpstrFile.
    ofn_.nFilterIndex = filter_ + 1;
    // The owner may still refuse the name; the dialog stays open then.
    return Notify(dialog, CDN_FILEOK) == 0;
  }

  OPENFILENAMEA& ofn_;
  bool open_;
  std::vector<std::pair<std::string, std::string>> filters_;
  std::string folder_;
  DWORD filter_ = 0;
};

BOOL RunFileDialog(LPOPENFILENAMEA lpofn, bool open) {
  if (lpofn == nullptr) return FALSE;
  // Cleared first so that the caller can tell a cancelled dialog, which leaves 0, from a buffer
  // that was too small.
  korvane::user::SetCommonDialogError(0);
  const std::string title = lpofn->lpstrTitle != nullptr ? lpofn->lpstrTitle : (open ? "Open" : "Save As");
  FileDialogSession session(*lpofn, open);
  korvane::user::CommonDialogLayout layout;
  layout.layout = FileDialogLayout(title);
  if (session.Run(layout, lpofn->hwndOwner) != IDOK) return FALSE;
  if (session.tooSmall) {
    korvane::user::SetCommonDialogError(FNERR_BUFFERTOOSMALL);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn) { return RunFileDialog(lpofn, true); }

BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn) { return RunFileDialog(lpofn, false); }

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                         DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_ofn{}, m_bOpenFileDialog(bOpenFileDialog),
      m_szFileName{}, m_szFileTitle{} {
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLEHOOK;
  m_ofn.lpfnHook = AfxCommDlgProc;
  // The structure points into this object's own arrays, so the object must stay where it is while
  // the dialog uses them.
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = sizeof m_szFileName;
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
  if (lpszDefExt != nullptr) {
    // The object keeps its own copy, so the caller's text may go away after construction.
    m_strDefExt = lpszDefExt;
    m_ofn.lpstrDefExt = m_strDefExt;
  }
  if (lpszFileName != nullptr) {
    // A longer name is cut; the array was zeroed above, so its last byte still ends the text.
    const size_t length = std::min(std::strlen(lpszFileName), sizeof m_szFileName - 1);
    std::memcpy(m_szFileName, lpszFileName, length);
  }
  if (lpszFilter != nullptr) {
    m_strFilter = lpszFilter;
    // '|' separates the texts; the dialog reads them zero-separated.
    char* buffer = m_strFilter.GetBuffer(m_strFilter.GetLength() + 1);
    // "Text|*.txt||" becomes "Text\0*.txt\0\0". The zero written over a '|' does not stop the
    // loop, because p moves on before the next test.
    for (char* p = buffer; *p != '\0'; ++p) {
      if (*p == '|') *p = '\0';
    }
    // The length is given explicitly, since measuring the text would stop at the first of the
    // zeros just written.
    m_strFilter.ReleaseBuffer(m_strFilter.GetLength());
    m_ofn.lpstrFilter = m_strFilter.GetString();
  }
}

INT_PTR CFileDialog::DoModal() {
  m_ofn.hwndOwner = OwnerWindow();
  return RunAttached([this] {
    return m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
  });
}

CString CFileDialog::GetFileName() const {
  const CString path = m_szFileName;
  // Without a slash ReverseFind gives -1, so Mid starts at 0 and returns the whole text.
  return path.Mid(path.ReverseFind('/') + 1);
}

// The part after the last dot, without the dot: "a.tar.gz" gives "gz", and GetFileTitle gives
// "a.tar".
CString CFileDialog::GetFileExt() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  return dot >= 0 ? name.Mid(dot + 1) : CString();
}

// Works from the path rather than m_szFileTitle, which holds the name together with its extension.
CString CFileDialog::GetFileTitle() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  return dot >= 0 ? name.Left(dot) : name;
}

// FALSE accepts the name and lets the dialog close; an override that returns a nonzero value keeps
// it open.
BOOL CFileDialog::OnFileNameOK() { return FALSE; }

void CFileDialog::OnFileNameChange() {}

void CFileDialog::OnFolderChange() {}

void CFileDialog::OnTypeChange() {}

BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* notice = reinterpret_cast<const OFNOTIFYA*>(lParam);
  // The CDN_ codes count downwards from CDN_FIRST, so CDN_FIRST is the upper bound of the range
  // and CDN_LAST the lower one.
  if (notice->hdr.hwndFrom != m_hWnd || notice->hdr.code > CDN_FIRST || notice->hdr.code < CDN_LAST)
    return CCommonDialog::OnNotify(wParam, lParam, pResult);
  LRESULT result = 0;
  switch (notice->hdr.code) {
    case CDN_FILEOK:
      result = OnFileNameOK();
      break;
    case CDN_SELCHANGE:
      OnFileNameChange();
      break;
    case CDN_FOLDERCHANGE:
      OnFolderChange();
      break;
    case CDN_TYPECHANGE:
      OnTypeChange();
      break;
    default:
      break;
  }
  // Only CDN_FILEOK can give a nonzero answer; this is the value that Accept gets back from
  // Notify.
  if (pResult != nullptr) *pResult = result;
  return TRUE;
}

CString CFileDialog::GetFolderPath() const {
  // While the dialog is open its session knows the folder, so it is asked by message, first for
  // the size and then for the text. After it closes, the folder is taken from the chosen path.
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
    const LRESULT needed = ::SendMessageA(m_hWnd, CDM_GETFOLDERPATH, 0, 0);
    if (needed > 0) {
      CString folder;
      char* buffer = folder.GetBuffer(static_cast<int>(needed));
      ::SendMessageA(m_hWnd, CDM_GETFOLDERPATH, static_cast<WPARAM>(needed), reinterpret_cast<LPARAM>(buffer));
      // The size the dialog reported includes the closing zero, which is not part of the string's
      // length.
      folder.ReleaseBuffer(static_cast<int>(needed) - 1);
      return folder;
    }
  }
  const CString path = m_szFileName;
  const int slash = path.ReverseFind('/');
  return slash >= 0 ? path.Left(slash) : CString();
}
