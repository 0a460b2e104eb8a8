// The workbook: a snapshot of one database's catalogue (data types, tables
// with columns and keys, operators, functions, aggregates, procedures) with
// the preferences and import choices in force when it was filled, kept in a
// ".kwb" file. KcWorkbook is the workbook of an ODBC data source; the
// host-query workbook (workbook_jov.h) shares its catalogue through
// KcWorkbookCatalog and adds the host product's queries.
#pragma once

#include <memory>

#include "common/dblink/conn_info.h"
#include "common/dblink/dbms_type.h"
#include "platform/afx/afx.h"
#include "workbook/workbook_database.h"
#include "workbook/workbook_datatype.h"
#include "workbook/workbook_prefs.h"
#include "workbook/workbook_routines.h"
#include "workbook/workbook_table.h"

class KcStudioHelper;
class KcWorkbookImport;

enum KeWorkbookType : int { WORKBOOK_ODBC = 0, WORKBOOK_JOV = 1 };

// Selects a function list: 7 and 8 the boolean functions (and their
// overloads), 9 and 10 the general ones.
enum enumKcObjectType : int {
  OT_BOOLEAN_FUNCTION = 7,
  OT_BOOLEAN_FUNCTION_OVERLOAD = 8,
  OT_GENERAL_FUNCTION = 9,
  OT_GENERAL_FUNCTION_OVERLOAD = 10,
};

class KcWorkbookBase {
 public:
  KcWorkbookBase() = default;
  KcWorkbookBase(const KcWorkbookBase&) = delete;
  KcWorkbookBase& operator=(const KcWorkbookBase&) = delete;
  virtual ~KcWorkbookBase() = default;

  virtual KeWorkbookType GetType() const = 0;
  virtual void Serialize(CArchive& ar) = 0;
  virtual KeDbConnInfoType getConnInfoType() const { return DBCONNINFO_ODBC; }
  virtual KcWorkbookBase* Clone() = 0;
  // Reads the record whose version word the caller has read already.
  virtual void ReadAfterVersion(CArchive& ar, WORD wVersion) = 0;

  void SetType(KeWorkbookType type) { m_type = type; }
  CString GetFileName() const { return m_strFileName; }
  void SetFileName(LPCTSTR lpsz) { m_strFileName = lpsz; }
  bool GetSavedInDatabase() const { return m_bSavedInDatabase; }
  void SetSavedInDatabase(bool b) { m_bSavedInDatabase = b; }
  CString GetStorageDataSource() const { return m_strStorageDataSource; }
  void SetStorageDataSource(LPCTSTR lpsz) { m_strStorageDataSource = lpsz; }
  CString GetDisplayName() const { return m_strDisplayName; }
  void SetDisplayName(LPCTSTR lpsz) { m_strDisplayName = lpsz; }
  bool IsLoading() const { return m_bLoading; }
  void SetLoading(bool b) { m_bLoading = b; }
  bool IsRefreshing() const { return m_bRefreshing; }
  void SetRefreshing(bool b) { m_bRefreshing = b; }
  void CopyFrom(const KcWorkbookBase& other);

 protected:
  KeWorkbookType m_type = WORKBOOK_ODBC;
  CString m_strFileName;
  bool m_bSavedInDatabase = false;
  CString m_strStorageDataSource;
  CString m_strDisplayName;
  bool m_bLoading = false;
  bool m_bRefreshing = false;
};

// The catalogue both kinds of workbook hold, with its header, its finds,
// adds and deletes, its counts and the body of its record.
class KcWorkbookCatalog : public KcWorkbookBase {
 public:
  KcWorkbookCatalog();
  // Deletes every item of every list, and the database object.
  ~KcWorkbookCatalog() override;

  const CString& GetDataSource() const { return m_strDataSource; }
  void SetDataSource(LPCTSTR lpsz) { m_strDataSource = lpsz; }
  const CString& GetPassword() const { return m_strPassword; }
  void SetPassword(LPCTSTR lpsz) { m_strPassword = lpsz; }
  void SetUser(LPCTSTR lpsz) { m_strUser = lpsz; }
  void SetTimeCreated(LPCTSTR lpsz) { m_strTimeCreated = lpsz; }
  // Stamps the current date and time in the user's regional formats.
  void SetTimeCreated();
  const CString& GetDescription() const { return m_strDescription; }
  void SetDescription(LPCTSTR lpsz) { m_strDescription = lpsz; }
  void SetDBMSType(KeDBMSType type) { m_dbmsType = type; }
  const CString& GetDefaultDB() const { return m_strDefaultDB; }
  void SetDefaultDB(LPCTSTR lpsz) { m_strDefaultDB = lpsz; }
  const CString& GetDBMSName() const { return m_strDBMSName; }
  void SetDBMSName(LPCTSTR lpsz) { m_strDBMSName = lpsz; }

