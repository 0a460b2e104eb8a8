/*
 * Draws a scrollable grid of text cells and moves a current cell through it, for a scrolling and
 * printing view and for a plain child window. Both hold a core that keeps the counts, sizes,
 * scroll position and current cell, and that asks a source for each cell's text while painting.
 * Rows and columns count from 1; row 0 is the header, and column 0 is a strip left of the cells
 * that only takes up width. Input changes the core first and then invalidates the whole window, so
 * the next paint shows the new state. Printing takes its rows per page from OnBeginPrinting, which
 * must run before OnPrint.
 */
#include "winext/controls/grid_view.h"

#include <algorithm>

#include "datapak/ui_utilities.h"
#include "platform/afx/dc.h"
#include "platform/afx/window_dcs.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/print_info.h"
#include "platform/afx/scroll_bar.h"
#include "winext/views/splitter_scroll_wnd.h"

// ------------------------------------------------------------------ core

KcGridCore::KcGridCore() : m_headerColor(RGB(212, 208, 200)) {}

// The new count is stored first because SetTopRow clamps against it. With the current row at 8,
// cutting 10 rows to 5 moves it to 5. An empty grid keeps top row and current row at 1.
void KcGridCore::SetRowCount(long nRows) {
  m_nRows = std::max(0L, nRows);
  SetTopRow(m_nTopRow);
  m_nCurRow = std::clamp(m_nCurRow, 1L, std::max(1L, m_nRows));
}

// The widths have one entry more than the columns, for column 0. Resizing keeps the widths already
// set and gives the default to added columns only, so a column that was dropped and added again
// loses its old width.
void KcGridCore::SetColCount(int nCols) {
  m_nCols = std::max(0, nCols);
  m_colWidths.resize(static_cast<size_t>(m_nCols) + 1, m_nDefaultColWidth);
  SetLeftCol(m_nLeftCol);
  m_nCurCol = std::clamp(m_nCurCol, 1, std::max(1, m_nCols));
}

// Applies to columns that a later SetColCount adds; existing widths stay as they are.
void KcGridCore::SetDefaultColWidth(int nWidth) { m_nDefaultColWidth = std::max(0, nWidth); }

void KcGridCore::SetColWidth(int nCol, int nWidth) {
  if (nCol < 0 || nCol > m_nCols) return;
  m_colWidths[static_cast<size_t>(nCol)] = std::max(0, nWidth);
}

int KcGridCore::GetColWidth(int nCol) const {
  if (nCol < 0 || nCol > m_nCols) return 0;
  return m_colWidths[static_cast<size_t>(nCol)];
}

// Row 0 sets the header height, and every other number sets the one height shared by all data
// rows. The minimum of 1 keeps the divisions by the row height valid.
void KcGridCore::SetRowHeight(long nRow, int nHeight) {
  (nRow == 0 ? m_nHeaderHeight : m_nRowHeight) = std::max(1, nHeight);
}

void KcGridCore::SetTopRow(long nRow) { m_nTopRow = std::clamp(nRow, 1L, std::max(1L, m_nRows)); }

void KcGridCore::SetLeftCol(int nCol) { m_nLeftCol = std::clamp(nCol, 1, std::max(1, m_nCols)); }

void KcGridCore::SetCurrentCell(long nRow, int nCol) {
  m_nCurRow = std::clamp(nRow, 1L, std::max(1L, m_nRows));
  m_nCurCol = std::clamp(nCol, 1, std::max(1, m_nCols));
}

// Rounds down, but gives at least 1 once there is space below the header, so paging still moves.
// With 80 pixels left and rows of 17 it gives 4. The number of rows in the grid plays no part.
long KcGridCore::GetFullRowsInView(int nClientHeight) const {
  const int left = nClientHeight - m_nHeaderHeight;
  if (left <= 0) return 0;
  return std::max(1L, static_cast<long>(left / m_nRowHeight));
}

