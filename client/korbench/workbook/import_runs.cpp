// What the import wizard does behind its pages: logging the workbook on,
// driving the workbook library's ODBC importer or the host's importer,
// merging what they return into the workbook, and the progress dialog on a
// thread of its own.
#include <mutex>

#include "client/korbench/project/import_status_dialog.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/import_wizard.h"
#include "client/korbench/workbook/jov_workbook_import.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/db_conn_jov.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/jov_database.h"
#include "common/dblink/odbc_database.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/debug_output.h"
#include "odbcscan/odbc_workbook_import.h"
#include "platform/afx/win_thread.h"
#include "platform/kernel/busy_register.h"
#include "platform/kernel/sync.h"
#include "platform/odbc/odbc_calls.h"
#include "workbook/workbook.h"
#include "workbook/workbook_datatype.h"
#include "workbook/workbook_jov.h"

// ------------------------------------------------------- progress thread

// The thread of the progress dialog: its own message loop, the dialog as
// its main window. The studio's script runner counts it busy while it runs.
class KcImportUIThread : public CWinThread {
  DECLARE_DYNCREATE(KcImportUIThread)
 public:
  KcImportUIThread() : m_dialog(nullptr) {}
  BOOL InitInstance() override {
    korvane::EnterBusy("import progress");
    if (!m_dialog.Create()) return FALSE;
    m_pMainWnd = &m_dialog;
    m_dialog.ShowWindow(SW_SHOW);
    return TRUE;
  }
  int ExitInstance() override {
    m_pMainWnd = nullptr;
    if (m_dialog.GetSafeHwnd() != nullptr) m_dialog.DestroyWindow();
    const int nCode = CWinThread::ExitInstance();
    korvane::LeaveBusy("import progress");
    return nCode;
  }
  KcImportStatusDialog m_dialog;
};
IMPLEMENT_DYNCREATE(KcImportUIThread, CWinThread)

namespace {

// The process-wide progress state; one lock guards it.
struct KsProgressState {
  std::mutex lock;
  KcImportUIThread* thread = nullptr;
  HWND dialog = nullptr;
  bool notificationsOn = true;
  bool hidden = false;
};
KsProgressState& Progress() {
  static KsProgressState state;
  return state;
}

HWND ProgressWindow(bool* pNotify = nullptr) {
  std::lock_guard<std::mutex> guard(Progress().lock);
  if (pNotify != nullptr) *pNotify = Progress().notificationsOn;
  return Progress().thread != nullptr ? Progress().dialog : nullptr;
}

// The importers' progress call-back: each notification goes to the dialog
// synchronously, in the dialog's own record form.
void ImportNotifyCallback(enumImpNotify code, void* pData) {
  bool bNotify = false;
  HWND hDialog = ProgressWindow(&bNotify);
  if (hDialog == nullptr || !bNotify || !::IsWindow(hDialog)) return;
  if (!::IsWindowVisible(hDialog)) KcImportWizard::ReshowImportProgress();
  KsImportStep step{};
  KsImportItem item{};
  std::string texts[3];
  LPARAM lParam = 0;
  switch (code) {
    case IMPNOTIFY_PHASE_START:
    case IMPNOTIFY_PROGRESS_START:
      if (const auto* pStart = static_cast<const KcImpProgStartInfo*>(pData)) {
        step.kind = pStart->GetPhase();
        step.count = static_cast<int32_t>(pStart->GetCount());
        lParam = reinterpret_cast<LPARAM>(&step);
      }
      break;
    case IMPNOTIFY_ITEM:
    case IMPNOTIFY_PROCEDURE:
    case IMPNOTIFY_BOOLEAN_FUNCTION:
    case IMPNOTIFY_GENERAL_FUNCTION:
      if (const auto* pItem = static_cast<const KcImpItemInfo*>(pData)) {
        texts[0] = pItem->GetText1().GetString();
        texts[1] = pItem->GetText2().GetString();
        texts[2] = pItem->GetText3().GetString();
        item = {texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), static_cast<uint8_t>(pItem->GetStep() != 0)};
        lParam = reinterpret_cast<LPARAM>(&item);
      }
      break;
    default:
      break;
  }
  ::SendMessage(hDialog, KcImportStatusDialog::kProgressMessage, static_cast<WPARAM>(code), lParam);
}

