// CWinApp, the application: the main thread's CWinThread, with the program's
// names and its profile.
//
// One application object exists per process; AfxGetApp finds it. Its names
// are the application's own strings, allocated with malloc: a program that
// replaces one frees the old string and stores a strdup'ed one. A shared
// library may have an application object of its own besides
// (platform/afx/app/library_app.h), made with the library constructor: it
// is neither AfxGetApp's nor a thread's, and leaves the profile alone.
//
// The profile: after SetRegistryKey("Maker") the values live in the current
// user's registry under "Software\Maker\<profile name>\<section>" (the
// profile name is the application's name until the program changes it),
// integers as REG_DWORD and strings as REG_SZ. Without a registry key they
// live in the .ini file m_pszProfileName ("<program>.ini" in the settings
// folder).
#pragma once

#include "platform/afx/cstring.h"
#include "platform/afx/node_blocks.h"
#include "platform/afx/win_thread.h"
#include "platform/kernel/registry.h"

struct PRINTDLGA;
class CCommandLineInfo;
class CDocManager;
class CDocTemplate;
class CDocument;
class CRecentFileList;

// WinHelp commands.
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_FINDER 0x000B

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)
 public:
  // The application's name; null takes the program's file name.
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  // A shared library's own application object (the tag says so).
  struct LibraryApplication {};
  CWinApp(LPCTSTR lpszAppName, LibraryApplication);
  ~CWinApp() override;

  LPCTSTR m_pszAppName = nullptr;
  LPCTSTR m_pszExeName = nullptr;  // the program's file name without extension
  LPCTSTR m_pszHelpFilePath = nullptr;
  LPCTSTR m_pszProfileName = nullptr;
  LPCTSTR m_pszRegistryKey = nullptr;  // null: the profile is an .ini file
  HINSTANCE m_hInstance = nullptr;
  HINSTANCE m_hPrevInstance = nullptr;
  LPTSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = 1;  // SW_SHOWNORMAL

  virtual BOOL InitApplication();
  BOOL InitInstance() override;
  // The message loop; an application without a main window ends at once.
  int Run() override;
  int ExitInstance() override;

  // Keeps the profile in the registry under the key, and makes the profile
  // name the application's name.
  void SetRegistryKey(LPCTSTR lpszRegistryKey);
  // The same with the key's text from string resource nIDRegistryKey.
  void SetRegistryKey(UINT nIDRegistryKey);
  // "Software\<key>\<profile name>" of the current user, opened (and made
  // when missing) for the caller to close; null without a registry key or
  // when it cannot be opened.
  HKEY GetAppRegistryKey();
  // The section's key below the application's key, likewise.
  HKEY GetSectionKey(LPCTSTR lpszSection);
  // The section's key opened for reading only; null when it is not there.
  HKEY OpenSectionKeyForReading(LPCTSTR lpszSection);

  UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
  BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
  CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
  // A null value removes the entry; a null entry removes the whole section.
  BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);

  // The application's printer settings: the printer blocks that print dialogs
  // start from and change. They belong to the application, which frees them.
  HGLOBAL m_hDevMode = nullptr;
  HGLOBAL m_hDevNames = nullptr;

  // Whether this is a shared library's own application object.
  BOOL IsLibraryApplication() const { return m_bLibraryApplication; }
  // Hands the application's printer blocks to the print dialog's structure,
  // taking the default printer's settings the first time. FALSE when there
  // is no printer.
  BOOL GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg);

  // ------------------------------------------------------------- documents
  // (platform/afx/docview/win_app_documents.cpp)
  // The document manager, made by the first AddDocTemplate; the application
  // deletes it, with its templates.
  CDocManager* m_pDocManager = nullptr;
  void AddDocTemplate(CDocTemplate* pTemplate);
  POSITION GetFirstDocTemplatePosition() const;
  CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
  // Opens the file with the template that fits it best (an open document
  // comes to the front); null on failure.
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
  virtual void AddToRecentFileList(LPCTSTR lpszPathName);
  // Asks every modified document whether to save it; FALSE when one was cancelled.
  virtual BOOL SaveAllModified();
  void CloseAllDocuments(BOOL bEndSession);
  int GetOpenDocumentCount();
  // The file dialog for opening (bOpenFileDialog) or saving, with the
  // template's filter (all templates' for null) and the title string nIDSTitle;
  // FALSE when cancelled.
  BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                        CDocTemplate* pTemplate);
  // Hides the main window (and its owned windows) while documents close.
  void HideApplication();

  // --------------------------------------------------------------- start-up
  // The recent-file list of nMaxMRU entries (section "Recent File List",
  // entries "File1" ...) and the preview page count, from the profile.
  void LoadStdProfileSettings(UINT nMaxMRU = 4);
  void SaveStdProfileSettings();
  CRecentFileList* m_pRecentFileList = nullptr;
  UINT m_nNumPreviewPages = 0;
  // Reads m_lpCmdLine into the record, one ParseParam per argument.
  void ParseCommandLine(CCommandLineInfo& rCmdInfo);
  // New document, open, print, unregister ...: what the command line asked.
  // FALSE when it failed and the program should end.
  BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
  // Registers the document types of the templates under HKEY_CLASSES_ROOT:
  // the type's name, icon and open command (with bCompat also the print
  // commands), and each extension's type. Keys only: no DDE.
  void RegisterShellFileTypes(BOOL bCompat = FALSE);
  void UnregisterShellFileTypes();
  // Lets the desktop open documents by command line (there is no DDE).
  void EnableShellOpen();
  BOOL m_bShellOpenEnabled = FALSE;
  // 3-D controls are the only ones; TRUE.
  BOOL Enable3dControls() { return TRUE; }
  BOOL Enable3dControlsStatic() { return TRUE; }

  // ------------------------------------------------------------ help, cursor
  // Shows the help file (m_pszHelpFilePath, without a ">window" suffix) at
  // the context through the desktop's help opener.
  virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
  // 1: one more wait; -1: one less (the arrow comes back at 0); 0: the
  // wait cursor again.
  virtual void DoWaitCursor(int nCode);
  void BeginWaitCursor() { DoWaitCursor(1); }
  void EndWaitCursor() { DoWaitCursor(-1); }
  void RestoreWaitCursor() { DoWaitCursor(0); }
  int m_nWaitCursorCount = 0;
  HCURSOR m_hcurWaitCursorRestore = nullptr;

  BOOL OnIdle(LONG lCount) override;

 protected:
  afx_msg void OnFileNew();
  afx_msg void OnFileOpen();
  afx_msg void OnFilePrintSetup();
  afx_msg void OnAppExit();
  afx_msg BOOL OnOpenRecentFile(UINT nID);
  afx_msg void OnHelp();
  afx_msg void OnHelpIndex();
  afx_msg void OnHelpFinder();

 private:
  // Deletes the document manager and the recent-file list.
  void DeleteDocuments();

  BOOL m_bLibraryApplication = FALSE;

  DECLARE_MESSAGE_MAP()
};

// The application object, or null before it is made.
CWinApp* AfxGetApp();

// The start of a program of the class library: sets the application's
// instance, command line and show command, then InitApplication,
// InitInstance and Run (or ExitInstance when InitInstance fails). Returns the
// exit code.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
