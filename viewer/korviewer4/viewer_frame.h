// KcViewerFrame: the frame the template makes inside the control window.
// It carries the navigation tool bar at the top (id 0xE800) and below it a
// tabbed scroll window (id 0xE900) whose only page is the view, KcNavView
// (id 0xE900); the scroll window's strip holds the scene tabs. A container
// may lend the control two scroll bars of its own, which then stand in for
// the scroll window's.
#pragma once

#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/scroll_bar.h"
#include "winext/bars/navigation_tool_bar.h"
#include "winext/views/splitter_scroll_wnd.h"

class KcActiveXDocControl;
class KcNavView;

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

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();

  KcNavigationToolBar m_wndToolBar;
  KcTabbedScrollWnd m_wndScrollWnd;
  CScrollBar m_wndAttachedHorz;
  CScrollBar m_wndAttachedVert;

  DECLARE_MESSAGE_MAP()
};
