// The tool bar: a row of buttons showing images of an image list (a hot
// list for the button under the mouse, a disabled list for disabled
// buttons), with separators (whose width can make room for a control placed
// over them), check and check-group buttons, drop-down buttons that tell the
// owner (TBN_DROPDOWN), button states (enabled, checked, pressed, hidden),
// placed at the top of its parent. With TBSTYLE_TOOLTIPS it makes a tool tip
// control with one tool per button, whose text it asks the owner for
// (TTN_GETDISPINFO with the button's command id).
#include <algorithm>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/bitmap_resources.h"
#include "platform/user/common_controls.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/rect.h"
#include "platform/user/system_metrics.h"
#include "platform/user/tool_tips.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

// Used when a separator's iBitmap is zero or negative; a positive iBitmap is itself the width in
// pixels.
constexpr int kSeparatorWidth = 8;
// Layout adds this strip to a button's width, Paint takes it off the face again, and DropDown
// measures the clickable arrow with it, so all three must use the same value.
constexpr int kArrowWidth = 14;
constexpr int kToolBarMargin = 2;
// The colour of tool bar bitmaps that shows the bar through.
constexpr COLORREF kTransparentGrey = RGB(192, 192, 192);

// The owner's description of a button together with the rectangle derived from it. Layout
// recomputes the rectangle, so a change to a width, style or hidden state leaves it stale until
// Layout runs again.
struct Button {
  TBBUTTON data{};
  RECT rect{};  // where it was laid out; empty when hidden
};

class ToolBarState : public ControlState {
 public:
  // Vector order is the order from left to right, and hot, pressed and the index messages all
  // refer to positions in it.
  std::vector<Button> buttons;
  // The defaults already leave the 7 pixels around the image that TB_SETBITMAPSIZE keeps: 16 + 7 =
  // 23 fits in 24, and 15 + 7 = 22.
  SIZE buttonSize{24, 22};
  SIZE bitmapSize{16, 15};
  HIMAGELIST images = nullptr;
  // True only for a list that AddBitmap created. A list handed in through TB_SETIMAGELIST stays
  // the caller's, as do the hot and disabled lists, and is not destroyed here.
  bool ownsImages = false;
  HIMAGELIST hotImages = nullptr;
  HIMAGELIST disabledImages = nullptr;
  int indent = 0;         // room before the first button
  int hot = -1;           // the button under the mouse
  HWND tips = nullptr;    // the tool tip control
  bool ownsTips = false;
  // Kept apart from the buttons so that UpdateTools can still delete a tool after its button has
  // been erased or given another command.
  std::vector<UINT_PTR> tools;  // the tools given to it (the buttons' commands)
  DWORD extendedStyle = 0;
  HWND notify = nullptr;  // TB_SETPARENT; else the parent
  int pressed = -1;       // the button held down
  ~ToolBarState() override {
    if (ownsImages) ImageList_Destroy(images);
  }
};

bool IsSeparator(const TBBUTTON& b) { return (b.fsStyle & TBSTYLE_SEP) != 0; }

// Both the button's style and the bar's extended style are needed. A drop-down button without the
// extended style has no arrow strip and drops down wherever it is clicked.
bool HasArrow(const ToolBarState& state, const TBBUTTON& b) {
  return (b.fsStyle & BTNS_DROPDOWN) && (state.extendedStyle & TBSTYLE_EX_DRAWDDARROWS);
}

HWND NotifyTarget(HWND hwnd, const ToolBarState& state) { return state.notify ? state.notify : GetParent(hwnd); }

// Places the buttons in one row without wrapping, each starting where the last one ended. With no
// indent, a plain button, a separator with iBitmap 0 and another button get x ranges 0 to 24, 24
// to 32 and 32 to 56; an arrow would make a button 24 + 14 = 38 wide.
void Layout(ToolBarState& state) {
  int x = state.indent;
  for (Button& button : state.buttons) {
    const TBBUTTON& b = button.data;
    if (b.fsState & TBSTATE_HIDDEN) {
      // The empty rectangle sits at the current x, and x does not advance, so the next visible
      // button closes the gap.
      button.rect = {x, kToolBarMargin, x, kToolBarMargin};
      continue;
    }
    int width = IsSeparator(b) ? (b.iBitmap > 0 ? b.iBitmap : kSeparatorWidth)
                               : state.buttonSize.cx + (HasArrow(state, b) ? kArrowWidth : 0);
    button.rect = {x, kToolBarMargin, x + width, kToolBarMargin + state.buttonSize.cy};
    x += width;
  }
}

