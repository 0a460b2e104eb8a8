/*
 * Runs the child windows of the query designer's tables view: boxes that list a table's columns
 * and a box that lists the query's parameters. Both kinds share a drag list box that supplies the
 * font, default size, sorted insertion, activation and the index of the dragged item. When a table
 * box moves or changes size, its logical rectangle goes to its model object and its join lines are
 * placed again; a drag of the caption or frame is also wrapped in a command. A column or parameter
 * drag passes from BeginDrag through Dragging to Dropped or CancelDrag, and ends in a join, a grid
 * field or text in a grid cell. Setup runs with m_bInitialized false, so that its own moves and
 * sizes do not reach the model.
 */
#include "client/korbench/query/diagram/query_list_box.h"

#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/query/diagram/query_diagram_cmds.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/query.h"
#include "datapak/query_utilities.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/window_dcs.h"
#include "resources/korbenchres/resource.h"
#include "client/korbench/shell/korbench_app.h"
#include "sqlmodel/query_param.h"
#include "workbook/workbook_table.h"

// ------------------------------------------------------- KcQueryDiagramListBox

IMPLEMENT_DYNAMIC(KcQueryDiagramListBox, CDragListBox)

BEGIN_MESSAGE_MAP(KcQueryDiagramListBox, CDragListBox)
ON_WM_GETMINMAXINFO()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

KcQueryDiagramListBox::KcQueryDiagramListBox(CWnd* pParent) {
  // The 10 by 10 rectangle is only a start; SetupColumns or the parameter box's constructor sets
  // the real size. There is no LBS_SORT style, so the item order rests on InsertSorted alone, and
  // no WS_VISIBLE, so the window stays hidden until it is shown. Messages sent during creation
  // reach this class's handlers only, as the derived object does not exist yet.
  CreateEx(WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME, "LISTBOX", "",
           WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_VSCROLL | WS_THICKFRAME, CRect(0, 0, 10, 10), pParent,
           IDC_QD_LIST_BOX);
}

