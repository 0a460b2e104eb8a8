#include "viewer/korscope/browser_doc.h"

#include "platform/afx/docview/doc_template.h"
#include "platform/afx/frames/frame_wnd.h"
#include "viewer/korscope/browser_view.h"
#include "viewer/korscope/world_address.h"
#include "winext/app/internet_session.h"

IMPLEMENT_DYNCREATE(KcBrowserDoc, CDocument)

KcBrowserDoc::KcBrowserDoc() = default;
KcBrowserDoc::~KcBrowserDoc() = default;

KcBrowserView* KcBrowserDoc::GetBrowserView() const {
  POSITION pos = GetFirstViewPosition();
  return pos != nullptr ? dynamic_cast<KcBrowserView*>(GetNextView(pos)) : nullptr;
}

BOOL KcBrowserDoc::OnOpenDocument(LPCTSTR lpszPathName) {
  if (lpszPathName != nullptr && korscope::IsWebAddress(lpszPathName)) return OpenWorld(lpszPathName) ? TRUE : FALSE;
  KcBrowserView* pView = GetBrowserView();
  if (pView == nullptr) return FALSE;
  SetModifiedFlag(TRUE);
  if (!pView->OpenWorld(lpszPathName)) {
    BecomeUntitled();
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

void KcBrowserDoc::BecomeUntitled() {
  if (CDocTemplate* pTemplate = GetDocTemplate()) pTemplate->SetDefaultTitle(this);
  OnNewDocument();
  SetModifiedFlag(FALSE);
}

bool KcBrowserDoc::OpenWorld(LPCTSTR address) {
  KcBrowserView* pView = GetBrowserView();
  if (pView == nullptr) return false;
  CFrameWnd* pFrame = pView->GetParentFrame();
  if (pFrame != nullptr) pFrame->ActivateFrame();
  if (!pView->OpenWorld(address)) {
    BecomeUntitled();
    return false;
  }
  // The title is the world file's name, as its address spells it once
  // decoded.
  const CString text = KcInternetSession::DecodeUrlPart(address);
  const int slash = std::max(text.ReverseFind('/'), text.ReverseFind('\\'));
  SetTitle(text.Mid(slash + 1));
  // The frame's initial update, for korscope's own view only: the frame's
  // other descendants are the control's windows, whose view would take the
  // message as a new world and cancel the scene it is fetching.
  if (pFrame != nullptr) {
    pView->SendMessage(WM_INITIALUPDATE);
    pFrame->ActivateFrame();
    pFrame->OnUpdateFrameTitle(TRUE);
  }
  return true;
}
