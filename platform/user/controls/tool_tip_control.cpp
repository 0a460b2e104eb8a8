// The tool tip control: tools, the relayed mouse, the delays on the clock,
// the tip window and its notifications.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/resources.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/rect.h"
#include "platform/user/system_metrics.h"
#include "platform/user/timers.h"
#include "platform/user/tool_tips.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

// Runs each tip window as a small state machine over a list of tools. Mouse messages arrive
// through TTM_RELAYEVENT, sent by the program or by RelayingProc from subclassed windows; Relay
// finds the tool under the mouse and starts the initial timer, whose WM_TIMER calls Show, and Pop
// hides the tip again. Tracked tools bypass the mouse and the timers and are driven by
// TTM_TRACKACTIVATE and TTM_TRACKPOSITION. The state refers to tools by index into one vector,
// with -1 for none, so a removal has to go through RemoveTool, which renumbers those indexes.
constexpr UINT_PTR kInitialTimer = 1;
constexpr UINT_PTR kAutoPopTimer = 2;
constexpr int kTipMargin = 3;
// The smallest tool record taken: the fields up to the tool's rectangle,
// its module and its text (40 bytes where pointers are 4 bytes long).
constexpr UINT kSmallestRecord = 40;

struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE instance = nullptr;
  std::string text;
  // Set when the text is to be asked for at display time; `text` is then empty and TextOf sends
  // TTN_GETDISPINFOA instead.
  bool callback = false;
  LPARAM lParam = 0;
};

class ToolTipState : public ControlState {
 public:
  std::vector<Tool> tools;
  bool active = true;
  int shown = -1;     // the tool whose tip shows
  int pending = -1;   // the tool waiting for the initial delay
  int suppressed = -1;  // the tool under a press: no tip until the mouse leaves it
  // In milliseconds, like the next two; 0 means not set, and the default is then worked out on
  // each use.
  UINT initialDelay = 0;
  UINT autoPopDelay = 0;
  UINT reshowDelay = 0;
  // Above 0 the text wraps at this many pixels; otherwise the tip is a single line.
  int maxWidth = -1;
  // The text as last measured by Show. Paint draws this copy, so a repaint neither asks the
  // program again nor gets a string that doesn't fit the window.
  std::string shownText;
  int tracking = -1;        // the tracked tool shown at trackPoint
  POINT trackPoint{0, 0};   // in screen coordinates
};

// An unset delay follows the double-click time, read afresh on each call. With 500 ms there, a tip
// waits 500 ms, stays 5000 ms, and the next tool's tip comes after 100 ms.
UINT InitialDelay(const ToolTipState& state) { return state.initialDelay ? state.initialDelay : GetDoubleClickTime(); }
UINT AutoPopDelay(const ToolTipState& state) { return state.autoPopDelay ? state.autoPopDelay : InitialDelay(state) * 10; }

