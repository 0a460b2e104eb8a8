// The window system's own records of menus. One process-wide lock guards
// every menu (MenuLock); it is taken after the window lock when both are
// needed, and no window procedure is called while it is held.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/handle_table.h"
#include "platform/user/menu.h"

namespace korvane::user {

struct MenuItem {
  UINT type = MFT_STRING;  // MFT_ flags
  UINT state = 0;          // MFS_ flags
  UINT id = 0;
  HMENU subMenu = nullptr;
  std::string text;  // with its "&" mnemonic marks and "\t" shortcut
  HBITMAP bitmap = nullptr;
  HBITMAP checkedBitmap = nullptr;
  HBITMAP uncheckedBitmap = nullptr;
  ULONG_PTR data = 0;
  // Where the item was last laid out: a popup's client coordinates, or a
  // menu bar's window coordinates.
  RECT rect{};

  bool IsSeparator() const { return (type & MFT_SEPARATOR) != 0; }
  bool IsDisabled() const { return (state & MFS_GRAYED) != 0; }
};

class MenuObject : public KernelObject {
 public:
  bool ClosesWithCloseHandle() const override { return false; }

  HMENU handle = nullptr;
  bool popup = false;
  std::vector<MenuItem> items;
  HWND window = nullptr;  // the window whose bar it is, or the popup window showing it
  int hilited = -1;       // the bar item drawn pressed while its popup shows
};

std::recursive_mutex& MenuLock();
using MenuGuard = std::lock_guard<std::recursive_mutex>;

// The menu behind a handle (the caller holds MenuLock), or null.
MenuObject* LookupMenu(HMENU menu);

// An item by command (searching popups too) or position; the menu that holds
// it is returned through *owner. The caller holds MenuLock.
MenuItem* FindMenuItem(HMENU menu, UINT item, bool byPosition, MenuObject** owner = nullptr);

// The item's text as shown: "&&" becomes "&", the shortcut after "\t" apart.
std::string MenuItemLabel(const std::string& text);
std::string MenuItemShortcut(const std::string& text);
// The mnemonic letter (lower case) of a text, or 0.
char MenuMnemonic(const std::string& text);

}  // namespace korvane::user