// Rounds up so that a row cut off at the bottom is painted too, then stops at the last row. 80
// pixels with rows of 17 give 5, but with 10 rows and top row 8 only 3 remain.
long KcGridCore::GetRowsInView(int nClientHeight) const {
  const int left = nClientHeight - m_nHeaderHeight;
  if (left <= 0) return 0;
  return std::min(static_cast<long>((left + m_nRowHeight - 1) / m_nRowHeight), m_nRows - m_nTopRow + 1);
}

// Finds the first column whose right edge reaches the client width, or the last column when none
// does. With no column 0 width, columns of 100 and a client of 250, the sums 100, 200, 300 give
// column 3 from left column 1.
int KcGridCore::GetLastVisibleCol(int nClientWidth) const {
  int x = GetColWidth(0);
  for (int col = m_nLeftCol; col <= m_nCols; ++col) {
    x += GetColWidth(col);
    if (x >= nClientWidth) return col;
  }
  return m_nCols;
}

// Moves the view only as far as needed. With 4 full rows, top row 1 and current row 12, the top
// row becomes 9.
void KcGridCore::ScrollToCurrent(int nClientWidth, int nClientHeight) {
  const long rows = std::max(1L, GetFullRowsInView(nClientHeight));
  if (m_nCurRow < m_nTopRow) SetTopRow(m_nCurRow);
  if (m_nCurRow > m_nTopRow + rows - 1) SetTopRow(m_nCurRow - rows + 1);
  if (m_nCurCol < m_nLeftCol) SetLeftCol(m_nCurCol);
  // Drops columns on the left one by one until the current one fits whole. A column wider than the
  // client ends up as the left column, which also ends the loop.
  while (m_nLeftCol < m_nCurCol) {
    int x = GetColWidth(0);
    for (int col = m_nLeftCol; col <= m_nCurCol; ++col) x += GetColWidth(col);
    if (x <= nClientWidth) break;
    SetLeftCol(m_nLeftCol + 1);
  }
}

// Returns false for keys it does not use, so that callers can hand them to their base class. A
// used key returns true even when the cell stays where it was.
bool KcGridCore::HandleKey(UINT nChar, bool bCtrl, int nClientWidth, int nClientHeight) {
  const long page = std::max(1L, GetFullRowsInView(nClientHeight));
  long row = m_nCurRow;
  int col = m_nCurCol;
  switch (nChar) {
    case VK_UP: --row; break;
    case VK_DOWN: ++row; break;
    case VK_LEFT: --col; break;
    case VK_RIGHT: ++col; break;
    case VK_PRIOR: row -= page; break;
    case VK_NEXT: row += page; break;
    case VK_HOME:
      if (bCtrl) row = 1;
      col = 1;
      break;
    case VK_END:
      if (bCtrl) row = m_nRows;
      col = m_nCols;
      break;
    default: return false;
  }
  // Row and column may be out of range here, such as row 0 after Up in the first row;
  // SetCurrentCell clamps them. It must come before scrolling, which follows the current cell.
  SetCurrentCell(row, col);
  ScrollToCurrent(nClientWidth, nClientHeight);
  return true;
}

