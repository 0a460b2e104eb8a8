// The studio's script runner (korbench --script FILE): runs one line of the
// script each time the user-interface thread's message queue runs dry, in
// the thread's own loop and inside modal loops and popup menus alike, so a
// line after one that opens a dialog addresses the dialog. Each line prints
// its output, then "ok" or "failed: REASON"; a message box shown prints
// "message TEXT" (a box with the one button OK is then closed with OK, a box
// with a choice waits for the lines that follow), a beep prints "beep".
// After the last line the studio ends without asking or saving; the exit
// status is 0 only when every line was ok.
//
// Lines (empty lines and lines beginning with "#" are skipped; words split
// at blanks, "..." quotes one word; the last argument of menu, type and
// select is the rest of the line as written):
//   menu A>B>C            the item of the active frame's menu bar, or of
//                         the popup menu that is open ("disabled",
//                         "no item PATH")
//   command ID            the command routed as a menu pick ("disabled")
//   click W X Y [MODS]    at client point X, Y of W (the pointer moves
//   rclick W X Y [MODS]   there first); MODS: Shift, Ctrl, Alt, Right
//   dblclick W X Y [MODS] joined by "+" (Right: the right button)
//   drag W X1 Y1 X2 Y2 [MODS]  press, ten moves, release
//   key W KEYS            W gets the focus (unless it holds it); each key
//                         (X key names, modifiers joined by "+") pressed
//                         and released
//   type W TEXT           W gets the focus (an edit's text selected), TEXT
//                         typed
//   select W TEXT         the item of a list box, combo box, list view, tab
//                         control or tree view (texts joined by ">" from a
//                         top item), as a user selects it ("no item TEXT");
//                         in a design view the level's nodes named (joined
//                         by ",", at any depth) become the selection ("no
//                         node NAME")
//   wait-idle [SECONDS]   until the queue is empty, no posted work waits
//                         and nothing reports itself busy (at most 30 s:
//                         "timeout"); SECONDS first lets the studio run
//                         that long
//   wait-item W SECONDS PATH  until the tree view W has the item at PATH
//                         (as select names it), at most SECONDS ("timeout")
//   wait-rows W SECONDS N  until the grid view W shows at least N data
//                         rows, at most SECONDS ("timeout")
//   png W FILE            W as PrintWindow composes it
//   dump KIND [ARGS]      see script_dumps.h
//   host VERB [ARGS]      the host query product's side of the layout
//                         exchange, see script_host.h
// W is a window path of script_windows.h.
//
// A followed script (Follow) is a file that another program goes on writing
// while the studio runs: once its lines have run, the runner waits for the
// lines written since and runs each whole line as it comes, until a line
// "end". Meanwhile the studio is left to the person (or the program) at the
// screen: message boxes, dialogs and menus wait for their input as they do
// without a script, and a line that comes while one is open addresses it.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/user/message_box.h"
#include "platform/user/modal_responder.h"
#include "platform/user/queue_dry_pass.h"

namespace korvane::studio::script {

class ScriptRunner : public korvane::ModalResponder {
 public:
  static constexpr int kWaitIdleLimitSeconds = 30;

  // The script's lines; output goes to `out`.
  ScriptRunner(std::vector<std::string> lines, std::ostream& out);
  ~ScriptRunner() override;
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Takes the calling thread's dry passes, message boxes and modal answers
  // from now on (lines run once Start is called).
  void Install();
  // The studio has started: the first line runs at the next dry pass.
  void Start();
  // Takes the lines from the file at `path` as it grows (see above) in place
  // of the lines given.
  void Follow(std::string path);
  // 0 when every line was ok, else 1.
  int ExitStatus() const { return m_failures == 0 ? 0 : 1; }
  bool IsFinished() const { return m_finished; }

  // What a line answers: finished (ok or the reason it failed), or not yet
  // (its next step runs at the next dry pass, at once or after a wait).
  struct Outcome {
    enum class Kind { Done, Again, Wait };
    Kind kind = Kind::Done;
    std::string failure;  // empty: ok
    static Outcome Ok() { return {}; }
    static Outcome Failed(std::string reason) { return {Kind::Done, std::move(reason)}; }
    static Outcome Again() { return {Kind::Again, {}}; }
    static Outcome Wait() { return {Kind::Wait, {}}; }
  };
  // A line kind's work: the line's words (the kind first), the line as
  // written and the dry pass it runs in. A line that needs more passes
  // leaves its next step in `next`.
  struct Line {
    std::vector<std::string> words;
    std::string text;
    size_t kindEnd;  // where the text after the kind begins
  };

  // ModalResponder: what nobody scripted (before the start, after the
  // end) takes the answer that changes nothing: Cancel, No or OK.
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override;
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override;
  std::optional<UINT> AnswerPopupMenu(const korvane::PopupMenuQuery& menu) override;
  std::optional<korvane::DragDropAnswer> AnswerDragDrop(const korvane::DragDropQuery& drag) override;

 private:
  korvane::DryPassAnswer OnDryPass(const korvane::DryPass& pass);
  void OnMessageBox(const korvane::MessageBoxQuery& box);
  // Prints the beeps sounded since the last look.
  void ReportBeeps();
  // Runs the next line (or the running one's next step).
  korvane::DryPassAnswer Step(const korvane::DryPass& pass);
  Outcome RunLine(const Line& line, const korvane::DryPass& pass);
  void Finish(const Outcome& outcome);
  // The studio closes: every line has run.
  korvane::DryPassAnswer End(const korvane::DryPass& pass);

  Outcome Menu(const Line& line, const korvane::DryPass& pass);
  Outcome Command(const Line& line);
  Outcome Click(const Line& line, int clicks, bool right);
  Outcome Drag(const Line& line);
  Outcome Key(const Line& line);
  Outcome Type(const Line& line);
  Outcome Select(const Line& line);
  Outcome WaitIdle(const Line& line);
  Outcome WaitItem(const Line& line);
  Outcome WaitRows(const Line& line);
  Outcome Png(const Line& line);
  Outcome Dump(const Line& line);
  // A followed script's lines written since the last look; false once the
  // file is gone or gave its "end".
  bool ReadFollowedLines();

  std::vector<std::string> m_lines;
  size_t m_next = 0;
  std::ostream& m_out;
  bool m_installed = false;
  bool m_started = false;
  bool m_ending = false;
  bool m_finished = false;
  int m_failures = 0;
  // A followed script: its path, the bytes of it read so far, and whether its
  // "end" came.
  std::string m_followPath;
  size_t m_followOffset = 0;
  bool m_followEnded = false;
  // The running line's next step.
  std::function<Outcome(const korvane::DryPass&)> m_continuation;
  std::unique_ptr<korvane::MessageBoxRecorder> m_recorder;
  size_t m_beepsReported = 0;
  // Message boxes with the one button OK, closed at their first dry pass.
  std::vector<HWND> m_boxesToClose;
  std::unique_ptr<korvane::ScopedModalResponder> m_responderScope;
  korvane::DryPassHook m_previousHook;
  korvane::MessageBoxObserver m_previousObserver;
};

}  // namespace korvane::studio::script
