// Pooled requests: the work a connection pool carries out on one of its
// connection threads. A request is reference counted, carries its query
// group (which decides the thread that serves it) and its completion (a
// manual-reset event, a success flag and an error message); the first
// completion wins, so a caller that gives up on a request and the thread
// that finishes it later cannot overwrite each other's outcome.
//
// Kinds: a select (KcDbQueryODBC, KcDbQueryJov) whose rows are collected and
// handed to a results client as they arrive, a statement (KcDbExecute), a
// callback run on a pooled connection (KcDbCallback, KcDbCallbackJov) and
// the listing of a stored procedure's result columns (KcDbQuerySPColumns).
#pragma once

#include <atomic>

#include "datapak/row.h"
#include "datapak/string_list.h"
#include "platform/afx/afx.h"
#include "platform/afx/sync_objects.h"

class KcDbConn;
class KcDbConnJov;
class KcDbQuery;
class KcSqlParams;
struct KcSelectParams;

// The party that receives a select's progress, rows and errors, on the
// connection thread.
class KcDbQueryResultsClient {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // True with a row limit of the client's own in *pnCount.
  virtual bool LimitMaxRowCount(int* /*pnCount*/) { return false; }
  virtual void OnIssueQuery(KcDbConn* /*pConn*/, KcDbQuery* /*pQuery*/, const CString& /*strText*/) {}
  virtual void OnReturnRow(KcDbQuery* /*pQuery*/, KcRow* /*pRow*/) {}
  virtual void OnQueryError(KcDbQuery* /*pQuery*/, const CString& /*strError*/) {}
  virtual void OnMaxRowsExceeded(KcDbQuery* /*pQuery*/, int /*nLimit*/) {}

 protected:
  virtual ~KcDbQueryResultsClient() = default;
};

class KcDbRequest {
 public:
  enum KeType : int { SELECT = 0, EXECUTE = 1, CALLBACK_REQUEST = 2, SP_COLUMNS = 3 };

  KcDbRequest(const KcDbRequest&) = delete;
  KcDbRequest& operator=(const KcDbRequest&) = delete;

  virtual KeType GetRequestType() const = 0;

  LONG AddRef() { return ++m_nRefCount; }
  LONG Release();

  // Clears the event only; the outcome stays.
  void ResetCompletedEvent() { m_completedEvent.ResetEvent(); }
  // Completes the request; false (changing nothing) when it was completed
  // already, so the first completion wins.
  bool SetCompletedEvent(bool bSuccess, const CString* pMessage);
  // Waits without limit for the completion; the success flag.
  bool WaitForCompletion();
  bool Completed() const { return m_bCompleted; }
  bool WasSuccessful() const { return m_bSuccess; }
  CString GetErrorMsg() const;
  CString GetQueryGroup() const { return m_strQueryGroup; }

 protected:
  explicit KcDbRequest(const CString& strQueryGroup = CString()) : m_strQueryGroup(strQueryGroup) {}
  virtual ~KcDbRequest() = default;

 private:
  bool m_bSuccess = false;
  CString m_strErrorMsg;
  CString m_strQueryGroup;
  std::atomic<LONG> m_nRefCount{1};
  std::atomic<bool> m_bCompleted{false};
  mutable CCriticalSection m_completionLock;
  CEvent m_completedEvent{FALSE, TRUE};
};

enum KeDbQueryType : int { DBQUERY_ODBC = 0, DBQUERY_JOV = 1 };

class KcDbQuery : public KcDbRequest {
 public:
  KeType GetRequestType() const override { return SELECT; }
  virtual KeDbQueryType GetType() const = 0;
  virtual void GotRow(KcRow* pRow) = 0;

  // The attached client with one more reference (true), or none (false).
  bool GetResultsClient(KcDbQueryResultsClient** ppClient);
  void DetachResultsClient();
  void Lock() { m_queryLock.Lock(); }
  void Unlock() { m_queryLock.Unlock(); }
  bool WantPrintableResults() const { return m_bPrintableResults; }

 protected:
  KcDbQuery(bool bPrintableResults, KcDbQueryResultsClient* pClient, const CString& strQueryGroup)
      : KcDbRequest(strQueryGroup), m_bPrintableResults(bPrintableResults), m_pResultsClient(pClient) {}

  bool m_bPrintableResults;
  KcDbQueryResultsClient* m_pResultsClient;
  CCriticalSection m_queryLock;
};

// The members and operations that the ODBC and the Jov select share.
class KcDbQueryStatements : public KcDbQuery {
 public:
  void GotRow(KcRow* pRow) override;
  void SetMaxRows(int nMaxRows) { m_nMaxRows = nMaxRows; }
  int GetMaxRows() const { return m_nMaxRows; }
  KcStringDLP* GetSetupStatements() const { return m_pSetupStatements; }
  KcStringDLP* GetCleanupStatements() const { return m_pCleanupStatements; }
  const CString& GetQueryString() const { return m_strQuery; }
  KcRowDLP* GetRowList() const { return m_pRows; }
  // The values bound to the statements' markers, or null for none.
  KcSelectParams* GetParams() const { return m_pParams; }

