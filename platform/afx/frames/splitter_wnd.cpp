/*
 * Divides one window into a grid of panes, with bars between them that the user can drag and
 * shared scroll bars along the right and bottom edges. Each row and column has an ideal size,
 * which splits, drags and callers set, and a current size, which RecalcLayout derives from it;
 * painting and hit testing work from the current sizes. A pane is found by its child window ID,
 * which encodes row and column, not by a stored pointer. A drag starts in OnLButtonDown, moves an
 * inverted bar in OnMouseMove and ends in StopTracking, which splits, resizes or joins panes. A
 * dynamic splitter starts with one pane and makes further views itself, up to two by two; a static
 * one gets its grid size at creation and is filled by CreateView calls.
 */
#include "platform/afx/frames/splitter_wnd.h"

#include <algorithm>

#include "platform/afx/docview/document.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/scroll_bar.h"
#include "platform/afx/window_dcs.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_CANCELMODE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

// The limit for rows and for columns alike. Pane IDs are decoded with / 16 and % 16 throughout, so
// this number cannot change alone.
constexpr int kMaxPanes = 16;
// The hit codes of HitTest; 0 stands for no hit. The ranges must stay apart, since the code alone
// tells later steps what is being dragged.
constexpr int kVertSplitBox = 1;
constexpr int kHorzSplitBox = 2;
constexpr int kRowBarFirst = 101;  // the bar below row n: 101 + n
constexpr int kColBarFirst = 201;  // the bar right of column n: 201 + n
// The crossing of row bar r and column bar c is 301 + r * 15 + c, as 16 panes have at most 15 bars
// between them.
constexpr int kIntersectionFirst = 301;

// With 16 panes there are 15 bars, so the row codes run from 101 to 115 and the column codes from
// 201 to 215.
bool IsRowBar(int ht) { return ht >= kRowBarFirst && ht < kRowBarFirst + kMaxPanes - 1; }
bool IsColBar(int ht) { return ht >= kColBarFirst && ht < kColBarFirst + kMaxPanes - 1; }
bool IsIntersection(int ht) { return ht >= kIntersectionFirst && ht < kIntersectionFirst + 15 * 15; }

// Hands the room out: every row but the last at its ideal size (or what is
// left), a gap after each, the last row the rest.
void LayoutRowCol(CSplitterWnd::CRowColInfo* pInfo, int nCount, int nSize, int nGap) {
  // With a size of 100, a gap of 5 and ideal sizes 40 and 80 before a last row, the first gets 40
  // and leaves 55, the second gets 50 instead of 80, and the last gets 0. Minimum sizes play no
  // part here; the split and tracking code enforces them.
  int nRemaining = std::max(nSize, 0);
  for (int i = 0; i < nCount; ++i) {
    if (i == nCount - 1) {
      pInfo[i].nCurSize = nRemaining;
      break;
    }
    const int nWanted = std::max(pInfo[i].nIdealSize, 0);
    const int nCur = std::min(nWanted, std::max(nRemaining - nGap, 0));
    pInfo[i].nCurSize = nCur;
    nRemaining = std::max(nRemaining - nCur - nGap, 0);
  }
}

// The position of a row or column: the origin plus the current sizes and gaps before it. Sizes 40
// and 50 with a gap of 5 put index 2 at 100.
int Start(const CSplitterWnd::CRowColInfo* pInfo, int nIndex, int nOrigin, int nGap) {
  int nPos = nOrigin;
  for (int i = 0; i < nIndex; ++i) nPos += pInfo[i].nCurSize + nGap;
  return nPos;
}

}  // namespace

// Looks at the direct parent only; a window nested deeper inside a pane gets null.
CSplitterWnd* AfxGetParentSplitter(const CWnd* pWnd) {
  if (pWnd == nullptr || pWnd->m_hWnd == nullptr) return nullptr;
  CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(pWnd->m_hWnd));
  return pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CSplitterWnd))
             ? static_cast<CSplitterWnd*>(pParent)
             : nullptr;
}

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd() {
  while (!m_scrollBars.IsEmpty()) delete static_cast<CScrollBar*>(m_scrollBars.RemoveHead());
  // The arrays are null-safe to delete here, but the bars and both arrays belong to this object,
  // so no one else may free them.
  delete[] m_pRowInfo;
  delete[] m_pColInfo;
}

// All panes of a column share one horizontal bar and all panes of a row one vertical bar. A pane
// with offset 17 lies in row 1, column 1, and so gets the second bar of each kind. A window whose
// ID is no pane ID, or a direction without bars, gives null.
CScrollBar* CSplitterWnd::GetPaneScrollBar(const CWnd* pPane, int nBar) const {
  const int nID = pPane->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
  if (nID < 0 || nID >= kMaxPanes * kMaxPanes) return nullptr;
  if (nBar == SB_HORZ && !m_bHasHScroll) return nullptr;
  if (nBar == SB_VERT && !m_bHasVScroll) return nullptr;
  const UINT nBarID = nBar == SB_HORZ ? AFX_IDW_HSCROLL_FIRST + nID % 16 : AFX_IDW_VSCROLL_FIRST + nID / 16;
  for (POSITION pos = m_scrollBars.GetHeadPosition(); pos != nullptr;) {
    auto* pBar = static_cast<CScrollBar*>(m_scrollBars.GetNext(pos));
    if (static_cast<UINT>(pBar->GetDlgCtrlID()) == nBarID) return pBar;
  }
  return nullptr;
}

// ---------------------------------------------------------------- creation

