/*
 * Runs the designer window: a splitter with a tables pane above a grid pane, where the tables pane
 * shows the diagram's boxes as child windows and paints the join lines between them. The diagram
 * holds the box and line records; the view owns the windows and a pointer to the selected line,
 * which must be cleared when that line goes. Attaching a diagram binds loaded lines to boxes,
 * makes the windows and then computes the line positions, in that order. Box places are kept in
 * logical units, which are client units plus the scroll position.
 */
#include "client/korbench/query/diagram/query_designer.h"

#include <algorithm>
#include <cstring>

#include "client/korbench/design/project_doc_cmd.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_diagram_cmds.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/diagram/query_insert_table_dlg.h"
#include "client/korbench/query/diagram/query_list_box.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/query_cmds.h"
#include "client/korbench/shell/data_frame.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/frames/frame_menus.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/window_dcs.h"
#include "platform/kernel/crt.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"
#include "workbook/workbook_table.h"

IMPLEMENT_DYNCREATE(KcQueryDiagramView, CView)

// --------------------------------------------------------- KcQuerySplitterWnd

IMPLEMENT_DYNCREATE(KcQuerySplitterWnd, CSplitterWnd)

KcQuerySplitterWnd::KcQuerySplitterWnd() {
  // The height comes to 8 * 96 / 72 = 10.67, which MulDiv rounds to 11. A negative lfHeight asks
  // for that character height, where a positive one would mean the cell height.
  LOGFONT font;
  std::memset(&font, 0, sizeof font);
  // 8 points at the display's 96 pixels per inch.
  font.lfHeight = -::MulDiv(8, 96, 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  const CString face = KcUtils::GetDefaultUIFontFace();
  // strncpy writes no terminator when the name fills the space. The last byte is left out of the
  // copy and is still zero from the memset.
  std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
  m_font.CreateFontIndirect(&font);
}

// The class name, window name, style and rectangle passed in are ignored. The tables view belongs
// in row 0 and the grid view in row 1, because GetTablesView and GetGridView look for them there.
BOOL KcQuerySplitterWnd::Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd* pParentWnd, UINT nID,
                                CCreateContext* pContext) {
  if (!CreateStatic(pParentWnd, 2, 1, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER, nID)) return FALSE;
  if (!CreateView(1, 0, RUNTIME_CLASS(KcQueryGridView), CSize(300, 400), pContext)) return FALSE;
  if (!CreateView(0, 0, RUNTIME_CLASS(KcQueryTablesView), CSize(100, 400), pContext)) return FALSE;
  return TRUE;
}

// The splitter frees itself when its window is destroyed, so it has to be created with new and
// must not be touched or deleted afterwards.
void KcQuerySplitterWnd::PostNcDestroy() { delete this; }

// Null before the window exists, or when the pane holds a view of another class.
KcQueryTablesView* KcQuerySplitterWnd::GetTablesView() const {
  return GetSafeHwnd() != nullptr ? dynamic_cast<KcQueryTablesView*>(GetPane(0, 0)) : nullptr;
}

KcQueryGridView* KcQuerySplitterWnd::GetGridView() const {
  return GetSafeHwnd() != nullptr ? dynamic_cast<KcQueryGridView*>(GetPane(1, 0)) : nullptr;
}

// The grid gets its height plus 30 as long as at least 100 remain for the tables; otherwise the
// split is 60 to 40. A client height of 600 with a grid of 200 gives 370 and 230. A client height
// of 300 would leave 70, so it gives 180 and 120.
void KcQuerySplitterWnd::SplitHeights(int nClientHeight, int nGridHeight, int& nTop, int& nBottom) {
  const int nGrid = nGridHeight + 30;
  if (nClientHeight - nGrid >= 100) {
    nTop = nClientHeight - nGrid;
    nBottom = nGrid;
  } else {
    nTop = static_cast<int>(nClientHeight * 0.6);
    nBottom = nClientHeight - nTop;
  }
}

void KcQuerySplitterWnd::OnShowPage() {
  KcQueryGridView* pGrid = GetGridView();
  KcQueryTablesView* pTables = GetTablesView();
  // The grid is refreshed before its height is asked for further down, so the first split is based
  // on its current content.
  if (pGrid != nullptr) pGrid->Refresh();
  if (pTables != nullptr) pTables->RebuildIfNeeded();
  // The heights are set on the first showing alone, which leaves a splitter bar the user has moved
  // where it is. Without a grid view the flag stays set, and a later showing does the work.
  if (!m_bFirstShow || pGrid == nullptr) return;
  m_bFirstShow = false;
  CRect client;
  GetClientRect(&client);
  int nTop = 0;
  int nBottom = 0;
  SplitHeights(client.Height(), pGrid->GetGridHeight(), nTop, nBottom);
  SetRowInfo(0, nTop, 0);
  SetRowInfo(1, nBottom, 0);
  // SetRowInfo just records the wished heights; the panes move when the layout is recalculated.
  RecalcLayout();
}

void ShowDesignerMenu(UINT nMenuId, int nPopup, CPoint screen) {
  CWnd* pOwner = AfxGetMainWnd();
  if (pOwner == nullptr) return;
  CMenu menu;
  const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(nMenuId), RT_MENU);
  // A menu that failed to load gives a null handle, which Attach refuses, so nothing is shown.
  if (!menu.Attach(::LoadMenuA(module, MAKEINTRESOURCE(nMenuId)))) return;
  if (CMenu* pPopup = menu.GetSubMenu(nPopup)) {
    // The popup belongs to a menu that is not attached to a frame, so its items are enabled and
    // checked here, before it appears.
    korvane::afx::UpdatePopupMenuCmdUI(pOwner, pPopup, TRUE);
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x + 2, screen.y + 2, pOwner);
  }
  // This destroys the popup as well; the pointer from GetSubMenu is not owned and needs no
  // deletion.
  menu.DestroyMenu();
}

// ---------------------------------------------------------- KcQueryTablesView

IMPLEMENT_DYNCREATE(KcQueryTablesView, CScrollView)

