#include "common/dblink/data_source_admin.h"

#include <unistd.h>

#include <vector>

#include "common/dblink/conn_info.h"
#include "common/dblink/datasources_strings.h"
#include "common/dblink/dblink.h"
#include "common/dblink/dsn_resolution.h"
#include "datapak/global_info.h"
#include "helpers/registry.h"
#include "platform/kernel/profile.h"
#include "platform/odbc/odbc.h"
#include "platform/odbc/odbc_ini_bridge.h"

namespace {

constexpr const char* kCalveraHostsKey = "Software\\Calvera\\SqlHosts\\";
constexpr int kNameUnits = 32;
constexpr int kDescriptionUnits = 511;

HKEY RootOf(bool bSystem) { return bSystem ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

// The Ambra client's ini file, when its folder is registered and the file can be read.
bool AmbraIniFile(CString& strFile) {
  KcRegistry registry(HKEY_LOCAL_MACHINE);
  CString strFolder;
  if (!registry.GetStringValue("Software\\Altura\\Ambra", "Ambra Path Name", strFolder)) return false;
  strFile = strFolder + "/ambracli.ini";
  return access(strFile, R_OK) == 0;
}

bool GetAmbraSetting(const CString& strDSN, LPCTSTR lpszKey, CString& strValue) {
  CString strFile;
  if (!IsValidDSN(strDSN) || !AmbraIniFile(strFile)) return false;
  char szBuffer[512] = {};
  GetPrivateProfileString(strDSN, lpszKey, "", szBuffer, sizeof szBuffer, strFile);
  if (szBuffer[0] == '\0') return false;
  strValue = szBuffer;
  return true;
}

bool SetAmbraSetting(const CString& strDSN, LPCTSTR lpszKey, const CString& strValue) {
  CString strFile;
  if (!IsValidDSN(strDSN) || !AmbraIniFile(strFile)) return false;
  return WritePrivateProfileString(strDSN, lpszKey, strValue, strFile) != FALSE;
}

// Completes a listed description with its image and outside settings.
void CaptureDescription(KcDsInfo& info, HKEY hRoot) {
  auto* pImage = new KcRegistryInfoList();
  KcRegistryClone clone(pImage);
  clone.SetKey(hRoot);
  clone.ParseTree(DataSourceKey(info.GetName()));
  info.SetInfoList(pImage);
  if (info.GetDBMSType() == CALVERA) {
    CString strServer;
    pImage->GetSimpleValue("SERVER", strServer);
    if (!strServer.IsEmpty()) ReadCalveraServerEntry(strServer, info);
  } else if (info.GetDBMSType() == AMBRA) {
    CString strText;
    if (GetAMBRAAlias(info.GetName(), strText)) info.SetAMBRAAlias(strText);
    if (GetAMBRACLISchema(info.GetName(), strText)) info.SetAMBRACLISchema(strText);
  }
}

}  // namespace

CString DataSourceKey(const CString& strDSN) { return CString(KC_ODBC_INI_KEY) + "\\" + strDSN; }

bool IsValidDSN(const CString& strDSN) {
  return korvane::odbc::IsValidDataSourceName(std::string(strDSN.GetString(), strDSN.GetLength()));
}

void ReadCalveraServerEntry(const CString& strServer, KcDsInfo& info) {
  KcRegistry registry(HKEY_LOCAL_MACHINE);
  const CString strKey = kCalveraHostsKey + strServer;
  CString strText;
  if (registry.GetStringValue(strKey, "HOST", strText)) info.SetHost(strText);
  if (registry.GetStringValue(strKey, "PROTOCOL", strText)) info.SetProtocol(strText);
  if (registry.GetStringValue(strKey, "SERVICE", strText)) info.SetService(strText);
}

bool GetDataSourceNames(KcDsInfoList* pList, bool, bool bCapture, bool bUser, bool bSystem, bool bServerSide,
                        bool bComponentStorageOnly) {
  if (pList == nullptr || (!bUser && !bSystem)) return false;
  // The walk first, then the registry: the driver manager keeps its ini
  // files cached while nothing else reads them.
  struct Listed {
    CString name;
    CString description;
    bool system;
  };
  std::vector<Listed> listed;
  {
    korvane::odbc::Environment environment;
    if (!environment.Valid()) return false;
    bool bSystemPass = !bUser;
    auto direction = bUser ? korvane::odbc::Fetch::FirstUser : korvane::odbc::Fetch::FirstSystem;
    for (;;) {
      std::string name;
      std::string description;
      const short code = environment.DataSources(direction, name, kNameUnits, description, kDescriptionUnits);
      direction = korvane::odbc::Fetch::Next;
      if (korvane::odbc::Succeeded(code)) {
        listed.push_back(Listed{CString(name.c_str(), static_cast<int>(name.size())),
                                CString(description.c_str(), static_cast<int>(description.size())), bSystemPass});
        continue;
      }
      if (code != korvane::odbc::kNoData) return false;  // a failing driver manager is a failure, not a short list
      if (bSystemPass || !bSystem) break;
      bSystemPass = true;
      direction = korvane::odbc::Fetch::FirstSystem;
    }
  }
  KcDriverInfoList drivers;
  GetSupportedDriverDLLs(&drivers, bServerSide);
  for (const Listed& entry : listed) {
    if (entry.system && bUser && pList->Find(entry.name) != nullptr) continue;  // the user's one hides it
    const HKEY hRoot = RootOf(entry.system);
    CString strDriver;
    if (!KcRegistry(hRoot).GetStringValue(DataSourceKey(entry.name), "Driver", strDriver)) continue;
    KeDBMSType eType = GENERIC;
    if (bComponentStorageOnly) {
      CString strFile;
      GetBaseFileName(strDriver, strFile);
      bool bSupported = false;
      for (POSITION pos = drivers.GetHeadPosition(); pos != nullptr;) {
        if (drivers.GetNext(pos)->GetFileName().CompareNoCase(strFile) == 0) bSupported = true;
      }
      if (!bSupported) continue;
      eType = MapDriverToDBMSType(strFile, false, &drivers, bServerSide);
      if (!SupportsComponentStorage(eType)) continue;
    } else {
      eType = MapDriverToDBMSType(strDriver, true, &drivers, bServerSide);
    }
    auto* pInfo = new KcDsInfo(entry.name, entry.description, entry.system, nullptr, eType);
    pList->AddTail(pInfo);
    if (bCapture) CaptureDescription(*pInfo, hRoot);
  }
  return true;
}

bool DoesDataSourceExist(const CString& strDSN, bool bSystem) {
  if (!IsValidDSN(strDSN)) return false;
  KcRegistry registry(RootOf(bSystem));
  return registry.KeyExists(DataSourceKey(strDSN), RootOf(bSystem));
}

namespace {

// The SQLite driver hands rows over as SQLite steps to them only with its
// StepAPI option on; without it, it reads a whole result into memory before
// the first row. The SQLite data sources written here turn it on, unless
// they say otherwise.
void TurnStepApiOn(KcRegistry& registry, const CString& strDSN) {
  CString strDriver, strStep;
  if (!registry.GetStringValue(DataSourceKey(strDSN), "Driver", strDriver) ||
      MapDriverToDBMSType(strDriver, true, nullptr, false) != SQLITE)
    return;
  if (!registry.GetStringValue(DataSourceKey(strDSN), "StepAPI", strStep))
    registry.SetStringValue(DataSourceKey(strDSN), "StepAPI", "1");
}

}  // namespace

bool CloneDataSource(const KcDsInfo* pSource, const CString& strNewDSN, const CString& strNewDatabase) {
  if (pSource == nullptr || !IsValidDSN(pSource->GetName()) || !IsValidDSN(strNewDSN)) return false;
  const HKEY hRoot = RootOf(pSource->GetSystem());
  KcRegistry registry(hRoot);
  CString strDriver;
  if (!registry.GetStringValue(KC_ODBC_DATA_SOURCES_KEY, pSource->GetName(), strDriver)) return false;
  if (!registry.KeyExists(DataSourceKey(pSource->GetName()), hRoot)) return false;
  if (!registry.SetStringValue(KC_ODBC_DATA_SOURCES_KEY, strNewDSN, strDriver)) return false;
  KcRegistryForCloneDS copier;
  copier.SetKey(hRoot);
  copier.SetCloneDSKeyName(DataSourceKey(pSource->GetName()));
  copier.SetNewDSKeyName(DataSourceKey(strNewDSN));
  copier.SetNewDBName(strNewDatabase);
  copier.Traverse(DataSourceKey(pSource->GetName()), KcRegistry::TRAVERSE_VALUES | KcRegistry::TRAVERSE_KEYS);
  TurnStepApiOn(registry, strNewDSN);
  return true;
}

bool DeleteDataSource(const CString& strDSN, bool bSystem) {
  CSingleLock lock(KcDblink::GetCriticalSection(), TRUE);
  RemoveWaitingToBeDeleted(strDSN, bSystem);
  if (!DoesDataSourceExist(strDSN, bSystem)) return false;
  KcRegistry registry(RootOf(bSystem));
  registry.DeleteValue(DataSourceKey(strDSN), nullptr);
  CString strDriver;
  if (registry.GetStringValue(KC_ODBC_DATA_SOURCES_KEY, strDSN, strDriver))
    registry.DeleteValue(KC_ODBC_DATA_SOURCES_KEY, strDSN);
  return true;
}

void GenerateUniqueDatasourceName(const CString& strBase, bool bSystem, CString& strName) {
  const CString strStem = strBase.Left(30);
  strName = strStem;
  for (int nCounter = 1; DoesDataSourceExist(strName, bSystem); ++nCounter) {
    CString strNumber;
    strNumber.Format("%d", nCounter);
    strName = strStem.Left(32 - strNumber.GetLength()) + strNumber;
  }
}

bool LoadDsInfo(KcDbConnInfoODBC* pInfo) {
  if (pInfo == nullptr) return true;
  const bool bSystem = pInfo->GetSystem() != 0;
  const HKEY hRoot = RootOf(bSystem);
  CString strDriver;
  if (IsValidDSN(pInfo->GetDSN())) KcRegistry(hRoot).GetStringValue(DataSourceKey(pInfo->GetDSN()), "Driver", strDriver);
  const KeDBMSType eType = MapDriverToDBMSType(strDriver, true, nullptr, !KcGlobalInfo::IsClientServerMode());
  auto* pDsInfo = new KcDsInfo(pInfo->GetDSN(), CString(), bSystem, nullptr, eType);
  auto* pImage = new KcRegistryInfoList();
  if (IsValidDSN(pInfo->GetDSN())) {
    KcRegistryClone clone(pImage);
    clone.SetKey(hRoot);
    clone.ParseTree(DataSourceKey(pInfo->GetDSN()));
  }
  pDsInfo->SetInfoList(pImage);
  pInfo->SetDsInfo(pDsInfo);
  return true;
}

bool LoadDsInfoJov(KcDbConnInfoJov* pInfo) {
  if (pInfo != nullptr) pInfo->SetDsInfo(new KcDsInfo(pInfo->GetDSN(), CString(), pInfo->GetSystem() != 0, nullptr, AMBRA));
  return true;
}

bool CreateDataSourceODBC(KcDbConnInfoODBC& info, CString& strMessage) {
  CSingleLock lock(KcDblink::GetCriticalSection(), TRUE);
  KcDsInfo* pDsInfo = info.GetDsInfo();
  if (pDsInfo == nullptr || pDsInfo->GetInfoList() == nullptr) return false;
  KcRegistryInfoList* pImage = pDsInfo->GetInfoList();
  const HKEY hRoot = RootOf(info.GetSystem() != 0);
  CString strListKey, strDSN, strDriverName;
  pImage->GetDriverInfo(strListKey, strDSN, strDriverName);
  if (strDSN.IsEmpty()) strDSN = pImage->GetDataSourceName();
  if (!IsValidDSN(strDSN)) {
    FormatDataSourceMessage(strMessage, IDS_DSN_NAME_INVALID, {strDSN});
    return false;
  }
  KcRegistry drivers(HKEY_LOCAL_MACHINE);
  if (!drivers.KeyExists("SOFTWARE\\ODBC\\ODBCINST.INI\\" + strDriverName, HKEY_LOCAL_MACHINE) ||
      strDriverName.IsEmpty()) {
    FormatDataSourceMessage(strMessage, IDS_DSN_DRIVER_NOT_FOUND, {strDriverName, strDSN});
    return false;
  }
  CString strDriverPath, strInstalled;
  pImage->GetSimpleValue("Driver", strDriverPath);
  if (!IsDriverInstalled(strDriverPath, strInstalled)) {
    FormatDataSourceMessage(strMessage, IDS_DSN_DRIVER_FILE_NOT_FOUND, {strDriverPath, strDSN});
    return false;
  }
  if (strInstalled.CompareNoCase(strDriverPath) != 0) pImage->SetSimpleValue("Driver", strInstalled);
  const KeDBMSType eType = DetermineDBMSType(&info, false);
  if (eType == GENERIC || eType == MS_EXCEL) {
    FormatDataSourceMessage(strMessage, IDS_DSN_TYPE_NOT_CREATABLE, {strDSN});
    return false;
  }
  KcRegistry writer(hRoot);
  if (!pImage->Write(writer) && !DoesDataSourceExist(strDSN, info.GetSystem() != 0)) {
    FormatDataSourceMessage(strMessage, IDS_DSN_NOT_WRITTEN, {strDSN});
    return false;
  }
  TurnStepApiOn(writer, strDSN);
  if (eType == CALVERA) {
    CString strServer;
    pImage->GetSimpleValue("Server", strServer);
    if (!strServer.IsEmpty()) {
      KcRegistry machine(HKEY_LOCAL_MACHINE);
      const CString strKey = kCalveraHostsKey + strServer;
      if (machine.KeyExists(strKey, HKEY_LOCAL_MACHINE)) {
        KcDsInfo local;
        ReadCalveraServerEntry(strServer, local);
        if (local.GetHost().CompareNoCase(pDsInfo->GetHost()) != 0 ||
            local.GetProtocol().CompareNoCase(pDsInfo->GetProtocol()) != 0 ||
            local.GetService().CompareNoCase(pDsInfo->GetService()) != 0) {
          CString strWarning, strSettings;
          FormatDataSourceMessage(strWarning, IDS_DSN_CALVERA_DIFFERENT, {strServer, strDSN});
          FormatDataSourceMessage(strSettings, IDS_DSN_CALVERA_SAVED_SETTINGS,
                                  {pDsInfo->GetHost(), pDsInfo->GetProtocol(), pDsInfo->GetService()});
          strMessage = strWarning + strSettings;
        }
      } else {
        if (!pDsInfo->GetHost().IsEmpty()) machine.SetStringValue(strKey, "HOST", pDsInfo->GetHost());
        if (!pDsInfo->GetProtocol().IsEmpty()) machine.SetStringValue(strKey, "PROTOCOL", pDsInfo->GetProtocol());
        if (!pDsInfo->GetService().IsEmpty()) machine.SetStringValue(strKey, "SERVICE", pDsInfo->GetService());
        FormatDataSourceMessage(strMessage, IDS_DSN_CALVERA_CREATED,
                                {strServer, pDsInfo->GetHost(), pDsInfo->GetProtocol(), pDsInfo->GetService()});
      }
    }
  } else if (eType == AMBRA) {
    SyncAmbraSettings(strDSN, *pDsInfo);
  }
  return true;
}

void SyncAmbraSettings(const CString& strDSN, KcDsInfo& info) {
  CString strLocal;
  if (!info.GetAMBRAAlias().IsEmpty()) {
    if (GetAMBRAAlias(strDSN, strLocal)) {
      info.SetAMBRAAlias(strLocal);
    } else {
      SetAMBRAAlias(strDSN, info.GetAMBRAAlias());
    }
  }
  if (!info.GetAMBRACLISchema().IsEmpty()) {
    if (GetAMBRACLISchema(strDSN, strLocal)) {
      info.SetAMBRACLISchema(strLocal);
    } else {
      SetAMBRACLISchema(strDSN, info.GetAMBRACLISchema());
    }
  }
}

KcDsInfo* DescribeRegisteredDataSource(const CString& strDSN, bool bSystem) {
  if (!IsValidDSN(strDSN)) return nullptr;
  const HKEY hRoot = bSystem ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  KcRegistry registry(hRoot);
  CString strDriver;
  if (!registry.GetStringValue(KC_ODBC_DATA_SOURCES_KEY, strDSN, strDriver)) return nullptr;
  CString strDescription;
  registry.GetStringValue(DataSourceKey(strDSN), "Description", strDescription);
  auto* pImage = new KcRegistryInfoList();
  {
    KcRegistryClone clone(pImage);
    clone.SetKey(hRoot);
    clone.ParseTree(DataSourceKey(strDSN));
  }
  pImage->SetDriverInfo(KC_ODBC_DATA_SOURCES_KEY, strDSN, strDriver);
  auto* pInfo = new KcDsInfo(strDSN, strDescription, bSystem, pImage, GENERIC);
  // The type comes from the image's driver, as DetermineDBMSType finds it.
  CString strDriverPath;
  if (pImage->GetSimpleValue("Driver", strDriverPath))
    pInfo->SetDBMSType(MapDriverToDBMSType(strDriverPath, true, nullptr, false));
  if (pInfo->GetDBMSType() == CALVERA) {
    CString strServer;
    pInfo->GetServer(strServer);
    if (!strServer.IsEmpty()) ReadCalveraServerEntry(strServer, *pInfo);
  } else if (pInfo->GetDBMSType() == AMBRA) {
    CString strText;
    if (GetAMBRAAlias(strDSN, strText)) pInfo->SetAMBRAAlias(strText);
    if (GetAMBRACLISchema(strDSN, strText)) pInfo->SetAMBRACLISchema(strText);
  }
  return pInfo;
}

bool GetAMBRAAlias(const CString& strDSN, CString& strAlias) { return GetAmbraSetting(strDSN, "DBALIAS", strAlias); }
bool GetAMBRACLISchema(const CString& strDSN, CString& strSchema) {
  return GetAmbraSetting(strDSN, "CLISCHEMA", strSchema);
}
bool SetAMBRAAlias(const CString& strDSN, const CString& strAlias) { return SetAmbraSetting(strDSN, "DBALIAS", strAlias); }
bool SetAMBRACLISchema(const CString& strDSN, const CString& strSchema) {
  return SetAmbraSetting(strDSN, "CLISCHEMA", strSchema);
}

bool IsCalveraDriver(void* hConnection) {
  std::string name;
  return korvane::odbc::GetInfoText(hConnection, 6, name) && CString(name.c_str()).CompareNoCase("cvlit09b.dll") == 0;
}

void GetDriverVersion(void* hConnection, int& nMajor, int& nMinor) {
  std::string version;
  if (!korvane::odbc::GetInfoText(hConnection, 7, version)) return;
  const CString strVersion = version.c_str();
  const int nFirst = strVersion.Find('.');
  nMajor = atoi(nFirst < 0 ? strVersion : strVersion.Left(nFirst));
  if (nFirst < 0) return;
  const int nSecond = strVersion.Find('.', nFirst + 1);
  if (nSecond < 0) return;
  nMinor = atoi(strVersion.Mid(nFirst + 1, nSecond - nFirst - 1));
}

int IsDriver331(const CString& strDSN, bool bSystem) {
  CString strDriver;
  if (!IsValidDSN(strDSN) || !KcRegistry(RootOf(bSystem)).GetStringValue(DataSourceKey(strDSN), "Driver", strDriver))
    return -1;
  return -1;  // shared objects carry no file version information
}

bool IsSystemUICapable() {
  char szPath[4096] = {};
  const ssize_t nLength = readlink("/proc/self/exe", szPath, sizeof szPath - 1);
  if (nLength <= 0) return false;
  CString strName;
  GetBaseFileName(CString(szPath, static_cast<int>(nLength)), strName);
  const int nDot = strName.ReverseFind('.');
  if (nDot > 0) strName = strName.Left(nDot);
  return strName.CompareNoCase("KORBENCH") == 0;
}

bool GetFileDSNs(CStringList*, bool) { return false; }
