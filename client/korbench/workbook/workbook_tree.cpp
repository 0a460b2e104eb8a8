/*
 * Holds the open workbooks and shows them in a tree control. Each workbook has an entry for its
 * connection and flags and a settings record for how it is drawn; both work without a window, so
 * workbooks can be opened before the control exists. ShowConnectionCatalog puts up a skeleton,
 * BackgroundImport fills the catalogue, and OnCatalogLoaded rebuilds the item. Later edits arrive
 * through the inserted and deleted hooks, which keep items and catalogue in step. Items are found
 * by the address of the catalogue object in their record, so an item has to go before its object
 * is freed.
 */
#include "client/korbench/workbook/workbook_tree.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/jov_workbook_import.h"
#include "client/korbench/workbook/workbook_cmds.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_property_sheets.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/db_conn.h"
#include "common/dblink/db_conn_jov.h"
#include "common/dblink/jov_database.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/log_writer.h"
#include "common/dblink/odbc_database.h"
#include "odbcscan/odbc_workbook_import.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/busy_register.h"
#include "platform/odbc/odbc_calls.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"
#include "workbook/workbook_datatype.h"
#include "workbook/workbook_import.h"
#include "workbook/workbook_jov.h"
#include "workbook/workbook_query.h"
#include "workbook/workbook_routines.h"

namespace {

// EnterBusy and LeaveBusy are both given this one constant, so that the end of a load is matched
// with its start.
constexpr char kCatalogLoadBusy[] = "catalogue load";

// What the import on a pool connection works with.
struct KcBackgroundImportJob {
  // Both pointers are borrowed. The importer is a local of BackgroundImport, so the job must not
  // be used once ExecCustom has returned.
  KcODBCWorkbookImport* importer;
  KcWorkbook* workbook;
};

// Data types are in the mask whatever the settings say, because the columns are expanded against
// the datatype list after the import. Tables and views alone therefore give IMP_DATATYPES,
// IMP_TABLES and IMP_VIEWS.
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

// Starts an import afresh over a catalogue's lists, with the kinds, owner
// and system objects the catalogue's import types ask for.
void PrepareImport(KcWorkbookImport& importer, KcWorkbookCatalog& workbook) {
  // Reset comes first, so that it cannot undo the lists and choices set below. The importer is
  // given the catalogue's own lists and fills those, so there is no result to copy back.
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
}

// Runs on a pool connection thread.
bool ImportOnPoolConnection(KcDbConn* pConn, CString& strError, void* pData) {
  auto* pJob = static_cast<KcBackgroundImportJob*>(pData);
  // The type is checked before the cast below, which is unchecked. A connection of another kind
  // ends the import with strError left empty.
  if (pConn == nullptr || pConn->GetType() != DBCONN_ODBC) return false;
  KcOdbcDatabase* pDatabase = static_cast<KcDbConnODBC*>(pConn)->GetDbConn();
  if (pDatabase == nullptr) return false;
  KcODBCWorkbookImport& importer = *pJob->importer;
  KcWorkbook& workbook = *pJob->workbook;
  importer.SetCDatabase(pDatabase);
  // The importer works on the pool connection's handle from here to UnSyncLogin, so the import has
  // to stay between the two calls, with no return in the middle.
  importer.SyncLogin(korvane::odbc::SharedEnvironment(), pDatabase->m_hdbc);
  PrepareImport(importer, workbook);
  unsigned short nResult = 0;
  const bool bImported = importer.ImportItems(nResult);
  importer.UnSyncLogin();
  // From here on the steps run after a failed import too, so whatever tables were read still get
  // their DBMS type and expanded columns. The type and name are taken after the import, from the
  // importer that has talked to the server.
  workbook.SetDBMSType(importer.GetDBMSTypeInUse());
  workbook.SetDBMSName(importer.GetDBMSName());
  workbook.SetWorkbookImport(nullptr);
  workbook.SetupColumnDataTypes();
  ExpandColumns(workbook.GetTableList(), workbook.GetDatatypeList());
  if (!bImported) strError = "The catalogue import did not complete.";
  return bImported;
}

// What the host import on a pool connection works with.
struct KcBackgroundJovImportJob {
  // Borrowed in the same way as in the ODBC job: the importer is a local of BackgroundImport.
  KcJovWorkbookImport* importer;
  KcWorkbookJov* workbook;
};

// The message of host query names that cannot be read: the host's text, or
// the studio's own when the host has no connection left.
CString JovQueryNamesFailure(const CString& strError) {
  CString strMessage =
      strError.Find("maximum number of conn") >= 0 ? LoadStudioString(IDS_WB_JOV_MAX_CONNECTIONS) : strError;
  CString strInterface;
  GetApiInterfaceName(strInterface);
  // With the interface named Transvo, each "Jov" in the message becomes "Transvo"; with another
  // name the text stays as it is.
  if (strInterface == "Transvo") strMessage.Replace("Jov", strInterface);
  return strMessage;
}

// Runs on a pool connection thread of a host connection.
bool ImportJovOnPoolConnection(KcDbConn* pConn, CString& strError, void* pData) {
  auto* pJob = static_cast<KcBackgroundJovImportJob*>(pData);
  if (pConn == nullptr || pConn->GetType() != DBCONN_JOV) return false;
  KcJovDatabase* pDatabase = static_cast<KcDbConnJov*>(pConn)->GetDbConn();
  if (pDatabase == nullptr) return false;
  KcJovWorkbookImport& importer = *pJob->importer;
  KcWorkbookJov& workbook = *pJob->workbook;
  importer.SetCDatabase(pDatabase);
  PrepareImport(importer, workbook);
  // Query lists belong to host catalogues alone, so PrepareImport, which serves both kinds, does
  // not set this one.
  importer.SetQueriesList(workbook.GetQueriesList());
  CWinApp* pApp = AfxGetApp();
  // A setting other than 0 narrows queries and tables to the connection's owner; 0, which is also
  // the default, uses the SQL wildcard % and so takes in every owner.
  const DWORD dwShowCurrentOwners =
      pApp != nullptr ? static_cast<DWORD>(pApp->GetProfileInt("JovOptions", "ShowCurrentOwnersQueriesOnly", 0)) : 0;
  const CString strPattern = dwShowCurrentOwners != 0 ? pDatabase->GetConnOwnerName() : CString("%");
  CStringArray astrQueryNames, astrQueryTexts, astrTableNames;
  if (!pDatabase->GetJovQueryNames(strPattern, astrQueryNames)) {
    strError = JovQueryNamesFailure(pDatabase->getLastErrorString());
    KcUtils::KorMessageBox(strError, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // One text is added for each name in the same order, so index n means the same query in both
  // arrays. The import below is handed both and relies on that.
  for (INT_PTR n = 0; n < astrQueryNames.GetSize(); ++n)
    astrQueryTexts.Add(pDatabase->GetJovQueryText(astrQueryNames[n]));
  if (!pDatabase->GetJovTableNames(strPattern, astrTableNames)) {
    strError = pDatabase->getLastErrorString();
    return false;
  }
  unsigned short nResult = 0;
  // Columns are read when the items came through and the import was not stopped; after a stop the
  // tables read so far stay without this second pass.
  if (importer.ImportJovItems(nResult, dwShowCurrentOwners, astrQueryNames, astrQueryTexts, astrTableNames, strPattern,
                              &workbook) &&
      nResult != KcJovWorkbookImport::kResultStopped)
    importer.ImportJovTableColumns(nResult, pDatabase, astrTableNames);
  // The importer outlives this call but the pool connection is lent for its length only, so the
  // pointer to its database is dropped here.
  importer.SetCDatabase(nullptr);
  workbook.SetupColumnDataTypes();
  ExpandColumns(workbook.GetTableList(), workbook.GetDatatypeList());
  // The result code decides here, not what the import calls returned: a cancelled import fails,
  // while a stopped one keeps what it has read and counts as loaded.
  if (nResult == KcJovWorkbookImport::kResultCancelled) {
    strError = "The catalogue import was cancelled.";
    return false;
  }
  return true;
}

}  // namespace

// The window goes first, while settings and entries still exist. Destroying it deletes the items,
// and their records point at workbooks that are freed further down.
KcWorkbookTree::~KcWorkbookTree() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  while (!m_settings.IsEmpty()) delete m_settings.RemoveHead();
  while (!m_entries.IsEmpty()) {
    KcTreeEntry* pEntry = m_entries.RemoveHead();
    // A load that is still running is taken off the busy register here, since OnCatalogLoaded will
    // find no entry for it any more.
    EndLoadBusy(pEntry);
    delete pEntry->workbook;
    delete pEntry;
  }
}

// Compares addresses and does not look into pWorkbook, so it can be asked about a workbook the
// tree may not hold. Null means there is no entry, and most of the public calls here then do
// nothing.
KcWorkbookTree::KcTreeEntry* KcWorkbookTree::FindEntry(const KcWorkbookBase* pWorkbook) const {
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;) {
    KcTreeEntry* pEntry = m_entries.GetNext(position);
    if (pEntry->workbook == pWorkbook) return pEntry;
  }
  return nullptr;
}

// Case does not count, so "Sales" and "SALES" are the same workbook here. ShowConnectionCatalog
// and NextWorkbookName build their unique names on this test.
KcWorkbookBase* KcWorkbookTree::FindWorkbook(const CString& strDisplayName) const {
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;) {
    KcTreeEntry* pEntry = m_entries.GetNext(position);
    if (pEntry->workbook->GetDisplayName().CompareNoCase(strDisplayName) == 0) return pEntry->workbook;
  }
  return nullptr;
}

// Null stands for several cases: a workbook the tree does not hold, one opened from a file, and
// one whose connection has been dropped through ForgetDbms.
KcDbms* KcWorkbookTree::GetWorkbookDatabase(const KcWorkbookBase* pWorkbook) const {
  const KcTreeEntry* pEntry = FindEntry(pWorkbook);
  return pEntry != nullptr ? pEntry->dbms : nullptr;
}

// Makes an empty catalogue of the connection's kind, enters it in tree and manager and shows its
// skeleton; nothing is imported here. With bAutoLoad the workbook is marked as loading, which
// BackgroundImport asks for before it does anything, and OnCatalogLoaded later ends that state.
// Returns null when there is no main connection.
KcWorkbookBase* KcWorkbookTree::ShowConnectionCatalog(KcDbms* pDbms, bool bAutoLoad) {
  KcDbConn* pConn = pDbms->GetMainConnection();
  if (pConn == nullptr) return nullptr;
  const bool bJov = pConn->GetType() != DBCONN_ODBC;
  // The connection was fetched to learn its type, so the reference is given back at once.
  pConn->Release();
  KcWorkbookCatalog* pWorkbook = nullptr;
  if (bJov)
    pWorkbook = new KcWorkbookJov;
  else
    pWorkbook = new KcWorkbook;
  // Set before the workbook is shown: ShowWorkbook reads this flag to choose the skeleton.
  pWorkbook->SetLoading(bAutoLoad);
  pWorkbook->SetFileName("");
  pWorkbook->SetSavedInDatabase(false);
  const CString strBase = pDbms->GetExtName();
  CString strName = strBase;
  // The first free number from 2 up is taken: with "PROD" and "PROD (2)" open, another connection
  // to PROD is shown as "PROD (3)".
  for (int nNumber = 2; FindWorkbook(strName) != nullptr; ++nNumber) strName.Format("%s (%d)", LPCTSTR(strBase), nNumber);
  pWorkbook->SetDisplayName(strName);
  pWorkbook->SetDataSource(pDbms->GetDataSourceName());
  if (bJov) {
    // A host catalogue keeps the connection's descriptor and its login.
    auto* pJov = static_cast<KcWorkbookJov*>(pWorkbook);
    if (const auto* pInfo = dynamic_cast<const KcDbConnInfoJov*>(pDbms->GetConnInfo())) {
      pJov->SetConnInfo(const_cast<KcDbConnInfoJov*>(pInfo), false);
      pJov->SetPassword(pInfo->GetPassword());
    }
    CString strInterface;
    GetApiInterfaceName(strInterface);
    pJov->SetDefaultDB(strInterface.Find("Jov") >= 0 ? "Jov" : "Transvo");
  }
  // The last value marks the entry as transient: it stands for a connection and has not been kept
  // as a workbook. A save or a first change ends that through SetTransient.
  auto* pEntry = new KcTreeEntry{pWorkbook, pDbms, true};
  m_entries.AddTail(pEntry);
  if (bAutoLoad) {
    // The flag on the entry records that this load is counted, so that EndLoadBusy can take it off
    // the register once, whichever of loading, closing or losing the connection comes first.
    korvane::EnterBusy(kCatalogLoadBusy);
    pEntry->loadBusy = true;
  }
  if (m_pManager != nullptr) m_pManager->AddWorkbook(pWorkbook, pDbms, !bAutoLoad, true);
  auto* pInfo = new KcWorkbookTreeInfo;
  pInfo->m_pWorkbook = pWorkbook;
  // Set even without bAutoLoad, so a catalogue that is not loaded at once shows its labels and
  // placeholders and not empty lists.
  pInfo->m_bCatalogView = true;
  m_settings.AddTail(pInfo);
  // A catalogue about to load is not selected by this call; that is left to OnCatalogLoaded, which
  // reloads with the selection on.
  ReloadWorkbook(pWorkbook, !bAutoLoad);
  return pWorkbook;
}

