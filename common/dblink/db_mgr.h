// The connection manager: how the rest of the system uses one database. It
// owns a connection pool and, when opened on the application's thread with
// more than one connection, a main connection of its own for that thread.
// It forwards selects, statements, callbacks and queued queries to the pool,
// answers questions about the DBMS and the data sources, and writes values,
// query parameters and spatial criteria into SQL text in the database's
// dialect (text only; nothing is sent). Selects and statements can carry
// values bound to their "?" markers (BindQueryParam makes them from
// ":name" markers); a Jov connection refuses them.
//
// Values reach SQL safely: a value for a type written without quotes is
// written bare only when it reads whole as one number (English data locale);
// anything else is quoted as text with its quotes doubled. A spatial column
// must be one identifier (optionally qualified, or one delimited name),
// else the select is not narrowed.
#pragma once

#include "common/dblink/db_conn_pool.h"
#include "datapak/ptr_list.h"

class KcDbConnOpenOptions;
class KcSqlParams;
struct KcSelectParams;

class KcDbInfo {
 public:
  KcDbInfo(const CString& strOwner, const CString& strName) : m_strName(strName), m_strOwner(strOwner) {}
  KcDbInfo(const KcDbInfo&) = default;
  KcDbInfo& operator=(const KcDbInfo&) = default;
  virtual ~KcDbInfo() = default;

  const CString& GetName() const { return m_strName; }
  const CString& GetOwner() const { return m_strOwner; }
  void SetName(const CString& strName) { m_strName = strName; }
  void SetOwner(const CString& strOwner) { m_strOwner = strOwner; }

 private:
  CString m_strName;
  CString m_strOwner;
};

// The caller owns the list and its entries.
class KcDbInfoList : public TPtrList<KcDbInfo> {};

class KcDbMgr {
 public:
  KcDbMgr();
  virtual ~KcDbMgr();
  KcDbMgr(const KcDbMgr&) = delete;
  KcDbMgr& operator=(const KcDbMgr&) = delete;

  bool OpenDB(KcDbConnOpenOptions* pOptions, int nConnections);
  bool OpenDBODBC(KcDbConnOpenOptions* pOptions, int nConnections);
  bool OpenDBJov(KcDbConnOpenOptions* pOptions, int nConnections);
  bool CloseDB();

  bool ExecSelectODBC(const CString& strQuery, KcRowDLP* pRows, int nMaxRows, CString* pError);
  // With values, the statement runs whole with them bound to its markers.
  bool ExecStatement(const CString& strStatement, CString* pResult, const KcSqlParams* pParams = nullptr);
  bool ExecCustom(KcDbCallbackFunction pfnCallback, void* pData, CString* pError);
  KcDbQueryODBC* CreateDbQueryODBC(const KcStringDLP* pSetup, const CString& strQuery, const KcStringDLP* pCleanup,
                                   bool bPrintableResults, KcDbQueryResultsClient* pClient,
                                   const CString& strQueryGroup,
                                   const KcSelectParams* pParams = nullptr);
  KcDbQueryJov* CreateDbQueryJov(const KcStringDLP* pSetup, const CString& strQuery, const KcStringDLP* pCleanup,
                                 bool bPrintableResults, KcDbQueryResultsClient* pClient,
                                 const CString& strQueryGroup,
                                 const KcSelectParams* pParams = nullptr);
  // The result columns of a procedure call, from the prepared call's
  // description: nothing runs.
  bool GetSPResultsetColumns(const CString& strProcedure, CStringList* pColumns);

  // The main connection, on the application's thread only.
  KcDbConn* GetMainConnection() const;
  KcDbConnPoolMgr* GetConnPoolMgr() const { return m_pPool; }
  bool ValidConnection() const { return m_bValid; }
  bool IsSystemDataSource() const { return m_bSystemDataSource; }
  CString GetUser() const { return m_pPool->DatabaseUser(); }
  CString GetDSN() const { return m_pPool->DataSourceName(); }
  CString GetDataSource() const { return m_pPool->DataSourceName(); }
  bool SupportsTransactions() const { return m_pPool->SupportsTransactions(); }
  // The open main connection's type, else the type the pool found.
  KeDBMSType GetDBMSType() const;
  bool SupportsDBList() const;
  // The main connection's kind; ODBC when there is none.
  KeDbConnType GetConnType() const;
  bool GetDatabaseName(CString& strName) const;
  bool GetDatabaseNamesODBC(KcDbInfoList* pList, CString* pError);
  // The column names of a Jov query, through the open main connection (true
  // and nothing listed without a main connection; false for an unopened one).
  bool GetJovQueryColumnNames(const CString& strQuery, CStringArray& astrColumns);
  static bool GetAvailableDsnList(KcStringDLP* pList);
  void SetConnectionDeathCallback(KcConnectionDeathCallback pfnCallback, void* pUserData);
  void SetExecuteRequest(bool bOn) { m_bExecuteRequest = bOn; }
  bool GetExecuteRequest() const { return m_bExecuteRequest; }

  const CString& GetSpatialCriteriaSignature() const { return m_strSpatialSignature; }
  void SetSpatialCriteriaSignature(const CString& strSignature) { m_strSpatialSignature = strSignature; }
  bool SupportsSpatialQueries() const { return !m_strSpatialSignature.IsEmpty(); }

  // SQL values, parameters and spatial criteria.
  bool TypeRequiresCast(const CString& strType) const;
  bool TypeRequiresQuotes(const CString& strType) const;
  CString CreateSQLParamValue(LPCTSTR lpszValue, LPCTSTR lpszType) const;
  // Pastes the value of every ":name" marker (letter case ignored) into the
  // text as a literal of its type (a type written without quotes only for a
  // whole number).
  void SetQueryParam(CString& strSQL, const CString& strName, const CString& strType, const CString& strValue) const;
  // Turns every ":name" marker (letter case ignored) outside quoted text
  // into "?" and binds the value for it in the place of its marker among
  // the text's "?" markers: the text NULL as SQL NULL, a value that reads
  // whole as a number for a type written without quotes as a number, any
  // other as text. The value never becomes statement text.
  void BindQueryParam(CString& strSQL, KcSqlParams& params, const CString& strName, const CString& strType,
                      const CString& strValue) const;
  bool GetNextToken(const CString& strSQL, int& nStart, int& nEnd, CString& strToken) const;
  bool GetNextToken(const char* lpszText, int& nStart, int& nEnd) const;
  bool IsPartitionChar(char ch) const;
  static bool FindPredicate(const CString& strSQL, int* pnStart, int* pnEnd, CString* pFilter, bool* pbHasFilter);
  static bool CreateSpatialCriteria(const CString& strSignature, const CString& strColumn, double x1, double y1,
                                    double x2, double y2, CString& strCriteria);
  bool GetSpatialQuery(const CString& strSQL, const CString& strColumn, double x1, double y1, double x2, double y2,
                       CString& strNewSQL) const;

 private:
  bool OnApplicationThread() const;
  // Opens the pool with the rest of the connections; without it the main
  // connection goes.
  bool OpenPool(const KcDbConnInfo* pInfo, int nConnections, CString* pError);

  KcDbConnPoolMgr* m_pPool;
  KcDbConn* m_pMainConn = nullptr;
  bool m_bValid = false;
  CString m_strSpatialSignature;
  bool m_bSystemDataSource = false;
  bool m_bExecuteRequest = false;
};
