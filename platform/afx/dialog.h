// CDialog, the class library's dialog box: a window made from a dialog
// template that a modal loop runs (DoModal) or that lives beside the other
// windows (Create), with data exchange between its controls and the object's
// members.
//
// The template is a dialog resource, found through the resource chain
// (AfxFindResourceHandle, RT_DIALOG). The object is attached to the dialog
// window before the window's first message, so that its message map sees
// every message; WM_INITDIALOG reaches OnInitDialog, and the OK and Cancel
// buttons reach OnOK and OnCancel. A modal dialog runs the window system's
// modal loop with the class library's PreTranslateMessage of the dialog and
// its children before the dialog manager, so a headless run's scripted
// responder answers it by its template id or title (platform/user/
// modal_responder.h).
#pragma once

#include "platform/afx/cstring.h"
#include "platform/afx/wnd.h"

class CDataExchange;
struct AFX_OCC_DIALOG_INFO;

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  // The dialog of template nIDTemplate or lpszTemplateName, owned by the
  // top-level window of pParentWnd (null: the application's main window, or
  // the thread's active window).
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Shows the dialog modally: its owner is disabled until the dialog ends.
  // Returns EndDialog's result, IDCANCEL when the loop ended otherwise, or -1
  // when the template is missing or damaged or the window is not made.
  virtual INT_PTR DoModal();
  // Makes the dialog modeless; a template with WS_VISIBLE shows at once.
  virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  // Ends a modal dialog with the result (DoModal returns it); hides a modeless one.
  void EndDialog(int nResult);

  // WM_INITDIALOG: the template's DLGINIT strings go to its list and combo
  // boxes (a damaged record list ends the dialog with -1), then the controls
  // receive the members (UpdateData(FALSE)); TRUE lets the dialog manager
  // give the focus to the first control.
  virtual BOOL OnInitDialog();
  // The OK button: the members receive the controls; when that succeeds the
  // dialog ends with IDOK.
  virtual void OnOK();
  // The Cancel button (and escape, and the close box): the dialog ends with IDCANCEL.
  virtual void OnCancel();

  // Exchanges data between the controls and the members through
  // DoDataExchange: bSaveAndValidate TRUE reads the controls. FALSE when a
  // check failed (the failing control has the focus then).
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);

  // Keyboard and mouse input of the dialog goes to the dialog manager.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  LPCTSTR m_lpszTemplateName = nullptr;
  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;
  // While the window is made: the template's controls made by class id,
  // which WM_INITDIALOG creates before OnInitDialog.
  AFX_OCC_DIALOG_INFO* m_pOccDialogInfo = nullptr;

 protected:
  // The owner of a dialog that runs now: the top-level window of the parent,
  // else the main window, else the thread's active window; null for none.
  HWND OwnerWindow() const;
  // Makes the dialog window from the template: through the site manager,
  // when the control container is enabled, so that controls of class id
  // are made too. Null when the template or the window fails.
  HWND CreateDialogWindow(LPCTSTR lpszTemplateName, HWND hParent);

  DECLARE_MESSAGE_MAP()

 private:
  bool m_bModalEnded = false;
  int m_nModalResult = IDCANCEL;
};

// The data exchange that UpdateData runs: which way the data goes, and the
// control a check failed on.
class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;

  // The control the next exchange or check is about; null when the dialog
  // has no such control (with a debug check).
  HWND PrepareCtrl(int nIDC);
  // Ends the exchange: the control prepared last gets the focus, and the
  // class library's user exception unwinds to UpdateData.
  [[noreturn]] void Fail();

 private:
  HWND m_hWndLastControl = nullptr;
};

// The text of control nIDC and a string member.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// The check state (BST_) of a check box or radio button and an int member.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);

// The dialog procedure of the class library's dialogs: WM_INITDIALOG makes
// the template's controls of class id through the site manager (a failure
// ends the dialog with -1) and goes to OnInitDialog of the dialog's object;
// everything else was offered to the object's message map already.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace korvane::afx {

// While it lives, the next window the calling thread creates is attached to
// the object (SubclassWindow) before its first message: the dialog window
// that the window system or a common dialog makes for a CDialog.
class ScopedWindowCreationHook {
 public:
  explicit ScopedWindowCreationHook(CWnd* pWnd);
  ~ScopedWindowCreationHook();
  ScopedWindowCreationHook(const ScopedWindowCreationHook&) = delete;
  ScopedWindowCreationHook& operator=(const ScopedWindowCreationHook&) = delete;

 private:
  static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam);

  HHOOK m_hHook;
  CWnd* m_pOuter;
};

}  // namespace korvane::afx
