// The list view: items with sub-items shown as a report (rows under a
// header), as large or small icons, or as a list of columns. Items carry
// states (selected, focused, cut, drop-highlighted, overlay and state
// images), data, and texts or images the parent gives on demand. The view
// sorts, finds, hit-tests, edits labels in place and lets its parent draw
// through NM_CUSTOMDRAW or owner-drawn rows.
#include <algorithm>
#include <deque>
#include <numeric>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/common_controls.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls/label_editor.h"
#include "platform/user/input.h"
#include "platform/user/painting.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system_metrics.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/user.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

// Runs one window procedure over a per-window state object: each message looks the state up, and
// the helpers change items, columns or scroll offsets and then repaint. Item rectangles are not
// stored. PartsOf computes them from the index, the scroll offsets and the cached row height, and
// painting, hit testing, scroll ranges and label editing all take them from there. SendNotify runs
// the parent's code, which can change the list, so many helpers check their index again after it.
// A change of font, image list or style has to reset the cached row height before Relayout.
constexpr int kCallbackTextSize = 260;  // the buffer offered to LVN_GETDISPINFO
constexpr int kIconCellWidth = 76;
// Left free at each side of an icon view label: in a cell 76 wide the label is 72 wide.
constexpr int kLabelGap = 2;
constexpr UINT kRedrawStaleBars = WM_USER + 0x3F0;  // posted to itself after items came or went
// State bits outside this mask are dropped when an item is inserted, when its states change and
// when the parent sets the callback mask.
constexpr UINT kKnownStates = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED | LVIS_OVERLAYMASK |
                              LVIS_STATEIMAGEMASK;

struct SubText {
  std::string text;
  // When set, `text` stays empty and TextOf asks the parent for each use, until a plain text is
  // stored over it.
  bool callback = false;
};

struct ListItem {
  // Has at least one entry at all times: it starts with the label, CopyIn only lengthens it, and
  // LVM_SETITEMCOUNT resizes it to one or more. Code that touches texts[0] without a check relies
  // on this.
  std::vector<SubText> texts{SubText{}};  // [0] the label, then the sub-items
  // An index into the large or small image list, or I_IMAGECALLBACK to have ImageOf ask the
  // parent. DrawImage draws nothing for a negative index.
  int image = 0;
  // The state image number sits in bits 12 to 15 and counts from 1. With checkboxes, 0x1000 is
  // unchecked and 0x2000 is checked.
  UINT state = 0;
  LPARAM data = 0;
  // Counted in small-image widths, not pixels: indent 2 with 16-pixel images moves the item 32
  // pixels, and without a small image list it moves nothing.
  int indent = 0;
  bool placed = false;  // LVM_SETITEMPOSITION gave it a place in icon views
  // Measured from the top of the scrolled content, so PartsOf has to take scrollY off to get
  // client coordinates.
  POINT position{0, 0};
};

struct Column {
  int format = LVCFMT_LEFT;
  int width = 60;
  std::string text;
  // The entry of ListItem::texts this column shows. It may differ from the column's own index, so
  // code that has one must not use it as the other.
  int subItem = 0;
  // Negative for no image; SyncHeaderItem then leaves the image out of what it sends to the
  // header.
  int image = -1;
};

// What one list view window remembers between messages. A colour of CLR_DEFAULT stands for a
// system colour that Resolve reads at the time of use, so it follows changes of the system colours
// without being updated here.
class ListViewState : public ControlState {
 public:
  // A deque: deleting every item from the front, as LVM_DELETEALLITEMS
  // announces them, takes constant time per item.
  std::deque<ListItem> items;
  // Entry n belongs to item n of the header control. Inserting, deleting and resizing must be done
  // in both, because the header's order array holds indices into this vector.
  std::vector<Column> columns;
  // Owns the order in which columns are shown. It is null until WM_CREATE has made it, so the
  // helpers test it before sending.
  HWND header = nullptr;
  HIMAGELIST normalImages = nullptr;
  HIMAGELIST smallImages = nullptr;
  HIMAGELIST stateImages = nullptr;
  // States the parent keeps itself. StateOf ignores the stored bits for these and asks the parent
  // instead.
  UINT callbackMask = 0;
  DWORD extendedStyle = 0;
  COLORREF background = CLR_DEFAULT;
  COLORREF textColor = CLR_DEFAULT;
  COLORREF textBackground = CLR_DEFAULT;
  int top = 0;          // report and list views: the first item (or column) shown
  int scrollX = 0;      // report view: pixels scrolled to the left
  int scrollY = 0;      // icon views: pixels scrolled up
  // The fixed end of a Shift selection, or -1 for none. It is an index, so inserting, deleting and
  // sorting have to move it with its item.
  int selectionMark = -1;
  int rowHeight = 0;    // 0 until measured
  SIZE iconSpacing{0, 0};  // icon view cells; 0 for the default
  bool verticalShown = false;
  bool horizontalShown = false;
  bool barsStale = false;  // items came or went: the bars are drawn again at the next paint
  LabelEditor editor;
  // The item whose label is being edited, or -1. EndLabelEdit resets it.
  int editing = -1;
  int pressed = -1;      // the item the left button went down on: a move beyond the drag distance drags it
  POINT pressedAt{0, 0};
};

// ------------------------------------------------------------------ helpers

DWORD ViewOf(HWND hwnd) { return StyleOf(hwnd) & LVS_TYPEMASK; }
bool IsReport(HWND hwnd) { return ViewOf(hwnd) == LVS_REPORT; }
bool IsValid(const ListViewState& state, int index) {
  return index >= 0 && index < static_cast<int>(state.items.size());
}
// Makes no range check, so callers test IsValid first. Inserting or erasing items can invalidate
// the reference, which is why code fetches the item again after a notification.
ListItem& ItemAt(ListViewState& state, int index) { return state.items[static_cast<size_t>(index)]; }

// A missing list gives 0 by 0, so callers can add image widths and heights without testing for
// one.
SIZE ImageSize(HIMAGELIST images) {
  int cx = 0, cy = 0;
  if (images) ImageList_GetIconSize(images, &cx, &cy);
  return {cx, cy};
}