// Runs the import that fits the workbook's kind on a pool connection and waits for its answer.
// True with nothing done means the workbook is not marked as loading; false covers missing
// arguments, another kind of workbook, no database manager and a failed import. It does not end
// the loading state, which is the task of OnCatalogLoaded.
bool KcWorkbookTree::BackgroundImport(KcDbms* pDbms, KcWorkbookBase* pWorkbook) {
  if (pDbms == nullptr || pWorkbook == nullptr) return false;
  if (pWorkbook->GetType() != WORKBOOK_ODBC && pWorkbook->GetType() != WORKBOOK_JOV) return false;
  // A catalogue not to be loaded at once keeps its skeleton.
  if (!pWorkbook->IsLoading()) return true;
  KcDbMgr* pDbMgr = pDbms->GetDbMgr();
  if (pDbMgr == nullptr) return false;
  CString strError;
  if (pWorkbook->GetType() == WORKBOOK_JOV) {
    // A host catalogue that was read is kept like an ODBC one.
    auto* pJov = static_cast<KcWorkbookJov*>(pWorkbook);
    KcJovWorkbookImport importer(nullptr, pJov);
    importer.SetDbmsHelper(pDbms);
    // The workbook can reach the importer while the import runs. As the importer is a local, the
    // pointer has to be cleared below before this block ends.
    pJov->SetWorkbookImport(&importer);
    KcBackgroundJovImportJob job{&importer, pJov};
    const bool bImported = pDbMgr->ExecCustom(&ImportJovOnPoolConnection, &job, &strError);
    pJov->SetWorkbookImport(nullptr);
    return bImported;
  }
  auto* pOdbc = static_cast<KcWorkbook*>(pWorkbook);
  KcODBCWorkbookImport importer(nullptr, pOdbc);
  importer.SetDbmsHelper(pDbms);
  pOdbc->SetWorkbookImport(&importer);
  KcBackgroundImportJob job{&importer, pOdbc};
  const bool bImported = pDbMgr->ExecCustom(&ImportOnPoolConnection, &job, &strError);
  // Cleared here as well as in the pool function, because that one returns before its own reset
  // when the connection is null or of another kind, and the workbook would keep a pointer to a
  // dead local.
  pOdbc->SetWorkbookImport(nullptr);
  return bImported;
}

// May be called any number of times: the flag is dropped before the register is left, so the
// second call returns at the first line and the count stays balanced.
void KcWorkbookTree::EndLoadBusy(KcTreeEntry* pEntry) {
  if (!pEntry->loadBusy) return;
  pEntry->loadBusy = false;
  korvane::LeaveBusy(kCatalogLoadBusy);
}

// Turns the skeleton into the full tree once the import is over. Busy ends before the loading
// test, so a workbook whose loading flag was already cleared still leaves the register.
void KcWorkbookTree::OnCatalogLoaded(KcWorkbookBase* pWorkbook) {
  KcTreeEntry* pEntry = FindEntry(pWorkbook);
  if (pEntry == nullptr) return;
  EndLoadBusy(pEntry);
  if (!pWorkbook->IsLoading()) return;
  // Has to be off before the reload below: ShowWorkbook keeps the skeleton while either the
  // loading flag or m_bCatalogView is set, which is why both are cleared.
  pWorkbook->SetLoading(false);
  pWorkbook->SetRefreshing(false);
  if (m_pManager != nullptr) m_pManager->SetCurrentWorkbook(pWorkbook);
  if (KcWorkbookTreeInfo* pInfo = FindSettings(pWorkbook)) pInfo->m_bCatalogView = false;
  ReloadWorkbook(pWorkbook, true);
}

// Takes a workbook out of tree, list and manager and then deletes it, so the caller's pointer is
// dead on return. A workbook the tree does not hold is left alone and is not deleted.
void KcWorkbookTree::RemoveWorkbook(KcWorkbookBase* pWorkbook) {
  KcTreeEntry* pEntry = FindEntry(pWorkbook);
  if (pEntry == nullptr) return;
  EndLoadBusy(pEntry);
  // Items go while the workbook still exists, since finding them reads its type.
  RemoveItems(pWorkbook);
  // The entry leaves the list before a successor is picked, or the head of the list could be the
  // workbook that is closing.
  m_entries.Remove(pEntry);
  if (m_pManager != nullptr) {
    m_pManager->RemoveWorkbook(pWorkbook);
    if (m_pManager->GetCurrentWorkbook() == nullptr && !m_entries.IsEmpty()) {
      // When the manager is left without a current workbook, the first one in the list takes over
      // and its item is selected, so tree and manager agree.
      KcWorkbookBase* pNext = m_entries.GetHead()->workbook;
      m_pManager->SetCurrentWorkbook(pNext);
      if (HTREEITEM hItem = FindWorkbookItem(pNext)) SelectItem(hItem);
    }
  }
  delete pEntry->workbook;
  delete pEntry;
}

// Called for a connection that is going away: its workbooks stay open but lose the pointer to it,
// and a load that ran on it is no longer counted as busy. Several entries may share one
// connection, so the loop does not stop at the first.
void KcWorkbookTree::ForgetDbms(KcDbms* pDbms) {
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;) {
    KcTreeEntry* pEntry = m_entries.GetNext(position);
    if (pEntry->dbms != pDbms) continue;
    pEntry->dbms = nullptr;
    EndLoadBusy(pEntry);
  }
  if (m_pManager != nullptr) m_pManager->ForgetDbms(pDbms);
}

// A kept ODBC workbook is judged by the data source stored in its catalogue, a transient one by
// the data source of its live connection, so a transient entry whose connection was forgotten no
// longer counts. Case does not matter.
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

// Cuts at the last of the three separators, so both path styles and a bare drive prefix work. The
// extension is sought in the last four characters alone: "C:\data\sales.wbk" gives "sales", while
// "report.final" keeps its whole name because its period lies further forward.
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

bool KcWorkbookTree::IsTransient(const KcWorkbookBase* pWorkbook) const {
  const KcTreeEntry* pEntry = FindEntry(pWorkbook);
  return pEntry != nullptr && pEntry->transient;
}

// The flag is held twice, in the entry and in the manager's record, and changing it through this
// call keeps the two alike. Setting the value it already has returns early, without a refresh of
// the item.
void KcWorkbookTree::SetTransient(KcWorkbookBase* pWorkbook, bool bTransient, bool bRefresh) {
  KcTreeEntry* pEntry = FindEntry(pWorkbook);
  if (pEntry == nullptr || pEntry->transient == bTransient) return;
  pEntry->transient = bTransient;
  if (m_pManager != nullptr)
    if (KcWorkbookInfo* pInfo = m_pManager->FindWorkbookInfo(pWorkbook)) pInfo->transient = bTransient;
  if (bRefresh) RefreshWorkbookItem(pWorkbook);
}

// Brings name and icon up to date without rebuilding the children, so what is expanded stays
// expanded. A null workbook means the one that owns the first root item.
void KcWorkbookTree::RefreshWorkbookItem(KcWorkbookBase* pWorkbook) {
  if (!HasWindow()) return;
  HTREEITEM hItem = pWorkbook != nullptr ? FindWorkbookItem(pWorkbook) : GetRootItem();
  if (hItem == nullptr) return;
  if (pWorkbook == nullptr) pWorkbook = GetItemWorkbook(hItem);
  if (pWorkbook == nullptr) return;
  SetItemText(hItem, pWorkbook->GetDisplayName());
  const int nImage = IsTransient(pWorkbook) ? 1 : 0;
  SetItemImage(hItem, nImage, nImage);
}

// Makes the right kind of workbook from the version word at the start of a record and lets it read
// the rest. The caller owns the result. Errors leave as exceptions, so the result is never null;
// ReadWorkbookFile and the document turn them into messages.
KcWorkbookBase* KcWorkbookTree::ReadWorkbookRecord(CFile& file) {
  KcWorkbookBase* pWorkbook = nullptr;
  try {
    CArchive archive(&file, CArchive::load);
    WORD wVersion = 0;
    archive >> wVersion;
    // Only the two record kinds are workbooks; anything else is refused
    // before a workbook is made for it.
    if (wVersion == KcWorkbook::kRecordVersion)
      pWorkbook = new KcWorkbook;
    else if (wVersion == KcWorkbookJov::kRecordVersion)
      pWorkbook = new KcWorkbookJov;
    else
      AfxThrowArchiveException(CArchiveException::badIndex, file.GetFilePath());
    // The version word is already consumed, so the workbook gets it as an argument and must not
    // read it again. A refused version has thrown above, so pWorkbook is set here.
    pWorkbook->ReadAfterVersion(archive, wVersion);
    archive.Close();
  } catch (CException*) {
    // A workbook read halfway is dropped before the same exception goes on to the caller. For a
    // refused version the pointer is still null, which delete accepts.
    delete pWorkbook;
    throw;
  }
  return pWorkbook;
}

