// KcODBCWorkbookImport: the catalogue importer that fills a workbook from a
// live ODBC connection. The studio fills the request (KcWorkbookImport),
// hands over the connection's handles with SyncLogin, calls ImportItems and
// clears the handles with UnSyncLogin. The importer picks its way by DBMS
// type, version and two registry switches: the ODBC catalogue functions
// (any driver; odbc_catalog_import.cpp), a DBMS's own system tables, or the
// Calvera catalogue. It reports progress through a call-back on the
// importing thread and polls the stop and cancel flags between steps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "odbcscan/odbc_datatype_list.h"
#include "odbcscan/odbc_fetch.h"
#include "platform/odbc/odbc_calls.h"
#include "workbook/workbook_import.h"

// Encloses an Ambra name that holds a lower-case letter in double quotes,
// unless it holds one already.
CString QuoteLowerCaseName(const CString& strName);

// One column pair of a foreign key read from system tables.
class KcFKInfo : public CObject {
 public:
  CString m_strForeignOwner, m_strForeignTable, m_strForeignColumn;
  CString m_strPrimaryOwner, m_strPrimaryTable, m_strPrimaryColumn;
  CString m_strSequence;
};
class KcFKInfoList : public TPtrList<KcFKInfo> {};

class KcODBCWorkbookImport;
namespace korvane::odbcscan {
enum class KeSystemFunctions;
// Builds the relations of foreign-key pair records read from system
// tables, in order: a pair of sequence "1" starts a relation, the pairs
// after it join it. With bRookwell tables are found by name alone and the
// referencing table at every first pair.
void BuildRelations(KcODBCWorkbookImport& importer, const KcFKInfoList& pairs, KcWorkbookTableList& tables,
                    bool bRookwell);
}  // namespace korvane::odbcscan

// A database of another server (or of this one) that a Calvera synonym
// names, and whether it is a universal server.
class KcRemoteDatabaseInfo : public CObject {
 public:
  KcRemoteDatabaseInfo(const CString& strServer, const CString& strDatabase, bool bCUS)
      : m_strServerName(strServer), m_strDatabaseName(strDatabase), m_bCUS(bCUS) {}
  CString m_strServerName;
  CString m_strDatabaseName;
  bool m_bCUS = false;
};
class KcRemoteDatabaseInfoList : public TPtrList<KcRemoteDatabaseInfo> {};

// The first record of that server and database, ignoring case; null when
// the list has none.
KcRemoteDatabaseInfo* FindRemoteDatabaseInfo(const KcRemoteDatabaseInfoList& list, const CString& strServer,
                                             const CString& strDatabase);

// The three ways of reading a catalogue.
enum class KeImportWay { ODBC_CATALOG, NATIVE, CALVERA };

class KcODBCWorkbookImport : public KcWorkbookImport {
 public:
  static constexpr const char* kSettingsKey = "SOFTWARE\\Tessaro\\Korvane\\4.0";
  // Result codes of ImportItems.
  static constexpr unsigned short kResultStopped = 4;
  static constexpr unsigned short kResultCancelled = 9;

  KcODBCWorkbookImport(KcImpNotifyCallback callback, KcWorkbook* pWorkbook);
  KcODBCWorkbookImport(const KcODBCWorkbookImport&) = delete;
  KcODBCWorkbookImport& operator=(const KcODBCWorkbookImport&) = delete;
  ~KcODBCWorkbookImport() override;

  // Reads what the request asks; result becomes 4 when stopped, 9 when
  // cancelled, and is left alone otherwise. True when the last step that
  // gave a result succeeded.
  bool ImportItems(unsigned short& result) override;
  bool SyncLogin(void* hEnv, void* hDbc) override;
  bool SyncLogin(KcWorkbookDatabase* pDatabase) override;
  bool UnSyncLogin() override;
  bool IsCUS() override { return m_bCUS; }

  int GetDBMSVersion() const { return m_nDBMSVersion; }
  const CString& GetDBMSName() const { return m_strDBMSName; }
  KeDBMSType GetDBMSTypeInUse() const { return m_eDBMSTypeInUse; }
  const CString& GetSystemOwner() const { return m_strSystemOwner; }

  // Learns the DBMS from the driver where the request does not name it,
  // settles the type in use and the universal-server flag, and answers the
  // way the import takes.
  KeImportWay ChooseImportWay();

