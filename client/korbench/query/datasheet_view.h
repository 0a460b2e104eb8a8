// KcDatasheetView: the first page of a query's data frame, the rows the
// query returns, read-only, in the studio grid (winext/controls/grid_view.h).
//
// The view observes its query: a change stops the load, clears the sheet
// and, 2 s after the last change (at once when the notice asks), reads the
// query's statements again; the rows load at the next idle moment while
// the view is visible. A load binds the parameters' default values to the
// statements (a "(literal)" value is written in, quoted by Dblink), runs
// them on the query's open database through a KcDatasheetThread and shows
// one batch of 100 rows per idle moment, the rest when the load ends. The
// project's data-sheet row limit caps the rows (with it off every row is
// reachable). The rows live in a KcDatasheetRowStore: at most 10,000 in
// memory, the rest in a spill file read back by position as the user
// scrolls. Messages go to the output bar; a running load holds the busy
// register's "data sheet" entry, so a script's wait-idle waits for it.
#pragma once

#include <memory>

#include "client/korbench/query/datasheet_rows.h"
#include "client/korbench/query/query_observer.h"
#include "datapak/ptr_list.h"
#include "datapak/string_list.h"
#include "winext/controls/grid_view.h"

class KcDatasheetThread;
class KcDbMgr;
class KcQuery;
class KcRowInfo;
struct KcDatasheetBatch;
class KcSqlParams;
struct KcSelectParams;

class KcDatasheetView : public KcGridView, public KcQueryObserver, public KiGridCellSource {
  DECLARE_DYNCREATE(KcDatasheetView)
 public:
  KcDatasheetView();
  ~KcDatasheetView() override;

  static constexpr int kCutLength = 255;
  static constexpr UINT kRefreshTimer = 1;
  static constexpr UINT kRefreshDelay = 2000;

  void RefreshQuery();
  void LoadData();
  // Binds (or, for "(literal)", writes in) each parameter's default value;
  // false (17724 on the output) for a marker without one: the sheet then
  // shows that text where its rows would be, and asks, once the load has
  // ended, whether to give the parameter a default value now (Yes opens the
  // query's parameters dialog; a value given there loads the sheet).
  bool SubstituteParameters(CString& strStatement, KcSqlParams& bound);
  // Why the sheet shows no rows, when it says so; else empty.
  const CString& GetEmptyReason() const { return m_strEmptyReason; }
  static constexpr UINT kAskParameterMessage = 0x1401;
  // Stops the running load without waiting; its waiting batches go.
  void StopFetch();
  // The same, waiting for the load's end when asked.
  void StopLoad(bool bWait);
  void ClearGrid();
  void ShowFirstBatch();
  void ShowNextBatch();
  void ReportRowLimit(bool bPosted);
  virtual void OnLoadDone(int nCode, long nLoadId);

  KcQuery* GetQuery() const { return m_pQuery; }
  KcDbMgr* GetDbMgr() const { return m_pDbMgr; }
  long GetRowsShown() const { return m_rows.GetRowCount(); }
  bool IsLoading() const { return m_pLoadThread != nullptr; }
  bool IsReloadNeeded() const { return m_bReloadNeeded; }
  KcDatasheetRowStore& GetRowStore() { return m_rows; }

  // KiGridCellSource
  CString GetCellText(long nRow, int nCol) override;

  // KcQueryObserver
  void OnRemoveQueryFromDocument(KcQuery* pQuery, KcProjectDoc* pDocument) override;
  void OnQueryDeleted(KcQuery*) override {}
  void OnQueryRenamed(KcQuery*, const CString&) override {}
  void OnQueryModified(KcQuery* pQuery, bool bChanged) override;

  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CView* pView) override;

 protected:
  void OnTopLeftChanged() override;
  void OnDraw(CDC* pDC) override;
  afx_msg LRESULT OnAskParameter(WPARAM wParam, LPARAM lParam);

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLoadDoneMessage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnReloadData();
  afx_msg void OnUpdateReloadData(CCmdUI* pCmdUI);
  afx_msg void OnCancelReload();
  afx_msg void OnUpdateCancelReload(CCmdUI* pCmdUI);
  afx_msg void OnDeleteQuery();
  afx_msg void OnPageSetup();
  DECLARE_MESSAGE_MAP()

 private:
  // A pane of a splitter after the first, beside a first pane that is a
  // data sheet too, starts where the neighbouring sheet is scrolled to.
  void ShareScrollPositionWithFirstPane();
  void SetQuery(KcQuery* pQuery);
  // Shows the batch's rows after the shown ones, at most nRows of them.
  void AppendRows(KcDatasheetBatch& batch, long nRows, bool bCut, bool& bWasCut);
  void ForgetLoad();
  void Output(UINT nTextId, int nKind);

  KcQuery* m_pQuery = nullptr;
  CString m_strSelect;
  KcStringDLP m_setup;
  KcStringDLP m_cleanup;
  KcDbMgr* m_pDbMgr = nullptr;
  KcDatasheetRowStore m_rows;
  CStringArray m_headers;
  KcDatasheetThread* m_pLoadThread = nullptr;
  long m_nLoadId = 0;
  bool m_bBusy = false;
  UINT_PTR m_nRefreshTimer = 0;
  bool m_bRefreshPending = false;
  bool m_bReloadNeeded = false;
  bool m_bDirtyReadsAtLoad = false;
  bool m_bLocalFormattingAtLoad = false;
  bool m_bRowLimitOnAtLoad = false;
  int m_nRowLimitAtLoad = 0;
  bool m_bInitialised = false;
  bool m_bProducesResults = true;
  CString m_strEmptyReason;
  CString m_strMissingParameter;
  CFont m_font;
};