void KcWorkbookTree::ReportDamagedWorkbook(const CString& strName) {
  CString strMessage;
  AfxFormatString1(strMessage, IDS_WB_FILE_DAMAGED, strName);
  KcUtils::KorMessageBox(strMessage, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

// Wraps ReadWorkbookRecord for callers that want null in place of an exception; bReport decides
// whether the user is told. The caller owns the workbook and has to set its file and display
// names.
KcWorkbookBase* KcWorkbookTree::ReadWorkbookFile(const CString& strPath, bool bReport) {
  bool bOpened = false;
  try {
    CFile file(strPath, CFile::modeRead | CFile::shareDenyWrite);
    // Tells the two failures apart: an exception before this line means the file could not be
    // opened, one after it that the contents are damaged, and each has its own message.
    bOpened = true;
    return ReadWorkbookRecord(file);
  } catch (CException* e) {
    e->Delete();
    if (bReport && bOpened) {
      ReportDamagedWorkbook(strPath);
    } else if (bReport) {
      CString strMessage;
      AfxFormatString1(strMessage, AFX_IDP_FAILED_TO_OPEN_DOC, strPath);
      KcUtils::KorMessageBox(strMessage, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    }
    return nullptr;
  }
}

// Opens a workbook file and adds it to tree and manager. A file that is already open gives back
// the same workbook, so two copies cannot be edited side by side; the test compares the path text
// exactly and skips workbooks kept in a database, whose file name is their repository name.
KcWorkbookBase* KcWorkbookTree::OpenWorkbookFile(const CString& strPath, bool bReport) {
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;) {
    const KcTreeEntry* pEntry = m_entries.GetNext(position);
    if (!pEntry->workbook->GetSavedInDatabase() && pEntry->workbook->GetFileName() == strPath) return pEntry->workbook;
  }
  KcWorkbookBase* pWorkbook = ReadWorkbookFile(strPath, bReport);
  if (pWorkbook == nullptr) return nullptr;
  pWorkbook->SetFileName(strPath);
  pWorkbook->SetSavedInDatabase(false);
  pWorkbook->SetDisplayName(GetWorkbookNameFromPath(strPath, true));
  // The entry has to exist before ShowWorkbook, which ignores a workbook without one. It has no
  // connection and is not transient.
  m_entries.AddTail(new KcTreeEntry{pWorkbook, nullptr, false});
  if (m_pManager != nullptr) m_pManager->AddWorkbook(pWorkbook, nullptr, true);
  ShowWorkbook(pWorkbook);
  return pWorkbook;
}

void KcWorkbookTree::WriteWorkbookRecord(KcWorkbookBase* pWorkbook, CFile& file) {
  CArchive archive(&file, CArchive::store);
  // The login stays in memory: the record carries no password.
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook);
  const CString strPassword = pCatalog != nullptr ? pCatalog->GetPassword() : CString();
  if (pCatalog != nullptr) pCatalog->SetPassword("");
  // Both ways out of this block put the login back, since the open catalogue still needs it for
  // its connection.
  try {
    pWorkbook->Serialize(archive);
  } catch (CException*) {
    if (pCatalog != nullptr) pCatalog->SetPassword(strPassword);
    throw;
  }
  if (pCatalog != nullptr) pCatalog->SetPassword(strPassword);
  // Closing flushes what the archive still buffers. The login is restored by now, so a write error
  // at this point leaves the workbook complete.
  archive.Close();
}

// Writes beside the target and then renames, so a write that fails halfway leaves the earlier file
// whole: "a.wb" is first written as "a.wb.~tmp". The temporary file is removed on both failure
// paths.
bool KcWorkbookTree::WriteWorkbookFile(KcWorkbookBase* pWorkbook, const CString& strPath) {
  const CString strTemporary = strPath + ".~tmp";
  try {
    CFile file(strTemporary, CFile::modeCreate | CFile::modeWrite);
    WriteWorkbookRecord(pWorkbook, file);
    // Closed inside the try, so that an error on closing is caught and the half-written file does
    // not replace the good one.
    file.Close();
  } catch (CException* e) {
    e->Delete();
    ::unlink(strTemporary);
    return false;
  }
  // On POSIX systems rename replaces an existing target in one step; both names are in the same
  // directory and so on the same file system.
  if (::rename(strTemporary, strPath) == 0) return true;
  ::unlink(strTemporary);
  return false;
}

// Saves to the workbook's own file without asking for a name, so one kept in a database or without
// a file name is refused with false. The modified flag is cleared after the file is in place, so a
// failed write keeps the workbook marked.
bool KcWorkbookTree::SaveWorkbook(KcWorkbookBase* pWorkbook) {
  KcTreeEntry* pEntry = FindEntry(pWorkbook);
  if (pEntry == nullptr || pWorkbook->GetSavedInDatabase() || pWorkbook->GetFileName().IsEmpty()) return false;
  if (!WriteWorkbookFile(pWorkbook, pWorkbook->GetFileName())) return false;
  pEntry->modified = false;
  SetTransient(pWorkbook, false, true);
  return true;
}

// The counterpart of SaveWorkbook for a save done by other code: it settles the flags and writes
// nothing.
void KcWorkbookTree::OnWorkbookSaved(KcWorkbookBase* pWorkbook) {
  KcTreeEntry* pEntry = FindEntry(pWorkbook);
  if (pEntry == nullptr) return;
  pEntry->modified = false;
  SetTransient(pWorkbook, false, true);
}

// Sets the flag on the entry and passes it on to the workbook's document, if it has one, so that
// both ask for a save together. A change also ends the transient state; clearing the flag does not
// bring that state back.
void KcWorkbookTree::SetModified(KcWorkbookBase* pWorkbook, bool bModified) {
  KcTreeEntry* pEntry = FindEntry(pWorkbook);
  if (pEntry == nullptr) return;
  pEntry->modified = bModified;
  if (bModified) SetTransient(pWorkbook, false, true);
  if (KcKorbenchApp* pApp = GetStudioApp())
    if (CDocument* pDocument = pApp->FindWorkbookDocument(pWorkbook)) pDocument->SetModifiedFlag(bModified);
}

void KcWorkbookTree::MarkWorkbookModified(KcWorkbookBase* pWorkbook) { SetModified(pWorkbook, true); }

bool KcWorkbookTree::IsModified(const KcWorkbookBase* pWorkbook) const {
  const KcTreeEntry* pEntry = FindEntry(pWorkbook);
  return pEntry != nullptr && pEntry->modified;
}

// Refuses an empty name and one with any of the five characters listed: "Sales 2" passes, "a/b"
// does not.
bool IsValidWorkbookName(const CString& strName) {
  return !strName.IsEmpty() && strName.FindOneOf("#%;/\\") < 0;
}

// ------------------------------------------------------------ tree control

IMPLEMENT_DYNAMIC(KcWorkbookTreeBase, CTreeCtrl)
IMPLEMENT_DYNAMIC(KcWorkbookTree, KcWorkbookTreeBase)

BEGIN_MESSAGE_MAP(KcWorkbookTreeBase, CTreeCtrl)
ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, OnBeginLabelEdit)
ON_NOTIFY_REFLECT(TVN_BEGINDRAG, OnBeginDrag)
ON_NOTIFY_REFLECT(TVN_DELETEITEM, OnDeleteItem)
ON_WM_DESTROY()
END_MESSAGE_MAP()

KcWorkbookTreeBase::~KcWorkbookTreeBase() = default;

// Answers the record behind an item. The outputs are written only when the item carries data,
// which is why callers start their kind at 0. A skeleton's placeholder sets its kind although it
// was built without a record, so the kind alone does not prove there is one.
CObject* KcWorkbookTreeBase::GetItemInfo(HTREEITEM hItem, int* pKind, KcWorkbookTreeObject** ppObject) const {
  if (hItem == nullptr || GetSafeHwnd() == nullptr) return nullptr;
  auto* pObject = reinterpret_cast<KcWorkbookTreeObject*>(GetItemData(hItem));
  if (pObject == nullptr) return nullptr;
  if (pKind != nullptr) *pKind = pObject->GetKind();
  if (ppObject != nullptr) *ppObject = pObject;
  return pObject->GetInfo();
}

CObject* KcWorkbookTreeBase::GetSelectedItemInfo(int* pKind) const {
  return GetSafeHwnd() != nullptr ? GetItemInfo(GetSelectedItem(), pKind) : nullptr;
}

void KcWorkbookTreeBase::OnBeginLabelEdit(NMHDR*, LRESULT* pResult) {
  // Names are changed through the property sheets, never in place.
  *pResult = TRUE;
}

void KcWorkbookTreeBase::OnBeginDrag(NMHDR*, LRESULT* pResult) { *pResult = m_bDragEnabled ? 0 : 1; }

// The object given to the item as lParam is freed here, so code that removes items just calls
// DeleteItem and must not delete the object itself.
void KcWorkbookTreeBase::OnDeleteItem(NMHDR* pNotify, LRESULT* pResult) {
  delete reinterpret_cast<KcWorkbookTreeObject*>(reinterpret_cast<NMTREEVIEW*>(pNotify)->itemOld.lParam);
  *pResult = 0;
}

// Items are deleted while the window can still receive their delete notifications, through which
// their objects are freed. The flag lets a second destroy message pass without effect.
void KcWorkbookTreeBase::OnDestroy() {
  if (m_bDestroyed) return;
  m_bDestroyed = true;
  DeleteAllItems();
  CTreeCtrl::OnDestroy();
}

// Delete and Properties each answer to two command ids, the workbook's own and the general one,
// and both ids run the same handler.
BEGIN_MESSAGE_MAP(KcWorkbookTree, KcWorkbookTreeBase)
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
ON_WM_CONTEXTMENU()
ON_WM_LBUTTONDOWN()
ON_WM_KEYUP()
ON_COMMAND(ID_WB_DELETE, OnDelete)
ON_UPDATE_COMMAND_UI(ID_WB_DELETE, OnUpdateDelete)
ON_COMMAND(ID_EDIT_CLEAR, OnDelete)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateDelete)
ON_COMMAND(ID_WB_PROPERTIES, OnProperties)
ON_UPDATE_COMMAND_UI(ID_WB_PROPERTIES, OnUpdateProperties)
ON_COMMAND(ID_OBJECT_PROPERTIES, OnProperties)
ON_UPDATE_COMMAND_UI(ID_OBJECT_PROPERTIES, OnUpdateProperties)
ON_COMMAND(ID_WB_IMPORT, OnImport)
ON_UPDATE_COMMAND_UI(ID_WB_IMPORT, OnUpdateWorkbookCommand)
ON_COMMAND(ID_WB_REFRESH, OnRefresh)
ON_UPDATE_COMMAND_UI(ID_WB_REFRESH, OnUpdateWorkbookCommand)
ON_COMMAND(ID_WB_CLOSE, OnCloseWorkbook)
ON_UPDATE_COMMAND_UI(ID_WB_CLOSE, OnUpdateClose)
ON_COMMAND(ID_WORKBOOK_OPTIONS, OnOptions)
ON_COMMAND(ID_WB_HIDE_NODE, OnHideNode)
ON_COMMAND(ID_WB_DUPLICATE, OnDuplicate)
ON_UPDATE_COMMAND_UI(ID_WB_DUPLICATE, OnUpdateWorkbookCommand)
ON_COMMAND(ID_WB_CHANGE_DATA_SOURCE, OnChangeDataSource)
ON_MESSAGE(WM_APP + 0x107, OnRefreshDone)
END_MESSAGE_MAP()

BOOL KcWorkbookTree::Create(CWnd* pParent, const RECT& rect) {
  const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL | TVS_TRACKSELECT |
                        TVS_SHOWSELALWAYS | TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS;
  // When the control cannot be made, the entries are kept and a later Create can show them.
  if (!CTreeCtrl::Create(dwStyle, rect, pParent, kControlId)) return FALSE;
  SetIndent(5);
  ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  // The image lists are made once and kept for a window created again. The control does not own
  // them, so they have to live as long as it does; magenta is the transparent colour.
  if (m_images.GetSafeHandle() == nullptr) m_images.Create(IDB_WORKBOOK_IMAGES, 16, 2, RGB(255, 0, 255));
  if (m_stateImages.GetSafeHandle() == nullptr) m_stateImages.Create(IDB_WORLD_TREE_STATES, 16, 2, RGB(255, 0, 255));
  SetImageList(&m_images, TVSIL_NORMAL);
  SetImageList(&m_stateImages, TVSIL_STATE);
  // Workbooks opened before the window existed have settings but no items, as ShowWorkbook stopped
  // short; they are filled in now.
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;)
    ShowWorkbook(m_entries.GetNext(position)->workbook);
  return TRUE;
}

KcWorkbookBase* KcWorkbookTree::GetCurrentWorkbook() const {
  return m_pManager != nullptr ? m_pManager->GetCurrentWorkbook() : nullptr;
}

// Settings are kept apart from the entries and found by address as well; null means that the
// workbook has not been shown yet or its items have been removed.
KcWorkbookTreeInfo* KcWorkbookTree::FindSettings(const KcWorkbookBase* pWorkbook) const {
  for (POSITION position = m_settings.GetHeadPosition(); position != nullptr;) {
    KcWorkbookTreeInfo* pInfo = m_settings.GetNext(position);
    if (pInfo->m_pWorkbook == pWorkbook) return pInfo;
  }
  return nullptr;
}

// Copies the display choices out of the workbook's preferences. m_bCatalogView is not a preference
// and is left alone, so a reload does not lose the skeleton state.
void KcWorkbookTreeInfo::ApplyPrefs(const KcWorkbookPrefs& prefs) {
  m_bShowTableAlias = prefs.GetShowTableAlias();
  m_bShowColumnAlias = prefs.GetShowColumnAlias();
  m_bShowOwners = prefs.GetShowOwners();
  m_nSortType = static_cast<int>(prefs.GetSortType());
  m_bIncludeOwnerText = prefs.GetIncludeOwnerTxt();
  m_bShowDataNode = prefs.GetShowDataNode();
  m_bShowTypes = prefs.GetShowTypes();
  m_bShowFunctions = prefs.GetShowFunctions();
}

// Builds the workbook's item from scratch, and may be called as often as needed. Settings are
// created and updated even without a window, so Create can build from them later. A workbook
// without an entry, or one that is no catalogue, is ignored.
void KcWorkbookTree::ShowWorkbook(KcWorkbookBase* pWorkbook) {
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook);
  if (pCatalog == nullptr || FindEntry(pWorkbook) == nullptr) return;
  KcWorkbookTreeInfo* pInfo = FindSettings(pWorkbook);
  if (pInfo == nullptr) {
    pInfo = new KcWorkbookTreeInfo;
    pInfo->m_pWorkbook = pWorkbook;
    m_settings.AddTail(pInfo);
  }
  // Read again at each call, so changed preferences take effect with the next reload.
  pInfo->ApplyPrefs(*pCatalog->GetWorkbookPrefs());
  // A connection catalogue keeps its skeleton until its load has ended.
  pInfo->m_bCatalogView = pWorkbook->IsLoading() || pInfo->m_bCatalogView;
  if (!HasWindow()) return;
  // Redrawing is off while items are deleted and inserted, to avoid flicker, and has to be
  // switched on again before Invalidate can have an effect.
  SetRedraw(FALSE);
  while (HTREEITEM hItem = FindWorkbookItem(pWorkbook)) DeleteItem(hItem);
  BuildWorkbook(pInfo);
  SetRedraw(TRUE);
  Invalidate();
}

// Rebuilds and then, on request, selects the workbook's new item; item handles obtained before the
// call are no longer valid.
void KcWorkbookTree::ReloadWorkbook(KcWorkbookBase* pWorkbook, bool bSelect) {
  ShowWorkbook(pWorkbook);
  if (bSelect && HasWindow())
    if (HTREEITEM hItem = FindWorkbookItem(pWorkbook)) SelectItem(hItem);
}

void KcWorkbookTree::ReloadAllWorkbooks() {
  for (POSITION position = m_entries.GetHeadPosition(); position != nullptr;)
    ShowWorkbook(m_entries.GetNext(position)->workbook);
  if (HasWindow())
    if (HTREEITEM hItem = FindWorkbookItem(GetCurrentWorkbook())) SelectItem(hItem);
}