KcQueryDiagramListBox::~KcQueryDiagramListBox() {
  // The derived destructor has already run, so messages sent while the window goes down end in
  // this class's handlers and cannot touch a table box's members.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

KcQueryTablesView* KcQueryDiagramListBox::GetTablesView() const {
  // Null when the parent is not a tables view, so callers test the result before use.
  return dynamic_cast<KcQueryTablesView*>(GetParent());
}

KcQueryDiagramObj* KcQueryDiagramListBox::GetDiagram() const {
  KcQueryTablesView* pView = GetTablesView();
  return pView != nullptr ? pView->GetDiagram() : nullptr;
}

CFont* KcQueryDiagramListBox::GetDesignerFont() const {
  KcQueryTablesView* pView = GetTablesView();
  KcQuerySplitterWnd* pSplitter = pView != nullptr ? pView->GetSplitter() : nullptr;
  return pSplitter != nullptr ? pSplitter->GetDesignerFont() : nullptr;
}

CSize KcQueryDiagramListBox::GetDefaultSize() {
  CFont* pFont = GetDesignerFont();
  // The font is set on the window and also selected into the DC, because a new DC does not start
  // with the window's font and would measure the wrong text.
  if (pFont != nullptr) SetFont(pFont, FALSE);
  CClientDC dc(this);
  CFont* pOld = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
  const CSize text = dc.GetTextExtent(CString("abcdefghijklmnopqrst"));
  if (pOld != nullptr) dc.SelectObject(pOld);
  return CSize(text.cx, 9 * text.cy);
}

int KcQueryDiagramListBox::InsertSorted(const CString& strText) {
  const int nCount = GetCount();
  for (int nIndex = 0; nIndex < nCount; ++nIndex) {
    CString strItem;
    GetText(nIndex, strItem);
    // The comparison is strict, so equal texts keep the order in which they were inserted. Upper
    // case sorts before lower case: "Z" goes between "B" and "a".
    if (strItem.Compare(strText) > 0) return InsertString(nIndex, strText);
  }
  // InsertString with -1 appends, which also serves the empty list.
  return InsertString(-1, strText);
}

void KcQueryDiagramListBox::Activate() {
  // OnKillFocus drops the selection of a box that loses the focus, so the item to select again
  // comes from the caret index, read before the focus moves.
  const int nCaret = static_cast<int>(SendMessage(LB_GETCARETINDEX));
  if (KcQueryTablesView* pView = GetTablesView())
    if (KcQuerySplitterWnd* pSplitter = pView->GetSplitter()) pSplitter->SetActivePane(0, 0);
  BringWindowToTop();
  UpdateWindow();
  SetFocus();
  SetCurSel(nCaret >= 0 ? nCaret : 0);
}

// Stores the index that Dragging and Dropped work from; -1 means that no drag is running. The
// point is in screen coordinates, as ItemFromPt expects.
BOOL KcQueryDiagramListBox::BeginDrag(CPoint point) {
  m_nDragSource = ItemFromPt(point, TRUE);
  if (m_nDragSource >= 0 && GetCount() > 0) return TRUE;
  m_nDragSource = -1;
  return FALSE;
}

void KcQueryDiagramListBox::OnKillFocus(CWnd* pNewWnd) {
  // Only the box with the focus keeps a selected item. Other handlers rely on this: they take
  // GetCurSel() < 0 as the sign that the box still has to be activated.
  SetCurSel(-1);
  CDragListBox::OnKillFocus(pNewWnd);
}

void KcQueryDiagramListBox::OnGetMinMaxInfo(MINMAXINFO* pInfo) {
  CDragListBox::OnGetMinMaxInfo(pInfo);
  pInfo->ptMinTrackSize.x = 20;
}

void KcQueryDiagramListBox::OnSetFocus(CWnd* pOldWnd) {
  if (KcQueryTablesView* pView = GetTablesView()) {
    // A line and a box are not left selected together: taking the focus gives up the selected
    // line.
    pView->DeselectLine();
    pView->MakeActiveView();
  }
  CDragListBox::OnSetFocus(pOldWnd);
}

void KcQueryDiagramListBox::OnLButtonDown(UINT nFlags, CPoint point) {
  CPoint screen = point;
  ClientToScreen(&screen);
  // A press on an item leaves focus and selection to the base class. A press below the last item
  // selects nothing by itself, so a box without a selection is activated here.
  if (ItemFromPt(screen, FALSE) >= 0) {
    BringWindowToTop();
    UpdateWindow();
  } else if (GetCurSel() < 0) {
    Activate();
  }
  CDragListBox::OnLButtonDown(nFlags, point);
}

// -------------------------------------------------------------- KcQueryListBox

IMPLEMENT_DYNAMIC(KcQueryListBox, KcQueryDiagramListBox)

BEGIN_MESSAGE_MAP(KcQueryListBox, KcQueryDiagramListBox)
ON_WM_MOVE()
ON_WM_SIZE()
ON_WM_LBUTTONDBLCLK()
ON_WM_NCLBUTTONDBLCLK()
ON_WM_NCLBUTTONDOWN()
ON_MESSAGE(WM_EXITSIZEMOVE, OnExitSizeMove)
ON_WM_RBUTTONUP()
ON_WM_NCRBUTTONUP()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

KcQueryListBox::KcQueryListBox(KcQueryTablesView* pView, KcQueryListBoxInfo* pBox)
    : KcQueryDiagramListBox(pView), m_pBox(pBox) {}

KcQueryListBox::~KcQueryListBox() {
  // A move can still be open when the window goes; its command is released unrecorded.
  if (m_pPendingRect != nullptr) m_pPendingRect->Release();
  // The model object outlives this window in this case and must not keep a pointer to it.
  if (m_pBox != nullptr) m_pBox->SetListBox(nullptr);
}

void KcQueryListBox::DetachBox() {
  if (m_pBox != nullptr) m_pBox->SetListBox(nullptr);
  m_pBox = nullptr;
  // Move and size messages may still arrive after the box is gone; with the flag cleared,
  // FollowWindow returns before it uses m_pBox.
  m_bInitialized = false;
}

// Needs a box that is still attached. The flag is set last, so the placement at (0, 0) does not
// overwrite the rectangle kept in the model.
void KcQueryListBox::SetupColumns(bool bShowOwners) {
  const CSize size = GetDefaultSize();
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  SetWindowText(m_pBox->GetCaption(bShowOwners));
  if (KcWorkbookTable* pTable = m_pBox->GetTable()) FillColumns(pTable->GetColumns(), CString());
  m_bInitialized = true;
}

// Calls itself for the parts of row-typed columns. A column "addr" with a part "zip" is listed as
// "addr"; the nested call gets the prefix "addr." and adds "addr.zip". A null list adds nothing.
void KcQueryListBox::FillColumns(const KcWorkbookColumnList* pColumns, const CString& strPrefix) {
  if (pColumns == nullptr) return;
  KcQuery* pQuery = m_pBox->GetQuery();
  const bool bKeywords = pQuery != nullptr && pQuery->IsKeywordSensitiveDbms();
  for (POSITION position = pColumns->GetHeadPosition(); position != nullptr;) {
    KcWorkbookColumn* pColumn = pColumns->GetNext(position);
    if (pColumn == nullptr) break;
    CString strName = pColumn->GetName();
    if (!strPrefix.IsEmpty()) KcQueryUtilities::GetDelimitedDbmsIdentifier(strName, bKeywords);
    CString strText = strPrefix + strName;
    const int nIndex = InsertSorted(strText);
    // The index is only good until the next insertion, but the item data moves along with its
    // item, so it is attached at once.
    SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pColumn));
    if (pColumn->GetListColumns() != nullptr && !pColumn->GetListColumns()->IsEmpty()) {
      // A top-level name is listed as it is and delimited only for use as a prefix. Deeper down
      // the text is already built from delimited parts, and doing it again would delimit the whole
      // path as one name.
      if (strPrefix.IsEmpty()) KcQueryUtilities::GetDelimitedDbmsIdentifier(strText, bKeywords);
      FillColumns(pColumn->GetListColumns(), strText + ".");
    }
  }
}

