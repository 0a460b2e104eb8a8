// The file dialog (GetOpenFileNameA, GetSaveFileNameA) and CFileDialog, the
// class library's dialog over it.
//
// The dialog shows the files of one folder that match the chosen filter and
// an edit for the name. Pressing OK takes the name from the edit: a folder
// opens, a name without a folder is taken in the current one, the default
// extension is added to a name without one; OFN_FILEMUSTEXIST refuses a
// missing file and OFN_OVERWRITEPROMPT asks before an existing file is
// replaced. A test answers it with the scripted responder by its title
// ("Open", "Save As" or the caller's) and the name edit (edt1).
//
// While it runs the dialog tells of its changes with WM_NOTIFY (an
// OFNOTIFYA from the dialog itself) sent to the dialog window, which its
// hook (OFN_ENABLEHOOK) sees as well: CDN_INITDONE and CDN_FOLDERCHANGE once
// it shows, CDN_FOLDERCHANGE when another folder opens, CDN_SELCHANGE when a
// file of the list is chosen, CDN_TYPECHANGE when another filter is picked
// (nFilterIndex already the new one) and CDN_FILEOK before it takes a name
// (lpstrFile already the full path): a non-zero answer (a hook's through
// DWLP_MSGRESULT) keeps the dialog open. CDM_GETFOLDERPATH answers the
// folder shown. CFileDialog hands the notices to its virtual members.
#pragma once

#include "platform/afx/print_dialogs.h"

// The controls of the file dialog.
#define edt1 1152  // the file name
#define lst1 1120  // the files of the folder
#define stc1 1088  // the folder
#define cmb1 1136  // the filters

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000

// The change notices (NMHDR codes) and the questions of a running dialog.
#define CDN_FIRST (0U - 601U)
#define CDN_INITDONE (CDN_FIRST - 0U)
#define CDN_SELCHANGE (CDN_FIRST - 1U)
#define CDN_FOLDERCHANGE (CDN_FIRST - 2U)
#define CDN_FILEOK (CDN_FIRST - 5U)
#define CDN_TYPECHANGE (CDN_FIRST - 6U)
#define CDN_LAST (CDN_FIRST - 99U)
#define CDM_FIRST (WM_USER + 100)
// wParam the buffer's size, lParam the buffer: the text's length with its
// zero byte (the buffer filled when it is large enough), -1 when not open.
#define CDM_GETFOLDERPATH (CDM_FIRST + 0x0002)

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;  // pairs of texts, each ending with a zero byte, and one more zero
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based
  LPSTR lpstrFile;     // in: the initial name; out: the full path
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;  // out: the name without the folder
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;     // where the name starts in lpstrFile
  WORD nFileExtension;  // where the extension starts (after the dot), 0 for none
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
typedef OPENFILENAMEA OPENFILENAME;
typedef OPENFILENAMEA* LPOPENFILENAMEA;

struct OFNOTIFYA {
  NMHDR hdr;  // hwndFrom the dialog, code the CDN_ notice
  LPOPENFILENAMEA lpOFN;
  LPSTR pszFile;  // null: the notices here carry no share-violation file
};
typedef OFNOTIFYA OFNOTIFY;

// TRUE when the user chose a file (its path in lpstrFile); FALSE when
// cancelled, or with FNERR_BUFFERTOOSMALL (CommDlgExtendedError) when the
// path does not fit.
BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn);
BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn);
inline BOOL GetOpenFileName(LPOPENFILENAMEA lpofn) { return GetOpenFileNameA(lpofn); }
inline BOOL GetSaveFileName(LPOPENFILENAMEA lpofn) { return GetSaveFileNameA(lpofn); }
#define FNERR_BUFFERTOOSMALL 0x3003

class CFileDialog : public CCommonDialog {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  // lpszFilter: "Worlds (*.kpx)|*.kpx|All Files (*.*)|*.*||".
  explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr,
                       LPCTSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LPCTSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);

  OPENFILENAMEA m_ofn;

  INT_PTR DoModal() override;
  CString GetPathName() const { return m_szFileName; }
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  // The folder the dialog shows while it runs; afterwards the chosen
  // path's folder.
  CString GetFolderPath() const;

 protected:
  // The dialog's change notices while it runs. OnFileNameOK: TRUE keeps
  // the dialog open (the path in m_ofn is the one that was refused); the
  // others do nothing here.
  virtual BOOL OnFileNameOK();
  virtual void OnFileNameChange();
  virtual void OnFolderChange();
  virtual void OnTypeChange();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  BOOL m_bOpenFileDialog;
  CString m_strFilter;  // the filter with '|' turned into zero bytes
  CString m_strDefExt;
  char m_szFileName[4096];
  char m_szFileTitle[256];
};