long ImportFunctionFlags(const KcWorkbookImportTypes* pTypes, bool bJov) {
  long lItems = 0;
  if (pTypes->GetOperators()) lItems |= IMP_OPERATORS;
  if (pTypes->GetBooleanFunctions()) lItems |= IMP_BOOLEAN_FUNCTIONS;
  if (pTypes->GetGeneralFunctions()) lItems |= IMP_GENERAL_FUNCTIONS;
  if (pTypes->GetAggregates()) lItems |= IMP_AGGREGATES;
  if (bJov && pTypes->GetQueries()) lItems |= IMP_QUERY_NAMES;
  return lItems;
}

template <class List>
void DeleteEntries(List* pList) {
  while (!pList->IsEmpty()) delete pList->RemoveHead();
}

}  // namespace

void KcImportWizard::ShowImportProgress() {
  KsProgressState& state = Progress();
  bool bStart = false;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    bStart = state.thread == nullptr;
  }
  if (bStart) {
    HANDLE hRunning = ::CreateEventA(nullptr, FALSE, FALSE, "TK_IMPORTDLG_RUNNING");
    auto* pThread = static_cast<KcImportUIThread*>(AfxBeginThread(RUNTIME_CLASS(KcImportUIThread)));
    if (pThread == nullptr) {
      ::CloseHandle(hRunning);
      return;
    }
    ::WaitForSingleObject(hRunning, INFINITE);
    ::CloseHandle(hRunning);
    std::lock_guard<std::mutex> guard(state.lock);
    state.thread = pThread;
    state.dialog = pThread->m_dialog.GetSafeHwnd();
    state.hidden = false;
    if (!state.notificationsOn) ::ShowWindow(state.dialog, SW_HIDE);
  } else {
    bool bHidden = false;
    {
      std::lock_guard<std::mutex> guard(state.lock);
      bHidden = state.hidden;
    }
    if (bHidden) ReshowImportProgress();
  }
  std::lock_guard<std::mutex> guard(state.lock);
  if (state.thread != nullptr) state.thread->m_dialog.SetImporter(GetImporter());
}

void KcImportWizard::HideImportProgress() {
  std::lock_guard<std::mutex> guard(Progress().lock);
  if (Progress().thread == nullptr) return;
  ::ShowWindow(Progress().dialog, SW_HIDE);
  Progress().hidden = true;
}

void KcImportWizard::ReshowImportProgress() {
  std::lock_guard<std::mutex> guard(Progress().lock);
  if (Progress().thread == nullptr || !Progress().notificationsOn) return;
  ::ShowWindow(Progress().dialog, SW_SHOW);
  Progress().hidden = false;
}

void KcImportWizard::EndImportProgress() {
  std::lock_guard<std::mutex> guard(Progress().lock);
  if (Progress().thread == nullptr) return;
  // Hidden at once; the thread ends itself on the end message.
  ::ShowWindow(Progress().dialog, SW_HIDE);
  Progress().thread->m_dialog.SetImporter(nullptr);
  ::PostMessage(Progress().dialog, KcImportStatusDialog::kEndMessage, 0, 0);
  Progress().thread = nullptr;
  Progress().dialog = nullptr;
}

void KcImportWizard::SuspendImportNotifications() {
  std::lock_guard<std::mutex> guard(Progress().lock);
  Progress().notificationsOn = false;
}

void KcImportWizard::ResumeImportNotifications() {
  std::lock_guard<std::mutex> guard(Progress().lock);
  Progress().notificationsOn = true;
}

bool KcImportWizard::IsImportProgressRunning() {
  std::lock_guard<std::mutex> guard(Progress().lock);
  return Progress().thread != nullptr;
}

bool KcImportWizard::IsImportProgressShown() {
  std::lock_guard<std::mutex> guard(Progress().lock);
  return Progress().thread != nullptr && ::IsWindowVisible(Progress().dialog);
}

// ------------------------------------------------------------ logging on

KcODBCWorkbookImport* KcImportWizard::OdbcImporter() {
  if (m_pOdbcImport == nullptr && m_pWorkbook->GetType() == WORKBOOK_ODBC)
    m_pOdbcImport = std::make_unique<KcODBCWorkbookImport>(&ImportNotifyCallback, static_cast<KcWorkbook*>(m_pWorkbook));
  return m_pOdbcImport.get();
}

KcJovWorkbookImport* KcImportWizard::JovImporter() {
  if (m_pJovImport == nullptr && IsJov())
    m_pJovImport = std::make_unique<KcJovWorkbookImport>(&ImportNotifyCallback, static_cast<KcWorkbookJov*>(m_pWorkbook));
  return m_pJovImport.get();
}

