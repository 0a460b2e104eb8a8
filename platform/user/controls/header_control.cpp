// The header: a row of column titles above a list, each with a width, an
// alignment, a sort arrow and data of its own, shown in an order of its own.
// Dragging a divider resizes a column; clicks and double-clicks are told to
// the parent.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/common_controls.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/input.h"
#include "platform/user/painting.h"
#include "platform/user/system_metrics.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/user.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

constexpr int kDividerSlop = 4;  // pixels either side of a divider that grab it

struct HeaderItem {
  int width = 50;
  std::string text;
  int format = HDF_LEFT | HDF_STRING;
  LPARAM data = 0;
  int image = -1;
  HBITMAP bitmap = nullptr;
};

class HeaderState : public ControlState {
 public:
  std::vector<HeaderItem> items;
  std::vector<int> order;  // item indices left to right
  HIMAGELIST images = nullptr;
  int tracking = -1;       // the item whose divider is dragged
  int trackOffset = 0;     // the pointer's distance from the divider
  int pressed = -1;        // the item pressed as a button
};

int Height(const HeaderState& state) { return LineHeight(state.font) + 8; }

RECT ItemRect(HWND hwnd, const HeaderState& state, int index) {
  RECT client;
  GetClientRect(hwnd, &client);
  int left = 0;
  for (int at : state.order) {
    const int width = std::max(0, state.items[static_cast<size_t>(at)].width);
    if (at == index) return {left, 0, left + width, client.bottom};
    left += width;
  }
  return {0, 0, 0, 0};
}

HDHITTESTINFO HitTest(HWND hwnd, const HeaderState& state, POINT point) {
  HDHITTESTINFO info{point, 0, -1};
  RECT client;
  GetClientRect(hwnd, &client);
  if (point.y < 0) info.flags |= HHT_ABOVE;
  if (point.y >= client.bottom) info.flags |= HHT_BELOW;
  if (point.x < 0) info.flags |= HHT_TOLEFT;
  if (point.x >= client.right) info.flags |= HHT_TORIGHT;
  if (info.flags) return info;
  // A divider wins over the item under it: the last whose edge is near.
  int left = 0;
  for (int at : state.order) {
    const int right = left + std::max(0, state.items[static_cast<size_t>(at)].width);
    if (point.x >= right - kDividerSlop && point.x < right + kDividerSlop) {
      info.flags = HHT_ONDIVIDER;
      info.iItem = at;
    } else if (info.flags == 0 && point.x >= left && point.x < right) {
      info.flags = HHT_ONHEADER;
      info.iItem = at;
    }
    left = right;
  }
  if (info.flags == 0) info.flags = HHT_NOWHERE;
  return info;
}

LRESULT Notify(HWND hwnd, UINT code, int item, HDITEMA* data = nullptr, int button = 0) {
  NMHEADERA notice{};
  notice.iItem = item;
  notice.iButton = button;
  notice.pitem = data;
  return SendNotify(hwnd, &notice.hdr, code);
}

// Sets a width through HDN_ITEMCHANGING (which may refuse) and HDN_ITEMCHANGED.
void ChangeWidth(HWND hwnd, HeaderState& state, int index, int width) {
  HDITEMA change{};
  change.mask = HDI_WIDTH;
  change.cxy = std::max(0, width);
  if (Notify(hwnd, HDN_ITEMCHANGING, index, &change)) return;
  if (index >= static_cast<int>(state.items.size())) return;
  state.items[static_cast<size_t>(index)].width = change.cxy;
  InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, HDN_ITEMCHANGED, index, &change);
}

