// The query designer page of a query's data frame: a static splitter of two
// rows, the tables view above (table boxes and their join lines) and the
// design grid view below, with the undo manager both views embed.
//
// KcQueryDiagramView only marks, as the view class of a creation context,
// that a query has a designer page; no window of it is ever made.
#pragma once

#include <functional>
#include <vector>

#include "client/korbench/query/query_page_undo_mgr.h"
#include "platform/afx/docview/scroll_view.h"
#include "platform/afx/frames/splitter_wnd.h"
#include "platform/afx/gdi_objects.h"

class KcCommand;
class KcQuery;
class KcQueryDiagramObj;
class KcQueryGridView;
class KcQueryLine;
class KcQueryListBox;
class KcQueryListBoxInfo;
class KcQueryMainGridCtrl;
class KcWorkbookTable;

class KcQueryParameterListBox;

// Shows the popup (by index) of one of the designer's menus at the screen
// point moved 2 pixels right and down, owned by the main window, whose
// command routing enables its items.
void ShowDesignerMenu(UINT nMenuId, int nPopup, CPoint screen);

class KcQueryDiagramView : public CView {
  DECLARE_DYNCREATE(KcQueryDiagramView)
 protected:
  void OnDraw(CDC*) override {}
};

// The designer's undo manager: its own query commands are of kind 7.
class KcQueryDiagramUndoMgr : public KcQueryPageUndoMgr {
 public:
  KcQueryDiagramUndoMgr() : KcQueryPageUndoMgr(7) {}
};

class KcQueryTablesView;

class KcQuerySplitterWnd : public CSplitterWnd {
  DECLARE_DYNCREATE(KcQuerySplitterWnd)
 public:
  KcQuerySplitterWnd();
  // A static splitter of 2 x 1: the grid view at row 1, the tables view at
  // row 0, which becomes the active pane.
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext) override;
  KcQueryTablesView* GetTablesView() const;
  KcQueryGridView* GetGridView() const;
  // The designer's 8-point font.
  CFont* GetDesignerFont() { return &m_font; }
  // Each time the page is shown: the grid view refreshed, the box windows
  // rebuilt when asked for, and the first time the row heights set.
  void OnShowPage();
  // Row 0 gets the height less the grid's (plus 30) when at least 100 is
  // left, else 60 percent of it; row 1 the rest.
  static void SplitHeights(int nClientHeight, int nGridHeight, int& nTop, int& nBottom);

 protected:
  void PostNcDestroy() override;

 private:
  CFont m_font;
  bool m_bFirstShow = true;
};

class KcQueryTablesView : public CScrollView {
  DECLARE_DYNCREATE(KcQueryTablesView)
 public:
  ~KcQueryTablesView() override;

  KcQueryDiagramObj* GetDiagram() const { return m_pDiagram; }
  // Shows the diagram (once): the undo manager takes its query, the
  // scroll sizes and the catalogue copies are set, the box windows made.
  void AttachDiagram(KcQueryDiagramObj* pDiagram);
  KcQuery* GetQuery() const;
  KcQuerySplitterWnd* GetSplitter() const;
  KcQueryMainGridCtrl* GetDesignGrid() const;
  KcQueryDiagramUndoMgr& GetUndoMgr() { return m_undoMgr; }
  const std::vector<KcQueryListBox*>& GetBoxWindows() const { return m_boxWindows; }