CRect KcQueryListBox::GetLogicalRect() const {
  CRect rect;
  GetWindowRect(&rect);
  KcQueryTablesView* pView = GetTablesView();
  if (pView == nullptr) return rect;
  pView->ScreenToClient(&rect);
  CClientDC dc(pView);
  // OnPrepareDC gives the DC the view's mapping and scroll origin; without it the rectangle would
  // shift with the scroll position. Without a view the result stays in screen coordinates.
  pView->OnPrepareDC(&dc);
  dc.DPtoLP(&rect);
  return rect;
}

KcQueryMainGridCtrl* KcQueryListBox::GetDesignGrid() const {
  KcQueryTablesView* pView = GetTablesView();
  return pView != nullptr ? pView->GetDesignGrid() : nullptr;
}

void KcQueryListBox::InvalidateLines() {
  KcQueryTablesView* pView = GetTablesView();
  if (pView == nullptr) return;
  KcQueryLineList* pLines = m_pBox->GetLines();
  for (POSITION position = pLines->GetHeadPosition(); position != nullptr;) {
    KcQueryLine* pLine = pLines->GetNext(position);
    // The old rectangle is taken before the line is placed again and joined with the new one, so
    // the repaint both erases the line where it was and draws it where it is now.
    CRect area = pLine->GetBoundingRect();
    pView->RecalcLine(pLine);
    area.UnionRect(&area, &pLine->GetBoundingRect());
    pView->InvalidateLogicalRect(area);
  }
}

void KcQueryListBox::FollowWindow() {
  if (!m_bInitialized) return;
  // The rectangle is stored before the lines are handled, so that line placement finds the box's
  // new position.
  m_pBox->SetRect(GetLogicalRect());
  InvalidateLines();
}

void KcQueryListBox::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  // The codes from HTLEFT to HTBOTTOMRIGHT are consecutive and cover the eight sizing borders and
  // corners.
  const bool bTracks = nHitTest == HTCAPTION || (nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT);
  KcQuery* pQuery = m_pBox != nullptr ? m_pBox->GetQuery() : nullptr;
  if (bTracks && pQuery != nullptr) {
    if (m_pPendingRect != nullptr) m_pPendingRect->Release();
    // The command must exist before the base call: default handling of this press runs the whole
    // move or size loop and returns only when it is over, by which time WM_EXITSIZEMOVE has
    // already been handled. EnableUndo is called before the window moves, EnableRedo in
    // EndTracking after it.
    m_pPendingRect = new KcQDListBoxRectCmd(pQuery->GetDocument(), pQuery, this);
    m_pPendingRect->EnableUndo();
  }
  KcQueryDiagramListBox::OnNcLButtonDown(nHitTest, point);
}

LRESULT KcQueryListBox::OnExitSizeMove(WPARAM, LPARAM) {
  EndTracking();
  return Default();
}

void KcQueryListBox::EndTracking() {
  KcQDListBoxRectCmd* command = m_pPendingRect;
  // The member is cleared before the command runs, so a second call during Do finds nothing to
  // finish.
  m_pPendingRect = nullptr;
  if (command == nullptr) return;
  KcQueryTablesView* pView = GetTablesView();
  command->EnableRedo();
  if (command->Do() && pView != nullptr) pView->RecordCommand(command);
  // Gives up the box's own reference on each path, recorded or not; a command that was not
  // recorded is not kept here.
  command->Release();
}

void KcQueryListBox::OnMove(int x, int y) {
  KcQueryDiagramListBox::OnMove(x, y);
  FollowWindow();
}

