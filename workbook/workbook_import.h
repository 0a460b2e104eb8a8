// The import request: what the studio's import wizard asks a catalogue
// importer to read (the kinds of items, the owners, tables and synonyms
// chosen, the key and system-object switches) and the lists, owned by the
// caller, that receive what is read; the item descriptors that travel in
// those lists; and the two payloads of the importer's progress call-back.
// The importers (the ODBC importer of Odbcscan, the host query product's
// importer of Jov queries) derive from KcWorkbookImport.
#pragma once

#include <atomic>

#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"
#include "workbook/workbook.h"
#include "workbook/workbook_query.h"
#include "workbook/workbook_routines.h"
#include "workbook/workbook_table.h"

class KcWorkbookJov;
class KcDbmsHelper;
class CDatabase;

// The kinds of items an import reads (SetImportItems).
enum : long {
  IMP_TABLES = 0x4,
  IMP_VIEWS = 0x8,
  IMP_SYNONYMS = 0x10,
  IMP_PROCEDURES = 0x20,
  IMP_DATATYPES = 0x40,
  IMP_OPERATORS = 0x80,
  IMP_BOOLEAN_FUNCTIONS = 0x100,
  IMP_GENERAL_FUNCTIONS = 0x200,
  IMP_AGGREGATES = 0x400,
  IMP_OWNER_NAMES = 0x1000,
  IMP_TABLE_NAMES = 0x2000,
  IMP_VIEW_NAMES = 0x4000,
  IMP_SYNONYM_NAMES = 0x8000,
  IMP_COLUMN_NAMES = 0x20000,
  IMP_QUERY_NAMES = 0x40000,
};

// The notifications of the progress call-back.
enum enumImpNotify : int {
  IMPNOTIFY_START = 0,
  IMPNOTIFY_FINISH = 1,
  IMPNOTIFY_PHASE_START = 2,
  IMPNOTIFY_PHASE_QUERIED = 3,
  IMPNOTIFY_PROGRESS_START = 4,
  IMPNOTIFY_PROGRESS_END = 5,
  IMPNOTIFY_ITEM = 6,
  IMPNOTIFY_PROCEDURE = 8,
  IMPNOTIFY_BOOLEAN_FUNCTION = 9,
  IMPNOTIFY_GENERAL_FUNCTION = 10,
  IMPNOTIFY_STEP = 11,
};

// The item type a phase notification carries.
enum enumImpItemType : int {
  IMPITEM_TABLES_AND_COLUMNS = 1,
  IMPITEM_PRIMARY_KEYS = 2,
  IMPITEM_FOREIGN_KEYS = 3,
  IMPITEM_OWNERS = 4,
  IMPITEM_DATATYPES = 5,
  IMPITEM_TABLE_NAMES = 6,
  IMPITEM_SYNONYM_NAMES = 7,
  IMPITEM_COLUMN_NAMES = 8,
  IMPITEM_OPERATORS = 9,
  IMPITEM_BOOLEAN_FUNCTIONS = 10,
  IMPITEM_GENERAL_FUNCTIONS = 11,
  IMPITEM_AGGREGATES = 12,
  IMPITEM_SYNONYMS = 13,
  IMPITEM_PROCEDURES = 14,
  IMPITEM_REMOTE_SYNONYMS = 15,
};

// The call-back an importer reports its progress through; the payload lives
// only for the call.
using KcImpNotifyCallback = void (*)(enumImpNotify notification, void* pRecord);

class KcOwnerInfo : public CObject {
 public:
  KcOwnerInfo() = default;
  explicit KcOwnerInfo(const CString& strName) : m_strName(strName) {}
  ~KcOwnerInfo() override = default;

  const CString& GetName() const { return m_strName; }
  void SetName(const CString& strName) { m_strName = strName; }
  void SetName(const char* lpsz) { m_strName = lpsz; }
  bool GetIsProcedureOwner() const { return m_bIsProcedureOwner; }
  void SetIsProcedureOwner(bool b) { m_bIsProcedureOwner = b; }
  bool GetIsQueryOwner() const { return m_bIsQueryOwner; }
  void SetIsQueryOwner(bool b) { m_bIsQueryOwner = b; }
  KcOwnerInfo* Clone() const;