BOOL CSplitterWnd::Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin,
                          CCreateContext* pContext, DWORD dwStyle, UINT nID) {
  // A dynamic splitter needs a view class to make its later panes from, and holds two rows and two
  // columns at most.
  if (pContext == nullptr || pContext->m_pNewViewClass == nullptr || nMaxRows < 1 || nMaxRows > 2 ||
      nMaxCols < 1 || nMaxCols > 2)
    return FALSE;
  m_nMaxRows = nMaxRows;
  m_nMaxCols = nMaxCols;
  m_nRows = m_nCols = 1;
  // The arrays have the maximum size, not the current one, because SplitRow and SplitColumn read
  // the minimum of a row or column that does not exist yet. They must be there before CreateEx, as
  // the window may be sized while it is being made.
  m_pRowInfo = new CRowColInfo[static_cast<size_t>(m_nMaxRows)]();
  m_pColInfo = new CRowColInfo[static_cast<size_t>(m_nMaxCols)]();
  for (int i = 0; i < m_nMaxRows; ++i) m_pRowInfo[i] = {static_cast<int>(sizeMin.cy), 0, 0};
  for (int i = 0; i < m_nMaxCols; ++i) m_pColInfo[i] = {static_cast<int>(sizeMin.cx), 0, 0};
  m_pDynamicViewClass = pContext->m_pNewViewClass;
  // The scroll bits must not reach the window itself, which would then get its own bars beside the
  // shared scroll bar controls. The split bit is meant for this class and is kept in
  // m_dwSplitterStyle.
  const DWORD dwWindowStyle = (dwStyle & ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT)) |
                              WS_CHILD | WS_CLIPCHILDREN;
  if (!CreateEx(0, nullptr, nullptr, dwWindowStyle, 0, 0, 0, 0, pParentWnd->m_hWnd,
                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), nullptr))
    return FALSE;
  m_dwSplitterStyle = dwStyle & (WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT);
  // Makes child windows, so it has to come after CreateEx.
  SetScrollStyle(dwStyle & (WS_HSCROLL | WS_VSCROLL));
  // The zero size does not matter: a single row or column is also the last one and takes all the
  // room.
  if (!CreateView(0, 0, m_pDynamicViewClass, CSize(0, 0), pContext)) {
    DestroyWindow();
    return FALSE;
  }
  m_pColInfo[0].nIdealSize = m_pColInfo[0].nCurSize;
  m_pRowInfo[0].nIdealSize = m_pRowInfo[0].nCurSize;
  return TRUE;
}

// Makes the window and the empty grid; the caller then fills each cell with CreateView. As the
// maximum equals the count, SplitRow and SplitColumn find no room for more.
BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
  if (nRows < 1 || nRows > kMaxPanes || nCols < 1 || nCols > kMaxPanes) return FALSE;
  m_nRows = m_nMaxRows = nRows;
  m_nCols = m_nMaxCols = nCols;
  m_pRowInfo = new CRowColInfo[static_cast<size_t>(nRows)]();
  m_pColInfo = new CRowColInfo[static_cast<size_t>(nCols)]();
  const DWORD dwWindowStyle = (dwStyle & ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT)) |
                              WS_CHILD | WS_CLIPCHILDREN;
  // Scroll bits in dwStyle make no bars here; SetScrollStyle is the call that does.
  m_dwSplitterStyle = dwStyle & SPLS_DYNAMIC_SPLIT;
  return CreateEx(0, nullptr, nullptr, dwWindowStyle, 0, 0, 0, 0, pParentWnd->m_hWnd,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), nullptr);
}

// Fills one empty cell; a cell that is taken or outside the grid is refused.
BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext) {
  if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || GetPane(row, col) != nullptr ||
      pViewClass == nullptr)
    return FALSE;
  // The sizes belong to the whole column and row, not to the pane, so with several panes in a
  // column the last call decides its width. They are stored before the view is made and stay even
  // if that fails.
  m_pColInfo[col].nIdealSize = sizeInit.cx;
  m_pRowInfo[row].nIdealSize = sizeInit.cy;
  CObject* pObject = pViewClass->CreateObject();
  if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
    // Also reached with a null pointer, for which delete does nothing.
    delete pObject;
    return FALSE;
  }
  auto* pWnd = static_cast<CWnd*>(pObject);
  // A copy, so that naming the view class below leaves the caller's context untouched.
  CCreateContext context;
  if (pContext != nullptr) context = *pContext;
  context.m_pNewViewClass = pViewClass;
  const CRect rect(CPoint(0, 0), sizeInit);
  // A view that is not made deletes itself.
  if (!pWnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this,
                    static_cast<UINT>(IdFromRowCol(row, col)), &context))
    return FALSE;
  if (m_hWnd != nullptr) RecalcLayout();
  return TRUE;
}

BOOL CSplitterWnd::CreateScrollBarCtrl(DWORD dwStyle, UINT nID) {
  auto* pBar = new CScrollBar;
  // The rectangle is a placeholder until RecalcLayout places the bar.
  if (!pBar->Create(dwStyle | WS_VISIBLE | WS_CHILD, CRect(0, 0, 1, 1), this, nID)) {
    delete pBar;
    return FALSE;
  }
  // From here the list owns the bar and the destructor deletes it; a bar whose window failed never
  // enters the list.
  m_scrollBars.AddTail(pBar);
  return TRUE;
}

DWORD CSplitterWnd::GetScrollStyle() const {
  return (m_bHasHScroll ? WS_HSCROLL : 0) | (m_bHasVScroll ? WS_VSCROLL : 0);
}

