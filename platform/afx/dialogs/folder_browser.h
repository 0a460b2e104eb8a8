// The shell's folder browser (SHBrowseForFolderA): a modal dialog that shows
// the folders in one folder, opens one with a double click (".." goes up)
// and takes the folder typed into its edit (IDC_BROWSE_EDIT of
// platform/user/common_dialog_ids.h) or, with the edit empty,
// the folder shown. The answer is an item id list in task memory that
// SHGetPathFromIDListA turns into the folder's path and CoTaskMemFree
// frees. The caller's callback hears BFFM_INITIALIZED once the dialog shows
// and may send BFFM_SETSELECTIONA (lParam the path, wParam TRUE) to open a
// folder. A test answers it with the scripted responder by its title
// ("Browse for Folder") and the folder edit.
#pragma once

#include "platform/kernel/win_types.h"
#include "platform/user/window_messages.h"
#include "platform/ole/shell_link.h"

typedef int(CALLBACK* BFFCALLBACK)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

struct BROWSEINFOA {
  HWND hwndOwner;
  LPCITEMIDLIST pidlRoot;  // null: the whole file system
  LPSTR pszDisplayName;    // out, MAX_PATH bytes: the chosen folder's name
  LPCSTR lpszTitle;        // the text above the folders
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;  // handed to the callback
  int iImage;
};
typedef BROWSEINFOA* LPBROWSEINFOA;
typedef BROWSEINFOA BROWSEINFO;

#define BIF_RETURNONLYFSDIRS 0x0001
#define BIF_EDITBOX 0x0010
#define BIF_VALIDATE 0x0020
#define BIF_NEWDIALOGSTYLE 0x0040

#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_SETSELECTIONA (WM_USER + 102)
#define BFFM_SETSELECTION BFFM_SETSELECTIONA

// The chosen folder, or null when the dialog was cancelled.
LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA lpbi);
// The path of an item id list into a buffer of MAX_PATH bytes; FALSE for
// none or a path too long.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR pszPath);
inline LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFOA lpbi) { return SHBrowseForFolderA(lpbi); }
inline BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPSTR pszPath) { return SHGetPathFromIDListA(pidl, pszPath); }