void KcGridCore::PaintCell(CDC* pDC, const CRect& cell, long nRow, int nCol, bool bHeader) {
  ++m_nPainted;
  if (bHeader) pDC->FillSolidRect(&cell, m_headerColor);
  CRect text(cell.left + 3, cell.top + 1, cell.right - 3, cell.bottom - 1);
  // The header text comes from the same source, asked for row 0. Without a source the cell is
  // drawn empty.
  const CString value = m_pSource != nullptr ? m_pSource->GetCellText(nRow, nCol) : CString();
  pDC->DrawText(value, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  pDC->MoveTo(cell.right - 1, cell.top);
  pDC->LineTo(cell.right - 1, cell.bottom - 1);
  // LineTo leaves out its end point, so the line runs one pixel further to cover the cell's left
  // edge.
  pDC->LineTo(cell.left - 1, cell.bottom - 1);
}

// Fills the whole rectangle itself, since both windows suppress background erasing. The header is
// drawn even when there are no rows; without columns only the white fill remains.
void KcGridCore::Paint(CDC* pDC, const CRect& rect, CFont* pFont) {
  m_nPainted = 0;
  pDC->FillSolidRect(&rect, RGB(255, 255, 255));
  if (m_nCols == 0) return;
  CFont* oldFont = pFont != nullptr ? pDC->SelectObject(pFont) : nullptr;
  CPen line(PS_SOLID, 1, RGB(160, 160, 160));
  CPen* oldPen = pDC->SelectObject(&line);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(0, 0, 0));
  const int lastCol = GetLastVisibleCol(rect.Width());
  const long rows = m_nRows == 0 ? 0 : GetRowsInView(rect.Height());
  auto paintRow = [&](long row, int top, int height) {
    int x = rect.left + GetColWidth(0);
    for (int col = m_nLeftCol; col <= lastCol && x < rect.right; ++col) {
      const int width = GetColWidth(col);
      if (width > 0) PaintCell(pDC, CRect(x, top, x + width, top + height), row, col, row == 0);
      x += width;
    }
  };
  paintRow(0, rect.top, m_nHeaderHeight);
  for (long index = 0; index < rows; ++index)
    paintRow(m_nTopRow + index, rect.top + m_nHeaderHeight + static_cast<int>(index) * m_nRowHeight, m_nRowHeight);
  // The local pen must leave the device context before it is destroyed at the end of the method.
  pDC->SelectObject(oldPen);
  if (oldFont != nullptr) pDC->SelectObject(oldFont);
}

// Draws the header and then rows nFirst to nLast, whatever the scroll position. With nLast below
// nFirst only the header appears. A column crossing the right edge is cut there, and those beyond
// it are left out.
void KcGridCore::PaintRows(CDC* pDC, const CRect& rect, CFont* pFont, long nFirst, long nLast, int nRowHeight) {
  m_nPainted = 0;
  CFont* oldFont = pFont != nullptr ? pDC->SelectObject(pFont) : nullptr;
  CPen line(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = pDC->SelectObject(&line);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(0, 0, 0));
  // Printed columns keep their screen widths in proportion to the page.
  const double scale = static_cast<double>(nRowHeight) / m_nRowHeight;
  auto paintRow = [&](long row, int top) {
    int x = rect.left;
    for (int col = 1; col <= m_nCols && x < rect.right; ++col) {
      const int width = static_cast<int>(GetColWidth(col) * scale);
      if (width > 0) PaintCell(pDC, CRect(x, top, std::min<int>(x + width, rect.right), top + nRowHeight), row, col, row == 0);
      x += width;
    }
  };
  paintRow(0, rect.top);
  for (long row = nFirst; row <= nLast; ++row) paintRow(row, rect.top + static_cast<int>(row - nFirst + 1) * nRowHeight);
  pDC->SelectObject(oldPen);
  if (oldFont != nullptr) pDC->SelectObject(oldFont);
}

// ------------------------------------------------------------------ view

IMPLEMENT_DYNAMIC(KcGridView, CView)

BEGIN_MESSAGE_MAP(KcGridView, CView)
ON_WM_ERASEBKGND()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

KcGridView::KcGridView() = default;

// Returns the former state so that nested callers can put it back. Unlocking does not redraw by
// itself.
bool KcGridView::LockUpdate(bool bLock) {
  const bool previous = m_bLockUpdate;
  m_bLockUpdate = bLock;
  return previous;
}

