// The repository: projects, workbooks, published worlds with their scenes,
// queries and images, and function libraries, kept in tables of a database.
//
// Every statement comes from the schema file of the connection's DBMS
// ("<DBMS key>.INI" beside the Dblink library, schema/ in the source tree):
// for each table its owner and name, for each command kind and table the
// statements run before (PreSQL), as (SQL) and after (PostSQL) the command.
// The file loads once per process and DBMS type; a missing file is looked
// for again by the next manager. Each SQL statement holds one "?" per value
// of its operation, in the operation's order, and the loader refuses a
// schema whose statement counts other markers (naming the section).
//
// KcSchemaMgr works on a direct database object, on a connection manager's
// pool (statements and selects run on a pool connection through
// ExecCustom, so binding stays on that connection's thread), or in SQL-text
// mode, where an operation hands back its statement with the markers and
// the values it binds. Every value is bound, never written into SQL: names,
// their lower-case keys, texts (NULL when absent), ids and files, whose
// bytes are streamed as long binary. Each operation that changes the
// repository runs its PreSQL, SQL and PostSQL in one transaction and rolls
// back on any failure.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "common/dblink/dbms_type.h"
#include "common/dblink/large_values.h"
#include "common/dblink/odbc_database.h"
#include "datapak/ptr_list.h"
#include "datapak/string_list.h"
#include "platform/afx/afx.h"

class CDatabase;
class KcBlob;
class KcDbConn;
class KcDbConnODBC;
class KcDbConnPoolMgr;
class KcDbMgr;
class KcJovDatabase;
class KcOdbcRowset;
class KcRow;
class KcRowDLP;
class KcSqliteBlobConnection;

// Tables of the repository; the value is the table's identity, the key its
// name in the schema file.
enum KeKorTable : int {
  RIRIRAVIS = 0,
  KORWORKBOOKS = 1,
  KORPROJECTS2 = 2,
  KORWORKBOOKS2 = 3,
  RIRIRAVIS2 = 4,
  KORSCENES2 = 5,
  KORQUERIES2 = 6,
  KORCONTENT2 = 7,
  KORLIBRARIES2 = 8,
  KORLIBREFS2 = 9,
  OTHERSQL = 10,
  NO_KOR_TABLE = 11,
};

// Kinds of schema commands (the section prefix in the file).
enum KeSchemaInfoType : int {
  CREATE = 1,
  EXISTS_IN = 2,
  GET_FROM = 3,
  GET_INFO_FROM = 4,
  GETLIST_FROM = 5,
  INSERT_INTO = 6,
  INSERTBYID_INFO = 7,
  UPDATE = 8,
  RENAME = 9,
  DELETE_FROM = 10,
  DELETEBYID_FROM = 11,
  GETPROJECT_FROM = 12,
  GETWORLDID_FROM = 13,
  INSERTFULL_INTO = 14,
  UPDATEFULL = 15,
  GETID_FROM = 16,
  DELETE_UNREFERENCED_FROM = 17,
  ISREFERENCED_BYWORLD = 18,
  ISREFERENCED_BYANYWORLD = 19,
  DELETE_BYWORLD = 20,
  DELETE_BYLIBRARY = 21,
  DROP = 22,
  GETDATABASENAMES = 23,
};

// Phases of a schema command (the key prefix in the file).
enum KeSchemaCommandType : int { PRESQL = 0, SQL = 1, POSTSQL = 2 };

// A pointer list that deletes its entries with itself.
template <class T>
class TAutoDeletePtrList : public TPtrList<T> {
 public:
  TAutoDeletePtrList() = default;
  TAutoDeletePtrList(const TAutoDeletePtrList&) = delete;
  TAutoDeletePtrList& operator=(const TAutoDeletePtrList&) = delete;
  ~TAutoDeletePtrList() override {
    while (!this->IsEmpty()) delete this->RemoveHead();
  }
};

// The statements of one phase of one command kind; owns them.
class KcSchemaCommands : public CObject {
 public:
  KcSchemaCommands(KeSchemaCommandType eCommandType, KeSchemaInfoType eInfoType, KcStringDLP* pCommands)
      : m_eCommandType(eCommandType), m_eInfoType(eInfoType), m_pCommands(pCommands) {}
  ~KcSchemaCommands() override;
  KcSchemaCommands(const KcSchemaCommands&) = delete;
  KcSchemaCommands& operator=(const KcSchemaCommands&) = delete;

