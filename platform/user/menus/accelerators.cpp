/*
 * Keeps accelerator tables as handle objects and turns key messages into WM_COMMAND. Tables come
 * from an array or from a resource, and both ways end in NewTable. TranslateAcceleratorA matches a
 * message against the entries, then looks for the command in the window's menu bar, so that the
 * window can update its menus before the command is sent or held back. The menu lock is held only
 * inside the lookup helpers and is released before a message goes out.
 */
#include "platform/user/accelerators.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/resources.h"
#include "platform/user/input.h"
#include "platform/user/menus/menu_object.h"
#include "platform/user/user_errors.h"
#include "platform/user/window.h"

namespace {

// The entries of a table resource: 8 bytes each, the last marked.
constexpr size_t kResourceEntrySize = 8;
// Set in the flags word of the last entry of a resource. It is masked off when the entry is
// stored.
constexpr WORD kLastEntry = 0x80;

class AcceleratorTable : public korvane::KernelObject {
 public:
  bool ClosesWithCloseHandle() const override { return false; }
  std::vector<ACCEL> entries;
};

// The shared pointer keeps the entries alive for the caller even if the handle is removed in the
// meantime.
std::shared_ptr<AcceleratorTable> TableOf(HACCEL table) {
  return korvane::LookupHandleAs<AcceleratorTable>(reinterpret_cast<HANDLE>(table));
}

HACCEL NewTable(std::vector<ACCEL> entries) {
  auto table = std::make_shared<AcceleratorTable>();
  table->entries = std::move(entries);
  HANDLE handle = korvane::InsertHandle(table);
  if (handle == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return reinterpret_cast<HACCEL>(handle);
}


// The entry the key message stands for, or null.
const ACCEL* Match(const std::vector<ACCEL>& entries, const MSG& msg) {
  bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
  if (!keyDown && !character) return nullptr;
  // Bit 29 of lParam is the ALT state recorded with the message itself, so ALT counts even if the
  // key state no longer shows it.
  BYTE modifiers = static_cast<BYTE>((IsKeyDown(VK_SHIFT) ? FSHIFT : 0) | (IsKeyDown(VK_CONTROL) ? FCONTROL : 0) |
                                     ((IsKeyDown(VK_MENU) || (msg.lParam & (1 << 29))) ? FALT : 0));
  for (const ACCEL& entry : entries) {
    if (entry.fVirt & FVIRTKEY) {
      if (!keyDown || entry.key != static_cast<WORD>(msg.wParam)) continue;
      // The modifiers must be equal, not just included: an entry for Ctrl+S does not fire while
      // Shift is held too.
      if ((entry.fVirt & (FSHIFT | FCONTROL | FALT)) == modifiers) return &entry;
    } else {
      if (!character || entry.key != static_cast<WORD>(msg.wParam)) continue;
      // A character entry names the shift and control keys in its character.
      if (((entry.fVirt & FALT) != 0) == ((modifiers & FALT) != 0)) return &entry;
    }
  }
  return nullptr;
}

// Where the window's menu bar holds the command: the popup under the bar
// that holds it and its place, for WM_INITMENUPOPUP.
struct MenuPlace {
  HMENU popup = nullptr;
  int index = 0;
  bool found = false;
  bool disabled = false;
};

// Walks the items of the bar in order. A command directly on the bar gives a null popup; one
// inside a popup gives that popup and its index on the bar, even if the command sits in a submenu
// further down.
MenuPlace FindInMenuBar(HMENU bar, UINT command) {
  MenuPlace place;
  korvane::user::MenuGuard guard(korvane::user::MenuLock());
  korvane::user::MenuObject* object = korvane::user::LookupMenu(bar);
  if (object == nullptr) return place;
  for (size_t i = 0; i < object->items.size(); ++i) {
    const korvane::user::MenuItem& item = object->items[i];
    if (item.subMenu == nullptr) {
      if (item.id == command) return {nullptr, static_cast<int>(i), true, item.IsDisabled()};
      continue;
    }
    if (korvane::user::FindMenuItem(item.subMenu, command, false) != nullptr)
      return {item.subMenu, static_cast<int>(i), true, false};
  }
  return place;
}

bool CommandDisabled(HMENU bar, UINT command) {
  korvane::user::MenuGuard guard(korvane::user::MenuLock());
  korvane::user::MenuItem* item = korvane::user::FindMenuItem(bar, command, false);
  return item != nullptr && item->IsDisabled();
}

}  // namespace

HACCEL CreateAcceleratorTableA(LPACCEL paccel, int cAccel) {
  if (paccel == nullptr || cAccel <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return NewTable(std::vector<ACCEL>(paccel, paccel + cAccel));
}

BOOL DestroyAcceleratorTable(HACCEL hAccel) {
  if (!TableOf(hAccel)) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return FALSE;
  }
  korvane::RemoveHandle(reinterpret_cast<HANDLE>(hAccel));
  return TRUE;
}

int CopyAcceleratorTableA(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries) {
  std::shared_ptr<AcceleratorTable> table = TableOf(hAccelSrc);
  if (!table) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return 0;
  }
  int count = static_cast<int>(table->entries.size());
  // A null destination asks for the number of entries, so a caller can size its buffer first.
  if (lpAccelDst == nullptr) return count;
  count = std::min(count, cAccelEntries);
  // A negative cAccelEntries would move the end before the beginning; the clamp makes it copy
  // nothing and return 0.
  std::copy(table->entries.begin(), table->entries.begin() + std::max(0, count), lpAccelDst);
  return std::max(0, count);
}