 private:
  CString m_strName;
  bool m_bIsProcedureOwner = false;
  bool m_bIsQueryOwner = false;
};

class KcTableInfo : public CObject {
 public:
  KcTableInfo() = default;
  ~KcTableInfo() override = default;

  const CString& GetName() const { return m_strName; }
  void SetName(const CString& s) { m_strName = s; }
  void SetName(const char* lpsz) { m_strName = lpsz; }
  const CString& GetOwner() const { return m_strOwner; }
  void SetOwner(const CString& s) { m_strOwner = s; }
  void SetOwner(const char* lpsz) { m_strOwner = lpsz; }
  KcWorkbookTable* GetTable() const { return m_pTable; }
  void SetTable(KcWorkbookTable* p) { m_pTable = p; }
  enumTableType GetType() const { return m_type; }
  void SetType(enumTableType type) { m_type = type; }
  bool GetNew() const { return m_bNew; }
  void SetNew(bool b) { m_bNew = b; }
  int GetTableId() const { return m_nTableId; }
  void SetTableId(int n) { m_nTableId = n; }
  int GetBaseTableId() const { return m_nBaseTableId; }
  void SetBaseTableId(int n) { m_nBaseTableId = n; }
  const CString& GetBaseServerName() const { return m_strBaseServerName; }
  void SetBaseServerName(const CString& s) { m_strBaseServerName = s; }
  const CString& GetBaseDBName() const { return m_strBaseDBName; }
  void SetBaseDBName(const CString& s) { m_strBaseDBName = s; }
  const CString& GetBaseOwner() const { return m_strBaseOwner; }
  void SetBaseOwner(const CString& s) { m_strBaseOwner = s; }
  const CString& GetBaseName() const { return m_strBaseName; }
  void SetBaseName(const CString& s) { m_strBaseName = s; }

  KcTableInfo* Clone() const;
  // The table's name, stored owner, the table itself, its type, its two
  // identifiers and its four base names; new is cleared.
  void FillFromTable(KcWorkbookTable* pTable);

 private:
  CString m_strName;
  CString m_strOwner;
  KcWorkbookTable* m_pTable = nullptr;
  enumTableType m_type = TT_TABLE;
  bool m_bNew = false;
  int m_nTableId = 0;
  int m_nBaseTableId = 0;
  CString m_strBaseServerName;
  CString m_strBaseDBName;
  CString m_strBaseOwner;
  CString m_strBaseName;
};

class KcJovQueryInfo : public CObject {
 public:
  KcJovQueryInfo() = default;
  ~KcJovQueryInfo() override = default;

  const CString& GetName() const { return m_strName; }
  void SetName(const CString& s) { m_strName = s; }
  const CString& GetOwner() const { return m_strOwner; }
  void SetOwner(const CString& s) { m_strOwner = s; }
  KcWorkbookQuery* GetQuery() const { return m_pQuery; }
  void SetQuery(KcWorkbookQuery* p) { m_pQuery = p; }
  bool GetNew() const { return m_bNew; }
  void SetNew(bool b) { m_bNew = b; }
  KcJovQueryInfo* Clone() const;

 private:
  CString m_strName;
  CString m_strOwner;
  KcWorkbookQuery* m_pQuery = nullptr;
  bool m_bNew = false;
};

class KcWBColumnInfo : public CObject {
 public:
  KcWBColumnInfo() = default;
  KcWBColumnInfo(const KcWBColumnInfo&) = delete;
  KcWBColumnInfo& operator=(const KcWBColumnInfo&) = delete;
  // Deletes the data type it holds.
  ~KcWBColumnInfo() override;

