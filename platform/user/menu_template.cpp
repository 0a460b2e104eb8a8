// Menus from MENU and MENUEX templates (menu resources).
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "platform/kernel/codepage.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/resources.h"
#include "platform/user/menu.h"

namespace {

// Deeper nesting than this is taken for a damaged template.
constexpr int kMostLevels = 32;
// The popup and last-item bits in the flags word of a MENUEX item; a MENU template marks the same
// two things with MF_POPUP and MF_END.
constexpr WORD kExPopup = 0x01;
constexpr WORD kExLast = 0x80;

// Reads a template front to back, never beyond its size.
class TemplateReader {
 public:
  TemplateReader(const BYTE* data, size_t size) : data_(data), size_(size) {}

  std::optional<WORD> Word() {
    // at_ never passes size_, so this subtraction cannot wrap below zero. The low byte comes
    // first: 0x34 0x12 gives 0x1234.
    if (size_ - at_ < 2) return std::nullopt;
    WORD value = static_cast<WORD>(data_[at_] | data_[at_ + 1] << 8);
    at_ += 2;
    return value;
  }
  std::optional<DWORD> Dword() {
    auto low = Word();
    auto high = Word();
    if (!low || !high) return std::nullopt;
    return *low | static_cast<DWORD>(*high) << 16;
  }
  std::optional<std::string> Text() {
    std::u16string units;
    while (true) {
      auto unit = Word();
      if (!unit) return std::nullopt;
      if (*unit == 0) break;
      units.push_back(static_cast<char16_t>(*unit));
    }
    return korvane::Utf16ToUtf8(units);
  }
  // Alignment is counted from the start of the template, not from the memory address: at_ 10
  // becomes 12, and 12 stays 12.
  bool AlignToDword() {
    size_t aligned = (at_ + 3) & ~size_t{3};
    if (aligned > size_) return false;
    at_ = aligned;
    return true;
  }
  bool Skip(size_t count) {
    if (size_ - at_ < count) return false;
    at_ += count;
    return true;
  }

 private:
  const BYTE* data_;
  size_t size_;
  size_t at_ = 0;
};

// Reads one level of a MENU template into `menu` and calls itself for a popup, whose items follow
// it directly. The level is complete only when an item carries MF_END; data that runs out first,
// or nesting past kMostLevels, gives false.
bool ReadItems(TemplateReader& in, HMENU menu, int level) {
  if (level > kMostLevels) return false;
  while (true) {
    auto flags = in.Word();
    if (!flags) return false;
    // A popup has no id word in this format. The preset 0 keeps the check below from taking that
    // for missing data.
    std::optional<WORD> id = WORD{0};
    if (!(*flags & MF_POPUP)) id = in.Word();
    auto text = in.Text();
    if (!id || !text) return false;
    UINT itemFlags = *flags & ~(MF_END | MF_POPUP);
    if (*flags & MF_POPUP) {
      HMENU popup = CreatePopupMenu();
      if (!ReadItems(in, popup, level + 1)) {
        // The popup is not attached to `menu` yet, so the caller's cleanup of `menu` would not
        // reach it.
        DestroyMenu(popup);
        return false;
      }
      AppendMenuA(menu, itemFlags | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text->c_str());
    } else if (*id == 0 && text->empty() && itemFlags == 0) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuA(menu, itemFlags, *id, text->c_str());
    }
    if (*flags & MF_END) return true;
  }
}

bool ReadExtendedItems(TemplateReader& in, HMENU menu, int level) {
  if (level > kMostLevels) return false;
  while (true) {
    // The text before an item can end on any even offset, so each item is aligned again, as is the
    // popup's help id below.
    if (!in.AlignToDword()) return false;
    auto type = in.Dword();
    auto state = in.Dword();
    auto id = in.Dword();
    auto flags = in.Word();
    if (!type || !state || !id || !flags) return false;
    auto text = in.Text();
    if (!text) return false;
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
    info.fType = *type;
    info.fState = *state;
    info.wID = *id;
    info.dwTypeData = text->data();
    if (*flags & kExPopup) {
      if (!in.AlignToDword() || !in.Dword()) return false;  // the popup's help id
      HMENU popup = CreatePopupMenu();
      if (!ReadExtendedItems(in, popup, level + 1)) {
        DestroyMenu(popup);
        return false;
      }
      info.fMask |= MIIM_SUBMENU;
      info.hSubMenu = popup;
    }
    // The current item count as position puts the item at the end and so keeps the template's
    // order.
    InsertMenuItemA(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
    if (*flags & kExLast) return true;
  }
}

// Picks the reader by the two header words. In version 1 the second word counts the bytes from
// there to the first item, so 4 puts that item at offset 8; in version 0 the items follow at once.
HMENU MenuFromTemplate(const BYTE* data, size_t size) {
  TemplateReader in(data, size);
  auto version = in.Word();
  auto headerSize = in.Word();
  if (!version || !headerSize) return nullptr;
  HMENU menu = CreateMenu();
  bool sound = false;
  if (*version == 0 && *headerSize == 0) {
    sound = ReadItems(in, menu, 0);
  } else if (*version == 1 && *headerSize >= 4 && in.Skip(*headerSize)) {
    sound = ReadExtendedItems(in, menu, 0);
  }
  // A template is taken whole or not at all: one bad item gives up the menu built so far.
  if (!sound) {
    DestroyMenu(menu);
    return nullptr;
  }
  return menu;
}

}  // namespace

HMENU LoadMenuIndirectA(const void* lpMenuTemplate) {
  if (lpMenuTemplate == nullptr) return nullptr;
  // A template in memory has no size: it ends at its last item's end mark.
  HMENU menu = MenuFromTemplate(static_cast<const BYTE*>(lpMenuTemplate), std::numeric_limits<size_t>::max() / 2);
  if (menu == nullptr) SetLastError(ERROR_INVALID_DATA);
  return menu;
}

// A name that is not found returns at once and sets no error here. A resource that is found but
// cannot be read, or is damaged, sets ERROR_RESOURCE_DATA_NOT_FOUND.
HMENU LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName) {
  HRSRC found = FindResourceA(hInstance, lpMenuName, RT_MENU);
  if (found == nullptr) return nullptr;
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(hInstance, found)));
  HMENU menu = data ? MenuFromTemplate(data, SizeofResource(hInstance, found)) : nullptr;
  if (menu == nullptr) SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return menu;
}