void KcQueryListBox::OnSize(UINT nType, int cx, int cy) {
  KcQueryDiagramListBox::OnSize(nType, cx, cy);
  FollowWindow();
}

void KcQueryListBox::OnLButtonDblClk(UINT nFlags, CPoint point) {
  KcQueryDiagramListBox::OnLButtonDblClk(nFlags, point);
  BringWindowToTop();
  UpdateWindow();
  CPoint screen = point;
  ClientToScreen(&screen);
  const int nItem = ItemFromPt(screen, TRUE);
  if (nItem < 0) {
    Activate();
    return;
  }
  CString strText;
  GetText(nItem, strText);
  // Column 0 is passed because a double click names no grid column, unlike a drop, which passes
  // the column it hit. PreTranslateMessage makes the same call for the Return key.
  if (KcQueryMainGridCtrl* pGrid = GetDesignGrid())
    pGrid->IncludeField(0, m_pBox->GetAlias(), strText, m_pBox->GetOwner());
}

void KcQueryDiagramListBox::TrackItemMenu(UINT nMenuId, CPoint point) {
  CPoint screen = point;
  ClientToScreen(&screen);
  // The item is looked up before Activate, whose SetCurSel may scroll the list and bring another
  // item under the point. The hit item then replaces the caret item that Activate selected.
  const int nItem = ItemFromPt(screen, FALSE);
  Activate();
  if (nItem >= 0) SetCurSel(nItem);
  ShowDesignerMenu(nMenuId, 0, screen);
}

// The point needs no conversion, since non-client mouse messages already carry screen coordinates.
void KcQueryDiagramListBox::TrackFrameMenu(UINT nMenuId, CPoint screen) {
  if (GetCurSel() < 0) Activate();
  ShowDesignerMenu(nMenuId, 0, screen);
}

void KcQueryListBox::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
  KcQueryDiagramListBox::OnNcLButtonDblClk(nHitTest, point);
  // Only the caption includes all fields; a double click on a border or on an empty box adds
  // nothing.
  if (nHitTest != HTCAPTION || GetCount() == 0) return;
  if (KcQueryMainGridCtrl* pGrid = GetDesignGrid()) pGrid->IncludeAllFields(this, m_pBox->GetAlias(), m_pBox->GetOwner());
}

void KcQueryListBox::OnRButtonUp(UINT nFlags, CPoint point) {
  TrackItemMenu(IDR_QD_TABLE_BOX_MENU, point);
  KcQueryDiagramListBox::OnRButtonUp(nFlags, point);
}

void KcQueryListBox::OnNcRButtonUp(UINT nHitTest, CPoint point) {
  TrackFrameMenu(IDR_QD_TABLE_BOX_MENU, point);
  KcQueryDiagramListBox::OnNcRButtonUp(nHitTest, point);
}

BOOL KcQueryListBox::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // The sizing borders keep the base class's cursor, so the user still sees where the box can be
  // stretched.
  if (nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT) return KcQueryDiagramListBox::OnSetCursor(pWnd, nHitTest, message);
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

BOOL KcQueryListBox::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    const int nItem = GetCurSel();
    if (nItem >= 0)
      if (KcQueryMainGridCtrl* pGrid = GetDesignGrid()) {
        CString strText;
        GetText(nItem, strText);
        pGrid->IncludeField(0, m_pBox->GetAlias(), strText, m_pBox->GetOwner());
      }
  }
  // The key goes on to the base class even after the field was included.
  return KcQueryDiagramListBox::PreTranslateMessage(pMsg);
}

// ------------------------------------------------------------ dragging columns

// Shows the studio's cursor (206 for a column that can be dropped, 21233
// for a text dropped into a cell) and tells the drag that it is set; the
// move cursor when the resource is missing.
UINT KcQueryDiagramListBox::ShowDragCursor(UINT nId) {
  // The wanted cursor is noted before loading, so GetShownCursor reports it even when the move
  // cursor stands in for it.
  m_nShownCursor = nId;
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(nId), RT_GROUP_CURSOR);
  HCURSOR cursor = module != nullptr ? ::LoadCursor(module, MAKEINTRESOURCE(nId)) : nullptr;
  if (cursor == nullptr) return DL_MOVECURSOR;
  ::SetCursor(cursor);
  // Tells the drag list box that the cursor is already set, so it does not put its own over it.
  return DL_CURSORSET;
}

UINT KcQueryDiagramListBox::ShowStopCursor() {
  m_nShownCursor = DL_STOPCURSOR;
  return DL_STOPCURSOR;
}