  const CString& GetName() const { return m_strName; }
  void SetName(const CString& s) { m_strName = s; }
  KcWorkbookColumn* GetColumn() const { return m_pColumn; }
  void SetColumn(KcWorkbookColumn* p) { m_pColumn = p; }
  KcWorkbookDatatype* GetType() const { return m_pType; }
  // Takes ownership, deleting the type held before.
  void SetType(KcWorkbookDatatype* p);
  bool GetPrimary() const { return m_bPrimary; }
  void SetPrimary(bool b) { m_bPrimary = b; }
  bool GetNew() const { return m_bNew; }
  void SetNew(bool b) { m_bNew = b; }
  // The name and the column only.
  KcWBColumnInfo* Clone() const;

 private:
  CString m_strName;
  KcWorkbookColumn* m_pColumn = nullptr;
  KcWorkbookDatatype* m_pType = nullptr;
  bool m_bPrimary = false;
  bool m_bNew = false;
};

class KcDatabaseInfo : public CObject {
 public:
  KcWorkbook* GetWorkbook() const { return m_pWorkbook; }
  void SetWorkbook(KcWorkbook* p) { m_pWorkbook = p; }
  KcWorkbookJov* GetWorkbookJov() const { return m_pWorkbookJov; }
  void SetWorkbook(KcWorkbookJov* p) { m_pWorkbookJov = p; }
  const CString& GetName() const { return m_strName; }
  void SetName(const CString& s) { m_strName = s; }
  void SetName(const char* lpsz) { m_strName = lpsz; }
  KcWorkbookDatabase* GetDatabase() const { return m_pDatabase; }
  void SetDatabase(KcWorkbookDatabase* p) { m_pDatabase = p; }
  // The name and the database only.
  KcDatabaseInfo* Clone() const;

 private:
  KcWorkbook* m_pWorkbook = nullptr;
  KcWorkbookJov* m_pWorkbookJov = nullptr;
  CString m_strName;
  KcWorkbookDatabase* m_pDatabase = nullptr;
};

class KcDatatypeInfo : public CObject {
 public:
  KcWorkbookDatatype* GetDatatype() const { return m_pType; }
  void SetDatatype(KcWorkbookDatatype* p) { m_pType = p; }

 private:
  KcWorkbookDatatype* m_pType = nullptr;
};

class KcWBFunctionInfo : public CObject {
 public:
  KcWorkbookFunction* GetFunction() const { return m_pFunction; }
  void SetFunction(KcWorkbookFunction* p) { m_pFunction = p; }
  enumKcObjectType GetFunctionType() const { return m_type; }
  void SetFunctionType(enumKcObjectType type) { m_type = type; }

 private:
  KcWorkbookFunction* m_pFunction = nullptr;
  enumKcObjectType m_type = static_cast<enumKcObjectType>(0);
};

class KcFunctionOverloadInfo : public CObject {
 public:
  KcWorkbookFunctionOverload* GetFunctionOverload() const { return m_pOverload; }
  void SetFunctionOverload(KcWorkbookFunctionOverload* p) { m_pOverload = p; }
  enumKcObjectType GetFunctionOverloadType() const { return m_type; }
  void SetFunctionOverloadType(enumKcObjectType type) { m_type = type; }

 private:
  KcWorkbookFunctionOverload* m_pOverload = nullptr;
  enumKcObjectType m_type = static_cast<enumKcObjectType>(0);
};

class KcAggregateInfo : public CObject {
 public:
  KcWorkbookAggregate* GetAggregate() const { return m_pAggregate; }
  void SetAggregate(KcWorkbookAggregate* p) { m_pAggregate = p; }

 private:
  KcWorkbookAggregate* m_pAggregate = nullptr;
};

class KcProcedureInfo : public CObject {
 public:
  KcWorkbookProcedure* GetProcedure() const { return m_pProcedure; }
  void SetProcedure(KcWorkbookProcedure* p) { m_pProcedure = p; }

 private:
  KcWorkbookProcedure* m_pProcedure = nullptr;
};

class KcOperatorInfo : public CObject {
 public:
  KcWorkbookOperator* GetOperator() const { return m_pOperator; }
  void SetOperator(KcWorkbookOperator* p) { m_pOperator = p; }

