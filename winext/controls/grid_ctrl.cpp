/*
 * Turns a report list into a grid whose cells are edited in place by one of three child controls:
 * an edit, a combo with an edit field and a combo with a list only. ActivateCell saves the cell
 * being edited, makes the new one active and shows its editor over it; the editors hand keys and
 * focus changes back to the grid. m_pCurCellCtrl is the current editor, and what moves, scrolls or
 * resizes cells goes through SaveCurrentCellValue first. Initialize has to run on the created
 * window before a cell can be edited, since it makes the editors and hooks the header.
 */
#include "winext/controls/grid_ctrl.h"

#include <algorithm>

#include "datapak/ui_utilities.h"
#include "platform/afx/dc.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/window_dcs.h"
#include "platform/user/input.h"
#include "platform/user/system_metrics.h"
#include "resources/sharedres/winext_controls.h"
#include "winext/controls/control_resources.h"

namespace {

constexpr UINT kEditId = 1026;
constexpr UINT kComboId = 1024;
constexpr UINT kComboListId = 1025;
constexpr UINT kSplitterCursor = 30980;
constexpr int kHitZone = 2;       // pixels either side of a divider's last pixel
constexpr int kTrackerWidth = 4;
constexpr int kMinColumnWidth = 2;


// Whether hWnd is pWnd or lies inside it.
bool IsWithin(HWND hWnd, const CWnd* pWnd) {
  // A control without a window contains nothing; without this test a null hWnd would match its
  // null handle.
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) return false;
  return hWnd == pWnd->GetSafeHwnd() || ::IsChild(pWnd->GetSafeHwnd(), hWnd);
}

// Leaving an editor saves the cell unless the focus goes to the dialog's
// Cancel button or stays inside the grid.
void EditorLostFocus(KcGridCtrl* pGrid, HWND hNewFocus) {
  if (pGrid == nullptr) return;
  // Saving on the way to Cancel could refuse the value and pull the focus back into the editor.
  // When no window gets the focus, the cell is saved.
  if (hNewFocus != nullptr && (::GetDlgCtrlID(hNewFocus) == IDCANCEL || IsWithin(hNewFocus, pGrid))) return;
  pGrid->SaveCurrentCellValue();
}

// The keys of an open editor: Tab and Shift+Tab step through the edit
// cells (left to the dialog when there is no cell to go to, and Ctrl+Tab
// always), Enter saves, Escape cancels, and the arrows step too when
// bArrowsStep; every other key is the editor's own, so the dialog never
// takes it. bListOpen leaves Enter and Escape to an open combo list. FALSE
// lets the message go on.
BOOL TranslateEditorKey(KcGridCtrl* pGrid, MSG* pMsg, bool bArrowsStep, bool bListOpen) {
  if (pMsg->message == WM_KEYDOWN) {
    switch (pMsg->wParam) {
      case VK_TAB: {
        if (IsKeyDown(VK_CONTROL)) return FALSE;
        // The step saves and closes the current cell before it looks for the next, so the editor
        // may be gone even when there is no cell to go to.
        const bool bMoved = IsKeyDown(VK_SHIFT) ? pGrid->OnEditPrevItem() : pGrid->OnEditNextItem();
        return bMoved ? TRUE : FALSE;
      }
      case VK_RETURN:
        if (bListOpen) break;  // the list takes it, and closing saves
        pGrid->OnEditReturn();
        return TRUE;
      case VK_ESCAPE:
        if (bListOpen) break;
        pGrid->OnEditCancel();
        return TRUE;
      case VK_UP:
      case VK_DOWN:
        if (!bArrowsStep) break;
        if (pMsg->wParam == VK_UP)
          pGrid->OnEditPrevItem();
        else
          pGrid->OnEditNextItem();
        return TRUE;
      default: break;
    }
  }
  if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) {
    ::TranslateMessage(pMsg);
    ::DispatchMessageA(pMsg);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

// ------------------------------------------------------------ edit editor

BEGIN_MESSAGE_MAP(KcGridEdit, CEdit)
ON_WM_KILLFOCUS()
ON_WM_CANCELMODE()
END_MESSAGE_MAP()

KcGridEdit::~KcGridEdit() = default;

bool KcGridEdit::GetText(CString& strText) {
  GetWindowText(strText);
  return true;
}

bool KcGridEdit::SetText(const CString& strText) {
  SetWindowText(strText);
  return true;
}

bool KcGridEdit::ActivateControl(const CRect& rcCell) {
  if (m_hWnd == nullptr) return false;
  // The edit leaves the grid lines uncovered. A cell rectangle from (50, 34) to (150, 51) gives an
  // edit at (51, 35), 99 wide and 15 high, which ends before column 150 and row 50.
  SetWindowPos(nullptr, rcCell.left + 1, rcCell.top + 1, rcCell.Width() - 1, rcCell.Height() - 2,
               SWP_NOZORDER | SWP_SHOWWINDOW);
  return true;
}

bool KcGridEdit::SetEditSel(int nStart, int nEnd) {
  SetSel(nStart, nEnd);
  return true;
}

BOOL KcGridEdit::PreTranslateMessage(MSG* pMsg) {
  if (m_pGrid == nullptr) return CEdit::PreTranslateMessage(pMsg);
  // Up and Down step through the edit cells in reading order, as Shift+Tab and Tab do, and not to
  // the cell above or below.
  return TranslateEditorKey(m_pGrid, pMsg, true, false) || CEdit::PreTranslateMessage(pMsg);
}

void KcGridEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  EditorLostFocus(m_pGrid, pNewWnd != nullptr ? pNewWnd->GetSafeHwnd() : nullptr);
}