KcQueryListBox* KcQueryListBox::TargetBoxAt(CPoint point) const {
  KcQueryTablesView* pView = GetTablesView();
  if (pView == nullptr) return nullptr;
  CPoint client = point;
  pView->ScreenToClient(&client);
  // ChildWindowFromPoint yields the view itself where there is no child; the cast turns that, and
  // the parameter box, into null. The source box is excluded too, so a column cannot be joined
  // within its own box.
  auto* pTarget = dynamic_cast<KcQueryListBox*>(pView->ChildWindowFromPoint(client));
  return pTarget != this ? pTarget : nullptr;
}

void KcQueryListBox::ClearTarget() {
  // The highlight is the target's own list selection, so removing it means selecting nothing
  // there.
  if (m_pTarget != nullptr && m_pTarget->GetSafeHwnd() != nullptr) m_pTarget->SetCurSel(-1);
  m_pTarget = nullptr;
}

bool KcQueryListBox::HighlightTarget(KcQueryListBox* pTarget, CPoint point) {
  // The drag may pass straight from one box to another, so the former target loses its highlight
  // first.
  if (pTarget != m_pTarget) ClearTarget();
  m_pTarget = pTarget;
  CRect client;
  pTarget->GetClientRect(&client);
  pTarget->ClientToScreen(&client);
  // The client rectangle is tested in screen coordinates, so a point on the target's caption or
  // frame counts as no item.
  const int nItem = client.PtInRect(point) ? pTarget->ItemFromPt(point, TRUE) : -1;
  if (nItem < 0) {
    pTarget->SetCurSel(-1);
    return false;
  }
  // Dragging runs for each mouse step; selecting and repainting only when the item changes avoids
  // needless redrawing.
  if (pTarget->GetCurSel() != nItem) {
    pTarget->SetCurSel(nItem);
    pTarget->InvalidateLines();
  }
  return true;
}

// The point is in screen coordinates. The tables view is tested before the grid, and whichever
// area the pointer is not in gets cleaned up: the grid's caret is hidden over the view, the
// highlighted box is cleared outside it.
UINT KcQueryListBox::Dragging(CPoint point) {
  if (m_nDragSource < 0) return DL_STOPCURSOR;
  KcQueryTablesView* pView = GetTablesView();
  if (pView == nullptr) return ShowStopCursor();
  KcQueryMainGridCtrl* pGrid = GetDesignGrid();
  CRect viewRect;
  pView->GetWindowRect(&viewRect);
  if (viewRect.PtInRect(point)) {
    if (pGrid != nullptr) pGrid->HideDropCaret();
    KcQueryListBox* pTarget = TargetBoxAt(point);
    if (pTarget != nullptr && HighlightTarget(pTarget, point)) return ShowDragCursor(IDC_QD_DRAG_CURSOR);
    // Reached over bare canvas, over the source box, or over a target without an item at the
    // point.
    ClearTarget();
    return ShowStopCursor();
  }
  ClearTarget();
  int nRow = 0;
  int nCol = 0;
  if (pGrid == nullptr || !pGrid->HitTestScreen(point, nRow, nCol)) {
    if (pGrid != nullptr) pGrid->HideDropCaret();
    return ShowStopCursor();
  }
  if (nRow == KcQueryDiagramObj::kRowFilterRow || nRow == KcQueryDiagramObj::kGroupFilterRow) {
    // A filter belongs to the whole row, not to one grid column, so the column is passed as 0
    // wherever the pointer is.
    pGrid->TrackDropPosition(nRow, 0, point);
    return ShowDragCursor(IDC_QD_DROP_TEXT_CURSOR);
  }
  // On the remaining rows the drop includes a field instead of inserting text, so no caret marks a
  // text position.
  pGrid->HideDropCaret();
  return ShowDragCursor(IDC_QD_DRAG_CURSOR);
}

void KcQueryListBox::CancelDrag(CPoint) {
  ClearTarget();
  m_nDragSource = -1;
  if (KcQueryMainGridCtrl* pGrid = GetDesignGrid()) pGrid->HideDropCaret();
}