 private:
  KcWorkbookOperator* m_pOperator = nullptr;
};

// Marks an item that is only a label.
class KcLabelInfo : public CObject {};

// Lists of descriptors. Copies share the entry pointers; who deletes the
// entries is the holder's business (KcWorkbookImport deletes those it adds).
class KcOwnerInfoList : public TPtrList<KcOwnerInfo> {
 public:
  // The first owner of exactly that name.
  KcOwnerInfo* FindOwner(const CString& strName) const;
};
using KcOwnerInfoListIter = TPtrListIterator<KcOwnerInfo>;

template <class T>
class TSortedInfoList : public TPtrList<T> {
 public:
  bool IsSorted() const { return m_bSorted; }
  void SetSorted(bool b) { m_bSorted = b; }

 private:
  bool m_bSorted = false;
};

class KcTableInfoList : public TSortedInfoList<KcTableInfo> {
 public:
  // In a sorted list, before the first entry that Compare ranks after it
  // (equal names keep their order of insertion); otherwise appended.
  void AddItemForSort(KcTableInfo* pInfo);
  // The names compared without regard to case; 1 when either is missing.
  static int Compare(const KcTableInfo* pA, const KcTableInfo* pB);
};
using KcTableInfoListIter = TPtrListIterator<KcTableInfo>;

class KcQueryInfoList : public TSortedInfoList<KcJovQueryInfo> {};
using KcQueryInfoListIter = TPtrListIterator<KcJovQueryInfo>;

class KcWBColumnInfoList : public TPtrList<KcWBColumnInfo> {};
using KcWBColumnInfoListIter = TPtrListIterator<KcWBColumnInfo>;

// Payload of the phase notifications (2 and 4).
class KcImpProgStartInfo {
 public:
  KcImpProgStartInfo() = default;
  KcImpProgStartInfo(int nPhase, unsigned long ulCount) : m_nPhase(nPhase), m_ulCount(ulCount) {}
  KcImpProgStartInfo(const KcImpProgStartInfo&) = default;
  KcImpProgStartInfo& operator=(const KcImpProgStartInfo&) = default;
  virtual ~KcImpProgStartInfo() = default;

  int GetPhase() const { return m_nPhase; }
  unsigned long GetCount() const { return m_ulCount; }

 private:
  int m_nPhase = 0;
  unsigned long m_ulCount = 0;
};

// Payload of the item notifications (6, 8, 9, 10): the parts of the item's
// name, most general first, and its step number.
class KcImpItemInfo {
 public:
  KcImpItemInfo() = default;
  KcImpItemInfo(const CString& s1, const CString& s2, const CString& s3, int nStep)
      : m_str1(s1), m_str2(s2), m_str3(s3), m_nStep(nStep) {}
  KcImpItemInfo(const KcImpItemInfo&) = default;
  KcImpItemInfo& operator=(const KcImpItemInfo&) = default;
  virtual ~KcImpItemInfo() = default;

  const CString& GetText1() const { return m_str1; }
  const CString& GetText2() const { return m_str2; }
  const CString& GetText3() const { return m_str3; }
  int GetStep() const { return m_nStep; }
  void Set(const CString& s1, const CString& s2, const CString& s3, int nStep) {
    m_str1 = s1;
    m_str2 = s2;
    m_str3 = s3;
    m_nStep = nStep;
  }

 private:
  CString m_str1;
  CString m_str2;
  CString m_str3;
  int m_nStep = 1;
};

// The import request. The list pointers belong to the caller, who owns what
// the importer appends to them; the three embedded lists own their entries.
// The stop and cancel flags are set from the studio's progress thread while
// the import runs on another, so they are atomic. An importer is not copied.
class KcWorkbookImport {
 public:
  explicit KcWorkbookImport(KcWorkbook* pWorkbook);
  explicit KcWorkbookImport(KcWorkbookJov* pWorkbook);
  KcWorkbookImport(const KcWorkbookImport&) = delete;
  KcWorkbookImport& operator=(const KcWorkbookImport&) = delete;
  virtual ~KcWorkbookImport();

