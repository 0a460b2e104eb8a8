#include "client/korbench/shell/main_frame.h"

#include <memory>

#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "client/korbench/worldtree/world_tree.h"
#include "resources/korbenchres/resource.h"

BEGIN_MESSAGE_MAP(KcMainFrame, CWnd)
ON_MESSAGE(WM_KORBENCH_FRAME_ACTION, OnFrameAction)
ON_MESSAGE(WM_KORBENCH_OUTPUT, OnPostedOutput)
ON_MESSAGE(WM_KORBENCH_DISCONNECT, OnDisconnect)
ON_MESSAGE(WM_KORBENCH_CALL, OnPostedCall)
END_MESSAGE_MAP()

KcMainFrame::KcMainFrame() : m_worldTree(std::make_unique<KcWorldTree>()) {}

KcMainFrame::~KcMainFrame() {
  // The tree's items go before the frame's window.
  m_worldTree.reset();
}

bool KcMainFrame::Create() {
  if (CreateEx(0, AfxRegisterWndClass(0), "Korbench", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr) == FALSE) return false;
  return m_worldTree->Create(this, CRect(0, 0, 240, 400)) != FALSE;
}

void KcMainFrame::AddOutputMessage(const CString& strText, int nKind) {
  if (GetSafeHwnd() == nullptr) return;
  korvane::studio::AddOutputMessage(strText, nKind);
}

void KcMainFrame::PostFrameAction(WPARAM wCode, LPARAM lObject) {
  KcKorbenchApp* pApp = GetStudioApp();
  if (pApp == nullptr) return;
  if (wCode == FrameActionCatalogLoaded || wCode == FrameActionCatalogFailed || wCode == FrameActionCatalogCancelled) {
    auto* pDbms = reinterpret_cast<KcDbms*>(lObject);
    // A database closed meanwhile is no longer listed: its end is ignored.
    if (!pApp->GetDbmsManager()->Contains(pDbms)) return;
    KcWorkbookBase* pWorkbook = pDbms->GetCatalogWorkbookDirect();
    CString strMessage;
    if (wCode == FrameActionCatalogLoaded) {
      if (pWorkbook != nullptr) {
        pApp->GetWorkbookTree()->OnCatalogLoaded(pWorkbook);
        pApp->RebindAllWorldQueries();
      }
      strMessage.Format(LoadStudioString(IDS_CATALOGUE_LOADED), LPCTSTR(pDbms->GetExtName()));
      AddOutputMessage(strMessage, OutputInformation);
    } else {
      if (pWorkbook != nullptr) {
        pDbms->ForgetCatalogWorkbook();
        pApp->GetWorkbookTree()->RemoveWorkbook(pWorkbook);
      }
      const bool bFailed = wCode == FrameActionCatalogFailed;
      strMessage.Format(LoadStudioString(bFailed ? IDS_CATALOGUE_LOAD_FAILED : IDS_CATALOGUE_LOAD_CANCELLED),
                        LPCTSTR(pDbms->GetExtName()));
      AddOutputMessage(strMessage, bFailed ? OutputError : OutputInformation);
    }
  }
}

LRESULT KcMainFrame::OnFrameAction(WPARAM wParam, LPARAM lParam) {
  PostFrameAction(wParam, lParam);
  if (m_listener) m_listener(wParam, lParam);
  return 0;
}

LRESULT KcMainFrame::OnPostedOutput(WPARAM, LPARAM lParam) {
  const std::unique_ptr<KcPostedOutput> pLine(reinterpret_cast<KcPostedOutput*>(lParam));
  AddOutputMessage(pLine->text, pLine->kind);
  return 0;
}

LRESULT KcMainFrame::OnDisconnect(WPARAM, LPARAM lParam) {
  if (KcKorbenchApp* pApp = GetStudioApp()) pApp->DisconnectDbms(reinterpret_cast<KcDbms*>(lParam));
  return 0;
}

LRESULT KcMainFrame::OnPostedCall(WPARAM, LPARAM lParam) {
  const std::unique_ptr<std::function<void()>> pWork(reinterpret_cast<std::function<void()>*>(lParam));
  (*pWork)();
  return 0;
}
