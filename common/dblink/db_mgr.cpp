/*
 * Owns a main connection for the application thread and a pool of worker connections, and opens
 * and closes them together. Opening sets up the main connection first and then the pool; m_bValid
 * becomes true only when the pool has its connections. Statements, selects and query objects go to
 * the pool, while database names and Jov column names are read through the main connection or a
 * catalog select.
 */
#include "common/dblink/db_mgr.h"

#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/db_conn_jov.h"
#include "common/dblink/dblink.h"
#include "common/dblink/jov_database.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/schema_mgr.h"
#include "datapak/string_list.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/debug_output.h"
#include "platform/odbc/odbc.h"
#include "resources/sharedres/connections.h"

namespace {

// The column order matters: GetDatabaseNamesODBC reads column 0 as the owner and column 1 as the
// database name.
constexpr LPCTSTR kSqlServerDatabaseList =
    "select L.name, D.name from master.dbo.syslogins L, master.dbo.sysdatabases D where L.suid=D.suid order by 1, 2";

void SetNoConnection(CString* pError) {
  if (pError != nullptr) KcDblink::LoadStringW(IDS_NO_DATABASE_CONNECTION, *pError);
}

}  // namespace

KcDbMgr::KcDbMgr() : m_pPool(new KcDbConnPoolMgr) {}

// CloseDB uses the pool, so it has to run before the pool is deleted.
KcDbMgr::~KcDbMgr() {
  CloseDB();
  delete m_pPool;
}

// False when there is no application object, so such callers are treated like a worker thread.
bool KcDbMgr::OnApplicationThread() const {
  const CWinApp* pApp = AfxGetApp();
  return pApp != nullptr && pApp->m_nThreadID == ::GetCurrentThreadId();
}

// An already open manager returns true without looking at the options, so a second call does not
// switch data sources. The type in the options selects the opener, which casts them to the
// matching class.
bool KcDbMgr::OpenDB(KcDbConnOpenOptions* pOptions, int nConnections) {
  if (m_bValid) return true;
  // An open under way (its main connection waits for the connect) is not
  // started again over it.
  if (m_pMainConn != nullptr) return false;
  if (nConnections <= 0 || pOptions == nullptr) return false;
  switch (pOptions->GetType()) {
    case DBCONNOPEN_ODBC: return OpenDBODBC(pOptions, nConnections);
    case DBCONNOPEN_JOV: return OpenDBJov(pOptions, nConnections);
  }
  return false;
}

bool KcDbMgr::OpenDBODBC(KcDbConnOpenOptions* pBase, int nConnections) {
  auto* pOptions = static_cast<KcDbConnOpenOptionsODBC*>(pBase);
  auto* pMain = static_cast<KcDbConnODBC*>(NewDbConn(DBCONN_ODBC));
  if (pMain == nullptr) return false;
  // Stored before Open so that OpenDB, if entered again while the connect is running, sees an open
  // under way and refuses.
  m_pMainConn = pMain;
  // The main connection is opened only on the application thread and only if that leaves at least
  // one for the pool. Asked for 4, the main connection takes one and the pool gets 3; asked for 1,
  // the pool gets it and the main connection stays unopened.
  if (nConnections > 1 && OnApplicationThread()) {
    pOptions->managerOpening = true;
    if (!pMain->Open(pOptions, false)) {
      // An abandoned connect took its database object with it (the
      // connection no longer holds it); any database the connection still
      // holds goes with the connection.
      pMain->Release();
      m_pMainConn = nullptr;
      return false;
    }
    --nConnections;
  }
  if (!OpenPool(pOptions->connInfo, nConnections, pOptions->errorText)) return false;
  m_bSystemDataSource = pOptions->connInfo->GetSystem() != 0;
  return true;
}

// Follows the same steps as the ODBC opener: main connection first, counted against nConnections,
// then the pool with the remainder.
bool KcDbMgr::OpenDBJov(KcDbConnOpenOptions* pBase, int nConnections) {
  auto* pOptions = static_cast<KcDbConnOpenOptionsJov*>(pBase);
  KcDbConn* pMain = NewDbConn(DBCONN_JOV);
  if (pMain == nullptr) return false;
  m_pMainConn = pMain;
  if (nConnections > 1 && OnApplicationThread()) {
    if (!pMain->Open(pOptions, false)) {
      pMain->Release();
      m_pMainConn = nullptr;
      return false;
    }
    --nConnections;
  }
  return OpenPool(pOptions->connInfo, nConnections, pOptions->errorText);
}