KcWorkbookImport* KcImportWizard::Importer() {
  if (IsJov()) return JovImporter();
  return OdbcImporter();
}

KcWorkbookImport* KcImportWizard::GetImporter() const {
  if (IsJov()) return m_pJovImport.get();
  return m_pOdbcImport.get();
}

namespace {

// The Jov database of an open database's main connection, or null.
KcJovDatabase* JovDatabaseOf(const KcDbms* pDbms) {
  if (pDbms == nullptr || !pDbms->IsOpen()) return nullptr;
  KcDbConn* pConn = pDbms->GetMainConnection();
  if (pConn == nullptr) return nullptr;
  KcJovDatabase* pDatabase = pConn->GetType() == DBCONN_JOV ? static_cast<KcDbConnJov*>(pConn)->GetDbConn() : nullptr;
  pConn->Release();
  return pDatabase;
}

bool IsJovDbms(const KcDbms* pDbms) {
  return pDbms != nullptr && pDbms->GetConnInfo() != nullptr && pDbms->GetConnInfo()->GetType() == DBCONNINFO_JOV;
}

}  // namespace

KcJovDatabase* KcImportWizard::GetJovDatabase() const { return IsJov() ? JovDatabaseOf(m_pOpenDbms) : nullptr; }

void KcImportWizard::TakeDatabase(CDatabase* pDatabase) {
  KcWorkbookDatabase* pWorkbookDb = m_pWorkbook->GetDatabase();
  // The connection handle is the open database's; the environment stays
  // the workbook database's own, which frees it with itself.
  pWorkbookDb->SetConnectInfo(pDatabase->GetConnect());
  pWorkbookDb->SetHDBC(pDatabase->m_hdbc);
  pWorkbookDb->SetLoggedOn(true);
  if (KcODBCWorkbookImport* pImport = OdbcImporter()) {
    pImport->SetCDatabase(pDatabase);
    pImport->SyncLogin(korvane::odbc::SharedEnvironment(), pDatabase->m_hdbc);
  }
  CString strDatabase, strUser, strServer, strDsn, strPassword;
  RecoverLoginParameters(pDatabase->m_hdbc, pDatabase->GetConnect(), strDatabase, strUser, strServer, strDsn,
                         strPassword);
  // The login stays in the workbook's database object and in memory; the
  // workbook file never carries the password.
  m_pWorkbook->SetDataSource(strDsn);
  m_pWorkbook->SetUser(strUser);
  m_pWorkbook->SetPassword(strPassword);
  m_pWorkbook->SetDefaultDB(strDatabase);
}

bool KcImportWizard::TakeJovDatabase(KcDbms* pDbms) {
  KcJovDatabase* pDatabase = JovDatabaseOf(pDbms);
  KcJovWorkbookImport* pImport = JovImporter();
  if (pDatabase == nullptr || pImport == nullptr) return false;
  pImport->SetCDatabase(pDatabase);
  m_pWorkbook->GetDatabase()->SetLoggedOn(true);
  // The login comes from the connection's catalogue workbook when it has
  // one, else from its descriptor; it stays in memory only.
  const auto* pCatalog = dynamic_cast<const KcWorkbookJov*>(pDbms->GetWorkbook());
  const auto* pInfo = static_cast<const KcDbConnInfoJov*>(pDbms->GetConnInfo());
  if (pCatalog != nullptr && pCatalog != m_pWorkbook) {
    pImport->SyncLogin(const_cast<KcWorkbookJov*>(pCatalog)->GetDatabase());
    m_pWorkbook->SetDataSource(pCatalog->GetDataSource());
    m_pWorkbook->SetUser(pCatalog->GetUser().IsEmpty() ? pInfo->GetUserNameW() : pCatalog->GetUser());
    m_pWorkbook->SetPassword(pCatalog->GetPassword().IsEmpty() ? pInfo->GetPassword() : pCatalog->GetPassword());
    m_pWorkbook->SetDefaultDB(pCatalog->GetDefaultDB());
  } else {
    pImport->SyncLogin(m_pWorkbook->GetDatabase());
    m_pWorkbook->SetUser(pInfo->GetUserNameW());
    m_pWorkbook->SetPassword(pInfo->GetPassword());
  }
  if (m_pWorkbook->GetDataSource().IsEmpty()) m_pWorkbook->SetDataSource(pDbms->GetDataSourceName());
  static_cast<KcWorkbookJov*>(m_pWorkbook)->SetConnInfo(const_cast<KcDbConnInfoJov*>(pInfo), false);
  return true;
}