// The items go first, then the settings that describe them. The workbook itself stays alive, and
// showing it again starts with fresh settings.
void KcWorkbookTree::RemoveItems(KcWorkbookBase* pWorkbook) {
  if (HasWindow())
    while (HTREEITEM hItem = FindWorkbookItem(pWorkbook)) DeleteItem(hItem);
  if (KcWorkbookTreeInfo* pInfo = FindSettings(pWorkbook)) {
    m_settings.Remove(pInfo);
    delete pInfo;
  }
}

// ----------------------------------------------------------------- filling

HTREEITEM KcWorkbookTree::InsertObject(const CString& strText, CObject* pInfo, int nKind, int nImage,
                                       int nSelectedImage, HTREEITEM hParent, HTREEITEM hAfter, int nChildren) {
  // The item takes this object over through lParam, and OnDeleteItem frees it with the item.
  auto* pObject = new KcWorkbookTreeObject(pInfo, nKind, nImage, nSelectedImage);
  TVINSERTSTRUCT insert{};
  insert.hParent = hParent;
  insert.hInsertAfter = hAfter;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = const_cast<LPTSTR>(static_cast<LPCTSTR>(strText));
  insert.item.iImage = nImage;
  insert.item.iSelectedImage = nSelectedImage;
  insert.item.lParam = reinterpret_cast<LPARAM>(pObject);
  // A negative count leaves the expand button to the control. A count of 0 or more fixes it: 5
  // columns give 1, none gives 0, and then no button appears until someone sets the value again,
  // as OnColumnInserted does.
  if (nChildren >= 0) {
    insert.item.mask |= TVIF_CHILDREN;
    insert.item.cChildren = nChildren > 0 ? 1 : 0;
  }
  HTREEITEM hItem = InsertItem(&insert);
  // No item was made, so no delete notification will come and the object is freed here.
  if (hItem == nullptr) delete pObject;
  return hItem;
}

// Even a plain label gets a record, because MatchKindAndObject passes over items without one and
// could not find the label otherwise.
HTREEITEM KcWorkbookTree::InsertLabel(int nKind, UINT nTextId, int nImage, HTREEITEM hParent) {
  CString strText;
  strText.LoadString(nTextId);
  return InsertObject(strText, new KcLabelInfo, nKind, nImage, nImage, hParent, TVI_LAST);
}

// The owner is added to the text when owners have no items of their own: table ORDERS of owner
// SALES reads "ORDERS (SALES)". With owner items shown, the name stands alone, as the parent
// already says it.
CString KcWorkbookTree::TableText(const KcWorkbookTreeInfo& info, const KcWorkbookTable* pTable) const {
  CString strText = info.m_bShowTableAlias ? pTable->GetDisplayName() : pTable->GetName();
  if (!info.m_bShowOwners && info.m_bIncludeOwnerText && !pTable->GetOwnerDirect().IsEmpty())
    strText += " (" + pTable->GetOwnerDirect() + ")";
  return strText;
}

// Inserts a column and, by calling itself, the columns nested in it, to whatever depth they go.
// Columns are sorted by their text, so catalogue order is not kept.
HTREEITEM KcWorkbookTree::InsertColumn(const KcWorkbookTreeInfo& info, KcWorkbookColumn* pColumn, HTREEITEM hParent) {
  auto* pRecord = new KcWBColumnInfo;
  const CString strText = info.m_bShowColumnAlias ? pColumn->GetDisplayName() : pColumn->GetName();
  pRecord->SetName(strText);
  pRecord->SetColumn(pColumn);
  // A column still under the default name counts as new, and ShowSelectedProperties passes that on
  // to the column's sheet.
  pRecord->SetNew(IsDefaultColumnName(strText));
  const int nImage = GetColumnImage(kColumnImageStripLarge, pColumn->GetDataType(), pColumn->IsPrimaryKey());
  KcWorkbookColumnList* pChildren = pColumn->GetListColumns();
  const int nChildren = pChildren != nullptr ? static_cast<int>(pChildren->GetCount()) : 0;
  HTREEITEM hItem = InsertObject(strText, pRecord, WTK_COLUMN, nImage, nImage + 1, hParent, TVI_SORT, nChildren);
  if (hItem != nullptr && pChildren != nullptr)
    for (POSITION position = pChildren->GetHeadPosition(); position != nullptr;)
      InsertColumn(info, pChildren->GetNext(position), hItem);
  return hItem;
}

HTREEITEM KcWorkbookTree::InsertTable(const KcWorkbookTreeInfo& info, KcWorkbookTable* pTable, HTREEITEM hParent,
                                      HTREEITEM hAfter) {
  auto* pRecord = new KcTableInfo;
  const CString strText = TableText(info, pTable);
  pRecord->SetName(strText);
  pRecord->SetOwner(pTable->GetOwnerDirect());
  pRecord->SetTable(pTable);
  pRecord->SetType(pTable->GetType());
  pRecord->SetNew(IsDefaultTableName(strText));
  // Each table type has a pair of images, plain and selected, from 17 on: type 0 uses 17 and 18,
  // type 1 uses 19 and 20, type 2 uses 21 and 22.
  const int nImage = 17 + 2 * static_cast<int>(pTable->GetType());
  KcWorkbookColumnList* pColumns = pTable->GetColumnList();
  HTREEITEM hItem = InsertObject(strText, pRecord, WTK_TABLE, nImage, nImage + 1, hParent, hAfter,
                                 static_cast<int>(pColumns->GetCount()));
  if (hItem != nullptr)
    for (POSITION position = pColumns->GetHeadPosition(); position != nullptr;)
      InsertColumn(info, pColumns->GetNext(position), hItem);
  return hItem;
}

// Inserts the tables that pass the filters: pOwner admits that owner's tables, bOwnerlessOnly
// those without an owner, and null with false admits all. BuildWorkbook uses the second form after
// the owner items are in.
void KcWorkbookTree::FillTables(const KcWorkbookTreeInfo& info, KcWorkbookCatalog* pWorkbook, HTREEITEM hParent,
                                const CString* pOwner, bool bOwnerlessOnly) {
  std::vector<KcWorkbookTable*> groups[3];
  KcWorkbookTableList* pTables = pWorkbook->GetTableList();
  for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pTable = pTables->GetNext(position);
    if (bOwnerlessOnly && !pTable->GetOwnerDirect().IsEmpty()) continue;
    if (pOwner != nullptr && pTable->GetOwnerDirect() != *pOwner) continue;
    // A sort type other than 0 mixes the table types and lets the control order them by text. With
    // 0 the tables are collected by type and put in after the loop.
    if (info.m_nSortType != 0) {
      InsertTable(info, pTable, hParent, TVI_SORT);
      continue;
    }
    const int nType = static_cast<int>(pTable->GetType());
    // The type is an index into the three groups, so its range is checked first.
    if (nType >= 0 && nType < 3) groups[nType].push_back(pTable);
  }
  for (auto& group : groups) {
    // Sorted by name without regard to case inside each type; names equal by that test keep their
    // catalogue order. TableInsertAfter applies the same order to a table added later, so the two
    // have to be changed together.
    std::stable_sort(group.begin(), group.end(), [](const KcWorkbookTable* a, const KcWorkbookTable* b) {
      return a->GetName().CompareNoCase(b->GetName()) < 0;
    });
    for (KcWorkbookTable* pTable : group) InsertTable(info, pTable, hParent, TVI_LAST);
  }
}

// Collects the distinct owners first, then gives each an item with its tables. The answer tells
// BuildWorkbook whether there were any; with false nothing was inserted and all tables still have
// to be filled in.
bool KcWorkbookTree::FillTableOwners(const KcWorkbookTreeInfo& info, KcWorkbookCatalog* pWorkbook, HTREEITEM hParent) {
  CStringList owners;
  KcWorkbookTableList* pTables = pWorkbook->GetTableList();
  for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
    const CString& strOwner = pTables->GetNext(position)->GetOwnerDirect();
    if (!strOwner.IsEmpty() && owners.Find(strOwner) == nullptr) owners.AddTail(strOwner);
  }
  for (POSITION position = owners.GetHeadPosition(); position != nullptr;) {
    const CString strOwner = owners.GetNext(position);
    HTREEITEM hOwner = InsertOwnerItem(hParent, strOwner, WOS_TABLES);
    FillTables(info, pWorkbook, hOwner, &strOwner, false);
  }
  return !owners.IsEmpty();
}

HTREEITEM KcWorkbookTree::InsertDatatype(KcWorkbookDatatype* pType, HTREEITEM hParent, HTREEITEM hAfter) {
  CString strName;
  pType->GetDisplayName(strName);
  // A type without a display name gets no item; the test comes before the record is allocated, so
  // there is nothing to free.
  if (strName.IsEmpty()) return nullptr;
  auto* pRecord = new KcDatatypeInfo;
  pRecord->SetDatatype(pType);
  const int nImage = GetColumnImage(kColumnImageStripLarge, pType, false);
  return InsertObject(strName, pRecord, WTK_DATATYPE, nImage, nImage, hParent, hAfter);
}

void KcWorkbookTree::FillTypes(KcWorkbookCatalog* pWorkbook, HTREEITEM hParent) {
  KcWorkbookDatatypeList* pTypes = pWorkbook->GetDatatypeList();
  for (POSITION position = pTypes->GetHeadPosition(); position != nullptr;) {
    KcWorkbookDatatype* pType = pTypes->GetNext(position);
    if (!pType->IsHidden()) InsertDatatype(pType, hParent, TVI_LAST);
  }
}

HTREEITEM KcWorkbookTree::InsertOperator(KcWorkbookOperator* pOperator, HTREEITEM hParent, HTREEITEM hAfter) {
  auto* pRecord = new KcOperatorInfo;
  pRecord->SetOperator(pOperator);
  return InsertObject(pOperator->GetDisplayText(), pRecord, WTK_OPERATOR, 13, 13, hParent, hAfter);
}

namespace {

// Any object type other than the boolean one is treated as a general function, here and for the
// image below.
int WorkbookFunctionItemKind(int nObjectType) { return nObjectType == OT_BOOLEAN_FUNCTION ? WTK_BOOLEAN_FUNCTION : WTK_GENERAL_FUNCTION; }
int WorkbookFunctionImage(int nObjectType) { return nObjectType == OT_BOOLEAN_FUNCTION ? 13 : 14; }

}  // namespace

HTREEITEM KcWorkbookTree::InsertOverload(int nObjectType, KcWorkbookFunctionOverload* pOverload, HTREEITEM hFunction) {
  // Relies on each overload kind being numbered one above the kind of its function.
  // OnOverloadDeleted searches by the named overload kinds, so renumbering them would make it miss
  // these items.
  const int nKind = WorkbookFunctionItemKind(nObjectType) + 1;
  auto* pRecord = new KcFunctionOverloadInfo;
  pRecord->SetFunctionOverload(pOverload);
  pRecord->SetFunctionOverloadType(static_cast<enumKcObjectType>(nKind));
  const int nImage = WorkbookFunctionImage(nObjectType);
  return InsertObject(pOverload->GetText(), pRecord, nKind, nImage, nImage, hFunction, TVI_LAST);
}

HTREEITEM KcWorkbookTree::InsertFunction(int nObjectType, KcWorkbookFunction* pFunction, HTREEITEM hParent) {
  auto* pRecord = new KcWBFunctionInfo;
  pRecord->SetFunction(pFunction);
  pRecord->SetFunctionType(static_cast<enumKcObjectType>(nObjectType));
  const int nImage = WorkbookFunctionImage(nObjectType);
  HTREEITEM hFunction =
      InsertObject(pFunction->GetName(), pRecord, WorkbookFunctionItemKind(nObjectType), nImage, nImage, hParent, TVI_SORT);
  KcWorkbookFunctionOverloadList* pOverloads = pFunction->GetFunctionOverloadList();
  // A function without an overload list, or one whose own item could not be inserted, leaves the
  // loop with nothing to do.
  for (POSITION at = pOverloads != nullptr && hFunction != nullptr ? pOverloads->GetHeadPosition() : nullptr;
       at != nullptr;)
    InsertOverload(nObjectType, pOverloads->GetNext(at), hFunction);
  return hFunction;
}

HTREEITEM KcWorkbookTree::InsertAggregate(KcWorkbookAggregate* pAggregate, HTREEITEM hParent) {
  auto* pRecord = new KcAggregateInfo;
  pRecord->SetAggregate(pAggregate);
  return InsertObject(pAggregate->GetDisplayText(), pRecord, WTK_AGGREGATE, 15, 15, hParent, TVI_LAST);
}

HTREEITEM KcWorkbookTree::InsertProcedure(const KcWorkbookTreeInfo& info, KcWorkbookProcedure* pProcedure,
                                          HTREEITEM hParent) {
  auto* pRecord = new KcProcedureInfo;
  pRecord->SetProcedure(pProcedure);
  return InsertObject(MemberText(info, pProcedure->GetName(), pProcedure->GetOwner(0)), pRecord, WTK_PROCEDURE, 16, 16,
                      hParent, TVI_SORT);
}

