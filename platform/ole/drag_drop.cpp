// The drag loop and the windows' drop targets.
#include "platform/ole/drag_drop.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ole/drag_drop_foreign.h"
#include "platform/user/drag_cursors.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_loop.h"
#include "platform/user/modal_responder.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"

namespace {

// The window property that holds a window's drop target (one reference).
constexpr char kTargetProperty[] = "KorvaneDropTarget";
constexpr char kDragWindowClass[] = "KorvaneDragLoop";
// An answer that leaves the drag running is asked again at most this often.
constexpr int kMostRounds = 20;

std::mutex g_routeLock;
korvane::ole::DropTargetRoute* g_route = nullptr;

// The keys and buttons as of the last input message the thread took, so
// that input queued ahead of the loop is seen step by step.
DWORD KeyState() {
  DWORD state = 0;
  if (GetKeyState(VK_LBUTTON) < 0) state |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) < 0) state |= MK_RBUTTON;
  if (GetKeyState(VK_MBUTTON) < 0) state |= MK_MBUTTON;
  if (GetKeyState(VK_SHIFT) < 0) state |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) state |= MK_CONTROL;
  if (GetKeyState(VK_MENU) < 0) state |= MK_ALT;
  return state;
}

// A hidden window of the dragging thread, which holds the capture so that
// every mouse message comes to the thread.
HWND MakeDragWindow() {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = kDragWindowClass;
    return RegisterClassA(&windowClass) != 0;
  }();
  if (!registered) return nullptr;
  // Shown (without size or activation), so the modal loop shows nothing.
  return CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kDragWindowClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 0,
                         0, nullptr, nullptr, nullptr, nullptr);
}

// The registered target under the screen point; else another program's,
// through the route.
IDropTarget* TargetAt(POINT screen, HWND& window) {
  if (IDropTarget* target = korvane::ole::RegisteredDropTargetAt(screen, window)) return target;
  std::lock_guard<std::mutex> lock(g_routeLock);
  return g_route != nullptr ? g_route->TargetAt(screen) : nullptr;
}

class DragLoop {
 public:
  DragLoop(IDataObject* data, IDropSource* source, DWORD allowed)
      : m_data(data), m_source(source), m_allowed(allowed) {}
  ~DragLoop() {
    if (m_target != nullptr) m_target->Release();
  }

  HRESULT Run(DWORD& effect) {
    m_window = MakeDragWindow();
    if (m_window == nullptr) return E_OUTOFMEMORY;
    SetCapture(m_window);
    // Where the input that started the drag happened.
    const DWORD at = GetMessagePos();
    m_cursor = {static_cast<SHORT>(LOWORD(at)), static_cast<SHORT>(HIWORD(at))};
    Turn(false);
    korvane::ModalLoop loop;
    loop.window = m_window;
    loop.ended = [this] { return m_result != S_OK; };
    loop.pretranslate = [this](MSG& msg) { return Take(msg); };
    loop.answer = [this](int round) { return Answer(round); };
    // WM_QUIT ends the drag; the loop posts it again for the outer loop.
    if (m_result == S_OK && korvane::RunModalLoop(loop) != korvane::ModalLoopEnd::Ended) Cancel();
    if (GetCapture() == m_window) ReleaseCapture();
    DestroyWindow(m_window);
    effect = m_result == DRAGDROP_S_DROP ? m_effect : DROPEFFECT_NONE;
    return m_result;
  }

