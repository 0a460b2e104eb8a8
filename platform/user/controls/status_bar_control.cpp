// The status bar: a bar at the bottom of its parent divided into parts, each
// with a text (or drawn by the owner), a simple mode with one text over the
// whole bar, and a size grip.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/common_controls.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/system_metrics.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

// Keeps a list of parts plus one separate simple part, and draws either the list or the simple
// part over the whole bar. Place sets the bar along the parent's edge with the height from
// BarHeight, and runs again on creation, a new font, a new minimum height or a WM_SIZE that finds
// the bar out of place. PartRect turns the stored right edges into rectangles for both painting
// and SB_GETRECT. PartAt maps a message's index to a part, the simple one included. The window's
// text is the text of part 0, held here and not by the default procedure.
constexpr int kMostParts = 256;
constexpr int kPartBorder = 2;  // between parts, and above and below them

struct Part {
  int right = -1;  // the right edge in client coordinates; -1: to the bar's end
  std::string text;
  UINT kind = 0;   // SBT_ flags
};

class StatusBarState : public ControlState {
 public:
  // Never empty: it starts with one part and SB_SETPARTS refuses a count of 0, so WM_SETTEXT and
  // WM_GETTEXT can use parts[0] unchecked.
  std::vector<Part> parts{Part{}};
  // Kept apart from the list, so the parts' texts are still there when simple mode ends.
  Part simple;
  bool simpleMode = false;
  int minHeight = 0;
};

// With a text line of 13 pixels the bar is 13 + 4 + 4 = 21 high, unless minHeight is larger.
int BarHeight(const StatusBarState& state) {
  return std::max(state.minHeight, LineHeight(state.font) + 2 * kPartBorder + 4);
}