 protected:
  // The statements are copied, and so are the bound values when given.
  KcDbQueryStatements(const KcStringDLP* pSetup, const CString& strQuery, const KcStringDLP* pCleanup,
                      bool bPrintableResults, KcDbQueryResultsClient* pClient, const CString& strQueryGroup,
                      const KcSelectParams* pParams = nullptr);
  ~KcDbQueryStatements() override;

 private:
  CString m_strQuery;
  KcStringDLP* m_pSetupStatements;
  KcStringDLP* m_pCleanupStatements;
  KcRowDLP* m_pRows;
  KcSelectParams* m_pParams = nullptr;
  int m_nMaxRows = -1;
};

class KcDbQueryODBC : public KcDbQueryStatements {
 public:
  KcDbQueryODBC(const KcStringDLP* pSetup, const CString& strQuery, const KcStringDLP* pCleanup,
                bool bPrintableResults, KcDbQueryResultsClient* pClient, const CString& strQueryGroup,
                const KcSelectParams* pParams = nullptr)
      : KcDbQueryStatements(pSetup, strQuery, pCleanup, bPrintableResults, pClient, strQueryGroup, pParams) {}
  KeDbQueryType GetType() const override { return DBQUERY_ODBC; }
};

// A Jov select binds no values: one that carries some fails unsent.
class KcDbQueryJov : public KcDbQueryStatements {
 public:
  KcDbQueryJov(const KcStringDLP* pSetup, const CString& strQuery, const KcStringDLP* pCleanup,
               bool bPrintableResults, KcDbQueryResultsClient* pClient, const CString& strQueryGroup,
               const KcSelectParams* pParams = nullptr)
      : KcDbQueryStatements(pSetup, strQuery, pCleanup, bPrintableResults, pClient, strQueryGroup, pParams) {}
  KeDbQueryType GetType() const override { return DBQUERY_JOV; }
};

class KcDbQuerySPColumns : public KcDbQueryODBC {
 public:
  explicit KcDbQuerySPColumns(const CString& strProcedure)
      : KcDbQueryODBC(nullptr, strProcedure, nullptr, true, nullptr, CString()) {}
  KeType GetRequestType() const override { return SP_COLUMNS; }
  void SetColumnList(CStringList* pColumns) { m_pColumns = pColumns; }
  CStringList* GetColumnList() const { return m_pColumns; }

 private:
  CStringList* m_pColumns = nullptr;
};

// A statement, with the values bound to its markers (copied) when given; a
// statement that binds values runs whole, never split at its ";".
class KcDbExecute : public KcDbRequest {
 public:
  explicit KcDbExecute(const CString& strStatement, const KcSqlParams* pParams = nullptr);
  ~KcDbExecute() override;
  KeType GetRequestType() const override { return EXECUTE; }
  const CString& GetStatement() const { return m_strStatement; }
  void SetStatement(const CString& strStatement) { m_strStatement = strStatement; }
  const CString& GetResult() const { return m_strResult; }
  void SetResult(const CString& strResult) { m_strResult = strResult; }
  KcSqlParams* GetParams() const { return m_pParams; }

 private:
  CString m_strStatement;
  CString m_strResult;
  KcSqlParams* m_pParams = nullptr;
};

typedef bool (*KcDbCallbackFunction)(KcDbConn* pConn, CString& strError, void* pData);
typedef bool (*KcDbCallbackJovFunction)(KcDbConnJov* pConn, CString& strError, void* pData);

class KcDbCallback : public KcDbRequest {
 public:
  KcDbCallback(KcDbCallbackFunction pfnCallback, void* pData) : m_pfnCallback(pfnCallback), m_pData(pData) {}
  KeType GetRequestType() const override { return CALLBACK_REQUEST; }
  KcDbCallbackFunction GetCB() const { return m_pfnCallback; }
  void* GetCbData() const { return m_pData; }

 private:
  KcDbCallbackFunction m_pfnCallback;
  void* m_pData;
};

class KcDbCallbackJov : public KcDbRequest {
 public:
  KcDbCallbackJov(KcDbCallbackJovFunction pfnCallback, void* pData) : m_pfnCallback(pfnCallback), m_pData(pData) {}
  KeType GetRequestType() const override { return CALLBACK_REQUEST; }
  KcDbCallbackJovFunction GetCB() const { return m_pfnCallback; }
  void* GetCbData() const { return m_pData; }

 private:
  KcDbCallbackJovFunction m_pfnCallback;
  void* m_pData;
};
