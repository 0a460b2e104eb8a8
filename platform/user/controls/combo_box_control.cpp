// The combo box control: a drop-down list (CBS_DROPDOWNLIST) or an edit with
// a drop-down list (CBS_DROPDOWN). The list is a list box popup shown below
// the box; its height is the height the box was created with.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/controls/list_box_control.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/rect.h"
#include "platform/user/system_metrics.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

// The box tells its children apart by window handle in WM_COMMAND, so this id is never compared
// here.
constexpr int kEditId = 1001;

// The items, their data and the selection live in the list box alone, and the text of an editable
// box in the edit. This holds just the handles and the drop and focus flags, so a question about
// an item goes to the list as a message.
class ComboState : public ControlState {
 public:
  HWND list = nullptr;
  HWND edit = nullptr;
  // The height of box and list together; ShowList takes the box's own height off it.
  int droppedHeight = 0;
  int droppedWidth = 0;  // CB_SETDROPPEDWIDTH; the list is never narrower than the box
  bool dropped = false;
  // Stays set while the focus moves on into the edit or the list, so it speaks for the box as a
  // whole.
  bool focused = false;
};

// The low two bits are a number, not flags: simple is 1, drop-down 2, drop-down list 3. A plain
// bit test for CBS_DROPDOWN would also take in CBS_DROPDOWNLIST.
bool HasEdit(HWND hwnd) { return (StyleOf(hwnd) & 0x3) == CBS_DROPDOWN || (StyleOf(hwnd) & 0x3) == CBS_SIMPLE; }

// A font line of 16 pixels gives a box of 24. WM_WINDOWPOSCHANGING holds the box to this height,
// so a change here also moves the text area and the list's room.
int BoxHeight(const ComboState& state) { return LineHeight(state.font) + 8; }

// As wide as a vertical scroll bar and two pixels inside the client area: with a client 100 wide
// and a bar of 17, it runs from 81 to 98.
RECT ButtonRect(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  int width = GetSystemMetrics(SM_CXVSCROLL);
  return {client.right - 2 - width, client.top + 2, client.right - 2, client.bottom - 2};
}

// Ends one pixel short of the button, so it follows the button's width. The edit is placed here,
// and without an edit the selected item is drawn here.
RECT TextRect(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  RECT button = ButtonRect(hwnd);
  return {client.left + 3, client.top + 3, button.left - 1, client.bottom - 3};
}

