// CPropertySheet and CPropertyPage: a dialog of several pages, shown one at
// a time, either in a tab control (one tab a page) with OK, Cancel and
// Apply, or as a wizard with Back, Next (or Finish) and Cancel.
//
// Each page is a child dialog made from its own template when it is first
// shown; the sheet asks the page before it leaves it (OnKillActive, the
// wizard's OnWizardNext, OnWizardBack and OnWizardFinish) and tells it when
// it arrives (OnSetActive). A wizard page sets the buttons by sending or
// posting PSM_SETWIZBUTTONS with PSWIZB_ flags; OnWizardNext answers 0 to go
// on, -1 to stay, or the template id of the page to go to. Finish ends the
// sheet with ID_WIZFINISH.
//
// In a headless run the scripted responder answers the sheet page by page:
// it sees the active page (its window and template id) and its answer's
// values go to that page's controls, its button to the sheet (IDOK is Next,
// or Finish on the last page, in a wizard).
#pragma once

#include "platform/afx/controls/range_controls.h"
#include "platform/afx/dialog.h"
#include "platform/afx/lists.h"
#include "platform/user/modal_loop.h"

// The sheet's buttons.
#define ID_APPLY_NOW 0x3021
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025  // 12325: also what DoModal returns after Finish

#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_SETWIZBUTTONS (WM_USER + 112)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_SETFINISHTEXTA (WM_USER + 115)
#define PSWIZB_BACK 0x00000001
#define PSWIZB_NEXT 0x00000002
#define PSWIZB_FINISH 0x00000004
#define PSWIZB_DISABLEDFINISH 0x00000008
#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5

#define PSH_DEFAULT 0x00000000
#define PSH_PROPTITLE 0x00000001
#define PSH_USEHICON 0x00000002
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_WIZARD 0x00000020
#define PSH_HASHELP 0x00000200
#define PSP_DEFAULT 0x00000000
#define PSP_USETITLE 0x00000008
#define PSP_HASHELP 0x00000020

struct PROPSHEETPAGEA {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  LPCSTR pszTemplate;
  HICON hIcon;
  LPCSTR pszTitle;  // the tab's text with PSP_USETITLE
  DLGPROC pfnDlgProc;
  LPARAM lParam;
};
typedef PROPSHEETPAGEA PROPSHEETPAGE;

struct PROPSHEETHEADERA {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  HICON hIcon;
  LPCSTR pszCaption;
  UINT nPages;
  UINT nStartPage;
};
typedef PROPSHEETHEADERA PROPSHEETHEADER;

class CPropertySheet;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  // The page of template nIDTemplate; nIDCaption names its tab (0: the
  // template's caption).
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
  explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
  ~CPropertyPage() override;

  PROPSHEETPAGEA m_psp;

  // The page's tab text: the title given, else the template's caption.
  CString GetTitle() const;
  // Marks the page changed (the sheet's Apply button follows).
  void SetModified(BOOL bChanged = TRUE);
  BOOL IsModified() const { return m_bChanged; }
  // The sheet the page is on, or null.
  CPropertySheet* GetSheet() const { return m_pSheet; }

  // The page arrives: its controls receive the members again (after the
  // first time). FALSE keeps it from showing.
  virtual BOOL OnSetActive();
  // The page is left: its members receive the controls; FALSE (a check
  // failed) keeps it.
  virtual BOOL OnKillActive();
  virtual void OnOK();
  virtual void OnCancel();
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  // 0: the next page; -1: stay; otherwise the template id of the page to show.
  virtual LRESULT OnWizardBack();
  virtual LRESULT OnWizardNext();
  // TRUE ends the wizard.
  virtual BOOL OnWizardFinish();

  // Enter and escape, and the responder's buttons, go to the sheet.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // The template's resource id (0 for a named template).
  UINT GetTemplateId() const;

 protected:
  friend class CPropertySheet;
  CPropertySheet* m_pSheet = nullptr;
  BOOL m_bFirstSetActive = TRUE;
  BOOL m_bChanged = FALSE;
  CString m_strCaption;
  // The size of the window the template makes; unknown (-1) until the
  // sheet first lays the page out.
  CSize m_sizeTemplate{-1, -1};
};

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)
 public:
  CPropertySheet();
  explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CPropertySheet() override;

  PROPSHEETHEADERA m_psh;

  void AddPage(CPropertyPage* pPage);
  void RemovePage(CPropertyPage* pPage);
  void RemovePage(int nPage);
  int GetPageCount() const { return static_cast<int>(m_pages.GetCount()); }
  CPropertyPage* GetPage(int nPage) const;
  int GetPageIndex(CPropertyPage* pPage) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const { return m_nActive; }
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);
  void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
  void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
  BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
  // PSWIZB_ flags: Back enabled, Next enabled, Finish shown enabled or disabled.
  void SetWizardButtons(DWORD dwFlags);
  void SetFinishText(LPCTSTR lpszText);
  void PressButton(int nButton);
  // The flags the wizard buttons show now.
  DWORD GetWizardButtons() const { return m_dwWizButtons; }
  // The tabs of a sheet that is not a wizard (null before the window is made
  // and in a wizard).
  CTabCtrl* GetTabControl() const;

  // Runs the sheet modally: IDOK, IDCANCEL, ID_WIZFINISH; -1 when a page
  // could not be made.
  virtual INT_PTR DoModal();
  // A modeless sheet.
  virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1),
                      DWORD dwExStyle = 0);
  void EndDialog(int nEndID);
  // The sheet's window, its buttons and its first page are made (and
  // shown); a derived sheet finishes its set-up here.
  virtual BOOL OnInitDialog();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // A tab is left only when its page lets go (OnKillActive).
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 protected:
  // Makes the window, its buttons and the first page.
  BOOL CreateSheetWindow(HWND hWndOwner, DWORD dwStyle);
  // Shows page nPage, making its window the first time; FALSE when it
  // cannot be made or refuses.
  BOOL ShowPage(int nPage);
  // Makes the page's window, a hidden child in the page area; FALSE when
  // it cannot be made.
  BOOL CreatePage(CPropertyPage* pPage);
  void LayoutSheet();
  void GoToWizardPage(LRESULT lResult, int nDefault);
  virtual void OnWizardCommand(UINT nID);

  afx_msg LRESULT OnSetWizButtons(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPressButton(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
  afx_msg void OnClose();

  CPtrList m_pages;
  CString m_strCaption;
  CWnd* m_pParentWnd = nullptr;
  int m_nActive = -1;
  DWORD m_dwWizButtons = 0;
  CRect m_rectPage;  // where the pages show, in the sheet's client area
  BOOL m_bModeless = FALSE;
  korvane::ModalLoop m_loop;  // the running modal loop, whose window is the active page
  CTabCtrl m_wndTab;

  DECLARE_MESSAGE_MAP()
};
