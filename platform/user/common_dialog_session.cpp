/*
 * Runs a dialog template as a window whose messages go to the caller's hook and then to a session
 * object. The caller picks a layout, then Run or Open creates the window with the session's
 * address as creation parameter. WM_INITDIALOG stores that address in a window property, through
 * which later messages find the session. Run leaves ownership with its caller, while Open hands
 * the session to the window, which deletes it on WM_NCDESTROY.
 */
#include "platform/user/common_dialog_session.h"

#include <algorithm>

#include "platform/kernel/resources.h"
#include "platform/user/common_dialogs.h"
#include "platform/user/dialog_state.h"
#include "platform/user/message_queue.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

namespace korvane::user {
namespace {

// The functions here store only failure codes, so the 0 after success depends on a
// SetCommonDialogError(0) by the dialog.
thread_local DWORD t_lastError = 0;

// The window property that leads from a common dialog to its session.
constexpr char kSessionProperty[] = "KorvaneCommonDialog";

}  // namespace

void SetCommonDialogError(DWORD error) { t_lastError = error; }

std::optional<CommonDialogLayout> ChooseCommonDialogLayout(bool custom, HINSTANCE instance, LPCSTR name,
                                                           const DialogTemplate& builtIn) {
  if (!custom) return CommonDialogLayout{builtIn, 0, nullptr};
  // The name is checked before the module, so a caller missing both gets CDERR_NOTEMPLATE.
  if (!name) {
    SetCommonDialogError(CDERR_NOTEMPLATE);
    return std::nullopt;
  }
  if (!instance) {
    SetCommonDialogError(CDERR_NOHINSTANCE);
    return std::nullopt;
  }
  HRSRC resource = FindResourceA(instance, name, RT_DIALOG);
  if (!resource) {
    SetCommonDialogError(CDERR_FINDRESFAILURE);
    return std::nullopt;
  }
  std::optional<DialogTemplate> layout =
      ReadDialogTemplate(LockResource(LoadResource(instance, resource)), SizeofResource(instance, resource));
  if (!layout) {
    SetCommonDialogError(CDERR_LOADRESFAILURE);
    return std::nullopt;
  }
  // An integer name carries its id in the pointer value: MAKEINTRESOURCE(120) gives 120, a string
  // name gives 0.
  int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<uintptr_t>(name)) : 0;
  return CommonDialogLayout{std::move(*layout), id, instance};
}

CommonDialogSession::CommonDialogSession(CommonDialogHook hook, LPARAM callerStructure)
    : hook_(hook), callerStructure_(callerStructure) {}

namespace {

// A top-level dialog that its hook left where its template put it opens
// centred over its owner (the screen when it has none), inside the screen.
void CentreOverOwner(HWND dialog) {
  if (GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD) return;
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT area = screen;
  if (HWND owner = GetWindow(dialog, GW_OWNER); owner && IsWindowVisible(owner)) GetWindowRect(owner, &area);
  RECT box{};
  GetWindowRect(dialog, &box);
  const int width = box.right - box.left, height = box.bottom - box.top;
  // An owner from 100 to 500 and a dialog 300 wide give x = 100 + (400 - 300) / 2 = 150.
  int x = area.left + (area.right - area.left - width) / 2;
  int y = area.top + (area.bottom - area.top - height) / 2;
  // The left and top limits are applied last, so a dialog larger than the screen still shows its
  // top left corner: 1000 wide on 800 gives min(x, -200), then 0.
  x = std::max<int>(screen.left, std::min<int>(x, screen.right - width));
  y = std::max<int>(screen.top, std::min<int>(y, screen.bottom - height));
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

INT_PTR CommonDialogSession::Run(const CommonDialogLayout& layout, HWND owner) {
  HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  HWND window = CreateDialogFromTemplate(layout.layout, layout.instance, root, Procedure,
                                         reinterpret_cast<LPARAM>(this), true, layout.templateId);
  if (!window) {
    SetCommonDialogError(CDERR_DIALOGFAILURE);
    return -1;
  }
  return RunModalDialog(window, root);
}

HWND CommonDialogSession::Open(std::unique_ptr<CommonDialogSession> session, const CommonDialogLayout& layout,
                               HWND owner) {
  HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  HWND window = CreateDialogFromTemplate(layout.layout, layout.instance, root, Procedure,
                                         reinterpret_cast<LPARAM>(session.get()), false, layout.templateId);
  if (!window) {
    SetCommonDialogError(CDERR_DIALOGFAILURE);
    return nullptr;
  }
  // Ownership moves only once the window exists; on the failure path above the unique_ptr still
  // deletes the session.
  session.release()->ownedByWindow_ = true;
  ShowWindow(window, SW_SHOW);
  return window;
}

CommonDialogSession* CommonDialogSession::Of(HWND dialog) {
  return static_cast<CommonDialogSession*>(GetPropA(dialog, kSessionProperty));
}

void CommonDialogSession::Warn(HWND dialog, const char* text, int controlId) {
  char title[256] = {};
  GetWindowTextA(dialog, title, sizeof title);
  MessageBoxA(dialog, text, title, MB_OK | MB_ICONEXCLAMATION);
  if (HWND control = GetDlgItem(dialog, controlId)) {
    // With lParam TRUE, wParam is a control handle; going through the dialog manager also keeps
    // the default button in step with the focus.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
  }
}

INT_PTR CALLBACK CommonDialogSession::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* session = reinterpret_cast<CommonDialogSession*>(lParam);
    // The property is set before Fill because controls may send WM_COMMAND while being filled, and
    // those messages need the session.
    SetPropA(dialog, kSessionProperty, session);
    session->Fill(dialog);
    RECT before{};
    GetWindowRect(dialog, &before);
    INT_PTR result = TRUE;
    if (session->hook_) result = static_cast<INT_PTR>(session->hook_(dialog, message, wParam, session->callerStructure_));
    RECT after{};
    GetWindowRect(dialog, &after);
    // The hook may have moved or destroyed the dialog; only an unmoved, living one is centred.
    if (IsWindow(dialog) && EqualRect(&before, &after)) CentreOverOwner(dialog);
    return result;
  }
  CommonDialogSession* session = Of(dialog);
  // Messages that arrive before WM_INITDIALOG have no session yet and get default handling.
  if (!session) return FALSE;
  // Declared at function scope so that the session outlives the hook and Message calls below and
  // is deleted on return.
  std::unique_ptr<CommonDialogSession> going;
  if (message == WM_NCDESTROY) {
    RemovePropA(dialog, kSessionProperty);
    if (session->ownedByWindow_) going.reset(session);
  }
  if (session->hook_ && session->hook_(dialog, message, wParam, lParam)) return TRUE;
  if (message == WM_COMMAND) return session->Command(dialog, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
  INT_PTR result = FALSE;
  return session->Message(dialog, message, wParam, lParam, &result) ? result : FALSE;
}

}  // namespace korvane::user

DWORD CommDlgExtendedError() { return korvane::user::t_lastError; }
