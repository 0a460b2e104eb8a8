#include "platform/afx/wnd.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/afx/docview/command_ids.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/handle_map.h"
#include "platform/afx/module_state.h"
#include "platform/afx/scroll_bar.h"
#include "platform/afx/thread_state.h"
#include "platform/afx/win_thread.h"
#include "platform/kernel/sync.h"
#include "platform/user/drag_list.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {

// A temporary wrapper: a scroll bar control gets a CScrollBar, any other
// window a CWnd.
CObject* MakeTemporaryWnd(void* handle) {
  const HWND hWnd = static_cast<HWND>(handle);
  char className[16] = {};
  ::GetClassNameA(hWnd, className, sizeof(className));
  CWnd* pWnd = strcasecmp(className, WC_SCROLLBAR) == 0 ? new CScrollBar : new CWnd;
  pWnd->m_hWnd = hWnd;
  return pWnd;
}

void ForgetWndHandle(CObject* wrapper) { static_cast<CWnd*>(wrapper)->m_hWnd = nullptr; }

korvane::afx::HandleMap& WndMap() {
  // Never destroyed: windows and objects may still go away while the
  // process exits.
  static korvane::afx::HandleMap& map =
      *new korvane::afx::HandleMap({MakeTemporaryWnd, ForgetWndHandle});
  return map;
}

// Tells the user about an exception that a message handler let through and
// gives the message a result that ends it safely.
LRESULT HandleWndProcException(CException* e, HWND hWnd, UINT message) {
  if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError(MB_ICONEXCLAMATION);
  if (message == WM_CREATE) return -1;  // the window is not made
  if (message == WM_PAINT) ::ValidateRect(hWnd, nullptr);
  return 0;
}

// Registers a class of the class library unless the module has it already.
void RegisterClassOnce(const WNDCLASSA& wndClass) {
  WNDCLASSA existing{};
  if (::GetClassInfoA(wndClass.hInstance, wndClass.lpszClassName, &existing)) return;
  if (::RegisterClassA(&wndClass) == 0 &&
      !::GetClassInfoA(wndClass.hInstance, wndClass.lpszClassName, &existing))
    AfxThrowResourceException();
}

// The class library's default window class: double clicks, the arrow cursor,
// no background.
constexpr LPCTSTR kDefaultWindowClass = "AfxWnd";

void RegisterDefaultWindowClass() {
  WNDCLASSA wndClass{};
  wndClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wndClass.lpfnWndProc = AfxWndProc;
  wndClass.hInstance = AfxGetInstanceHandle();
  wndClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wndClass.lpszClassName = kDefaultWindowClass;
  RegisterClassOnce(wndClass);
}

// A command update that only records whether the command is enabled.
class CommandEnabledProbe : public CCmdUI {
 public:
  explicit CommandEnabledProbe(UINT nID) { m_nID = nID; }
  void Enable(BOOL bOn) override {
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(LPCTSTR) override {}

  BOOL m_bEnabled = TRUE;
};

// The window above this one: the parent of a child, the owner of any other.
HWND ParentOrOwner(HWND hWnd) {
  return (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) != 0 ? ::GetParent(hWnd)
                                                                : ::GetWindow(hWnd, GW_OWNER);
}

}  // namespace