// The rule of TableText for procedures and queries, which have no alias: the owner follows in
// brackets when it has no item of its own.
CString KcWorkbookTree::MemberText(const KcWorkbookTreeInfo& info, const CString& strName, const CString& strOwner) {
  CString strText = strName;
  if (!info.m_bShowOwners && info.m_bIncludeOwnerText && !strOwner.IsEmpty()) strText += " (" + strOwner + ")";
  return strText;
}

HTREEITEM KcWorkbookTree::InsertQuery(const KcWorkbookTreeInfo& info, KcWorkbookQuery* pQuery, HTREEITEM hParent) {
  auto* pRecord = new KcJovQueryInfo;
  const CString strText = MemberText(info, pQuery->GetName(), pQuery->GetOwnerDirect());
  pRecord->SetName(strText);
  pRecord->SetOwner(pQuery->GetOwnerDirect());
  pRecord->SetQuery(pQuery);
  pRecord->SetNew(IsDefaultTableName(strText));
  return InsertObject(strText, pRecord, WTK_JOV_QUERY, 113, 114, hParent, TVI_SORT);
}

void KcWorkbookTree::FillQueries(const KcWorkbookTreeInfo& info, KcWorkbookJov* pWorkbook, HTREEITEM hParent) {
  KcWorkbookQueryList* pQueries = pWorkbook->GetQueriesList();
  for (POSITION position = pQueries->GetHeadPosition(); position != nullptr;) {
    KcWorkbookQuery* pQuery = pQueries->GetNext(position);
    const CString& strOwner = pQuery->GetOwnerDirect();
    // Owner items are made when their first query turns up and reused for the rest, so no earlier
    // pass over the owners is needed. A query without an owner goes directly under the group.
    HTREEITEM hOwner = info.m_bShowOwners && !strOwner.IsEmpty() ? OwnerChildItem(hParent, strOwner, WOS_QUERIES) : hParent;
    InsertQuery(info, pQuery, hOwner);
  }
}

HTREEITEM KcWorkbookTree::QueryParentItem(KcWorkbookBase* pWorkbook, const KcWorkbookQuery* pQuery) {
  return OwnerParentItem(pWorkbook, WTK_JOV_QUERIES_LABEL, pQuery->GetOwnerDirect(), WOS_QUERIES);
}

// Finds the item a new member belongs under: the group's label, or the workbook item when that
// label is not shown, and below it the owner's item if owners are shown, which is made when
// missing. Null means the workbook is not in the tree.
HTREEITEM KcWorkbookTree::OwnerParentItem(KcWorkbookBase* pWorkbook, int nGroupKind, const CString& strOwner,
                                          int nOwnerSort) {
  const KcWorkbookTreeInfo* pInfo = FindSettings(pWorkbook);
  HTREEITEM hWorkbook = FindWorkbookItem(pWorkbook);
  if (pInfo == nullptr || hWorkbook == nullptr) return nullptr;
  HTREEITEM hGroup = FindLabelItem(pWorkbook, nGroupKind);
  // The label search starts at the workbook's item but runs on into the root items after it, so a
  // label found may belong to another workbook; the owner of the item is compared for that reason.
  if (hGroup == nullptr || GetItemWorkbook(hGroup) != pWorkbook) hGroup = hWorkbook;
  if (!pInfo->m_bShowOwners || strOwner.IsEmpty()) return hGroup;
  if (HTREEITEM hOwner = FindOwnerItem(pWorkbook, strOwner, nOwnerSort)) return hOwner;
  return InsertOwnerItem(hGroup, strOwner, nOwnerSort);
}

// The owner's sort is stored as two flags, and tables are the case where neither is set;
// MatchOwner reads them back by the same rule. The child count of 1 shows the expand button before
// the first child is in.
HTREEITEM KcWorkbookTree::InsertOwnerItem(HTREEITEM hGroup, const CString& strOwner, int nOwnerSort) {
  auto* pOwner = new KcOwnerInfo(strOwner);
  pOwner->SetIsProcedureOwner(nOwnerSort == WOS_PROCEDURES);
  pOwner->SetIsQueryOwner(nOwnerSort == WOS_QUERIES);
  return InsertObject(strOwner, pOwner, WTK_OWNER, 95, 95, hGroup, TVI_SORT, 1);
}

// Looks among the direct children of one group and not through the whole workbook, so an owner of
// both tables and procedures gets an item in each group.
HTREEITEM KcWorkbookTree::OwnerChildItem(HTREEITEM hGroup, const CString& strOwner, int nOwnerSort) {
  for (HTREEITEM hItem = GetChildItem(hGroup); hItem != nullptr; hItem = GetNextSiblingItem(hItem)) {
    int nKind = 0;
    auto* pOwner = dynamic_cast<KcOwnerInfo*>(GetItemInfo(hItem, &nKind));
    if (nKind == WTK_OWNER && pOwner != nullptr && pOwner->GetName() == strOwner) return hItem;
  }
  return InsertOwnerItem(hGroup, strOwner, nOwnerSort);
}

template <class Insert>
void KcWorkbookTree::InsertMemberAndSelect(KcWorkbookBase* pWorkbook, HTREEITEM hParent, Insert insert) {
  // A workbook that is not shown, or a member without a place in the tree, skips the item, but the
  // workbook is still marked as modified below because the catalogue has changed.
  const KcWorkbookTreeInfo* pInfo = FindSettings(pWorkbook);
  if (pInfo != nullptr && hParent != nullptr && HasWindow())
    if (HTREEITEM hItem = insert(*pInfo, hParent)) {
      Expand(hParent, TVE_EXPAND);
      SelectItem(hItem);
    }
  MarkWorkbookModified(pWorkbook);
}

void KcWorkbookTree::OnQueryInserted(KcWorkbookBase* pWorkbook, KcWorkbookQuery* pQuery) {
  InsertMemberAndSelect(pWorkbook, QueryParentItem(pWorkbook, pQuery),
                        [&](const KcWorkbookTreeInfo& info, HTREEITEM hParent) { return InsertQuery(info, pQuery, hParent); });
}

void KcWorkbookTree::OnQueryDeleted(KcWorkbookBase* pWorkbook, KcWorkbookQuery* pQuery) {
  // The item goes before the query object, because its record points at that object.
  DeleteObjectItem(FindQueryItem(pQuery));
  if (pWorkbook->GetType() == WORKBOOK_JOV) static_cast<KcWorkbookJov*>(pWorkbook)->DeleteQuery(pQuery);
  MarkWorkbookModified(pWorkbook);
}

void KcWorkbookTree::FillFunctions(const KcWorkbookTreeInfo& info, KcWorkbookCatalog* pWorkbook, HTREEITEM hParent) {
  // The labels are inserted in the order in which they appear, each at the end of its parent. The
  // operator and boolean labels sit under the filter label; general functions, aggregates and
  // procedures are directly under hParent.
  HTREEITEM hFilter = InsertLabel(WTK_FILTER_FUNCTIONS_LABEL, IDS_WB_LABEL_FILTER_FUNCTIONS, 9, hParent);
  HTREEITEM hOperators = InsertLabel(WTK_OPERATORS_LABEL, IDS_WB_LABEL_OPERATORS, 9, hFilter);
  KcWorkbookOperatorList* pOperators = pWorkbook->GetOperatorList();
  for (POSITION position = pOperators->GetHeadPosition(); position != nullptr;)
    InsertOperator(pOperators->GetNext(position), hOperators, TVI_LAST);
  const struct {
    int nLabel;
    UINT nText;
    int nImage;
    HTREEITEM hParent;
    int nObjectType;
  } functionGroups[] = {
      {WTK_BOOLEANS_LABEL, IDS_WB_LABEL_BOOLEANS, 9, hFilter, OT_BOOLEAN_FUNCTION},
      {WTK_GENERAL_FUNCTIONS_LABEL, IDS_WB_LABEL_GENERAL_FUNCTIONS, 10, hParent, OT_GENERAL_FUNCTION},
  };
  for (const auto& group : functionGroups) {
    HTREEITEM hLabel = InsertLabel(group.nLabel, group.nText, group.nImage, group.hParent);
    // The two function groups differ in list, label and parent, and share the loop through this
    // table; either list may be null, which leaves the label empty.
    KcWorkbookFunctionList* pFunctions = group.nObjectType == OT_BOOLEAN_FUNCTION ? pWorkbook->GetBooleanFunctionList()
                                                                                 : pWorkbook->GetGeneralFunctionList();
    for (POSITION position = pFunctions != nullptr ? pFunctions->GetHeadPosition() : nullptr; position != nullptr;)
      InsertFunction(group.nObjectType, pFunctions->GetNext(position), hLabel);
  }
  HTREEITEM hAggregates = InsertLabel(WTK_AGGREGATES_LABEL, IDS_WB_LABEL_AGGREGATES, 11, hParent);
  KcWorkbookAggregateList* pAggregates = pWorkbook->GetAggregateList();
  for (POSITION position = pAggregates->GetHeadPosition(); position != nullptr;)
    InsertAggregate(pAggregates->GetNext(position), hAggregates);
  HTREEITEM hProcedures = InsertLabel(WTK_PROCEDURES_LABEL, IDS_WB_LABEL_PROCEDURES, 12, hParent);
  // With owners shown, one owner item per procedure owner, then the
  // procedures without one.
  KcWorkbookProcedureList* pProcedures = pWorkbook->GetProcedureList();
  for (POSITION position = pProcedures->GetHeadPosition(); position != nullptr;) {
    KcWorkbookProcedure* pProcedure = pProcedures->GetNext(position);
    const CString& strOwner = pProcedure->GetOwner(0);
    HTREEITEM hOwner = info.m_bShowOwners && !strOwner.IsEmpty()
                           ? OwnerChildItem(hProcedures, strOwner, WOS_PROCEDURES)
                           : hProcedures;
    InsertProcedure(info, pProcedure, hOwner);
  }
}

// Builds one workbook's item with all its children, or the skeleton while the catalogue is
// loading. The caller has removed the earlier item and switched redrawing off.
void KcWorkbookTree::BuildWorkbook(KcWorkbookTreeInfo* pInfo) {
  auto* pWorkbook = dynamic_cast<KcWorkbookCatalog*>(pInfo->m_pWorkbook);
  if (pWorkbook == nullptr) return;
  const KcTreeEntry* pEntry = FindEntry(pWorkbook);
  const bool bJov = pWorkbook->GetType() != WORKBOOK_ODBC;
  auto* pRecord = new KcDatabaseInfo;
  // The record keeps ODBC and host workbooks in separate fields. FindWorkbookItem reads the field
  // that fits the workbook's type, so this choice has to agree with it.
  if (bJov)
    pRecord->SetWorkbook(static_cast<KcWorkbookJov*>(pWorkbook));
  else
    pRecord->SetWorkbook(static_cast<KcWorkbook*>(pWorkbook));
  pRecord->SetName(pWorkbook->GetDefaultDB());
  pRecord->SetDatabase(pWorkbook->GetDatabase());
  int nImage = pEntry != nullptr && pEntry->transient ? 1 : 0;
  // While the skeleton stands, its own image replaces the one for a kept or transient workbook: 3
  // for a host catalogue, 1 for ODBC.
  if (pInfo->m_bCatalogView) nImage = bJov ? 3 : 1;
  HTREEITEM hWorkbook =
      InsertObject(pWorkbook->GetDisplayName(), pRecord, WTK_WORKBOOK, nImage, nImage, TVI_ROOT, TVI_SORT);
  if (hWorkbook == nullptr) return;
  if (pInfo->m_bCatalogView) {
    // The connection catalogue while it loads: the labels, each with one
    // placeholder of what it will hold.
    CString strLoading;
    strLoading.LoadString(IDS_WB_LOADING_PLACEHOLDER);
    auto placeholder = [&](HTREEITEM hParent, int nKind, int nImage) {
      // The placeholder carries the kind of what will come but no record, so searches by object
      // and the property commands, which ask for a record, pass it by.
      auto* pObject = new KcWorkbookTreeObject(nullptr, nKind, nImage, nImage, true);
      HTREEITEM hItem = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, strLoading, nImage, nImage,
                                   0, 0, reinterpret_cast<LPARAM>(pObject), hParent, TVI_LAST);
      if (hItem == nullptr) delete pObject;
    };
    HTREEITEM hData = pInfo->m_bShowDataNode ? InsertLabel(WTK_DATA_LABEL, IDS_WB_LABEL_DATA, 6, hWorkbook) : hWorkbook;
    placeholder(hData, WTK_TABLE, 17);
    if (pInfo->m_bShowTypes) placeholder(InsertLabel(WTK_TYPES_LABEL, IDS_WB_LABEL_TYPES, 7, hWorkbook), WTK_DATATYPE, 23);
    EnsureVisible(hWorkbook);
    SelectItem(hWorkbook);
    return;
  }
  HTREEITEM hData = pInfo->m_bShowDataNode ? InsertLabel(WTK_DATA_LABEL, IDS_WB_LABEL_DATA, 6, hWorkbook) : hWorkbook;
  // Owner items only when owners are shown and some table has one.
  if (pInfo->m_bShowOwners && FillTableOwners(*pInfo, pWorkbook, hData))
    FillTables(*pInfo, pWorkbook, hData, nullptr, true);
  else
    FillTables(*pInfo, pWorkbook, hData, nullptr, false);
  if (pInfo->m_bShowTypes) FillTypes(pWorkbook, InsertLabel(WTK_TYPES_LABEL, IDS_WB_LABEL_TYPES, 7, hWorkbook));
  if (pInfo->m_bShowFunctions)
    FillFunctions(*pInfo, pWorkbook, InsertLabel(WTK_FUNCTIONS_LABEL, IDS_WB_LABEL_FUNCTIONS, 8, hWorkbook));
  if (bJov) {
    // Without the Data label the host queries go directly under the workbook item, and
    // OwnerParentItem falls back to the same place for a query added later.
    HTREEITEM hQueries = hWorkbook;
    if (pInfo->m_bShowDataNode) {
      // The label names the configured host interface.
      CString strText = LoadStudioString(IDS_WB_LABEL_JOV_QUERIES);
      CString strInterface;
      GetApiInterfaceName(strInterface);
      if (strInterface == "Transvo") strText.Replace("Jov", strInterface);
      hQueries = InsertObject(strText, new KcLabelInfo, WTK_JOV_QUERIES_LABEL, 114, 115, hWorkbook, TVI_LAST);
    }
    FillQueries(*pInfo, static_cast<KcWorkbookJov*>(pWorkbook), hQueries);
  }
  // Needs the finished children, because an item without any cannot be expanded.
  ExpandWorkbook(pWorkbook);
  SelectItem(hWorkbook);
}

