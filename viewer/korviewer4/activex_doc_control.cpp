#include "viewer/korviewer4/activex_doc_control.h"

#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/window_dcs.h"
#include "viewer/korviewer4/activex_doc_template.h"

IMPLEMENT_DYNAMIC(KcActiveXDocControl, COleControl)

BEGIN_MESSAGE_MAP(KcActiveXDocControl, COleControl)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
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

void KcActiveXDocControl::OnPaint() {
  // The frame fills the control: while it shows, it hides all the control
  // would paint, so the control draws its picture (OnDraw) only while the
  // frame is hidden, and for the container's pictures (OnDrawMetafile).
  if (m_pFrameWnd != nullptr && ::IsWindow(m_pFrameWnd->GetSafeHwnd()) && m_pFrameWnd->IsWindowVisible()) {
    CPaintDC validated(this);
    return;
  }
  COleControl::OnPaint();
}

void KcActiveXDocControl::OnDraw(CDC*, const CRect&, const CRect&) {}
