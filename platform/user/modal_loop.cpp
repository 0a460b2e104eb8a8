// The modal message loop and the headless answering of the dialogs it runs.
#include "platform/user/modal_loop.h"

#include <cstdio>
#include <string>

#include "platform/kernel/clock.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/display/display_backend.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_responder.h"
#include "platform/user/queue_dry_pass.h"
#include "platform/user/window.h"

namespace korvane {
namespace {

// An answer that still leaves the dialog open is asked again; after this many
// rounds the loop gives up on it.
constexpr int kMostRounds = 20;

std::string TitleOf(HWND window) {
  char title[512];
  GetWindowTextA(window, title, sizeof(title));
  return title;
}

void Log(HWND window, int templateId, const std::string& what) {
  std::string line = "dialog \"" + TitleOf(window) + "\"";
  if (templateId) line += " (template " + std::to_string(templateId) + ")";
  line += ": " + what + "\n";
  std::fputs(line.c_str(), stderr);
}

std::string ClassOf(HWND control) {
  char name[64] = {};
  GetClassNameA(control, name, sizeof(name));
  std::string text = name;
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void Notify(HWND dialog, HWND control, WORD code) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

void SelectInList(HWND dialog, HWND control, int index) {
  bool combo = ClassOf(control) == "combobox";
  SendMessageA(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  if (combo) {
    Notify(dialog, control, CBN_SELCHANGE);
  } else if (GetWindowLongA(control, GWL_STYLE) & LBS_NOTIFY) {
    Notify(dialog, control, LBN_SELCHANGE);
  }
}

// Sets one value as a user would have set it.
void Apply(HWND dialog, const DialogControlValue& value) {
  HWND control = GetDlgItem(dialog, value.id);
  if (!control) return;
  std::string cls = ClassOf(control);
  DWORD style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
  switch (value.kind) {
    case DialogControlValue::Kind::Text: {
      bool list = cls == "listbox" || (cls == "combobox" && (style & 0x3) == CBS_DROPDOWNLIST);
      if (list) {
        UINT find = cls == "listbox" ? LB_FINDSTRINGEXACT : CB_FINDSTRINGEXACT;
        auto index = SendMessageA(control, find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.text.c_str()));
        if (index >= 0) SelectInList(dialog, control, static_cast<int>(index));
      } else {
        SetWindowTextA(control, value.text.c_str());
      }
      break;
    }
    case DialogControlValue::Kind::Check: {
      DWORD kind = style & BS_TYPEMASK;
      bool automatic = kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE || kind == BS_AUTORADIOBUTTON;
      for (int click = 0; click < 3 && SendMessageA(control, BM_GETCHECK, 0, 0) != value.number; ++click) {
        if (!automatic) break;
        SendMessageA(control, BM_CLICK, 0, 0);
      }
      if (SendMessageA(control, BM_GETCHECK, 0, 0) != value.number) {
        SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value.number), 0);
      }
      break;
    }
    case DialogControlValue::Kind::Selection:
      SelectInList(dialog, control, value.number);
      break;
  }
}

// Presses a button: WM_COMMAND BN_CLICKED from it, as its click or the
// enter and escape keys give it.
bool Press(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) return false;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  return true;
}

int DefaultButtonOf(HWND dialog) {
  LRESULT answer = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : IDOK;
}

bool AnswerAsDialog(const ModalLoop& loop, int round) {
  HWND dialog = loop.window;
  ModalResponder* responder = CurrentModalResponder();
  std::optional<DialogAnswer> answer;
  if (responder) answer = responder->AnswerDialog({dialog, loop.templateId, TitleOf(dialog), round});
  if (answer && round < kMostRounds) {
    for (const DialogControlValue& value : answer->values) Apply(dialog, value);
    if (answer->button != 0 && !Press(dialog, answer->button)) {
      Log(dialog, loop.templateId, "the responder's button " + std::to_string(answer->button) + " is disabled");
    } else if (answer->button == 0) {
      WaitMessage();
    }
    return true;
  }
  // On a screen a person answers what the responder leaves.
  if (!IsHeadless()) return false;
  if (round == 0) {
    int id = DefaultButtonOf(dialog);
    Log(dialog, loop.templateId, "button " + std::to_string(id) + " (default button)");
    if (Press(dialog, id)) return true;
  }
  if (round <= 1) {
    Log(dialog, loop.templateId, "Cancel (the default did not close it)");
    Press(dialog, IDCANCEL);
    return true;
  }
  Log(dialog, loop.templateId, "left unanswered: it does not close");
  return false;
}

}  // namespace

ModalLoopEnd RunModalLoop(const ModalLoop& loop) {
  bool shown = false;
  long idleCount = 0;
  int round = 0;
  for (;;) {
    if (loop.ended()) return ModalLoopEnd::Ended;
    if (!IsWindow(loop.window)) return ModalLoopEnd::Abandoned;
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return ModalLoopEnd::Quit;
      }
      if (!loop.pretranslate || !loop.pretranslate(msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      idleCount = 0;
      continue;
    }
    if (!shown) {
      shown = true;
      if (!IsWindowVisible(loop.window)) ShowWindow(loop.window, SW_SHOWNORMAL);
      continue;
    }
    if (loop.idle && loop.idle(idleCount++)) continue;
    // A program that drives itself takes its next step first.
    const DryPassAnswer step = RunDryPass({DryLoop::Modal, loop.window, nullptr, {}});
    if (step == DryPassAnswer::Acted) continue;
    if (step == DryPassAnswer::Waiting) {
      Sleep(kDryPassWaitMilliseconds);
      continue;
    }
    // Headless, the responder or the default answers; on a screen a test's
    // responder still answers, and otherwise the loop waits for the user.
    if (IsHeadless() || CurrentModalResponder()) {
      bool acted = loop.answer ? loop.answer(round) : AnswerAsDialog(loop, round);
      ++round;
      if (acted) continue;
      if (IsHeadless()) return ModalLoopEnd::Abandoned;
    }
    WaitMessage();
  }
}

}  // namespace korvane
