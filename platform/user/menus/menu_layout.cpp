/*
 * Computes where menu items go, paints them and finds the item under a point, for menu bars and
 * for popups. Layout stores a rectangle in each item, and painting and hit testing read it back,
 * so a layout has to come first and points must be in the same coordinates. Owner-drawn popup
 * items take their size from SetMeasuredItemSize, which has to be called before LayoutPopupMenu,
 * and are painted by messages to the owner. The items and the measured sizes are shared state
 * under the menu lock.
 */
#include "platform/user/menus/menu_layout.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/menus/menu_object.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/rect.h"
#include "platform/user/system_metrics.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/window_messages.h"

namespace korvane::user {
namespace {

// The measurements here are in pixels.
constexpr int kBarItemPadding = 7;   // each side of a bar item's text
constexpr int kCheckColumn = 20;     // left of a popup item's text
constexpr int kArrowColumn = 16;     // right of it, for the submenu arrow
constexpr int kShortcutGap = 24;
constexpr int kSeparatorHeight = 8;
constexpr int kPopupBorder = 3;

// Measures text in the menu font.
class TextMeasure {
 public:
  // The memory DC exists only for measuring. The old font is put back before DeleteDC, since a
  // font should not be deleted or left selected in a DC that goes away.
  TextMeasure() : dc_(CreateCompatibleDC(nullptr)), old_(SelectObject(dc_, MessageFont())) {}
  ~TextMeasure() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  int Width(const std::string& text) const {
    // An empty text counts as width 0, which also lets LayoutPopupMenu leave out the shortcut
    // column when no item has a shortcut.
    if (text.empty()) return 0;
    RECT r{0, 0, 0, 0};
    DrawTextA(dc_, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right - r.left;
  }
  int Height() const {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc_, &metrics);
    return metrics.tmHeight;
  }

