// KcViewerFrame: the frame the template makes inside the control window.
// It carries the navigation tool bar at the top (id 0xE800) and below it a
// tabbed scroll window (id 0xE900) whose only page is the view, KcNavView
// (id 0xE900); the scroll window's strip holds the scene tabs. A container
// may lend the control two scroll bars of its own, which then stand in for
// the scroll window's. The windows inside a control miss the pre-
// translation of a top-level frame, so the frame runs the tool tips of the
// tool bar and of the view itself (FilterToolTipMessage).
#pragma once

#include "platform/afx/controls/range_controls.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/scroll_bar.h"
#include "winext/bars/navigation_tool_bar.h"
#include "winext/views/splitter_scroll_bar.h"
#include "winext/views/splitter_scroll_wnd.h"

class KcActiveXDocControl;
class KcNavView;

// The navigation tool bar: every message of its window goes past the
// frame's tool-tip filter first.
class KcNavToolBar : public KcNavigationToolBar {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class KcViewerFrameScrollBar : public KcTabbedScrollBar {
  DECLARE_DYNCREATE(KcViewerFrameScrollBar)

 protected:
  bool OnInitializeTabs(KcViewTabs* pTabs) override { return KcTabbedScrollBar::OnInitializeTabs(pTabs); }
};

// The scroll window: F1 does nothing inside the control.
class KcViewerFrameScrollWnd : public KcTabbedScrollWnd {
  DECLARE_DYNCREATE(KcViewerFrameScrollWnd)
 public:
  CRuntimeClass* GetSplitterScrollBarClass() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};

class KcViewerFrame : public CFrameWnd {
  DECLARE_DYNCREATE(KcViewerFrame)
 public:
  KcViewerFrame();
  ~KcViewerFrame() override;

  // The frame's parent, the control.
  KcActiveXDocControl* GetControl() const;
  // The scroll window's page 0xE900 when it is a KcNavView.
  KcNavView* GetNavView() const;
  KcNavigationToolBar& GetToolBar() { return m_wndToolBar; }
  KcTabbedScrollWnd& GetScrollWnd() { return m_wndScrollWnd; }
  // The frame's tool-tip control once a tool was hit, else null.
  CToolTipCtrl* GetToolTip() const { return m_pToolTip; }

  // Shows or hides the tool bar (at once), the scene tabs, or the scroll
  // window's own scroll bars.
  void ShowToolBar(bool bShow);
  void ShowSceneTabs(bool bShow);
  void ShowOwnScrollBars(bool bShow);
  // Binds the container's two scroll bars (and hides the frame's own);
  // DetachScrollBars lets them go and shows the frame's again.
  void AttachScrollBars(HWND hWndHorizontal, HWND hWndVertical);
  void DetachScrollBars();
  // The attached bar of the direction (SB_HORZ, SB_VERT), or null.
  CScrollBar* GetAttachedScrollBar(int nBar);

  // Shows the tool tips of the window (the tool bar, the view) for the
  // mouse message, and cancels them on a key or a press.
  static void FilterToolTipMessage(MSG* pMsg, CWnd* pWnd);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  // A tool tip asking for its text: the first line of the tool's string
  // goes to the control as its message string (0x0362); the tip itself is
  // the tool bar's.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  void FilterToolTip(MSG* pMsg, CWnd* pWnd);
  void CancelToolTips();

  KcNavToolBar m_wndToolBar;
  KcViewerFrameScrollWnd m_wndScrollWnd;
  // The container's bars while attached, and the objects that bind them
  // when the container keeps none of its own.
  HWND m_hWndAttachedHorz = nullptr;
  HWND m_hWndAttachedVert = nullptr;
  CScrollBar m_wndAttachedHorz;
  CScrollBar m_wndAttachedVert;
  CToolTipCtrl* m_pToolTip = nullptr;
  HWND m_hWndLastHit = nullptr;
  int m_nLastHit = -1;
  TOOLINFO m_lastInfo{};

  DECLARE_MESSAGE_MAP()
};