// Keeps only the pointer, so the font must live as long as the view uses it. Null selects the
// default UI font. Without a window there is nothing to measure with, and the row heights stay
// unchanged.
void KcGridView::SetGridFont(CFont* pFont) {
  m_pFont = pFont;
  if (GetSafeHwnd() == nullptr) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(m_pFont != nullptr ? m_pFont : KcUtils::GetDefaultUIFont());
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  dc.SelectObject(old);
  const int height = std::max<int>(KcGridCore::kDefaultRowHeight, metrics.tmHeight + 4);
  m_grid.SetRowHeight(0, height);
  m_grid.SetRowHeight(1, height);
}

void KcGridView::OnDraw(CDC* pDC) {
  if (m_bLockUpdate) return;
  CRect client;
  GetClientRect(&client);
  m_grid.Paint(pDC, client, m_pFont != nullptr ? m_pFont : KcUtils::GetDefaultUIFont());
}

// Paint covers the whole client area, so erasing first would only cause flicker.
BOOL KcGridView::OnEraseBkgnd(CDC*) { return TRUE; }

UINT KcGridView::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTALLKEYS; }

void KcGridView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CRect client;
  GetClientRect(&client);
  // Noted before the key is handled, to tell afterwards whether it scrolled the grid and
  // OnTopLeftChanged is due.
  const long top = m_grid.GetTopRow();
  const int left = m_grid.GetLeftCol();
  if (!m_grid.HandleKey(nChar, (GetKeyState(VK_CONTROL) & 0x8000) != 0, client.Width(), client.Height())) {
    CView::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }
  if (top != m_grid.GetTopRow() || left != m_grid.GetLeftCol()) OnTopLeftChanged();
  if (!m_bLockUpdate) Invalidate(FALSE);
}

void KcGridView::OnLButtonDown(UINT nFlags, CPoint point) {
  SetFocus();
  CView::OnLButtonDown(nFlags, point);
}

// The nearest splitter scroll window among the parents supplies the bars; without one the base
// class looks for them.
CScrollBar* KcGridView::GetScrollBarCtrl(int nBar) const {
  for (CWnd* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
    auto* scrollWnd = dynamic_cast<KcSplitterScrollWnd*>(parent);
    if (scrollWnd == nullptr) continue;
    if (nBar == SB_VERT) return scrollWnd->GetVertScroll();
    if (nBar == SB_HORZ) return scrollWnd->GetHorzScroll();
    return nullptr;
  }
  return CView::GetScrollBarCtrl(nBar);
}

int KcGridView::GetRowsPerPage() {
  CRect client;
  GetClientRect(&client);
  const int height = m_grid.GetRowHeight(1);
  if (height <= 0) return m_nRowsPerPage = -1;
  const int rest = client.Height() - m_grid.GetRowHeight(0);
  // Counts the row at the bottom edge as not fully shown. 80 pixels with rows of 17 give 5 - 1 =
  // 4. A client without space below the header can give -1, which callers must expect.
  return m_nRowsPerPage = (rest + height - 1) / height - 1;
}

// Unlike the core's GetLastVisibleCol, gives the count plus one when the columns end before the
// right edge. GetColumnsPerPage can then subtract the left column: 5 columns that all show give 6
// - 1 = 5, while column 3 at the edge gives 3 - 1 = 2.
int KcGridView::GetLastVisibleColumn() {
  CRect client;
  GetClientRect(&client);
  const int left = m_grid.GetLeftCol();
  if (left > m_grid.GetColCount()) return left;
  int x = m_grid.GetColWidth(0);
  for (int col = left; col <= m_grid.GetColCount(); ++col) {
    x += m_grid.GetColWidth(col);
    if (x >= client.Width()) return col;
  }
  return m_grid.GetColCount() + 1;
}

int KcGridView::GetColumnsPerPage() { return m_nColumnsPerPage = GetLastVisibleColumn() - m_grid.GetLeftCol(); }