BEGIN_MESSAGE_MAP(KcQueryTablesView, CScrollView)
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_CTLCOLOR()
ON_COMMAND(ID_QD_DEFINE_PARAMETERS, OnDefineParameters)
ON_COMMAND(ID_TREE_INSERT_QUERY_PARAMETER, OnInsertParameter)
ON_COMMAND(ID_QD_HIDE_PARAMETERS, OnToggleParameters)
ON_COMMAND(ID_QD_PARAMETERS, OnToggleParameters)
ON_UPDATE_COMMAND_UI(ID_QD_PARAMETERS, OnUpdateParameters)
ON_COMMAND(ID_DELETE_QUERY, OnDeleteQuery)
ON_COMMAND(ID_QD_INSERT_TABLE, OnInsertTable)
ON_COMMAND(ID_QD_NO_WORKBOOK, OnNoWorkbook)
ON_COMMAND(ID_QD_INCLUDE_FIELD, OnIncludeField)
ON_COMMAND(ID_QD_INCLUDE_ALL, OnIncludeAll)
ON_UPDATE_COMMAND_UI(ID_QD_INCLUDE_FIELD, OnUpdateInclude)
ON_UPDATE_COMMAND_UI(ID_QD_INCLUDE_ALL, OnUpdateInclude)
ON_COMMAND(ID_OBJECT_PROPERTIES, ShowProperties)
ON_UPDATE_COMMAND_UI(ID_OBJECT_PROPERTIES, OnUpdateProperties)
ON_COMMAND(ID_EDIT_CLEAR, OnDelete)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateDelete)
END_MESSAGE_MAP()

KcQueryTablesView::~KcQueryTablesView() {
  DestroyBoxes();
  // The diagram's pointer is cleared only if it still names this view, so that another view
  // registered since then is not cut off.
  if (m_pDiagram != nullptr && m_pDiagram->GetTablesView() == this) m_pDiagram->SetTablesView(nullptr);
}

KcQuery* KcQueryTablesView::GetQuery() const {
  // Until a diagram is attached, the query comes from the parent frame. OnInitialUpdate depends on
  // that path to find the diagram in the first place.
  if (m_pDiagram != nullptr) return m_pDiagram->GetQuery();
  if (GetSafeHwnd() == nullptr) return nullptr;
  auto* frame = dynamic_cast<KcDataFrame*>(GetParentFrame());
  return frame != nullptr ? frame->GetQuery() : nullptr;
}

KcQuerySplitterWnd* KcQueryTablesView::GetSplitter() const {
  return GetSafeHwnd() != nullptr ? dynamic_cast<KcQuerySplitterWnd*>(GetParent()) : nullptr;
}

KcQueryMainGridCtrl* KcQueryTablesView::GetDesignGrid() const {
  KcQuerySplitterWnd* pSplitter = GetSplitter();
  KcQueryGridView* pView = pSplitter != nullptr ? pSplitter->GetGridView() : nullptr;
  return pView != nullptr ? &pView->GetGrid() : nullptr;
}

BOOL KcQueryTablesView::PreCreateWindow(CREATESTRUCT& cs) {
  // The box windows are children of this view. Clipping them keeps the view's own painting, a copy
  // of the whole clip area, from drawing over them.
  cs.style |= WS_CLIPCHILDREN;
  return CScrollView::PreCreateWindow(cs);
}

