#include "axl/controls/control_obj.h"

#include <new>

#include "axl/world/axl_context.h"
#include "axl/world/data_bind_obj.h"
#include "axl/world/display_mgr.h"
#include "axl/world/wormhole_obj.h"
#include "axl/world/wormhole_wnd.h"

KcControlObj::KcControlObj(const CString& name, KcGraphicCanvas* canvas) : KcGraphicObj(canvas) {
  SetGlyphName(name);
  m_font.SetBold(true);
  m_font.SetSize(8.0);
}

KcControlObj::~KcControlObj() {
  if (m_dataBinding != nullptr) m_dataBinding->Release();
  if (m_hostWnd != nullptr && m_hostWnd->IsLive()) m_hostWnd->DestroyWindow();
}

void KcControlObj::OnFinalRelease() { StopObserving(); }

void KcControlObj::StopObserving() {
  if (m_viewerState == nullptr) return;
  m_viewerState->RemoveObserver(this);
  m_viewerState = nullptr;
}

bool KcControlObj::InitContext(KcAxlContext* ctx) {
  m_displayMgr = ctx != nullptr ? ctx->GetDisplayMgr() : nullptr;
  if (m_displayMgr == nullptr) return false;
  if (m_viewerState == nullptr && ctx->GetViewerState() != nullptr) {
    m_viewerState = ctx->GetViewerState();
    m_viewerState->AddObserver(this);
  }
  if (m_hostWnd == nullptr) {
    m_hostWnd.reset(CreateHostWnd());
    if (m_hostWnd == nullptr) {
      m_displayMgr->ReportOutOfMemory();
      return false;
    }
  }
  m_hostWnd->SetEventOwner(ctx->GetExecutionObj());
  return RequestCreateWindow();
}

bool KcControlObj::UpdateContext(KcAxlContext* ctx) {
  if (m_hostWnd != nullptr && m_hostWnd->IsLive()) return true;
  if (m_requestPending) return true;
  return InitContext(ctx);
}

bool KcControlObj::IsVisibleEx() const {
  for (const KcGlyph* glyph = this; glyph != nullptr; glyph = glyph->GetParent())
    if (!glyph->Visible()) return false;
  return true;
}

bool KcControlObj::IsClientInView() const {
  KcGraphicCanvas* canvas = GetCanvas();
  CWnd* window = canvas != nullptr ? canvas->GetHostWindow() : nullptr;
  if (window == nullptr || !::IsWindow(window->GetSafeHwnd())) return false;
  if (auto* wormholeWnd = dynamic_cast<KcWormholeWnd*>(window)) {
    KcWormholeObj* wormhole = wormholeWnd->GetWormholeObj();
    return wormhole == nullptr || wormhole->IsClientInView();
  }
  return true;
}

bool KcControlObj::RequestCreateWindow() {
  if (m_hostWnd == nullptr) return false;
  if (m_hostWnd->IsLive() || m_requestPending || !IsClientInView()) return true;
  if (m_displayMgr == nullptr) return false;
  m_requestPending = true;
  return m_displayMgr->RequestCreateWindow(this);
}

bool KcControlObj::CreateControl() {
  m_requestPending = false;
  KcGraphicCanvas* canvas = GetCanvas();
  CWnd* parent = canvas != nullptr ? canvas->GetHostWindow() : nullptr;
  if (m_hostWnd == nullptr || parent == nullptr || parent->GetSafeHwnd() == nullptr || !IsVisibleEx()) return false;
  if (m_hostWnd->IsLive()) return true;
  KcSBox area;
  canvas->Convert(WorldBox(), area);
  const CRect rect(area.left(), area.top(), area.right(), area.bottom());
  if (!m_hostWnd->CreateEx(WS_EX_RIGHT | WS_EX_RTLREADING, nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, rect,
                           parent, 0))
    return false;
  m_hostWnd->OnInitialUpdate();
  if (Visible()) m_hostWnd->ShowWindow(SW_SHOW);
  return true;
}

void KcControlObj::DestroyControlSite() {
  if (m_hostWnd != nullptr) m_hostWnd->SetEventOwner(nullptr);
  StopObserving();
  if (m_hostWnd != nullptr && m_hostWnd->IsLive()) {
    if (m_displayMgr == nullptr || !m_displayMgr->DestroyCanvasCtrl(this)) m_hostWnd->DestroyWindow();
  } else if (m_requestPending) {
    m_requestPending = false;
    if (m_displayMgr != nullptr) m_displayMgr->CancelCreateWindow(this);
  }
}

bool KcControlObj::BringToTop() {
  KcGraphicCanvas* canvas = GetCanvas();
  CWnd* parent = canvas != nullptr ? canvas->GetHostWindow() : nullptr;
  if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return false;
  CWnd* top = parent->GetTopWindow();
  if (top == nullptr || m_hostWnd == nullptr || top->GetSafeHwnd() == m_hostWnd->GetSafeHwnd()) return true;
  if (!m_hostWnd->IsLive()) return true;
  // The host goes directly behind the topmost child, without moving or
  // sizing.
  return m_hostWnd->SetWindowPos(top, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) != FALSE;
}

bool KcControlObj::BindToData(KcDataBindObj* binding) {
  if (binding != nullptr) binding->AddRef();
  if (m_dataBinding != nullptr) m_dataBinding->Release();
  m_dataBinding = binding;
  return true;
}

bool KcControlObj::GetDataBinding(KcDataBindObj** binding) const {
  if (m_dataBinding == nullptr || binding == nullptr) return false;
  m_dataBinding->AddRef();
  *binding = m_dataBinding;
  return true;
}

void KcControlObj::OnDestroyViewerState(KcViewerState* state) {
  if (state == m_viewerState) m_viewerState = nullptr;
}

void KcControlObj::OnWormholeWndDestroyed(KcViewerState*, KcGraphicCanvas* canvas) {
  if (canvas == nullptr || canvas != GetCanvas()) return;
  AddRef();
  StopObserving();
  m_canvas = nullptr;
  Release();
}