  virtual bool ImportItems(unsigned short& result);
  virtual bool SyncLogin(void* hEnv, void* hDbc);
  virtual bool SyncLogin(KcWorkbookDatabase* pDatabase);
  virtual bool UnSyncLogin();
  virtual bool IsCUS();

  // Clears the request and the list pointers; keeps the workbooks, the
  // stop and cancel flags, the DBMS helper and the database.
  void Reset();

  KcWorkbook* GetParentWorkbook() const { return m_pWorkbook; }
  KcWorkbookJov* GetWorkbookJov() const { return m_pWorkbookJov; }

  void CancelImport() { m_bNotCancelled = false; }
  void unCancelImport() { m_bNotCancelled = true; }
  bool WasImportCancelled() const { return !m_bNotCancelled; }
  void StopImport() { m_bStopped = true; }
  void unStopImport() { m_bStopped = false; }
  bool WasImportStopped() const { return m_bStopped; }
  // Cancelled or stopped, or else what the DBMS helper answers (false
  // without one). Importers ask between steps.
  bool WasImportStoppedOrCancelled() const;

  KeDBMSType GetDBMSType() const { return m_eDBMSType; }
  void SetDBMSType(KeDBMSType eType) { m_eDBMSType = eType; }
  long GetImportItems() const { return m_lImportItems; }
  void SetImportItems(long lItems) { m_lImportItems = lItems; }
  const CString& GetOwnerForImport() const { return m_strOwnerForImport; }
  void SetOwnerForImport(const CString& s) { m_strOwnerForImport = s; }
  bool IncludeSystemObjects() const { return m_bIncludeSystemObjects; }
  void IncludeSystemObjects(bool b) { m_bIncludeSystemObjects = b; }
  bool IncludePrimaryKeys() const { return m_bIncludePrimaryKeys; }
  void IncludePrimaryKeys(bool b) { m_bIncludePrimaryKeys = b; }
  bool IncludeForeignKeys() const { return m_bIncludeForeignKeys; }
  void IncludeForeignKeys(bool b) { m_bIncludeForeignKeys = b; }
  const CString& GetOwnerForTable() const { return m_strOwnerForTable; }
  void SetOwnerForTable(const CString& s) { m_strOwnerForTable = s; }
  const CString& GetTableForColumn() const { return m_strTableForColumn; }
  void SetTableForColumn(const CString& s) { m_strTableForColumn = s; }

  void AddOwnerToImport(const CString& strName);
  void AddOwnerToImport(const KcOwnerInfo& info);
  void AddTableToImport(const CString& strOwner, const CString& strName);
  void AddTableToImport(const KcTableInfo& info);
  void AddSynonymToImport(const KcTableInfo& info);
  void AddSynonymToImport(KcWorkbookTable* pTable);
  const KcOwnerInfoList& GetOwnersToImport() const { return m_ownersToImport; }
  const KcTableInfoList& GetTablesToImport() const { return m_tablesToImport; }
  const KcTableInfoList& GetSynonymsToImport() const { return m_synonymsToImport; }