BOOL KcQueryTablesView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // A non-null handler info means the framework is just asking who would handle the command, so
  // the formula route is limited to real dispatch and update calls. The undo manager comes next,
  // and the normal view routing last.
  if (pHandlerInfo == nullptr)
    if (KcQueryGridView* pGridView = GetSplitter() != nullptr ? GetSplitter()->GetGridView() : nullptr;
        pGridView != nullptr && pGridView->RouteFormulaCommand(nID, nCode, pExtra))
      return TRUE;
  if (m_undoMgr.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CScrollView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void KcQueryTablesView::OnInitialUpdate() {
  // A repeated initial update must not attach or build a second time, so it ends here without even
  // calling the base class.
  if (m_pDiagram != nullptr) return;
  KcQuery* pQuery = GetQuery();
  CScrollView::OnInitialUpdate();
  AttachDiagram(pQuery != nullptr ? pQuery->GetDiagram() : nullptr);
}

void KcQueryTablesView::AttachDiagram(KcQueryDiagramObj* pDiagram) {
  // A view is attached once; a second diagram is ignored, not exchanged.
  if (m_pDiagram != nullptr || pDiagram == nullptr) return;
  m_pDiagram = pDiagram;
  m_undoMgr.SetQuery(pDiagram->GetQuery());
  // A scroll view needs a mapping mode and a size before it is used. The 500 by 500 stands in
  // until RecalcScrollSizes, which does nothing while there is no window.
  SetScrollSizes(MM_TEXT, CSize(500, 500));
  RecalcScrollSizes();
  m_pDiagram->SetTablesView(this);
  m_pDiagram->RefreshCatalogueCopies();
  CreateBoxes();
}

void KcQueryTablesView::CreateBoxes() {
  if (m_pDiagram == nullptr) return;
  KcQueryListBoxInfoList& boxes = m_pDiagram->GetBoxes();
  KcQueryLineList& lines = m_pDiagram->GetLines();
  // Lines are bound first, because a line position depends on both boxes; the windows follow,
  // because it also depends on where the column's row stands in the list.
  for (POSITION position = lines.GetHeadPosition(); position != nullptr;) {
    KcQueryLine* pLine = lines.GetNext(position);
    // A line that is already bound is in its boxes' lists. Binding it again during a rebuild would
    // enter it there twice.
    if (pLine->GetFirstBox() != nullptr) continue;
    KcQueryListBoxInfo* pFirst = boxes.FindByAlias(pLine->GetFirstAlias());
    KcQueryListBoxInfo* pSecond = boxes.FindByAlias(pLine->GetSecondAlias());
    // A line whose alias matches no box stays unbound and is tried again on the next call.
    if (pFirst == nullptr || pSecond == nullptr) continue;
    pFirst->GetLines()->AddTail(pLine);
    pSecond->GetLines()->AddTail(pLine);
    pLine->SetBoxes(pFirst, pSecond);
  }
  for (POSITION position = boxes.GetHeadPosition(); position != nullptr;) MakeBoxWindow(boxes.GetNext(position));
  for (POSITION position = lines.GetHeadPosition(); position != nullptr;) RecalcLine(lines.GetNext(position));
  // The parameter box is made once and kept; after DestroyBoxes the pointer is null, so a rebuild
  // creates a new one.
  if (m_pParameterBox == nullptr) {
    m_pParameterBox = new KcQueryParameterListBox(this);
    m_pParameterBox->Dock(m_pDiagram->GetParameterListSize());
  }
  m_bRebuild = false;
}

KcQueryListBox* KcQueryTablesView::MakeBoxWindow(KcQueryListBoxInfo* pBox) {
  auto* pWindow = new KcQueryListBox(this, pBox);
  pBox->SetListBox(pWindow);
  pWindow->SetupColumns(KcQuery::GetShowOwners());
  CRect rect = pBox->GetRect();
  // A rectangle of four zeros marks a box that has never been placed. Any other rectangle, such as
  // one from a file, is kept.
  if (rect.IsRectNull()) {
    CRect window;
    pWindow->GetWindowRect(&window);
    rect = FindFreePlace(window.Width(), window.Height());
    // FindFreePlace answers in client units. With the view scrolled down by 300, a free place at y
    // 25 is stored as 325, which PlaceWindow turns back into 25.
    rect.OffsetRect(GetScrollPosition());
    pBox->SetRect(rect);
  }
  m_boxWindows.push_back(pWindow);
  PlaceWindow(pWindow, rect);
  return pWindow;
}

// Takes logical units and subtracts the scroll position, since child windows are placed in client
// units.
void KcQueryTablesView::PlaceWindow(KcQueryListBox* pWindow, const CRect& logical) {
  const CPoint scroll = GetScrollPosition();
  pWindow->SetWindowPos(nullptr, logical.left - scroll.x, logical.top - scroll.y, logical.Width(), logical.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  pWindow->ShowWindow(SW_SHOW);
}

void KcQueryTablesView::RebuildIfNeeded() {
  if (!m_bRebuild) return;
  DestroyBoxes();
  CreateBoxes();
  Invalidate();
}

void KcQueryTablesView::DestroyBoxes() {
  // The lines themselves stay in the diagram; the selection is dropped together with the windows.
  m_pSelectedLine = nullptr;
  std::vector<KcQueryListBox*> windows;
  // The member is emptied before the first deletion, so code that runs while a window is being
  // destroyed finds an empty list and no pointer to a window already deleted.
  windows.swap(m_boxWindows);
  for (KcQueryListBox* pWindow : windows) delete pWindow;
  delete m_pParameterBox;
  m_pParameterBox = nullptr;
}

CRect KcQueryTablesView::GetParameterBoxRect() const {
  return m_pParameterBox != nullptr ? m_pParameterBox->GetDockedRect() : CRect(0, 0, 0, 0);
}

void KcQueryTablesView::RefreshParameters() {
  KcQuery* pQuery = GetQuery();
  if (m_pParameterBox != nullptr && pQuery != nullptr) m_pParameterBox->Fill(pQuery->GetParameters());
}

void KcQueryTablesView::ShowParameterBox(bool bShow) {
  // The parameter box is created only by CreateBoxes, which requires a diagram, so a non-null box
  // also means that m_pDiagram is set.
  if (m_pParameterBox == nullptr) return;
  m_pParameterBox->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  if (bShow) m_pParameterBox->Dock(m_pDiagram->GetParameterListSize());
}

// Returns a place in client units, while the comparison is made in logical ones. It needs an
// attached diagram.
CRect KcQueryTablesView::FindFreePlace(int nWidth, int nHeight) {
  CRect client;
  GetClientRect(&client);
  // The diagram's test (a place grown by 10, in logical units, meeting a
  // box), with the view's text mapping taken once: logical units are client
  // units plus the scroll position.
  const CPoint scroll = GetScrollPosition();
  std::vector<CRect> boxes;
  for (POSITION position = m_pDiagram->GetBoxes().GetHeadPosition(); position != nullptr;) {
    const CRect& box = m_pDiagram->GetBoxes().GetNext(position)->GetRect();
    // Empty rectangles are boxes not placed yet, among them the one a place is being sought for
    // when CreateBoxes calls; they block nothing.
    if (!box.IsRectEmpty()) boxes.push_back(box);
  }
  // The parameter box's docked place is kept free too (logical units).
  if (m_pParameterBox != nullptr && m_pParameterBox->IsWindowVisible()) {
    CRect docked = m_pParameterBox->GetDockedRect();
    docked.OffsetRect(scroll);
    boxes.push_back(docked);
  }
  // The scan tries many places of one row before it moves down: the boxes
  // that meet the row's band are gathered once per band.
  std::vector<CRect> band;
  int nBandTop = 0;
  int nBandBottom = 0;
  bool bBandKnown = false;
  return ScanFreePlace(nWidth, nHeight, client.Width(), [&](const CRect& rect) {
    // A place of (10, 25, 110, 125) grows to (0, 15, 120, 135) and, with a vertical scroll of 300,
    // is compared as (0, 315, 120, 435).
    CRect area = rect;
    area.InflateRect(10, 10);
    area.OffsetRect(scroll);
    if (area.IsRectEmpty()) return false;
    // Places in one row share top and bottom, so the gathered boxes are reused until either
    // changes. The flag forces the first gathering even if the area happens to have both edges at
    // zero.
    if (!bBandKnown || area.top != nBandTop || area.bottom != nBandBottom) {
      bBandKnown = true;
      nBandTop = area.top;
      nBandBottom = area.bottom;
      band.clear();
      for (const CRect& box : boxes)
        if (box.top < area.bottom && area.top < box.bottom) band.push_back(box);
    }
    // The band already settles the vertical overlap, so the horizontal one is enough here. The
    // comparisons are strict: areas that merely touch do not count as meeting.
    for (const CRect& box : band)
      if (box.left < area.right && area.left < box.right) return true;
    return false;
  });
}

// Tries five fixed corners, then scans row by row from (10, 10). For a box of 100 by 120 the
// corners are (10, 25), (170, 10), (300, 50), (430, 30) and (130, 160), and the scan steps are 50
// across and 40 down.
CRect KcQueryTablesView::ScanFreePlace(int nWidth, int nHeight, int nClientWidth,
                                       const std::function<bool(const CRect&)>& occupied) {
  const CPoint candidates[] = {{10, 25},
                               {nWidth + 70, 10},
                               {2 * nWidth + 100, 50},
                               {3 * nWidth + 130, 30},
                               {nWidth + 30, nHeight + 40}};
  for (const CPoint& corner : candidates) {
    const CRect rect(corner.x, corner.y, corner.x + nWidth, corner.y + nHeight);
    if (!occupied(rect)) return rect;
  }
  // The limit applies to the right edge. With a width of 100 and a client width of 800 it is the
  // larger of 450 and 800, so the last place tried in a row starts at 660 and ends at 760.
  const int nLimit = std::max(3 * nWidth + 150, nClientWidth);
  // Steps of at least a pixel, so that a tiny box still moves on.
  const int nStepX = std::max(1, nWidth / 2);
  const int nStepY = std::max(1, nHeight / 3);
  int nRowTop = 10;
  CRect rect(10, nRowTop, 10 + nWidth, nRowTop + nHeight);
  // The loop has no other exit, so the predicate must report a place as free once the rows have
  // passed below the lowest box.
  while (occupied(rect)) {
    rect.OffsetRect(nStepX, 0);
    if (rect.right > nLimit) {
      nRowTop += nStepY;
      rect = CRect(10, nRowTop, 10 + nWidth, nRowTop + nHeight);
    }
  }
  return rect;
}

KcQueryListBoxInfo* KcQueryTablesView::AddTable(const KcWorkbookTable* pTable, const CRect* pRect) {
  if (m_pDiagram == nullptr || pTable == nullptr) return nullptr;
  CString strAlias = pTable->GetDisplayName();
  // The plain display name is tried first, then the name with 1, 2 and so on appended. With orders
  // and orders1 in use, the new box becomes orders2.
  if (!m_pDiagram->IsAliasUnique(strAlias)) {
    for (unsigned nNumber = 1;; ++nNumber) {
      CString strNumbered;
      strNumbered.Format("%s%u", LPCTSTR(pTable->GetDisplayName()), nNumber);
      if (m_pDiagram->IsAliasUnique(strNumbered)) {
        strAlias = strNumbered;
        break;
      }
    }
  }
  auto* pBox = new KcQueryListBoxInfo(m_pDiagram, pTable, strAlias);
  if (pRect != nullptr) pBox->SetRect(*pRect);
  // The window must exist before the joins, so that RecalcLine can find the rows of the joined
  // columns.
  MakeBoxWindow(pBox);
  // The box is not in the diagram's list yet, so the search for the other end of a key finds
  // earlier boxes alone and cannot join the new box to itself.
  AddForeignKeyJoins(pBox);
  m_pDiagram->GetBoxes().AddTail(pBox);
  RecalcExtent();
  return pBox;
}

void KcQueryTablesView::AddForeignKeyJoins(KcQueryListBoxInfo* pBox) {
  KcQuery* pQuery = GetQuery();
  auto* pWorkbook = pQuery != nullptr ? dynamic_cast<KcWorkbook*>(pQuery->GetWorkbook()) : nullptr;
  KcWorkbookTableList* pTables = pWorkbook != nullptr ? pWorkbook->GetTableList() : nullptr;
  // The keys are read from the workbook's own table, looked up by owner and name, and not from the
  // copy in the box. Without a workbook or a matching table no joins are made.
  KcWorkbookTable* pTable = pTables != nullptr ? pTables->FindTable(pBox->GetOwner(), pBox->GetTableName()) : nullptr;
  if (pTable == nullptr) return;
  const auto isTable = [](const KcWorkbookTable* a, const KcQueryListBoxInfo* box) {
    return a != nullptr && a->GetName().CompareNoCase(box->GetTableName()) == 0 &&
           a->GetOwnerDirect().CompareNoCase(box->GetOwner()) == 0;
  };
  KcWorkbookForeignKeyList* pKeys = pTable->GetForeignKeyList();
  for (POSITION position = pKeys->GetHeadPosition(); position != nullptr;) {
    KcWorkbookForeignKey* pKey = pKeys->GetNext(position);
    if (pKey == nullptr || pKey->GetKeyList() == nullptr || pKey->GetForeignKeyList() == nullptr) continue;
    POSITION keyAt = pKey->GetKeyList()->GetHeadPosition();
    POSITION refAt = pKey->GetForeignKeyList()->GetHeadPosition();
    // Both column lists of a key are walked in step, and each pair becomes a join of its own: a
    // key of two columns can add two lines. The walk ends at the shorter list.
    while (keyAt != nullptr && refAt != nullptr) {
      KcWorkbookColumn* pColumn = pKey->GetKeyList()->GetNext(keyAt);
      KcWorkbookColumn* pReferenced = pKey->GetForeignKeyList()->GetNext(refAt);
      if (pColumn == nullptr || pReferenced == nullptr) break;
      KcWorkbookTable* pColumnTable = pColumn->GetTable();
      KcWorkbookTable* pReferencedTable = pReferenced->GetTable();
      // The new box may be either end of the key. In both branches the box already in the diagram
      // becomes the first end of the line and the new one the second.
      if (isTable(pReferencedTable, pBox)) {
        KcQueryListBoxInfo* pOther = m_pDiagram->GetBoxes().FindByTableAndOwner(pColumnTable->GetName(), pColumnTable->GetOwnerDirect());
        if (pOther == nullptr) continue;
        // A key of a table to itself joins a second box only once.
        const bool bSelf = pOther->GetTableName() == pBox->GetTableName() && pOther->GetOwner() == pBox->GetOwner();
        if (bSelf && pBox->HasJoin(pColumn->GetName(), pOther, pReferenced->GetName())) continue;
        CreateJoin(pOther, pBox, pColumn->GetName(), pReferenced->GetName());
      } else if (isTable(pColumnTable, pBox)) {
        KcQueryListBoxInfo* pOther =
            m_pDiagram->GetBoxes().FindByTableAndOwner(pReferencedTable->GetName(), pReferencedTable->GetOwnerDirect());
        if (pOther != nullptr) CreateJoin(pOther, pBox, pReferenced->GetName(), pColumn->GetName());
      }
    }
  }
}

// For a box record that already exists: unlike AddTable it chooses no alias and adds no foreign
// key joins. The diagram's list takes the box over.
void KcQueryTablesView::AddBoxForInfo(KcQueryListBoxInfo* pBox) {
  if (m_pDiagram == nullptr) return;
  pBox->SetDiagram(m_pDiagram);
  MakeBoxWindow(pBox);
  m_pDiagram->GetBoxes().AddTail(pBox);
  RecalcExtent();
}

bool KcQueryTablesView::RemoveBox(KcQueryListBoxInfo* pBox) {
  // The grid columns are found by alias, which has to be read while the box still exists.
  if (KcQueryMainGridCtrl* pGrid = GetDesignGrid()) pGrid->RemoveTableColumns(pBox->GetAlias());
  auto* pWindow = dynamic_cast<KcQueryListBox*>(pBox->GetListBox());
  // The window lets go of its record before the diagram removes it, and the window itself is
  // deleted after that. In the other order it could be left pointing at a freed box. Callers must
  // not use pBox afterwards.
  if (pWindow != nullptr) pWindow->DetachBox();
  m_pSelectedLine = nullptr;
  m_pDiagram->RemoveBox(pBox);
  if (pWindow != nullptr) DestroyBox(pWindow);
  RecalcExtent();
  Invalidate();
  ActivateVisibleBox();
  return true;
}

bool KcQueryTablesView::CreateJoin(KcQueryListBoxInfo* pFirst, KcQueryListBoxInfo* pSecond,
                                   const CString& strFirstColumn, const CString& strSecondColumn) {
  // One pair of columns is joined at most once between two boxes. This also applies to the joins
  // that AddForeignKeyJoins requests, so a repeated one brings up the message.
  if (m_pDiagram->FindLine(pFirst, strFirstColumn, pSecond, strSecondColumn) != nullptr) {
    KcUtils::KorMessageBox(LoadStudioString(IDS_QD_JOIN_EXISTS), AfxGetAppName(), 0);
    return false;
  }
  KcQueryLine* pLine = m_pDiagram->CreateLine(pFirst, pSecond, strFirstColumn, strSecondColumn, "=", true);
  if (pLine == nullptr) return false;
  // A new line has zero geometry, so its position is computed before its rectangle is marked for
  // repainting.
  RecalcLine(pLine);
  InvalidateLogicalRect(pLine->GetBoundingRect());
  return true;
}

void KcQueryTablesView::DeleteLine(KcQueryLine* pLine) {
  // The comparison and the repaint of the line's rectangle come before the removal, because the
  // line may be gone after it.
  const bool bSelected = pLine == m_pSelectedLine;
  InvalidateLogicalRect(pLine->GetBoundingRect());
  m_pDiagram->RemoveLine(pLine);
  if (!bSelected) return;
  m_pSelectedLine = nullptr;
  ActivateVisibleBox();
}

void KcQueryTablesView::DestroyBox(KcQueryListBox* pWindow) {
  const auto found = std::find(m_boxWindows.begin(), m_boxWindows.end(), pWindow);
  // The pointer leaves the vector before the deletion, so the vector does not hold a dead window
  // while this one is destroyed.
  if (found != m_boxWindows.end()) m_boxWindows.erase(found);
  delete pWindow;
}

void KcQueryTablesView::SetBoxRect(KcQueryListBoxInfo* pBox, const CRect& rect) {
  pBox->SetRect(rect);
  if (auto* pWindow = dynamic_cast<KcQueryListBox*>(pBox->GetListBox())) {
    PlaceWindow(pWindow, rect);
    // The window's move made the box follow it; the rectangle stands.
    pBox->SetRect(rect);
    pWindow->InvalidateLines();
  }
  RecalcExtent();
}

void KcQueryTablesView::RecalcExtent() {
  if (m_pDiagram != nullptr) m_pDiagram->RecalcExtent();
  RecalcScrollSizes();
}

void KcQueryTablesView::RecalcScrollSizes() {
  if (GetSafeHwnd() == nullptr) return;
  const CSize extent = m_pDiagram != nullptr ? m_pDiagram->GetExtent() : CSize(500, 500);
  CRect client;
  GetClientRect(&client);
  // The added client size less 10 lets the view scroll until just the last 10 units of the extent
  // remain at the top left. An extent of 500 in a client of 300 gives 790, so the largest scroll
  // position is 490.
  SetScrollSizes(MM_TEXT, CSize(extent.cx + client.Width() - 10, extent.cy + client.Height() - 10));
}

// Each end is the box's left and right edges at the height of the joined column's row. Without a
// window, or when the column is not in the list, the whole box rectangle serves, and the line
// meets the middle of the box.
void KcQueryTablesView::RecalcLine(KcQueryLine* pLine) {
  const auto columnEnd = [this](KcQueryListBoxInfo* pBox, const CString& strColumn) {
    CRect end = pBox != nullptr ? pBox->GetRect() : CRect();
    auto* pWindow = pBox != nullptr ? dynamic_cast<KcQueryListBox*>(pBox->GetListBox()) : nullptr;
    if (pWindow == nullptr) return end;
    // The -1 starts the search at the first item, and the whole text must match, so a column id
    // does not find id2.
    const int nItem = pWindow->FindStringExact(-1, strColumn);
    CRect item;
    if (nItem < 0 || pWindow->GetItemRect(nItem, &item) == LB_ERR) return end;
    CRect client;
    pWindow->GetClientRect(&client);
    // An item scrolled out of the list ends the line at the list's edge.
    const int nMiddle = std::clamp((item.top + item.bottom) / 2, client.top, client.bottom);
    CPoint at(0, nMiddle);
    // The point goes from the list's client units to the screen, then to the view's client units,
    // and the scroll position makes it logical.
    pWindow->ClientToScreen(&at);
    ScreenToClient(&at);
    at += GetScrollPosition();
    // The rectangle is one unit high, so its vertical middle falls on the row.
    return CRect(end.left, at.y, end.right, at.y + 1);
  };
  pLine->RecalcPosition(columnEnd(pLine->GetFirstBox(), pLine->GetFirstColumn()),
                        columnEnd(pLine->GetSecondBox(), pLine->GetSecondColumn()));
}

void KcQueryTablesView::InvalidateLogicalRect(const CRect& rect) {
  if (GetSafeHwnd() == nullptr) return;
  CRect device = rect;
  CClientDC dc(this);
  OnPrepareDC(&dc);
  // InvalidateRect expects client units, while the line rectangles are logical.
  dc.LPtoDP(&device);
  device.NormalizeRect();
  InvalidateRect(&device, TRUE);
}

KcQueryLine* KcQueryTablesView::SelectLineAt(CPoint point) {
  if (m_pDiagram == nullptr) return nullptr;
  CClientDC dc(this);
  OnPrepareDC(&dc);
  dc.DPtoLP(&point);
  // Taking the focus away from a box window also makes this the active view, through OnSetFocus,
  // and lets later commands apply to the line or the diagram.
  SetFocus();
  KcQueryLine* pFound = m_pDiagram->FindLineAt(point);
  // The old and the new line are both repainted, since the selected one is drawn thicker. Clicking
  // the same line again repaints nothing, and clicking empty space clears the selection.
  if (pFound != m_pSelectedLine) {
    if (m_pSelectedLine != nullptr) InvalidateLogicalRect(m_pSelectedLine->GetBoundingRect());
    m_pSelectedLine = pFound;
    if (pFound != nullptr) InvalidateLogicalRect(pFound->GetBoundingRect());
  }
  return m_pSelectedLine;
}

void KcQueryTablesView::DeselectLine() {
  if (m_pSelectedLine == nullptr) return;
  InvalidateLogicalRect(m_pSelectedLine->GetBoundingRect());
  m_pSelectedLine = nullptr;
}

void KcQueryTablesView::ActivateVisibleBox() {
  if (m_boxWindows.empty()) return;
  CRect client;
  GetClientRect(&client);
  // Window rectangles are in screen units, so the client area is converted for the comparison. A
  // partly visible box is good enough, and the first in creation order is taken.
  ClientToScreen(&client);
  for (KcQueryListBox* pWindow : m_boxWindows) {
    CRect window;
    CRect overlap;
    pWindow->GetWindowRect(&window);
    if (overlap.IntersectRect(&window, &client)) {
      pWindow->Activate();
      return;
    }
  }
  KcQueryListBox* pFirst = m_boxWindows.front();
  pFirst->Activate();
  // If no box is in sight, the first one is activated and scrolled into view; its stored corner is
  // logical and can serve directly as the scroll position.
  if (pFirst->GetBox() != nullptr) ScrollToPosition(pFirst->GetBox()->GetRect().TopLeft());
}

void KcQueryTablesView::PromptInsertTable() {
  if (!m_bPromptInsertTable || m_pDiagram == nullptr) return;
  // The prompt is meant to come once, so the flag is cleared before the checks; a diagram that
  // already has boxes uses it up as well.
  m_bPromptInsertTable = false;
  if (!m_pDiagram->GetBoxes().IsEmpty()) return;
  KcQuery* pQuery = GetQuery();
  if (pQuery != nullptr && pQuery->GetWorkbook() != nullptr) {
    // The command is posted, not sent, so the dialog opens after the current message has been
    // handled.
    PostMessage(WM_COMMAND, ID_QD_INSERT_TABLE);
  } else {
    PostMessage(WM_COMMAND, ID_QD_NO_WORKBOOK);
    // Without a workbook the flag is set again, so the insertion is offered on a later call.
    m_bPromptInsertTable = true;
  }
}

bool KcQueryTablesView::RecordCommand(KcCommand* command) { return m_undoMgr.AddCommand(command); }

KcQueryListBox* KcQueryTablesView::GetFocusedBox() const {
  // For a window of this program GetFocus returns the object attached to the handle, so comparing
  // pointers is enough.
  CWnd* pFocus = CWnd::GetFocus();
  for (KcQueryListBox* pWindow : m_boxWindows)
    if (pWindow == pFocus) return pWindow;
  return nullptr;
}

void KcQueryTablesView::OnDraw(CDC* pDC) {
  if (m_pDiagram == nullptr) return;
  CRect clip;
  pDC->GetClipBox(&clip);
  CRect device = clip;
  pDC->LPtoDP(&device);
  CDC memory;
  CBitmap bitmap;
  // Printing, or a failure to create the memory context or the bitmap, leads to drawing straight
  // on the target. The tests run in order, so no bitmap is tried without a context.
  const bool bBuffered = !pDC->IsPrinting() && memory.CreateCompatibleDC(pDC) &&
                         bitmap.CreateCompatibleBitmap(pDC, device.Width(), device.Height());
  if (!bBuffered) {
    m_pDiagram->DrawTables(pDC, clip, m_pSelectedLine);
    return;
  }
  OnPrepareDC(&memory);
  const CPoint origin = memory.GetViewportOrg();
  // The origin is shifted so that the clip's corner falls on the bitmap's (0, 0). With a scroll of
  // 300 and a clip starting at device (40, 60), the origin (0, -300) becomes (-40, -360).
  memory.SetViewportOrg(origin.x - device.left, origin.y - device.top);
  CBitmap* pOld = memory.SelectObject(&bitmap);
  memory.SetBrushOrg(device.left % 8, device.top % 8);
  memory.IntersectClipRect(&clip);
  m_pDiagram->DrawTables(&memory, clip, m_pSelectedLine);
  // Both origins are reset so that the copy runs in plain device units. The target's origin is put
  // back afterwards, because the caller goes on using that context.
  memory.SetViewportOrg(0, 0);
  const CPoint viewport = pDC->SetViewportOrg(0, 0);
  pDC->BitBlt(device.left, device.top, device.Width(), device.Height(), &memory, 0, 0, SRCCOPY);
  pDC->SetViewportOrg(viewport);
  // A bitmap cannot be deleted while it is selected, and the local bitmap is destroyed before the
  // memory context.
  memory.SelectObject(pOld);
}

// Reports the background as erased without painting it. OnDraw copies the whole clip area in one
// step, and an erase before that would flicker.
BOOL KcQueryTablesView::OnEraseBkgnd(CDC*) { return TRUE; }

void KcQueryTablesView::OnSize(UINT nType, int cx, int cy) {
  CScrollView::OnSize(nType, cx, cy);
  RecalcScrollSizes();
  // Size messages can arrive before a diagram is attached, hence the tests. The box is docked
  // again because the client area has changed.
  if (m_pParameterBox != nullptr && m_pDiagram != nullptr) m_pParameterBox->Dock(m_pDiagram->GetParameterListSize());
}

void KcQueryTablesView::OnRButtonUp(UINT nFlags, CPoint point) {
  if (CFrameWnd* pFrame = GetParentFrame()) pFrame->ActivateFrame();
  CPoint screen = point;
  ClientToScreen(&screen);
  // The click selects first, so the join menu's commands work on the line under the mouse.
  if (SelectLineAt(point) != nullptr)
    ShowDesignerMenu(IDR_QD_JOIN_LINE_MENU, 0, screen);
  else
    ShowDesignerMenu(IDR_QD_QUERY_MENU, 0, screen);
  CScrollView::OnRButtonUp(nFlags, point);
}

void KcQueryTablesView::OnMouseMove(UINT nFlags, CPoint point) {
  CPoint logical = point;
  CClientDC dc(this);
  OnPrepareDC(&dc);
  dc.DPtoLP(&logical);
  // OnSetCursor applies this value. Windows asks for the cursor before it delivers the move, so a
  // change shows with the next mouse movement.
  m_cursor = m_pDiagram != nullptr && m_pDiagram->FindLineAt(logical) != nullptr ? IDC_CROSS : IDC_ARROW;
  CScrollView::OnMouseMove(nFlags, point);
}

BOOL KcQueryTablesView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // Scroll bars and the child boxes keep their own cursors.
  if (pWnd != this || nHitTest != HTCLIENT) return CScrollView::OnSetCursor(pWnd, nHitTest, message);
  ::SetCursor(::LoadCursor(nullptr, m_cursor));
  return TRUE;
}

void KcQueryTablesView::OnVScroll(UINT nCode, UINT nPos, CScrollBar* pBar) {
  // The state is remembered, so a parameter box that was hidden before the scroll is not shown by
  // it.
  const bool bShown = m_pParameterBox != nullptr && m_pParameterBox->IsWindowVisible();
  if (bShown) m_pParameterBox->ShowWindow(SW_HIDE);
  CScrollView::OnVScroll(nCode, nPos, pBar);
  if (bShown) m_pParameterBox->ShowWindow(SW_SHOW);
}

void KcQueryTablesView::OnHScroll(UINT nCode, UINT nPos, CScrollBar* pBar) {
  const bool bShown = m_pParameterBox != nullptr && m_pParameterBox->IsWindowVisible();
  if (bShown) m_pParameterBox->ShowWindow(SW_HIDE);
  CScrollView::OnHScroll(nCode, nPos, pBar);
  if (bShown) m_pParameterBox->ShowWindow(SW_SHOW);
}

HBRUSH KcQueryTablesView::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (m_pParameterBox == nullptr || pWnd == nullptr || pWnd->GetSafeHwnd() != m_pParameterBox->GetSafeHwnd())
    return CScrollView::OnCtlColor(pDC, pWnd, nCtlColor);
  constexpr COLORREF kParameterBackground = RGB(206, 194, 170);
  // The brush is created once and kept in the view, because Windows goes on using the returned
  // handle after this handler ends.
  if (m_parameterBrush.GetSafeHandle() == nullptr) m_parameterBrush.CreateSolidBrush(kParameterBackground);
  pDC->SetBkColor(kParameterBackground);
  return static_cast<HBRUSH>(m_parameterBrush.GetSafeHandle());
}