void CSplitterWnd::SetScrollStyle(DWORD dwStyle) {
  m_bHasHScroll = (dwStyle & WS_HSCROLL) != 0;
  m_bHasVScroll = (dwStyle & WS_VSCROLL) != 0;
  // One horizontal bar per column, one vertical bar per row, made once.
  if (m_bHasHScroll) {
    // Counts to the maximum, not the current number of columns, so a later split finds its bar
    // ready. RecalcLayout hides the bars that have no column yet.
    for (int col = 0; col < m_nMaxCols; ++col) {
      if (GetDlgItem(AFX_IDW_HSCROLL_FIRST + col) == nullptr)
        CreateScrollBarCtrl(SBS_HORZ, AFX_IDW_HSCROLL_FIRST + col);
    }
  }
  if (m_bHasVScroll) {
    for (int row = 0; row < m_nMaxRows; ++row) {
      if (GetDlgItem(AFX_IDW_VSCROLL_FIRST + row) == nullptr)
        CreateScrollBarCtrl(SBS_VERT, AFX_IDW_VSCROLL_FIRST + row);
    }
  }
  RecalcLayout();
}

// ------------------------------------------------------------ rows and cols

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
  cyCur = m_pRowInfo[row].nCurSize;
  cyMin = m_pRowInfo[row].nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
  // Takes effect at the next RecalcLayout. The row is not checked, so it must lie within the
  // maximum given at creation.
  m_pRowInfo[row].nIdealSize = cyIdeal;
  m_pRowInfo[row].nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
  cxCur = m_pColInfo[col].nCurSize;
  cxMin = m_pColInfo[col].nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
  // As with rows, nothing moves until RecalcLayout, and the column is not checked.
  m_pColInfo[col].nIdealSize = cxIdeal;
  m_pColInfo[col].nMinSize = cxMin;
}

// Searches by child ID on each call, which is why DeleteRow and DeleteColumn can move a pane
// simply by giving it a new ID. An empty cell gives null.
CWnd* CSplitterWnd::GetPane(int row, int col) const {
  if (m_hWnd == nullptr) return nullptr;
  const HWND hPane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
  return hPane != nullptr ? CWnd::FromHandle(hPane) : nullptr;
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) {
  // Only direct children count, and their ID must fall inside the present grid. An offset of 18
  // means row 1, column 2. The outputs are written on success only.
  if (pWnd == nullptr || ::GetParent(pWnd->m_hWnd) != m_hWnd) return FALSE;
  const int nID = pWnd->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
  if (nID < 0 || nID >= kMaxPanes * kMaxPanes || nID / 16 >= m_nRows || nID % 16 >= m_nCols)
    return FALSE;
  if (pRow != nullptr) *pRow = nID / 16;
  if (pCol != nullptr) *pCol = nID % 16;
  return TRUE;
}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) {
  CWnd* pView = nullptr;
  CFrameWnd* pFrame = AfxGetParentFrame(this);
  // The frame's active view comes first and the focus is the fallback. Either one counts only if
  // it is a pane of this splitter, otherwise the result is null.
  if (pFrame != nullptr) pView = pFrame->GetActiveView();
  if (pView == nullptr) pView = CWnd::GetFocus();
  return pView != nullptr && IsChildPane(pView, pRow, pCol) ? pView : nullptr;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd) {
  // A given window takes precedence over row and column.
  CWnd* pPane = pWnd != nullptr ? pWnd : GetPane(row, col);
  if (pPane == nullptr) return;
  CFrameWnd* pFrame = AfxGetParentFrame(this);
  // A view is activated through the frame, so that the frame's record of its active view stays
  // right; other windows just get the focus.
  if (pFrame != nullptr && pPane->IsKindOf(RUNTIME_CLASS(CView))) {
    pFrame->SetActiveView(static_cast<CView*>(pPane));
  } else {
    pPane->SetFocus();
  }
}

// ------------------------------------------------------------------ layout

void CSplitterWnd::GetInsideRect(CRect& rect) const {
  // The room for panes and bars: the client area without the strips of the shared scroll bars. A
  // client 10 wide with a bar of 17 would end at -7, so the edges are pulled back to give an empty
  // rectangle instead of an inverted one.
  GetClientRect(&rect);
  if (m_bHasVScroll) rect.right -= ::GetSystemMetrics(SM_CXVSCROLL);
  if (m_bHasHScroll) rect.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
  if (rect.right < rect.left) rect.right = rect.left;
  if (rect.bottom < rect.top) rect.bottom = rect.top;
}

// The box that splits rows sits above the top vertical bar, so it needs that bar as well as a row
// still to be made.
BOOL CSplitterWnd::HasVertSplitBox() const {
  return (m_dwSplitterStyle & SPLS_DYNAMIC_SPLIT) != 0 && m_bHasVScroll && m_nRows < m_nMaxRows;
}

BOOL CSplitterWnd::HasHorzSplitBox() const {
  return (m_dwSplitterStyle & SPLS_DYNAMIC_SPLIT) != 0 && m_bHasHScroll && m_nCols < m_nMaxCols;
}

// Built on the current sizes, so it is valid only once LayoutRowCol has run for the present row
// and column counts.
CRect CSplitterWnd::PaneRect(int row, int col) const {
  CRect inside;
  GetInsideRect(inside);
  const int x = Start(m_pColInfo, col, inside.left, m_cxSplitterGap);
  const int y = Start(m_pRowInfo, row, inside.top, m_cySplitterGap);
  return CRect(x, y, x + m_pColInfo[col].nCurSize, y + m_pRowInfo[row].nCurSize);
}