// Needs m_pMainConn set, as both openers do. If the pool cannot be made, the main connection is
// closed and dropped too, so a later OpenDB can start from the beginning.
bool KcDbMgr::OpenPool(const KcDbConnInfo* pInfo, int nConnections, CString* pError) {
  m_bValid = m_pPool->CreateConnections(pInfo, nConnections, pError);
  if (m_bValid) return true;
  if (m_pMainConn->IsOpen()) m_pMainConn->Close();
  m_pMainConn->Release();
  m_pMainConn = nullptr;
  return false;
}

// Returns false when nothing is open. The main connection goes first; if the pool then fails to
// close, m_bValid stays true and another call tries the pool again, skipping the main connection
// because its pointer is already null.
bool KcDbMgr::CloseDB() {
  if (!m_bValid) return false;
  if (m_pMainConn != nullptr) {
    if (m_pMainConn->IsOpen()) m_pMainConn->Close();
    m_pMainConn->Release();
    m_pMainConn = nullptr;
  }
  const bool bClosed = m_pPool->CloseConnections();
  if (bClosed) m_bValid = false;
  return bClosed;
}

bool KcDbMgr::ExecSelectODBC(const CString& strQuery, KcRowDLP* pRows, int nMaxRows, CString* pError) {
  if (!m_bValid) {
    SetNoConnection(pError);
    return false;
  }
  return m_pPool->ExecSelectODBC(strQuery, pRows, nMaxRows, pError);
}

// pResult carries the error text as well as the result: without an open database it receives the
// no-connection message.
bool KcDbMgr::ExecStatement(const CString& strStatement, CString* pResult, const KcSqlParams* pParams) {
  if (!m_bValid) {
    SetNoConnection(pResult);
    return false;
  }
  return m_pPool->ExecStatement(strStatement, pResult, pParams);
}

bool KcDbMgr::ExecCustom(KcDbCallbackFunction pfnCallback, void* pData, CString* pError) {
  if (!m_bValid) {
    SetNoConnection(pError);
    return false;
  }
  return m_pPool->ExecCustom(pfnCallback, pData, pError);
}

// Returns null when the database is not open, with no error text, so callers must test the
// pointer.
KcDbQueryODBC* KcDbMgr::CreateDbQueryODBC(const KcStringDLP* pSetup, const CString& strQuery,
                                          const KcStringDLP* pCleanup, bool bPrintableResults,
                                          KcDbQueryResultsClient* pClient, const CString& strQueryGroup,
                                          const KcSelectParams* pParams) {
  if (!m_bValid) return nullptr;
  return m_pPool->CreateDbQueryODBC(pSetup, strQuery, pCleanup, bPrintableResults, pClient, strQueryGroup, pParams);
}

KcDbQueryJov* KcDbMgr::CreateDbQueryJov(const KcStringDLP* pSetup, const CString& strQuery,
                                        const KcStringDLP* pCleanup, bool bPrintableResults,
                                        KcDbQueryResultsClient* pClient, const CString& strQueryGroup,
                                        const KcSelectParams* pParams) {
  if (!m_bValid) return nullptr;
  return m_pPool->CreateDbQueryJov(pSetup, strQuery, pCleanup, bPrintableResults, pClient, strQueryGroup, pParams);
}

bool KcDbMgr::GetSPResultsetColumns(const CString& strProcedure, CStringList* pColumns) {
  return m_pPool->GetSPResultsetColumns(strProcedure, pColumns);
}

// Other threads get null, which keeps the main connection to the application thread. Callers must
// be ready for null there, and also before an open.
KcDbConn* KcDbMgr::GetMainConnection() const { return OnApplicationThread() ? m_pMainConn : nullptr; }

KeDBMSType KcDbMgr::GetDBMSType() const {
  // An unopened main connection knows no DBMS: the pool's first thread does.
  if (m_pMainConn != nullptr && m_pMainConn->IsOpen()) return m_pMainConn->GetDBMSType();
  return m_pPool->GetDbmsType();
}

// These are the two types GetDatabaseNamesODBC has a select for; a type added here needs a branch
// there as well.
bool KcDbMgr::SupportsDBList() const {
  const KeDBMSType eType = GetDBMSType();
  return eType == CALVERA || eType == MS_SQL;
}

KeDbConnType KcDbMgr::GetConnType() const { return m_pMainConn != nullptr ? m_pMainConn->GetType() : DBCONN_ODBC; }

// Fills in a name only for an ODBC main connection. For a Jov one strName keeps the value it came
// with, and the result is still true.
bool KcDbMgr::GetDatabaseName(CString& strName) const {
  KcDbConn* pMain = GetMainConnection();
  if (pMain == nullptr) return false;
  if (pMain->GetType() == DBCONN_ODBC) ::GetDatabaseName(static_cast<KcDbConnODBC*>(pMain)->GetDbConn(), strName);
  return true;
}

