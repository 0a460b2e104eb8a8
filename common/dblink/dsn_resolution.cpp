/*
 * Finds a data source on this machine that can stand in for a descriptor's own, or writes one.
 * AutoMapDataSource tries the same name in the other hive, then LocateAlternateDataSource, then
 * the records of earlier creations, and last a new registry entry. Server, database and file name,
 * as KeysOf picks them per DBMS, are stored in a record and later used to match it. The two static
 * lists are shared by all callers in the process, and sources waiting for deletion are passed over
 * as alternates.
 */
#include "common/dblink/dsn_resolution.h"

#include "common/dblink/data_source_admin.h"
#include "common/dblink/dblink.h"

#include <cstring>

#include "platform/afx/win_app.h"

namespace {

constexpr const char* kSection = "DSNResolutionOptions";

bool ReadOption(const char* lpszName, bool bDefault) {
  // Without an application object there is no profile to read, so the default stands; otherwise
  // any nonzero number counts as true.
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return bDefault;
  return pApp->GetProfileInt(kSection, lpszName, bDefault ? 1 : 0) != 0;
}

void WriteOptions(std::initializer_list<std::pair<const char*, bool>> values) {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  // A null entry name deletes the whole section, so afterwards it holds only the values passed in.
  // A caller must pass every option it wants kept.
  pApp->WriteProfileString(kSection, nullptr, nullptr);
  for (const auto& [name, value] : values) pApp->WriteProfileInt(kSection, name, value ? 1 : 0);
}

// The server, database and file name a DBMS type tells data sources apart by.
void KeysOf(const KcRegistryInfoList& image, KeDBMSType eType, CString& strServer, CString& strDatabase,
            CString& strFileName) {
  // Outputs a type does not use stay as passed, which is empty in both callers: Oracle fills only
  // the server, Access only the file name.
  if (eType == ORACLE) {
    image.GetSimpleValue("Server", strServer);
  } else if (eType == MS_ACCESS) {
    CString strPath;
    image.GetSimpleValue("DBQ", strPath);
    GetBaseFileName(strPath, strFileName);
  } else {
    image.GetSimpleValue("Server", strServer);
    image.GetSimpleValue("Database", strDatabase);
  }
}

bool MatchesCreated(const KcDsInfo& info, const KcCreatedDSNInfo& record) {
  const KcRegistryInfoList* pImage = info.GetInfoList();
  if (pImage == nullptr) return false;
  CString strServer, strDatabase, strFileName;
  KeysOf(*pImage, info.GetDBMSType(), strServer, strDatabase, strFileName);
  // A value missing from the image compares as an empty string, so it matches a record that was
  // stored without one. GENERIC and MS_EXCEL have no usable key and match nothing.
  switch (info.GetDBMSType()) {
    case GENERIC:
    case MS_EXCEL:
      return false;
    case ORACLE:
      return strServer.CompareNoCase(record.GetServer()) == 0;
    case MS_ACCESS:
      return strFileName.CompareNoCase(record.GetFileName()) == 0;
    default:
      return strServer.CompareNoCase(record.GetServer()) == 0 && strDatabase.CompareNoCase(record.GetDatabase()) == 0;
  }
}

bool IsWaitingToBeDeleted(const CString& strDSN, bool bSystem) {
  const KcWaitingToBeDeletedDSNInfoList& waiting = GetWaitingToBeDeletedDSNInfoList();
  for (POSITION pos = waiting.GetHeadPosition(); pos != nullptr;) {
    const KcWaitingToBeDeletedDSNInfo* pRecord = waiting.GetNext(pos);
    // Name and hive both count: a user and a system data source can share a name while only one of
    // them is due for deletion.
    if (pRecord->GetDSN().CompareNoCase(strDSN) == 0 && pRecord->GetCreatedAsSystem() == bSystem) return true;
  }
  return false;
}

}  // namespace

