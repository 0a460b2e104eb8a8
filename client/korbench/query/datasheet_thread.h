// The data sheet's load: one pass on a thread of its own that runs the
// query's statements on the connection pool and hands the rows over in
// batches of 100.
//
// The thread object is reference counted: the running thread holds the
// first reference, the connection pool one while it calls the results
// interface, and the view one for as long as it points to the load. The
// batches wait in the thread object itself (under its own lock) until the
// view takes them on the user-interface thread, so a stopped load's
// batches go with the object. At most kMaxWaitingBatches wait: a pool
// thread that would add one more waits until the view takes one or the
// load is stopped, so a slow screen never holds a whole result in memory.
//
// On SQLite a select read in the driver's default mode is first copied whole
// into the driver's memory. When the connection leaves the driver's step
// mode unset and the query belongs to no query group, the load reads on a
// connection of its own with the step mode on, so rows come as SQLite steps
// to them. A stepping select holds its read transaction until its last row,
// which keeps writers elsewhere waiting: the pass waits for the view only
// while the view keeps taking batches, and when none was taken for
// kViewStallMs it reads on to the end, so a stalled screen (a hidden sheet, a
// modal loop, a writer on the user-interface thread) never holds the
// database longer than the read itself takes.
//
// Each load carries the identity the view gave it; its end reaches the
// view as message 0x1400 (code 3 done, 4 out of memory) with that identity,
// so the end of a stopped load never ends a newer one.
#pragma once

#include <atomic>
#include <deque>
#include <memory>

#include "common/dblink/connect_thread.h"
#include "common/dblink/db_request.h"
#include "common/dblink/odbc_database.h"
#include "datapak/ptr_list.h"
#include "datapak/row.h"

class KcDbConnPoolMgr;
class KcDbMgr;

// Rows handed over together, with a reference each.
struct KcDatasheetBatch {
  KcRowDLP rows;
};

class KcDatasheetThread : public KcMultiThread, public KcDbQueryResultsClient {
 public:
  static constexpr int kBatchRows = 100;
  static constexpr size_t kMaxWaitingBatches = 100;
  static constexpr DWORD kViewStallMs = 2000;
  // The message the end of a load posts to the view's window.
  static constexpr UINT kLoadDoneMessage = 0x1400;
  enum KeLoadEnd : int { LoadDone = 3, LoadOutOfMemory = 4 };

  // The statements are copied; the values bound to them are copied too.
  KcDatasheetThread(HWND hView, long nLoadId, KcDbMgr* pDbMgr, const KcStringDLP* pSetup, const CString& strSelect,
                    const KcStringDLP* pCleanup, const KcSelectParams& params, const CString& strQueryGroup);

  void SetRowLimit(bool bLimitRows, int nRowLimit);
  // Starts the one pass; false when the thread cannot be made.
  bool Start();
  // Ends the load: the request completes with failure, waiting batches go
  // and no more are added. Safe before the request exists (the load then
  // ends without rows) and after the load has ended.
  void Stop();
  // The oldest waiting batch, or null.
  std::unique_ptr<KcDatasheetBatch> TakeBatch();
  bool HasBatches();
  bool HasError() const { return m_bError; }
  // Whether the select's rows come as the database steps to them (its
  // open select then holds a read transaction); known once rows come.
  bool StepsThroughRows() const { return m_bStepping; }
  bool IsStopped() const { return m_bStopped; }
  long GetLoadId() const { return m_nLoadId; }
  // Whether the pass has ended (its end is posted).
  bool HasFinished() const { return m_bFinished; }
  // Blocks until the pass has ended (its end posted); call after Stop.
  void WaitUntilFinished() { ::WaitForSingleObject(m_finishedEvent, INFINITE); }

  // ----------------------------------------------- KcDbQueryResultsClient
  ULONG AddRef() override { return static_cast<ULONG>(KcMultiThread::AddRef()); }
  ULONG Release() override { return static_cast<ULONG>(KcMultiThread::Release()); }
  bool LimitMaxRowCount(int* pnCount) override;
  void OnIssueQuery(KcDbConn* pConn, KcDbQuery* pQuery, const CString& strText) override;
  void OnReturnRow(KcDbQuery* pQuery, KcRow* pRow) override;
  void OnQueryError(KcDbQuery* pQuery, const CString& strError) override;
  void OnMaxRowsExceeded(KcDbQuery* pQuery, int nLimit) override;

  void DoWork(DWORD dwThreadId) override;

 protected:
  ~KcDatasheetThread() override;

 private:
  void FlushBatch(KcDbQuery* pQuery);
  // Waits while enough batches wait for the view, unless the load is
  // stopped or, on a stepping select, the view has stalled.
  void WaitForRoom();
  // The connection the pass reads on: a stepping one of its own when the
  // SQLite connection leaves the step mode unset, else the pool's.
  KcDbConnPoolMgr* ChooseReader();
  void ReportError(const CString& strText);
  void Post(const CString& strText, int nKind);

  HWND m_hView;
  long m_nLoadId;
  KcDbMgr* m_pDbMgr;
  KcDbQuery* m_pRequest = nullptr;
  std::atomic<int> m_nRowsReturned{0};
  int m_nRowsInBatch = 0;
  std::atomic<bool> m_bMemoryFailure{false};
  std::atomic<bool> m_bError{false};
  std::atomic<bool> m_bStopped{false};
  std::atomic<bool> m_bFinished{false};
  std::atomic<bool> m_bStepping{false};
  bool m_bReadOn = false;
  std::unique_ptr<KcDbConnPoolMgr> m_pOwnReader;
  CString m_strSelect;
  KcStringDLP m_setup;
  KcStringDLP m_cleanup;
  KcSelectParams m_params;
  bool m_bLimitRows = true;
  int m_nRowLimit = 1000;
  CString m_strQueryGroup;
  CCriticalSection m_requestLock;
  CCriticalSection m_batchLock;
  std::deque<std::unique_ptr<KcDatasheetBatch>> m_batches;
  CEvent m_batchTaken{FALSE, FALSE};
  CEvent m_finishedEvent{FALSE, TRUE};
};