// Sits at the bottom of the parent's client area, as wide as it.
void Place(HWND hwnd, const StatusBarState& state) {
  DWORD style = StyleOf(hwnd);
  if (style & CCS_NORESIZE) return;
  RECT parent;
  GetClientRect(GetParent(hwnd), &parent);
  int height = BarHeight(state);
  // CCS_BOTTOM contains the bit of CCS_TOP, so testing for CCS_TOP alone would also send a
  // CCS_BOTTOM bar to the top.
  int top = (style & CCS_TOP) == CCS_TOP && (style & CCS_BOTTOM) != CCS_BOTTOM ? 0 : parent.bottom - height;
  SetWindowPos(hwnd, nullptr, 0, top, parent.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Outside simple mode `index` must be valid; in simple mode it is ignored. With right edges 100,
// 200 and -1 on a bar 400 wide, part 1 spans 102 to 200 and part 2 spans 202 to 400.
RECT PartRect(HWND hwnd, const StatusBarState& state, int index) {
  RECT client;
  GetClientRect(hwnd, &client);
  if (state.simpleMode) return {0, kPartBorder, client.right, client.bottom};
  int left = index == 0 ? 0 : state.parts[static_cast<size_t>(index - 1)].right + kPartBorder;
  int right = state.parts[static_cast<size_t>(index)].right;
  if (right < 0 || right > client.right) right = static_cast<int>(client.right);
  // On a narrow bar a part may start past the end; it then gets zero width and not a right edge
  // left of its left one.
  return {left, kPartBorder, std::max(left, right), client.bottom};
}

void PaintPart(HWND hwnd, HDC hdc, const Part& part, RECT r, int index) {
  if (!(part.kind & SBT_NOBORDERS)) {
    RECT edge = r;
    DrawEdge(hdc, &edge, (part.kind & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
  }
  if (part.kind & SBT_OWNERDRAW) {
    DRAWITEMSTRUCT draw{0, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(index), ODA_DRAWENTIRE, 0, hwnd,
                        hdc, r, static_cast<ULONG_PTR>(reinterpret_cast<uintptr_t>(part.text.data()))};
    SendMessageA(GetParent(hwnd), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    return;
  }
  // A tab in the text centres what follows it, a second one right-aligns it.
  RECT text{r.left + 3, r.top, r.right - 3, r.bottom};
  std::string left = part.text, centre, right;
  if (size_t tab = left.find('\t'); tab != std::string::npos) {
    centre = left.substr(tab + 1);
    left.resize(tab);
    if (size_t second = centre.find('\t'); second != std::string::npos) {
      right = centre.substr(second + 1);
      centre.resize(second);
    }
  }
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  // The three texts share one rectangle, so long ones can run over each other. DT_NOPREFIX keeps
  // an '&' as a plain character.
  DrawTextA(hdc, left.c_str(), -1, &text, format | DT_LEFT);
  if (!centre.empty()) DrawTextA(hdc, centre.c_str(), -1, &text, format | DT_CENTER);
  if (!right.empty()) DrawTextA(hdc, right.c_str(), -1, &text, format | DT_RIGHT);
}

void Paint(HWND hwnd, HDC hdc, const StatusBarState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ oldFont = SelectObject(hdc, ControlFont(state.font));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  if (state.simpleMode) {
    // The index 0 is only a filler, as PartRect ignores it here; SB_SIMPLEID tells an owner that
    // draws the text which one is meant.
    PaintPart(hwnd, hdc, state.simple, PartRect(hwnd, state, 0), SB_SIMPLEID);
  } else {
    for (size_t i = 0; i < state.parts.size(); ++i)
      PaintPart(hwnd, hdc, state.parts[i], PartRect(hwnd, state, static_cast<int>(i)), static_cast<int>(i));
  }
  // Drawn after the parts, so the grip lies over the end of the last one.
  if (StyleOf(hwnd) & SBARS_SIZEGRIP) {
    int size = GetSystemMetrics(SM_CXVSCROLL);
    RECT grip{client.right - size, client.bottom - size, client.right, client.bottom};
    DrawFrameControl(hdc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  }
  SelectObject(hdc, oldFont);
}

// SB_SIMPLEID is checked before the range because it is not a position in the list. The pointer
// holds until SB_SETPARTS resizes the vector, so it must not be kept beyond one message.
Part* PartAt(StatusBarState& state, int index) {
  if (index == SB_SIMPLEID) return &state.simple;
  if (index < 0 || index >= static_cast<int>(state.parts.size())) return nullptr;
  return &state.parts[static_cast<size_t>(index)];
}

LRESULT CALLBACK StatusBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<StatusBarState> control = ControlOf<StatusBarState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  StatusBarState& state = *control.state;
  LRESULT result;
  if (HandleFontMessage(hwnd, state, message, wParam, lParam, &result)) {
    // The height follows the font, so the bar is placed again once the new font is stored.
    if (message == WM_SETFONT) Place(hwnd, state);
    return result;
  }
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (create && create->lpszName) state.parts[0].text = create->lpszName;
      Place(hwnd, state);
      return 0;
    }
    // The parent passes its WM_SIZE on; the bar takes its place again.
    case WM_SIZE:
      if (!(StyleOf(hwnd) & CCS_NORESIZE)) {
        RECT parent, bar;
        GetClientRect(GetParent(hwnd), &parent);
        GetWindowRect(hwnd, &bar);
        POINT corner{bar.left, bar.top};
        ScreenToClient(GetParent(hwnd), &corner);
        // wParam and lParam are not used; the bar is measured against the parent afresh. The check
        // matters because Place resizes the bar, which brings WM_SIZE back here.
        if (corner.x != 0 || bar.right - bar.left != parent.right || corner.y != parent.bottom - BarHeight(state))
          Place(hwnd, state);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_NCHITTEST: {
      // The grip sizes the parent.
      if (StyleOf(hwnd) & SBARS_SIZEGRIP) {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(hwnd, &point);
        RECT client;
        GetClientRect(hwnd, &client);
        // Only x is tested, so the grip reaches over the bar's full height. HTBOTTOMRIGHT makes
        // the system treat the spot as a sizing corner.
        if (point.x >= client.right - GetSystemMetrics(SM_CXVSCROLL)) return HTBOTTOMRIGHT;
      }
      return HTCLIENT;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      Paint(hwnd, hdc, state);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(hwnd, reinterpret_cast<HDC>(wParam), state); return 0;
    case WM_SETTEXT:
      state.parts[0].text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case WM_GETTEXT: return CopyText(state.parts[0].text, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(state.parts[0].text.size());
    case SB_SETPARTS: {
      int count = static_cast<int>(wParam);
      const int* rights = reinterpret_cast<const int*>(lParam);
      if (count <= 0 || count > kMostParts || rights == nullptr) return FALSE;
      // Parts that remain keep their text and flags, surplus ones are dropped and new ones start
      // empty.
      state.parts.resize(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) state.parts[static_cast<size_t>(i)].right = rights[i];
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETPARTS: {
      auto* rights = reinterpret_cast<int*>(lParam);
      int count = static_cast<int>(state.parts.size());
      // Copies no more edges than the caller has room for but returns the full count, so a null
      // pointer can be used to ask for the number of parts.
      for (int i = 0; rights != nullptr && i < std::min(count, static_cast<int>(wParam)); ++i)
        rights[i] = state.parts[static_cast<size_t>(i)].right;
      return count;
    }
    case SB_SETTEXTA: {
      // The low byte is the part and the next byte its SBT_ flags: 0x0102 sets part 2 with
      // SBT_NOBORDERS.
      Part* part = PartAt(state, static_cast<int>(wParam & 0xFF));
      if (part == nullptr) return FALSE;
      part->kind = static_cast<UINT>(wParam & 0xFF00);
      part->text = lParam && !(part->kind & SBT_OWNERDRAW) ? reinterpret_cast<const char*>(lParam) : "";
      InvalidateRect(hwnd, nullptr, TRUE);
      // Paints at once, so progress text shows even while the program is busy and not fetching
      // messages.
      UpdateWindow(hwnd);
      return TRUE;
    }
    case SB_GETTEXTA:
    case SB_GETTEXTLENGTHA: {
      Part* part = PartAt(state, static_cast<int>(wParam));
      if (part == nullptr) return 0;
      // The message carries no buffer size; the caller must provide room for the text and its
      // terminator, which SB_GETTEXTLENGTHA lets it find out beforehand.
      if (message == SB_GETTEXTA && lParam) CopyText(part->text, part->text.size() + 1, lParam);
      // Length in the low word, flags in the high word: five characters with SBT_NOBORDERS give
      // 0x01000005. Longer texts report at most 65535.
      return MAKELRESULT(static_cast<WORD>(std::min<size_t>(part->text.size(), 0xFFFF)), part->kind);
    }
    case SB_GETRECT: {
      int index = static_cast<int>(wParam);
      if (lParam == 0 || (!state.simpleMode && PartAt(state, index) == nullptr)) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = PartRect(hwnd, state, index);
      return TRUE;
    }
    case SB_GETBORDERS: {
      auto* borders = reinterpret_cast<int*>(lParam);
      if (borders == nullptr) return FALSE;
      // In order: the horizontal border, the vertical border and the gap between parts.
      borders[0] = 0;
      borders[1] = kPartBorder;
      borders[2] = kPartBorder;
      return TRUE;
    }
    case SB_SETMINHEIGHT:
      // The borders are added here, so BarHeight compares whole heights: a request for 30 is
      // stored as 34.
      state.minHeight = static_cast<int>(wParam) + 2 * kPartBorder;
      Place(hwnd, state);
      return 0;
    case SB_SIMPLE:
      state.simpleMode = wParam != 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case SB_ISSIMPLE: return state.simpleMode;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterStatusBarClass() {
  WNDCLASSEXA description{};
  description.cbSize = sizeof(description);
  description.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
  description.lpfnWndProc = StatusBarProc;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  description.lpszClassName = STATUSCLASSNAMEA;
  RegisterSystemClass(description);
}

}  // namespace korvane::user

// Does nothing; the status bar's class is registered by RegisterStatusBarClass.
void InitCommonControls() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  // Only the structure's size is checked. The classes asked for are not looked at, so a request
  // for any of them succeeds.
  return picce != nullptr && picce->dwSize == sizeof(INITCOMMONCONTROLSEX);
}
