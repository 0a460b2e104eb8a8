// Creating and destroying windows, window data and properties, text, the
// relations between windows, enabling.
#include <algorithm>
#include <cstring>

#include "platform/kernel/errors.h"
#include "platform/kernel/sync.h"
#include "platform/user/frame_layout.h"
#include "platform/kernel/resources.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint_state.h"
#include "platform/user/system_metrics.h"
#include "platform/user/timer_list.h"
#include "platform/user/user_errors.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_hooks.h"
#include "platform/user/window_lifecycle.h"
#include "platform/user/thread_queue.h"
#include "platform/user/window_object.h"

namespace korvane::user {
namespace {

// The menu bar a window of the class gets when CreateWindow names none.
HMENU ClassMenu(const WindowClass& windowClass) {
  if (windowClass.menuId != 0) return LoadMenuA(windowClass.instance, MAKEINTRESOURCE(windowClass.menuId));
  if (!windowClass.menuName.empty()) return LoadMenuA(windowClass.instance, windowClass.menuName.c_str());
  return nullptr;
}

thread_local std::unique_ptr<WindowData> t_pendingDialog;

// Where overlapped windows made with CW_USEDEFAULT go, one below another.
POINT NextCascadePosition() {
  static std::atomic<int> count{0};
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  int n = count.fetch_add(1) % 10;
  return {step * (n + 1), step * (n + 1)};
}

}  // namespace

void SendParentNotify(HWND child, UINT event, LPARAM lParam, const POINT* screenPoint) {
  HWND current = child;
  for (;;) {
    HWND parent;
    WPARAM wParam;
    {
      UserGuard guard(UserLock());
      Window* window = LookupWindow(current);
      if (!window || !window->IsChild() || (window->exStyle & WS_EX_NOPARENTNOTIFY) || !window->parent ||
          window->parent == Desktop()) {
        return;
      }
      parent = window->parent->handle;
      wParam = MAKEWPARAM(event, LookupWindow(child)->id);
    }
    if (screenPoint) {
      POINT point = *screenPoint;
      ScreenToClient(parent, &point);
      lParam = MAKELPARAM(point.x, point.y);
    }
    SendMessageA(parent, WM_PARENTNOTIFY, wParam, lParam);
    current = parent;
  }
}

namespace {

// Takes a window that is gone out of every list.
void Bury(Window& window) {
  window.life = WindowLife::Dead;
  Unlink(window);
  window.parent = nullptr;
  window.children.clear();
  window.windowClass->windowCount--;
  for (Window* other : AllWindows()) {
    if (other->owner == &window) other->owner = nullptr;
  }
  if (window.queue) {
    MessageQueue& queue = *window.queue;
    if (queue.focus == window.handle) queue.focus = nullptr;
    if (queue.active == window.handle) queue.active = nullptr;
    if (queue.capture == window.handle) queue.capture = nullptr;
    if (queue.caret.window == window.handle) queue.caret = CaretState{};
    {
      std::lock_guard lock(queue.mutex);
      std::erase_if(queue.posted, [&](const MSG& m) { return m.hwnd == window.handle; });
    }
    KillWindowTimers(queue, window.handle);
  }
  RemoveWindow(window.handle);
}

// WM_DESTROY, the children, WM_NCDESTROY; then the window is gone.
void DestroyTree(HWND hwnd) {
  std::vector<HWND> children;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hwnd);
    if (!window) return;
    window->life = WindowLife::Destroying;
  }
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hwnd);
    if (!window) return;
    for (Window* child : window->children) children.push_back(child->handle);
  }
  for (HWND child : children) DestroyTree(child);
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  std::shared_ptr<Window> keep = FindWindowObject(hwnd);
  if (!keep) return;
  HMENU menu = nullptr;
  {
    UserGuard guard(UserLock());
    if (!keep->IsChild()) menu = keep->menu;
    Bury(*keep);
  }
  // A menu bar dies with its window.
  if (menu != nullptr) DestroyMenu(menu);
}

