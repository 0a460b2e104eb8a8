// The pool's worker connection thread for Jov data sources: it opens its own
// Jov connection (and so its own automation server connection) on its
// thread, with the descriptor's stored login when the descriptor has a
// connection string and never with a dialog, then carries out selects
// (rows through a Jov rowset, as text values), statements and callbacks
// that receive the Jov connection. Stored-procedure requests fail without a
// message. There is no connection check before a request: the server
// connection has no ODBC handle to ask.
#pragma once

#include "common/dblink/db_conn_jov.h"
#include "common/dblink/db_conn_pool.h"

class KcJovRowset;

class KcDbConnThreadJov : public KcDbConnThread {
 public:
  KcDbConnThreadJov(const KcDbConnInfoJov* pInfo, KcDbConnPoolMgr* pPool);
  ~KcDbConnThreadJov() override;

  bool SetupThreadProc() override;
  bool ProcessRequest(KcDbRequest* pRequest) override;
  bool ProcessSelect(KcDbQuery* pQuery);
  bool ProcessExecute(KcDbExecute* pRequest, CString& strResult);

 private:
  KcDbConnJov* Conn() const { return static_cast<KcDbConnJov*>(m_pConn); }
};
