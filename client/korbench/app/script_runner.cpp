/*
 * Runs a studio script from inside the message loops, one line at a time, whenever a loop runs
 * dry. Install hooks the runner into the dry passes and the message boxes; after Start, each pass
 * goes through OnDryPass to Step, which either resumes the unfinished line in m_continuation or
 * takes the next one and hands it to RunLine. A line's Outcome says whether it is done, wants
 * another pass or waits, and Finish prints its result. Changes that may open a modal loop are
 * mostly posted, so that the pass returns first. When the lines run out, End closes the studio.
 */
#include "client/korbench/app/script_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "client/korbench/app/script_dumps.h"
#include "client/korbench/app/script_host.h"
#include "client/korbench/app/script_windows.h"
#include "client/korbench/app/script_words.h"
#include "client/korbench/design/design_view.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/propsheet/property_controls.h"
#include "client/korbench/propsheet/property_sheet.h"
#include "client/korbench/shell/korbench_app.h"
#include "gpk/props/color_field.h"
#include "client/korbench/shell/main_frame.h"
#include "platform/afx/cmd_target.h"
#include "platform/kernel/busy_register.h"
#include "platform/user/controls.h"
#include "platform/user/list_controls.h"
#include "platform/user/menu.h"
#include "platform/user/painting.h"
#include "platform/user/range_controls.h"
#include "platform/user/synthetic_input.h"
#include "platform/user/window.h"
#include "winext/controls/grid_view.h"
#include "winext/views/view_tabs.h"

namespace korvane::studio::script {
namespace {

using Clock = std::chrono::steady_clock;
namespace synthetic = korvane::synthetic;

// The number of mouse moves between press and release of a "drag", one for each pass.
constexpr int kDragMoves = 10;

// A command's menu state, asked as the menu bar asks: its update handler,
// else whether anything handles it.
class CommandStateProbe : public CCmdUI {
 public:
  // The flag records that an update handler gave its answer. DoUpdate falls back to whether the
  // command is handled at all only when nothing called Enable, so without the flag that fallback
  // would override the handler.
  void Enable(BOOL bOn) override {
    enabled = bOn != FALSE;
    m_bEnableChanged = TRUE;
  }
  // Check marks, radio marks and text are dropped, since the probe has no menu item to show them
  // on.
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(LPCTSTR) override {}
  bool enabled = true;
};

std::string ClassNameOf(HWND window) {
  // Longer class names are cut to 63 characters, which is ample for the short names compared here.
  char name[64] = {};
  ::GetClassNameA(window, name, sizeof name);
  return name;
}

// Takes the text only if all of it is a decimal number: "-5" passes, while "12x" and "" fail. On
// failure the value keeps what it had.
bool ParseInt(const std::string& text, int& value) {
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end == text.c_str() || *end != '\0') return false;
  value = static_cast<int>(parsed);
  return true;
}

// The modifier keys of a click or stroke, pressed (and released in reverse).
void PressModifiers(bool shift, bool control, bool alt) {
  if (shift) synthetic::PressKey(VK_SHIFT);
  if (control) synthetic::PressKey(VK_CONTROL);
  if (alt) synthetic::PressKey(VK_MENU);
}

void ReleaseModifiers(bool shift, bool control, bool alt) {
  if (alt) synthetic::ReleaseKey(VK_MENU);
  if (control) synthetic::ReleaseKey(VK_CONTROL);
  if (shift) synthetic::ReleaseKey(VK_SHIFT);
}

// The window gets the focus unless it holds it, or one of its own windows.
void Focus(HWND window) {
  const HWND focus = ::GetFocus();
  // Focus on a child is left where it is, so a stroke aimed at a dialog reaches the control in it
  // that is already active.
  if (focus == window || (focus != nullptr && ::IsChild(window, focus))) return;
  // The top-level window comes forward first, because keyboard input goes to the foreground
  // window's thread.
  if (HWND root = ::GetAncestor(window, GA_ROOT); root != nullptr && root != window) ::SetForegroundWindow(root);
  ::SetFocus(window);
}

// The index of the item of the menu that the step names, -1 for none.
int FindMenuItem(HMENU menu, const std::string& step) {
  // Items are compared by position, because an item that opens a submenu has no command ID to find
  // it by. The first match wins.
  const int count = ::GetMenuItemCount(menu);
  for (int index = 0; index < count; ++index) {
    char text[256] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(index), text, sizeof text, MF_BYPOSITION);
    if (MenuStepMatches(text, step)) return index;
  }
  return -1;
}

// The names of a list joined by ",".
std::vector<std::string> SplitNames(const std::string& text) {
  // Names are neither trimmed nor skipped when empty: "A,,B" gives "A", "" and "B", and an empty
  // text gives one empty name. The result therefore has at least one entry.
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    names.push_back(text.substr(start, comma - start));
  names.push_back(text.substr(start));
  return names;
}

// The level's node of the name, at any depth, or null.
KcDrawingNode* FindLevelNode(KcDrawingLevel* level, const std::string& name) {
  // Children are tried in list order and without regard to case. A group's own name is compared
  // before the search goes into it, so a group wins over a node of the same name inside it.
  const CString wanted(name.c_str());
  const KcDrawingNodeDLP& children = level->GetChildren();
  for (POSITION position = children.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* child = children.GetNext(position);
    if (child->GetName().CompareNoCase(wanted) == 0) return child;
    if (auto* group = dynamic_cast<KcGroupNode*>(child))
      if (KcDrawingNode* found = group->FindChildByName(wanted, true)) return found;
  }
  return nullptr;
}

