// Update regions, painting contexts, scrolling the client area's pixels, and
// pictures of windows.
#include "platform/user/painting.h"

#include <cairo.h>

#include <map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/drawing_objects.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/sync.h"
#include "platform/user/display/display_backend.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint_state.h"
#include "platform/user/user_errors.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_surface.h"

namespace korvane::user {
namespace {

using gdi::RegionData;

// The contexts handed out by GetDC, GetWindowDC and BeginPaint, and their
// windows; guarded by the window system's lock.
std::map<HDC, HWND>& WindowContexts() {
  static auto* contexts = new std::map<HDC, HWND>;
  return *contexts;
}

HDC HandOut(HDC hdc, HWND hwnd) {
  UserGuard guard(UserLock());
  if (hdc) WindowContexts()[hdc] = hwnd;
  return hdc;
}

// The window whose drawing LockWindowUpdate holds back (with its
// descendants); guarded by the window system's lock.
HWND g_locked = nullptr;

bool IsLocked(Window& window) {
  Window* locked = LookupWindow(g_locked);
  return locked && (&window == locked || IsDescendant(window, *locked));
}

// A context of the window: on a locked window it draws nothing unless it was
// asked for with DCX_LOCKWINDOWUPDATE.
HDC WindowContext(Window& window, bool whole, const RegionData* clip, bool lockAllowed = false) {
  static const RegionData kNothing;
  if (!lockAllowed && IsLocked(window)) clip = &kNothing;
  return HandOut(CreateWindowContext(window, whole, clip), window.handle);
}

RegionData ClientRegion(const Window& window) {
  return RegionData::FromRect(0, 0, window.ClientWidth(), window.ClientHeight());
}

std::optional<RegionData> RegionOf(HRGN hrgn) {
  auto region = gdi::Lookup<gdi::Region>(hrgn);
  if (!region) return std::nullopt;
  return region->Data();
}

bool SetRegion(HRGN hrgn, const RegionData& data) {
  auto region = gdi::Lookup<gdi::Region>(hrgn);
  if (!region) return false;
  region->Data() = data;
  return true;
}

bool ChildrenFollow(const Window& window, UINT flags) {
  if (flags & RDW_NOCHILDREN) return false;
  return (flags & RDW_ALLCHILDREN) || !(window.style & WS_CLIPCHILDREN);
}

// The window and the visible children its flags reach; for erasing alone
// only those with a frame or background due, so that erasing a window with
// many children costs no message work for the children left alone.
void CollectForPainting(Window& window, UINT flags, std::vector<HWND>* out) {
  const bool eraseOnly = (flags & RDW_ERASENOW) && !(flags & RDW_UPDATENOW);
  if (!eraseOnly || window.frameNeeded || window.eraseNeeded) out->push_back(window.handle);
  if (!ChildrenFollow(window, flags)) return;
  for (Window* child : window.children) {
    if (child->style & WS_VISIBLE) CollectForPainting(*child, flags, out);
  }
}

Window* PaintableWindow(HWND hwnd) {
  Window* window = LookupWindow(hwnd);
  return window && window->queue ? window : nullptr;
}

}  // namespace

bool NeedsPaint(const Window& window) {
  return !window.updateRegion.IsEmpty() || window.internalPaint || window.frameNeeded;
}

namespace {

HWND FindIn(Window& window, MessageQueue& queue, const std::function<bool(HWND)>& takes) {
  if (!(window.style & WS_VISIBLE)) return nullptr;
  if (window.queue.get() == &queue && NeedsPaint(window) && takes(window.handle)) return window.handle;
  for (Window* child : window.children) {
    if (HWND found = FindIn(*child, queue, takes)) return found;
  }
  return nullptr;
}

}  // namespace

HWND FindWindowToPaint(MessageQueue& queue, const std::function<bool(HWND)>& takes) {
  UserGuard guard(UserLock());
  for (Window* top : Desktop()->children) {
    if (HWND found = FindIn(*top, queue, takes)) return found;
  }
  return nullptr;
}

void ChangeUpdateRegion(Window& window, const RegionData* area, UINT flags) {
  if ((flags & RDW_INVALIDATE) && !IsVisibleOnScreen(window)) return;
  RegionData client = ClientRegion(window);
  RegionData part = area ? RegionData::Combine(*area, client, RGN_AND) : client;
  if (flags & RDW_INVALIDATE) {
    if (!part.IsEmpty()) {
      window.updateRegion = RegionData::Combine(window.updateRegion, part, RGN_OR);
      if (flags & RDW_ERASE) window.eraseNeeded = true;
    }
    if (flags & RDW_FRAME) window.frameNeeded = true;
    if (flags & RDW_INTERNALPAINT) window.internalPaint = true;
    if (NeedsPaint(window) && window.queue) SignalPaint(*window.queue);
  } else if (flags & RDW_VALIDATE) {
    window.updateRegion = area ? RegionData::Combine(window.updateRegion, part, RGN_DIFF) : RegionData{};
    if (window.updateRegion.IsEmpty() || (flags & RDW_NOERASE)) window.eraseNeeded = false;
    if (flags & RDW_NOFRAME) window.frameNeeded = false;
    if (flags & RDW_NOINTERNALPAINT) window.internalPaint = false;
  }
  if (!ChildrenFollow(window, flags) || (area && part.IsEmpty())) return;
  const RECT bounds = part.Box();
  for (Window* child : window.children) {
    if (!(child->style & WS_VISIBLE)) continue;
    if (!area) {
      ChangeUpdateRegion(*child, nullptr, flags);
      continue;
    }
    // A child clear of the area's box is skipped before any region work: a
    // window with many children changes one small area at a time.
    const RECT& inParent = child->clientRect;
    if (bounds.right <= inParent.left || bounds.left >= inParent.right || bounds.bottom <= inParent.top ||
        bounds.top >= inParent.bottom)
      continue;
    RegionData childPart = part;
    childPart.Offset(-child->clientRect.left, -child->clientRect.top);
    childPart = RegionData::Combine(childPart, ClientRegion(*child), RGN_AND);
    if (!childPart.IsEmpty()) ChangeUpdateRegion(*child, &childPart, flags & ~RDW_FRAME);
  }
}

void SendFramePaintIfDue(HWND hwnd) {
  {
    UserGuard guard(UserLock());
    Window* window = PaintableWindow(hwnd);
    if (!window || !window->frameNeeded) return;
    window->frameNeeded = false;
  }
  SendMessageA(hwnd, WM_NCPAINT, 1, 0);
}

void SendEraseIfDue(HWND hwnd) {
  HDC hdc;
  {
    UserGuard guard(UserLock());
    Window* window = PaintableWindow(hwnd);
    if (!window || !window->eraseNeeded || window->updateRegion.IsEmpty()) return;
    window->eraseNeeded = false;
    hdc = WindowContext(*window, false, &window->updateRegion);
  }
  LRESULT erased = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
  ReleaseDC(hwnd, hdc);
  if (!erased) {
    UserGuard guard(UserLock());
    if (Window* window = PaintableWindow(hwnd)) window->eraseNeeded = true;
  }
}

void PaintNow(HWND hwnd, UINT flags) {
  std::vector<HWND> windows;
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hwnd);
    if (!window || !IsVisibleOnScreen(*window)) return;
    CollectForPainting(*window, flags, &windows);
  }
  DWORD thread = CurrentThreadId();
  for (HWND each : windows) {
    bool paint;
    {
      UserGuard guard(UserLock());
      Window* window = PaintableWindow(each);
      if (!window || window->threadId != thread || !IsVisibleOnScreen(*window)) continue;
      paint = NeedsPaint(*window);
    }
    if (flags & RDW_UPDATENOW) {
      if (paint) SendMessageA(each, WM_PAINT, 0, 0);
    } else if (flags & RDW_ERASENOW) {
      SendFramePaintIfDue(each);
      SendEraseIfDue(each);
    }
  }
}

}  // namespace korvane::user