void KcQueryTablesView::OnDeleteQuery() { KcQueryGridView::DeleteQuery(GetQuery()); }

void KcQueryTablesView::OnDefineParameters() {
  if (KcQuery* pQuery = GetQuery()) pQuery->EditParameters(this);
}

void KcQueryTablesView::OnInsertParameter() {
  if (KcQuery* pQuery = GetQuery()) pQuery->InsertParameter();
}

void KcQueryTablesView::OnToggleParameters() {
  if (m_pDiagram == nullptr) return;
  m_pDiagram->ToggleParameterList();
  ShowParameterBox(m_pDiagram->IsParameterListVisible());
}

void KcQueryTablesView::OnUpdateParameters(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(m_pDiagram != nullptr && m_pDiagram->IsParameterListVisible());
}

void KcQueryTablesView::MakeActiveView() {
  CFrameWnd* pFrame = GetSafeHwnd() != nullptr ? GetParentFrame() : nullptr;
  // With FALSE the frame does not call this view's OnActivateView, so the formula bar is bound
  // explicitly below.
  if (pFrame != nullptr && pFrame->GetActiveView() != this) pFrame->SetActiveView(this, FALSE);
  if (m_pDiagram != nullptr && GetSplitter() != nullptr) KcQueryGridView::BindFormulaBar(GetSplitter()->GetGridView());
}