// Losing the mode, as when a modal dialog opens, closes the editor without saving what was typed.
void KcGridEdit::OnCancelMode() {
  CEdit::OnCancelMode();
  if (m_pGrid != nullptr) m_pGrid->OnEditCancel();
}

// ----------------------------------------------------------- combo editor

BEGIN_MESSAGE_MAP(KcGridComboBox, CComboBox)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnComboKillFocus)
ON_WM_CANCELMODE()
ON_MESSAGE(WM_KC_EDITOR_NOTIFY, OnEditorNotify)
END_MESSAGE_MAP()

KcGridComboBox::~KcGridComboBox() = default;

bool KcGridComboBox::GetText(CString& strText) {
  GetWindowText(strText);
  return true;
}

bool KcGridComboBox::SetText(const CString& strText) {
  // The search covers the whole list and ignores letter case, so a match shows the list's own
  // spelling.
  const int nItem = FindStringExact(-1, strText);
  if ((GetStyle() & CBS_DROPDOWN) != 0) {
    if (nItem >= 0)
      SetCurSel(nItem);
    else
      SetWindowText(strText);
    return true;
  }
  SetCurSel(nItem);
  return nItem >= 0;
}

bool KcGridComboBox::ActivateControl(const CRect& rcCell) {
  if (m_hWnd == nullptr) return false;
  // The combo's height is that of its list: ten cells.
  SetWindowPos(nullptr, rcCell.left, rcCell.top - 1, rcCell.Width() + 1, rcCell.Height() * 10,
               SWP_NOZORDER | SWP_SHOWWINDOW);
  // A combo that has only a list has no child window here and skips this step.
  if (HWND hEdit = ::GetWindow(m_hWnd, GW_CHILD)) {
    CRect rcEdit;
    ::GetWindowRect(hEdit, &rcEdit);
    // A child is placed in its parent's client coordinates. Only the right edge is kept: at 80 the
    // edit starts at 2 and is 78 wide, so it still ends where the combo had it, before the button.
    ScreenToClient(&rcEdit);
    ::SetWindowPos(hEdit, nullptr, 2, 1, rcEdit.right - 2, rcCell.Height() - 2, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return true;
}

bool KcGridComboBox::SetEditSel(int nStart, int nEnd) {
  if ((GetStyle() & CBS_DROPDOWN) == 0) return false;
  CComboBox::SetEditSel(nStart, nEnd);
  return true;
}

BOOL KcGridComboBox::PreTranslateMessage(MSG* pMsg) {
  if (m_pGrid == nullptr) return CComboBox::PreTranslateMessage(pMsg);
  // In a combo the arrows move its selection.
  return TranslateEditorKey(m_pGrid, pMsg, false, GetDroppedState() != FALSE) || CComboBox::PreTranslateMessage(pMsg);
}

// Posted, because a combo reports the new selection before its edit field shows it; by the time
// OnEditorNotify runs, the text can be read.
void KcGridComboBox::OnSelChange() { PostMessage(WM_KC_EDITOR_NOTIFY, 0, 0); }

// The 1 marks the closing of the list, which also saves the cell. Posting lets the combo finish
// closing before its window is hidden.
void KcGridComboBox::OnCloseUp() { PostMessage(WM_KC_EDITOR_NOTIFY, 1, 0); }

// The reflected notice does not say which window gets the focus, so GetFocus is asked.
void KcGridComboBox::OnComboKillFocus() {
  // The combo's own list or edit is still inside the grid.
  EditorLostFocus(m_pGrid, ::GetFocus());
}

void KcGridComboBox::OnCancelMode() {
  CComboBox::OnCancelMode();
  if (m_pGrid != nullptr) m_pGrid->OnEditCancel();
}

LRESULT KcGridComboBox::OnEditorNotify(WPARAM wParam, LPARAM /*lParam*/) {
  // A notice posted while this combo was the open editor means nothing once
  // another editor has taken its place (its list closes as it loses the focus).
  if (m_pGrid == nullptr || m_pGrid->GetCurrentCellCtrl() != this) return 0;
  // On closing too, the grid hears of the selection before the cell is saved.
  m_pGrid->OnEditSelChange();
  if (wParam == 1) m_pGrid->OnEditReturn();
  return 0;
}

// ------------------------------------------------------------- header hook

BEGIN_MESSAGE_MAP(KcGridHeaderCtrl, CHeaderCtrl)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

KcGridHeaderCtrl::~KcGridHeaderCtrl() = default;

void KcGridHeaderCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  CHeaderCtrl::OnMouseMove(nFlags, point);
  // Only a move with the button down and the capture held by the header is a drag of a column's
  // edge.
  const bool bDragging = (nFlags & MK_LBUTTON) != 0 && CWnd::GetCapture() == this;
  // Windows can repeat a move at the same place, so the grid is told only when x changes.
  // OnColumnResize closes the open editor, which would otherwise keep the old width and place.
  if (bDragging && point.x != m_nLastX && m_pGrid != nullptr) m_pGrid->OnColumnResize();
  m_nLastX = bDragging ? point.x : -1;
  m_nLastY = bDragging ? point.y : -1;
}

void KcGridHeaderCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  CHeaderCtrl::OnLButtonUp(nFlags, point);
  m_nLastX = m_nLastY = -1;
  if (m_pGrid != nullptr) m_pGrid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void KcGridHeaderCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  CHeaderCtrl::OnLButtonDblClk(nFlags, point);
  // A double click on a divider fits the column to its contents, which changes the width without a
  // drag.
  if (m_pGrid != nullptr) m_pGrid->OnColumnResize();
}

