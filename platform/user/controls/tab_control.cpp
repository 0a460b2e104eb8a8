// The tab control: a row (or rows) of tabs over a display area, one tab
// chosen. Tabs can look like buttons or be drawn by the owner; AdjustRect
// converts between the control's rectangle and its display area.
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

// Keeps the tabs with the chosen and focused index, and works out their rectangles anew whenever
// they are needed. Layout is the one source of geometry: painting, hit testing, TCM_GETITEMRECT,
// the row count and, through TabsExtent, the display area rest on it, so they agree without a
// cache to refresh. Clicks and arrow keys go through Choose, which asks the parent first and tells
// it afterwards. Messages from the program change the state directly, except TCM_SETCURFOCUS on
// tabs that are not buttons, which also uses Choose. Changes that affect the look invalidate the
// whole control.
constexpr int kTabBorder = 2;       // the display area's frame inside the control
constexpr int kButtonGap = 3;    // between tabs drawn as buttons
constexpr int kSelectedLift = 2; // the chosen tab stands this much taller

struct Tab {
  std::string text;
  int image = -1;
  // The program's own value: returned by TCM_GETITEMA and passed as itemData to an owner that
  // draws the tabs.
  LPARAM data = 0;
  DWORD state = 0;
};

class TabState : public ControlState {
 public:
  std::vector<Tab> tabs;
  // A position in `tabs`, or -1 when none is chosen. Inserting and deleting tabs must shift it so
  // that it stays on the same tab.
  int selected = -1;
  int focus = -1;
  // Borrowed: the control does not destroy the list, and TCM_SETIMAGELIST hands the previous one
  // back to the caller.
  HIMAGELIST images = nullptr;
  SIZE itemSize{0, 0};   // TCM_SETITEMSIZE: fixed width and height (0: from the text)
  SIZE padding{6, 3};
};

bool IsButtons(HWND hwnd) { return (StyleOf(hwnd) & TCS_BUTTONS) != 0; }

// A height from TCM_SETITEMSIZE wins outright. Otherwise the taller of text and image counts: a 13
// pixel line with padding 3 gives 19, and a 16 pixel image raises that to 22.
int TabHeight(const TabState& state) {
  if (state.itemSize.cy > 0) return state.itemSize.cy;
  int height = LineHeight(state.font) + 2 * state.padding.cy;
  int cx = 0, cy = 0;
  if (state.images && ImageList_GetIconSize(state.images, &cx, &cy)) height = std::max(height, cy + 2 * state.padding.cy);
  return height;
}

// Text 40 wide with padding 6 gives 52, and a 16 pixel image adds 16 + 6 for 74. Without
// TCS_FIXEDWIDTH, itemSize.cx is only a lower limit.
int TabWidth(HWND hwnd, const TabState& state, const Tab& tab) {
  if ((StyleOf(hwnd) & TCS_FIXEDWIDTH) && state.itemSize.cx > 0) return state.itemSize.cx;
  // Measured on the screen: the text's extent needs no pixels of the
  // control, which every layout (each resize, hit test and paint) asks for.
  HDC hdc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, ControlFont(state.font));
  SIZE size{};
  GetTextExtentPoint32A(hdc, tab.text.c_str(), static_cast<int>(tab.text.size()), &size);
  // The font goes back before the release, since the screen's context is shared and must not keep
  // a font that may later be deleted.
  SelectObject(hdc, old);
  ReleaseDC(nullptr, hdc);
  int width = size.cx + 2 * state.padding.cx;
  int cx = 0, cy = 0;
  if (state.images && tab.image >= 0 && ImageList_GetIconSize(state.images, &cx, &cy)) width += cx + state.padding.cx;
  return std::max(width, state.itemSize.cx);
}

