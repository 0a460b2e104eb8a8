// The rebar: bands in rows across the top of a frame, each holding a child
// window (a tool bar, a combo box) behind a gripper and a title. A band with
// RBBS_BREAK starts a row; the last band of a row takes what is left of it.
// The rebar is as tall as its rows and tells its parent when that changes.
// Dragging a band's gripper sideways moves the band's left edge (the band
// before it in the row gives or takes the room); dragging it above or below
// its row moves the band to the end of that row, or into a new last row.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/common_controls.h"
#include "platform/user/input.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/painting.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/user.h"

namespace korvane::user {
namespace {

// Width set aside for the gripper. The grip that Paint draws is narrower, and the rest is space
// before the title.
constexpr int kGripper = 8;
constexpr int kPadding = 2;

// One band as the program described it, together with where the last layout put it.
struct Band {
  UINT style = 0;
  std::string text;
  HWND child = nullptr;
  UINT cxMinChild = 0, cyMinChild = 0;
  // The width wanted for the child alone; the header is added on top. Where it is smaller than
  // cxMinChild, the minimum counts.
  UINT cx = 0;
  UINT id = 0;
  UINT cxIdeal = 0;
  LPARAM data = 0;
  COLORREF fore = CLR_DEFAULT, back = CLR_DEFAULT;
  RECT rect{};  // placed by the layout
  // Not updated while the band is hidden, so code that goes by rows has to skip hidden bands.
  int row = 0;
};

class ReBarState : public ControlState {
 public:
  std::vector<Band> bands;
  HIMAGELIST images = nullptr;
  COLORREF background = CLR_DEFAULT;
  // Set by RB_SETPARENT; while null, notifications go to the real parent.
  HWND notify = nullptr;
  // The height last reported to the parent, against which a new layout is compared.
  int height = 0;
  // An index into bands, or -1 when no drag is under way. It has to be corrected when the dragged
  // band changes its place.
  int dragging = -1;      // the band whose gripper is held
  int grabOffset = 0;     // the pointer's distance from that band's left edge
  bool dragMoved = false;  // the drag changed the layout
};

int TextWidth(const ReBarState& state, const std::string& text) {
  // An empty title takes no room at all, not even the padding.
  if (text.empty()) return 0;
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, ControlFont(state.font));
  SIZE size{};
  GetTextExtentPoint32A(screen, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return size.cx + 2 * kPadding;
}

bool HasGripper(HWND hwnd, const ReBarState& state, const Band& band) {
  // The styles are tried in order of strength: RBBS_NOGRIPPER beats RBBS_GRIPPERALWAYS, which
  // beats the general rule. Under that rule a lone band has no gripper, as there is nothing to
  // move it against; hidden bands count towards the number.
  if (band.style & RBBS_NOGRIPPER) return false;
  if (band.style & RBBS_GRIPPERALWAYS) return true;
  return !(band.style & RBBS_FIXEDSIZE) && !(StyleOf(hwnd) & RBS_FIXEDORDER) && state.bands.size() > 1;
}

// The room before the child. Layout, Drag and the hit test all use this one sum, so the child's
// left edge, the drag width and the click zones agree.
int HeaderWidth(HWND hwnd, const ReBarState& state, const Band& band) {
  return (HasGripper(hwnd, state, band) ? kGripper : 0) + TextWidth(state, band.text) + kPadding;
}

HWND NotifyTarget(HWND hwnd, const ReBarState& state) { return state.notify ? state.notify : GetParent(hwnd); }

// Places the bands and their children; the rebar's height.
int Layout(HWND hwnd, ReBarState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  // At least one pixel, so that a rebar without width is still laid out.
  const int width = std::max<int>(client.right, 1);
  // Rows: the visible bands, a new row at each break or when a row is full.
  std::vector<std::vector<size_t>> rows;
  int x = 0;
  for (size_t i = 0; i < state.bands.size(); ++i) {
    Band& band = state.bands[i];
    if (band.style & RBBS_HIDDEN) continue;
    const int want = HeaderWidth(hwnd, state, band) + static_cast<int>(std::max(band.cx, band.cxMinChild));
    // A full row wraps only with RBS_VARHEIGHT. The test for x above zero keeps a band that is
    // wider than the rebar from leaving an empty row before it. In a width of 400, wants of 150,
    // 200 and 100 put the third band on a second row.
    if (rows.empty() || (band.style & RBBS_BREAK) || (x > 0 && x + want > width && (StyleOf(hwnd) & RBS_VARHEIGHT))) {
      rows.emplace_back();
      x = 0;
    }
    rows.back().push_back(i);
    x += want;
  }
  int y = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    // A row is at least one line of text high and grows to its tallest child.
    int rowHeight = LineHeight(state.font) + 2 * kPadding;
    for (size_t i : rows[r]) rowHeight = std::max<int>(rowHeight, static_cast<int>(state.bands[i].cyMinChild) + 2 * kPadding);
    int left = 0;
    for (size_t k = 0; k < rows[r].size(); ++k) {
      Band& band = state.bands[rows[r][k]];
      const bool last = k + 1 == rows[r].size();
      const int want = HeaderWidth(hwnd, state, band) + static_cast<int>(std::max(band.cx, band.cxMinChild));
      // In a width of 400, a row with wants of 150 and 100 gives bands from 0 to 150 and from 150
      // to 400. Bands that are not last are cut at the right edge when the row does not wrap.
      const int right = last ? width : std::min(width, left + want);
      band.rect = {left, y, right, y + rowHeight};
      band.row = static_cast<int>(r);
      if (band.child) {
        NMREBARCHILDSIZE notice{};
        notice.uBand = static_cast<UINT>(rows[r][k]);
        notice.wID = band.id;
        notice.rcBand = band.rect;
        notice.rcChild = {left + HeaderWidth(hwnd, state, band), y + kPadding, right - kPadding,
                          y + kPadding + static_cast<int>(std::max<UINT>(band.cyMinChild, 1))};
        // Sent before the child is placed, because the receiver may change rcChild in the notice;
        // the child then goes where the notice says.
        SendNotify(hwnd, &notice.hdr, RBN_CHILDSIZE, NotifyTarget(hwnd, state));
        SetWindowPos(band.child, nullptr, notice.rcChild.left, notice.rcChild.top,
                     notice.rcChild.right - notice.rcChild.left, notice.rcChild.bottom - notice.rcChild.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      }
      left = right;
    }
    // With band borders, two pixels follow each row, the last one included.
    y += rowHeight + ((StyleOf(hwnd) & RBS_BANDBORDERS) ? 2 : 0);
  }
  // Hidden bands were left out of the rows, so the loop above did not touch their children. A band
  // shown again gets its child back through SWP_SHOWWINDOW.
  for (Band& band : state.bands) {
    if ((band.style & RBBS_HIDDEN) && band.child) ShowWindow(band.child, SW_HIDE);
  }
  return y;
}

// Lays the bands out again and, sitting at the top of the parent unless told
// not to, takes the rows' height; the parent hears when it changes.
void Relayout(HWND hwnd, ReBarState& state) {
  const DWORD style = StyleOf(hwnd);
  // The width is settled before Layout runs, because Layout reads it from the client area and the
  // rows depend on it.
  if (!(style & (CCS_NORESIZE | CCS_NOPARENTALIGN)) && GetParent(hwnd)) {
    RECT parent;
    GetClientRect(GetParent(hwnd), &parent);
    RECT own;
    GetWindowRect(hwnd, &own);
    if (own.right - own.left != parent.right) {
      SetWindowPos(hwnd, nullptr, 0, 0, parent.right, std::max<LONG>(own.bottom - own.top, 1), SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // Layout places the children and yields the height; the window itself is resized to it
  // afterwards, keeping its position.
  const int height = Layout(hwnd, state);
  if (!(style & CCS_NORESIZE)) {
    RECT own;
    GetWindowRect(hwnd, &own);
    if (own.bottom - own.top != height) {
      SetWindowPos(hwnd, nullptr, 0, 0, own.right - own.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  // Resizing the window can bring a WM_SIZE, whose handler stores and reports the height itself.
  // The comparison then finds them equal, so the parent is not told twice.
  if (height != state.height) {
    state.height = height;
    NMHDR notice{};
    SendNotify(hwnd, &notice, RBN_HEIGHTCHANGE, NotifyTarget(hwnd, state));
  }
}

// The index must name an existing band. The receiver's answer is handed back when the caller asks
// for it, as RBN_BEGINDRAG needs.
void NotifyBand(HWND hwnd, const ReBarState& state, int index, UINT code, LRESULT* answer = nullptr) {
  const Band& band = state.bands[static_cast<size_t>(index)];
  NMREBAR notice{};
  notice.dwMask = RBNM_ID | RBNM_STYLE | RBNM_LPARAM;
  notice.uBand = static_cast<UINT>(index);
  notice.fStyle = band.style;
  notice.wID = band.id;
  notice.lParam = band.data;
  const LRESULT result = SendNotify(hwnd, &notice.hdr, code, NotifyTarget(hwnd, state));
  if (answer) *answer = result;
}

// The visible bands of a row, in order.
std::vector<int> RowBands(const ReBarState& state, int row) {
  std::vector<int> bands;
  for (size_t i = 0; i < state.bands.size(); ++i) {
    const Band& band = state.bands[i];
    if (!(band.style & RBBS_HIDDEN) && band.row == row) bands.push_back(static_cast<int>(i));
  }
  return bands;
}

int RowCount(const ReBarState& state) {
  // Layout numbers the rows from 0 without gaps, so the highest row in use plus one is the count.
  int rows = 0;
  for (const Band& band : state.bands) {
    if (!(band.style & RBBS_HIDDEN)) rows = std::max(rows, band.row + 1);
  }
  return rows;
}

// Takes the dragged band out of its row and puts it at the end of row
// `target` (a new last row when `target` is the row count); the band that
// followed it at the start of its row starts the row instead.
void MoveBandToRow(HWND hwnd, ReBarState& state, int target) {
  const int from = state.dragging;
  // A copy, because erasing shifts the bands behind it and a reference would then name another
  // band.
  Band band = state.bands[static_cast<size_t>(from)];
  const std::vector<int> own = RowBands(state, band.row);
  // Without this break the rest of the row would run on into the row above. Dragging band 2 up
  // from rows {0, 1} and {2, 3} makes band 3 start the second row.
  if (own.front() == from && own.size() > 1) state.bands[static_cast<size_t>(own[1])].style |= RBBS_BREAK;
  const bool newRow = target >= RowCount(state);
  int at = static_cast<int>(state.bands.size());
  if (!newRow) {
    const std::vector<int> row = RowBands(state, target);
    // The place just behind the last visible band of the target row, still counted with the
    // dragged band in the list.
    at = row.back() + 1;
  }
  // A band that joins a row has to lose its break, or it would start a row of its own there.
  band.style = newRow ? (band.style | RBBS_BREAK) : (band.style & ~RBBS_BREAK);
  state.bands.erase(state.bands.begin() + from);
  // Removing an earlier band moves the target down by one. With rows {0, 1} and {2}, dragging band
  // 0 to the second row gives 3, then 2, and the order 1, 2, 0.
  if (at > from) --at;
  state.bands.insert(state.bands.begin() + at, band);
  // The drag goes on after the move, so the index has to follow the band to its new place.
  state.dragging = at;
  Relayout(hwnd, state);
}

// The pointer moved while a gripper is held.
void Drag(HWND hwnd, ReBarState& state, POINT point) {
  Band& band = state.bands[static_cast<size_t>(state.dragging)];
  const int rows = RowCount(state);
  if (point.y < band.rect.top && band.row > 0) {
    // The bands are reordered by this call, and the reference above may name a different band
    // afterwards, so nothing may use it before the return.
    MoveBandToRow(hwnd, state, band.row - 1);
    state.dragMoved = true;
    return;
  }
  // Below the last row a band may leave only when others stay behind; a band alone there would
  // just make the same row again.
  if (point.y >= band.rect.bottom && (band.row + 1 < rows || RowBands(state, band.row).size() > 1)) {
    MoveBandToRow(hwnd, state, band.row + 1);
    state.dragMoved = true;
    return;
  }
  // Sideways: the band before it in the row is widened or narrowed.
  const std::vector<int> row = RowBands(state, band.row);
  const auto place = std::find(row.begin(), row.end(), state.dragging);
  // The first band of a row has no neighbour on its left to give or take room.
  if (place == row.begin()) return;
  Band& before = state.bands[static_cast<size_t>(*(place - 1))];
  const int header = HeaderWidth(hwnd, state, before);
  // Keeps the point where the gripper was grabbed under the pointer. With the neighbour at 0, its
  // header 30 wide, an offset of 3 and the pointer at 133, the neighbour's child gets 100 and the
  // dragged band starts at 130.
  const int wanted = point.x - state.grabOffset - static_cast<int>(before.rect.left) - header;
  // The result can be negative when the pointer is far to the left; taking the larger value before
  // the cast keeps it from wrapping to a huge unsigned width.
  const UINT width = static_cast<UINT>(std::max(wanted, static_cast<int>(before.cxMinChild)));
  // Avoids a new layout and repaint for each mouse move once the minimum is reached.
  if (width == std::max(before.cx, before.cxMinChild)) return;
  before.cx = width;
  state.dragMoved = true;
  Relayout(hwnd, state);
}

void Paint(HWND hwnd, HDC hdc, const ReBarState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH back = CreateSolidBrush(state.background == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : state.background);
  FillRect(hdc, &client, back);
  DeleteObject(back);
  HGDIOBJ oldFont = SelectObject(hdc, ControlFont(state.font));
  SetBkMode(hdc, TRANSPARENT);
  // Uses the rectangles left by the last layout, so a layout has to follow each change to the
  // bands before they are drawn.
  for (const Band& band : state.bands) {
    if (band.style & RBBS_HIDDEN) continue;
    RECT edge = band.rect;
    if (StyleOf(hwnd) & RBS_BANDBORDERS) DrawEdge(hdc, &edge, EDGE_ETCHED, BF_RECT);
    // The pen position moves past the gripper only if there is one, so a title without a gripper
    // starts at the left.
    int x = band.rect.left + 2;
    if (HasGripper(hwnd, state, band)) {
      RECT grip{x, band.rect.top + 3, x + 3, band.rect.bottom - 3};
      DrawEdge(hdc, &grip, BDR_RAISEDINNER, BF_RECT);
      x += kGripper;
    }
    if (!band.text.empty()) {
      RECT text{x, band.rect.top, x + TextWidth(state, band.text), band.rect.bottom};
      SetTextColor(hdc, band.fore == CLR_DEFAULT ? GetSysColor(COLOR_BTNTEXT) : band.fore);
      DrawTextA(hdc, band.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
  }
  SelectObject(hdc, oldFont);
}

// Takes over the fields named in fMask and leaves the rest, so it serves both a new band with its
// defaults and a partial change. The title is copied into the band.
void CopyIn(Band& band, const REBARBANDINFOA& in) {
  if (in.fMask & RBBIM_STYLE) band.style = in.fStyle;
  if (in.fMask & RBBIM_COLORS) {
    band.fore = in.clrFore;
    band.back = in.clrBack;
  }
  if ((in.fMask & RBBIM_TEXT) && in.lpText) band.text = in.lpText;
  if (in.fMask & RBBIM_CHILD) band.child = in.hwndChild;
  if (in.fMask & RBBIM_CHILDSIZE) {
    band.cxMinChild = in.cxMinChild;
    band.cyMinChild = in.cyMinChild;
  }
  if (in.fMask & RBBIM_SIZE) band.cx = in.cx;
  if (in.fMask & RBBIM_ID) band.id = in.wID;
  if (in.fMask & RBBIM_IDEALSIZE) band.cxIdeal = in.cxIdeal;
  if (in.fMask & RBBIM_LPARAM) band.data = in.lParam;
}

void CopyOut(const Band& band, REBARBANDINFOA& out) {
  if (out.fMask & RBBIM_STYLE) out.fStyle = band.style;
  if (out.fMask & RBBIM_COLORS) {
    out.clrFore = band.fore;
    out.clrBack = band.back;
  }
  // The text needs a buffer and its size from the caller; without them the title is skipped and
  // the other fields are still filled in.
  if ((out.fMask & RBBIM_TEXT) && out.lpText && out.cch > 0) {
    CopyText(band.text, out.cch, reinterpret_cast<LPARAM>(out.lpText));
  }
  if (out.fMask & RBBIM_CHILD) out.hwndChild = band.child;
  if (out.fMask & RBBIM_CHILDSIZE) {
    out.cxMinChild = band.cxMinChild;
    out.cyMinChild = band.cyMinChild;
  }
  // This is the placed width of the whole band, header included, and not the child width that
  // CopyIn stores in cx.
  if (out.fMask & RBBIM_SIZE) out.cx = static_cast<UINT>(band.rect.right - band.rect.left);
  if (out.fMask & RBBIM_ID) out.wID = band.id;
  if (out.fMask & RBBIM_IDEALSIZE) out.cxIdeal = band.cxIdeal;
  if (out.fMask & RBBIM_LPARAM) out.lParam = band.data;
}

LRESULT CALLBACK ReBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<ReBarState> control = ControlOf<ReBarState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  ReBarState& state = *control.state;
  LRESULT result = 0;
  if (HandleFontMessage(hwnd, state, message, wParam, lParam, &result)) return result;
  // Counted on entry. Code that sends a notification and then uses an index has to look at the
  // size again, as the receiver may have changed the bands.
  const int count = static_cast<int>(state.bands.size());
  LRESULT painted = 0;
  const auto paint = [&](HDC hdc, const RECT&) { Paint(hwnd, hdc, state); };
  if (HandlePaintMessages(hwnd, message, wParam, paint, &painted)) return painted;
  switch (message) {
    case WM_SIZE: {
      // A new width can change the rows; the parent hears of a new height.
      const int height = Layout(hwnd, state);
      InvalidateRect(hwnd, nullptr, TRUE);
      if (height != state.height) {
        state.height = height;
        NMHDR notice{};
        SendNotify(hwnd, &notice, RBN_HEIGHTCHANGE, NotifyTarget(hwnd, state));
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      RBHITTESTINFO hit{{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, 0, -1};
      // Goes through the control's own hit test, so that a drag begins exactly where RB_HITTEST
      // reports a gripper.
      if (SendMessageA(hwnd, RB_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0 || hit.flags != RBHT_GRABBER) return 0;
      LRESULT refused = 0;
      NotifyBand(hwnd, state, hit.iBand, RBN_BEGINDRAG, &refused);
      // A nonzero answer from the parent forbids the drag. The index is checked again because the
      // parent may have deleted bands while it was being asked.
      if (refused || hit.iBand >= static_cast<int>(state.bands.size())) return 0;
      state.dragging = hit.iBand;
      state.grabOffset = hit.pt.x - state.bands[static_cast<size_t>(hit.iBand)].rect.left;
      state.dragMoved = false;
      // With the capture, moves outside the rebar still arrive, which dragging to a row below the
      // last one needs.
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      // Bands can be deleted during a drag, so the index is checked against the present count on
      // each move.
      if (state.dragging >= 0 && state.dragging < count) Drag(hwnd, state, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
      if (state.dragging < 0) return 0;
      const int band = state.dragging;
      // Cleared before the capture is released, because ReleaseCapture brings a WM_CAPTURECHANGED
      // to this same case. That second pass then finds no drag and returns, so RBN_ENDDRAG is sent
      // once.
      state.dragging = -1;
      if (message == WM_LBUTTONUP) ReleaseCapture();
      if (band >= count) return 0;
      NotifyBand(hwnd, state, band, RBN_ENDDRAG);
      if (state.dragMoved) {
        NMHDR notice{};
        SendNotify(hwnd, &notice, RBN_LAYOUTCHANGED, NotifyTarget(hwnd, state));
      }
      return 0;
    }
    case WM_NOTIFY:
    case WM_COMMAND:
      // The bands' children speak to the rebar's parent.
      return SendMessageA(NotifyTarget(hwnd, state), message, wParam, lParam);
    case RB_INSERTBANDA: {
      auto* in = reinterpret_cast<const REBARBANDINFOA*>(lParam);
      if (!in) return FALSE;
      // An index of -1 or one past the end appends the band.
      const int at = static_cast<int>(wParam) < 0 || static_cast<int>(wParam) > count ? count : static_cast<int>(wParam);
      Band band;
      CopyIn(band, *in);
      // The child has to belong to the rebar before the layout, which places it in the rebar's
      // client coordinates.
      if (band.child) SetParent(band.child, hwnd);
      state.bands.insert(state.bands.begin() + at, band);
      Relayout(hwnd, state);
      return TRUE;
    }
    case RB_DELETEBAND: {
      const int index = static_cast<int>(wParam);
      if (index < 0 || index >= count) return FALSE;
      // The child is hidden but neither destroyed nor given another parent; it stays the program's
      // to deal with.
      if (HWND child = state.bands[static_cast<size_t>(index)].child) ShowWindow(child, SW_HIDE);
      state.bands.erase(state.bands.begin() + index);
      Relayout(hwnd, state);
      return TRUE;
    }
    case RB_GETBANDINFOA:
    case RB_SETBANDINFOA: {
      const int index = static_cast<int>(wParam);
      auto* info = reinterpret_cast<REBARBANDINFOA*>(lParam);
      if (!info || index < 0 || index >= count) return FALSE;
      Band& band = state.bands[static_cast<size_t>(index)];
      if (message == RB_GETBANDINFOA) {
        CopyOut(band, *info);
        return TRUE;
      }
      // Remembered before CopyIn overwrites it, so that SetParent is called only for a child that
      // is new to the band.
      const HWND oldChild = band.child;
      CopyIn(band, *info);
      if (band.child && band.child != oldChild) SetParent(band.child, hwnd);
      Relayout(hwnd, state);
      return TRUE;
    }
    case RB_GETBARINFO:
      if (auto* info = reinterpret_cast<REBARINFO*>(lParam)) info->himl = state.images;
      return TRUE;
    case RB_SETBARINFO:
      if (auto* info = reinterpret_cast<REBARINFO*>(lParam)) {
        if (info->fMask & RBIM_IMAGELIST) state.images = info->himl;
      }
      return TRUE;
    case RB_SETPARENT: {
      // The target in force until now is returned, which is the real parent if none had been set.
      // A null handle goes back to the real parent.
      HWND old = NotifyTarget(hwnd, state);
      state.notify = reinterpret_cast<HWND>(wParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case RB_HITTEST: {
      auto* info = reinterpret_cast<RBHITTESTINFO*>(lParam);
      if (!info) return -1;
      // Both results are set to no hit first, so a point outside the bands returns -1 with
      // RBHT_NOWHERE.
      info->flags = RBHT_NOWHERE;
      info->iBand = -1;
      for (int i = 0; i < count; ++i) {
        const Band& band = state.bands[static_cast<size_t>(i)];
        if ((band.style & RBBS_HIDDEN) || !PtInRect(&band.rect, info->pt)) continue;
        info->iBand = i;
        const int gripper = HasGripper(hwnd, state, band) ? kGripper : 0;
        // With a gripper the first 10 pixels of a band are the grabber. If the title measures 44
        // with its padding, the header is 54 wide, so 10 to 53 is the caption and the child's area
        // starts at 54.
        if (info->pt.x < band.rect.left + 2 + gripper) info->flags = RBHT_GRABBER;
        else if (info->pt.x < band.rect.left + HeaderWidth(hwnd, state, band)) info->flags = RBHT_CAPTION;
        else info->flags = RBHT_CLIENT;
      }
      return info->iBand;
    }
    case RB_GETRECT: {
      const int index = static_cast<int>(wParam);
      auto* out = reinterpret_cast<RECT*>(lParam);
      if (!out || index < 0 || index >= count) return FALSE;
      *out = state.bands[static_cast<size_t>(index)].rect;
      return TRUE;
    }
    case RB_GETBANDCOUNT: return count;
    case RB_GETROWCOUNT: return RowCount(state);
    case RB_GETROWHEIGHT: {
      const int index = static_cast<int>(wParam);
      if (index < 0 || index >= count) return 0;
      // The index names a band, not a row. All bands of a row are given the row's height, so any
      // one of them answers for it.
      const RECT& r = state.bands[static_cast<size_t>(index)].rect;
      return r.bottom - r.top;
    }
    case RB_IDTOINDEX:
      for (int i = 0; i < count; ++i) {
        // If several bands share an id, the first one is found.
        if (state.bands[static_cast<size_t>(i)].id == static_cast<UINT>(wParam)) return i;
      }
      return -1;
    case RB_SETBKCOLOR: {
      const COLORREF old = state.background;
      state.background = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    case RB_GETBKCOLOR: return static_cast<LRESULT>(state.background);
    case RB_GETBARHEIGHT: return state.height;
    case RB_SHOWBAND: {
      const int index = static_cast<int>(wParam);
      if (index < 0 || index >= count) return FALSE;
      UINT& style = state.bands[static_cast<size_t>(index)].style;
      // Only the style changes here; the layout that follows hides or shows the child and closes
      // or opens the gap.
      style = lParam ? (style & ~RBBS_HIDDEN) : (style | RBBS_HIDDEN);
      Relayout(hwnd, state);
      return TRUE;
    }
    case RB_MINIMIZEBAND:
    case RB_MAXIMIZEBAND: {
      const int index = static_cast<int>(wParam);
      if (index < 0 || index >= count) return 0;
      Band& band = state.bands[static_cast<size_t>(index)];
      // The maximized width may go far beyond the rebar, since Layout cuts the band at the right
      // edge. The minimized width is the child's minimum.
      band.cx = message == RB_MINIMIZEBAND ? band.cxMinChild : std::max(band.cxIdeal, band.cxMinChild) + 10000;
      Relayout(hwnd, state);
      return 0;
    }
    case RB_MOVEBAND: {
      const int from = static_cast<int>(wParam), to = static_cast<int>(lParam);
      if (from < 0 || from >= count || to < 0 || to >= count) return FALSE;
      Band band = state.bands[static_cast<size_t>(from)];
      state.bands.erase(state.bands.begin() + from);
      // The target index counts after the removal: moving band 0 to 2 among A, B, C gives B, C, A.
      // As it is below the old count, it is at most the end of the shortened list.
      state.bands.insert(state.bands.begin() + to, band);
      Relayout(hwnd, state);
      NMHDR notice{};
      SendNotify(hwnd, &notice, RBN_LAYOUTCHANGED, NotifyTarget(hwnd, state));
      return TRUE;
    }
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterReBarClass() {
  // No redraw styles are needed here, because WM_SIZE invalidates the whole window after its
  // layout.
  RegisterControlClass(REBARCLASSNAMEA, ReBarProc, CS_DBLCLKS);
}

}  // namespace korvane::user