// A window whose creation was refused: it gets only WM_NCDESTROY.
HWND AbandonCreation(HWND hwnd, bool sendNcDestroy) {
  if (sendNcDestroy) SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  std::shared_ptr<Window> keep = FindWindowObject(hwnd);
  if (keep) {
    UserGuard guard(UserLock());
    Bury(*keep);
  }
  return nullptr;
}

struct Placement {
  int x, y, width, height;
};

Placement DefaultPlacement(DWORD style, int x, int y, int width, int height) {
  bool overlapped = !(style & (WS_CHILD | WS_POPUP));
  if (x == CW_USEDEFAULT) {
    if (overlapped) {
      POINT p = NextCascadePosition();
      x = p.x;
      y = p.y;
    } else {
      x = y = 0;
    }
  }
  if (width == CW_USEDEFAULT) {
    if (overlapped) {
      width = GetSystemMetrics(SM_CXSCREEN) * 3 / 4 - x;
      height = GetSystemMetrics(SM_CYSCREEN) * 3 / 4 - y;
    } else {
      width = height = 0;
    }
  }
  return {x, y, std::max(width, 0), std::max(height, 0)};
}

MINMAXINFO DefaultMinMax(const Window& window) {
  int frame = FrameThickness(window.style, window.exStyle);
  MINMAXINFO info{};
  info.ptMaxSize = {GetSystemMetrics(SM_CXSCREEN) + 2 * frame, GetSystemMetrics(SM_CYSCREEN) + 2 * frame};
  info.ptMaxPosition = {-frame, -frame};
  info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  return info;
}

}  // namespace

void AttachDialogToNextWindow(std::unique_ptr<WindowData> dialog) { t_pendingDialog = std::move(dialog); }

MINMAXINFO AskMinMaxInfo(HWND hwnd) {
  MINMAXINFO info;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hwnd);
    if (!window) return {};
    info = DefaultMinMax(*window);
  }
  SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info;
}

void DropWindowsOfThread(DWORD threadId) {
  UserGuard guard(UserLock());
  for (Window* window : AllWindows()) {
    if (window->threadId != threadId || window == Desktop() || window == MessageRoot()) continue;
    std::shared_ptr<Window> keep = FindWindowObject(window->handle);
    for (Window* child : keep->children) child->parent = nullptr;
    keep->children.clear();
    keep->life = WindowLife::Dead;
    Unlink(*keep);
    keep->parent = nullptr;
    keep->windowClass->windowCount--;
    for (Window* other : AllWindows()) {
      if (other->owner == keep.get()) other->owner = nullptr;
    }
    RemoveWindow(keep->handle);
  }
}

}  // namespace korvane::user