// ------------------------------------------------------ the window procedure

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (pWnd == nullptr) return ::DefWindowProcA(hWnd, message, wParam, lParam);
  return AfxCallWndProc(pWnd, hWnd, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  const MSG saved = pState->m_lastSentMsg;
  pState->m_lastSentMsg = MSG{hWnd, message, wParam, lParam, 0, {}};
  ++pState->m_nWindowProcDepth;
  LRESULT lResult = 0;
  try {
    lResult = pWnd->WindowProc(message, wParam, lParam);
  } catch (CException* e) {
    lResult = HandleWndProcException(e, hWnd, message);
    e->Delete();
  }
  --pState->m_nWindowProcDepth;
  pState->m_lastSentMsg = saved;
  return lResult;
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  static std::mutex mutex;
  static std::set<std::string> names;
  const HINSTANCE hInstance = AfxGetInstanceHandle();
  char name[96];
  std::snprintf(name, sizeof(name), "Afx:%llx:%x:%llx:%llx:%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hInstance)),
                nClassStyle, static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hCursor)),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hbrBackground)),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hIcon)));
  std::lock_guard lock(mutex);
  LPCTSTR lpszName = names.insert(name).first->c_str();
  WNDCLASSA wndClass{};
  wndClass.style = nClassStyle;
  wndClass.lpfnWndProc = AfxWndProc;
  wndClass.hInstance = hInstance;
  wndClass.hIcon = hIcon;
  wndClass.hCursor = hCursor;
  wndClass.hbrBackground = hbrBackground;
  wndClass.lpszClassName = lpszName;
  RegisterClassOnce(wndClass);
  return lpszName;
}

// ------------------------------------------------------ handles and objects

CWnd::~CWnd() {
  DestroyControlContainer();
  // The control this object stands for closes with it.
  if (m_pCtrlSite != nullptr) {
    DestroyControlSite();
    return;
  }
  if (m_hWnd == nullptr || FromHandlePermanent(m_hWnd) != this) return;
  DestroyWindow();
  // A window that could not be destroyed (another thread's) keeps working
  // with its own procedure, without this object.
  if (m_hWnd != nullptr) UnsubclassWindow();
}

CWnd* CWnd::FromHandle(HWND hWnd) { return static_cast<CWnd*>(WndMap().FromHandle(hWnd)); }

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  return static_cast<CWnd*>(WndMap().LookupPermanent(hWnd));
}

BOOL CWnd::Attach(HWND hWndNew) {
  ASSERT(m_hWnd == nullptr);
  if (hWndNew == nullptr || FromHandlePermanent(hWndNew) != nullptr) return FALSE;
  m_hWnd = hWndNew;
  WndMap().SetPermanent(hWndNew, this);
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd != nullptr) WndMap().RemovePermanent(hWnd, this);
  m_hWnd = nullptr;
  return hWnd;
}

void CWnd::TakeOverProcedure() {
  const auto previous = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  if (previous != &AfxWndProc) m_pfnSuper = previous;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  TakeOverProcedure();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  return SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow() {
  if (m_pfnSuper != nullptr) {
    ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
  }
  return Detach();
}

void CWnd::PreSubclassWindow() {}

// ---------------------------------------------------- creation and the end

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                  pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top,
                  pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
  CREATESTRUCT cs{};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = static_cast<LONG>(dwStyle);
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }

  // The creation hook attaches this object to the new handle before the
  // window's first message; windows created inside this one's handlers
  // use the hook already in place.
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  const bool installsHook = pState->m_hHookOldCbtFilter == nullptr;
  if (installsHook) {
    pState->m_hHookOldCbtFilter =
        ::SetWindowsHookExA(WH_CBT, &CWnd::CreationHook, nullptr, ::GetCurrentThreadId());
  }
  CWnd* const pOuterInit = std::exchange(pState->m_pWndInit, this);
  const HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                      static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                      cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  const bool neverAttached = pState->m_pWndInit == this;
  pState->m_pWndInit = pOuterInit;
  if (installsHook) {
    ::UnhookWindowsHookEx(pState->m_hHookOldCbtFilter);
    pState->m_hHookOldCbtFilter = nullptr;
  }

  if (hWnd == nullptr) {
    // An attached window that refused its creation was destroyed, and
    // OnNcDestroy has called PostNcDestroy (which may have deleted this).
    if (neverAttached) PostNcDestroy();
    return FALSE;
  }
  if (neverAttached) SubclassWindow(hWnd);
  return TRUE;
}