void KcWorkbookTree::ExpandWorkbook(KcWorkbookBase* pWorkbook) {
  HTREEITEM hWorkbook = FindWorkbookItem(pWorkbook);
  if (hWorkbook == nullptr || FindSettings(pWorkbook) == nullptr) return;
  // A workbook item, Data label or owner item with children opens and its
  // children are walked first; any other item ends its row.
  std::function<void(HTREEITEM)> walk = [&](HTREEITEM hItem) {
    for (; hItem != nullptr; hItem = GetNextSiblingItem(hItem)) {
      int nKind = 0;
      GetItemInfo(hItem, &nKind);
      if (nKind != WTK_WORKBOOK && nKind != WTK_DATA_LABEL && nKind != WTK_OWNER) return;
      // The other workbooks are siblings of this item at the root, and their state of expansion is
      // not to be touched.
      if (nKind == WTK_WORKBOOK && hItem != hWorkbook) return;
      if (HTREEITEM hChild = GetChildItem(hItem)) {
        Expand(hItem, TVE_EXPAND);
        walk(hChild);
      }
      if (nKind == WTK_WORKBOOK) return;
    }
  };
  walk(hWorkbook);
  EnsureVisible(hWorkbook);
}

// --------------------------------------------------------------- searching

HTREEITEM KcWorkbookTree::FindWorkbookItem(const KcWorkbookBase* pWorkbook) const {
  // Looks at root items only, which is where workbook items stand, so the cost does not grow with
  // the size of the catalogues.
  if (!HasWindow() || pWorkbook == nullptr) return nullptr;
  for (HTREEITEM hItem = GetRootItem(); hItem != nullptr; hItem = GetNextSiblingItem(hItem)) {
    int nKind = 0;
    auto* pRecord = dynamic_cast<KcDatabaseInfo*>(GetItemInfo(hItem, &nKind));
    if (pRecord == nullptr || nKind != WTK_WORKBOOK) continue;
    const KcWorkbookBase* pHeld = pWorkbook->GetType() == WORKBOOK_ODBC
                                      ? static_cast<const KcWorkbookBase*>(pRecord->GetWorkbook())
                                      : static_cast<const KcWorkbookBase*>(pRecord->GetWorkbookJov());
    if (pHeld == pWorkbook) return hItem;
  }
  return nullptr;
}

// Visits an item, then everything below it, then its next sibling. The visitor returns 0 to stop
// the whole walk, and that 0 is passed up through each level. Because later siblings are included,
// a search of one subtree has to start at that subtree's first child. A null item visits nothing
// and gives 1.
int KcWorkbookTree::WalkSiblings(HTREEITEM hItem, KcWorkbookTreeVisitor visitor, void* pContext) const {
  int nAnswer = 1;
  for (; hItem != nullptr; hItem = GetNextSiblingItem(hItem)) {
    nAnswer = visitor(hItem, pContext);
    if (nAnswer == 0) return 0;
    if (HTREEITEM hChild = GetChildItem(hItem)) {
      nAnswer = WalkSiblings(hChild, visitor, pContext);
      if (nAnswer == 0) return 0;
    }
  }
  return nAnswer;
}

int KcWorkbookTree::WalkItems(KcWorkbookTreeVisitor visitor, void* pContext) const {
  return HasWindow() ? WalkSiblings(GetRootItem(), visitor, pContext) : 1;
}

namespace {
namespace workbook_tree {

// The catalogue object an item's record carries, by the item's kind.
const void* RecordObject(CObject* pRecord, int nKind) {
  if (pRecord == nullptr) return nullptr;
  // The casts are unchecked and trust that each kind is inserted with its own record type; a new
  // kind needs a case here or its items cannot be found by object.
  switch (nKind) {
    case WTK_WORKBOOK: {
      auto* pDatabase = static_cast<KcDatabaseInfo*>(pRecord);
      // Converted to the base class before it becomes a void pointer: the search is given a
      // KcWorkbookBase address, and untyped addresses compare equal only when both were converted
      // from the same type.
      if (pDatabase->GetWorkbook() != nullptr) return static_cast<const KcWorkbookBase*>(pDatabase->GetWorkbook());
      return static_cast<const KcWorkbookBase*>(pDatabase->GetWorkbookJov());
    }
    case WTK_TABLE:
      return static_cast<KcTableInfo*>(pRecord)->GetTable();
    case WTK_COLUMN:
      return static_cast<KcWBColumnInfo*>(pRecord)->GetColumn();
    case WTK_DATATYPE:
      return static_cast<KcDatatypeInfo*>(pRecord)->GetDatatype();
    case WTK_OPERATOR:
      return static_cast<KcOperatorInfo*>(pRecord)->GetOperator();
    case WTK_BOOLEAN_FUNCTION:
    case WTK_GENERAL_FUNCTION:
      return static_cast<KcWBFunctionInfo*>(pRecord)->GetFunction();
    case WTK_BOOLEAN_OVERLOAD:
    case WTK_GENERAL_OVERLOAD:
      return static_cast<KcFunctionOverloadInfo*>(pRecord)->GetFunctionOverload();
    case WTK_AGGREGATE:
      return static_cast<KcAggregateInfo*>(pRecord)->GetAggregate();
    case WTK_PROCEDURE:
      return static_cast<KcProcedureInfo*>(pRecord)->GetProcedure();
    case WTK_JOV_QUERY:
      return static_cast<KcJovQueryInfo*>(pRecord)->GetQuery();
    default:
      return nullptr;
  }
}

// Stops at an item of the kind sought whose record holds the object; a
// label matches on its kind alone.
int MatchKindAndObject(HTREEITEM hItem, void* pContext) {
  auto* pFind = static_cast<KcFindTreeItemInfo*>(pContext);
  int nKind = 0;
  CObject* pRecord = pFind->m_pTree->GetItemInfo(hItem, &nKind);
  if (nKind != pFind->m_nKind || pRecord == nullptr) return 1;
  if (!IsWorkbookTreeLabel(nKind) && RecordObject(pRecord, nKind) != pFind->m_pObject) return 1;
  pFind->m_hFound = hItem;
  return 0;
}

// Stops at an owner item of the name whose sort is the one sought (kept in
// the search's kind).
int MatchOwner(HTREEITEM hItem, void* pContext) {
  auto* pFind = static_cast<KcFindTreeItemInfo*>(pContext);
  int nKind = 0;
  auto* pOwner = dynamic_cast<KcOwnerInfo*>(pFind->m_pTree->GetItemInfo(hItem, &nKind));
  if (nKind != WTK_OWNER || pOwner == nullptr || pOwner->GetName() != pFind->m_strName) return 1;
  // Turns the two flags set by InsertOwnerItem back into a sort, with tables as the remaining
  // case.
  const int nSort =
      pOwner->GetIsQueryOwner() ? WOS_QUERIES : (pOwner->GetIsProcedureOwner() ? WOS_PROCEDURES : WOS_TABLES);
  if (nSort != pFind->m_nKind) return 1;
  pFind->m_hFound = hItem;
  return 0;
}

}  // namespace workbook_tree
}  // namespace

HTREEITEM KcWorkbookTree::FindFrom(HTREEITEM hFrom, int nKind, const void* pObject) const {
  // A null object is refused for anything but a label, since kinds without an object answer null
  // in RecordObject and would match it.
  if (!HasWindow() || hFrom == nullptr || (pObject == nullptr && !IsWorkbookTreeLabel(nKind))) return nullptr;
  KcFindTreeItemInfo find(this, nKind, pObject);
  WalkSiblings(hFrom, &workbook_tree::MatchKindAndObject, &find);
  return find.m_hFound;
}

HTREEITEM KcWorkbookTree::FindRootItem(const KcWorkbookBase* pWorkbook) const {
  return HasWindow() ? FindFrom(GetRootItem(), WTK_WORKBOOK, pWorkbook) : nullptr;
}

HTREEITEM KcWorkbookTree::FindLabelItem(const KcWorkbookBase* pWorkbook, int nKind) const {
  return FindFrom(FindWorkbookItem(pWorkbook), nKind, nullptr);
}

HTREEITEM KcWorkbookTree::FindDatatypeItem(const KcWorkbookBase* pWorkbook, const KcWorkbookDatatype* pDatatype) const {
  return FindObjectItem(pWorkbook, WTK_DATATYPE, pDatatype);
}

// Searches all workbooks from the first root item on; the table's address is enough to tell it
// from a table of the same name elsewhere.
HTREEITEM KcWorkbookTree::FindTableItem(const KcWorkbookTable* pTable) const {
  return HasWindow() ? FindFrom(GetRootItem(), WTK_TABLE, pTable) : nullptr;
}

HTREEITEM KcWorkbookTree::FindColumnItem(const KcWorkbookColumn* pColumn) const {
  return HasWindow() ? FindFrom(GetRootItem(), WTK_COLUMN, pColumn) : nullptr;
}

HTREEITEM KcWorkbookTree::FindOperatorItem(const TWorkbookSqlTextItem<1>* pOperator) const {
  return HasWindow() ? FindFrom(GetRootItem(), WTK_OPERATOR, pOperator) : nullptr;
}

HTREEITEM KcWorkbookTree::FindProcedureItem(const KcWorkbookProcedure* pProcedure) const {
  return HasWindow() ? FindFrom(GetRootItem(), WTK_PROCEDURE, pProcedure) : nullptr;
}

HTREEITEM KcWorkbookTree::FindQueryItem(const KcWorkbookQuery* pQuery) const {
  return HasWindow() ? FindFrom(GetRootItem(), WTK_JOV_QUERY, pQuery) : nullptr;
}

HTREEITEM KcWorkbookTree::FindOwnerItem(const KcWorkbookBase* pWorkbook, const CString& strOwner,
                                        int nOwnerSort) const {
  HTREEITEM hWorkbook = FindWorkbookItem(pWorkbook);
  if (hWorkbook == nullptr) return nullptr;
  // Only below the workbook's own item: an owner of another workbook never
  // takes this one's tables.
  KcFindTreeItemInfo find(this, nOwnerSort, nullptr, strOwner);
  WalkSiblings(GetChildItem(hWorkbook), &workbook_tree::MatchOwner, &find);
  return find.m_hFound;
}

HTREEITEM KcWorkbookTree::FindTableOwnerItem(const KcWorkbookBase* pWorkbook, const CString& strOwner) const {
  return FindOwnerItem(pWorkbook, strOwner, WOS_TABLES);
}

HTREEITEM KcWorkbookTree::FindProcedureOwnerItem(const KcWorkbookBase* pWorkbook, const CString& strOwner) const {
  return FindOwnerItem(pWorkbook, strOwner, WOS_PROCEDURES);
}

HTREEITEM KcWorkbookTree::FindQueryOwnerItem(const KcWorkbookBase* pWorkbook, const CString& strOwner) const {
  return FindOwnerItem(pWorkbook, strOwner, WOS_QUERIES);
}

