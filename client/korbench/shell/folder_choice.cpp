/*
 * Runs the shell's folder browser and turns the choice into a path, leaving the caller's `folder`
 * untouched unless the whole choice succeeds.
 */
#include "client/korbench/shell/folder_choice.h"

#include <sys/stat.h>

#include "platform/afx/dialogs/folder_browser.h"
#include "platform/ole/oleauto.h"

namespace {

bool IsFolder(const CString& path) {
  struct stat info {};
  return !path.IsEmpty() && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// The browser opens at the folder it is given.
int CALLBACK OpenAtFolder(HWND dialog, UINT message, LPARAM, LPARAM folder) {
  if (message == BFFM_INITIALIZED) ::SendMessage(dialog, BFFM_SETSELECTIONA, TRUE, folder);
  return 0;
}

}  // namespace

bool ChooseFolder(HWND owner, const CString& title, UINT flags, CString& folder) {
  const CString start = folder;
  BROWSEINFOA info{};
  info.hwndOwner = owner;
  info.lpszTitle = title;
  info.ulFlags = flags;
  if (IsFolder(start)) {
    // The callback gets the address of the text in `start`, a local copy that lives until the
    // browser has closed.
    info.lpfn = OpenAtFolder;
    info.lParam = reinterpret_cast<LPARAM>(start.GetString());
  }
  LPITEMIDLIST chosen = ::SHBrowseForFolderA(&info);
  if (chosen == nullptr) return false;
  char path[MAX_PATH] = {};
  // The result is kept in a flag so that the item list is freed on both outcomes.
  const bool found = ::SHGetPathFromIDListA(chosen, path) != FALSE;
  ::CoTaskMemFree(chosen);
  if (!found) return false;
  CString chosenFolder(path);
  // "/work/" becomes "/work", while a lone "/" is kept because of the length test.
  if (chosenFolder.GetLength() > 1 && (chosenFolder.Right(1) == "/" || chosenFolder.Right(1) == "\\"))
    chosenFolder = chosenFolder.Left(chosenFolder.GetLength() - 1);
  folder = chosenFolder;
  return true;
}
