// What the print and page setup dialogs share: the error of the last dialog,
// the choice of their layout (built in, or the caller's dialog resource), and
// the dialog procedure that puts the caller's hook before the dialog's own
// handling.
#pragma once

#include <memory>
#include <optional>

#include "platform/kernel/win_types.h"
#include "platform/user/dialog_template.h"

namespace korvane::user {

typedef UINT_PTR(CALLBACK* CommonDialogHook)(HWND, UINT, WPARAM, LPARAM);

// Sets what CommDlgExtendedError answers on this thread.
void SetCommonDialogError(DWORD error);

// The layout a common dialog runs on and the resource id the responder sees
// (0 for the built-in layout and for named resources).
struct CommonDialogLayout {
  DialogTemplate layout;
  int templateId = 0;
  HINSTANCE instance = nullptr;
};

// The caller's dialog resource `name` of `instance` when `custom`, else the
// built-in layout. Nothing, with the CDERR_ code set, when the caller's
// resource is not there or damaged.
std::optional<CommonDialogLayout> ChooseCommonDialogLayout(bool custom, HINSTANCE instance, LPCSTR name,
                                                           const DialogTemplate& builtIn);

// A common dialog while it runs. Derived classes fill the controls and handle
// the commands; the caller's hook sees every message first.
class CommonDialogSession {
 public:
  virtual ~CommonDialogSession() = default;
  CommonDialogSession(const CommonDialogSession&) = delete;
  CommonDialogSession& operator=(const CommonDialogSession&) = delete;

  // Runs the dialog modally, owned by the top-level window of `owner`: IDOK,
  // IDCANCEL, or -1 when the window could not be made (CDERR_DIALOGFAILURE
  // is set then).
  INT_PTR Run(const CommonDialogLayout& layout, HWND owner);
  // Makes the dialog modeless, owned by the top-level window of `owner`, and
  // shows it; the session then belongs to the window and goes with it. Null
  // when the window could not be made (CDERR_DIALOGFAILURE is set then).
  static HWND Open(std::unique_ptr<CommonDialogSession> session, const CommonDialogLayout& layout, HWND owner);

  // The session of an open common dialog, or null.
  static CommonDialogSession* Of(HWND dialog);

 protected:
  // The hook, when the caller gave one, and the caller's structure, which the
  // hook receives with WM_INITDIALOG.
  CommonDialogSession(CommonDialogHook hook, LPARAM callerStructure);

  // Fills the controls, before the hook sees WM_INITDIALOG.
  virtual void Fill(HWND dialog) = 0;
  // A WM_COMMAND the hook left alone; true when handled.
  virtual bool Command(HWND dialog, int id, int code) = 0;
  // Any other message the hook left alone; true, with the dialog
  // procedure's answer, when handled.
  virtual bool Message(HWND, UINT, WPARAM, LPARAM, INT_PTR*) { return false; }

  // A warning about what the user entered, captioned with the dialog's title;
  // the focus goes to the control.
  static void Warn(HWND dialog, const char* text, int controlId);

 private:
  static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  CommonDialogHook hook_;
  LPARAM callerStructure_;
  // A modeless dialog's session is deleted when its window goes.
  bool ownedByWindow_ = false;
};

}  // namespace korvane::user