// Climbs to the root above the item and reads the workbook from its record. A null item gives
// null, so the result of a failed search or an empty selection can be passed in directly.
KcWorkbookBase* KcWorkbookTree::GetItemWorkbook(HTREEITEM hItem) const {
  if (!HasWindow()) return nullptr;
  while (hItem != nullptr && GetParentItem(hItem) != nullptr) hItem = GetParentItem(hItem);
  int nKind = 0;
  auto* pRecord = dynamic_cast<KcDatabaseInfo*>(GetItemInfo(hItem, &nKind));
  if (pRecord == nullptr) return nullptr;
  if (pRecord->GetWorkbook() != nullptr) return pRecord->GetWorkbook();
  return pRecord->GetWorkbookJov();
}

// ------------------------------------------------------------------- hooks

HTREEITEM KcWorkbookTree::TableParentItem(KcWorkbookBase* pWorkbook, const KcWorkbookTable* pTable) {
  return OwnerParentItem(pWorkbook, WTK_DATA_LABEL, pTable->GetOwnerDirect(), WOS_TABLES);
}

void KcWorkbookTree::OnTableInserted(KcWorkbookBase* pWorkbook, KcWorkbookTable* pTable) {
  const KcWorkbookTreeInfo* pInfo = FindSettings(pWorkbook);
  if (pInfo != nullptr && HasWindow()) {
    if (HTREEITEM hParent = TableParentItem(pWorkbook, pTable)) {
      // The place is worked out from the siblings as they are now, so it must be asked for before
      // the table's own item is inserted.
      HTREEITEM hAfter = TableInsertAfter(*pInfo, pTable, hParent);
      if (HTREEITEM hItem = InsertTable(*pInfo, pTable, hParent, hAfter)) SelectItem(hItem);
    }
  }
  MarkWorkbookModified(pWorkbook);
}

// Finds the sibling to insert behind, in the order FillTables uses: type first, then name. With A
// and C of type 0 and B of type 1 present, D of type 0 passes A and C, stops at B and goes behind
// C. Owner items hold no table and are passed, so tables without an owner come after them. An item
// given as hSkip is left out of the comparison, and without a fitting sibling the answer is
// TVI_FIRST.
HTREEITEM KcWorkbookTree::TableInsertAfter(const KcWorkbookTreeInfo& info, const KcWorkbookTable* pTable,
                                           HTREEITEM hParent, HTREEITEM hSkip) const {
  if (info.m_nSortType != 0) return TVI_SORT;
  HTREEITEM hAfter = TVI_FIRST;
  for (HTREEITEM hItem = GetChildItem(hParent); hItem != nullptr; hItem = GetNextSiblingItem(hItem)) {
    if (hItem == hSkip) continue;
    int nKind = 0;
    auto* pRecord = dynamic_cast<KcTableInfo*>(GetItemInfo(hItem, &nKind));
    // Labels can be siblings too when the Data label is not shown; they do not move the insertion
    // point.
    if (nKind != WTK_OWNER && nKind != WTK_TABLE) continue;
    if (pRecord != nullptr && pRecord->GetTable() != nullptr) {
      const KcWorkbookTable* pOther = pRecord->GetTable();
      if (pOther->GetType() > pTable->GetType() ||
          (pOther->GetType() == pTable->GetType() && pOther->GetName().CompareNoCase(pTable->GetName()) > 0))
        break;
    }
    hAfter = hItem;
  }
  return hAfter;
}

void KcWorkbookTree::OnTableDeleted(KcWorkbookBase* pWorkbook, KcWorkbookTable* pTable) {
  const KcWorkbookTreeInfo* pInfo = FindSettings(pWorkbook);
  // The item is removed while the table still exists, since the search and the owner test below
  // read it.
  if (HTREEITEM hItem = FindTableItem(pTable)) {
    HTREEITEM hParent = GetParentItem(hItem);
    int nParentKind = 0;
    GetItemInfo(hParent, &nParentKind);
    // An owner item that held only this table goes with it.
    if (pInfo != nullptr && pInfo->m_bShowOwners && !pTable->GetOwnerDirect().IsEmpty() &&
        nParentKind == WTK_OWNER && GetChildItem(hParent) == hItem && GetNextSiblingItem(hItem) == nullptr)
      DeleteItem(hParent);
    else
      DeleteItem(hItem);
  }
  // The table itself is deleted last, after the final use of its owner above.
  if (auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook)) pCatalog->DeleteTable(pTable);
  MarkWorkbookModified(pWorkbook);
}

void KcWorkbookTree::OnColumnInserted(KcWorkbookBase* pWorkbook, KcWorkbookTable* pTable, KcWorkbookColumn* pColumn) {
  const KcWorkbookTreeInfo* pInfo = FindSettings(pWorkbook);
  if (pInfo != nullptr)
    if (HTREEITEM hTable = FindTableItem(pTable)) {
      // A table inserted without columns has its child count fixed at 0, and the control would
      // show no expand button for the new column; the count is set by hand.
      TVITEM item{};
      item.mask = TVIF_CHILDREN;
      item.hItem = hTable;
      item.cChildren = 1;
      SetItem(&item);
      if (HTREEITEM hItem = InsertColumn(*pInfo, pColumn, hTable)) SelectItem(hItem);
    }
  MarkWorkbookModified(pWorkbook);
}

void KcWorkbookTree::OnColumnDeleted(KcWorkbookBase* pWorkbook, KcWorkbookTable* pTable, KcWorkbookColumn* pColumn) {
  if (HTREEITEM hItem = FindColumnItem(pColumn)) DeleteItem(hItem);
  // Keys that use the column go first: none may keep pointing at it.
  if (auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook)) {
    // All tables are searched, not just the column's own, because a foreign key of another table
    // may refer to this column.
    KcWorkbookTableList* pTables = pCatalog->GetTableList();
    for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
      KcWorkbookTable* pOther = pTables->GetNext(position);
      KcWorkbookForeignKeyList* pKeys = pOther->GetForeignKeyList();
      for (POSITION at = pKeys->GetHeadPosition(); at != nullptr;) {
        // GetNext has moved the position on before the key is deleted, so the loop can go on after
        // the deletion.
        KcWorkbookForeignKey* pKey = pKeys->GetNext(at);
        // A key uses the column when it is on either side, in the key's own columns or in those it
        // refers to; each list may be missing.
        const bool bUses = (pKey->GetKeyList() != nullptr && pKey->GetKeyList()->Find(pColumn) != nullptr) ||
                           (pKey->GetForeignKeyList() != nullptr && pKey->GetForeignKeyList()->Find(pColumn) != nullptr);
        if (bUses) pOther->DeleteForeignKey(pKey);
      }
    }
  }
  pTable->DeleteColumn(pColumn);
  MarkWorkbookModified(pWorkbook);
}

void KcWorkbookTree::OnTablesInserted(KcWorkbookBase* pWorkbook, const TPtrList<KcWorkbookTable>& tables) {
  // Goes from the tail to the head. Each insertion selects its table, so the first table of the
  // list is handled last and stays selected.
  for (POSITION position = tables.GetTailPosition(); position != nullptr;)
    OnTableInserted(pWorkbook, tables.GetPrev(position));
}

// Starts at the workbook's first child, so the search stays inside this workbook, unlike the ones
// that start at the root. Null covers a workbook that is not shown and one without children.
HTREEITEM KcWorkbookTree::FindObjectItem(const KcWorkbookBase* pWorkbook, int nKind, const void* pObject) const {
  HTREEITEM hWorkbook = FindWorkbookItem(pWorkbook);
  return hWorkbook != nullptr ? FindFrom(GetChildItem(hWorkbook), nKind, pObject) : nullptr;
}

// Deletes the item, or its owner item when it was the last one there, so that no empty owner stays
// behind. A null item is allowed and does nothing, so callers pass the result of a search without
// a test.
void KcWorkbookTree::DeleteObjectItem(HTREEITEM hItem) {
  if (hItem == nullptr) return;
  HTREEITEM hParent = GetParentItem(hItem);
  int nParentKind = 0;
  GetItemInfo(hParent, &nParentKind);
  if (nParentKind == WTK_OWNER && GetChildItem(hParent) == hItem && GetNextSiblingItem(hItem) == nullptr)
    DeleteItem(hParent);
  else
    DeleteItem(hItem);
}

HTREEITEM KcWorkbookTree::ProcedureParentItem(KcWorkbookBase* pWorkbook, const KcWorkbookProcedure* pProcedure) {
  // No Procedures label of its own: the workbook does not show procedures.
  HTREEITEM hLabel = FindLabelItem(pWorkbook, WTK_PROCEDURES_LABEL);
  // The label found may belong to a workbook further down the tree, hence the comparison. The null
  // answer matters: OwnerParentItem would fall back to the workbook item and put the procedure
  // directly under it.
  if (hLabel == nullptr || GetItemWorkbook(hLabel) != pWorkbook) return nullptr;
  return OwnerParentItem(pWorkbook, WTK_PROCEDURES_LABEL, pProcedure->GetOwner(0), WOS_PROCEDURES);
}

void KcWorkbookTree::OnProcedureInserted(KcWorkbookBase* pWorkbook, KcWorkbookProcedure* pProcedure) {
  InsertMemberAndSelect(pWorkbook, ProcedureParentItem(pWorkbook, pProcedure),
                        [&](const KcWorkbookTreeInfo& info, HTREEITEM hParent) {
                          return InsertProcedure(info, pProcedure, hParent);
                        });
}

void KcWorkbookTree::OnProcedureDeleted(KcWorkbookBase* pWorkbook, KcWorkbookProcedure* pProcedure) {
  // The item goes first, while the address it is found by is still that of a living procedure.
  DeleteObjectItem(FindObjectItem(pWorkbook, WTK_PROCEDURE, pProcedure));
  if (auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook)) pCatalog->DeleteProcedure(pProcedure);
  MarkWorkbookModified(pWorkbook);
}

void KcWorkbookTree::OnOperatorInserted(KcWorkbookBase* pWorkbook, KcWorkbookOperator* pOperator,
                                        KcWorkbookOperator* pNext) {
  if (HTREEITEM hLabel = FindLabelItem(pWorkbook, WTK_OPERATORS_LABEL)) {
    // Right before the next operator's item: after the one before it.
    HTREEITEM hAfter = TVI_LAST;
    // A null pNext finds no item and leaves the new operator at the end. With A and B shown,
    // inserting before B goes behind A; before A there is no previous item, so it goes to the
    // front.
    if (HTREEITEM hNext = FindObjectItem(pWorkbook, WTK_OPERATOR, pNext)) {
      HTREEITEM hPrevious = GetPrevSiblingItem(hNext);
      hAfter = hPrevious != nullptr ? hPrevious : TVI_FIRST;
    }
    if (HTREEITEM hItem = InsertOperator(pOperator, hLabel, hAfter)) SelectItem(hItem);
  }
  MarkWorkbookModified(pWorkbook);
}

void KcWorkbookTree::OnOperatorDeleted(KcWorkbookBase* pWorkbook, KcWorkbookOperator* pOperator) {
  // The item is found by the operator's address and goes before the catalogue frees the object.
  DeleteObjectItem(FindObjectItem(pWorkbook, WTK_OPERATOR, pOperator));
  if (auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook)) pCatalog->DeleteOperator(pOperator);
  MarkWorkbookModified(pWorkbook);
}

void KcWorkbookTree::OnFunctionInserted(KcWorkbookBase* pWorkbook, int nObjectType, KcWorkbookFunction* pFunction) {
  const int nLabel = nObjectType == OT_BOOLEAN_FUNCTION ? WTK_BOOLEANS_LABEL : WTK_GENERAL_FUNCTIONS_LABEL;
  if (HTREEITEM hLabel = FindLabelItem(pWorkbook, nLabel))
    if (HTREEITEM hItem = InsertFunction(nObjectType, pFunction, hLabel)) SelectItem(hItem);
}

void KcWorkbookTree::OnFunctionDeleted(KcWorkbookBase* pWorkbook, int nObjectType, KcWorkbookFunction* pFunction) {
  // The kind has to be the one InsertFunction used for this object type, or the item is not found
  // and would outlive the function deleted below.
  DeleteObjectItem(FindObjectItem(pWorkbook, nObjectType == OT_BOOLEAN_FUNCTION ? WTK_BOOLEAN_FUNCTION
                                                                               : WTK_GENERAL_FUNCTION,
                                  pFunction));
  if (auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook))
    pCatalog->DeleteFunction(static_cast<enumKcObjectType>(nObjectType), pFunction);
}