  void CreateBoxes();
  void RebuildIfNeeded();
  void DestroyBoxes();
  void SetRebuild() { m_bRebuild = true; }
  // A box for a table inserted into the diagram (placed at the rectangle,
  // logical units, or at a free place), with the joins of its foreign keys.
  KcQueryListBoxInfo* AddTable(const KcWorkbookTable* pTable, const CRect* pRect);
  // Shows an existing box again and appends it to the diagram.
  void AddBoxForInfo(KcQueryListBoxInfo* pBox);
  // The grid drops the box's columns; the diagram removes the box and its
  // lines; its window goes.
  bool RemoveBox(KcQueryListBoxInfo* pBox);
  // A line with "=" between the box columns; 30418 and false when it exists.
  bool CreateJoin(KcQueryListBoxInfo* pFirst, KcQueryListBoxInfo* pSecond, const CString& strFirstColumn,
                  const CString& strSecondColumn);
  void DeleteLine(KcQueryLine* pLine);
  void DestroyBox(KcQueryListBox* pWindow);
  // The box takes the rectangle (logical units); its window is placed
  // there, its lines follow and the extent is recomputed.
  void SetBoxRect(KcQueryListBoxInfo* pBox, const CRect& rect);
  void RecalcExtent();
  // The line placed between the rectangles of its two column items (a box
  // without a window: its rectangle), logical units.
  void RecalcLine(KcQueryLine* pLine);
  void RecalcScrollSizes();
  void InvalidateLogicalRect(const CRect& rect);
  KcQueryLine* SelectLineAt(CPoint point);
  void DeselectLine();
  KcQueryLine* GetSelectedLine() const { return m_pSelectedLine; }
  void ActivateVisibleBox();
  // The first free place for a box of that size (client coordinates): five
  // fixed candidates, then a scan in steps of half its width and a third of
  // its height (at least a pixel each).
  CRect FindFreePlace(int nWidth, int nHeight);
  // The candidates and the scan, with the occupied test given.
  static CRect ScanFreePlace(int nWidth, int nHeight, int nClientWidth,
                             const std::function<bool(const CRect&)>& occupied);
  // Offers the insert-table dialog the first time the page shows (posts
  // 47475, or 51922 without a workbook, which repeats the offer).
  void PromptInsertTable();
  bool RecordCommand(KcCommand* command);
  // The box window with the focus, or null.
  KcQueryListBox* GetFocusedBox() const;
  // The parameter box, or null; its docked rectangle (empty without one).
  KcQueryParameterListBox* GetParameterBox() const { return m_pParameterBox; }
  CRect GetParameterBoxRect() const;
  // The parameter box filled again from the query's parameters.
  void RefreshParameters();
  void ShowParameterBox(bool bShow);
  // Properties (47025): the focused box's table properties, the parameter
  // box's selected parameter, the selected line's join properties (each
  // dialog one step), else the query's properties.
  void ShowProperties();
  // The view becomes its frame's active view, so that the designer's
  // commands reach it while it or a box window has the focus.
  void MakeActiveView();

  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Active, the formula bar edits the grid view's current cell; inactive
  // (to a view of another page) it edits none, and the line is deselected.
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  // A double click selects the line under it (or none) and shows the
  // properties.
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnInsertTable();
  afx_msg void OnNoWorkbook();
  afx_msg void OnIncludeField();
  afx_msg void OnIncludeAll();
  afx_msg void OnUpdateInclude(CCmdUI* pCmdUI);
  afx_msg void OnUpdateProperties(CCmdUI* pCmdUI);
  // Delete: the selected join line, else the parameter box's selected
  // parameter, else the focused box's table.
  afx_msg void OnDelete();
  afx_msg void OnUpdateDelete(CCmdUI* pCmdUI);
  afx_msg void OnDefineParameters();
  afx_msg void OnDeleteQuery();
  afx_msg void OnInsertParameter();
  // Hide Parameters and Parameters both switch the parameter box.
  afx_msg void OnToggleParameters();
  afx_msg void OnUpdateParameters(CCmdUI* pCmdUI);
  // Menu 211 over a join line, else menu 219.
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  // Over a join line the cross, elsewhere the arrow.
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  // The parameter box is hidden while the view scrolls.
  afx_msg void OnVScroll(UINT nCode, UINT nPos, CScrollBar* pBar);
  afx_msg void OnHScroll(UINT nCode, UINT nPos, CScrollBar* pBar);
  // The parameter box's background.
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  // The box's window made, set up and placed (a free place when its
  // rectangle is empty).
  KcQueryListBox* MakeBoxWindow(KcQueryListBoxInfo* pBox);
  void AddForeignKeyJoins(KcQueryListBoxInfo* pBox);
  void PlaceWindow(KcQueryListBox* pWindow, const CRect& logical);

  KcQueryDiagramUndoMgr m_undoMgr;
  std::vector<KcQueryListBox*> m_boxWindows;
  KcQueryLine* m_pSelectedLine = nullptr;
  KcQueryDiagramObj* m_pDiagram = nullptr;
  KcQueryParameterListBox* m_pParameterBox = nullptr;
  // The system cursor over the view: the arrow, or the cross over a line.
  LPCTSTR m_cursor = IDC_ARROW;
  CBrush m_parameterBrush;
  bool m_bPromptInsertTable = true;
  bool m_bRebuild = false;
};
