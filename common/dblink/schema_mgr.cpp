#include "common/dblink/schema_mgr.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "common/dblink/db_conn.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/dblink.h"
#include "common/dblink/large_values.h"
#include "common/dblink/odbc_dbms_rowsets.h"
#include "common/dblink/postgres_large_values.h"
#include "common/dblink/sqlite_blob_connection.h"
#include "datapak/blob.h"
#include "datapak/row.h"
#include "datapak/row_info.h"
#include "platform/kernel/debug_output.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/odbc/database.h"
#include "platform/odbc/db_exception.h"
#include "platform/odbc/odbc.h"
#include "platform/odbc/odbc_calls.h"
#include "resources/sharedres/connections.h"
#include "resources/sharedres/repository.h"

namespace odbc = korvane::odbc;

namespace {

constexpr const char* kTableKeys[] = {"RIRIRAVIS",     "KORWORKBOOKS", "KORPROJECTS2", "KORWORKBOOKS2",
                                      "RIRIRAVIS2",    "KORSCENES2",   "KORQUERIES2",  "KORCONTENT2",
                                      "KORLIBRARIES2", "KORLIBREFS2",  "OTHERSQL"};
constexpr const char* kKindNames[] = {"",
                                      "CREATE",
                                      "EXISTS_IN",
                                      "GET_FROM",
                                      "GET_INFO_FROM",
                                      "GETLIST_FROM",
                                      "INSERT_INTO",
                                      "INSERTBYID_INFO",
                                      "UPDATE",
                                      "RENAME",
                                      "DELETE_FROM",
                                      "DELETEBYID_FROM",
                                      "GETPROJECT_FROM",
                                      "GETWORLDID_FROM",
                                      "INSERTFULL_INTO",
                                      "UPDATEFULL",
                                      "GETID_FROM",
                                      "DELETE_UNREFERENCED_FROM",
                                      "ISREFERENCED_BYWORLD",
                                      "ISREFERENCED_BYANYWORLD",
                                      "DELETE_BYWORLD",
                                      "DELETE_BYLIBRARY",
                                      "DROP",
                                      "GETDATABASENAMES"};
// One value is read into a buffer of this many characters.
constexpr DWORD kValueBuffer = 8192;
// Slots of the DBMS types that may have a schema.
constexpr int kLoadSlots = 13;


CString ProfileValue(const CString& strFile, const CString& strSection, const CString& strKey) {
  std::vector<char> buffer(kValueBuffer);
  const DWORD nLength = ::GetPrivateProfileStringA(strSection, strKey, "", buffer.data(), kValueBuffer, strFile);
  CString strValue(buffer.data(), static_cast<int>(nLength));
  strValue.Trim();
  return strValue;
}

namespace schema_mgr {
void DeleteStrings(KcStringDLP* pList) {
  if (pList == nullptr) return;
  while (!pList->IsEmpty()) delete pList->RemoveHead();
  delete pList;
}
}  // namespace schema_mgr

// Thrown inside the one-time load when the file is missing, so that the
// next manager looks for it again.
struct SchemaMissing {};

std::array<std::once_flag, kLoadSlots>& LoadFlags() {
  static std::array<std::once_flag, kLoadSlots> flags;
  return flags;
}

// Which transaction call a PreSQL or PostSQL statement stands for: the
// operation's own transaction already covers them.
bool IsTransactionWord(const CString& strStatement) {
  CString strWord = strStatement;
  strWord.Trim();
  strWord.TrimRight(';');
  strWord.TrimRight();
  return strWord.CompareNoCase("begin work") == 0 || strWord.CompareNoCase("commit work") == 0 ||
         strWord.CompareNoCase("rollback work") == 0;
}

CString ExceptionText(CException* pException) {
  CString strText;
  if (auto* pDB = dynamic_cast<CDBException*>(pException); pDB != nullptr) {
    strText = pDB->m_strError;
    if (!pDB->m_strStateNativeOrigin.IsEmpty()) strText += pDB->m_strStateNativeOrigin;
  } else if (dynamic_cast<CMemoryException*>(pException) == nullptr) {
    // A file value that cannot be read names the file and the reason.
    TCHAR szText[512] = {};
    if (pException->GetErrorMessage(szText, sizeof szText)) strText = szText;
  }
  if (strText.IsEmpty()) strText = LoadDblinkString(IDS_OUT_OF_MEMORY);
  return strText;
}

}  // namespace

KcSchemaInfoListList KcSchemaMgr::m_DBMSSchemaList;
bool KcSchemaMgr::m_alreadyToldOfNoINI = false;
CString KcSchemaMgr::m_loadSchemaErrorMsg;
std::mutex KcSchemaMgr::m_schemaLock;

KcSchemaCommands::~KcSchemaCommands() { schema_mgr::DeleteStrings(m_pCommands); }

