// The forward-only reader of one select over ODBC: the class library's
// recordset opened read-only on a connection's database object, knowing
// nothing of its columns in advance. It describes the result columns into a
// KcRowInfo and turns the current row into a KcRow's values: texts arrive as
// UTF-16 and become UTF-8, dates and numerics as the driver's text (rewritten
// in the user's format only in client/server mode with local formatting
// allowed), binary values as blobs in temporary files.
//
// The class is abstract: one subclass per DBMS (odbc_dbms_rowsets.h) says how
// a column is read (GetFieldValue) and how a row is filled (InitRow); the
// standard steps here are what the generic one uses and the others vary. A
// rowset that reads every column the standard way binds the columns it can
// and fetches blocks of rows (odbc_row_block.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/dblink/dbms_type.h"
#include "common/dblink/odbc_row_block.h"
#include "datapak/db_variant.h"
#include "platform/odbc/recordset.h"

class KcColumnValue;
class KcRow;
class KcRowInfo;

class KcOdbcRowset : public CRecordset {
 public:
  explicit KcOdbcRowset(CDatabase* pDatabase);
  ~KcOdbcRowset() override;

  // Opens the statement (the connection threads pass forwardOnly and
  // readOnly), sets the query time-out, executes, describes the columns,
  // binds them when the rowset reads the standard way, and moves to the
  // first row. Exceptions close the rowset and pass on.
  BOOL Open(UINT nOpenType, LPCTSTR lpszSQL, DWORD dwOptions) override;
  void Close() override;
  // Whether every column is read the standard way, so that columns can be
  // bound and rows fetched in blocks.
  virtual bool ReadsStandardWay() const { return false; }
  // Rows a fetch brings: more than one when the columns are bound in blocks.
  SQLULEN GetBlockRows() const { return m_block.GetBlockRows(); }
  // The C type a column is bound as (0 when it is read by SQLGetData alone).
  SWORD GetBoundCType(short nIndex) const { return m_block.GetBoundCType(nIndex); }

  bool AllowLocalFormatting() const { return m_bAllowLocalFormatting; }
  void AllowLocalFormatting(bool bAllow) { m_bAllowLocalFormatting = bAllow; }

  // Date, time and timestamp types (the ODBC 2 and 3 numbers), and those with a time.
  static bool IsDateType(SWORD nSQLType);
  static bool HasTime(SWORD nSQLType);

  // Raises a database exception when the database rejects the code.
  virtual void CheckOdbcError(RETCODE nRetCode, HSTMT hstmt);
  virtual KeDBMSType GetDBMSType() const = 0;
  // Reads column nIndex (from 0) of the current row; nFieldType 0 asks for
  // the default C type of the column.
  virtual void GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull) = 0;
  // Turns a read variant into the value; false, with the reason in pError,
  // when it cannot (a binary value whose file cannot be written).
  virtual bool GetNormalValue(short nIndex, CDBVariant& varValue, KcColumnValue* pValue, SWORD nSQLType,
                              CString* pError = nullptr);
  // Fills the row's values from the current row; false with the database
  // error's text on failure.
  virtual bool InitRow(KcRow* pRow, CString* pError = nullptr) = 0;
  // The column layout of the result.
  virtual bool InitRowInfo(KcRowInfo* pRowInfo, CString* pError = nullptr);
  virtual void CustomGetLongBinaryDataAndCleanup(short nIndex, SQLLEN nActualSize, CLongBinary& value,
                                                 SQLLEN nBufferLength, SWORD nSQLType);
  virtual void CustomPrepareAndExecute();
  // The C type that reads an SQL type: wide text for any type without a
  // C type of its own (0, no buffer, is left to the DBMS's members).
  virtual SWORD GetDefaultFieldType(SWORD nSQLType);
  // Makes the variant ready for a C type: its kind and buffer; the length
  // passed to the driver. Null for a C type without a buffer.
  virtual void* GetDataBuffer(CDBVariant& varValue, SWORD nCType, SWORD nReadType, SQLULEN nPrecision,
                              SQLLEN& nLength);
  virtual void AllocAndCacheFieldInfo();

 protected:
  // The standard reading of a column: the reading type and C type of the
  // column's SQL type (dates as text).
  KcFieldReading StandardReading(short nIndex, short nFieldType);
  // The next row from the block of bound rows, else SQLFetch.
  RETCODE FetchNextRow() override;
  // Number and date texts in the user's format, where that is allowed.
  void LocaliseText(const KcFieldReading& reading, CString& text) const;
  // Reads a column as the reading says, completes long text and binary data
  // and localises number and date text when that is allowed.
  void ReadColumn(short nIndex, CDBVariant& varValue, const KcFieldReading& reading, BOOL* pbIsNull);
  // The standard row filling with this rowset's GetFieldValue.
  bool StandardInitRow(KcRow* pRow, CString* pError);
  // One column of the standard filling; false with the reason when the value
  // cannot be made. Database errors are raised.
  bool StandardFillColumn(short nIndex, CDBVariant& varValue, KcColumnValue* pValue, CString* pError);
  // Fills each value of the row, in column order, with fill(column, a
  // variant to read into, the value); false when the row has not one value
  // per column or a fill fails. Class-library exceptions become a false
  // result with the database error's text.
  bool FillRow(KcRow* pRow, CString* pError,
               const std::function<bool(short, CDBVariant&, KcColumnValue*)>& fill);
  // A double that a driver gave as infinite while its text of the value is
  // a finite number (a text of 15 digits rounds past the largest double):
  // the largest finite double of its sign. A stored infinity stays.
  void KeepFinite(short nIndex, double& dValue);
  // Completes a wide text whose first read filled `units` of the buffer:
  // the rest of the column is read behind it, so nothing is cut.
  void customGetLongCharDataAndCleanup(short nIndex, SQLLEN nIndicator, CDBVariant& varValue);
  // The description of column nIndex; error 1026 outside the result.
  CODBCFieldInfo& FieldInfo(short nIndex);
  // The registry value name of the query time-out, and whether the option
  // is set without one (with the default).
  virtual void ApplyQueryTimeout();
  // Puts the message of a database or other class-library exception into the
  // error text and deletes it.
  static void TakeError(CException* pException, CString* pError);

  bool m_bAllowLocalFormatting = false;
  // The bound columns and their block of rows; the standard readings.
  KcOdbcRowBlock m_block;
  std::vector<KcFieldReading> m_readings;
  // Room for a bound text converted from UTF-16.
  std::string m_boundText;
  // The UTF-16 buffer of the text column being read, and the units of it
  // that its first read was given.
  std::u16string m_textBuffer;
  size_t m_nTextUnits = 0;
};
