// The class library's database object: one ODBC connection of the process's
// shared environment, its connect string (the driver's completed one once
// connected) and the options that statements on it get.
#pragma once

#include "platform/afx/afx.h"
#include "platform/odbc/db_exception.h"
#include "platform/odbc/sql_types.h"

class CDatabase : public CObject {
 public:
  enum DbOpenOptions : DWORD {
    openExclusive = 0x01,
    openReadOnly = 0x02,
    useCursorLib = 0x04,
    noOdbcDialog = 0x08,
    forceOdbcDialog = 0x10,
  };

  CDatabase() = default;
  ~CDatabase() override;
  CDatabase(const CDatabase&) = delete;
  CDatabase& operator=(const CDatabase&) = delete;

  BOOL IsOpen() const { return m_hdbc != nullptr; }
  const CString& GetConnect() const { return m_strConnect; }
  BOOL CanUpdate() const { return m_bUpdatable; }
  // The character the driver quotes identifiers with (' ' when it has none).
  char GetIdentifierQuoteChar() const { return m_chIDQuote; }
  // How the driver stores unquoted identifiers: SQL_IC_UPPER, SQL_IC_LOWER,
  // SQL_IC_SENSITIVE or SQL_IC_MIXED; 0 when it did not say.
  unsigned short GetIdentifierCase() const { return m_nIdentifierCase; }
  // Whether the driver offers locking concurrency for its cursors.
  BOOL SupportsLocking() const { return m_bSupportsLocking; }
  // Statement time-out in seconds, set on each statement when not 0.
  void SetQueryTimeout(DWORD dwSeconds) { m_dwQueryTimeout = dwSeconds; }
  // Login time-out in seconds, given to the connection before it connects
  // when not 0.
  void SetLoginTimeout(DWORD dwSeconds) { m_dwLoginTimeout = dwSeconds; }

  // Disconnects and frees the connection.
  virtual void Close();

  // Transactions: whether the driver supports them (SQL_TXN_CAPABLE is not
  // SQL_TC_NONE); BeginTrans switches auto-commit off until CommitTrans or
  // Rollback ends the transaction and switches it on again. FALSE when the
  // database is not open or the driver refuses.
  BOOL CanTransact();
  BOOL BeginTrans();
  BOOL CommitTrans();
  BOOL Rollback();
  // TRUE for SQL_SUCCESS, SQL_SUCCESS_WITH_INFO and SQL_NO_DATA.
  virtual BOOL Check(RETCODE nRetCode) const;
  // Options of each new statement: the query time-out when one is set.
  virtual void OnSetOptions(HSTMT hstmt);
  // Binds the parameters of a statement; the database object has none.
  virtual void BindParameters(HSTMT hstmt);
  // Raises a database exception for the code on this connection and the statement.
  virtual void ThrowDBException(RETCODE nRetCode, HSTMT hstmt = nullptr);

  HDBC m_hdbc = nullptr;
  CString m_strConnect;
  BOOL m_bUpdatable = FALSE;

 protected:
  // Allocates the connection handle of the shared environment, with the
  // cursor library for useCursorLib; raises a database exception on failure.
  void AllocConnect(DWORD dwOptions);
  // Checks that the connection answers (its DBMS name can be read).
  void VerifyConnect();
  // Caches what statements need to know of the driver.
  void GetConnectInfo();
  // Disconnects when connected and frees the connection handle.
  void Free();

 private:
  DWORD m_dwQueryTimeout = 0;
  DWORD m_dwLoginTimeout = 0;
  char m_chIDQuote = '"';
  unsigned short m_nIdentifierCase = 0;
  BOOL m_bSupportsLocking = FALSE;
  bool m_bConnected = false;

 public:
  // Marks the connection as connected (after a driver connect), so that Free
  // disconnects it.
  void SetConnected(bool bConnected) { m_bConnected = bConnected; }
};