void CSplitterWnd::RecalcLayout() {
  // Size messages and SetScrollStyle can come before the window or the arrays exist.
  if (m_hWnd == nullptr || m_pRowInfo == nullptr || m_pColInfo == nullptr) return;
  CRect client;
  GetClientRect(&client);
  CRect inside;
  GetInsideRect(inside);
  // Must come before any PaneRect call below, which reads the sizes set here.
  LayoutRowCol(m_pRowInfo, m_nRows, inside.Height(), m_cySplitterGap);
  LayoutRowCol(m_pColInfo, m_nCols, inside.Width(), m_cxSplitterGap);

  // The count is just a first estimate; the system enlarges the list when more windows are added.
  HDWP hDWP = ::BeginDeferWindowPos((m_nRows + 1) * (m_nCols + 1));
  // The handle is captured by reference because each DeferWindowPos call may return a different
  // one, which the next call has to use. Cells without a pane yet arrive as null and are skipped.
  const auto place = [&hDWP](CWnd* pWnd, const CRect& rect, bool bShow) {
    if (pWnd == nullptr) return;
    hDWP = ::DeferWindowPos(hDWP, pWnd->m_hWnd, nullptr, rect.left, rect.top, rect.Width(),
                            rect.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  };
  if (m_bHasVScroll) {
    const int cxScroll = ::GetSystemMetrics(SM_CXVSCROLL);
    for (int row = 0; row < m_nMaxRows; ++row) {
      CWnd* pBar = GetDlgItem(AFX_IDW_VSCROLL_FIRST + row);
      // The bar was made ahead for a row that is not split off yet, so it stays hidden.
      if (row >= m_nRows) {
        place(pBar, CRect(0, 0, 0, 0), false);
        continue;
      }
      CRect rect = PaneRect(row, 0);
      rect.left = inside.right;
      rect.right = inside.right + cxScroll;
      // Leaves the space above the first bar to the split box.
      if (row == 0 && HasVertSplitBox()) rect.top += m_cySplitter;
      if (row == m_nRows - 1) rect.bottom = inside.bottom;
      place(pBar, rect, true);
    }
  }
  if (m_bHasHScroll) {
    const int cyScroll = ::GetSystemMetrics(SM_CYHSCROLL);
    for (int col = 0; col < m_nMaxCols; ++col) {
      CWnd* pBar = GetDlgItem(AFX_IDW_HSCROLL_FIRST + col);
      if (col >= m_nCols) {
        place(pBar, CRect(0, 0, 0, 0), false);
        continue;
      }
      CRect rect = PaneRect(0, col);
      rect.top = inside.bottom;
      rect.bottom = inside.bottom + cyScroll;
      // The box that splits columns takes the left end of the first bar.
      if (col == 0 && HasHorzSplitBox()) rect.left += m_cxSplitter;
      if (col == m_nCols - 1) rect.right = inside.right;
      place(pBar, rect, true);
    }
  }
  for (int row = 0; row < m_nRows; ++row) {
    for (int col = 0; col < m_nCols; ++col) {
      CWnd* pPane = GetPane(row, col);
      const CRect rect = PaneRect(row, col);
      // A pane squeezed to nothing is hidden, and shown again once it has room.
      place(pPane, rect, !rect.IsRectEmpty());
    }
  }
  ::EndDeferWindowPos(hDWP);
  // The bars between the panes are no windows but painted by this one, so their old places must be
  // redrawn.
  Invalidate();
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

// ---------------------------------------------------------- split and join

BOOL CSplitterWnd::SplitRow(int cyBefore) {
  // Splits the last row: cyBefore is the height it keeps and the new row gets the rest. It returns
  // FALSE with the row count as it was when there is no room, no view class or no new view.
  if (m_nRows >= m_nMaxRows || m_pDynamicViewClass == nullptr) return FALSE;
  // A row of 200 split at 80 with a gap of 7 leaves 113 for the new one. Both parts must reach
  // their minimum, or nothing is changed.
  const int cyNew = m_pRowInfo[m_nRows - 1].nCurSize - cyBefore - m_cySplitterGap;
  if (cyBefore < m_pRowInfo[m_nRows - 1].nMinSize || cyNew < m_pRowInfo[m_nRows].nMinSize)
    return FALSE;
  const int nRow = m_nRows;
  m_pRowInfo[nRow - 1].nIdealSize = cyBefore;
  // Raised before the views are made, because CreateView refuses a row outside the count.
  ++m_nRows;
  for (int col = 0; col < m_nCols; ++col) {
    CWnd* pOld = GetPane(nRow - 1, col);
    CCreateContext context;
    if (pOld != nullptr && pOld->IsKindOf(RUNTIME_CLASS(CView))) {
      // The new pane shows the document of the pane above it, and the new view can take over
      // settings from that old view.
      context.m_pCurrentDoc = static_cast<CView*>(pOld)->GetDocument();
      context.m_pLastView = static_cast<CView*>(pOld);
    }
    context.m_pCurrentFrame = AfxGetParentFrame(this);
    if (!CreateView(nRow, col, m_pDynamicViewClass, CSize(m_pColInfo[col].nIdealSize, cyNew),
                    &context)) {
      // Undoes a half-made row: the views made so far go, then the count. The ideal size set above
      // has no effect afterwards, since the old row is the last one again and takes what is left.
      for (int made = 0; made < col; ++made) DeleteView(nRow, made);
      --m_nRows;
      RecalcLayout();
      return FALSE;
    }
    // CreateView stored the size passed to it as the ideal one; this replaces it with the width
    // the column really has.
    m_pColInfo[col].nIdealSize = m_pColInfo[col].nCurSize;
    // Sent only after CreateView has laid the pane out, so the view finds its real size in its
    // first update.
    GetPane(nRow, col)->SendMessage(WM_INITIALUPDATE);
  }
  m_pRowInfo[nRow - 1].nIdealSize = cyBefore;
  RecalcLayout();
  return TRUE;
}

// The counterpart of SplitRow for the last column, with one new view per row.
BOOL CSplitterWnd::SplitColumn(int cxBefore) {
  if (m_nCols >= m_nMaxCols || m_pDynamicViewClass == nullptr) return FALSE;
  // A column of 300 split at 100 with a gap of 7 leaves 193 for the new one.
  const int cxNew = m_pColInfo[m_nCols - 1].nCurSize - cxBefore - m_cxSplitterGap;
  if (cxBefore < m_pColInfo[m_nCols - 1].nMinSize || cxNew < m_pColInfo[m_nCols].nMinSize)
    return FALSE;
  const int nCol = m_nCols;
  m_pColInfo[nCol - 1].nIdealSize = cxBefore;
  ++m_nCols;
  for (int row = 0; row < m_nRows; ++row) {
    CWnd* pOld = GetPane(row, nCol - 1);
    CCreateContext context;
    if (pOld != nullptr && pOld->IsKindOf(RUNTIME_CLASS(CView))) {
      context.m_pCurrentDoc = static_cast<CView*>(pOld)->GetDocument();
      context.m_pLastView = static_cast<CView*>(pOld);
    }
    context.m_pCurrentFrame = AfxGetParentFrame(this);
    if (!CreateView(row, nCol, m_pDynamicViewClass, CSize(cxNew, m_pRowInfo[row].nIdealSize),
                    &context)) {
      // The rows above already have a view in the new column; they are removed before the count
      // goes back.
      for (int made = 0; made < row; ++made) DeleteView(made, nCol);
      --m_nCols;
      RecalcLayout();
      return FALSE;
    }
    m_pRowInfo[row].nIdealSize = m_pRowInfo[row].nCurSize;
    GetPane(row, nCol)->SendMessage(WM_INITIALUPDATE);
  }
  m_pColInfo[nCol - 1].nIdealSize = cxBefore;
  RecalcLayout();
  return TRUE;
}

void CSplitterWnd::DeleteView(int row, int col) {
  CWnd* pPane = GetPane(row, col);
  if (pPane == nullptr) return;
  // The activation goes to another pane first.
  if (GetActivePane() == pPane) {
    // Takes the first other pane, row by row. If there is none, the pane goes without a successor.
    for (int r = 0; r < m_nRows; ++r) {
      for (int c = 0; c < m_nCols; ++c) {
        if ((r != row || c != col) && GetPane(r, c) != nullptr) {
          SetActivePane(r, c);
          // The break leaves the inner loop only; this ends the outer one too.
          r = m_nRows;
          break;
        }
      }
    }
  }
  pPane->DestroyWindow();
}

void CSplitterWnd::DeleteRow(int rowDelete) {
  // The last remaining row cannot be deleted.
  if (m_nRows <= 1 || rowDelete < 0 || rowDelete >= m_nRows) return;
  // The activation may move more than once: deleting row 0 of a two by two grid passes it from the
  // first pane to its right neighbour, and then on to row 1.
  for (int col = 0; col < m_nCols; ++col) DeleteView(rowDelete, col);
  // The rows below move up one.
  for (int row = rowDelete + 1; row < m_nRows; ++row) {
    // Going upwards in order matters: the IDs of the row before are free by now, either because
    // its panes were destroyed or because they have just moved up themselves. Two panes with one
    // ID would make GetPane find the wrong one.
    for (int col = 0; col < m_nCols; ++col) {
      if (CWnd* pPane = GetPane(row, col)) pPane->SetDlgCtrlID(IdFromRowCol(row - 1, col));
    }
    m_pRowInfo[row - 1].nIdealSize = m_pRowInfo[row].nIdealSize;
  }
  --m_nRows;
  m_pRowInfo[m_nRows - 1].nIdealSize = m_pRowInfo[m_nRows - 1].nCurSize;
  RecalcLayout();
}

void CSplitterWnd::DeleteColumn(int colDelete) {
  if (m_nCols <= 1 || colDelete < 0 || colDelete >= m_nCols) return;
  for (int row = 0; row < m_nRows; ++row) DeleteView(row, colDelete);
  // The columns to the right move left one, in rising order for the same reason as the rows in
  // DeleteRow.
  for (int col = colDelete + 1; col < m_nCols; ++col) {
    for (int row = 0; row < m_nRows; ++row) {
      if (CWnd* pPane = GetPane(row, col)) pPane->SetDlgCtrlID(IdFromRowCol(row, col - 1));
    }
    m_pColInfo[col - 1].nIdealSize = m_pColInfo[col].nIdealSize;
  }
  --m_nCols;
  RecalcLayout();
}

// ------------------------------------------------------------- hit testing

int CSplitterWnd::HitTest(CPoint pt) const {
  CRect client;
  GetClientRect(&client);
  CRect inside;
  GetInsideRect(inside);
  // The split boxes lie in the scroll bar strips, outside the inner rectangle, so they are tested
  // before the check that discards everything out there.
  if (HasVertSplitBox() && CRect(inside.right, client.top, client.right, client.top + m_cySplitter).PtInRect(pt))
    return kVertSplitBox;
  if (HasHorzSplitBox() && CRect(client.left, inside.bottom, client.left + m_cxSplitter, client.bottom).PtInRect(pt))
    return kHorzSplitBox;
  if (!inside.PtInRect(pt)) return 0;
  int nRow = -1;
  int nCol = -1;
  for (int row = 0; row < m_nRows - 1; ++row) {
    const int y = PaneRect(row, 0).bottom;
    // A bar covers the gap after its row: with the pane ending at 80 and a gap of 7, y from 80 to
    // 86 hits it.
    if (pt.y >= y && pt.y < y + m_cySplitterGap) nRow = row;
  }
  for (int col = 0; col < m_nCols - 1; ++col) {
    const int x = PaneRect(0, col).right;
    if (pt.x >= x && pt.x < x + m_cxSplitterGap) nCol = col;
  }
  // Tested before the single bars, as a point on a crossing lies on both. Row bar 1 and column bar
  // 2 give 301 + 15 + 2 = 318.
  if (nRow >= 0 && nCol >= 0) return kIntersectionFirst + nRow * 15 + nCol;
  if (nRow >= 0) return kRowBarFirst + nRow;
  if (nCol >= 0) return kColBarFirst + nCol;
  return 0;
}

// Gives the rectangle of a hit code and also sets m_rectLimit, the range in which the tracker's
// top or left edge may move during a drag.
void CSplitterWnd::GetHitRect(int ht, CRect& rect) {
  CRect client;
  GetClientRect(&client);
  CRect inside;
  GetInsideRect(inside);
  m_ptTrackOffset = CPoint(0, 0);
  m_rectLimit = inside;
  if (ht == kVertSplitBox) {
    rect.SetRect(inside.right, client.top, client.right, client.top + m_cySplitter);
    // The limit applies to the bar's top edge, so the gap is taken off to keep the whole bar
    // inside: with the room ending at 200 and a gap of 7 the edge stops at 193.
    m_rectLimit.bottom -= m_cySplitterGap;
  } else if (ht == kHorzSplitBox) {
    rect.SetRect(client.left, inside.bottom, client.left + m_cxSplitter, client.bottom);
    m_rectLimit.right -= m_cxSplitterGap;
  } else if (IsRowBar(ht)) {
    const int row = ht - kRowBarFirst;
    const int y = PaneRect(row, 0).bottom;
    rect.SetRect(inside.left, y, inside.right, y + m_cySplitterGap);
    m_rectLimit.bottom -= m_cySplitterGap;
  } else if (IsColBar(ht)) {
    const int col = ht - kColBarFirst;
    const int x = PaneRect(0, col).right;
    rect.SetRect(x, inside.top, x + m_cxSplitterGap, inside.bottom);
    m_rectLimit.right -= m_cxSplitterGap;
  } else if (IsIntersection(ht)) {
    // Reverses the code made by HitTest: 318 gives 17, so row bar 1 and column bar 2.
    const int row = (ht - kIntersectionFirst) / 15;
    const int col = (ht - kIntersectionFirst) % 15;
    const int x = PaneRect(0, col).right;
    const int y = PaneRect(row, 0).bottom;
    rect.SetRect(x, y, x + m_cxSplitterGap, y + m_cySplitterGap);
    m_rectLimit.right -= m_cxSplitterGap;
    m_rectLimit.bottom -= m_cySplitterGap;
  } else {
    rect.SetRectEmpty();
  }
}

// ---------------------------------------------------------------- tracking

void CSplitterWnd::StartTracking(int ht) {
  if (ht == 0) return;
  // Called for m_rectLimit as well as for the rectangle; OnMouseMove relies on both.
  GetHitRect(ht, m_rectTracker);
  CRect inside;
  GetInsideRect(inside);
  m_htTrack = ht;
  // A split box drags a whole bar across the panes.
  if (ht == kVertSplitBox) m_rectTracker.SetRect(inside.left, m_rectTracker.top, inside.right, m_rectTracker.top + m_cySplitterGap);
  if (ht == kHorzSplitBox) m_rectTracker.SetRect(m_rectTracker.left, inside.top, m_rectTracker.left + m_cxSplitterGap, inside.bottom);
  m_bTracking2 = IsIntersection(ht);
  // A crossing drags two full bars: m_rectTracker becomes the row bar and m_rectTracker2 the
  // column bar. The corner is saved first because the first SetRect overwrites it.
  if (m_bTracking2) {
    const int x = m_rectTracker.left;
    const int y = m_rectTracker.top;
    m_rectTracker.SetRect(inside.left, y, inside.right, y + m_cySplitterGap);
    m_rectTracker2.SetRect(x, inside.top, x + m_cxSplitterGap, inside.bottom);
  }
  // Read before SetFocus below changes it; StopTracking gives the focus back.
  m_hWndFocusSave = ::GetFocus();
  // Keeps the mouse moves and the button release coming here when the pointer leaves the window.
  SetCapture();
  SetFocus();
  m_bTracking = TRUE;
  // The bar must be on screen before the first move, since OnMouseMove begins by inverting the old
  // place to erase it.
  OnInvertTracker(m_rectTracker);
  if (m_bTracking2) OnInvertTracker(m_rectTracker2);
}

void CSplitterWnd::OnMouseMove(UINT /*nFlags*/, CPoint point) {
  if (!m_bTracking) {
    return;
  }
  // A crossing moves along both axes, each with its own tracker.
  const bool bRows = m_htTrack == kVertSplitBox || IsRowBar(m_htTrack) || m_bTracking2;
  const bool bCols = m_htTrack == kHorzSplitBox || IsColBar(m_htTrack) || m_bTracking2;
  if (bRows) {
    const int y = std::clamp(static_cast<int>(point.y), static_cast<int>(m_rectLimit.top),
                             static_cast<int>(m_rectLimit.bottom));
    // An unmoved bar is left alone, which avoids flicker.
    if (y != m_rectTracker.top) {
      // Erase, move, draw: the first call must use exactly the rectangle drawn last, or traces
      // remain.
      OnInvertTracker(m_rectTracker);
      m_rectTracker.OffsetRect(0, y - m_rectTracker.top);
      OnInvertTracker(m_rectTracker);
    }
  }
  if (bCols) {
    // In a crossing drag m_rectTracker is the row bar, so the column bar is the second one.
    CRect& tracker = m_bTracking2 ? m_rectTracker2 : m_rectTracker;
    const int x = std::clamp(static_cast<int>(point.x), static_cast<int>(m_rectLimit.left),
                             static_cast<int>(m_rectLimit.right));
    if (x != tracker.left) {
      OnInvertTracker(tracker);
      tracker.OffsetRect(x - tracker.left, 0);
      OnInvertTracker(tracker);
    }
  }
}

// Ends a drag and, with bAccept, carries out its result. Without a drag it does nothing, so
// callers need not check first.
void CSplitterWnd::StopTracking(BOOL bAccept) {
  if (!m_bTracking) return;
  // Erases the bars while the panes are still where they were when the bars were drawn.
  OnInvertTracker(m_rectTracker);
  if (m_bTracking2) OnInvertTracker(m_rectTracker2);
  // Cleared before the capture and focus change, so a message that these cause finds the drag
  // already over.
  m_bTracking = FALSE;
  ReleaseCapture();
  // The saved window may have been destroyed during the drag.
  if (m_hWndFocusSave != nullptr && ::IsWindow(m_hWndFocusSave)) ::SetFocus(m_hWndFocusSave);
  if (!bAccept) return;
  CRect inside;
  GetInsideRect(inside);
  if (m_htTrack == kVertSplitBox) {
    // The tracker is in client coordinates, whereas SplitRow expects a height counted from the top
    // of the row.
    SplitRow(m_rectTracker.top - inside.top);
  } else if (m_htTrack == kHorzSplitBox) {
    SplitColumn(m_rectTracker.left - inside.left);
  } else if (IsRowBar(m_htTrack)) {
    TrackRowSize(m_rectTracker.top, m_htTrack - kRowBarFirst);
  } else if (IsColBar(m_htTrack)) {
    TrackColumnSize(m_rectTracker.left, m_htTrack - kColBarFirst);
  } else if (m_bTracking2) {
    const int row = (m_htTrack - kIntersectionFirst) / 15;
    const int col = (m_htTrack - kIntersectionFirst) % 15;
    // Each call works on its own axis, so joining two rows does not disturb the column number used
    // next.
    TrackRowSize(m_rectTracker.top, row);
    TrackColumnSize(m_rectTracker2.left, col);
  }
  // The tracking methods may only have stored a new ideal size; this makes it visible.
  RecalcLayout();
}

// Turns the dropped position of the bar below a row into that row's new height, or joins rows when
// one has become too small. y is a client coordinate.
void CSplitterWnd::TrackRowSize(int y, int row) {
  const int top = PaneRect(row, 0).top;
  const int cy = y - top;
  const bool bDynamic = (m_dwSplitterStyle & SPLS_DYNAMIC_SPLIT) != 0;
  CRect inside;
  GetInsideRect(inside);
  // A dynamic splitter joins panes that would be too small; a static one
  // keeps them at least empty.
  if (cy < m_pRowInfo[row].nMinSize && bDynamic) {
    DeleteRow(row);
    return;
  }
  // Only the last row absorbs the change, so only there can the row below become too small. With
  // the room ending at 200, the bar dropped at 180 and a gap of 7, it would get 13; a minimum of
  // 20 then removes it.
  if (bDynamic && row == m_nRows - 2 && inside.bottom - (y + m_cySplitterGap) < m_pRowInfo[row + 1].nMinSize) {
    DeleteRow(row + 1);
    return;
  }
  m_pRowInfo[row].nIdealSize = std::max(cy, 0);
}

// The same rules as TrackRowSize, applied to widths.
void CSplitterWnd::TrackColumnSize(int x, int col) {
  const int left = PaneRect(0, col).left;
  const int cx = x - left;
  const bool bDynamic = (m_dwSplitterStyle & SPLS_DYNAMIC_SPLIT) != 0;
  CRect inside;
  GetInsideRect(inside);
  if (cx < m_pColInfo[col].nMinSize && bDynamic) {
    DeleteColumn(col);
    return;
  }
  if (bDynamic && col == m_nCols - 2 && inside.right - (x + m_cxSplitterGap) < m_pColInfo[col + 1].nMinSize) {
    DeleteColumn(col + 1);
    return;
  }
  m_pColInfo[col].nIdealSize = std::max(cx, 0);
}

void CSplitterWnd::OnInvertTracker(const CRect& rect) {
  // Inverting twice puts the pixels back.
  CDC* pDC = GetDC();
  pDC->PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), DSTINVERT);
  ReleaseDC(pDC);
}