  KeSchemaCommandType GetCommandType() const { return m_eCommandType; }
  KeSchemaInfoType GetInfoType() const { return m_eInfoType; }
  KcStringDLP* GetCommands() const { return m_pCommands; }
  void SetCommandType(KeSchemaCommandType eType) { m_eCommandType = eType; }
  void SetInfoType(KeSchemaInfoType eType) { m_eInfoType = eType; }
  void SetCommands(KcStringDLP* pCommands) { m_pCommands = pCommands; }

 private:
  KeSchemaCommandType m_eCommandType;
  KeSchemaInfoType m_eInfoType;
  KcStringDLP* m_pCommands;
};

// The commands of one table; owns its entries.
class KcSchemaCommandsList : public TAutoDeletePtrList<KcSchemaCommands> {
 public:
  KcSchemaCommands* Find(KeSchemaInfoType eInfoType, KeSchemaCommandType eCommandType) const;
};

// One table: its kind, name, owner and commands.
class KcSchemaInfo : public CObject {
 public:
  KcSchemaInfo() : m_pCommands(new KcSchemaCommandsList) {}
  ~KcSchemaInfo() override { delete m_pCommands; }
  KcSchemaInfo(const KcSchemaInfo&) = delete;
  KcSchemaInfo& operator=(const KcSchemaInfo&) = delete;

  const CString& GetOwner() const { return m_strOwner; }
  const CString& GetName() const { return m_strName; }
  KeKorTable GetType() const { return m_eType; }
  void SetOwner(const CString& strOwner) { m_strOwner = strOwner; }
  void SetName(const CString& strName) { m_strName = strName; }
  void SetType(KeKorTable eType) { m_eType = eType; }
  KcSchemaCommandsList* GetCommands() const { return m_pCommands; }
  // Each appends the phase's statements for the kind, taking the list.
  void SetPreSQLCommands(KeSchemaInfoType eKind, KcStringDLP* pList);
  void SetSQLCommands(KeSchemaInfoType eKind, KcStringDLP* pList);
  void SetPostSQLCommands(KeSchemaInfoType eKind, KcStringDLP* pList);
  KcSchemaCommands* Find(KeSchemaInfoType eKind, KeSchemaCommandType ePhase) const {
    return m_pCommands->Find(eKind, ePhase);
  }

 private:
  KeKorTable m_eType = NO_KOR_TABLE;
  CString m_strName;
  CString m_strOwner;
  KcSchemaCommandsList* m_pCommands;
};

// The tables of one DBMS type; owns its entries.
class KcSchemaInfoList : public TAutoDeletePtrList<KcSchemaInfo> {
 public:
  KeDBMSType GetDBMSType() const { return m_eDBMSType; }
  void SetDBMSType(KeDBMSType eType) { m_eDBMSType = eType; }
  KcSchemaInfo* Find(KeKorTable eTable) const;
  // By table name, without regard to case.
  KcSchemaInfo* Find(const CString& strName) const;

 private:
  KeDBMSType m_eDBMSType = GENERIC;
};

// One list per loaded DBMS type; owns its entries.
class KcSchemaInfoListList : public TAutoDeletePtrList<KcSchemaInfoList> {
 public:
  KcSchemaInfoList* Find(KeDBMSType eType) const;
};

typedef TPtrListIterator<KcSchemaCommands> KcSchemaCommandsListIter;
typedef TPtrListIterator<KcSchemaInfo> KcSchemaInfoListIter;
typedef TPtrListIterator<KcSchemaInfoList> KcSchemaInfoListListIter;

// One listed project or workbook.
class KcDBProject {
 public:
  // A read-only entry (from the old project table).
  KcDBProject(const CString& strName, const CString& strOwner, const CString& strDate)
      : m_strName(strName), m_strOwner(strOwner), m_strDate(strDate), m_bReadOnly(true) {}
  KcDBProject(const CString& strName, const CString& strDescription, const CString& strOwner,
              const CString& strDateCreated, const CString& strLastModifiedBy, const CString& strDate)
      : m_strName(strName), m_strOwner(strOwner), m_strDate(strDate), m_strDescription(strDescription),
        m_strLastModifiedBy(strLastModifiedBy), m_strDateCreated(strDateCreated) {}
  KcDBProject(const KcDBProject&) = default;
  KcDBProject& operator=(const KcDBProject&) = default;

