// The viewer control's module (KcKorViewerApp) and what every control of
// the process shares through it: the shared resource library, the function
// libraries, the HTTP session to the world web server, the list of live
// controls, the text of the message box on screen, and the message box of
// the control library (ControlMessageBox).
//
// The module is the library's own application object: the program that
// loads the control keeps its application, its main window and its resource
// module. The control takes its strings, dialogs and bitmaps from the shared
// resource library explicitly (LoadViewerString, KcViewerResourceScope),
// never by changing the program's resource module.
#pragma once

#include "axl/functions/function_library.h"
#include "platform/afx/ole/control_module.h"
#include "platform/afx/sync_objects.h"

class CDialog;
class KcActiveXDocControl;
class KcInternetSession;
class KcKorViewerCtrl;
class KcNavView;
class KcStockItemDLP;

class KcKorViewerApp : public COleControlModule {
 public:
  // The text whose prefix marks the class library's report of a missing
  // resource, and the message that then ends the process.
  static constexpr const char* kResourceUnavailable = "A required resource was unavailable. ";
  static constexpr const char* kNotEnoughMemory =
      "There is not enough memory available to continue. The application is closing.";

  KcKorViewerApp();
  ~KcKorViewerApp() override;

  // Loads the shared resource library from the module's folder and links
  // the resource chains of Gpk, Axl and Winext; FALSE (the module does not
  // load) without the library.
  BOOL InitInstance() override;
  // Closes the HTTP session and frees the shared resource library.
  int ExitInstance() override;
  // The module's message box, through ControlMessageBox. The class
  // library's report of a missing resource (the prompt kResourceUnavailable
  // exactly) is followed by kNotEnoughMemory; the host's process goes on.
  int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;
  // Help from inside the control does nothing.
  void WinHelp(DWORD_PTR dwData, UINT nCmd) override;

  static KcKorViewerApp* GetViewerApp();
  HINSTANCE GetSharedResources() const { return m_hSharedResources; }

  // The session to the world web server, made on first use (at most one
  // attempt); null when it could not be made.
  KcInternetSession* GetInternetSession();

  // The function libraries: loaded on the first control window creation,
  // dropped at a control's final release. Every list operation takes the
  // module lock.
  void LoadFunctionLibraries();
  void ReleaseFunctionLibraries();
  // The loaded library of that name (letter case aside; the standard
  // library also under its old names), or null; a missing one is reported
  // once per name when bReport.
  KcFunctionLibrary* GetFunctionLibrary(const CString& name, bool bReport);
  // Adds the library (a reference) unless one of its name is loaded.
  bool AddFunctionLibrary(KcFunctionLibrary* library);
  void RemoveFunctionLibrary(KcFunctionLibrary* library);
  // The version word of the loaded library of that name; false when none.
  bool GetFunctionLibraryVersion(const CString& name, WORD& version);
  // The library (a reference) takes the place of the loaded one of its name,
  // which the list lets go of (scenes that hold it keep it until they end).
  void ReplaceFunctionLibrary(KcFunctionLibrary* library);
  // The folder of the program's libraries (the standard library's).
  CString GetFunctionLibraryPath() const;
  bool AreFunctionLibrariesLoaded() const { return m_bLibrariesLoaded; }

 private:
  // GetFunctionLibrary under a lock the caller holds.
  KcFunctionLibrary* FindFunctionLibrary(const CString& name, bool bReport = false);

  CCriticalSection m_lock;
  KcFunctionLibraryDLP* m_pLibraries = nullptr;
  bool m_bLibrariesLoaded = false;
  KcInternetSession* m_pSession = nullptr;
  bool m_bSessionTried = false;
  HINSTANCE m_hSharedResources = nullptr;
  CString m_strResourceUnavailable;
};

// String nID of the shared resource library; empty when it has none.
CString LoadViewerString(UINT nID);
// The string formatted printf-style with one text.
CString FormatViewerString(UINT nID, const CString& text);
// The message-style string with two inserts, %1 and %2.
CString FormatViewerString2(UINT nID, const CString& first, const CString& second);

// Makes the shared resource library the resource module while a dialog of
// the control is made, and gives the program's back after.
class KcViewerResourceScope {
 public:
  KcViewerResourceScope();
  ~KcViewerResourceScope();
  KcViewerResourceScope(const KcViewerResourceScope&) = delete;
  KcViewerResourceScope& operator=(const KcViewerResourceScope&) = delete;

 private:
  HINSTANCE m_hPrevious;
};

// The message box of the control library: captioned with string 1, owned
// by pWnd or the window with the focus. Nothing is shown (0) when no control
// is found above the module's main window or that control has two modal
// windows open; a text already on screen in another box is not shown again
// (1).
int ControlMessageBox(CWnd* pWnd, const CString& text, UINT nType);
int ControlMessageBoxId(CWnd* pWnd, UINT nIDPrompt, UINT nType);

// Brackets a modal dialog shown from inside a control with the control's
// PreModalDialog and PostModalDialog; deletes the dialog when it owns it.
class KcModalControlDialog {
 public:
  KcModalControlDialog(KcActiveXDocControl* pControl, CDialog* pDialog, bool bOwnsDialog);
  ~KcModalControlDialog();
  KcModalControlDialog(const KcModalControlDialog&) = delete;
  KcModalControlDialog& operator=(const KcModalControlDialog&) = delete;
  INT_PTR DoModal();

 private:
  KcActiveXDocControl* m_pControl;
  CDialog* m_pDialog;
  bool m_bOwnsDialog;
};

// One live control window of the process.
struct KsControlInstance {
  DWORD threadId = 0;
  KcKorViewerCtrl* control = nullptr;
  HWND controlWindow = nullptr;
  KcNavView* view = nullptr;
  HWND viewWindow = nullptr;
};

// The live control windows, in creation order (user-interface thread only).
class KcControlInstanceList {
 public:
  static void Add(const KsControlInstance& instance);
  static void Remove(const KcKorViewerCtrl* control);
  // The record of the control window, else the first, else null.
  static const KsControlInstance* Find(HWND controlWindow);
  static size_t Count();
};

// The stock images the viewer itself registers (the placeholders of images
// still being fetched), shared by the process's controls.
class KcViewerAppStockItems {
 public:
  static KcStockItemDLP& Get();
};
