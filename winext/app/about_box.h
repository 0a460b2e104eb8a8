// KcAboutBox: the modal about box (dialog 11003 of the shared resource
// library). It hosts a splash window as a child, takes the size of its
// bitmap, and shows the splash window's lines, followed by any notice lines,
// as selectable text in a read-only edit (KcCopyrightEdit) below it.
#pragma once

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialog.h"
#include "winext/app/splash_wnd.h"

// The about box's text: it can be selected and copied (Ctrl+C) but not
// changed; double clicks do nothing. One made as a window of its own (not
// bound to a dialog's control) is opaque and not read-only: only its
// character filter keeps its text as it is. The first text it had before a
// text was set is remembered, for a derived edit's easter egg to bring back.
class KcCopyrightEdit : public CEdit {
 public:
  KcCopyrightEdit() = default;
  ~KcCopyrightEdit() override;

  virtual void DoEasterEgg();
  const CString& GetRememberedText() const { return m_strRemembered; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  // While no text is remembered, the text being replaced is remembered
  // first; then the new text is set.
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

  CString m_strRemembered;
  // Free for a derived edit's easter egg; 0 here.
  DWORD m_dwEasterEggState = 0;

  DECLARE_MESSAGE_MAP()
};

class KcAboutBox : public CDialog, public KcSplashWndHost {
  DECLARE_DYNCREATE(KcAboutBox)
 public:
  explicit KcAboutBox(CWnd* pParentWnd = nullptr);
  ~KcAboutBox() override;

  CString GetVersion() const { return m_wndSplash.GetVersion(); }
  // The caption; an empty title keeps the template's.
  void SetTitle(const CString& strTitle) { m_strTitle = strTitle; }
  // Shows or hides the text below the splash window.
  void SetShowCopyrightEdit(bool bShow);
  bool GetShowCopyrightEdit() const { return m_bShowCopyrightEdit; }

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The text of the edit: line by line the label, a tab (from the second
  // line on) and the value, each line ending with "\r\n".
  void GetInitialCopyrightDisplayText(CString& strText);

 protected:
  KcCopyrightEdit& GetCopyrightEdit() { return m_editCopyright; }
  void DoDataExchange(CDataExchange* pDX) override;
  // Sets the text and places the edit below the splash window.
  virtual void PopulateCopyrightEdit();
  virtual void CreateInfoStringArrays(CStringArray& labels, CStringArray& values);
  virtual void FormatStringArrays(CStringArray& labels, CStringArray& values);
  virtual void AddCopyrightNotice(CStringArray& labels, CStringArray& values);

 private:
  void DoEasterEgg() { m_editCopyright.DoEasterEgg(); }

  KcCopyrightEdit m_editCopyright;
  CString m_strTitle;
  bool m_bShowCopyrightEdit = true;
};
