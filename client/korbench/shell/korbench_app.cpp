#include "client/korbench/shell/korbench_app.h"

#include <cstdio>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/db_request_mgr.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "common/dblink/data_source_admin.h"
#include "common/dblink/db_conn_open_options.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/win_thread.h"
#include "platform/kernel/clock.h"
#include "platform/user/message_queue.h"
#include "workbook/workbook.h"

KcKorbenchApp::KcKorbenchApp(LPCTSTR lpszAppName)
    : CWinApp(lpszAppName),
      m_pDbmsManager(new KcDbmsManager),
      m_pDbRequestMgr(new KcDbRequestMgr),
      m_pWorkbookManager(new KcWorkbookManager),
      m_pWorkbookTree(new KcWorkbookTree(m_pWorkbookManager)) {}

KcKorbenchApp::~KcKorbenchApp() {
  // Fetches end before the databases close, and the databases (whose
  // catalogue loads may still run) before their workbooks go.
  delete m_pDbRequestMgr;
  m_pDbRequestMgr = nullptr;
  delete m_pDbmsManager;
  m_pDbmsManager = nullptr;
  delete m_pWorkbookTree;
  m_pWorkbookTree = nullptr;
  delete m_pWorkbookManager;
  m_pWorkbookManager = nullptr;
  if (m_pMainFrame != nullptr) {
    // No longer the main window first: its end would post the thread's quit.
    m_pMainWnd = nullptr;
    if (m_pMainFrame->GetSafeHwnd() != nullptr) m_pMainFrame->DestroyWindow();
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
  }
}

bool KcKorbenchApp::CreateMainFrame() {
  if (m_pMainFrame != nullptr) return true;
  auto* pFrame = new KcMainFrame;
  if (!pFrame->Create()) {
    delete pFrame;
    return false;
  }
  m_pMainFrame = pFrame;
  m_pMainWnd = pFrame;
  return true;
}

KcDbms* KcKorbenchApp::OpenDbms(KcDbConnOpenOptions* pOptions) {
  if (pOptions == nullptr) return nullptr;
  KcDbConnInfoDataSource* pInfo = nullptr;
  if (pOptions->GetType() == DBCONNOPEN_ODBC)
    pInfo = static_cast<KcDbConnOpenOptionsODBC*>(pOptions)->connInfo;
  else
    pInfo = static_cast<KcDbConnOpenOptionsJov*>(pOptions)->connInfo;
  if (pInfo != nullptr) {
    if (pInfo->GetDSN().IsEmpty()) pInfo->SetDSN(m_strCurrentDataSource);
    if (pInfo->GetUserNameW().IsEmpty()) pInfo->SetUserName(m_strCurrentUser);
  }
  KcDbms* pDbms = m_pDbmsManager->OpenDbms(pOptions);
  if (pDbms != nullptr && pDbms->GetConnInfo() != nullptr) {
    const auto* pOpened = static_cast<const KcDbConnInfoDataSource*>(pDbms->GetConnInfo());
    m_strCurrentDataSource = pOpened->GetDSN();
    m_strCurrentUser = pOpened->GetUserNameW();
    WriteProfileString("ConnectionInfo", "UserName", m_strCurrentUser);
    for (POSITION position = m_projects.GetHeadPosition(); position != nullptr;)
      m_projects.GetNext(position)->OnDatabaseOpened(pDbms, pDbms->GetConnInfo());
  }
  return pDbms;
}

