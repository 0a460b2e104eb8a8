// The list box control: a list of texts with data, one of them selected (or
// several, with LBS_MULTIPLESEL or LBS_EXTENDEDSEL), scrolled with its
// vertical bar; owner-drawn items measured, drawn, ordered and deleted by
// the owner; also the drop-down list of combo boxes.
#include "platform/user/controls/list_box_control.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/rect.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system_metrics.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

struct Item {
  std::string text;
  LPARAM data = 0;
  int height = 0;         // LBS_OWNERDRAWVARIABLE: as measured
  bool selected = false;  // a list of several selections
};

// The items in list order. Each lives on its own, so that an insertion in a
// long list moves pointers, not texts.
class ItemList {
 public:
  size_t size() const { return m_items.size(); }
  Item& operator[](size_t index) { return *m_items[index]; }
  const Item& operator[](size_t index) const { return *m_items[index]; }
  void insert(size_t index, Item item) {
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), std::make_unique<Item>(std::move(item)));
  }
  void erase(size_t index) { m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index)); }
  void clear() { m_items.clear(); }

 private:
  std::vector<std::unique_ptr<Item>> m_items;
};

class ListBoxState : public ControlState {
 public:
  ItemList items;
  int selected = LB_ERR;
  int caret = 0;   // the item with the focus rectangle (several selections)
  int anchor = 0;  // where a shift-extended selection starts
  int top = 0;
  int fixedHeight = 0;  // LB_SETITEMHEIGHT or the owner's measure; 0: from the font
  DWORD style = 0;
  bool focused = false;
  bool tracking = false;
  bool scrollBar = false;  // made with WS_VSCROLL: the bar shows when the items do not fit
  bool horizontalBar = false;  // made with WS_HSCROLL: the bar shows when the extent is wider than the list
  int extent = 0;              // LB_SETHORIZONTALEXTENT: the width the texts can be scrolled over
  int left = 0;                // the horizontal scroll position, in pixels
  HWND combo = nullptr;    // the combo box whose drop-down list this is
  bool redraw = true;      // WM_SETREDRAW: while off, the bar and the picture wait
  mutable int lineHeight = 0;  // the font's line height, asked once per font
};

int Count(const ListBoxState& state) { return static_cast<int>(state.items.size()); }

