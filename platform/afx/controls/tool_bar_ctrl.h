// CToolBarCtrl: the class library's class over a tool bar control. Every
// member sends the tool bar message of the same meaning (TB_...), so it
// drives the window system's tool bar control ("ToolbarWindow32") and the
// class library's CToolBar alike: CToolBar::GetToolBarCtrl hands out one
// over the bar's own window.
//
// Buttons are addressed by index (GetButton, InsertButton, DeleteButton,
// GetItemRect) or by command id (the state calls, GetRect, the button
// information). Image lists belong to the caller; the CImageList pointers
// the getters return are temporary wrappers, and a tool tip control without
// an object of its own is lent through a helper that borrows its window.
#pragma once

#include <memory>

#include "platform/afx/image_list.h"
#include "platform/afx/wnd.h"
#include "platform/user/common_controls.h"

class CToolTipCtrl;

class CToolBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolBarCtrl)
 public:
  CToolBarCtrl();
  ~CToolBarCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // ------------------------------------------------------------- buttons
  int GetButtonCount() const;
  BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const;
  BOOL AddButtons(int nNumButtons, LPTBBUTTON lpButtons);
  BOOL InsertButton(int nIndex, LPTBBUTTON lpButton);
  BOOL DeleteButton(int nIndex);
  UINT CommandToIndex(UINT nID) const;
  // The button's rectangle in the bar's client coordinates, by index or by
  // command id.
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
  BOOL GetRect(int nID, LPRECT lpRect) const;
  // The button (index) under the client point; negative for none.
  int HitTest(LPPOINT ppt) const;
  // The button's command, image, state, style, data and width (TBIF_ mask);
  // the index, or -1 when there is no such button.
  int GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const;
  BOOL SetButtonInfo(int nID, TBBUTTONINFO* ptbbi);

  // -------------------------------------------------------------- states
  BOOL EnableButton(int nID, BOOL bEnable = TRUE);
  BOOL CheckButton(int nID, BOOL bCheck = TRUE);
  BOOL PressButton(int nID, BOOL bPress = TRUE);
  BOOL HideButton(int nID, BOOL bHide = TRUE);
  BOOL Indeterminate(int nID, BOOL bIndeterminate = TRUE);
  BOOL IsButtonEnabled(int nID) const;
  BOOL IsButtonChecked(int nID) const;
  BOOL IsButtonPressed(int nID) const;
  BOOL IsButtonHidden(int nID) const;
  // TBSTATE_ flags; -1 for no such button.
  int GetState(int nID) const;
  BOOL SetState(int nID, UINT nState);

  // -------------------------------------------------------------- images
  // Each returns the list set before (a temporary wrapper, or null).
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const;
  CImageList* SetHotImageList(CImageList* pImageList);
  CImageList* GetHotImageList() const;
  CImageList* SetDisabledImageList(CImageList* pImageList);
  CImageList* GetDisabledImageList() const;
  // Adds nNumButtons images of the bitmap resource (of the resource chain)
  // or of the bitmap; the index of the first, or -1.
  int AddBitmap(int nNumButtons, UINT nBitmapID);
  int AddBitmap(int nNumButtons, CBitmap* pBitmap);

  // --------------------------------------------------- sizes and styles
  BOOL SetButtonSize(CSize size);
  CSize GetButtonSize() const;
  BOOL SetBitmapSize(CSize size);
  // The room before the first button, in pixels.
  BOOL SetIndent(int iIndent);
  // TBSTYLE_EX_ flags; each returns the flags before.
  DWORD SetExtendedStyle(DWORD dwExStyle);
  DWORD GetExtendedStyle() const;
  void AutoSize();
  // The window notifications go to (TB_SETPARENT).
  void SetOwner(CWnd* pWnd);

  // ------------------------------------------------------------ tool tips
  // The tool tip control that shows the buttons' tips (a temporary wrapper,
  // or null), and the one to use instead.
  CToolTipCtrl* GetToolTips() const;
  void SetToolTips(CToolTipCtrl* pTip);

 private:
  // Lends a tool tip control that has no object of its own; it never owns
  // the window.
  std::unique_ptr<CToolTipCtrl> m_tips;
};