bool KcDSNResolutionOptions::ReadFromRegistry() {
  m_bLocateAlternate = ReadOption("LocateAlternateDSN", GetLocateAlternateDSDefault());
  m_bCreateOnTheFly = ReadOption("CreateDSNOnTheFly", GetCreateOnTheFlyDefault());
  m_bCreateNewAsSystem = ReadOption("CreateDSNOnTheFlyAsSystemDSN", GetCreateNewAsSystemDefault());
  m_bDeleteCreated = ReadOption("DeleteDSNCreatedOnTheFly", GetDeleteCreatedDSDefault());
  return true;
}

bool KcDSNResolutionOptions::WriteToRegistry() const {
  WriteOptions({{"LocateAlternateDSN", m_bLocateAlternate},
                {"CreateDSNOnTheFly", m_bCreateOnTheFly},
                {"CreateDSNOnTheFlyAsSystemDSN", m_bCreateNewAsSystem},
                {"DeleteDSNCreatedOnTheFly", m_bDeleteCreated}});
  return true;
}

bool KcDSNResolutionOptionsWS::ReadFromRegistry() {
  m_bLocateAlternate = ReadOption("LocateAlternateDSN", GetLocateAlternateDSDefault());
  m_bCreateOnTheFly = ReadOption("CreateDSNOnTheFly", GetCreateOnTheFlyDefault());
  return true;
}

bool KcDSNResolutionOptionsWS::WriteToRegistry() const {
  WriteOptions({{"LocateAlternateDSN", m_bLocateAlternate}, {"CreateDSNOnTheFly", m_bCreateOnTheFly}});
  return true;
}

KcCreatedDSNInfoList& GetCreatedDSNInfoList() {
  // Built on the first call. Its destructor frees the records left at process exit but does not
  // touch the data sources they describe.
  static KcCreatedDSNInfoList list;
  return list;
}

KcWaitingToBeDeletedDSNInfoList& GetWaitingToBeDeletedDSNInfoList() {
  static KcWaitingToBeDeletedDSNInfoList list;
  return list;
}

void RemoveWaitingToBeDeleted(const CString& strDSN, bool bSystem) {
  KcWaitingToBeDeletedDSNInfoList& waiting = GetWaitingToBeDeletedDSNInfoList();
  for (POSITION pos = waiting.GetHeadPosition(); pos != nullptr;) {
    // GetNext moves pos on, so the record's own position is kept for RemoveAt, which only unlinks;
    // the record is deleted separately.
    const POSITION current = pos;
    KcWaitingToBeDeletedDSNInfo* pRecord = waiting.GetNext(pos);
    if (pRecord->GetDSN().CompareNoCase(strDSN) == 0 && pRecord->GetCreatedAsSystem() == bSystem) {
      waiting.RemoveAt(current);
      delete pRecord;
      return;
    }
  }
}

// Looks for a source of the same type, server and database, with bSystem choosing the hive. The
// descriptor's image must hold a Server value, and a Database value too unless the type is Oracle.
// strDSN is written only when a match is found.
bool LocateAlternateDataSource(KcDbConnInfoODBC& info, CString& strDSN, bool bSystem, bool bServerSide) {
  const KcDsInfo* pDsInfo = info.GetDsInfo();
  if (pDsInfo == nullptr || pDsInfo->GetInfoList() == nullptr) return false;
  const KcRegistryInfoList& image = *pDsInfo->GetInfoList();
  const KeDBMSType eType = DetermineDBMSType(&info, bServerSide);
  if (eType == GENERIC || eType == MS_EXCEL || eType == MS_ACCESS) return false;  // nothing to match Access by
  CString strServer, strDatabase;
  if (eType != ORACLE && !image.GetSimpleValue("Database", strDatabase)) return false;
  if (!image.GetSimpleValue("Server", strServer)) return false;
  KcDsInfoList candidates;
  GetDataSourceNames(&candidates, false, true, !bSystem, bSystem, false, false);
  bool bFound = false;
  for (POSITION pos = candidates.GetHeadPosition(); pos != nullptr && !bFound;) {
    const KcDsInfo* pCandidate = candidates.GetNext(pos);
    if (pCandidate->GetDBMSType() != eType || pCandidate->GetInfoList() == nullptr) continue;
    // A source due for deletion could vanish while the caller still relies on it, so it is not
    // offered.
    if (IsWaitingToBeDeleted(pCandidate->GetName(), pCandidate->GetSystem())) continue;
    CString strCandidateServer, strCandidateDatabase;
    pCandidate->GetInfoList()->GetSimpleValue("Server", strCandidateServer);
    if (eType != ORACLE) pCandidate->GetInfoList()->GetSimpleValue("Database", strCandidateDatabase);
    // For Oracle both database strings are still empty here, so the server alone decides. Case is
    // ignored: "SALES" matches "sales".
    if (strCandidateServer.CompareNoCase(strServer) == 0 && strCandidateDatabase.CompareNoCase(strDatabase) == 0) {
      strDSN = pCandidate->GetName();
      bFound = true;
    }
  }
  // The list does not own its entries, so they are freed here; strDSN already has its own copy of
  // the name.
  candidates.DeleteAll();
  return bFound;
}