// Empty for a negative index, which is what Selected gives when nothing is selected, and for an
// index the list refuses.
std::string ItemText(const ComboState& state, int index) {
  if (index < 0) return {};
  auto length = SendMessageA(state.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  // One byte more than the text, for the terminator LB_GETTEXT writes; the last resize cuts it off
  // again.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(state.list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

// LB_ERR, which is -1, when nothing is selected; callers test for a negative index before using
// it.
int Selected(const ComboState& state) { return static_cast<int>(SendMessageA(state.list, LB_GETCURSEL, 0, 0)); }

// The edit (or the box) shows the selected item.
void ShowSelection(HWND hwnd, const ComboState& state) {
  if (state.edit) {
    // With nothing selected the edit keeps what it shows, so a caller that wants it empty must
    // clear it first, as CB_SETCURSEL does.
    int index = Selected(state);
    if (index >= 0) SetWindowTextA(state.edit, ItemText(state, index).c_str());
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

int DroppedWidth(HWND hwnd, const ComboState& state) {
  RECT box;
  GetWindowRect(hwnd, &box);
  return std::max(static_cast<int>(box.right - box.left), state.droppedWidth);
}

// The one place that changes `dropped`. A call that asks for the present state does nothing, so
// each CBN_DROPDOWN is followed by one CBN_CLOSEUP before the next.
void ShowList(HWND hwnd, ComboState& state, bool show) {
  if (show == state.dropped) return;
  if (show) {
    // Sent before the items are counted, so a parent that fills the list in answer gets a list
    // sized for the new items.
    NotifyParent(hwnd, CBN_DROPDOWN);
    RECT box;
    GetWindowRect(hwnd, &box);
    int items = std::max(1, static_cast<int>(SendMessageA(state.list, LB_GETCOUNT, 0, 0)));
    int itemHeight = static_cast<int>(SendMessageA(state.list, LB_GETITEMHEIGHT, 0, 0));
    // The room below the box, at least one row, but no more than the items need; the 2 is the
    // list's border. With a dropped height of 200, a box of 24 and rows of 16, ten items give
    // min(176, 162) = 162 and thirty give min(176, 482) = 176.
    int height = std::min(std::max(state.droppedHeight - (box.bottom - box.top), itemHeight + 2), items * itemHeight + 2);
    SetWindowPos(state.list, HWND_TOPMOST, box.left, box.bottom, DroppedWidth(hwnd, state), height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    state.dropped = true;
    // While the list is open the mouse's messages go to it wherever the pointer is, so it can
    // notice a click outside itself.
    SetCapture(state.list);
  } else {
    // Cleared before the capture goes and the list hides, so a second request to close that
    // arrives during either returns at once.
    state.dropped = false;
    if (GetCapture() == state.list) ReleaseCapture();
    ShowWindow(state.list, SW_HIDE);
    NotifyParent(hwnd, CBN_CLOSEUP);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The user picked an item (or cancelled) in the drop-down list.
void ListPicked(HWND hwnd, ComboState& state, bool picked) {
  // Closed first, so the parent hears CBN_CLOSEUP before it hears how the choice ended.
  ShowList(hwnd, state, false);
  if (picked) {
    ShowSelection(hwnd, state);
    NotifyParent(hwnd, CBN_SELCHANGE);
    NotifyParent(hwnd, CBN_SELENDOK);
  } else {
    NotifyParent(hwnd, CBN_SELENDCANCEL);
  }
}

// Moves the selection as the arrow keys do on a closed box.
void Step(HWND hwnd, ComboState& state, int delta) {
  int count = static_cast<int>(SendMessageA(state.list, LB_GETCOUNT, 0, 0));
  // The clamp below needs an upper bound of at least 0, which an empty list would not give.
  if (count == 0) return;
  // With nothing selected, a step either way picks item 0. Otherwise the ends hold: from item 4 of
  // 5, a step of 1 is clamped back to 4, and the next line then leaves without a notice.
  int index = std::clamp(Selected(state) < 0 ? 0 : Selected(state) + delta, 0, count - 1);
  if (index == Selected(state)) return;
  SendMessageA(state.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  ShowSelection(hwnd, state);
  NotifyParent(hwnd, CBN_SELCHANGE);
}

// Serves both WM_PAINT and WM_PRINTCLIENT. WM_ERASEBKGND erases nothing, so the background must be
// filled here, before the button and the item go on top of it.
void Paint(HWND hwnd, HDC hdc, const ComboState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  HGDIOBJ oldFont = SelectObject(hdc, ControlFont(state.font));
  bool enabled = IsEnabledControl(hwnd);
  // Asking for the brush also lets the parent set colours on the context. A disabled box asks as a
  // static does, so it gets the colours of text that can't be changed.
  HBRUSH background = ControlBrush(hwnd, hdc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  RECT edge = client;
  // BF_ADJUST shrinks `edge` to the inside of the border, so the fill below leaves the border
  // alone.
  DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (background) FillRect(hdc, &edge, background);
  RECT button = ButtonRect(hwnd);
  DrawFrameControl(hdc, &button, DFC_SCROLL,
                   DFCS_SCROLLCOMBOBOX | (state.dropped ? DFCS_PUSHED | DFCS_FLAT : 0) | (enabled ? 0 : DFCS_INACTIVE));
  // With an edit neither branch runs: the edit is a child window over this area and paints itself.
  if (!state.edit && (StyleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) {
    // The owner draws the selected item in the selection field.
    RECT text = TextRect(hwnd);
    // With nothing selected the item id becomes -1 as an unsigned number and the item data 0; the
    // owner is still asked to draw the empty field.
    int selected = Selected(state);
    bool highlight = state.focused && !state.dropped;
    DRAWITEMSTRUCT draw{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(selected), ODA_DRAWENTIRE,
                        static_cast<UINT>(ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) |
                                          (enabled ? 0 : ODS_DISABLED)),
                        hwnd, hdc, text,
                        static_cast<ULONG_PTR>(selected >= 0 ? SendMessageA(state.list, LB_GETITEMDATA, static_cast<WPARAM>(selected), 0) : 0)};
    SendMessageA(GetParent(hwnd), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
  } else if (!state.edit) {
    RECT text = TextRect(hwnd);
    // While the list is open the highlight is left to it, so the field is drawn plain.
    bool highlight = state.focused && !state.dropped;
    if (highlight) FillRect(hdc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(!enabled ? COLOR_GRAYTEXT : highlight ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT label{text.left + 2, text.top, text.right, text.bottom};
    DrawTextA(hdc, ItemText(state, Selected(state)).c_str(), -1, &label,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (highlight) DrawFocusRect(hdc, &text);
  }
  SelectObject(hdc, oldFont);
}

// The order matters: the list must exist before the box is resized, and the box must have its
// final size before the edit is placed in it.
void Create(HWND hwnd, ComboState& state, const CREATESTRUCTA& create) {
  state.droppedHeight = create.cy;
  DWORD listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
  DWORD style = StyleOf(hwnd);
  if (style & CBS_SORT) listStyle |= LBS_SORT;
  // An owner-drawn box's list is owner-drawn the same way, in its name.
  if (style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
  if (style & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWVARIABLE;
  if (style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
  // The scroll bars a combo box is given belong to its list, never to the box.
  if (style & WS_HSCROLL) listStyle |= WS_HSCROLL;
  if (style & (WS_VSCROLL | WS_HSCROLL)) {
    SetWindowLongPtrA(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style & ~(WS_VSCROLL | WS_HSCROLL)));
    // The frame was worked out with the bars in the style; SWP_FRAMECHANGED has it worked out
    // again without them.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Made without WS_VISIBLE and at no real place, since ShowList gives it position and size at
  // each drop. It is a popup owned by the box rather than a child, so it can reach beyond the
  // parent's client area.
  state.list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kComboListClass, "", listStyle, 0, 0,
                               create.cx, std::max(create.cy, 10), hwnd, nullptr, create.hInstance, nullptr);
  SendMessageA(state.list, kListSetCombo, 0, reinterpret_cast<LPARAM>(hwnd));
  // Exactly the box's own height, which WM_WINDOWPOSCHANGING lets pass without taking it for a new
  // dropped height. A box created 200 high with a 16-pixel font becomes 24 high and keeps 200 for
  // the drop.
  SetWindowPos(hwnd, nullptr, 0, 0, create.cx, BoxHeight(state), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (HasEdit(hwnd)) {
    RECT text = TextRect(hwnd);
    // The name the box was created with becomes the edit's first text.
    state.edit = CreateWindowExA(0, WC_EDITA, create.lpszName ? create.lpszName : "",
                                 WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, text.left, text.top,
                                 text.right - text.left, text.bottom - text.top, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), create.hInstance, nullptr);
  }
}

// LB_ERR and CB_ERR are both -1 and the out-of-space answers both -2, so the list's answer can go
// back to the box's caller as it is.
LRESULT Forward(const ComboState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(state.list, message, wParam, lParam);
}

// Many cases send messages that come back into this procedure before they return, so the flags in
// `state` must be right before a notice goes out. `control` keeps the window alive through such
// nested calls.
LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<ComboState> control = ControlOf<ComboState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  ComboState& state = *control.state;
  LRESULT result;
  if (HandleFontMessage(hwnd, state, message, wParam, lParam, &result)) {
    if (message == WM_SETFONT) {
      // HandleFontMessage has already stored the font, so BoxHeight below measures the new one.
      // The list and the edit have fonts of their own and must be told separately.
      Forward(state, WM_SETFONT, wParam, lParam);
      if (state.edit) SendMessageA(state.edit, WM_SETFONT, wParam, lParam);
      RECT box;
      GetWindowRect(hwnd, &box);
      SetWindowPos(hwnd, nullptr, 0, 0, box.right - box.left, BoxHeight(state), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return result;
  }
  switch (message) {
    case WM_CREATE: Create(hwnd, state, *reinterpret_cast<const CREATESTRUCTA*>(lParam)); return 0;
    case WM_DESTROY:
      // The edit is a child and goes with the box; the list is a popup and is destroyed by hand.
      // Clearing the handle makes the later tests of state.list skip it.
      if (state.list) DestroyWindow(state.list);
      state.list = nullptr;
      return 0;
    case WM_SIZE:
      // The first resize, during Create, comes before there is an edit to move.
      if (state.edit) {
        RECT text = TextRect(hwnd);
        MoveWindow(state.edit, text.left, text.top, text.right - text.left, text.bottom - text.top, TRUE);
      }
      return 0;
    case WM_GETDLGCODE: {
      // With its list open, Return and Escape are the list's: they pick or
      // drop its item, and the dialog's default and Cancel buttons wait.
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      const bool listKey = key != nullptr && key->message == WM_KEYDOWN &&
                           (key->wParam == VK_RETURN || key->wParam == VK_ESCAPE);
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (state.dropped && listKey ? DLGC_WANTALLKEYS : 0);
    }
    case WM_WINDOWPOSCHANGING: {
      // A height given to the box is the height of box and list together:
      // the list takes it when it drops, the box keeps its own.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      // A resize to 150 of a box that needs 24 stores 150 for the drop and lets the box be 24. The
      // box's own resizes already ask for BoxHeight, so they leave the dropped height alone.
      if (!(pos->flags & SWP_NOSIZE) && state.list && pos->cy != BoxHeight(state)) {
        state.droppedHeight = pos->cy;
        pos->cy = BoxHeight(state);
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    case CB_GETHORIZONTALEXTENT: return Forward(state, LB_GETHORIZONTALEXTENT, 0, 0);
    case CB_SETHORIZONTALEXTENT: return Forward(state, LB_SETHORIZONTALEXTENT, wParam, 0);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      Paint(hwnd, hdc, state);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(hwnd, reinterpret_cast<HDC>(wParam), state); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT button = ButtonRect(hwnd);
      // Beside an edit only the button drops the list; without an edit a click anywhere in the box
      // does.
      if (state.edit && !PtInRect(&button, point)) return 0;
      SetFocus(state.edit ? state.edit : hwnd);
      ShowList(hwnd, state, !state.dropped);
      return 0;
    }
    case WM_KEYDOWN:
      // While the list is open, keys act on it: Return picks, Escape cancels, Up and Down are
      // handed on, and the others are swallowed so that they don't step the closed box's
      // selection.
      if (state.dropped) {
        if (wParam == VK_RETURN) ListPicked(hwnd, state, true);
        else if (wParam == VK_ESCAPE) ListPicked(hwnd, state, false);
        else if (wParam == VK_UP || wParam == VK_DOWN) Forward(state, WM_KEYDOWN, wParam, lParam);
        return 0;
      }
      if (wParam == VK_F4 || (wParam == VK_DOWN && (GetKeyState(VK_MENU) & 0x8000))) ShowList(hwnd, state, true);
      else if (wParam == VK_UP || wParam == VK_LEFT) Step(hwnd, state, -1);
      else if (wParam == VK_DOWN || wParam == VK_RIGHT) Step(hwnd, state, 1);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_DOWN || wParam == VK_UP) {
        ShowList(hwnd, state, !state.dropped);
        return 0;
      }
      // Other Alt keys go on to DefWindowProcA, which Alt+F4 and the menu keys depend on.
      break;
    case WM_CHAR: {
      char typed[2] = {static_cast<char>(wParam), 0};
      // The search starts after the selected item and wraps round, so a repeated letter walks
      // through its matches. With Apple, Avocado and Banana and Apple selected, "a" gives Avocado
      // and another "a" gives Apple again.
      int index = static_cast<int>(Forward(state, LB_FINDSTRING, static_cast<WPARAM>(Selected(state)), reinterpret_cast<LPARAM>(typed)));
      if (index >= 0 && index != Selected(state)) {
        Forward(state, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ShowSelection(hwnd, state);
        NotifyParent(hwnd, CBN_SELCHANGE);
      }
      return 0;
    }
    case WM_SETFOCUS:
      // Set first, so that the edit's own notice below tells nothing twice.
      state.focused = true;
      if (state.edit) {
        // This sends the box a WM_KILLFOCUS that names the edit, which that case ignores, so
        // `focused` stays set.
        SetFocus(state.edit);
        SendMessageA(state.edit, EM_SETSEL, 0, -1);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS: {
      HWND next = reinterpret_cast<HWND>(wParam);
      if (next == state.edit || next == state.list) return 0;
      // Closed before the notice, so the parent hears CBN_CLOSEUP ahead of CBN_KILLFOCUS.
      ShowList(hwnd, state, false);
      state.focused = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, CBN_KILLFOCUS);
      return 0;
    }
    case WM_ENABLE:
      // The edit is a window with its own enabled state, and would still take typing if only the
      // box were disabled.
      if (state.edit) EnableWindow(state.edit, static_cast<BOOL>(wParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lParam);
      WORD code = HIWORD(wParam);
      // The children report to the box, and their notices are turned into the CBN_ codes the
      // parent expects.
      if (from == state.list && (code == LBN_SELCHANGE || code == LBN_SELCANCEL)) {
        ListPicked(hwnd, state, code == LBN_SELCHANGE);
      } else if (from == state.edit && code == EN_CHANGE) {
        NotifyParent(hwnd, CBN_EDITCHANGE);
      } else if (from == state.edit && code == EN_UPDATE) {
        NotifyParent(hwnd, CBN_EDITUPDATE);
      } else if (from == state.edit && code == EN_SETFOCUS && !state.focused) {
        // The edit took the focus straight away (a click into it).
        state.focused = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, CBN_SETFOCUS);
      } else if (from == state.edit && code == EN_KILLFOCUS) {
        HWND focus = GetFocus();
        // Passed on as the box's own loss of focus, so closing the list and telling the parent are
        // done in one place. A move to the box or its list is not a loss.
        if (focus != hwnd && focus != state.list) SendMessageA(hwnd, WM_KILLFOCUS, reinterpret_cast<WPARAM>(focus), 0);
      }
      return 0;
    }
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      if (state.edit) return SetWindowTextA(state.edit, text);
      // Without an edit, setting the text means selecting the item that has exactly this text; -1
      // searches from the first item. The parent gets no CBN_SELCHANGE, as the user chose nothing.
      int index = static_cast<int>(Forward(state, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam));
      if (index < 0) return CB_ERR;
      Forward(state, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case WM_GETTEXT:
      if (state.edit) return SendMessageA(state.edit, WM_GETTEXT, wParam, lParam);
      return CopyText(ItemText(state, Selected(state)), wParam, lParam);
    case WM_GETTEXTLENGTH:
      if (state.edit) return SendMessageA(state.edit, WM_GETTEXTLENGTH, 0, 0);
      return static_cast<LRESULT>(ItemText(state, Selected(state)).size());
    case WM_SETREDRAW:
      // The list holds the items: it waits with its bar while redraw is off.
      if (state.list) Forward(state, WM_SETREDRAW, wParam, 0);
      // DefWindowProcA still has to switch the redraw of the box itself.
      break;
    case CB_ADDSTRING: return Forward(state, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return Forward(state, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: return Forward(state, LB_DELETESTRING, wParam, lParam);
    case CB_RESETCONTENT:
      Forward(state, LB_RESETCONTENT, 0, 0);
      InvalidateRect(hwnd, nullptr, TRUE);
      return CB_OKAY;
    case CB_GETCOUNT: return Forward(state, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return Forward(state, LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: {
      LRESULT index = Forward(state, LB_SETCURSEL, wParam, 0);
      // ShowSelection leaves the edit alone when nothing is selected, so the old item's text is
      // cleared here.
      if (state.edit && index < 0) SetWindowTextA(state.edit, "");
      ShowSelection(hwnd, state);
      return index;
    }
    case CB_GETLBTEXT: return Forward(state, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return Forward(state, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING: return Forward(state, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return Forward(state, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
      LRESULT index = Forward(state, LB_SELECTSTRING, wParam, lParam);
      // Without a match there is no new selection to show.
      if (index >= 0) ShowSelection(hwnd, state);
      return index;
    }
    case CB_GETITEMDATA: return Forward(state, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA: return Forward(state, LB_SETITEMDATA, wParam, lParam);
    case CB_GETITEMHEIGHT: return Forward(state, LB_GETITEMHEIGHT, wParam, 0);
    case CB_SETITEMHEIGHT: return Forward(state, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_SHOWDROPDOWN: ShowList(hwnd, state, wParam != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return state.dropped;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lParam) return FALSE;
      RECT box;
      GetWindowRect(hwnd, &box);
      *reinterpret_cast<RECT*>(lParam) = {box.left, box.top, box.left + DroppedWidth(hwnd, state),
                                          box.top + state.droppedHeight};
      return TRUE;
    }
    case CB_SETDROPPEDWIDTH:
      if (static_cast<int>(wParam) < 0) return CB_ERR;
      // The width is stored as asked but answered as used: 50 on a box 120 wide answers 120.
      state.droppedWidth = static_cast<int>(std::min<WPARAM>(wParam, 0x7FFF));
      return DroppedWidth(hwnd, state);
    case CB_GETDROPPEDWIDTH: return DroppedWidth(hwnd, state);
    case CB_GETCOMBOBOXINFO: {
      auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
      // The caller must fill in cbSize first; another size means another layout, and nothing is
      // written.
      if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
      info->rcItem = TextRect(hwnd);
      info->rcButton = ButtonRect(hwnd);
      info->stateButton = state.dropped ? STATE_SYSTEM_PRESSED : 0;
      info->hwndCombo = hwnd;
      info->hwndItem = state.edit ? state.edit : hwnd;
      info->hwndList = state.list;
      return TRUE;
    }
    case CB_LIMITTEXT: return state.edit ? SendMessageA(state.edit, EM_LIMITTEXT, wParam, 0) : CB_ERR;
    case CB_GETEDITSEL: return state.edit ? SendMessageA(state.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
      // Both ends are signed 16-bit halves of lParam, so 0xFFFF becomes -1: as the end it means
      // the end of the text, as the start it removes the selection. The comma drops EM_SETSEL's
      // answer in favour of TRUE.
      return state.edit ? (SendMessageA(state.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                                        static_cast<SHORT>(HIWORD(lParam))), TRUE)
                        : CB_ERR;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterComboBoxClasses() {
  WNDCLASSEXA description{};
  description.cbSize = sizeof(description);
  // CS_DBLCLKS turns the second of two quick clicks into WM_LBUTTONDBLCLK, which the procedure
  // treats like a first click. The redraw styles repaint the whole box on a resize, because the
  // button moves with the right edge.
  description.style = CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;
  description.lpfnWndProc = ComboBoxProc;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  description.lpszClassName = WC_COMBOBOXA;
  RegisterSystemClass(description);
}

}  // namespace korvane::user
