// The database connection of one pool connection thread and the rowsets it
// hands out. A connection wraps one database object of the database library
// (ODBC or Jov) and keeps one message: the last error, or after a statement
// the statement's result text. Both classes are used only by the thread that
// made them (apartment objects: no free-threaded marshaler); the rowset's
// reference count is plain.
//
// Every statement is given the server's "Query Time Limit" as its ODBC query
// time-out, and the statement running on a connection can be cancelled at
// the driver from another thread (CancelStatement). Values bound to the "?"
// markers of the next statement or rowset are given with SetBoundParams;
// none is ever written into the statement's text (a Jov connection, which
// cannot bind them, refuses such a statement).
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "common/dblink/dbms_type.h"
#include "common/dblink/odbc_database.h"
#include "korserver/com_object.h"
#include "korserver/data_source_model.h"
#include "korserver/korserver_interfaces.h"
#include "platform/afx/afx.h"

class KcJovDatabase;
class KcJovRowset;
class KcOdbcRowset;
class KcRow;
class KcRowset;

// The ODBC database object of a server connection: it remembers the
// statement handle that runs now, so another thread can cancel it.
class KcServerOdbcDatabase : public KcOdbcDatabase {
 public:
  void OnSetOptions(HSTMT hstmt) override;
  // Forgets the running statement (its work is over).
  void StatementDone();
  // SQLCancel on the running statement; false when none runs.
  bool CancelRunningStatement();

 private:
  std::mutex m_statementLock;
  HSTMT m_hRunning = nullptr;
};

// The server's time limit of one statement in seconds ("Query Time Limit",
// a REG_DWORD; 300 when missing, 0 for none).
DWORD QueryTimeLimitSeconds();

// Whether a database error means that the connection is gone: SQL_INVALID_HANDLE,
// or SQL_ERROR with "network" in its text (any case) or an SQLSTATE of class 08.
bool IsConnectionLostError(RETCODE nCode, const CString& strError, const CString& strState);

// The connect string of a data source: the stored one of "ConnectionStrings"
// with the user and password put in, else "DSN=name;UID=user;PWD=password;"
// with user and password brace-quoted when they hold ; { } or edge blanks.
CString MakeServerConnectString(const CString& strDSN, const CString& strUser, const CString& strPassword);

// Whether a failed connect was the database refusing the user: the driver's
// "State:<state>,Native:..." records hold an SQLSTATE of class 28 (invalid
// authorization), or the text holds a PostgreSQL server's refusal (English
// messages: "authentication failed", "no pg_hba.conf entry", "no password
// supplied", "is not permitted to log in", role "..." does not exist).
bool IsLoginRefusal(const CString& strState, const CString& strError);

