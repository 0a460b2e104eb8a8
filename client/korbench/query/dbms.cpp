/*
 * Manages the studio's database connections: each KcDbms opens and closes one ODBC or Jov
 * connection through a KcDbMgr, and KcDbmsManager owns the list of them. After a successful open,
 * a background thread may load the catalogue into a workbook, and the questions for tables, types
 * and functions are answered from that workbook, waiting for the load if need be. m_threadLock
 * guards the thread pointer and the dialog that waits for its end. The load must be stopped before
 * the connection manager is deleted, and waits for it are made without that lock, because the
 * ending thread takes it in FinishLoad.
 */
#include "client/korbench/query/dbms.h"

#include <memory>
#include <new>

#include "client/korbench/query/load_catalog_thread.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/terminate_status_dlg.h"
#include "client/korbench/workbook/workbook_options.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/db_mgr.h"
#include "common/dblink/odbc_database.h"
#include "common/dblink/schema_mgr.h"
#include "datapak/query_utilities.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/dialog.h"
#include "platform/kernel/module.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_services.h"
#include "winext/app/wait_cursor.h"
#include "workbook/workbook.h"

namespace {

// The dying connection's database disconnects on the user-interface thread.
void OnDbmsConnectionDeath(void* pData) { PostDbmsDisconnect(static_cast<KcDbms*>(pData)); }

// Checks the type before the cast, since only ODBC and Jov descriptors have a data source name;
// the callers must handle null.
const KcDbConnInfoDataSource* DataSourceInfo(const KcDbConnInfo* pInfo) {
  if (pInfo == nullptr) return nullptr;
  const KeDbConnInfoType eType = pInfo->GetType();
  return eType == DBCONNINFO_ODBC || eType == DBCONNINFO_JOV ? static_cast<const KcDbConnInfoDataSource*>(pInfo)
                                                             : nullptr;
}

CString FormatWithDataSource(UINT nWith, UINT nWithout, const CString& strDataSource) {
  CString strText;
  // The two texts differ in their placeholder: the one for an empty name is used as it stands and
  // never formatted.
  if (strDataSource.IsEmpty())
    strText = LoadStudioString(nWithout);
  else
    strText.Format(LoadStudioString(nWith), LPCTSTR(strDataSource));
  return strText;
}

// Both ODBC and Jov workbooks have data types, functions, aggregates and operators; for tables and
// columns use OdbcWorkbookOf.
KcWorkbookCatalog* CatalogOf(KcWorkbookBase* pWorkbook) {
  if (pWorkbook == nullptr) return nullptr;
  return pWorkbook->GetType() == WORKBOOK_ODBC || pWorkbook->GetType() == WORKBOOK_JOV
             ? static_cast<KcWorkbookCatalog*>(pWorkbook)
             : nullptr;
}

KcWorkbook* OdbcWorkbookOf(KcWorkbookBase* pWorkbook) {
  return pWorkbook != nullptr && pWorkbook->GetType() == WORKBOOK_ODBC ? static_cast<KcWorkbook*>(pWorkbook)
                                                                       : nullptr;
}

}  // namespace

// ----------------------------------------------------------------- life

KcDbms::KcDbms() : m_pDbMgr(new KcDbMgr), m_bDeathCallback(true) {
  // The callback gets this object as its data and only posts the disconnect, so the connection is
  // not torn down inside its own death notice.
  m_pDbMgr->SetConnectionDeathCallback(&OnDbmsConnectionDeath, this);
}

// Keeps a copy of the descriptor, which the destructor or a later open deletes; the caller keeps
// its own. No death callback is registered here.
KcDbms::KcDbms(const KcDbConnInfo* pInfo)
    : m_pConnInfo(pInfo != nullptr ? pInfo->Copy() : nullptr), m_pDbMgr(new KcDbMgr) {}

KcDbms::~KcDbms() {
  // The documents let go first, while this object is still whole.
  if (KcKorbenchApp* pApp = GetStudioApp()) pApp->DetachDbmsFromDocuments(this);
  // Waits for the load thread without asking; it works with this object, so it has to end before
  // the members below are deleted.
  StopForClose(false);
  delete m_pDbMgr;
  for (KcStringDLP* pList :
       {&m_overlapTemplates, &m_tableNames, &m_dataTypes, &m_functionSignatures, &m_booleanSignatures, &m_aggregateNames})
    DeleteStrings(*pList);
  delete m_pConnInfo;
}