void KcQueryListBox::Dropped(int nSourceIndex, CPoint point) {
  // The index stored by BeginDrag takes precedence; the argument serves only when none is stored.
  const int nSource = m_nDragSource >= 0 ? m_nDragSource : nSourceIndex;
  ClearTarget();
  // The drag state is cleared before the checks below, so an early return leaves no highlight or
  // source index behind.
  m_nDragSource = -1;
  KcQueryTablesView* pView = GetTablesView();
  KcQuery* pQuery = m_pBox != nullptr ? m_pBox->GetQuery() : nullptr;
  if (pView == nullptr || pQuery == nullptr || nSource < 0 || nSource >= GetCount()) return;
  CString strColumn;
  GetText(nSource, strColumn);
  CRect viewRect;
  pView->GetWindowRect(&viewRect);
  if (viewRect.PtInRect(point)) {
    if (KcQueryMainGridCtrl* pGrid = GetDesignGrid()) pGrid->HideDropCaret();
    KcQueryListBox* pTarget = TargetBoxAt(point);
    // A target whose box was detached still has a window but nothing to join to.
    if (pTarget == nullptr || pTarget->GetBox() == nullptr) return;
    CRect client;
    pTarget->GetClientRect(&client);
    pTarget->ClientToScreen(&client);
    const int nItem = client.PtInRect(point) ? pTarget->ItemFromPt(point, FALSE) : -1;
    if (nItem < 0) return;
    CString strTargetColumn;
    pTarget->GetText(nItem, strTargetColumn);
    auto* command = new KcQDCreateJoinCmd(pQuery->GetDocument(), pQuery);
    // The command is recorded only if the join was made; the Release after it drops the reference
    // taken by new in either case.
    if (command->Execute(pView, m_pBox, pTarget->GetBox(), strColumn, strTargetColumn)) pView->RecordCommand(command);
    command->Release();
    return;
  }
  KcQueryMainGridCtrl* pGrid = GetDesignGrid();
  int nRow = 0;
  int nCol = 0;
  if (pGrid == nullptr || !pGrid->HitTestScreen(point, nRow, nCol)) {
    if (pGrid != nullptr) pGrid->HideDropCaret();
    return;
  }
  if (nRow == KcQueryDiagramObj::kRowFilterRow || nRow == KcQueryDiagramObj::kGroupFilterRow) {
    // A part of a row-typed column ("column.part") is already written as
    // the box shows it.
    const bool bPart = strColumn.Find('.') >= 0;
    // For the listed text "addr.zip" the period makes bPart true; a plain "addr" gives false.
    // Without a diagram the text is built directly from the alias and the column.
    const KcQueryDiagramObj* pDiagram = m_pBox->GetDiagram();
    pGrid->DropText(pDiagram != nullptr ? pDiagram->QualifiedColumn(m_pBox->GetAlias(), strColumn, bPart)
                                        : KcQueryUtilities::ConcatenateColumnAndTableAlias(
                                              m_pBox->GetAlias(), strColumn, bPart, pQuery->IsKeywordSensitiveDbms()),
                    nRow, 0, point);
    return;
  }
  pGrid->HideDropCaret();
  // Here the hit column matters: the field goes in at nCol, while the row only decided that this
  // is not a filter drop.
  pGrid->IncludeField(nCol, m_pBox->GetAlias(), strColumn, m_pBox->GetOwner());
}

// ---------------------------------------------------- KcQueryParameterListBox

bool IsFixedParameterBoxHit(UINT nHitTest) {
  // The box is pinned by its top right corner, so the left and bottom borders and the bottom-left
  // corner fall to the default and remain usable for sizing.
  switch (nHitTest) {
    case HTCAPTION:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOMRIGHT: return true;
    default: return false;
  }
}

IMPLEMENT_DYNAMIC(KcQueryParameterListBox, KcQueryDiagramListBox)

BEGIN_MESSAGE_MAP(KcQueryParameterListBox, KcQueryDiagramListBox)
ON_WM_MOVE()
ON_WM_SIZE()
ON_WM_NCLBUTTONDOWN()
ON_WM_SETCURSOR()
ON_WM_RBUTTONUP()
ON_WM_NCRBUTTONUP()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

