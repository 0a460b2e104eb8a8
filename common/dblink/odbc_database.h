// The database object of an ODBC connection: the class library's database
// whose connect makes a trusted connection to a Microsoft SQL Server data
// source under the account that the connect string names, and whose
// statement execution answers the first value of the result as text.
//
// A trusted connection runs both ends of an authentication inside the
// process over the security support provider ("security.dll", common/sspi)
// and connects while impersonating the authenticated account. Without a
// provider it never connects as the process: the connect fails with
// "Trusted logins are not available on this system".
#pragma once

#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "platform/odbc/database.h"

// The statement result text: a kind digit (0 integer, 1 number, 2 date and
// time, 3 text), this separator, and the first value, at most 49 characters.
inline constexpr const char* kStatementResultSeparator = "[*#*]";

// The values bound to the "?" markers of one statement, in order: texts
// (bound as UTF-16), nulls, integers, reals and files, whose bytes are
// streamed as long binary data at execution, so no file name reaches the
// server.
class KcSqlParams {
 public:
  enum class Kind { Text, Null, Integer, File, Real };
  struct Value {
    Kind kind = Kind::Null;
    CString text;  // the text, or the file's name
    int32_t number = 0;
    double real = 0;
    std::u16string wide;
    SQLLEN indicator = 0;
  };

  void AddText(const CString& strText);
  void AddNull();
  void AddInteger(int32_t nValue);
  void AddReal(double dValue);
  void AddFile(const CString& strFileName);
  // Moves the last value to the place nIndex; the values from there on move
  // one place back.
  void MoveLastTo(int nIndex);
  int GetCount() const { return static_cast<int>(m_values.size()); }
  bool IsEmpty() const { return m_values.empty(); }
  const Value& GetAt(int nIndex) const { return m_values[static_cast<size_t>(nIndex)]; }
  // Value nIndex as a reader would see it: 'text' quoted, NULL, a number or
  // file(name).
  CString Describe(int nIndex) const;
  // The same kinds and values in the same order.
  bool operator==(const KcSqlParams& other) const;

 private:
  friend class KcOdbcDatabase;
  std::vector<Value> m_values;
};

// The values bound to the markers of a select's statements: one set per
// setup statement, the select's own, one set per cleanup statement. A
// statement whose set is missing or empty binds nothing.
struct KcSelectParams {
  std::vector<KcSqlParams> setup;
  KcSqlParams select;
  std::vector<KcSqlParams> cleanup;

  // No statement binds a value.
  bool IsEmpty() const;
  // Every statement binds the same values (a missing set equals an empty one).
  bool operator==(const KcSelectParams& other) const;
  // The set of statement nIndex of the list, or null.
  static KcSqlParams* At(std::vector<KcSqlParams>& sets, int nIndex);
};

class KcOdbcDatabase : public CDatabase {
 public:
  KcOdbcDatabase() = default;

  // The values bound to the markers of the statements and selects run from
  // now on (none: null); the caller keeps them alive meanwhile.
  void SetParams(KcSqlParams* pParams) { m_pParams = pParams; }
  // Whether values are bound to the statements run now.
  bool BindsParams() const { return m_pParams != nullptr && !m_pParams->IsEmpty(); }
  void BindParameters(HSTMT hstmt) override;
  // Sends the data of the file values the statement asks for (after a
  // SQL_NEED_DATA answer); the statement's final return code.
  RETCODE SendDataAtExecution(HSTMT hstmt);

  // Stores the connect string, allocates the connection and connects; the
  // ODBC return code (SQL_NO_DATA when the driver's dialog was cancelled).
  // Errors are raised as database exceptions, with the connection freed.
  RETCODE CustomOpenEx(LPCTSTR lpszConnectString, DWORD dwOptions = 0, HWND hWndParent = nullptr);
  RETCODE CustomConnect(DWORD dwOptions, HWND hWndParent);
  // Whether the connect string names a system data source of the "SQL Server"
  // driver with "Trusted_Connection" set to "Yes", and the account of its UID
  // ("domain\user", else the domain ".") and PWD parts.
  bool NeedImpersonation(CString& strDomain, CString& strUser, CString& strPassword) const;
  // Runs the statement and puts the statement result text of its first
  // value into strResult (untouched for a statement without result
  // columns; emptied for a first column that is not a number, date or text).
  // On a SQLite data source with StepAPI on, a statement that begins with
  // WITH and gives no rows runs on a connection without the option.
  void ExecuteSQL(LPCTSTR lpszSQL, CString& strResult);

 private:
  // Connects with the account of a trusted login; SQL_ERROR, with the reason
  // in strError, when the login cannot be made.
  RETCODE TrustedConnect(const CString& strDomain, const CString& strUser, const CString& strPassword,
                         unsigned short nCompletion, CString& strCompleted, CString& strError);
  RETCODE DriverConnect(unsigned short nCompletion, CString& strCompleted);
  // Runs a statement on a connection of its own like this one but without
  // the SQLite driver's StepAPI, which would skip it; refused inside a
  // transaction, which that connection could not join.
  void ExecuteWithoutSteps(LPCTSTR lpszSQL, CString& strResult);

  KcSqlParams* m_pParams = nullptr;
};

// The login facts of an open connection: user, data source and password from
// the connect string, database and server from the driver (each kept as it
// was when the driver does not answer).
void RecoverLoginParameters(HDBC hdbc, const CString& strConnect, CString& strDatabase, CString& strUser,
                            CString& strServer, CString& strDSN, CString& strPassword);
// The database name the driver reports; left as it was when it does not.
void GetDatabaseName(CDatabase* pDatabase, CString& strName);