// The margin counts above and below the buttons, with 2 pixels more: the default is 22 + 4 + 2 =
// 28.
int BarHeight(const ToolBarState& state) { return state.buttonSize.cy + 2 * kToolBarMargin + 2; }

// Stretches the bar across the parent's client width at the top or bottom edge. It reads only the
// button height, so it can run before Layout.
void Place(HWND hwnd, const ToolBarState& state) {
  DWORD style = StyleOf(hwnd);
  // Either style leaves position and size entirely to the owner.
  if (style & (CCS_NORESIZE | CCS_NOPARENTALIGN)) return;
  RECT parent;
  GetClientRect(GetParent(hwnd), &parent);
  int height = BarHeight(state);
  // CCS_BOTTOM is made of several bits, one of which is CCS_TOP, so the whole value must be
  // compared; a plain bit test would also send a CCS_TOP bar to the bottom.
  int top = (style & CCS_BOTTOM) == CCS_BOTTOM ? parent.bottom - height : 0;
  SetWindowPos(hwnd, nullptr, 0, top, parent.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// One tool per button (not separators) over its rectangle.
void UpdateTools(HWND hwnd, ToolBarState& state) {
  if (state.tips == nullptr) return;
  // Old tools are removed by the recorded ids, not by walking the buttons, which may already
  // differ from those the tools were made for.
  for (const UINT_PTR id : state.tools) {
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = hwnd;
    tool.uId = id;
    SendMessageA(state.tips, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
  state.tools.clear();
  for (const Button& button : state.buttons) {
    if (IsSeparator(button.data) || (button.data.fsState & TBSTATE_HIDDEN)) continue;
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = hwnd;
    tool.uId = static_cast<UINT_PTR>(button.data.idCommand);
    tool.rect = button.rect;
    // The tip control asks this window for the text when it needs it, and the WM_NOTIFY case
    // passes the question on to the notify target.
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    // Only tools the tip control accepted are recorded, so the next update deletes just those.
    if (SendMessageA(state.tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool))) state.tools.push_back(tool.uId);
  }
}

// Call this after anything that can move, add or remove buttons. Layout has to come first, because
// UpdateTools copies the new rectangles into the tools.
void Changed(HWND hwnd, ToolBarState& state) {
  Layout(state);
  UpdateTools(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Gives the first match when several buttons share a command, and -1 when there is none.
// Separators are passed over, since their idCommand may equal a real button's.
int IndexOfCommand(const ToolBarState& state, int command) {
  for (size_t i = 0; i < state.buttons.size(); ++i)
    if (!IsSeparator(state.buttons[i].data) && state.buttons[i].data.idCommand == command) return static_cast<int>(i);
  return -1;
}

// Disabled buttons and separators count as hits, so callers must filter them. PtInRect leaves out
// the right and bottom edges, so with buttons at 0 to 24 and 24 to 48, x = 24 belongs to the
// second.
int HitTest(const ToolBarState& state, POINT point) {
  for (size_t i = 0; i < state.buttons.size(); ++i) {
    const Button& button = state.buttons[i];
    if (!(button.data.fsState & TBSTATE_HIDDEN) && PtInRect(&button.rect, point)) return static_cast<int>(i);
  }
  return -1;
}

void Paint(HWND hwnd, HDC hdc, const ToolBarState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  // The whole client area is filled here because WM_ERASEBKGND reports the background as done
  // without drawing it.
  FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
  bool flat = (StyleOf(hwnd) & TBSTYLE_FLAT) != 0;
  for (size_t i = 0; i < state.buttons.size(); ++i) {
    const Button& button = state.buttons[i];
    const TBBUTTON& b = button.data;
    if (b.fsState & TBSTATE_HIDDEN) continue;
    RECT r = button.rect;
    if (IsSeparator(b)) {
      // Only a separator with command 0 gets the etched line; one with a command stays blank.
      if (b.idCommand == 0) {
        // The line is centred: a separator from 24 to 32 has its middle at 28, so the strip runs
        // from 27 to 29 and its left edge is etched.
        RECT line{(r.left + r.right) / 2 - 1, r.top + 1, (r.left + r.right) / 2 + 1, r.bottom - 1};
        DrawEdge(hdc, &line, EDGE_ETCHED, BF_LEFT);
      }
      continue;
    }
    // A checked button looks the same as one being held down, and on a flat bar these are the only
    // buttons with an edge.
    bool down = (b.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
    if (down) {
      DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT);
    } else if (!flat) {
      DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT);
    }
    // The face is the button without its arrow strip, so the image is centred in what remains.
    RECT face = r;
    if (HasArrow(state, b)) {
      face.right -= kArrowWidth;
      RECT arrow{face.right, r.top, r.right, r.bottom};
      if (!flat || down) DrawEdge(hdc, &arrow, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
      int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
      // Three rows, each one pixel high, form a triangle pointing down: they are 7, 5 and 3 pixels
      // wide, as each row loses a pixel at both ends.
      for (int row = 0; row < 3; ++row) {
        RECT line{cx - 3 + row, cy - 1 + row, cx + 4 - row, cy + row};
        FillRect(hdc, &line, GetSysColorBrush(COLOR_BTNTEXT));
      }
    }
    const bool enabled = (b.fsState & TBSTATE_ENABLED) != 0;
    // The disabled list comes first, so a disabled button under the mouse does not take the hot
    // image when a disabled list is set.
    HIMAGELIST images = !enabled && state.disabledImages        ? state.disabledImages
                        : static_cast<int>(i) == state.hot && state.hotImages ? state.hotImages
                                                                 : state.images;
    // An index outside the chosen list draws no image but leaves the button's edge in place. The
    // count is that of the chosen list, which may be shorter than the normal one.
    if (images && b.iBitmap >= 0 && b.iBitmap < ImageList_GetImageCount(images)) {
      // Held or checked buttons shift their image one pixel right and down. A 16 pixel image in a
      // face from 0 to 24 starts at 4, or at 5 when down.
      int x = (face.left + face.right - state.bitmapSize.cx) / 2 + (down ? 1 : 0);
      int y = (face.top + face.bottom - state.bitmapSize.cy) / 2 + (down ? 1 : 0);
      // Images from the disabled list are drawn as they are; any other image is blended to show
      // that its button is disabled.
      const bool faded = !enabled && images != state.disabledImages;
      ImageList_Draw(images, b.iBitmap, hdc, x, y, ILD_TRANSPARENT | (faded ? ILD_BLEND50 : 0));
    }
  }
}

// Returns the index of the first image added, which buttons then use in iBitmap, or -1 on failure.
int AddBitmap(HWND hwnd, ToolBarState& state, int count, const TBADDBITMAP* added) {
  if (added == nullptr || count <= 0) return -1;
  // With a module given, nID is a resource id to load; without one, nID is itself a bitmap handle.
  HBITMAP bitmap = added->hInst ? LoadBitmapA(added->hInst, MAKEINTRESOURCE(added->nID))
                                : reinterpret_cast<HBITMAP>(added->nID);
  if (bitmap == nullptr) return -1;
  if (state.images == nullptr) {
    // The image size is fixed when the list is created, so TB_SETBITMAPSIZE has to come before the
    // first TB_ADDBITMAP to affect this list.
    state.images = ImageList_Create(state.bitmapSize.cx, state.bitmapSize.cy, ILC_COLOR24 | ILC_MASK, count, 8);
    state.ownsImages = true;
  }
  int first = ImageList_AddMasked(state.images, bitmap, kTransparentGrey);
  // Only a bitmap loaded here is deleted; a handle passed in remains the caller's.
  if (added->hInst) DeleteObject(bitmap);
  InvalidateRect(hwnd, nullptr, TRUE);
  return first;
}

bool InsertButtons(HWND hwnd, ToolBarState& state, int at, int count, const TBBUTTON* buttons) {
  if (buttons == nullptr || count < 0) return false;
  // Any position outside 0 to the button count means the end, which is how TB_ADDBUTTONSA appends
  // by passing -1.
  at = at < 0 || at > static_cast<int>(state.buttons.size()) ? static_cast<int>(state.buttons.size()) : at;
  // Adding i to the position keeps the new buttons in the order given. Inserting at 2 puts three
  // buttons at 2, 3 and 4.
  for (int i = 0; i < count; ++i) state.buttons.insert(state.buttons.begin() + at + i, Button{buttons[i], {}});
  Changed(hwnd, state);
  return true;
}

// The state bit of a button by command: set or cleared.
LRESULT ChangeState(HWND hwnd, ToolBarState& state, WPARAM command, BYTE bit, bool on) {
  int index = IndexOfCommand(state, static_cast<int>(command));
  if (index < 0) return FALSE;
  BYTE& flags = state.buttons[static_cast<size_t>(index)].data.fsState;
  BYTE changed = on ? static_cast<BYTE>(flags | bit) : static_cast<BYTE>(flags & ~bit);
  // Setting a bit that already has the wanted value causes no redraw, yet the message still
  // answers TRUE because the button exists.
  if (changed != flags) {
    flags = changed;
    // Hiding or showing moves the later buttons and changes the set of tools, so the layout must
    // be redone. The other bits change only this button's look.
    if (bit == TBSTATE_HIDDEN) {
      Changed(hwnd, state);
    } else {
      InvalidateRect(hwnd, &state.buttons[static_cast<size_t>(index)].rect, TRUE);
    }
  }
  return TRUE;
}

// A check-group button checks itself and unchecks the rest of its group
// (the run of check-group buttons around it).
void Check(HWND hwnd, ToolBarState& state, int index) {
  TBBUTTON& b = state.buttons[static_cast<size_t>(index)].data;
  // TBSTYLE_CHECKGROUP combines the check and group bits, so the comparison must be with the whole
  // value; otherwise a plain check button would be treated as a group member.
  if ((b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
    auto inGroup = [&](int i) {
      return i >= 0 && i < static_cast<int>(state.buttons.size()) &&
             (state.buttons[static_cast<size_t>(i)].data.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
    };
    // The walks in both directions stop at the first button of another kind or at the end of the
    // row. With separators at 0 and 4, checking button 2 clears 1 and 3 and touches nothing
    // beyond.
    for (int i = index - 1; inGroup(i); --i) state.buttons[static_cast<size_t>(i)].data.fsState &= ~TBSTATE_CHECKED;
    for (int i = index + 1; inGroup(i); ++i) state.buttons[static_cast<size_t>(i)].data.fsState &= ~TBSTATE_CHECKED;
    // Set, not toggled, so clicking the checked member of a group leaves it checked.
    b.fsState |= TBSTATE_CHECKED;
  } else {
    b.fsState ^= TBSTATE_CHECKED;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Returns true when the click was used up by the drop-down, in which case the caller starts no
// press and no WM_COMMAND follows. False means the click is an ordinary one.
bool DropDown(HWND hwnd, ToolBarState& state, int index, POINT point) {
  const Button& button = state.buttons[static_cast<size_t>(index)];
  if (!(button.data.fsStyle & BTNS_DROPDOWN)) return false;
  bool onArrow = point.x >= button.rect.right - kArrowWidth;
  // With an arrow shown, a click on the face is an ordinary press unless the style is
  // BTNS_WHOLEDROPDOWN. On a button from 0 to 38, the arrow starts at x = 24.
  if (HasArrow(state, button.data) && !onArrow && !(button.data.fsStyle & BTNS_WHOLEDROPDOWN)) return false;
  NMTOOLBARA notice{};
  notice.hdr = {hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), TBN_DROPDOWN};
  notice.iItem = button.data.idCommand;
  // Copied before the pressed bit is set below, so the owner does not see this temporary state in
  // the notice.
  notice.tbButton = button.data;
  notice.rcButton = button.rect;
  state.buttons[static_cast<size_t>(index)].data.fsState |= TBSTATE_PRESSED;
  InvalidateRect(hwnd, nullptr, TRUE);
  // Paints the pressed look now, because the owner may keep control inside the SendMessage below
  // for as long as its menu is open.
  UpdateWindow(hwnd);
  SendMessageA(NotifyTarget(hwnd, state), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
  // The owner may have deleted buttons while handling the notice, so the index is checked again
  // and the button is looked up afresh.
  if (index < static_cast<int>(state.buttons.size())) state.buttons[static_cast<size_t>(index)].data.fsState &= ~TBSTATE_PRESSED;
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

LRESULT ButtonInfo(HWND hwnd, ToolBarState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* info = reinterpret_cast<TBBUTTONINFOA*>(lParam);
  if (info == nullptr || info->cbSize < sizeof(TBBUTTONINFOA)) return -1;
  // wParam is a position with TBIF_BYINDEX and a command id without it. The range check below
  // covers both cases, including the -1 of an unknown command.
  int index = (info->dwMask & TBIF_BYINDEX) ? static_cast<int>(wParam) : IndexOfCommand(state, static_cast<int>(wParam));
  if (index < 0 || index >= static_cast<int>(state.buttons.size())) return -1;
  Button& button = state.buttons[static_cast<size_t>(index)];
  TBBUTTON& b = button.data;
  if (message == TB_GETBUTTONINFOA) {
    if (info->dwMask & TBIF_COMMAND) info->idCommand = b.idCommand;
    if (info->dwMask & TBIF_IMAGE) info->iImage = b.iBitmap;
    if (info->dwMask & TBIF_STATE) info->fsState = b.fsState;
    if (info->dwMask & TBIF_STYLE) info->fsStyle = b.fsStyle;
    if (info->dwMask & TBIF_LPARAM) info->lParam = b.dwData;
    // This is the laid-out width, so it includes an arrow strip and is 0 for a hidden button.
    if (info->dwMask & TBIF_SIZE) info->cx = static_cast<WORD>(button.rect.right - button.rect.left);
    return index;
  }
  if (info->dwMask & TBIF_COMMAND) b.idCommand = info->idCommand;
  if (info->dwMask & TBIF_IMAGE) b.iBitmap = info->iImage;
  if (info->dwMask & TBIF_STATE) b.fsState = info->fsState;
  // The style is stored before the size is looked at, so a button turned into a separator in this
  // same call can take its width too. That width then replaces an image index given alongside it.
  if (info->dwMask & TBIF_STYLE) b.fsStyle = info->fsStyle;
  if (info->dwMask & TBIF_LPARAM) b.dwData = info->lParam;
  // A separator's width is its image field, so a control can sit over it.
  if ((info->dwMask & TBIF_SIZE) && IsSeparator(b)) b.iBitmap = info->cx;
  Changed(hwnd, state);
  return TRUE;
}

LRESULT CALLBACK ToolBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<ToolBarState> control = ControlOf<ToolBarState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  ToolBarState& state = *control.state;
  LRESULT result;
  if (HandleFontMessage(hwnd, state, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_CREATE:
      // The style is read only at creation; setting it later makes no tip control. There are no
      // buttons yet, so the tools come with the first UpdateTools.
      if (StyleOf(hwnd) & TBSTYLE_TOOLTIPS) {
        state.tips = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd,
                                     nullptr, nullptr, nullptr);
        state.ownsTips = state.tips != nullptr;
      }
      Place(hwnd, state);
      return 0;
    case WM_DESTROY:
      // Only a tip control made here is destroyed, and IsWindow covers one that is already gone.
      // Clearing the handle afterwards makes any later UpdateTools return at once.
      if (state.ownsTips && IsWindow(state.tips)) DestroyWindow(state.tips);
      state.tips = nullptr;
      return 0;
    case WM_NOTIFY:
      // A tip's text comes from the owner, asked with the button's command.
      if (lParam != 0 && reinterpret_cast<const NMHDR*>(lParam)->hwndFrom == state.tips)
        return SendMessageA(NotifyTarget(hwnd, state), WM_NOTIFY, wParam, lParam);
      return 0;
    case WM_MOUSEMOVE: {
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (state.tips != nullptr) {
        // The tip control does not see this window's mouse messages by itself, so they are
        // relayed. The message's point is in screen coordinates, unlike lParam.
        MSG relayed{hwnd, message, wParam, lParam, 0, {}};
        GetCursorPos(&relayed.pt);
        SendMessageA(state.tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
      }
      // While a button is held down, the hot button stays as it was.
      const int hot = state.pressed < 0 ? HitTest(state, point) : state.hot;
      if (hot != state.hot) {
        // Without a hot list the hot button looks like the others, so only the index is updated.
        // The old index is checked against the size because buttons may have been deleted since it
        // was stored.
        if (state.hotImages) {
          if (state.hot >= 0 && state.hot < static_cast<int>(state.buttons.size()))
            InvalidateRect(hwnd, &state.buttons[static_cast<size_t>(state.hot)].rect, TRUE);
          if (hot >= 0) InvalidateRect(hwnd, &state.buttons[static_cast<size_t>(hot)].rect, TRUE);
        }
        state.hot = hot;
      }
      return 0;
    }
    case WM_SIZE:
      Layout(state);
      UpdateTools(hwnd, state);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      Paint(hwnd, hdc, state);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(hwnd, reinterpret_cast<HDC>(wParam), state); return 0;
    case WM_LBUTTONDOWN: {
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      int index = HitTest(state, point);
      if (index < 0) return 0;
      const TBBUTTON& b = state.buttons[static_cast<size_t>(index)].data;
      if (IsSeparator(b) || !(b.fsState & TBSTATE_ENABLED)) return 0;
      // Drop-downs go first: when one takes the click, its notice has already been handled and
      // neither pressed nor the capture is set.
      if (DropDown(hwnd, state, index, point)) return 0;
      state.pressed = index;
      state.buttons[static_cast<size_t>(index)].data.fsState |= TBSTATE_PRESSED;
      InvalidateRect(hwnd, nullptr, TRUE);
      // Capture brings the button-up message here even when the mouse is released outside the bar,
      // so the press can end.
      SetCapture(hwnd);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (state.pressed < 0) return 0;
      int index = state.pressed;
      // The index is kept aside and pressed is cleared before ReleaseCapture, which causes
      // WM_CAPTURECHANGED; that case then finds no press left to cancel.
      state.pressed = -1;
      ReleaseCapture();
      if (index >= static_cast<int>(state.buttons.size())) return 0;
      state.buttons[static_cast<size_t>(index)].data.fsState &= ~TBSTATE_PRESSED;
      InvalidateRect(hwnd, nullptr, TRUE);
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Releasing the mouse anywhere but over the same button cancels the click, with no check
      // change and no command.
      if (HitTest(state, point) != index) return 0;
      TBBUTTON& b = state.buttons[static_cast<size_t>(index)].data;
      // The check state changes before the command is sent, so an owner that asks for it while
      // handling WM_COMMAND gets the new state. Group buttons carry the check bit as well and also
      // come through here.
      if (b.fsStyle & TBSTYLE_CHECK) Check(hwnd, state, index);
      SendMessageA(NotifyTarget(hwnd, state), WM_COMMAND, MAKEWPARAM(b.idCommand, BN_CLICKED),
                   reinterpret_cast<LPARAM>(hwnd));
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing the capture to another window ends the press without sending a command.
      if (state.pressed >= 0 && state.pressed < static_cast<int>(state.buttons.size()))
        state.buttons[static_cast<size_t>(state.pressed)].data.fsState &= ~TBSTATE_PRESSED;
      state.pressed = -1;
      return 0;
    case TB_BUTTONSTRUCTSIZE: return 0;
    case TB_SETPARENT: {
      // The answer is the target in effect until now, so it is the parent when none had been set.
      HWND old = NotifyTarget(hwnd, state);
      state.notify = reinterpret_cast<HWND>(wParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_ADDBITMAP: return AddBitmap(hwnd, state, static_cast<int>(wParam), reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_SETIMAGELIST: {
      HIMAGELIST old = state.images;
      // A list made by AddBitmap is destroyed on replacement, and the answer is then null because
      // the old handle is no longer valid. A caller's own list is handed back to it untouched.
      if (state.ownsImages) {
        ImageList_Destroy(state.images);
        old = nullptr;
      }
      state.images = reinterpret_cast<HIMAGELIST>(lParam);
      state.ownsImages = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(state.images);
    case TB_SETHOTIMAGELIST:
    case TB_SETDISABLEDIMAGELIST: {
      // The reference picks which of the two slots to swap. The old list goes back to the caller,
      // who still has to destroy it.
      HIMAGELIST& list = message == TB_SETHOTIMAGELIST ? state.hotImages : state.disabledImages;
      HIMAGELIST old = list;
      list = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETHOTIMAGELIST: return reinterpret_cast<LRESULT>(state.hotImages);
    case TB_GETDISABLEDIMAGELIST: return reinterpret_cast<LRESULT>(state.disabledImages);
    case TB_SETINDENT:
      state.indent = static_cast<int>(wParam);
      Changed(hwnd, state);
      return TRUE;
    case TB_GETTOOLTIPS: return reinterpret_cast<LRESULT>(state.tips);
    case TB_SETTOOLTIPS:
      // Passing the current handle keeps the window. In either case the bar gives up ownership
      // below, so destroying the tip control is the caller's task from then on.
      if (state.ownsTips && IsWindow(state.tips) && state.tips != reinterpret_cast<HWND>(wParam))
        DestroyWindow(state.tips);
      state.tips = reinterpret_cast<HWND>(wParam);
      state.ownsTips = false;
      UpdateTools(hwnd, state);
      return 0;
    case TB_ADDBUTTONSA:
      return InsertButtons(hwnd, state, -1, static_cast<int>(wParam), reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_INSERTBUTTONA:
      return InsertButtons(hwnd, state, static_cast<int>(wParam), 1, reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_DELETEBUTTON: {
      // A negative index turns into a huge unsigned value, so the single size comparison rejects
      // it too.
      auto index = static_cast<size_t>(wParam);
      if (index >= state.buttons.size()) return FALSE;
      state.buttons.erase(state.buttons.begin() + static_cast<std::ptrdiff_t>(index));
      Changed(hwnd, state);
      return TRUE;
    }
    case TB_GETBUTTON: {
      auto index = static_cast<size_t>(wParam);
      if (index >= state.buttons.size() || lParam == 0) return FALSE;
      *reinterpret_cast<TBBUTTON*>(lParam) = state.buttons[index].data;
      return TRUE;
    }
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(state.buttons.size());
    case TB_COMMANDTOINDEX: return IndexOfCommand(state, static_cast<int>(wParam));
    case TB_ENABLEBUTTON: return ChangeState(hwnd, state, wParam, TBSTATE_ENABLED, LOWORD(lParam) != 0);
    case TB_CHECKBUTTON: return ChangeState(hwnd, state, wParam, TBSTATE_CHECKED, LOWORD(lParam) != 0);
    case TB_PRESSBUTTON: return ChangeState(hwnd, state, wParam, TBSTATE_PRESSED, LOWORD(lParam) != 0);
    case TB_HIDEBUTTON: return ChangeState(hwnd, state, wParam, TBSTATE_HIDDEN, LOWORD(lParam) != 0);
    case TB_INDETERMINATE: return ChangeState(hwnd, state, wParam, TBSTATE_INDETERMINATE, LOWORD(lParam) != 0);
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN: {
      int index = IndexOfCommand(state, static_cast<int>(wParam));
      if (index < 0) return 0;
      BYTE bit = message == TB_ISBUTTONENABLED   ? TBSTATE_ENABLED
                 : message == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                 : message == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED
                                                 : TBSTATE_HIDDEN;
      return (state.buttons[static_cast<size_t>(index)].data.fsState & bit) != 0;
    }
    case TB_GETSTATE: {
      int index = IndexOfCommand(state, static_cast<int>(wParam));
      return index < 0 ? -1 : state.buttons[static_cast<size_t>(index)].data.fsState;
    }
    case TB_SETSTATE: {
      int index = IndexOfCommand(state, static_cast<int>(wParam));
      if (index < 0) return FALSE;
      // Replaces all state bits at once, unlike ChangeState. The hidden bit may be among them,
      // hence the full Changed.
      state.buttons[static_cast<size_t>(index)].data.fsState = static_cast<BYTE>(LOWORD(lParam));
      Changed(hwnd, state);
      return TRUE;
    }
    case TB_GETITEMRECT: {
      auto index = static_cast<size_t>(wParam);
      if (index >= state.buttons.size() || lParam == 0) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = state.buttons[index].rect;
      // The rectangle is written even for a hidden button, where it is empty; the FALSE answer
      // tells the caller so.
      return !(state.buttons[index].data.fsState & TBSTATE_HIDDEN);
    }
    case TB_GETRECT: {
      int index = IndexOfCommand(state, static_cast<int>(wParam));
      if (index < 0 || lParam == 0) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = state.buttons[static_cast<size_t>(index)].rect;
      return TRUE;
    }
    case TB_SETBUTTONSIZE:
      // A width or height of 0 is raised to 1, so visible buttons keep a rectangle that can be
      // hit.
      state.buttonSize = {std::max(1, static_cast<int>(LOWORD(lParam))), std::max(1, static_cast<int>(HIWORD(lParam)))};
      Changed(hwnd, state);
      return TRUE;
    case TB_GETBUTTONSIZE: return MAKELRESULT(state.buttonSize.cx, state.buttonSize.cy);
    case TB_SETBITMAPSIZE:
      state.bitmapSize = {std::max(1, static_cast<int>(LOWORD(lParam))), std::max(1, static_cast<int>(HIWORD(lParam)))};
      // Buttons grow to leave 7 pixels around the image but do not shrink: 24 by 24 images turn
      // the default 24 by 22 into 31 by 31, while 8 by 8 images leave it alone.
      state.buttonSize.cx = std::max<LONG>(state.buttonSize.cx, state.bitmapSize.cx + 7);
      state.buttonSize.cy = std::max<LONG>(state.buttonSize.cy, state.bitmapSize.cy + 7);
      Changed(hwnd, state);
      return TRUE;
    case TB_AUTOSIZE:
      Place(hwnd, state);
      Changed(hwnd, state);
      return 0;
    case TB_HITTEST: {
      auto* point = reinterpret_cast<POINT*>(lParam);
      if (point == nullptr) return -1;
      int index = HitTest(state, *point);
      // A separator answers its index as a negative number less one.
      if (index >= 0 && IsSeparator(state.buttons[static_cast<size_t>(index)].data)) return -index - 1;
      return index;
    }
    case TB_SETEXTENDEDSTYLE: {
      DWORD old = state.extendedStyle;
      state.extendedStyle = static_cast<DWORD>(lParam);
      // Turning the drop-down arrows on or off changes button widths, so everything is laid out
      // again.
      Changed(hwnd, state);
      return old;
    }
    case TB_GETEXTENDEDSTYLE: return state.extendedStyle;
    case TB_GETBUTTONINFOA:
    case TB_SETBUTTONINFOA: return ButtonInfo(hwnd, state, message, wParam, lParam);
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterToolBarClass() {
  WNDCLASSEXA description{};
  description.cbSize = sizeof(description);
  // CS_GLOBALCLASS lets every module in the process create the control by its class name.
  description.style = CS_DBLCLKS | CS_GLOBALCLASS;
  description.lpfnWndProc = ToolBarProc;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  description.lpszClassName = TOOLBARCLASSNAMEA;
  RegisterSystemClass(description);
}

}  // namespace korvane::user
