// KcMainFrame: korscope's main window: its menu and the status bar, whose
// message pane shows the control's status texts and whose three last panes
// show the pointer's position in inches and the zoom (the view's
// read-out). It opens where it was last closed (the application's saved
// placement) and saves its placement when it closes.
#pragma once

#include "platform/afx/bars/bars.h"
#include "platform/afx/frames/frame_wnd.h"

class KcMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(KcMainFrame)

 public:
  KcMainFrame();
  ~KcMainFrame() override;

  CStatusBar& GetStatusBar() { return m_statusBar; }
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
};