void KcQueryTablesView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  if (m_pDiagram != nullptr) {
    KcQuerySplitterWnd* pSplitter = GetSplitter();
    KcQueryGridView* pGridView = pSplitter != nullptr ? pSplitter->GetGridView() : nullptr;
    if (bActivate) {
      KcQueryGridView::BindFormulaBar(pGridView);
    } else {
      // The formula bar stays bound when activation moves to the grid view or remains here, since
      // both panes share it. The line selection is dropped in either case.
      if (pActivateView != pGridView && pActivateView != this) KcQueryGridView::BindFormulaBar(nullptr);
      DeselectLine();
    }
  }
  CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void KcQueryTablesView::OnSetFocus(CWnd* pOldWnd) {
  CScrollView::OnSetFocus(pOldWnd);
  MakeActiveView();
}

void KcQueryTablesView::OnLButtonDown(UINT nFlags, CPoint point) {
  SelectLineAt(point);
  CScrollView::OnLButtonDown(nFlags, point);
}

void KcQueryTablesView::OnInsertTable() {
  KcQuery* pQuery = GetQuery();
  if (pQuery == nullptr || pQuery->GetWorkbook() == nullptr || m_pDiagram->GetWorkbookTables() == nullptr) {
    OnNoWorkbook();
    return;
  }
  KcQueryInsertTableDlg dialog(this);
  dialog.DoModal();
}