// The lists own their strings through plain pointers, so emptying one means deleting each string.
void KcDbms::DeleteStrings(KcStringDLP& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

void KcDbms::ReportOutOfMemory() {
  KcUtils::KorMessageBox(LoadStudioString(IDS_INSUFFICIENT_MEMORY_CLOSE), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

// ----------------------------------------------------- catalogue questions

template <class Fill>
bool KcDbms::FillAnswer(KcStringDLP* pList, Fill fill) {
  KcWorkbookBase* pWorkbook = GetCatalogWorkbook();
  // Without a workbook the answer is an empty success: nothing is added and no error is shown.
  if (pWorkbook == nullptr) return true;
  try {
    fill(pWorkbook, *pList);
  } catch (CMemoryException* pException) {
    // Both kinds of memory failure are handled, the MFC exception, which has to be deleted, and
    // the standard one. Strings added before the failure stay in the list.
    pException->Delete();
    ReportOutOfMemory();
    return false;
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return false;
  }
  return true;
}

template <class Fill>
const KcStringDLP* KcDbms::FillOwnAnswer(KcStringDLP& list, Fill fill) {
  // The returned list belongs to this object. Its strings last until the same question is asked
  // again or SetWorkbook is called, so callers must not keep them longer.
  DeleteStrings(list);
  FillAnswer(&list, fill);
  return &list;
}

namespace {

void FillTableNames(KcWorkbookBase* pWorkbook, KcStringDLP& list) {
  KcWorkbook* pOdbc = OdbcWorkbookOf(pWorkbook);
  // Tables come from ODBC workbooks alone; with a Jov workbook the list stays as it was.
  if (pOdbc == nullptr) return;
  for (POSITION position = pOdbc->GetTableList()->GetHeadPosition(); position != nullptr;) {
    CString strName;
    pOdbc->GetTableList()->GetNext(position)->GetNameWithOwner(strName, false, 1);
    list.AddTail(new CString(strName));
  }
}

void FillDataTypes(KcWorkbookBase* pWorkbook, KcStringDLP& list) {
  KcWorkbookCatalog* pCatalog = CatalogOf(pWorkbook);
  if (pCatalog == nullptr) return;
  for (POSITION position = pCatalog->GetDatatypeList()->GetHeadPosition(); position != nullptr;) {
    CString strName;
    pCatalog->GetDatatypeList()->GetNext(position)->GetDisplayName(strName);
    list.AddTail(new CString(strName));
  }
}

void FillSignatures(KcWorkbookFunctionList* pFunctions, KcStringDLP& list) {
  for (POSITION position = pFunctions->GetHeadPosition(); position != nullptr;) {
    const KcWorkbookFunctionOverloadList* pOverloads = pFunctions->GetNext(position)->GetFunctionOverloadList();
    // Each overload gets an entry of its own: a function with three overloads adds three
    // signatures.
    for (POSITION overload = pOverloads->GetHeadPosition(); overload != nullptr;)
      list.AddTail(new CString(pOverloads->GetNext(overload)->GetText()));
  }
}

template <class List>
void FillDisplayTexts(List* pItems, KcStringDLP& list) {
  for (POSITION position = pItems->GetHeadPosition(); position != nullptr;)
    list.AddTail(new CString(pItems->GetNext(position)->GetDisplayText()));
}

}  // namespace

// The form with a parameter appends to the caller's list, and the caller then owns the strings;
// the form without one refills a member list. The pairs below work the same way.
bool KcDbms::GetTableNames(KcStringDLP* pList) { return FillAnswer(pList, FillTableNames); }

const KcStringDLP* KcDbms::GetTableNames() { return FillOwnAnswer(m_tableNames, FillTableNames); }

bool KcDbms::GetDataTypes(KcStringDLP* pList) { return FillAnswer(pList, FillDataTypes); }

const KcStringDLP* KcDbms::GetDataTypes() { return FillOwnAnswer(m_dataTypes, FillDataTypes); }

namespace {

void FillGeneralSignatures(KcWorkbookBase* pWorkbook, KcStringDLP& list) {
  if (KcWorkbookCatalog* pCatalog = CatalogOf(pWorkbook)) FillSignatures(pCatalog->GetGeneralFunctionList(), list);
}

void FillBooleanSignatures(KcWorkbookBase* pWorkbook, KcStringDLP& list) {
  if (KcWorkbookCatalog* pCatalog = CatalogOf(pWorkbook)) FillSignatures(pCatalog->GetBooleanFunctionList(), list);
}

void FillAggregateNames(KcWorkbookBase* pWorkbook, KcStringDLP& list) {
  if (KcWorkbookCatalog* pCatalog = CatalogOf(pWorkbook)) FillDisplayTexts(pCatalog->GetAggregateList(), list);
}

}  // namespace

bool KcDbms::GetFunctionSignatures(KcStringDLP* pList) { return FillAnswer(pList, FillGeneralSignatures); }

const KcStringDLP* KcDbms::GetFunctionSignatures() { return FillOwnAnswer(m_functionSignatures, FillGeneralSignatures); }

bool KcDbms::GetBooleanFunctionSignatures(KcStringDLP* pList) { return FillAnswer(pList, FillBooleanSignatures); }

const KcStringDLP* KcDbms::GetBooleanFunctionSignatures() {
  return FillOwnAnswer(m_booleanSignatures, FillBooleanSignatures);
}

bool KcDbms::GetAggregateNames(KcStringDLP* pList) { return FillAnswer(pList, FillAggregateNames); }

const KcStringDLP* KcDbms::GetAggregateNames() { return FillOwnAnswer(m_aggregateNames, FillAggregateNames); }

bool KcDbms::GetColumnNames(const CString& strTable, KcStringDLP* pList) {
  // Only an empty table name gives false. A table that is not found leaves the list unchanged and
  // still gives true.
  if (strTable.IsEmpty()) return false;
  FillAnswer(pList, [&strTable](KcWorkbookBase* pWorkbook, KcStringDLP& list) {
    KcWorkbook* pOdbc = OdbcWorkbookOf(pWorkbook);
    if (pOdbc == nullptr) return;
    // The name is looked up in the form the workbook shows, so a caller can pass what the user
    // sees; the columns follow their own alias setting.
    KcWorkbookTable* pTable =
        pOdbc->ShowTableAliases() ? pOdbc->FindTableByDisplayName(strTable) : pOdbc->FindTableByName(strTable);
    if (pTable == nullptr) return;
    for (POSITION position = pTable->GetColumnList()->GetHeadPosition(); position != nullptr;) {
      const KcWorkbookColumn* pColumn = pTable->GetColumnList()->GetNext(position);
      list.AddTail(new CString(pOdbc->ShowColumnAliases() ? pColumn->GetDisplayName() : pColumn->GetName()));
    }
  });
  return true;
}

bool KcDbms::GetColumnNamesEx(const CString& strTable, KcStringDLP*) {
  if (strTable.IsEmpty()) return false;
  WaitForCatalog();
  return false;
}

bool KcDbms::GetTableType(const CString&, CString&) {
  WaitForCatalog();
  return false;
}

bool KcDbms::GetFunctionType(const CString&, CString&) {
  WaitForCatalog();
  return false;
}

// Looks tables up by their real name, even when aliases are shown. On false, strType and pFound
// are left untouched, so the caller should preset pFound.
bool KcDbms::GetColumnDataType(const CString& strTable, const CString& strColumn, CString& strType, bool* pFound) {
  KcWorkbook* pOdbc = OdbcWorkbookOf(GetCatalogWorkbook());
  if (pOdbc == nullptr) return false;
  KcWorkbookTable* pTable = pOdbc->FindTableByName(strTable);
  KcWorkbookColumn* pColumn = pTable != nullptr ? pTable->FindColumn(strColumn) : nullptr;
  if (pColumn == nullptr || pColumn->GetDataType() == nullptr) return false;
  pColumn->GetDataType()->GetDisplayName(strType);
  if (pFound != nullptr) *pFound = true;
  return true;
}

bool KcDbms::GetBooleanOperators(KcStringDLP* pList) {
  // Unlike the other list questions, this one empties the caller's list first, deleting its
  // strings.
  DeleteStrings(*pList);
  return FillAnswer(pList, [](KcWorkbookBase* pWorkbook, KcStringDLP& list) {
    if (KcWorkbookCatalog* pCatalog = CatalogOf(pWorkbook)) FillDisplayTexts(pCatalog->GetOperatorList(), list);
  });
}

void KcDbms::GetDefaultTextDataType(CString& strType) { strType = LoadStudioString(IDS_DEFAULT_TEXT_DATA_TYPE); }

void KcDbms::SetWorkbook(KcWorkbookBase* pWorkbook) {
  KcQueryExprCatalogInfo::SetWorkbook(pWorkbook);
  // The kept answers describe the former workbook. Pointers handed out by the questions without a
  // parameter lose their strings here.
  for (KcStringDLP* pList : {&m_tableNames, &m_dataTypes, &m_functionSignatures, &m_booleanSignatures, &m_aggregateNames})
    DeleteStrings(*pList);
}

// ------------------------------------------------------- open and close

bool KcDbms::Open(KcDbConnOpenOptions* pOptions) {
  // A connect waits in a loop of its own (its progress dialog), where a
  // second open of this database could start: it would replace the
  // descriptor and the connection manager that the first one still uses.
  if (pOptions == nullptr || m_bOpening) return false;
  m_bOpening = true;
  bool bOpened = false;
  if (pOptions->GetType() == DBCONNOPEN_ODBC)
    bOpened = OpenDatabaseODBC(static_cast<KcDbConnOpenOptionsODBC*>(pOptions));
  else if (pOptions->GetType() == DBCONNOPEN_JOV)
    bOpened = OpenDatabaseJov(static_cast<KcDbConnOpenOptionsJov*>(pOptions));
  // Cleared after success and failure alike, or this database could never be opened again.
  m_bOpening = false;
  return bOpened;
}

namespace {

// The steps that the ODBC and the Jov open share, over the options' own
// fields.
template <class Options, class Info>
bool OpenDatabase(KcDbms& dbms, KcDbMgr*& pDbMgr, KcDbConnInfo*& pConnInfo, Options* pOptions, bool bShowErrorBox,
                  bool bRegisterDeath) {
  // A descriptor in the options replaces the database's own, and it does so before the attempt, so
  // it stays in place even if the open fails.
  if (pOptions->connInfo != nullptr) {
    delete pConnInfo;
    pConnInfo = pOptions->connInfo->Copy();
  }
  // The manager is null after a close or a failed open, and the new one needs its death callback
  // again.
  if (pDbMgr == nullptr) {
    pDbMgr = new KcDbMgr;
    if (bRegisterDeath) pDbMgr->SetConnectionDeathCallback(&OnDbmsConnectionDeath, &dbms);
  }
  const KcDbConnInfoDataSource* pOwn = DataSourceInfo(pConnInfo);
  const CString strAsked = pOwn != nullptr ? pOwn->GetDSN() : CString();
  AddOutputMessage(FormatWithDataSource(IDS_DBMS_CONNECTING_TO, IDS_DBMS_CONNECTING, strAsked), OutputInformation);
  // Options without a descriptor open the database's own.
  const bool bLent = pOptions->connInfo == nullptr && pConnInfo != nullptr &&
                     dynamic_cast<Info*>(pConnInfo) != nullptr;
  // Only borrowed for the call. Both ways out set it back to null, so the options never keep a
  // pointer to a descriptor that this database owns and may delete.
  if (bLent) pOptions->connInfo = static_cast<Info*>(pConnInfo);
  bool bOpened = pDbMgr->OpenDB(pOptions, static_cast<int>(GetStudioConnPoolSize()));
  // A silent attempt that fails is repeated once with the login prompt. The flag stays set in the
  // caller's options.
  if (!bOpened && !pOptions->promptForLogin) {
    pOptions->promptForLogin = true;
    bOpened = pDbMgr->OpenDB(pOptions, static_cast<int>(GetStudioConnPoolSize()));
  }
  // Read only after the open, because the connect may have led to another data source than the one
  // asked for.
  const KcDbConnInfoDataSource* pUsed = pOptions->connInfo;
  if (!bOpened) {
    if (bLent) pOptions->connInfo = nullptr;
    delete pDbMgr;
    // With a null manager the next open starts afresh with a new one.
    pDbMgr = nullptr;
    CString strMessage = FormatWithDataSource(IDS_DBMS_CONNECT_FAILED_TO, IDS_DBMS_CONNECT_FAILED, strAsked);
    if (pOptions->errorText != nullptr && !pOptions->errorText->IsEmpty()) {
      // The detail is put after the general message, and the whole goes back to the caller through
      // errorText. Without a detail no box is shown, only the output line.
      strMessage += "\r\n\r\n" + *pOptions->errorText;
      *pOptions->errorText = strMessage;
      if (bShowErrorBox) KcUtils::KorMessageBox(strMessage, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    }
    AddOutputMessage(strMessage, OutputError);
    return false;
  }
  const CString strUsed = pUsed != nullptr ? pUsed->GetDSN() : strAsked;
  // Case does not count: "Sales" asked and "SALES" used is no replacement and gives no warning.
  if (strUsed.CompareNoCase(strAsked) != 0) {
    CString strMessage;
    strMessage.FormatMessage(LoadStudioString(IDS_DATA_SOURCE_REPLACED), LPCTSTR(strAsked), LPCTSTR(strUsed));
    AddOutputMessage(strMessage, OutputWarning);
  }
  if (!bLent && pUsed != nullptr) {
    const auto* pCurrent = dynamic_cast<const Info*>(pConnInfo);
    // The descriptor really used is copied if it differs from the stored one or the stored one is
    // of another kind. A lent descriptor needs no copy, as it is the stored one.
    if (pCurrent == nullptr || !(*static_cast<const Info*>(pUsed) == *pCurrent)) {
      delete pConnInfo;
      pConnInfo = pUsed->Copy();
    }
  }
  if (bLent) pOptions->connInfo = nullptr;
  AddOutputMessage(FormatWithDataSource(IDS_DBMS_CONNECTED_TO, IDS_DBMS_CONNECTED, strUsed), OutputInformation);
  return true;
}

}  // namespace

bool KcDbms::OpenDatabaseODBC(KcDbConnOpenOptionsODBC* pOptions) {
  // Opening an open database succeeds without looking at the options, even if they name another
  // data source.
  if (m_bOpen) return true;
  if (!OpenDatabase<KcDbConnOpenOptionsODBC, KcDbConnInfoODBC>(*this, m_pDbMgr, m_pConnInfo, pOptions,
                                                               pOptions->callerFlag3, m_bDeathCallback))
    return false;
  m_bOpen = true;
  // Reached only on a new connection; callerFlag2 is passed as the mark that skips the catalogue.
  BuildCatalog(pOptions->callerFlag2);
  return true;
}

bool KcDbms::OpenDatabaseJov(KcDbConnOpenOptionsJov* pOptions) {
  if (m_bOpen) return true;
  // The false argument suppresses the error box, so a failed Jov open shows up in the output and
  // in the options' error text.
  if (!OpenDatabase<KcDbConnOpenOptionsJov, KcDbConnInfoJov>(*this, m_pDbMgr, m_pConnInfo, pOptions, false,
                                                             m_bDeathCallback))
    return false;
  m_bOpen = true;
  BuildCatalog(pOptions->callerFlag);
  return true;
}

void KcDbms::BuildCatalog(bool bSkip) {
  KcKorbenchApp* pApp = GetStudioApp();
  if (bSkip || pApp == nullptr) return;
  const KcWorkbooksOptions options;
  // No catalogue is made when the option is off or when the application reports the data source as
  // in use already.
  if (!options.m_bCreateAndLoadCatalog || pApp->IsDataSourceInUse(GetDataSourceName())) return;
  KcWorkbookBase* pWorkbook = pApp->GetWorkbookTree()->ShowConnectionCatalog(this, options.m_bAutoLoadCatalog);
  if (pWorkbook == nullptr) return;
  // Set before the thread starts, so that a question asked during the load finds the workbook and
  // waits for it.
  m_pCatalogWorkbook = pWorkbook;
  StartCatalogThread();
}

int KcDbms::CloseDatabase(bool bPrompt) {
  // Zero means that nothing was closed: either the database was not open, or the user refused to
  // stop the load. One means closed.
  if (m_pDbMgr == nullptr || !m_bOpen) return 0;
  // The load has to end first, because the manager it reads through is deleted just below.
  if (!StopForClose(bPrompt)) return 0;
  m_pDbMgr->CloseDB();
  delete m_pDbMgr;
  m_pDbMgr = nullptr;
  m_bOpen = false;
  // Without this, StartCatalogThread would take the catalogue as loaded after the next open and
  // return at once.
  m_bCatalogLoaded = false;
  CString strMessage;
  strMessage.Format(LoadStudioString(IDS_DBMS_CONNECTION_CLOSED), LPCTSTR(GetExtName()));
  AddOutputMessage(strMessage, OutputInformation);
  return 1;
}

int KcDbms::StopCatalogLoading(bool bPrompt) { return StopForClose(bPrompt) ? 1 : 0; }

bool KcDbms::StopForClose(bool bPrompt) {
  KcLoadCatalogThread* pThread = nullptr;
  {
    CSingleLock lock(&m_threadLock, TRUE);
    pThread = m_pThread;
    // Nothing is loading, so there is nothing to ask or to stop.
    if (pThread == nullptr) return true;
    // Shown under the lock: a load that ends meanwhile waits for the answer.
    if (bPrompt && CDialog(IDD_WORKBOOK_LOAD_REQUEST, GetStudioMainWnd()).DoModal() != IDOK) return false;
    // FinishLoad drops the database's reference when the load ends; this one keeps the thread
    // object valid for the calls below.
    pThread->AddRef();
  }
  KcWaitCursor wait(IDS_APP_BUSY);
  m_bCancelRequested = true;
  pThread->SetStopped();
  pThread->SetEndThread();
  // Waited for outside the lock, since the thread needs m_threadLock in FinishLoad before it can
  // end.
  pThread->WaitUntilEnded();
  pThread->Release();
  return true;
}

// Data source "Sales" with user "ann" gives "Sales (ann)"; without a user it gives "Sales", and
// without a usable descriptor an empty text.
CString KcDbms::GetExtName() const {
  const KcDbConnInfoDataSource* pInfo = DataSourceInfo(m_pConnInfo);
  if (pInfo == nullptr) return CString();
  if (pInfo->GetUserNameW().IsEmpty()) return pInfo->GetDSN();
  CString strName;
  strName.Format("%s (%s)", LPCTSTR(pInfo->GetDSN()), LPCTSTR(pInfo->GetUserNameW()));
  // The text ends with a bracket, a neutral character that right-to-left surroundings would move
  // to the wrong side; the mark holds it in place.
  if (KcUtils::IsAppBiDiEnabled()) strName += KcUtils::GetLeftToRightMarker();
  return strName;
}

CString KcDbms::GetDataSourceName() const {
  const KcDbConnInfoDataSource* pInfo = DataSourceInfo(m_pConnInfo);
  return pInfo != nullptr ? pInfo->GetDSN() : CString();
}

KcDbConn* KcDbms::GetMainConnection() const {
  KcDbConn* pConn = m_pDbMgr != nullptr ? m_pDbMgr->GetMainConnection() : nullptr;
  // The caller receives a reference and must release it, unlike with GetDatabase, which hands out
  // a bare pointer.
  if (pConn != nullptr) pConn->AddRef();
  return pConn;
}

CDatabase* KcDbms::GetDatabase() const {
  KcDbConn* pConn = m_pDbMgr != nullptr ? m_pDbMgr->GetMainConnection() : nullptr;
  // Only an ODBC connection has a CDatabase; a Jov connection or a closed database gives null.
  return pConn != nullptr && pConn->GetType() == DBCONN_ODBC ? static_cast<KcDbConnODBC*>(pConn)->GetDbConn()
                                                             : nullptr;
}

int KcDbms::GetNameRule() const {
  const int nFallback = GetDefaultNameRule(GetDBMSType());
  const CDatabase* pDatabase = IsOpen() ? GetDatabase() : nullptr;
  // The driver's own answer on identifier case comes first; the rule for the type of database
  // fills in when there is no open ODBC connection.
  return pDatabase != nullptr ? KcQueryUtilities::NameRuleOfIdentifierCase(pDatabase->GetIdentifierCase(), nFallback)
                              : nFallback;
}

KeDBMSType KcDbms::GetDBMSType() const {
  // The connection manager's answer has precedence; the stored descriptor serves while there is
  // none, and GENERIC when both are missing.
  if (m_pDbMgr != nullptr) return m_pDbMgr->GetDBMSType();
  return m_pConnInfo != nullptr ? m_pConnInfo->GetDBMSType() : GENERIC;
}

bool KcDbms::SupportsDBList() const { return m_pDbMgr != nullptr && m_pDbMgr->SupportsDBList(); }

// ------------------------------------------------------------ catalogue

KcWorkbookBase* KcDbms::GetCatalogWorkbook() {
  // A workbook set from outside is returned at once. The database's own is returned only after its
  // load has ended, so a catalogue question may block the caller.
  if (GetWorkbook() != nullptr) return GetWorkbook();
  if (m_pCatalogWorkbook == nullptr) return nullptr;
  WaitForCatalog();
  return m_pCatalogWorkbook;
}

void KcDbms::ForgetCatalogWorkbook() {
  // The base class may hold the same workbook; both pointers have to go, or later questions would
  // use a workbook that was given up. SetWorkbook also drops the kept answers.
  if (GetWorkbook() == m_pCatalogWorkbook) SetWorkbook(nullptr);
  m_pCatalogWorkbook = nullptr;
}

bool KcDbms::IsLoadingCatalog() {
  CSingleLock lock(&m_threadLock, TRUE);
  return m_pThread != nullptr;
}

bool KcDbms::StartCatalogThread() {
  // A catalogue that is already loaded counts as success, and no second thread is made.
  if (m_bCatalogLoaded) return true;
  CString strMessage;
  strMessage.Format(LoadStudioString(IDS_LOADING_CATALOGUE), LPCTSTR(GetExtName()));
  AddOutputMessage(strMessage, OutputInformation);
  // An earlier stop's request is not this load's.
  m_bCancelRequested = false;
  auto* pThread = new KcLoadCatalogThread(this);
  {
    CSingleLock lock(&m_threadLock, TRUE);
    m_pThread = pThread;
    // Two references from here on: the one from the construction belongs to the running thread,
    // this one to the database until FinishLoad.
    pThread->AddRef();
  }
  pThread->GetEvent()->SetEvent();
  if (pThread->CreateThread(0, 0, nullptr, INFINITE)) return true;
  {
    CSingleLock lock(&m_threadLock, TRUE);
    // Otherwise IsLoadingCatalog would report a load that never began, and WaitForCatalog would
    // wait for an end that never comes.
    m_pThread = nullptr;
  }
  // Never started: neither the database's reference nor the thread's own
  // is dropped by the thread.
  pThread->Release();
  pThread->Release();
  return false;
}

KcLoadCatalogThread* KcDbms::GetRunningThread() {
  CSingleLock lock(&m_threadLock, TRUE);
  // The test and the AddRef share one lock, so FinishLoad cannot drop the last reference in
  // between. The caller must release what it gets.
  if (m_pThread != nullptr) m_pThread->AddRef();
  return m_pThread;
}

void KcDbms::WaitForCatalog() {
  KcLoadCatalogThread* pThread = GetRunningThread();
  // Returns at once when nothing is loading, whether the catalogue was loaded, failed or was never
  // asked for.
  if (pThread == nullptr) return;
  KcWaitCursor wait(IDS_APP_BUSY);
  pThread->WaitUntilEnded();
  pThread->Release();
}

void KcDbms::StopCatalogThread(bool bShowDialog) {
  if (!IsLoadingCatalog()) return;
  KcLoadCatalogThread* pThread = GetRunningThread();
  // Asked again, as the load may have ended since the check above.
  if (pThread == nullptr) return;
  KcWaitCursor wait(IDS_APP_BUSY);
  // The import stops at its next check, so the dialog waits only that long.
  m_bCancelRequested = true;
  pThread->SetStopped();
  pThread->SetEndThread();
  if (bShowDialog) {
    KcTerminateStatusDlg dialog(GetStudioMainWnd(), this);
    bool bShow = false;
    {
      CSingleLock lock(&m_threadLock, TRUE);
      // The load may have ended by now. Registering the dialog under the lock makes sure that
      // FinishLoad either finds it and closes it, or the dialog is not shown at all.
      bShow = m_pThread != nullptr;
      if (bShow) m_pTerminateDialog = &dialog;
    }
    if (bShow) dialog.DoModal();
    pThread->WaitUntilEnded();
    CSingleLock lock(&m_threadLock, TRUE);
    // The dialog lives on this stack frame, so its address must be gone before the block ends.
    m_pTerminateDialog = nullptr;
  } else {
    pThread->WaitUntilEnded();
  }
  pThread->Release();
}

void KcDbms::OnCatalogLoaded(bool bImported) { FinishLoad(false, bImported); }

void KcDbms::OnCatalogStopped() { FinishLoad(true, false); }

void KcDbms::FinishLoad(bool bStopped, bool bImported) {
  KcTerminateStatusDlg* pDialog = nullptr;
  KcLoadCatalogThread* pThread = nullptr;
  // A load that ran to its end but imported nothing counts as failed, not as loaded.
  const bool bLoaded = !bStopped && bImported;
  {
    CSingleLock lock(&m_threadLock, TRUE);
    pDialog = m_pTerminateDialog;
    pThread = m_pThread;
    // Taking the pointer out under the lock makes a second call harmless: it finds null and
    // returns before releasing or posting anything.
    m_pThread = nullptr;
    if (pThread != nullptr) m_bCatalogLoaded = bLoaded;
  }
  // Called after the lock is released, as StopCatalogThread takes the same lock once its dialog
  // closes.
  if (pDialog != nullptr) pDialog->CloseWhenShown();
  if (pThread == nullptr) return;
  pThread->Release();
  // Stopped on request gives cancelled. Stopped without a request, or ended without an import,
  // gives failed.
  const KeFrameAction eCode = bLoaded                            ? FrameActionCatalogLoaded
                              : bStopped && m_bCancelRequested ? FrameActionCatalogCancelled
                                                                : FrameActionCatalogFailed;
  PostFrameAction(eCode, this);
}

KcStringDLP* KcDbms::GetSpatialOverlapFunctions() {
  WaitForCatalog();
  // Built once and then reused; the caller gets the member list and must not free it.
  if (m_bOverlapListBuilt) return &m_overlapTemplates;
  KcStringDLP types;
  KcStringDLP signatures;
  const bool bRead = GetDataTypes(&types) && GetFunctionSignatures(&signatures);
  bool bBuilt = bRead;
  // The template is offered only if the database has both the box type and an overlap function for
  // two boxes; otherwise the list stays empty, which is still a valid answer.
  if (bRead && types.Contains("sp2box", false) && signatures.Contains("overlap(sp2box,sp2box)", false)) {
    try {
      // With the bounds 1, 2, 3, 4 and a column geom put in, this reads
      // Overlap('(1,2,3,4)'::sp2box, geom::sp2box); the order is left, bottom, right, top.
      m_overlapTemplates.AddTail(new CString("Overlap('(%left%,%bottom%,%right%,%top%)'::sp2box, %col%::sp2box)"));
    } catch (CMemoryException* pException) {
      pException->Delete();
      bBuilt = false;
    }
  }
  DeleteStrings(types);
  DeleteStrings(signatures);
  if (!bBuilt) {
    // Emptied and not marked as built, so the next call tries again from the start.
    DeleteStrings(m_overlapTemplates);
    ReportOutOfMemory();
    return nullptr;
  }
  m_bOverlapListBuilt = true;
  return &m_overlapTemplates;
}

bool KcDbms::EnsureWorkbookTable() {
  if (m_pDbMgr == nullptr) return false;
  KcSchemaMgr schema(m_pDbMgr);
  if (!schema.CanStoreInDbms()) return false;
  CWinApp* pApp = AfxGetApp();
  // The setting counts as 1 when it is absent. Any other value skips the check, and the table is
  // then taken as present.
  const bool bCheckTable = pApp == nullptr || pApp->GetProfileInt("Options", "LoadWorkbookTable", 1) == 1;
  if (!bCheckTable || schema.IsTableInstalled(KORWORKBOOKS2)) return true;
  // The table is created only after the user agrees; a refusal gives false without an error
  // message.
  if (CDialog(IDD_CREATE_WORKBOOK_TABLE, GetStudioMainWnd()).DoModal() != IDOK) return false;
  CString strError;
  if (schema.CreateTable(KORWORKBOOKS2, &strError)) return true;
  AddOutputMessage(strError, OutputError);
  if (!strError.IsEmpty()) KcUtils::KorMessageBox(strError, AfxGetAppName(), MB_OK);
  return false;
}

// ------------------------------------------------------------- manager

KcDbmsManager::~KcDbmsManager() {
  // Closes without prompts, so no load can be kept running by an answer; the objects are deleted
  // after that.
  CloseAll();
  while (!m_databases.IsEmpty()) delete m_databases.RemoveHead();
}

void KcDbmsManager::AddDbms(KcDbms* pDbms) {
  // The manager takes ownership and deletes the object in its destructor, unless RemoveDbms takes
  // it out first.
  if (pDbms != nullptr) m_databases.AddTail(pDbms);
}

KcDbms* KcDbmsManager::OpenDbms(KcDbConnOpenOptions* pOptions) {
  if (pOptions == nullptr) return nullptr;
  // Each kind of options has a descriptor field of its own, so the cast has to follow the type.
  const KcDbConnInfo* pInfo = pOptions->GetType() == DBCONNOPEN_ODBC
                                  ? static_cast<const KcDbConnInfo*>(static_cast<KcDbConnOpenOptionsODBC*>(pOptions)->connInfo)
                                  : static_cast<KcDbConnOpenOptionsJov*>(pOptions)->connInfo;
  if (KcDbms* pFound = pInfo != nullptr ? FindDbmsByConnInfo(pInfo) : nullptr) {
    // A known but closed database is opened again in place. If that fails it stays in the list,
    // unlike a new one below.
    if (!pFound->IsOpen() && !pFound->IsOpening()) return pFound->Open(pOptions) ? pFound : nullptr;
    CString strMessage;
    strMessage.Format(LoadStudioString(IDS_ALREADY_CONNECTED), LPCTSTR(pFound->GetDataSourceName()));
    KcUtils::KorMessageBox(strMessage, AfxGetAppName(), MB_OK | MB_ICONQUESTION);
    // One still connecting is not handed out before its connect ends.
    return pFound->IsOpen() ? pFound : nullptr;
  }
  auto* pDbms = new KcDbms;
  // Listed before it opens: the connect runs a loop of its own, and a second request for the same
  // data source during it has to find this object.
  m_databases.AddTail(pDbms);
  if (pDbms->Open(pOptions)) return pDbms;
  // Taken out before the delete, so the list never holds a dead pointer.
  m_databases.Remove(pDbms);
  delete pDbms;
  return nullptr;
}

KcDbms* KcDbmsManager::FindDbms(const CString& strDataSource, const CString& strUser) const {
  for (POSITION position = m_databases.GetHeadPosition(); position != nullptr;) {
    KcDbms* pDbms = m_databases.GetNext(position);
    const KcDbConnInfoDataSource* pInfo = DataSourceInfo(pDbms->GetConnInfo());
    if (pInfo == nullptr || pInfo->GetDSN().CompareNoCase(strDataSource) != 0) continue;
    // An empty user matches any: the first database in the list with that data source is returned.
    if (strUser.IsEmpty() || pInfo->GetUserNameW().CompareNoCase(strUser) == 0) return pDbms;
  }
  return nullptr;
}

KcDbms* KcDbmsManager::FindDbmsByConnInfo(const KcDbConnInfo* pInfo) const {
  const KcDbConnInfoDataSource* pWanted = DataSourceInfo(pInfo);
  if (pWanted == nullptr) return nullptr;
  for (POSITION position = m_databases.GetHeadPosition(); position != nullptr;) {
    KcDbms* pDbms = m_databases.GetNext(position);
    const KcDbConnInfoDataSource* pHas = DataSourceInfo(pDbms->GetConnInfo());
    // Stricter than FindDbms on the name, as case counts here: "Sales" does not match "SALES". The
    // kind of connection must agree too, but the user is not compared.
    if (pHas != nullptr && pHas->GetType() == pWanted->GetType() && pHas->GetDSN() == pWanted->GetDSN()) return pDbms;
  }
  return nullptr;
}

int KcDbmsManager::CloseDbms(KcDbms* pDbms) {
  if (pDbms == nullptr) return 1;
  const int nClosed = pDbms->CloseDatabase(true);
  // Only a real close removes and deletes the database, and the caller's pointer is dead after a
  // 1. After a 0 it stays listed and usable.
  if (nClosed == 1) {
    m_databases.Remove(pDbms);
    delete pDbms;
  }
  return nClosed;
}

void KcDbmsManager::CloseAll() {
  // The databases stay in the list, closed, and can be opened again through OpenDbms.
  for (POSITION position = m_databases.GetHeadPosition(); position != nullptr;)
    m_databases.GetNext(position)->CloseDatabase(false);
}

int KcDbmsManager::CountOpen() const {
  int nCount = 0;
  for (POSITION position = m_databases.GetHeadPosition(); position != nullptr;)
    if (m_databases.GetNext(position)->IsOpen()) ++nCount;
  return nCount;
}

// Whatever does not count as open is closed here: with five databases listed and two open, the
// answer is three.
int KcDbmsManager::CountClosed() const { return static_cast<int>(m_databases.GetCount()) - CountOpen(); }

KcDbms* KcDbmsManager::FindDbmsByDataSource(const CString& strDataSource, bool bOpenOnly) const {
  for (POSITION position = m_databases.GetHeadPosition(); position != nullptr;) {
    KcDbms* pDbms = m_databases.GetNext(position);
    // With bOpenOnly a closed match is passed over and the search goes on, so a later open one
    // with the same name is still found.
    if (bOpenOnly && !pDbms->IsOpen()) continue;
    const KcDbConnInfoDataSource* pInfo = DataSourceInfo(pDbms->GetConnInfo());
    if (pInfo != nullptr && pInfo->GetDSN().CompareNoCase(strDataSource) == 0) return pDbms;
  }
  return nullptr;
}

KcDbms* KcDbmsManager::GetFirstOpenDbms() const {
  for (POSITION position = m_databases.GetHeadPosition(); position != nullptr;) {
    KcDbms* pDbms = m_databases.GetNext(position);
    if (pDbms->IsOpen()) return pDbms;
  }
  return nullptr;
}

int KcDbmsManager::CountDBListDbms() const {
  int nCount = 0;
  for (POSITION position = m_databases.GetHeadPosition(); position != nullptr;) {
    const KcDbms* pDbms = m_databases.GetNext(position);
    if (pDbms->IsOpen() && pDbms->SupportsDBList()) ++nCount;
  }
  return nCount;
}

int KcDbmsManager::RemoveDbms(KcDbms* pDbms) {
  // Only takes it out of the list. The object is not deleted, so from here on the caller has to do
  // that.
  m_databases.Remove(pDbms);
  return 1;
}

LPCTSTR GetStudioFilePath(LPCTSTR lpszName) {
  // The folder is worked out once; the path is rebuilt on each call. The returned pointer refers
  // to this static text, so copy it before calling again.
  static CString s_strFolder;
  static bool s_bFolderKnown = false;
  static CString s_strPath;
  if (!s_bFolderKnown) {
    char szProgram[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szProgram, MAX_PATH);
    const CString strProgram = szProgram;
    // Either kind of slash may come last, and the larger position wins; -1 means neither occurs.
    const int nSlash = std::max(strProgram.ReverseFind('/'), strProgram.ReverseFind('\\'));
    const int nColon = strProgram.ReverseFind(':');
    if (nSlash >= 0)
      s_strFolder = strProgram.Left(nSlash);
    else if (nColon >= 0)
      s_strFolder = strProgram.Left(nColon + 1);
    // Set even if no folder was found; the folder then stays empty, and "a.txt" gives "/a.txt".
    s_bFolderKnown = true;
  }
  const CString strName = lpszName != nullptr ? lpszName : "";
  // For a program in C:\App, "a.txt" gives C:\App/a.txt and "\a.txt" gives C:\App\a.txt, so there
  // is no double separator. A null name gives the folder with a slash at its end.
  s_strPath = !strName.IsEmpty() && (strName[0] == '/' || strName[0] == '\\') ? s_strFolder + strName
                                                                              : s_strFolder + "/" + strName;
  return s_strPath;
}
