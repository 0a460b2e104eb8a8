// Moving, sizing, showing and reordering windows; coordinate mapping and
// finding windows at a point.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/sync.h"
#include "platform/user/display/display_backend.h"
#include "platform/user/frame_layout.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint_state.h"
#include "platform/user/rect.h"
#include "platform/user/painting.h"
#include "platform/user/system_metrics.h"
#include "platform/user/user_errors.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_lifecycle.h"
#include "platform/user/window_position_internal.h"

namespace korvane::user {
namespace {

using gdi::RegionData;

RECT Offset(RECT r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool IsOwnedBy(const Window& window, const Window& owner) {
  for (const Window* w = window.owner; w; w = w->owner)
    if (w == &owner) return true;
  return false;
}

// Windows owned by a top-level window stay above it, in their own order:
// an owner raised (a main window activated when the box it owned ends)
// never covers the dialog it owns.
void KeepOwnedWindowsAbove(Window& window) {
  if (window.IsChild() || !window.parent) return;
  auto& list = window.parent->children;
  std::vector<Window*> owned;
  for (Window* w : list)
    if (IsOwnedBy(*w, window)) owned.push_back(w);
  if (owned.empty()) return;
  for (Window* w : owned) std::erase(list, w);
  list.insert(std::find(list.begin(), list.end(), &window), owned.begin(), owned.end());
}

// The window alone moved to its place among its siblings.
void Relink(Window& window, HWND after) {
  Window* parent = window.parent;
  if (after == HWND_TOPMOST) window.exStyle |= WS_EX_TOPMOST;
  if (after == HWND_NOTOPMOST) window.exStyle &= ~WS_EX_TOPMOST;
  Unlink(window);
  if (after == HWND_BOTTOM) {
    LinkAtBottom(window, *parent);
    return;
  }
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    LinkAtTop(window, *parent);
    return;
  }
  Window* sibling = LookupWindow(after);
  if (sibling && sibling->parent == parent && sibling != &window) {
    LinkBelow(window, *sibling);
  } else {
    LinkAtTop(window, *parent);
  }
}

void PlaceInZOrder(Window& window, HWND after) {
  Window* parent = window.parent;
  if (!parent) return;
  Relink(window, after);
  KeepOwnedWindowsAbove(window);
}

struct Outcome {
  bool shown = false;
  bool hidden = false;
  bool clientMoved = false;
  bool clientSized = false;
  HWND parentToErase = nullptr;
};

// Applies the move (the lock held) and invalidates what it uncovers.
Outcome Apply(Window& window, const WINDOWPOS& pos, const RECT& newWindow, const RECT& newClient) {
  Outcome outcome;
  RECT oldWindow = window.windowRect;
  RECT oldClient = window.clientRect;
  bool wasVisible = IsVisibleOnScreen(window);
  window.windowRect = newWindow;
  window.clientRect = newClient;
  if (!(pos.flags & SWP_NOZORDER)) PlaceInZOrder(window, pos.hwndInsertAfter);
  if (pos.flags & SWP_SHOWWINDOW) window.style |= WS_VISIBLE;
  if (pos.flags & SWP_HIDEWINDOW) window.style &= ~WS_VISIBLE;
  bool sized = oldWindow.right - oldWindow.left != newWindow.right - newWindow.left ||
               oldWindow.bottom - oldWindow.top != newWindow.bottom - newWindow.top;
  // The surface follows the new size when its pixels are next wanted, so a
  // window sized many times before it paints allocates once.
  outcome.clientMoved = oldClient.left != newClient.left || oldClient.top != newClient.top;
  outcome.clientSized = oldClient.right - oldClient.left != newClient.right - newClient.left ||
                        oldClient.bottom - oldClient.top != newClient.bottom - newClient.top;
  bool isVisible = IsVisibleOnScreen(window);
  outcome.shown = !wasVisible && isVisible;
  outcome.hidden = wasVisible && !isVisible;
  if (outcome.hidden) ChangeUpdateRegion(window, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN | RDW_NOFRAME | RDW_NOINTERNALPAINT);
  // A child that moved, came or went changes its top-level window's pixels
  // where it was and where it is.
  if (window.IsChild() && window.parent && (wasVisible || isVisible) &&
      (!EqualRect(&oldWindow, &newWindow) || outcome.shown || outcome.hidden)) {
    Window* parentWindow = window.parent;
    DamageClientArea(*parentWindow, oldWindow);
    DamageClientArea(*parentWindow, newWindow);
  }
  if (pos.flags & SWP_NOREDRAW) return outcome;

  Window* parent = window.IsChild() ? window.parent : nullptr;
  auto invalidateParent = [&](const RegionData& area) {
    if (!parent || area.IsEmpty()) return;
    RegionData inClient = area;
    inClient.Offset(-parent->clientRect.left, -parent->clientRect.top);
    ChangeUpdateRegion(*parent, &inClient, RDW_INVALIDATE | RDW_ERASE);
    outcome.parentToErase = parent->handle;
  };
  auto inParentClient = [&](const RECT& r) {
    return parent ? Offset(r, parent->clientRect.left, parent->clientRect.top) : r;
  };
  if (outcome.shown) {
    ChangeUpdateRegion(window, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  } else if (outcome.hidden) {
    invalidateParent(RegionData::FromRect(inParentClient(oldWindow)));
  } else if (isVisible && (!EqualRect(&oldWindow, &newWindow) || (pos.flags & SWP_FRAMECHANGED))) {
    invalidateParent(RegionData::Combine(RegionData::FromRect(inParentClient(oldWindow)),
                                         RegionData::FromRect(inParentClient(newWindow)), RGN_DIFF));
    UINT classStyle = window.windowClass->style;
    bool widthChanged = oldClient.right - oldClient.left != newClient.right - newClient.left;
    bool heightChanged = oldClient.bottom - oldClient.top != newClient.bottom - newClient.top;
    if ((pos.flags & SWP_NOCOPYBITS) || ((classStyle & CS_HREDRAW) && widthChanged) ||
        ((classStyle & CS_VREDRAW) && heightChanged)) {
      ChangeUpdateRegion(window, nullptr, RDW_INVALIDATE | RDW_ERASE);
    } else if (outcome.clientSized) {
      RegionData exposed = RegionData::Combine(
          RegionData::FromRect(0, 0, newClient.right - newClient.left, newClient.bottom - newClient.top),
          RegionData::FromRect(0, 0, oldClient.right - oldClient.left, oldClient.bottom - oldClient.top), RGN_DIFF);
      ChangeUpdateRegion(window, &exposed, RDW_INVALIDATE | RDW_ERASE);
    }
    if (sized || (pos.flags & SWP_FRAMECHANGED)) ChangeUpdateRegion(window, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
  }
  return outcome;
}

// Internal flags of WINDOWPOS: the client area kept its place or its size,
// so the default handling of WM_WINDOWPOSCHANGED sends no WM_MOVE or WM_SIZE.
constexpr UINT kNoClientSize = 0x0800;
constexpr UINT kNoClientMove = 0x1000;

}  // namespace

bool ClientSizeKept(UINT flags) { return (flags & kNoClientSize) != 0; }
bool ClientPlaceKept(UINT flags) { return (flags & kNoClientMove) != 0; }

// The windows at a screen point, in the order a hit test tries them: the
// deepest topmost first, then those beneath it, then its parent.
namespace {

void CollectAt(Window& window, POINT screen, std::vector<Window*>* out) {
  POINT origin = ClientOrigin(window);
  RECT client{origin.x, origin.y, origin.x + window.ClientWidth(), origin.y + window.ClientHeight()};
  if (Contains(client, screen) && !(window.style & WS_DISABLED)) {
    for (Window* child : window.children) {
      if (!(child->style & WS_VISIBLE) || (child->style & WS_DISABLED)) continue;
      POINT childOrigin = WindowOrigin(*child);
      if (Contains(Offset({0, 0, child->Width(), child->Height()}, childOrigin.x, childOrigin.y), screen)) {
        CollectAt(*child, screen, out);
      }
    }
  }
  out->push_back(&window);
}

}  // namespace

std::vector<HWND> WindowsAtPoint(POINT screen) {
  std::vector<Window*> windows;
  UserGuard guard(UserLock());
  for (Window* top : Desktop()->children) {
    if (!(top->style & WS_VISIBLE) || !Contains(top->windowRect, screen)) continue;
    CollectAt(*top, screen, &windows);
  }
  std::vector<HWND> handles;
  for (Window* w : windows) handles.push_back(w->handle);
  return handles;
}

}  // namespace korvane::user

using namespace korvane::user;

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  WINDOWPOS pos{hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags};
  RECT oldWindow, oldClient;
  bool topLevel;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hWnd);
    if (!window || window == Desktop() || window == MessageRoot()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    oldWindow = window->windowRect;
    oldClient = window->clientRect;
    topLevel = !window->IsChild();
    if (uFlags & SWP_NOMOVE) {
      pos.x = oldWindow.left;
      pos.y = oldWindow.top;
    }
    if (uFlags & SWP_NOSIZE) {
      pos.cx = oldWindow.right - oldWindow.left;
      pos.cy = oldWindow.bottom - oldWindow.top;
    }
    bool visible = (window->style & WS_VISIBLE) != 0;
    if ((uFlags & SWP_SHOWWINDOW) && visible) pos.flags &= ~SWP_SHOWWINDOW;
    if ((uFlags & SWP_HIDEWINDOW) && !visible) pos.flags &= ~SWP_HIDEWINDOW;
  }
  if (!(pos.flags & SWP_NOSENDCHANGING)) {
    SendMessageA(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  }
  RECT newWindow{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
  bool sized = newWindow.right - newWindow.left != oldWindow.right - oldWindow.left ||
               newWindow.bottom - newWindow.top != oldWindow.bottom - oldWindow.top;
  RECT newClient = Offset(oldClient, newWindow.left - oldWindow.left, newWindow.top - oldWindow.top);
  if (sized || (pos.flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS params{{newWindow, oldWindow, oldClient}, &pos};
    SendMessageA(hWnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    newClient = params.rgrc[0];
  }
  Outcome outcome;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hWnd);
    if (!window) return FALSE;
    outcome = Apply(*window, pos, newWindow, newClient);
  }
  if (outcome.shown && topLevel && !(pos.flags & SWP_NOACTIVATE)) SetActiveWindow(hWnd);
  if (outcome.hidden && topLevel) ActivateAfterLeaving(hWnd);
  if (!outcome.shown && !outcome.hidden && topLevel && !(pos.flags & SWP_NOACTIVATE) && IsWindowVisible(hWnd)) {
    SetActiveWindow(hWnd);
  }
  if (outcome.parentToErase) PaintNow(outcome.parentToErase, RDW_ERASENOW);
  if (IsWindowVisible(hWnd)) PaintNow(hWnd, RDW_ERASENOW | RDW_ALLCHILDREN);
  UINT changed = pos.flags;
  if (!outcome.clientMoved) changed |= kNoClientMove;
  if (!outcome.clientSized) changed |= kNoClientSize;
  WINDOWPOS done = pos;
  done.flags = changed;
  SendMessageA(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
  return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                      SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hWnd) {
  return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// ------------------------------------------------------------ deferred moves

namespace {

std::map<HDWP, std::vector<WINDOWPOS>>& Batches() {
  static auto* batches = new std::map<HDWP, std::vector<WINDOWPOS>>;
  return *batches;
}

}  // namespace

HDWP BeginDeferWindowPos(int nNumWindows) {
  if (nNumWindows < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  static uintptr_t next = 0x100;
  UserGuard guard(UserLock());
  HDWP batch = reinterpret_cast<HDWP>(next += 4);
  Batches()[batch].reserve(static_cast<size_t>(nNumWindows));
  return batch;
}

HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy,
                    UINT uFlags) {
  UserGuard guard(UserLock());
  auto batch = Batches().find(hWinPosInfo);
  if (batch == Batches().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!LookupWindow(hWnd)) {
    Batches().erase(batch);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  batch->second.push_back({hWnd, hWndInsertAfter, x, y, cx, cy, uFlags});
  return hWinPosInfo;
}

BOOL EndDeferWindowPos(HDWP hWinPosInfo) {
  std::vector<WINDOWPOS> moves;
  {
    UserGuard guard(UserLock());
    auto batch = Batches().find(hWinPosInfo);
    if (batch == Batches().end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    moves = std::move(batch->second);
    Batches().erase(batch);
  }
  BOOL all = TRUE;
  for (const WINDOWPOS& move : moves) {
    if (!SetWindowPos(move.hwnd, move.hwndInsertAfter, move.x, move.y, move.cx, move.cy, move.flags)) all = FALSE;
  }
  return all;
}

// ------------------------------------------------------------ showing

namespace {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

void SetStateBits(HWND hwnd, DWORD set, DWORD clear) {
  UserGuard guard(UserLock());
  if (Window* window = LookupWindow(hwnd)) window->style = (window->style & ~clear) | set;
}

void RememberNormalPlace(HWND hwnd) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hwnd);
  if (window && !(window->style & (WS_MINIMIZE | WS_MAXIMIZE))) window->normalRect = window->windowRect;
}

RECT NormalPlace(HWND hwnd) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hwnd);
  return window ? window->normalRect : RECT{};
}

}  // namespace

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  DWORD style = StyleOf(hWnd);
  bool wasVisible = (style & WS_VISIBLE) != 0;
  bool child = (style & WS_CHILD) != 0;
  UINT flags = SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
  RECT place{};
  bool placed = false;
  switch (nCmdShow) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      SendMessageA(hWnd, WM_SHOWWINDOW, FALSE, 0);
      SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, flags | SWP_HIDEWINDOW | SWP_NOACTIVATE);
      return TRUE;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      if (!(style & WS_MINIMIZE)) {
        RememberNormalPlace(hWnd);
        SetStateBits(hWnd, WS_MINIMIZE, WS_MAXIMIZE);
        int height = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
        place = {-32000, -32000, -32000 + GetSystemMetrics(SM_CXMIN), -32000 + height};
        placed = true;
      }
      if (nCmdShow != SW_SHOWMINIMIZED) flags |= SWP_NOACTIVATE;
      break;
    case SW_SHOWMAXIMIZED:
      if (!(style & WS_MAXIMIZE) && !child) {
        RememberNormalPlace(hWnd);
        SetStateBits(hWnd, WS_MAXIMIZE, WS_MINIMIZE);
        MINMAXINFO limits = AskMinMaxInfo(hWnd);
        place = {limits.ptMaxPosition.x, limits.ptMaxPosition.y, limits.ptMaxPosition.x + limits.ptMaxSize.x,
                 limits.ptMaxPosition.y + limits.ptMaxSize.y};
        placed = true;
      }
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      if (style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        SetStateBits(hWnd, 0, WS_MINIMIZE | WS_MAXIMIZE);
        place = NormalPlace(hWnd);
        placed = true;
      }
      break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      flags |= SWP_NOACTIVATE;
      break;
    case SW_SHOW:
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return wasVisible;
  }
  if (child) flags |= SWP_NOACTIVATE;
  if (!wasVisible) SendMessageA(hWnd, WM_SHOWWINDOW, TRUE, 0);
  if (placed) {
    flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
    flags |= SWP_FRAMECHANGED;
  }
  SetWindowPos(hWnd, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
               flags | SWP_SHOWWINDOW);
  return wasVisible;
}

