// The data switcher: the client of a query frame, a switcher window whose
// strip holds three mode buttons (47033 data sheet, 47034 query diagram,
// 47035 SQL text; texts of 17952, images of bitmap 17120). Its pages: the
// data sheet (0xE900, made with the window), the query designer's splitter
// (59649) and the SQL text (59650). Entering the designer has the diagram
// rebuilt from a hand-edited SQL text; leaving it has the query's SQL made
// from its diagram again when a designer step changed it.
#pragma once

#include "winext/views/splitter_scroll_bar.h"
#include "winext/views/splitter_scroll_wnd.h"

class KcDatasheetView;
class KcQueryGridView;
class KcQuerySplitterWnd;
class KcQueryTablesView;
// The SQL text page's control id.
#define KC_SQL_PAGE_ID 59650

class KcDataSwitcherScrollBar : public KcSwitcherScrollBar {
  DECLARE_DYNCREATE(KcDataSwitcherScrollBar)
 protected:
  bool OnInitializeModeButtons(KcModeButtons* pButtons) override;
};

class KcDataSwitcherWnd : public KcSwitcherScrollWnd {
  DECLARE_DYNAMIC(KcDataSwitcherWnd)
 public:
  bool Create(CWnd* pParent, UINT nID, CCreateContext* pContext);
  CRuntimeClass* GetSplitterScrollBarClass() override;
  // The active page (the tables view when the query splitter is active).
  CWnd* GetActiveView();
  // Whether the page became the active one.
  bool ShowDatasheet();
  // Shows the designer page, refreshes it and offers the insert-table
  // dialog when it has no tables.
  bool ShowDiagram();
  bool ShowSql() { return ShowPage(2, m_sqlPage); }
  // Makes the SQL text page (59650); false when it cannot be made.
  bool CreateSqlPage(CCreateContext* pContext);
  CWnd* GetSqlPage() const { return m_sqlPage; }
  // Makes the designer page (59649).
  bool CreateDiagramPage(CCreateContext* pContext);
  // The designer page (null without one) and its two panes: the diagram
  // (row 0, the table boxes) and the design grid (row 1).
  KcQuerySplitterWnd* GetDiagramSplitter() const { return m_diagramPage; }
  KcQueryTablesView* GetDiagramView() const;
  KcQueryGridView* GetGridView() const;
  // Before the diagram page is entered: the diagram is built from the
  // query's SQL text when it does not describe the query yet (the
  // designer's steps of that query then leave the history). False, the
  // user told why, when the text cannot be shown as a diagram; the frame
  // then stays on its page.
  bool PrepareDiagram();
  // Before the diagram page is left: the design grid's current cell is
  // committed (false when its entry is refused, the page then stays) and
  // the query's SQL is made from the diagram when a designer step changed it.
  bool CommitGridEdit();
  // The data sheet page (0xE900), made with the window.
  KcDatasheetView* GetDatasheetPage() const { return m_datasheet; }

 private:
  bool ShowPage(int mode, CWnd* page);

  KcDatasheetView* m_datasheet = nullptr;
  CWnd* m_sqlPage = nullptr;
  KcQuerySplitterWnd* m_diagramPage = nullptr;
};