LRESULT CALLBACK CWnd::CreationHook(int nCode, WPARAM wParam, LPARAM lParam) {
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (nCode == HCBT_CREATEWND && pState->m_pWndInit != nullptr) {
    CWnd* pWnd = std::exchange(pState->m_pWndInit, nullptr);
    pWnd->Attach(reinterpret_cast<HWND>(wParam));
    pWnd->PreSubclassWindow();
    pWnd->TakeOverProcedure();
  }
  return ::CallNextHookEx(pState->m_hHookOldCbtFilter, nCode, wParam, lParam);
}

BOOL CWnd::DestroyWindow() {
  if (m_pCtrlSite != nullptr) return DestroyControlSite();
  if (m_hWnd == nullptr) return FALSE;
  // An attached object may be deleted by PostNcDestroy: it is not touched
  // after the window is gone.
  const bool attached = FromHandlePermanent(m_hWnd) == this;
  const BOOL bResult = ::DestroyWindow(m_hWnd);
  if (!attached && bResult) Detach();
  return bResult;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) {
    RegisterDefaultWindowClass();
    cs.lpszClass = kDefaultWindowClass;
  }
  return TRUE;
}

void CWnd::PostNcDestroy() {}

// ---------------------------------------------------------------- messages

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  if (!OnWndMsg(message, wParam, lParam, &lResult))
    lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    lResult = 1;
  } else if (message == WM_NOTIFY) {
    const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
    if (pNMHDR == nullptr || pNMHDR->hwndFrom == nullptr || !OnNotify(wParam, lParam, &lResult))
      return FALSE;
  } else if (ReflectOwnerDraw(message, wParam, lParam, &lResult)) {
    // The control drew, measured, compared or deleted its own item.
  } else if (ReflectDragList(message, wParam, lParam, &lResult)) {
    // A drag list's object followed its own drag.
  } else {
    const bool controlColour = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(controlColour ? WM_CTLCOLOR : message);
    if (pEntry == nullptr) return FALSE;
    korvane::afx::MessageCall call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    pEntry->pfn(this, call);
    lResult = call.lResult;
  }
  if (pResult != nullptr) *pResult = lResult;
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  const HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  if (hWndCtrl == nullptr) {
    if (nID == 0) return FALSE;
    // A menu command or accelerator whose update handler disables it does
    // nothing.
    CommandEnabledProbe probe(nID);
    OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr);
    if (!probe.m_bEnabled) return TRUE;
    nCode = CN_COMMAND;
  } else {
    CWnd* pChild = FromHandlePermanent(hWndCtrl);
    if (pChild != nullptr && pChild->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
      return TRUE;
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  CWnd* pChild = FromHandlePermanent(pNMHDR->hwndFrom);
  if (pChild != nullptr && pChild->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
  AFX_NOTIFY notify{pResult, pNMHDR};
  const UINT nID = static_cast<UINT>(::GetDlgCtrlID(pNMHDR->hwndFrom));
  return OnCmdMsg(nID, MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

bool CWnd::ReflectDragList(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  static const UINT dragListMessage = ::RegisterWindowMessageA(DRAGLISTMSGSTRING);
  if (message != dragListMessage || lParam == 0) return false;
  CWnd* pList = CWnd::FromHandlePermanent(reinterpret_cast<const DRAGLISTINFO*>(lParam)->hWnd);
  return pList != nullptr && pList->OnChildNotify(message, wParam, lParam, pResult);
}

bool CWnd::ReflectOwnerDraw(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The owner-draw messages name their control by id; a menu's are the window's own.
  UINT nType = 0;
  UINT nID = 0;
  HWND hControl = nullptr;
  switch (message) {
    case WM_DRAWITEM: {
      const auto* p = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      nType = p->CtlType;
      hControl = p->hwndItem;
      break;
    }
    case WM_MEASUREITEM: {
      const auto* p = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
      nType = p->CtlType;
      nID = p->CtlID;
      break;
    }
    case WM_COMPAREITEM: {
      const auto* p = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
      nType = p->CtlType;
      hControl = p->hwndItem;
      break;
    }
    case WM_DELETEITEM: {
      const auto* p = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
      nType = p->CtlType;
      hControl = p->hwndItem;
      break;
    }
    default:
      return false;
  }
  if (lParam == 0 || nType == ODT_MENU) return false;
  if (hControl == nullptr) hControl = ::GetDlgItem(m_hWnd, static_cast<int>(nID != 0 ? nID : wParam));
  CWnd* pChild = hControl != nullptr ? FromHandlePermanent(hControl) : nullptr;
  return pChild != nullptr && pChild->OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
  FilterToolTipMessage(pMsg);
  // The hosted controls see their keys first, as accelerators.
  return m_pCtrlCont != nullptr ? PreTranslateControlMessage(pMsg) : FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

namespace {

void SendToDescendants(HWND hParent, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                       BOOL bOnlyPerm) {
  for (HWND hChild = ::GetWindow(hParent, GW_CHILD); hChild != nullptr;
       hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    if (!bOnlyPerm) {
      ::SendMessageA(hChild, message, wParam, lParam);
    } else if (CWnd* pChild = CWnd::FromHandlePermanent(hChild)) {
      AfxCallWndProc(pChild, hChild, message, wParam, lParam);
    }
    if (bDeep) SendToDescendants(hChild, message, wParam, lParam, bDeep, bOnlyPerm);
  }
}

}  // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm) {
  SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

// ------------------------------------------------------------------ tool tips

namespace {

// The calling thread's tool tip control, made (owned by the window) when
// there is none.
HWND ToolTipControl(AFX_THREAD_STATE* pState, HWND hWndOwner) {
  if (pState->m_hToolTip == nullptr || !::IsWindow(pState->m_hToolTip)) {
    pState->m_hToolTip = ::CreateWindowExA(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0,
                                           0, 0, 0, hWndOwner, nullptr, nullptr, nullptr);
    pState->m_hToolTipOwner = hWndOwner;
    pState->m_hWndLastTipOwner = nullptr;
    pState->m_nLastToolHit = -1;
  }
  return pState->m_hToolTip;
}

// Takes the tool last given to the control away.
void RemoveLastTool(AFX_THREAD_STATE* pState) {
  if (pState->m_nLastToolHit != -1 && ::IsWindow(pState->m_hToolTip)) {
    ::SendMessageA(pState->m_hToolTip, TTM_DELTOOL, 0,
                   reinterpret_cast<LPARAM>(&pState->m_lastToolInfo));
  }
  pState->m_nLastToolHit = -1;
  pState->m_hWndLastTipOwner = nullptr;
}

bool IsMouseMessage(UINT message) {
  return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE ||
         (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK);
}

}  // namespace

BOOL CWnd::EnableToolTips(BOOL bEnable) {
  const BOOL bWasEnabled = (m_nFlags & WF_TOOLTIPS) != 0;
  if (bEnable) {
    m_nFlags |= WF_TOOLTIPS;
  } else {
    m_nFlags &= ~static_cast<UINT>(WF_TOOLTIPS);
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_hWndLastTipOwner == m_hWnd) RemoveLastTool(pState);
  }
  return bWasEnabled;
}

int CWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  const HWND hChild = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE);
  const int nID = hChild != nullptr && hChild != m_hWnd ? ::GetDlgCtrlID(hChild) : 0;
  if (nID == 0) return -1;
  if (pTI != nullptr) {
    pTI->hwnd = m_hWnd;
    pTI->uId = reinterpret_cast<UINT_PTR>(hChild);
    pTI->uFlags |= TTF_IDISHWND;
    pTI->lpszText = LPSTR_TEXTCALLBACK;
  }
  return nID;
}

void CWnd::FilterToolTipMessage(MSG* pMsg) {
  if ((m_nFlags & WF_TOOLTIPS) == 0 || !IsMouseMessage(pMsg->message)) return;
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return;
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  const HWND hToolTip = ToolTipControl(pState, m_hWnd);
  if (hToolTip == nullptr) return;

  CPoint point = pMsg->pt;
  ScreenToClient(&point);
  TOOLINFO info{};
  info.cbSize = sizeof(info);
  const int nHit = OnToolHitTest(point, &info);
  if (nHit != pState->m_nLastToolHit || m_hWnd != pState->m_hWndLastTipOwner) {
    RemoveLastTool(pState);
    if (nHit != -1) {
      if (info.hwnd == nullptr) info.hwnd = m_hWnd;
      info.uFlags &= ~(TTF_NOTBUTTON | TTF_ALWAYSTIP);
      ::SendMessageA(hToolTip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
      pState->m_lastToolInfo = info;
      pState->m_lastToolInfo.lpszText = nullptr;
      pState->m_nLastToolHit = nHit;
      pState->m_hWndLastTipOwner = m_hWnd;
    }
  }
  // The control keeps its own copy of a text; one that is not a request
  // for a callback or a resource id was allocated for this call.
  if (info.lpszText != LPSTR_TEXTCALLBACK && reinterpret_cast<ULONG_PTR>(info.lpszText) > 0xFFFF)
    std::free(info.lpszText);

  MSG relayed = *pMsg;
  ::SendMessageA(hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

// ------------------------------------------------------------ styles and text

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }

DWORD CWnd::GetExStyle() const {
  return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE));
}

namespace {

BOOL ModifyStyleBits(HWND hWnd, int nStyleOffset, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongPtrA(hWnd, nStyleOffset));
  const DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
  if (dwStyle == dwNewStyle) return FALSE;
  ::SetWindowLongPtrA(hWnd, nStyleOffset, static_cast<LONG_PTR>(dwNewStyle));
  if (nFlags != 0) {
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  }
  return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleBits(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleBits(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

int CWnd::SetDlgCtrlID(int nID) {
  return static_cast<int>(::SetWindowLongPtrA(m_hWnd, GWLP_ID, nID));
}

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
  const int nLength = ::GetWindowTextLengthA(m_hWnd);
  const int nCopied = ::GetWindowTextA(m_hWnd, rString.GetBuffer(nLength), nLength + 1);
  rString.ReleaseBuffer(nCopied);
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }

BOOL CWnd::SetWindowContextHelpId(DWORD dwContextHelpId) {
  return ::SetWindowContextHelpId(m_hWnd, dwContextHelpId);
}

DWORD CWnd::GetWindowContextHelpId() const { return ::GetWindowContextHelpId(m_hWnd); }

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  ::SendMessageA(m_hWnd, WM_SETFONT,
                 reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
}

// ------------------------------------------------------------------- geometry

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
             bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, pWndInsertAfter != nullptr ? pWndInsertAfter->m_hWnd : nullptr, x,
                        y, cx, cy, nFlags);
}

void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  CRect window;
  GetWindowRect(&window);
  CRect area;    // what the window is centred over
  CRect bounds;  // where it must stay
  if ((GetStyle() & WS_CHILD) != 0) {
    const HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent == nullptr) return;
    ::GetClientRect(hWndParent, &bounds);
    area = bounds;
    ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<LPPOINT>(&window), 2);
  } else {
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &bounds, 0);
    HWND hWndOver = pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    if (hWndOver == nullptr) {
      CWnd* pMain = AfxGetMainWnd();
      if (pMain != nullptr && pMain != this) hWndOver = pMain->m_hWnd;
    }
    area = bounds;
    if (hWndOver != nullptr && ::IsWindowVisible(hWndOver) && !::IsIconic(hWndOver)) ::GetWindowRect(hWndOver, &area);
  }
  int x = area.left + (area.Width() - window.Width()) / 2;
  int y = area.top + (area.Height() - window.Height()) / 2;
  if ((GetStyle() & WS_CHILD) == 0) {
    x = std::max(static_cast<int>(bounds.left), std::min(x, static_cast<int>(bounds.right) - window.Width()));
    y = std::max(static_cast<int>(bounds.top), std::min(y, static_cast<int>(bounds.bottom) - window.Height()));
  }
  SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
  return ::GetWindowPlacement(m_hWnd, lpwndpl);
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) {
  return ::SetWindowPlacement(m_hWnd, lpwndpl);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }

void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::MapWindowPoints(m_hWnd, nullptr, &static_cast<CRect*>(lpRect)->TopLeft(), 2);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::MapWindowPoints(nullptr, m_hWnd, &static_cast<CRect*>(lpRect)->TopLeft(), 2);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
  ::MapWindowPoints(m_hWnd, pwndTo != nullptr ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
  MapWindowPoints(pwndTo, &static_cast<CRect*>(lpRect)->TopLeft(), 2);
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const {
  return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}

CWnd* CWnd::ChildWindowFromPoint(POINT point, UINT nFlags) const {
  return FromHandle(::ChildWindowFromPointEx(m_hWnd, point, nFlags));
}

CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }

// ------------------------------------------------------------------- painting

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* pDC) { return ::ReleaseDC(m_hWnd, pDC->m_hDC); }
CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) {
  return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint));
}
void CWnd::EndPaint(LPPAINTSTRUCT lpPaint) { ::EndPaint(m_hWnd, lpPaint); }
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }

void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase) {
  ::InvalidateRgn(m_hWnd, pRgn != nullptr ? static_cast<HRGN>(*pRgn) : nullptr, bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }

void CWnd::ValidateRgn(CRgn* pRgn) {
  ::ValidateRgn(m_hWnd, pRgn != nullptr ? static_cast<HRGN>(*pRgn) : nullptr);
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) {
  return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

int CWnd::GetUpdateRgn(CRgn* pRgn, BOOL bErase) { return ::GetUpdateRgn(m_hWnd, *pRgn, bErase); }

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate,
                        prgnUpdate != nullptr ? static_cast<HRGN>(*prgnUpdate) : nullptr, flags);
}