// Covers client-area moves, buttons and the wheel; the non-client mouse messages have numbers
// below this range and are left out.
bool IsRelayed(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

bool SameTool(const Tool& tool, HWND hwnd, UINT_PTR id) { return tool.hwnd == hwnd && tool.id == id; }

// The window and id together are the key. TTM_ADDTOOLA removes an older tool with the same pair
// first, so at most one can match.
int FindTool(const ToolTipState& state, HWND hwnd, UINT_PTR id) {
  for (size_t i = 0; i < state.tools.size(); ++i) {
    if (SameTool(state.tools[i], hwnd, id)) return static_cast<int>(i);
  }
  return -1;
}

// The tool under a screen point relayed from `window`.
int ToolAt(const ToolTipState& state, HWND window, POINT screen) {
  // Tools are tried in the order they were added, and the first hit wins where rectangles overlap.
  for (size_t i = 0; i < state.tools.size(); ++i) {
    const Tool& tool = state.tools[i];
    if (tool.flags & TTF_TRACK) continue;  // shown only when the program tracks it
    if (tool.flags & TTF_IDISHWND) {
      RECT r;
      auto toolWindow = reinterpret_cast<HWND>(tool.id);
      // A message from a child window counts as well, so a tool made of a whole window also covers
      // the controls inside it.
      if ((window == toolWindow || IsChild(toolWindow, window)) && GetWindowRect(toolWindow, &r) && PtInRect(&r, screen)) {
        return static_cast<int>(i);
      }
    } else if (tool.hwnd == window) {
      // This kind of tool keeps its rectangle in client coordinates, so the point is converted
      // before the test.
      POINT client = screen;
      ScreenToClient(tool.hwnd, &client);
      if (PtInRect(&tool.rect, client)) return static_cast<int>(i);
    }
  }
  return -1;
}

// The tool's rectangle on the screen.
RECT ScreenRect(const Tool& tool) {
  RECT r;
  if (tool.flags & TTF_IDISHWND) {
    GetWindowRect(reinterpret_cast<HWND>(tool.id), &r);
    return r;
  }
  r = tool.rect;
  // A RECT is laid out as two POINTs, so both corners are mapped in one call; the null target
  // stands for the screen.
  MapWindowPoints(tool.hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Copies a caller's record into `tool`. It returns false for a null or too short record and leaves
// `tool` untouched then.
bool ReadRecord(const TOOLINFOA* info, Tool* tool) {
  if (!info || info->cbSize < kSmallestRecord) return false;
  tool->flags = info->uFlags;
  tool->hwnd = info->hwnd;
  tool->id = info->uId;
  tool->rect = info->rect;
  tool->instance = info->hinst;
  // This marker is a pointer value and not a string, so it has to be recognised before the last
  // branch below, which would read through it.
  tool->callback = info->lpszText == LPSTR_TEXTCALLBACKA;
  if (tool->callback || !info->lpszText) {
    tool->text.clear();
  } else if (IS_INTRESOURCE(info->lpszText)) {
    // A resource id is turned into text right here, so the module isn't needed later to show the
    // tip. An id that isn't found gives an empty text, and Show puts up no tip for that.
    tool->text = LoadResourceString(info->hinst, static_cast<UINT>(reinterpret_cast<uintptr_t>(info->lpszText))).value_or("");
  } else {
    tool->text = info->lpszText;
  }
  // lParam is read only if the caller's structure is long enough to hold it. With 4-byte pointers
  // a 40-byte record ends at the text, and lParam keeps the value it had, 0 in a new Tool.
  if (info->cbSize >= sizeof(TOOLINFOA) - sizeof(void*)) tool->lParam = info->lParam;
  return true;
}

// Fills a tool record; the text goes into the caller's buffer (room for 80).
void WriteRecord(const Tool& tool, TOOLINFOA* info) {
  info->uFlags = tool.flags;
  info->hwnd = tool.hwnd;
  info->uId = tool.id;
  info->rect = tool.rect;
  info->hinst = tool.instance;
  if (tool.callback) {
    info->lpszText = LPSTR_TEXTCALLBACKA;
  } else if (info->lpszText && !IS_INTRESOURCE(info->lpszText)) {
    // 79 characters and the terminator fill the 80-byte buffer; a text of 100 characters is cut to
    // its first 79.
    size_t count = std::min<size_t>(tool.text.size(), 79);
    std::memcpy(info->lpszText, tool.text.data(), count);
    info->lpszText[count] = '\0';
  }
  if (info->cbSize >= sizeof(TOOLINFOA) - sizeof(void*)) info->lParam = tool.lParam;
}

// Gives the text to show. For a callback tool it asks the tool's window with a synchronous
// message, so the program's code runs before this returns; an empty result means there is no tip.
std::string TextOf(HWND tip, const Tool& tool) {
  if (!tool.callback) return tool.text;
  NMTTDISPINFOA request{};
  request.hdr = {tip, tool.id, TTN_GETDISPINFOA};
  request.uFlags = tool.flags;
  request.lParam = tool.lParam;
  // The answer may come in three ways: written into szText, as a pointer to the program's own
  // string, or as a resource id with hinst. Pointing at szText beforehand lets a handler fill only
  // the buffer.
  request.lpszText = request.szText;
  SendMessageA(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&request));
  if (!request.lpszText || request.lpszText == LPSTR_TEXTCALLBACKA) return {};
  if (IS_INTRESOURCE(request.lpszText)) {
    return LoadResourceString(request.hinst, static_cast<UINT>(reinterpret_cast<uintptr_t>(request.lpszText))).value_or("");
  }
  // The handler may have filled szText to its last byte with no terminator, so the length is
  // bounded by the array.
  if (request.lpszText == request.szText) return std::string(request.szText, strnlen(request.szText, sizeof(request.szText)));
  return request.lpszText;
}

void Notify(HWND tip, const Tool& tool, UINT code) {
  NMHDR header{tip, tool.id, code};
  SendMessageA(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
}

// Used both to measure in Show and to draw in Paint. The two have to agree, or the text would wrap
// differently from the size the window was given.
UINT TextFormat(HWND tip, const ToolTipState& state) {
  UINT format = DT_LEFT | DT_NOCLIP | DT_EXPANDTABS;
  // Without this style an ampersand is taken as a prefix that underlines the next letter.
  if (StyleOf(tip) & TTS_NOPREFIX) format |= DT_NOPREFIX;
  format |= state.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE;
  return format;
}

// Hides the tip and tells the tool's window. It does nothing but stop the timer when no tip shows,
// so callers needn't check first.
void Pop(HWND tip, ToolTipState& state) {
  KillTimer(tip, kAutoPopTimer);
  if (state.shown < 0) return;
  // A copy, because the hiding and the notification can run program code that changes the tool
  // list.
  Tool tool = state.tools[static_cast<size_t>(state.shown)];
  // Cleared before the notification, so a Pop that the handler causes returns early and TTN_POP
  // isn't sent twice.
  state.shown = -1;
  ShowWindow(tip, SW_HIDE);
  Notify(tip, tool, TTN_POP);
}

// Measures the text, places the window, announces it and makes it visible. It also serves to
// refresh a tip already showing, as TTM_TRACKPOSITION does.
void Show(HWND tip, ToolTipState& state, int index) {
  Tool tool = state.tools[static_cast<size_t>(index)];
  std::string text = TextOf(tip, tool);
  // Nothing has been changed at this point, so a tool without text leaves the window and `shown`
  // as they were.
  if (text.empty()) return;
  state.shownText = text;
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, state.font ? state.font : MessageFont());
  // When wrapping, the width given here is the limit for DT_CALCRECT; for a single line the call
  // widens the rectangle itself.
  RECT extent{0, 0, state.maxWidth > 0 ? state.maxWidth : 0, 0};
  DrawTextA(screen, text.c_str(), -1, &extent, TextFormat(tip, state) | DT_CALCRECT);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  // The margin on both sides plus one pixel of border on each: a 60 by 13 text gives a 68 by 21
  // window. Paint takes the same margins off the client area and is left with 60 by 13 again.
  SIZE size{extent.right + 2 * kTipMargin + 2, extent.bottom + 2 * kTipMargin + 2};
  POINT at;
  if (index == state.tracking) {
    // A tracked tip sits at the given point, or beside it unless TTF_ABSOLUTE.
    at = state.trackPoint;
    if (!(tool.flags & TTF_ABSOLUTE)) at.y += GetSystemMetrics(SM_CYCURSOR) - 12;
  } else if (tool.flags & TTF_CENTERTIP) {
    RECT r = ScreenRect(tool);
    at = {(r.left + r.right - size.cx) / 2, r.bottom + 2};
  } else {
    GetCursorPos(&at);
    // Puts the tip below the pointer; with a cursor 32 pixels high that is 20 pixels down.
    at.y += GetSystemMetrics(SM_CYCURSOR) - 12;
  }
  // Keeps the whole tip on the screen: at a width of 1920, a 68-pixel tip wanted at 1900 moves to
  // 1852. The inner max holds the upper bound at 0 or more when the tip is wider than the screen,
  // since std::clamp needs ordered bounds.
  at.x = std::clamp<int>(at.x, 0, std::max<int>(0, GetSystemMetrics(SM_CXSCREEN) - size.cx));
  at.y = std::clamp<int>(at.y, 0, std::max<int>(0, GetSystemMetrics(SM_CYSCREEN) - size.cy));
  // Set before TTN_SHOW goes out, so a handler that sends TTM_GETCURRENTTOOLA gets this tool.
  state.shown = index;
  SetWindowPos(tip, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE);
  Notify(tip, tool, TTN_SHOW);
  // The window gets its place first and becomes visible only after the notification;
  // SWP_NOACTIVATE leaves the active window as it is.
  SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  InvalidateRect(tip, nullptr, TRUE);
  // A tracked tip has no time limit and stays until it is popped.
  if (index != state.tracking) SetTimer(tip, kAutoPopTimer, AutoPopDelay(state), nullptr);
}

// Decides from one mouse message whether to keep, hide or schedule a tip. It never shows one
// itself; that is left to the initial timer.
void Relay(HWND tip, ToolTipState& state, const MSG& msg) {
  if (!state.active || !IsRelayed(msg.message)) return;
  POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  ClientToScreen(msg.hwnd, &screen);
  int tool = ToolAt(state, msg.hwnd, screen);
  // A button or the wheel hides the tip, drops a waiting one and marks the tool, so that further
  // moves over it bring nothing up.
  if (msg.message != WM_MOUSEMOVE) {
    Pop(tip, state);
    KillTimer(tip, kInitialTimer);
    state.pending = -1;
    state.suppressed = tool;
    return;
  }
  // Moving to another tool or to none lifts the mark, so coming back to the pressed tool works
  // again.
  if (tool != state.suppressed) state.suppressed = -1;
  // Moves within the tool whose tip shows leave it alone, and its auto-pop time keeps running.
  if (tool == state.shown && tool >= 0) return;
  // Read before Pop clears `shown`, as it chooses the delay below.
  bool wasShown = state.shown >= 0;
  Pop(tip, state);
  if (tool < 0 || tool == state.suppressed) {
    KillTimer(tip, kInitialTimer);
    state.pending = -1;
    return;
  }
  // The timer already runs for this tool. Starting it again on each move would hold the tip back
  // until the mouse stood still.
  if (tool == state.pending) return;
  state.pending = tool;
  // Going straight from one tip to the next tool takes the shorter reshow delay; unset, it is a
  // fifth of the initial one.
  UINT delay = wasShown ? (state.reshowDelay ? state.reshowDelay : InitialDelay(state) / 5) : InitialDelay(state);
  SetTimer(tip, kInitialTimer, delay, nullptr);
}

void Paint(HWND tip, HDC hdc, const ToolTipState& state) {
  RECT client;
  GetClientRect(tip, &client);
  FillRect(hdc, &client, GetSysColorBrush(COLOR_INFOBK));
  HGDIOBJ old = SelectObject(hdc, state.font ? state.font : MessageFont());
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
  RECT text{kTipMargin, kTipMargin, client.right - kTipMargin, client.bottom - kTipMargin};
  DrawTextA(hdc, state.shownText.c_str(), -1, &text, TextFormat(tip, state));
  SelectObject(hdc, old);
}

// ---------------------------------------------------- subclassed tool windows

// Windows whose tools asked for TTF_SUBCLASS: their mouse messages reach the
// tool tips before their own procedure.
struct Subclass {
  // The procedure the window had before; each message is passed on to it after the tips have seen
  // it.
  WNDPROC original;
  // Each tip stands here once. The entry stays, even with an empty list, until the window gets
  // WM_NCDESTROY.
  std::vector<HWND> tips;
};

std::map<HWND, Subclass>& Subclasses() {
  // Allocated and never deleted, so the map isn't destroyed at program exit while windows may
  // still get messages.
  static auto* subclasses = new std::map<HWND, Subclass>;  // used on the windows' threads
  return *subclasses;
}

LRESULT CALLBACK RelayingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto found = Subclasses().find(hwnd);
  if (found == Subclasses().end()) return DefWindowProcA(hwnd, message, wParam, lParam);
  // A copy, because a tip's notifications can run code that adds or removes tools and so changes
  // the entry during the loop.
  Subclass subclass = found->second;
  if (IsRelayed(message)) {
    MSG msg{hwnd, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    for (HWND tip : subclass.tips) SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
  // WM_NCDESTROY is the last message a window gets. The entry goes now, since the handle may later
  // be given to a new window; the copy above still supplies the procedure for the final call.
  if (message == WM_NCDESTROY) {
    Subclasses().erase(hwnd);
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass.original));
  }
  return CallWindowProcA(subclass.original, hwnd, message, wParam, lParam);
}

HWND SubclassTarget(const Tool& tool) {
  return (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
}

void Subscribe(HWND tip, const Tool& tool) {
  HWND target = SubclassTarget(tool);
  if (!(tool.flags & TTF_SUBCLASS) || !IsWindow(target)) return;
  auto found = Subclasses().find(target);
  // A window is subclassed once, however many tools and tips use it. Doing it again would store
  // RelayingProc as its own original and make it call itself without end.
  if (found == Subclasses().end()) {
    auto original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RelayingProc)));
    found = Subclasses().emplace(target, Subclass{original, {}}).first;
  }
  auto& tips = found->second.tips;
  // Two tools of one tip in the same window must not make the tip handle each mouse message twice.
  if (std::find(tips.begin(), tips.end(), tip) == tips.end()) tips.push_back(tip);
}

