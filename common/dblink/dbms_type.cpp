#include "common/dblink/dbms_type.h"

#include "common/dblink/conn_info.h"
#include "common/dblink/registry_image.h"
#include "datapak/query_utilities.h"
#include "helpers/registry.h"

#include <cstring>

#include "platform/afx/win_app.h"

namespace {

constexpr const char* kSupportedDriversKey = "SOFTWARE\\Tessaro\\Korvane\\4.0\\World Server\\SupportedODBCDrivers";

struct NamedType {
  const char* name;
  KeDBMSType type;
};

// The DBMS sub-keys of the registry list and MapDBMSTypeNameToCode.
constexpr NamedType kCaseSensitiveNames[] = {
    {"Calvera", CALVERA},          {"Access", MS_ACCESS},     {"Oracle", ORACLE},
    {"Microsoft SQL Server", MS_SQL}, {"SQL Server", SYBASE_SQL}, {"Rookwell Warehouse", ROOKWELL},
    {"Ambra", AMBRA},              {"Mistral", MISTRAL},      {"SQLite", SQLITE},
    {"PostgreSQL", POSTGRESQL},
};

// DeterineDBMSTypeByName, compared upper-cased.
constexpr NamedType kCaseBlindNames[] = {
    {"Calvera", CALVERA},          {"Oracle", ORACLE},        {"Ambra", AMBRA},
    {"Rookwell Warehouse", ROOKWELL}, {"Microsoft SQL Server", MS_SQL}, {"SQL Server", SYBASE_SQL},
    {"Access", MS_ACCESS},         {"Mistral", MISTRAL},      {"SQLite", SQLITE},
    {"PostgreSQL", POSTGRESQL},
};

struct BuiltInDriver {
  KeDBMSType type;
  const char* file;
};

constexpr BuiltInDriver kBuiltInDrivers[] = {
    {CALVERA, "cvlit09a.dll"},    {CALVERA, "cvlit09b.dll"},   {ORACLE, "sqo32_73.dll"},
    {ORACLE, "sqora32.dll"},      {MS_ACCESS, "odbcjt32.dll"}, {MS_SQL, "sqlsrv32.dll"},
    {AMBRA, "ambracli.dll"},      {ROOKWELL, "rk32odbc.dll"},  {MISTRAL, "ojdbc.dll"},
    {SQLITE, "libsqlite3odbc.so"}, {SQLITE, "libsqliteodbc.so"}, {POSTGRESQL, "psqlodbcw.so"},
    {POSTGRESQL, "psqlodbca.so"},
};

KeDBMSType FindName(const CString& strText, const NamedType* begin, const NamedType* end, bool bUpper) {
  CString strHaystack = strText;
  if (bUpper) strHaystack.MakeUpper();
  for (const NamedType* entry = begin; entry != end; ++entry) {
    CString strNeedle = entry->name;
    if (bUpper) strNeedle.MakeUpper();
    if (strHaystack.Find(strNeedle) >= 0) return entry->type;
  }
  return GENERIC;
}

// Reads the registry list: DBMS sub-keys holding "...DriverDLL..." values.
// A value that does not fit (another name, a key that names no DBMS, no
// text) is skipped; the values after it are still read.
class KcRegistryForDriverInfo : public KcRegistry {
 public:
  KcRegistryForDriverInfo(HKEY hRoot, KcDriverInfoList* pList) : KcRegistry(hRoot), m_pList(pList) {}

  int OnValueHit(LPCTSTR lpszKeyPath, LPCTSTR lpszValueName, const KcRegVal& value, WORD) override {
    const CString strName = lpszValueName != nullptr ? lpszValueName : "";
    if (strName.Find("DriverDLL") < 0) return 1;
    CString strPath = lpszKeyPath != nullptr ? lpszKeyPath : "";
    const int nSlash = strPath.ReverseFind('\\');
    const CString strLast = nSlash >= 0 ? strPath.Mid(nSlash + 1) : strPath;
    const KeDBMSType eType = FindName(strLast, std::begin(kCaseSensitiveNames), std::end(kCaseSensitiveNames), false);
    if (eType == GENERIC) return 1;
    CString strFile;
    if (!value.GetString(strFile) || strFile.IsEmpty()) return 1;
    m_pList->AddTail(new KcDriverInfo(eType, strFile));
    return 1;
  }
  int OnKeyHit(LPCTSTR, WORD, LPCTSTR) override { return 1; }

 private:
  KcDriverInfoList* m_pList;
};

}  // namespace

const char* szGetDBMSType(int nType) {
  switch (nType) {
    case GENERIC: return "GENERIC";
    case CALVERA: return "CALVERA";
    case MS_SQL: return "MS_SQL";
    case SYBASE_SQL: return "SYBASE_SQL";
    case ORACLE: return "ORACLE";
    case AMBRA: return "AMBRA";
    case MS_ACCESS: return "MS_ACCESS";
    case MS_EXCEL: return "MS_EXCEL";
    case ROOKWELL: return "ROOKWELL";
    case MISTRAL: return "MISTRAL";
    case SQLITE: return "SQLITE";
    case POSTGRESQL: return "POSTGRESQL";
    default: return "!!! error !!! invalid KeDBMSType value";
  }
}

