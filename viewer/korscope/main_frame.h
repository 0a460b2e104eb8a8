// KcMainFrame: korscope's main window: its menu and the status bar, whose
// message pane shows the control's status texts and whose three last panes
// show the pointer's position in inches and the zoom (the view's
// read-out), and the navigation tool bar (id 32771, its buttons from the
// shared resource library), shown and hidden by command 32771, whose
// drop-down buttons (back: the history; restore zoom: the viewpoints) ask
// the view for their menus. It opens where it was last closed (the
// application's saved placement) and saves its placement when it closes.
#pragma once

#include "platform/afx/bars/bars.h"
#include "platform/afx/frames/frame_wnd.h"
#include "winext/bars/navigation_tool_bar.h"

class KcMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(KcMainFrame)

 public:
  KcMainFrame();
  ~KcMainFrame() override;

  CStatusBar& GetStatusBar() { return m_statusBar; }
  KcNavigationToolBar& GetNavigationBar() { return m_navigationBar; }
  // The navigation bar's drop-down requests go to the view.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // The saved placement's rectangle, else 1024 x 768.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // When visible: the normal rectangle and the maximised state saved, and
  // the bars' state under "MainFrameBars"; then the frame closes.
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  CStatusBar m_statusBar;
  KcNavigationToolBar m_navigationBar;
};