bool OwnerDrawn(const ListBoxState& state) { return (state.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool Variable(const ListBoxState& state) { return (state.style & LBS_OWNERDRAWVARIABLE) != 0; }
// Owner-drawn items without LBS_HASSTRINGS are only their data.
bool HasStrings(const ListBoxState& state) { return !OwnerDrawn(state) || (state.style & LBS_HASSTRINGS); }
bool SeveralSelections(const ListBoxState& state) { return (state.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

int ItemHeight(const ListBoxState& state, int index = 0) {
  if (Variable(state) && index >= 0 && index < Count(state) && state.items[static_cast<size_t>(index)].height > 0)
    return state.items[static_cast<size_t>(index)].height;
  if (state.fixedHeight > 0) return state.fixedHeight;
  if (state.lineHeight <= 0) state.lineHeight = LineHeight(state.font);
  return state.lineHeight + 2;
}

// The y of an item's top in client coordinates.
int ItemTop(const ListBoxState& state, int index) {
  int y = 0;
  if (index >= state.top) {
    for (int i = state.top; i < index; ++i) y += ItemHeight(state, i);
  } else {
    for (int i = index; i < state.top; ++i) y -= ItemHeight(state, i);
  }
  return y;
}

int VisibleCount(HWND hwnd, const ListBoxState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  // Items of one height: no walk over the items (each asks the font).
  if (!Variable(state)) return std::max(1, static_cast<int>(client.bottom) / ItemHeight(state));
  int count = 0;
  for (int i = state.top, y = 0; i < Count(state); ++i) {
    y += ItemHeight(state, i);
    if (y > client.bottom) break;
    ++count;
  }
  return std::max(1, count);
}

// Where owner-draw messages go and what they name: a combo box's list
// speaks for the combo box.
struct OwnerTarget {
  HWND owner;
  UINT type;
  UINT id;
  HWND item;
};

OwnerTarget TargetOf(HWND hwnd, const ListBoxState& state) {
  if (state.combo) return {GetParent(state.combo), ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(state.combo)), state.combo};
  return {GetParent(hwnd), ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), hwnd};
}

int Measure(HWND hwnd, const ListBoxState& state, int index, LPARAM data) {
  OwnerTarget target = TargetOf(hwnd, state);
  MEASUREITEMSTRUCT measure{target.type, target.id, static_cast<UINT>(index), 0,
                            static_cast<UINT>(LineHeight(state.font) + 2), static_cast<ULONG_PTR>(data)};
  SendMessageA(target.owner, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
  return std::max(1, static_cast<int>(measure.itemHeight));
}

void TellDeleted(HWND hwnd, const ListBoxState& state, int index) {
  const Item& item = state.items[static_cast<size_t>(index)];
  if (!OwnerDrawn(state) && item.data == 0) return;
  OwnerTarget target = TargetOf(hwnd, state);
  DELETEITEMSTRUCT deleted{target.type, target.id, static_cast<UINT>(index), target.item,
                           static_cast<ULONG_PTR>(item.data)};
  SendMessageA(target.owner, WM_DELETEITEM, target.id, reinterpret_cast<LPARAM>(&deleted));
}

// The owner's order of two items of a sorted list without strings.
int CompareByOwner(HWND hwnd, const ListBoxState& state, const Item& a, int indexA, const Item& b, int indexB) {
  OwnerTarget target = TargetOf(hwnd, state);
  COMPAREITEMSTRUCT compare{target.type, target.id, target.item, static_cast<UINT>(indexA),
                            static_cast<ULONG_PTR>(a.data), static_cast<UINT>(indexB), static_cast<ULONG_PTR>(b.data), 0};
  return static_cast<int>(SendMessageA(target.owner, WM_COMPAREITEM, target.id, reinterpret_cast<LPARAM>(&compare)));
}

bool IsSelected(const ListBoxState& state, int index) {
  if (index < 0 || index >= Count(state)) return false;
  return SeveralSelections(state) ? state.items[static_cast<size_t>(index)].selected : index == state.selected;
}

void UpdateScrollBar(HWND hwnd, ListBoxState& state) {
  if (!state.scrollBar) return;
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, Count(state) - 1),
                  static_cast<UINT>(VisibleCount(hwnd, state)), state.top, 0};
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

int ClientWidth(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return static_cast<int>(client.right);
}

// The texts scroll sideways only over the extent the owner set, and only in a
// list made with WS_HSCROLL.
void UpdateHorizontalBar(HWND hwnd, ListBoxState& state) {
  if (!state.horizontalBar) return;
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, state.extent - 1),
                  static_cast<UINT>(std::max(1, ClientWidth(hwnd))), state.left, 0};
  SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
}