  // Sends one notification to the call-back, when there is one.
  void StatusDialog(enumImpNotify notification, enumImpItemType itemType, unsigned long ulCount,
                    const CString* pText1 = nullptr, const CString* pText2 = nullptr, const CString* pText3 = nullptr,
                    bool bStep = false);

  // A new data type (owned by the caller) for a physical code, or for an
  // ODBC SQL type when bOdbcType; null when the list has none.
  KcWorkbookDatatype* CreateDataType(int nCode, bool bOdbcType, long lExtendedId);
  // Removes and deletes the tables without columns; the others keep order.
  static void RemoveNoColTables(KcWorkbookTableList* pTables);
  // The data type, precision, scale, width, "required" flag and interval
  // qualifiers of a column read from the Calvera catalogue.
  void ColumnDatatypeSetup(KcWorkbookColumn* pColumn, int nPhysicalCode, int nCalveraType, bool bExtended,
                           long lExtendedId, int nLengthCode);

  int MapDataType(short nSqlType) const;

  // The ways.
  bool ImportODBCItems(unsigned short& result);
  bool ImportNativeItems(unsigned short& result);
  bool ImportCalveraItems(unsigned short& result);

  // The type list of the request, else the fallback list.
  KcWorkbookDatatypeList* TypeListInUse();

  // Steps of the ODBC catalogue way (odbc_catalog_import.cpp).
  void GetSystemOwnerODBC();
  bool OwnerSupported();
  bool GetOwnerNamesODBC();
  // 'TABLE', 'VIEW' and 'SYSTEM TABLE' as the request asks, joined by ",".
  CString SetupTableTypesODBC() const;
  bool GetTablesAndViewsODBC(bool bNamesOnly);
  bool GetSystemTablesODBC();
  bool GetRequestedTablesAndViewsODBC(bool bNamesOnly);
  bool GetSynonymsODBC(bool bNamesOnly);
  bool GetRequestedSynonymsODBC(bool bNamesOnly);
  bool GetColumnNamesForTableODBC();
  bool GetTableColumnsODBC(KcWorkbookTable* pTable);
  void MapDataTypes(KcWorkbookColumn* pColumn, KcWorkbookTable* pTable, short nSqlType, const CString& strTypeName);
  bool GetTablePrimaryKeysODBC(KcWorkbookTable* pTable);
  bool GetIndexesODBC(KcWorkbookTable* pTable);
  bool GetTableForeignKeysODBC(KcWorkbookTable* pTable, const KcWorkbookTableIndex& tables);
  bool GetProceduresODBC();
  // The owners whose tables the driver reports as system tables only (on
  // PostgreSQL pg_catalog and information_schema): with system objects left
  // out, their procedures are left out too.
  std::vector<CString> SystemOnlyOwnersODBC();
  bool GetOperatorsODBC();
  bool GetBooleanFunctionsODBC();
  bool GetGeneralFunctionsODBC();
  bool GetAggregatesODBC();
  bool GetDataTypesODBC(KcWorkbookDatatypeList* pList);
  // The catalogue SELECT texts of the system-table ways
  // (catalog_queries.cpp). Each assigns (or, for the Add... restrictions,
  // extends) sql and answers whether the DBMS has such a text. Names from
  // the request enter the texts between single quotes with their quotes
  // doubled; a request holding a name with a NUL character gets no text.
  bool BuildTableColumnQuery(CString& sql, int nDBMS);
  bool BuildTableColumnQueries(int nDBMS, CStringList& texts);
  bool BuildTableViewNameQuery(CString& sql, int nDBMS);
  bool BuildSynonymNameQuery(CString& sql, int nDBMS);
  bool BuildLocalSynonymQuery(CString& sql, int nDBMS);
  bool BuildLocalSynonymQueries(int nDBMS, CStringList& texts);
  bool BuildRemoteSynonymQuery(CString& sql, int nDBMS, const KcTableInfo* pSynonym, bool bRemoteIsCUS);
  bool BuildPrimaryKeyQuery(CString& sql, int nDBMS);
  bool BuildForeignKeyQuery(CString& sql, int nDBMS);
  bool BuildForeignKeyQueries(int nDBMS, CStringList& texts);
  bool BuildForeignKeyQuerySQLServer(CString& sql);
  bool BuildForeignKeyQueryRookwell1(CString& sql);
  bool BuildForeignKeyQueryRookwell2(CString& sql);
  bool BuildOwnerNameQuery(CString& sql, int nDBMS);
  bool AddSpecificOnes(CString& sql, int nDBMS, const char* pszView, bool bAndMode);
  bool AddSpecificTablesAndViews(CString& sql, int nDBMS, const char* pszView, int nFirst, int nLast);
  bool AddSpecificOnesRookwellFK(CString& sql);
  bool AnySpecificTablesOrViews() const;
  bool AnySpecificSynonyms() const;