void KcQueryTablesView::OnNoWorkbook() {
  KcUtils::KorMessageBox(LoadStudioString(IDS_QD_NO_WORKBOOK), AfxGetAppName(), MB_ICONINFORMATION);
}

void KcQueryTablesView::OnIncludeField() {
  KcQueryListBox* pWindow = GetFocusedBox();
  KcQueryMainGridCtrl* pGrid = GetDesignGrid();
  if (pWindow == nullptr || pGrid == nullptr || pWindow->GetBox() == nullptr) return;
  const int nItem = pWindow->GetCurSel();
  // Without a selected item GetCurSel returns -1, and there is nothing to include.
  if (nItem < 0) return;
  CString strText;
  pWindow->GetText(nItem, strText);
  pGrid->IncludeField(0, pWindow->GetBox()->GetAlias(), strText, pWindow->GetBox()->GetOwner());
}

void KcQueryTablesView::OnIncludeAll() {
  KcQueryListBox* pWindow = GetFocusedBox();
  KcQueryMainGridCtrl* pGrid = GetDesignGrid();
  if (pWindow == nullptr || pGrid == nullptr || pWindow->GetBox() == nullptr) return;
  pGrid->IncludeAllFields(pWindow, pWindow->GetBox()->GetAlias(), pWindow->GetBox()->GetOwner());
}