void Unsubscribe(HWND tip, const Tool& tool) {
  auto found = Subclasses().find(SubclassTarget(tool));
  // Usual for tools without TTF_SUBCLASS, whose window may never have been entered.
  if (found == Subclasses().end()) return;
  std::erase(found->second.tips, tip);
}

void RemoveTool(HWND tip, ToolTipState& state, int index) {
  // Done while the index is still valid, as Pop reads the tool from the list.
  if (index == state.shown) Pop(tip, state);
  Unsubscribe(tip, state.tools[static_cast<size_t>(index)]);
  state.tools.erase(state.tools.begin() + index);
  // Indexes above the removed one move down by one: after removing tool 2, a mark of 3 becomes 2,
  // a mark of 2 becomes -1, and 1 stays.
  for (int* mark : {&state.shown, &state.pending, &state.suppressed, &state.tracking}) {
    if (*mark == index) *mark = -1;
    if (*mark > index) --*mark;
  }
}

LRESULT SetDelay(ToolTipState& state, WPARAM which, LPARAM lParam) {
  // The time is a signed 16-bit number; a negative one is stored as 0 and so brings back the
  // default.
  auto value = static_cast<SHORT>(LOWORD(lParam));
  UINT delay = value < 0 ? 0 : static_cast<UINT>(value);
  switch (which) {
    case TTDT_AUTOMATIC:
      // One value sets all three in fixed proportion: 500 gives 500, 5000 and 100.
      state.initialDelay = delay;
      state.autoPopDelay = delay * 10;
      state.reshowDelay = delay / 5;
      break;
    case TTDT_INITIAL: state.initialDelay = delay; break;
    case TTDT_AUTOPOP: state.autoPopDelay = delay; break;
    case TTDT_RESHOW: state.reshowDelay = delay; break;
    default: break;
  }
  return 0;
}