  // Steps of the system-table way (native_import.cpp) and its foreign-key
  // readers (native_foreign_keys.cpp).
  void NativeColumnDatatypeSetup(KcWorkbookColumn* pColumn, int nPhysicalCode, long lExtendedId);
  bool GetNativePrimaryKeys(KcWorkbookTableList* pTables);
  bool BuildNativeGetNamedDataTypes(CString& sql, const KcOwnerInfoList* pOwners);
  bool GetNativeNamedDataTypes(const KcOwnerInfoList* pOwners, KcWorkbookDatatypeList* pTypes);
  bool GetNativeDataTypes(const CString& sql, KcWorkbookDatatypeList* pTypes);
  static enumTableType GetTableType(const CString& strType, int nDBMS);
  static bool AreNullsAllowed(const CString& strNullable, int nDBMS);
  static bool AreUpdatesAllowed(const CString& strText, int nDBMS);
  bool GetNativeForeignKeys(KcWorkbookTableList* pTables);
  bool GetNativeForeignKeysOracle(KcWorkbookTableList* pTables);
  bool GetNativeForeignKeysSQLServer(KcWorkbookTableList* pTables);
  bool GetNativeForeignKeysRookwell(KcWorkbookTableList* pTables);

  // Routines of the system-table way (routines_import.cpp): operators, the
  // fixed aggregate tables and the Calvera universal server's aggregates,
  // procedures, and the catalogue functions of Calvera and Ambra.
  bool GetOperators();
  bool GetAggregates();
  // The routine phases a request asks for (operators, boolean and general
  // functions, aggregates), in that order; answers the last one's result,
  // or bResult when none runs.
  bool ImportRoutines(long lItems, bool bResult);
  bool BuildAggregateQuery(CString& sql, KeDBMSType eType);
  bool GetProcedures(KcWorkbookProcedureList& procedures);
  bool BuildProcedureQuery(CString& sql, int nDBMS);
  bool GetBooleanFunctions();
  bool BuildBooleanFunctionsQuery(CString& sql, KeDBMSType eType);
  bool GetGeneralFunctions();
  bool BuildGeneralFunctionsQuery(CString& sql, KeDBMSType eType);
  // The fixed system-function tables, appended to the general functions.
  bool GetSystemFunctionsCUS();
  bool GetSystemFunctionsCDS();
  bool GetSystemFunctionsOracle();
  bool GetSystemFunctionsAmbra();
  bool GetSystemFunctionsMSSQL();
  bool GetSystemFunctionsAccess();
  bool GetGeneralFunctionsRookwell();

  // The Calvera catalogue way (calvera_import.cpp): named and complex
  // types of the universal server, keys from constraints and index keys,
  // remote synonyms.
  bool GetNamedDataTypes(const KcOwnerInfoList* pOwners, KcWorkbookDatatypeList* pTypes);
  bool BuildSQLGetNamedDataTypes(const KcOwnerInfoList* pOwners, CString& sql);
  bool GetDataTypes(const CString& sql, KcWorkbookDatatypeList* pTypes);
  bool GetComplexDataTypes(KcWorkbookDatatypeList* pTypes);
  bool GetComplexType(long lExtendedId, KcWorkbookDatatype* pType);
  bool GetComplexType(const CString& sql, KcWorkbookDatatype* pType);
  static void BuildSQLGetComplexType(int nExtendedId, CString& sql);
  static bool DoesExtendedTypeHaveSize(const KcWorkbookDatatype* pType) { return pType->GetExtendedId() == 0; }
  bool GetTarnlinePrimaryForeignKeys(KcWorkbookTableList& tables, bool bForeignKeys);
  bool BuildTarnlineSQLGetPrimaryKeys(const KcWorkbookTableList& tables, CString& sql);
  void BuildTarnlineSQLGetForeignKeys(int nTableId, int nConstraintId, CString& sql);
  bool GetTarnlineForeignKeys(KcWorkbookTableList& tables, KcWorkbookTable* pPrimaryTable, int nConstraintId,
                              int nTableId);
  static void SetTarnlinePrimaryKey(KcWorkbookTable* pTable, const CString& strKeys);
  static void ParseCUSForeignKeys(const CString& strKeys, KcWorkbookKeyList* pKeys, KcWorkbookTable* pTable);
  bool DetermineIfRemoteIsCUS(const CString& strServer, const CString& strDatabase);
  bool DoesTableExist(const CString& strOwner, const CString& strTable);
  // The text of the owner-name phase of the Calvera way.
  CString CalveraOwnerNameQuery() const;
  // Universal-server type names the driver reports (FLOAT, SMALLFLOAT,
  // SERIAL, three DATETIME ranges), settled from the type list; a new
  // serial type joins the list and, once, the new-type list.
  static bool AccountForCUSVariations(KcWorkbookColumn* pColumn, const CString& strTypeName,
                                      KcWorkbookDatatypeList* pTypes, KcWorkbookDatatypeList* pNewTypes);