  KcWorkbookTableList* GetTableList() { return &m_tables; }
  KcWorkbookTableList* GetTables() { return &m_tables; }
  KcWorkbookDatatypeList* GetDatatypeList() { return &m_datatypes; }
  KcWorkbookOperatorList* GetOperatorList() { return &m_operators; }
  KcWorkbookFunctionList* GetBooleanFunctionList() { return &m_booleanFunctions; }
  KcWorkbookFunctionList* GetGeneralFunctionList() { return &m_generalFunctions; }
  KcWorkbookAggregateList* GetAggregateList() { return &m_aggregates; }
  KcWorkbookProcedureList* GetProcedureList() { return &m_procedures; }
  KcWorkbookTableList* GetAvailableTablesList() { return &m_availableTables; }
  KcWorkbookPrefs* GetWorkbookPrefs() { return &m_prefs; }
  void SetWorkbookPrefs(const KcWorkbookPrefs* pPrefs) {
    if (pPrefs != nullptr) m_prefs.CopyFrom(*pPrefs);
  }
  KcWorkbookImportTypes* GetWorkbookImportTypes() { return &m_importTypes; }
  KcWorkbookDatabase* GetDatabase() const { return m_pDatabase; }
  // Replaces the pointer; the object held before is not deleted.
  void SetDatabase(KcWorkbookDatabase* pDatabase) { m_pDatabase = pDatabase; }
  bool ShowColumnAliases() const { return m_prefs.GetShowColumnAlias(); }

  void AddTable(KcWorkbookTable* pTable) { m_tables.AddTail(pTable); }
  void AddProcedure(KcWorkbookProcedure* p) { m_procedures.AddTail(p); }
  void AddAggregate(KcWorkbookAggregate* p) { m_aggregates.AddTail(p); }
  void AddOperator(KcWorkbookOperator* pOperator, KcWorkbookOperator* pBefore = nullptr);
  void AddFunction(KcWorkbookFunction* pFunction, enumKcObjectType type);

  KcWorkbookTable* FindTable(LPCTSTR lpszOwner, LPCTSTR lpszName) const;
  // The text split into owner and table, compared with the shown owner and
  // the name, case-sensitively.
  virtual KcWorkbookTable* FindTableByName(const CString& strText) const;
  virtual KcWorkbookTable* FindTableByDisplayName(const CString& strText) const;
  KcWorkbookColumn* FindColumn(LPCTSTR lpszOwner, LPCTSTR lpszTable, const CString& strColumn) const;
  KcWorkbookTable* GetTable(int nIndex) const;
  KcWorkbookOperator* FindOperator(const CString& strDisplayText, const CString& strSQLText) const;
  KcWorkbookAggregate* FindAggregate(const CString& strSQLText) const;
  KcWorkbookFunction* FindFunction(enumKcObjectType type, const CString& strOwner, const CString& strName) const;
  KcWorkbookFunctionOverload* FindFunctionOverload(enumKcObjectType type, const CString& strText,
                                                   const CString& strReturnValue) const;
  KcWorkbookProcedure* FindProcedure(const KcWorkbookProcedure* pProcedure, int nByIdentity) const;

  // Deletes the table found by the given one's owner and name, with the
  // other tables' keys that point at it.
  bool DeleteTable(const KcWorkbookTable* pTable);
  bool DeleteAllKeysForTable(KcWorkbookTable* pTable);
  bool DeleteProcedure(KcWorkbookProcedure* p);
  bool DeleteOperator(KcWorkbookOperator* p);
  bool DeleteAggregate(KcWorkbookAggregate* p);
  bool DeleteDatatype(KcWorkbookDatatype* p);
  bool DeleteBooleanFunction(KcWorkbookFunction* p);
  bool DeleteGeneralFunction(KcWorkbookFunction* p);
  bool DeleteFunction(enumKcObjectType type, KcWorkbookFunction* p);
  bool RemoveProcedure(KcWorkbookProcedure* p);

