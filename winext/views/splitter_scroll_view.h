// KcSplitterScrollView: a view that lives as the page of a splitter scroll
// window (splitter_scroll_wnd.h) and drives that window's scroll bars as
// its own. It also opens its context menu (GetContextMenuId) and answers
// help requests with its context help id.
#pragma once

#include "platform/afx/docview/view.h"
#include "platform/afx/message_map.h"

class KcSplitterScrollView : public CView {
  DECLARE_DYNAMIC(KcSplitterScrollView)
 public:
  // The bar of the nearest enclosing splitter scroll window; the class
  // library's answer without one.
  CScrollBar* GetScrollBarCtrl(int nBar) const override;
  void OnInitialUpdate() override;

  // nScrollCode: horizontal code in the low byte, vertical in the high.
  virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
  virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);
  // The menu resource of the context menu at the point; 0 for none.
  // Help requests answer the window's context help id
  // (SetWindowContextHelpId) offset by the control help base.
  virtual int GetContextMenuId(const CPoint& point) const;

 protected:
  KcSplitterScrollView();

  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* pScrollBar);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