  CString GetName() const { return m_strName; }
  CString GetOwner() const { return m_strOwner; }
  CString GetDate() const { return m_strDate; }
  CString GetDescription() const { return m_strDescription; }
  CString GetLastModifiedBy() const { return m_strLastModifiedBy; }
  CString GetDateCreated() const { return m_strDateCreated; }
  bool IsReadOnly() const { return m_bReadOnly; }
  bool operator==(const KcDBProject& other) const { return this == &other; }

 private:
  CString m_strName;
  CString m_strOwner;
  CString m_strDate;
  CString m_strDescription;
  CString m_strLastModifiedBy;
  CString m_strDateCreated;
  bool m_bReadOnly = false;
};

// Does not own its entries.
class KcDBProjectDLP : public TPtrList<KcDBProject> {
 public:
  // The first entry of that name, without regard to case.
  KcDBProject* GetProject(const CString& strName) const;
};

typedef TPtrListIterator<KcDBProject> KcDBProjectDLPiter;

class KcSchemaMgr {
 public:
  // 0 none, 1 a database object, 2 a connection pool, 3 SQL text only.
  enum KeConnMode : int { CONN_NONE = 0, CONN_DATABASE = 1, CONN_POOL = 2, CONN_SQLTEXT = 3 };

  explicit KcSchemaMgr(CDatabase* pDatabase = nullptr);
  explicit KcSchemaMgr(KcDbConnODBC* pConn);
  explicit KcSchemaMgr(KcDbMgr* pManager);
  // SQL-text mode: each operation puts its statement into *pSqlOut and,
  // when given, the values it binds into *pParamsOut.
  KcSchemaMgr(CString* pSqlOut, KeDBMSType eType, KcSqlParams* pParamsOut = nullptr);
  KcSchemaMgr(const KcSchemaMgr&) = default;
  KcSchemaMgr& operator=(const KcSchemaMgr&) = default;
  virtual ~KcSchemaMgr() = default;

  // The schema.
  static KcStringDLP* GetSchemaCommands(KeDBMSType eType, KeKorTable eTable, KeSchemaInfoType eKind,
                                        KeSchemaCommandType ePhase);
  static KcSchemaInfoList* Find(KeDBMSType eType);
  static KcSchemaInfo* Find(KeDBMSType eType, KeKorTable eTable);
  bool WasSchemaLoaded(KeDBMSType eType) const;
  static int GetDBMSLoadedIndex(KeDBMSType eType);
  static void GetLoadSchemaErrorMsg(CString& strOut);
  static bool GetTableName_INIKey(KeKorTable eTable, CString& strOut);
  static void GetDBMSTypeKey(KeDBMSType eType, CString& strOut) { ::GetDBMSTypeKey(eType, strOut); }
  // The full name of a file in the folder of the Dblink library.
  static CString midirpath(const CString& strName);
  static void Dump();
  // Reads a schema file into a new list of that DBMS type; null, with the
  // reason, when the file cannot be read or a statement's markers do not
  // match its operation's values.
  static KcSchemaInfoList* ReadSchemaFile(const CString& strFile, KeDBMSType eType, CString& strError);
  // Makes a schema read from a file of the caller's the one of its DBMS
  // type, in place of the installed file; for programs and tests that bring
  // their own, before any manager of that type runs an operation.
  static void SetSchema(KcSchemaInfoList* pList);
  // The statements of one phase of a section (several: numbered statements
  // of numbered lines; else the one statement of numbered lines); null when
  // there is none.
  static KcStringDLP* GetSQLCommandsFromINI(const CString& strFile, const CString& strSection,
                                            const CString& strPrefix, bool bSeveral);
  // The values an operation binds to a command kind's SQL statement of that
  // table; -1 for a pair no operation runs.
  static int ExpectedMarkerCount(KeKorTable eTable, KeSchemaInfoType eKind);
  // The "?" markers of a statement outside quotes and comments.
  static int CountMarkers(const CString& strStatement);

