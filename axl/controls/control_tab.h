// The tab of a control whose border type is TabbedBorder: a raised strip on
// the top edge of the control's host window, flush with its left edge, that
// carries the control's title. It is a small child window of the canvas
// window; its key and mouse messages go on to the canvas window (mouse
// points moved into the canvas window's coordinates) and it never keeps the
// focus, so the tab behaves as part of the canvas. Its window is made by the
// control object, never through the display manager.
#pragma once

#include "gpk/canvas/canvas_ctrl.h"
#include "platform/afx/message_map.h"
#include "platform/afx/wnd.h"

class CDC;
class KcControlObj;

class KcControlTab : public CWnd, public KcCanvasCtrl {
 public:
  explicit KcControlTab(KcControlObj* control) : m_control(control) {}
  KcControlTab(const KcControlTab&) = delete;
  KcControlTab& operator=(const KcControlTab&) = delete;
  ~KcControlTab() override;

  ULONG AddRef() override;
  ULONG Release() override;
  // The control's tab rectangle.
  void GetWindowCanvasRect(KcWBox* box) const override;
  // False: the control makes the tab's window itself.
  bool CreateCanvasControl() override { return false; }
  void RemoveCanvasControl() override;
  void CreationDenied() override {}

  // The frame and the title into the context, over the client rectangle.
  void DrawTab(CDC* dc, const CRect& client);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnNcPaint() {}
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()

 private:
  KcControlObj* m_control;
};