void KcQueryTablesView::OnUpdateInclude(CCmdUI* pCmdUI) {
  KcQueryListBox* pWindow = GetFocusedBox();
  pCmdUI->Enable(pWindow != nullptr && pWindow->GetCount() > 0);
}

void KcQueryTablesView::ShowProperties() {
  KcQuery* pQuery = GetQuery();
  if (m_pDiagram == nullptr || pQuery == nullptr) return;
  // The focus decides first: the parameter box, then a table box, then the selected line, and the
  // diagram itself if none applies. An empty selection in the parameter box opens nothing and does
  // not fall through to the others.
  if (m_pParameterBox != nullptr && CWnd::GetFocus() == m_pParameterBox) {
    const CString strName = m_pParameterBox->GetSelectedName();
    if (!strName.IsEmpty()) pQuery->EditParameter(strName, this);
    return;
  }
  KcQueryListBox* pWindow = GetFocusedBox();
  if (pWindow != nullptr && pWindow->GetBox() != nullptr) {
    auto* command = new KcQDTablePropertiesCmd(pQuery->GetDocument(), pQuery);
    if (command->Execute(this, pWindow->GetBox())) RecordCommand(command);
    // The release runs on both paths; a command whose Execute answers false is not recorded and is
    // simply let go.
    command->Release();
  } else if (m_pSelectedLine != nullptr) {
    auto* command = new KcQDJoinPropertiesCmd(pQuery->GetDocument(), pQuery);
    if (command->Execute(this, m_pSelectedLine)) RecordCommand(command);
    command->Release();
  } else {
    m_pDiagram->EditProperties(this);
  }
}

