/*
 * Runs a modal dialog for choosing a folder and returns its path as an item id list. The session
 * keeps the folder on show in folder_, and double clicks and the caller's BFFM_SETSELECTIONA both
 * change it through OpenFolder, which refills the list and tells the callback. OK goes through
 * Accept, which checks the folder and stores it in chosen. SHBrowseForFolderA reads chosen only
 * after Run has returned IDOK.
 */
#include "platform/afx/dialogs/folder_browser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/ole/oleauto.h"
#include "platform/user/common_dialog_ids.h"
#include "platform/user/common_dialog_layouts.h"
#include "platform/user/common_dialog_session.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"

namespace {

namespace fs = std::filesystem;

// An item id list here is the folder's path in task memory.
LPITEMIDLIST NewIdList(const std::string& path) {
  // The zero byte is copied too, because SHGetPathFromIDListA finds the end of the path with
  // strlen.
  auto* memory = static_cast<char*>(CoTaskMemAlloc(path.size() + 1));
  if (memory == nullptr) return nullptr;
  std::memcpy(memory, path.c_str(), path.size() + 1);
  return reinterpret_cast<LPITEMIDLIST>(memory);
}

class FolderBrowserSession : public korvane::user::CommonDialogSession {
 public:
  explicit FolderBrowserSession(BROWSEINFOA& info)
      : CommonDialogSession(nullptr, 0), info_(info) {
    const char* home = std::getenv("HOME");
    std::error_code error;
    // Browsing starts in HOME when that names an existing folder, else in the process's current
    // folder.
    folder_ = home != nullptr && fs::is_directory(home, error) ? std::string(home) : fs::current_path(error).string();
  }

  std::string chosen;

 private:
  static UINT ReadyMessage() {
    static const UINT message = RegisterWindowMessageA("KorvaneFolderBrowserReady");
    return message;
  }

  void Fill(HWND dialog) override {
    if (info_.lpszTitle != nullptr) SetDlgItemTextA(dialog, IDC_BROWSE_TEXT, info_.lpszTitle);
    ShowFolder(dialog);
    // The caller hears of the dialog once it and its owner have started.
    PostMessageA(dialog, ReadyMessage(), 0, 0);
  }

