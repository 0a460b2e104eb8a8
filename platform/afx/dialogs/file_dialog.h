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
  CString GetFolderPath() const;

 protected:
  BOOL m_bOpenFileDialog;
  CString m_strFilter;  // the filter with '|' turned into zero bytes
  CString m_strDefExt;
  char m_szFileName[4096];
  char m_szFileTitle[256];
};
