// KcMainFrame: korscope's main window: its menu and the status bar, whose
// message pane shows the control's status texts and whose three last panes
// show the pointer's position in inches and the zoom (the view's
// read-out).
#pragma once

#include "platform/afx/bars/bars.h"
#include "platform/afx/frames/frame_wnd.h"

class KcMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(KcMainFrame)

 public:
  KcMainFrame();
  ~KcMainFrame() override;

  CStatusBar& GetStatusBar() { return m_statusBar; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

 private:
  CStatusBar m_statusBar;
};