void PaintItem(HWND hwnd, HDC hdc, const HeaderState& state, int index, RECT r) {
  const HeaderItem& item = state.items[static_cast<size_t>(index)];
  RECT edge = r;
  DrawEdge(hdc, &edge, index == state.pressed ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT | BF_SOFT);
  if (item.format & HDF_OWNERDRAW) {
    DRAWITEMSTRUCT draw{ODT_HEADER, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(index), ODA_DRAWENTIRE,
                        index == state.pressed ? static_cast<UINT>(ODS_SELECTED) : 0u, hwnd, hdc, r,
                        static_cast<ULONG_PTR>(item.data)};
    SendMessageA(GetParent(hwnd), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    return;
  }
  RECT text{r.left + 6, r.top + 1, r.right - 6, r.bottom - 1};
  if (index == state.pressed) OffsetRect(&text, 1, 1);
  if ((item.format & HDF_IMAGE) && state.images && item.image >= 0) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(state.images, &cx, &cy);
    ImageList_Draw(state.images, item.image, hdc, text.left, (text.top + text.bottom - cy) / 2, ILD_TRANSPARENT);
    text.left += cx + 4;
  }
  if (item.format & (HDF_SORTUP | HDF_SORTDOWN)) {
    // A small triangle at the right: up for ascending, down for descending.
    const int cx = text.right - 6, cy = (text.top + text.bottom) / 2;
    const bool up = (item.format & HDF_SORTUP) != 0;
    POINT arrow[3] = {{cx - 4, up ? cy + 2 : cy - 2}, {cx + 4, up ? cy + 2 : cy - 2}, {cx, up ? cy - 2 : cy + 2}};
    HGDIOBJ oldBrush = SelectObject(hdc, GetSysColorBrush(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    Polygon(hdc, arrow, 3);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    text.right -= 14;
  }
  UINT align = DT_LEFT;
  if ((item.format & HDF_JUSTIFYMASK) == HDF_RIGHT) align = DT_RIGHT;
  if ((item.format & HDF_JUSTIFYMASK) == HDF_CENTER) align = DT_CENTER;
  DrawTextA(hdc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
            align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void Paint(HWND hwnd, HDC hdc, const HeaderState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ oldFont = SelectObject(hdc, ControlFont(state.font));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  int right = 0;
  for (int at : state.order) {
    RECT r = ItemRect(hwnd, state, at);
    PaintItem(hwnd, hdc, state, at, r);
    right = r.right;
  }
  if (right < client.right) {
    RECT rest{right, 0, client.right, client.bottom};
    DrawEdge(hdc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  SelectObject(hdc, oldFont);
}

void CopyOut(const HeaderItem& item, int order, HDITEMA* out) {
  if (out->mask & HDI_WIDTH) out->cxy = item.width;
  if (out->mask & HDI_FORMAT) out->fmt = item.format;
  if (out->mask & HDI_LPARAM) out->lParam = item.data;
  if (out->mask & HDI_IMAGE) out->iImage = item.image;
  if (out->mask & HDI_BITMAP) out->hbm = item.bitmap;
  if (out->mask & HDI_ORDER) out->iOrder = order;
  if ((out->mask & HDI_TEXT) && out->pszText && out->cchTextMax > 0) {
    CopyText(item.text, static_cast<WPARAM>(out->cchTextMax), reinterpret_cast<LPARAM>(out->pszText));
  }
}

void CopyIn(HeaderItem& item, const HDITEMA& in) {
  if (in.mask & HDI_WIDTH) item.width = std::max(0, in.cxy);
  if (in.mask & HDI_FORMAT) item.format = in.fmt;
  if (in.mask & HDI_LPARAM) item.data = in.lParam;
  if (in.mask & HDI_IMAGE) item.image = in.iImage;
  if (in.mask & HDI_BITMAP) item.bitmap = in.hbm;
  if ((in.mask & HDI_TEXT) && in.pszText && in.pszText != LPSTR_TEXTCALLBACKA) item.text = in.pszText;
}

int OrderOf(const HeaderState& state, int index) {
  auto found = std::find(state.order.begin(), state.order.end(), index);
  return found == state.order.end() ? -1 : static_cast<int>(found - state.order.begin());
}

LRESULT Insert(HWND hwnd, HeaderState& state, int index, const HDITEMA* in) {
  if (!in) return -1;
  index = std::clamp(index, 0, static_cast<int>(state.items.size()));
  HeaderItem item;
  CopyIn(item, *in);
  state.items.insert(state.items.begin() + index, item);
  for (int& at : state.order) {
    if (at >= index) ++at;
  }
  int order = (in->mask & HDI_ORDER) ? std::clamp(in->iOrder, 0, static_cast<int>(state.order.size()))
                                     : static_cast<int>(state.order.size());
  state.order.insert(state.order.begin() + order, index);
  InvalidateRect(hwnd, nullptr, TRUE);
  return index;
}

bool Delete(HWND hwnd, HeaderState& state, int index) {
  if (index < 0 || index >= static_cast<int>(state.items.size())) return false;
  state.items.erase(state.items.begin() + index);
  state.order.erase(std::find(state.order.begin(), state.order.end(), index));
  for (int& at : state.order) {
    if (at > index) --at;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

bool SetOrder(HWND hwnd, HeaderState& state, int count, const int* order) {
  if (!order || count != static_cast<int>(state.items.size())) return false;
  std::vector<int> sorted(order, order + count);
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < count; ++i) {
    if (sorted[static_cast<size_t>(i)] != i) return false;  // not a permutation
  }
  state.order.assign(order, order + count);
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

void MouseDown(HWND hwnd, HeaderState& state, POINT point, bool twice) {
  HDHITTESTINFO hit = HitTest(hwnd, state, point);
  if (hit.flags & HHT_ONDIVIDER) {
    if (twice) {
      Notify(hwnd, HDN_DIVIDERDBLCLICK, hit.iItem);
      return;
    }
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    item.cxy = state.items[static_cast<size_t>(hit.iItem)].width;
    if (Notify(hwnd, HDN_BEGINTRACK, hit.iItem, &item)) return;
    state.tracking = hit.iItem;
    state.trackOffset = point.x - ItemRect(hwnd, state, hit.iItem).right;
    SetCapture(hwnd);
    return;
  }
  if (!(hit.flags & HHT_ONHEADER)) return;
  if (twice) {
    Notify(hwnd, HDN_ITEMDBLCLICK, hit.iItem);
    return;
  }
  if (StyleOf(hwnd) & HDS_BUTTONS) {
    state.pressed = hit.iItem;
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
}

int TrackedWidth(HWND hwnd, const HeaderState& state, POINT point) {
  return std::max(0, static_cast<int>(point.x - state.trackOffset - ItemRect(hwnd, state, state.tracking).left));
}

void MouseMove(HWND hwnd, HeaderState& state, POINT point) {
  if (state.tracking < 0) return;
  HDITEMA item{};
  item.mask = HDI_WIDTH;
  item.cxy = TrackedWidth(hwnd, state, point);
  if (Notify(hwnd, HDN_TRACK, state.tracking, &item)) return;
  if (StyleOf(hwnd) & HDS_FULLDRAG) ChangeWidth(hwnd, state, state.tracking, item.cxy);
}

void MouseUp(HWND hwnd, HeaderState& state, POINT point) {
  if (state.tracking >= 0) {
    const int index = state.tracking;
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    item.cxy = TrackedWidth(hwnd, state, point);
    state.tracking = -1;
    ReleaseCapture();
    Notify(hwnd, HDN_ENDTRACK, index, &item);
    ChangeWidth(hwnd, state, index, item.cxy);
    return;
  }
  if (state.pressed < 0) return;
  const int index = state.pressed;
  state.pressed = -1;
  ReleaseCapture();
  InvalidateRect(hwnd, nullptr, TRUE);
  HDHITTESTINFO hit = HitTest(hwnd, state, point);
  if ((hit.flags & HHT_ONHEADER) && hit.iItem == index) Notify(hwnd, HDN_ITEMCLICK, index);
}

LRESULT CALLBACK HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<HeaderState> control = ControlOf<HeaderState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  HeaderState& state = *control.state;
  LRESULT result = 0;
  if (HandleFontMessage(hwnd, state, message, wParam, lParam, &result)) return result;
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  LRESULT painted = 0;
  const auto paint = [&](HDC hdc, const RECT&) { Paint(hwnd, hdc, state); };
  if (HandlePaintMessages(hwnd, message, wParam, paint, &painted)) return painted;
  switch (message) {
    case WM_LBUTTONDOWN: MouseDown(hwnd, state, point, false); return 0;
    case WM_LBUTTONDBLCLK: MouseDown(hwnd, state, point, true); return 0;
    case WM_MOUSEMOVE: MouseMove(hwnd, state, point); return 0;
    case WM_LBUTTONUP: MouseUp(hwnd, state, point); return 0;
    case WM_CAPTURECHANGED:
      state.tracking = -1;
      state.pressed = -1;
      return 0;
    case WM_SETCURSOR: {
      POINT at;
      GetCursorPos(&at);
      ScreenToClient(hwnd, &at);
      if (HitTest(hwnd, state, at).flags & HHT_ONDIVIDER) {
        SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      break;
    }
    case HDM_GETITEMCOUNT: return static_cast<LRESULT>(state.items.size());
    case HDM_INSERTITEMA: return Insert(hwnd, state, static_cast<int>(wParam), reinterpret_cast<HDITEMA*>(lParam));
    case HDM_DELETEITEM: return Delete(hwnd, state, static_cast<int>(wParam));
    case HDM_GETITEMA:
    case HDM_SETITEMA: {
      const int index = static_cast<int>(wParam);
      auto* item = reinterpret_cast<HDITEMA*>(lParam);
      if (!item || index < 0 || index >= static_cast<int>(state.items.size())) return FALSE;
      if (message == HDM_GETITEMA) {
        CopyOut(state.items[static_cast<size_t>(index)], OrderOf(state, index), item);
        return TRUE;
      }
      if (Notify(hwnd, HDN_ITEMCHANGING, index, item)) return FALSE;
      CopyIn(state.items[static_cast<size_t>(index)], *item);
      if (item->mask & HDI_ORDER) {
        state.order.erase(state.order.begin() + OrderOf(state, index));
        state.order.insert(state.order.begin() + std::clamp(item->iOrder, 0, static_cast<int>(state.order.size())),
                           index);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, HDN_ITEMCHANGED, index, item);
      return TRUE;
    }
    case HDM_LAYOUT: {
      auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
      if (!layout || !layout->prc || !layout->pwpos) return FALSE;
      const int height = (StyleOf(hwnd) & HDS_HIDDEN) ? 0 : Height(state);
      RECT& space = *layout->prc;
      *layout->pwpos = WINDOWPOS{hwnd, nullptr, static_cast<int>(space.left), static_cast<int>(space.top),
                                 static_cast<int>(space.right - space.left), height, SWP_NOZORDER | SWP_NOACTIVATE};
      space.top += height;
      return TRUE;
    }
    case HDM_HITTEST: {
      auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
      if (!info) return -1;
      *info = HitTest(hwnd, state, info->pt);
      return info->iItem;
    }
    case HDM_GETITEMRECT: {
      const int index = static_cast<int>(wParam);
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || index < 0 || index >= static_cast<int>(state.items.size())) return FALSE;
      *rect = ItemRect(hwnd, state, index);
      return TRUE;
    }
    case HDM_SETIMAGELIST: {
      HIMAGELIST old = state.images;
      state.images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST: return reinterpret_cast<LRESULT>(state.images);
    case HDM_ORDERTOINDEX: {
      const auto order = static_cast<size_t>(wParam);
      return order < state.order.size() ? state.order[order] : static_cast<LRESULT>(wParam);
    }
    case HDM_GETORDERARRAY: {
      auto* out = reinterpret_cast<int*>(lParam);
      if (!out || static_cast<size_t>(wParam) < state.order.size()) return FALSE;
      std::copy(state.order.begin(), state.order.end(), out);
      return TRUE;
    }
    case HDM_SETORDERARRAY:
      return SetOrder(hwnd, state, static_cast<int>(wParam), reinterpret_cast<const int*>(lParam));
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterHeaderClass() {
  RegisterControlClass(WC_HEADERA, HeaderProc, CS_DBLCLKS);
}

}  // namespace korvane::user