KcSchemaCommands* KcSchemaCommandsList::Find(KeSchemaInfoType eInfoType, KeSchemaCommandType eCommandType) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcSchemaCommands* pCommands = GetNext(position);
    if (pCommands->GetInfoType() == eInfoType && pCommands->GetCommandType() == eCommandType) return pCommands;
  }
  return nullptr;
}

void KcSchemaInfo::SetPreSQLCommands(KeSchemaInfoType eKind, KcStringDLP* pList) {
  m_pCommands->AddTail(new KcSchemaCommands(PRESQL, eKind, pList));
}

void KcSchemaInfo::SetSQLCommands(KeSchemaInfoType eKind, KcStringDLP* pList) {
  m_pCommands->AddTail(new KcSchemaCommands(SQL, eKind, pList));
}

void KcSchemaInfo::SetPostSQLCommands(KeSchemaInfoType eKind, KcStringDLP* pList) {
  m_pCommands->AddTail(new KcSchemaCommands(POSTSQL, eKind, pList));
}

KcSchemaInfo* KcSchemaInfoList::Find(KeKorTable eTable) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcSchemaInfo* pInfo = GetNext(position);
    if (pInfo->GetType() == eTable) return pInfo;
  }
  return nullptr;
}

KcSchemaInfo* KcSchemaInfoList::Find(const CString& strName) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcSchemaInfo* pInfo = GetNext(position);
    if (pInfo->GetName().CompareNoCase(strName) == 0) return pInfo;
  }
  return nullptr;
}

KcSchemaInfoList* KcSchemaInfoListList::Find(KeDBMSType eType) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcSchemaInfoList* pList = GetNext(position);
    if (pList->GetDBMSType() == eType) return pList;
  }
  return nullptr;
}

KcDBProject* KcDBProjectDLP::GetProject(const CString& strName) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcDBProject* pProject = GetNext(position);
    if (pProject->GetName().CompareNoCase(strName) == 0) return pProject;
  }
  return nullptr;
}

// The schema file.

int KcSchemaMgr::GetDBMSLoadedIndex(KeDBMSType eType) {
  if (eType >= GENERIC && eType <= JOV_DBMS) return eType;
  if (eType == SQLITE) return 11;
  if (eType == POSTGRESQL) return 12;
  return -1;
}

bool KcSchemaMgr::GetTableName_INIKey(KeKorTable eTable, CString& strOut) {
  if (eTable < RIRIRAVIS || eTable > OTHERSQL) return false;
  strOut = kTableKeys[eTable];
  return true;
}

void KcSchemaMgr::GetLoadSchemaErrorMsg(CString& strOut) {
  std::lock_guard<std::mutex> lock(m_schemaLock);
  strOut = m_loadSchemaErrorMsg;
}

CString KcSchemaMgr::midirpath(const CString& strName) {
  char buffer[MAX_PATH + 1] = {};
  const DWORD nLength = ::GetModuleFileNameA(KcDblink::GetLib().GetInstanceHandle(), buffer, MAX_PATH);
  CString strFolder(buffer, static_cast<int>(nLength));
  int nCut = 0;
  for (int i = 0; i < strFolder.GetLength(); ++i)
    if (strFolder[i] == '/' || strFolder[i] == '\\' || strFolder[i] == ':') nCut = i + 1;
  if (nCut > 0 && (strFolder[nCut - 1] == '/' || strFolder[nCut - 1] == '\\')) --nCut;
  strFolder = strFolder.Left(nCut);
  if (!strName.IsEmpty() && (strName[0] == '/' || strName[0] == '\\')) return strFolder + strName;
  return strFolder + "/" + strName;
}

KcStringDLP* KcSchemaMgr::GetSQLCommandsFromINI(const CString& strFile, const CString& strSection,
                                                const CString& strPrefix, bool bSeveral) {
  auto* pList = new KcStringDLP;
  for (int nStatement = 1;; ++nStatement) {
    CString strStatement;
    for (int nLine = 1;; ++nLine) {
      CString strKey;
      if (bSeveral)
        strKey.Format("%s%d_%d", LPCTSTR(strPrefix), nStatement, nLine);
      else
        strKey.Format("%s%d", LPCTSTR(strPrefix), nLine);
      const CString strLine = ProfileValue(strFile, strSection, strKey);
      if (strLine.IsEmpty()) break;
      if (!strStatement.IsEmpty()) strStatement += " ";
      strStatement += strLine;
    }
    if (strStatement.IsEmpty()) break;
    pList->AddTail(new CString(strStatement));
    if (!bSeveral) break;
  }
  if (pList->IsEmpty()) {
    delete pList;
    return nullptr;
  }
  return pList;
}

int KcSchemaMgr::CountMarkers(const CString& strStatement) {
  return static_cast<int>(MarkerPositions(strStatement).size());
}

