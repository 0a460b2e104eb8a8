// The studio's remembered connection and its connect and disconnect
// commands (KcKorbenchApp).
#include "client/korbench/query/db_request_mgr.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/connection_dialogs.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/db_conn_open_options.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {

constexpr LPCTSTR kConnectionInfo = "ConnectionInfo";

}  // namespace

CString KcKorbenchApp::DsnUserSection(const CString& dataSource) {
  CString escaped = dataSource;
  escaped.Replace("%", "%25");
  escaped.Replace("\\", "%5C");
  return CString(kConnectionInfo) + "\\" + escaped;
}

CString KcKorbenchApp::DataSourceOfConnectionString(const CString& text) {
  CString upper = text;
  upper.MakeUpper();
  const int key = upper.Find("DSN=");
  if (key < 0) return CString();
  const int start = key + 4;
  const int end = text.Find(';', start);
  return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

void KcKorbenchApp::RestoreConnectionInfo() {
  m_strCurrentUser = GetProfileString(kConnectionInfo, "UserName", m_strCurrentUser);
  m_strCurrentDataSource = GetProfileString(kConnectionInfo, "DSN", m_strCurrentDataSource);
}

void KcKorbenchApp::SaveConnectionInfo() {
  WriteProfileString(kConnectionInfo, "UserName", m_strCurrentUser);
  WriteProfileString(kConnectionInfo, "DSN", m_strCurrentDataSource);
  if (!m_strCurrentDataSource.IsEmpty()) SetDsnUserName(m_strCurrentDataSource, m_strCurrentUser);
}

CString KcKorbenchApp::GetDsnUserName(const CString& dataSource) {
  return GetProfileString(DsnUserSection(dataSource), "UserName", "");
}

void KcKorbenchApp::SetDsnUserName(const CString& dataSource, const CString& user) {
  WriteProfileString(DsnUserSection(dataSource), "UserName", user);
}

bool KcKorbenchApp::ConnectDataSource(const CString& dataSource, bool) {
  const CString previous = m_strCurrentDataSource;
  const CString chosen = dataSource.IsEmpty() ? previous : dataSource;
  if (chosen.IsEmpty()) return false;
  if (m_pDbmsManager->FindDbmsByDataSource(chosen, true) != nullptr) {
    CString question;
    question.FormatMessage(LoadStudioString(IDS_CONNECTION_OPEN_ALREADY), LPCTSTR(chosen));
    if (KcUtils::KorMessageBox(question, AfxGetAppName(), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  }
  // Another data source opens with the user last used with it; the same
  // one with the current user.
  const CString user = chosen.CompareNoCase(previous) != 0 ? GetDsnUserName(chosen) : m_strCurrentUser;
  KcDbConnInfoODBC info(chosen, chosen, user, "", "");
  CString error;
  KcDbConnOpenOptionsODBC options(&info);
  options.selectDataSource = false;
  options.useOwnLoginDialog = GetUseODBCLoginDialog();
  options.fullLoginPrompting = GetFullLoginPrompting();
  options.promptForLogin = options.useOwnLoginDialog || options.fullLoginPrompting;
  options.errorText = &error;
  options.dataSourceName = chosen;
  options.userName = user;
  if (CWnd* main = GetStudioMainWnd()) options.parentWindow = main->GetSafeHwnd();
  KcDbms* database = OpenDbms(&options);
  if (database == nullptr) return false;
  SaveConnectionInfo();
  return true;
}

int KcKorbenchApp::ShowConnectDialog() {
  KcDataSourcesPropertySheet sheet(IDS_DATA_SOURCES_TITLE, m_strCurrentDataSource, GetStudioMainWnd());
  if (sheet.DoModal() != IDOK) return 2;
  if (sheet.GetKind() == 0 && ConnectDataSource(sheet.GetDataSource(), true)) RebindAllWorldQueries();
  return 1;
}

void KcKorbenchApp::OnConnect() {
  if (CWnd* main = GetStudioMainWnd()) main->UpdateWindow();
  ShowConnectDialog();
}

void KcKorbenchApp::OnDisconnect() {
  const int open = m_pDbmsManager->CountOpen();
  if (open == 0) return;
  if (open == 1) {
    DisconnectDbms(m_pDbmsManager->GetFirstOpenDbms());
  } else {
    KcConnectionSelectionDlg dialog(m_pDbmsManager->GetDatabases(), GetStudioMainWnd());
    if (dialog.DoModal() != IDOK) return;
    // The dialog's list is copied: closing removes databases from the manager.
    TPtrList<KcDbms> chosen;
    for (POSITION position = dialog.GetSelected().GetHeadPosition(); position != nullptr;)
      chosen.AddTail(dialog.GetSelected().GetNext(position));
    for (POSITION position = chosen.GetHeadPosition(); position != nullptr;) {
      KcDbms* database = chosen.GetNext(position);
      if (!m_pDbmsManager->Contains(database)) continue;
      DisconnectDbms(database);
      if (m_pDbmsManager->Contains(database)) break;
    }
  }
  m_pDbRequestMgr->CancelAll();
  m_pDbRequestMgr->ReleaseDataCaches(nullptr);
}

void KcKorbenchApp::OnUpdateDisconnect(CCmdUI* pCmdUI) {
  const int open = m_pDbmsManager->CountOpen();
  pCmdUI->Enable(open > 0);
  if (open > 0) pCmdUI->SetText(LoadStudioString(open == 1 ? IDS_DISCONNECT_ONE : IDS_DISCONNECT_SEVERAL));
}
