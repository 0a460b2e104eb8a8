// CSplitterWnd, a window divided into rows and columns of panes that the
// user resizes by dragging the splitter bars between them.
//
// A static splitter (CreateStatic) has a fixed number of panes, made by the
// owner with CreateView. A dynamic splitter (Create) starts with one pane and
// up to two rows and columns: dragging (or double-clicking) a split box at
// the end of a shared scroll bar splits it, dragging a bar to the edge joins
// the panes again; new panes are views of the class its creation context
// names. Panes have the ids AFX_IDW_PANE_FIRST + 16 * row + column; the
// panes of a column share one horizontal scroll bar, those of a row one
// vertical scroll bar (dynamic splitters with WS_HSCROLL, WS_VSCROLL).
//
// Hit codes: 1 the vertical split box (at the top of the vertical scroll
// bar; splits rows), 2 the horizontal split box (at the left of the
// horizontal scroll bar; splits columns), 101 + n the bar below row n,
// 201 + n the bar right of column n, 301 + ... their crossings.
#pragma once

#include "platform/afx/frames/frame_wnd.h"

// The splitter's own style: it splits and joins its panes on the user's gestures.
#define SPLS_DYNAMIC_SPLIT 0x0001

class CSplitterWnd : public CWnd {
  DECLARE_DYNAMIC(CSplitterWnd)
 public:
  CSplitterWnd();
  ~CSplitterWnd() override;
  // The scroll bar that serves a pane: the shared bar of its row or column.
  CScrollBar* GetPaneScrollBar(const CWnd* pPane, int nBar) const;

  // A dynamic splitter (at most 2 x 2) whose first pane is made now from
  // the context; sizeMin is the smallest pane.
  BOOL Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
              DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT,
              UINT nID = AFX_IDW_PANE_FIRST);
  // A static splitter of nRows x nCols (at most 16 each); the panes come
  // from CreateView.
  BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols,
                    DWORD dwStyle = WS_CHILD | WS_VISIBLE, UINT nID = AFX_IDW_PANE_FIRST);
  virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                          CCreateContext* pContext);

  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  // The current and the minimum height of a row; the ideal and minimum sizes
  // are set (RecalcLayout applies them).
  void GetRowInfo(int row, int& cyCur, int& cyMin) const;
  void SetRowInfo(int row, int cyIdeal, int cyMin);
  void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
  void SetColumnInfo(int col, int cxIdeal, int cxMin);
  DWORD GetScrollStyle() const;
  void SetScrollStyle(DWORD dwStyle);

  CWnd* GetPane(int row, int col) const;
  BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol);
  int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
  virtual CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr);
  virtual void SetActivePane(int row, int col, CWnd* pWnd = nullptr);

  virtual void RecalcLayout();
  virtual BOOL SplitRow(int cyBefore);
  virtual BOOL SplitColumn(int cxBefore);
  virtual void DeleteRow(int rowDelete);
  virtual void DeleteColumn(int colDelete);
  virtual void DeleteView(int row, int col);

  enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };
  // Draws a part of the splitter; with a null context, invalidates it.
  virtual void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect);
  virtual void OnInvertTracker(const CRect& rect);
  // The hit code of a client point (see the head of the file), 0 for none.
  virtual int HitTest(CPoint pt) const;
  // The rectangle where a hit code's part is; also where its tracker starts
  // and how far it may go (m_rectLimit).
  virtual void GetHitRect(int ht, CRect& rect);
  virtual void TrackRowSize(int y, int row);
  virtual void TrackColumnSize(int x, int col);
  // Whether a tracking gesture is running.
  BOOL IsTracking() const { return m_bTracking; }

  // The shared scroll bars are told to the panes of their row or column.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // The sizes of the splitter's parts, in pixels.
  int m_cxSplitter = 7, m_cySplitter = 7;  // a bar's width with its borders
  int m_cxBorderShare = 1, m_cyBorderShare = 1;
  int m_cxSplitterGap = 7, m_cySplitterGap = 7;  // the space between two panes
  int m_cxBorder = 2, m_cyBorder = 2;

  struct CRowColInfo {
    int nMinSize;
    int nIdealSize;
    int nCurSize;
  };

 protected:
  virtual void StartTracking(int ht);
  virtual void StopTracking(BOOL bAccept);
  // The client area less the shared scroll bars and the border.
  void GetInsideRect(CRect& rect) const;
  // The pane's (or a scroll bar's) rectangle at the current sizes.
  CRect PaneRect(int row, int col) const;
  BOOL CreateScrollBarCtrl(DWORD dwStyle, UINT nID);
  // Whether a split box shows in the vertical (rows) or horizontal strip.
  BOOL HasVertSplitBox() const;
  BOOL HasHorzSplitBox() const;
  void DoPaint(CDC* pDC);

  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnCancelMode();
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

  CRuntimeClass* m_pDynamicViewClass = nullptr;
  int m_nMaxRows = 1, m_nMaxCols = 1;
  int m_nRows = 0, m_nCols = 0;
  BOOL m_bHasHScroll = FALSE, m_bHasVScroll = FALSE;
  CRowColInfo* m_pColInfo = nullptr;
  CRowColInfo* m_pRowInfo = nullptr;
  BOOL m_bTracking = FALSE;
  // The wheel is being handed to the active pane (a pane that leaves it to
  // its parent hands it back: it goes no further).
  bool m_bForwardingWheel = false;
  int m_htTrack = 0;
  CPoint m_ptTrackOffset;
  CRect m_rectLimit;
  CRect m_rectTracker;
  CRect m_rectTracker2;
  BOOL m_bTracking2 = FALSE;
  HWND m_hWndFocusSave = nullptr;
  DWORD m_dwSplitterStyle = 0;  // SPLS_DYNAMIC_SPLIT
  CPtrList m_scrollBars;        // the shared scroll bars, owned

  DECLARE_MESSAGE_MAP()
};

// The splitter of a pane: its parent when that is a splitter, else null.
CSplitterWnd* AfxGetParentSplitter(const CWnd* pWnd);
