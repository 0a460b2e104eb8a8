// The menu bars of windows.
#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/user/frame_layout.h"
#include "platform/user/menu_layout.h"
#include "platform/user/menu_object.h"
#include "platform/user/painting.h"
#include "platform/user/rect.h"
#include "platform/user/user_errors.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_object.h"

using namespace korvane::user;

// Ties menu bars to top-level windows. The window's record holds the menu handle and the menu's
// record holds the window; SetMenu changes both under the window lock and then the menu lock. The
// frame is laid out and redrawn only after both are released. A child window has no bar here:
// GetMenu answers null and SetMenu FALSE.
HMENU GetMenu(HWND hWnd) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hWnd);
  return window && !window->IsChild() ? window->menu : nullptr;
}

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
  {
    UserGuard guard(UserLock());
    Window* window = LookupWindow(hWnd);
    if (window == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (window->IsChild()) return FALSE;
    MenuGuard menuGuard(MenuLock());
    // Checked before anything changes, so a bad handle leaves the old bar in place. Null passes
    // and takes the bar away.
    if (hMenu != nullptr && LookupMenu(hMenu) == nullptr) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    // The old menu lets go first: if hMenu is already this window's menu, the other order would
    // leave its window null.
    if (MenuObject* old = LookupMenu(window->menu)) old->window = nullptr;
    window->menu = hMenu;
    if (MenuObject* menu = LookupMenu(hMenu)) menu->window = hWnd;
  }
  return DrawMenuBar(hWnd);
}

BOOL DrawMenuBar(HWND hWnd) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The bar may wrap into more or fewer rows: the frame is laid out again.
  SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawWindow(hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  return TRUE;
}

HMENU GetSystemMenu(HWND, BOOL) { return nullptr; }

BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem) {
  if (lprcItem == nullptr) return FALSE;
  HWND shownIn = nullptr;
  bool bar = false;
  RECT barRect{};
  {
    UserGuard guard(UserLock());
    MenuGuard menuGuard(MenuLock());
    MenuObject* menu = LookupMenu(hMenu);
    if (menu == nullptr) return FALSE;
    shownIn = menu->window;
    Window* window = LookupWindow(hWnd);
    bar = window != nullptr && !window->IsChild() && window->menu == hMenu;
    if (bar) {
      shownIn = hWnd;
      barRect = LayoutFrame(*window).menuBar;
    }
  }
  if (shownIn == nullptr) return FALSE;
  // Refreshes the bar items' rectangles; a popup keeps those of its last layout.
  if (bar) LayoutMenuBar(hMenu, barRect);
  RECT item{};
  {
    MenuGuard guard(MenuLock());
    // Looked up afresh, since the locks were released in between. uItem is a position.
    MenuItem* entry = FindMenuItem(hMenu, uItem, true);
    if (entry == nullptr) return FALSE;
    item = entry->rect;
  }
  RECT frame;
  GetWindowRect(shownIn, &frame);
  OffsetRect(&item, frame.left, frame.top);
  *lprcItem = item;
  return TRUE;
}