  void ShowFolder(HWND dialog) {
    SetDlgItemTextA(dialog, IDC_BROWSE_FOLDER, folder_.c_str());
    SendDlgItemMessageA(dialog, IDC_BROWSE_FOLDERS, LB_RESETCONTENT, 0, 0);
    // The root "/" has no relative part and so gets no ".." entry, while "/home" has "home" and
    // gets one.
    if (fs::path(folder_).has_relative_path())
      SendDlgItemMessageA(dialog, IDC_BROWSE_FOLDERS, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(".."));
    std::error_code error;
    // A folder that cannot be opened sets error and gives an empty range, so the list shows no
    // subfolders.
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
      std::error_code typeError;
      if (!entry.is_directory(typeError)) continue;
      const std::string name = entry.path().filename().string();
      SendDlgItemMessageA(dialog, IDC_BROWSE_FOLDERS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
  }

  void OpenFolder(HWND dialog, const fs::path& folder) {
    folder_ = folder.lexically_normal().string();
    // Normalising "/a/b/" keeps the last slash, and parent_path would then give "/a/b" again, so
    // ".." would not go up. The size test keeps the root "/" whole.
    if (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    ShowFolder(dialog);
    if (info_.lpfn != nullptr) {
      // The callback may send BFFM_SETSELECTIONA from inside this call, which changes folder_; the
      // copy keeps the text it was handed valid.
      const std::string shown = folder_;
      info_.lpfn(dialog, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(shown.c_str()), info_.lParam);
    }
  }

  bool Message(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
    // A registered message gets its number at run time, so it is compared here and cannot be a
    // case label.
    if (message == ReadyMessage()) {
      if (info_.lpfn != nullptr) info_.lpfn(dialog, BFFM_INITIALIZED, 0, info_.lParam);
      *result = TRUE;
      return true;
    }
    if (message == BFFM_SETSELECTIONA) {
      // A path (wParam TRUE) opens when it is a folder.
      std::error_code error;
      if (wParam != 0 && lParam != 0 && fs::is_directory(reinterpret_cast<LPCSTR>(lParam), error))
        OpenFolder(dialog, reinterpret_cast<LPCSTR>(lParam));
      *result = TRUE;
      return true;
    }
    return false;
  }

  bool Command(HWND dialog, int id, int code) override {
    if (id == IDOK) {
      // A refused folder leaves the dialog open for another try.
      if (Accept(dialog)) EndDialog(dialog, IDOK);
      return true;
    }
    if (id == IDCANCEL) {
      EndDialog(dialog, IDCANCEL);
      return true;
    }
    if (id == IDC_BROWSE_FOLDERS && code == LBN_DBLCLK) {
      const LRESULT selection = SendDlgItemMessageA(dialog, IDC_BROWSE_FOLDERS, LB_GETCURSEL, 0, 0);
      // LB_GETCURSEL answers a negative value when no entry is selected.
      if (selection < 0) return true;
      char name[1024] = {};
      SendDlgItemMessageA(dialog, IDC_BROWSE_FOLDERS, LB_GETTEXT, selection, reinterpret_cast<LPARAM>(name));
      // From "/home/a", ".." opens "/home" and "b" opens "/home/a/b".
      OpenFolder(dialog, std::strcmp(name, "..") == 0 ? fs::path(folder_).parent_path() : fs::path(folder_) / name);
      return true;
    }
    return false;
  }

  // The folder typed (relative to the one shown), else the one shown.
  bool Accept(HWND dialog) {
    char text[4096] = {};
    GetDlgItemTextA(dialog, IDC_BROWSE_EDIT, text, sizeof text);
    std::string typed = text;
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    // An edit holding only spaces counts as empty and takes the folder shown. With "/home/a"
    // shown, typing "../c" is checked as "/home/a/../c" and stored as "/home/c".
    fs::path path = typed.empty() ? fs::path(folder_) : fs::path(typed);
    if (path.is_relative()) path = fs::path(folder_) / path;
    std::error_code error;
    if (!fs::is_directory(path, error)) {
      Warn(dialog, (path.string() + "\nThe folder does not exist.").c_str(), IDC_BROWSE_EDIT);
      return false;
    }
    chosen = path.lexically_normal().string();
    if (chosen.size() > 1 && chosen.back() == '/') chosen.pop_back();
    return true;
  }

  BROWSEINFOA& info_;
  std::string folder_;
};

}  // namespace

LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA lpbi) {
  if (lpbi == nullptr) return nullptr;
  // The session keeps a reference to the caller's structure, which must therefore stay alive until
  // Run returns.
  FolderBrowserSession session(*lpbi);
  korvane::user::CommonDialogLayout layout;
  layout.layout = korvane::user::FolderBrowserLayout();
  if (session.Run(layout, lpbi->hwndOwner) != IDOK) return nullptr;
  if (lpbi->pszDisplayName != nullptr) {
    // The root has no file name, so choosing "/" gives an empty display name.
    const std::string name = fs::path(session.chosen).filename().string();
    const size_t count = std::min<size_t>(name.size(), MAX_PATH - 1);
    std::memcpy(lpbi->pszDisplayName, name.c_str(), count);
    lpbi->pszDisplayName[count] = '\0';
  }
  return NewIdList(session.chosen);
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR pszPath) {
  if (pidl == nullptr || pszPath == nullptr) return FALSE;
  const char* path = reinterpret_cast<const char*>(pidl);
  const size_t length = std::strlen(path);
  // With MAX_PATH at 260, a path of 259 bytes just fits with its zero; a longer one fails and
  // leaves the buffer untouched.
  if (length + 1 > MAX_PATH) return FALSE;
  std::memcpy(pszPath, path, length + 1);
  return TRUE;
}
