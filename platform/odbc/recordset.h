// The class library's recordset, as far as the system's rowsets build on it:
// a statement on a database object, the result's column descriptions, the
// forward move through the rows and the reading of one column of the current
// row. How a recordset opens is its subclass's (Open is pure).
#pragma once

#include <vector>

#include "platform/afx/afx.h"
#include "platform/odbc/database.h"
#include "platform/odbc/long_binary.h"
#include "platform/odbc/sql_types.h"

struct CODBCFieldInfo {
  CString m_strName;
  SWORD m_nSQLType = 0;
  SQLULEN m_nPrecision = 0;
  SWORD m_nScale = 0;
  SWORD m_nNullability = 0;
};

class CRecordset : public CObject {
 public:
  enum OpenType : UINT { dynaset = 0, snapshot = 1, forwardOnly = 2, dynamic = 3 };
  enum OpenOptions : DWORD {
    none = 0,
    readOnly = 0x0004,
    appendOnly = 0x0008,
    executeDirect = 0x2000,
  };

  explicit CRecordset(CDatabase* pDatabase);
  ~CRecordset() override;
  CRecordset(const CRecordset&) = delete;
  CRecordset& operator=(const CRecordset&) = delete;

  virtual BOOL Open(UINT nOpenType, LPCTSTR lpszSQL, DWORD dwOptions) = 0;
  // Frees the statement and the column descriptions.
  virtual void Close();

  BOOL IsOpen() const { return m_bOpen; }
  BOOL IsEOF() const { return m_bEOF; }
  BOOL IsBOF() const { return m_bBOF; }
  // Fetches the next row; past the last one the recordset is at its end.
  void MoveNext();
  short GetODBCFieldCount() const { return m_nResultCols; }
  const CODBCFieldInfo& GetODBCFieldInfo(short nIndex) const;
  BOOL CanUpdate() const { return m_bUpdatable; }

  // SQLGetData of one column of the current row; the indicator. Raises a
  // database exception on an error and on SQL_NO_DATA.
  static SQLLEN GetData(CDatabase* pdb, HSTMT hstmt, short nFieldIndex, short nFieldType, LPVOID pvData,
                        SQLLEN nLen, short nSQLType);
  // Completes a long binary value whose first read learned its size (the
  // indicator): grows the block to that size and reads the rest behind the
  // bytes read. Out of memory leaves the old block.
  static void GetLongBinaryDataAndCleanup(CDatabase* pdb, HSTMT hstmt, short nFieldIndex, SQLLEN nActualSize,
                                          CLongBinary& value, SQLLEN nBufferLength, short nSQLType);
  // Characters a text of the SQL type and precision needs, without the terminator.
  static SQLULEN GetTextLen(short nSQLType, SQLULEN nPrecision);

  CDatabase* m_pDatabase;
  HSTMT m_hstmt = nullptr;
  UINT m_nOpenType = forwardOnly;
  CString m_strSQL;
  DWORD m_dwOptions = none;
  short m_nResultCols = 0;
  std::vector<CODBCFieldInfo> m_rgODBCFieldInfos;
  BOOL m_bEOF = TRUE;
  BOOL m_bBOF = TRUE;
  BOOL m_bUpdatable = FALSE;
  BOOL m_bAppendable = FALSE;
  intptr_t m_dwConcurrency = SQL_CONCUR_READ_ONLY;

 protected:
  // Allocates the statement on the database's connection; FALSE when none
  // can be had.
  BOOL AllocHstmt();
  // Statement options: the database's, then a forward-only, read-only cursor.
  virtual void OnSetOptions(HSTMT hstmt);
  // Fetches the first row.
  void MoveFirst();
  // The driver call behind each move: SQLFetch. A recordset that fetches
  // blocks of rows answers from its block.
  virtual RETCODE FetchNextRow();

  BOOL m_bOpen = FALSE;

 private:
  void FetchRow();
};