class KcDbConnection final : public korserver::KcComObject<IKorDbConnection, IID_IKorDbConnection, false> {
 public:
  // The object map's creation function; an outer unknown may hold the
  // object (only IUnknown is then answered, the inner unknown).
  static HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv);
  // A new connection with one reference; null when memory runs out.
  static KcDbConnection* Create();
  // The server's own connection behind an interface, or null.
  static KcDbConnection* FromInterface(IConnection* pConnection) { return dynamic_cast<KcDbConnection*>(pConnection); }

  // connType 0 (ODBC) or 1 (Jov); any other is E_INVALIDARG.
  HRESULT Open(LPCWSTR dsn, LPCWSTR userName, LPCWSTR password, unsigned long connType, unsigned long options,
               long supportsDirtyReads) override;
  HRESULT Close() override;
  HRESULT GetLastError(BSTR* lastError) override;
  HRESULT BeginStatementBlock(unsigned long flags) override;
  HRESULT EndStatementBlock(long commit) override;
  HRESULT ExecuteStatement(LPCWSTR statement) override;
  HRESULT OpenRowset(LPCWSTR query, unsigned long options, IRowset** rowset) override;
  HRESULT CloseRowset(IRowset* rowset) override;
  HRESULT IsConnected(long* connected) override;

  // The values for the markers of the next ExecuteStatement or OpenRowset
  // only; they are forgotten once it has run.
  void SetBoundParams(const std::vector<KcBoundParam>& params);
  // Cancels the statement running on this connection at the driver; safe to
  // call from any thread. False when none runs.
  bool CancelStatement();

  const CString& GetDBMSName() const { return m_strDBMSName; }
  const CString& GetDBMSVersion() const { return m_strDBMSVersion; }
  KeDBMSType GetDBMSType() const { return m_eDBMSType; }
  bool InStatementBlock() const { return m_bInStatementBlock; }
  bool DirtyReadIsolationSet() const { return m_bDirtyReadSet; }
  const CString& GetMessage() const { return m_strMessage; }
  // Whether the last Open failed because the database refused the user:
  // IsLoginRefusal of the driver's error, or any failed Jov log-in (its
  // server names no state). A database that cannot be reached is no refusal.
  bool LoginRefused() const { return m_bLoginRefused; }

 protected:
  void* FindInterface(REFIID riid) override {
    return IsEqualIID(riid, IID_IConnection) ? static_cast<IConnection*>(this) : nullptr;
  }

 private:
  friend class korserver::KcComObject<IKorDbConnection, IID_IKorDbConnection, false>;
  KcDbConnection();
  ~KcDbConnection() override;
  HRESULT OpenOdbc(const CString& strUser, const CString& strPassword, unsigned long options,
                   long supportsDirtyReads);
  bool SetIsolation(intptr_t nLevel);
  HRESULT RunStatement(const CString& strStatement);
  // True, with the message set, on a Jov connection, which cannot bind
  // values: a statement with values is then not sent.
  bool RefusesBoundValues();
  // The connection-lost message (string 211), logged; not connected.
  void LoseConnection(const CString& strError);
  void CloseAllRowsets();

  KcOdbcDatabase* m_pDatabase = nullptr;  // a KcServerOdbcDatabase or a KcJovDatabase
  unsigned long m_nConnType = 0;
  bool m_bConnected = false;
  bool m_bLoginRefused = false;
  CString m_strDSN;
  CString m_strMessage;
  bool m_bInStatementBlock = false;
  bool m_bDirtyReadSet = false;
  CString m_strDBMSName;
  CString m_strDBMSVersion;
  KeDBMSType m_eDBMSType = GENERIC;
  std::vector<KcRowset*> m_rowsets;
  KcSqlParams m_params;
  bool m_bHasParams = false;
};

class KcRowset final : public IRowset {
 public:
  static KcRowset* Create(KcOdbcDatabase* pDatabase, KeDBMSType eDBMSType);
  static KcRowset* FromInterface(IRowset* pRowset);

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return ++m_nRefs; }
  ULONG Release() override;

  HRESULT Open(LPCWSTR query, unsigned long options) override;
  HRESULT Close() override;
  HRESULT GetLastError(BSTR* lastError) override;
  HRESULT IsEOF(long* eof) override;
  HRESULT MoveNext() override;

  // Builds the current row, sharing the first row's layout; one reference
  // for the caller.
  HRESULT GetCurrentRow(KcRow** ppRow);
  void AllowLocalFormatting(bool bAllow) { m_bAllowLocalFormatting = bAllow; }

  bool ConnectionLost() const { return m_bConnectionLost; }
  const CString& GetMessage() const { return m_strMessage; }
  void ClearDatabase() { m_pDatabase = nullptr; }

 private:
  KcRowset(KcOdbcDatabase* pDatabase, KeDBMSType eDBMSType);
  ~KcRowset();
  // Records a database error: the message under its string, logged, and the
  // lost-connection test.
  void RecordError(UINT nMessage, RETCODE nCode, const CString& strError, const CString& strState);
  void DeleteUnderlying();

  ULONG m_nRefs = 1;
  KcOdbcDatabase* m_pDatabase;
  CString m_strMessage;
  KcOdbcRowset* m_pOdbcRowset = nullptr;
  KcJovRowset* m_pJovRowset = nullptr;
  KcRow* m_pFirstRow = nullptr;
  KeDBMSType m_eDBMSType;
  bool m_bConnectionLost = false;
  bool m_bJov = false;
  bool m_bAllowLocalFormatting = false;
};