using namespace korvane::user;
using korvane::gdi::RegionData;

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  if (!lpPaint) return nullptr;
  *lpPaint = PAINTSTRUCT{};
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  SendFramePaintIfDue(hWnd);
  bool erase;
  {
    UserGuard guard(UserLock());
    Window* window = PaintableWindow(hWnd);
    if (!window) return nullptr;
    RegionData region = window->updateRegion;
    erase = window->eraseNeeded;
    window->updateRegion = RegionData{};
    window->eraseNeeded = false;
    window->internalPaint = false;
    lpPaint->hdc = WindowContext(*window, false, &region);
    lpPaint->rcPaint = region.Box();
  }
  if (erase) {
    lpPaint->fErase = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(lpPaint->hdc), 0) == 0;
  }
  return lpPaint->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (!lpPaint) return FALSE;
  ReleaseDC(hWnd, lpPaint->hdc);
  return TRUE;
}

HDC GetDC(HWND hWnd) {
  if (!hWnd) return HandOut(CreateDCA("DISPLAY", nullptr, nullptr, nullptr), nullptr);
  UserGuard guard(UserLock());
  Window* window = PaintableWindow(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return WindowContext(*window, false, nullptr);
}

HDC GetWindowDC(HWND hWnd) {
  if (!hWnd) return GetDC(nullptr);
  UserGuard guard(UserLock());
  Window* window = PaintableWindow(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return WindowContext(*window, true, nullptr);
}

HDC GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags) {
  // The context takes the region over (the value 1 stands for everything).
  std::optional<RegionData> given;
  bool realRegion = hrgnClip && reinterpret_cast<uintptr_t>(hrgnClip) != 1;
  if (realRegion) {
    given = RegionOf(hrgnClip);
    DeleteObject(hrgnClip);
  }
  if (!hWnd) return GetDC(nullptr);
  UserGuard guard(UserLock());
  Window* window = PaintableWindow(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  bool whole = (flags & DCX_WINDOW) != 0;
  RegionData area = whole ? RegionData::FromRect(0, 0, window->Width(), window->Height()) : ClientRegion(*window);
  std::optional<RegionData> clip;
  if (given && (flags & DCX_INTERSECTRGN)) clip = RegionData::Combine(area, *given, RGN_AND);
  if (given && (flags & DCX_EXCLUDERGN)) clip = RegionData::Combine(area, *given, RGN_DIFF);
  if (flags & DCX_INTERSECTUPDATE) clip = RegionData::Combine(clip.value_or(area), window->updateRegion, RGN_AND);
  if (flags & DCX_EXCLUDEUPDATE) clip = RegionData::Combine(clip.value_or(area), window->updateRegion, RGN_DIFF);
  return WindowContext(*window, whole, clip ? &*clip : nullptr, (flags & DCX_LOCKWINDOWUPDATE) != 0);
}

BOOL LockWindowUpdate(HWND hWndLock) {
  HWND released;
  {
    UserGuard guard(UserLock());
    if (hWndLock) {
      if (LookupWindow(g_locked) || !LookupWindow(hWndLock)) return FALSE;
      g_locked = hWndLock;
      return TRUE;
    }
    released = g_locked;
    g_locked = nullptr;
  }
  // What was drawn meanwhile went nowhere: the window is drawn again.
  if (released) RedrawWindow(released, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return TRUE;
}

int ReleaseDC(HWND, HDC hDC) {
  {
    UserGuard guard(UserLock());
    auto given = WindowContexts().find(hDC);
    if (given == WindowContexts().end()) {
      SetLastError(ERROR_DC_NOT_FOUND);
      return 0;
    }
    // What the context drew reaches the screen at the thread's next wait.
    if (Window* window = LookupWindow(given->second)) DamageWindow(*window);
    WindowContexts().erase(given);
  }
  DeleteDC(hDC);
  return 1;
}

namespace {

BOOL Redraw(HWND hWnd, const RegionData* area, UINT flags) {
  {
    UserGuard guard(UserLock());
    if (!hWnd) {
      for (Window* top : Desktop()->children) ChangeUpdateRegion(*top, nullptr, flags);
      return TRUE;
    }
    Window* window = LookupWindow(hWnd);
    if (!window) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    ChangeUpdateRegion(*window, area, flags);
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) PaintNow(hWnd, flags);
  return TRUE;
}

std::optional<RegionData> AreaOf(const RECT* rect) {
  if (!rect) return std::nullopt;
  return RegionData::FromRect(*rect);
}

}  // namespace

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  auto area = AreaOf(lpRect);
  return Redraw(hWnd, area ? &*area : nullptr, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
  std::optional<RegionData> area = hRgn ? RegionOf(hRgn) : std::nullopt;
  if (hRgn && !area) return FALSE;
  return Redraw(hWnd, area ? &*area : nullptr, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect) {
  auto area = AreaOf(lpRect);
  return Redraw(hWnd, area ? &*area : nullptr, RDW_VALIDATE);
}

BOOL ValidateRgn(HWND hWnd, HRGN hRgn) {
  std::optional<RegionData> area = hRgn ? RegionOf(hRgn) : std::nullopt;
  if (hRgn && !area) return FALSE;
  return Redraw(hWnd, area ? &*area : nullptr, RDW_VALIDATE);
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
  std::optional<RegionData> area = hrgnUpdate ? RegionOf(hrgnUpdate) : AreaOf(lprcUpdate);
  if (hrgnUpdate && !area) return FALSE;
  return Redraw(hWnd ? hWnd : GetDesktopWindow(), area ? &*area : nullptr, flags);
}

BOOL UpdateWindow(HWND hWnd) {
  if (!IsWindow(hWnd)) return FALSE;
  PaintNow(hWnd, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
  if (bErase) {
    SendFramePaintIfDue(hWnd);
    SendEraseIfDue(hWnd);
  }
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  RECT box = window->updateRegion.Box();
  if (lpRect) *lpRect = box;
  return !window->updateRegion.IsEmpty();
}

int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
  if (bErase) {
    SendFramePaintIfDue(hWnd);
    SendEraseIfDue(hWnd);
  }
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  if (!window || !SetRegion(hRgn, window->updateRegion)) return ERROR;
  return window->updateRegion.Complexity();
}

int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip,
                   HRGN hrgnUpdate, LPRECT prcUpdate, UINT flags) {
  std::vector<HWND> children;
  RegionData uncovered;
  bool moveCaret = false;
  {
    UserGuard guard(UserLock());
    Window* window = PaintableWindow(hWnd);
    if (!window) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return ERROR;
    }
    RegionData client = ClientRegion(*window);
    RegionData scrolled = prcScroll ? RegionData::Combine(RegionData::FromRect(*prcScroll), client, RGN_AND) : client;
    RegionData clip = prcClip ? RegionData::Combine(RegionData::FromRect(*prcClip), client, RGN_AND) : client;
    RegionData area = RegionData::Combine(scrolled, clip, RGN_AND);
    RegionData moved = area;
    moved.Offset(dx, dy);
    moved = RegionData::Combine(moved, area, RGN_AND);
    uncovered = RegionData::Combine(area, moved, RGN_DIFF);
    if (IsVisibleOnScreen(*window)) {
      MoveClientPixels(*window, area.Box(), dx, dy);
      DamageClientArea(*window, area.Box());
    }
    // The part of the update region inside the scrolled area moves with the pixels.
    RegionData inside = RegionData::Combine(window->updateRegion, scrolled, RGN_AND);
    RegionData outside = RegionData::Combine(window->updateRegion, scrolled, RGN_DIFF);
    inside.Offset(dx, dy);
    window->updateRegion = RegionData::Combine(outside, RegionData::Combine(inside, clip, RGN_AND), RGN_OR);
    if (flags & SW_INVALIDATE) {
      ChangeUpdateRegion(*window, &uncovered, RDW_INVALIDATE | RDW_NOCHILDREN | ((flags & SW_ERASE) ? RDW_ERASE : 0));
    }
    if (flags & SW_SCROLLCHILDREN) {
      RECT box = scrolled.Box();
      for (Window* child : window->children) {
        RECT r = child->windowRect;
        if (!prcScroll || (r.left < box.right && r.right > box.left && r.top < box.bottom && r.bottom > box.top)) {
          children.push_back(child->handle);
        }
      }
    }
    const CaretState& caret = window->queue->caret;
    moveCaret = caret.window == hWnd && scrolled.Contains(caret.position.x, caret.position.y);
  }
  for (HWND child : children) {
    RECT r;
    GetWindowRect(child, &r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(hWnd, &topLeft);
    SetWindowPos(child, nullptr, topLeft.x + dx, topLeft.y + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  if (moveCaret) {
    POINT caret;
    GetCaretPos(&caret);
    SetCaretPos(caret.x + dx, caret.y + dy);
  }
  if (hrgnUpdate) SetRegion(hrgnUpdate, uncovered);
  if (prcUpdate) *prcUpdate = uncovered.Box();
  if ((flags & SW_INVALIDATE) && (flags & SW_ERASE)) PaintNow(hWnd, RDW_ERASENOW | RDW_NOCHILDREN);
  return uncovered.Complexity();
}

BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect) {
  UINT flags = SW_INVALIDATE | SW_ERASE | (lpRect ? 0 : SW_SCROLLCHILDREN);
  return ScrollWindowEx(hWnd, XAmount, YAmount, lpRect, lpClipRect, nullptr, nullptr, flags) != ERROR;
}

namespace {

// Paints what the calling thread's windows have pending, then composes.
cairo_surface_t* Picture(HWND hwnd, bool clientOnly) {
  PaintNow(hwnd, RDW_UPDATENOW | RDW_ALLCHILDREN);
  UserGuard guard(UserLock());
  Window* window = PaintableWindow(hwnd);
  return window ? ComposeWindow(*window, clientOnly) : nullptr;
}

}  // namespace

BOOL PrintWindow(HWND hwnd, HDC hdcBlt, UINT nFlags) {
  cairo_surface_t* picture = Picture(hwnd, (nFlags & PW_CLIENTONLY) != 0);
  if (!picture) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  HDC source = korvane::CreateDCForSurface(picture);
  BOOL copied = source && BitBlt(hdcBlt, 0, 0, cairo_image_surface_get_width(picture),
                                 cairo_image_surface_get_height(picture), source, 0, 0, SRCCOPY);
  if (source) DeleteDC(source);
  cairo_surface_destroy(picture);
  return copied;
}

namespace korvane {

namespace {

bool WritePng(cairo_surface_t* picture, const char* path) {
  if (!picture) return false;
  bool written = cairo_surface_write_to_png(picture, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(picture);
  return written;
}

}  // namespace

bool SaveWindowAsPng(HWND window, const char* path) {
  if (!path) return false;
  return WritePng(Picture(window, false), path);
}

bool SaveScreenOverWindowAsPng(HWND window, const char* path) {
  if (!path) return false;
  // Every top-level window paints what it has pending first.
  std::vector<HWND> tops;
  {
    UserGuard guard(UserLock());
    for (Window* top : Desktop()->children) tops.push_back(top->handle);
  }
  for (HWND top : tops) PaintNow(top, RDW_UPDATENOW | RDW_ALLCHILDREN);
  UserGuard guard(UserLock());
  Window* found = PaintableWindow(window);
  if (!found || found->parent != Desktop()) return false;
  return WritePng(ComposeScreenOver(*found), path);
}

}  // namespace korvane