// -------------------------------------------------------------------- grid

IMPLEMENT_DYNAMIC(KcGridCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(KcGridCtrl, CListCtrl)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SETFOCUS()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_SIZE()
ON_WM_SETCURSOR()
ON_WM_CANCELMODE()
ON_WM_DESTROY()
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

KcGridCtrl::KcGridCtrl() {
  // The grid lines are drawn with this brush, so without it the construction fails. A missing
  // cursor only falls back to the system's.
  if (!CreateHalfToneBrush(m_halfToneBrush)) AfxThrowMemoryException();
  m_hSizeCursor = winext::LoadChainCursor(kSplitterCursor);
  if (m_hSizeCursor == nullptr) m_hSizeCursor = ::LoadCursorA(nullptr, IDC_SIZEWE);
}

KcGridCtrl::~KcGridCtrl() {
  // The editors and the header hook go before the list window.
  if (m_gridEdit.m_hWnd != nullptr) m_gridEdit.DestroyWindow();
  if (m_gridCombo.m_hWnd != nullptr) m_gridCombo.DestroyWindow();
  if (m_gridComboList.m_hWnd != nullptr) m_gridComboList.DestroyWindow();
  // The header belongs to the list, so it is released here and goes with the list's window.
  if (m_header.m_hWnd != nullptr) m_header.UnsubclassWindow();
  if (m_hWnd != nullptr) DestroyWindow();
}

bool KcGridCtrl::CreateHalfToneBrush(CBrush& brush) {
  const HBITMAP hBitmap = winext::LoadChainBitmap(IDB_HALFTONE_PATTERN);
  if (hBitmap == nullptr) return false;
  CBitmap bitmap;
  bitmap.Attach(hBitmap);
  const bool bMade = brush.CreatePatternBrush(&bitmap) != FALSE;
  // The brush keeps the pattern itself, so the bitmap is no longer needed.
  bitmap.DeleteObject();
  return bMade;
}

BOOL KcGridCtrl::PreCreateWindow(CREATESTRUCT& cs) {
  // The view type is a number and not a set of flags, so it is cleared first: LVS_LIST (3) left in
  // place would hide LVS_REPORT (1). LVS_OWNERDRAWFIXED is what brings the rows to DrawItem.
  cs.style = (cs.style & ~LVS_TYPEMASK) | WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
             LVS_NOLABELWRAP | LVS_OWNERDRAWFIXED;
  return CListCtrl::PreCreateWindow(cs);
}

bool KcGridCtrl::Initialize() {
  if (m_bInitialized) return true;
  m_bInitialized = true;
  const DWORD dwWanted = LVS_REPORT | LVS_SINGLESEL | LVS_NOLABELWRAP | LVS_OWNERDRAWFIXED | WS_CLIPCHILDREN;
  // A list made from a dialog template has not passed through PreCreateWindow, so its styles are
  // put right here. WS_CLIPCHILDREN keeps the grid from painting over an open editor.
  if ((GetStyle() & dwWanted) != dwWanted || (GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
    ModifyStyle(LVS_TYPEMASK, dwWanted);
  if (m_header.m_hWnd == nullptr) {
    // The header is looked up as the first child, before the editors join it under the same
    // parent.
    if (HWND hHeader = ::GetWindow(m_hWnd, GW_CHILD)) m_header.SubclassWindow(hHeader);
  }
  m_header.SetGridCtrl(this);
  // No picture is added to this list; it sets the row height, since a report list makes its rows
  // tall enough for its small images. DrawGrid relies on rows of m_nRowHeight pixels.
  if (m_rowImages.GetSafeHandle() == nullptr) m_rowImages.Create(16, m_nRowHeight - 1, ILC_COLOR4, 1, 1);
  SetImageList(&m_rowImages, LVSIL_SMALL);
  const CRect rcNone(0, 0, 0, 0);
  // The editors start hidden and empty; ActivateControl gives them their place and shows them.
  if (!m_gridCombo.Create(WS_CHILD | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | CBS_AUTOHSCROLL, rcNone, this, kComboId) ||
      !m_gridComboList.Create(WS_CHILD | CBS_DROPDOWNLIST | WS_VSCROLL | CBS_AUTOHSCROLL, rcNone, this,
                              kComboListId) ||
      !m_gridEdit.Create(WS_CHILD | ES_AUTOHSCROLL, rcNone, this, kEditId))
    return false;
  m_gridCombo.SetGridCtrl(this);
  m_gridComboList.SetGridCtrl(this);
  m_gridEdit.SetGridCtrl(this);
  if (CFont* pFont = KcUtils::GetDefaultUIFont()) {
    m_gridCombo.SetFont(pFont);
    m_gridComboList.SetFont(pFont);
    m_gridEdit.SetFont(pFont);
  }
  return true;
}

int KcGridCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
  const int nIndex = CListCtrl::InsertColumn(nCol, pColumn);
  // Drawing, hit tests and stepping all go by m_nColumns, so columns must be added and removed
  // through these methods to be seen there.
  if (nIndex >= 0) ++m_nColumns;
  return nIndex;
}

int KcGridCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  const int nIndex = CListCtrl::InsertColumn(nCol, lpszColumnHeading, nFormat, nWidth, nSubItem);
  if (nIndex >= 0) ++m_nColumns;
  return nIndex;
}

BOOL KcGridCtrl::DeleteColumn(int nCol) {
  const BOOL bDeleted = CListCtrl::DeleteColumn(nCol);
  if (bDeleted) --m_nColumns;
  return bDeleted;
}

// ---------------------------------------------------------------- geometry

int KcGridCtrl::ColumnLeft(int nCol) const {
  // Scrolled by 30, with columns of 100 and 50, column 1 starts at 70. An index past the last
  // column gives the right end of the columns, here 120.
  int x = -GetScrollPos(SB_HORZ);
  for (int i = 0; i < nCol && i < m_nColumns; ++i) x += GetColumnWidth(i);
  return x;
}

int KcGridCtrl::RowsTop() const {
  // The first child is taken for the header, which is why the editors are placed with
  // SWP_NOZORDER.
  HWND hHeader = ::GetWindow(m_hWnd, GW_CHILD);
  if (hHeader == nullptr || !::IsWindowVisible(hHeader)) return 0;
  CRect rcHeader;
  ::GetWindowRect(hHeader, &rcHeader);
  return rcHeader.Height();
}

void KcGridCtrl::GetActiveCell(int& nRow, int& nCol) const {
  nRow = m_nActiveRow;
  nCol = m_nActiveCol;
}

bool KcGridCtrl::GetCellFromPoint(CPoint point, int* pRow, int* pCol) const {
  LVHITTESTINFO info{};
  info.pt = point;
  const int nRow = const_cast<KcGridCtrl*>(this)->SubItemHitTest(&info);
  if (nRow < 0) return false;
  // The column is counted from the widths, and a column's right end belongs to the next: with
  // widths of 100 and 50, x = 100 is in column 1. A point past the last column is in no cell, even
  // beside a row.
  int nRight = -GetScrollPos(SB_HORZ);
  for (int i = 0; i < m_nColumns; ++i) {
    nRight += GetColumnWidth(i);
    if (nRight > point.x) {
      if (pRow != nullptr) *pRow = nRow;
      if (pCol != nullptr) *pCol = i;
      return true;
    }
  }
  return false;
}

int KcGridCtrl::GetColumnDividerPos(int nCol) const {
  // The extra pixel leads to the column's last pixel, where the line is drawn: unscrolled columns
  // of 100 and 50 have their dividers at 99 and 149.
  int x = -GetScrollPos(SB_HORZ) - 1;
  for (int i = 0; i <= nCol && i < m_nColumns; ++i) x += GetColumnWidth(i);
  return x;
}

bool KcGridCtrl::IsOverSplitter(const CPoint& point, int* pCol) const {
  int x = -GetScrollPos(SB_HORZ) - 1;
  // The last column has no divider to drag.
  for (int i = 0; i + 1 < m_nColumns; ++i) {
    x += GetColumnWidth(i);
    // Dividers are met from left to right, so a point before this zone cannot be in a later one. A
    // divider at 99 is caught from 97 to 101.
    if (x - kHitZone > point.x) return false;
    if (point.x >= x - kHitZone && point.x <= x + kHitZone) {
      if (pCol != nullptr) *pCol = i;
      return true;
    }
  }
  return false;
}

bool KcGridCtrl::IsOverEditableProperty(const CPoint& point) const {
  int nRow = -1, nCol = -1;
  return GetCellFromPoint(point, &nRow, &nCol) && const_cast<KcGridCtrl*>(this)->IsEditableProperty(nRow, nCol);
}

// Answers how many bytes of the cell's text lie wholly left of the point, always at a character
// boundary, or -1 when there is no such cell. pCaret gets the place right after those bytes, in
// client coordinates.
int KcGridCtrl::CharFromPos(int nRow, int nCol, CPoint point, CPoint* pCaret) {
  if (nRow < 0 || nRow >= GetItemCount() || nCol < 0 || nCol >= m_nColumns) return -1;
  CRect rcRow;
  if (!GetItemRect(nRow, &rcRow, LVIR_BOUNDS)) return -1;
  CString strText;
  // An open editor may hold text that is not saved yet, and that is what the user sees.
  if (nRow == m_nActiveRow && nCol == m_nActiveCol && m_pCurCellCtrl != nullptr)
    m_pCurCellCtrl->GetText(strText);
  else
    strText = GetItemText(nRow, nCol);
  // The same one-pixel offset as the text in DrawItem.
  const CPoint origin(ColumnLeft(nCol) + 1, rcRow.top + 1);
  int nCount = 0;
  int nWidth = 0;
  CClientDC dc(this);
  CFont* pOldFont = dc.SelectObject(GetFont());
  // Whole characters only: a UTF-8 sequence is measured as one.
  for (int nEnd = 1; nEnd <= strText.GetLength(); ++nEnd) {
    // For the two bytes C3 A9, length 1 is skipped because the next byte is a continuation; length
    // 2 then measures the whole character.
    if (nEnd < strText.GetLength() && (static_cast<unsigned char>(strText[nEnd]) & 0xC0) == 0x80) continue;
    const int nExtent = dc.GetTextExtent(strText.Left(nEnd)).cx;
    if (origin.x + nExtent > point.x) break;
    nCount = nEnd;
    nWidth = nExtent;
  }
  dc.SelectObject(pOldFont);
  if (pCaret != nullptr) *pCaret = CPoint(origin.x + nWidth, origin.y);
  return nCount;
}

// ----------------------------------------------------------------- drawing

BOOL KcGridCtrl::OnEraseBkgnd(CDC* pDC) {
  DrawGrid(pDC, true);
  return TRUE;
}

void KcGridCtrl::OnPaint() {
  // The list fills its own background as it paints its rows, so the lines
  // drawn at erasing are drawn once more over the finished rows (on the
  // pixels the cells leave uncovered).
  Default();
  DrawGrid(nullptr, false);
}

void KcGridCtrl::DrawGrid(CDC* pDC, bool bErase) {
  CClientDC ownDC(pDC == nullptr ? this : nullptr);
  CDC* pTarget = pDC != nullptr ? pDC : &ownDC;
  CRect rcClient;
  GetClientRect(&rcClient);
  // Filling is for erasing only; done after the rows are painted, it would wipe them out.
  if (bErase) pTarget->FillSolidRect(&rcClient, ::GetSysColor(COLOR_WINDOW));
  CBrush* pOldBrush = pTarget->SelectObject(&m_halfToneBrush);
  CGdiObject* pOldPen = pTarget->SelectStockObject(NULL_PEN);
  int x = -GetScrollPos(SB_HORZ) - 1;
  for (int i = 0; i < m_nColumns; ++i) {
    x += GetColumnWidth(i);
    if (x >= rcClient.right - 1) break;
    pTarget->PatBlt(x, rcClient.top, 1, rcClient.Height(), PATCOPY);
  }
  // One line under every row; the first is the header's last pixel row, so
  // the lines meet the rows' bottom edges.
  for (int y = RowsTop() - 1 + m_nRowHeight * (RowsTop() > 0 ? 0 : 1); y < rcClient.bottom; y += m_nRowHeight) {
    // With a header 20 high and rows of 17, the lines fall at 19, 36 and 53; with no visible
    // header the first is at 16.
    if (y >= rcClient.top) pTarget->PatBlt(rcClient.left, y, rcClient.Width(), 1, PATCOPY);
  }
  pTarget->SelectObject(pOldPen);
  pTarget->SelectObject(pOldBrush);
}

void KcGridCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  const int nRow = static_cast<int>(lpDrawItemStruct->itemID);
  const bool bSelected = (GetItemState(nRow, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  // The selection can also move without OnClickItem, by the arrow keys for example, and is then
  // noticed here. m_nLastSelRow keeps a repaint of the same row from reporting again. An override
  // of OnSelRowChange may thus run in the middle of painting.
  if (bSelected && nRow != m_nLastSelRow) {
    m_nLastSelRow = nRow;
    OnSelRowChange(nRow);
  }
  const COLORREF crText = ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  const COLORREF crBack = ::GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const COLORREF crOldText = pDC->SetTextColor(crText);
  const COLORREF crOldBack = pDC->SetBkColor(crBack);
  const CRect rcRow(lpDrawItemStruct->rcItem);
  int nLeft = ColumnLeft(0);
  for (int i = 0; i < m_nColumns; ++i) {
    const int nWidth = GetColumnWidth(i);
    // The last pixel column and row of a cell stay uncovered: the grid lines.
    const CRect rcCell(nLeft, rcRow.top, nLeft + nWidth - 1, rcRow.bottom - 1);
    const CString strText = GetItemText(nRow, i);
    // ETO_OPAQUE fills the cell even when its text is empty, and ETO_CLIPPED keeps long text out
    // of the next cell.
    pDC->ExtTextOut(rcCell.left + 1, rcCell.top + 1, ETO_CLIPPED | ETO_OPAQUE, &rcCell, strText, nullptr);
    nLeft += nWidth;
  }
  pDC->SetTextColor(crOldText);
  pDC->SetBkColor(crOldBack);
}

// ----------------------------------------------------------------- editing

bool KcGridCtrl::ActivateCell(int nRow, int nCol, bool bScroll) {
  // Saving needs the old row and column, so it comes before they are replaced. A refused value
  // leaves the old cell active.
  if (!SaveCurrentCellValue()) return false;
  m_nActiveRow = nRow;
  m_nActiveCol = nCol;
  KcGridCellCtrl* pCellCtrl = GetCellCtrl(nRow, nCol);
  // A cell without an editor still becomes the active one and counts as success, so a caller that
  // needs the editor has to test m_pCurCellCtrl.
  if (pCellCtrl == nullptr) return true;
  m_pCurCellCtrl = pCellCtrl;
  CRect rcRow;
  if (!GetItemRect(nRow, &rcRow, LVIR_BOUNDS)) {
    m_pCurCellCtrl = nullptr;
    return false;
  }
  CRect rcClient;
  GetClientRect(&rcClient);
  // The rows' area starts below the header; a row partly under it is not in view.
  rcClient.top = RowsTop();
  const int cxScroll = ::GetSystemMetrics(SM_CXVSCROLL);
  int nLeft = ColumnLeft(nCol);
  // The row must be visible in full, but of the column only the left edge counts, with room for a
  // scroll bar's width to its right. A wide column can so be edited while its end is cut off.
  const auto inView = [&] {
    return rcRow.top >= rcClient.top && rcRow.bottom <= rcClient.bottom && nLeft >= rcClient.left &&
           nLeft <= rcClient.right - cxScroll;
  };
  if (!inView()) {
    // Without bScroll the cell stays the active one, but no editor opens.
    if (!bScroll) {
      m_pCurCellCtrl = nullptr;
      return false;
    }
    EnsureVisible(nRow, FALSE);
    // Brings the column's left edge to the client area's: at nLeft = -40 the list scrolls by -40.
    if (nLeft < rcClient.left || nLeft > rcClient.right - cxScroll) Scroll(CSize(nLeft - rcClient.left, 0));
    // Scrolling has moved the row, so the rectangle and the left edge are read again. The second
    // test catches a window too small to show the cell at all.
    if (!GetItemRect(nRow, &rcRow, LVIR_BOUNDS)) {
      m_pCurCellCtrl = nullptr;
      return false;
    }
    nLeft = ColumnLeft(nCol);
    if (!inView()) {
      m_pCurCellCtrl = nullptr;
      return false;
    }
  }
  // The editor stops before the divider's pixel: a column at 100 that is 50 wide gives a right
  // edge of 149, so 148 is the last pixel covered.
  const int nLastPixel = nLeft + GetColumnWidth(nCol) - 1;
  const CRect rcEditor(nLeft, rcRow.top, std::min<int>(nLastPixel, rcClient.right), rcRow.bottom);
  OnActivateCellControl(nRow, nCol, rcEditor, GetItemText(nRow, nCol), pCellCtrl);
  return true;
}

void KcGridCtrl::OnActivateCellControl(int /*nRow*/, int /*nCol*/, const CRect& rcCell, const CString& strText,
                                       KcGridCellCtrl* pCellCtrl) {
  // The text is set while the editor is still hidden, and the focus comes last, once the window is
  // visible.
  pCellCtrl->SetText(strText);
  pCellCtrl->ActivateControl(rcCell);
  pCellCtrl->GetWnd()->SetFocus();
}

void KcGridCtrl::HideEditor() {
  KcGridCellCtrl* pCellCtrl = m_pCurCellCtrl;
  // Cleared before the window is hidden: hiding takes the focus away, which calls
  // SaveCurrentCellValue again, and that must find no editor. On Escape this is what keeps the
  // typed text out of the cell.
  m_pCurCellCtrl = nullptr;
  if (pCellCtrl == nullptr) return;
  CWnd* pWnd = pCellCtrl->GetWnd();
  // Asked before hiding, which moves the focus. The grid takes the focus only if the editor had
  // it, so a focus that has already gone elsewhere stays there.
  const bool bHadFocus = IsWithin(::GetFocus(), pWnd);
  pWnd->ShowWindow(SW_HIDE);
  if (bHadFocus) SetFocus();
}

bool KcGridCtrl::SaveCurrentCellValue() {
  // Validation may move the focus, for instance by a message box, and the editor's focus loss then
  // comes back here. m_bSaving makes that inner call answer true and do nothing.
  if (m_pCurCellCtrl == nullptr || m_bSaving) return true;
  CWnd* pWnd = m_pCurCellCtrl->GetWnd();
  // ActivateCell names the editor before it is shown; until then it may hold another cell's text,
  // which must not be saved.
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || !pWnd->IsWindowVisible()) return true;
  const CString strCell = GetItemText(m_nActiveRow, m_nActiveCol);
  CString strNew;
  m_pCurCellCtrl->GetText(strNew);
  m_bSaving = true;
  bool bSaved = true;
  // Byte for byte: a change of letter case alone is a change.
  if (strCell != strNew) {
    bSaved = ValidateCellValue(m_nActiveRow, m_nActiveCol, strNew);
    if (bSaved) SetItemText(m_nActiveRow, m_nActiveCol, strNew);
  }
  // A refused value leaves the editor open with its text and gives it the focus back; callers stop
  // on the false answer.
  if (bSaved)
    HideEditor();
  else
    pWnd->SetFocus();
  m_bSaving = false;
  return bSaved;
}

void KcGridCtrl::OnEditCancel() { HideEditor(); }

bool KcGridCtrl::OnEditReturn() { return SaveCurrentCellValue(); }

bool KcGridCtrl::OnEditNextItem() {
  if (!SaveCurrentCellValue()) return false;
  int nRow = -1, nCol = -1;
  // The search starts from the active cell, which stays set after its editor has closed.
  if (!GetNextEditCell(m_nActiveRow, m_nActiveCol, &nRow, &nCol)) return false;
  OnClickItem(nRow, nCol, CPoint(0, 0));
  return true;
}

bool KcGridCtrl::OnEditPrevItem() {
  if (!SaveCurrentCellValue()) return false;
  int nRow = -1, nCol = -1;
  if (!GetPrevEditCell(m_nActiveRow, m_nActiveCol, &nRow, &nCol)) return false;
  OnClickItem(nRow, nCol, CPoint(0, 0));
  return true;
}

bool KcGridCtrl::OnEditFirstItem() {
  if (!SaveCurrentCellValue()) return false;
  int nRow = -1, nCol = -1;
  // The search moves before it looks: with three columns, the start at row -1, column 2 makes row
  // 0, column 0 the first cell tried.
  if (!GetNextEditCell(-1, m_nColumns - 1, &nRow, &nCol)) return false;
  OnClickItem(nRow, nCol, CPoint(0, 0));
  return true;
}

bool KcGridCtrl::OnEditLastItem() {
  if (!SaveCurrentCellValue()) return false;
  int nRow = -1, nCol = -1;
  // With five rows and three columns, the first step back from row 5, column 0 lands on row 4,
  // column 2.
  if (!GetPrevEditCell(GetItemCount(), 0, &nRow, &nCol)) return false;
  OnClickItem(nRow, nCol, CPoint(0, 0));
  return true;
}

void KcGridCtrl::OnEditSelChange() {}

void KcGridCtrl::OnColumnResize() {
  // The width has already changed and the editor still has the old one, so the editor is closed
  // before the redraw.
  SaveCurrentCellValue();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void KcGridCtrl::OnSelRowChange(int /*nRow*/) {}

void KcGridCtrl::OnStateChange(NMLISTVIEW* /*pNMListView*/) {}

bool KcGridCtrl::GetNextEditCell(int nRow, int nCol, int* pRow, int* pCol) const {
  const int nRows = GetItemCount();
  // At most one row's worth of cells is tried. With three columns, from row 2, column 1 these are
  // (2, 2), (3, 0) and (3, 1). Without a find, pRow and pCol are left as they were.
  for (int i = 0; i < m_nColumns; ++i) {
    if (++nCol >= m_nColumns) {
      nCol = 0;
      ++nRow;
    }
    if (nRow >= nRows) return false;
    if (const_cast<KcGridCtrl*>(this)->IsEditCell(nRow, nCol)) {
      *pRow = nRow;
      *pCol = nCol;
      return true;
    }
  }
  return false;
}

bool KcGridCtrl::GetPrevEditCell(int nRow, int nCol, int* pRow, int* pCol) const {
  // The mirror of the search forward: from row 2, column 1 of three it tries (2, 0), (1, 2) and
  // (1, 1).
  for (int i = 0; i < m_nColumns; ++i) {
    if (--nCol < 0) {
      nCol = m_nColumns - 1;
      --nRow;
    }
    if (nRow < 0) return false;
    if (const_cast<KcGridCtrl*>(this)->IsEditCell(nRow, nCol)) {
      *pRow = nRow;
      *pCol = nCol;
      return true;
    }
  }
  return false;
}

void KcGridCtrl::OnClickItem(int nRow, int nCol, CPoint /*point*/) {
  if ((GetItemState(nRow, LVIS_SELECTED) & LVIS_SELECTED) == 0) {
    if (nRow != m_nLastSelRow) {
      // Set before the item's state changes, so that the repaint in DrawItem does not report the
      // same row a second time.
      m_nLastSelRow = nRow;
      OnSelRowChange(nRow);
    }
    SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  // No scrolling on a click: a cell that is not in view far enough becomes active without an
  // editor.
  ActivateCell(nRow, nCol, false);
}

// ------------------------------------------------------ keyboard and mouse

void KcGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const bool bPrintable = nChar >= 0x20 && nChar != 0x7F;
  if (bPrintable && m_nActiveRow >= 0) {
    for (int i = 0; i < m_nColumns; ++i) {
      // Typing opens the first editable cell of the active row whose editor can be shown,
      // scrolling to it if needed.
      if (!IsEditableProperty(m_nActiveRow, i) || !ActivateCell(m_nActiveRow, i, true)) continue;
      if (m_pCurCellCtrl != nullptr) {
        // The typed character replaces the cell's text, and the caret goes behind it so that the
        // next key follows on.
        m_pCurCellCtrl->SetText(CString(static_cast<char>(nChar)));
        m_pCurCellCtrl->GetWnd()->SetFocus();
        m_pCurCellCtrl->SetEditSel(1, 1);
      }
      return;
    }
  }
  CListCtrl::OnChar(nChar, nRepCnt, nFlags);
}

void KcGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Enter and Escape only end a divider drag, keeping or dropping the new width; otherwise the
  // list does not see them.
  if (nChar == VK_RETURN || nChar == VK_ESCAPE) {
    if (m_bTracking) EndTracking(nChar == VK_RETURN);
    return;
  }
  CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Hands the press that opened an editor on to it, so that one click both opens the cell and sets
// the caret or drops the list.
bool KcGridCtrl::PassPressToEditor(UINT message, UINT nFlags, CPoint point) {
  if (m_pCurCellCtrl == nullptr) return false;
  CWnd* pEditor = m_pCurCellCtrl->GetWnd();
  if (pEditor == nullptr || !pEditor->IsWindowVisible()) return false;
  CPoint screen = point;
  ClientToScreen(&screen);
  // Finds the innermost window, such as the edit inside a combo, so the point is converted to that
  // window's own coordinates before sending.
  const HWND hUnder = ::WindowFromPoint(screen);
  if (hUnder == nullptr || !IsWithin(hUnder, pEditor)) return false;
  CPoint local = screen;
  ::ScreenToClient(hUnder, &local);
  ::SendMessageA(hUnder, message, nFlags, MAKELPARAM(local.x, local.y));
  return true;
}

// A press on a cell clicks it; one that no editor under the point takes is
// the list's (which takes the focus, so typing then opens the row's editor).
void KcGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_bTracking || !SaveCurrentCellValue()) return;
  int nCol = -1;
  // Tested before the cells, because the divider's zone overlaps the cells on both sides.
  if (IsOverSplitter(point, &nCol)) {
    StartTracking(nCol, point);
    return;
  }
  int nRow = -1;
  if (GetCellFromPoint(point, &nRow, &nCol)) {
    OnClickItem(nRow, nCol, point);
    if (PassPressToEditor(WM_LBUTTONDOWN, nFlags, point)) return;
  }
  CListCtrl::OnLButtonDown(nFlags, point);
}

void KcGridCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  if (!SaveCurrentCellValue()) return;
  int nRow = -1, nCol = -1;
  if (GetCellFromPoint(point, &nRow, &nCol)) {
    OnClickItem(nRow, nCol, point);
    if (PassPressToEditor(WM_RBUTTONDOWN, nFlags, point)) return;
  }
  CListCtrl::OnRButtonDown(nFlags, point);
}

void KcGridCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bTracking) {
    // The release may come at a new point, so the tracker follows it before the width is taken.
    TrackTo(point);
    EndTracking(true);
    return;
  }
  CListCtrl::OnLButtonUp(nFlags, point);
}

void KcGridCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bTracking) {
    // Another window has taken the capture, so the button's release may never arrive here; the
    // drag ends without a new width.
    if (CWnd::GetCapture() != this)
      EndTracking(false);
    else
      TrackTo(point);
    return;
  }
  CListCtrl::OnMouseMove(nFlags, point);
}

void KcGridCtrl::OnSetFocus(CWnd* pOldWnd) {
  CListCtrl::OnSetFocus(pOldWnd);
  // Coming in from outside, as by Tab, opens the last active cell again. Focus handed back by a
  // closing editor must not do so, and with the left button down the press chooses the cell
  // itself.
  const bool bFromOutside = pOldWnd == nullptr || !IsWithin(pOldWnd->GetSafeHwnd(), this);
  if (bFromOutside && !IsKeyDown(VK_LBUTTON) && m_nActiveRow >= 0 && m_nActiveCol >= 0 &&
      m_nActiveRow < GetItemCount())
    OnClickItem(m_nActiveRow, m_nActiveCol, CPoint(0, 0));
}

void KcGridCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // An editor would not stay on its cell as the rows move, so a refused value also stops the
  // scrolling.
  if (!SaveCurrentCellValue()) return;
  CListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
}

void KcGridCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (!SaveCurrentCellValue()) return;
  CListCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
  // The waiting paint is done first, so that the lines end up on top of the rows.
  UpdateWindow();
  DrawGrid(nullptr, false);
}

void KcGridCtrl::OnSize(UINT nType, int cx, int cy) {
  // A size of zero, as when the window is minimized, leaves the editor open.
  if (cx > 0 && cy > 0) SaveCurrentCellValue();
  CListCtrl::OnSize(nType, cx, cy);
}

BOOL KcGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  if (nHitTest == HTCLIENT && (m_bTracking || IsOverSplitter(point, nullptr))) {
    ::SetCursor(m_hSizeCursor);
    return TRUE;
  }
  return CListCtrl::OnSetCursor(pWnd, nHitTest, message);
}

void KcGridCtrl::OnCancelMode() {
  if (m_bTracking) EndTracking(false);
  CListCtrl::OnCancelMode();
}

void KcGridCtrl::OnDestroy() {
  // The grid can join a new window later: that one starts without columns.
  m_bInitialized = false;
  m_nColumns = 0;
  // The editors' windows go after this message; a focus loss on the way then finds nothing to
  // save.
  m_pCurCellCtrl = nullptr;
  CListCtrl::OnDestroy();
}

