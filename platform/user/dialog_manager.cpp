// The dialog manager: dialogs from templates, the dialog window's default
// handling, modal dialogs, keyboard navigation and the dialog item helpers.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <strings.h>

#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/resources.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls.h"
#include "platform/user/dialog_state.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_loop.h"
#include "platform/user/painting.h"
#include "platform/user/system_metrics.h"
#include "platform/user/ui_fonts.h"
#include "platform/user/user_errors.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_lifecycle.h"

namespace korvane::user {

DialogState::~DialogState() {
  if (ownedFont) DeleteObject(ownedFont);
}

DialogState* DialogStateOf(HWND hwnd) {
  UserGuard guard(UserLock());
  Window* window = LookupWindow(hwnd);
  return window && window->dialog ? static_cast<DialogState*>(window->dialog.get()) : nullptr;
}

namespace {

// The base units of a font: the average width of the letters and the height.
SIZE BaseUnitsOf(HFONT font) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  SIZE extent{};
  GetTextExtentPoint32A(screen, kLetters, 52, &extent);
  TEXTMETRICA metrics{};
  GetTextMetricsA(screen, &metrics);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return {(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

SIZE SystemBaseUnits() {
  static SIZE units = BaseUnitsOf(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  return units;
}

HFONT DialogFont(const DialogTemplate& dialog, bool* owned) {
  *owned = false;
  if (!dialog.hasFont) return nullptr;
  if (dialog.pointSize == 0x7FFF) return MessageFont();
  LOGFONTA font{};
  font.lfHeight = -ScaleRounded(dialog.pointSize, 96, 72);
  font.lfWeight = dialog.weight ? dialog.weight : FW_NORMAL;
  font.lfItalic = dialog.italic ? 1 : 0;
  font.lfCharSet = dialog.charset;
  std::strncpy(font.lfFaceName, dialog.faceName.c_str(), LF_FACESIZE - 1);
  *owned = true;
  return CreateFontIndirectA(&font);
}

// The direct child of the dialog that holds the window (itself or an ancestor).
HWND DialogChildOf(HWND dialog, HWND window) {
  while (window && GetParent(window) != dialog) {
    if (!(StyleOf(window) & WS_CHILD)) return nullptr;
    window = GetParent(window);
  }
  return window;
}

std::vector<HWND> ChildrenOf(HWND dialog) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

// A control the keyboard can reach: its own style bits count, as the dialog
// itself may not be shown yet.
bool Usable(HWND control) {
  DWORD style = StyleOf(control);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

void FocusControl(HWND control) {
  SetFocus(control);
  if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
}

// The dialog whose buttons the keys of a child dialog press: a dialog that
// is a child of a control parent (a property sheet's page) answers for
// nothing of its own, and its host does, up to the first top-level one.
HWND KeyHostOf(HWND dialog) {
  auto controlParent = [](HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0; };
  HWND host = dialog;
  for (HWND parent = GetParent(host); parent && (StyleOf(host) & WS_CHILD) &&
                                      (controlParent(host) || controlParent(parent)) &&
                                      (controlParent(parent) || DialogStateOf(parent) != nullptr);
       parent = GetParent(host)) {
    LRESULT answer = SendMessageA(host, DM_GETDEFID, 0, 0);
    if (HIWORD(answer) == DC_HASDEFID) break;
    host = parent;
  }
  return host;
}

// The letter after a single "&" of a control's text, lower case; 0 for none.
char MnemonicOf(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  for (const char* at = text; *at; ++at) {
    if (*at != '&') continue;
    if (at[1] == '&') {
      ++at;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(at[1])));
  }
  return 0;
}

// The first shown, enabled control under the host whose text marks the
// letter, the controls of the host's children included (a sheet's shown page).
HWND FindMnemonic(HWND host, char letter) {
  for (HWND child = GetWindow(host, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!Usable(child)) continue;
    char name[32] = {};
    GetClassNameA(child, name, sizeof name);
    const bool isStatic = strcasecmp(name, "Static") == 0;
    if ((strcasecmp(name, "Button") == 0 || isStatic) &&
        !(isStatic && (StyleOf(child) & SS_NOPREFIX)) && MnemonicOf(child) == letter)
      return child;
    if (GetWindow(child, GW_CHILD) && DialogStateOf(child) != nullptr)
      if (HWND inner = FindMnemonic(child, letter)) return inner;
  }
  return nullptr;
}

// Alt and a marked letter: a push button is pressed, a check box or radio
// button takes the focus and is clicked, a label gives the focus to the
// control after it.
bool PressMnemonic(HWND host, char letter) {
  HWND control = letter ? FindMnemonic(host, letter) : nullptr;
  if (!control) return false;
  const LRESULT code = SendMessageA(control, WM_GETDLGCODE, 0, 0);
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    SendMessageA(control, BM_CLICK, 0, 0);
  } else if (code & DLGC_BUTTON) {
    SetFocus(control);
    SendMessageA(control, BM_CLICK, 0, 0);
  } else if (code & DLGC_STATIC) {
    HWND parent = GetParent(control);
    if (HWND next = GetNextDlgTabItem(parent, control, FALSE)) FocusControl(next);
  } else {
    FocusControl(control);
  }
  return true;
}

void RestoreFocus(HWND dialog) {
  DialogState* state = DialogStateOf(dialog);
  HWND target = state && state->savedFocus && IsChild(dialog, state->savedFocus) ? state->savedFocus : nullptr;
  if (!target) target = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (target) SetFocus(target);
}

void SetDefaultButton(HWND dialog, int id) {
  DialogState* state = DialogStateOf(dialog);
  if (!state) return;
  auto restyle = [&](int buttonId, DWORD kind) {
    HWND button = GetDlgItem(dialog, buttonId);
    if (button && (SendMessageA(button, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
      SendMessageA(button, BM_SETSTYLE, kind, TRUE);
    }
  };
  if (state->defaultId && state->defaultId != id) restyle(state->defaultId, BS_PUSHBUTTON);
  state->defaultId = id;
  restyle(id, BS_DEFPUSHBUTTON);
}

POINT DialogPosition(const DialogTemplate& dialog, HWND parent, SIZE units, SIZE windowSize) {
  POINT position{ScaleRounded(dialog.x, units.cx, 4), ScaleRounded(dialog.y, units.cy, 8)};
  bool child = (dialog.style & WS_CHILD) != 0;
  if (child) return position;
  if (dialog.style & DS_CENTER) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (parent) GetWindowRect(parent, &area);
    return {area.left + (area.right - area.left - windowSize.cx) / 2,
            area.top + (area.bottom - area.top - windowSize.cy) / 2};
  }
  if (dialog.style & DS_CENTERMOUSE) {
    POINT cursor;
    GetCursorPos(&cursor);
    return {cursor.x - windowSize.cx / 2, cursor.y - windowSize.cy / 2};
  }
  if (parent && !(dialog.style & DS_ABSALIGN)) ClientToScreen(parent, &position);
  return position;
}

}  // namespace

namespace {

// The window styles a dialog's window gets from its template.
void DialogWindowStyles(const DialogTemplate& dialog, DWORD* style, DWORD* exStyle) {
  *style = dialog.style & ~WS_VISIBLE;
  *exStyle = dialog.exStyle;
  if (*style & DS_MODALFRAME) *exStyle |= WS_EX_DLGMODALFRAME;
  if (*style & DS_CONTROL) {
    *style &= ~(WS_CAPTION | WS_SYSMENU);
    *exStyle |= WS_EX_CONTROLPARENT;
  }
}

SIZE FrameSizeOf(const DialogTemplate& dialog, SIZE units, DWORD style, DWORD exStyle) {
  RECT frame{0, 0, ScaleRounded(dialog.cx, units.cx, 4), ScaleRounded(dialog.cy, units.cy, 8)};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace

namespace {

// The base units of the template's font. Measuring a font takes a device
// context and a text layout, so the units of each template font are kept
// once measured; the font is made only to be measured, when given none.
SIZE TemplateBaseUnits(const DialogTemplate& dialog, HFONT made) {
  if (!dialog.hasFont) return SystemBaseUnits();
  static std::mutex mutex;
  static std::map<std::string, SIZE> measured;
  const std::string key = dialog.faceName + '/' + std::to_string(dialog.pointSize) + '/' +
                          std::to_string(dialog.weight) + '/' + (dialog.italic ? "i" : "") + '/' +
                          std::to_string(dialog.charset);
  std::lock_guard<std::mutex> lock(mutex);
  auto found = measured.find(key);
  if (found == measured.end()) {
    bool owned = false;
    HFONT font = made != nullptr ? made : DialogFont(dialog, &owned);
    const SIZE fontUnits = font ? BaseUnitsOf(font) : SystemBaseUnits();
    if (owned && font) DeleteObject(font);
    found = measured.emplace(key, fontUnits).first;
  }
  return found->second;
}

}  // namespace

SIZE DialogWindowSize(const DialogTemplate& dialog) {
  const SIZE units = TemplateBaseUnits(dialog, nullptr);
  DWORD style = 0;
  DWORD exStyle = 0;
  DialogWindowStyles(dialog, &style, &exStyle);
  return FrameSizeOf(dialog, units, style, exStyle);
}

HWND CreateDialogFromTemplate(const DialogTemplate& dialog, HINSTANCE instance, HWND parent, DLGPROC proc,
                              LPARAM initParam, bool modal, int templateId) {
  auto state = std::make_unique<DialogState>();
  state->initialProc = proc;
  bool ownsFont = false;
  state->font = DialogFont(dialog, &ownsFont);
  if (ownsFont) state->ownedFont = state->font;
  state->baseUnits = state->font ? TemplateBaseUnits(dialog, state->font) : SystemBaseUnits();
  state->modal = modal;
  state->templateId = templateId;
  HFONT font = state->font;
  SIZE units = state->baseUnits;
  auto mapX = [&](int x) { return ScaleRounded(x, units.cx, 4); };
  auto mapY = [&](int y) { return ScaleRounded(y, units.cy, 8); };

  DWORD style = 0;
  DWORD exStyle = 0;
  DialogWindowStyles(dialog, &style, &exStyle);
  const SIZE size = FrameSizeOf(dialog, units, style, exStyle);
  POINT position = DialogPosition(dialog, parent, units, size);
  LPCSTR className = dialog.className.isOrdinal ? MAKEINTATOM(dialog.className.ordinal)
                     : dialog.className.text.empty() ? WC_DIALOG
                                                     : dialog.className.text.c_str();
  AttachDialogToNextWindow(std::move(state));
  HWND window = CreateWindowExA(exStyle, className, dialog.title.c_str(), style, position.x, position.y, size.cx,
                                size.cy, parent, nullptr, instance, reinterpret_cast<LPVOID>(initParam));
  if (!window) return nullptr;
  if (font) SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  int defaultId = 0;
  for (const DialogItem& item : dialog.items) {
    std::string cls = item.className.isOrdinal ? StandardControlClass(item.className.ordinal) : item.className.text;
    DWORD controlStyle = item.style | WS_CHILD;
    DWORD controlExStyle = item.exStyle | WS_EX_NOPARENTNOTIFY;
    bool boxed = EqualNoCase(cls, WC_EDITA) || EqualNoCase(cls, WC_LISTBOXA);
    if (boxed && (controlStyle & WS_BORDER)) {
      controlStyle &= ~WS_BORDER;
      controlExStyle |= WS_EX_CLIENTEDGE;
    }
    const void* creationData = item.creationData.empty() ? nullptr : item.creationData.data();
    HWND control = CreateWindowExA(controlExStyle, cls.c_str(), item.title.isOrdinal ? "" : item.title.text.c_str(),
                                   controlStyle, mapX(item.x), mapY(item.y), mapX(item.cx), mapY(item.cy), window,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                   const_cast<void*>(creationData));
    if (!control) {
      if (dialog.style & DS_NOFAILCREATE) continue;
      DestroyWindow(window);
      return nullptr;
    }
    if (font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (item.title.isOrdinal && EqualNoCase(cls, WC_STATICA)) {
      HICON icon = LoadIconA(instance, MAKEINTRESOURCE(item.title.ordinal));
      if (icon) SendMessageA(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
    if (!defaultId && EqualNoCase(cls, WC_BUTTONA) && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      defaultId = static_cast<int>(item.id);
    }
  }
  if (DialogState* created = DialogStateOf(window)) created->defaultId = defaultId;
  HWND focus = GetNextDlgTabItem(window, nullptr, FALSE);
  if (SendMessageA(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), initParam) && focus && IsWindow(focus)) {
    FocusControl(focus);
  }
  if (!IsWindow(window)) return nullptr;
  if (dialog.style & WS_VISIBLE) ShowWindow(window, SW_SHOWNORMAL);
  return window;
}

INT_PTR RunModalDialog(HWND dialog, HWND owner, std::function<bool(int round)> answer) {
  std::shared_ptr<Window> keep = FindWindowObject(dialog);
  DialogState* state = DialogStateOf(dialog);
  if (!keep || !state) return -1;
  state->modal = true;
  bool disabledOwner = owner && IsWindowEnabled(owner);
  if (disabledOwner) EnableWindow(owner, FALSE);
  bool noIdle = (StyleOf(dialog) & DS_NOIDLEMSG) != 0;
  korvane::ModalLoop loop;
  loop.window = dialog;
  loop.templateId = state->templateId;
  loop.ended = [&] { return state->ended || !IsWindow(dialog); };
  loop.pretranslate = [&](MSG& msg) { return IsDialogMessageA(dialog, &msg) != FALSE; };
  loop.idle = [&](long count) {
    if (count == 0 && owner && !noIdle) SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
    return false;
  };
  loop.answer = std::move(answer);
  korvane::RunModalLoop(loop);
  INT_PTR result = state->ended ? state->result : IDCANCEL;
  if (disabledOwner) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (owner && IsWindow(owner) && IsWindowVisible(owner)) SetActiveWindow(owner);
  return result;
}

namespace {

LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = DialogStateOf(dialog);
  switch (message) {
    case WM_ERASEBKGND: {
      auto hdc = reinterpret_cast<HDC>(wParam);
      HBRUSH brush = ResolveBrush(reinterpret_cast<HBRUSH>(
          SendMessageA(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog))));
      if (!brush) return 0;
      RECT box;
      GetClipBox(hdc, &box);
      FillRect(hdc, &box, brush);
      return 1;
    }
    case WM_SETFOCUS: RestoreFocus(dialog); return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (state && focus && IsChild(dialog, focus)) state->savedFocus = focus;
      } else {
        RestoreFocus(dialog);
      }
      return 0;
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (!cancel || IsWindowEnabled(cancel)) {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      }
      return 0;
    }
    case DM_GETDEFID: return state && state->defaultId ? MAKELRESULT(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID: SetDefaultButton(dialog, static_cast<int>(wParam)); return TRUE;
    case WM_NEXTDLGCTL: {
      HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (target) FocusControl(target);
      return 0;
    }
    case WM_GETFONT: return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    case WM_SETFONT:
      if (state) state->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    default: return DefWindowProcA(dialog, message, wParam, lParam);
  }
}

bool ReturnsItsOwnResult(UINT message) {
  switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_INITDIALOG:
      return true;
    default:
      return false;
  }
}

}  // namespace

void RegisterDialogClass() {
  WNDCLASSEXA description{};
  description.cbSize = sizeof(description);
  description.style = CS_DBLCLKS | CS_SAVEBITS;
  description.lpfnWndProc = DefDlgProcA;
  description.cbWndExtra = DLGWINDOWEXTRA;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  description.lpszClassName = "#32770";
  RegisterSystemClass(description, 0x8002);
}

}  // namespace korvane::user

using namespace korvane::user;

LRESULT DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Window> keep = FindWindowObject(hDlg);
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
  if (proc) {
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(hDlg, Msg, wParam, lParam);
    if (handled) return ReturnsItsOwnResult(Msg) ? handled : GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
    if (!IsWindow(hDlg)) return 0;
  }
  return DefaultDialogHandling(hDlg, Msg, wParam, lParam);
}

HWND CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  std::optional<DialogTemplate> dialog = ReadDialogTemplate(lpTemplate, SIZE_MAX);
  if (!dialog) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return CreateDialogFromTemplate(*dialog, hInstance, hWndParent, lpDialogFunc, dwInitParam, false, 0);
}

namespace {

HWND OwnerOf(HWND parent) { return parent ? GetAncestor(parent, GA_ROOT) : nullptr; }

INT_PTR RunDialog(const std::optional<DialogTemplate>& dialog, HINSTANCE instance, HWND parent, DLGPROC proc,
                  LPARAM initParam, int templateId) {
  if (!dialog) {
    SetLastError(ERROR_INVALID_DATA);
    return -1;
  }
  HWND owner = OwnerOf(parent);
  HWND window = CreateDialogFromTemplate(*dialog, instance, owner, proc, initParam, true, templateId);
  if (!window) return -1;
  return RunModalDialog(window, owner);
}

std::optional<DialogTemplate> LoadTemplate(HINSTANCE instance, LPCSTR name) {
  HRSRC resource = FindResourceA(instance, name, RT_DIALOG);
  if (!resource) return std::nullopt;
  HGLOBAL loaded = LoadResource(instance, resource);
  return ReadDialogTemplate(LockResource(loaded), SizeofResource(instance, resource));
}

int TemplateIdOf(LPCSTR name) {
  return IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<uintptr_t>(name)) : 0;
}

}  // namespace

INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return RunDialog(ReadDialogTemplate(hDialogTemplate, SIZE_MAX), hInstance, hWndParent, lpDialogFunc,
                   dwInitParam, 0);
}

HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
  std::optional<DialogTemplate> dialog = LoadTemplate(hInstance, lpTemplateName);
  if (!dialog) return nullptr;
  return CreateDialogFromTemplate(*dialog, hInstance, hWndParent, lpDialogFunc, dwInitParam, false,
                                  TemplateIdOf(lpTemplateName));
}

INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
  return RunDialog(LoadTemplate(hInstance, lpTemplateName), hInstance, hWndParent, lpDialogFunc, dwInitParam,
                   TemplateIdOf(lpTemplateName));
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
  DialogState* state = DialogStateOf(hDlg);
  if (!state) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  state->ended = true;
  state->result = nResult;
  if (state->modal) {
    PostMessageA(hDlg, WM_NULL, 0, 0);  // wakes the loop, wherever EndDialog was called
  } else {
    ShowWindow(hDlg, SW_HIDE);
  }
  return TRUE;
}

BOOL IsDialogMessageA(HWND hDlg, LPMSG lpMsg) {
  if (!lpMsg || !IsWindow(hDlg)) return FALSE;
  if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
  if (lpMsg->message == WM_SYSCHAR || lpMsg->message == WM_CHAR) {
    // A letter typed into a control that takes no characters (a button)
    // works as Alt and the letter does.
    const LRESULT code = SendMessageA(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg));
    const bool plain = lpMsg->message == WM_CHAR;
    const bool takesLetter = (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_HASSETSEL)) != 0 || !(code & DLGC_BUTTON);
    if ((!plain || !takesLetter) &&
        PressMnemonic(KeyHostOf(hDlg), static_cast<char>(std::tolower(static_cast<int>(lpMsg->wParam & 0xFF)))))
      return TRUE;
  }
  if (lpMsg->message == WM_KEYDOWN) {
    HWND focus = lpMsg->hwnd;
    LRESULT code = SendMessageA(focus, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg));
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    HWND control = DialogChildOf(hDlg, focus);
    switch (lpMsg->wParam) {
      case VK_TAB:
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) break;
        if (HWND next = GetNextDlgTabItem(hDlg, control, shift)) FocusControl(next);
        return TRUE;
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN: {
        if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) break;
        bool previous = lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP;
        HWND next = GetNextDlgGroupItem(hDlg, control, previous);
        if (next && next != control) {
          SetFocus(next);
          if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessageA(next, BM_CLICK, 0, 0);
        }
        return TRUE;
      }
      case VK_RETURN: {
        if (code & DLGC_WANTALLKEYS) break;
        // A focused push button is pressed where it is; otherwise the
        // default button of the dialog, or of the sheet hosting this page.
        HWND host = hDlg;
        int id;
        if (focus != hDlg && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
          id = GetDlgCtrlID(focus);
          host = GetParent(focus);
        } else {
          host = KeyHostOf(hDlg);
          LRESULT defaultId = SendMessageA(host, DM_GETDEFID, 0, 0);
          id = HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK;
        }
        HWND button = GetDlgItem(host, id);
        if (button && !IsWindowEnabled(button)) {
          MessageBeep(0);
        } else {
          SendMessageA(host, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        }
        return TRUE;
      }
      case VK_ESCAPE: {
        if (code & DLGC_WANTALLKEYS) break;
        HWND host = GetDlgItem(hDlg, IDCANCEL) ? hDlg : KeyHostOf(hDlg);
        SendMessageA(host, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(host, IDCANCEL)));
        return TRUE;
      }
      default: break;
    }
  }
  TranslateMessage(lpMsg);
  DispatchMessageA(lpMsg);
  return TRUE;
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
  for (HWND child = GetWindow(hDlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (static_cast<int>(GetWindowLongPtrA(child, GWLP_ID)) == nIDDlgItem) return child;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hWnd) { return static_cast<int>(GetWindowLongPtrA(hWnd, GWLP_ID)); }

LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SendMessageA(item, Msg, wParam, lParam) : 0;
}

BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SetWindowTextA(item, lpString) : FALSE;
}

UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (!item) {
    if (lpString && cchMax > 0) lpString[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(item, lpString, cchMax));
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  std::string text = bSigned ? std::to_string(static_cast<int>(uValue)) : std::to_string(uValue);
  return SetDlgItemTextA(hDlg, nIDDlgItem, text.c_str());
}

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  if (lpTranslated) *lpTranslated = FALSE;
  char buffer[64];
  if (!GetDlgItemTextA(hDlg, nIDDlgItem, buffer, sizeof(buffer)) && !GetDlgItem(hDlg, nIDDlgItem)) return 0;
  const char* start = buffer;
  while (*start == ' ' || *start == '\t') ++start;
  if (!*start || (!bSigned && *start == '-')) return 0;
  char* end;
  errno = 0;
  long long value = std::strtoll(start, &end, 10);
  while (*end == ' ' || *end == '\t') ++end;
  if (end == start || *end || errno == ERANGE) return 0;
  if (bSigned ? (value < INT32_MIN || value > INT32_MAX) : (value < 0 || value > UINT32_MAX)) return 0;
  if (lpTranslated) *lpTranslated = TRUE;
  return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND button = GetDlgItem(hDlg, nIDButton);
  if (!button) return FALSE;
  SendMessageA(button, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  return static_cast<UINT>(SendDlgItemMessageA(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
    if (HWND button = GetDlgItem(hDlg, id)) {
      SendMessageA(button, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
  return TRUE;
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  std::vector<HWND> children = ChildrenOf(hDlg);
  if (children.empty()) return nullptr;
  HWND control = DialogChildOf(hDlg, hCtl);
  auto at = std::find(children.begin(), children.end(), control);
  int count = static_cast<int>(children.size());
  int start = at == children.end() ? (bPrevious ? 0 : count - 1) : static_cast<int>(at - children.begin());
  for (int step = 1; step <= count; ++step) {
    int index = ((start + (bPrevious ? -step : step)) % count + count) % count;
    HWND candidate = children[static_cast<size_t>(index)];
    if ((StyleOf(candidate) & WS_TABSTOP) && Usable(candidate)) return candidate;
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  std::vector<HWND> children = ChildrenOf(hDlg);
  HWND control = DialogChildOf(hDlg, hCtl);
  auto at = std::find(children.begin(), children.end(), control);
  if (at == children.end()) return nullptr;
  auto first = at;
  while (first != children.begin() && !(StyleOf(*first) & WS_GROUP)) --first;
  auto last = at + 1;
  while (last != children.end() && !(StyleOf(*last) & WS_GROUP)) ++last;
  std::vector<HWND> group(first, last);
  int count = static_cast<int>(group.size());
  int start = static_cast<int>(std::find(group.begin(), group.end(), control) - group.begin());
  for (int step = 1; step < count; ++step) {
    int index = ((start + (bPrevious ? -step : step)) % count + count) % count;
    if (Usable(group[static_cast<size_t>(index)])) return group[static_cast<size_t>(index)];
  }
  return control;
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect) {
  DialogState* state = DialogStateOf(hDlg);
  if (!state || !lpRect) return FALSE;
  SIZE units = state->baseUnits;
  lpRect->left = ScaleRounded(lpRect->left, units.cx, 4);
  lpRect->right = ScaleRounded(lpRect->right, units.cx, 4);
  lpRect->top = ScaleRounded(lpRect->top, units.cy, 8);
  lpRect->bottom = ScaleRounded(lpRect->bottom, units.cy, 8);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  SIZE units = SystemBaseUnits();
  return MAKELONG(units.cx, units.cy);
}
