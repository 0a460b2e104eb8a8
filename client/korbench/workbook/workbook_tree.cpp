#include "client/korbench/workbook/workbook_tree.h"

#include <unistd.h>

#include <algorithm>

#include "client/korbench/query/dbms.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "common/dblink/db_conn.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/odbc_database.h"
#include "odbcscan/odbc_workbook_import.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/odbc/odbc_calls.h"
#include "workbook/workbook.h"
#include "workbook/workbook_jov.h"

namespace {

// What the import on a pool connection works with.
struct KcBackgroundImportJob {
  KcODBCWorkbookImport* importer;
  KcWorkbook* workbook;
};

long ImportItemMask(KcWorkbookImportTypes* pTypes) {
  long lItems = IMP_DATATYPES;
  if (pTypes->GetTables()) lItems |= IMP_TABLES;
  if (pTypes->GetViews()) lItems |= IMP_VIEWS;
  if (pTypes->GetSynonyms()) lItems |= IMP_SYNONYMS;
  if (pTypes->GetProcedures()) lItems |= IMP_PROCEDURES;
  if (pTypes->GetOperators()) lItems |= IMP_OPERATORS;
  if (pTypes->GetBooleanFunctions()) lItems |= IMP_BOOLEAN_FUNCTIONS;
  if (pTypes->GetGeneralFunctions()) lItems |= IMP_GENERAL_FUNCTIONS;
  if (pTypes->GetAggregates()) lItems |= IMP_AGGREGATES;
  return lItems;
}

// Runs on a pool connection thread.
bool ImportOnPoolConnection(KcDbConn* pConn, CString& strError, void* pData) {
  auto* pJob = static_cast<KcBackgroundImportJob*>(pData);
  if (pConn == nullptr || pConn->GetType() != DBCONN_ODBC) return false;
  KcOdbcDatabase* pDatabase = static_cast<KcDbConnODBC*>(pConn)->GetDbConn();
  if (pDatabase == nullptr) return false;
  KcODBCWorkbookImport& importer = *pJob->importer;
  KcWorkbook& workbook = *pJob->workbook;
  importer.SetCDatabase(pDatabase);
  importer.SyncLogin(korvane::odbc::SharedEnvironment(), pDatabase->m_hdbc);
  importer.Reset();
  importer.SetTablesList(workbook.GetTableList());
  importer.SetDataTypesList(workbook.GetDatatypeList());
  importer.SetOperatorsList(workbook.GetOperatorList());
  importer.SetBooleanFunctionsList(workbook.GetBooleanFunctionList());
  importer.SetGeneralFunctionsList(workbook.GetGeneralFunctionList());
  importer.SetAggregatesList(workbook.GetAggregateList());
  importer.SetProceduresList(workbook.GetProcedureList());
  KcWorkbookImportTypes* pTypes = workbook.GetWorkbookImportTypes();
  importer.SetImportItems(ImportItemMask(pTypes));
  importer.SetOwnerForImport(pTypes->GetOwner());
  importer.IncludeSystemObjects(pTypes->GetIncludeSystem());
  unsigned short nResult = 0;
  const bool bImported = importer.ImportItems(nResult);
  importer.UnSyncLogin();
  workbook.SetDBMSType(importer.GetDBMSTypeInUse());
  workbook.SetDBMSName(importer.GetDBMSName());
  workbook.SetWorkbookImport(nullptr);
  workbook.SetupColumnDataTypes();
  ExpandColumns(workbook.GetTableList(), workbook.GetDatatypeList());
  if (!bImported) strError = "The catalogue import did not complete.";
  return bImported;
}

}  // namespace

KcWorkbookTree::~KcWorkbookTree() {
  while (!m_entries.IsEmpty()) {
    KcTreeEntry* pEntry = m_entries.RemoveHead();
    delete pEntry->workbook;
    delete pEntry;
  }
}

KcWorkbookTree::KcTreeEntry* KcWorkbookTree::FindEntry(const KcWorkbookBase* pWorkbook) const {
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;) {
    KcTreeEntry* pEntry = m_entries.GetNext(position);
    if (pEntry->workbook == pWorkbook) return pEntry;
  }
  return nullptr;
}