using namespace korvane::user;

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  std::unique_ptr<WindowData> dialog = std::move(t_pendingDialog);
  std::shared_ptr<WindowClass> windowClass = FindClass(lpClassName, hInstance);
  if (!windowClass) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  auto window = std::make_shared<Window>();
  HWND hwnd;
  {
    UserGuard guard(UserLock());
    Window* parent;
    Window* owner = nullptr;
    if (dwStyle & WS_CHILD) {
      parent = hWndParent ? LookupWindow(hWndParent) : nullptr;
      if (!parent) {
        SetLastError(hWndParent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TLW_WITH_WSCHILD);
        return nullptr;
      }
    } else if (hWndParent == HWND_MESSAGE) {
      parent = MessageRoot();
    } else {
      parent = Desktop();
      if (hWndParent) {
        Window* relative = LookupWindow(hWndParent);
        if (!relative) {
          SetLastError(ERROR_INVALID_WINDOW_HANDLE);
          return nullptr;
        }
        owner = TopLevelOf(relative);
        if (owner == Desktop()) owner = nullptr;
      }
      // An overlapped window always has a caption and clips its siblings.
      if (!(dwStyle & WS_POPUP)) dwStyle |= WS_CLIPSIBLINGS | WS_CAPTION;
    }
    Placement place = DefaultPlacement(dwStyle, X, Y, nWidth, nHeight);
    window->windowClass = windowClass;
    window->queue = CurrentQueueShared();
    window->threadId = CurrentThreadId();
    window->proc = windowClass->proc;
    window->style = dwStyle & ~WS_VISIBLE;
    window->exStyle = dwExStyle;
    window->owner = owner;
    if (dwStyle & WS_CHILD) {
      window->id = reinterpret_cast<UINT_PTR>(hMenu);
    } else {
      window->menu = hMenu != nullptr ? hMenu : ClassMenu(*windowClass);
    }
    window->instance = hInstance;
    window->windowRect = {place.x, place.y, place.x + place.width, place.y + place.height};
    window->clientRect = window->windowRect;
    window->normalRect = window->windowRect;
    window->extraBytes.assign(static_cast<size_t>(windowClass->windowExtraBytes), 0);
    window->dialog = std::move(dialog);
    if (window->dialog) window->dialog->Attach(*window);
    hwnd = AddWindow(window);
    if (!hwnd) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    windowClass->windowCount++;
    if (dwStyle & WS_CHILD) {
      LinkAtBottom(*window, *parent);
    } else {
      LinkAtTop(*window, *parent);
    }
  }

  CREATESTRUCTA create{lpParam, hInstance, hMenu, hWndParent,
                       window->Height(), window->Width(), static_cast<int>(window->windowRect.top),
                       static_cast<int>(window->windowRect.left), static_cast<LONG>(dwStyle), lpWindowName,
                       lpClassName, dwExStyle};
  CBT_CREATEWNDA cbt{&create, HWND_TOP};
  if (CallCbtHooks(HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt)) != 0) {
    return AbandonCreation(hwnd, false);
  }
  if (HasSizeLimits(dwStyle)) {
    MINMAXINFO limits = AskMinMaxInfo(hwnd);
    create.cx = std::clamp<int>(create.cx, limits.ptMinTrackSize.x, std::max(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x));
    create.cy = std::clamp<int>(create.cy, limits.ptMinTrackSize.y, std::max(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y));
  }
  {
    UserGuard guard(UserLock());
    window->windowRect = {create.x, create.y, create.x + create.cx, create.y + create.cy};
    window->clientRect = window->windowRect;
    window->normalRect = window->windowRect;
  }
  if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    return AbandonCreation(hwnd, true);
  }
  RECT client = window->windowRect;
  SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  {
    UserGuard guard(UserLock());
    if (!window->IsAlive()) return nullptr;
    window->clientRect = client;
  }
  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  {
    UserGuard guard(UserLock());
    if (!window->IsAlive()) return nullptr;
    window->life = WindowLife::Alive;
  }
  SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window->ClientWidth(), window->ClientHeight()));
  SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(window->clientRect.left, window->clientRect.top));
  if (dwStyle & WS_CHILD) SendParentNotify(hwnd, WM_CREATE, reinterpret_cast<LPARAM>(hwnd));
  if (!IsWindow(hwnd)) return nullptr;
  if (dwStyle & WS_VISIBLE) {
    int command = (dwStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (dwStyle & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW;
    ShowWindow(hwnd, command);
  }
  return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hWnd) {
  std::vector<HWND> owned;
  bool child;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hWnd);
    if (!window || window == Desktop() || window == MessageRoot()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (window->threadId != CurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (window->life == WindowLife::Destroying || window->life == WindowLife::Dead) return TRUE;
    child = window->IsChild();
  }
  if (CallCbtHooks(HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hWnd), 0) != 0) return FALSE;
  if (child) SendParentNotify(hWnd, WM_DESTROY, reinterpret_cast<LPARAM>(hWnd));
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hWnd);
    if (!window) return TRUE;
    window->life = WindowLife::Destroying;
    for (Window* other : AllWindows()) {
      if (other->owner == window && other->IsAlive()) owned.push_back(other->handle);
    }
  }
  for (HWND each : owned) DestroyWindow(each);
  if (IsWindowVisible(hWnd) || (GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE)) {
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  }
  ActivateAfterLeaving(hWnd);
  DestroyTree(hWnd);
  return TRUE;
}