BOOL IsIconic(HWND hWnd) { return (StyleOf(hWnd) & WS_MINIMIZE) != 0; }
BOOL IsZoomed(HWND hWnd) { return (StyleOf(hWnd) & WS_MAXIMIZE) != 0; }

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl) {
  if (!lpwndpl) return FALSE;
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  lpwndpl->flags = 0;
  lpwndpl->showCmd = (window->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                     : (window->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                     : SW_SHOWNORMAL;
  lpwndpl->ptMinPosition = {-1, -1};
  lpwndpl->ptMaxPosition = {-1, -1};
  lpwndpl->rcNormalPosition =
      (window->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? window->normalRect : window->windowRect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl) {
  if (!lpwndpl || !IsWindow(hWnd)) return FALSE;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hWnd);
    window->normalRect = lpwndpl->rcNormalPosition;
  }
  DWORD style = StyleOf(hWnd);
  if (!(style & (WS_MINIMIZE | WS_MAXIMIZE))) {
    const RECT& r = lpwndpl->rcNormalPosition;
    SetWindowPos(hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(hWnd, static_cast<int>(lpwndpl->showCmd));
  return TRUE;
}

// ------------------------------------------------------------ rectangles

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window || !lpRect) {
    SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  POINT origin = WindowOrigin(*window);
  *lpRect = {origin.x, origin.y, origin.x + window->Width(), origin.y + window->Height()};
  return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window || !lpRect) {
    SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *lpRect = {0, 0, window->ClientWidth(), window->ClientHeight()};
  return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
  if (!lpRect) return FALSE;
  int frame = FrameThickness(dwStyle, dwExStyle) + EdgeThickness(dwExStyle);
  lpRect->left -= frame;
  lpRect->right += frame;
  lpRect->top -= frame + CaptionHeight(dwStyle, dwExStyle) + (bMenu ? GetSystemMetrics(SM_CYMENU) : 0);
  lpRect->bottom += frame;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
  return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  POINT from{}, to{};
  {
    UserGuard guard(UserLock());
    Window* source = hWndFrom ? LookupWindow(hWndFrom) : nullptr;
    Window* target = hWndTo ? LookupWindow(hWndTo) : nullptr;
    if ((hWndFrom && !source) || (hWndTo && !target)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (source) from = ClientOrigin(*source);
    if (target) to = ClientOrigin(*target);
  }
  int dx = from.x - to.x;
  int dy = from.y - to.y;
  for (UINT i = 0; lpPoints && i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  SetLastError(0);
  return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy)));
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  if (!IsWindow(hWnd) || !lpPoint) return FALSE;
  MapWindowPoints(hWnd, nullptr, lpPoint, 1);
  return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  if (!IsWindow(hWnd) || !lpPoint) return FALSE;
  MapWindowPoints(nullptr, hWnd, lpPoint, 1);
  return TRUE;
}

HWND WindowFromPoint(POINT Point) {
  DWORD thread = CurrentThreadId();
  for (HWND candidate : WindowsAtPoint(Point)) {
    DWORD owner = GetWindowThreadProcessId(candidate, nullptr);
    if (!IsWindowEnabled(candidate)) continue;
    if (owner == thread &&
        SendMessageA(candidate, WM_NCHITTEST, 0, MAKELPARAM(Point.x, Point.y)) == HTTRANSPARENT) {
      continue;
    }
    return candidate;
  }
  return nullptr;
}

HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags) {
  UserGuard guard(UserLock());
  Window* parent = LookupWindow(hwnd);
  if (!parent) return nullptr;
  if (!Contains({0, 0, parent->ClientWidth(), parent->ClientHeight()}, pt)) return nullptr;
  for (Window* child : parent->children) {
    if ((flags & CWP_SKIPINVISIBLE) && !(child->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (child->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (child->exStyle & WS_EX_TRANSPARENT)) continue;
    if (Contains(child->windowRect, pt)) return child->handle;
  }
  return hwnd;
}

HWND ChildWindowFromPoint(HWND hWndParent, POINT Point) {
  return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL);
}
