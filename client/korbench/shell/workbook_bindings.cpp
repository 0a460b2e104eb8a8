// The studio application's bindings between workbooks, their documents and
// the queries of the open worlds.
#include <sys/stat.h>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/studio_recent_files.h"
#include "client/korbench/shell/studio_file_dialog.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_query_info.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "common/dblink/conn_info.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/wait_cursor.h"
#include "workbook/workbook.h"

// Opens a workbook kept in a database; without a database the name is taken as a file path. The
// storage place, the recent list and the command history are touched only after the open has
// succeeded, so a failure leaves them as they were.
bool KcKorbenchApp::OpenWorkbookFromDatabase(const CString& name, KcDbms* database, bool focusTree) {
  if (database == nullptr) return OpenWorkbookFromFile(name, focusTree);
  auto* workbookTemplate = dynamic_cast<KcWorkbookDocTemplate*>(FindWorkbookDocTemplate());
  if (workbookTemplate == nullptr || workbookTemplate->OpenWorkbookFromDatabase(name, database) == nullptr)
    return false;
  WriteProfileString(SETTINGS, "PathToStorage", "Database");
  if (KcRecentFileList* recent = GetWorkbookRecentFileList()) recent->AddWithConnection(name, database);
  ClearCommandHistory();
  if (focusTree) FocusWorkbookTree();
  return true;
}

bool KcKorbenchApp::OpenFromDatabaseDialog() {
  KcFileDialog dialog("", LoadStudioString(IDS_OPEN_FILTER_WORKBOOKS), GetCurrentDbms(), true, 0, nullptr, true);
  return dialog.DoModal() == IDOK;
}

void KcKorbenchApp::RefreshWorkbookTree() {
  if (m_pWorkbookTree == nullptr) return;
  m_pWorkbookTree->ReloadAllWorkbooks();
  if (KcWorkbookBase* current = m_pWorkbookTree->GetCurrentWorkbook()) m_pWorkbookTree->ReloadWorkbook(current, true);
}

// Attaches an ODBC workbook to the queries of the open projects that have none and whose
// connection names the same data source. The workbook must already be listed in the workbook
// manager with its database, or nothing happens.
void KcKorbenchApp::BindWorkbookQueries(KcWorkbookBase* pWorkbook) {
  const KcWorkbookInfo* entry = m_pWorkbookManager->FindWorkbookInfo(pWorkbook);
  if (entry == nullptr || entry->dbms == nullptr || pWorkbook->GetType() != WORKBOOK_ODBC) return;
  const CString dataSource = entry->dbms->GetDataSourceName();
  for (POSITION position = m_projects.GetHeadPosition(); position != nullptr;) {
    KcProjectDoc* project = m_projects.GetNext(position);
    for (POSITION at = project->GetQueries()->GetHeadPosition(); at != nullptr;) {
      KcQuery* query = project->GetQueries()->GetNext(at);
      // A query that has a workbook, or that names one without having it attached, keeps its own
      // choice.
      if (query->GetWorkbook() != nullptr || !query->GetWorkbookInfo().GetWorkbookName().IsEmpty()) continue;
      const KcDbConnInfo* connection = project->GetConnInfo(query->GetConnectionName());
      // The type test has to come before the static_cast below, which checks nothing itself.
      if (connection == nullptr || connection->GetType() != DBCONNINFO_ODBC) continue;
      if (static_cast<const KcDbConnInfoDataSource*>(connection)->GetDSN() != dataSource) continue;
      query->SetWorkbook(pWorkbook);
      query->SetDbms(entry->dbms);
    }
  }
}

// Puts a new workbook in the place of an old one in the manager's entry and in the queries, and
// makes databases drop the old one as their catalogue workbook. Neither workbook is deleted here.
void KcKorbenchApp::ReplaceWorkbook(KcWorkbookBase* pOld, KcWorkbookBase* pNew) {
  if (pOld == nullptr || pNew == nullptr || pOld == pNew) return;
  if (KcWorkbookInfo* entry = m_pWorkbookManager->FindWorkbookInfo(pOld)) entry->workbook = pNew;
  for (POSITION position = m_pDbmsManager->GetDatabases().GetHeadPosition(); position != nullptr;) {
    KcDbms* database = m_pDbmsManager->GetDatabases().GetNext(position);
    if (database->GetCatalogWorkbookDirect() == pOld) database->ForgetCatalogWorkbook();
  }
  for (POSITION position = m_projects.GetHeadPosition(); position != nullptr;) {
    KcProjectDoc* project = m_projects.GetNext(position);
    for (POSITION at = project->GetQueries()->GetHeadPosition(); at != nullptr;) {
      KcQuery* query = project->GetQueries()->GetNext(at);
      if (query->GetWorkbook() == pOld) query->SetWorkbook(pNew);
    }
  }
}