// -------------------------------------------------------------- window data

namespace {

bool ExtraFits(const Window& window, int offset, size_t size) {
  return offset >= 0 && static_cast<size_t>(offset) + size <= window.extraBytes.size();
}

LONG_PTR ReadWindowValue(Window& window, int index, bool* ok) {
  *ok = true;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window.proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window.instance);
    case GWLP_HWNDPARENT: {
      Window* relative = window.IsChild() ? window.parent : window.owner;
      return relative ? reinterpret_cast<LONG_PTR>(relative->handle) : 0;
    }
    case GWLP_ID: return static_cast<LONG_PTR>(window.id);
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(window.style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(window.exStyle));
    case GWLP_USERDATA: return window.userData;
    default:
      if (ExtraFits(window, index, sizeof(LONG_PTR))) {
        LONG_PTR value;
        std::memcpy(&value, window.extraBytes.data() + index, sizeof(value));
        return value;
      }
      *ok = false;
      return 0;
  }
}

LONG_PTR ChangeStyle(HWND hwnd, int index, DWORD newStyle) {
  DWORD old;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hwnd);
    if (!window) return 0;
    old = index == GWL_STYLE ? window->style : window->exStyle;
  }
  STYLESTRUCT change{old, newStyle};
  SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hwnd);
    if (!window) return 0;
    (index == GWL_STYLE ? window->style : window->exStyle) = change.styleNew;
  }
  SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  return static_cast<LONG_PTR>(static_cast<LONG>(old));
}

}  // namespace

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  bool ok;
  LONG_PTR value = ReadWindowValue(*window, nIndex, &ok);
  if (!ok) SetLastError(ERROR_INVALID_INDEX);
  return value;
}

LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  if (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE) {
    if (!IsWindow(hWnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    return ChangeStyle(hWnd, nIndex, static_cast<DWORD>(dwNewLong));
  }
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  bool ok;
  LONG_PTR old = ReadWindowValue(*window, nIndex, &ok);
  if (!ok) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  switch (nIndex) {
    case GWLP_WNDPROC: window->proc = reinterpret_cast<WNDPROC>(dwNewLong); break;
    case GWLP_HINSTANCE: window->instance = reinterpret_cast<HINSTANCE>(dwNewLong); break;
    case GWLP_HWNDPARENT:
      if (!window->IsChild()) {
        Window* owner = LookupWindow(reinterpret_cast<HWND>(dwNewLong));
        window->owner = owner ? TopLevelOf(owner) : nullptr;
      }
      break;
    case GWLP_ID: window->id = static_cast<UINT_PTR>(dwNewLong); break;
    case GWLP_USERDATA: window->userData = dwNewLong; break;
    default: std::memcpy(window->extraBytes.data() + nIndex, &dwNewLong, sizeof(dwNewLong)); break;
  }
  return old;
}

LONG GetWindowLongA(HWND hWnd, int nIndex) {
  switch (nIndex) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
    case GWL_ID:
    case GWL_USERDATA:
      return static_cast<LONG>(GetWindowLongPtrA(hWnd, nIndex));
    default: break;
  }
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window || !ExtraFits(*window, nIndex, sizeof(LONG))) {
    SetLastError(window ? ERROR_INVALID_INDEX : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG value;
  std::memcpy(&value, window->extraBytes.data() + nIndex, sizeof(value));
  return value;
}

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  switch (nIndex) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
      return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, static_cast<LONG_PTR>(static_cast<DWORD>(dwNewLong))));
    case GWL_ID:
    case GWL_USERDATA:
      return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, dwNewLong));
    default: break;
  }
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window || !ExtraFits(*window, nIndex, sizeof(LONG))) {
    SetLastError(window ? ERROR_INVALID_INDEX : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG old;
  std::memcpy(&old, window->extraBytes.data() + nIndex, sizeof(old));
  std::memcpy(window->extraBytes.data() + nIndex, &dwNewLong, sizeof(dwNewLong));
  return old;
}

// ------------------------------------------------------------------ text

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : "")) != 0;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
  if (!lpString || nMaxCount <= 0) return 0;
  lpString[0] = '\0';
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                       reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthA(HWND hWnd) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