  // Connection and DBMS.
  bool IsOpen() const;
  bool GetDbmsName(CString& strOut);
  bool GetDbmsVersion(CString& strOut);
  bool GetDbmsType(KeDBMSType& eOut);
  void SetDbmsType(KeDBMSType eType) { m_eDBMSType = eType; }
  bool CanStoreInDbms() const { return SupportsComponentStorage(m_eDBMSType); }
  static bool GetDbmsInfo(CDatabase* pDatabase, CString& strName, CString& strVersion, KeDBMSType& eType,
                          bool* pbNewerCalvera);
  static bool GetJovDbmsInfo(KcJovDatabase* pDatabase, CString& strName, CString& strVersion, KeDBMSType& eType,
                             bool* pbNewerCalvera);

  // Tables.
  bool GetTableName(KeKorTable eTable, CString& strOwner, CString& strName);
  bool DoesTableExist(const CString& strOwner, const CString& strTable);
  static bool DoesTableExist(KcSchemaMgr* pManager, CDatabase* pDatabase, const CString& strOwner,
                             const CString& strTable);
  bool IsTableInstalled(KeKorTable eTable);
  bool CreateTable(KeKorTable eTable, CString* pError);
  bool DropTable(KeKorTable eTable, CString* pError);

  // Statements and rows.
  bool Execute(KcStringDLP* pStatements, CString* pError);
  bool ExecStatement(const CString& strStatement, CString* pError);
  bool ExecSelectODBC(const CString& strSelect, KcRowDLP* pRows, long nMaxRows, CString* pError);
  void AbortSelect() { m_bAbort = true; }

  // Projects, workbooks and published worlds.
  bool ProjectExistsInRirIravis(const CString& strName);
  bool ProjectExistsInKorProjects2(const CString& strName);
  bool ProjectExists(const CString& strName);
  bool GetProjectFromRirIravis(const CString& strName, KcBlob** ppOut, CString* pError);
  bool GetProject(const CString& strName, KcBlob** ppOut, CString* pError);
  bool GetProjectInfoFromRirIravis(const CString& strName, CString* p1, CString* p2, CString* pError);
  bool GetProjectInfo(const CString& strName, CString* p1, CString* p2, CString* p3, CString* p4, CString* p5,
                      CString* p6, CString* p7, CString* pError);
  bool InsertProject(const CString& strName, const CString* pDescription, KcBlob* pFile, CString* pError);
  bool UpdateProject(const CString& strName, const CString* pDescription, KcBlob* pFile, CString* pError);
  bool RenameProject(const CString& strOldName, const CString& strNewName, CString* pError);
  bool DeleteProject(const CString& strName, CString* pError);
  bool DeleteProjectFromRirIravis(const CString& strName, CString* pError);
  bool WorkbookExists(const CString& strName);
  bool GetWorkbook(const CString& strName, KcBlob** ppOut, CString* pError);
  bool GetWorkbookInfo(const CString& strName, CString* p1, CString* p2, CString* p3, CString* p4, CString* p5,
                       CString* p6, CString* p7, CString* pError);
  bool InsertWorkbook(const CString& strName, const CString* pDescription, KcBlob* pFile, CString* pError);
  bool UpdateWorkbook(const CString& strName, const CString* pDescription, KcBlob* pFile, CString* pError);
  bool RenameWorkbook(const CString& strOldName, const CString& strNewName, CString* pError);
  bool DeleteWorkbook(const CString& strName, CString* pError);
  bool GetProjectList(KcDBProjectDLP* pList, CString* pError);
  bool GetProjectListFromRirIravis(KcDBProjectDLP* pList, CString* pError);
  bool GetProjectListFromKorProjects2(KcDBProjectDLP* pList, CString* pError);
  bool GetWorkbookList(KcDBProjectDLP* pList, CString* pError);
  bool PublishedWorldExists(const CString& strName);
  bool GetPublishedWorld(const CString& strName, KcBlob** ppOut1, KcBlob** ppOut2, CString* pError);
  bool GetPublishedWorldProject(const CString& strName, KcBlob** ppOut, CString* pError);
  bool GetPublishedWorldInfo(const CString& strName, CString* p1, CString* p2, CString* p3, CString* p4,
                             CString* p5, CString* p6, CString* p7, CString* p8, CString* pError);
  bool GetPublishedWorldId(const CString& strName, long* pnId, CString* pError);
  // With a project file the world is stored with it (INSERTFULL_INTO,
  // UPDATEFULL), else without.
  bool InsertPublishedWorld(const CString& strName, const CString* pProject, const CString* pDescription,
                            KcBlob* pProjectFile, KcBlob* pFile1, KcBlob* pFile2, CString* pError);
  bool UpdatePublishedWorld(const CString& strName, const CString* pProject, const CString* pDescription,
                            KcBlob* pProjectFile, KcBlob* pFile1, KcBlob* pFile2, CString* pError);
  // The world's references and then the world, in one transaction.
  bool DeletePublishedWorld(const CString& strName, CString* pError);
  // The world's scenes, queries, images and library references, then the
  // libraries nobody uses any more, in one transaction.
  bool DeleteWorldReferences(const CString& strWorld, CString* pError);
  bool GetPublishedWorldList(KcDBProjectDLP* pList, CString* pError);