// Picks a catalog select for the DBMS, runs it through the pool and turns its rows into owner and
// name pairs. Fails for other DBMS types and when no select text is found.
bool KcDbMgr::GetDatabaseNamesODBC(KcDbInfoList* pList, CString* pError) {
  CString strSelect;
  const KeDBMSType eType = GetDBMSType();
  if (eType == CALVERA) {
    KcSchemaMgr schema(this);
    const KcStringDLP* pCommands = schema.GetSchemaCommands(eType, OTHERSQL, GETDATABASENAMES, SQL);
    if (pCommands == nullptr || pCommands->GetCount() != 1) return false;
    strSelect = *pCommands->GetHead();
  } else if (eType == MS_SQL) {
    strSelect = kSqlServerDatabaseList;
  } else {
    return false;
  }
  if (strSelect.IsEmpty()) return false;
  KcRowDLP rows;
  // A limit of -1 stands for no limit: FetchRows compares a count that starts at 0 with the limit
  // for equality, and the count never equals -1.
  if (!ExecSelectODBC(strSelect, &rows, -1, pError)) return false;
  for (POSITION position = rows.GetHeadPosition(); position != nullptr;) {
    const KcRow* pRow = rows.GetNext(position);
    CString strOwner, strName;
    // A row with either value unreadable is left out, and the rest of the list is still built.
    if (!pRow->GetColumnValue(0, strOwner) || !pRow->GetColumnValue(1, strName)) continue;
    pList->AddTail(new KcDbInfo(strOwner.Trim(), strName.Trim()));
  }
  return true;
}

// Gets a query ID from the Jov database, prepares the query and reads its field names by position.
// Names are stored from index 0 with SetAtGrow, so they overwrite existing entries in the array,
// and entries beyond the last column remain.
bool KcDbMgr::GetJovQueryColumnNames(const CString& strQuery, CStringArray& astrColumns) {
  if (m_pMainConn == nullptr) return true;
  // An unopened main connection (a pool-only open) has no login to ask with.
  KcJovDatabase* pDatabase =
      m_pMainConn->GetType() == DBCONN_JOV ? static_cast<KcDbConnJov*>(m_pMainConn)->GetDbConn() : nullptr;
  if (pDatabase == nullptr) return false;
  // Negative values mean failure: -2 is set here for an exception, and other negative IDs mean
  // that no ID was obtained.
  LONG nQueryId = -1;
  try {
    nQueryId = pDatabase->GetJovQueryID(strQuery);
  } catch (CException* pException) {
    pException->Delete();
    nQueryId = -2;
  } catch (...) {
    nQueryId = -2;
  }
  if (nQueryId == -2) {
    ::OutputDebugString("Caught exception executing Jov api code.\r\n");
    astrColumns.SetAtGrow(0, "Err1");
    return false;
  }
  if (nQueryId < 0) {
    ::OutputDebugString("didn't get a query ID.\r\n");
    return false;
  }
  // A failed prepare is folded into a count of 0, so it leaves through the same test as a query
  // without columns.
  const LONG nCount = pDatabase->PrepareQuery(nQueryId) ? pDatabase->GetColumnCount(nQueryId, strQuery) : 0;
  if (nCount < 1) return false;
  for (LONG i = 0; i < nCount; ++i) {
    short nError = 0;
    astrColumns.SetAtGrow(i, pDatabase->GetJovFieldName(nQueryId, static_cast<short>(i), nError));
  }
  pDatabase->CommitJov();
  return true;
}

// Walks the ODBC data sources, asking for the first and then the next until the driver manager
// reports no more. Reaching the end is success, even with an empty list; an error returns false
// but leaves the names found so far in the list.
bool KcDbMgr::GetAvailableDsnList(KcStringDLP* pList) {
  korvane::odbc::Environment environment;
  if (!environment.Valid()) return false;
  korvane::odbc::Fetch direction = korvane::odbc::Fetch::First;
  for (;;) {
    std::string name;
    std::string description;
    short nCode = 0;
    // A still-executing code means the call has not finished, so it is repeated with the same
    // direction; moving on to Next here could skip an entry.
    do {
      nCode = environment.DataSources(direction, name, 256, description, 256);
    } while (nCode == korvane::odbc::kStillExecuting);
    if (nCode == korvane::odbc::kNoData) return true;
    if (!korvane::odbc::Succeeded(nCode)) return false;
    // The list receives a newly allocated string, and nothing here frees it afterwards.
    pList->Append(new CString(name.c_str()));
    direction = korvane::odbc::Fetch::Next;
  }
}

void KcDbMgr::SetConnectionDeathCallback(KcConnectionDeathCallback pfnCallback, void* pUserData) {
  m_pPool->SetConnectionDeathCallback(pfnCallback, pUserData);
}
