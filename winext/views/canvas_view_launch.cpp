// The launch and shell-execute actions of worlds. Worlds come from web
// servers, so each action is put to the user first (ConfirmAction), showing
// the command or the verb and the file. Programs start directly from their
// words (split at blanks, quotes keep blanks), never through a shell.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

#include "datapak/ui_utilities.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/shell_opener.h"
#include "platform/user/message_box.h"
#include "resources/sharedres/winext_views.h"
#include "winext/app/winext_module.h"
#include "winext/views/canvas_view.h"

extern char** environ;

namespace {

// The words of a command line: blanks separate, double quotes group.
std::vector<std::string> SplitCommandLine(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  bool inWord = false;
  for (const char c : command) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// Starts the program and, when asked, waits for it to end; false when it
// could not be started.
bool StartProgram(const std::string& command, bool wait) {
  const std::vector<std::string> words = SplitCommandLine(command);
  if (words.empty()) return false;
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int failed = words[0].find('/') != std::string::npos
                         ? posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ)
                         : posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
  if (failed != 0) return false;
  if (wait) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A program that could not run reports 127 from the child.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return false;
  }
  return true;
}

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
  if (StartProgram(std::string(command.GetString(), command.GetLength()), wait)) return true;
  error.Format(LoadWinextString(IDS_FAILED_TO_LAUNCH), command.GetString());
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