int KcSchemaMgr::ExpectedMarkerCount(KeKorTable eTable, KeSchemaInfoType eKind) {
  const bool bPart = eTable == KORSCENES2 || eTable == KORQUERIES2 || eTable == KORCONTENT2;
  // Images add their content type as the last value.
  const int nImage = eTable == KORCONTENT2 ? 1 : 0;
  switch (eKind) {
    case CREATE:
    case DROP:
    case GETLIST_FROM:
    case DELETE_UNREFERENCED_FROM:
    case GETDATABASENAMES: return 0;
    case EXISTS_IN:
    case GETPROJECT_FROM:
    case GETWORLDID_FROM:
    case GETID_FROM:
    case DELETE_FROM:
    case DELETEBYID_FROM:
    case DELETE_BYWORLD:
    case DELETE_BYLIBRARY:
    case ISREFERENCED_BYANYWORLD: return 1;
    case GET_FROM:
    case GET_INFO_FROM: return bPart ? 2 + nImage : 1;
    case INSERT_INTO:
      if (bPart) return 4 + nImage;
      if (eTable == RIRIRAVIS2) return 7;
      return eTable == KORLIBREFS2 ? 2 : 4;
    case INSERTBYID_INFO: return 4 + nImage;
    case INSERTFULL_INTO: return 8;
    case UPDATE: return eTable == RIRIRAVIS2 ? 6 : 3;
    case UPDATEFULL: return 7;
    case RENAME: return 3;
    case ISREFERENCED_BYWORLD: return 2;
  }
  return -1;
}

KcSchemaInfoList* KcSchemaMgr::ReadSchemaFile(const CString& strFile, KeDBMSType eType, CString& strError) {
  if (!std::ifstream(std::string(strFile.GetString(), strFile.GetLength())).good()) {
    strError.Format(LoadDblinkString(IDS_SCHEMA_FILE_MISSING), LPCTSTR(strFile));
    return nullptr;
  }
  auto pList = std::make_unique<KcSchemaInfoList>();
  pList->SetDBMSType(eType);
  for (int nTable = RIRIRAVIS; nTable <= OTHERSQL; ++nTable) {
    const CString strTable = kTableKeys[nTable];
    std::unique_ptr<KcSchemaInfo> pInfo;
    for (int nKind = CREATE; nKind <= GETDATABASENAMES; ++nKind) {
      const auto eKind = static_cast<KeSchemaInfoType>(nKind);
      const CString strSection = CString(kKindNames[nKind]) + "_" + strTable;
      KcStringDLP* pPre = GetSQLCommandsFromINI(strFile, strSection, "PreSQL", true);
      KcStringDLP* pSQL = GetSQLCommandsFromINI(strFile, strSection, "SQL", false);
      KcStringDLP* pPost = GetSQLCommandsFromINI(strFile, strSection, "PostSQL", true);
      if (pPre == nullptr && pSQL == nullptr && pPost == nullptr) continue;
      if (pInfo == nullptr) {
        pInfo = std::make_unique<KcSchemaInfo>();
        pInfo->SetType(static_cast<KeKorTable>(nTable));
      }
      if (pPre != nullptr) pInfo->SetPreSQLCommands(eKind, pPre);
      if (pSQL != nullptr) {
        pInfo->SetSQLCommands(eKind, pSQL);
        const int nExpected = ExpectedMarkerCount(static_cast<KeKorTable>(nTable), eKind);
        const int nFound = CountMarkers(*pSQL->GetHead());
        if (nExpected >= 0 && nFound != nExpected) {
          strError.Format("The schema file '%s' is refused: section [%s] has %d value markers, its operation "
                          "binds %d.",
                          LPCTSTR(strFile), LPCTSTR(strSection), nFound, nExpected);
          return nullptr;
        }
      }
      if (pPost != nullptr) pInfo->SetPostSQLCommands(eKind, pPost);
    }
    if (pInfo == nullptr) continue;
    const CString strOwner = ProfileValue(strFile, strTable, "Owner");
    const CString strName = ProfileValue(strFile, strTable, "Name");
    if (!strOwner.IsEmpty()) pInfo->SetOwner(strOwner);
    if (!strName.IsEmpty()) pInfo->SetName(strName);
    pList->AddTail(pInfo.release());
  }
  return pList.release();
}

bool KcSchemaMgr::LoadUpSchema() {
  if (!Initialize(nullptr)) return false;
  const int nSlot = GetDBMSLoadedIndex(m_eDBMSType);
  if (nSlot < 0 || m_eDBMSType == GENERIC || m_eDBMSType == JOV_DBMS) return false;
  try {
    std::call_once(LoadFlags()[static_cast<size_t>(nSlot)], [this] {
      CString strKey;
      ::GetDBMSTypeKey(m_eDBMSType, strKey);
      CString strError;
      KcSchemaInfoList* pList = ReadSchemaFile(midirpath(strKey + ".INI"), m_eDBMSType, strError);
      std::lock_guard<std::mutex> lock(m_schemaLock);
      if (pList == nullptr) {
        m_loadSchemaErrorMsg = strError;
        throw SchemaMissing{};
      }
      // The element is itself a pointer list: append it as one element.
      static_cast<CPtrList&>(m_DBMSSchemaList).AddTail(static_cast<void*>(pList));
    });
  } catch (const SchemaMissing&) {
    return false;
  }
  return true;
}