void CSplitterWnd::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
  if (m_bTracking) return;
  // A press beside the bars and boxes gives 0, which StartTracking ignores.
  StartTracking(HitTest(point));
}

void CSplitterWnd::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/) { StopTracking(TRUE); }

void CSplitterWnd::OnCancelMode() { StopTracking(FALSE); }

void CSplitterWnd::OnLButtonDblClk(UINT /*nFlags*/, CPoint point) {
  // The hit is tested before StopTracking, and the drag is dropped without effect so that only the
  // double click changes the panes.
  const int ht = HitTest(point);
  StopTracking(FALSE);
  if ((m_dwSplitterStyle & SPLS_DYNAMIC_SPLIT) == 0) return;
  // A split box splits in the middle; a bar joins its panes.
  if (ht == kVertSplitBox) {
    SplitRow(m_pRowInfo[0].nCurSize / 2);
  } else if (ht == kHorzSplitBox) {
    SplitColumn(m_pColInfo[0].nCurSize / 2);
  } else if (IsRowBar(ht)) {
    // The row below the bar goes and the one above stays: bar code 101 deletes row 1.
    DeleteRow(ht - kRowBarFirst + 1);
  } else if (IsColBar(ht)) {
    DeleteColumn(ht - kColBarFirst + 1);
  }
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // Panes and scroll bars pass this message up to their parent, so those cases are left to the
  // base class.
  if (nHitTest != HTCLIENT || pWnd != this) return CWnd::OnSetCursor(pWnd, nHitTest, message);
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  // During a drag the cursor stays that of the dragged bar, even when the pointer has run past the
  // limit.
  const int ht = m_bTracking ? m_htTrack : HitTest(point);
  const bool bRows = ht == kVertSplitBox || IsRowBar(ht);
  const bool bCols = ht == kHorzSplitBox || IsColBar(ht);
  if (!bRows && !bCols && !IsIntersection(ht)) return CWnd::OnSetCursor(pWnd, nHitTest, message);
  const HCURSOR hCursor = korvane::afx::LibraryCursor(bRows ? AFX_IDC_VSPLITBAR
                                                            : bCols ? AFX_IDC_HSPLITBAR : AFX_IDC_SMALLARROWS);
  ::SetCursor(hCursor);
  return TRUE;
}