bool KcImportWizard::UseOpenDbms(KcDbms* pDbms) {
  if (m_ppDbms != nullptr) *m_ppDbms = pDbms;
  if (pDbms == nullptr || IsJov() != IsJovDbms(pDbms)) return false;
  if (IsJov()) {
    if (!TakeJovDatabase(pDbms)) return false;
  } else {
    CDatabase* pDatabase = pDbms->GetDatabase();
    if (pDatabase == nullptr || pDatabase->m_hdbc == nullptr) return false;
    TakeDatabase(pDatabase);
  }
  m_pWorkbook->SetDataSource(pDbms->GetDataSourceName());
  m_bConnected = true;
  m_pOpenDbms = pDbms;
  return true;
}

void KcImportWizard::AttachOpenDbms() {
  KcKorbenchApp* pApp = GetStudioApp();
  if (pApp == nullptr || pApp->GetDbmsManager() == nullptr) return;
  KcDbmsManager* pManager = pApp->GetDbmsManager();
  const CString strSource = m_pWorkbook->GetDataSource();
  const CString strUser = m_pWorkbook->GetType() == WORKBOOK_ODBC ? static_cast<KcWorkbook*>(m_pWorkbook)->GetUser()
                                                                 : static_cast<KcWorkbookJov*>(m_pWorkbook)->GetUser();
  KcDbms* pDbms = strUser.IsEmpty() ? nullptr : pManager->FindDbms(strSource, strUser);
  if (pDbms == nullptr) pDbms = pManager->FindDbms(strSource);
  // The found database must be open and of the workbook's kind.
  if (pDbms == nullptr || !pDbms->IsOpen() || IsJov() != IsJovDbms(pDbms)) {
    m_bConnected = false;
    return;
  }
  if (IsJov()) {
    if (!TakeJovDatabase(pDbms)) {
      m_bConnected = false;
      return;
    }
  } else {
    if (pDbms->GetDatabase() == nullptr) {
      m_bConnected = false;
      return;
    }
    TakeDatabase(pDbms->GetDatabase());
  }
  m_bConnected = true;
  m_pOpenDbms = pDbms;
  if (m_ppDbms != nullptr) *m_ppDbms = pDbms;
}

void KcImportWizard::Connect() {
  CString strName;
  if (m_bOdbcKind && m_pDataSourcePage != nullptr)
    strName = m_pDataSourcePage->GetSelectedDataSource();
  else if (m_pJovDataSourcePage == nullptr || m_bOdbcKind)
    strName = m_pWorkbook->GetDataSource();
  else
    strName = m_pJovDataSourcePage->GetSelectedDataSource();
  if (!strName.IsEmpty() && m_pWorkbook->GetDataSource().IsEmpty()) m_pWorkbook->SetDataSource(strName);
  AttachOpenDbms();
  if (m_bConnected) return;
  m_pOdbcImport.reset();
  m_pJovImport.reset();
  OpenDataSource(strName);
}

bool KcImportWizard::OpenDataSource(const CString& strName) {
  KcKorbenchApp* pApp = GetStudioApp();
  if (pApp == nullptr || strName.IsEmpty()) return false;
  CString strError;
  KcDbms* pDbms = nullptr;
  if (IsJov()) {
    KcDbConnInfoJov info(strName, strName, "", "", "");
    // The pool's connections log in with the login the open settles.
    info.SetConnectionString("DSN=" + strName);
    KcDbConnOpenOptionsJov options(&info);
    options.dataSourceName = strName;
    options.callerFlag = true;  // no catalogue workbook for this open
    options.errorText = &strError;
    // A host that takes the empty login connects without a prompt.
    options.tryStoredLogin = true;
    options.promptForLogin = true;
    if (GetSafeHwnd() != nullptr) options.parentWindow = GetSafeHwnd();
    pDbms = pApp->OpenDbms(&options);
  } else {
    KcDbConnInfoODBC info(strName, strName, "", "", "");
    KcDbConnOpenOptionsODBC options(&info);
    options.dataSourceName = strName;
    options.selectDataSource = false;
    options.useDataSourceList = false;
    options.callerFlag2 = true;  // no catalogue workbook for this open
    options.errorText = &strError;
    options.useOwnLoginDialog = pApp->GetUseODBCLoginDialog();
    options.fullLoginPrompting = pApp->GetFullLoginPrompting();
    options.promptForLogin = options.useOwnLoginDialog || options.fullLoginPrompting;
    if (GetSafeHwnd() != nullptr) options.parentWindow = GetSafeHwnd();
    pDbms = pApp->OpenDbms(&options);
  }
  if (pDbms == nullptr) return false;
  if (m_ppDbms != nullptr) *m_ppDbms = pDbms;
  if (IsJov()) {
    if (!TakeJovDatabase(pDbms)) return false;
  } else {
    CDatabase* pDatabase = pDbms->GetDatabase();
    if (pDatabase == nullptr) return false;
    TakeDatabase(pDatabase);
  }
  m_bLoggedOn = true;
  m_bConnected = true;
  m_pOpenDbms = pDbms;
  return true;
}

