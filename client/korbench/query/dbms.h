// The open databases of the studio: one KcDbms per connection to a data
// source, owning Dblink's connection manager (KcDbMgr) with its pool, a copy
// of the descriptor it was opened with, and the catalogue workbook that the
// workbook tree made for it and that a background thread fills
// (load_catalog_thread.h). It answers the catalogue questions of the query
// model and the expression editor from that workbook, and is the helper
// through which a catalogue import asks whether it should stop.
// KcDbmsManager is the application's list of open databases; it alone
// deletes one.
//
// The open options' caller flags carry the studio's wishes: the ODBC
// options' callerFlag2 (the Jov options' callerFlag) asks not to build the
// catalogue workbook, and the ODBC options' callerFlag3 asks to show a failed
// open in a message box.
//
// Threads: everything runs on the user-interface thread, except the
// catalogue thread, which reads the connection manager and the catalogue
// workbook, polls the cancel request and ends the load under the thread
// lock. The cancel request and the load flags are atomic; nobody waits for
// the thread while holding the lock.
#pragma once

#include <atomic>

#include "datapak/string_list.h"
#include "datapak/studio_helpers.h"
#include "platform/afx/sync_objects.h"
#include "sqlmodel/query_model.h"

class CDatabase;
class KcDbConn;
class KcDbConnInfo;
class KcDbConnOpenOptions;
class KcDbConnOpenOptionsJov;
class KcDbConnOpenOptionsODBC;
class KcDbMgr;
class KcLoadCatalogThread;
class KcTerminateStatusDlg;
class KcWorkbookBase;

class KcDbms : public KcQueryExprCatalogInfo, public KcDbmsHelper {
 public:
  // The manager's: a connection manager whose connection death posts the
  // studio's disconnect of this database.
  KcDbms();
  // A copy of the descriptor; no death callback.
  explicit KcDbms(const KcDbConnInfo* pInfo);
  KcDbms(const KcDbms&) = delete;
  KcDbms& operator=(const KcDbms&) = delete;
  // The application forgets the database first.
  ~KcDbms() override;

  // ------------------------------------------------ catalogue questions
  bool GetTableNames(KcStringDLP* pList) override;
  const KcStringDLP* GetTableNames() override;
  bool GetDataTypes(KcStringDLP* pList) override;
  const KcStringDLP* GetDataTypes() override;
  bool GetFunctionSignatures(KcStringDLP* pList) override;
  const KcStringDLP* GetFunctionSignatures() override;
  bool GetBooleanFunctionSignatures(KcStringDLP* pList) override;
  const KcStringDLP* GetBooleanFunctionSignatures() override;
  bool GetAggregateNames(KcStringDLP* pList) override;
  const KcStringDLP* GetAggregateNames() override;
  bool GetColumnNames(const CString& strTable, KcStringDLP* pList) override;
  bool GetColumnNamesEx(const CString& strTable, KcStringDLP* pList) override;
  bool GetTableType(const CString& strTable, CString& strType) override;
  bool GetFunctionType(const CString& strFunction, CString& strType) override;
  bool GetColumnDataType(const CString& strTable, const CString& strColumn, CString& strType, bool* pFound) override;
  bool GetBooleanOperators(KcStringDLP* pList) override;
  void GetDefaultTextDataType(CString& strType) override;
  // Stores the workbook and empties the five answer lists.
  void SetWorkbook(KcWorkbookBase* pWorkbook) override;

  // ------------------------------------------------------- DBMS helper
  // The cancel request of a catalogue import: set by a stop, asked by the
  // import at each of its checks.
  void SetImportStopped(bool bStopped) override { m_bCancelRequested = bStopped; }
  bool IsImportStopped() override { return m_bCancelRequested; }
  void SetCancelRequested(bool bRequested) { SetImportStopped(bRequested); }
  bool IsCancelRequested() { return IsImportStopped(); }

  // --------------------------------------------------- open and close
  // Kind 0 ODBC, 1 Jov; false for any other kind.
  bool Open(KcDbConnOpenOptions* pOptions);
  bool OpenDatabaseODBC(KcDbConnOpenOptionsODBC* pOptions);
  bool OpenDatabaseJov(KcDbConnOpenOptionsJov* pOptions);
  // 1 when closed; 0 when not open or when the user chose to retry later
  // while the catalogue loads.
  int CloseDatabase(bool bPrompt);
  // The first half of a close: stops the catalogue thread; 0 when the user
  // chose to retry later, else 1.
  int StopCatalogLoading(bool bPrompt);
  bool IsOpen() const { return m_bOpen; }
  // Whether a connect of this database is under way (Open refuses a
  // second one meanwhile).
  bool IsOpening() const { return m_bOpening; }

  // "data source (user)", the data source alone without a user; empty for
  // a descriptor of another kind or none.
  CString GetExtName() const;
  CString GetDataSourceName() const;
  KcDbConnInfo* GetConnInfo() const { return m_pConnInfo; }
  KcDbMgr* GetDbMgr() const { return m_pDbMgr; }
  // The main connection with a reference for the caller, or null.
  KcDbConn* GetMainConnection() const;
  // The main connection's ODBC database object, or null.
  CDatabase* GetDatabase() const;
  // Which names the database reads as written (KcQueryUtilities::
  // KeNameRule): by its driver's identifier case once it is open, else by
  // its DBMS type.
  int GetNameRule() const;
  KeDBMSType GetDBMSType() const;
  bool SupportsDBList() const;