void GetDBMSTypeKey(KeDBMSType eType, CString& strKey) {
  switch (eType) {
    case CALVERA: strKey = "Calvera"; break;
    case MS_SQL: strKey = "Microsoft SQL Server"; break;
    case ORACLE: strKey = "Oracle"; break;
    case AMBRA: strKey = "Ambra"; break;
    case MS_ACCESS: strKey = "Access"; break;
    case ROOKWELL: strKey = "Rookwell Warehouse"; break;
    case MISTRAL: strKey = "Mistral"; break;
    case SQLITE: strKey = "SQLite"; break;
    case POSTGRESQL: strKey = "PostgreSQL"; break;
    default: break;
  }
}

KcDriverInfoList::~KcDriverInfoList() {
  while (!IsEmpty()) delete RemoveHead();
}

const KcDriverInfo* KcDriverInfoList::Find(KeDBMSType eType, const CString& strFileName) const {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    const KcDriverInfo* pInfo = GetNext(pos);
    if (pInfo->GetDBMSType() == eType && pInfo->GetFileName().CompareNoCase(strFileName) == 0) return pInfo;
  }
  return nullptr;
}

void GetSupportedDriverDLLs(KcDriverInfoList* pList, bool bServerSide) {
  if (pList == nullptr) return;
  HKEY hRoot = HKEY_LOCAL_MACHINE;
  CString strKey = kSupportedDriversKey;
  CWinApp* pApp = AfxGetApp();
  if (!bServerSide && pApp != nullptr && pApp->m_pszAppName != nullptr &&
      CString(pApp->m_pszAppName).Find("Korvane Studio") >= 0) {
    hRoot = HKEY_CURRENT_USER;
    if (pApp->m_pszRegistryKey != nullptr && pApp->m_pszProfileName != nullptr) {
      strKey = CString("software\\") + pApp->m_pszRegistryKey + "\\" + pApp->m_pszProfileName + "\\SupportedODBCDrivers";
    }
  }
  KcRegistryForDriverInfo walker(hRoot, pList);
  walker.Traverse(strKey, KcRegistry::TRAVERSE_VALUES | KcRegistry::TRAVERSE_KEYS);
  for (const BuiltInDriver& driver : kBuiltInDrivers) {
    if (pList->Find(driver.type, driver.file) == nullptr) pList->AddTail(new KcDriverInfo(driver.type, driver.file));
  }
}

KeDBMSType MapDriverToDBMSType(const CString& strDriver, bool bIsPath, const KcDriverInfoList* pList,
                               bool bServerSide) {
  CString strFile = strDriver;
  if (bIsPath) GetBaseFileName(strDriver, strFile);
  KcDriverInfoList temporary;
  if (pList == nullptr) {
    GetSupportedDriverDLLs(&temporary, bServerSide);
    pList = &temporary;
  }
  for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
    const KcDriverInfo* pInfo = pList->GetNext(pos);
    if (pInfo->GetFileName().CompareNoCase(strFile) == 0) return pInfo->GetDBMSType();
  }
  return GENERIC;
}

KeDBMSType DetermineDBMSType(const KcDbConnInfo* pInfo, bool bServerSide) {
  if (pInfo == nullptr) return GENERIC;
  if (pInfo->GetType() != DBCONNINFO_ODBC) return pInfo->GetDBMSType();
  const KcDsInfo* pDsInfo = static_cast<const KcDbConnInfoODBC*>(pInfo)->GetDsInfo();
  if (pDsInfo == nullptr || pDsInfo->GetInfoList() == nullptr) return GENERIC;
  CString strDriver;
  if (!pDsInfo->GetInfoList()->GetSimpleValue("Driver", strDriver)) return GENERIC;
  return MapDriverToDBMSType(strDriver, true, nullptr, bServerSide);
}

KeDBMSType DeterineDBMSTypeByDSN(const CString& strDSN, bool bSystem, bool bServerSide) {
  KcRegistry registry(bSystem ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
  CString strDriver;
  if (!registry.GetStringValue("Software\\ODBC\\ODBC.INI\\" + strDSN, "Driver", strDriver)) return GENERIC;
  return MapDriverToDBMSType(strDriver, true, nullptr, bServerSide);
}

KeDBMSType DeterineDBMSTypeByName(const CString& strName) {
  return FindName(strName, std::begin(kCaseBlindNames), std::end(kCaseBlindNames), true);
}

KeDBMSType MapDBMSTypeNameToCode(const CString& strName) {
  return FindName(strName, std::begin(kCaseSensitiveNames), std::end(kCaseSensitiveNames), false);
}

bool SupportsComponentStorage(KeDBMSType eType) { return eType == CALVERA || eType == SQLITE || eType == POSTGRESQL; }

int GetDefaultNameRule(KeDBMSType eType) {
  switch (eType) {
    case POSTGRESQL: return KcQueryUtilities::LowerCaseNames;
    case SQLITE: return KcQueryUtilities::PlainAsciiNames;
    default: return KcQueryUtilities::RegularNames;
  }
}