 private:
  // Must stay declared before old_, whose initializer already selects the font into this DC.
  HDC dc_;
  HGDIOBJ old_;
};

// Sizes reported by the owner, by menu and item index. The map is allocated once and never
// destroyed, so it stays usable while other statics are torn down at exit. Callers hold the menu
// lock.
std::map<std::pair<HMENU, int>, SIZE>& MeasuredSizes() {
  static auto* sizes = new std::map<std::pair<HMENU, int>, SIZE>;
  return *sizes;
}

int BarItemWidth(const TextMeasure& measure, const MenuItem& item) {
  return measure.Width(MenuItemLabel(item.text)) + 2 * kBarItemPadding;
}

// Places bar items in rows from `bar`'s top-left; answers the rows' height.
int PlaceBarItems(MenuObject& menu, const RECT& bar, bool keep) {
  // With `keep` false the items are only measured and their rectangles stay as they were. The
  // caller holds the menu lock.
  TextMeasure measure;
  int rowHeight = GetSystemMetrics(SM_CYMENU);
  int width = bar.right - bar.left;
  int x = 0, y = 0;
  for (MenuItem& item : menu.items) {
    int itemWidth = BarItemWidth(measure, item);
    bool breakHere = (item.type & (MFT_MENUBREAK | MFT_MENUBARBREAK)) != 0;
    // The x > 0 test keeps the first item of a row in place even if it is wider than the bar, so
    // no row stays empty. In a bar 100 wide, items of 40, 50 and 30 give 90 after two, and 120
    // would not fit, so the third starts a second row.
    if (x > 0 && (x + itemWidth > width || breakHere)) {
      x = 0;
      y += rowHeight;
    }
    if (keep) item.rect = {bar.left + x, bar.top + y, bar.left + x + itemWidth, bar.top + y + rowHeight};
    x += itemWidth;
  }
  // A bar without items still takes up one row.
  return menu.items.empty() ? rowHeight : y + rowHeight;
}

void DrawLabel(HDC hdc, const std::string& text, RECT r, UINT format, COLORREF color, bool disabled) {
  // Without a background the text leaves the highlight visible behind it, and the grey text does
  // not wipe out its shadow.
  SetBkMode(hdc, TRANSPARENT);
  if (disabled) {
    // The light copy one pixel down and to the right goes first, so the grey text lies over it and
    // looks engraved. The color passed in is not used for disabled text.
    RECT shadow = r;
    OffsetRect(&shadow, 1, 1);
    SetTextColor(hdc, GetSysColor(COLOR_3DHILIGHT));
    DrawTextA(hdc, text.c_str(), -1, &shadow, format);
    color = GetSysColor(COLOR_GRAYTEXT);
  }
  SetTextColor(hdc, color);
  DrawTextA(hdc, text.c_str(), -1, &r, format);
}

}  // namespace

// Answers the height the bar would need at this width, counting wrapped rows, without moving any
// item; an unknown menu needs 0.
int MenuBarHeight(HMENU menu, int width) {
  MenuGuard guard(MenuLock());
  MenuObject* object = LookupMenu(menu);
  if (object == nullptr) return 0;
  return PlaceBarItems(*object, {0, 0, width, 0}, false);
}

void LayoutMenuBar(HMENU menu, const RECT& bar) {
  MenuGuard guard(MenuLock());
  if (MenuObject* object = LookupMenu(menu)) PlaceBarItems(*object, bar, true);
}

void PaintMenuBar(HDC hdc, HMENU menu, const RECT& bar) {
  RECT background = bar;
  // The strip is filled before the menu is looked up, so it is painted even when the handle is not
  // valid.
  FillRect(hdc, &background, GetSysColorBrush(COLOR_MENU));
  MenuGuard guard(MenuLock());
  MenuObject* object = LookupMenu(menu);
  if (object == nullptr) return;
  // Laying out again here makes the stored rectangles fit the bar being painted, whatever width
  // was used last.
  PlaceBarItems(*object, bar, true);
  HGDIOBJ oldFont = SelectObject(hdc, MessageFont());
  for (size_t i = 0; i < object->items.size(); ++i) {
    const MenuItem& item = object->items[i];
    RECT r = item.rect;
    // An item looks pressed either because the tracking loop set `hilited` to its index or because
    // its own state has MFS_HILITE.
    bool pressed = static_cast<int>(i) == object->hilited || (item.state & MFS_HILITE);
    if (pressed) {
      FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    DrawLabel(hdc, MenuItemLabel(item.text), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
              GetSysColor(pressed ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT), item.IsDisabled() && !pressed);
  }
  SelectObject(hdc, oldFont);
}

void SetMeasuredItemSize(HMENU menu, int index, SIZE size) {
  MenuGuard guard(MenuLock());
  MeasuredSizes()[{menu, index}] = size;
}

// Stacks the items from top to bottom and answers the size of the whole popup, borders included.
// The first pass finds the widest label and shortcut, the second places the items, all at the same
// width. Rectangles are relative to the popup's top-left corner.
SIZE LayoutPopupMenu(HMENU menu) {
  MenuGuard guard(MenuLock());
  MenuObject* object = LookupMenu(menu);
  if (object == nullptr) return {0, 0};
  TextMeasure measure;
  int textHeight = std::max(measure.Height() + 6, GetSystemMetrics(SM_CYMENUCHECK) + 6);
  int labelWidth = 0, shortcutWidth = 0, ownerWidth = 0;
  for (size_t i = 0; i < object->items.size(); ++i) {
    const MenuItem& item = object->items[i];
    if (item.type & MFT_OWNERDRAW) {
      // An owner-drawn item without a measured size adds nothing to the width and gets the normal
      // text height below.
      auto it = MeasuredSizes().find({menu, static_cast<int>(i)});
      if (it != MeasuredSizes().end()) ownerWidth = std::max(ownerWidth, static_cast<int>(it->second.cx));
      continue;
    }
    labelWidth = std::max(labelWidth, measure.Width(MenuItemLabel(item.text)));
    shortcutWidth = std::max(shortcutWidth, measure.Width(MenuItemShortcut(item.text)));
  }
  // A label of 60 and a shortcut of 40 give 20 + 60 + 24 + 40 + 16 = 160, and the popup becomes
  // 166 wide with its borders. Without shortcuts the gap is dropped too.
  int width = kCheckColumn + labelWidth + (shortcutWidth ? kShortcutGap + shortcutWidth : 0) + kArrowColumn;
  width = std::max(width, ownerWidth);
  // With a text height of 22, an item, a separator and an item start at 3, 25 and 33; the last
  // ends at 55 and the popup is 58 high.
  int y = kPopupBorder;
  for (size_t i = 0; i < object->items.size(); ++i) {
    MenuItem& item = object->items[i];
    int height = item.IsSeparator() ? kSeparatorHeight : textHeight;
    if (item.type & MFT_OWNERDRAW) {
      auto it = MeasuredSizes().find({menu, static_cast<int>(i)});
      height = it != MeasuredSizes().end() ? static_cast<int>(it->second.cy) : textHeight;
    }
    item.rect = {kPopupBorder, y, kPopupBorder + width, y + height};
    y += height;
  }
  return {width + 2 * kPopupBorder, y + kPopupBorder};
}

void PaintPopupMenu(HDC hdc, HMENU menu, int selected, HWND owner) {
  // Copies of the owner-drawn items, collected under the lock and drawn after it is released. The
  // owner's code then runs without the menu lock, and changes it makes to the menu cannot
  // invalidate what the loop reads.
  std::vector<std::pair<int, MenuItem>> ownerDrawn;
  {
    MenuGuard guard(MenuLock());
    MenuObject* object = LookupMenu(menu);
    if (object == nullptr) return;
    HGDIOBJ oldFont = SelectObject(hdc, MessageFont());
    for (size_t i = 0; i < object->items.size(); ++i) {
      const MenuItem& item = object->items[i];
      RECT r = item.rect;
      // Tested before the separator case, as in the layout, so an owner-drawn separator is also
      // left to the owner.
      if (item.type & MFT_OWNERDRAW) {
        ownerDrawn.emplace_back(static_cast<int>(i), item);
        continue;
      }
      if (item.IsSeparator()) {
        // A band two pixels high in the middle of the item: from 25 to 33 it covers 28 to 30.
        RECT line{r.left + 2, (r.top + r.bottom) / 2 - 1, r.right - 2, (r.top + r.bottom) / 2 + 1};
        DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
        continue;
      }
      bool chosen = static_cast<int>(i) == selected;
      if (chosen) FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      // A disabled item stays grey under the pointer: on the highlight it is
      // grey text without the raised shadow.
      COLORREF color = GetSysColor(chosen && item.IsDisabled() ? COLOR_GRAYTEXT
                                   : chosen                   ? COLOR_HIGHLIGHTTEXT
                                                              : COLOR_MENUTEXT);
      bool disabled = item.IsDisabled() && !chosen;
      if (item.state & MFS_CHECKED) {
        RECT mark{r.left, r.top, r.left + kCheckColumn, r.bottom};
        DrawLabel(hdc, (item.type & MFT_RADIOCHECK) ? "\xE2\x97\x8F" : "\xE2\x9C\x93", mark,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, color, disabled);
      }
      // Label and shortcut share this rectangle, one aligned left and the other right. The layout
      // made it wide enough for both plus the gap.
      RECT text{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
      DrawLabel(hdc, MenuItemLabel(item.text), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, color, disabled);
      std::string shortcut = MenuItemShortcut(item.text);
      if (!shortcut.empty())
        DrawLabel(hdc, shortcut, text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, color, disabled);
      if (item.subMenu) {
        RECT arrow{r.right - kArrowColumn, r.top, r.right, r.bottom};
        DrawLabel(hdc, "\xE2\x96\xB8", arrow, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, color, disabled);
      }
    }
    // The old font goes back before the owner draws, so the owner gets the DC as it was passed in.
    SelectObject(hdc, oldFont);
  }
  for (const auto& [index, item] : ownerDrawn) {
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = item.id;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = (index == selected ? ODS_SELECTED : 0) | (item.IsDisabled() ? ODS_DISABLED : 0) |
                     ((item.state & MFS_CHECKED) ? ODS_CHECKED : 0);
    // For menus this field carries the menu handle in place of a window.
    draw.hwndItem = reinterpret_cast<HWND>(menu);
    draw.hDC = hdc;
    draw.rcItem = item.rect;
    draw.itemData = item.data;
    SendMessageA(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
  }
}

// Relies on the rectangles of the last layout: window coordinates for a bar, popup coordinates for
// a popup. PtInRect leaves out the right and bottom edges, so a point on the border between two
// items belongs to the lower or right one. Separators are found as well.
int MenuItemFromPoint(HMENU menu, POINT point) {
  MenuGuard guard(MenuLock());
  MenuObject* object = LookupMenu(menu);
  if (object == nullptr) return -1;
  for (size_t i = 0; i < object->items.size(); ++i)
    if (PtInRect(&object->items[i].rect, point)) return static_cast<int>(i);
  return -1;
}

}  // namespace korvane::user
