#include "viewer/korviewer4/activex_doc_control.h"

#include "platform/afx/frames/frame_wnd.h"
#include "viewer/korviewer4/activex_doc_template.h"

IMPLEMENT_DYNAMIC(KcActiveXDocControl, COleControl)

BEGIN_MESSAGE_MAP(KcActiveXDocControl, COleControl)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

KcActiveXDocControl::KcActiveXDocControl() = default;

KcActiveXDocControl::~KcActiveXDocControl() { delete m_pDocTemplate; }

int KcActiveXDocControl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (COleControl::OnCreate(lpCreateStruct) == -1) return -1;
  if (m_pDocTemplate != nullptr) m_pFrameWnd = m_pDocTemplate->CreateControlFrame(this);
  return 0;
}

void KcActiveXDocControl::OnSize(UINT nType, int cx, int cy) {
  COleControl::OnSize(nType, cx, cy);
  if (m_pFrameWnd != nullptr && ::IsWindow(m_pFrameWnd->GetSafeHwnd())) m_pFrameWnd->MoveWindow(0, 0, cx, cy);
}

BOOL KcActiveXDocControl::OnEraseBkgnd(CDC*) { return TRUE; }

void KcActiveXDocControl::OnDraw(CDC*, const CRect&, const CRect&) {}