  // Parts of published worlds: scenes, queries and images (content "img").
  bool GetScene(const CString& strWorld, const CString& strName, KcBlob** ppOut, CString* pError);
  bool GetQuery(const CString& strWorld, const CString& strName, KcBlob** ppOut, CString* pError);
  bool GetImage(const CString& strWorld, const CString& strName, KcBlob** ppOut, CString* pError);
  bool GetSceneInfo(const CString& strWorld, const CString& strName, CString* p1, CString* pError);
  bool GetQueryInfo(const CString& strWorld, const CString& strName, CString* p1, CString* pError);
  bool GetImageInfo(const CString& strWorld, const CString& strName, CString* p1, CString* pError);
  bool InsertScene(const CString& strWorld, const CString& strName, KcBlob* pFile, CString* pError);
  bool InsertQuery(const CString& strWorld, const CString& strName, KcBlob* pFile, CString* pError);
  bool InsertImage(const CString& strWorld, const CString& strName, KcBlob* pFile, CString* pError);
  bool InsertScene(long nWorldId, const CString& strName, KcBlob* pFile, CString* pError);
  bool InsertQuery(long nWorldId, const CString& strName, KcBlob* pFile, CString* pError);
  bool InsertImage(long nWorldId, const CString& strName, KcBlob* pFile, CString* pError);
  bool DeleteScenes(const CString& strWorld, CString* pError);
  bool DeleteQueries(const CString& strWorld, CString* pError);
  bool DeleteContent(const CString& strWorld, CString* pError);
  bool DeleteScenes(long nWorldId, CString* pError);
  bool DeleteQueries(long nWorldId, CString* pError);
  bool DeleteContent(long nWorldId, CString* pError);

  // Function libraries and the worlds that use them.
  bool LibraryExists(const CString& strName);
  // By the given world when there is one, else by any world.
  bool IsLibraryReferenced(const CString& strName, const CString* pWorld);
  bool GetLibrary(const CString& strName, KcBlob** ppOut, CString* pError);
  bool GetLibraryInfo(const CString& strName, CString* p1, CString* p2, CString* p3, CString* pError);
  bool GetLibraryId(const CString& strName, long* pnId, CString* pError);
  bool InsertLibrary(const CString& strName, KcBlob* pFile, const CString* pVersion, CString* pError);
  bool UpdateLibrary(const CString& strName, KcBlob* pFile, const CString* pVersion, CString* pError);
  bool DeleteLibrary(const CString& strName, CString* pError);
  bool DeleteUnreferencedLibraries(CString* pError);
  bool InsertLibraryReference(const CString& strName, const CString& strWorld, CString* pError);
  bool DeleteLibraryReferencesByWorld(const CString& strWorld, CString* pError);
  bool DeleteLibraryReferences(const CString& strName, CString* pError);

 protected:
  bool Initialize(CString* pError);
  bool LoadUpSchema();
  void FormatDbmsErrorMsg(UINT nID, CString* pError);
  static bool DoesTableExistCB(KcDbConn* pConn, CString& strError, void* pContext);