int KcKorbenchApp::ConnectProjectConnections(KcProjectDoc* pDocument) {
  if (pDocument == nullptr) return 0;
  int nOpened = 0;
  KcDbConnInfoDLP* pConnections = pDocument->GetConnections();
  for (POSITION position = pConnections->GetHeadPosition(); position != nullptr;) {
    KcDbConnInfo* pInfo = pConnections->GetNext(position);
    if (pInfo == nullptr || pInfo->GetType() != DBCONNINFO_ODBC) continue;
    const auto* pSource = static_cast<const KcDbConnInfoODBC*>(pInfo);
    if (pSource->GetDSN().IsEmpty() || !DoesDataSourceExist(pSource->GetDSN(), pSource->GetSystem() != 0)) continue;
    if (const KcDbms* pOpen = m_pDbmsManager->FindDbmsByConnInfo(pSource); pOpen != nullptr && pOpen->IsOpen())
      continue;
    // The manager keeps its own copy; the project's descriptor stays as it is.
    KcDbConnInfoODBC copy(*pSource);
    KcDbConnOpenOptionsODBC options(&copy);
    options.selectDataSource = false;
    options.promptForLogin = false;
    options.useOwnLoginDialog = false;
    options.canCancelConnect = false;
    if (OpenDbms(&options) != nullptr) ++nOpened;
  }
  return nOpened;
}

bool KcKorbenchApp::HasSharedProjectName() const {
  for (POSITION first = m_projects.GetHeadPosition(); first != nullptr;) {
    const CString& name = m_projects.GetNext(first)->GetProjectName();
    for (POSITION second = first; second != nullptr;)
      if (m_projects.GetNext(second)->GetProjectName().CompareNoCase(name) == 0) return true;
  }
  return false;
}

void KcKorbenchApp::RedrawWorldManagerBar() {
  if (m_pMainFrame != nullptr && m_pMainFrame->GetSafeHwnd() != nullptr)
    m_pMainFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void KcKorbenchApp::RebindAllWorldQueries() {
  for (POSITION position = m_projects.GetHeadPosition(); position != nullptr;)
    m_projects.GetNext(position)->RebindQueries();
}

void KcKorbenchApp::ForgetDbms(KcDbms* pDbms) {
  for (POSITION position = m_projects.GetHeadPosition(); position != nullptr;)
    m_projects.GetNext(position)->ForgetDbms(pDbms);
  if (m_pWorkbookTree != nullptr) m_pWorkbookTree->ForgetDbms(pDbms);
  if (m_pDbRequestMgr != nullptr && pDbms != nullptr) m_pDbRequestMgr->ForgetDbMgr(pDbms->GetDbMgr());
}

void KcKorbenchApp::DisconnectDbms(KcDbms* pDbms) {
  if (pDbms == nullptr || !m_pDbmsManager->Contains(pDbms)) return;
  ForgetDbms(pDbms);
  m_pDbmsManager->CloseDbms(pDbms);
}

void KcKorbenchApp::CloseWorkbook(KcWorkbookBase* pWorkbook) {
  if (pWorkbook == nullptr || m_pWorkbookTree == nullptr) return;
  if (KcDbms* pDbms = m_pWorkbookTree->GetWorkbookDatabase(pWorkbook)) {
    if (pWorkbook->IsLoading()) pDbms->StopCatalogThread(false);
    if (pDbms->GetCatalogWorkbookDirect() == pWorkbook) pDbms->ForgetCatalogWorkbook();
    DisconnectDbms(pDbms);
  }
  for (POSITION position = m_projects.GetHeadPosition(); position != nullptr;)
    m_projects.GetNext(position)->ForgetWorkbook(pWorkbook);
  m_pWorkbookTree->RemoveWorkbook(pWorkbook);
}

bool KcKorbenchApp::HasWorkbookForDataSource(const CString& strDataSource) const {
  return m_pWorkbookTree != nullptr && m_pWorkbookTree->HasWorkbookForDataSource(strDataSource);
}

KcKorbenchApp* GetStudioApp() { return dynamic_cast<KcKorbenchApp*>(AfxGetApp()); }

KcWorldTree* GetStudioWorldTree() {
  KcKorbenchApp* pApp = GetStudioApp();
  KcMainFrame* pFrame = pApp != nullptr ? pApp->GetMainFrame() : nullptr;
  return pFrame != nullptr ? pFrame->GetWorldTree() : nullptr;
}

CWnd* GetStudioMainWnd() {
  KcKorbenchApp* pApp = GetStudioApp();
  if (pApp != nullptr && pApp->GetMainFrame() != nullptr) return pApp->GetMainFrame();
  return AfxGetMainWnd();
}

CString LoadStudioString(UINT nID) {
  CString strText;
  strText.LoadString(nID);
  return strText;
}

namespace {

// The main frame with a window, or null.
KcMainFrame* LiveMainFrame() {
  KcKorbenchApp* pApp = GetStudioApp();
  KcMainFrame* pFrame = pApp != nullptr ? pApp->GetMainFrame() : nullptr;
  return pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr ? pFrame : nullptr;
}

}  // namespace

void SetStudioStatusText(const CString& strText) {
  CWinThread* pThread = AfxGetThread();
  auto* pFrame = dynamic_cast<CFrameWnd*>(pThread != nullptr ? pThread->m_pMainWnd : nullptr);
  if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr || pFrame->GetMessageBar() == nullptr) return;
  if (!strText.IsEmpty()) {
    pFrame->SetMessageText(strText);
    return;
  }
  CString strIdle;
  strIdle.LoadString(AFX_IDS_IDLEMESSAGE);
  pFrame->SetMessageText(strIdle);
}