LRESULT CALLBACK ToolTipProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<ToolTipState> control = ControlOf<ToolTipState>(tip);
  if (!control) return DefWindowProcA(tip, message, wParam, lParam);
  ToolTipState& state = *control.state;
  LRESULT result;
  if (HandleFontMessage(tip, state, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_NCCREATE:
      // A tip is a bordered popup whatever style it was made with.
      SetWindowLongPtrA(tip, GWL_STYLE, static_cast<LONG_PTR>((StyleOf(tip) & ~WS_CHILD) | WS_POPUP | WS_BORDER));
      // Goes on to DefWindowProcA, whose result lets the creation continue.
      break;
    // Sends the mouse on to the window below, so a tip that lies under the pointer doesn't cut its
    // tool off from the moves.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Paint fills the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(tip, &ps);
      Paint(tip, hdc, state);
      EndPaint(tip, &ps);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kInitialTimer) {
        // A window timer repeats until it is killed, and this one is meant to fire once.
        KillTimer(tip, kInitialTimer);
        int pending = state.pending;
        state.pending = -1;
        POINT cursor;
        GetCursorPos(&cursor);
        if (pending >= 0) {
          RECT area = ScreenRect(state.tools[static_cast<size_t>(pending)]);
          // The mouse may have gone to a window that relays nothing, so the tool's area is checked
          // once more before the tip appears.
          if (PtInRect(&area, cursor)) Show(tip, state, pending);
        }
      } else if (wParam == kAutoPopTimer) {
        Pop(tip, state);
      }
      return 0;
    case WM_DESTROY:
      // Takes the tip off every subclassed window's list, so none of them goes on sending to a
      // destroyed window.
      for (const Tool& tool : state.tools) Unsubscribe(tip, tool);
      return 0;
    case TTM_TRACKACTIVATE: {
      auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
      const int index = info ? FindTool(state, info->hwnd, info->uId) : -1;
      if (index < 0 || !(state.tools[static_cast<size_t>(index)].flags & TTF_TRACK)) return 0;
      if (wParam) {
        Pop(tip, state);
        // Set before Show, which takes the position from trackPoint and leaves out the auto-pop
        // timer only for the tracked tool.
        state.tracking = index;
        Show(tip, state, index);
      } else if (state.tracking == index) {
        Pop(tip, state);
        state.tracking = -1;
      }
      return 0;
    }
    case TTM_TRACKPOSITION:
      state.trackPoint = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Show runs in full, so each new position also measures the text again and sends TTN_SHOW
      // again.
      if (state.tracking >= 0 && state.shown == state.tracking) Show(tip, state, state.tracking);
      return 0;
    case TTM_ACTIVATE:
      state.active = wParam != 0;
      if (!state.active) {
        Pop(tip, state);
        KillTimer(tip, kInitialTimer);
        state.pending = -1;
      }
      return 0;
    case TTM_ADDTOOLA: {
      Tool tool;
      if (!ReadRecord(reinterpret_cast<const TOOLINFOA*>(lParam), &tool)) return FALSE;
      int existing = FindTool(state, tool.hwnd, tool.id);
      // Adding a known window and id replaces the tool; the new one goes to the end of the list
      // and so is tried last by ToolAt.
      if (existing >= 0) RemoveTool(tip, state, existing);
      state.tools.push_back(tool);
      Subscribe(tip, tool);
      return TRUE;
    }
    case TTM_DELTOOLA: {
      auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
      int index = info ? FindTool(state, info->hwnd, info->uId) : -1;
      if (index >= 0) RemoveTool(tip, state, index);
      return 0;
    }
    case TTM_GETTOOLINFOA: {
      auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
      int index = info && info->cbSize >= kSmallestRecord ? FindTool(state, info->hwnd, info->uId) : -1;
      if (index < 0) return FALSE;
      WriteRecord(state.tools[static_cast<size_t>(index)], info);
      return TRUE;
    }
    case TTM_SETTOOLINFOA:
    case TTM_UPDATETIPTEXTA:
    case TTM_NEWTOOLRECTA: {
      auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
      int index = info ? FindTool(state, info->hwnd, info->uId) : -1;
      Tool update;
      if (index < 0 || !ReadRecord(info, &update)) return 0;
      Tool& tool = state.tools[static_cast<size_t>(index)];
      if (message == TTM_NEWTOOLRECTA) {
        tool.rect = update.rect;
      } else if (message == TTM_UPDATETIPTEXTA) {
        tool.text = update.text;
        tool.callback = update.callback;
        tool.instance = update.instance;
      } else {
        // The window and id can't change here, because the tool was found by them.
        tool = update;
      }
      // A changed text may need another size, so a showing tip is taken down and built anew. If
      // the new text is empty, it stays hidden.
      if (index == state.shown && message != TTM_NEWTOOLRECTA) {
        Pop(tip, state);
        Show(tip, state, index);
      }
      return 0;
    }
    case TTM_GETTEXTA: {
      auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
      int index = info ? FindTool(state, info->hwnd, info->uId) : -1;
      if (index < 0 || !info->lpszText) return 0;
      std::string text = TextOf(tip, state.tools[static_cast<size_t>(index)]);
      size_t count = std::min<size_t>(text.size(), 79);
      std::memcpy(info->lpszText, text.data(), count);
      info->lpszText[count] = '\0';
      return 0;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(state.tools.size());
    case TTM_GETCURRENTTOOLA: {
      if (state.shown < 0) return FALSE;
      // The record is optional; without it the result just tells whether a tip shows.
      if (auto* info = reinterpret_cast<TOOLINFOA*>(lParam)) WriteRecord(state.tools[static_cast<size_t>(state.shown)], info);
      return TRUE;
    }
    case TTM_HITTESTA: {
      auto* hit = reinterpret_cast<TTHITTESTINFOA*>(lParam);
      if (!hit) return FALSE;
      POINT screen = hit->pt;
      ClientToScreen(hit->hwnd, &screen);
      int index = ToolAt(state, hit->hwnd, screen);
      if (index < 0) return FALSE;
      // Set here because WriteRecord uses the size to decide whether lParam fits.
      hit->ti.cbSize = sizeof(TOOLINFOA);
      WriteRecord(state.tools[static_cast<size_t>(index)], &hit->ti);
      return TRUE;
    }
    case TTM_RELAYEVENT:
      if (lParam) Relay(tip, state, *reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_POP:
      Pop(tip, state);
      return 0;
    case TTM_UPDATE:
      InvalidateRect(tip, nullptr, TRUE);
      return 0;
    case TTM_SETDELAYTIME: return SetDelay(state, wParam, lParam);
    case TTM_GETDELAYTIME:
      switch (wParam) {
        // The delays in effect are returned, so an unset one reads as its default and not as 0.
        case TTDT_AUTOPOP: return AutoPopDelay(state);
        case TTDT_RESHOW: return state.reshowDelay ? state.reshowDelay : InitialDelay(state) / 5;
        default: return InitialDelay(state);
      }
    case TTM_SETMAXTIPWIDTH: {
      int old = state.maxWidth;
      state.maxWidth = static_cast<int>(lParam);
      return old;
    }
    case TTM_GETMAXTIPWIDTH: return state.maxWidth;
    default: break;
  }
  return DefWindowProcA(tip, message, wParam, lParam);
}

}  // namespace

// Has to run before a tip window can be created, including the one the trackbar makes for itself.
void RegisterToolTipClass() {
  WNDCLASSEXA description{};
  description.cbSize = sizeof(description);
  // CS_SAVEBITS lets the system keep the image under the tip and put it back when the tip hides,
  // sparing the windows below a repaint.
  description.style = CS_DBLCLKS | CS_SAVEBITS;
  description.lpfnWndProc = ToolTipProc;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  description.lpszClassName = TOOLTIPS_CLASSA;
  RegisterSystemClass(description);
}

}  // namespace korvane::user
