// One rowset per DBMS, because drivers deliver dates, wide text, large
// objects and vendor types differently, and CreateRowset that picks one for a
// connection. SQLite, PostgreSQL and the DBMS kinds without a member of
// their own read with the generic member.
#pragma once

#include "common/dblink/odbc_rowset.h"

class KcColumnInfo;
class KcDbConnInfoODBC;

// Vendor SQL types.
constexpr SWORD kCalveraRawType1 = -100;
constexpr SWORD kCalveraRawType2 = -101;
constexpr SWORD kCalveraBlobType = -102;
constexpr SWORD kCalveraClobType = -103;
constexpr SWORD kCalveraRowType = -105;
constexpr SWORD kCalveraSetType = -107;
constexpr SWORD kCalveraMultisetType = -108;
constexpr SWORD kCalveraListType = -109;
constexpr SWORD kOracleBlobType = -400;
constexpr SWORD kOracleClobType = -401;
constexpr SWORD kOracleLongRawType = -402;
constexpr SWORD kAmbraBlobType = 1000;
constexpr SWORD kAmbraClobType = 1001;
constexpr SWORD kAmbraLargeType1 = -98;
constexpr SWORD kAmbraLargeType2 = -99;

// A new rowset for the DBMS on the database object, its local formatting
// taken from the descriptor when one is given; none when it cannot be made.
KcOdbcRowset* CreateRowset(KeDBMSType eType, CDatabase* pDatabase, const KcDbConnInfoODBC* pInfo);

class KcOdbcGenericDBMSRowset : public KcOdbcRowset {
 public:
  explicit KcOdbcGenericDBMSRowset(CDatabase* pDatabase) : KcOdbcRowset(pDatabase) {}
  KeDBMSType GetDBMSType() const override { return GENERIC; }
  bool ReadsStandardWay() const override { return true; }
  void GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull) override;
  bool InitRow(KcRow* pRow, CString* pError = nullptr) override { return StandardInitRow(pRow, pError); }
};

// Microsoft SQL Server and Sybase: wide long text arrives as a blob; types
// the class library has no C type for are read as text.
class KcOdbcMSServerRowset : public KcOdbcRowset {
 public:
  explicit KcOdbcMSServerRowset(CDatabase* pDatabase) : KcOdbcRowset(pDatabase) {}
  KeDBMSType GetDBMSType() const override { return MS_SQL; }
  void GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull) override;
  bool InitRow(KcRow* pRow, CString* pError = nullptr) override { return StandardInitRow(pRow, pError); }

 protected:
  SWORD CustomGetDefaultFieldType(SWORD nSQLType);
};

// Rookwell: dates as narrow text read wide, tiny integers as 32-bit
// integers, and a query time-out always set (60 seconds unless
// "RookwellQueryTimeout" says otherwise).
class KcOdbcRookwellRowset : public KcOdbcRowset {
 public:
  explicit KcOdbcRookwellRowset(CDatabase* pDatabase) : KcOdbcRowset(pDatabase) {}
  KeDBMSType GetDBMSType() const override { return ROOKWELL; }
  void GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull) override;
  bool InitRow(KcRow* pRow, CString* pError = nullptr) override { return StandardInitRow(pRow, pError); }

 protected:
  void ApplyQueryTimeout() override;
  SWORD CustomGetDefaultFieldType(SWORD nSQLType);
};

// Microsoft Access: yes/no values are 0 or 1, and an OLE object that wraps a
// bitmap becomes the bitmap file's bytes.
class KcOdbcAccessRowset : public KcOdbcRowset {
 public:
  explicit KcOdbcAccessRowset(CDatabase* pDatabase) : KcOdbcRowset(pDatabase) {}
  KeDBMSType GetDBMSType() const override { return MS_ACCESS; }
  void GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull) override;
  bool InitRow(KcRow* pRow, CString* pError = nullptr) override { return StandardInitRow(pRow, pError); }

  // Replaces an OLE object's bytes by the bitmap file it wraps, if it wraps one.
  static void ExtractOleBitmap(CLongBinary& value);
};