void KcSchemaMgr::SetSchema(KcSchemaInfoList* pList) {
  const int nSlot = GetDBMSLoadedIndex(pList->GetDBMSType());
  // The installed file is not read for this type any more.
  if (nSlot >= 0) std::call_once(LoadFlags()[static_cast<size_t>(nSlot)], [] {});
  std::lock_guard<std::mutex> lock(m_schemaLock);
  if (KcSchemaInfoList* pOld = m_DBMSSchemaList.Find(pList->GetDBMSType()); pOld != nullptr) {
    m_DBMSSchemaList.RemoveAt(static_cast<CPtrList&>(m_DBMSSchemaList).Find(static_cast<void*>(pOld)));
    delete pOld;
  }
  static_cast<CPtrList&>(m_DBMSSchemaList).AddTail(static_cast<void*>(pList));
}

bool KcSchemaMgr::WasSchemaLoaded(KeDBMSType eType) const {
  std::lock_guard<std::mutex> lock(m_schemaLock);
  return m_DBMSSchemaList.Find(eType) != nullptr;
}

KcSchemaInfoList* KcSchemaMgr::Find(KeDBMSType eType) {
  std::lock_guard<std::mutex> lock(m_schemaLock);
  return m_DBMSSchemaList.Find(eType);
}

KcSchemaInfo* KcSchemaMgr::Find(KeDBMSType eType, KeKorTable eTable) {
  KcSchemaInfoList* pList = Find(eType);
  return pList != nullptr ? pList->Find(eTable) : nullptr;
}

KcStringDLP* KcSchemaMgr::GetSchemaCommands(KeDBMSType eType, KeKorTable eTable, KeSchemaInfoType eKind,
                                            KeSchemaCommandType ePhase) {
  KcSchemaInfo* pInfo = Find(eType, eTable);
  if (pInfo == nullptr) return nullptr;
  KcSchemaCommands* pCommands = pInfo->Find(eKind, ePhase);
  return pCommands != nullptr ? pCommands->GetCommands() : nullptr;
}

void KcSchemaMgr::Dump() {
  std::lock_guard<std::mutex> lock(m_schemaLock);
  for (POSITION position = m_DBMSSchemaList.GetHeadPosition(); position != nullptr;) {
    const KcSchemaInfoList* pList = m_DBMSSchemaList.GetNext(position);
    CString strLine;
    strLine.Format("DBMS Code = %d\r\n", pList->GetDBMSType());
    ::OutputDebugString(strLine);
    for (POSITION table = pList->GetHeadPosition(); table != nullptr;) {
      const KcSchemaInfo* pInfo = pList->GetNext(table);
      ::OutputDebugString("Owner = " + pInfo->GetOwner() + "\r\n");
      ::OutputDebugString("Name = " + pInfo->GetName() + "\r\n");
      for (POSITION command = pInfo->GetCommands()->GetHeadPosition(); command != nullptr;) {
        const KcSchemaCommands* pCommands = pInfo->GetCommands()->GetNext(command);
        strLine.Format("KeSchemaCommandType = %d\r\n", pCommands->GetCommandType());
        ::OutputDebugString(strLine);
        strLine.Format("KeSchemaInfoType = %d\r\n", pCommands->GetInfoType());
        ::OutputDebugString(strLine);
        for (POSITION text = pCommands->GetCommands()->GetHeadPosition(); text != nullptr;)
          ::OutputDebugString(pCommands->GetCommands()->GetNext(text)->Left(511));
      }
    }
  }
}

// The manager.

KcSchemaMgr::KcSchemaMgr(CDatabase* pDatabase) : m_pDatabase(pDatabase) {
  m_eMode = pDatabase != nullptr ? CONN_DATABASE : CONN_NONE;
  LoadUpSchema();
}

KcSchemaMgr::KcSchemaMgr(KcDbConnODBC* pConn) {
  if (pConn != nullptr && pConn->GetDbConn() != nullptr) {
    m_eMode = CONN_DATABASE;
    m_pDatabase = pConn->GetDbConn();
    m_eDBMSType = pConn->GetDBMSType();
  }
  LoadUpSchema();
}

KcSchemaMgr::KcSchemaMgr(KcDbMgr* pManager) {
  if (pManager != nullptr && pManager->GetConnPoolMgr() != nullptr) {
    m_eMode = CONN_POOL;
    m_pPool = pManager->GetConnPoolMgr();
    m_eDBMSType = pManager->GetDBMSType();
  }
  LoadUpSchema();
}

KcSchemaMgr::KcSchemaMgr(CString* pSqlOut, KeDBMSType eType, KcSqlParams* pParamsOut)
    : m_pSqlOut(pSqlOut), m_pParamsOut(pParamsOut), m_eDBMSType(eType) {
  if (pSqlOut != nullptr) {
    m_eMode = CONN_SQLTEXT;
    m_bInitialized = true;
  }
  LoadUpSchema();
}