bool KcGridView::ScrollRows(int nDelta) {
  const int page = GetRowsPerPage();
  if (page < 1) return false;
  const long rows = m_grid.GetRowCount();
  const long wanted = m_grid.GetTopRow() + nDelta;
  // Stops where the last row ends the page: 100 rows with 10 per page allow top row 91 at most.
  // With fewer rows than a page the result falls below 1 and SetTopRow raises it.
  m_grid.SetTopRow(wanted + page - 1 <= rows ? wanted : rows - page + 1);
  return true;
}

bool KcGridView::ScrollColumns(int nDelta) {
  const int page = GetColumnsPerPage();
  if (page < 1) return false;
  const int cols = m_grid.GetColCount();
  const int wanted = m_grid.GetLeftCol() + nDelta;
  m_grid.SetLeftCol(wanted + page - 1 <= cols ? wanted : cols - page + 1);
  return true;
}

// Moves the bar's thumb and returns the distance it moved; the caller scrolls the grid by that
// much.
int KcGridView::TrackScrollBar(UINT nCode, UINT nPos, CScrollBar* pBar) {
  if (pBar == nullptr) return 0;
  const bool vertical = pBar == GetScrollBarCtrl(SB_VERT);
  const int page = vertical ? GetRowsPerPage() : GetColumnsPerPage();
  const int count = vertical ? static_cast<int>(m_grid.GetRowCount()) : m_grid.GetColCount();
  pBar->SetScrollRange(1, std::max(1, count), FALSE);
  const int position = pBar->GetScrollPos();
  int next = position;
  switch (nCode) {
    case SB_LINEUP: next = position - 1; break;
    case SB_LINEDOWN: next = position + 1; break;
    case SB_PAGEUP: next = position - page; break;
    case SB_PAGEDOWN: next = position + page; break;
    case SB_TOP: next = 1; break;
    case SB_BOTTOM: next = count + 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      if (vertical) {
        // The position sent with the message has only 16 bits, so the full value is read from the
        // bar for long row lists.
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        pBar->GetScrollInfo(&info, SIF_TRACKPOS);
        next = info.nTrackPos;
      } else {
        next = static_cast<int>(nPos);
      }
      break;
    // Other codes, such as the end of scrolling, set the thumb back to the grid's own position.
    default: next = vertical ? static_cast<int>(m_grid.GetTopRow()) : m_grid.GetLeftCol(); break;
  }
  // The upper limit comes first, so a count smaller than the page still ends at 1. For 100 rows
  // and 10 per page, SB_BOTTOM's 101 becomes 91, the same limit as in ScrollRows.
  if (next > count + 1 - page) next = count + 1 - page;
  if (next < 1) next = 1;
  pBar->SetScrollPos(next);
  return next - position;
}

void KcGridView::UpdateScrollBars() {
  auto update = [&](CScrollBar* bar, int page, int count, int position, bool fits, auto resetFirst) {
    if (bar == nullptr) return;
    if (fits) {
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
      info.nMin = 1;
      info.nMax = count;
      info.nPage = static_cast<UINT>(page);
      info.nPos = position;
      // Drawn again only when its thumb moves: rows arriving in batches
      // change the range far more often than the thumb.
      bar->SetScrollInfo(&info, TRUE);
      bar->EnableScrollBar(ESB_ENABLE_BOTH);
    } else if (position > 1) {
      resetFirst();
    } else {
      bar->EnableScrollBar(ESB_DISABLE_BOTH);
    }
  };
  // The vertical bar is enabled when a page holds fewer rows than the grid: 10 per page with 11
  // rows, but not with 10. Otherwise a scrolled grid first goes back to row 1.
  const int rows = GetRowsPerPage();
  update(GetScrollBarCtrl(SB_VERT), rows, static_cast<int>(m_grid.GetRowCount()),
         static_cast<int>(m_grid.GetTopRow()), rows >= 0 && rows <= m_grid.GetRowCount() - 1,
         [&] { m_grid.SetTopRow(1); });
  const int cols = GetColumnsPerPage();
  update(GetScrollBarCtrl(SB_HORZ), cols, m_grid.GetColCount(), m_grid.GetLeftCol(),
         cols >= 0 && cols <= m_grid.GetColCount(), [&] { m_grid.SetLeftCol(1); });
}

