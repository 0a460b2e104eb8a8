// The class library's classes over the tab control, the up-down control, the
// trackbar, the rich edit control and tool tips.
#pragma once

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/image_list.h"
#include "platform/kernel/codepage.h"
#include "platform/user/common_controls.h"
#include "platform/user/rich_edit.h"
#include "platform/user/tool_tips.h"

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)
 public:
  CTabCtrl() = default;
  ~CTabCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetItemCount() const;
  LONG InsertItem(int nItem, TCITEM* pTabCtrlItem);
  LONG InsertItem(int nItem, LPCTSTR lpszItem);
  LONG InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
  BOOL SetItem(int nItem, TCITEM* pTabCtrlItem);
  int GetCurSel() const;
  int SetCurSel(int nItem);
  int GetCurFocus() const;
  void SetCurFocus(int nItem);
  BOOL GetItemRect(int nItem, LPRECT lpRect) const;
  int HitTest(TCHITTESTINFO* pHitTestInfo) const;
  // With bLarger the window rectangle around a display area, otherwise the
  // display area of a window rectangle.
  void AdjustRect(BOOL bLarger, LPRECT lpRect);
  CSize SetItemSize(CSize size);
  void SetPadding(CSize size);
  int GetRowCount() const;
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const { return m_pImageList; }
  // TCS_OWNERDRAWFIXED: each tab draws itself here.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  CImageList* m_pImageList = nullptr;
};

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)
 public:
  CSpinButtonCtrl() = default;
  ~CSpinButtonCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetRange(short nLower, short nUpper);
  void SetRange32(int nLower, int nUpper);
  void GetRange(int& lower, int& upper) const;
  void GetRange32(int& lower, int& upper) const;
  int SetPos(int nPos);
  int GetPos() const;
  int SetPos32(int nPos);
  int GetPos32(LPBOOL lpbError = nullptr) const;
  // The buddy window's handle (the class library keeps no object for it).
  HWND SetBuddy(CWnd* pWndBuddy);
  HWND GetBuddy() const;
  BOOL SetAccel(int nAccel, UDACCEL* pAccel);
  UINT GetAccel(int nAccel, UDACCEL* pAccel) const;
  int SetBase(int nBase);
  UINT GetBase() const;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)
 public:
  CSliderCtrl() = default;
  ~CSliderCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void GetRange(int& nMin, int& nMax) const;
  int GetRangeMin() const;
  int GetRangeMax() const;
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
  void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
  void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
  int GetPos() const;
  void SetPos(int nPos);
  int GetLineSize() const;
  int SetLineSize(int nSize);
  int GetPageSize() const;
  int SetPageSize(int nSize);
  BOOL SetTic(int nTic);
  void ClearTics(BOOL bRedraw = FALSE);
  UINT GetNumTics() const;
  void SetTicFreq(int nFreq);
  void SetSelection(int nMin, int nMax);
  void GetSelection(int& nMin, int& nMax) const;
  void ClearSel(BOOL bRedraw = FALSE);
  void GetChannelRect(LPRECT lprc) const;
  void GetThumbRect(LPRECT lprc) const;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CRichEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CRichEditCtrl)
 public:
  CRichEditCtrl() = default;
  ~CRichEditCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void GetSel(CHARRANGE& cr) const;
  void GetSel(long& nStartChar, long& nEndChar) const;
  void SetSel(CHARRANGE& cr);
  void SetSel(long nStartChar, long nEndChar);
  void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
  CString GetSelText() const;
  int GetTextRange(int nFirst, int nLast, CString& refString) const;
  long GetTextLength() const;
  long GetTextLengthEx(DWORD dwFlags, UINT uCodePage = CP_ACP) const;
  WORD GetSelectionType() const;

  // Character formats, in either record form.
  BOOL SetDefaultCharFormat(CHARFORMATA& cf);
  BOOL SetDefaultCharFormat(CHARFORMATW& cf);
  BOOL SetSelectionCharFormat(CHARFORMATA& cf);
  BOOL SetSelectionCharFormat(CHARFORMATW& cf);
  BOOL SetWordCharFormat(CHARFORMATA& cf);
  BOOL SetWordCharFormat(CHARFORMATW& cf);
  DWORD GetDefaultCharFormat(CHARFORMATA& cf) const;
  DWORD GetDefaultCharFormat(CHARFORMATW& cf) const;
  DWORD GetSelectionCharFormat(CHARFORMATA& cf) const;
  DWORD GetSelectionCharFormat(CHARFORMATW& cf) const;
  // The paragraph format of the paragraphs the selection touches.
  BOOL SetParaFormat(PARAFORMAT& pf);
  DWORD GetParaFormat(PARAFORMAT& pf) const;
  // 0 wraps lines at the window's width, 1 never, else at that many twips.
  BOOL SetTargetDevice(HDC hDC, long lLineWidth);

  long StreamIn(int nFormat, EDITSTREAM& es);
  long StreamOut(int nFormat, EDITSTREAM& es);
  void LimitText(long nChars = 0);
  long GetLimitText() const;
  UINT SetOptions(WORD wOp, DWORD dwFlags);
  UINT GetOptions() const;
  DWORD SetEventMask(DWORD dwEventMask);
  DWORD GetEventMask() const;
  BOOL SetAutoURLDetect(BOOL bEnable = TRUE);
  BOOL SetTextMode(UINT fMode);
  UINT GetTextMode() const;
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr);
  void HideSelection(BOOL bHide, BOOL bPerm);

  BOOL CanUndo() const;
  BOOL Undo();
  BOOL CanRedo() const;
  BOOL Redo();
  void EmptyUndoBuffer();
  void Cut();
  void Copy();
  void Paste();
  void Clear();
  BOOL CanPaste(UINT nFormat = 0) const;
  BOOL GetModify() const;
  void SetModify(BOOL bModified = TRUE);

  int GetLineCount() const;
  int LineIndex(int nLine = -1) const;
  long LineFromChar(long nIndex) const;
  int LineLength(int nLine = -1) const;
  int GetFirstVisibleLine() const;
  void LineScroll(int nLines, int nChars = 0);
  // Draws (bDisplay) or measures the range; the first character past it.
  long FormatRange(FORMATRANGE* pfr, BOOL bDisplay = TRUE);
  BOOL DisplayBand(LPRECT pDisplayRect);
  // Where the text occurs in the range (FR_ flags: direction, case, whole
  // words), or -1; chrgText gets the occurrence.
  long FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)
 public:
  CToolTipCtrl() = default;
  ~CToolTipCtrl() override;
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
  // A tool over the rectangle of pWnd (the whole window when null), with a
  // text or a string resource id (LPSTR_TEXTCALLBACK asks the window).
  BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
  BOOL GetToolInfo(TOOLINFO& toolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  void SetToolInfo(LPTOOLINFO lpToolInfo);
  int GetToolCount() const;
  void Activate(BOOL bActivate);
  void SetDelayTime(UINT nDelay);
  void SetDelayTime(DWORD dwDuration, int iTime);
  int GetDelayTime(DWORD dwDuration) const;
  int SetMaxTipWidth(int iWidth);
  void RelayEvent(LPMSG lpMsg);
  void Pop();
  void Update();
  // Shows a TTF_TRACK tool at a point of the screen, or hides it.
  void TrackActivate(CWnd* pWnd, UINT_PTR nIDTool, BOOL bActivate);
  void TrackPosition(CPoint point);

 private:
  TOOLINFO Info(CWnd* pWnd, UINT_PTR nIDTool) const;
};
