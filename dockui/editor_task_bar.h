// KcEditorTaskBar: the strip of the studio's main frame with one button per
// open editor window (each child window of the frame's MDI client). A click
// activates the window, the active window's button shows selected, and the
// strip and each button offer context menus. A button shows its window's
// name without the world's, unless another button would read alike. The
// buttons are the tabs of KcButtonTabCtrl, an owner-drawn tab control in
// button style.
#pragma once

#include "platform/afx/arrays.h"
#include "platform/afx/bars/bars.h"
#include "platform/afx/controls/range_controls.h"
#include "platform/afx/image_list.h"

class KcButtonTabCtrl : public CTabCtrl {
 public:
  KcButtonTabCtrl();
  ~KcButtonTabCtrl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  // What a button shows of a window's name: the part after its first ".".
  static CString ShownText(const CString& name);
  // What the button shows: ShownText of its name, or the whole name when
  // another button of another name would show the same.
  CString LabelOf(int nItem) const;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnSelChange(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void MakeFonts();
  CString ItemText(int nItem) const;

  CFont m_boldFont;
  CFont m_normalFont;
};

class KcEditorTaskBar : public CDialogBar {
  DECLARE_DYNAMIC(KcEditorTaskBar)
 public:
  static constexpr UINT kTemplate = 101;
  static constexpr UINT kTabControlId = 1101;
  static constexpr UINT kBarMenu = 106;
  static constexpr UINT kButtonMenu = 107;

  KcEditorTaskBar();
  ~KcEditorTaskBar() override;

  using CDialogBar::Create;
  BOOL Create(CWnd* pParentWnd, UINT nID);

  // A button for the window (activated instead when it has one).
  void AddButton(const CString& name, CMDIChildWnd* pWnd, int nImage);
  void RemoveButton(CMDIChildWnd* pWnd);
  // Empties the window and name lists; the buttons stay.
  void RemoveAll();
  void SetButtonName(const CString& name, CMDIChildWnd* pWnd);
  void ActivateButton(bool bActivate, CMDIChildWnd* pWnd);
  int GetWindowNum() const { return static_cast<int>(m_windows.GetSize()); }
  virtual void RepositionChildren();

  KcButtonTabCtrl& GetTabCtrl() { return m_tabCtrl; }
  // The width of every button for n windows on a strip w pixels wide.
  static int ButtonWidth(int windows, int stripWidth);
  // The tool tip of a tab: "<title before its first ':'>: <tab text>" when the
  // window's title holds ":", else the tab's text.
  CString ToolTipText(int nTab);
  // Copies a tip into the notification's 80-byte buffer, cut at a character
  // boundary so that a long text never runs past it.
  static void CopyTipText(char (&buffer)[80], const CString& text);
  void RecalcButtonSizes();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  // Answers the tab control's request for a button's tool tip.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  int FindTab(CMDIChildWnd* pWnd) const;

  KcButtonTabCtrl m_tabCtrl;
  CImageList m_images;
  CPtrArray m_windows;
  CStringArray m_names;
};