KcWorkbookBase* KcWorkbookTree::FindWorkbook(const CString& strDisplayName) const {
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;) {
    KcTreeEntry* pEntry = m_entries.GetNext(position);
    if (pEntry->workbook->GetDisplayName().CompareNoCase(strDisplayName) == 0) return pEntry->workbook;
  }
  return nullptr;
}

KcDbms* KcWorkbookTree::GetWorkbookDatabase(const KcWorkbookBase* pWorkbook) const {
  const KcTreeEntry* pEntry = FindEntry(pWorkbook);
  return pEntry != nullptr ? pEntry->dbms : nullptr;
}

KcWorkbookBase* KcWorkbookTree::ShowConnectionCatalog(KcDbms* pDbms, bool bAutoLoad) {
  KcDbConn* pConn = pDbms->GetMainConnection();
  if (pConn == nullptr) return nullptr;
  const bool bJov = pConn->GetType() != DBCONN_ODBC;
  pConn->Release();
  KcWorkbookCatalog* pWorkbook = nullptr;
  if (bJov)
    pWorkbook = new KcWorkbookJov;
  else
    pWorkbook = new KcWorkbook;
  pWorkbook->SetLoading(bAutoLoad);
  pWorkbook->SetFileName("");
  pWorkbook->SetSavedInDatabase(false);
  const CString strBase = pDbms->GetExtName();
  CString strName = strBase;
  for (int nNumber = 2; FindWorkbook(strName) != nullptr; ++nNumber) strName.Format("%s (%d)", LPCTSTR(strBase), nNumber);
  pWorkbook->SetDisplayName(strName);
  pWorkbook->SetDataSource(pDbms->GetDataSourceName());
  m_entries.AddTail(new KcTreeEntry{pWorkbook, pDbms, true});
  if (m_pManager != nullptr) m_pManager->AddWorkbook(pWorkbook, pDbms, false, true);
  return pWorkbook;
}

bool KcWorkbookTree::BackgroundImport(KcDbms* pDbms, KcWorkbookBase* pWorkbook) {
  if (pDbms == nullptr || pWorkbook == nullptr || pWorkbook->GetType() != WORKBOOK_ODBC) return false;
  KcDbMgr* pDbMgr = pDbms->GetDbMgr();
  if (pDbMgr == nullptr) return false;
  auto* pOdbc = static_cast<KcWorkbook*>(pWorkbook);
  KcODBCWorkbookImport importer(nullptr, pOdbc);
  importer.SetDbmsHelper(pDbms);
  pOdbc->SetWorkbookImport(&importer);
  KcBackgroundImportJob job{&importer, pOdbc};
  CString strError;
  const bool bImported = pDbMgr->ExecCustom(&ImportOnPoolConnection, &job, &strError);
  pOdbc->SetWorkbookImport(nullptr);
  return bImported;
}

void KcWorkbookTree::OnCatalogLoaded(KcWorkbookBase* pWorkbook) {
  if (FindEntry(pWorkbook) == nullptr) return;
  pWorkbook->SetLoading(false);
  pWorkbook->SetRefreshing(false);
}

void KcWorkbookTree::RemoveWorkbook(KcWorkbookBase* pWorkbook) {
  KcTreeEntry* pEntry = FindEntry(pWorkbook);
  if (pEntry == nullptr) return;
  m_entries.Remove(pEntry);
  if (m_pManager != nullptr) m_pManager->RemoveWorkbook(pWorkbook);
  delete pEntry->workbook;
  delete pEntry;
}

void KcWorkbookTree::ForgetDbms(KcDbms* pDbms) {
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;) {
    KcTreeEntry* pEntry = m_entries.GetNext(position);
    if (pEntry->dbms == pDbms) pEntry->dbms = nullptr;
  }
  if (m_pManager != nullptr) m_pManager->ForgetDbms(pDbms);
}

bool KcWorkbookTree::HasWorkbookForDataSource(const CString& strDataSource) const {
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;) {
    const KcTreeEntry* pEntry = m_entries.GetNext(position);
    const KcWorkbookBase* pWorkbook = pEntry->workbook;
    if (pWorkbook->GetType() == WORKBOOK_ODBC && !pEntry->transient &&
        static_cast<const KcWorkbook*>(pWorkbook)->GetDataSource().CompareNoCase(strDataSource) == 0)
      return true;
    if (pEntry->transient && pEntry->dbms != nullptr &&
        pEntry->dbms->GetDataSourceName().CompareNoCase(strDataSource) == 0)
      return true;
  }
  return false;
}