KcQueryParameterListBox::KcQueryParameterListBox(KcQueryTablesView* pView) : KcQueryDiagramListBox(pView) {
  // The default size is applied first and read back as a window size. A width of 0 in the diagram
  // means that no size is kept yet, so this one is stored; otherwise the kept size replaces it.
  // The box is left at (0, 0) here, and Dock or the first later move or size brings it to the
  // corner.
  const CSize defaultSize = GetDefaultSize();
  SetWindowPos(nullptr, 0, 0, defaultSize.cx, defaultSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  CRect window;
  GetWindowRect(&window);
  CSize size = window.Size();
  KcQueryDiagramObj* pDiagram = GetDiagram();
  if (pDiagram != nullptr) {
    if (pDiagram->GetParameterListSize().cx == 0)
      pDiagram->SetParameterListSize(size);
    else
      size = pDiagram->GetParameterListSize();
  }
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  SetWindowText(LoadStudioString(IDS_QD_PARAMETERS_CAPTION));
  KcQuery* pQuery = pDiagram != nullptr ? pDiagram->GetQuery() : nullptr;
  if (pQuery != nullptr) Fill(pQuery->GetParameters());
  // SW_SHOWNA shows the box without activating it, so building it does not take the focus.
  ShowWindow(pDiagram != nullptr && pDiagram->IsParameterListVisible() ? SW_SHOWNA : SW_HIDE);
  // Set last: until now OnMove and OnSize return before docking, so the calls above cannot
  // overwrite the diagram's size.
  m_bInitialized = true;
}

void KcQueryParameterListBox::Fill(const KcQueryParamDLP* pParameters) {
  if (pParameters == nullptr) return;
  SetRedraw(FALSE);
  CString strNew;
  // A new name is looked for only if the count grows by at most one. Going from 3 to 4 names finds
  // the added one; a first fill with 5 names compares 5 with 1 and leaves the list at its top.
  if (pParameters->GetCount() <= GetCount() + 1) {
    for (POSITION position = pParameters->GetHeadPosition(); position != nullptr;) {
      const CString& strName = pParameters->GetNext(position)->GetName();
      if (FindStringExact(-1, strName) < 0) {
        strNew = strName;
        break;
      }
    }
  }
  // The names must be compared before this, as it empties the list. It also drops the item data,
  // so no pointer from the previous fill remains.
  ResetContent();
  for (POSITION position = pParameters->GetHeadPosition(); position != nullptr;) {
    KcQueryParam* pParameter = pParameters->GetNext(position);
    const int nIndex = InsertSorted(pParameter->GetName());
    SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pParameter));
  }
  if (!strNew.IsEmpty()) {
    // The position is known only after the sorted refill, so the new name is looked up again here.
    const int nIndex = FindStringExact(-1, strNew);
    if (nIndex >= 0) SetTopIndex(nIndex);
  }
  SetRedraw(TRUE);
  // Nothing was painted while redraw was off, so the whole box is repainted once at the end.
  Invalidate();
}

void KcQueryParameterListBox::Dock(CSize size) {
  KcQueryTablesView* pView = GetTablesView();
  if (pView == nullptr) return;
  CRect client;
  pView->GetClientRect(&client);
  // Docking moves the box; its own move must not dock again.
  const bool bInitialized = m_bInitialized;
  m_bInitialized = false;
  // The right edge meets the view's right edge: in a client area 800 wide, a box 150 wide starts
  // at x = 650.
  SetWindowPos(nullptr, client.right - size.cx, client.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // The former value is put back instead of true, so a call made during setup does not end the
  // setup early.
  m_bInitialized = bInitialized;
  if (KcQueryDiagramObj* pDiagram = GetDiagram()) pDiagram->SetParameterListSize(size);
}

// Computes the place from the window's present size without moving it or changing the diagram.
CRect KcQueryParameterListBox::GetDockedRect() const {
  KcQueryTablesView* pView = GetTablesView();
  if (pView == nullptr) return CRect(0, 0, 0, 0);
  CRect client;
  pView->GetClientRect(&client);
  CRect window;
  GetWindowRect(&window);
  return CRect(client.right - window.Width(), client.top, client.right, client.top + window.Height());
}

CString KcQueryParameterListBox::GetSelectedName() const {
  CString strName;
  const int nItem = GetCurSel();
  if (nItem >= 0) GetText(nItem, strName);
  return strName;
}

// Any move ends in the corner again, at the window's current size.
void KcQueryParameterListBox::OnMove(int, int) {
  if (!m_bInitialized) return;
  CRect window;
  GetWindowRect(&window);
  Dock(window.Size());
}

void KcQueryParameterListBox::OnSize(UINT nType, int cx, int cy) {
  KcQueryDiagramListBox::OnSize(nType, cx, cy);
  if (!m_bInitialized) return;
  CRect window;
  GetWindowRect(&window);
  // Stretching the left or bottom border changes the size; docking again keeps the right edge in
  // place and stores the new size in the diagram.
  Dock(window.Size());
}

void KcQueryParameterListBox::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  // Comes before the test below, so that a press on the caption still activates the box although
  // it cannot move it.
  if (GetCurSel() < 0) Activate();
  // Skipping the base class keeps the default move or size loop from starting.
  if (IsFixedParameterBoxHit(nHitTest)) return;
  KcQueryDiagramListBox::OnNcLButtonDown(nHitTest, point);
}

BOOL KcQueryParameterListBox::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // The arrow on the fixed parts matches OnNcLButtonDown, which ignores sizing there; the other
  // borders keep their sizing cursor.
  if (!IsFixedParameterBoxHit(nHitTest)) return KcQueryDiagramListBox::OnSetCursor(pWnd, nHitTest, message);
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