// --------------------------------------------------------------- imports

void KcImportWizard::FinishImporterRun(unsigned short) {
  KcWorkbookImport* pImport = GetImporter();
  if (pImport == nullptr) return;
  if (m_pWorkbook->GetType() == WORKBOOK_ODBC) {
    auto* pWorkbook = static_cast<KcWorkbook*>(m_pWorkbook);
    pWorkbook->SetDBMSType(m_pOdbcImport->GetDBMSTypeInUse());
    if (!m_pOdbcImport->GetDBMSName().IsEmpty()) pWorkbook->SetDBMSName(m_pOdbcImport->GetDBMSName());
  }
  pImport->unCancelImport();
  pImport->unStopImport();
}

bool KcImportWizard::ReadJovCatalogue(KcJovDatabase* pDatabase, DWORD& dwShowCurrentOwners, CString& strPattern,
                                      CStringArray& astrQueryNames, CStringArray& astrQueryTexts,
                                      CStringArray& astrTableNames) {
  CWinApp* pApp = AfxGetApp();
  dwShowCurrentOwners =
      pApp != nullptr ? static_cast<DWORD>(pApp->GetProfileInt("JovOptions", "ShowCurrentOwnersQueriesOnly", 0)) : 0;
  strPattern = dwShowCurrentOwners != 0 ? pDatabase->GetConnOwnerName() : CString("%");
  if (ImportTypes()->GetQueries() && pDatabase->GetJovQueryNames(strPattern, astrQueryNames))
    for (INT_PTR n = 0; n < astrQueryNames.GetSize(); ++n) astrQueryTexts.Add(pDatabase->GetJovQueryText(astrQueryNames[n]));
  return pDatabase->GetJovTableNames(strPattern, astrTableNames);
}

bool KcImportWizard::ImportJovTableNames() {
  KcJovWorkbookImport* pImport = JovImporter();
  KcJovDatabase* pDatabase = GetJovDatabase();
  if (pImport == nullptr || pDatabase == nullptr) return false;
  const KcWorkbookImportTypes* pTypes = ImportTypes();
  // The host's tables are made in a list of the wizard's own and turned
  // into available-table records; the workbook's own tables stay.
  KcWorkbookTableList scratch;
  pImport->Reset();
  pImport->SetTableNamesList(&m_availableTables);
  pImport->SetOwnerForImport(pTypes->GetOwner());
  pImport->SetQueriesList(static_cast<KcWorkbookJov*>(m_pWorkbook)->GetQueriesList());
  pImport->SetTablesList(&scratch);
  long lItems = 0;
  if (pTypes->GetTables()) lItems |= IMP_TABLES;
  if (pTypes->GetViews()) lItems |= IMP_VIEWS;
  if (pTypes->GetSynonyms()) lItems |= IMP_SYNONYMS;
  if (pTypes->GetQueries()) lItems |= IMP_QUERY_NAMES;
  pImport->SetImportItems(lItems);
  pImport->IncludeSystemObjects(pTypes->GetIncludeSystem());
  DWORD dwShowCurrentOwners = 0;
  CString strPattern;
  CStringArray astrQueryNames, astrQueryTexts, astrTableNames;
  if (!ReadJovCatalogue(pDatabase, dwShowCurrentOwners, strPattern, astrQueryNames, astrQueryTexts, astrTableNames)) {
    FinishImporterRun(0);
    return false;
  }
  OutputDebugString("Calling ImportJovItems from ImportTVSNames()\r\n");
  unsigned short nStatus = 0;
  if (pImport->ImportJovItems(nStatus, dwShowCurrentOwners, astrQueryNames, astrQueryTexts, astrTableNames, strPattern,
                              static_cast<KcWorkbookJov*>(m_pWorkbook)) &&
      nStatus != KcJovWorkbookImport::kResultStopped)
    pImport->ImportJovTableColumns(nStatus, pDatabase, astrTableNames);
  for (POSITION position = scratch.GetHeadPosition(); position != nullptr;) {
    auto* pInfo = new KcTableInfo;
    pInfo->FillFromTable(scratch.GetNext(position));
    // The table goes with the scratch list.
    pInfo->SetTable(nullptr);
    m_availableTables.AddTail(pInfo);
  }
  DeleteEntries(&scratch);
  pImport->SetTablesList(nullptr);
  FinishImporterRun(nStatus);
  if (nStatus == KcJovWorkbookImport::kResultCancelled) {
    DeleteAvailableTables();
    return false;
  }
  return true;
}