bool KcSchemaMgr::IsOpen() const {
  switch (m_eMode) {
    case CONN_DATABASE: return m_pDatabase->IsOpen() != FALSE;
    case CONN_POOL: return m_pPool->IsConnected();
    default: return false;
  }
}

bool KcSchemaMgr::Initialize(CString* pError) {
  if (m_bInitialized) return true;
  if (IsOpen()) {
    if (m_eMode == CONN_DATABASE) {
      m_bInitialized = GetDbmsInfo(m_pDatabase, m_strDBMSName, m_strDBMSVersion, m_eDBMSType, nullptr);
    } else {
      m_strDBMSName = m_pPool->GetDbmsName();
      m_strDBMSVersion = m_pPool->GetDbmsVersion();
      m_eDBMSType = m_pPool->GetDbmsType();
      m_bInitialized = true;
    }
  }
  if (!m_bInitialized && pError != nullptr) *pError = LoadDblinkString(IDS_DATABASE_NOT_RECOGNIZED);
  return m_bInitialized;
}

bool KcSchemaMgr::GetDbmsName(CString& strOut) {
  if (!Initialize(nullptr)) return false;
  strOut = m_strDBMSName;
  return !strOut.IsEmpty();
}

bool KcSchemaMgr::GetDbmsVersion(CString& strOut) {
  if (!Initialize(nullptr)) return false;
  strOut = m_strDBMSVersion;
  return !strOut.IsEmpty();
}

bool KcSchemaMgr::GetDbmsType(KeDBMSType& eOut) {
  if (!Initialize(nullptr)) return false;
  eOut = m_eDBMSType;
  return true;
}

bool KcSchemaMgr::GetDbmsInfo(CDatabase* pDatabase, CString& strName, CString& strVersion, KeDBMSType& eType,
                              bool* pbNewerCalvera) {
  if (pDatabase == nullptr || !pDatabase->IsOpen()) return false;
  std::string name;
  if (pbNewerCalvera != nullptr) *pbNewerCalvera = false;
  if (!odbc::GetInfoText(pDatabase->m_hdbc, SQL_DBMS_NAME, name, 511) || name.empty()) return false;
  strName = CString(name.data(), static_cast<int>(name.size()));
  std::string version;
  odbc::GetInfoText(pDatabase->m_hdbc, SQL_DBMS_VER, version, 127);
  strVersion = CString(version.data(), static_cast<int>(version.size()));
  eType = DeterineDBMSTypeByName(strName);
  if (eType == CALVERA && pbNewerCalvera != nullptr) {
    const int point = strVersion.Find('.');
    if (point >= 0) *pbNewerCalvera = std::atoi(strVersion.Left(point)) > 8;
  }
  return true;
}

bool KcSchemaMgr::GetJovDbmsInfo(KcJovDatabase* pDatabase, CString& strName, CString& strVersion, KeDBMSType&,
                                 bool*) {
  if (pDatabase == nullptr) return false;
  strName = "Jov";
  strVersion = "8.0";
  return true;
}

void KcSchemaMgr::FormatDbmsErrorMsg(UINT nID, CString* pError) {
  CString strFormat;
  if (pError == nullptr || !KcDblink::LoadStringW(nID, strFormat)) return;
  pError->Format(strFormat, LPCTSTR(m_strDBMSName));
}

// Tables.

bool KcSchemaMgr::GetTableName(KeKorTable eTable, CString& strOwner, CString& strName) {
  const KcSchemaInfo* pInfo = Find(m_eDBMSType, eTable);
  if (pInfo == nullptr) return false;
  strOwner = pInfo->GetOwner();
  strName = pInfo->GetName();
  return true;
}

bool KcSchemaMgr::DoesTableExist(KcSchemaMgr*, CDatabase* pDatabase, const CString& strOwner,
                                 const CString& strTable) {
  if (pDatabase == nullptr || pDatabase->m_hdbc == nullptr) return false;
  const std::string owner(strOwner.GetString(), strOwner.GetLength());
  CString strUpper = strTable;
  strUpper.MakeUpper();
  CString strLower = strTable;
  strLower.MakeLower();
  bool bFound = false;
  for (const CString& strName : {strTable, strUpper, strLower}) {
    void* hstmt = nullptr;
    if (!pDatabase->Check(odbc::AllocStatement(pDatabase->m_hdbc, &hstmt)) || hstmt == nullptr) return false;
    const short nCode = odbc::Tables(hstmt, owner, std::string(strName.GetString(), strName.GetLength()),
                                    odbc::ConnectionTextForm(pDatabase->m_hdbc));
    const bool bCalled = nCode == SQL_SUCCESS || nCode == SQL_SUCCESS_WITH_INFO;
    const short nFetched = bCalled ? odbc::FetchNext(hstmt) : SQL_ERROR;
    bFound = nFetched == SQL_SUCCESS || nFetched == SQL_SUCCESS_WITH_INFO;
    odbc::Cancel(hstmt);
    odbc::FreeStatement(hstmt, SQL_DROP);
    if (bFound || !bCalled) break;
  }
  return bFound;
}