void KcQueryParameterListBox::OnRButtonUp(UINT nFlags, CPoint point) {
  TrackItemMenu(IDR_QD_PARAMETER_MENU, point);
  KcQueryDiagramListBox::OnRButtonUp(nFlags, point);
}

void KcQueryParameterListBox::OnNcRButtonUp(UINT nHitTest, CPoint point) {
  TrackFrameMenu(IDR_QD_PARAMETER_MENU, point);
  KcQueryDiagramListBox::OnNcRButtonUp(nHitTest, point);
}

void KcQueryParameterListBox::OnLButtonDblClk(UINT nFlags, CPoint point) {
  KcQueryDiagramListBox::OnLButtonDblClk(nFlags, point);
  BringWindowToTop();
  CPoint screen = point;
  ClientToScreen(&screen);
  // The hit is tested in screen coordinates; a double click below the names only activates the
  // box.
  const int nItem = ItemFromPt(screen, TRUE);
  if (nItem < 0) {
    Activate();
    return;
  }
  CString strName;
  GetText(nItem, strName);
  KcQueryDiagramObj* pDiagram = GetDiagram();
  if (KcQuery* pQuery = pDiagram != nullptr ? pDiagram->GetQuery() : nullptr) pQuery->EditParameter(strName, GetTablesView());
}

// Takes a screen point. The row and column may have been written even when the answer is false, so
// callers use them only after true.
bool KcQueryParameterListBox::DropCellAt(CPoint point, int& nRow, int& nCol) const {
  KcQueryTablesView* pView = GetTablesView();
  KcQueryMainGridCtrl* pGrid = pView != nullptr ? pView->GetDesignGrid() : nullptr;
  if (pGrid == nullptr || !pGrid->HitTestScreen(point, nRow, nCol)) return false;
  if (nRow == KcQueryDiagramObj::kRowFilterRow || nRow == KcQueryDiagramObj::kGroupFilterRow) {
    // A filter row holds one text for the whole query, so a hit in its column 3 is reported as
    // column 0. In the field row the hit column is kept.
    nCol = 0;
    return true;
  }
  return nRow == KcQueryDiagramObj::kFieldRow;
}

UINT KcQueryParameterListBox::Dragging(CPoint point) {
  if (m_nDragSource < 0) return DL_STOPCURSOR;
  KcQueryTablesView* pView = GetTablesView();
  KcQueryMainGridCtrl* pGrid = pView != nullptr ? pView->GetDesignGrid() : nullptr;
  int nRow = 0;
  int nCol = 0;
  // Unlike a table column, a parameter has no target in the tables view: only the grid is tested,
  // and elsewhere the caret goes and the stop cursor shows.
  if (pGrid != nullptr && DropCellAt(point, nRow, nCol)) {
    pGrid->TrackDropPosition(nRow, nCol, point);
    m_bDropCursorShown = true;
    return ShowDragCursor(IDC_QD_DROP_TEXT_CURSOR);
  }
  m_bDropCursorShown = false;
  if (pGrid != nullptr) pGrid->HideDropCaret();
  return ShowStopCursor();
}

void KcQueryParameterListBox::Dropped(int nSourceIndex, CPoint point) {
  // As for table boxes, the stored source wins over the argument, and the state is reset before
  // any return.
  const int nSource = m_nDragSource >= 0 ? m_nDragSource : nSourceIndex;
  m_nDragSource = -1;
  m_bDropCursorShown = false;
  KcQueryTablesView* pView = GetTablesView();
  KcQueryMainGridCtrl* pGrid = pView != nullptr ? pView->GetDesignGrid() : nullptr;
  if (pGrid == nullptr) return;
  int nRow = 0;
  int nCol = 0;
  // The source index is checked first; DropCellAt then fills in the row and column that DropText
  // needs. A refused drop only hides the caret.
  if (nSource < 0 || nSource >= GetCount() || !DropCellAt(point, nRow, nCol)) {
    pGrid->HideDropCaret();
    return;
  }
  CString strName;
  GetText(nSource, strName);
  pGrid->DropText(strName, nRow, nCol, point);
}

void KcQueryParameterListBox::CancelDrag(CPoint) {
  m_nDragSource = -1;
  m_bDropCursorShown = false;
  KcQueryTablesView* pView = GetTablesView();
  // A cancelled drag may have left the insertion caret in the grid, which is removed if there is a
  // grid.
  if (KcQueryMainGridCtrl* pGrid = pView != nullptr ? pView->GetDesignGrid() : nullptr) pGrid->HideDropCaret();
}
