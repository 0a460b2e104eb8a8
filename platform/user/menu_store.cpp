// Menus and their items.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/kernel/errors.h"
#include "platform/user/menu_object.h"
#include "platform/user/user_errors.h"

namespace korvane::user {

// Keeps menus as handle-table objects, each with a vector of items, and carries out the calls that
// build, change, query and destroy them. A call takes the one recursive lock, turns the handle
// into a MenuObject, finds the item by position or command, and works on it in place. Pointers to
// menus and items hold only while the lock is held, and an item pointer only until its vector
// grows or shrinks. An item names its popup by handle, so a tree of menus is walked by looking up
// each handle in turn.
std::recursive_mutex& MenuLock() {
  static auto* lock = new std::recursive_mutex;  // lives for the process
  return *lock;
}

MenuObject* LookupMenu(HMENU menu) {
  if (menu == nullptr) return nullptr;
  std::shared_ptr<MenuObject> object = LookupHandleAs<MenuObject>(reinterpret_cast<HANDLE>(menu));
  // The shared pointer ends here, so the raw pointer does not keep the menu alive: use it under
  // MenuLock and not after the handle is removed.
  return object.get();  // the handle table keeps it while the handle is open
}

// A position counts in this menu alone. A command is sought in three passes: this menu's plain
// items, then the popups depth first, then the popups' own handles. So a plain item here wins over
// one with the same id deeper down. *owner is written only on a match, which lets callers preset
// it.
MenuItem* FindMenuItem(HMENU menu, UINT item, bool byPosition, MenuObject** owner) {
  MenuObject* object = LookupMenu(menu);
  if (object == nullptr) return nullptr;
  if (byPosition) {
    if (item >= object->items.size()) return nullptr;
    if (owner) *owner = object;
    return &object->items[item];
  }
  for (MenuItem& entry : object->items) {
    // Separators usually have id 0 and would otherwise answer to command 0.
    if (entry.subMenu == nullptr && entry.id == item && !entry.IsSeparator()) {
      if (owner) *owner = object;
      return &entry;
    }
  }
  for (MenuItem& entry : object->items) {
    if (entry.subMenu == nullptr) continue;
    if (MenuItem* found = FindMenuItem(entry.subMenu, item, false, owner)) return found;
  }
  // A popup answers to its own handle as a command.
  for (MenuItem& entry : object->items) {
    if (entry.subMenu != nullptr && reinterpret_cast<UINT_PTR>(entry.subMenu) == item) {
      if (owner) *owner = object;
      return &entry;
    }
  }
  return nullptr;
}

// Without a tab, find gives npos and substr keeps the whole text.
std::string MenuItemLabel(const std::string& text) { return text.substr(0, text.find('\t')); }

std::string MenuItemShortcut(const std::string& text) {
  size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// Finds the first "&" followed by something other than "&". In "A && &Exit" the doubled mark is
// stepped over and the answer is 'e'. A lone "&" at the end marks nothing, as the loop stops one
// character short.
char MenuMnemonic(const std::string& text) {
  std::string label = MenuItemLabel(text);
  for (size_t i = 0; i + 1 < label.size(); ++i) {
    if (label[i] != '&') continue;
    if (label[i + 1] == '&') {
      ++i;
      continue;
    }
    // tolower is undefined for negative values, which letters outside ASCII have where char is
    // signed; hence the cast.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(label[i + 1])));
  }
  return 0;
}

namespace {

HMENU NewMenu(bool popup) {
  auto object = std::make_shared<MenuObject>();
  object->popup = popup;
  HANDLE handle = InsertHandle(object);
  if (handle == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  MenuGuard guard(MenuLock());
  // The menu records its own handle so that code holding only the object, such as InsertMenuItemA,
  // can call the functions that take one.
  object->handle = reinterpret_cast<HMENU>(handle);
  return object->handle;
}

bool FailNoMenu() {
  SetLastError(ERROR_INVALID_MENU_HANDLE);
  return false;
}

// An item as AppendMenu, InsertMenu and ModifyMenu describe it.
MenuItem ItemFromFlags(UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
  MenuItem item;
  if (flags & MF_SEPARATOR) {
    item.type = MFT_SEPARATOR;
  } else if (flags & MF_BITMAP) {
    item.type = MFT_BITMAP;
    item.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(newItem));
  } else if (flags & MF_OWNERDRAW) {
    item.type = MFT_OWNERDRAW;
    item.data = reinterpret_cast<ULONG_PTR>(newItem);
  } else if (newItem != nullptr) {
    item.text = newItem;
  }
  item.type |= flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
  item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
  // Either flag sets both bits: MF_GRAYED (1) is stored as 3.
  if (item.state & (MF_GRAYED | MF_DISABLED)) item.state |= MFS_GRAYED;
  if (flags & MF_POPUP) item.subMenu = reinterpret_cast<HMENU>(idNewItem);
  // For a popup this is the low 32 bits of its handle, so code that compares ids passes over
  // popups.
  item.id = static_cast<UINT>(idNewItem);
  return item;
}

// The MF_ state that GetMenuState and the enable and check calls answer.
UINT StateFlags(const MenuItem& item) {
  UINT flags = (item.type & ~MFT_RADIOCHECK) | (item.state & (MF_CHECKED | MF_HILITE | MF_DEFAULT));
  if (item.state & MFS_GRAYED) flags |= item.state & (MF_GRAYED | MF_DISABLED);
  if ((item.state & MFS_GRAYED) == MFS_GRAYED) flags = (flags & ~MF_DISABLED) | MF_GRAYED;
  if (item.subMenu) flags |= MF_POPUP;
  return flags;
}

// Notes the popups while the menu can still be read, removes the menu, then does the same for each
// popup. As the handle goes first, a popup met twice, or a menu that holds itself, is no longer
// found the second time and the recursion ends.
void DestroyMenuTree(HMENU menu) {
  std::vector<HMENU> popups;
  {
    MenuGuard guard(MenuLock());
    MenuObject* object = LookupMenu(menu);
    if (object == nullptr) return;
    for (const MenuItem& item : object->items)
      if (item.subMenu) popups.push_back(item.subMenu);
  }
  RemoveHandle(reinterpret_cast<HANDLE>(menu));
  for (HMENU popup : popups) DestroyMenuTree(popup);
}

// Copies text into a caller's buffer as the GetMenuString family does.
int CopyOut(const std::string& text, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return static_cast<int>(text.size());
  size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

}  // namespace

}  // namespace korvane::user

using namespace korvane::user;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL IsMenu(HMENU hMenu) {
  MenuGuard guard(MenuLock());
  return LookupMenu(hMenu) != nullptr;
}

BOOL DestroyMenu(HMENU hMenu) {
  // Asked first because DestroyMenuTree passes over an unknown handle without an error.
  if (!IsMenu(hMenu)) return FailNoMenu();
  DestroyMenuTree(hMenu);
  return TRUE;
}

BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  MenuGuard guard(MenuLock());
  MenuObject* menu = LookupMenu(hMenu);
  if (menu == nullptr) return FailNoMenu();
  // The popup must exist before it is attached; this fails before the menu is touched.
  if ((uFlags & MF_POPUP) && LookupMenu(reinterpret_cast<HMENU>(uIDNewItem)) == nullptr) return FailNoMenu();
  MenuItem item = ItemFromFlags(uFlags, uIDNewItem, lpNewItem);
  if (uFlags & MF_BYPOSITION || uPosition == static_cast<UINT>(-1)) {
    // Positions past the end are clamped: in a menu of 2 items, -1 is 4294967295 as a UINT and
    // becomes 2, the end.
    size_t at = std::min<size_t>(uPosition, menu->items.size());
    menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return TRUE;
  }
  MenuObject* holder = nullptr;
  MenuItem* before = FindMenuItem(hMenu, uPosition, false, &holder);
  if (before == nullptr) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  // The item found by command may sit in a popup below hMenu, so the new one goes into the menu
  // that holds it. The pointer is turned into an index because inserting may move the items.
  holder->items.insert(holder->items.begin() + (before - holder->items.data()), std::move(item));
  return TRUE;
}

BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  return InsertMenuA(hMenu, static_cast<UINT>(-1), uFlags | MF_BYPOSITION, uIDNewItem, lpNewItem);
}