// ------------------------------------------------------------- properties

namespace {

bool SameProperty(const WindowProperty& property, LPCSTR name) {
  if (IS_INTRESOURCE(name)) return property.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  return property.atom == 0 && EqualNoCase(property.name, name);
}

}  // namespace

BOOL SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window || !lpString) {
    SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  for (WindowProperty& property : window->properties) {
    if (SameProperty(property, lpString)) {
      property.data = hData;
      return TRUE;
    }
  }
  WindowProperty property;
  if (IS_INTRESOURCE(lpString)) {
    property.atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(lpString));
  } else {
    property.name = lpString;
  }
  property.data = hData;
  window->properties.push_back(property);
  return TRUE;
}

HANDLE GetPropA(HWND hWnd, LPCSTR lpString) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window || !lpString) return nullptr;
  for (const WindowProperty& property : window->properties) {
    if (SameProperty(property, lpString)) return property.data;
  }
  return nullptr;
}

HANDLE RemovePropA(HWND hWnd, LPCSTR lpString) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window || !lpString) return nullptr;
  auto& properties = window->properties;
  auto it = std::find_if(properties.begin(), properties.end(),
                         [&](const WindowProperty& p) { return SameProperty(p, lpString); });
  if (it == properties.end()) return nullptr;
  HANDLE data = it->data;
  properties.erase(it);
  return data;
}

BOOL SetWindowContextHelpId(HWND hWnd, DWORD dwContextHelpId) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  window->contextHelpId = dwContextHelpId;
  return TRUE;
}

DWORD GetWindowContextHelpId(HWND hWnd) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  return window ? window->contextHelpId : 0;
}

// --------------------------------------------------------------- relations

BOOL IsWindow(HWND hWnd) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  return window && window != MessageRoot() && window->life != WindowLife::Dead;
}

BOOL IsWindowVisible(HWND hWnd) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  return window && IsVisibleOnScreen(*window);
}

BOOL IsWindowEnabled(HWND hWnd) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  return window && !(window->style & WS_DISABLED);
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  bool wasDisabled;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hWnd);
    if (!window) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    wasDisabled = (window->style & WS_DISABLED) != 0;
  }
  if (bEnable == !wasDisabled) return wasDisabled;
  if (!bEnable) {
    SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
    bool focusInside;
    {
      UserGuard guard(UserLock());
      Window* window = LookupWindow(hWnd);
      if (!window) return wasDisabled;
      window->style |= WS_DISABLED;
      Window* focus = window->queue ? LookupWindow(window->queue->focus) : nullptr;
      focusInside = focus && (focus == window || IsDescendant(*focus, *window)) &&
                    window->threadId == CurrentThreadId();
    }
    if (focusInside) SetFocus(nullptr);
  } else {
    UserGuard guard(UserLock());
    if (Window* window = LookupWindow(hWnd)) window->style &= ~WS_DISABLED;
  }
  SendMessageA(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  return wasDisabled;
}

HWND korvane::user::ParentHandleOf(const Window& window) {
  if (window.IsChild()) return window.parent ? window.parent->handle : nullptr;
  if ((window.style & WS_POPUP) && window.owner) return window.owner->handle;
  return nullptr;
}

HWND GetParent(HWND hWnd) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return ParentHandleOf(*window);
}

