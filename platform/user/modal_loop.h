// The modal message loop that message boxes and dialogs run, and that the
// class library's modal loop runs too, so that every modal window is answered
// the same way in a headless run.
#pragma once

#include <functional>

#include "platform/kernel/win_types.h"
#include "platform/user/window_messages.h"

// WM_ENTERIDLE: the modal window waiting is a dialog box.
#define MSGF_DIALOGBOX 0

namespace korvane {

// Whether no display shows the windows (platform/user/display/
// display_backend.h). Headless, a modal loop that runs out of messages is
// answered by the scripted responder or takes its default; on a screen only
// a responder that a test installed answers, and otherwise the loop waits for
// the person.
bool IsHeadless();

enum class ModalLoopEnd {
  Ended,      // `ended` became true
  Quit,       // WM_QUIT arrived; it is posted again for the outer loop
  Abandoned,  // a headless run found no way to end the window, or it was destroyed
};

struct ModalLoop {
  // The modal window (a dialog or message box) and the id of the template it
  // was made from (0 when none); the responder sees both.
  HWND window = nullptr;
  int templateId = 0;
  // True once the window's work is done (EndDialog, the class library's
  // EndModalLoop). Required.
  std::function<bool()> ended;
  // Offered each message first; true when it handled the message
  // (IsDialogMessage, PreTranslateMessage). Otherwise the loop translates and
  // dispatches it.
  std::function<bool(MSG&)> pretranslate;
  // Called when the queue is empty, with a count from 0, while it answers
  // true (idle work, WM_ENTERIDLE to the owner).
  std::function<bool(long idleCount)> idle;
  // In a headless run, called when the queue is empty and idle work is done,
  // with a round count from 0: it answers the window as a person would (and
  // answers true), or answers false when it cannot, and the loop is
  // abandoned. Empty: the scripted responder answers the window as a dialog
  // (see ModalResponder::AnswerDialog).
  std::function<bool(int round)> answer;
};

// Runs messages until loop.ended() is true. Shows the window, if it is not
// visible yet, the first time the queue is empty.
ModalLoopEnd RunModalLoop(const ModalLoop& loop);

}  // namespace korvane