void SetLeft(HWND hwnd, ListBoxState& state, int left) {
  int highest = state.horizontalBar ? std::max(0, state.extent - ClientWidth(hwnd)) : 0;
  left = std::clamp(left, 0, highest);
  if (left == state.left) return;
  state.left = left;
  UpdateHorizontalBar(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void SetTop(HWND hwnd, ListBoxState& state, int top) {
  int highest = std::max(0, Count(state) - VisibleCount(hwnd, state));
  top = std::clamp(top, 0, highest);
  if (top == state.top) return;
  state.top = top;
  UpdateScrollBar(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void MakeVisible(HWND hwnd, ListBoxState& state, int index) {
  if (index < 0) return;
  int visible = VisibleCount(hwnd, state);
  if (index < state.top) SetTop(hwnd, state, index);
  if (index >= state.top + visible) SetTop(hwnd, state, index - visible + 1);
}

void Changed(HWND hwnd, ListBoxState& state) {
  if (!state.redraw) return;
  UpdateScrollBar(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void Notify(HWND hwnd, const ListBoxState& state, WORD code) {
  if (state.combo || (StyleOf(hwnd) & LBS_NOTIFY)) NotifyParent(hwnd, code, state.combo);
}

// Selects the item a user chose, with LBN_SELCHANGE when it changed. In a
// list of several selections `toggle` (control, or any click of
// LBS_MULTIPLESEL) flips the item and `extend` (shift) selects from the
// anchor to it.
void Choose(HWND hwnd, ListBoxState& state, int index, bool toggle = false, bool extend = false) {
  index = std::clamp(index, 0, Count(state) - 1);
  if (Count(state) == 0) return;
  MakeVisible(hwnd, state, index);
  if (SeveralSelections(state)) {
    bool multiple = (state.style & LBS_MULTIPLESEL) != 0;
    state.caret = index;
    if (multiple || (toggle && !extend)) {
      if (multiple && !toggle) {
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
      }
      state.items[static_cast<size_t>(index)].selected = !state.items[static_cast<size_t>(index)].selected;
      state.anchor = index;
    } else {
      if (!extend) state.anchor = index;
      int low = std::min(state.anchor, index), high = std::max(state.anchor, index);
      for (int i = 0; i < Count(state); ++i) {
        bool inRange = i >= low && i <= high;
        if (inRange || !toggle) state.items[static_cast<size_t>(i)].selected = inRange;
      }
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, state, LBN_SELCHANGE);
    return;
  }
  if (index == state.selected) return;
  state.selected = index;
  InvalidateRect(hwnd, nullptr, TRUE);
  if (!state.combo) Notify(hwnd, state, LBN_SELCHANGE);
}

int ItemAt(const ListBoxState& state, int y) {
  if (y < 0) return LB_ERR;
  for (int i = state.top, top = 0; i < Count(state); ++i) {
    top += ItemHeight(state, i);
    if (y < top) return i;
  }
  return LB_ERR;
}

// `value` is the text, or for owner-drawn items without strings the data.
int Insert(HWND hwnd, ListBoxState& state, int index, LPARAM value, bool sorted) {
  Item item;
  if (HasStrings(state)) {
    const auto* text = reinterpret_cast<const char*>(value);
    item.text = text ? text : "";
  } else {
    item.data = value;
  }
  if (sorted && HasStrings(state)) {
    // After the last item that does not sort after the new one.
    int low = 0;
    int high = Count(state);
    while (low < high) {
      const int middle = low + (high - low) / 2;
      if (CompareNoCase(item.text, state.items[static_cast<size_t>(middle)].text) < 0)
        high = middle;
      else
        low = middle + 1;
    }
    index = low;
  } else if (sorted) {
    // The owner orders items without strings (WM_COMPAREITEM).
    int place = 0;
    while (place < Count(state)) {
      const Item& other = state.items[static_cast<size_t>(place)];
      if (CompareByOwner(hwnd, state, item, -1, other, place) < 0) break;
      ++place;
    }
    index = place;
  } else if (index < 0 || index > Count(state)) {
    if (index != -1) return LB_ERR;
    index = Count(state);
  }
  if (Variable(state)) item.height = Measure(hwnd, state, index, item.data);
  state.items.insert(static_cast<size_t>(index), std::move(item));
  if (state.selected >= index) ++state.selected;
  Changed(hwnd, state);
  return index;
}

void Remove(HWND hwnd, ListBoxState& state, int index) {
  TellDeleted(hwnd, state, index);
  state.items.erase(static_cast<size_t>(index));
  if (state.selected == index) state.selected = LB_ERR;
  if (state.selected > index) --state.selected;
  if (state.caret >= Count(state)) state.caret = std::max(0, Count(state) - 1);
}

int Find(const ListBoxState& state, int after, const char* text, bool exact) {
  if (!HasStrings(state)) {
    // Items without strings are found by their data.
    for (int i = std::max(0, after + 1); i < Count(state); ++i)
      if (state.items[static_cast<size_t>(i)].data == reinterpret_cast<LPARAM>(text)) return i;
    return LB_ERR;
  }
  if (!text) return LB_ERR;
  std::string wanted = text;
  int count = Count(state);
  int start = (after < 0 || after >= count) ? 0 : after + 1;
  for (int n = 0; n < count; ++n) {
    int i = (start + n) % count;
    const std::string& candidate = state.items[static_cast<size_t>(i)].text;
    if (exact ? CompareNoCase(candidate, wanted) == 0 : StartsWithNoCase(candidate, wanted)) return i;
  }
  return LB_ERR;
}

void Paint(HWND hwnd, HDC hdc, const ListBoxState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  HGDIOBJ oldFont = SelectObject(hdc, ControlFont(state.font));
  HBRUSH background = state.combo ? GetSysColorBrush(COLOR_WINDOW) : ControlBrush(hwnd, hdc, WM_CTLCOLORLISTBOX);
  COLORREF text = GetTextColor(hdc);
  if (background) FillRect(hdc, &client, background);
  if (!IsEnabledControl(hwnd)) text = GetSysColor(COLOR_GRAYTEXT);
  SetBkMode(hdc, TRANSPARENT);
  OwnerTarget target = TargetOf(hwnd, state);
  for (int i = state.top, y = 0; i < Count(state) && y < client.bottom; ++i) {
    int height = ItemHeight(state, i);
    RECT row{0, y, client.right, y + height};
    y += height;
    bool selected = IsSelected(state, i);
    bool focus = state.focused && (SeveralSelections(state) ? i == state.caret : selected);
    if (OwnerDrawn(state)) {
      const Item& item = state.items[static_cast<size_t>(i)];
      DRAWITEMSTRUCT draw{target.type, target.id, static_cast<UINT>(i), ODA_DRAWENTIRE,
                          static_cast<UINT>((selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) |
                                            (IsEnabledControl(hwnd) ? 0 : ODS_DISABLED)),
                          target.item, hdc, row, static_cast<ULONG_PTR>(item.data)};
      SendMessageA(target.owner, WM_DRAWITEM, target.id, reinterpret_cast<LPARAM>(&draw));
      continue;
    }
    if (selected) FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    RECT label{row.left + 2 - state.left, row.top, std::max(row.right, state.extent) - 2 - state.left, row.bottom};
    DrawTextA(hdc, state.items[static_cast<size_t>(i)].text.c_str(), -1, &label,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
    if (focus) DrawFocusRect(hdc, &row);
  }
  SelectObject(hdc, oldFont);
}

void Scroll(HWND hwnd, ListBoxState& state, WORD code) {
  int visible = VisibleCount(hwnd, state);
  switch (code) {
    case SB_LINEUP: SetTop(hwnd, state, state.top - 1); break;
    case SB_LINEDOWN: SetTop(hwnd, state, state.top + 1); break;
    case SB_PAGEUP: SetTop(hwnd, state, state.top - visible); break;
    case SB_PAGEDOWN: SetTop(hwnd, state, state.top + visible); break;
    case SB_TOP: SetTop(hwnd, state, 0); break;
    case SB_BOTTOM: SetTop(hwnd, state, Count(state)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{sizeof(info), SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(hwnd, SB_VERT, &info);
      SetTop(hwnd, state, info.nTrackPos);
      break;
    }
    default: break;
  }
}

void ScrollSideways(HWND hwnd, ListBoxState& state, WORD code) {
  int page = std::max(1, ClientWidth(hwnd));
  int line = std::max(1, AverageCharWidth(state.font));
  switch (code) {
    case SB_LINELEFT: SetLeft(hwnd, state, state.left - line); break;
    case SB_LINERIGHT: SetLeft(hwnd, state, state.left + line); break;
    case SB_PAGELEFT: SetLeft(hwnd, state, state.left - page); break;
    case SB_PAGERIGHT: SetLeft(hwnd, state, state.left + page); break;
    case SB_LEFT: SetLeft(hwnd, state, 0); break;
    case SB_RIGHT: SetLeft(hwnd, state, state.extent); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{sizeof(info), SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(hwnd, SB_HORZ, &info);
      SetLeft(hwnd, state, info.nTrackPos);
      break;
    }
    default: break;
  }
}

void KeyDown(HWND hwnd, ListBoxState& state, WPARAM key) {
  // A drop-down list given its keys: Enter and F4 pick the item under the
  // highlight, Escape closes it, as its combo box does with them.
  if (state.combo && (key == VK_RETURN || key == VK_F4 || key == VK_ESCAPE)) {
    NotifyParent(hwnd, key == VK_ESCAPE || state.selected < 0 ? LBN_SELCANCEL : LBN_SELCHANGE, state.combo);
    return;
  }
  int visible = VisibleCount(hwnd, state);
  bool several = SeveralSelections(state);
  int current = several ? state.caret : std::max(state.selected, 0);
  bool none = !several && state.selected < 0;
  bool extend = several && (GetKeyState(VK_SHIFT) & 0x8000);
  auto go = [&](int index) { Choose(hwnd, state, index, false, extend); };
  switch (key) {
    case VK_UP: go(none ? 0 : current - 1); break;
    case VK_DOWN: go(none ? 0 : current + 1); break;
    case VK_PRIOR: go(current - visible + 1); break;
    case VK_NEXT: go(current + visible - 1); break;
    case VK_HOME: go(0); break;
    case VK_END: go(Count(state) - 1); break;
    case VK_SPACE:
      if (several) Choose(hwnd, state, current, true, false);
      break;
    default: break;
  }
}

// A click on the drop-down list picks an item, elsewhere it closes the list.
void DropDownRelease(HWND hwnd, ListBoxState& state, LPARAM lParam) {
  RECT client;
  GetClientRect(hwnd, &client);
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  bool inside = PtInRect(&client, point);
  // The release of the press that opened the list, over the box, keeps it open.
  POINT screen = point;
  ClientToScreen(hwnd, &screen);
  RECT box;
  if (!inside && GetWindowRect(state.combo, &box) && PtInRect(&box, screen)) return;
  int index = inside ? ItemAt(state, point.y) : LB_ERR;
  if (index != LB_ERR) state.selected = index;
  NotifyParent(hwnd, index != LB_ERR ? LBN_SELCHANGE : LBN_SELCANCEL, state.combo);
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<ListBoxState> control = ControlOf<ListBoxState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  ListBoxState& state = *control.state;
  LRESULT result;
  if (HandleFontMessage(hwnd, state, message, wParam, lParam, &result)) {
    if (message == WM_SETFONT) {
      state.lineHeight = 0;
      Changed(hwnd, state);
    }
    return result;
  }
  bool sorted = (StyleOf(hwnd) & LBS_SORT) != 0;
  switch (message) {
    case WM_CREATE:
      state.style = StyleOf(hwnd);
      state.scrollBar = (state.style & WS_VSCROLL) != 0;
      state.horizontalBar = (state.style & WS_HSCROLL) != 0;
      // Without an extent there is nothing to scroll sideways.
      if (state.horizontalBar) ShowScrollBar(hwnd, SB_HORZ, FALSE);
      if ((state.style & LBS_OWNERDRAWFIXED) && !(GetWindowLongA(hwnd, GWL_STYLE) & WS_POPUP))
        state.fixedHeight = Measure(hwnd, state, 0, 0);
      UpdateScrollBar(hwnd, state);
      return 0;
    case WM_DESTROY:
      for (int i = 0; i < Count(state); ++i) TellDeleted(hwnd, state, i);
      state.items.clear();
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE:
      if (state.combo) return MA_NOACTIVATE;  // the drop-down list leaves the focus in its box
      break;
    case WM_SIZE:
      UpdateScrollBar(hwnd, state);
      UpdateHorizontalBar(hwnd, state);
      SetLeft(hwnd, state, state.left);
      return 0;
    case WM_SETREDRAW:
      // A fill between redraw off and on updates the bar once, at the end.
      state.redraw = wParam != 0;
      if (state.redraw) Changed(hwnd, state);
      // A combo box's list shows only when it drops: its visibility stays.
      if (state.combo) return 0;
      break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      Paint(hwnd, hdc, state);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(hwnd, reinterpret_cast<HDC>(wParam), state); return 0;
    case WM_VSCROLL: Scroll(hwnd, state, LOWORD(wParam)); return 0;
    case WM_HSCROLL: ScrollSideways(hwnd, state, LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL:
      SetTop(hwnd, state, state.top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
      return 0;
    case WM_LBUTTONDOWN: {
      if (state.combo) return 0;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      int index = ItemAt(state, GET_Y_LPARAM(lParam));
      bool multiple = (state.style & LBS_MULTIPLESEL) != 0;
      if (index != LB_ERR)
        Choose(hwnd, state, index, multiple || (wParam & MK_CONTROL), !multiple && (wParam & MK_SHIFT));
      // Until the button goes up the pointer moves the selection: one item,
      // or in an extended list the range from the anchor. A list of toggled
      // items (LBS_MULTIPLESEL) only takes the press.
      state.tracking = !multiple;
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE: {
      int index = ItemAt(state, GET_Y_LPARAM(lParam));
      if (state.combo) {
        RECT client;
        GetClientRect(hwnd, &client);
        if (index != LB_ERR && PtInRect(&client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) &&
            index != state.selected) {
          state.selected = index;
          InvalidateRect(hwnd, nullptr, TRUE);
        }
      } else if (state.tracking && index != LB_ERR) {
        const bool extended = SeveralSelections(state);
        if (!extended || index != state.caret) Choose(hwnd, state, index, false, extended);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      if (state.combo) {
        DropDownRelease(hwnd, state, lParam);
      } else {
        // The press took the capture, whatever the list's kind: the next
        // click belongs to the window under it.
        state.tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      if (!state.combo) Notify(hwnd, state, LBN_DBLCLK);
      return 0;
    case WM_CAPTURECHANGED: state.tracking = false; return 0;
    case WM_KEYDOWN: KeyDown(hwnd, state, wParam); return 0;
    case WM_CHAR: {
      char typed[2] = {static_cast<char>(wParam), 0};
      int index = Find(state, state.selected, typed, false);
      if (index != LB_ERR) Choose(hwnd, state, index);
      return 0;
    }
    case WM_SETFOCUS:
      state.focused = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, state, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state.focused = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, state, LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case LB_ADDSTRING: return Insert(hwnd, state, -1, lParam, sorted);
    case LB_INSERTSTRING: return Insert(hwnd, state, static_cast<int>(wParam), lParam, false);
    case LB_DELETESTRING: {
      int index = static_cast<int>(wParam);
      if (index < 0 || index >= Count(state)) return LB_ERR;
      Remove(hwnd, state, index);
      SetTop(hwnd, state, state.top);
      Changed(hwnd, state);
      return Count(state);
    }
    case LB_RESETCONTENT:
      for (int i = 0; i < Count(state); ++i) TellDeleted(hwnd, state, i);
      state.items.clear();
      state.caret = state.anchor = 0;
      state.selected = LB_ERR;
      state.top = 0;
      Changed(hwnd, state);
      return 0;
    case LB_GETCOUNT: return Count(state);
    case LB_GETCURSEL: return SeveralSelections(state) ? (Count(state) ? state.caret : LB_ERR) : state.selected;
    case LB_SETSEL: {
      if (!SeveralSelections(state)) return LB_ERR;
      int index = static_cast<int>(lParam);
      if (index < -1 || index >= Count(state)) return LB_ERR;
      for (int i = 0; i < Count(state); ++i)
        if (index == -1 || i == index) state.items[static_cast<size_t>(i)].selected = wParam != 0;
      if (index >= 0) state.caret = state.anchor = index;
      InvalidateRect(hwnd, nullptr, TRUE);
      return LB_OKAY;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
      if (!SeveralSelections(state)) return LB_ERR;
      int first = message == LB_SELITEMRANGE ? LOWORD(lParam) : static_cast<int>(wParam);
      int last = message == LB_SELITEMRANGE ? HIWORD(lParam) : static_cast<int>(lParam);
      bool select = message == LB_SELITEMRANGE ? wParam != 0 : first <= last;
      for (int i = std::max(0, std::min(first, last)); i <= std::min(Count(state) - 1, std::max(first, last)); ++i)
        state.items[static_cast<size_t>(i)].selected = select;
      InvalidateRect(hwnd, nullptr, TRUE);
      return LB_OKAY;
    }
    case LB_GETSELCOUNT: {
      if (!SeveralSelections(state)) return LB_ERR;
    {
      int selected = 0;
      for (size_t i = 0; i < state.items.size(); ++i) selected += state.items[i].selected ? 1 : 0;
      return selected;
    }
    }
    case LB_GETSELITEMS: {
      if (!SeveralSelections(state)) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lParam);
      int written = 0;
      for (int i = 0; i < Count(state) && written < static_cast<int>(wParam) && out; ++i)
        if (state.items[static_cast<size_t>(i)].selected) out[written++] = i;
      return written;
    }
    case LB_GETCARETINDEX: return SeveralSelections(state) ? state.caret : state.selected;
    case LB_SETCARETINDEX:
      if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= Count(state)) return LB_ERR;
      state.caret = static_cast<int>(wParam);
      MakeVisible(hwnd, state, state.caret);
      InvalidateRect(hwnd, nullptr, TRUE);
      return LB_OKAY;
    case LB_GETANCHORINDEX: return state.anchor;
    case LB_SETANCHORINDEX:
      if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= Count(state)) return LB_ERR;
      state.anchor = static_cast<int>(wParam);
      return LB_OKAY;
    case LB_SETITEMHEIGHT: {
      int height = LOWORD(lParam);
      if (height <= 0 || height > 255) return LB_ERR;
      if (Variable(state)) {
        if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= Count(state)) return LB_ERR;
        state.items[static_cast<size_t>(wParam)].height = height;
      } else {
        state.fixedHeight = height;
      }
      Changed(hwnd, state);
      return LB_OKAY;
    }
    case LB_SETCURSEL: {
      int index = static_cast<int>(wParam);
      if (index < -1 || index >= Count(state)) {
        state.selected = LB_ERR;
        InvalidateRect(hwnd, nullptr, TRUE);
        return LB_ERR;
      }
      state.selected = index;
      MakeVisible(hwnd, state, index);
      InvalidateRect(hwnd, nullptr, TRUE);
      return index;
    }
    case LB_GETSEL: {
      int index = static_cast<int>(wParam);
      if (index < 0 || index >= Count(state)) return LB_ERR;
      return IsSelected(state, index) ? 1 : 0;
    }
    case LB_GETTEXT: {
      int index = static_cast<int>(wParam);
      if (index < 0 || index >= Count(state) || !lParam) return LB_ERR;
      const Item& item = state.items[static_cast<size_t>(index)];
      if (!HasStrings(state)) {
        // An item without a string is its data.
        std::memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof item.data);
        return sizeof item.data;
      }
      return CopyText(item.text, item.text.size() + 1, lParam);
    }
    case LB_GETTEXTLEN: {
      int index = static_cast<int>(wParam);
      if (index < 0 || index >= Count(state)) return LB_ERR;
      if (!HasStrings(state)) return sizeof(LPARAM);
      return static_cast<LRESULT>(state.items[static_cast<size_t>(index)].text.size());
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return Find(state, static_cast<int>(wParam), reinterpret_cast<const char*>(lParam),
                  message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      int index = Find(state, static_cast<int>(wParam), reinterpret_cast<const char*>(lParam), false);
      if (index != LB_ERR) {
        state.selected = index;
        MakeVisible(hwnd, state, index);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return index;
    }
    case LB_GETITEMDATA: {
      int index = static_cast<int>(wParam);
      if (index < 0 || index >= Count(state)) return LB_ERR;
      return state.items[static_cast<size_t>(index)].data;
    }
    case LB_SETITEMDATA: {
      int index = static_cast<int>(wParam);
      if (index < 0 || index >= Count(state)) return LB_ERR;
      state.items[static_cast<size_t>(index)].data = lParam;
      return TRUE;
    }
    case LB_SETHORIZONTALEXTENT:
      state.extent = static_cast<int>(std::min<WPARAM>(wParam, 0x7FFF));
      UpdateHorizontalBar(hwnd, state);
      SetLeft(hwnd, state, state.left);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_GETHORIZONTALEXTENT: return state.extent;
    case LB_GETTOPINDEX: return state.top;
    case LB_SETTOPINDEX: SetTop(hwnd, state, static_cast<int>(wParam)); return 0;
    case LB_GETITEMHEIGHT: return ItemHeight(state, static_cast<int>(wParam));
    case LB_GETITEMRECT: {
      int index = static_cast<int>(wParam);
      if (index < 0 || index >= Count(state) || !lParam) return LB_ERR;
      RECT client;
      GetClientRect(hwnd, &client);
      int y = ItemTop(state, index);
      *reinterpret_cast<RECT*>(lParam) = {0, y, client.right, y + ItemHeight(state, index)};
      return TRUE;
    }
    case LB_ITEMFROMPOINT: {
      int y = GET_Y_LPARAM(lParam);
      int index = ItemAt(state, y);
      if (index == LB_ERR) return MAKELRESULT(std::max(0, Count(state) - 1), 1);
      RECT client;
      GetClientRect(hwnd, &client);
      bool outside = !PtInRect(&client, {GET_X_LPARAM(lParam), y});
      return MAKELRESULT(index, outside ? 1 : 0);
    }
    case kListSetCombo:
      state.combo = reinterpret_cast<HWND>(lParam);
      // The owner measures in the combo box's name.
      if (state.style & LBS_OWNERDRAWFIXED) state.fixedHeight = Measure(hwnd, state, 0, 0);
      return 0;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterListBoxClass() {
  WNDCLASSEXA description{};
  description.cbSize = sizeof(description);
  description.style = CS_DBLCLKS | CS_PARENTDC;
  description.lpfnWndProc = ListBoxProc;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  description.lpszClassName = WC_LISTBOXA;
  RegisterSystemClass(description);
  description.style = CS_DBLCLKS | CS_SAVEBITS;
  description.lpszClassName = kComboListClass;
  RegisterSystemClass(description);
}

}  // namespace korvane::user
