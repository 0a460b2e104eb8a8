// The class library's database exception. Built from a return code and the
// diagnostics of a connection and statement: m_strError holds each
// diagnostic's message without its "[vendor][component]" origin, a line each;
// m_strStateNativeOrigin holds "State:<state>,Native:<number>,Origin:<origin>"
// a line each, with ODBC 3 states under their ODBC 2 names (HYC00 is S1C00),
// the names the system looks for.
#pragma once

#include "platform/afx/exceptions.h"
#include "platform/odbc/sql_types.h"

class CDatabase;

// Error codes of the class library's own (not the driver's).
constexpr RETCODE AFX_SQL_ERROR_COLUMN_OUT_OF_RANGE = 1026;

class CDBException : public CException {
  DECLARE_DYNAMIC(CDBException)
 public:
  explicit CDBException(RETCODE nRetCode = SQL_SUCCESS) : m_nRetCode(nRetCode) {}

  // Reads the diagnostics of the database's connection and the statement.
  void BuildErrorString(CDatabase* pdb, HSTMT hstmt);
  // The error text, then the state text.
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

  RETCODE m_nRetCode;
  CString m_strError;
  CString m_strStateNativeOrigin;
};

// The ODBC 2 name of an ODBC 3 state ("HYC00" -> "S1C00"); other states as
// they are.
CString OdbcTwoState(const CString& state);

// Raises a database exception for the code with the diagnostics of the
// database (may be null) and the statement (may be null). A code of the
// class library's own gets its own text.
[[noreturn]] void AfxThrowDBException(RETCODE nRetCode, CDatabase* pdb, HSTMT hstmt);