void CWnd::SetRedraw(BOOL bRedraw) { ::SendMessageA(m_hWnd, WM_SETREDRAW, bRedraw, 0); }

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect) {
  ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                         LPRECT lpRectUpdate, UINT flags) {
  return ::ScrollWindowEx(m_hWnd, dx, dy, lpRectScroll, lpRectClip,
                          prgnUpdate != nullptr ? static_cast<HRGN>(*prgnUpdate) : nullptr,
                          lpRectUpdate, flags);
}

void CWnd::Print(CDC* pDC, DWORD dwFlags) const {
  ::SendMessageA(m_hWnd, WM_PRINT, reinterpret_cast<WPARAM>(pDC->m_hDC), dwFlags);
}

void CWnd::PrintClient(CDC* pDC, DWORD dwFlags) const {
  ::SendMessageA(m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(pDC->m_hDC), dwFlags);
}

// --------------------------------------------------------- showing and state

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }

// ------------------------------------------------------------------ relations

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
  return FromHandle(
      ::SetParent(m_hWnd, pWndNewParent != nullptr ? pWndNewParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const {
  return m_hWndOwner != nullptr ? FromHandle(m_hWndOwner) : GetParent();
}

void CWnd::SetOwner(CWnd* pOwnerWnd) {
  m_hWndOwner = pOwnerWnd != nullptr ? pOwnerWnd->m_hWnd : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
  HWND hWnd = m_hWnd;
  for (HWND hAbove = ParentOrOwner(hWnd); hAbove != nullptr; hAbove = ParentOrOwner(hWnd))
    hWnd = hAbove;
  return FromHandle(hWnd);
}

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

void CWnd::GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }

CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetNextWindow(UINT nFlag) const { return FromHandle(::GetWindow(m_hWnd, nFlag)); }

BOOL CWnd::IsChild(const CWnd* pWnd) const {
  return pWnd != nullptr && ::IsChild(m_hWnd, pWnd->m_hWnd);
}

CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

// ------------------------------------------------ focus, capture, activation

CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

// ---------------------------------------------------------------- scroll bars

HWND CWnd::ScrollBarWindow(int& nBar) const {
  if (nBar != SB_CTL) {
    if (CScrollBar* pScrollBar = GetScrollBarCtrl(nBar)) {
      nBar = SB_CTL;
      return pScrollBar->m_hWnd;
    }
  }
  return m_hWnd;
}

int CWnd::GetScrollPos(int nBar) const {
  const HWND hWnd = ScrollBarWindow(nBar);
  return ::GetScrollPos(hWnd, nBar);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
  const HWND hWnd = ScrollBarWindow(nBar);
  return ::SetScrollPos(hWnd, nBar, nPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
  const HWND hWnd = ScrollBarWindow(nBar);
  ::GetScrollRange(hWnd, nBar, lpMinPos, lpMaxPos);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  const HWND hWnd = ScrollBarWindow(nBar);
  ::SetScrollRange(hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) {
  ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable) {
  if (CScrollBar* pScrollBar = nBar != SB_CTL ? GetScrollBarCtrl(nBar) : nullptr)
    pScrollBar->EnableWindow(bEnable);
  else
    ShowScrollBar(static_cast<UINT>(nBar), bEnable);
}

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags) {
  const HWND hWnd = ScrollBarWindow(nSBFlags);
  return ::EnableScrollBar(hWnd, static_cast<UINT>(nSBFlags), nArrowFlags);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
  const HWND hWnd = ScrollBarWindow(nBar);
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  ::SetScrollInfo(hWnd, nBar, lpScrollInfo, bRedraw);
  return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
  const HWND hWnd = ScrollBarWindow(nBar);
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(hWnd, nBar, lpScrollInfo);
}

int CWnd::GetScrollLimit(int nBar) {
  SCROLLINFO info{};
  if (!GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE)) return 0;
  return info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0);
}