// Ambra: its large-object types are read whole as binary and copied to files;
// a text large object becomes the file's text.
class KcOdbcAmbraRowset : public KcOdbcRowset {
 public:
  explicit KcOdbcAmbraRowset(CDatabase* pDatabase) : KcOdbcRowset(pDatabase) {}
  KeDBMSType GetDBMSType() const override { return AMBRA; }
  void GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull) override;
  bool InitRow(KcRow* pRow, CString* pError = nullptr) override;
  KcRow* GetRow() const { return m_pRow; }
  void SetRow(KcRow* pRow) { m_pRow = pRow; }

 private:
  KcRow* m_pRow = nullptr;
};

// Oracle: numbers other than decimals as text, LONG columns over 4000 as
// large objects read in chunks of 8192 bytes.
class KcOdbcOracleRowset : public KcOdbcRowset {
 public:
  explicit KcOdbcOracleRowset(CDatabase* pDatabase) : KcOdbcRowset(pDatabase) {}
  KeDBMSType GetDBMSType() const override { return ORACLE; }
  void GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull) override;
  bool InitRow(KcRow* pRow, CString* pError = nullptr) override;
  void* GetDataBuffer(CDBVariant& varValue, SWORD nCType, SWORD nReadType, SQLULEN nPrecision,
                      SQLLEN& nLength) override;
  // The type of the last large-object column read.
  SWORD GetLOBType() const { return m_nLOBType; }
  // Reads a large-object column in chunks of its precision into value;
  // false, with the driver's message in pError, when the read fails. An
  // empty object reads as null.
  bool GetBinaryData(short nIndex, CLongBinary& value, BOOL* pbIsNull, CString* pError);

 private:
  SWORD m_nLOBType = 0;
};

// The 4-byte handle the Calvera server gives a row value.
struct KcCalveraRowHandle {
  unsigned char bytes[4] = {};
};

// Calvera: vendor types read as text, raw values kept as bytes, large
// objects copied through the server's procedures, row and collection
// columns refused by the row filling. A row value is read on its own with
// GetRowtypeFieldValue, through the server's row procedures.
class KcOdbcCalveraRowset : public KcOdbcRowset {
 public:
  explicit KcOdbcCalveraRowset(CDatabase* pDatabase) : KcOdbcRowset(pDatabase) {}
  KeDBMSType GetDBMSType() const override { return CALVERA; }
  void GetFieldValue(short nIndex, CDBVariant& varValue, short nFieldType, BOOL* pbIsNull) override;
  using KcOdbcRowset::InitRowInfo;
  bool InitRow(KcRow* pRow, CString* pError = nullptr) override;
  SWORD GetDefaultFieldType(SWORD nSQLType) override;

  // Fills pRow with the fields of the row value in column nIndex of the
  // current row, its layout described first when it has none. Out of memory
  // when the value cannot be described or read; database error 1026 for a
  // column outside the result.
  virtual void GetRowtypeFieldValue(short nIndex, KcRow* pRow);
  // Fills the row's values with the fields of the row value; false, with
  // the reason, when a field cannot be read (binary and collection fields
  // cannot).
  virtual bool InitRow(KcRow* pRow, const KcCalveraRowHandle& handle, CString* pError = nullptr);
  // The fields of the row value: names, SQL types and sizes; false with the
  // database's message (also logged) when the server cannot describe them.
  virtual bool InitRowInfo(KcRowInfo* pRowInfo, const KcCalveraRowHandle& handle, CString* pError = nullptr);

 private:
  // A new handle for a row value, made by the server from the text "row".
  KcCalveraRowHandle CreateRowHandle(const char* lpszCall);
  void FreeRowHandle(const KcCalveraRowHandle& handle, const char* lpszCall);
  // Fetches one field of the row value into the value.
  bool FetchRowField(const KcCalveraRowHandle& handle, int nField, const KcColumnInfo& field,
                     KcColumnValue* pValue, CString* pError);
};