HACCEL LoadAcceleratorsA(HINSTANCE hInstance, LPCSTR lpTableName) {
  HRSRC found = FindResourceA(hInstance, lpTableName, RT_ACCELERATOR);
  if (found == nullptr) return nullptr;
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(hInstance, found)));
  size_t size = SizeofResource(hInstance, found);
  std::vector<ACCEL> entries;
  bool ended = false;
  for (size_t at = 0; data != nullptr && at + kResourceEntrySize <= size && !ended; at += kResourceEntrySize) {
    // An entry holds flags, key and command as words at offsets 0, 2 and 4, low byte first; its
    // last two bytes are not read. Flags 0x91 are stored as 0x11, and their 0x80 ends the loop.
    auto word = [&](size_t offset) { return static_cast<WORD>(data[at + offset] | data[at + offset + 1] << 8); };
    WORD flags = word(0);
    entries.push_back({static_cast<BYTE>(flags & 0x7F), word(2), word(4)});
    ended = (flags & kLastEntry) != 0;
  }
  // Data that is missing, or that runs out before a marked entry, gives no table, not a shortened
  // one.
  if (!ended) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return NewTable(std::move(entries));
}

// Returns 1 when the key was an accelerator, so the caller should not translate or dispatch the
// message as well, and 0 when the message is still the caller's to handle.
int TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
  if (lpMsg == nullptr || !IsWindow(hWnd)) return 0;
  std::shared_ptr<AcceleratorTable> table = TableOf(hAccTable);
  if (!table) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return 0;
  }
  const ACCEL* entry = Match(table->entries, *lpMsg);
  if (entry == nullptr) return 0;
  // The command is copied out before messages are sent, because their handlers can run arbitrary
  // code of the window.
  WORD command = entry->cmd;
  HMENU bar = GetMenu(hWnd);
  // A minimized window, or one without a menu, skips the menu messages and the disabled check and
  // gets the command directly.
  if (bar != nullptr && !IsIconic(hWnd)) {
    MenuPlace place = FindInMenuBar(bar, command);
    if (place.found) {
      // These two messages come before the disabled check because a window may enable or grey its
      // items in answer to them; CommandDisabled then reads the new state.
      SendMessageA(hWnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
      if (place.popup)
        SendMessageA(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(place.popup), MAKELPARAM(place.index, 0));
      // A command its menu shows disabled is not sent; the key is still taken.
      if (CommandDisabled(bar, command)) return 1;
    }
  }
  // The high word 1 tells the window that the command came from an accelerator; a menu choice has
  // 0 there.
  SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(command, 1), 0);
  return 1;
}