 private:
  // Mouse and key messages belong to the drag; the rest go on.
  bool Take(const MSG& msg) {
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
      m_cursor = msg.pt;
      Turn(false);
      return true;
    }
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
      const bool escape = msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE;
      Turn(escape);
      return true;
    }
    return false;
  }

  // One turn: the source says whether to go on; then the target under the
  // cursor hears of the drag.
  void Turn(bool escape) {
    const DWORD keys = KeyState();
    const HRESULT go = m_source->QueryContinueDrag(escape ? TRUE : FALSE, keys);
    if (go == DRAGDROP_S_DROP) {
      Drop(keys);
      return;
    }
    if (go != S_OK) {
      Cancel();
      return;
    }
    Over(keys);
  }

  void Over(DWORD keys) {
    HWND window = nullptr;
    IDropTarget* target = TargetAt(m_cursor, window);
    const POINTL at{m_cursor.x, m_cursor.y};
    DWORD effect = m_allowed;
    if (target != m_target) {
      if (m_target != nullptr) {
        m_target->DragLeave();
        m_target->Release();
      }
      m_target = target;
      m_targetWindow = window;
      if (m_target != nullptr && FAILED(m_target->DragEnter(m_data, keys, at, &effect))) effect = DROPEFFECT_NONE;
    } else {
      if (target != nullptr) target->Release();  // the one held already
      if (m_target != nullptr && FAILED(m_target->DragOver(keys, at, &effect))) effect = DROPEFFECT_NONE;
    }
    m_effect = m_target != nullptr ? effect & (m_allowed | DROPEFFECT_SCROLL) : DROPEFFECT_NONE;
    if (m_source->GiveFeedback(m_effect) == DRAGDROP_S_USEDEFAULTCURSORS)
      SetCursor(korvane::ole::DragCursor(m_effect));
  }

  void Drop(DWORD keys) {
    m_effect &= ~DROPEFFECT_SCROLL;
    if (m_target == nullptr || m_effect == DROPEFFECT_NONE) {
      Cancel();
      return;
    }
    DWORD effect = m_effect;
    const HRESULT hr = m_target->Drop(m_data, keys, POINTL{m_cursor.x, m_cursor.y}, &effect);
    m_effect = SUCCEEDED(hr) ? effect & m_allowed : DROPEFFECT_NONE;
    m_result = DRAGDROP_S_DROP;
  }

  void Cancel() {
    if (m_target != nullptr) m_target->DragLeave();
    m_effect = DROPEFFECT_NONE;
    m_result = DRAGDROP_S_CANCEL;
  }

  // Whether the responder (or, headless, the loop's default) acted.
  bool Answer(int round) {
    korvane::ModalResponder* responder = korvane::CurrentModalResponder();
    std::optional<korvane::DragDropAnswer> answer;
    if (responder != nullptr && round < kMostRounds)
      answer = responder->AnswerDragDrop({m_cursor, m_targetWindow, m_effect, round});
    if (answer) {
      if (*answer == korvane::DragDropAnswer::Drop)
        Drop(KeyState());
      else
        Cancel();
      return true;
    }
    MSG pending;
    if (responder != nullptr && round < kMostRounds && PeekMessageA(&pending, nullptr, 0, 0, PM_NOREMOVE)) return true;
    // On a screen the person goes on dragging.
    if (!korvane::IsHeadless()) return false;
    std::fputs("drag and drop: cancelled (no answer)\n", stderr);
    Cancel();
    return true;
  }

  IDataObject* m_data;
  IDropSource* m_source;
  DWORD m_allowed;
  HWND m_window = nullptr;
  POINT m_cursor{};
  IDropTarget* m_target = nullptr;  // one reference
  HWND m_targetWindow = nullptr;
  DWORD m_effect = DROPEFFECT_NONE;
  HRESULT m_result = S_OK;
};

}  // namespace

HRESULT RegisterDragDrop(HWND hwnd, LPDROPTARGET pDropTarget) {
  if (!IsWindow(hwnd)) return DRAGDROP_E_INVALIDHWND;
  if (pDropTarget == nullptr) return E_INVALIDARG;
  if (GetPropA(hwnd, kTargetProperty) != nullptr) return DRAGDROP_E_ALREADYREGISTERED;
  korvane::ole::MeetOtherProgramsDrags();
  pDropTarget->AddRef();
  if (!SetPropA(hwnd, kTargetProperty, static_cast<HANDLE>(pDropTarget))) {
    pDropTarget->Release();
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
  if (!IsWindow(hwnd)) return DRAGDROP_E_INVALIDHWND;
  auto* target = static_cast<IDropTarget*>(RemovePropA(hwnd, kTargetProperty));
  if (target == nullptr) return DRAGDROP_E_NOTREGISTERED;
  target->Release();
  return S_OK;
}

HRESULT DoDragDrop(LPDATAOBJECT pDataObj, LPDROPSOURCE pDropSource, DWORD dwOKEffects, LPDWORD pdwEffect) {
  if (pdwEffect != nullptr) *pdwEffect = DROPEFFECT_NONE;
  if (pDataObj == nullptr || pDropSource == nullptr || dwOKEffects == DROPEFFECT_NONE || pdwEffect == nullptr)
    return E_INVALIDARG;
  korvane::ole::MeetOtherProgramsDrags();
  pDataObj->AddRef();
  pDropSource->AddRef();
  DWORD effect = DROPEFFECT_NONE;
  HRESULT hr;
  {
    DragLoop loop(pDataObj, pDropSource, dwOKEffects & ~DROPEFFECT_SCROLL);
    hr = loop.Run(effect);
  }
  pDropSource->Release();
  pDataObj->Release();
  *pdwEffect = effect;
  return hr;
}

namespace korvane::ole {

IDropTarget* RegisteredDropTarget(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  auto* target = static_cast<IDropTarget*>(GetPropA(hwnd, kTargetProperty));
  if (target != nullptr) target->AddRef();
  return target;
}

IDropTarget* RegisteredDropTargetAt(POINT screen, HWND& window) {
  for (HWND at = WindowFromPoint(screen); at != nullptr; at = GetAncestor(at, GA_PARENT)) {
    if (IDropTarget* target = RegisteredDropTarget(at)) {
      window = at;
      return target;
    }
  }
  window = nullptr;
  return nullptr;
}

DropTargetRoute* SetDropTargetRoute(DropTargetRoute* route) {
  std::lock_guard<std::mutex> lock(g_routeLock);
  DropTargetRoute* previous = g_route;
  g_route = route;
  return previous;
}

HCURSOR DragCursor(DWORD effect) {
  if (effect & DROPEFFECT_MOVE) return korvane::DragCursor(korvane::DragCursorKind::Move);
  if (effect & DROPEFFECT_COPY) return korvane::DragCursor(korvane::DragCursorKind::Copy);
  if (effect & DROPEFFECT_LINK) return korvane::DragCursor(korvane::DragCursorKind::Link);
  return korvane::DragCursor(korvane::DragCursorKind::None);
}

}  // namespace korvane::ole