CString GetWorkbookNameFromPath(const CString& strPath, bool bStripExtension) {
  CString strName = strPath;
  int nSeparator = -1;
  for (const char cSeparator : {':', '\\', '/'}) nSeparator = std::max(nSeparator, strName.ReverseFind(cSeparator));
  if (nSeparator >= 0) strName = strName.Mid(nSeparator + 1);
  if (bStripExtension) {
    const int nFrom = std::max(0, strName.GetLength() - 4);
    const int nPeriod = strName.Find('.', nFrom);
    if (nPeriod >= 0) strName = strName.Left(nPeriod);
  }
  return strName;
}

void KcWorkbookTree::EndTransient(KcTreeEntry* pEntry) {
  pEntry->transient = false;
  if (m_pManager == nullptr) return;
  if (KcWorkbookInfo* pInfo = m_pManager->FindWorkbookInfo(pEntry->workbook)) pInfo->transient = false;
}

KcWorkbookBase* KcWorkbookTree::OpenWorkbookFile(const CString& strPath) {
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;) {
    const KcTreeEntry* pEntry = m_entries.GetNext(position);
    if (!pEntry->workbook->GetSavedInDatabase() && pEntry->workbook->GetFileName() == strPath) return pEntry->workbook;
  }
  KcWorkbookBase* pWorkbook = nullptr;
  try {
    CFile file(strPath, CFile::modeRead);
    CArchive archive(&file, CArchive::load);
    WORD wVersion = 0;
    archive >> wVersion;
    if (wVersion == 0x100)
      pWorkbook = new KcWorkbook;
    else
      pWorkbook = new KcWorkbookJov;
    pWorkbook->ReadAfterVersion(archive, wVersion);
    archive.Close();
  } catch (CException* e) {
    e->Delete();
    delete pWorkbook;
    return nullptr;
  }
  pWorkbook->SetFileName(strPath);
  pWorkbook->SetSavedInDatabase(false);
  pWorkbook->SetDisplayName(GetWorkbookNameFromPath(strPath, true));
  m_entries.AddTail(new KcTreeEntry{pWorkbook, nullptr, false});
  if (m_pManager != nullptr) m_pManager->AddWorkbook(pWorkbook, nullptr, false);
  return pWorkbook;
}

bool KcWorkbookTree::WriteWorkbookFile(KcWorkbookBase* pWorkbook, const CString& strPath) {
  const CString strTemporary = strPath + ".~tmp";
  try {
    CFile file(strTemporary, CFile::modeCreate | CFile::modeWrite);
    CArchive archive(&file, CArchive::store);
    pWorkbook->Serialize(archive);
    archive.Close();
    file.Close();
  } catch (CException* e) {
    e->Delete();
    ::unlink(strTemporary);
    return false;
  }
  if (::rename(strTemporary, strPath) == 0) return true;
  ::unlink(strTemporary);
  return false;
}

bool KcWorkbookTree::SaveWorkbook(KcWorkbookBase* pWorkbook) {
  KcTreeEntry* pEntry = FindEntry(pWorkbook);
  if (pEntry == nullptr || pWorkbook->GetSavedInDatabase() || pWorkbook->GetFileName().IsEmpty()) return false;
  if (!WriteWorkbookFile(pWorkbook, pWorkbook->GetFileName())) return false;
  pEntry->modified = false;
  EndTransient(pEntry);
  return true;
}

void KcWorkbookTree::SetModified(KcWorkbookBase* pWorkbook, bool bModified) {
  KcTreeEntry* pEntry = FindEntry(pWorkbook);
  if (pEntry == nullptr) return;
  pEntry->modified = bModified;
  if (bModified) EndTransient(pEntry);
}

bool KcWorkbookTree::IsModified(const KcWorkbookBase* pWorkbook) const {
  const KcTreeEntry* pEntry = FindEntry(pWorkbook);
  return pEntry != nullptr && pEntry->modified;
}