void KcGridCtrl::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* pNMListView = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  if ((pNMListView->uChanged & LVIF_STATE) != 0) OnStateChange(pNMListView);
  *pResult = 0;
}

void KcGridCtrl::OnColumnClick(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
  SaveCurrentCellValue();
  *pResult = 0;
}

// --------------------------------------------------------- column dividers

void KcGridCtrl::InvertTracker(const CRect& rect) {
  // Inverting the same rectangle twice restores the pixels, so each drawing needs one more call
  // with an unchanged m_rcTracker. StartTracking draws, TrackTo erases and draws anew, and
  // EndTracking erases.
  CClientDC dc(this);
  CBrush* pOld = dc.SelectObject(CDC::GetHalftoneBrush());
  dc.PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
  dc.SelectObject(pOld);
}

void KcGridCtrl::StartTracking(int nCol, CPoint point) {
  SetCapture();
  m_bTracking = true;
  m_nTrackCol = nCol;
  // The change of width is measured from the point pressed and not from the divider, so catching
  // it two pixels off does not shift it.
  m_ptTrackStart = m_ptTrackCurrent = point;
  GetClientRect(&m_rcTrackBounds);
  const int nInset = ::GetSystemMetrics(SM_CXVSCROLL) + 2;
  m_rcTrackBounds.DeflateRect(nInset, 0);
  CRect rcClient;
  GetClientRect(&rcClient);
  // In a very narrow window the inset can put the right bound left of the left one; the max keeps
  // the range valid, as std::clamp requires.
  const int x = std::clamp<int>(point.x, m_rcTrackBounds.left, std::max<int>(m_rcTrackBounds.left, m_rcTrackBounds.right));
  m_rcTracker.SetRect(x - kTrackerWidth / 2, rcClient.top, x + kTrackerWidth / 2, rcClient.bottom);
  InvertTracker(m_rcTracker);
}