  int GetTableCount() const { return static_cast<int>(m_tables.GetCount()); }
  int GetColumnCount() const;
  int GetRelationshipCount() const;
  bool AreTableNamesUniqueAcrossOwners() const;

  bool SetupColumnDataTypes();

  // What the last load could not keep: one line per foreign key whose tables
  // or columns were missing.
  const CStringList& GetLoadReport() const { return m_loadReport; }
  void AddLoadReportLine(const CString& strLine) { m_loadReport.AddTail(strLine); }
  // FindTable by stored owner and name, through the load's index while a
  // record is read.
  KcWorkbookTable* FindTableWhileLoading(const CString& strOwner, const CString& strName) const;

 protected:
  // Record fields 2 to 22 (the header, the lists, the preferences and the
  // import types) with the user field as stored.
  void StoreBody(CArchive& ar) const;
  void LoadBody(CArchive& ar);
  // The common steps of a merge (header copied by the caller first).
  void MergeCatalog(KcWorkbookCatalog& incoming, KcStudioHelper* pStudio);
  // Deep copy through a temporary file; false when no name can be made.
  bool CloneInto(KcWorkbookCatalog& copy);
  KcWorkbookFunctionList* SelectFunctions(enumKcObjectType type);
  const KcWorkbookFunctionList* SelectFunctions(enumKcObjectType type) const;
  KcWorkbookTable* FindTableSplit(const CString& strOwner, const CString& strName, bool bDisplayName) const;

  CString m_strDataSource;
  CString m_strUser;
  CString m_strPassword;
  CString m_strTimeCreated;
  CString m_strDescription;
  KeDBMSType m_dbmsType = CALVERA;
  CString m_strDefaultDB;
  CString m_strDBMSName;
  KcWorkbookTableList m_tables;
  KcWorkbookDatatypeList m_datatypes;
  KcWorkbookOperatorList m_operators;
  KcWorkbookFunctionList m_booleanFunctions;
  KcWorkbookFunctionList m_generalFunctions;
  KcWorkbookAggregateList m_aggregates;
  KcWorkbookProcedureList m_procedures;
  KcWorkbookPrefs m_prefs;
  KcWorkbookImportTypes m_importTypes;
  KcWorkbookDatabase* m_pDatabase;
  KcWorkbookTableList m_availableTables;
  CStringList m_loadReport;
  std::unique_ptr<KcWorkbookTableIndex> m_pLoadIndex;  // only while a record is read
};

class KcWorkbook : public KcWorkbookCatalog {
 public:
  static constexpr WORD kRecordVersion = 0x0100;

  KcWorkbook();

  KeWorkbookType GetType() const override { return WORKBOOK_ODBC; }
  void Serialize(CArchive& ar) override;
  void ReadAfterVersion(CArchive& ar, WORD wVersion) override;
  KcWorkbookBase* Clone() override;

  const CString& GetUser() const { return m_strUser; }
  const CString& GetTimeCreated() const { return m_strTimeCreated; }
  KeDBMSType GetDBMSType() const { return m_dbmsType; }
  bool ShowTableAliases() const { return m_prefs.GetShowTableAlias(); }
  KcWorkbookImport* GetWorkbookImport() const { return m_pWorkbookImport; }
  void SetWorkbookImport(KcWorkbookImport* pImport) { m_pWorkbookImport = pImport; }

  KcWorkbook* ShallowClone() const;
  // The header, preferences and import types of a workbook of either kind.
  void ShallowCopyFrom(KcWorkbookBase* pSource);
  // Moves the items of a freshly imported workbook into this one; true.
  bool Merge(KcWorkbook* pIncoming, KcStudioHelper* pStudio);

  // The workbook whose record is being read or written, else null.
  static KcWorkbook* workbookBeingSerialized;
  // Whether owners are shown (the profile's "Options"/"ShowOwners"), read
  // once per process.
  static bool g_appShowOwners;
  static bool g_appShowOwnersSet;

 private:
  KcWorkbookImport* m_pWorkbookImport = nullptr;
};

class KcWorkbookBaseList : public TWorkbookItemList<KcWorkbookBase> {};
using KcWorkbookBaseListIter = TWorkbookItemListIter<KcWorkbookBase>;
// Stored with the common framing; every item reads back as a KcWorkbook.
class KcWorkbookList : public TWorkbookStoredList<KcWorkbook> {};
using KcWorkbookListIter = TWorkbookItemListIter<KcWorkbook>;
