// Two small window classes Axl offers hosts that split a frame into panes:
// KcFrameSetWnd, a splitter whose panes keep scroll bars of their own (it
// gives no shared bars) and which handles commands itself without routing
// them to its panes, and KcFrameView, an empty scroll view that can be made
// by class name as a placeholder pane (a 100 by 100 pixel scroll range).
#pragma once

#include "platform/afx/docview/scroll_view.h"
#include "platform/afx/frames/splitter_wnd.h"

class KcFrameSetWnd : public CSplitterWnd {
 public:
  KcFrameSetWnd() = default;
  ~KcFrameSetWnd() override = default;

  // What a plain window answers: its own scroll-bar control, normally none.
  CScrollBar* GetScrollBarCtrl(int nBar) const override;
  // The window's own command handling only; the panes are not asked.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
};

class KcFrameView : public CScrollView {
  DECLARE_DYNCREATE(KcFrameView)

 public:
  ~KcFrameView() override = default;

  // Nothing.
  void OnDraw(CDC* pDC) override;
  // The view's own first update, then the scroll sizes: MM_TEXT, 100 by 100,
  // the default page and line.
  void OnInitialUpdate() override;

 protected:
  KcFrameView() = default;
};