  void SetOwnerNamesList(KcOwnerInfoList* p) { m_pOwnerNames = p; }
  KcOwnerInfoList* GetOwnerNamesList() const { return m_pOwnerNames; }
  void SetTableNamesList(KcTableInfoList* p) { m_pTableNames = p; }
  KcTableInfoList* GetTableNamesList() const { return m_pTableNames; }
  void SetColumnNamesList(KcWBColumnInfoList* p) { m_pColumnNames = p; }
  KcWBColumnInfoList* GetColumnNamesList() const { return m_pColumnNames; }
  void SetQueryNamesList(KcQueryInfoList* p) { m_pQueryNames = p; }
  KcQueryInfoList* GetQueryNamesList() const { return m_pQueryNames; }
  void SetAvailableTablesList(KcWorkbookTableList* p) { m_pAvailableTables = p; }
  KcWorkbookTableList* GetAvailableTablesList() const { return m_pAvailableTables; }
  void SetTablesList(KcWorkbookTableList* p) { m_pTables = p; }
  KcWorkbookTableList* GetTablesList() const { return m_pTables; }
  void SetDataTypesList(KcWorkbookDatatypeList* p) { m_pDataTypes = p; }
  KcWorkbookDatatypeList* GetDataTypesList() const { return m_pDataTypes; }
  void SetOperatorsList(KcWorkbookOperatorList* p) { m_pOperators = p; }
  KcWorkbookOperatorList* GetOperatorsList() const { return m_pOperators; }
  void SetBooleanFunctionsList(KcWorkbookFunctionList* p) { m_pBooleanFunctions = p; }
  KcWorkbookFunctionList* GetBooleanFunctionsList() const { return m_pBooleanFunctions; }
  void SetGeneralFunctionsList(KcWorkbookFunctionList* p) { m_pGeneralFunctions = p; }
  KcWorkbookFunctionList* GetGeneralFunctionsList() const { return m_pGeneralFunctions; }
  void SetAggregatesList(KcWorkbookAggregateList* p) { m_pAggregates = p; }
  KcWorkbookAggregateList* GetAggregatesList() const { return m_pAggregates; }
  void SetProceduresList(KcWorkbookProcedureList* p) { m_pProcedures = p; }
  KcWorkbookProcedureList* GetProceduresList() const { return m_pProcedures; }
  void SetQueriesList(KcWorkbookQueryList* p) { m_pQueries = p; }
  KcWorkbookQueryList* GetQueriesList() const { return m_pQueries; }

  void SetDbmsHelper(KcDbmsHelper* p) { m_pDbmsHelper = p; }
  void SetCDatabase(CDatabase* p) { m_pDatabase = p; }
  CDatabase* GetCDatabase(CDatabase* = nullptr) const { return m_pDatabase; }

  // Types the key one-to-one or not (KcWorkbookForeignKey::SetKeyType).
  static void SetKeyType(KcWorkbookForeignKey* pKey);

 private:
  void DeleteEmbeddedEntries();

  KcWorkbook* m_pWorkbook = nullptr;
  KcWorkbookJov* m_pWorkbookJov = nullptr;
  std::atomic<bool> m_bNotCancelled{true};
  std::atomic<bool> m_bStopped{false};
  KeDBMSType m_eDBMSType = GENERIC;
  long m_lImportItems = 0;
  CString m_strOwnerForImport;
  bool m_bIncludeSystemObjects = true;
  bool m_bIncludePrimaryKeys = true;
  bool m_bIncludeForeignKeys = true;
  CString m_strOwnerForTable;
  CString m_strTableForColumn;
  KcOwnerInfoList m_ownersToImport;
  KcTableInfoList m_tablesToImport;
  KcTableInfoList m_synonymsToImport;
  KcOwnerInfoList* m_pOwnerNames = nullptr;
  KcTableInfoList* m_pTableNames = nullptr;
  KcWBColumnInfoList* m_pColumnNames = nullptr;
  KcQueryInfoList* m_pQueryNames = nullptr;
  KcWorkbookTableList* m_pAvailableTables = nullptr;
  KcWorkbookTableList* m_pTables = nullptr;
  KcWorkbookDatatypeList* m_pDataTypes = nullptr;
  KcWorkbookOperatorList* m_pOperators = nullptr;
  KcWorkbookFunctionList* m_pBooleanFunctions = nullptr;
  KcWorkbookFunctionList* m_pGeneralFunctions = nullptr;
  KcWorkbookAggregateList* m_pAggregates = nullptr;
  KcWorkbookProcedureList* m_pProcedures = nullptr;
  KcWorkbookQueryList* m_pQueries = nullptr;
  KcDbmsHelper* m_pDbmsHelper = nullptr;
  CDatabase* m_pDatabase = nullptr;
};
