// KcDataFrame: the editor window of one query: its client is the data
// switcher (data sheet, query diagram, SQL text), it observes its query
// (closes when the query leaves its world, follows its name) and its
// caption is "Query : " and the query's title. Its view modes: -1 none yet,
// 0 data sheet, 1 diagram, 2 SQL text.
#pragma once

#include "client/korbench/query/query_observer.h"
#include "client/korbench/shell/child_frame.h"
#include "client/korbench/shell/data_switcher.h"

class KcQuery;

class KcDataFrame : public KcChildFrame, public KcQueryObserver {
  DECLARE_DYNCREATE(KcDataFrame)
 public:
  enum KeViewMode : int { NoView = -1, DatasheetView = 0, DiagramView = 1, SqlView = 2 };

  KcDataFrame() = default;
  ~KcDataFrame() override;

  int GetTaskBarImage() const override { return 1; }
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;
  void OnUpdateFrameMenu(bool bActivate) override;
  KcPersistentStateEx* CreatePersistentState(CDocument* document) override;
  // The query's document, with or without a view.
  CDocument* GetActiveDocument() override;

  // A different query: the old one is let go, the new one held and
  // observed, the title updated.
  void SetQuery(KcQuery* query);
  KcQuery* GetQuery() const { return m_query; }
  // The switcher shows the mode's page; false when it cannot (leaving or
  // entering the diagram refused, or no such page).
  bool SetViewMode(int mode);
  int GetViewMode() const { return m_viewMode; }
  KcDataSwitcherWnd& GetSwitcher() { return m_switcher; }

  // KcQueryObserver
  void OnRemoveQueryFromDocument(KcQuery* pQuery, KcProjectDoc* pDocument) override;
  void OnQueryDeleted(KcQuery*) override {}
  void OnQueryRenamed(KcQuery* pQuery, const CString& strOldName) override;
  void OnQueryModified(KcQuery*, bool) override {}

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  afx_msg void OnDestroy();
  afx_msg BOOL OnViewMode(UINT nID);
  afx_msg void OnUpdateViewMode(CCmdUI* pCmdUI);
  afx_msg void OnNextView();
  afx_msg void OnPreviousView();
  afx_msg void OnRenameQuery();
  afx_msg void OnNewWindow();
  afx_msg void OnUpdateNewWindow(CCmdUI* pCmdUI);
  afx_msg LRESULT OnIgnorePostedWork(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  KcDataSwitcherWnd m_switcher;
  KcQuery* m_query = nullptr;
  int m_viewMode = NoView;
};
