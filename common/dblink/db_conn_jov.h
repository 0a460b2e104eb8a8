// The connection to a data source of the Jov host query product: a KcDbConn
// whose database object is a KcJovDatabase (one automation server
// connection). Its open logs in with the descriptor's stored login and/or
// the login dialog, retrying through the dialog after a failure the server
// explains, at most five attempts in all; an open on a pool thread never
// shows a dialog or a message box. Statement blocks split as the ODBC
// connection's do, after turning line breaks into blanks; the database never
// opens its ODBC side, so such statements fail with a database error and
// queries run through the server (KcJovRowset).
#pragma once

#include "common/dblink/db_conn.h"

class KcJovDatabase;
class KcDbConnOpenOptionsJov;

class KcDbConnJov : public KcDbConn {
 public:
  // The DBMS type a Jov connection keeps: outside the DBMS type codes.
  static constexpr KeDBMSType kJovDBMSType = static_cast<KeDBMSType>(10);

  KcDbConnJov();

  bool Close(CString* pError = nullptr) override;
  // Starts a Jov connect thread over the database (it does no connect work).
  bool ConnectToDatabase(const CString& strDataSource, DWORD dwTimeout, HWND hWndParent) override;
  bool ExecStatement(const CString& strStatement, CString* pError = nullptr) override;
  // The options must be Jov options; the flag is not used.
  bool Open(KcDbConnOpenOptions* pOptions, bool bServer) override;
  // Jov connections have no transactions of their own.
  bool SetTransaction(KeTransactionState) override { return false; }
  bool SetupDBMSTypeInfo() override;
  bool SupportsTransactions(CString* = nullptr) override { return false; }
  KeDbConnType GetType() const override { return DBCONN_JOV; }
  CString GetConnectErrorMessage() const override { return m_strConnectError; }
  void SetConnectErrorMessage(const CString& strText) { m_strConnectError = strText; }

  // The database while the connection is open, else null.
  KcJovDatabase* GetDbConn() const { return m_bOpen ? m_pDatabase : nullptr; }
  // Forgets the database object without deleting it; the caller owns it.
  void FreeOwnershipOfCDatabase() { m_pDatabase = nullptr; }

  // Name "Jov" and version "8.0" for a database; false for none. The type
  // and the flag are left as they are.
  static bool GetDBMSTypeInfo(KcJovDatabase* pDatabase, CString& strName, CString& strVersion, KeDBMSType& eType,
                              bool* pbIUS = nullptr);

 protected:
  ~KcDbConnJov() override;
  KcCancelConnectThread* NewCancelConnectThread(KcConnectThread* pThread) override;

 private:
  friend class KcDbConnOpenJov;

  KcJovDatabase* m_pDatabase;
  CString m_strConnectError;
};