  // ------------------------------------------------------ the catalogue
  // The workbook given by SetWorkbook; else the catalogue workbook once its
  // load ended; else null.
  KcWorkbookBase* GetCatalogWorkbook();
  // The catalogue workbook as it stands, loading or not.
  KcWorkbookBase* GetCatalogWorkbookDirect() const { return m_pCatalogWorkbook; }
  // The main frame took the workbook away (a failed or cancelled load).
  void ForgetCatalogWorkbook();
  bool IsCatalogLoaded() const { return m_bCatalogLoaded; }
  bool IsLoadingCatalog();
  // Starts the load on its thread; true when started or already loaded.
  bool StartCatalogThread();
  // Returns when no load runs.
  void WaitForCatalog();
  // Stops a running load and waits for its end: the cancel request is set
  // first, then (when asked) the terminate dialog shows until the end
  // closes it.
  void StopCatalogThread(bool bShowDialog);
  // The end of the load, on its thread: closes a terminate dialog, clears
  // the thread and posts the main frame code 1 (loaded), 2 (failed) or 7
  // (cancelled).
  void OnCatalogLoaded(bool bImported);
  void OnCatalogStopped();

  // The overlap templates of a spatial DBMS, worked out once; null after a
  // memory failure.
  KcStringDLP* GetSpatialOverlapFunctions();
  // Whether the repository of this database can keep workbooks, creating
  // its workbook table when the user agrees.
  bool EnsureWorkbookTable();
  static void ReportOutOfMemory();

 private:
  friend class KcLoadCatalogThread;
  // Stops the thread for a close: the cancel request set, the thread told
  // to end, and waited for; under a prompt the user may choose Retry later.
  bool StopForClose(bool bPrompt);
  // The load's thread with a reference for the caller, or null.
  KcLoadCatalogThread* GetRunningThread();
  // Ends the load on its thread; see OnCatalogLoaded.
  void FinishLoad(bool bStopped, bool bImported);
  // The connection's catalogue workbook and its load, after an open.
  void BuildCatalog(bool bSkip);
  // Fills the list from the workbook with one text per item; false after a
  // memory failure.
  template <class Fill>
  bool FillAnswer(KcStringDLP* pList, Fill fill);
  template <class Fill>
  const KcStringDLP* FillOwnAnswer(KcStringDLP& list, Fill fill);
  static void DeleteStrings(KcStringDLP& list);

  KcDbConnInfo* m_pConnInfo = nullptr;
  std::atomic<bool> m_bCatalogLoaded{false};
  KcDbMgr* m_pDbMgr;
  // Built by the manager: a dying connection disconnects the database.
  bool m_bDeathCallback = false;
  bool m_bOpen = false;
  bool m_bOpening = false;
  KcLoadCatalogThread* m_pThread = nullptr;
  CCriticalSection m_threadLock;
  KcWorkbookBase* m_pCatalogWorkbook = nullptr;
  std::atomic<bool> m_bCancelRequested{false};
  KcTerminateStatusDlg* m_pTerminateDialog = nullptr;
  bool m_bOverlapListBuilt = false;
  KcStringDLP m_overlapTemplates;
  KcStringDLP m_tableNames;
  KcStringDLP m_dataTypes;
  KcStringDLP m_functionSignatures;
  KcStringDLP m_booleanSignatures;
  KcStringDLP m_aggregateNames;
};

class KcDbmsManager : public CObject {
 public:
  KcDbmsManager() = default;
  KcDbmsManager(const KcDbmsManager&) = delete;
  KcDbmsManager& operator=(const KcDbmsManager&) = delete;
  // Closes every database, then deletes them.
  ~KcDbmsManager() override;

  virtual void AddDbms(KcDbms* pDbms);
  // The database of the options' descriptor, opened; the same one, with
  // message 22002, when it is open already (22002 and null while its
  // connect is under way); null when the open fails (a new database then
  // leaves the list).
  virtual KcDbms* OpenDbms(KcDbConnOpenOptions* pOptions);
  // Data source and, when given, user, both ignoring case.
  virtual KcDbms* FindDbms(const CString& strDataSource, const CString& strUser = CString()) const;
  // A descriptor of the same kind with exactly the same data source.
  virtual KcDbms* FindDbmsByConnInfo(const KcDbConnInfo* pInfo) const;
  // Closes (with the prompt) and, when closed, removes and deletes it; the
  // close result (1 for null).
  virtual int CloseDbms(KcDbms* pDbms);
  // Closes every database without the prompt; they stay listed.
  virtual void CloseAll();
  virtual int CountOpen() const;
  virtual int CountClosed() const;
  virtual KcDbms* FindDbmsByDataSource(const CString& strDataSource, bool bOpenOnly) const;
  virtual KcDbms* GetFirstOpenDbms() const;
  virtual int CountConnected() const { return CountOpen(); }
  virtual int CountDBListDbms() const;
  // Unlinks without deleting; 1.
  virtual int RemoveDbms(KcDbms* pDbms);

  bool Contains(const KcDbms* pDbms) const { return m_databases.Find(pDbms) != nullptr; }
  const TPtrList<KcDbms>& GetDatabases() const { return m_databases; }

 private:
  TPtrList<KcDbms> m_databases;
};

// The full path of a file beside the studio's program (a name beginning
// with "/" or "\" is appended as it is, any other after a "/"); the text
// lives until the next call.
LPCTSTR GetStudioFilePath(LPCTSTR lpszName);