// Gives the path up to a failing step for a message: of "File" and "Open", a count of 1 gives
// "File" and 2 gives "File>Open". A count beyond the end takes all the steps.
std::string JoinSteps(const std::vector<std::string>& steps, size_t count) {
  std::string path;
  for (size_t index = 0; index < count && index < steps.size(); ++index) path += (index > 0 ? ">" : "") + steps[index];
  return path;
}

// The item of the tree view at the path of texts joined by ">" from a top
// item; null when a step is missing. With `expand` each step is opened on
// the way, as a user opens it to reach the next.
HTREEITEM FindTreeItem(HWND window, const std::string& path, bool expand) {
  HTREEITEM item = nullptr;
  // `level` is the first of the siblings to search: the roots at the start, then the first child
  // of each step found.
  HTREEITEM level = reinterpret_cast<HTREEITEM>(::SendMessageA(window, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  for (const std::string& step : SplitPath(path)) {
    item = nullptr;
    for (HTREEITEM candidate = level; candidate != nullptr;
         candidate = reinterpret_cast<HTREEITEM>(
             ::SendMessageA(window, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(candidate)))) {
      char buffer[512] = {};
      TVITEMA query{};
      query.mask = TVIF_TEXT;
      query.hItem = candidate;
      query.pszText = buffer;
      query.cchTextMax = sizeof buffer;
      ::SendMessageA(window, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query));
      // The text must match exactly, case included; of several siblings with the same text the
      // first is taken.
      if (step == buffer) {
        item = candidate;
        break;
      }
    }
    if (item == nullptr) return nullptr;
    // The branch is opened before its first child is asked for. A tree may fill a branch only when
    // it is first expanded, and asking earlier would find no children there.
    if (expand) ::SendMessageA(window, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    level = reinterpret_cast<HTREEITEM>(
        ::SendMessageA(window, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
  }
  return item;
}

// Posts a call to the main frame: what a selection makes its window do
// runs in the ordinary dispatch, outside the runner's pass.
void Defer(std::function<void()> call) {
  // If the call cannot be posted it runs at once, so the selection is not lost. A posted call runs
  // after the line has returned, which is why the callers capture by value and check their window
  // again.
  if (!PostToMainFrame(call)) call();
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<std::string> lines, std::ostream& out) : m_lines(std::move(lines)), m_out(out) {}

ScriptRunner::~ScriptRunner() {
  // Without Install there is nothing to put back, and the saved hooks would be empty ones. The
  // hooks set by Install hold `this`, so they have to go before the runner does.
  if (!m_installed) return;
  korvane::SetDryPassHook(std::move(m_previousHook));
  korvane::SetMessageBoxObserver(std::move(m_previousObserver));
}

void ScriptRunner::Install() {
  // The dump kinds are registered before any line can run, so "dump" finds them. The previous hook
  // and observer are kept for the destructor to restore.
  RegisterStudioDumps();
  m_recorder = std::make_unique<korvane::MessageBoxRecorder>();
  m_responderScope = std::make_unique<korvane::ScopedModalResponder>(*this);
  m_previousHook = korvane::SetDryPassHook([this](const korvane::DryPass& pass) { return OnDryPass(pass); });
  m_previousObserver =
      korvane::SetMessageBoxObserver([this](const korvane::MessageBoxQuery& box) { OnMessageBox(box); });
  m_installed = true;
}

// Until this is called OnDryPass lets each pass go by, so the hooks can be installed before the
// studio is ready for the first line.
void ScriptRunner::Start() { m_started = true; }

void ScriptRunner::Follow(std::string path) {
  // Lines given to the constructor are dropped, since the followed file takes their place. A path
  // that is not empty is also what marks a followed script elsewhere in the runner.
  m_lines.clear();
  m_followPath = std::move(path);
}

// Returns true while more lines may still come, even if none were added this time, and false once
// "end" was read or the file cannot be opened. Step waits in the first case and finishes the
// script in the second.
bool ScriptRunner::ReadFollowedLines() {
  if (m_followEnded) return false;
  std::ifstream file(m_followPath, std::ios::binary);
  if (!file) {
    m_followEnded = true;
    return false;
  }
  file.seekg(static_cast<std::streamoff>(m_followOffset));
  const std::string added((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Only whole lines: the writer may be in the middle of one.
  const size_t end = added.rfind('\n');
  if (end == std::string::npos) return true;
  // The offset moves past the last newline only. From "a\nb\nhal" the last newline is at 3, so "a"
  // and "b" are taken, the offset grows by 4, and "hal" is read again next time with the rest of
  // its line.
  m_followOffset += end + 1;
  size_t start = 0;
  for (size_t newline; start <= end && (newline = added.find('\n', start)) != std::string::npos; start = newline + 1) {
    std::string line = added.substr(start, newline - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Whatever follows "end" in the file is ignored, and the file is not opened again.
    if (line == "end") {
      m_followEnded = true;
      break;
    }
    m_lines.push_back(line);
  }
  return true;
}

// -------------------------------------------------------------- answers

void ScriptRunner::OnMessageBox(const korvane::MessageBoxQuery& box) {
  // Earlier beeps are printed first, so that the output keeps the order in which things happened.
  ReportBeeps();
  std::string text = box.text;
  // Line breaks become spaces to keep each message on one output line.
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  m_out << "message " << text << std::endl;
  // A followed script leaves the box to the person at the screen.
  if ((box.type & MB_TYPEMASK) == MB_OK && m_started && !m_finished && m_followPath.empty())
    m_boxesToClose.push_back(box.window);
}

// Picks the answer that declines: cancel where there is one, else no or abort. A box that offers
// only OK gets OK, as does any type not listed.
std::optional<int> ScriptRunner::AnswerMessageBox(const korvane::MessageBoxQuery& box) {
  switch (box.type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDOK;
  }
}

// Dialogs that ask here are cancelled; below, a popup menu gets 0, which is no command, and a drag
// and drop is cancelled.
std::optional<korvane::DialogAnswer> ScriptRunner::AnswerDialog(const korvane::DialogQuery&) {
  return korvane::DialogAnswer{{}, IDCANCEL};
}

std::optional<UINT> ScriptRunner::AnswerPopupMenu(const korvane::PopupMenuQuery&) { return 0u; }

std::optional<korvane::DragDropAnswer> ScriptRunner::AnswerDragDrop(const korvane::DragDropQuery&) {
  return korvane::DragDropAnswer::Cancel;
}

void ScriptRunner::ReportBeeps() {
  if (m_recorder == nullptr) return;
  const size_t beeps = m_recorder->Beeps().size();
  // The recorder's list is read from where the last report stopped, so each beep is printed once.
  for (; m_beepsReported < beeps; ++m_beepsReported) m_out << "beep" << std::endl;
}

// ------------------------------------------------------------ the passes

korvane::DryPassAnswer ScriptRunner::OnDryPass(const korvane::DryPass& pass) {
  // "Nothing" leaves the pass to the loop itself, as if no script were there.
  if (!m_started) return korvane::DryPassAnswer::Nothing;
  ReportBeeps();
  if (pass.loop == korvane::DryLoop::Modal) {
    // An OK box noted by OnMessageBox is closed in a pass of its own loop, by posting the click of
    // its button. This comes before Step, so that no script line is used up while the box is still
    // in the way.
    auto box = std::find(m_boxesToClose.begin(), m_boxesToClose.end(), pass.window);
    if (box != m_boxesToClose.end()) {
      m_boxesToClose.erase(box);
      ::PostMessageA(pass.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(::GetDlgItem(pass.window, IDOK)));
      return korvane::DryPassAnswer::Acted;
    }
  }
  return Step(pass);
}

korvane::DryPassAnswer ScriptRunner::Step(const korvane::DryPass& pass) {
  // Passes go on after the last line, because loops still open have to unwind before the thread's
  // own loop can end the studio.
  if (m_finished) return End(pass);
  Outcome outcome;
  // A line that is not done keeps its continuation, and no new line is taken until Finish clears
  // it.
  if (m_continuation) {
    outcome = m_continuation(pass);
  } else {
    for (;;) {
      // A followed script asks the file for more only when its lines are used up. If the file is
      // still being written but has no new line, the pass waits; if it has ended, the test below
      // finishes the script.
      if (m_next >= m_lines.size() && !m_followPath.empty() && ReadFollowedLines() && m_next >= m_lines.size())
        return korvane::DryPassAnswer::Waiting;
      if (m_next >= m_lines.size()) {
        m_finished = true;
        return End(pass);
      }
      // The line is counted as taken before it runs: if running it leads to a nested pass, that
      // pass goes on with the next line and does not repeat this one. The text is copied because
      // reading a followed file may grow m_lines and move its strings.
      const std::string text = m_lines[m_next++];
      const std::vector<Word> words = SplitWords(text);
      // Blank lines and comments are skipped within the same pass and print no result.
      if (words.empty() || words.front().text[0] == '#') continue;
      Line line;
      line.text = text;
      line.kindEnd = words.front().end;
      for (const Word& word : words) line.words.push_back(word.text);
      outcome = RunLine(line, pass);
      break;
    }
  }
  switch (outcome.kind) {
    case Outcome::Kind::Done:
      Finish(outcome);
      return korvane::DryPassAnswer::Acted;
    // The line has done something and needs another pass, so no result is printed yet.
    case Outcome::Kind::Again:
      return korvane::DryPassAnswer::Acted;
    case Outcome::Kind::Wait:
      return korvane::DryPassAnswer::Waiting;
  }
  return korvane::DryPassAnswer::Acted;
}

void ScriptRunner::Finish(const Outcome& outcome) {
  // Clearing the continuation is what lets the next pass take a new line.
  m_continuation = nullptr;
  ReportBeeps();
  if (outcome.failure.empty()) {
    m_out << "ok" << std::endl;
  } else {
    // A failed line is counted and reported, but the script goes on with the next one.
    ++m_failures;
    m_out << "failed: " << outcome.failure << std::endl;
  }
}

korvane::DryPassAnswer ScriptRunner::End(const korvane::DryPass& pass) {
  // Dialogs and menus still open are answered as nobody scripted them.
  if (pass.loop != korvane::DryLoop::Thread || m_ending) return korvane::DryPassAnswer::Nothing;
  m_ending = true;
  m_out.flush();
  if (KcKorbenchApp* app = GetStudioApp())
    app->EndWithoutSaving();
  else
    ::PostQuitMessage(0);
  return korvane::DryPassAnswer::Acted;
}

// The first word alone picks the handler, and its case matters. Lines whose text may hold spaces
// are cut again from line.text by their handlers, while the others use the split words.
ScriptRunner::Outcome ScriptRunner::RunLine(const Line& line, const korvane::DryPass& pass) {
  const std::string& kind = line.words.front();
  if (kind == "menu") return Menu(line, pass);
  if (kind == "command") return Command(line);
  if (kind == "click") return Click(line, 1, false);
  if (kind == "rclick") return Click(line, 1, true);
  if (kind == "dblclick") return Click(line, 2, false);
  if (kind == "drag") return Drag(line);
  if (kind == "key") return Key(line);
  if (kind == "type") return Type(line);
  if (kind == "select") return Select(line);
  if (kind == "wait-idle") return WaitIdle(line);
  if (kind == "wait-item") return WaitItem(line);
  if (kind == "wait-rows") return WaitRows(line);
  if (kind == "png") return Png(line);
  if (kind == "dump") return Dump(line);
  if (kind == "host") {
    std::string error;
    return RunHostLine(line.words, m_out, error) ? Outcome::Ok() : Outcome::Failed(error);
  }
  return Outcome::Failed("unknown line " + kind);
}

// ----------------------------------------------------------------- menus

ScriptRunner::Outcome ScriptRunner::Menu(const Line& line, const korvane::DryPass& pass) {
  const std::string path = RestOfLine(line.text, line.kindEnd);
  if (path.empty()) return Outcome::Failed("no menu path");
  const std::vector<std::string> steps = SplitPath(path);
  // With a popup open in its own menu loop, the path starts in that popup; otherwise it starts at
  // the main frame's menu bar.
  const bool popupOpen = pass.loop == korvane::DryLoop::Menu && pass.menu != nullptr && pass.chooseMenuCommand;
  HWND owner = nullptr;
  HMENU menu = nullptr;
  if (popupOpen) {
    owner = pass.window;
    menu = pass.menu;
  } else {
    KcMainFrame* main = GetStudioMainFrame();
    if (main == nullptr) return Outcome::Failed("no frame");
    owner = main->GetSafeHwnd();
    menu = ::GetMenu(owner);
    if (menu == nullptr) return Outcome::Failed("no menu");
    ::SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  }
  for (size_t index = 0; index < steps.size(); ++index) {
    const int item = FindMenuItem(menu, steps[index]);
    if (item < 0) return Outcome::Failed("no item " + JoinSteps(steps, index + 1));
    // Every step but the last must open a submenu, and the last must not. For "File>Open", "File"
    // is found in the bar, its popup is initialised and becomes `menu`, and "Open" is then looked
    // for there.
    const HMENU sub = ::GetSubMenu(menu, item);
    if (index + 1 < steps.size()) {
      // The step that cannot be reached is the one below, hence the +2: if A is a plain command,
      // "A>B" fails with "no item A>B".
      if (sub == nullptr) return Outcome::Failed("no item " + JoinSteps(steps, index + 2));
      // The popup's items hear their update handlers, as when it opens.
      ::SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(item, FALSE));
      menu = sub;
      continue;
    }
    if (sub != nullptr) return Outcome::Failed("not a command: " + path);
    // The state is read after the popup's update handlers have run, so it is what a user would see
    // on opening the menu.
    const UINT state = ::GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION);
    if ((state & (MF_GRAYED | MF_DISABLED)) != 0) return Outcome::Failed("disabled");
    const UINT command = ::GetMenuItemID(menu, item);
    // An open popup is told of the choice through its own loop. A command from the menu bar is
    // posted, so a dialog it opens does not hold up this line.
    if (popupOpen)
      pass.chooseMenuCommand(command);
    else
      ::PostMessageA(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return Outcome::Ok();
  }
  return Outcome::Failed("no item " + path);
}

ScriptRunner::Outcome ScriptRunner::Command(const Line& line) {
  int command = 0;
  // The upper limit comes from WM_COMMAND, which carries the ID in the low 16 bits of wParam.
  if (line.words.size() != 2 || !ParseInt(line.words[1], command) || command <= 0 || command > 0xFFFF)
    return Outcome::Failed("command ID");
  KcMainFrame* main = GetStudioMainFrame();
  if (main == nullptr) return Outcome::Failed("no frame");
  CommandStateProbe probe;
  probe.m_nID = static_cast<UINT>(command);
  // TRUE asks for the command to be disabled when nothing handles it, so an unknown ID ends as
  // "disabled".
  probe.DoUpdate(main, TRUE);
  if (!probe.enabled) return Outcome::Failed("disabled");
  main->PostMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
  return Outcome::Ok();
}

// ----------------------------------------------------------------- input

ScriptRunner::Outcome ScriptRunner::Click(const Line& line, int clicks, bool right) {
  int x = 0;
  int y = 0;
  // The kind counts as a word, so "click W 10 20" has four words and a fifth is the modifiers.
  if (line.words.size() < 4 || line.words.size() > 5 || !ParseInt(line.words[2], x) || !ParseInt(line.words[3], y))
    return Outcome::Failed(line.words[0] + " W X Y [MODS]");
  ClickModifiers modifiers;
  if (line.words.size() == 5) {
    std::optional<ClickModifiers> parsed = ParseClickModifiers(line.words[4]);
    if (!parsed) return Outcome::Failed("modifiers " + line.words[4]);
    modifiers = *parsed;
  }
  std::string error;
  HWND window = ResolveWindow(line.words[1], error);
  if (window == nullptr) return Outcome::Failed(error);
  const POINT at = synthetic::ScreenPoint(window, x, y);
  // "rclick" and the right modifier both give the right button.
  const auto button = right || modifiers.right ? synthetic::MouseButton::Right : synthetic::MouseButton::Left;
  // Every check that can fail is above this line, so no modifier key stays down after a failed
  // click.
  PressModifiers(modifiers.shift, modifiers.control, modifiers.alt);
  synthetic::MoveMouse(at);
  if (clicks == 2)
    synthetic::DoubleClick(at, button);
  else
    synthetic::Click(at, button);
  ReleaseModifiers(modifiers.shift, modifiers.control, modifiers.alt);
  return Outcome::Ok();
}

ScriptRunner::Outcome ScriptRunner::Drag(const Line& line) {
  int coordinates[4] = {};
  if (line.words.size() < 6 || line.words.size() > 7) return Outcome::Failed("drag W X1 Y1 X2 Y2 [MODS]");
  for (int index = 0; index < 4; ++index)
    if (!ParseInt(line.words[static_cast<size_t>(index) + 2], coordinates[index]))
      return Outcome::Failed("drag W X1 Y1 X2 Y2 [MODS]");
  ClickModifiers modifiers;
  if (line.words.size() == 7) {
    std::optional<ClickModifiers> parsed = ParseClickModifiers(line.words[6]);
    if (!parsed) return Outcome::Failed("modifiers " + line.words[6]);
    modifiers = *parsed;
  }
  std::string error;
  HWND window = ResolveWindow(line.words[1], error);
  if (window == nullptr) return Outcome::Failed(error);
  const POINT from = synthetic::ScreenPoint(window, coordinates[0], coordinates[1]);
  const POINT to = synthetic::ScreenPoint(window, coordinates[2], coordinates[3]);
  const auto button = modifiers.right ? synthetic::MouseButton::Right : synthetic::MouseButton::Left;
  // The modifiers and the button stay down across the passes that follow, until the last step
  // releases them.
  PressModifiers(modifiers.shift, modifiers.control, modifiers.alt);
  synthetic::MoveMouse(from);
  synthetic::PressButton(button);
  // Each move is one step, taken by whatever loop turns then (a drag and
  // drop the studio starts takes the rest). The last move and the release
  // are queued together and end the line: a loop that ran dry between them
  // would let a due timer act on a drag resting at its end (a band ending
  // outside the view would scroll it when the machine is slow), so the
  // outcome would hang on how long the steps took.
  auto step = std::make_shared<int>(0);
  m_continuation = [step, from, to, button, modifiers](const korvane::DryPass&) {
    // The count sits behind a shared pointer because the lambda is not mutable, and copies of the
    // std::function have to share one count.
    ++*step;
    // Multiplying before dividing makes the last point exact. From x 100 to 205 the first step is
    // 100 + 105 * 1 / 10 = 110, and the tenth is 100 + 105 * 10 / 10 = 205.
    const POINT at{from.x + (to.x - from.x) * *step / kDragMoves, from.y + (to.y - from.y) * *step / kDragMoves};
    synthetic::MoveMouse(at);
    if (*step < kDragMoves) return Outcome::Again();
    synthetic::ReleaseButton(button);
    ReleaseModifiers(modifiers.shift, modifiers.control, modifiers.alt);
    return Outcome::Ok();
  };
  return Outcome::Again();
}

ScriptRunner::Outcome ScriptRunner::Key(const Line& line) {
  if (line.words.size() < 3) return Outcome::Failed("key W KEYS");
  std::vector<KeyStroke> strokes;
  // All strokes are parsed before the first is sent, so a bad one at the end of the line leaves
  // nothing half typed.
  for (size_t index = 2; index < line.words.size(); ++index) {
    std::optional<KeyStroke> stroke = ParseKeyStroke(line.words[index]);
    if (!stroke) return Outcome::Failed("no key " + line.words[index]);
    strokes.push_back(*stroke);
  }
  std::string error;
  HWND window = ResolveWindow(line.words[1], error);
  if (window == nullptr) return Outcome::Failed(error);
  Focus(window);
  for (const KeyStroke& stroke : strokes) {
    PressModifiers(stroke.shift, stroke.control, stroke.alt);
    synthetic::PressKey(stroke.virtualKey);
    synthetic::ReleaseKey(stroke.virtualKey);
    ReleaseModifiers(stroke.shift, stroke.control, stroke.alt);
  }
  return Outcome::Ok();
}

ScriptRunner::Outcome ScriptRunner::Type(const Line& line) {
  // The line is split again from its text, so that TEXT keeps its inner spaces instead of being
  // cut into words.
  const std::vector<Word> words = SplitWords(line.text, line.kindEnd);
  if (words.empty()) return Outcome::Failed("type W TEXT");
  const std::string text = RestOfLine(line.text, words.front().end);
  std::string error;
  HWND window = ResolveWindow(words.front().text, error);
  if (window == nullptr) return Outcome::Failed(error);
  // A combo box types into its edit.
  if (ClassNameOf(window) == "ComboBox")
    if (HWND edit = ::GetWindow(window, GW_CHILD); edit != nullptr && ClassNameOf(edit) == "Edit") window = edit;
  Focus(window);
  const std::string className = ClassNameOf(window);
  // The old content is selected, so the first typed character replaces it. Other windows get the
  // text wherever their input stands.
  if (className == "Edit" || className.compare(0, 8, "RichEdit") == 0) ::SendMessageA(window, EM_SETSEL, 0, -1);
  synthetic::TypeText(text);
  return Outcome::Ok();
}

// Finds the item for TEXT in whatever kind of window W is. The C++ class of the window is tried
// before its window class for the kinds the studio has its own controls for, and the first match
// decides. The item is looked up now, so a missing one fails the line, but the change itself is
// mostly deferred: "ok" then means that the item exists, not that its effects are over.
ScriptRunner::Outcome ScriptRunner::Select(const Line& line) {
  const std::vector<Word> words = SplitWords(line.text, line.kindEnd);
  if (words.empty()) return Outcome::Failed("select W TEXT");
  const std::string text = RestOfLine(line.text, words.front().end);
  std::string error;
  HWND window = ResolveWindow(words.front().text, error);
  if (window == nullptr) return Outcome::Failed(error);
  const std::string className = ClassNameOf(window);
  const HWND parent = ::GetParent(window);
  const int id = ::GetDlgCtrlID(window);
  if (auto* view = dynamic_cast<KcDesignView*>(CWnd::FromHandlePermanent(window))) {
    // Nodes of the level shown by name, joined by ",", as the selection.
    KcDrawingNodeDLP nodes;
    // The names are all resolved before SetSelection, so one unknown name leaves the old selection
    // as it was.
    for (const std::string& name : SplitNames(text)) {
      KcDrawingNode* node = view->GetLevel() != nullptr ? FindLevelNode(view->GetLevel(), name) : nullptr;
      if (node == nullptr) return Outcome::Failed("no node " + name);
      nodes.AddTail(node);
    }
    view->SetSelection(&nodes, true);
    return Outcome::Ok();
  }
  if (dynamic_cast<KcPropertySheet*>(CWnd::FromHandlePermanent(window)) != nullptr) {
    // A property's path name; the groups on its way open.
    auto* sheet = static_cast<KcPropertySheet*>(CWnd::FromHandlePermanent(window));
    if (!sheet->SelectPath(CString(text.c_str()))) return Outcome::Failed("no item " + text);
    return Outcome::Ok();
  }
  if (auto* tree = dynamic_cast<KcComboBoxTree*>(CWnd::FromHandlePermanent(window))) {
    // A tree combo's item by its dotted path, told to its parent as a pick
    // from the drop-down.
    HTREEITEM item = tree->FindMultiPartString(nullptr, CString(text.c_str()), false);
    if (item == nullptr) return Outcome::Failed("no item " + text);
    // The item is looked up again when the call runs: the tree may have been refilled since, and a
    // handle that no longer belongs to this path must not be selected.
    Defer([=] {
      auto* combo = dynamic_cast<KcComboBoxTree*>(CWnd::FromHandlePermanent(window));
      if (combo == nullptr || combo->FindMultiPartString(nullptr, CString(text.c_str()), false) != item) return;
      combo->GetTreeCtrl()->SelectItem(item);
      combo->SetWindowText(combo->GetPathText(item));
      ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(window));
    });
    return Outcome::Ok();
  }
  if (auto* combo = dynamic_cast<KcComboBox*>(CWnd::FromHandlePermanent(window))) {
    // A drop-down list's entry, or a colour by name: the combo's text, told
    // to its parent as a choice from the drop-down.
    if (auto* list = dynamic_cast<KcComboBoxList*>(combo);
        list != nullptr && list->GetDropDownList()->FindStringExact(-1, CString(text.c_str())) < 0)
      return Outcome::Failed("no item " + text);
    // The colour value is not used further; the conversion only tests that the name is known.
    COLORREF colour = 0;
    if (dynamic_cast<KcComboBoxColor*>(combo) != nullptr && !KcSFColor::StringToColor(CString(text.c_str()), &colour))
      return Outcome::Failed("no colour " + text);
    // The text is set before the parent is told, so a handler that reads the combo sees the new
    // choice.
    Defer([=] {
      if (!::IsWindow(window)) return;
      ::SetWindowTextA(window, text.c_str());
      ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(window));
      ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(window));
    });
    return Outcome::Ok();
  }
  if (className == "ListBox") {
    // A start of -1 searches the whole list, and a negative result means that no entry has exactly
    // this text.
    const LRESULT index =
        ::SendMessageA(window, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    if (index < 0) return Outcome::Failed("no item " + text);
    Defer([=] {
      if (!::IsWindow(window)) return;
      // A click in an extended-selection list selects that item alone; a
      // multiple-selection list adds it.
      const LONG style = ::GetWindowLongA(window, GWL_STYLE);
      if ((style & LBS_EXTENDEDSEL) != 0) ::SendMessageA(window, LB_SETSEL, FALSE, -1);
      if ((style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0) ::SendMessageA(window, LB_SETSEL, TRUE, index);
      ::SendMessageA(window, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
      // A list box reports selection changes only if it has LBS_NOTIFY, and setting the selection
      // by message reports nothing, so the notice is sent by hand under the same condition.
      if ((::GetWindowLongA(window, GWL_STYLE) & LBS_NOTIFY) != 0)
        ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(window));
    });
    return Outcome::Ok();
  }
  if (className == "ComboBox") {
    const LRESULT index =
        ::SendMessageA(window, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    if (index < 0) return Outcome::Failed("no item " + text);
    // CB_SETCURSEL does not notify the parent, so the two notices of a pick from the list are sent
    // after it.
    Defer([=] {
      if (!::IsWindow(window)) return;
      ::SendMessageA(window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
      ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(window));
      ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(window));
    });
    return Outcome::Ok();
  }
  if (className == WC_LISTVIEWA) {
    LVFINDINFOA find{};
    find.flags = LVFI_STRING;
    find.psz = text.c_str();
    const LRESULT index =
        ::SendMessageA(window, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find));
    if (index < 0) return Outcome::Failed("no item " + text);
    Defer([=] {
      if (!::IsWindow(window)) return;
      // An item index of -1 addresses all the items: with the state left at zero and only
      // LVIS_SELECTED in the mask, this clears the old selection before the new item is set.
      LVITEMA none{};
      none.stateMask = LVIS_SELECTED;
      ::SendMessageA(window, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
      LVITEMA item{};
      item.state = LVIS_SELECTED | LVIS_FOCUSED;
      item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      ::SendMessageA(window, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    });
    return Outcome::Ok();
  }
  if (auto* viewTabs = dynamic_cast<KcViewTabs*>(CWnd::FromHandlePermanent(window))) {
    int found = -1;
    for (int index = 0; index < viewTabs->GetTabCount() && found < 0; ++index) {
      // Tab texts go through MenuItemText before the comparison, so the script gives them in that
      // form.
      tagTabItem item;
      if (viewTabs->GetItem(index, item) && item.text != nullptr && MenuItemText(item.text) == text) found = index;
    }
    if (found < 0) return Outcome::Failed("no item " + text);
    // As a click on the tab: selected, then the parent told.
    Defer([=] {
      auto* tabs = dynamic_cast<KcViewTabs*>(CWnd::FromHandlePermanent(window));
      // Choosing the tab that is already current does nothing, and the parent hears no change.
      if (tabs == nullptr || tabs->GetCurSel() == found) return;
      tabs->SetCurSel(found);
      NMHDR notify{window, static_cast<UINT_PTR>(id), static_cast<UINT>(TCN_SELCHANGE)};
      ::SendMessageA(parent, WM_NOTIFY, MAKEWPARAM(id, VTABS_SELCHANGE_HIWORD), reinterpret_cast<LPARAM>(&notify));
    });
    return Outcome::Ok();
  }
  if (className == WC_TABCONTROLA) {
    const int count = static_cast<int>(::SendMessageA(window, TCM_GETITEMCOUNT, 0, 0));
    int found = -1;
    for (int index = 0; index < count && found < 0; ++index)
      if (MenuItemText(TabTextOf(window, index)) == text) found = index;
    if (found < 0) return Outcome::Failed("no item " + text);
    Defer([=] {
      if (!::IsWindow(window)) return;
      NMHDR notify{window, static_cast<UINT_PTR>(id), static_cast<UINT>(TCN_SELCHANGING)};
      // The parent may refuse to leave the current tab by answering nonzero; the selection then
      // stays, and the line has already reported "ok".
      if (::SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&notify)) != 0) return;
      ::SendMessageA(window, TCM_SETCURSEL, static_cast<WPARAM>(found), 0);
      notify.code = static_cast<UINT>(TCN_SELCHANGE);
      ::SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&notify));
    });
    return Outcome::Ok();
  }
  if (className == WC_TREEVIEWA) {
    // The branches are opened at once, within the line; only the selection is deferred. The tree
    // view tells its parent of the new selection by itself, so no notice is sent here.
    HTREEITEM item = FindTreeItem(window, text, true);
    if (item == nullptr) return Outcome::Failed("no item " + text);
    Defer([=] {
      if (::IsWindow(window)) ::SendMessageA(window, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    });
    return Outcome::Ok();
  }
  return Outcome::Failed("nothing to select in " + WindowClassOf(window));
}

// ----------------------------------------------------------- waiting

ScriptRunner::Outcome ScriptRunner::WaitIdle(const Line& line) {
  double seconds = 0;
  if (line.words.size() > 2) return Outcome::Failed("wait-idle [SECONDS]");
  if (line.words.size() == 2) {
    char* end = nullptr;
    seconds = std::strtod(line.words[1].c_str(), &end);
    // The whole word must be a number from 0 to 3600, and without it the time is 0.
    if (end == line.words[1].c_str() || *end != '\0' || seconds < 0 || seconds > 3600)
      return Outcome::Failed("wait-idle [SECONDS]");
  }
  const Clock::time_point start = Clock::now();
  // The line waits at least until `settled`, even when nothing is busy. With "wait-idle 1.5" that
  // is 1500 ms after the start, and the time limit for busy work counts from there.
  const Clock::time_point settled = start + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
  const Clock::time_point limit = settled + std::chrono::seconds(kWaitIdleLimitSeconds);
  // A dry pass means the queue is empty and no posted work waits; what
  // runs out of its sight enters the busy register.
  m_continuation = [settled, limit](const korvane::DryPass&) {
    const Clock::time_point now = Clock::now();
    if (now < settled) return Outcome::Wait();
    if (korvane::BusyCount() == 0) return Outcome::Ok();
    if (now >= limit) return Outcome::Failed("timeout");
    return Outcome::Wait();
  };
  // The first check is made in this same pass, so without a time an idle studio finishes the line
  // at once. The empty pass is enough because the continuation ignores it.
  return m_continuation({});
}

ScriptRunner::Outcome ScriptRunner::WaitItem(const Line& line) {
  const std::vector<Word> words = SplitWords(line.text, line.kindEnd);
  if (words.size() < 3) return Outcome::Failed("wait-item W SECONDS PATH");
  char* end = nullptr;
  const double seconds = std::strtod(words[1].text.c_str(), &end);
  if (end == words[1].text.c_str() || *end != '\0' || seconds <= 0 || seconds > 3600)
    return Outcome::Failed("wait-item W SECONDS PATH");
  // The path is the rest of the line after SECONDS, so its texts may hold spaces.
  const std::string path = RestOfLine(line.text, words[1].end);
  std::string error;
  HWND window = ResolveWindow(words.front().text, error);
  if (window == nullptr) return Outcome::Failed(error);
  if (ClassNameOf(window) != WC_TREEVIEWA) return Outcome::Failed("not a tree view: " + WindowClassOf(window));
  const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
  // Looked for at each dry pass: what another program does arrives as
  // messages, and the pass after them sees its outcome.
  m_continuation = [window, path, limit](const korvane::DryPass&) {
    // The window may be gone by a later pass, so it is checked each time before it gets a message.
    if (!::IsWindow(window)) return Outcome::Failed("no window");
    // The tree is searched without opening branches, so that waiting does not change it. The item
    // is looked for before the time is checked, so one that appears in the last pass still counts.
    if (FindTreeItem(window, path, false) != nullptr) return Outcome::Ok();
    if (Clock::now() >= limit) return Outcome::Failed("timeout");
    return Outcome::Wait();
  };
  return m_continuation({});
}

ScriptRunner::Outcome ScriptRunner::WaitRows(const Line& line) {
  double seconds = 0;
  long rows = 0;
  char* end = nullptr;
  if (line.words.size() == 4) {
    seconds = std::strtod(line.words[2].c_str(), &end);
    // A number that is not read to its end is set to 0, and the range check below then rejects it
    // along with a wrong count of words: "5x" stops at the x and fails as 0 would.
    if (*end != '\0') seconds = 0;
    rows = std::strtol(line.words[3].c_str(), &end, 10);
    if (*end != '\0') rows = 0;
  }
  if (seconds <= 0 || seconds > 3600 || rows <= 0) return Outcome::Failed("wait-rows W SECONDS N");
  std::string error;
  HWND window = ResolveWindow(line.words[1], error);
  if (window == nullptr) return Outcome::Failed(error);
  if (dynamic_cast<KcGridView*>(CWnd::FromHandlePermanent(window)) == nullptr) return Outcome::Failed("not a grid view");
  const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
  m_continuation = [window, rows, limit](const korvane::DryPass&) {
    // The grid object is fetched anew in each pass, since the window may have been destroyed in
    // between.
    auto* grid = ::IsWindow(window) ? dynamic_cast<KcGridView*>(CWnd::FromHandlePermanent(window)) : nullptr;
    if (grid == nullptr) return Outcome::Failed("no window");
    // N is a minimum, so a grid that has already grown past it passes too.
    if (grid->GetGrid().GetRowCount() >= rows) return Outcome::Ok();
    if (Clock::now() >= limit) return Outcome::Failed("timeout");
    return Outcome::Wait();
  };
  return m_continuation({});
}

// ------------------------------------------------------------- pictures

ScriptRunner::Outcome ScriptRunner::Png(const Line& line) {
  if (line.words.size() != 3) return Outcome::Failed("png W FILE");
  std::string error;
  HWND window = ResolveWindow(line.words[1], error);
  if (window == nullptr) return Outcome::Failed(error);
  if (!korvane::SaveWindowAsPng(window, line.words[2].c_str())) return Outcome::Failed("cannot write " + line.words[2]);
  return Outcome::Ok();
}

ScriptRunner::Outcome ScriptRunner::Dump(const Line& line) {
  if (line.words.size() < 2) return Outcome::Failed("dump KIND");
  const DumpWriter* writer = FindDump(line.words[1]);
  if (writer == nullptr) return Outcome::Failed("no dump " + line.words[1]);
  std::string error;
  // The size check above makes begin() + 2 valid; "dump KIND" alone gives an empty list.
  const std::vector<std::string> arguments(line.words.begin() + 2, line.words.end());
  // The writer prints straight to the script's output, so lines it wrote before failing stay there
  // above the "failed:" line.
  if (!(*writer)(arguments, m_out, error)) return Outcome::Failed(error);
  return Outcome::Ok();
}

}  // namespace korvane::studio::script
