// The studio's remembered connection and its connect and disconnect
// commands (KcKorbenchApp).
#include "client/korbench/query/db_request_mgr.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/query/query_groups.h"
#include "client/korbench/shell/connection_dialogs.h"
#include "client/korbench/shell/query_group_dialogs.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_profile.h"
#include "client/korbench/worldtree/world_tree.h"
#include "client/korbench/shell/output_sink.h"
#include "client/korbench/workbook/workbook_options.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/data_source_admin.h"
#include "common/dblink/data_source_selection_dlg.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/dblink.h"
#include "common/dblink/ds_info.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {

constexpr LPCTSTR kConnectionInfo = "ConnectionInfo";

}  // namespace

// The percent sign is escaped first; in the other order the percent of a fresh "%5C" would be
// escaped again. The name a\b% becomes a\b%25 and then a%5Cb%25, so the backslash no longer splits
// the section path, and a name that really contains "%5C" still gets a section of its own.
CString KcKorbenchApp::DsnUserSection(const CString& dataSource) {
  CString escaped = dataSource;
  escaped.Replace("%", "%25");
  escaped.Replace("\\", "%5C");
  return CString(kConnectionInfo) + "\\" + escaped;
}

// Searches an upper-case copy but cuts from the original, so the key matches in any case and the
// name keeps its spelling. In "Driver=x;dsn=Sales;UID=u" the key is at 9, the value runs from 13
// to the semicolon at 18, and "Sales" comes back. Without a semicolon the rest of the text is
// taken; without the key the result is empty.
CString KcKorbenchApp::DataSourceOfConnectionString(const CString& text) {
  CString upper = text;
  upper.MakeUpper();
  const int key = upper.Find("DSN=");
  if (key < 0) return CString();
  const int start = key + 4;
  const int end = text.Find(';', start);
  return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

// The members serve as their own defaults, so an entry missing from the profile leaves them as
// they were.
void KcKorbenchApp::RestoreConnectionInfo() {
  m_strCurrentUser = GetProfileString(kConnectionInfo, "UserName", m_strCurrentUser);
  m_strCurrentDataSource = GetProfileString(kConnectionInfo, "DSN", m_strCurrentDataSource);
}

void KcKorbenchApp::SaveConnectionInfo() {
  WriteProfileString(kConnectionInfo, "UserName", m_strCurrentUser);
  WriteProfileString(kConnectionInfo, "DSN", m_strCurrentDataSource);
  // The user is also kept per data source; ConnectDataSource reads it back when the user switches
  // to another one.
  if (!m_strCurrentDataSource.IsEmpty()) SetDsnUserName(m_strCurrentDataSource, m_strCurrentUser);
}

CString KcKorbenchApp::GetDsnUserName(const CString& dataSource) {
  return GetProfileString(DsnUserSection(dataSource), "UserName", "");
}

void KcKorbenchApp::SetDsnUserName(const CString& dataSource, const CString& user) {
  WriteProfileString(DsnUserSection(dataSource), "UserName", user);
}

// The data source named in the connection string goes before the descriptor's own DSN. A data
// source with no remembered user gives an empty name, and that replaces whatever the descriptor
// held.
void KcKorbenchApp::RestoreJovUserName(KcDbConnInfoDataSource* pInfo) {
  if (pInfo == nullptr || pInfo->GetType() != DBCONNINFO_JOV) return;
  CString dataSource = DataSourceOfConnectionString(pInfo->GetConnectionString());
  if (dataSource.IsEmpty()) dataSource = pInfo->GetDSN();
  pInfo->SetUserName(GetDsnUserName(dataSource));
}

bool KcKorbenchApp::ChooseDataSource(CString& dataSource, bool repository) {
  bool prompt = GetProfileInt("Options", "LoginPromptOnStartup", 1) == 1;
  KcDsInfo* chosen = nullptr;
  // The dialog runs with the resources of the dblink library. The previous instance is put back
  // straight after DoModal, before either return.
  const HINSTANCE previous = KcDblink::SetupResourceInstance();
  KcDataSourceSelectionDlg dialog(GetStudioMainWnd(), &chosen, dataSource, &prompt, true, repository);
  const INT_PTR result = dialog.DoModal();
  KcDblink::RestoreResourceInstance(previous);
  // The startup choice is stored even when the dialog is cancelled.
  WriteProfileInt("Options", "LoginPromptOnStartup", prompt ? 1 : 0);
  // The dialog's result belongs to this function and is deleted on both paths. The caller's data
  // source changes only after OK with a choice.
  if (result != IDOK || chosen == nullptr) {
    delete chosen;
    return false;
  }
  dataSource = chosen->GetName();
  delete chosen;
  return true;
}

// An empty argument stands for the current data source. With noChoice neither the selection dialog
// nor the question about an open connection appears. False means a cancelled choice, a refused
// question, no data source name or a failed open.
bool KcKorbenchApp::ConnectDataSource(const CString& dataSource, bool noChoice, bool repository) {
  const CString previous = m_strCurrentDataSource;
  CString chosen = dataSource.IsEmpty() ? previous : dataSource;
  if (!noChoice) {
    if (!ChooseDataSource(chosen, repository)) return false;
    // A data source the user picks again is asked about; without the
    // choice the database manager reports an open one (22002).
    if (m_pDbmsManager->FindDbmsByDataSource(chosen, true) != nullptr) {
      CString question;
      question.FormatMessage(LoadStudioString(IDS_CONNECTION_OPEN_ALREADY), LPCTSTR(chosen));
      if (KcUtils::KorMessageBox(question, AfxGetAppName(), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    }
  }
  if (chosen.IsEmpty()) return false;
  // Another data source opens with the user last used with it; the same
  // one with the current user.
  const CString user = chosen.CompareNoCase(previous) != 0 ? GetDsnUserName(chosen) : m_strCurrentUser;
  // The options hold the addresses of info and error, so both have to outlive the OpenConnection
  // call below.
  KcDbConnInfoODBC info(chosen, chosen, user, "", "");
  CString error;
  KcDbConnOpenOptionsODBC options(&info);
  options.selectDataSource = false;
  options.useOwnLoginDialog = GetUseODBCLoginDialog();
  options.fullLoginPrompting = GetFullLoginPrompting();
  options.promptForLogin = options.useOwnLoginDialog || options.fullLoginPrompting;
  options.repositoryDataSourcesOnly = repository;
  options.errorText = &error;
  options.dataSourceName = chosen;
  options.userName = user;
  if (CWnd* main = GetStudioMainWnd()) options.parentWindow = main->GetSafeHwnd();
  return OpenConnection(&options) != nullptr;
}

KcDbms* KcKorbenchApp::OpenConnection(KcDbConnOpenOptions* pOptions) {
  // Keeps m_bConnecting set while OpenDbms runs and clears it on each way out, including the early
  // return after a failure.
  struct Connecting {
    bool& flag;
    explicit Connecting(bool& connecting) : flag(connecting) { flag = true; }
    ~Connecting() { flag = false; }
  } connecting{m_bConnecting};
  KcDbms* database = OpenDbms(pOptions);
  if (database == nullptr) return nullptr;
  // Stores the user and data source the members hold after OpenDbms; they are not set here. A
  // failed open gets no further than the line above, so the profile and the current database stay
  // unchanged by this method.
  SaveConnectionInfo();
  m_pCurrentDbms = database;
  return database;
}

KcDbms* KcKorbenchApp::ConnectAndReturnDbms() {
  // Cleared first, so a cancelled connect cannot return the database of an earlier one.
  m_pLastOpenedDbms = nullptr;
  OnConnect();
  // The database the connect opened, while it is still held and open.
  KcDbms* opened = m_pLastOpenedDbms;
  // Contains has to come before IsOpen: it only looks the pointer up, while IsOpen would use an
  // object the manager may have let go.
  return opened != nullptr && m_pDbmsManager->Contains(opened) && opened->IsOpen() ? opened : nullptr;
}

KcDbms* KcKorbenchApp::ConnectWithWorkbookOptions() {
  // A repository database opens without building a catalogue workbook.
  KcWorkbooksOptions options;
  // The option is switched off in the stored settings for the length of the connect, then switched
  // back on before the result is looked at, so a failed connect restores it too. If it was off
  // already, nothing is saved.
  const bool createCatalog = options.m_bCreateAndLoadCatalog;
  if (createCatalog) {
    options.m_bCreateAndLoadCatalog = false;
    options.Save();
  }
  const int before = m_pDbmsManager->GetDatabases().GetCount();
  const bool opened = ConnectDataSource(CString(), false, true);
  if (createCatalog) {
    options.m_bCreateAndLoadCatalog = true;
    options.Save();
  }
  if (!opened) return nullptr;
  // The database just opened: the newest one of the manager, else the one
  // of the current data source.
  const TPtrList<KcDbms>& databases = m_pDbmsManager->GetDatabases();
  // With 2 databases before and 3 now, the tail is the new one. If the count is still 2, no
  // database was added, and the lookup by data source finds the one in use.
  if (databases.GetCount() > before) return databases.GetTail();
  return m_pDbmsManager->FindDbmsByDataSource(m_strCurrentDataSource, true);
}

// Returns how many connections it opened. A null document stands for the active one. Connections
// no query uses, those without a data source and those already open are passed over, and one that
// fails does not stop the others.
int KcKorbenchApp::ConnectWorldDatabases(KcProjectDoc* pDocument) {
  if (pDocument == nullptr) pDocument = dynamic_cast<KcProjectDoc*>(GetActiveDocument());
  if (pDocument == nullptr) return 0;
  int opened = 0;
  KcDbConnInfoDLP* connections = pDocument->GetConnections();
  for (POSITION position = connections->GetHeadPosition(); position != nullptr;) {
    KcDbConnInfo* info = connections->GetNext(position);
    if (info == nullptr || !pDocument->IsConnectionUsed(info->GetName())) continue;
    // This check is what allows the cast to KcDbConnInfoDataSource below.
    if (info->GetType() != DBCONNINFO_ODBC && info->GetType() != DBCONNINFO_JOV) continue;
    const auto* source = static_cast<const KcDbConnInfoDataSource*>(info);
    if (source->GetDSN().IsEmpty() || m_pDbmsManager->FindDbmsByDataSource(source->GetDSN(), true) != nullptr)
      continue;
    // Also keeps the cast to KcDbConnInfoODBC at the end of the loop valid, since only ODBC
    // descriptors get past this point.
    if (info->GetType() == DBCONNINFO_JOV) continue;  // no host product here
    // Only a data source missing under both values of the flag is reported, and only while the
    // main frame has a window.
    if (!DoesDataSourceExist(source->GetDSN(), false) && !DoesDataSourceExist(source->GetDSN(), true)) {
      KcMainFrame* frame = GetStudioMainFrame();
      if (frame != nullptr && frame->GetSafeHwnd() != nullptr) {
        CString message;
        message.FormatMessage(LoadStudioString(IDS_DATA_SOURCE_NOT_ON_COMPUTER), LPCTSTR(source->GetDSN()));
        AddOutputMessage(message, OutputError);
      }
      continue;
    }
    if (OpenDataSourceOf(*static_cast<const KcDbConnInfoODBC*>(source)) != nullptr) ++opened;
  }
  return opened;
}

KcDbms* KcKorbenchApp::OpenDataSourceOf(const KcDbConnInfoODBC& descriptor) {
  // A closed database of that data source opens again; else a new one
  // opens on a copy (the manager keeps its own; the caller's stays).
  CString error;
  KcDbConnInfoODBC copy(descriptor);
  KcDbConnOpenOptionsODBC options(&copy);
  options.selectDataSource = false;
  options.promptForLogin = false;
  options.useOwnLoginDialog = false;
  options.canCancelConnect = false;
  options.errorText = &error;
  if (CWnd* main = GetStudioMainWnd()) options.parentWindow = main->GetSafeHwnd();
  // With false the search also returns closed databases, hence the IsOpen test that follows. If
  // reopening the closed one fails, the result is null and no second database is tried.
  KcDbms* closed = m_pDbmsManager->FindDbmsByDataSource(descriptor.GetDSN(), false);
  if (closed != nullptr && !closed->IsOpen()) return closed->Open(&options) ? closed : nullptr;
  return OpenDbms(&options);
}

// Returns 2 when the sheet is cancelled and 1 after OK, even if the connection then failed, so the
// value does not tell whether a database is open. The world's queries are bound again only after a
// successful open.
int KcKorbenchApp::ShowConnectDialog() {
  KcDataSourcesPropertySheet sheet(IDS_DATA_SOURCES_TITLE, m_strCurrentDataSource, GetStudioMainWnd());
  if (sheet.DoModal() != IDOK) return 2;
  if (sheet.GetKind() == 0 && ConnectDataSource(sheet.GetDataSource(), true)) RebindAllWorldQueries();
  if (sheet.GetKind() == 1 && !sheet.GetDataSource().IsEmpty()) {
    // A host data source: the empty login first, then the login dialog;
    // the pool's connections log in with the login that opened it.
    const CString chosen = sheet.GetDataSource();
    KcDbConnInfoJov info(chosen, chosen, "", "", "");
    // The form DataSourceOfConnectionString reads: RestoreJovUserName gets the data source back
    // from this text to look up its user.
    info.SetConnectionString("DSN=" + chosen);
    KcDbConnOpenOptionsJov options(&info);
    CString error;
    options.tryStoredLogin = true;
    options.promptForLogin = true;
    options.errorText = &error;
    options.dataSourceName = chosen;
    if (CWnd* main = GetStudioMainWnd()) options.parentWindow = main->GetSafeHwnd();
    if (OpenConnection(&options) != nullptr) RebindAllWorldQueries();
  }
  return 1;
}

void KcKorbenchApp::OnConnect() {
  // Paints what is pending in the main window before the modal sheet takes over.
  if (CWnd* main = GetStudioMainWnd()) main->UpdateWindow();
  ShowConnectDialog();
}

void KcKorbenchApp::ReleaseDataRequests() {
  // Requests are cancelled before the caches go, so that none is left waiting on a released cache.
  m_pDbRequestMgr->CancelAll();
  m_pDbRequestMgr->ReleaseDataCaches(nullptr);
}

// A null or unlisted database is ignored altogether. For a listed one the requests and caches are
// released even if the user refuses the disconnect.
void KcKorbenchApp::DisconnectDbmsAndRelease(KcDbms* pDbms) {
  if (pDbms == nullptr || !m_pDbmsManager->Contains(pDbms)) return;
  DisconnectAsking(pDbms);
  ReleaseDataRequests();
}

// The first call, with true, is the one that can be refused; the second disconnects. True means
// the first step passed, so a caller that must know whether the database is gone asks the manager,
// as OnDisconnect does.
bool KcKorbenchApp::DisconnectAsking(KcDbms* pDbms) {
  // The document of its catalogue workbook closes with the rest of what
  // the database held; a refused save keeps the database open.
  if (!DisconnectDbms(pDbms, true)) return false;
  DisconnectDbms(pDbms);
  return true;
}

void KcKorbenchApp::OnDisconnect() {
  const int open = m_pDbmsManager->CountOpen();
  if (open == 0) return;
  if (open == 1) {
    DisconnectAsking(m_pDbmsManager->GetFirstOpenDbms());
  } else {
    // The chosen databases are a list of their own: closing removes
    // databases from the manager.
    TPtrList<KcDbms> chosen;
    KcConnectionSelectionDlg dialog(GetStudioMainWnd(), m_pDbmsManager->GetDatabases(), &chosen, false,
                                    KcConnectionSelectionDlg::Disconnect, true);
    if (dialog.DoModal() == IDOK) {
      for (POSITION position = chosen.GetHeadPosition(); position != nullptr;) {
        KcDbms* database = chosen.GetNext(position);
        // Closing one database may have taken a later choice out of the manager, so each pointer
        // is looked up before it is used.
        if (!m_pDbmsManager->Contains(database)) continue;
        // A refusal, or a database the manager still holds afterwards, ends the loop and leaves
        // the remaining choices connected.
        if (!DisconnectAsking(database) || m_pDbmsManager->Contains(database)) break;
      }
    }
  }
  // Also after a cancelled choice: the pending requests end.
  ReleaseDataRequests();
}

void KcKorbenchApp::OnUpdateDisconnect(CCmdUI* pCmdUI) {
  const int open = m_pDbmsManager->CountOpen();
  pCmdUI->Enable(open > 0);
  // The two texts follow the two paths of OnDisconnect: one open database is disconnected
  // directly, several bring up the selection dialog. With none open the text stays as it is.
  if (open > 0) pCmdUI->SetText(LoadStudioString(open == 1 ? IDS_DISCONNECT_ONE : IDS_DISCONNECT_SEVERAL));
}

void KcKorbenchApp::EditQueryGroups() {
  auto* document = dynamic_cast<KcProjectDoc*>(GetActiveDocument());
  if (document == nullptr) return;
  KcQueryGroupList groups;
  // The dialog works on this separate list. Only OK carries it back to the document, and its
  // groups are deleted on both paths.
  BuildQueryGroups(document, groups);
  KcEditQueryGroups dialog(GetStudioMainWnd(), document, &groups);
  if (dialog.DoModal() == IDOK) ApplyQueryGroups(groups);
  DeleteQueryGroups(groups);
}

void KcKorbenchApp::OnUpdateEditQueryGroups(CCmdUI* pCmdUI) {
  auto* document = dynamic_cast<KcProjectDoc*>(GetActiveDocument());
  pCmdUI->Enable(document != nullptr && !document->GetQueries()->IsEmpty());
}

// Leaves the name in m_connectionToEdit for the plain command to pick up.
void KcKorbenchApp::EditConnectionsOf(const CString& connection) {
  m_connectionToEdit = connection;
  EditConnections();
}

void KcKorbenchApp::EditConnections() {
  const CString proposed = m_connectionToEdit;
  // Emptied before the dialog opens, so the proposed name serves one call and the next plain
  // command starts without it.
  m_connectionToEdit.Empty();
  EditConnectionsOf(dynamic_cast<KcProjectDoc*>(GetActiveDocument()), proposed);
}

bool KcKorbenchApp::EditConnectionsOf(KcProjectDoc* document, const CString& proposed) {
  if (document == nullptr) return false;
  // 2. The dialog edits a copy; each copied connection's name and data
  // source as the edit began.
  KcDbConnInfoDLP* copy = document->GetConnections()->Clone();
  // Taken over the copy, not the document's list: each entry's connection pointer shows the edited
  // state later, while its name keeps the old one.
  KcSaveConnInfoList saved(*copy);
  CStringList oldSources;
  for (POSITION position = saved.GetHeadPosition(); position != nullptr;) {
    const KcDbConnInfo* info = saved.GetNext(position)->connection;
    const bool source = info->GetType() == DBCONNINFO_ODBC || info->GetType() == DBCONNINFO_JOV;
    // Other connection types add an empty string, so this list has one entry per saved connection
    // and can be walked in step with it.
    oldSources.AddTail(source ? static_cast<const KcDbConnInfoDataSource*>(info)->GetDSN() : CString());
  }
  KcEditConnections dialog(GetStudioMainWnd(), copy, document, proposed);
  if (dialog.DoModal() != IDOK) {
    // The copy still belongs to this function here: the connections are deleted first, then the
    // list itself.
    copy->DeleteAll();
    delete copy;
    return false;
  }
  // 4. The world takes the copy; the world tree hears of it first.
  ReplaceWorldConnections(document, copy);
  KcQueryDLP* queries = document->GetQueries();
  bool linksRemovedShown = false;
  POSITION oldSource = oldSources.GetHeadPosition();
  for (POSITION position = saved.GetHeadPosition(); position != nullptr;) {
    const KcSaveConnInfo* entry = saved.GetNext(position);
    // Advanced before the first continue below; otherwise the two lists would drift apart after a
    // connection of another type.
    const CString& previousSource = oldSources.GetNext(oldSource);
    const KcDbConnInfo* info = entry->connection;
    // Renamed: the queries follow.
    if (entry->name != info->GetName())
      for (POSITION at = queries->GetHeadPosition(); at != nullptr;) {
        KcQuery* query = queries->GetNext(at);
        if (query != nullptr && query->GetConnectionName().CompareNoCase(entry->name) == 0)
          query->SetConnectionName(info->GetName());
      }
    if (info->GetType() != DBCONNINFO_ODBC && info->GetType() != DBCONNINFO_JOV) continue;
    const CString& newSource = static_cast<const KcDbConnInfoDataSource*>(info)->GetDSN();
    // This comparison minds case while the workbook's ignores it: a change from "sales" to "Sales"
    // binds the queries again but keeps their workbook links.
    if (newSource == previousSource) continue;
    // Another data source: the queries let go of their database and a
    // workbook of another data source, and bind again.
    for (POSITION at = queries->GetHeadPosition(); at != nullptr;) {
      KcQuery* query = queries->GetNext(at);
      // The rename pass above has already run, so a connection that changed both name and data
      // source is found under its new name.
      if (query == nullptr || query->GetConnectionName().CompareNoCase(info->GetName()) != 0) continue;
      const CString& workbookSource = query->GetWorkbookInfo().GetDataSource();
      if (!workbookSource.IsEmpty() && workbookSource.CompareNoCase(newSource) != 0) {
        if (!linksRemovedShown)
          KcUtils::KorMessageBox(LoadStudioString(IDS_WORKBOOK_LINKS_REMOVED), AfxGetAppName(), MB_OK | MB_ICONINFORMATION);
        // One message covers the whole edit, however many queries lose their workbook.
        linksRemovedShown = true;
        query->ResetWorkbookInfo();
      }
      query->ForgetDbms();
      query->SetWorkbook(nullptr);
      if (auto* component = dynamic_cast<CDocument*>(query->GetComponentDoc())) component->SetModifiedFlag();
    }
  }
  // Runs once after all connections are done, and before the recompile, so that it works on
  // queries bound to their new databases. OK marks the document modified even if nothing was
  // changed.
  document->RebindQueries();
  document->DiscardWorldApp();
  document->SetModifiedFlag();
  if (document->IsAutoCompile()) document->Recompile(true);
  return true;
}

// False without a document; otherwise the first connection in use settles it. It decides whether
// the edit command is enabled.
bool KcKorbenchApp::HasUsedConnection(KcProjectDoc* document) {
  if (document == nullptr) return false;
  for (POSITION position = document->GetConnections()->GetHeadPosition(); position != nullptr;) {
    const KcDbConnInfo* info = document->GetConnections()->GetNext(position);
    if (info != nullptr && document->IsConnectionUsed(info->GetName())) return true;
  }
  return false;
}

void KcKorbenchApp::OnUpdateEditConnections(CCmdUI* pCmdUI) {
  pCmdUI->Enable(HasUsedConnection(dynamic_cast<KcProjectDoc*>(GetActiveDocument())));
}