// The tabs' rectangles (rows from the display area outwards), and the count of rows.
std::vector<RECT> Layout(HWND hwnd, const TabState& state, int* rowCount) {
  // Works in two passes: the first gives each tab its x range and row, the second its y range,
  // which depends on the final number of rows.
  RECT client;
  GetClientRect(hwnd, &client);
  const bool buttons = IsButtons(hwnd);
  const int height = TabHeight(state);
  const int step = height + (buttons ? kButtonGap : 0);
  const bool multiline = (StyleOf(hwnd) & TCS_MULTILINE) != 0;
  std::vector<RECT> rects;
  std::vector<int> rowOf;
  // Starts two pixels in, so that the chosen tab can grow to the left in PaintTab without leaving
  // the control.
  int x = buttons ? 0 : kSelectedLift, row = 0;
  for (const Tab& tab : state.tabs) {
    const int width = TabWidth(hwnd, state, tab);
    // The test on x keeps the first tab of a row where it is, so a tab wider than the control
    // takes a row of its own and leaves no empty row before it.
    if (multiline && x > kSelectedLift && x + width > client.right) {
      ++row;
      x = buttons ? 0 : kSelectedLift;
    }
    rects.push_back({x, 0, x + width, height});
    rowOf.push_back(row);
    x += width + (buttons ? kButtonGap : 0);
  }
  // `row` is 0 both for one row and for no tabs at all, so the empty case needs its own answer.
  const int rows = state.tabs.empty() ? 0 : row + 1;
  if (rowCount) *rowCount = rows;
  // Rows stack upwards from the display area; TCS_BOTTOM puts them below it.
  const bool bottom = (StyleOf(hwnd) & TCS_BOTTOM) != 0;
  const int lift = buttons ? 0 : kSelectedLift;
  for (size_t i = 0; i < rects.size(); ++i) {
    // For tabs at the top, the last row gets 0 and lies at the control's upper edge, while the
    // first row lies next to the display area. With two rows of height 20, row 0 starts at 22 and
    // row 1 at 2.
    const int fromArea = rows - 1 - rowOf[i];
    int top = lift + fromArea * step;
    if (bottom) top = client.bottom - lift - (rows - fromArea) * step + (buttons ? kButtonGap : 0);
    rects[i].top = top;
    rects[i].bottom = top + height;
  }
  return rects;
}

// How much of the control's height the tabs take: two rows of height 20 need 42, or 46 as buttons
// with their gaps. Without tabs it is 0, and the display area loses just the frame.
int TabsExtent(HWND hwnd, const TabState& state) {
  int rows = 0;
  Layout(hwnd, state, &rows);
  if (rows == 0) return 0;
  const bool buttons = IsButtons(hwnd);
  return buttons ? rows * (TabHeight(state) + kButtonGap) : rows * TabHeight(state) + kSelectedLift;
}

// TCM_ADJUSTRECT: with `larger` the window that holds `r` as its display
// area, otherwise the display area of a window at `r`.
void AdjustRect(HWND hwnd, const TabState& state, bool larger, RECT* r) {
  // The row count comes from the control's present width and not from `r`, so with TCS_MULTILINE
  // the result holds only while the tabs wrap the same way.
  const int tabs = TabsExtent(hwnd, state);
  const int frame = IsButtons(hwnd) ? 0 : kTabBorder;
  const bool bottom = (StyleOf(hwnd) & TCS_BOTTOM) != 0;
  // One sign reverses every move, which makes the two directions exact inverses. With one row of
  // height 20 on top, {0, 0, 200, 100} becomes {2, 24, 198, 98}, and `larger` turns it back.
  const int sign = larger ? -1 : 1;
  r->left += sign * frame;
  r->right -= sign * frame;
  if (bottom) {
    r->top += sign * frame;
    r->bottom -= sign * (tabs + frame);
  } else {
    r->top += sign * (tabs + frame);
    r->bottom -= sign * frame;
  }
}

// Tests the rectangles without the chosen tab's lift, so they do not overlap and the extra pixels
// around that tab belong to its neighbours or to nothing. A miss returns -1, which Choose ignores.
int HitTest(HWND hwnd, const TabState& state, POINT point, UINT* flags) {
  std::vector<RECT> rects = Layout(hwnd, state, nullptr);
  for (size_t i = 0; i < rects.size(); ++i) {
    if (!PtInRect(&rects[i], point)) continue;
    if (flags) *flags = TCHT_ONITEMLABEL;
    return static_cast<int>(i);
  }
  if (flags) *flags = TCHT_NOWHERE;
  return -1;
}