// --------------------------------------------------------------------- timers

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse,
                        void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD)) {
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

// ----------------------------------------------------------- default handlers

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return static_cast<BOOL>(Default()); }
void CWnd::OnDestroy() {
  // The hosted controls close while their windows are still there.
  DestroyControlContainer();
  Default();
}

void CWnd::OnNcDestroy() {
  // The thread's tool tip control went with its owner; the last tool with
  // its window.
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (pState->m_hToolTipOwner == m_hWnd) {
    pState->m_hToolTip = pState->m_hToolTipOwner = nullptr;
    pState->m_nLastToolHit = -1;
  }
  if (pState->m_hWndLastTipOwner == m_hWnd) {
    pState->m_hWndLastTipOwner = nullptr;
    pState->m_nLastToolHit = -1;
  }
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr) {
    if (pThread->m_pMainWnd == this) {
      // The thread's main window is gone: its message loop ends.
      ::PostQuitMessage(0);
      pThread->m_pMainWnd = nullptr;
    }
    if (pThread->m_pActiveWnd == this) pThread->m_pActiveWnd = nullptr;
  }
  Default();
  m_pfnSuper = nullptr;
  Detach();
  PostNcDestroy();
}

void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnChildActivate() { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }

BOOL CWnd::OnHelpInfo(HELPINFO*) {
  CWnd* pMain = AfxGetMainWnd();
  const bool bModifier = ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0;
  if ((GetStyle() & WS_CHILD) == 0 && pMain != nullptr && pMain->m_hWnd != nullptr && !bModifier) {
    pMain->SendMessage(WM_COMMAND, ID_HELP);
    return TRUE;
  }
  return static_cast<BOOL>(Default());
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }

// ------------------------------------------------------------------- CCmdUI

void CCmdUI::Enable(BOOL bOn) {
  if (m_pOther != nullptr) m_pOther->EnableWindow(bOn);
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pOther != nullptr && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) != 0)
    m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCTSTR lpszText) {
  if (m_pOther == nullptr) return;
  CString current;
  m_pOther->GetWindowText(current);
  if (current != CString(lpszText)) m_pOther->SetWindowText(lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;  // not a command
  m_bEnableChanged = FALSE;
  const BOOL bResult =
      pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
  if (!bResult && bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{};
    Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
  }
  return bResult;
}