HWND GetAncestor(HWND hwnd, UINT gaFlags) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hwnd);
  if (!window || window == Desktop()) return nullptr;
  switch (gaFlags) {
    case GA_PARENT: return window->parent ? window->parent->handle : nullptr;
    case GA_ROOT: return TopLevelOf(window)->handle;
    case GA_ROOTOWNER: {
      Window* root = TopLevelOf(window);
      while (root->owner) root = root->owner;
      return root->handle;
    }
    default: return nullptr;
  }
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
  bool wasVisible = IsWindowVisible(hWndChild);
  HWND old;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hWndChild);
    Window* parent = hWndNewParent ? LookupWindow(hWndNewParent) : Desktop();
    if (!window || !parent || window == Desktop() || parent == window || IsDescendant(*parent, *window)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    old = window->parent ? window->parent->handle : nullptr;
  }
  if (wasVisible) ShowWindow(hWndChild, SW_HIDE);
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hWndChild);
    Window* parent = hWndNewParent ? LookupWindow(hWndNewParent) : Desktop();
    if (!window || !parent) return nullptr;
    Unlink(*window);
    LinkAtTop(*window, *parent);
  }
  if (wasVisible) ShowWindow(hWndChild, SW_SHOWNA);
  return old;
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto siblings = [&]() -> const std::vector<Window*>* { return window->parent ? &window->parent->children : nullptr; };
  switch (uCmd) {
    case GW_HWNDFIRST:
      return siblings() && !siblings()->empty() ? siblings()->front()->handle : nullptr;
    case GW_HWNDLAST:
      return siblings() && !siblings()->empty() ? siblings()->back()->handle : nullptr;
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      if (!siblings()) return nullptr;
      const auto& list = *siblings();
      auto it = std::find(list.begin(), list.end(), window);
      if (it == list.end()) return nullptr;
      if (uCmd == GW_HWNDNEXT) return it + 1 != list.end() ? (*(it + 1))->handle : nullptr;
      return it != list.begin() ? (*(it - 1))->handle : nullptr;
    }
    case GW_OWNER: return window->owner ? window->owner->handle : nullptr;
    case GW_CHILD: return window->children.empty() ? nullptr : window->children.front()->handle;
    case GW_ENABLEDPOPUP:
      for (Window* top : Desktop()->children) {
        if (top->owner == window && (top->style & WS_VISIBLE) && !(top->style & WS_DISABLED)) return top->handle;
      }
      return nullptr;
    default:
      SetLastError(ERROR_INVALID_GW_COMMAND);
      return nullptr;
  }
}

HWND GetTopWindow(HWND hWnd) {
  UserGuard guard(UserLock());
  Window* window = hWnd ? LookupWindow(hWnd) : Desktop();
  if (!window || window->children.empty()) return nullptr;
  return window->children.front()->handle;
}

HWND GetDesktopWindow() { return Desktop()->handle; }

BOOL IsChild(HWND hWndParent, HWND hWnd) {
  UserGuard guard(UserLock());
  Window* parent = LookupWindow(hWndParent);
  Window* window = LookupWindow(hWnd);
  return parent && window && IsDescendant(*window, *parent);
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (lpdwProcessId) *lpdwProcessId = GetCurrentProcessId();
  return window->threadId;
}

namespace {

void CollectDescendants(const Window& window, std::vector<HWND>* out) {
  for (const Window* child : window.children) {
    out->push_back(child->handle);
    CollectDescendants(*child, out);
  }
}

BOOL EnumerateHandles(const std::vector<HWND>& handles, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  for (HWND hwnd : handles) {
    if (!IsWindow(hwnd)) continue;
    if (!proc(hwnd, lParam)) return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  std::vector<HWND> handles;
  {
    UserGuard guard(UserLock());
    for (const Window* top : Desktop()->children) handles.push_back(top->handle);
  }
  return EnumerateHandles(handles, lpEnumFunc, lParam);
}

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  std::vector<HWND> handles;
  {
    UserGuard guard(UserLock());
    Window* parent = hWndParent ? LookupWindow(hWndParent) : Desktop();
    if (!parent) return FALSE;
    CollectDescendants(*parent, &handles);
  }
  return EnumerateHandles(handles, lpEnumFunc, lParam);
}

BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam) {
  std::vector<HWND> handles;
  {
    UserGuard guard(UserLock());
    for (const Window* top : Desktop()->children) {
      if (top->threadId == dwThreadId) handles.push_back(top->handle);
    }
  }
  return EnumerateHandles(handles, lpfn, lParam);
}