// `index` must be valid. `r` is a copy, so growing it for the chosen tab does not touch the
// layout.
void PaintTab(HWND hwnd, HDC hdc, const TabState& state, int index, RECT r) {
  const Tab& tab = state.tabs[static_cast<size_t>(index)];
  const bool chosen = index == state.selected;
  const bool buttons = IsButtons(hwnd);
  if (buttons) {
    DrawEdge(hdc, &r, chosen ? EDGE_SUNKEN : ((StyleOf(hwnd) & TCS_FLATBUTTONS) ? 0 : EDGE_RAISED), BF_RECT);
  } else {
    // Grows over the neighbours and the display area's frame, which is why Paint must draw this
    // tab last.
    if (chosen) InflateRect(&r, kSelectedLift, kSelectedLift);
    RECT edge = r;
    const bool bottom = (StyleOf(hwnd) & TCS_BOTTOM) != 0;
    FillRect(hdc, &edge, GetSysColorBrush(COLOR_BTNFACE));
    // No edge is drawn on the side that faces the display area, so the tab looks open towards it.
    DrawEdge(hdc, &edge, EDGE_RAISED, bottom ? (BF_LEFT | BF_RIGHT | BF_BOTTOM) : (BF_LEFT | BF_RIGHT | BF_TOP));
  }
  // The owner draws over the edges already made and gets the enlarged rectangle for a chosen tab.
  // Font, colours and transparent mode are set by Paint beforehand.
  if (StyleOf(hwnd) & TCS_OWNERDRAWFIXED) {
    DRAWITEMSTRUCT draw{ODT_TAB, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(index), ODA_DRAWENTIRE,
                        chosen ? static_cast<UINT>(ODS_SELECTED) : 0u, hwnd, hdc, r, static_cast<ULONG_PTR>(tab.data)};
    SendMessageA(GetParent(hwnd), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    return;
  }
  RECT text{r.left + state.padding.cx, r.top, r.right - state.padding.cx, r.bottom};
  int cx = 0, cy = 0;
  if (state.images && tab.image >= 0 && ImageList_GetIconSize(state.images, &cx, &cy)) {
    ImageList_Draw(state.images, tab.image, hdc, text.left, (r.top + r.bottom - cy) / 2, ILD_TRANSPARENT);
    // The text is centred in what the image leaves free, not in the whole tab.
    text.left += cx + state.padding.cx;
  }
  DrawTextA(hdc, tab.text.c_str(), static_cast<int>(tab.text.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (chosen && index == state.focus && GetFocus() == hwnd) {
    RECT focus = r;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(hdc, &focus);
  }
}

void Paint(HWND hwnd, HDC hdc, const TabState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ oldFont = SelectObject(hdc, ControlFont(state.font));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  if (!IsButtons(hwnd)) {
    RECT area = client;
    AdjustRect(hwnd, state, false, &area);
    // AdjustRect gives the area inside the frame; growing it by the border leads back to the
    // frame's outer edge, for example {2, 24, 198, 98} to {0, 22, 200, 100}.
    InflateRect(&area, kTabBorder, kTabBorder);
    DrawEdge(hdc, &area, EDGE_RAISED, BF_RECT);
  }
  std::vector<RECT> rects = Layout(hwnd, state, nullptr);
  for (size_t i = 0; i < rects.size(); ++i) {
    if (static_cast<int>(i) != state.selected) PaintTab(hwnd, hdc, state, static_cast<int>(i), rects[i]);
  }
  // The chosen tab last, over its neighbours and joined to the display area.
  if (state.selected >= 0 && state.selected < static_cast<int>(rects.size())) {
    PaintTab(hwnd, hdc, state, state.selected, rects[static_cast<size_t>(state.selected)]);
  }
  SelectObject(hdc, oldFont);
}

// A choice made by the user: TCN_SELCHANGING may refuse it.
void Choose(HWND hwnd, TabState& state, int index) {
  // Also catches a click beside the tabs and an arrow key at either end, so neither sends a
  // notice.
  if (index < 0 || index >= static_cast<int>(state.tabs.size()) || index == state.selected) return;
  NMHDR notice{};
  // Sent while `selected` still holds the old tab, so the parent can save that page's contents; a
  // nonzero answer leaves everything as it was.
  if (SendNotify(hwnd, &notice, TCN_SELCHANGING)) return;
  // Must be set before TCN_SELCHANGE, whose handler usually asks TCM_GETCURSEL for the page to
  // show.
  state.selected = index;
  state.focus = index;
  InvalidateRect(hwnd, nullptr, TRUE);
  SendNotify(hwnd, &notice, TCN_SELCHANGE);
}

// Fields not named in the mask keep their values: the old ones for TCM_SETITEMA, the defaults of a
// fresh Tab (image -1) for TCM_INSERTITEMA.
void CopyIn(Tab& tab, const TCITEMA& in) {
  if ((in.mask & TCIF_TEXT) && in.pszText) tab.text = in.pszText;
  if (in.mask & TCIF_IMAGE) tab.image = in.iImage;
  if (in.mask & TCIF_PARAM) tab.data = in.lParam;
  // Only bits in dwStateMask change: state 3 with mask 1 and new state 0 becomes 2.
  if (in.mask & TCIF_STATE) tab.state = (tab.state & ~in.dwStateMask) | (in.dwState & in.dwStateMask);
}

LRESULT CALLBACK TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<TabState> control = ControlOf<TabState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  TabState& state = *control.state;
  LRESULT result = 0;
  if (HandleFontMessage(hwnd, state, message, wParam, lParam, &result)) return result;
  const int count = static_cast<int>(state.tabs.size());
  LRESULT painted = 0;
  // The second argument is ignored, so each paint draws the whole control.
  const auto paint = [&](HDC hdc, const RECT&) { Paint(hwnd, hdc, state); };
  if (HandlePaintMessages(hwnd, message, wParam, paint, &painted)) return painted;
  switch (message) {
    case WM_SIZE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    // Without this answer a dialog would use the arrow keys to move between controls, and
    // WM_KEYDOWN below would not see them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
      const int index = HitTest(hwnd, state, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, nullptr);
      if (!(StyleOf(hwnd) & TCS_FOCUSNEVER)) SetFocus(hwnd);
      Choose(hwnd, state, index);
      NMHDR notice{};
      // Follows Choose, so the parent already sees the new tab, and is sent even when the click
      // hit no tab or the change was refused.
      SendNotify(hwnd, &notice, NM_CLICK);
      return 0;
    }
    case WM_RBUTTONDOWN: {
      NMHDR notice{};
      SendNotify(hwnd, &notice, NM_RCLICK);
      return 0;
    }
    case WM_KEYDOWN: {
      struct {
        NMHDR hdr;
        WORD wVKey;
        UINT flags;
      } notice{};
      notice.wVKey = static_cast<WORD>(wParam);
      SendNotify(hwnd, &notice.hdr, TCN_KEYDOWN);
      // The parent hears of the key before the choice moves. With nothing chosen (-1), right picks
      // tab 0, while left asks for -2 and is ignored.
      if (wParam == VK_LEFT) Choose(hwnd, state, state.selected - 1);
      if (wParam == VK_RIGHT) Choose(hwnd, state, state.selected + 1);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(state.images);
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = state.images;
      state.images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETITEMCOUNT: return count;
    case TCM_GETITEMA: {
      auto* out = reinterpret_cast<TCITEMA*>(lParam);
      const int index = static_cast<int>(wParam);
      if (!out || index < 0 || index >= count) return FALSE;
      const Tab& tab = state.tabs[static_cast<size_t>(index)];
      if ((out->mask & TCIF_TEXT) && out->pszText && out->cchTextMax > 0) {
        CopyText(tab.text, static_cast<WPARAM>(out->cchTextMax), reinterpret_cast<LPARAM>(out->pszText));
      }
      if (out->mask & TCIF_IMAGE) out->iImage = tab.image;
      if (out->mask & TCIF_PARAM) out->lParam = tab.data;
      if (out->mask & TCIF_STATE) out->dwState = tab.state & out->dwStateMask;
      return TRUE;
    }
    case TCM_SETITEMA: {
      auto* in = reinterpret_cast<TCITEMA*>(lParam);
      const int index = static_cast<int>(wParam);
      if (!in || index < 0 || index >= count) return FALSE;
      CopyIn(state.tabs[static_cast<size_t>(index)], *in);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TCM_INSERTITEMA: {
      auto* in = reinterpret_cast<TCITEMA*>(lParam);
      if (!in) return -1;
      // A position past the end appends and a negative one inserts at the front; the position
      // actually used is returned.
      const int index = std::clamp(static_cast<int>(wParam), 0, count);
      Tab tab;
      CopyIn(tab, *in);
      state.tabs.insert(state.tabs.begin() + index, tab);
      // If tab 1 is chosen and a tab goes in at 0, the chosen one is now 2. When none is chosen,
      // tab 0 becomes the choice without any notice to the parent.
      if (state.selected >= index) ++state.selected;
      if (state.selected < 0) state.selected = 0;
      if (state.focus < 0) state.focus = state.selected;
      InvalidateRect(hwnd, nullptr, TRUE);
      return index;
    }
    case TCM_DELETEITEM: {
      const int index = static_cast<int>(wParam);
      if (index < 0 || index >= count) return FALSE;
      state.tabs.erase(state.tabs.begin() + index);
      // Deleting the chosen tab leaves none chosen, and no notice is sent, so the program has to
      // pick the next one itself. Deleting an earlier tab moves the index down by one.
      if (state.selected == index) state.selected = -1;
      else if (state.selected > index) --state.selected;
      state.focus = state.selected;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      state.tabs.clear();
      state.selected = -1;
      state.focus = -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEMRECT: {
      auto* out = reinterpret_cast<RECT*>(lParam);
      const int index = static_cast<int>(wParam);
      // The check keeps the lookup below in range, since Layout returns exactly one rectangle per
      // tab.
      if (!out || index < 0 || index >= count) return FALSE;
      *out = Layout(hwnd, state, nullptr)[static_cast<size_t>(index)];
      return TRUE;
    }
    case TCM_GETCURSEL: return state.selected;
    // Sends neither TCN_SELCHANGING nor TCN_SELCHANGE; a program that sets the choice must switch
    // the page itself.
    case TCM_SETCURSEL: {
      const int old = state.selected;
      const int index = static_cast<int>(wParam);
      if (index < 0 || index >= count) return -1;
      state.selected = index;
      state.focus = index;
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case TCM_GETCURFOCUS: return state.focus;
    case TCM_SETCURFOCUS: {
      const int index = static_cast<int>(wParam);
      if (index >= 0 && index < count) {
        // Without buttons, the focus and the choice are one.
        if (IsButtons(hwnd)) state.focus = index;
        else Choose(hwnd, state, index);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      return HitTest(hwnd, state, info->pt, &info->flags);
    }
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r) AdjustRect(hwnd, state, wParam != 0, r);
      return 0;
    }
    case TCM_SETITEMSIZE: {
      // The old size goes back packed into one value, width in the low word and height in the high
      // word, the same form as lParam.
      const LRESULT old = MAKELRESULT(state.itemSize.cx, state.itemSize.cy);
      state.itemSize = {LOWORD(lParam), HIWORD(lParam)};
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case TCM_SETPADDING:
      state.padding = {LOWORD(lParam), HIWORD(lParam)};
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TCM_GETROWCOUNT: {
      int rows = 0;
      // Counted afresh for the current width; without TCS_MULTILINE the answer is 1, or 0 with no
      // tabs.
      Layout(hwnd, state, &rows);
      return rows;
    }
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterTabClass() {
  // Redraws fully on a change of either size, since the wrapping and the display area's frame
  // depend on it.
  RegisterControlClass(WC_TABCONTROLA, TabProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace korvane::user