namespace {

struct TableSearch {
  KcSchemaMgr* manager;
  CString owner;
  CString table;
  bool found = false;
};

}  // namespace

bool KcSchemaMgr::DoesTableExistCB(KcDbConn* pConn, CString&, void* pContext) {
  auto* pSearch = static_cast<TableSearch*>(pContext);
  CDatabase* pDatabase = pConn->GetType() == DBCONN_ODBC ? static_cast<KcDbConnODBC*>(pConn)->GetDbConn() : nullptr;
  pSearch->found = DoesTableExist(pSearch->manager, pDatabase, pSearch->owner, pSearch->table);
  return true;
}

bool KcSchemaMgr::DoesTableExist(const CString& strOwner, const CString& strTable) {
  if (!IsOpen()) return false;
  if (m_eMode == CONN_DATABASE) return DoesTableExist(this, m_pDatabase, strOwner, strTable);
  TableSearch search{this, strOwner, strTable};
  if (!m_pPool->ExecCustom(&DoesTableExistCB, &search, nullptr)) return false;
  return search.found;
}

bool KcSchemaMgr::IsTableInstalled(KeKorTable eTable) {
  CString strOwner, strName;
  return GetTableName(eTable, strOwner, strName) && DoesTableExist(strOwner, strName);
}

bool KcSchemaMgr::CreateTable(KeKorTable eTable, CString* pError) {
  if (!Initialize(pError)) return false;
  if (GetSchemaCommands(m_eDBMSType, eTable, CREATE, SQL) == nullptr) {
    if (pError != nullptr) {
      CString strOwner, strName;
      GetTableName(eTable, strOwner, strName);
      const CString strTable = strOwner.IsEmpty() ? strName : strOwner + "." + strName;
      KcDblink::FormatString2(*pError, IDS_TABLE_DEFINITION_MISSING, strTable, m_strDBMSName);
    }
    return false;
  }
  std::vector<Step> steps;
  steps.push_back(Step{eTable, CREATE, {}});
  return Change(steps, pError);
}

bool KcSchemaMgr::DropTable(KeKorTable eTable, CString* pError) {
  if (pError != nullptr) pError->Empty();
  if (!Initialize(pError)) return false;
  std::vector<Step> steps;
  steps.push_back(Step{eTable, DROP, {}});
  return Change(steps, pError);
}

// Statements and rows.

bool KcSchemaMgr::Execute(KcStringDLP* pStatements, CString* pError) {
  if (pStatements == nullptr) return true;
  for (POSITION position = pStatements->GetHeadPosition(); position != nullptr;)
    if (!ExecStatement(*pStatements->GetNext(position), pError)) return false;
  return true;
}

bool KcSchemaMgr::ExecStatement(const CString& strStatement, CString* pError) {
  if (pError != nullptr) pError->Empty();
  if (!IsOpen()) return false;
  if (m_eMode == CONN_POOL) return m_pPool->ExecStatement(strStatement, pError);
  auto* pDatabase = dynamic_cast<KcOdbcDatabase*>(m_pDatabase);
  if (pDatabase == nullptr) return false;
  try {
    if (strStatement.CompareNoCase("begin work;") == 0) return pDatabase->BeginTrans() != FALSE;
    if (strStatement.CompareNoCase("commit work;") == 0) return pDatabase->CommitTrans() != FALSE;
    if (strStatement.CompareNoCase("rollback work;") == 0) return pDatabase->Rollback() != FALSE;
    CString strResult;
    pDatabase->ExecuteSQL(strStatement, strResult);
    return true;
  } catch (CException* pException) {
    if (pError != nullptr) *pError = ExceptionText(pException);
    pException->Delete();
  } catch (...) {
    if (pError != nullptr) {
      DWORD dwCode = ::GetLastError();
      if (dwCode == 0) dwCode = static_cast<DWORD>(E_UNEXPECTED);
      const auto text = korvane::SystemMessageText(dwCode);
      *pError = text ? CString(text->data(), static_cast<int>(text->size())) : CString("Unexpected error");
    }
  }
  return false;
}

