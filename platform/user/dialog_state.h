// The dialog manager's state of a dialog window.
#pragma once

#include <cstring>
#include <functional>

#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/window_object.h"

namespace korvane::user {

class DialogState : public WindowData {
 public:
  DLGPROC initialProc = nullptr;
  HFONT font = nullptr;
  // The font made from the template: its controls draw with it until the
  // dialog goes, even after WM_SETFONT gives the dialog another.
  HFONT ownedFont = nullptr;
  SIZE baseUnits{8, 16};
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  int templateId = 0;
  int defaultId = 0;
  HWND savedFocus = nullptr;

  ~DialogState() override;

  // The dialog procedure goes into the window data before the first message.
  void Attach(Window& window) override {
    if (window.extraBytes.size() >= DWLP_DLGPROC + sizeof(DLGPROC)) {
      std::memcpy(window.extraBytes.data() + DWLP_DLGPROC, &initialProc, sizeof(initialProc));
    }
  }
};

// The dialog state of a window, or null when it is no dialog.
DialogState* DialogStateOf(HWND hwnd);

// The size of the window CreateDialogFromTemplate makes from the template,
// known without making it (a property sheet sizes itself from its pages'
// templates before it makes any page).
SIZE DialogWindowSize(const DialogTemplate& dialog);
// Makes a dialog from a read template: the window, its controls, WM_SETFONT
// and WM_INITDIALOG. Null when the window or a control cannot be made.
HWND CreateDialogFromTemplate(const DialogTemplate& dialog, HINSTANCE instance, HWND parent, DLGPROC proc,
                              LPARAM initParam, bool modal, int templateId);
// Runs a modal dialog to its end and destroys it; EndDialog's result (IDCANCEL
// when its loop ended otherwise). `answer` answers it in a headless run
// (empty: the scripted responder's dialog answer).
INT_PTR RunModalDialog(HWND dialog, HWND owner, std::function<bool(int round)> answer = {});

}  // namespace korvane::user