bool KcImportWizard::ImportTVSNames() {
  if (IsJov()) return ImportJovTableNames();
  KcODBCWorkbookImport* pImport = OdbcImporter();
  if (pImport == nullptr) return false;
  const KcWorkbookImportTypes* pTypes = ImportTypes();
  pImport->Reset();
  pImport->SetTableNamesList(&m_availableTables);
  pImport->SetOwnerForImport(pTypes->GetOwner());
  long lItems = 0;
  if (pTypes->GetTables()) lItems |= IMP_TABLE_NAMES;
  if (pTypes->GetViews()) lItems |= IMP_VIEW_NAMES;
  if (pTypes->GetSynonyms()) lItems |= IMP_SYNONYM_NAMES;
  pImport->SetImportItems(lItems);
  pImport->IncludeSystemObjects(pTypes->GetIncludeSystem());
  unsigned short nStatus = 0;
  pImport->ImportItems(nStatus);
  FinishImporterRun(nStatus);
  if (nStatus == KcODBCWorkbookImport::kResultCancelled) {
    DeleteAvailableTables();
    return false;
  }
  return true;
}

bool KcImportWizard::ImportJovChosenTables(const CStringList& names, KcWorkbookTableList& tables,
                                           unsigned short& nStatus) {
  KcJovWorkbookImport* pImport = JovImporter();
  KcJovDatabase* pDatabase = GetJovDatabase();
  if (pImport == nullptr || pDatabase == nullptr) return false;
  DWORD dwShowCurrentOwners = 0;
  CString strPattern;
  CStringArray astrQueryNames, astrQueryTexts, astrHostNames;
  if (!ReadJovCatalogue(pDatabase, dwShowCurrentOwners, strPattern, astrQueryNames, astrQueryTexts, astrHostNames))
    return false;
  // A chosen name is taken in the host's own text when the host still
  // lists that table.
  CStringArray astrKept;
  for (INT_PTR n = 0; n < astrHostNames.GetSize(); ++n) {
    CString strHostOwner, strHostTable;
    KcJovWorkbookImport::SplitTableName(astrHostNames[n], strHostOwner, strHostTable);
    for (POSITION position = names.GetHeadPosition(); position != nullptr;) {
      CString strOwner, strTable;
      KcJovWorkbookImport::SplitTableName(names.GetNext(position), strOwner, strTable);
      if (strOwner.CompareNoCase(strHostOwner) == 0 && strTable.CompareNoCase(strHostTable) == 0) {
        astrKept.Add(astrHostNames[n]);
        break;
      }
    }
  }
  pImport->SetTablesList(&tables);
  if (pImport->ImportJovItems(nStatus, dwShowCurrentOwners, astrQueryNames, astrQueryTexts, astrKept, strPattern,
                              static_cast<KcWorkbookJov*>(m_pWorkbook)) &&
      nStatus != KcJovWorkbookImport::kResultStopped)
    pImport->ImportJovTableColumns(nStatus, pDatabase, astrKept);
  return true;
}

namespace {

// Moves the imported tables and data types into the workbook: a table of
// the same name with owner goes first.
void MergeImportedTables(KcWorkbookCatalog* pWorkbook, KcWorkbookTableList& tables, KcWorkbookDatatypeList& types) {
  KcWorkbookDatatypeList* pTypes = pWorkbook->GetDatatypeList();
  DeleteEntries(pTypes);
  while (!types.IsEmpty()) pTypes->AddTail(types.RemoveHead());
  for (POSITION position = tables.GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pTable = tables.GetNext(position);
    CString strName;
    pTable->GetNameWithOwner(strName, false, 0);
    if (KcWorkbookTable* pOld = pWorkbook->FindTableByName(strName)) pWorkbook->DeleteTable(pOld);
  }
  while (!tables.IsEmpty()) {
    KcWorkbookTable* pTable = tables.RemoveHead();
    pTable->SetDatatypeList(pTypes);
    pWorkbook->GetTableList()->AddTail(pTable);
  }
  pWorkbook->SetupColumnDataTypes();
  ExpandColumns(pWorkbook->GetTableList(), pTypes);
}

}  // namespace

