// The pool's worker connection thread for ODBC data sources: it opens its
// own connection without any dialog (with the connection string of the
// main open when there is one) and carries out selects (setup statements,
// the select with its row limit delivered to the results client, cleanup
// statements, the closing of a statement block left open), statements,
// callbacks and stored-procedure column listings (the call prepared and its
// result described, never run). Values bound to a request's statements go
// to the connection's database object for the time they run. Before each request it
// asks the driver whether the connection is dead and sets the isolation
// level the descriptor asks for.
#pragma once

#include "common/dblink/db_conn_pool.h"
#include "platform/odbc/db_exception.h"

class KcOdbcRowset;

class KcDbConnThreadODBC : public KcDbConnThread {
 public:
  KcDbConnThreadODBC(const KcDbConnInfoODBC* pInfo, KcDbConnPoolMgr* pPool);
  ~KcDbConnThreadODBC() override;

  bool SetupThreadProc() override;
  bool ProcessRequest(KcDbRequest* pRequest) override;
  bool ProcessSelect(KcDbQuery* pQuery);
  bool ProcessExecute(KcDbExecute* pRequest, CString& strResult);
  bool ProcessStoredProcedure(KcDbQuerySPColumns* pRequest);
  bool BindValues(KcSqlParams* pParams) override;

  // The call text of a procedure: "{Call " in front unless the text names
  // CALL or holds "{", "{" in front of a leading CALL, and "}" behind
  // unless it holds one.
  static CString MakeProcedureCall(const CString& strProcedure);

 private:
  // False (with the connection marked lost) when the driver reports the
  // connection dead; sets the isolation level.
  bool CheckConnection();
  // Whether the driver reports the connection dead, with its message.
  bool ConnectionDead(CString& strMessage);
  KcDbConnODBC* Conn() const { return static_cast<KcDbConnODBC*>(m_pConn); }
  // The rowset of the connection's DBMS; null (with the memory error) when
  // it cannot be made.
  KcOdbcRowset* NewRowset();
};