 private:
  // One statement of an operation: its table, kind and values.
  struct Step {
    KeKorTable table;
    KeSchemaInfoType kind;
    KcSqlParams params;
  };
  struct Work;

  void InitFields();
  // Runs the work on the manager's database object or a pool connection.
  bool Run(Work& work, CString* pError);
  static bool RunWork(KcOdbcDatabase* pDatabase, Work& work, CString& strError);
  // A change on SQLite's own connection to the data source's file.
  static bool RunFileWork(KcSqliteBlobConnection& file, Work& work, CString& strError);
  // Hands each statement of the work to visit in order, with its step for
  // an SQL statement (null for PreSQL and PostSQL, whose transaction words
  // are left out); false when visit stops it.
  static bool VisitStatements(Work& work, const std::function<bool(const CString&, Step*)>& visit);
  static bool RunWorkCB(KcDbConn* pConn, CString& strError, void* pContext);
  // A change: the steps' PreSQL, SQL and PostSQL in one transaction.
  bool Change(std::vector<Step>& steps, CString* pError);
  // A select of one step; in SQL-text mode the statement is handed back.
  // With ppBlob and pRead, the binary value of column nBlobColumn of the
  // first row is read into a file a piece at a time where the database
  // allows it (the blob in *ppBlob, what the read found in *pRead); else
  // (Unsupported) the rows are read.
  bool Select(Step& step, KcRowDLP& rows, long nMaxRows, CString* pError, int nBlobColumn = -1,
              KcLOTempFile** ppBlob = nullptr, KeLargeValueRead* pRead = nullptr);
  // The one SQL statement of a kind and table, or null.
  const CString* Statement(KeKorTable eTable, KeSchemaInfoType eKind);
  bool Exists(Step step);
  bool ReadBlob(Step step, int nColumn, KcBlob** ppOut, const CString& strItem, CString* pError);
  bool ReadInfo(Step step, std::initializer_list<CString*> outputs, CString* pError);
  bool ReadList(KeKorTable eTable, KcDBProjectDLP* pList, bool bReadOnly, CString* pError);
  bool ReadId(Step step, long* pnId, CString* pError);
  // Insert (name, key, text, file) or update (text, file, key) of a stored item.
  bool StoreItem(KeKorTable eTable, KeSchemaInfoType eKind, const CString& strName, const CString* pDescription,
                 KcBlob* pFile, CString* pError);
  bool RenameItem(KeKorTable eTable, const CString& strOldName, const CString& strNewName, CString* pError);
  // A change whose one value is the name (bKey: its lower-case key).
  bool DeleteByName(KeKorTable eTable, KeSchemaInfoType eKind, const CString& strName, bool bKey, CString* pError);
  // One change of one step.
  bool ChangeOne(KeKorTable eTable, KeSchemaInfoType eKind, KcSqlParams params, CString* pError);
  // The steps that delete a world's references.
  static void WorldReferenceSteps(const CString& strWorld, std::vector<Step>& steps);
  // The part operations of the three part tables.
  bool GetPart(KeKorTable eTable, const CString& strWorld, const CString& strName, KcBlob** ppOut,
               CString* pError);
  bool GetPartInfo(KeKorTable eTable, const CString& strWorld, const CString& strName, CString* p1,
                   CString* pError);
  bool InsertPart(KeKorTable eTable, const CString* pWorld, long nWorldId, const CString& strName, KcBlob* pFile,
                  CString* pError);
  bool DeleteParts(KeKorTable eTable, const CString* pWorld, long nWorldId, CString* pError);

  KeConnMode m_eMode = CONN_NONE;
  CDatabase* m_pDatabase = nullptr;
  KcDbConnPoolMgr* m_pPool = nullptr;
  CString* m_pSqlOut = nullptr;
  KcSqlParams* m_pParamsOut = nullptr;
  bool m_bInitialized = false;
  CString m_strDBMSName;
  CString m_strDBMSVersion;
  KeDBMSType m_eDBMSType = GENERIC;
  bool m_bAbort = false;

  static KcSchemaInfoListList m_DBMSSchemaList;
  static bool m_alreadyToldOfNoINI;
  static CString m_loadSchemaErrorMsg;
  static std::mutex m_schemaLock;
};
