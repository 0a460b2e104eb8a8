/*
 * Each action passes its checks in a fixed order: the arguments first, then the question unless
 * the caller marks the world as trusted, and last the host's runner, whose result becomes the
 * answer.
 */
#include "axl/world/host_action_gate.h"

#include "axl/world/axl_module.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/sharedres/axl_actions.h"

bool KcHostActionGate::Confirm(UINT questionId, const CString& subject) {
  CString question;
  question.Format(LoadAxlString(questionId), static_cast<LPCTSTR>(subject));
  // No is the default button, so pressing Enter at once declines.
  return KcUtils::KorMessageBox(question, AfxGetAppName(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

bool KcHostActionGate::LaunchApp(const CString& commandLine, bool wait, bool trusted, const LaunchRunner& run) {
  if (commandLine.IsEmpty() || !run) return false;
  if (!trusted && !Confirm(IDS_CONFIRM_LAUNCH_APP, commandLine)) return false;
  return run(commandLine, wait);
}

bool KcHostActionGate::ShellExecute(const CString& document, const CString& verb, bool trusted,
                                    const OpenRunner& open, CString* error) {
  // An empty verb counts as open and case is ignored: "OPEN" goes on, while "print" stops here.
  // Only this refusal fills `error`.
  if (!verb.IsEmpty() && verb.CompareNoCase("open") != 0) {
    if (error != nullptr) error->Format(LoadAxlString(IDS_ERR_VERB_REFUSED), static_cast<LPCTSTR>(verb));
    return false;
  }
  if (document.IsEmpty() || !open) return false;
  if (!trusted && !Confirm(IDS_CONFIRM_OPEN_DOCUMENT, document)) return false;
  return open(document);
}