void KcWorkbookTree::OnOverloadInserted(KcWorkbookBase* pWorkbook, KcWorkbookFunction* pFunction,
                                        KcWorkbookFunctionOverload* pOverload) {
  // The function may be of either type and the caller does not say which, so both kinds are tried;
  // its address can match under the kind it was inserted with.
  for (int nObjectType : {static_cast<int>(OT_BOOLEAN_FUNCTION), static_cast<int>(OT_GENERAL_FUNCTION)})
    if (HTREEITEM hFunction = FindObjectItem(pWorkbook, WorkbookFunctionItemKind(nObjectType), pFunction))
      if (HTREEITEM hItem = InsertOverload(nObjectType, pOverload, hFunction)) {
        Expand(hFunction, TVE_EXPAND);
        SelectItem(hItem);
      }
}

void KcWorkbookTree::OnOverloadDeleted(KcWorkbookBase* pWorkbook, KcWorkbookFunction* pFunction,
                                       KcWorkbookFunctionOverload* pOverload) {
  // Both overload kinds are tried for the same reason as on insertion. The item is removed by
  // DeleteItem directly, since the function above it stays even without overloads.
  HTREEITEM hItem = FindObjectItem(pWorkbook, WTK_BOOLEAN_OVERLOAD, pOverload);
  if (hItem == nullptr) hItem = FindObjectItem(pWorkbook, WTK_GENERAL_OVERLOAD, pOverload);
  if (hItem != nullptr) DeleteItem(hItem);
  pFunction->DeleteFunctionOverload(pOverload);
}

void KcWorkbookTree::OnAggregateInserted(KcWorkbookBase* pWorkbook, KcWorkbookAggregate* pAggregate) {
  if (HTREEITEM hLabel = FindLabelItem(pWorkbook, WTK_AGGREGATES_LABEL))
    if (HTREEITEM hItem = InsertAggregate(pAggregate, hLabel)) SelectItem(hItem);
}

void KcWorkbookTree::OnAggregateDeleted(KcWorkbookBase* pWorkbook, KcWorkbookAggregate* pAggregate) {
  // The item is removed before the aggregate its record points at is deleted.
  DeleteObjectItem(FindObjectItem(pWorkbook, WTK_AGGREGATE, pAggregate));
  if (auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook)) pCatalog->DeleteAggregate(pAggregate);
  MarkWorkbookModified(pWorkbook);
}

void KcWorkbookTree::OnDatatypeShown(KcWorkbookBase* pWorkbook, KcWorkbookDatatype* pDatatype) {
  // The flag changes even when the tree has nothing to show it in, so the next rebuild includes
  // the type. The item is added if the Types label is there and the type is not yet shown.
  pDatatype->SetHidden(false);
  HTREEITEM hLabel = FindLabelItem(pWorkbook, WTK_TYPES_LABEL);
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook);
  if (hLabel == nullptr || pCatalog == nullptr || FindObjectItem(pWorkbook, WTK_DATATYPE, pDatatype) != nullptr) return;
  // In its place among the shown types.
  HTREEITEM hAfter = TVI_FIRST;
  KcWorkbookDatatypeList* pTypes = pCatalog->GetDatatypeList();
  for (POSITION position = pTypes->GetHeadPosition(); position != nullptr;) {
    KcWorkbookDatatype* pType = pTypes->GetNext(position);
    if (pType == pDatatype) break;
    // Keeps the last type before this one in catalogue order that has an item. With INT, CHAR and
    // DATE in the list and CHAR hidden until now, CHAR goes behind INT; with no shown type before
    // it, it goes to the front.
    if (HTREEITEM hItem = FindObjectItem(pWorkbook, WTK_DATATYPE, pType)) hAfter = hItem;
  }
  if (HTREEITEM hItem = InsertDatatype(pDatatype, hLabel, hAfter)) SelectItem(hItem);
}

void KcWorkbookTree::OnDatatypeHidden(KcWorkbookBase* pWorkbook, KcWorkbookDatatype* pDatatype) {
  // Hiding touches the flag and the item alone; the type stays in the catalogue, where columns may
  // still use it, and OnDatatypeShown can bring it back.
  pDatatype->SetHidden(true);
  if (HTREEITEM hItem = FindObjectItem(pWorkbook, WTK_DATATYPE, pDatatype)) DeleteItem(hItem);
}

// --------------------------------------------------------- user interface

void KcWorkbookTree::OnSelChanged(NMHDR* pNotify, LRESULT* pResult) {
  *pResult = 0;
  HTREEITEM hItem = reinterpret_cast<NMTREEVIEW*>(pNotify)->itemNew.hItem;
  // The selection decides which workbook is current. The comparison avoids setting the same
  // workbook again while the user moves about inside it; when the selection becomes empty, the
  // current workbook stays.
  if (KcWorkbookBase* pWorkbook = GetItemWorkbook(hItem); pWorkbook != nullptr && m_pManager != nullptr)
    if (m_pManager->GetCurrentWorkbook() != pWorkbook) m_pManager->SetCurrentWorkbook(pWorkbook);
}

void KcWorkbookTree::OnLButtonDown(UINT nFlags, CPoint point) {
  // The item under the pointer is selected before the control's own handling, so that what follows
  // works on the clicked item.
  if (HTREEITEM hItem = HitTest(point)) SelectItem(hItem);
  KcWorkbookTreeBase::OnLButtonDown(nFlags, point);
}

void KcWorkbookTree::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  KcWorkbookTreeBase::OnKeyUp(nChar, nRepCnt, nFlags);
  SetFocus();
}

BOOL KcWorkbookTree::PreTranslateMessage(MSG* pMsg) {
  // The window test limits the key to the tree itself, so Delete typed into another control is not
  // taken. TRUE ends the message here, before it is dispatched.
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == GetSafeHwnd() && pMsg->wParam == VK_DELETE) {
    OnDelete();
    return TRUE;
  }
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == GetSafeHwnd() && pMsg->wParam == VK_RETURN) {
    // Posted, so that the rest of the key stroke is done before the sheet
    // runs its own loop.
    PostMessage(WM_COMMAND, MAKEWPARAM(ID_WB_PROPERTIES, 0), 0);
    return TRUE;
  }
  if (pMsg->message == WM_SYSKEYDOWN && pMsg->hwnd == GetSafeHwnd() && pMsg->wParam == VK_RETURN) {
    // Alt+Enter: the key's own handling first, then Properties.
    PostMessage(WM_COMMAND, MAKEWPARAM(ID_WB_PROPERTIES, 0), 0);
    return FALSE;
  }
  return KcWorkbookTreeBase::PreTranslateMessage(pMsg);
}

// Commands are offered to the current workbook's document first, then to the other workbook
// documents, and to the tree last. A document that handles an id therefore takes it before the
// tree's own message map. The current one is skipped in the loop, as it has already declined.
BOOL KcWorkbookTree::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (KcKorbenchApp* pApp = GetStudioApp()) {
    auto* pCurrent = dynamic_cast<KcWorkbookDocument*>(pApp->FindWorkbookDocument(GetCurrentWorkbook()));
    if (pCurrent != nullptr && pCurrent->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CDocTemplate* pTemplate = pApp->FindWorkbookDocTemplate())
      for (POSITION position = pTemplate->GetFirstDocPosition(); position != nullptr;) {
        CDocument* pDocument = pTemplate->GetNextDoc(position);
        if (pDocument != pCurrent && pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
      }
  }
  return KcWorkbookTreeBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Opens the sheet that fits the selected item and, for a workbook, wraps it in an undoable
// command. For a workbook, true means that something was changed, whichever button closed the
// sheet.
bool KcWorkbookTree::ShowSelectedProperties() {
  if (!HasWindow()) return false;
  HTREEITEM hItem = GetSelectedItem();
  int nKind = 0;
  CObject* pRecord = GetItemInfo(hItem, &nKind);
  KcWorkbookBase* pWorkbook = GetItemWorkbook(hItem);
  KcKorbenchApp* pApp = GetStudioApp();
  if (pWorkbook == nullptr || pApp == nullptr) return false;
  // The import may be writing to the catalogue from a pool thread, so no sheet opens on it until
  // that is over; OnUpdateProperties disables the command on the same test.
  if (pWorkbook->IsLoading() || pWorkbook->IsRefreshing()) return false;
  if (nKind == WTK_TABLE && pRecord != nullptr)
    return ShowTableProperties(pWorkbook, static_cast<KcTableInfo*>(pRecord)->GetTable());
  if (nKind == WTK_COLUMN && pRecord != nullptr)
    return ShowColumnProperties(pWorkbook, static_cast<KcWBColumnInfo*>(pRecord)->GetColumn(),
                                static_cast<KcWBColumnInfo*>(pRecord)->GetNew());
  if (nKind == WTK_JOV_QUERY && pRecord != nullptr)
    return ShowQueryProperties(pWorkbook, static_cast<KcJovQueryInfo*>(pRecord)->GetQuery());
  if (nKind != WTK_WORKBOOK) return false;
  auto* pDocument = dynamic_cast<KcWorkbookDocument*>(pApp->FindWorkbookDocument(pWorkbook));
  auto* pCommand = pDocument != nullptr ? new KcWorkbookPropertiesCmd(pDocument) : nullptr;
  if (pCommand != nullptr) {
    // A reference of our own keeps the command alive until the last use below, even if
    // RemoveCommand makes the document let go of it.
    pCommand->AddRef();
    // Executed before the sheet opens, as the page writes straight into the workbook; the state
    // after the edit is added by CaptureFinalState.
    if (!pDocument->ExecuteCommand(pCommand)) {
      pCommand->Release();
      return false;
    }
  }
  // Copies of the values before the edit, for the comparison after the sheet has closed.
  const CString strName = pWorkbook->GetDisplayName();
  const CString strDescription =
      dynamic_cast<KcWorkbookCatalog*>(pWorkbook) != nullptr ? static_cast<KcWorkbookCatalog*>(pWorkbook)->GetDescription()
                                                              : CString();
  KcPSWorkbook sheet(IDS_WB_WORKBOOK_PROPERTIES, this);
  sheet.SetWorkbook(pWorkbook);
  const bool bOk = sheet.DoModal() == IDOK;
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook);
  // Judged by the values and not by the button, because Apply may have written a change before the
  // sheet was cancelled.
  const bool bChanged = pCatalog != nullptr && (pCatalog->GetDescription() != strDescription ||
                                                pWorkbook->GetDisplayName() != strName);
  if (pCommand != nullptr) {
    // A cancelled or empty sheet leaves nothing to undo.
    if (bChanged)
      pCommand->CaptureFinalState();
    else
      pDocument->RemoveCommand(pCommand);
    pCommand->Release();
  }
  if (!bOk && !bChanged) return false;
  if (bChanged) {
    MarkWorkbookModified(pWorkbook);
    RefreshSelectedItem();
  }
  return bChanged;
}

void KcWorkbookTree::OnProperties() { ShowSelectedProperties(); }

void KcWorkbookTree::OnUpdateProperties(CCmdUI* pCmdUI) {
  int nKind = 0;
  GetSelectedItemInfo(&nKind);
  const KcWorkbookBase* pWorkbook = HasWindow() ? GetItemWorkbook(GetSelectedItem()) : nullptr;
  const bool bBusy = pWorkbook != nullptr && (pWorkbook->IsLoading() || pWorkbook->IsRefreshing());
  // These are the kinds ShowSelectedProperties has a sheet for, so a new sheet needs its kind in
  // both places. With nothing selected the kind stays 0.
  pCmdUI->Enable(!bBusy && (nKind == WTK_WORKBOOK || nKind == WTK_TABLE || nKind == WTK_COLUMN || nKind == WTK_JOV_QUERY));
}

// ------------------------------------------------------------ name helpers

bool IsBlank(const CString& text) {
  for (int index = 0; index < text.GetLength(); ++index)
    if (!std::isspace(static_cast<unsigned char>(text[index]))) return false;
  return true;
}

// Compared exactly, while the table and column tests below ignore case.
bool IsDefaultWorkbookName(const CString& text) { return text == LoadStudioString(IDS_WB_DEFAULT_WORKBOOK_NAME); }

bool IsDefaultTableName(const CString& text) {
  return text.CompareNoCase(LoadStudioString(IDS_WB_DEFAULT_TABLE_NAME)) == 0;
}

bool IsDefaultColumnName(const CString& text) {
  return text.CompareNoCase(LoadStudioString(IDS_WB_DEFAULT_COLUMN_NAME)) == 0;
}

// Takes the lowest free number: with 1 and 3 in use the result ends in 2. Numbers are freed when a
// workbook closes, and the loop ends because the tree holds a finite number of names.
CString NextWorkbookName(const KcWorkbookTree& tree) {
  const CString strWord = LoadStudioString(IDS_WB_WORD_WORKBOOK);
  for (int nNumber = 1;; ++nNumber) {
    CString strName;
    strName.Format("%s%d", LPCTSTR(strWord), nNumber);
    if (tree.FindWorkbook(strName) == nullptr) return strName;
  }
}
