// The launch and shell-execute actions of worlds. Worlds come from web
// servers, so each action is put to the user first (ConfirmAction), showing
// the command or the verb and the file. Programs start directly from their
// words through the process executer, never through a shell.
#include "datapak/ui_utilities.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/shell_opener.h"
#include "platform/user/message_box.h"
#include "resources/sharedres/winext_views.h"
#include "winext/app/process_launching.h"
#include "winext/app/winext_module.h"
#include "winext/views/canvas_view.h"

namespace {

// Asks the system to show launch feedback on the cursor.
constexpr DWORD kStartForceOnFeedback = 0x40;

}  // namespace

bool KcCanvasView::ConfirmAction(const CString& question) {
  CString caption;
  if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pszAppName != nullptr)
    caption = app->m_pszAppName;
  return KcUtils::KorMessageBox(this, question, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool KcCanvasView::LaunchApp(const CString& command, bool wait, CString& error) {
  CString question;
  question.Format(LoadWinextString(IDS_CONFIRM_LAUNCH), command.GetString());
  if (!ConfirmAction(question)) return false;
  KcSimpleProcessExecuter executer(command, wait);
  if (executer.Launch(kStartForceOnFeedback)) return true;
  error.Format(LoadWinextString(IDS_FAILED_TO_LAUNCH), executer.GetCmd().GetString());
  return false;
}

bool KcCanvasView::ShellExc(const CString& file, const CString& verb, CString& error) {
  CString question;
  question.Format(LoadWinextString(IDS_CONFIRM_SHELL_EXECUTE), verb.GetString(), file.GetString());
  if (!ConfirmAction(question)) return false;
  if (verb.CompareNoCase("open") == 0 &&
      korvane::CurrentShellOpener().Open(std::string(file.GetString(), file.GetLength()), ""))
    return true;
  error.Format(LoadWinextString(IDS_FAILED_TO_LAUNCH), (verb + " " + file).GetString());
  return false;
}