void KcGridView::OnVScroll(UINT nCode, UINT nPos, CScrollBar* pBar) {
  if (pBar == nullptr) pBar = GetScrollBarCtrl(SB_VERT);
  if (pBar == nullptr) return;
  // A zero distance, as when the thumb is already at its end, causes no redraw.
  if (const int delta = TrackScrollBar(nCode, nPos, pBar); delta != 0 && ScrollRows(delta)) {
    if (!m_bLockUpdate) Invalidate(FALSE);
  }
}

void KcGridView::OnHScroll(UINT nCode, UINT nPos, CScrollBar* pBar) {
  if (pBar == nullptr) pBar = GetScrollBarCtrl(SB_HORZ);
  if (pBar == nullptr) return;
  if (const int delta = TrackScrollBar(nCode, nPos, pBar); delta != 0 && ScrollColumns(delta)) {
    if (!m_bLockUpdate) Invalidate(FALSE);
  }
}

int KcGridView::PrintRowHeight(CDC* pDC) const {
  // Rows of a fifth of an inch on the printed page.
  return std::max(1, pDC->GetDeviceCaps(LOGPIXELSY) / 5);
}

void KcGridView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  CRect page(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
  const int height = PrintRowHeight(pDC);
  // One row of each page goes to the header. A page 6600 high with rows of 120 holds 55 - 1 = 54
  // data rows, so 100 rows need 2 pages. An empty grid still gets one page.
  m_nPrintRowsPerPage = std::max(1L, static_cast<long>(page.Height() / height) - 1);
  const long rows = m_grid.GetRowCount();
  const long pages = std::max(1L, (rows + m_nPrintRowsPerPage - 1) / m_nPrintRowsPerPage);
  pInfo->SetMaxPage(static_cast<UINT>(std::min(pages, 65535L)));
}

void KcGridView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  // With 54 rows per page, page 2 starts at row 55 and ends at row 108 or the last row, if that
  // comes first.
  const long first = static_cast<long>(pInfo->m_nCurPage - 1) * m_nPrintRowsPerPage + 1;
  const long last = std::min(m_grid.GetRowCount(), first + m_nPrintRowsPerPage - 1);
  const int height = PrintRowHeight(pDC);
  CFont font;
  // The size is in tenths of a point, so 90 is 9 points, scaled for the printer's device context.
  font.CreatePointFont(90, KcUtils::GetDefaultUIFontFace(), pDC);
  m_grid.PaintRows(pDC, pInfo->m_rectDraw, &font, first, last, height);
}

// ---------------------------------------------------------------- window

IMPLEMENT_DYNAMIC(KcGridWnd, CWnd)

BEGIN_MESSAGE_MAP(KcGridWnd, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_KEYDOWN()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

BOOL KcGridWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
  return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParent, nID);
}

bool KcGridWnd::LockUpdate(bool bLock) {
  const bool previous = m_bLockUpdate;
  m_bLockUpdate = bLock;
  return previous;
}

void KcGridWnd::OnPaint() {
  // Created before the lock is tested because it validates the window; otherwise Windows would
  // keep sending WM_PAINT while updates are locked.
  CPaintDC dc(this);
  if (m_bLockUpdate) return;
  CRect client;
  GetClientRect(&client);
  m_grid.Paint(&dc, client, KcUtils::GetDefaultUIFont());
}

BOOL KcGridWnd::OnEraseBkgnd(CDC*) { return TRUE; }

UINT KcGridWnd::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTALLKEYS; }

void KcGridWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CRect client;
  GetClientRect(&client);
  if (!m_grid.HandleKey(nChar, (GetKeyState(VK_CONTROL) & 0x8000) != 0, client.Width(), client.Height())) {
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }
  if (!m_bLockUpdate) Invalidate(FALSE);
}
