// Focus, capture, activation, the key state, the cursor and carets.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/sync.h"
#include "platform/user/input.h"
#include "platform/user/input_state.h"
#include "platform/user/keyboard_layout.h"
#include "platform/user/message_queue.h"
#include "platform/user/synthetic_input.h"
#include "platform/user/system_metrics.h"
#include "platform/user/user_errors.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_lifecycle.h"
#include "platform/user/thread_queue.h"
#include "platform/user/window_object.h"

namespace korvane::user {

InputState& Input() {
  static auto* state = new InputState;
  return *state;
}

WPARAM MouseKeyFlags(const BYTE* keyState) {
  WPARAM flags = 0;
  if (keyState[VK_LBUTTON] & 0x80) flags |= MK_LBUTTON;
  if (keyState[VK_RBUTTON] & 0x80) flags |= MK_RBUTTON;
  if (keyState[VK_MBUTTON] & 0x80) flags |= MK_MBUTTON;
  if (keyState[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
  if (keyState[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
  return flags;
}

namespace {

// The window, when it is a window of the calling thread.
Window* OwnWindow(HWND hwnd) {
  Window* window = LookupWindow(hwnd);
  return window && window->threadId == CurrentThreadId() ? window : nullptr;
}

// Ends the thread's mouse tracker when the capture leaves its window.
void EndTracker(MessageQueue& queue) {
  std::unique_ptr<MouseTracker> tracker = std::move(queue.tracker);
  if (tracker) tracker->Cancel();
}

}  // namespace

HWND Activate(HWND hwnd, int how) {
  MessageQueue& queue = CurrentQueue();
  HWND old;
  {
    UserGuard guard(UserLock());
    if (hwnd) {
      Window* window = OwnWindow(hwnd);
      if (!window) return nullptr;
      hwnd = TopLevelOf(window)->handle;
    }
    old = queue.active;
    if (old == hwnd) return old;
    queue.active = hwnd;
    // The active window of the foreground thread is the foreground window:
    // a window that leaves (a dialog that ended, then was destroyed) hands
    // the foreground on to the window activated after it.
    Window* foreground = LookupWindow(Input().foreground);
    if (hwnd && (Input().foreground == old || !foreground || foreground->queue.get() == &queue)) {
      Input().foreground = hwnd;
    }
  }
  if (old && IsWindow(old)) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(hwnd));
  }
  if (hwnd && IsWindow(hwnd)) {
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(hwnd) ? 1 : 0), reinterpret_cast<LPARAM>(old));
  } else if (!hwnd) {
    SetFocus(nullptr);
  }
  return old;
}

void ActivateAfterLeaving(HWND leaving) {
  MessageQueue& queue = CurrentQueue();
  HWND focusTarget = nullptr;
  bool moveFocus = false, releaseCapture = false, activateNext = false;
  HWND next = nullptr;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(leaving);
    if (!window) return;
    auto inside = [&](HWND hwnd) {
      Window* w = LookupWindow(hwnd);
      return w && (w == window || IsDescendant(*w, *window));
    };
    releaseCapture = inside(queue.capture);
    if (window->IsChild()) {
      if (inside(queue.focus)) {
        moveFocus = true;
        Window* parent = window->parent;
        focusTarget = parent && parent->IsAlive() && parent->life != WindowLife::Destroying ? parent->handle : nullptr;
      }
    } else if (queue.active == leaving) {
      activateNext = true;
      Window* owner = window->owner;
      auto usable = [&](Window* w) {
        return w && w != window && w->IsAlive() && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
               w->threadId == window->threadId;
      };
      if (usable(owner)) {
        next = owner->handle;
      } else {
        for (Window* top : Desktop()->children) {
          if (usable(top)) {
            next = top->handle;
            break;
          }
        }
      }
    }
  }
  if (releaseCapture) ReleaseCapture();
  if (moveFocus) SetFocus(focusTarget);
  if (activateNext) Activate(next, WA_ACTIVE);
}

}  // namespace korvane::user

using namespace korvane::user;

