// The list-view control: items of one text with an image index, a state and
// data, one per line. A click selects and focuses the item under it (with
// LVS_SINGLESEL, or without Ctrl, the others lose their selection); one item
// at most has the focus.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/input.h"
#include "platform/user/list_view.h"
#include "platform/user/painting.h"
#include "platform/user/rect.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

constexpr UINT kStateBits = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED;

struct Item {
  std::string text;
  int image = 0;
  UINT state = 0;
  LPARAM data = 0;
};

class ListViewState : public ControlState {
 public:
  std::vector<Item> items;
};

bool Valid(const ListViewState& state, int index) { return index >= 0 && index < static_cast<int>(state.items.size()); }

int LineHeightOf(const ListViewState& state) { return LineHeight(state.font) + 2; }

void SetState(HWND hwnd, ListViewState& state, int index, UINT bits, UINT mask) {
  mask &= kStateBits;
  const bool single = (StyleOf(hwnd) & LVS_SINGLESEL) != 0;
  auto apply = [&](Item& item) { item.state = (item.state & ~mask) | (bits & mask); };
  if (index < 0) {
    for (Item& item : state.items) apply(item);
  } else {
    // One item at most has the focus, and with LVS_SINGLESEL one is selected.
    for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
      if (i == index) continue;
      if ((mask & bits & LVIS_FOCUSED) != 0) state.items[static_cast<size_t>(i)].state &= ~LVIS_FOCUSED;
      if (single && (mask & bits & LVIS_SELECTED) != 0) state.items[static_cast<size_t>(i)].state &= ~LVIS_SELECTED;
    }
    apply(state.items[static_cast<size_t>(index)]);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Copies the item into the caller's structure as its mask asks; false for
// an item that does not exist.
bool GetItem(const ListViewState& state, LVITEMA* pItem) {
  if (pItem == nullptr || !Valid(state, pItem->iItem)) return false;
  const Item& item = state.items[static_cast<size_t>(pItem->iItem)];
  if ((pItem->mask & LVIF_TEXT) != 0 && pItem->pszText != nullptr && pItem->cchTextMax > 0) {
    const size_t count = std::min(item.text.size(), static_cast<size_t>(pItem->cchTextMax - 1));
    item.text.copy(pItem->pszText, count);
    pItem->pszText[count] = '\0';
  }
  if ((pItem->mask & LVIF_IMAGE) != 0) pItem->iImage = item.image;
  if ((pItem->mask & LVIF_PARAM) != 0) pItem->lParam = item.data;
  if ((pItem->mask & LVIF_STATE) != 0) pItem->state = item.state & pItem->stateMask;
  return true;
}

// Takes the text, image and data that the structure's mask names.
void SetItem(const LVITEMA& source, Item& item) {
  if ((source.mask & LVIF_TEXT) != 0) item.text = source.pszText != nullptr ? source.pszText : "";
  if ((source.mask & LVIF_IMAGE) != 0) item.image = source.iImage;
  if ((source.mask & LVIF_PARAM) != 0) item.data = source.lParam;
}

LRESULT NextItem(const ListViewState& state, int start, UINT flags) {
  for (int i = std::max(start + 1, 0); i < static_cast<int>(state.items.size()); ++i) {
    const UINT itemState = state.items[static_cast<size_t>(i)].state;
    if ((flags & LVNI_SELECTED) != 0 && (itemState & LVIS_SELECTED) == 0) continue;
    if ((flags & LVNI_FOCUSED) != 0 && (itemState & LVIS_FOCUSED) == 0) continue;
    return i;
  }
  return -1;
}

void Paint(HWND hwnd, HDC hdc, const ListViewState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ oldFont = state.font != nullptr ? SelectObject(hdc, state.font) : nullptr;
  SetBkMode(hdc, TRANSPARENT);
  const int height = LineHeightOf(state);
  int y = 0;
  for (const Item& item : state.items) {
    RECT line = {client.left, y, client.right, y + height};
    const bool selected = (item.state & (LVIS_SELECTED | LVIS_DROPHILITED)) != 0;
    if (selected) FillRect(hdc, &line, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text = line;
    text.left += 20;  // room for the item's image
    DrawTextA(hdc, item.text.c_str(), static_cast<int>(item.text.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if ((item.state & LVIS_FOCUSED) != 0 && GetFocus() == hwnd) DrawFocusRect(hdc, &line);
    y += height;
    if (y >= client.bottom) break;
  }
  if (oldFont != nullptr) SelectObject(hdc, oldFont);
}

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<ListViewState> control = ControlOf<ListViewState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  ListViewState& state = *control.state;
  LRESULT fontResult = 0;
  if (HandleFontMessage(hwnd, state, message, wParam, lParam, &fontResult)) return fontResult;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      Paint(hwnd, hdc, state);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(hwnd, reinterpret_cast<HDC>(wParam), state);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      const int index = GET_Y_LPARAM(lParam) / LineHeightOf(state);
      if (!Valid(state, index)) return 0;
      if ((wParam & MK_CONTROL) == 0) SetState(hwnd, state, -1, 0, LVIS_SELECTED);
      SetState(hwnd, state, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      return 0;
    }
    case LVM_GETITEMCOUNT:
      return static_cast<LRESULT>(state.items.size());
    case LVM_GETITEMA:
      return GetItem(state, reinterpret_cast<LVITEMA*>(lParam)) ? TRUE : FALSE;
    case LVM_SETITEMA: {
      const auto* pItem = reinterpret_cast<const LVITEMA*>(lParam);
      if (pItem == nullptr || !Valid(state, pItem->iItem)) return FALSE;
      SetItem(*pItem, state.items[static_cast<size_t>(pItem->iItem)]);
      if ((pItem->mask & LVIF_STATE) != 0) SetState(hwnd, state, pItem->iItem, pItem->state, pItem->stateMask);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case LVM_INSERTITEMA: {
      const auto* pItem = reinterpret_cast<const LVITEMA*>(lParam);
      if (pItem == nullptr || pItem->iItem < 0 || pItem->iSubItem != 0) return -1;
      const int index = std::min(pItem->iItem, static_cast<int>(state.items.size()));
      Item item;
      SetItem(*pItem, item);
      state.items.insert(state.items.begin() + index, item);
      if ((pItem->mask & LVIF_STATE) != 0) SetState(hwnd, state, index, pItem->state, pItem->stateMask);
      InvalidateRect(hwnd, nullptr, TRUE);
      return index;
    }
    case LVM_DELETEITEM: {
      const int index = static_cast<int>(wParam);
      if (!Valid(state, index)) return FALSE;
      state.items.erase(state.items.begin() + index);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case LVM_DELETEALLITEMS:
      state.items.clear();
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETNEXTITEM:
      return NextItem(state, static_cast<int>(wParam), LOWORD(lParam));
    case LVM_SETITEMSTATE: {
      const auto* pItem = reinterpret_cast<const LVITEMA*>(lParam);
      const int index = static_cast<int>(wParam);
      if (pItem == nullptr || (index >= 0 && !Valid(state, index))) return FALSE;
      SetState(hwnd, state, index, pItem->state, pItem->stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE: {
      const int index = static_cast<int>(wParam);
      return Valid(state, index) ? static_cast<LRESULT>(state.items[static_cast<size_t>(index)].state & lParam) : 0;
    }
    case LVM_GETITEMTEXTA: {
      auto* pItem = reinterpret_cast<LVITEMA*>(lParam);
      if (pItem == nullptr) return 0;
      pItem->iItem = static_cast<int>(wParam);
      pItem->mask = LVIF_TEXT;
      if (!GetItem(state, pItem)) return 0;
      return pItem->pszText != nullptr ? static_cast<LRESULT>(std::string(pItem->pszText).size()) : 0;
    }
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(state.items.begin(), state.items.end(),
                           [](const Item& item) { return (item.state & LVIS_SELECTED) != 0; });
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterListViewClass() {
  WNDCLASSEXA description{};
  description.cbSize = sizeof(description);
  description.style = CS_DBLCLKS | CS_GLOBALCLASS;
  description.lpfnWndProc = ListViewProc;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  description.lpszClassName = WC_LISTVIEWA;
  RegisterSystemClass(description);
}

}  // namespace korvane::user