bool KcImportWizard::ImportChosenItems(const CStringList& names, const KcTableInfoList& synonyms) {
  KcWorkbookImport* pImport = Importer();
  const KcWorkbookImportTypes* pTypes = ImportTypes();
  KcWorkbookTableList tables;
  KcWorkbookDatatypeList types;
  pImport->SetTablesList(&tables);
  for (POSITION position = names.GetHeadPosition(); position != nullptr;) {
    CString strOwner, strTable;
    SplitOwnerAndTable(names.GetNext(position), strOwner, strTable);
    pImport->AddTableToImport(strOwner, strTable);
  }
  for (POSITION position = synonyms.GetHeadPosition(); position != nullptr;)
    pImport->AddSynonymToImport(*synonyms.GetNext(position));
  pImport->SetOwnerForImport(pTypes->GetOwner());
  long lItems = IMP_DATATYPES;
  if (!names.IsEmpty()) lItems |= IMP_TABLES | IMP_VIEWS;
  if (!synonyms.IsEmpty()) lItems |= IMP_SYNONYMS;
  pImport->SetImportItems(lItems);
  pImport->SetDataTypesList(&types);
  pImport->IncludePrimaryKeys(pTypes->GetKeys());
  pImport->IncludeForeignKeys(pTypes->GetKeys());
  pImport->IncludeSystemObjects(pTypes->GetIncludeSystem());
  unsigned short nStatus = 0;
  bool bRead = true;
  if (IsJov())
    bRead = ImportJovChosenTables(names, tables, nStatus);
  else
    pImport->ImportItems(nStatus);
  FinishImporterRun(nStatus);
  pImport->SetTablesList(nullptr);
  pImport->SetDataTypesList(nullptr);
  if (!bRead || nStatus == KcODBCWorkbookImport::kResultCancelled) {
    if (nStatus == KcODBCWorkbookImport::kResultCancelled) m_bImportCancelled = true;
    DeleteEntries(&tables);
    DeleteEntries(&types);
    return false;
  }
  MergeImportedTables(m_pWorkbook, tables, types);
  if (!m_bFunctionsImported) {
    ImportFunctions();
    m_bFunctionsImported = true;
  }
  return true;
}

bool KcImportWizard::ImportSelectedItems() {
  KcWorkbookImport* pImport = Importer();
  if (pImport == nullptr) return false;
  pImport->Reset();
  CStringList names;
  KcTableInfoList synonyms;
  if (m_pTablePage != nullptr) {
    m_pTablePage->GetSelectedNames(names);
    m_pTablePage->GetSelectedSynonyms(synonyms);
  }
  if (names.IsEmpty() && synonyms.IsEmpty()) return true;
  ShowImportProgress();
  const bool bResult = ImportChosenItems(names, synonyms);
  EndImportProgress();
  DeleteEntries(&synonyms);
  return bResult;
}

bool KcImportWizard::ImportTVSAll() {
  OutputDebugString("Entered ImportTVSAll()\r\n");
  ImportTVSNames();
  KcWorkbookImport* pImport = Importer();
  if (pImport == nullptr) return false;
  pImport->Reset();
  CStringList names;
  KcTableInfoList synonyms;
  for (POSITION position = m_availableTables.GetHeadPosition(); position != nullptr;) {
    KcTableInfo* pInfo = m_availableTables.GetNext(position);
    if (pInfo->GetType() == TT_TABLE || pInfo->GetType() == TT_VIEW)
      names.AddTail(pInfo->GetOwner().IsEmpty() ? pInfo->GetName() : pInfo->GetOwner() + "." + pInfo->GetName());
    else if (pInfo->GetType() == TT_SYNONYM)
      synonyms.AddTail(pInfo->Clone());
  }
  if (!IsJov() && ImportTypes()->GetProcedures()) {
    DeleteAvailableProcedures();
    if (ImportProcedures()) {
      KcWorkbookProcedureList* pProcedures = m_pWorkbook->GetProcedureList();
      DeleteEntries(pProcedures);
      while (!m_availableProcedures.IsEmpty()) pProcedures->AddTail(m_availableProcedures.RemoveHead());
    }
  }
  if (names.IsEmpty() && synonyms.IsEmpty()) return true;
  pImport->Reset();
  const bool bResult = ImportChosenItems(names, synonyms);
  EndImportProgress();
  DeleteEntries(&synonyms);
  return bResult;
}