void KcQueryTablesView::OnLButtonDblClk(UINT nFlags, CPoint point) {
  // This moves the focus to the view, so ShowProperties sees no focused box: a double click on a
  // line opens the join's properties, and one on empty space those of the diagram.
  SelectLineAt(point);
  ShowProperties();
  CScrollView::OnLButtonDblClk(nFlags, point);
}

void KcQueryTablesView::OnUpdateProperties(CCmdUI* pCmdUI) {
  // Not while the focus is in an empty parameter box.
  const bool bEmptyParameters =
      m_pParameterBox != nullptr && CWnd::GetFocus() == m_pParameterBox && m_pParameterBox->GetCount() == 0;
  pCmdUI->Enable(m_pDiagram != nullptr && !bEmptyParameters);
}

void KcQueryTablesView::OnDelete() {
  KcQuery* pQuery = GetQuery();
  if (m_pDiagram == nullptr || pQuery == nullptr) return;
  // A selected line goes before the parameter box here: with both, the parameter stays and the
  // line is deleted. A focused table box, tested next, goes before a selected line.
  if (m_pSelectedLine == nullptr && m_pParameterBox != nullptr && CWnd::GetFocus() == m_pParameterBox) {
    const int nItem = m_pParameterBox->GetCurSel();
    // The parameter box keeps the parameter's pointer as item data, so the item need not be looked
    // up by name.
    if (nItem >= 0) pQuery->DeleteParameter(reinterpret_cast<KcQueryParam*>(m_pParameterBox->GetItemData(nItem)));
    return;
  }
  KcQueryListBox* pWindow = GetFocusedBox();
  if (pWindow != nullptr && pWindow->GetBox() != nullptr) {
    auto* command = new KcQDDeleteTableCmd(pQuery->GetDocument(), pQuery, *pWindow->GetBox());
    if (command->Execute(this)) RecordCommand(command);
    command->Release();
    return;
  }
  if (m_pSelectedLine == nullptr) return;
  auto* command = new KcQDDeleteJoinCmd(pQuery->GetDocument(), pQuery);
  if (command->Execute(this, m_pSelectedLine)) RecordCommand(command);
  command->Release();
}

void KcQueryTablesView::OnUpdateDelete(CCmdUI* pCmdUI) {
  if (m_pParameterBox != nullptr && CWnd::GetFocus() == m_pParameterBox) {
    // Mirrors OnDelete, where a selected line can be deleted even while the focus is in an empty
    // parameter box.
    pCmdUI->Enable(m_pParameterBox->GetCount() > 0 || m_pSelectedLine != nullptr);
    return;
  }
  KcQueryListBox* pWindow = GetFocusedBox();
  pCmdUI->Enable((pWindow != nullptr && pWindow->GetBox() != nullptr) || m_pSelectedLine != nullptr);
}