// A false return leaves strDSN empty and bSystem false. bCreated is assigned only when a
// remembered record is reused or a new source is written; on the other returns it keeps the
// caller's value, so set it before the call.
bool AutoMapDataSource(KcDbConnInfoODBC& info, bool bServerSide, CString& strDSN, bool& bSystem, bool& bCreated,
                       bool& bDeleteLater) {
  bDeleteLater = false;
  bSystem = false;
  strDSN.Empty();
  bool bLocate = false, bCreate = false, bNewAsSystem = true, bDeleteCreated = false;
  // The server side has no options for hive or deletion: its new sources go to the system hive and
  // stay.
  if (bServerSide) {
    const KcDSNResolutionOptionsWS options;
    bLocate = options.GetLocateAlternateDS();
    bCreate = options.GetCreateOnTheFly();
  } else {
    const KcDSNResolutionOptions options;
    bLocate = options.GetLocateAlternateDS();
    bCreate = options.GetCreateOnTheFly();
    bNewAsSystem = options.GetCreateNewAsSystem();
    bDeleteCreated = options.GetDeleteCreatedDS();
  }
  // Held until return, so the existence checks, the registry write and the list updates act as one
  // step; two threads resolving the same descriptor here cannot both create a source.
  CSingleLock lock(KcDblink::GetCriticalSection(), TRUE);

  const bool bDescriptorSystem = info.GetSystem() == 1;
  if (!bDescriptorSystem && DoesDataSourceExist(info.GetDSN(), true)) {
    strDSN = info.GetDSN();
    bSystem = true;
    return true;
  }
  // Skipped on the server side, which accepts only system data sources.
  if (bDescriptorSystem && !bServerSide && DoesDataSourceExist(info.GetDSN(), false)) {
    strDSN = info.GetDSN();
    bSystem = false;
    return true;
  }
  KcDsInfo* pDsInfo = info.GetDsInfo();
  if (pDsInfo == nullptr || pDsInfo->GetInfoList() == nullptr) return false;
  KcRegistryInfoList& image = *pDsInfo->GetInfoList();

  if (bLocate) {
    // The studio searches the descriptor's own hive first and then the other: a system descriptor
    // gives {true, false}. The server makes one pass, over the system hive.
    const bool hives[2] = {bServerSide ? true : bDescriptorSystem, !bDescriptorSystem};
    for (int nPass = 0; nPass < (bServerSide ? 1 : 2); ++nPass) {
      CString strFound;
      if (LocateAlternateDataSource(info, strFound, hives[nPass], bServerSide)) {
        strDSN = strFound;
        bSystem = hives[nPass];
        return true;
      }
    }
  }
  if (!bCreate) return false;

  KcCreatedDSNInfoList& created = GetCreatedDSNInfoList();
  for (POSITION pos = created.GetHeadPosition(); pos != nullptr;) {
    const POSITION current = pos;
    KcCreatedDSNInfo* pRecord = created.GetNext(pos);
    if (!MatchesCreated(*pDsInfo, *pRecord)) continue;
    if (DoesDataSourceExist(pRecord->GetDSN(), pRecord->GetCreatedAsSystem())) {
      strDSN = pRecord->GetDSN();
      bSystem = pRecord->GetCreatedAsSystem();
      bCreated = false;
      return true;
    }
    // The record has outlived its data source, so it is dropped and the search ends; a new source
    // is then created below.
    created.RemoveAt(current);
    delete pRecord;
    break;
  }

  // In the studio with the option on, the new source goes to the descriptor's own hive; with it
  // off, to the user hive even for a system descriptor.
  const bool bNewSystem = bServerSide ? true : (bNewAsSystem ? bDescriptorSystem : false);
  CString strDriver, strInstalled;
  if (!image.GetSimpleValue("Driver", strDriver)) return false;
  if (!IsDriverInstalled(strDriver, strInstalled)) return false;
  // The saved driver value may not suit this machine, so the installed one replaces it before the
  // type is determined and the image written. This changes the descriptor's own image.
  if (strInstalled.CompareNoCase(strDriver) != 0) image.SetSimpleValue("Driver", strInstalled);
  // Checked before anything is written: a type no record can match is never created.
  const KeDBMSType eType = DetermineDBMSType(&info, bServerSide);
  if (eType == GENERIC || eType == MS_EXCEL) return false;

  CString strNewDSN;
  GenerateUniqueDatasourceName(pDsInfo->GetName(), bNewSystem, strNewDSN);
  if (!IsValidDSN(strNewDSN)) return false;
  KcRegistry writer(bNewSystem ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
  // ChangeDSN needs the name the image was saved under; the description's name serves when the
  // image carries none.
  const CString strOldDSN = image.GetDataSourceName().IsEmpty() ? pDsInfo->GetName() : image.GetDataSourceName();
  if (strNewDSN.CompareNoCase(strOldDSN) != 0) {
    // The rename is done on a copy, so the descriptor's image keeps its old name.
    KcRegistryInfoList* pRenamed = image.Clone();
    pRenamed->ChangeDSN(strOldDSN, strNewDSN);
    pRenamed->Write(writer);
    delete pRenamed;
  } else {
    image.Write(writer);
  }
  if (!DoesDataSourceExist(strNewDSN, bNewSystem)) return false;  // the write did not take

  bCreated = true;
  strDSN = strNewDSN;
  bSystem = bNewSystem;
  bDeleteLater = bServerSide ? false : bDeleteCreated;

  CString strServer, strDatabase, strFileName;
  // These are the values MatchesCreated compares when a later descriptor is resolved.
  KeysOf(image, eType, strServer, strDatabase, strFileName);
  if (eType == CALVERA) {
    CString strCalveraServer;
    image.GetSimpleValue("Server", strCalveraServer);
    KcRegistry machine(HKEY_LOCAL_MACHINE);
    // The image's Server value names the entry: "hq1" gives Software\Calvera\SqlHosts\hq1. Empty
    // host, protocol or service values are not written.
    const CString strKey = "Software\\Calvera\\SqlHosts\\" + strCalveraServer;
    // An entry this machine has is its own: it is never overwritten.
    if (!strCalveraServer.IsEmpty() && !machine.KeyExists(strKey, HKEY_LOCAL_MACHINE)) {
      if (!pDsInfo->GetHost().IsEmpty()) machine.SetStringValue(strKey, "HOST", pDsInfo->GetHost());
      if (!pDsInfo->GetProtocol().IsEmpty()) machine.SetStringValue(strKey, "PROTOCOL", pDsInfo->GetProtocol());
      if (!pDsInfo->GetService().IsEmpty()) machine.SetStringValue(strKey, "SERVICE", pDsInfo->GetService());
    }
  } else if (eType == AMBRA) {
    SyncAmbraSettings(strNewDSN, *pDsInfo);
  }
  // A new source goes on exactly one list. One waiting for deletion is kept out of the created
  // list, so the reuse loop above does not hand it to another descriptor.
  if (bDeleteLater) {
    GetWaitingToBeDeletedDSNInfoList().AddTail(
        new KcWaitingToBeDeletedDSNInfo(eType, strNewDSN, strServer, strDatabase, strFileName, bNewSystem));
  } else {
    created.AddTail(new KcCreatedDSNInfo(eType, strNewDSN, strServer, strDatabase, strFileName, bNewSystem));
  }
  return true;
}