// Opens the workbook a query refers to and returns it, or null when that fails. Both ways open it
// without moving the focus to the tree and then return the manager's current workbook, so this
// relies on a successful open making the workbook current.
KcWorkbookBase* KcKorbenchApp::OpenWorkbookForQuery(const KcWorkbookQueryInfo& reference, const KcQuery* pQuery) {
  if (reference.IsStoredInDatabase()) {
    KcDbms* database = m_pDbmsManager->FindDbmsByDataSource(reference.GetStorageDataSource(), true);
    if (database == nullptr || !OpenWorkbookFromDatabase(reference.GetWorkbookName(), database, false)) return nullptr;
    return m_pWorkbookManager->GetCurrentWorkbook();
  }
  const CString path = reference.GetWorkbookName();
  struct stat status {};
  // Tested before the open so that a missing file gets its own message, which also names the query
  // when one was passed. An empty path counts as missing.
  if (path.IsEmpty() || ::stat(path, &status) != 0) {
    CString text;
    if (pQuery != nullptr)
      text.FormatMessage(LoadStudioString(IDS_WB_QUERY_WORKBOOK_MISSING), LPCTSTR(path), LPCTSTR(pQuery->GetName()));
    else
      text.FormatMessage(LoadStudioString(IDS_WB_WORKBOOK_FILE_MISSING), LPCTSTR(path));
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  if (!OpenWorkbookFromFile(path, false)) return nullptr;
  return m_pWorkbookManager->GetCurrentWorkbook();
}

// Stops a running load, disconnects the workbook's database, has the projects forget the workbook
// and last removes it from the tree. The projects come before the tree so that their queries are
// released while the workbook is still listed there.
void KcKorbenchApp::CloseWorkbook(KcWorkbookBase* pWorkbook) {
  // The list of closing workbooks guards against re-entry: a second call for the same workbook
  // during the disconnect below ends here.
  if (pWorkbook == nullptr || m_pWorkbookTree == nullptr || m_closingWorkbooks.Find(pWorkbook) != nullptr) return;
  if (KcDbms* pDbms = m_pWorkbookTree->GetWorkbookDatabase(pWorkbook)) {
    // The load is stopped first, while the database still knows the workbook being loaded.
    if (pWorkbook->IsLoading()) pDbms->StopCatalogThread(false);
    if (pDbms->GetCatalogWorkbookDirect() == pWorkbook) pDbms->ForgetCatalogWorkbook();
    // The database's disconnect leaves this workbook's document to its
    // own close (which may be what runs this).
    m_closingWorkbooks.AddTail(pWorkbook);
    DisconnectDbms(pDbms);
    m_closingWorkbooks.Remove(pWorkbook);
  }
  ReleaseQueriesOfWorkbook(pWorkbook);
  m_pWorkbookTree->RemoveWorkbook(pWorkbook);
}

// Goes by way of the document when there is one and leaves the rest to OnCloseDocument; only a
// workbook without a document is handed to CloseWorkbook directly.
void KcKorbenchApp::CloseWorkbookDocument(KcWorkbookBase* pWorkbook) {
  if (pWorkbook == nullptr) return;
  if (KcDbms* pDbms = FindWorkbookDbms(pWorkbook); pDbms != nullptr && pWorkbook->IsLoading())
    pDbms->StopCatalogThread(false);
  if (auto* document = dynamic_cast<KcWorkbookDocument*>(FindWorkbookDocument(pWorkbook))) {
    document->OnCloseDocument();
    return;
  }
  CloseWorkbook(pWorkbook);
}

void KcKorbenchApp::ReleaseQueriesOfWorkbook(KcWorkbookBase* pWorkbook) {
  for (POSITION position = m_projects.GetHeadPosition(); position != nullptr;)
    m_projects.GetNext(position)->ForgetWorkbook(pWorkbook);
}

// Null for a null workbook, for one the manager does not list and for a listed one without a
// database, so callers have to test the result.
KcDbms* KcKorbenchApp::FindWorkbookDbms(const KcWorkbookBase* pWorkbook) const {
  const KcWorkbookInfo* entry = pWorkbook != nullptr ? m_pWorkbookManager->FindWorkbookInfo(pWorkbook) : nullptr;
  return entry != nullptr ? entry->dbms : nullptr;
}

KcDbms* KcKorbenchApp::FindCurrentWorkbookDbms() const { return m_pWorkbookManager->GetCurrentDatabase(); }

KcWorkbookBase* KcKorbenchApp::FindWorkbookByFile(const CString& strPath) const {
  if (strPath.IsEmpty()) return nullptr;
  for (POSITION position = m_pWorkbookManager->GetEntries().GetHeadPosition(); position != nullptr;) {
    KcWorkbookBase* workbook = m_pWorkbookManager->GetEntries().GetNext(position)->workbook;
    // An entry may hold no workbook. The path has to match exactly, while FindWorkbookByName
    // ignores case.
    if (workbook != nullptr && workbook->GetFileName() == strPath) return workbook;
  }
  return nullptr;
}

KcWorkbookBase* KcKorbenchApp::FindWorkbookByName(const CString& strName) const {
  for (POSITION position = m_pWorkbookManager->GetEntries().GetHeadPosition(); position != nullptr;) {
    KcWorkbookBase* workbook = m_pWorkbookManager->GetEntries().GetNext(position)->workbook;
    // "Sales" finds "SALES"; of several matches the first in the manager's order is returned.
    if (workbook != nullptr && workbook->GetDisplayName().CompareNoCase(strName) == 0) return workbook;
  }
  return nullptr;
}

// SaveModified may ask the user about unsaved changes, and FALSE from it means the close is to be
// given up. Without a document there is nothing to ask, and the close may go on.
bool KcKorbenchApp::CanCloseWorkbookDoc(KcWorkbookBase* pWorkbook) {
  CDocument* document = FindWorkbookDocument(pWorkbook);
  return document == nullptr || document->SaveModified() != FALSE;
}

bool KcKorbenchApp::IsWorkbookDocModified(const KcWorkbookBase* pWorkbook) const {
  CDocument* document = FindWorkbookDocument(pWorkbook);
  return document != nullptr && document->IsModified() != FALSE;
}

void KcKorbenchApp::CloseJovWorkbooks() {
  if (m_pWorkbookTree == nullptr) return;
  for (POSITION position = m_pDbmsManager->GetDatabases().GetHeadPosition(); position != nullptr;) {
    KcDbms* database = m_pDbmsManager->GetDatabases().GetNext(position);
    if (KcWorkbookBase* workbook = database->GetCatalogWorkbookDirect())
      m_pWorkbookTree->CloseWorkbookOfDbms(database, workbook, true);
  }
}

// Looks at the tree's workbooks first, then at the open workbook documents. Among the documents a
// database counts only while it is open, and its name is compared without regard to case.
bool KcKorbenchApp::IsDataSourceInUse(const CString& strDataSource) const {
  if (m_pWorkbookTree != nullptr && m_pWorkbookTree->HasWorkbookForDataSource(strDataSource)) return true;
  CDocTemplate* workbookTemplate = FindWorkbookDocTemplate();
  if (workbookTemplate == nullptr) return false;
  for (POSITION position = workbookTemplate->GetFirstDocPosition(); position != nullptr;) {
    auto* document = dynamic_cast<KcWorkbookDocument*>(workbookTemplate->GetNextDoc(position));
    if (document == nullptr) continue;
    // A document can involve two databases, the one its workbook belongs to and the one it is
    // stored in. Either may be null.
    const KcDbms* databases[] = {FindWorkbookDbms(document->GetWorkbook()), document->GetStorageDatabase()};
    for (const KcDbms* database : databases)
      if (database != nullptr && database->IsOpen() && database->GetDataSourceName().CompareNoCase(strDataSource) == 0)
        return true;
  }
  return false;
}
