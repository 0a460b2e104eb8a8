// The static control: text, icons, rectangles, frames and etched lines.
#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/system_metrics.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

// Keeps one icon and one bitmap handle per static control and draws whatever the style's
// SS_TYPEMASK kind asks for. StaticProc offers each message to the shared font handling first,
// then deals with painting, hit testing and the STM_ messages. Paint settles rectangles, frames
// and etched lines at once, then a bitmap, then an icon, and leaves the rest to PaintText. The
// text itself stays with the window and is read again at each paint. Setters swap a handle,
// invalidate the window and return the old handle, and no code here destroys either image.
class StaticState : public ControlState {
 public:
  HICON icon = nullptr;
  HBITMAP bitmap = nullptr;
};

void PaintText(HWND hwnd, HDC hdc, const StaticState& state, RECT client, DWORD style) {
  // Text longer than 4095 characters is drawn cut off, since the last byte holds the terminator.
  char buffer[4096];
  GetWindowTextA(hwnd, buffer, sizeof(buffer));
  DWORD kind = style & SS_TYPEMASK;
  UINT format = kind == SS_CENTER ? DT_CENTER : kind == SS_RIGHT ? DT_RIGHT : DT_LEFT;
  if (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP) {
    format |= DT_EXPANDTABS;
  } else {
    format |= DT_WORDBREAK | DT_EXPANDTABS;
  }
  // DT_VCENTER works only together with DT_SINGLELINE, so word breaking has to go and the text
  // stays on one line.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  HGDIOBJ oldFont = SelectObject(hdc, ControlFont(state.font));
  SetBkMode(hdc, TRANSPARENT);
  // Comes after the ControlBrush call in Paint, so on a disabled control grey replaces a text
  // colour set in the context there.
  if (!IsEnabledControl(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextA(hdc, buffer, -1, &client, format);
  SelectObject(hdc, oldFont);
}

void Paint(HWND hwnd, HDC hdc, const StaticState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  DWORD style = StyleOf(hwnd);
  DWORD kind = style & SS_TYPEMASK;
  HBRUSH background = ControlBrush(hwnd, hdc, WM_CTLCOLORSTATIC);
  switch (kind) {
    // The kinds in this switch return before the background fill below; the frames and etched
    // lines therefore leave the pixels inside them untouched.
    case SS_BLACKRECT: FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); return;
    case SS_BLACKFRAME: FrameRect(hdc, &client, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: FrameRect(hdc, &client, GetSysColorBrush(COLOR_BTNSHADOW)); return;
    case SS_WHITEFRAME: FrameRect(hdc, &client, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); return;
    case SS_ETCHEDHORZ: DrawEdge(hdc, &client, EDGE_ETCHED, BF_TOP); return;
    case SS_ETCHEDVERT: DrawEdge(hdc, &client, EDGE_ETCHED, BF_LEFT); return;
    case SS_ETCHEDFRAME: DrawEdge(hdc, &client, EDGE_ETCHED, BF_RECT); return;
    default: break;
  }
  if (background) FillRect(hdc, &client, background);
  // A bitmap that has been set wins over the kind, so even a text static shows it in place of its
  // text.
  if (kind == SS_BITMAP || state.bitmap != nullptr) {
    if (!state.bitmap) return;
    BITMAP info{};
    GetObjectA(state.bitmap, sizeof(info), &info);
    HDC source = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(source, state.bitmap);
    BitBlt(hdc, client.left, client.top, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    // The bitmap must leave the memory context before that is deleted; a bitmap can be selected
    // into only one context at a time.
    SelectObject(source, old);
    DeleteDC(source);
    return;
  }
  if (kind == SS_ICON) {
    if (!state.icon) return;
    ICONINFO info{};
    int x = client.left, y = client.top;
    // Only centring needs the icon's size. GetIconInfo makes new mask and colour bitmaps that the
    // caller must delete; `info` starts zeroed, so without this call the deletes below are
    // skipped.
    if ((style & SS_CENTERIMAGE) && GetIconInfo(state.icon, &info)) {
      BITMAP bitmap{};
      GetObjectA(info.hbmMask, sizeof(bitmap), &bitmap);
      // An icon without a colour bitmap stacks its two masks in one bitmap of double height: a
      // mask 64 high means an icon 32 high.
      int height = info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;
      x = (client.right - bitmap.bmWidth) / 2;
      y = (client.bottom - height) / 2;
    }
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DrawIcon(hdc, x, y, state.icon);
    return;
  }
  PaintText(hwnd, hdc, state, client, style);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<StaticState> control = ControlOf<StaticState>(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  StaticState& state = *control.state;
  LRESULT result;
  if (HandleFontMessage(hwnd, state, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_CREATE:
      // A sunken static has the static edge.
      if (StyleOf(hwnd) & SS_SUNKEN) {
        // Changing the style bits alone does not recompute the frame; SWP_FRAMECHANGED makes the
        // client area shrink to fit the new edge.
        SetWindowLongPtrA(hwnd, GWL_EXSTYLE, GetWindowLongPtrA(hwnd, GWL_EXSTYLE) | WS_EX_STATICEDGE);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_NCHITTEST:
      // HTTRANSPARENT lets the mouse through to the window underneath, such as a group box or the
      // parent, so a static without SS_NOTIFY gets no clicks.
      return (StyleOf(hwnd) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_ERASEBKGND: return 1;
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
    // Acts on the release, so a double click sends STN_CLICKED twice, once for each release.
    case WM_LBUTTONUP:
      if (StyleOf(hwnd) & SS_NOTIFY) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    case WM_SETTEXT:
    case WM_ENABLE:
      // The default handling stores the new text or state first; the repaint then reads it back
      // through GetWindowTextA or IsEnabledControl.
      DefWindowProcA(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case STM_SETICON: {
      HICON old = state.icon;
      state.icon = reinterpret_cast<HICON>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON: return reinterpret_cast<LRESULT>(state.icon);
    case STM_SETIMAGE: {
      // Other image types are refused with 0; icons go through STM_SETICON.
      if (wParam != IMAGE_BITMAP) return 0;
      HBITMAP old = state.bitmap;
      state.bitmap = reinterpret_cast<HBITMAP>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE: return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(state.bitmap) : 0;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterStaticClass() {
  WNDCLASSEXA description{};
  description.cbSize = sizeof(description);
  description.style = CS_DBLCLKS | CS_PARENTDC;
  description.lpfnWndProc = StaticProc;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  description.lpszClassName = WC_STATICA;
  RegisterSystemClass(description);
}

}  // namespace korvane::user