HWND SetFocus(HWND hWnd) {
  MessageQueue& queue = CurrentQueue();
  if (hWnd) {
    HWND top;
    {
      UserGuard guard(UserLock());
      Window* window = OwnWindow(hWnd);
      if (!window || (window->style & WS_DISABLED)) {
        SetLastError(window ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      top = TopLevelOf(window)->handle;
    }
    if (GetActiveWindow() != top) Activate(top, WA_ACTIVE);
  }
  HWND old;
  {
    UserGuard guard(UserLock());
    old = queue.focus;
    if (old == hWnd) return old;
    queue.focus = hWnd;
  }
  if (old && IsWindow(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  if (hWnd && GetFocus() == hWnd) SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  UserGuard guard(UserLock());
  return CurrentQueue().focus;
}

HWND SetCapture(HWND hWnd) {
  MessageQueue& queue = CurrentQueue();
  HWND old;
  {
    UserGuard guard(UserLock());
    if (!OwnWindow(hWnd)) return nullptr;
    old = queue.capture;
    queue.capture = hWnd;
  }
  if (old != hWnd) {
    EndTracker(queue);
    if (old && IsWindow(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  }
  return old;
}

BOOL ReleaseCapture() {
  MessageQueue& queue = CurrentQueue();
  HWND old;
  {
    UserGuard guard(UserLock());
    old = queue.capture;
    queue.capture = nullptr;
  }
  if (old) {
    EndTracker(queue);
    if (IsWindow(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND GetCapture() {
  UserGuard guard(UserLock());
  return CurrentQueue().capture;
}

HWND SetActiveWindow(HWND hWnd) { return Activate(hWnd, WA_ACTIVE); }

HWND GetActiveWindow() {
  UserGuard guard(UserLock());
  return CurrentQueue().active;
}

BOOL SetForegroundWindow(HWND hWnd) {
  std::shared_ptr<MessageQueue> queue;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hWnd);
    if (!window || !window->queue) return FALSE;
    window = TopLevelOf(window);
    Input().foreground = window->handle;
    if (window->threadId != CurrentThreadId()) {
      window->queue->active = window->handle;
      return TRUE;
    }
  }
  Activate(hWnd, WA_ACTIVE);
  return TRUE;
}

HWND GetForegroundWindow() {
  UserGuard guard(UserLock());
  HWND foreground = Input().foreground;
  return LookupWindow(foreground) ? foreground : nullptr;
}

// ---------------------------------------------------------------- key state

SHORT GetKeyState(int nVirtKey) {
  if (nVirtKey < 0 || nVirtKey > 255) return 0;
  BYTE state = CurrentQueue().keyState[nVirtKey];
  return static_cast<SHORT>(((state & 0x80) ? 0xFF80 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int vKey) {
  if (vKey < 0 || vKey > 255) return 0;
  UserGuard guard(UserLock());
  return static_cast<SHORT>((Input().asyncKeys[vKey] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(LPBYTE lpKeyState) {
  if (!lpKeyState) return FALSE;
  std::copy(std::begin(CurrentQueue().keyState), std::end(CurrentQueue().keyState), lpKeyState);
  return TRUE;
}

BOOL SetKeyboardState(LPBYTE lpKeyState) {
  if (!lpKeyState) return FALSE;
  std::copy(lpKeyState, lpKeyState + 256, CurrentQueue().keyState);
  return TRUE;
}

UINT MapVirtualKeyA(UINT uCode, UINT uMapType) {
  switch (uMapType) {
    case MAPVK_VK_TO_VSC: return ScanCodeOf(uCode).code;
    case MAPVK_VSC_TO_VK: return VirtualKeyOfScanCode(uCode);
    case MAPVK_VK_TO_CHAR: return static_cast<unsigned char>(PlainCharacterOf(uCode));
    default: return 0;
  }
}

SHORT VkKeyScanA(CHAR ch) {
  std::optional<KeyStroke> stroke = KeyForCharacter(ch);
  if (!stroke) return -1;
  return static_cast<SHORT>(stroke->virtualKey | (stroke->shift ? 0x100 : 0));
}

// ------------------------------------------------------------------ cursor

HCURSOR SetCursor(HCURSOR hCursor) {
  UserGuard guard(UserLock());
  HCURSOR old = Input().shape;
  Input().shape = hCursor;
  return old;
}

HCURSOR GetCursor() {
  UserGuard guard(UserLock());
  return Input().shape;
}

int ShowCursor(BOOL bShow) {
  UserGuard guard(UserLock());
  return Input().showCount += bShow ? 1 : -1;
}

BOOL GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  *lpPoint = CursorPoint();
  return TRUE;
}

BOOL SetCursorPos(int X, int Y) {
  korvane::synthetic::MoveMouse({X, Y});
  return TRUE;
}

UINT GetDoubleClickTime() {
  UserGuard guard(UserLock());
  return Input().doubleClickTime;
}

BOOL SetDoubleClickTime(UINT uInterval) {
  UserGuard guard(UserLock());
  Input().doubleClickTime = uInterval == 0 ? 500 : uInterval;
  return TRUE;
}

// ------------------------------------------------------------------ carets

BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight) {
  UserGuard guard(UserLock());
  if (!OwnWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A bitmap (other than the grey caret's 1) gives the caret its size.
  if (hBitmap && reinterpret_cast<uintptr_t>(hBitmap) != 1) {
    BITMAP info{};
    if (GetObjectA(hBitmap, sizeof(info), &info)) {
      nWidth = info.bmWidth;
      nHeight = info.bmHeight;
    }
  }
  CurrentQueue().caret = CaretState{hWnd, nWidth > 0 ? nWidth : GetSystemMetrics(SM_CXBORDER),
                                    nHeight > 0 ? nHeight : GetSystemMetrics(SM_CYBORDER), hBitmap, {0, 0}, 1};
  return TRUE;
}

BOOL DestroyCaret() {
  UserGuard guard(UserLock());
  CaretState& caret = CurrentQueue().caret;
  if (!caret.window) return FALSE;
  caret = CaretState{};
  return TRUE;
}

BOOL ShowCaret(HWND hWnd) {
  UserGuard guard(UserLock());
  CaretState& caret = CurrentQueue().caret;
  if (!caret.window || (hWnd && hWnd != caret.window)) return FALSE;
  if (caret.hideCount > 0) --caret.hideCount;
  return TRUE;
}

BOOL HideCaret(HWND hWnd) {
  UserGuard guard(UserLock());
  CaretState& caret = CurrentQueue().caret;
  if (!caret.window || (hWnd && hWnd != caret.window)) return FALSE;
  ++caret.hideCount;
  return TRUE;
}

BOOL SetCaretPos(int X, int Y) {
  UserGuard guard(UserLock());
  CaretState& caret = CurrentQueue().caret;
  if (!caret.window) return FALSE;
  caret.position = {X, Y};
  return TRUE;
}

BOOL GetCaretPos(LPPOINT lpPoint) {
  UserGuard guard(UserLock());
  const CaretState& caret = CurrentQueue().caret;
  if (!caret.window || !lpPoint) return FALSE;
  *lpPoint = caret.position;
  return TRUE;
}

UINT GetCaretBlinkTime() {
  UserGuard guard(UserLock());
  return Input().caretBlinkTime;
}

BOOL SetCaretBlinkTime(UINT uMSeconds) {
  UserGuard guard(UserLock());
  Input().caretBlinkTime = uMSeconds;
  return TRUE;
}
