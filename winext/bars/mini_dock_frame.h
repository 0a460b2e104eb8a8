// KcMiniDockFrameWnd: the floating frame of a docking bar torn off its dock
// bar. It paints its background in the button-face colour (and has the bar
// repaint over it), and a click activates the frames above it first.
#pragma once

#include "platform/afx/bars/control_bar.h"
#include "platform/afx/message_map.h"

class KcMiniDockFrameWnd : public CMiniDockFrameWnd {
  DECLARE_DYNCREATE(KcMiniDockFrameWnd)
 public:
  KcMiniDockFrameWnd();
  ~KcMiniDockFrameWnd() override;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnDDEExecute(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
