// Drag lists: the hook on a list box that turns a press into a drag the
// parent follows, the item under a point and the insert mark.
#include "platform/user/drag_list.h"

#include <algorithm>
#include <string_view>

#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/drag_cursors.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"

namespace {

constexpr char kStateProperty[] = "KorvaneDragList";
// The insert mark: an arrow this wide, left of the list box, as high as
// twice its half height.
constexpr int kMarkWidth = 8;
constexpr int kMarkHalfHeight = 4;
constexpr DWORD kScrollInterval = 100;

struct DragListState {
  WNDPROC previous = nullptr;
  bool dragging = false;
  POINT pressed{};        // the press, in client coordinates
  int insertItem = -1;    // the item the insert mark stands before
  RECT insertRect{};      // where the mark was drawn, in the parent
  DWORD lastScroll = 0;
};

DragListState* StateOf(HWND hLB) { return static_cast<DragListState*>(GetPropA(hLB, kStateProperty)); }

bool IsListBox(HWND hwnd) {
  char name[32] = {};
  GetClassNameA(hwnd, name, sizeof name);
  for (char* c = name; *c != 0; ++c) *c = static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
  return std::string_view(name) == "listbox";
}

// Tells the parent; its answer.
LRESULT Notify(HWND hLB, UINT notification, POINT screen) {
  static const UINT message = RegisterWindowMessageA(DRAGLISTMSGSTRING);
  DRAGLISTINFO info{notification, hLB, screen};
  return SendMessageA(GetParent(hLB), message, static_cast<WPARAM>(GetDlgCtrlID(hLB)),
                      reinterpret_cast<LPARAM>(&info));
}

POINT ScreenOf(HWND hwnd, LPARAM lParam) {
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(hwnd, &point);
  return point;
}

void EndDrag(HWND hLB, DragListState& state, UINT notification, POINT screen) {
  state.dragging = false;
  if (GetCapture() == hLB) ReleaseCapture();
  Notify(hLB, notification, screen);
}

LRESULT CALLBACK DragListProc(HWND hLB, UINT message, WPARAM wParam, LPARAM lParam) {
  DragListState* found = StateOf(hLB);
  if (found == nullptr) return DefWindowProcA(hLB, message, wParam, lParam);
  DragListState& state = *found;
  const WNDPROC previous = state.previous;
  switch (message) {
    case WM_LBUTTONDOWN: {
      // The list box selects and takes the focus first.
      const LRESULT result = CallWindowProcA(previous, hLB, message, wParam, lParam);
      if (state.dragging) return result;
      const POINT screen = ScreenOf(hLB, lParam);
      if (Notify(hLB, DL_BEGINDRAG, screen) != 0) {
        state.dragging = true;
        state.pressed = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        SetCapture(hLB);
      }
      return result;
    }
    case WM_MOUSEMOVE:
      if (!state.dragging) break;
      switch (Notify(hLB, DL_DRAGGING, ScreenOf(hLB, lParam))) {
        case DL_STOPCURSOR: SetCursor(korvane::DragCursor(korvane::DragCursorKind::None)); break;
        case DL_COPYCURSOR: SetCursor(korvane::DragCursor(korvane::DragCursorKind::Copy)); break;
        case DL_MOVECURSOR: SetCursor(korvane::DragCursor(korvane::DragCursorKind::Move)); break;
        default: break;  // the parent set it
      }
      return 0;
    case WM_LBUTTONUP:
      if (!state.dragging) break;
      EndDrag(hLB, state, DL_DROPPED, ScreenOf(hLB, lParam));
      // The list box ends its own tracking where the press was, so that the
      // release changes no selection.
      return CallWindowProcA(previous, hLB, message, wParam, MAKELPARAM(state.pressed.x, state.pressed.y));
    case WM_RBUTTONDOWN:
    case WM_CANCELMODE:
    case WM_KEYDOWN:
      // The right button, Escape or a cancel ends the drag without a drop.
      if (state.dragging && (message != WM_KEYDOWN || wParam == VK_ESCAPE)) {
        POINT screen;
        GetCursorPos(&screen);
        EndDrag(hLB, state, DL_CANCELDRAG, screen);
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      if (state.dragging && reinterpret_cast<HWND>(lParam) != hLB) {
        POINT screen;
        GetCursorPos(&screen);
        state.dragging = false;
        Notify(hLB, DL_CANCELDRAG, screen);
      }
      break;
    case WM_NCDESTROY: {
      SetWindowLongPtrA(hLB, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      RemovePropA(hLB, kStateProperty);
      delete found;
      return CallWindowProcA(previous, hLB, message, wParam, lParam);
    }
    default:
      break;
  }
  return CallWindowProcA(previous, hLB, message, wParam, lParam);
}

}  // namespace

BOOL MakeDragList(HWND hLB) {
  if (!IsWindow(hLB) || !IsListBox(hLB)) return FALSE;
  if (StateOf(hLB) != nullptr) return TRUE;
  auto* state = new DragListState;
  state->previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hLB, GWLP_WNDPROC));
  if (!SetPropA(hLB, kStateProperty, static_cast<HANDLE>(state))) {
    delete state;
    return FALSE;
  }
  SetWindowLongPtrA(hLB, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DragListProc));
  return TRUE;
}