bool KcImportWizard::ImportProcedures() {
  KcWorkbookImport* pImport = Importer();
  if (pImport == nullptr) return false;
  ShowImportProgress();
  DeleteAvailableProcedures();
  const KcWorkbookImportTypes* pTypes = ImportTypes();
  pImport->Reset();
  pImport->SetProceduresList(&m_availableProcedures);
  pImport->SetOwnerForImport(pTypes->GetOwner());
  pImport->IncludeSystemObjects(pTypes->GetIncludeSystem());
  pImport->SetImportItems(IMP_PROCEDURES);
  unsigned short nStatus = 0;
  pImport->ImportItems(nStatus);
  FinishImporterRun(nStatus);
  if (nStatus == KcODBCWorkbookImport::kResultCancelled) {
    EndImportProgress();
    return false;
  }
  if (!m_bFunctionsImported) {
    ImportFunctions();
    m_bFunctionsImported = true;
  }
  EndImportProgress();
  return true;
}

bool KcImportWizard::ImportFunctions() {
  KcWorkbookImport* pImport = Importer();
  if (pImport == nullptr) return false;
  // A host importer keeps its request between the steps of one run.
  if (!IsJov()) pImport->Reset();
  const KcWorkbookImportTypes* pTypes = ImportTypes();
  const long lItems = ImportFunctionFlags(pTypes, IsJov());
  if (lItems == 0) return true;
  pImport->IncludeSystemObjects(pTypes->GetIncludeSystem());
  ShowImportProgress();
  KcWorkbookOperatorList operators;
  KcWorkbookAggregateList aggregates;
  KcWorkbookFunctionList booleans;
  KcWorkbookFunctionList generals;
  pImport->SetOperatorsList(&operators);
  pImport->SetAggregatesList(&aggregates);
  pImport->SetBooleanFunctionsList(&booleans);
  pImport->SetGeneralFunctionsList(&generals);
  pImport->SetOwnerForImport(pTypes->GetOwner());
  pImport->SetImportItems(lItems);
  unsigned short nStatus = 0;
  pImport->ImportItems(nStatus);
  FinishImporterRun(nStatus);
  if (nStatus == KcODBCWorkbookImport::kResultCancelled) {
    DeleteEntries(&operators);
    DeleteEntries(&aggregates);
    DeleteEntries(&booleans);
    DeleteEntries(&generals);
    HideImportProgress();
    return false;
  }
  auto replace = [](auto* pTarget, auto& source) {
    DeleteEntries(pTarget);
    while (!source.IsEmpty()) pTarget->AddTail(source.RemoveHead());
  };
  replace(m_pWorkbook->GetOperatorList(), operators);
  replace(m_pWorkbook->GetAggregateList(), aggregates);
  replace(m_pWorkbook->GetBooleanFunctionList(), booleans);
  replace(m_pWorkbook->GetGeneralFunctionList(), generals);
  HideImportProgress();
  m_bFunctionsImported = true;
  return true;
}

void KcImportWizard::Cancel() {
  if (m_bCancelled) return;
  m_bCancelled = true;
  ClearButtons();
  if (m_pTablePage != nullptr) m_pTablePage->FreeItemRecords();
  if (m_pProcedurePage != nullptr) m_pProcedurePage->FreeItemRecords();
  if (m_bLoggedOn && m_bConnected && m_pOpenDbms != nullptr) {
    // The database the wizard opened goes with it (closed without asking
    // and forgotten by the studio), so a later open starts afresh.
    m_pWorkbook->GetDatabase()->SetHDBC(nullptr);
    if (m_pOdbcImport != nullptr) m_pOdbcImport->UnSyncLogin();
    if (m_pJovImport != nullptr) {
      m_pJovImport->UnSyncLogin();
      m_pJovImport->SetCDatabase(nullptr);
    }
    KcKorbenchApp* pApp = GetStudioApp();
    if (pApp != nullptr && pApp->GetDbmsManager()->Contains(m_pOpenDbms)) {
      m_pOpenDbms->CloseDatabase(false);
      pApp->DetachDbmsFromDocuments(m_pOpenDbms);
      pApp->GetDbmsManager()->RemoveDbms(m_pOpenDbms);
      delete m_pOpenDbms;
    }
    if (m_ppDbms != nullptr) *m_ppDbms = nullptr;
    m_pOpenDbms = nullptr;
    m_bConnected = false;
  }
  HideImportProgress();
  EndImportProgress();
}