 private:
  // A catalogue statement kept for the whole run of the ODBC way.
  struct KeptStatement {
    void* handle = nullptr;
  };

  // Reads the rows of an executed SQLTables statement into tables or names.
  bool ReadTablesODBC(void* hStmt, bool bNamesOnly);
  void* KeptHandle(KeptStatement& statement);
  void FreeKeptStatements();

  // Reads catalogue function rows into a function list (notification 9
  // or 10 per row); bMerge looks a function up before making it.
  void ReadCatalogFunctions(const KcODBCRecordList& rows, KcWorkbookFunctionList& functions, bool bBoolean,
                            bool bMerge);
  // Appends one fixed system-function table, with its notifications.
  bool AppendSystemFunctions(korvane::odbcscan::KeSystemFunctions which);
  // Runs one statement of the system-table way into rows.
  void RunNative(const CString& sql, KcODBCRecordList& rows);
  // Runs every text into a result of its own, until stopped or cancelled;
  // answers the number of rows of all results.
  long RunNativeTexts(const CStringList& texts, std::vector<std::unique_ptr<KcODBCRecordList>>& results);
  void ReadNativeColumn(KcODBCRecordList& rows, int nRow, KcWorkbookTable* pTable, int nFirstColumn,
                        bool bRookwellRule);

  // Pieces of the catalogue texts.
  bool RequestNamesAreSafe() const;
  CString KindFilter(int nDBMS) const;
  CString OwnerFilter(int nDBMS) const;
  CString OracleOwnerCondition() const;
  CString AmbraOwnerCondition() const;
  CString RookwellOwnerCondition() const;
  CString OracleKindView() const;
  void OracleForeignKeyText(CString& sql, int nFirst, int nLast, bool bChosen);

  // One Calvera synonym, local or remote, as a table of type synonym.
  KcWorkbookTable* NewSynonymTable(const CString& strOwner, const CString& strName);
  void ReadCalveraColumn(KcODBCRecordList& rows, int nRow, KcWorkbookTable* pTable, int nName, int nType,
                         int nLength, int nExtendedId, bool bCUS);
  bool ReadComplexType(const CString& sql, KcWorkbookDatatype* pType, int nDepth);
  bool ReadComplexType(long lExtendedId, KcWorkbookDatatype* pType, int nDepth);

  void SetupDBMSNameODBC();
  void SetupDBMSVersionODBC();
  bool RegistrySwitchSet(const char* pszName) const;
  bool AmbraHasCLISchema();
  // Writes 4 or 9 when the import was stopped or cancelled.
  void WriteResultCode(unsigned short& result) const;
  // How the catalogue calls pass their names to the connection's driver.
  korvane::odbc::TextForm Form() const;

  void* m_hEnv = nullptr;
  void* m_hDbc = nullptr;
  CString m_strSystemOwner;
  CString m_strDBMSName;
  KcWorkbook* m_pWorkbook = nullptr;
  unsigned short m_nKeyCounter = 0;
  bool m_bOwnerSupportKnown = false;
  bool m_bOwnerSupported = false;
  KeDBMSType m_eDBMSTypeInUse = GENERIC;
  int m_nDBMSVersion = 0;
  bool m_bCUS = false;
  std::unique_ptr<KcODBCDatatypeList> m_pFallbackTypes;
  KcImpNotifyCallback m_callback = nullptr;
  KcImpItemInfo m_lastItem;
  KeptStatement m_columnsStatement;
  KeptStatement m_primaryKeysStatement;
  KeptStatement m_foreignKeysStatement;
  KeptStatement m_statisticsStatement;
};
