#include "gpk/canvas/subclass_wnd.h"

#include "platform/afx/thread_state.h"
#include "platform/afx/wnd.h"

IMPLEMENT_DYNAMIC(KcSubclassWnd, CObject)

namespace {

// Records the message being handled in the thread state for Default, and
// puts back the record of the message around it when done.
class CurrentMessageScope {
 public:
  CurrentMessageScope(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
      : m_state(AfxGetThreadState()), m_saved(m_state->m_lastSentMsg) {
    m_state->m_lastSentMsg.hwnd = hWnd;
    m_state->m_lastSentMsg.message = message;
    m_state->m_lastSentMsg.wParam = wParam;
    m_state->m_lastSentMsg.lParam = lParam;
  }
  ~CurrentMessageScope() { m_state->m_lastSentMsg = m_saved; }
  CurrentMessageScope(const CurrentMessageScope&) = delete;
  CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

 private:
  AFX_THREAD_STATE* m_state;
  MSG m_saved;
};

WNDPROC ProcedureOf(HWND hWnd) { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC)); }

}  // namespace

// --------------------------------------------------------------- KcSubclassWnd

KcSubclassWnd::~KcSubclassWnd() { Unhook(); }

BOOL KcSubclassWnd::HookWindow(CWnd* pWnd) {
  Unhook();
  if (pWnd == nullptr) return TRUE;
  if (!::IsWindow(pWnd->m_hWnd)) return FALSE;
  m_pWndHooked = pWnd;
  m_hWndHooked = pWnd->m_hWnd;
  KcSubclassWndMap::GetHookMap().Add(m_hWndHooked, this);
  return TRUE;
}

BOOL KcSubclassWnd::IsHooked() const { return m_pWndHooked != nullptr && m_pWndHooked->m_hWnd != nullptr; }

LRESULT KcSubclassWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pNext != nullptr) return m_pNext->WindowProc(message, wParam, lParam);
  if (m_pOldWndProc == nullptr) return ::DefWindowProcA(m_hWndHooked, message, wParam, lParam);
  return ::CallWindowProcA(m_pOldWndProc, m_hWndHooked, message, wParam, lParam);
}

LRESULT KcSubclassWnd::Default() {
  const MSG& current = AfxGetThreadState()->m_lastSentMsg;
  // The base form: a derived WindowProc that ends with Default must reach
  // the next hook, not itself again.
  return KcSubclassWnd::WindowProc(current.message, current.wParam, current.lParam);
}

void KcSubclassWnd::Unhook() {
  if (m_hWndHooked == nullptr) return;
  KcSubclassWndMap::GetHookMap().Remove(this);
  m_pOldWndProc = nullptr;
  m_pWndHooked = nullptr;
  m_hWndHooked = nullptr;
}

// ------------------------------------------------------------ KcSubclassWndMap

KcSubclassWndMap& KcSubclassWndMap::GetHookMap() {
  static KcSubclassWndMap map;
  return map;
}

KcSubclassWnd* KcSubclassWndMap::Lookup(HWND hWnd) const {
  void* pHook = nullptr;
  return CMapPtrToPtr::Lookup(hWnd, pHook) ? static_cast<KcSubclassWnd*>(pHook) : nullptr;
}

void KcSubclassWndMap::Add(HWND hWnd, KcSubclassWnd* pHook) {
  KcSubclassWnd* pFirst = Lookup(hWnd);
  pHook->m_pNext = pFirst;
  SetAt(hWnd, pHook);
  void* pPassThrough = nullptr;
  if (pFirst != nullptr) {
    pHook->m_pOldWndProc = pFirst->m_pOldWndProc;
  } else if (m_passThrough.Lookup(hWnd, pPassThrough)) {
    // The hook procedure still sits in the window's chain.
    pHook->m_pOldWndProc = reinterpret_cast<WNDPROC>(pPassThrough);
    m_passThrough.RemoveKey(hWnd);
  } else {
    pHook->m_pOldWndProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookWndProc)));
  }
}

void KcSubclassWndMap::Remove(KcSubclassWnd* pHook) {
  const HWND hWnd = pHook->m_hWndHooked;
  KcSubclassWnd* pFirst = Lookup(hWnd);
  if (pFirst == pHook) {
    if (pHook->m_pNext != nullptr) {
      SetAt(hWnd, pHook->m_pNext);
    } else {
      RemoveKey(hWnd);
      RestoreProcedure(hWnd, pHook->m_pOldWndProc);
    }
  } else {
    for (KcSubclassWnd* pEarlier = pFirst; pEarlier != nullptr; pEarlier = pEarlier->m_pNext) {
      if (pEarlier->m_pNext == pHook) {
        pEarlier->m_pNext = pHook->m_pNext;
        break;
      }
    }
  }
  pHook->m_pNext = nullptr;
}

WNDPROC KcSubclassWndMap::RemoveAll(HWND hWnd) {
  void* pPassThrough = nullptr;
  if (m_passThrough.Lookup(hWnd, pPassThrough)) m_passThrough.RemoveKey(hWnd);
  KcSubclassWnd* pHook = Lookup(hWnd);
  if (pHook == nullptr) return reinterpret_cast<WNDPROC>(pPassThrough);
  const WNDPROC original = pHook->m_pOldWndProc;
  RemoveKey(hWnd);
  while (pHook != nullptr) {
    KcSubclassWnd* pNext = pHook->m_pNext;
    pHook->m_pNext = nullptr;
    pHook->m_pOldWndProc = nullptr;
    pHook->m_pWndHooked = nullptr;
    pHook->m_hWndHooked = nullptr;
    pHook = pNext;
  }
  if (::IsWindow(hWnd) && ProcedureOf(hWnd) == &HookWndProc) {
    ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
  }
  return original;
}

void KcSubclassWndMap::RestoreProcedure(HWND hWnd, WNDPROC original) {
  if (!::IsWindow(hWnd)) return;
  if (ProcedureOf(hWnd) == &HookWndProc) {
    ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
  } else {
    m_passThrough.SetAt(hWnd, reinterpret_cast<void*>(original));
  }
}

LRESULT CALLBACK KcSubclassWndMap::HookWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CurrentMessageScope current(hWnd, message, wParam, lParam);
  KcSubclassWndMap& map = GetHookMap();
  if (message != WM_NCDESTROY) {
    if (KcSubclassWnd* pFirst = map.Lookup(hWnd)) return pFirst->WindowProc(message, wParam, lParam);
    void* pPassThrough = nullptr;
    if (map.m_passThrough.Lookup(hWnd, pPassThrough)) {
      return ::CallWindowProcA(reinterpret_cast<WNDPROC>(pPassThrough), hWnd, message, wParam, lParam);
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
  }
  const WNDPROC original = map.RemoveAll(hWnd);
  if (original == nullptr) return ::DefWindowProcA(hWnd, message, wParam, lParam);
  return ::CallWindowProcA(original, hWnd, message, wParam, lParam);
}