// ----------------------------------------------------------------- painting

void CSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  DoPaint(&dc);
}

void CSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rectArg) {
  // Without a device context the call asks for a repaint of the area instead of painting it.
  if (pDC == nullptr) {
    InvalidateRect(&rectArg);
    return;
  }
  CRect rect = rectArg;
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  switch (nType) {
    case splitBorder:
      // Returns before the fill below, because a border surrounds content that must not be
      // covered.
      pDC->Draw3dRect(rect, shadow, highlight);
      return;
    case splitBox:
      // Two nested edges, each taking one pixel per side, so a box of 17 by 7 leaves 13 by 3 for
      // the face colour.
      pDC->Draw3dRect(rect, face, ::GetSysColor(COLOR_WINDOWFRAME));
      rect.InflateRect(-1, -1);
      pDC->Draw3dRect(rect, highlight, shadow);
      rect.InflateRect(-1, -1);
      break;
    case splitBar:
      pDC->Draw3dRect(rect, highlight, shadow);
      rect.InflateRect(-1, -1);
      break;
    // No edges here; the plain fill covers the lines of the two bars that cross.
    case splitIntersection:
      break;
  }
  pDC->FillSolidRect(rect, face);
}

void CSplitterWnd::DoPaint(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CRect inside;
  GetInsideRect(inside);
  if (HasVertSplitBox())
    OnDrawSplitter(pDC, splitBox, CRect(inside.right, client.top, client.right, client.top + m_cySplitter));
  if (HasHorzSplitBox())
    OnDrawSplitter(pDC, splitBox, CRect(client.left, inside.bottom, client.left + m_cxSplitter, client.bottom));
  // The corner where the two scroll bar strips meet belongs to neither bar, so it is filled here.
  if (m_bHasHScroll && m_bHasVScroll)
    pDC->FillSolidRect(CRect(inside.right, inside.bottom, client.right, client.bottom), ::GetSysColor(COLOR_BTNFACE));
  for (int row = 0; row < m_nRows - 1; ++row) {
    const int y = PaneRect(row, 0).bottom;
    OnDrawSplitter(pDC, splitBar, CRect(inside.left, y, inside.right, y + m_cySplitterGap));
  }
  for (int col = 0; col < m_nCols - 1; ++col) {
    const int x = PaneRect(0, col).right;
    OnDrawSplitter(pDC, splitBar, CRect(x, inside.top, x + m_cxSplitterGap, inside.bottom));
  }
  // Comes after both loops of bars, as the crossings have to be painted over them.
  for (int row = 0; row < m_nRows - 1; ++row) {
    for (int col = 0; col < m_nCols - 1; ++col) {
      const int x = PaneRect(0, col).right;
      const int y = PaneRect(row, 0).bottom;
      OnDrawSplitter(pDC, splitIntersection, CRect(x, y, x + m_cxSplitterGap, y + m_cySplitterGap));
    }
  }
}

