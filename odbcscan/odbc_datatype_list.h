// The data types of each DBMS family, as the importer puts them into a
// workbook (KcODBCDatatypeList, filled from built-in tables), and the
// mappings between the codes drivers and system tables report and the
// workbook's physical codes, generic codes (enumDataType) and type groups
// (enumDataTypeGroup).
#pragma once

#include "common/dblink/dbms_type.h"
#include "workbook/workbook_datatype.h"

class KcODBCDatatypeList : public KcWorkbookDatatypeList {
 public:
  // Filled with the built-in table of that DBMS and version.
  KcODBCDatatypeList(KeDBMSType eType, int nVersion);
  KcODBCDatatypeList(const KcODBCDatatypeList&) = delete;
  KcODBCDatatypeList& operator=(const KcODBCDatatypeList&) = delete;
  ~KcODBCDatatypeList() override = default;

  KeDBMSType GetDBMSType() const { return m_eDBMSType; }
  void SetDBMSType(KeDBMSType eType) { m_eDBMSType = eType; }
  int GetDBMSVersion() const { return m_nVersion; }
  void SetDBMSVersion(int nVersion) { m_nVersion = nVersion; }
  // Calvera of a version above 8 (the universal server).
  bool ForCUS() const { return m_eDBMSType == CALVERA && m_nVersion > 8; }

  // Appends the table of the DBMS to the target, or to this list when null.
  void GetHardcodedDataTypes(KcWorkbookDatatypeList* pTarget);
  static void GetHardcodedDataTypesForCalvera(KcWorkbookDatatypeList* pTarget);
  static void GetHardcodedDataTypesForMSSQLServer(KcWorkbookDatatypeList* pTarget);
  static void GetHardcodedDataTypesForSybaseSQLServer(KcWorkbookDatatypeList* pTarget);
  static void GetHardcodedDataTypesForOracle(KcWorkbookDatatypeList* pTarget);
  static void GetHardcodedDataTypesForOracle8(KcWorkbookDatatypeList* pTarget);
  static void GetHardcodedDataTypesForAMBRA(KcWorkbookDatatypeList* pTarget);
  static void GetHardcodedDataTypesForRookwell(KcWorkbookDatatypeList* pTarget);
  static void GetHardcodedDataTypesForMistral(KcWorkbookDatatypeList* pTarget);
  static void GetHardcodedDataTypesForGeneric(KcWorkbookDatatypeList* pTarget);

  // The display width of a field of that physical code and length.
  static int CalculateFieldWidth(int nPhysicalCode, int nLength);
  // The physical code that stands for a generic code.
  static int GetPhysicalCode(int nGenericCode);

 private:
  KeDBMSType m_eDBMSType;
  int m_nVersion;
};

namespace korvane::odbcscan {

// An ODBC SQL type to a physical code; bCUS for a Calvera universal server.
int MapDataType(short nSqlType, bool bCUS);
// The form SQLGetTypeInfo rows use: no universal-server rows, and the
// Calvera driver's opaque types -100 (fixed) and -101 (variable).
int MapTypeInfoDataType(short nSqlType);
// A type name of a DBMS's system tables to a physical code; bKnown false
// (and 0) when the name is not in that DBMS's list.
int ConvertDatabaseTypeToODBC(const CString& strType, KeDBMSType eType, bool& bKnown);
enumDataType MapInternalCodeToType(int nPhysicalCode);
enumDataTypeGroup MapTypeToGroup(int nGenericCode);
// Generic codes and groups of every type of the list from its physical code.
void SetupGenericDataTypeCodes(KcWorkbookDatatypeList* pList);

}  // namespace korvane::odbcscan
