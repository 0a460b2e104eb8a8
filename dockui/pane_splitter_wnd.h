// KcPaneSplitterWnd: a splitter of exactly two panes, a first and a last,
// that the owner makes and hands over with SetPane. The class library's
// dynamic splitting gestures (the split boxes, double clicks, dragging a bar
// to the edge) show and hide these panes where the library's splitter would
// create and destroy views. The split box sits at the far end of its strip
// while the first pane shows, at the near end (where the hidden pane comes
// back) while it is hidden.
//
// KcControlBarPane stacks a control bar, 19 pixels high, above a content
// window.
#pragma once

#include <vector>

#include "platform/afx/frames/splitter_wnd.h"

class KcPaneSplitterWnd : public CSplitterWnd {
 public:
  KcPaneSplitterWnd();
  ~KcPaneSplitterWnd() override;

  // A static splitter of rows x columns that splits and joins dynamically;
  // WS_HSCROLL and WS_VSCROLL in the style give it the strips with split
  // boxes.
  bool Create(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID);
  // Hands a window over as the pane of the cell (0, 0: the first pane,
  // otherwise the last); false for a null window or one without a window.
  bool SetPane(CWnd* pWnd, int row, int col);
  CWnd* GetFirstPane() const { return m_pFirstPane; }
  CWnd* GetLastPane() const { return m_pLastPane; }

  // Shows the hidden pane again, with its id, where the library would make
  // a view.
  BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) override;
  // Hides the cell's pane (id 0) where the library would destroy it.
  void DeleteView(int row, int col) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  int HitTest(CPoint pt) const override;
  void GetHitRect(int ht, CRect& rect) override;
  void RecalcLayout() override;
  void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;

  // The sizes of rows (or columns) in the room available: each but the last
  // at its ideal size (0 when below its minimum), the last the rest; a row
  // that gets less than its minimum is hidden and its room goes to the row
  // before it.
  static std::vector<int> LayoutSizes(std::vector<CRowColInfo> info, int available, int gap, int border);

 protected:
  afx_msg void OnPaint();
  // Draws the split boxes that exist, then every splitter bar.
  void DoPaint(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 private:
  bool FirstPaneVisible() const;
  // The split boxes where they are now; empty when there is none.
  CRect VertSplitBox() const;
  CRect HorzSplitBox() const;

  CWnd* m_pFirstPane = nullptr;
  CWnd* m_pLastPane = nullptr;
  int m_nFirstPaneId = 0;
  int m_nLastPaneId = 0;
};

class KcControlBarPane : public CWnd {
 public:
  static constexpr int kControlBarHeight = 19;

  KcControlBarPane();
  ~KcControlBarPane() override;

  bool Create(CWnd* pParentWnd, CCreateContext* pContext, UINT nID);
  void SetControlBar(CWnd* pBar) { m_pControlBar = pBar; }
  void SetPane(CWnd* pPane) { m_pPane = pPane; }
  int GetControlBarHeight() const { return m_nControlBarHeight; }
  // The bar across the top, the content below it.
  virtual void RecalcLayout();
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CWnd* m_pControlBar = nullptr;
  CWnd* m_pPane = nullptr;
  int m_nControlBarHeight = kControlBarHeight;
};
