// The button control: push buttons, check boxes, radio buttons, group boxes
// and owner-drawn buttons.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/control_classes.h"
#include "platform/user/control_support.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/painting.h"
#include "platform/user/rect.h"
#include "platform/user/system_metrics.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/window_geometry.h"

namespace korvane::user {
namespace {

class ButtonState : public ControlState {
 public:
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  bool tracking = false;
  HANDLE image = nullptr;  // BM_SETIMAGE's bitmap or icon
  UINT imageType = IMAGE_BITMAP;
};

DWORD Kind(HWND hwnd) { return StyleOf(hwnd) & BS_TYPEMASK; }

bool IsPushButton(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }
bool IsCheckBox(DWORD kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool IsRadioButton(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

std::string TextOf(HWND hwnd) {
  char buffer[1024];
  GetWindowTextA(hwnd, buffer, sizeof(buffer));
  return buffer;
}

// The other auto radio buttons of the button's group lose their check.
void UncheckGroup(HWND button) {
  HWND parent = GetParent(button);
  if (!parent) return;
  HWND first = button;
  while (!(StyleOf(first) & WS_GROUP)) {
    HWND previous = GetWindow(first, GW_HWNDPREV);
    if (!previous) break;
    first = previous;
  }
  for (HWND each = first; each; each = GetWindow(each, GW_HWNDNEXT)) {
    if (each != first && (StyleOf(each) & WS_GROUP)) break;
    if (each != button && (SendMessageA(each, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) {
      SendMessageA(each, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
}

void Click(HWND hwnd, ButtonState& state) {
  switch (Kind(hwnd)) {
    case BS_AUTOCHECKBOX:
      SendMessageA(hwnd, BM_SETCHECK, state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
      break;
    case BS_AUTO3STATE:
      SendMessageA(hwnd, BM_SETCHECK, (state.check + 1) % 3, 0);
      break;
    case BS_AUTORADIOBUTTON:
      SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
      UncheckGroup(hwnd);
      break;
    default:
      break;
  }
  NotifyParent(hwnd, BN_CLICKED);
}

// A button's image, centred in the area; false when it shows text.
bool DrawImage(HDC hdc, HWND hwnd, const ButtonState& state, RECT area) {
  if (!(StyleOf(hwnd) & (BS_BITMAP | BS_ICON)) || state.image == nullptr) return false;
  if (state.imageType == IMAGE_ICON) {
    int size = GetSystemMetrics(SM_CXICON);
    DrawIconEx(hdc, (area.left + area.right - size) / 2, (area.top + area.bottom - size) / 2,
               static_cast<HICON>(state.image), size, size, 0, nullptr, DI_NORMAL);
    return true;
  }
  BITMAP info{};
  if (GetObjectA(state.image, sizeof info, &info) == 0) return false;
  HDC memory = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(memory, state.image);
  BitBlt(hdc, (area.left + area.right - info.bmWidth) / 2, (area.top + area.bottom - info.bmHeight) / 2, info.bmWidth,
         info.bmHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  return true;
}

void DrawLabel(HDC hdc, HWND hwnd, RECT area, UINT format, bool enabled) {
  std::string text = TextOf(hwnd);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawTextA(hdc, text.c_str(), -1, &area, format);
}

void PaintPushButton(HDC hdc, HWND hwnd, const ButtonState& state, RECT client, bool enabled) {
  bool isDefault = Kind(hwnd) == BS_DEFPUSHBUTTON;
  RECT face = client;
  if (isDefault) {
    FrameRect(hdc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&face, -1, -1);
  }
  DrawFrameControl(hdc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (state.pushed ? DFCS_PUSHED : 0));
  RECT label = face;
  if (state.pushed) OffsetRect(&label, 1, 1);
  UINT format = DT_CENTER | ((StyleOf(hwnd) & BS_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER));
  if (!DrawImage(hdc, hwnd, state, label)) DrawLabel(hdc, hwnd, label, format, enabled);
  if (state.focused) {
    RECT focus = face;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(hdc, &focus);
  }
}

void PaintCheckOrRadio(HDC hdc, HWND hwnd, const ButtonState& state, RECT client, bool enabled, bool radio) {
  int box = 13;
  bool leftText = (StyleOf(hwnd) & BS_LEFTTEXT) != 0;
  RECT mark = leftText ? RECT{client.right - box, client.top, client.right, client.bottom}
                       : RECT{client.left, client.top, client.left + box, client.bottom};
  UINT flags = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (state.check == BST_CHECKED) flags |= DFCS_CHECKED;
  if (state.check == BST_INDETERMINATE) flags |= DFCS_CHECKED | DFCS_BUTTON3STATE;
  if (state.pushed) flags |= DFCS_PUSHED;
  if (!enabled) flags |= DFCS_INACTIVE;
  DrawFrameControl(hdc, &mark, DFC_BUTTON, flags);
  RECT label = leftText ? RECT{client.left, client.top, client.right - box - 4, client.bottom}
                        : RECT{client.left + box + 4, client.top, client.right, client.bottom};
  UINT format = DT_LEFT | ((StyleOf(hwnd) & BS_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER));
  DrawLabel(hdc, hwnd, label, format, enabled);
  if (state.focused) {
    RECT extent = label;
    std::string text = TextOf(hwnd);
    DrawTextA(hdc, text.c_str(), -1, &extent, format | DT_CALCRECT);
    int height = extent.bottom - extent.top;
    int top = (label.top + label.bottom - height) / 2;
    RECT focus{extent.left - 1, top - 1, extent.right + 1, top + height + 1};
    DrawFocusRect(hdc, &focus);
  }
}

void PaintGroupBox(HDC hdc, HWND hwnd, RECT client, bool enabled) {
  std::string text = TextOf(hwnd);
  SIZE extent{};
  GetTextExtentPoint32A(hdc, text.empty() ? " " : text.c_str(), text.empty() ? 1 : static_cast<int>(text.size()), &extent);
  RECT frame{client.left, client.top + extent.cy / 2, client.right, client.bottom};
  DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
  if (text.empty()) return;
  RECT label{client.left + 8, client.top, client.left + 8 + extent.cx + 4, client.top + extent.cy};
  FillRect(hdc, &label, GetSysColorBrush(COLOR_BTNFACE));
  InflateRect(&label, -2, 0);
  DrawLabel(hdc, hwnd, label, DT_LEFT | DT_SINGLELINE | DT_VCENTER, enabled);
}

void PaintOwnerDrawn(HDC hdc, HWND hwnd, const ButtonState& state, RECT client, bool enabled) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetWindowLongPtrA(hwnd, GWLP_ID));
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = (state.pushed ? ODS_SELECTED : 0) | (enabled ? 0 : ODS_DISABLED) | (state.focused ? ODS_FOCUS : 0);
  item.hwndItem = hwnd;
  item.hDC = hdc;
  item.rcItem = client;
  SendMessageA(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void Paint(HWND hwnd, HDC hdc, const ButtonState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  DWORD kind = Kind(hwnd);
  bool enabled = IsEnabledControl(hwnd);
  if (kind == BS_OWNERDRAW) {
    PaintOwnerDrawn(hdc, hwnd, state, client, enabled);
    return;
  }
  HGDIOBJ oldFont = SelectObject(hdc, ControlFont(state.font));
  HBRUSH background = ControlBrush(hwnd, hdc, IsPushButton(kind) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
  if (background && kind != BS_GROUPBOX) FillRect(hdc, &client, background);
  if (IsPushButton(kind)) {
    PaintPushButton(hdc, hwnd, state, client, enabled);
  } else if (kind == BS_GROUPBOX) {
    PaintGroupBox(hdc, hwnd, client, enabled);
  } else {
    PaintCheckOrRadio(hdc, hwnd, state, client, enabled, IsRadioButton(kind));
  }
  SelectObject(hdc, oldFont);
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

bool Inside(HWND hwnd, LPARAM lParam) {
  RECT client;
  GetClientRect(hwnd, &client);
  return PtInRect(&client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

LRESULT DialogCode(HWND hwnd) {
  DWORD kind = Kind(hwnd);
  if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (IsRadioButton(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (kind == BS_GROUPBOX) return DLGC_STATIC;
  return DLGC_BUTTON;
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlRef<ButtonState> button = ControlOf<ButtonState>(hwnd);
  if (!button) return DefWindowProcA(hwnd, message, wParam, lParam);
  ButtonState& state = *button.state;
  LRESULT result;
  if (HandleFontMessage(hwnd, state, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_NCCREATE:
      // A group box draws only its frame and label, over its parent's pixels,
      // so that the controls inside it show whatever their Z order.
      if (Kind(hwnd) == BS_GROUPBOX) {
        SetWindowLongPtrA(hwnd, GWL_EXSTYLE, GetWindowLongPtrA(hwnd, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
      }
      break;
    case WM_NCHITTEST:
      if (Kind(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_GETDLGCODE: return DialogCode(hwnd);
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
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (Kind(hwnd) == BS_GROUPBOX) return 0;
      SetFocus(hwnd);
      SetCapture(hwnd);
      state.tracking = true;
      state.pushed = true;
      Redraw(hwnd);
      return 0;
    case WM_MOUSEMOVE:
      if (state.tracking && state.pushed != Inside(hwnd, lParam)) {
        state.pushed = !state.pushed;
        Redraw(hwnd);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!state.tracking) return 0;
      bool clicked = Inside(hwnd, lParam);
      state.tracking = false;
      state.pushed = false;
      ReleaseCapture();
      Redraw(hwnd);
      if (clicked) Click(hwnd, state);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (state.tracking) {
        state.tracking = false;
        state.pushed = false;
        Redraw(hwnd);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !state.tracking) {
        state.pushed = true;
        Redraw(hwnd);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && state.pushed && !state.tracking) {
        state.pushed = false;
        Redraw(hwnd);
        Click(hwnd, state);
      }
      return 0;
    case WM_SETFOCUS:
      state.focused = true;
      Redraw(hwnd);
      if (StyleOf(hwnd) & BS_NOTIFY) NotifyParent(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state.focused = false;
      if (!state.tracking) state.pushed = false;
      Redraw(hwnd);
      if (StyleOf(hwnd) & BS_NOTIFY) NotifyParent(hwnd, BN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_SETTEXT:
      DefWindowProcA(hwnd, message, wParam, lParam);
      Redraw(hwnd);
      return TRUE;
    case BM_GETIMAGE: return wParam == state.imageType ? reinterpret_cast<LRESULT>(state.image) : 0;
    case BM_SETIMAGE: {
      HANDLE old = state.image;
      state.image = reinterpret_cast<HANDLE>(lParam);
      state.imageType = static_cast<UINT>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETCHECK: return state.check;
    case BM_SETCHECK: {
      DWORD kind = Kind(hwnd);
      if (!IsCheckBox(kind) && !IsRadioButton(kind)) return 0;
      UINT check = static_cast<UINT>(wParam);
      if (check == BST_INDETERMINATE && kind != BS_3STATE && kind != BS_AUTO3STATE) check = BST_CHECKED;
      if (check != state.check) {
        state.check = check;
        Redraw(hwnd);
      }
      return 0;
    }
    case BM_GETSTATE:
      return state.check | (state.pushed ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      if (state.pushed != (wParam != 0)) {
        state.pushed = wParam != 0;
        Redraw(hwnd);
      }
      return 0;
    case BM_SETSTYLE: {
      DWORD style = (StyleOf(hwnd) & ~0xFFFFu) | LOWORD(wParam);
      SetWindowLongPtrA(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
      if (LOWORD(lParam)) Redraw(hwnd);
      return 0;
    }
    case BM_CLICK:
      if (IsEnabledControl(hwnd)) Click(hwnd, state);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterButtonClass() {
  WNDCLASSEXA description{};
  description.cbSize = sizeof(description);
  description.style = CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;
  description.lpfnWndProc = ButtonProc;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  description.lpszClassName = WC_BUTTONA;
  RegisterSystemClass(description);
}

}  // namespace korvane::user