namespace {

// A select's rows read from an open rowset: all rows share the first row's
// description; false at a row that cannot be read or on an abort.
bool ReadRows(KcOdbcRowset* pRowset, KcRowDLP* pRows, long nMaxRows, const bool* pbAbort, CString& strError) {
  // The layout, held while the rows are read.
  KcRowInfo* pShared = nullptr;
  struct Held {
    KcRowInfo*& info;
    ~Held() {
      if (info != nullptr) info->Release();
    }
  } held{pShared};
  long nCount = 0;
  while (!pRowset->IsEOF()) {
    if (pbAbort != nullptr && *pbAbort) return false;
    if (pShared == nullptr) {
      pShared = new KcRowInfo;
      if (!pRowset->InitRowInfo(pShared, &strError)) return false;
    }
    KcRow* pRow = KcRow::Create(pShared);
    if (!pRowset->InitRow(pRow, &strError)) {
      pRow->Release();
      return false;
    }
    pRows->AddTail(pRow);
    pRow->Release();
    if (nMaxRows > 0 && ++nCount >= nMaxRows) return true;
    pRowset->MoveNext();
  }
  return true;
}

}  // namespace

bool KcSchemaMgr::ExecSelectODBC(const CString& strSelect, KcRowDLP* pRows, long nMaxRows, CString* pError) {
  m_bAbort = false;
  if (pError != nullptr) pError->Empty();
  if (!IsOpen()) return false;
  if (m_eMode == CONN_POOL) return m_pPool->ExecSelectODBC(strSelect, pRows, static_cast<int>(nMaxRows), pError);
  auto* pDatabase = dynamic_cast<KcOdbcDatabase*>(m_pDatabase);
  std::unique_ptr<KcOdbcRowset> pRowset(pDatabase != nullptr ? CreateRowset(m_eDBMSType, pDatabase, nullptr)
                                                             : nullptr);
  if (pRowset == nullptr) {
    if (pError != nullptr) *pError = LoadDblinkString(IDS_OUT_OF_MEMORY);
    return false;
  }
  CString strError;
  bool bSuccess = false;
  try {
    bSuccess = pRowset->Open(CRecordset::forwardOnly, strSelect, CRecordset::readOnly) &&
               ReadRows(pRowset.get(), pRows, nMaxRows, &m_bAbort, strError);
    if (pRowset->IsOpen()) pRowset->Close();
  } catch (CException* pException) {
    strError = ExceptionText(pException);
    pException->Delete();
    bSuccess = false;
  }
  if (!bSuccess && pError != nullptr) *pError = strError;
  return bSuccess;
}

// Operations: the statements of the schema with their bound values.

struct KcSchemaMgr::Work {
  KeDBMSType type;
  std::vector<Step>* steps;
  bool change;
  // A select's rows.
  KcRowDLP* rows = nullptr;
  long maxRows = 0;
  // A select's binary value read into a file a piece at a time: its column
  // (-1: none), what the read found and the value's file.
  int blobColumn = -1;
  KeLargeValueRead blobRead = KeLargeValueRead::Unsupported;
  KcLOTempFile* blob = nullptr;
};

const CString* KcSchemaMgr::Statement(KeKorTable eTable, KeSchemaInfoType eKind) {
  const KcStringDLP* pSQL = GetSchemaCommands(m_eDBMSType, eTable, eKind, SQL);
  return pSQL != nullptr && pSQL->GetCount() == 1 ? pSQL->GetHead() : nullptr;
}

bool KcSchemaMgr::VisitStatements(Work& work, const std::function<bool(const CString&, Step*)>& visit) {
  for (Step& step : *work.steps) {
    for (KeSchemaCommandType ePhase : {PRESQL, SQL, POSTSQL}) {
      const KcStringDLP* pList = GetSchemaCommands(work.type, step.table, step.kind, ePhase);
      if (pList == nullptr) continue;
      for (POSITION position = pList->GetHeadPosition(); position != nullptr;) {
        const CString& strStatement = *pList->GetNext(position);
        // The work's own transaction covers the PreSQL's and PostSQL's.
        if (ePhase != SQL && IsTransactionWord(strStatement)) continue;
        if (!visit(strStatement, ePhase == SQL ? &step : nullptr)) return false;
      }
    }
  }
  return true;
}