void SetStudioStatusText(UINT nID, const CString& strArgument) {
  CString strText;
  strText.FormatMessage(LoadStudioString(nID), LPCTSTR(strArgument));
  SetStudioStatusText(strText);
}

void AddOutputMessage(const CString& strText, int nKind) {
  if (KcMainFrame* pFrame = LiveMainFrame())
    pFrame->AddOutputMessage(strText, nKind);
  else
    korvane::studio::AddOutputMessage(strText, nKind);
}

void PostOutputMessage(const CString& strText, int nKind) {
  KcMainFrame* pFrame = LiveMainFrame();
  if (pFrame != nullptr) {
    auto* pLine = new KcPostedOutput{strText, nKind};
    if (::PostMessage(pFrame->GetSafeHwnd(), WM_KORBENCH_OUTPUT, 0, reinterpret_cast<LPARAM>(pLine))) return;
    delete pLine;
  }
  // Nothing takes the line on the user-interface thread: it is not lost.
  std::fprintf(stderr, "korbench: %s\n", static_cast<LPCTSTR>(strText));
}

bool PostFrameAction(KeFrameAction eCode, void* pObject) {
  KcMainFrame* pFrame = LiveMainFrame();
  return pFrame != nullptr && ::PostMessage(pFrame->GetSafeHwnd(), WM_KORBENCH_FRAME_ACTION, eCode,
                                            reinterpret_cast<LPARAM>(pObject));
}

void PostDbmsDisconnect(KcDbms* pDbms) {
  if (KcMainFrame* pFrame = LiveMainFrame())
    ::PostMessage(pFrame->GetSafeHwnd(), WM_KORBENCH_DISCONNECT, 0, reinterpret_cast<LPARAM>(pDbms));
}

bool PostToMainFrame(std::function<void()> work) {
  KcMainFrame* pFrame = LiveMainFrame();
  if (pFrame == nullptr) return false;
  auto* pWork = new std::function<void()>(std::move(work));
  if (::PostMessage(pFrame->GetSafeHwnd(), WM_KORBENCH_CALL, 0, reinterpret_cast<LPARAM>(pWork))) return true;
  delete pWork;
  return false;
}

bool PumpStudioMessages(const std::function<bool()>& done, DWORD dwTimeout) {
  const ULONGLONG start = ::GetTickCount64();
  for (;;) {
    korvane::DispatchPendingMessages();
    if (done()) return true;
    if (::GetTickCount64() - start >= dwTimeout) return false;
    ::Sleep(1);
  }
}
