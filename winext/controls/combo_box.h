// KcComboBox: a combo box made on a plain window, with a text area (an edit
// for an editable combo), a drop-down button, and a pop-up drop-down window
// (KcComboBoxDropDownWnd) holding a control that a derived class supplies.
// It tells its parent of its events with the system combo box's WM_COMMAND
// codes, so a dialog handles it as it handles a system combo.
#pragma once

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/wnd.h"

class KcComboBoxDropDownWnd;

// The id of an editable combo's edit.
constexpr UINT IDC_KC_COMBO_EDIT = 1001;

class KcComboBox : public CWnd {
  DECLARE_DYNAMIC(KcComboBox)
 public:
  // Throws the class library's memory exception when the drop-down window
  // object cannot be made.
  KcComboBox();
  ~KcComboBox() override;

  // The combo window (empty rectangle) and its drop-down window; style bit 2
  // (CBS_DROPDOWN) makes it editable.
  virtual bool Create(CWnd* pParentWnd, UINT nID, DWORD dwStyle, DWORD dwExStyle = 0);
  void Open(bool bOpen = true);
  void Close(bool bAccept);
  bool IsDropDownOpen() const;
  CWnd* GetDropDownCtrl() const;
  KcComboBoxDropDownWnd* GetDropDownWnd() const { return m_pDropDown; }
  CEdit* GetEditCtrl() const { return m_pEdit; }
  void ResetContent();
  BOOL PreTranslateMessage(MSG* pMsg) override;

  virtual bool NotifyParentOpeningDropDown();
  virtual void NotifyParentOpenedDropDown();
  virtual bool NotifyParentClosingDropDown(bool bAccept);
  virtual void NotifyParentClosedDropDown(bool bAccept);
  virtual bool NotifyParentSelChanging();
  virtual void NotifyParentSelChanged();
  virtual void NotifyParentSetFocus();
  virtual void NotifyParentKillFocus();
  virtual void NotifyParentEditChanged();
  virtual bool IsDropDownSelfSizing();
  virtual CEdit* DoCreateEditCtrl(CWnd* pParentWnd, int nID);
  virtual CWnd* DoCreateDropDownCtrl(KcComboBoxDropDownWnd* pDropDown) = 0;

  // Whether the window is the combo, its edit, the drop-down window or a
  // window inside one of them.
  bool IsOwnWindow(HWND hWnd) const;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnResetContent(WPARAM wParam, LPARAM lParam);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

  void Notify(UINT nCode);

  bool m_bButtonPressed = false;
  CRect m_rcButton;
  KcComboBoxDropDownWnd* m_pDropDown = nullptr;
  CEdit* m_pEdit = nullptr;
  HFONT m_hFont = nullptr;
};

class KcComboBoxDropDownWnd : public CWnd {
  DECLARE_DYNAMIC(KcComboBoxDropDownWnd)
 public:
  KcComboBoxDropDownWnd() = default;
  ~KcComboBoxDropDownWnd() override;

  // The hidden pop-up of class "KORCBDROPDOWN" and the combo's control in it.
  bool Create(KcComboBox* pComboBox);
  void Open(bool bOpen = true);
  void Close(bool bAccept, bool bFocusCombo);
  KcComboBox* GetComboBox() const { return m_pComboBox; }
  CWnd* GetDropDownCtrl() const { return m_pDropDownCtrl; }
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  DECLARE_MESSAGE_MAP()

  // A press that reached the drop-down window itself (client point).
  bool OnPress(UINT message, UINT nFlags, CPoint point);

  KcComboBox* m_pComboBox = nullptr;
  CWnd* m_pDropDownCtrl = nullptr;
  bool m_bClosing = false;
};