void KcGridCtrl::TrackTo(CPoint point) {
  const int x = std::clamp<int>(point.x, m_rcTrackBounds.left, std::max<int>(m_rcTrackBounds.left, m_rcTrackBounds.right));
  if (x == m_ptTrackCurrent.x) return;
  // Erased at the old place before the rectangle moves.
  InvertTracker(m_rcTracker);
  m_ptTrackCurrent.x = x;
  m_rcTracker.left = x - kTrackerWidth / 2;
  m_rcTracker.right = x + kTrackerWidth / 2;
  InvertTracker(m_rcTracker);
}

void KcGridCtrl::EndTracking(bool bKeep) {
  if (!m_bTracking) return;
  m_bTracking = false;
  if (CWnd::GetCapture() == this) ::ReleaseCapture();
  // Erased before the resize repaints the grid; inverting afterwards would leave a mark on fresh
  // pixels.
  InvertTracker(m_rcTracker);
  if (bKeep && m_ptTrackCurrent.x != m_ptTrackStart.x) {
    // A column of 100 dragged from 150 to 130 becomes 80. Dragged further left than its width, it
    // stops at kMinColumnWidth and so can still be caught. A press without a move changes nothing.
    const int nWidth = GetColumnWidth(m_nTrackCol) + (m_ptTrackCurrent.x - m_ptTrackStart.x);
    SetColumnWidth(m_nTrackCol, std::max(nWidth, kMinColumnWidth));
    OnColumnResize();
  }
  m_nTrackCol = -1;
}