// ------------------------------------------------------------ shared bars

void CSplitterWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // Messages that do not come from a scroll bar control have no column to go to.
  if (pScrollBar == nullptr) return;
  const int col = pScrollBar->GetDlgCtrlID() - AFX_IDW_HSCROLL_FIRST;
  const WPARAM wParam = MAKEWPARAM(nSBCode, nPos);
  // One bar scrolls every pane in its column. The bar's handle goes along, so a pane can see that
  // the message comes from a shared bar.
  for (int row = 0; row < m_nRows; ++row) {
    if (CWnd* pPane = GetPane(row, col))
      pPane->SendMessage(WM_HSCROLL, wParam, reinterpret_cast<LPARAM>(pScrollBar->m_hWnd));
  }
}

void CSplitterWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar == nullptr) return;
  const int row = pScrollBar->GetDlgCtrlID() - AFX_IDW_VSCROLL_FIRST;
  const WPARAM wParam = MAKEWPARAM(nSBCode, nPos);
  // Likewise for the vertical bar, which serves all the panes of its row.
  for (int col = 0; col < m_nCols; ++col) {
    if (CWnd* pPane = GetPane(row, col))
      pPane->SendMessage(WM_VSCROLL, wParam, reinterpret_cast<LPARAM>(pScrollBar->m_hWnd));
  }
}

BOOL CSplitterWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  CWnd* pPane = GetActivePane();
  // A pane that does not use the wheel lets default processing pass the message to its parent,
  // which is this window. The flag makes that second arrival return FALSE instead of sending it
  // down again without end.
  if (pPane == nullptr || m_bForwardingWheel) return FALSE;
  m_bForwardingWheel = true;
  const BOOL bHandled = pPane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(nFlags, zDelta), MAKELPARAM(pt.x, pt.y)) != 0;
  m_bForwardingWheel = false;
  return bHandled;
}

BOOL CSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  // Commands of the panes' controls go on to the frame.
  CWnd* pOwner = GetOwner();
  return pOwner != nullptr && pOwner->SendMessage(WM_COMMAND, wParam, lParam) != 0;
}

BOOL CSplitterWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CWnd::OnNotify(wParam, lParam, pResult)) return TRUE;
  CWnd* pOwner = GetOwner();
  if (pOwner == nullptr) return FALSE;
  *pResult = pOwner->SendMessage(WM_NOTIFY, wParam, lParam);
  // Counts as handled once the owner has been asked; its answer is in the result.
  return TRUE;
}
