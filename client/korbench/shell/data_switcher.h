// The data switcher: the client of a query frame, a switcher window whose
// strip holds three mode buttons (47033 data sheet, 47034 query diagram,
// 47035 SQL text; texts of 17952, images of bitmap 17120). Its pages (the
// data sheet 0xE900, the query splitter 59649, the SQL text 59650) come
// with the query designer's views: until then the switcher shows no page
// and answers that no page became active. The data sheet page is made with
// the window.
#pragma once

#include "winext/views/splitter_scroll_bar.h"
#include "winext/views/splitter_scroll_wnd.h"

class KcDatasheetView;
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
  // The active page (the diagram view when the query splitter is active).
  CWnd* GetActiveView() { return GetActivePage(); }
  // Whether the page became the active one.
  bool ShowDatasheet();
  bool ShowDiagram() { return ShowPage(1, nullptr); }
  bool ShowSql() { return ShowPage(2, m_sqlPage); }
  // Makes the SQL text page (59650); false when it cannot be made.
  bool CreateSqlPage(CCreateContext* pContext);
  CWnd* GetSqlPage() const { return m_sqlPage; }
  // The diagram's consent to be left or entered.
  bool PrepareDiagram() { return true; }
  bool CommitGridEdit() { return true; }
  // The data sheet page (0xE900), made with the window.
  KcDatasheetView* GetDatasheetPage() const { return m_datasheet; }

 private:
  bool ShowPage(int mode, CWnd* page);

  KcDatasheetView* m_datasheet = nullptr;
  CWnd* m_sqlPage = nullptr;
};
