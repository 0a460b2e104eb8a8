// The reader of one query's rows through a Jov database: the columns'
// names and types into a KcRowInfo, and each row's values into a KcRow.
// The query runs as a numbered server query; Open fetches the first row,
// MoveNext the following ones, and the values of the current row are read
// column by column. After the last row the server query is committed.
//
// Every column is described as a character column (SQL type 1): the
// server's type texts carry no "SQL_" prefix, so ParseRawColumnTypes gives
// its default for each of them, and the row values keep the types the
// server sends (numbers as numbers, texts and dates as text).
#pragma once

#include "common/dblink/dbms_type.h"
#include "datapak/db_variant.h"
#include "platform/afx/afx.h"
#include "platform/afx/lists.h"

class KcColumnValue;
class KcDbConnInfoJov;
class KcJovDatabase;
class KcRow;
class KcRowInfo;

// One column of a Jov rowset.
class KcJovColumnInfo : public CObject {
 public:
  KcJovColumnInfo() = default;
  ~KcJovColumnInfo() override = default;

  CString name = "none";
  short sqlType = 0;
  LONG reserved = 0;
  short reservedShort = 0;
  short nullable = 0;  // 1 when the column takes nulls
};

class KcJovRowset {
 public:
  explicit KcJovRowset(KcJovDatabase* pDatabase) : db(pDatabase) {}
  virtual ~KcJovRowset();
  KcJovRowset(const KcJovRowset&) = delete;
  KcJovRowset& operator=(const KcJovRowset&) = delete;

  virtual void CheckJovError() {}
  virtual KeDBMSType GetDBMSType() const = 0;
  // The class library's field type of an ODBC SQL type.
  virtual short GetDefaultFieldType(short nSQLType);
  // Reads column nIndex (from 0) of the current row; nFieldType 0 asks for
  // the column's default. A value that cannot be read is null.
  virtual void GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull = nullptr) = 0;
  virtual bool GetNormalValue(short nIndex, CDBVariant& varValue, KcColumnValue* pValue, short nFieldType);
  virtual bool InitRow(KcRow* pRow, CString* pError = nullptr) = 0;
  virtual bool InitRowInfo(KcRowInfo* pRowInfo, CString* pError = nullptr);
  // Runs the query and fetches its first row: nonzero on success, 0 when the
  // server gives no columns. The open type and options are not used.
  virtual BOOL Open(UINT nOpenType, LPCTSTR lpszSQL, DWORD dwOptions);
  virtual void CustomPrepareAndExecute() {}
  virtual void AllocAndCacheFieldInfo();

  // Fetches the next row; after the last, IsEOF and the query is committed.
  // A fetch the server fails raises a database exception with its error.
  void MoveNext();

  bool IsEOF() const { return eof; }
  void SetEOF(bool bEOF) { eof = bEOF; }
  LONG GetFieldCount() const { return fieldCount; }
  void SetFieldCount(LONG nCount) { fieldCount = nCount; }
  LONG GetQueryID() const { return queryId; }
  void SetQueryID(LONG nId) { queryId = nId; }
  CObList* GetColList() const { return colList; }
  bool AllowLocalFormatting() const { return allowLocalFormatting; }
  void AllowLocalFormatting(bool bAllow) { allowLocalFormatting = bAllow; }
  BOOL IsOpen() const { return TRUE; }
  BOOL Close() { return TRUE; }

  // The SQL type of a type text: the ODBC names map to their numbers
  // ("SQL_VARCHAR" to 1, as "SQL_CHAR"); anything else is 1.
  static short ParseRawColumnTypes(const CString& strType);

 protected:
  // The column's entry; null outside the columns.
  KcJovColumnInfo* Column(short nIndex) const;
  // A database exception carrying the server's last error text.
  [[noreturn]] void ThrowServerError(const char* lpszWhat);
  // Puts a database exception's text into the error text and deletes it.
  static void TakeError(CException* pException, CString* pError);

  bool allowLocalFormatting = false;
  bool eof = false;
  LONG queryId = -1;
  LONG fieldCount = -1;
  CObList* colList = nullptr;
  KcJovDatabase* db;
};

class KcJovGenericDBMSRowset : public KcJovRowset {
 public:
  explicit KcJovGenericDBMSRowset(KcJovDatabase* pDatabase) : KcJovRowset(pDatabase) {}
  KeDBMSType GetDBMSType() const override { return AMBRA; }
  void GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull = nullptr) override;
  bool InitRow(KcRow* pRow, CString* pError = nullptr) override;
};

// A new rowset on the database (whatever the DBMS type), its local
// formatting taken from the descriptor when one is given; none when it
// cannot be made.
KcJovRowset* CreateRowset(KeDBMSType eType, KcJovDatabase* pDatabase, const KcDbConnInfoJov* pInfo);