bool KcSchemaMgr::RunWork(KcOdbcDatabase* pDatabase, Work& work, CString& strError) {
  if (pDatabase == nullptr) return false;
  // A change that stores files on SQLite runs on SQLite's own connection to
  // the data source's file, which writes them a piece at a time.
  if (work.change && work.type == SQLITE &&
      std::any_of(work.steps->begin(), work.steps->end(), [](const Step& step) { return BindsFiles(step.params); })) {
    if (std::unique_ptr<KcSqliteBlobConnection> file = KcSqliteBlobConnection::Open(pDatabase, true))
      return RunFileWork(*file, work, strError);
  }
  bool bInTransaction = false;
  try {
    if (work.blobColumn >= 0 && !work.steps->empty()) {
      const Step& step = work.steps->front();
      const KcStringDLP* pList = GetSchemaCommands(work.type, step.table, step.kind, SQL);
      if (pList != nullptr && pList->GetCount() == 1) {
        work.blobRead = ReadLargeValue(pDatabase, work.type, *pList->GetHead(), step.params, work.blobColumn,
                                       work.blob, &strError);
        if (work.blobRead != KeLargeValueRead::Unsupported) return work.blobRead != KeLargeValueRead::Failed;
      }
    }
    if (work.change) bInTransaction = pDatabase->BeginTrans() != FALSE;
    const bool bDone = VisitStatements(work, [&](const CString& strStatement, Step* pStep) {
      CString strResult;
      if (pStep == nullptr) {
        pDatabase->ExecuteSQL(strStatement, strResult);
        return true;
      }
      pDatabase->SetParams(&pStep->params);
      struct Unbind {
        KcOdbcDatabase* database;
        ~Unbind() { database->SetParams(nullptr); }
      } unbind{pDatabase};
      if (work.rows == nullptr) {
        // psqlODBC would hold a file's bytes whole: they go through large
        // objects.
        if (work.type == POSTGRESQL && BindsFiles(pStep->params))
          KcPostgresLargeValues::Execute(pDatabase, strStatement, pStep->params);
        else
          pDatabase->ExecuteSQL(strStatement, strResult);
        return true;
      }
      std::unique_ptr<KcOdbcRowset> pRowset(CreateRowset(work.type, pDatabase, nullptr));
      if (pRowset == nullptr) AfxThrowMemoryException();
      if (!pRowset->Open(CRecordset::forwardOnly, strStatement, CRecordset::readOnly) ||
          !ReadRows(pRowset.get(), work.rows, work.maxRows, nullptr, strError)) {
        if (strError.IsEmpty()) strError = LoadDblinkString(IDS_OUT_OF_MEMORY);
        return false;
      }
      pRowset->Close();
      return true;
    });
    if (!bDone) {
      if (bInTransaction) pDatabase->Rollback();
      return false;
    }
    if (bInTransaction && !pDatabase->CommitTrans()) AfxThrowDBException(SQL_ERROR, pDatabase, nullptr);
    return true;
  } catch (CException* pException) {
    strError = ExceptionText(pException);
    pException->Delete();
  }
  if (bInTransaction) pDatabase->Rollback();
  return false;
}

bool KcSchemaMgr::RunFileWork(KcSqliteBlobConnection& file, Work& work, CString& strError) {
  try {
    file.Begin();
    VisitStatements(work, [&](const CString& strStatement, Step* pStep) {
      file.Execute(strStatement, pStep != nullptr ? &pStep->params : nullptr);
      return true;
    });
    file.Commit();
    return true;
  } catch (CException* pException) {
    strError = ExceptionText(pException);
    pException->Delete();
  }
  file.Rollback();
  return false;
}

bool KcSchemaMgr::RunWorkCB(KcDbConn* pConn, CString& strError, void* pContext) {
  KcOdbcDatabase* pDatabase =
      pConn->GetType() == DBCONN_ODBC ? static_cast<KcDbConnODBC*>(pConn)->GetDbConn() : nullptr;
  return RunWork(pDatabase, *static_cast<Work*>(pContext), strError);
}

bool KcSchemaMgr::Run(Work& work, CString* pError) {
  if (!IsOpen()) return false;
  CString strError;
  bool bDone = false;
  if (m_eMode == CONN_POOL)
    bDone = m_pPool->ExecCustom(&RunWorkCB, &work, &strError);
  else
    bDone = RunWork(dynamic_cast<KcOdbcDatabase*>(m_pDatabase), work, strError);
  if (!bDone && pError != nullptr) *pError = strError;
  return bDone;
}

bool KcSchemaMgr::Change(std::vector<Step>& steps, CString* pError) {
  if (!Initialize(pError)) return false;
  if (m_eMode == CONN_SQLTEXT) {
    if (steps.size() != 1) return false;
    const CString* pStatement = Statement(steps.front().table, steps.front().kind);
    if (pStatement == nullptr) return false;
    *m_pSqlOut = *pStatement;
    if (m_pParamsOut != nullptr) *m_pParamsOut = steps.front().params;
    return true;
  }
  Work work{m_eDBMSType, &steps, true};
  return Run(work, pError);
}

bool KcSchemaMgr::Select(Step& step, KcRowDLP& rows, long nMaxRows, CString* pError, int nBlobColumn,
                         KcLOTempFile** ppBlob, KeLargeValueRead* pRead) {
  m_bAbort = false;
  if (!Initialize(pError)) return false;
  const CString* pStatement = Statement(step.table, step.kind);
  if (pStatement == nullptr) return false;
  if (m_eMode == CONN_SQLTEXT) {
    *m_pSqlOut = *pStatement;
    if (m_pParamsOut != nullptr) *m_pParamsOut = step.params;
    return true;
  }
  std::vector<Step> steps;
  steps.push_back(step);
  Work work{m_eDBMSType, &steps, false, &rows, nMaxRows};
  work.blobColumn = ppBlob != nullptr ? nBlobColumn : -1;
  const bool bDone = Run(work, pError);
  if (ppBlob != nullptr) *ppBlob = work.blob;
  if (pRead != nullptr) *pRead = work.blobRead;
  return bDone;
}