BOOL ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  MenuGuard guard(MenuLock());
  MenuItem* item = FindMenuItem(hMnu, uPosition, (uFlags & MF_BYPOSITION) != 0);
  if (item == nullptr) {
    // FindMenuItem answers null both for a bad menu and for a missing item; the second lookup
    // tells which error to set.
    SetLastError(LookupMenu(hMnu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  MenuItem changed = ItemFromFlags(uFlags, uIDNewItem, lpNewItem);
  // The new item starts from the arguments alone; the check-mark bitmaps and the last laid-out
  // rectangle are not among them and are carried over.
  changed.checkedBitmap = item->checkedBitmap;
  changed.uncheckedBitmap = item->uncheckedBitmap;
  changed.rect = item->rect;
  *item = std::move(changed);
  return TRUE;
}

namespace {

// Shared by DeleteMenu and RemoveMenu, which differ only in what becomes of the popup. Later items
// move down one position.
BOOL TakeOut(HMENU hMenu, UINT uPosition, UINT uFlags, bool destroyPopup) {
  HMENU popup = nullptr;
  {
    MenuGuard guard(MenuLock());
    MenuObject* holder = nullptr;
    MenuItem* item = FindMenuItem(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0, &holder);
    if (item == nullptr) {
      SetLastError(LookupMenu(hMenu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    // Copied out before the erase, which makes item invalid.
    popup = item->subMenu;
    holder->items.erase(holder->items.begin() + (item - holder->items.data()));
  }
  if (destroyPopup && popup) DestroyMenuTree(popup);
  return TRUE;
}

}  // namespace

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return TakeOut(hMenu, uPosition, uFlags, true); }
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return TakeOut(hMenu, uPosition, uFlags, false); }

// Changes only the fields that fMask names. Text is copied, so the caller's buffer need not
// outlive the call.
BOOL SetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA info) {
  if (info == nullptr) return FALSE;
  MenuGuard guard(MenuLock());
  MenuItem* entry = FindMenuItem(hmenu, item, fByPosition != 0);
  if (entry == nullptr) {
    SetLastError(LookupMenu(hmenu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  UINT mask = info->fMask;
  if (mask & MIIM_TYPE) {
    // MIIM_TYPE sets the kind and its content together: dwTypeData is a bitmap handle for
    // MFT_BITMAP and text for a string item. Separators and owner-drawn items leave the text as it
    // was.
    entry->type = info->fType;
    if (info->fType & MFT_BITMAP) {
      entry->bitmap = reinterpret_cast<HBITMAP>(info->dwTypeData);
    } else if (!(info->fType & (MFT_SEPARATOR | MFT_OWNERDRAW))) {
      entry->text = info->dwTypeData ? info->dwTypeData : "";
    }
  }
  // MIIM_FTYPE leaves the bitmap bit as stored: a bitmap item (0x004) given MFT_RADIOCHECK (0x200)
  // becomes 0x204.
  if (mask & MIIM_FTYPE) entry->type = (entry->type & (MFT_BITMAP)) | (info->fType & ~MFT_BITMAP);
  if (mask & MIIM_STRING) entry->text = info->dwTypeData ? info->dwTypeData : "";
  if (mask & MIIM_BITMAP) entry->bitmap = info->hbmpItem;
  if (mask & MIIM_STATE) entry->state = info->fState;
  if (mask & MIIM_ID) entry->id = info->wID;
  if (mask & MIIM_SUBMENU) entry->subMenu = info->hSubMenu;
  if (mask & MIIM_CHECKMARKS) {
    entry->checkedBitmap = info->hbmpChecked;
    entry->uncheckedBitmap = info->hbmpUnchecked;
  }
  if (mask & MIIM_DATA) entry->data = info->dwItemData;
  return TRUE;
}

BOOL InsertMenuItemA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA info) {
  if (info == nullptr) return FALSE;
  MenuGuard guard(MenuLock());
  MenuObject* menu = LookupMenu(hmenu);
  if (menu == nullptr) return FailNoMenu();
  // With no item of that command, holder and at stay as set here and the new item is appended to
  // hmenu. InsertMenuA fails in that case.
  MenuObject* holder = menu;
  size_t at = menu->items.size();
  if (fByPosition) {
    at = std::min<size_t>(item, menu->items.size());
  } else if (MenuItem* before = FindMenuItem(hmenu, item, false, &holder)) {
    at = static_cast<size_t>(before - holder->items.data());
  }
  holder->items.insert(holder->items.begin() + static_cast<std::ptrdiff_t>(at), MenuItem{});
  // Fills the blank item through its position in the menu that holds it. The lock is recursive, so
  // it can be taken again here, and it is held throughout, so no other thread holding it sees the
  // blank item.
  return SetMenuItemInfoA(holder->handle, static_cast<UINT>(at), TRUE, info);
}

BOOL GetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA info) {
  if (info == nullptr) return FALSE;
  MenuGuard guard(MenuLock());
  MenuItem* entry = FindMenuItem(hmenu, item, fByPosition != 0);
  if (entry == nullptr) {
    SetLastError(LookupMenu(hmenu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  UINT mask = info->fMask;
  if (mask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = entry->type;
  if (mask & MIIM_STATE) info->fState = entry->state;
  if (mask & MIIM_ID) info->wID = entry->id;
  if (mask & MIIM_SUBMENU) info->hSubMenu = entry->subMenu;
  if (mask & MIIM_CHECKMARKS) {
    info->hbmpChecked = entry->checkedBitmap;
    info->hbmpUnchecked = entry->uncheckedBitmap;
  }
  if (mask & MIIM_DATA) info->dwItemData = entry->data;
  if (mask & MIIM_BITMAP) info->hbmpItem = entry->bitmap;
  // MIIM_STRING asks for the text whatever the type; MIIM_TYPE does so only for a string item.
  bool text = (mask & MIIM_STRING) || ((mask & MIIM_TYPE) && !(entry->type & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW)));
  if (text) {
    if (info->dwTypeData != nullptr && info->cch > 0) {
      // cch goes in as the buffer's size and comes back as the number of characters copied,
      // without the zero.
      info->cch = static_cast<UINT>(CopyOut(entry->text, info->dwTypeData, static_cast<int>(info->cch)));
    } else {
      // The length alone; a caller sizing a buffer from it adds one for the zero.
      info->cch = static_cast<UINT>(entry->text.size());
    }
  } else if (mask & MIIM_TYPE) {
    if (entry->type & MFT_BITMAP) info->dwTypeData = reinterpret_cast<LPSTR>(entry->bitmap);
    if (entry->type & MFT_OWNERDRAW) info->dwTypeData = reinterpret_cast<LPSTR>(entry->data);
  }
  return TRUE;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  MenuGuard guard(MenuLock());
  MenuItem* item = FindMenuItem(hMenu, uIDEnableItem, (uEnable & MF_BYPOSITION) != 0);
  if (item == nullptr) return -1;
  // Answers 0 for enabled, 1 for grayed or 2 for disabled, which -1 for a missing item cannot be
  // mistaken for.
  UINT previous = StateFlags(*item) & (MF_GRAYED | MF_DISABLED);
  item->state &= ~MFS_GRAYED;
  item->state |= uEnable & (MF_GRAYED | MF_DISABLED);
  return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU hmenu, UINT uIDCheckItem, UINT uCheck) {
  MenuGuard guard(MenuLock());
  MenuItem* item = FindMenuItem(hmenu, uIDCheckItem, (uCheck & MF_BYPOSITION) != 0);
  if (item == nullptr) return static_cast<DWORD>(-1);
  DWORD previous = item->state & MF_CHECKED;
  // Only the check bit is taken from uCheck, which may also carry MF_BYPOSITION.
  item->state = (item->state & ~MF_CHECKED) | (uCheck & MF_CHECKED);
  return previous;
}

// Works within the one menu that holds check. By command with first 10, last 12 and check 11, item
// 11 gets the radio mark and 10 and 12 lose their checks. The answer is FALSE if check lies
// outside first..last or is a popup or separator.
BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags) {
  MenuGuard guard(MenuLock());
  bool byPosition = (flags & MF_BYPOSITION) != 0;
  MenuObject* holder = nullptr;
  if (FindMenuItem(hmenu, check, byPosition, &holder) == nullptr) return FALSE;
  bool found = false;
  for (size_t i = 0; i < holder->items.size(); ++i) {
    MenuItem& item = holder->items[i];
    UINT key = byPosition ? static_cast<UINT>(i) : item.id;
    if (key < first || key > last || item.subMenu || item.IsSeparator()) continue;
    if (key == check) {
      item.type |= MFT_RADIOCHECK;
      item.state |= MFS_CHECKED;
      found = true;
    } else {
      item.state &= ~MFS_CHECKED;
    }
  }
  return found;
}

BOOL HiliteMenuItem(HWND, HMENU hMenu, UINT uIDHiliteItem, UINT uHilite) {
  MenuGuard guard(MenuLock());
  MenuItem* item = FindMenuItem(hMenu, uIDHiliteItem, (uHilite & MF_BYPOSITION) != 0);
  if (item == nullptr) return FALSE;
  item->state = (item->state & ~MFS_HILITE) | (uHilite & MF_HILITE);
  return TRUE;
}

// Looks at this menu's own items, not into popups, and answers the first one marked.
UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT) {
  MenuGuard guard(MenuLock());
  MenuObject* menu = LookupMenu(hMenu);
  if (menu == nullptr) return static_cast<UINT>(-1);
  for (size_t i = 0; i < menu->items.size(); ++i)
    if (menu->items[i].state & MFS_DEFAULT) return fByPos ? static_cast<UINT>(i) : menu->items[i].id;
  return static_cast<UINT>(-1);
}

BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos) {
  MenuGuard guard(MenuLock());
  MenuObject* menu = LookupMenu(hMenu);
  if (menu == nullptr) return FailNoMenu();
  // -1 means no default: the marks are cleared and the call succeeds.
  bool found = uItem == static_cast<UINT>(-1);
  for (size_t i = 0; i < menu->items.size(); ++i) {
    MenuItem& item = menu->items[i];
    bool match = fByPos ? i == uItem : item.id == uItem;
    item.state = (item.state & ~MFS_DEFAULT) | (match ? MFS_DEFAULT : 0);
    found |= match;
  }
  return found;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
  MenuGuard guard(MenuLock());
  // Null alike for a bad menu, a position out of range and an item without a popup.
  MenuItem* item = nPos < 0 ? nullptr : FindMenuItem(hMenu, static_cast<UINT>(nPos), true);
  return item ? item->subMenu : nullptr;
}

int GetMenuItemCount(HMENU hMenu) {
  MenuGuard guard(MenuLock());
  MenuObject* menu = LookupMenu(hMenu);
  // -1 sets a bad handle apart from an empty menu, which answers 0.
  if (menu == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return -1;
  }
  return static_cast<int>(menu->items.size());
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
  MenuGuard guard(MenuLock());
  MenuItem* item = nPos < 0 ? nullptr : FindMenuItem(hMenu, static_cast<UINT>(nPos), true);
  if (item == nullptr || item->subMenu) return static_cast<UINT>(-1);
  return item->id;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  MenuGuard guard(MenuLock());
  MenuItem* item = FindMenuItem(hMenu, uId, (uFlags & MF_BYPOSITION) != 0);
  if (item == nullptr) return static_cast<UINT>(-1);
  UINT flags = StateFlags(*item);
  if (item->subMenu) {
    MenuObject* popup = LookupMenu(item->subMenu);
    UINT count = popup ? static_cast<UINT>(popup->items.size()) : 0;
    // A checked popup of 3 items answers 0x318: the count 3 above the low byte, MF_POPUP 0x10 and
    // MF_CHECKED 0x08.
    flags = (flags & 0xFF) | MF_POPUP | (count << 8);
  }
  return flags;
}

int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags) {
  MenuGuard guard(MenuLock());
  MenuItem* item = FindMenuItem(hMenu, uIDItem, (flags & MF_BYPOSITION) != 0);
  if (item == nullptr) {
    // The buffer is emptied so that a caller who ignores the result does not read old text.
    if (lpString != nullptr && cchMax > 0) lpString[0] = '\0';
    return 0;
  }
  return CopyOut(item->text, lpString, cchMax);
}

BOOL SetMenuItemBitmaps(HMENU hMenu, UINT uPosition, UINT uFlags, HBITMAP hBitmapUnchecked, HBITMAP hBitmapChecked) {
  MenuGuard guard(MenuLock());
  MenuItem* item = FindMenuItem(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0);
  if (item == nullptr) return FALSE;
  // Only the handles are recorded; DestroyMenuTree does not delete the bitmaps.
  item->uncheckedBitmap = hBitmapUnchecked;
  item->checkedBitmap = hBitmapChecked;
  return TRUE;
}