// Measures on first use and then returns the cached height until something sets rowHeight to 0.
// With a 13-pixel text line and 16-pixel small images the result is max(13 + 3, 16 + 1) = 17. An
// owner-drawn report offers that value to the parent in WM_MEASUREITEM and takes the height it
// leaves there.
int RowHeight(HWND hwnd, ListViewState& state) {
  if (state.rowHeight == 0) {
    int height = LineHeight(state.font) + 3;
    height = std::max<int>(height, ImageSize(state.smallImages).cy + 1);
    height = std::max<int>(height, ImageSize(state.stateImages).cy + 1);
    if ((StyleOf(hwnd) & LVS_OWNERDRAWFIXED) && IsReport(hwnd)) {
      MEASUREITEMSTRUCT measure{ODT_LISTVIEW, static_cast<UINT>(GetDlgCtrlID(hwnd)), 0, 0,
                                static_cast<UINT>(height), 0};
      SendMessageA(GetParent(hwnd), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
      // At least 1, because CountPerPage and IconRows divide by the height and 0 would read as not
      // measured yet.
      height = std::max<int>(1, static_cast<int>(measure.itemHeight));
    }
    state.rowHeight = height;
  }
  return state.rowHeight;
}

// Gives 0 whenever the header does not show, so the rows then start at the top of the client area.
// IsWindowVisible looks at the ancestors too, so the result is also 0 while the list view itself
// is hidden.
int HeaderHeight(HWND hwnd, const ListViewState& state) {
  if (!state.header || !IsWindowVisible(state.header)) return 0;
  RECT r;
  GetWindowRect(state.header, &r);
  return r.bottom - r.top;
  (void)hwnd;
}

RECT ClientRect(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r;
}

// The rows area of the report view (below the header).
RECT RowsArea(HWND hwnd, const ListViewState& state) {
  RECT r = ClientRect(hwnd);
  r.top += HeaderHeight(hwnd, state);
  return r;
}

// Counts whole rows only: 200 pixels of rows at a height of 17 give 11, and the strip of a twelfth
// row is left to VisibleRange. The minimum of 1 keeps paging moving in a window lower than one
// row.
int CountPerPage(HWND hwnd, ListViewState& state) {
  RECT rows = RowsArea(hwnd, state);
  return std::max(1, static_cast<int>(rows.bottom - rows.top) / RowHeight(hwnd, state));
}

// Columns in the order they are shown.
std::vector<int> ColumnOrder(const ListViewState& state) {
  std::vector<int> order(state.columns.size());
  std::iota(order.begin(), order.end(), 0);
  // The header writes as many entries as it is told, so it is asked only when both sides have the
  // same number of columns. While a column is being inserted or deleted the counts differ for a
  // moment, and index order is used.
  if (state.header && order.size() == static_cast<size_t>(SendMessageA(state.header, HDM_GETITEMCOUNT, 0, 0))) {
    SendMessageA(state.header, HDM_GETORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
  }
  return order;
}

int TotalWidth(const ListViewState& state) {
  int width = 0;
  for (const Column& c : state.columns) width += c.width;
  return width;
}

// The left edge (before scrolling) of a column.
int ColumnLeft(const ListViewState& state, int column) {
  // Adds up the widths of the columns shown before this one. With widths 100, 50 and 80 shown in
  // the order 2, 0, 1, column 1 starts at 80 + 100 = 180.
  int left = 0;
  for (int at : ColumnOrder(state)) {
    if (at == column) return left;
    left += state.columns[static_cast<size_t>(at)].width;
  }
  return left;
}

// The text of an item's sub-item, asking the parent for a callback text.
std::string TextOf(HWND hwnd, ListViewState& state, int index, int subItem) {
  ListItem& item = ItemAt(state, index);
  // An item stores texts only as far as they were set, so a sub-item beyond them reads as empty.
  if (subItem < 0 || subItem >= static_cast<int>(item.texts.size())) return {};
  if (!item.texts[static_cast<size_t>(subItem)].callback) return item.texts[static_cast<size_t>(subItem)].text;
  std::vector<char> buffer(kCallbackTextSize, '\0');
  NMLVDISPINFOA info{};
  info.item.mask = LVIF_TEXT;
  info.item.iItem = index;
  info.item.iSubItem = subItem;
  info.item.pszText = buffer.data();
  info.item.cchTextMax = kCallbackTextSize;
  info.item.lParam = item.data;
  SendNotify(hwnd, &info.hdr, LVN_GETDISPINFOA);
  // The parent may have deleted items while it answered; `item` is not used again from here on.
  if (!IsValid(state, index)) return {};
  // The parent may fill the buffer or point pszText at a string of its own. Either is copied here,
  // before the buffer goes out of scope.
  std::string text = info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACKA ? info.item.pszText : "";
  // With this flag the parent hands the text over for good: it replaces the callback, and later
  // calls no longer ask.
  if (info.item.mask & LVIF_DI_SETITEM) {
    SubText& stored = ItemAt(state, index).texts[static_cast<size_t>(subItem)];
    stored = {text, false};
  }
  return text;
}

// Returns the stored image, or asks the parent for a callback image and keeps the answer if
// LVIF_DI_SETITEM is set. A parent that leaves the field alone gives image 0, since the structure
// starts zeroed.
int ImageOf(HWND hwnd, ListViewState& state, int index) {
  ListItem& item = ItemAt(state, index);
  if (item.image != I_IMAGECALLBACK) return item.image;
  NMLVDISPINFOA info{};
  info.item.mask = LVIF_IMAGE;
  info.item.iItem = index;
  info.item.lParam = item.data;
  SendNotify(hwnd, &info.hdr, LVN_GETDISPINFOA);
  if (IsValid(state, index) && (info.item.mask & LVIF_DI_SETITEM)) ItemAt(state, index).image = info.item.iImage;
  return info.item.iImage;
}

// The item's states, with the bits of the callback mask asked of the parent.
UINT StateOf(HWND hwnd, ListViewState& state, int index, UINT mask) {
  ListItem& item = ItemAt(state, index);
  // Stored bits count only outside the callback mask. With LVIS_SELECTED in that mask, a request
  // for selected and focused takes the focus from here and the selection from the parent.
  UINT bits = item.state & ~state.callbackMask;
  // No notification goes out unless a requested bit belongs to the parent, so asking for other
  // states costs nothing.
  if (state.callbackMask & mask) {
    NMLVDISPINFOA info{};
    info.item.mask = LVIF_STATE;
    info.item.iItem = index;
    info.item.stateMask = state.callbackMask & mask;
    info.item.lParam = item.data;
    SendNotify(hwnd, &info.hdr, LVN_GETDISPINFOA);
    bits |= info.item.state & state.callbackMask;
  }
  return bits & mask;
}

// ------------------------------------------------------------------ layout

struct ItemParts {
  // In report view this is as wide as all columns together, not as wide as the window, and it
  // moves left with scrollX.
  RECT bounds;
  // Has no width when there are neither state images nor checkboxes, so hit tests never land in it
  // then.
  RECT stateIcon;
  RECT icon;
  RECT label;
};

// A fixed width that does not depend on the texts: without small images it is max(76 + 24, 0 +
// 100) = 100, with 16-pixel images 116.
int ListColumnWidth(HWND hwnd, ListViewState& state) {
  (void)hwnd;
  return std::max(kIconCellWidth + 24, static_cast<int>(ImageSize(state.smallImages).cx) + 100);
}

// The items in one column of the list view, and also the Page Up and Page Down step outside the
// report view. It is at least 1 because item indices are divided by it.
int IconRows(HWND hwnd, ListViewState& state) {
  RECT client = ClientRect(hwnd);
  return std::max(1, static_cast<int>(client.bottom) / RowHeight(hwnd, state));
}

// Room for the image and two label lines. With 32-pixel images and a 13-pixel line the cell is 76
// wide and 32 + 26 + 8 = 66 high.
SIZE DefaultIconCell(ListViewState& state) {
  SIZE image = ImageSize(state.normalImages);
  return {std::max<LONG>(kIconCellWidth, image.cx + 8), std::max<LONG>(32, image.cy) + 2 * LineHeight(state.font) + 8};
}

// The spacing set by the parent counts only for large icons, and each axis falls back to its
// default separately.
SIZE IconCell(HWND hwnd, ListViewState& state) {
  if (ViewOf(hwnd) == LVS_SMALLICON) return {ListColumnWidth(hwnd, state), RowHeight(hwnd, state)};
  const SIZE cell = DefaultIconCell(state);
  return {state.iconSpacing.cx > 0 ? state.iconSpacing.cx : cell.cx,
          state.iconSpacing.cy > 0 ? state.iconSpacing.cy : cell.cy};
}

// A client area 300 wide holds 3 cells of 76. At least 1, so a narrow window stacks the icons and
// the divisions in PartsOf stay valid.
int IconsPerRow(HWND hwnd, ListViewState& state) {
  return std::max(1, static_cast<int>(ClientRect(hwnd).right) / static_cast<int>(IconCell(hwnd, state).cx));
}

// Where the item's parts are, in client coordinates.
ItemParts PartsOf(HWND hwnd, ListViewState& state, int index) {
  // Works for any valid index, in sight or not: items scrolled away simply get coordinates outside
  // the client area. Callers that need only visible items go through VisibleRange or compare the
  // rectangles themselves.
  ItemParts parts{};
  const DWORD view = ViewOf(hwnd);
  const int rowHeight = RowHeight(hwnd, state);
  const SIZE stateSize = ImageSize(state.stateImages);
  // The state image list decides the width if there is one; otherwise a checkbox gets a square as
  // wide as the row is high.
  const int stateWidth = state.stateImages ? static_cast<int>(stateSize.cx)
                         : (state.extendedStyle & LVS_EX_CHECKBOXES) ? rowHeight : 0;
  if (view == LVS_REPORT || view == LVS_LIST) {
    RECT row{};
    if (view == LVS_REPORT) {
      // With a header of 20, rows of 17 and row 5 on top, item 7 starts at 20 + 2 * 17 = 54.
      const int y = HeaderHeight(hwnd, state) + (index - state.top) * rowHeight;
      row = {-state.scrollX, y, TotalWidth(state) - state.scrollX, y + rowHeight};
    } else {
      const int rows = IconRows(hwnd, state), width = ListColumnWidth(hwnd, state);
      // Items run down each column first. With 10 rows and column 1 leftmost, item 23 is in column
      // 2, one column width from the left and 3 rows down.
      const int x = (index / rows - state.top) * width, y = (index % rows) * rowHeight;
      row = {x, y, x + width, y + rowHeight};
    }
    // Column 0 may be shown anywhere after the user reorders the header, so the icon and label
    // follow its current place and not the left end of the row.
    const int column0Left = view == LVS_REPORT ? ColumnLeft(state, 0) - state.scrollX : row.left;
    const int column0Right = view == LVS_REPORT && !state.columns.empty()
                                 ? column0Left + state.columns[0].width : static_cast<int>(row.right);
    int x = column0Left + ItemAt(state, index).indent * static_cast<int>(ImageSize(state.smallImages).cx);
    parts.stateIcon = {x, row.top, x + stateWidth, row.bottom};
    x += stateWidth;
    parts.icon = {x, row.top, x + static_cast<int>(ImageSize(state.smallImages).cx), row.bottom};
    x = parts.icon.right;
    // When indent and images reach past the column's right edge, the label gets zero width and not
    // a negative one.
    parts.label = {x, row.top, std::max(x, column0Right), row.bottom};
    parts.bounds = row;
    if (view == LVS_LIST) parts.bounds.right = parts.label.right;
    return parts;
  }
  // Icon views: a grid of cells, or the place the item was given.
  const SIZE cell = IconCell(hwnd, state);
  const ListItem& item = ItemAt(state, index);
  // An item without a place takes the cell of its index: with 3 cells of 76 by 66 in a row, item 4
  // is at (76, 66). Items that were placed do not free their cells for others.
  POINT at = item.placed ? item.position
                         : POINT{(index % IconsPerRow(hwnd, state)) * cell.cx, (index / IconsPerRow(hwnd, state)) * cell.cy};
  // Both kinds of position are content coordinates, and the icon views scroll only vertically.
  at.y -= state.scrollY;
  parts.bounds = {at.x, at.y, at.x + cell.cx, at.y + cell.cy};
  if (view == LVS_SMALLICON) {
    int x = at.x;
    parts.stateIcon = {x, at.y, x + stateWidth, at.y + cell.cy};
    x += stateWidth;
    parts.icon = {x, at.y, x + static_cast<int>(ImageSize(state.smallImages).cx), at.y + cell.cy};
    parts.label = {parts.icon.right, at.y, at.x + cell.cx, at.y + cell.cy};
    return parts;
  }
  const SIZE image = ImageSize(state.normalImages);
  // Images lower than 32 pixels still get 32, so the labels of a row line up; DrawImage centres
  // the image in that space.
  const int iconHeight = std::max<int>(32, image.cy);
  const int iconLeft = at.x + (cell.cx - image.cx) / 2;
  parts.icon = {iconLeft, at.y + 2, iconLeft + image.cx, at.y + 2 + iconHeight};
  // A square at the lower left of the icon, outside it, with its bottom edge level with the
  // icon's.
  parts.stateIcon = {parts.icon.left - stateWidth, parts.icon.bottom - stateWidth, parts.icon.left,
                     parts.icon.bottom};
  // Follows the icon and not the cell, so with a small icon spacing the two label lines can hang
  // below the item's bounds. Paint allows for that.
  parts.label = {at.x + kLabelGap, parts.icon.bottom + 2, at.x + cell.cx - kLabelGap,
                 parts.icon.bottom + 2 + 2 * LineHeight(state.font) + 2};
  return parts;
}

// The first and one past the last item that can show in the client area.
std::pair<int, int> VisibleRange(HWND hwnd, ListViewState& state) {
  const int count = static_cast<int>(state.items.size());
  const DWORD view = ViewOf(hwnd);
  // One more than a page, for the row cut off at the bottom: with row 5 on top and a page of 11
  // the range ends at 17.
  if (view == LVS_REPORT) return {state.top, std::min(count, state.top + CountPerPage(hwnd, state) + 1)};
  if (view == LVS_LIST) {
    const int rows = IconRows(hwnd, state);
    const int columns = static_cast<int>(ClientRect(hwnd).right) / ListColumnWidth(hwnd, state) + 1;
    return {std::min(count, state.top * rows), std::min(count, (state.top + columns) * rows)};
  }
  // Placed items can be anywhere, so the icon views offer every item and leave it to the callers
  // to compare rectangles.
  return {0, count};
}

// With `redraw` false the bars keep their pixels until the next paint or the
// message posted for it, so that inserting many items does not draw the bars
// once per item.
void UpdateScrollBars(HWND hwnd, ListViewState& state, bool redraw = true) {
  // While barsStale is set a message has already been posted, so a run of inserts posts one and
  // not one per item.
  if (!redraw && !state.barsStale) PostMessageA(hwnd, kRedrawStaleBars, 0, 0);
  state.barsStale = !redraw;
  if (StyleOf(hwnd) & LVS_NOSCROLL) return;
  const int count = static_cast<int>(state.items.size());
  const RECT client = ClientRect(hwnd);
  SCROLLINFO vertical{sizeof(SCROLLINFO), SIF_ALL | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
  SCROLLINFO horizontal = vertical;
  const DWORD view = ViewOf(hwnd);
  if (view == LVS_REPORT) {
    // The range includes its last value: 50 rows give nMax 49. With a page of 11 the last position
    // is 49 - 11 + 1 = 39, the same limit that ScrollToRow applies.
    vertical.nMax = std::max(0, count - 1);
    vertical.nPage = static_cast<UINT>(CountPerPage(hwnd, state));
    vertical.nPos = state.top;
    horizontal.nMax = std::max(0, TotalWidth(state) - 1);
    horizontal.nPage = static_cast<UINT>(client.right);
    horizontal.nPos = state.scrollX;
  } else if (view == LVS_LIST) {
    const int rows = IconRows(hwnd, state);
    // Counts columns, rounding up: 23 items in 10 rows need 3 columns, so nMax is 2.
    horizontal.nMax = std::max(0, (count + rows - 1) / rows - 1);
    horizontal.nPage = static_cast<UINT>(std::max(1, static_cast<int>(client.right) / ListColumnWidth(hwnd, state)));
    horizontal.nPos = state.top;
  } else {
    int bottom = 0;
    // PartsOf has already taken scrollY off, so it is added back to get the height of the content
    // and not of what is scrolled into view.
    for (int i = 0; i < count; ++i) bottom = std::max<int>(bottom, PartsOf(hwnd, state, i).bounds.bottom + state.scrollY);
    vertical.nMax = std::max(0, bottom - 1);
    vertical.nPage = static_cast<UINT>(client.bottom);
    vertical.nPos = state.scrollY;
  }
  // A page of 11 needs no bar for 11 items (10 < 11) but does for 12 (11 >= 11). An axis the view
  // does not use keeps nPage 0 and gets no bar.
  const bool needVertical = vertical.nMax >= static_cast<int>(vertical.nPage) && vertical.nPage > 0;
  const bool needHorizontal = horizontal.nMax >= static_cast<int>(horizontal.nPage) && horizontal.nPage > 0;
  vertical.fMask = SIF_ALL;
  horizontal.fMask = SIF_ALL;
  // Showing or hiding a bar changes the frame: only when it must.
  if (needVertical != state.verticalShown) ShowScrollBar(hwnd, SB_VERT, needVertical);
  if (needHorizontal != state.horizontalShown) ShowScrollBar(hwnd, SB_HORZ, needHorizontal);
  state.verticalShown = needVertical;
  state.horizontalShown = needHorizontal;
  if (needVertical) SetScrollInfo(hwnd, SB_VERT, &vertical, redraw);
  if (needHorizontal) SetScrollInfo(hwnd, SB_HORZ, &horizontal, redraw);
}

void LayoutHeader(HWND hwnd, ListViewState& state) {
  if (!state.header) return;
  const bool shown = IsReport(hwnd) && !(StyleOf(hwnd) & LVS_NOCOLUMNHEADER);
  RECT space = ClientRect(hwnd);
  // Shifts the header by the same offset as the rows, so column titles stay above their cells.
  space.left -= state.scrollX;
  // The header must reach past the window when the columns do. With 500 pixels of columns scrolled
  // by 50 in a window 300 wide, it spans -50 to 650.
  space.right = std::max<LONG>(space.right, space.left + TotalWidth(state) + 200);
  WINDOWPOS place{};
  HDLAYOUT layout{&space, &place};
  SendMessageA(state.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  // A hidden header is placed as well; whether it shows decides HeaderHeight, and so where the
  // rows begin.
  SetWindowPos(state.header, nullptr, place.x, place.y, place.cx, place.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// Repaints what a change of one item shows. In report view that is the
// item's row, or with `following` its row and every row below it, and
// nothing when the item is out of sight; other views repaint whole.
void InvalidateItemRows(HWND hwnd, ListViewState& state, int index, bool following) {
  if (!IsReport(hwnd)) {
    InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  const RECT rows = RowsArea(hwnd, state);
  const int height = RowHeight(hwnd, state);
  // Computed in 64 bits because the row number times the height can pass the range of an int in a
  // long list. The value is narrowed only after the next line has ruled out rows below the window.
  const long long y = rows.top + static_cast<long long>(index - state.top) * height;
  // Nothing needs repainting for an item inserted above the first shown row: InsertItem has moved
  // `top` along, so the visible rows are the same as before.
  if (index < state.top || y >= rows.bottom) return;
  const RECT dirty{rows.left, static_cast<LONG>(y), rows.right, following ? rows.bottom : static_cast<LONG>(y + height)};
  InvalidateRect(hwnd, &dirty, TRUE);
}

// The header goes first because its height and visibility enter the page size that the scroll bars
// are set from.
void Relayout(HWND hwnd, ListViewState& state) {
  LayoutHeader(hwnd, state);
  UpdateScrollBars(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Scrolls the report rows so that `top` is the first; only the rows that come
// into view are repainted.
void ScrollToRow(HWND hwnd, ListViewState& state, int top) {
  const int count = static_cast<int>(state.items.size());
  // Stops where the last page is full: 50 rows with a page of 11 scroll to 39 at most. A list
  // shorter than a page stays at 0.
  top = std::clamp(top, 0, std::max(0, count - CountPerPage(hwnd, state)));
  if (top == state.top) return;
  // Positive when scrolling towards the start, which moves the picture down: from row 5 to row 3
  // at a height of 17 gives 34.
  const int dy = (state.top - top) * RowHeight(hwnd, state);
  state.top = top;
  RECT rows = RowsArea(hwnd, state);
  // Old pixels are reused only if some of them stay in view. The rows area is both the scrolled
  // and the clipping rectangle, so the header is not dragged along.
  if (std::abs(dy) < rows.bottom - rows.top) {
    ScrollWindowEx(hwnd, 0, dy, &rows, &rows, nullptr, nullptr, SW_INVALIDATE);
  } else {
    InvalidateRect(hwnd, &rows, TRUE);
  }
  UpdateScrollBars(hwnd, state);
}

// Scrolls no further than needed. An item above or left of the view becomes the first one shown,
// and one beyond it becomes the last. An invalid index does nothing.
void EnsureVisible(HWND hwnd, ListViewState& state, int index) {
  if (!IsValid(state, index)) return;
  const DWORD view = ViewOf(hwnd);
  if (view == LVS_REPORT) {
    const int page = CountPerPage(hwnd, state);
    if (index < state.top) ScrollToRow(hwnd, state, index);
    // With a page of 11, item 20 brings row 10 to the top, so rows 10 to 20 show. After the scroll
    // above, this test is false because the item is then the top row.
    if (index >= state.top + page) ScrollToRow(hwnd, state, index - page + 1);
  } else if (view == LVS_LIST) {
    const int rows = IconRows(hwnd, state);
    const int columns = std::max(1, static_cast<int>(ClientRect(hwnd).right) / ListColumnWidth(hwnd, state));
    const int column = index / rows;
    if (column < state.top) state.top = column;
    if (column >= state.top + columns) state.top = column - columns + 1;
    Relayout(hwnd, state);
  } else {
    RECT bounds = PartsOf(hwnd, state, index).bounds;
    RECT client = ClientRect(hwnd);
    // The bounds are client coordinates, so a negative top is exactly the distance to scroll back.
    if (bounds.top < 0) state.scrollY += bounds.top;
    if (bounds.bottom > client.bottom) state.scrollY += bounds.bottom - client.bottom;
    Relayout(hwnd, state);
  }
}

// ------------------------------------------------------------------ states

// Changes states through LVN_ITEMCHANGING (which may refuse) and LVN_ITEMCHANGED.
bool ChangeState(HWND hwnd, ListViewState& state, int index, UINT bits, UINT mask) {
  // Changes the bits stored in the item and does not consult the callback mask.
  mask &= kKnownStates;
  ListItem& item = ItemAt(state, index);
  const UINT old = item.state;
  const UINT next = (old & ~mask) | (bits & mask);
  // No change means success without a notification, so callers may set a state again freely.
  if (next == old) return true;
  NMLISTVIEW notice{};
  notice.iItem = index;
  notice.uNewState = next;
  notice.uOldState = old;
  notice.uChanged = LVIF_STATE;
  notice.lParam = item.data;
  // A nonzero answer refuses the change. Nothing has been stored yet, so there is nothing to undo.
  if (SendNotify(hwnd, &notice.hdr, LVN_ITEMCHANGING)) return false;
  if (!IsValid(state, index)) return false;
  ItemAt(state, index).state = next;
  // Only the item's own rectangle is repainted; the parent hears of the change after the new state
  // is stored and can read it back.
  const RECT bounds = PartsOf(hwnd, state, index).bounds;
  InvalidateRect(hwnd, &bounds, TRUE);
  notice.iItem = index;
  SendNotify(hwnd, &notice.hdr, LVN_ITEMCHANGED);
  return true;
}

// Sets states on one item or (index -1) all; a single-selection view and the
// focus keep to one item.
bool SetState(HWND hwnd, ListViewState& state, int index, UINT bits, UINT mask) {
  // Focus is taken out of the mask here because only one item may have it. The result is false if
  // any item refused, though the others have changed by then.
  if (index == -1) {
    bool all = true;
    for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
      if (!ChangeState(hwnd, state, i, bits, mask & ~LVIS_FOCUSED)) all = false;
    }
    return all;
  }
  if (!IsValid(state, index)) return false;
  const bool selecting = (mask & bits & LVIS_SELECTED) != 0;
  const bool focusing = (mask & bits & LVIS_FOCUSED) != 0;
  // The other items lose the selection or focus before this one gains it, so the parent sees the
  // old item cleared first. The size is read on each pass because a handler may delete items.
  for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
    if (i == index) continue;
    UINT clear = 0;
    if (selecting && (StyleOf(hwnd) & LVS_SINGLESEL)) clear |= LVIS_SELECTED;
    if (focusing) clear |= LVIS_FOCUSED;
    if (clear && (state.items[static_cast<size_t>(i)].state & clear)) ChangeState(hwnd, state, i, 0, clear);
  }
  // The notifications of the loop above may have shortened the list.
  if (!IsValid(state, index)) return false;
  return ChangeState(hwnd, state, index, bits, mask);
}

// Returns the next item after `start` that has all the wanted states, or -1. A start of -1
// searches from the first item. With a direction flag it walks the layout from `start` and does
// not search in index order.
int NextItem(HWND hwnd, ListViewState& state, int start, UINT flags) {
  const int count = static_cast<int>(state.items.size());
  UINT wanted = 0;
  if (flags & LVNI_FOCUSED) wanted |= LVIS_FOCUSED;
  if (flags & LVNI_SELECTED) wanted |= LVIS_SELECTED;
  if (flags & LVNI_CUT) wanted |= LVIS_CUT;
  if (flags & LVNI_DROPHILITED) wanted |= LVIS_DROPHILITED;
  // With no states wanted, any valid item matches.
  auto matches = [&](int i) { return IsValid(state, i) && StateOf(hwnd, state, i, wanted) == wanted; };
  const UINT direction = flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
  if (direction) {
    if (!IsValid(state, start)) return -1;
    const DWORD view = ViewOf(hwnd);
    int step = 1;
    if (view == LVS_ICON || view == LVS_SMALLICON) {
      // Up and down move by a whole row of icons: with 3 per row, going up from item 7 reaches
      // item 4.
      step = (direction & (LVNI_ABOVE | LVNI_BELOW)) ? IconsPerRow(hwnd, state) : 1;
    } else if (view == LVS_LIST) {
      // The list view runs in columns, so up and down are neighbours by index and left and right
      // are a full column of items apart.
      step = (direction & (LVNI_ABOVE | LVNI_BELOW)) ? 1 : IconRows(hwnd, state);
    } else if (direction & (LVNI_TOLEFT | LVNI_TORIGHT)) {
      return -1;  // a report has one item a row
    }
    if (direction & (LVNI_ABOVE | LVNI_TOLEFT)) step = -step;
    // Goes on in the same direction past items that do not match, until one does or the list ends.
    for (int i = start + step; i >= 0 && i < count; i += step) {
      if (matches(i)) return i;
    }
    return -1;
  }
  for (int i = start + 1; i < count; ++i) {
    if (wanted == 0 || matches(i)) return i;
  }
  return -1;
}

// ------------------------------------------------------------------ items

void CopyIn(HWND hwnd, ListViewState& state, int index, const LVITEMA& in) {
  ListItem& item = ItemAt(state, index);
  if (in.mask & LVIF_TEXT) {
    // Setting sub-item 3 of an item that has only a label leaves four texts, with 1 and 2 empty.
    if (in.iSubItem >= static_cast<int>(item.texts.size())) item.texts.resize(static_cast<size_t>(in.iSubItem) + 1);
    SubText& text = item.texts[static_cast<size_t>(in.iSubItem)];
    if (in.pszText == LPSTR_TEXTCALLBACKA) {
      text = {{}, true};
    } else {
      text = {in.pszText ? in.pszText : "", false};
    }
  }
  // Image, data and indent belong to the whole item, so a sub-item can set only its text. States
  // are left to the callers: InsertItem stores them directly, while LVM_SETITEM sends them through
  // SetState with its notifications.
  if (in.iSubItem != 0) return;
  if (in.mask & LVIF_IMAGE) item.image = in.iImage;
  if (in.mask & LVIF_PARAM) item.data = in.lParam;
  if (in.mask & LVIF_INDENT) item.indent = std::max(0, in.iIndent);
  (void)hwnd;
}

// Fills in only the fields the mask asks for. Callback texts, images and states are resolved
// through the parent, so the caller gets real values and not the callback markers.
bool GetItem(HWND hwnd, ListViewState& state, LVITEMA* out) {
  if (!out || !IsValid(state, out->iItem)) return false;
  const int index = out->iItem;
  if ((out->mask & LVIF_TEXT) && out->pszText && out->cchTextMax > 0) {
    CopyText(TextOf(hwnd, state, index, out->iSubItem), static_cast<WPARAM>(out->cchTextMax),
             reinterpret_cast<LPARAM>(out->pszText));
  }
  // Fetching the text may have asked the parent, which can have removed the item.
  if (!IsValid(state, index)) return false;
  if (out->iSubItem != 0) return true;
  const ListItem& item = ItemAt(state, index);
  if (out->mask & LVIF_IMAGE) out->iImage = item.image == I_IMAGECALLBACK ? ImageOf(hwnd, state, index) : item.image;
  if (out->mask & LVIF_PARAM) out->lParam = item.data;
  if (out->mask & LVIF_INDENT) out->iIndent = item.indent;
  if (out->mask & LVIF_STATE) out->state = StateOf(hwnd, state, index, out->stateMask);
  return true;
}

// Finds the first item that sorts strictly after the text, so an item equal to others goes behind
// them: "b" into a, b, c gives index 2. It reads the labels one by one and asks the parent for
// callback labels.
int SortedPlace(HWND hwnd, ListViewState& state, const std::string& text) {
  const bool descending = (StyleOf(hwnd) & LVS_SORTDESCENDING) != 0;
  const int count = static_cast<int>(state.items.size());
  for (int i = 0; i < count; ++i) {
    const int order = CompareNoCase(text, TextOf(hwnd, state, i, 0));
    if (descending ? order > 0 : order < 0) return i;
  }
  return count;
}

int InsertItem(HWND hwnd, ListViewState& state, const LVITEMA* in) {
  if (!in || in->iSubItem != 0) return -1;
  // An index past the end appends, and a negative one inserts at the front.
  int index = std::clamp(in->iItem, 0, static_cast<int>(state.items.size()));
  // A sort style overrides the index the caller asked for, except for callback labels, whose text
  // is not at hand here. Callers must use the returned index.
  if ((StyleOf(hwnd) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && (in->mask & LVIF_TEXT) &&
      in->pszText != LPSTR_TEXTCALLBACKA) {
    index = SortedPlace(hwnd, state, in->pszText ? in->pszText : "");
  }
  state.items.insert(state.items.begin() + index, ListItem{});
  CopyIn(hwnd, state, index, *in);
  // Stored directly, so a new item's initial states send no LVN_ITEMCHANGING or LVN_ITEMCHANGED.
  if (in->mask & LVIF_STATE) ItemAt(state, index).state = in->state & in->stateMask & kKnownStates;
  if ((state.extendedStyle & LVS_EX_CHECKBOXES) && !(ItemAt(state, index).state & LVIS_STATEIMAGEMASK)) {
    ItemAt(state, index).state |= INDEXTOSTATEIMAGEMASK(1u);  // unchecked
  }
  // The mark stays with its item, which has just moved one place on.
  if (state.selectionMark >= index) ++state.selectionMark;
  // In report view this keeps the same rows in sight when an item is inserted above them.
  if (state.top > 0 && index < state.top) ++state.top;
  NMLISTVIEW notice{};
  notice.iItem = index;
  notice.lParam = ItemAt(state, index).data;
  SendNotify(hwnd, &notice.hdr, LVN_INSERTITEM);
  UpdateScrollBars(hwnd, state, false);
  InvalidateItemRows(hwnd, state, index, true);
  return index;
}

bool DeleteItem(HWND hwnd, ListViewState& state, int index) {
  if (!IsValid(state, index)) return false;
  // The label editor is closed while the index still names the item being edited.
  if (state.editing == index) state.editor.End(false);
  NMLISTVIEW notice{};
  notice.iItem = index;
  notice.lParam = ItemAt(state, index).data;
  // Sent while the item still exists and with its data, so the parent can look at it and release
  // what the data refers to.
  SendNotify(hwnd, &notice.hdr, LVN_DELETEITEM);
  if (!IsValid(state, index)) return false;
  state.items.erase(state.items.begin() + index);
  // The order of these two tests matters: a mark on the deleted item becomes -1, which the second
  // test then leaves alone.
  if (state.selectionMark == index) state.selectionMark = -1;
  if (state.selectionMark > index) --state.selectionMark;
  // With the last item gone the upper bound is max(0, -1) = 0, so `top` returns to 0.
  state.top = std::clamp(state.top, 0, std::max(0, static_cast<int>(state.items.size()) - 1));
  UpdateScrollBars(hwnd, state, false);
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

bool DeleteAll(HWND hwnd, ListViewState& state) {
  if (state.editing >= 0) state.editor.End(false);
  NMLISTVIEW notice{};
  notice.iItem = -1;
  // A parent that answers TRUE wants no LVN_DELETEITEM for each item.
  const bool quiet = SendNotify(hwnd, &notice.hdr, LVN_DELETEALLITEMS) != 0;
  while (!state.items.empty()) {
    if (!quiet) {
      NMLISTVIEW each{};
      each.iItem = 0;
      each.lParam = state.items.front().data;
      SendNotify(hwnd, &each.hdr, LVN_DELETEITEM);
      // The parent may empty the list while handling the notification, and then there is nothing
      // left to remove.
      if (state.items.empty()) break;
    }
    state.items.pop_front();
  }
  // scrollX stays as it is: it depends on the columns, and those remain.
  state.top = 0;
  state.scrollY = 0;
  state.selectionMark = -1;
  UpdateScrollBars(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// Sorts by the parent's comparison of the items' data (or, with `byIndex`,
// of their indices before the sort); items that compare equal keep their order.
bool Sort(HWND hwnd, ListViewState& state, PFNLVCOMPARE compare, LPARAM sortData, bool byIndex) {
  if (!compare) return false;
  if (state.editing >= 0) state.editor.End(false);
  std::vector<int> order(state.items.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<LPARAM> keys(state.items.size());
  // The keys are copied out first, and the items stay in place until every comparison is done.
  // With `byIndex` the parent can therefore look up the items by the indices it is given.
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = byIndex ? static_cast<LPARAM>(i) : state.items[i].data;
  // Sorts indices and not items. The parent's comparison has to be a consistent ordering, as
  // std::stable_sort requires.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return compare(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)], sortData) < 0; });
  if (order.size() != state.items.size()) return false;  // the comparison changed the list
  std::vector<ListItem> sorted;
  sorted.reserve(order.size());
  int mark = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    sorted.push_back(std::move(state.items[static_cast<size_t>(order[i])]));
    // Moves the mark along with its item: for the order 2, 0, 1 a mark on item 0 becomes 1.
    if (order[i] == state.selectionMark) mark = static_cast<int>(i);
  }
  std::move(sorted.begin(), sorted.end(), state.items.begin());
  state.selectionMark = mark;
  // Places given by the parent are dropped, so that the icon views show the new order in their
  // grid.
  for (ListItem& item : state.items) item.placed = false;
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// Searches from the item after `start`, so -1 begins at the first. LVFI_PARAM compares data alone
// and ignores the text flags.
int Find(HWND hwnd, ListViewState& state, int start, const LVFINDINFOA* find) {
  if (!find) return -1;
  const int count = static_cast<int>(state.items.size());
  if (count == 0) return -1;
  const int first = start + 1;
  // With 5 items and a start of 3, wrapping visits 4, 0, 1, 2, 3 and so ends with the start item
  // itself. Without wrapping only item 4 is visited, and a start on the last item visits none.
  const int span = (find->flags & LVFI_WRAP) ? count : count - std::max(0, first);
  for (int step = 0; step < span; ++step) {
    const int i = (std::max(0, first) + step) % count;
    if (find->flags & LVFI_PARAM) {
      if (ItemAt(state, i).data == find->lParam) return i;
      continue;
    }
    if (!(find->flags & (LVFI_STRING | LVFI_PARTIAL)) || !find->psz) continue;
    // May ask the parent once for each item it passes when the labels are callback texts.
    const std::string text = TextOf(hwnd, state, i, 0);
    if ((find->flags & LVFI_PARTIAL) ? StartsWithNoCase(text, find->psz) : CompareNoCase(text, find->psz) == 0) {
      return i;
    }
  }
  return -1;
}

// ------------------------------------------------------------------ hit test

LVHITTESTINFO HitTest(HWND hwnd, ListViewState& state, POINT point, bool subItems) {
  LVHITTESTINFO info{point, 0, -1, 0};
  const RECT client = ClientRect(hwnd);
  // Outside the client area the flags give the direction and can combine, for example above and to
  // the left; no item is looked for.
  if (point.y < 0) info.flags |= LVHT_ABOVE;
  if (point.y >= client.bottom) info.flags |= LVHT_BELOW;
  if (point.x < 0) info.flags |= LVHT_TOLEFT;
  if (point.x >= client.right) info.flags |= LVHT_TORIGHT;
  if (info.flags) return info;
  info.flags = LVHT_NOWHERE;
  const bool report = IsReport(hwnd);
  if (report && point.y < HeaderHeight(hwnd, state)) return info;
  auto [first, last] = VisibleRange(hwnd, state);
  for (int i = first; i < last; ++i) {
    const ItemParts parts = PartsOf(hwnd, state, i);
    if (!PtInRect(&parts.bounds, point)) continue;
    // Finds the column under the point from the shown order and reports its sub-item number, not
    // its position.
    if (report && subItems) {
      for (int column : ColumnOrder(state)) {
        const int left = ColumnLeft(state, column) - state.scrollX;
        if (point.x >= left && point.x < left + state.columns[static_cast<size_t>(column)].width) {
          info.iSubItem = state.columns[static_cast<size_t>(column)].subItem;
        }
      }
    }
    if (PtInRect(&parts.stateIcon, point)) {
      info.flags = LVHT_ONITEMSTATEICON;
    } else if (PtInRect(&parts.icon, point)) {
      info.flags = LVHT_ONITEMICON;
    } else if (PtInRect(&parts.label, point) || (report && subItems && info.iSubItem != 0) ||
               (report && (state.extendedStyle & LVS_EX_FULLROWSELECT))) {
      info.flags = LVHT_ONITEMLABEL;
    } else {
      // Inside the bounds but on none of the parts. The search goes on because icons placed by the
      // parent can overlap.
      continue;
    }
    info.iItem = i;
    return info;
  }
  // The loop may have noted the column of a row that was not hit in the end.
  info.iSubItem = 0;
  return info;
}

bool ItemRect(HWND hwnd, ListViewState& state, int index, RECT* rect) {
  if (!rect || !IsValid(state, index)) return false;
  const ItemParts parts = PartsOf(hwnd, state, index);
  // On entry `left` holds the LVIR_ code, so it must be read before the rectangle is written. An
  // unknown code leaves the rectangle unchanged.
  switch (rect->left) {
    case LVIR_BOUNDS: *rect = parts.bounds; return true;
    case LVIR_ICON: *rect = parts.icon; return true;
    case LVIR_LABEL: *rect = parts.label; return true;
    case LVIR_SELECTBOUNDS:
      *rect = parts.icon;
      // Icon and label together, without the state icon; full-row selection widens it to the whole
      // row.
      UnionRect(rect, &parts.icon, &parts.label);
      if (IsReport(hwnd) && (state.extendedStyle & LVS_EX_FULLROWSELECT)) *rect = parts.bounds;
      return true;
    default: return false;
  }
}

bool SubItemRect(HWND hwnd, ListViewState& state, int index, RECT* rect) {
  if (!rect || !IsValid(state, index) || !IsReport(hwnd)) return false;
  // On entry `top` holds the sub-item and `left` the LVIR_ code; both are read out before the
  // result overwrites them.
  const int subItem = rect->top;
  const int code = rect->left;
  if (subItem == 0) {
    rect->left = code;
    return ItemRect(hwnd, state, index, rect);
  }
  int column = -1;
  // The caller names a sub-item, which need not equal the column index. If several columns show
  // the same sub-item, the last one counts.
  for (size_t c = 0; c < state.columns.size(); ++c) {
    if (state.columns[c].subItem == subItem) column = static_cast<int>(c);
  }
  if (column < 0) return false;
  const ItemParts parts = PartsOf(hwnd, state, index);
  const int left = ColumnLeft(state, column) - state.scrollX;
  *rect = {left, parts.bounds.top, left + state.columns[static_cast<size_t>(column)].width, parts.bounds.bottom};
  // The icon part is as wide as a small image, so it is empty without a small image list.
  if (code == LVIR_ICON) rect->right = rect->left + ImageSize(state.smallImages).cx;
  if (code == LVIR_LABEL && (state.extendedStyle & LVS_EX_SUBITEMIMAGES)) rect->left += ImageSize(state.smallImages).cx;
  return true;
}

// ------------------------------------------------------------------ columns

void SyncHeaderItem(ListViewState& state, int column, bool insert) {
  // Sends the stored column to the header, so the column has to be in `columns` before this is
  // called, on insertion as well.
  if (!state.header) return;
  const Column& c = state.columns[static_cast<size_t>(column)];
  HDITEMA item{};
  item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
  item.cxy = c.width;
  // HDITEMA has a writable pointer because it also serves for reading; the header only reads the
  // text when an item is inserted or set.
  item.pszText = const_cast<char*>(c.text.c_str());
  // The alignment bits have the same values in the LVCFMT_ and HDF_ flags, so they pass over
  // unchanged.
  item.fmt = (c.format & LVCFMT_JUSTIFYMASK) | HDF_STRING;
  if (c.image >= 0) {
    item.mask |= HDI_IMAGE;
    item.iImage = c.image;
    item.fmt |= HDF_IMAGE;
  }
  SendMessageA(state.header, insert ? HDM_INSERTITEMA : HDM_SETITEMA, static_cast<WPARAM>(column),
               reinterpret_cast<LPARAM>(&item));
}

int MeasureText(HWND hwnd, const ListViewState& state, const std::string& text) {
  HDC hdc = GetDC(hwnd);
  // A DC from GetDC does not carry the control's font, and measuring without selecting it would
  // give the widths of another one.
  HGDIOBJ old = SelectObject(hdc, ControlFont(state.font));
  SIZE size{};
  GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  return size.cx;
}

// The widest text of the column plus its margins, and with `useHeader` at least the title plus 16.
// An empty list without the header gives 0. It measures every item, asking the parent for callback
// texts.
int AutoWidth(HWND hwnd, ListViewState& state, int column, bool useHeader) {
  const Column& c = state.columns[static_cast<size_t>(column)];
  int width = useHeader ? MeasureText(hwnd, state, c.text) + 16 : 0;
  for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
    int extra = 12;
    // The column that holds the label also has to fit the indent, state icon and image. A text of
    // 50 behind a 16-pixel image needs 50 + 12 + 16 = 78.
    if (c.subItem == 0) extra += PartsOf(hwnd, state, i).label.left - PartsOf(hwnd, state, i).bounds.left;
    width = std::max(width, MeasureText(hwnd, state, TextOf(hwnd, state, i, c.subItem)) + extra);
  }
  return width;
}

bool SetColumnWidth(HWND hwnd, ListViewState& state, int column, int width) {
  if (column < 0 || column >= static_cast<int>(state.columns.size())) return false;
  // The two automatic widths are negative constants. Any other negative width ends up as 0 below.
  if (width == LVSCW_AUTOSIZE) width = AutoWidth(hwnd, state, column, false);
  if (width == LVSCW_AUTOSIZE_USEHEADER) width = AutoWidth(hwnd, state, column, true);
  state.columns[static_cast<size_t>(column)].width = std::max(0, width);
  SyncHeaderItem(state, column, false);
  Relayout(hwnd, state);
  return true;
}

// Fields outside the mask keep their value, which lets the same function fill a fresh column over
// its defaults and change an existing one in part.
void CopyColumnIn(Column& c, const LVCOLUMNA& in) {
  if (in.mask & LVCF_FMT) c.format = in.fmt;
  if (in.mask & LVCF_WIDTH) c.width = std::max(0, in.cx);
  if ((in.mask & LVCF_TEXT) && in.pszText) c.text = in.pszText;
  if (in.mask & LVCF_SUBITEM) c.subItem = in.iSubItem;
  if (in.mask & LVCF_IMAGE) c.image = in.iImage;
}

int InsertColumn(HWND hwnd, ListViewState& state, int index, const LVCOLUMNA* in) {
  if (!in) return -1;
  index = std::clamp(index, 0, static_cast<int>(state.columns.size()));
  Column c;
  // A column shows the sub-item of its own index unless the caller names another with
  // LVCF_SUBITEM.
  c.subItem = index;
  CopyColumnIn(c, *in);
  state.columns.insert(state.columns.begin() + index, c);
  SyncHeaderItem(state, index, true);
  Relayout(hwnd, state);
  return index;
}

bool GetColumn(const ListViewState& state, int index, LVCOLUMNA* out) {
  if (!out || index < 0 || index >= static_cast<int>(state.columns.size())) return false;
  const Column& c = state.columns[static_cast<size_t>(index)];
  if (out->mask & LVCF_FMT) out->fmt = c.format;
  if (out->mask & LVCF_WIDTH) out->cx = c.width;
  if (out->mask & LVCF_SUBITEM) out->iSubItem = c.subItem;
  if (out->mask & LVCF_IMAGE) out->iImage = c.image;
  if (out->mask & LVCF_ORDER) {
    std::vector<int> order = ColumnOrder(state);
    // The place at which the column is shown: for the order 2, 0, 1 column 0 reports 1.
    out->iOrder = static_cast<int>(std::find(order.begin(), order.end(), index) - order.begin());
  }
  if ((out->mask & LVCF_TEXT) && out->pszText && out->cchTextMax > 0) {
    CopyText(c.text, static_cast<WPARAM>(out->cchTextMax), reinterpret_cast<LPARAM>(out->pszText));
  }
  return true;
}

// ------------------------------------------------------------------ painting

COLORREF Resolve(COLORREF color, int fallback) { return color == CLR_DEFAULT ? GetSysColor(fallback) : color; }

// The same structure passes through all stages of one paint, so colours the parent writes into it
// are seen by the code that draws next. The result holds the CDRF_ flags.
LRESULT CustomDraw(HWND hwnd, NMLVCUSTOMDRAW& draw, DWORD stage) {
  draw.nmcd.dwDrawStage = stage;
  return SendNotify(hwnd, &draw.nmcd.hdr, NM_CUSTOMDRAW);
}

// Centres the image in the area: 16 pixels in a row of 18 start 1 pixel down.
void DrawImage(HIMAGELIST images, int image, HDC hdc, RECT area, UINT style) {
  if (!images || image < 0) return;
  const SIZE size = ImageSize(images);
  ImageList_Draw(images, image, hdc, area.left + (area.right - area.left - size.cx) / 2,
                 area.top + (area.bottom - area.top - size.cy) / 2, style);
}

void DrawStateIcon(HWND hwnd, ListViewState& state, HDC hdc, int index, RECT area) {
  const UINT stateImage = (StateOf(hwnd, state, index, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) >> 12;
  if (state.stateImages) {
    // State images count from 1 and 0 means none, so state image 2 is entry 1 of the list.
    if (stateImage > 0) DrawImage(state.stateImages, static_cast<int>(stateImage) - 1, hdc, area, ILD_TRANSPARENT);
    // A state image list takes the place of the drawn checkboxes, even with LVS_EX_CHECKBOXES set.
    return;
  }
  if (!(state.extendedStyle & LVS_EX_CHECKBOXES) || area.right <= area.left) return;
  // At most 13 pixels, less in low rows: an area 12 high gives a box of 10.
  const int side = std::min<int>(13, std::min(area.right - area.left, area.bottom - area.top) - 2);
  RECT box{area.left + (area.right - area.left - side) / 2, area.top + (area.bottom - area.top - side) / 2, 0, 0};
  box.right = box.left + side;
  box.bottom = box.top + side;
  DrawFrameControl(hdc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (stateImage == 2 ? DFCS_CHECKED : 0));
}

void DrawLabel(HDC hdc, const std::string& text, RECT area, int format, bool wrap) {
  // DT_NOPREFIX shows an ampersand in a text as it is and does not underline the letter after it.
  UINT flags = DT_NOPREFIX | DT_END_ELLIPSIS;
  flags |= wrap ? (DT_WORDBREAK | DT_CENTER) : (DT_SINGLELINE | DT_VCENTER);
  if (!wrap && (format & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT) flags |= DT_RIGHT;
  if (!wrap && (format & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER) flags |= DT_CENTER;
  DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &area, flags);
}

// Draws one item in a fixed order: the parent's item stage, then either the owner-draw message or
// the state icon, image and texts, then the post-paint stage. Each answer of the parent can end or
// change what follows. `draw` is shared with the other items of the paint, so its fields are set
// anew here.
void PaintItem(HWND hwnd, ListViewState& state, HDC hdc, int index, NMLVCUSTOMDRAW& draw, LRESULT prepaint,
               bool focused) {
  const DWORD view = ViewOf(hwnd);
  const ItemParts parts = PartsOf(hwnd, state, index);
  const UINT itemState = StateOf(hwnd, state, index, kKnownStates);
  // Without the focus the selection shows only with LVS_SHOWSELALWAYS, and then in the button
  // colours. A drop highlight shows either way.
  const bool showSelection = focused || (StyleOf(hwnd) & LVS_SHOWSELALWAYS);
  const bool selected = ((itemState & LVIS_SELECTED) && showSelection) || (itemState & LVIS_DROPHILITED);
  draw.nmcd.rc = parts.bounds;
  draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(index);
  draw.nmcd.uItemState = ((itemState & LVIS_SELECTED) ? CDIS_SELECTED : 0u) |
                         ((itemState & LVIS_FOCUSED) && focused ? CDIS_FOCUS : 0u);
  draw.nmcd.lItemlParam = ItemAt(state, index).data;
  draw.iSubItem = 0;
  draw.clrText = selected ? GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT)
                          : Resolve(state.textColor, COLOR_WINDOWTEXT);
  draw.clrTextBk = selected ? GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE)
                            : Resolve(state.textBackground, COLOR_WINDOW);
  LRESULT itemAnswer = CDRF_DODEFAULT;
  // The parent may select its own font while handling the item stage; this one is put back at the
  // end if it answers CDRF_NEWFONT.
  HGDIOBJ fontBefore = GetCurrentObject(hdc, OBJ_FONT);
  // Asked per item only if the parent requested it in its answer to CDDS_PREPAINT.
  if (prepaint & CDRF_NOTIFYITEMDRAW) itemAnswer = CustomDraw(hwnd, draw, CDDS_ITEMPREPAINT);
  if (itemAnswer & CDRF_SKIPDEFAULT) return;
  if (!IsValid(state, index)) return;

  if (view == LVS_REPORT && (StyleOf(hwnd) & LVS_OWNERDRAWFIXED)) {
    DRAWITEMSTRUCT owner{ODT_LISTVIEW, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(index),
                         ODA_DRAWENTIRE,
                         ((itemState & LVIS_SELECTED) ? static_cast<UINT>(ODS_SELECTED) : 0u) |
                             ((itemState & LVIS_FOCUSED) && focused ? static_cast<UINT>(ODS_FOCUS) : 0u),
                         hwnd, hdc, parts.bounds, static_cast<ULONG_PTR>(ItemAt(state, index).data)};
    SendMessageA(GetParent(hwnd), WM_DRAWITEM, owner.CtlID, reinterpret_cast<LPARAM>(&owner));
    return;
  }
  // The overlay number sits in bits 8 to 11: 0x0100 is overlay 1, and 0 is none.
  const UINT overlay = (itemState & LVIS_OVERLAYMASK) >> 8;
  const UINT imageStyle = ILD_TRANSPARENT | ((itemState & LVIS_CUT) ? ILD_BLEND50 : 0u) |
                          (selected && focused ? ILD_BLEND25 : 0u) | INDEXTOOVERLAYMASK(overlay);
  const HIMAGELIST images = view == LVS_ICON ? state.normalImages : state.smallImages;
  DrawStateIcon(hwnd, state, hdc, index, parts.stateIcon);
  DrawImage(images, ImageOf(hwnd, state, index), hdc, parts.icon, imageStyle);
  if (!IsValid(state, index)) return;

  const bool fullRow = view == LVS_REPORT && (state.extendedStyle & LVS_EX_FULLROWSELECT);
  if (view != LVS_REPORT) {
    std::string text = TextOf(hwnd, state, index, 0);
    RECT label = parts.label;
    SetTextColor(hdc, draw.clrText);
    if (selected) {
      RECT fill = label;
      if (view == LVS_ICON) {
        fill = label;
      } else {
        // In the list and small icon views the highlight ends 4 pixels past the text but never
        // leaves the label.
        fill.right = std::min<LONG>(label.right, label.left + MeasureText(hwnd, state, text) + 4);
      }
      SetBkColor(hdc, draw.clrTextBk);
      // An opaque ExtTextOut without text fills the rectangle with the background colour, which
      // saves making a brush.
      ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &fill, nullptr, 0, nullptr);
    }
    label.left += 2;
    DrawLabel(hdc, text, label, LVCFMT_LEFT, view == LVS_ICON && !(StyleOf(hwnd) & LVS_NOLABELWRAP));
    if ((itemState & LVIS_FOCUSED) && focused) DrawFocusRect(hdc, &parts.label);
  } else {
    // Kept apart because the sub-item stage overwrites the colours in `draw`; each column has to
    // start from those of the row.
    const COLORREF itemText = draw.clrText, itemBack = draw.clrTextBk;
    const std::vector<int> order = ColumnOrder(state);
    for (int column : order) {
      const Column& c = state.columns[static_cast<size_t>(column)];
      const int left = ColumnLeft(state, column) - state.scrollX;
      RECT cell{left, parts.bounds.top, left + c.width, parts.bounds.bottom};
      // The label's cell begins after the icons, so that filling its background does not cover
      // them.
      if (c.subItem == 0) cell.left = parts.label.left;
      draw.iSubItem = c.subItem;
      // A selected row that is not selected in full shows its sub-items plain.
      const bool cellSelected = selected && (fullRow || c.subItem == 0);
      COLORREF text = itemText, back = itemBack;
      if (selected && !cellSelected) {
        text = Resolve(state.textColor, COLOR_WINDOWTEXT);
        back = Resolve(state.textBackground, COLOR_WINDOW);
      }
      if (itemAnswer & CDRF_NOTIFYSUBITEMDRAW) {
        draw.nmcd.rc = cell;
        draw.clrText = text;
        draw.clrTextBk = back;
        const LRESULT subAnswer = CustomDraw(hwnd, draw, CDDS_ITEMPREPAINT | CDDS_SUBITEM);
        // The parent has drawn this cell itself; the other columns still follow.
        if (subAnswer & CDRF_SKIPDEFAULT) continue;
        text = draw.clrText;
        back = draw.clrTextBk;
        if (!IsValid(state, index)) return;
      }
      // Paint has already filled the background, so a plain cell is filled only if its colour
      // differs.
      if (cellSelected || back != Resolve(state.background, COLOR_WINDOW)) {
        SetBkColor(hdc, back);
        ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &cell, nullptr, 0, nullptr);
      }
      SetTextColor(hdc, text);
      RECT area{cell.left + 4, cell.top, cell.right - 4, cell.bottom};
      if (c.subItem != 0 && (state.extendedStyle & LVS_EX_SUBITEMIMAGES)) area.left += ImageSize(state.smallImages).cx;
      DrawLabel(hdc, TextOf(hwnd, state, index, c.subItem), area, c.subItem == 0 ? LVCFMT_LEFT : c.format, false);
      if (!IsValid(state, index)) return;
    }
    if ((itemState & LVIS_FOCUSED) && focused) {
      RECT focus = fullRow ? parts.bounds : parts.label;
      // The label.left terms cancel out, leaving the right edge of column 0. For a column at 0
      // that is 100 wide with its label at 16, this is 16 + 100 - (16 - 0) = 100.
      if (!fullRow && !state.columns.empty()) focus.right = parts.label.left + state.columns[0].width - (parts.label.left - (ColumnLeft(state, 0) - state.scrollX));
      DrawFocusRect(hdc, &focus);
    }
  }
  if (itemAnswer & CDRF_NEWFONT) SelectObject(hdc, fontBefore);
  if (itemAnswer & CDRF_NOTIFYPOSTPAINT) {
    draw.nmcd.rc = parts.bounds;
    CustomDraw(hwnd, draw, CDDS_ITEMPOSTPAINT);
  }
}

void Paint(HWND hwnd, ListViewState& state, HDC hdc, const RECT& dirty) {
  const RECT client = ClientRect(hwnd);
  HBRUSH background = CreateSolidBrush(Resolve(state.background, COLOR_WINDOW));
  // The whole dirty area is cleared first, so the space around and below the items needs no
  // drawing of its own.
  FillRect(hdc, &dirty, background);
  DeleteObject(background);
  HGDIOBJ oldFont = SelectObject(hdc, ControlFont(state.font));
  SetBkMode(hdc, TRANSPARENT);
  NMLVCUSTOMDRAW draw{};
  draw.nmcd.hdc = hdc;
  draw.nmcd.rc = client;
  const LRESULT prepaint = CustomDraw(hwnd, draw, CDDS_PREPAINT);
  if (!(prepaint & CDRF_SKIPDEFAULT)) {
    // While a label is being edited the edit window has the focus, and the list must still look
    // focused.
    const bool focused = GetFocus() == hwnd || (state.editor.Active() && GetFocus() == state.editor.Edit());
    auto [first, last] = VisibleRange(hwnd, state);
    // The size is checked on each pass because the parent can remove items from within the drawing
    // notifications.
    for (int i = first; i < last && i < static_cast<int>(state.items.size()); ++i) {
      RECT bounds = PartsOf(hwnd, state, i).bounds, overlap;
      // Icon labels may hang below their cell, so the test area is two text lines longer;
      // otherwise a repaint of that strip would lose the text.
      if (ViewOf(hwnd) == LVS_ICON) bounds.bottom += LineHeight(state.font) * 2;
      if (!IntersectRect(&overlap, &bounds, &dirty)) continue;
      PaintItem(hwnd, state, hdc, i, draw, prepaint, focused);
    }
    if (IsReport(hwnd) && (state.extendedStyle & LVS_EX_GRIDLINES)) {
      HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
      HGDIOBJ oldPen = SelectObject(hdc, pen);
      const int rowHeight = RowHeight(hwnd, state);
      // On the last pixel line of each row, and on down past the last item: with a header of 20
      // and rows of 17 the lines are at 36, 53 and so on.
      for (int y = HeaderHeight(hwnd, state) + rowHeight - 1; y < client.bottom; y += rowHeight) {
        MoveToEx(hdc, 0, y, nullptr);
        LineTo(hdc, std::min<int>(client.right, TotalWidth(state) - state.scrollX), y);
      }
      for (int column : ColumnOrder(state)) {
        const int x = ColumnLeft(state, column) + state.columns[static_cast<size_t>(column)].width - state.scrollX - 1;
        MoveToEx(hdc, x, HeaderHeight(hwnd, state), nullptr);
        LineTo(hdc, x, client.bottom);
      }
      // The pen has to be out of the DC before it can be deleted.
      SelectObject(hdc, oldPen);
      DeleteObject(pen);
    }
  }
  if (prepaint & CDRF_NOTIFYPOSTPAINT) {
    draw.nmcd.rc = client;
    CustomDraw(hwnd, draw, CDDS_POSTPAINT);
  }
  SelectObject(hdc, oldFont);
}

// ------------------------------------------------------------------ input

void EndLabelEdit(HWND hwnd, int index, const char* text) {
  // Called from the label editor with only the window and the index, so the state is looked up
  // again and may be gone.
  ControlRef<ListViewState> control = ControlOf<ListViewState>(hwnd);
  if (!control) return;
  ListViewState& state = *control.state;
  // Reset before the parent is told, so that a handler which deletes or sorts items finds no edit
  // in progress.
  state.editing = -1;
  if (!IsValid(state, index)) return;
  NMLVDISPINFOA info{};
  info.item.mask = LVIF_TEXT;
  info.item.iItem = index;
  // May be null. The parent is told all the same, but no text is stored then.
  info.item.pszText = const_cast<char*>(text);
  info.item.lParam = ItemAt(state, index).data;
  // The parent answers TRUE to take the new text.
  if (SendNotify(hwnd, &info.hdr, LVN_ENDLABELEDITA) && text && IsValid(state, index)) {
    // Replaces a callback label as well: from now on the item has a text of its own.
    ItemAt(state, index).texts[0] = {text, false};
    InvalidateRect(hwnd, nullptr, TRUE);
  }
}

HWND EditLabel(HWND hwnd, ListViewState& state, int index) {
  // Only one label is edited at a time; ending the earlier edit can run the parent's code, so the
  // index is checked after it.
  if (state.editor.Active()) state.editor.End(true);
  if (!IsValid(state, index)) return nullptr;
  // Scrolling comes before the rectangle is taken, since the editor is placed in client
  // coordinates.
  EnsureVisible(hwnd, state, index);
  NMLVDISPINFOA info{};
  info.item.mask = LVIF_TEXT;
  info.item.iItem = index;
  info.item.lParam = ItemAt(state, index).data;
  if (SendNotify(hwnd, &info.hdr, LVN_BEGINLABELEDITA)) return nullptr;
  if (!IsValid(state, index)) return nullptr;
  RECT label = PartsOf(hwnd, state, index).label;
  // One row high even in the icon view, where the label has room for two lines.
  label.bottom = label.top + RowHeight(hwnd, state);
  if (IsReport(hwnd) && !state.columns.empty()) label.right = ColumnLeft(state, 0) + state.columns[0].width - state.scrollX;
  state.editing = index;
  // The callback keeps the window and the index and not a reference to the state, which the window
  // could outlast or lose.
  return state.editor.Begin(hwnd, label, TextOf(hwnd, state, index, 0), ControlFont(state.font),
                            [hwnd, index](const char* text) { EndLabelEdit(hwnd, index, text); });
}

// Deselects all other items and then selects and focuses this one. An index of -1 only clears the
// selection and leaves the focus where it is.
void SelectOnly(HWND hwnd, ListViewState& state, int index) {
  for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
    if (i != index && (state.items[static_cast<size_t>(i)].state & LVIS_SELECTED)) ChangeState(hwnd, state, i, 0, LVIS_SELECTED);
  }
  if (IsValid(state, index)) SetState(hwnd, state, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Both ends are included and may come in either order. Items outside the range lose their
// selection; the focus is left to the caller.
void SelectRange(HWND hwnd, ListViewState& state, int from, int to) {
  if (from > to) std::swap(from, to);
  for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
    ChangeState(hwnd, state, i, (i >= from && i <= to) ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
}

void Click(HWND hwnd, ListViewState& state, POINT point, UINT keys, bool right, bool twice) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  LVHITTESTINFO hit = HitTest(hwnd, state, point, true);
  const bool single = (StyleOf(hwnd) & LVS_SINGLESEL) != 0;
  const int index = hit.iItem;
  // A click on a checkbox toggles it and leaves selection, focus and mark alone: state image 2
  // becomes 1, and anything else becomes 2.
  if (!right && !twice && index >= 0 && (hit.flags & LVHT_ONITEMSTATEICON) && (state.extendedStyle & LVS_EX_CHECKBOXES)) {
    const UINT image = (ItemAt(state, index).state & LVIS_STATEIMAGEMASK) >> 12;
    ChangeState(hwnd, state, index, INDEXTOSTATEIMAGEMASK(image == 2 ? 1u : 2u), LVIS_STATEIMAGEMASK);
  } else if (!twice) {
    if (index < 0) {
      // A click on empty space clears the selection, but not with Ctrl held and not with the right
      // button.
      if (!(keys & MK_CONTROL) && !right) SelectOnly(hwnd, state, -1);
    } else if ((keys & MK_SHIFT) && !single && state.selectionMark >= 0) {
      // The mark is not moved, so further Shift clicks extend from the same item.
      SelectRange(hwnd, state, state.selectionMark, index);
      SetState(hwnd, state, index, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if ((keys & MK_CONTROL) && !single) {
      const bool on = (ItemAt(state, index).state & LVIS_SELECTED) != 0;
      SetState(hwnd, state, index, (on ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      state.selectionMark = index;
    } else if (!right || !(ItemAt(state, index).state & LVIS_SELECTED)) {
      // Has to be read before SelectOnly makes the item the only selection. The count is asked by
      // message so that it includes states the parent keeps. A right click on a selected item does
      // not come here, which leaves a multiple selection intact.
      const bool wasOnlySelection = (ItemAt(state, index).state & LVIS_SELECTED) &&
                                    SendMessageA(hwnd, LVM_GETSELECTEDCOUNT, 0, 0) == 1;
      SelectOnly(hwnd, state, index);
      state.selectionMark = index;
      // A click on the label of the item already selected edits it.
      if (!right && wasOnlySelection && (StyleOf(hwnd) & LVS_EDITLABELS) && (hit.flags & LVHT_ONITEMLABEL)) {
        EditLabel(hwnd, state, index);
        // Starting an edit takes the place of the click: no NM_CLICK follows and no drag is
        // prepared.
        return;
      }
    }
  }
  // Only a single left click can start a drag; -1 also covers a click on empty space.
  state.pressed = !right && !twice ? index : -1;
  state.pressedAt = point;
  NMITEMACTIVATE notice{};
  notice.iItem = index;
  notice.iSubItem = hit.iSubItem;
  notice.ptAction = point;
  notice.uKeyFlags = keys;
  if (index >= 0) notice.lParam = ItemAt(state, index).data;
  SendNotify(hwnd, &notice.hdr, right ? (twice ? NM_RDBLCLK : NM_RCLICK) : (twice ? NM_DBLCLK : NM_CLICK));
  if (twice && !right && index >= 0) SendNotify(hwnd, &notice.hdr, LVN_ITEMACTIVATE);
}

// The left button moved while held: past the drag distance from where it
// went down on an item, the parent hears that the user drags the item.
void DragDetect(HWND hwnd, ListViewState& state, POINT point, WPARAM keys) {
  if (state.pressed < 0) return;
  // The button may have been released outside the window, where no WM_LBUTTONUP arrived; a move
  // without it ends the watch.
  if (!(keys & MK_LBUTTON) || !IsValid(state, state.pressed)) {
    state.pressed = -1;
    return;
  }
  // The press stays a click while both distances are within the system's limits. With a limit of
  // 4, moving 4 pixels does nothing and 5 starts the drag.
  if (std::abs(point.x - state.pressedAt.x) <= GetSystemMetrics(SM_CXDRAG) &&
      std::abs(point.y - state.pressedAt.y) <= GetSystemMetrics(SM_CYDRAG))
    return;
  const int index = state.pressed;
  // Cleared before the parent hears of it, so one press announces one drag, even if the handler
  // processes further mouse moves.
  state.pressed = -1;
  NMLISTVIEW notice{};
  notice.iItem = index;
  // Where the button went down, not where the pointer is now.
  notice.ptAction = state.pressedAt;
  notice.lParam = ItemAt(state, index).data;
  SendNotify(hwnd, &notice.hdr, LVN_BEGINDRAG);
}

// The item's icon and label on the window's background, in an image list of
// one image whose background colour is transparent; `origin` receives where
// the image's corner lies in client coordinates.
HIMAGELIST CreateDragImage(HWND hwnd, ListViewState& state, int index, POINT* origin) {
  if (!IsValid(state, index)) return nullptr;
  const ItemParts parts = PartsOf(hwnd, state, index);
  RECT area;
  UnionRect(&area, &parts.icon, &parts.label);
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // Made from the screen DC because a fresh memory DC holds a monochrome bitmap, and a bitmap
  // compatible with that would have no colours.
  HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ oldBitmap = SelectObject(memory, picture);
  // The picture is cleared to the same colour that is later masked out, so only the icon and the
  // text remain visible.
  const COLORREF background = GetSysColor(COLOR_WINDOW);
  RECT all{0, 0, width, height};
  HBRUSH fill = CreateSolidBrush(background);
  FillRect(memory, &all, fill);
  DeleteObject(fill);
  const bool large = ViewOf(hwnd) == LVS_ICON;
  HIMAGELIST images = large ? state.normalImages : state.smallImages;
  const int image = ImageOf(hwnd, state, index);
  if (images && image >= 0) {
    const SIZE size = ImageSize(images);
    ImageList_Draw(images, image, memory, parts.icon.left - area.left + (parts.icon.right - parts.icon.left - size.cx) / 2,
                   parts.icon.top - area.top + (parts.icon.bottom - parts.icon.top - size.cy) / 2, ILD_NORMAL);
  }
  HGDIOBJ oldFont = SelectObject(memory, ControlFont(state.font));
  SetBkMode(memory, TRANSPARENT);
  SetTextColor(memory, GetSysColor(COLOR_WINDOWTEXT));
  RECT label = parts.label;
  OffsetRect(&label, -area.left, -area.top);
  DrawLabel(memory, TextOf(hwnd, state, index, 0), label, large ? LVCFMT_CENTER : LVCFMT_LEFT, large);
  SelectObject(memory, oldFont);
  // The bitmap must leave the DC before the image list can read it.
  SelectObject(memory, oldBitmap);
  DeleteDC(memory);
  HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 0);
  // The list takes a copy, so the bitmap is deleted below in either case. On success the image
  // list belongs to the caller.
  if (list && ImageList_AddMasked(list, picture, background) < 0) {
    ImageList_Destroy(list);
    list = nullptr;
  }
  DeleteObject(picture);
  if (list && origin) *origin = {area.left, area.top};
  return list;
}

void KeyDown(HWND hwnd, ListViewState& state, WPARAM key) {
  NMLVKEYDOWN notice{};
  notice.wVKey = static_cast<WORD>(key);
  SendNotify(hwnd, &notice.hdr, LVN_KEYDOWN);
  // Read after the notification, since the parent may have changed the list in response to the
  // key.
  const int count = static_cast<int>(state.items.size());
  if (count == 0) return;
  // -1 when no item has the focus; an arrow key then goes to item 0.
  int focus = NextItem(hwnd, state, -1, LVNI_FOCUSED);
  int next = focus;
  const int page = IsReport(hwnd) ? CountPerPage(hwnd, state) : IconRows(hwnd, state);
  switch (key) {
    // NextItem gives -1 at the edge of the list, and the focus then stays where it is.
    case VK_UP: next = focus < 0 ? 0 : std::max(0, NextItem(hwnd, state, focus, LVNI_ABOVE) < 0 ? focus : NextItem(hwnd, state, focus, LVNI_ABOVE)); break;
    case VK_DOWN: next = focus < 0 ? 0 : (NextItem(hwnd, state, focus, LVNI_BELOW) < 0 ? focus : NextItem(hwnd, state, focus, LVNI_BELOW)); break;
    case VK_LEFT: next = focus < 0 ? 0 : (NextItem(hwnd, state, focus, LVNI_TOLEFT) < 0 ? focus : NextItem(hwnd, state, focus, LVNI_TOLEFT)); break;
    case VK_RIGHT: next = focus < 0 ? 0 : (NextItem(hwnd, state, focus, LVNI_TORIGHT) < 0 ? focus : NextItem(hwnd, state, focus, LVNI_TORIGHT)); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    case VK_PRIOR: next = std::max(0, focus - page); break;
    case VK_NEXT: next = std::min(count - 1, focus + page); break;
    case VK_F2:
      if ((StyleOf(hwnd) & LVS_EDITLABELS) && focus >= 0) EditLabel(hwnd, state, focus);
      return;
    case VK_SPACE:
      if (focus >= 0 && (state.extendedStyle & LVS_EX_CHECKBOXES)) {
        const UINT image = (ItemAt(state, focus).state & LVIS_STATEIMAGEMASK) >> 12;
        ChangeState(hwnd, state, focus, INDEXTOSTATEIMAGEMASK(image == 2 ? 1u : 2u), LVIS_STATEIMAGEMASK);
      }
      return;
    case VK_RETURN: {
      NMITEMACTIVATE activate{};
      activate.iItem = focus;
      SendNotify(hwnd, &activate.hdr, NM_RETURN);
      return;
    }
    default: return;
  }
  // At the edge nothing moves, so a multiple selection survives the key press.
  if (next == focus && focus >= 0) return;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0 && !(StyleOf(hwnd) & LVS_SINGLESEL);
  // Extends from the mark, which stays put: with the mark on 3, moving to 6 selects 3 to 6.
  // Without Shift the mark moves along.
  if (shift && state.selectionMark >= 0) {
    SelectRange(hwnd, state, state.selectionMark, next);
    SetState(hwnd, state, next, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    SelectOnly(hwnd, state, next);
    state.selectionMark = next;
  }
  EnsureVisible(hwnd, state, next);
}

void Scroll(HWND hwnd, ListViewState& state, int bar, WPARAM wParam) {
  const DWORD view = ViewOf(hwnd);
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, bar, &info);
  // The unit follows what UpdateScrollBars stored: rows for a report, columns for a list view,
  // pixels elsewhere. A line is one row or column, one row height for icons going down, or 16
  // pixels sideways.
  const int line = bar == SB_VERT ? (view == LVS_REPORT ? 1 : RowHeight(hwnd, state)) : (view == LVS_LIST ? 1 : 16);
  const int page = std::max(1, static_cast<int>(info.nPage));
  int position = info.nPos;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: position -= line; break;
    case SB_LINEDOWN: position += line; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBTRACK:
    // Taken from the scroll info because the position in wParam has only 16 bits, too few for long
    // lists.
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = info.nMax; break;
    default: return;
  }
  // With nMax 49 and a page of 11 the last position is 39, which also brings SB_BOTTOM back into
  // range.
  position = std::clamp(position, 0, std::max(0, info.nMax - page + 1));
  if (view == LVS_REPORT && bar == SB_VERT) {
    // Moves the existing pixels, while the other cases change an offset and repaint the whole
    // view.
    ScrollToRow(hwnd, state, position);
    return;
  }
  if (view == LVS_REPORT) {
    state.scrollX = position;
  } else if (view == LVS_LIST) {
    state.top = position;
  } else {
    state.scrollY = position;
  }
  Relayout(hwnd, state);
}

bool ScrollBy(HWND hwnd, ListViewState& state, int dx, int dy) {
  const DWORD view = ViewOf(hwnd);
  if (view == LVS_REPORT) {
    state.scrollX = std::clamp(state.scrollX + dx, 0, std::max(0, TotalWidth(state) - static_cast<int>(ClientRect(hwnd).right)));
    // A report scrolls by whole rows and drops the rest: 40 pixels at a row height of 17 are 2
    // rows, and 10 pixels are none.
    const int rows = dy / RowHeight(hwnd, state);
    if (dx != 0) Relayout(hwnd, state);
    if (rows != 0) ScrollToRow(hwnd, state, state.top + rows);
    return true;
  }
  if (view == LVS_LIST) {
    state.top = std::max(0, state.top + dx / ListColumnWidth(hwnd, state));
  } else {
    state.scrollY = std::max(0, state.scrollY + dy);
  }
  Relayout(hwnd, state);
  return true;
}

HIMAGELIST* ImageListSlot(ListViewState& state, WPARAM which) {
  switch (which) {
    case LVSIL_NORMAL: return &state.normalImages;
    case LVSIL_SMALL: return &state.smallImages;
    case LVSIL_STATE: return &state.stateImages;
    default: return nullptr;
  }
}

LRESULT OnNotify(HWND hwnd, ListViewState& state, const NMHDR* header) {
  // Only the list view's own header is listened to; the cast below depends on that, as its
  // notifications have the NMHEADERA layout.
  if (!header || header->hwndFrom != state.header) return 0;
  const auto* notice = reinterpret_cast<const NMHEADERA*>(header);
  if (header->code == HDN_ITEMCHANGEDA && notice->pitem && (notice->pitem->mask & HDI_WIDTH) &&
      notice->iItem >= 0 && notice->iItem < static_cast<int>(state.columns.size())) {
    // Takes over a width the header already has, so nothing is sent back to it.
    state.columns[static_cast<size_t>(notice->iItem)].width = notice->pitem->cxy;
    UpdateScrollBars(hwnd, state);
    InvalidateRect(hwnd, nullptr, TRUE);
  } else if (header->code == HDN_ITEMCLICKA) {
    NMLISTVIEW click{};
    // A column click concerns no item; the column's index goes in iSubItem.
    click.iItem = -1;
    click.iSubItem = notice->iItem;
    SendNotify(hwnd, &click.hdr, LVN_COLUMNCLICK);
  } else if (header->code == HDN_DIVIDERDBLCLICKA) {
    SetColumnWidth(hwnd, state, notice->iItem, LVSCW_AUTOSIZE);
  }
  return 0;
}

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<ListViewState> control = ControlOf<ListViewState>(hwnd);
  // Without a state there is nothing to work on, so the message gets the default handling.
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  ListViewState& state = *control.state;
  LRESULT result = 0;
  if (message == WM_SETFONT) {
    // Dropped before the font changes, so that the Relayout below measures with the new one.
    state.rowHeight = 0;
    if (state.header) SendMessageA(state.header, WM_SETFONT, wParam, lParam);
  }
  if (HandleFontMessage(hwnd, state, message, wParam, lParam, &result)) {
    if (message == WM_SETFONT) Relayout(hwnd, state);
    return result;
  }
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  LRESULT painted = 0;
  const auto paint = [&](HDC hdc, const RECT& dirty) { Paint(hwnd, state, hdc, dirty); };
  // Brings the bars up to date before the paint, because inserts and deletes left them undrawn.
  // The message posted for the same purpose then finds nothing to do.
  if (message == WM_PAINT && state.barsStale) UpdateScrollBars(hwnd, state);
  if (HandlePaintMessages(hwnd, message, wParam, paint, &painted)) return painted;
  switch (message) {
    case WM_CREATE: {
      const DWORD headerStyle = WS_CHILD | HDS_HORZ | ((StyleOf(hwnd) & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
      // Made without WS_VISIBLE and without a size; LayoutHeader places it and shows it in report
      // view.
      state.header = CreateWindowExA(0, WC_HEADERA, "", headerStyle, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
      Relayout(hwnd, state);
      return 0;
    }
    case WM_DESTROY:
      state.editor.End(false);
      // The items go while the window still exists, so the parent gets its LVN_DELETEITEM and can
      // release the data.
      DeleteAll(hwnd, state);
      // Without LVS_SHAREIMAGELISTS the control owns its image lists and has to destroy them.
      if (!(StyleOf(hwnd) & LVS_SHAREIMAGELISTS)) {
        for (HIMAGELIST* slot : {&state.normalImages, &state.smallImages, &state.stateImages}) {
          if (*slot) ImageList_Destroy(*slot);
          *slot = nullptr;
        }
      }
      break;
    case WM_SIZE: Relayout(hwnd, state); return 0;
    case kRedrawStaleBars:
      // A paint or a full update may have come first, and then the bars are already right.
      if (state.barsStale) UpdateScrollBars(hwnd, state);
      return 0;
    case WM_STYLECHANGED: state.rowHeight = 0; Relayout(hwnd, state); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      NMHDR notice{};
      SendNotify(hwnd, &notice, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      // The colours of selected items and the focus rectangle depend on the focus.
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: Click(hwnd, state, point, static_cast<UINT>(wParam), false, false); return 0;
    case WM_MOUSEMOVE: DragDetect(hwnd, state, point, wParam); break;
    case WM_LBUTTONUP: state.pressed = -1; break;
    case LVM_CREATEDRAGIMAGE:
      return reinterpret_cast<LRESULT>(CreateDragImage(hwnd, state, static_cast<int>(wParam), reinterpret_cast<POINT*>(lParam)));
    case WM_LBUTTONDBLCLK: Click(hwnd, state, point, static_cast<UINT>(wParam), false, true); return 0;
    case WM_RBUTTONDOWN: Click(hwnd, state, point, static_cast<UINT>(wParam), true, false); return 0;
    case WM_RBUTTONUP: {
      POINT screen = point;
      ClientToScreen(hwnd, &screen);
      // Sent to the window itself; DefWindowProc passes it up to the parent, which can show its
      // menu.
      SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(screen.x, screen.y));
      return 0;
    }
    case WM_KEYDOWN: KeyDown(hwnd, state, wParam); return 0;
    case WM_VSCROLL: Scroll(hwnd, state, SB_VERT, wParam); return 0;
    case WM_HSCROLL: Scroll(hwnd, state, SB_HORZ, wParam); return 0;
    case WM_NOTIFY: return OnNotify(hwnd, state, reinterpret_cast<const NMHDR*>(lParam));

    case LVM_GETBKCOLOR: return static_cast<LRESULT>(Resolve(state.background, COLOR_WINDOW));
    case LVM_SETBKCOLOR: state.background = static_cast<COLORREF>(lParam); InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTCOLOR: return static_cast<LRESULT>(Resolve(state.textColor, COLOR_WINDOWTEXT));
    case LVM_SETTEXTCOLOR: state.textColor = static_cast<COLORREF>(lParam); InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTBKCOLOR: return static_cast<LRESULT>(Resolve(state.textBackground, COLOR_WINDOW));
    case LVM_SETTEXTBKCOLOR: state.textBackground = static_cast<COLORREF>(lParam); InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
    case LVM_GETIMAGELIST: {
      HIMAGELIST* slot = ImageListSlot(state, wParam);
      return slot ? reinterpret_cast<LRESULT>(*slot) : 0;
    }
    case LVM_SETIMAGELIST: {
      HIMAGELIST* slot = ImageListSlot(state, wParam);
      if (!slot) return 0;
      HIMAGELIST old = *slot;
      *slot = reinterpret_cast<HIMAGELIST>(lParam);
      // The height of small and state images enters the row height.
      state.rowHeight = 0;
      Relayout(hwnd, state);
      // The old list is handed back and not destroyed, so the caller now has to take care of it.
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(state.items.size());
    case LVM_GETITEMA: return GetItem(hwnd, state, reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMA: {
      auto* in = reinterpret_cast<LVITEMA*>(lParam);
      if (!in || !IsValid(state, in->iItem) || in->iSubItem < 0) return FALSE;
      CopyIn(hwnd, state, in->iItem, *in);
      // Goes through SetState so that the parent can refuse the change and single selection is
      // kept.
      if ((in->mask & LVIF_STATE) && in->iSubItem == 0) SetState(hwnd, state, in->iItem, in->state, in->stateMask);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case LVM_INSERTITEMA: return InsertItem(hwnd, state, reinterpret_cast<LVITEMA*>(lParam));
    case LVM_DELETEITEM: return DeleteItem(hwnd, state, static_cast<int>(wParam));
    case LVM_DELETEALLITEMS: return DeleteAll(hwnd, state);
    case LVM_GETCALLBACKMASK: return static_cast<LRESULT>(state.callbackMask);
    case LVM_SETCALLBACKMASK: state.callbackMask = static_cast<UINT>(wParam) & kKnownStates; return TRUE;
    case LVM_GETNEXTITEM: return NextItem(hwnd, state, static_cast<int>(wParam), static_cast<UINT>(LOWORD(lParam)));
    case LVM_FINDITEMA: return Find(hwnd, state, static_cast<int>(wParam), reinterpret_cast<LVFINDINFOA*>(lParam));
    case LVM_GETITEMRECT: return ItemRect(hwnd, state, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case LVM_GETSUBITEMRECT: return SubItemRect(hwnd, state, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case LVM_SETITEMPOSITION: {
      const int index = static_cast<int>(wParam);
      // Only the icon views have free positions; a report or list derives them from the index.
      if (!IsValid(state, index) || IsReport(hwnd) || ViewOf(hwnd) == LVS_LIST) return FALSE;
      ItemAt(state, index).placed = true;
      // The caller gives client coordinates. A y of 50 in a view scrolled by 30 is stored as 80,
      // and PartsOf takes the 30 off again.
      ItemAt(state, index).position = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) + state.scrollY};
      Relayout(hwnd, state);
      return TRUE;
    }
    case LVM_GETITEMPOSITION: {
      auto* out = reinterpret_cast<POINT*>(lParam);
      if (!out || !IsValid(state, static_cast<int>(wParam))) return FALSE;
      const RECT bounds = PartsOf(hwnd, state, static_cast<int>(wParam)).bounds;
      *out = {bounds.left, bounds.top};
      return TRUE;
    }
    case LVM_ARRANGE:
      for (ListItem& item : state.items) item.placed = false;
      Relayout(hwnd, state);
      return TRUE;
    case LVM_GETSTRINGWIDTHA: return lParam ? MeasureText(hwnd, state, reinterpret_cast<const char*>(lParam)) : 0;
    case LVM_SETICONSPACING: {
      const SIZE cell = DefaultIconCell(state);
      const LRESULT before = MAKELONG(state.iconSpacing.cx > 0 ? state.iconSpacing.cx : cell.cx,
                                      state.iconSpacing.cy > 0 ? state.iconSpacing.cy : cell.cy);
      // Read as signed, so -1 arrives as a negative number; zero or less brings back the default
      // spacing.
      const int cx = static_cast<short>(LOWORD(lParam)), cy = static_cast<short>(HIWORD(lParam));
      state.iconSpacing = {cx > 0 ? cx : 0, cy > 0 ? cy : 0};
      InvalidateRect(hwnd, nullptr, TRUE);
      return before;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      *info = HitTest(hwnd, state, info->pt, message == LVM_SUBITEMHITTEST);
      return info->iItem;
    }
    case LVM_ENSUREVISIBLE: EnsureVisible(hwnd, state, static_cast<int>(wParam)); return IsValid(state, static_cast<int>(wParam));
    case LVM_SCROLL: return ScrollBy(hwnd, state, static_cast<int>(wParam), static_cast<int>(lParam));
    case LVM_REDRAWITEMS:
    case LVM_UPDATE: InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
    case LVM_EDITLABELA: return reinterpret_cast<LRESULT>(EditLabel(hwnd, state, static_cast<int>(wParam)));
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(state.editor.Edit());
    case LVM_GETCOLUMNA: return GetColumn(state, static_cast<int>(wParam), reinterpret_cast<LVCOLUMNA*>(lParam));
    case LVM_SETCOLUMNA: {
      const int index = static_cast<int>(wParam);
      auto* in = reinterpret_cast<LVCOLUMNA*>(lParam);
      if (!in || index < 0 || index >= static_cast<int>(state.columns.size())) return FALSE;
      CopyColumnIn(state.columns[static_cast<size_t>(index)], *in);
      SyncHeaderItem(state, index, false);
      Relayout(hwnd, state);
      return TRUE;
    }
    case LVM_INSERTCOLUMNA: return InsertColumn(hwnd, state, static_cast<int>(wParam), reinterpret_cast<LVCOLUMNA*>(lParam));
    case LVM_DELETECOLUMN: {
      const int index = static_cast<int>(wParam);
      if (index < 0 || index >= static_cast<int>(state.columns.size())) return FALSE;
      state.columns.erase(state.columns.begin() + index);
      if (state.header) SendMessageA(state.header, HDM_DELETEITEM, wParam, 0);
      Relayout(hwnd, state);
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: {
      // A negative index becomes a huge unsigned one and fails the range test below.
      const auto index = static_cast<size_t>(wParam);
      if (!IsReport(hwnd)) return ListColumnWidth(hwnd, state);
      return index < state.columns.size() ? state.columns[index].width : 0;
    }
    // Only the low word counts, read as signed, so that the negative automatic widths keep their
    // meaning.
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(hwnd, state, static_cast<int>(wParam), static_cast<int>(static_cast<short>(LOWORD(lParam))));
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(state.header);
    case LVM_GETVIEWRECT: {
      auto* out = reinterpret_cast<RECT*>(lParam);
      if (!out || IsReport(hwnd)) return FALSE;
      *out = {0, 0, 0, 0};
      for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
        RECT bounds = PartsOf(hwnd, state, i).bounds;
        UnionRect(out, out, &bounds);
      }
      return TRUE;
    }
    case LVM_GETTOPINDEX: return IsReport(hwnd) ? state.top : ViewOf(hwnd) == LVS_LIST ? state.top * IconRows(hwnd, state) : 0;
    case LVM_GETCOUNTPERPAGE:
      if (IsReport(hwnd)) return CountPerPage(hwnd, state);
      if (ViewOf(hwnd) == LVS_LIST) return IconRows(hwnd, state) * std::max(1, static_cast<int>(ClientRect(hwnd).right) / ListColumnWidth(hwnd, state));
      return static_cast<LRESULT>(state.items.size());
    case LVM_GETORIGIN: {
      auto* out = reinterpret_cast<POINT*>(lParam);
      if (!out || IsReport(hwnd) || ViewOf(hwnd) == LVS_LIST) return FALSE;
      *out = {0, state.scrollY};
      return TRUE;
    }
    case LVM_SETITEMSTATE: {
      auto* in = reinterpret_cast<LVITEMA*>(lParam);
      if (!in) return FALSE;
      return SetState(hwnd, state, static_cast<int>(wParam), in->state, in->stateMask);
    }
    case LVM_GETITEMSTATE:
      return IsValid(state, static_cast<int>(wParam)) ? StateOf(hwnd, state, static_cast<int>(wParam), static_cast<UINT>(lParam)) : 0;
    case LVM_GETITEMTEXTA: {
      auto* out = reinterpret_cast<LVITEMA*>(lParam);
      if (!out || !IsValid(state, static_cast<int>(wParam)) || !out->pszText || out->cchTextMax <= 0) return 0;
      return CopyText(TextOf(hwnd, state, static_cast<int>(wParam), out->iSubItem), static_cast<WPARAM>(out->cchTextMax),
                      reinterpret_cast<LPARAM>(out->pszText));
    }
    case LVM_SETITEMTEXTA: {
      auto* in = reinterpret_cast<LVITEMA*>(lParam);
      if (!in || !IsValid(state, static_cast<int>(wParam)) || in->iSubItem < 0) return FALSE;
      // The sender of this message fills in only the sub-item and the text. A copy with the mask
      // set to text alone keeps the other fields from being read.
      LVITEMA text = *in;
      text.mask = LVIF_TEXT;
      CopyIn(hwnd, state, static_cast<int>(wParam), text);
      InvalidateItemRows(hwnd, state, static_cast<int>(wParam), false);
      return TRUE;
    }
    case LVM_SETITEMCOUNT: {
      // A virtual list's items are made, every text and image asked of the
      // parent; other lists grow as items come.
      const auto count = static_cast<size_t>(wParam);
      if (StyleOf(hwnd) & LVS_OWNERDATA) {
        ListItem item;
        item.texts[0].callback = true;
        item.image = I_IMAGECALLBACK;
        state.items.resize(count, item);
        // TextOf gives an empty text for sub-items an item has no entry for, so each item gets one
        // callback entry per column, and at least one for the label.
        for (ListItem& each : state.items) each.texts.resize(std::max<size_t>(state.columns.size(), 1), SubText{{}, true});
        Relayout(hwnd, state);
      }
      return TRUE;
    }
    case LVM_SORTITEMS: return Sort(hwnd, state, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam), false);
    case LVM_SORTITEMSEX: return Sort(hwnd, state, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam), true);
    case LVM_GETSELECTEDCOUNT: {
      int count = 0;
      // Asks through StateOf, so a selection that the parent keeps is counted too.
      for (int i = 0; i < static_cast<int>(state.items.size()); ++i) count += StateOf(hwnd, state, i, LVIS_SELECTED) ? 1 : 0;
      return count;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = state.extendedStyle;
      // A mask of 0 replaces all extended styles. Otherwise only the masked bits change: setting
      // full-row selection with its own mask leaves grid lines as they were.
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      state.extendedStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
      // Items without a state image get number 1, the unchecked box, once the checkboxes are
      // switched on. Numbers already set are kept.
      if ((state.extendedStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES)) {
        for (ListItem& item : state.items) {
          if (!(item.state & LVIS_STATEIMAGEMASK)) item.state |= INDEXTOSTATEIMAGEMASK(1u);
        }
      }
      state.rowHeight = 0;
      Relayout(hwnd, state);
      return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(state.extendedStyle);
    case LVM_SETCOLUMNORDERARRAY: {
      if (!state.header) return FALSE;
      // The order lives in the header alone; ColumnOrder reads it from there for each layout and
      // paint.
      const LRESULT done = SendMessageA(state.header, HDM_SETORDERARRAY, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return done;
    }
    case LVM_GETCOLUMNORDERARRAY:
      return state.header ? SendMessageA(state.header, HDM_GETORDERARRAY, wParam, lParam) : FALSE;
    case LVM_GETSELECTIONMARK: return state.selectionMark;
    case LVM_SETSELECTIONMARK: {
      const int old = state.selectionMark;
      state.selectionMark = static_cast<int>(lParam);
      return old;
    }
    case LVM_GETVIEW: return static_cast<LRESULT>(ViewOf(hwnd));
    case LVM_SETVIEW: {
      if (wParam > LV_VIEW_LIST) return -1;
      // The LV_VIEW_ numbers from icon to list equal the LVS_ type bits, so the value goes
      // straight into the style. Higher ones have no such bits and were refused above.
      SetWindowLongPtrA(hwnd, GWL_STYLE, static_cast<LONG_PTR>((StyleOf(hwnd) & ~LVS_TYPEMASK) | static_cast<DWORD>(wParam)));
      // `top` counts rows in one view and columns in another, so an old offset would mean
      // something else in the new view.
      state.top = 0;
      state.scrollX = 0;
      state.scrollY = 0;
      state.rowHeight = 0;
      Relayout(hwnd, state);
      return 1;
    }
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterListViewClass() {
  // Without CS_DBLCLKS no double-click messages would arrive, and the view would never send
  // NM_DBLCLK or LVN_ITEMACTIVATE.
  RegisterControlClass(WC_LISTVIEWA, ListViewProc, CS_DBLCLKS);
}

}  // namespace korvane::user
