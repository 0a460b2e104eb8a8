// The strip along the bottom of a splitter scroll window: a control bar, a
// splitter box 6 pixels wide and the horizontal scroll bar, side by side. The
// user drags the splitter box to share the width between the control bar and
// the scroll bar; the control bar keeps its share when the strip is resized.
//
// KcSplitterScrollBar leaves the control bar to derived strips:
// KcSwitcherScrollBar holds mode buttons, KcTabbedScrollBar view tabs.
#pragma once

#include "platform/afx/message_map.h"
#include "platform/afx/scroll_bar.h"
#include "platform/afx/wnd.h"

class KcModeButtons;
class KcViewTabs;

class KcSplitterScrollBar : public CWnd {
  DECLARE_DYNAMIC(KcSplitterScrollBar)
 public:
  // Width of the splitter box.
  static constexpr int kSplitterWidth = 6;

  KcSplitterScrollBar();
  ~KcSplitterScrollBar() override;

  // A visible child of size 0; the style and id go to the strip's scroll
  // bar.
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

  CScrollBar* GetScrollBar() { return &m_wndScrollBar; }
  CWnd* GetControlBar() const { return m_pControlBar; }
  int GetControlBarSize() const { return m_nControlBarSize; }
  // A negative size hides the control bar; a size beyond the strip leaves
  // the splitter box and nothing for the scroll bar.
  void SetControlBarSize(int size);
  BOOL IsOverSplitter(CPoint point) const;

 protected:
  virtual CWnd* CreateControlBar() = 0;
  void UpdateChildLayout(int cx, int cy);
  // Control bar at `size`, scroll bar after the splitter box.
  void PlaceChildren(int size, int cx, int cy);

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* pScrollBar);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMButtonDblClk(UINT flags, CPoint point);
  afx_msg LRESULT OnUserNotify(WPARAM wParam, LPARAM lParam);

  CWnd* m_pControlBar = nullptr;
  CScrollBar m_wndScrollBar;
  HCURSOR m_hSplitCursor;
  bool m_bTracking = false;
  CPoint m_ptStart;
  CPoint m_ptLast;
  int m_nControlBarSize = 0;
  int m_nLastWidth = 0;
  DWORD m_dwScrollStyle = 0;
  UINT m_nScrollID = 0;

  DECLARE_MESSAGE_MAP()
};

class KcSwitcherScrollBar : public KcSplitterScrollBar {
  DECLARE_DYNCREATE(KcSwitcherScrollBar)
 public:
  KcModeButtons* GetModeButtons() const;

 protected:
  CWnd* CreateControlBar() override;
  virtual bool OnInitializeModeButtons(KcModeButtons* pButtons);
};

class KcTabbedScrollBar : public KcSplitterScrollBar {
  DECLARE_DYNCREATE(KcTabbedScrollBar)
 public:
  KcViewTabs* GetTabs() const;
  bool GetShowTabs() const { return m_bShowTabs; }
  // Showing gives the tabs half the strip; hiding gives it all to the bar.
  void SetShowTabs(bool show);

 protected:
  CWnd* CreateControlBar() override;
  virtual bool OnInitializeTabs(KcViewTabs* pTabs);
  afx_msg void OnTabSelChange(NMHDR* pHeader, LRESULT* pResult);

  bool m_bShowTabs = true;

  DECLARE_MESSAGE_MAP()
};