int LBItemFromPt(HWND hLB, POINT pt, BOOL bAutoScroll) {
  if (!IsWindow(hLB)) return -1;
  POINT client = pt;
  ScreenToClient(hLB, &client);
  RECT area;
  GetClientRect(hLB, &area);
  const int count = static_cast<int>(SendMessageA(hLB, LB_GETCOUNT, 0, 0));
  if (client.x < area.left || client.x >= area.right) return -1;
  if (client.y < area.top || client.y >= area.bottom) {
    // Beside the list: it scrolls by an item towards the point.
    if (bAutoScroll) {
      DragListState* state = StateOf(hLB);
      const DWORD now = GetTickCount();
      if (state == nullptr || now - state->lastScroll >= kScrollInterval) {
        if (state != nullptr) state->lastScroll = now;
        const int top = static_cast<int>(SendMessageA(hLB, LB_GETTOPINDEX, 0, 0));
        const int next = client.y < area.top ? top - 1 : top + 1;
        if (next >= 0 && next < count) SendMessageA(hLB, LB_SETTOPINDEX, static_cast<WPARAM>(next), 0);
      }
    }
    return -1;
  }
  for (int item = static_cast<int>(SendMessageA(hLB, LB_GETTOPINDEX, 0, 0)); item < count; ++item) {
    RECT rect;
    if (SendMessageA(hLB, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect)) == LB_ERR)
      break;
    if (rect.top >= area.bottom) break;
    if (client.y >= rect.top && client.y < rect.bottom) return item;
  }
  return -1;
}

void DrawInsert(HWND hParent, HWND hLB, int nItem) {
  DragListState* state = StateOf(hLB);
  if (state == nullptr || !IsWindow(hParent)) return;
  if (nItem == state->insertItem) return;
  // The old mark goes: the parent paints that spot again.
  if (state->insertItem >= 0) {
    InvalidateRect(hParent, &state->insertRect, TRUE);
    UpdateWindow(hParent);
  }
  state->insertItem = -1;
  if (nItem < 0) return;
  RECT item;
  if (SendMessageA(hLB, LB_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)) == LB_ERR)
    return;
  POINT at{0, item.top};
  ClientToScreen(hLB, &at);
  RECT box;
  GetWindowRect(hLB, &box);
  POINT tip{box.left - 1, at.y};
  ScreenToClient(hParent, &tip);
  const RECT mark{tip.x - kMarkWidth, tip.y - kMarkHalfHeight, tip.x, tip.y + kMarkHalfHeight + 1};
  // An arrow pointing right at the gap above the item.
  HDC dc = GetDC(hParent);
  HBRUSH ink = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (int column = 0; column < kMarkWidth; ++column) {
    const int half = kMarkHalfHeight * (kMarkWidth - column) / kMarkWidth;
    const RECT line{mark.left + column, tip.y - half, mark.left + column + 1, tip.y + half + 1};
    FillRect(dc, &line, ink);
  }
  ReleaseDC(hParent, dc);
  state->insertItem = nItem;
  state->insertRect = mark;
}
