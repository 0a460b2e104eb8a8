// The real studio on an X server of a test's own, used as a person uses it:
// every click and key goes through the X server (xdotool, at the positions
// the windows report), and the test looks at what the studio shows through
// its own dumps and pictures, asked by lines written to a followed script
// (korbench --script FILE --follow). The studio leaves its message boxes,
// dialogs and menus to that input, as it does for a person.
//
// A session starts its Xvfb and korbench, and stops both by their process
// ids (the studio asked to end first, killed if it does not).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/korbench/tests/studio_on_screen.h"
#include "platform/user/tests/x_server.h"

namespace korvane::test {

// A rectangle on the screen, as a dump gives it ("L,T,R,B").
struct ScreenBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
  bool Holds(const ScreenBox& inner) const {
    return inner.left >= left && inner.top >= top && inner.right <= right && inner.bottom <= bottom;
  }
};

// The first "L,T,R,B" after the last quote of a dump line (or in the whole
// line when it has no quote); empty when there is none.
inline ScreenBox BoxOfDumpLine(const std::string& line) {
  ScreenBox box;
  const size_t quote = line.rfind('"');
  const char* from = line.c_str() + (quote == std::string::npos ? 0 : quote + 1);
  for (const char* at = from; *at != '\0'; ++at) {
    if (std::sscanf(at, "%d,%d,%d,%d", &box.left, &box.top, &box.right, &box.bottom) == 4) return box;
    while (*at != '\0' && *at != ' ' && *at != '\t') ++at;
    if (*at == '\0') break;
  }
  return {};
}

inline std::vector<std::string> SessionLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class StudioSession {
 public:
  struct Answer {
    bool ok = false;
    std::string output;   // what the line printed before its "ok" or "failed"
    std::string failure;  // the reason it failed ("timeout": no answer came)
  };

  // The programs come from `bin`; the settings home is FOLDER/home (made if
  // missing) and the session's files are FOLDER/NAME.*.
  StudioSession(std::string bin, std::string folder, std::string name = "session")
      : bin_(std::move(bin)), folder_(std::move(folder)), name_(std::move(name)) {}
  ~StudioSession() { Stop(10); }
  StudioSession(const StudioSession&) = delete;
  StudioSession& operator=(const StudioSession&) = delete;

  // Starts an Xvfb of the screen size and the studio on it, its main window
  // of `studioSize` ("" for where it was last closed), opening the project
  // when given, with `environment` (words "NAME=VALUE" for env) added. True
  // once the studio answers its first line.
  bool Start(const std::string& project, const std::string& screenSize = "1600x1000",
             const std::string& studioSize = "1280x900", const std::string& environment = "") {
    if (!server_.Start(screenSize.c_str(), 900)) return false;
    std::system(("mkdir -p '" + folder_ + "/home/tmp'").c_str());
    std::ofstream(ScriptPath(), std::ios::trunc).flush();
    std::ofstream(OutputPath(), std::ios::trunc).flush();
    const std::string command = "exec env KORVANE_HOME=" + folder_ + "/home TMP=" + folder_ + "/home/tmp DISPLAY=" +
                                server_.display() + " KORVANE_HEADLESS=0 " + environment + " " + bin_ +
                                "/korbench" + (studioSize.empty() ? "" : " --size " + studioSize) + " --script " +
                                ScriptPath() + " --follow" + (project.empty() ? "" : " \"" + project + "\"") + " >" +
                                OutputPath() + " 2>" + folder_ + "/" + name_ + ".err";
    studio_ = StartStudioOnScreen(command);
    return studio_ > 0 && Ask("wait-idle", 120).ok;
  }

  // Writes the script line and waits for its answer, at most `seconds`.
  // Each line and its answer go to FOLDER/NAME.log with the time taken (and
  // to standard error too when KORVANE_SESSION_TRACE is set).
  Answer Ask(const std::string& line, int seconds = 30) {
    const auto asked = std::chrono::steady_clock::now();
    Answer answer = AskOnce(line, seconds);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked).count();
    const std::string entry = std::to_string(took) + " ms  " + line + "  -> " +
                              (answer.ok ? "ok" : "failed: " + answer.failure) + "\n";
    std::ofstream(folder_ + "/" + name_ + ".log", std::ios::app) << entry;
    if (std::getenv("KORVANE_SESSION_TRACE") != nullptr) std::fputs(entry.c_str(), stderr);
    return answer;
  }

 private:
  Answer AskOnce(const std::string& line, int seconds) {
    {
      std::ofstream script(ScriptPath(), std::ios::app);
      script << line << "\n";
    }
    Answer answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      const std::string text = OutputText();
      // Whole lines only, from where the last answer ended.
      size_t start = consumed_;
      for (size_t newline; (newline = text.find('\n', start)) != std::string::npos; start = newline + 1) {
        const std::string printed = text.substr(start, newline - start);
        if (printed == "ok" || printed.rfind("failed: ", 0) == 0) {
          answer.ok = printed == "ok";
          if (!answer.ok) answer.failure = printed.substr(8);
          answer.output = text.substr(consumed_, start - consumed_);
          consumed_ = newline + 1;
          return answer;
        }
      }
      if (std::chrono::steady_clock::now() > deadline || !Running()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    answer.failure = Running() ? "timeout" : "the studio ended";
    return answer;
  }

 public:

  // Asks the line again until its output passes the test, at most `seconds`;
  // the last answer.
  Answer AskUntil(const std::string& line, const std::function<bool(const std::string&)>& test, int seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    Answer answer;
    do {
      answer = Ask(line, seconds);
      if (answer.ok && test(answer.output)) return answer;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline && Running());
    return answer;
  }

  // ----------------------------------------------------------- real input

  void MoveTo(int x, int y) { Xdotool("mousemove " + Point(x, y)); }
  void Click(int x, int y, int button = 1) {
    Xdotool("mousemove " + Point(x, y) + " click " + std::to_string(button));
  }
  void DoubleClick(int x, int y) { Xdotool("mousemove " + Point(x, y) + " click --repeat 2 --delay 80 1"); }
  void Click(const ScreenBox& box, int button = 1) { Click(box.CentreX(), box.CentreY(), button); }
  void DoubleClick(const ScreenBox& box) { DoubleClick(box.CentreX(), box.CentreY()); }
  // Wheel notches at the point (up when `up`); the wheel goes to the window
  // that has the focus.
  void Wheel(int x, int y, int notches, bool up = true) {
    std::string clicks;
    for (int notch = 0; notch < notches; ++notch) clicks += std::string(" click ") + (up ? "4" : "5");
    Xdotool("mousemove " + Point(x, y) + clicks);
  }
  // Press, a few moves, release.
  void Drag(int x1, int y1, int x2, int y2) {
    std::string moves;
    for (int step = 1; step <= 5; ++step)
      moves += " mousemove " + Point(x1 + (x2 - x1) * step / 5, y1 + (y2 - y1) * step / 5) + " sleep 0.03";
    Xdotool("mousemove " + Point(x1, y1) + " mousedown 1 sleep 0.05" + moves + " mouseup 1");
  }
  // xdotool's key names, blank-separated: "Return", "ctrl+a Escape".
  void Key(const std::string& keys) { Xdotool("key --delay 30 " + keys); }
  void Type(const std::string& text) { Xdotool("type --delay 20 '" + Quoted(text) + "'"); }

  // Gives the studio time to take the input given so far (a tenth of a
  // second: the X server's events reach it through its event thread), then
  // waits until it has settled (at most the runner's 30 s).
  Answer Settle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return Ask("wait-idle", 60);
  }

  // ----------------------------------------------------------- looking

  // The screen box of the first line of `dump windows ROOT` that holds every
  // part; empty when none does.
  ScreenBox FindWindow(const std::string& root, std::initializer_list<std::string> parts) {
    const std::string line = FindLine("dump windows " + root, parts);
    return line.empty() ? ScreenBox{} : BoxOfDumpLine(line);
  }
  // The same, asked until such a line comes, at most `seconds`.
  ScreenBox AwaitWindow(const std::string& root, std::initializer_list<std::string> parts, int seconds = 10) {
    std::string found;
    AskUntil(
        "dump windows " + root,
        [&](const std::string& output) {
          found = FirstLineWith(output, parts);
          return !found.empty();
        },
        seconds);
    return found.empty() ? ScreenBox{} : BoxOfDumpLine(found);
  }
  // The first line of the line's answer that holds every part, or "".
  std::string FindLine(const std::string& line, std::initializer_list<std::string> parts) {
    const Answer answer = Ask(line);
    return answer.ok ? FirstLineWith(answer.output, parts) : std::string();
  }
  static std::string FirstLineWith(const std::string& text, std::initializer_list<std::string> parts) {
    for (const std::string& line : SessionLines(text)) {
      bool all = true;
      for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
      if (all) return line;
    }
    return {};
  }
  // The box of the menu bar's item (inBar) or of the newest open popup's
  // item whose text begins with `text` ("&" kept as the menu has it).
  ScreenBox FindMenuItem(const std::string& text, bool inBar) {
    const Answer answer = Ask("dump menus");
    if (!answer.ok) return {};
    // "bar" and "popup" head the sections; the newest popup comes last.
    std::string section;
    std::string wanted = inBar ? "bar" : "popup";
    bool inWanted = false;
    for (const std::string& line : SessionLines(answer.output)) {
      if (line == "bar" || line == "popup") {
        inWanted = line == wanted;
        if (inWanted) section.clear();
        continue;
      }
      if (inWanted) section += line + "\n";
    }
    const std::string line = FirstLineWith(section, {"\"" + text});
    return line.empty() ? ScreenBox{} : BoxOfDumpLine(line);
  }
  // The screen box of the item whose text is `text` of the list box, combo
  // box, list view or tab control at the window path (dump items W
  // screen); empty when there is none.
  ScreenBox FindItem(const std::string& window, const std::string& text) {
    const Answer answer = Ask("dump items \"" + window + "\" screen");
    for (const std::string& line : SessionLines(answer.ok ? answer.output : std::string())) {
      const size_t tab = line.find('\t');
      if (tab != std::string::npos && line.substr(0, tab) == text) return BoxOfDumpLine(line.substr(tab + 1));
    }
    return {};
  }
  // Whether that item shows selected.
  bool ItemSelected(const std::string& window, const std::string& text) {
    const Answer answer = Ask("dump items \"" + window + "\"");
    for (const std::string& line : SessionLines(answer.ok ? answer.output : std::string()))
      if (line.rfind(text + "\t", 0) == 0) return line.size() > 9 && line.substr(line.size() - 9) == "\tselected";
    return false;
  }
  // The screen box of the first shown item of the tree view at the window
  // path whose text is `text` (dump tree W screen); empty when none.
  ScreenBox FindTreeItem(const std::string& window, const std::string& text) {
    const Answer answer = Ask("dump tree \"" + window + "\" screen");
    for (const std::string& line : SessionLines(answer.ok ? answer.output : std::string())) {
      const size_t start = line.find_first_not_of(' ');
      const size_t tab = line.find('\t');
      if (start == std::string::npos || tab == std::string::npos || line.substr(start, tab - start) != text) continue;
      const size_t rectangle = line.rfind('\t');
      if (rectangle != tab) return BoxOfDumpLine(line.substr(rectangle + 1));
    }
    return {};
  }
  // The screen box of the button of the command on the tool bar at the
  // window path (dump buttons W); empty when there is none.
  ScreenBox FindButton(const std::string& bar, unsigned command) {
    return BoxOfDumpLine(FindLine("dump buttons \"" + bar + "\"", {std::to_string(command) + " "}));
  }
  // Everything the studio printed so far.
  std::string OutputText() const {
    std::ifstream file(OutputPath(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  std::string ErrorText() const {
    std::ifstream file(folder_ + "/" + name_ + ".err", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  const std::string& Display() const { return server_.display(); }
  pid_t StudioProcess() const { return studio_; }

  bool Running() {
    if (studio_ <= 0) return false;
    int status = 0;
    if (waitpid(studio_, &status, WNOHANG) == studio_) {
      status_ = status;
      studio_ = 0;
      return false;
    }
    return true;
  }

  // Asks the studio to end (its script's "end": nothing saved, nothing
  // asked), waits at most `seconds`, kills it then; stops the server. The
  // studio's status as waitpid gives it.
  int Stop(int seconds = 30) {
    if (Running()) {
      std::ofstream(ScriptPath(), std::ios::app) << "end\n";
      status_ = AwaitStudioOnScreen(studio_, seconds);
      studio_ = 0;
    }
    server_.Stop();
    return status_;
  }

  // Whether the studio, stopped, ended by itself with a script's status (0,
  // or 1 when a line failed, as the probes of a session may) and no report
  // of a sanitizer.
  bool EndedCleanly() const {
    const bool exited = status_ >= 0 && WIFEXITED(status_) && WEXITSTATUS(status_) <= 1;
    return exited && ErrorText().find("Sanitizer") == std::string::npos &&
           ErrorText().find("runtime error") == std::string::npos;
  }

  // The status of a studio that ended by itself (a person quit it).
  int AwaitEnd(int seconds = 30) {
    if (Running()) {
      status_ = AwaitStudioOnScreen(studio_, seconds);
      studio_ = 0;
    }
    return status_;
  }

 private:
  std::string ScriptPath() const { return folder_ + "/" + name_ + ".script"; }
  std::string OutputPath() const { return folder_ + "/" + name_ + ".out"; }
  static std::string Point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
  static std::string Quoted(const std::string& text) {
    std::string quoted;
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted;
  }
  void Xdotool(const std::string& arguments) const {
    std::system(("DISPLAY=" + server_.display() + " xdotool " + arguments + " >/dev/null 2>&1").c_str());
  }

  std::string bin_;
  std::string folder_;
  std::string name_;
  XvfbServer server_;
  pid_t studio_ = 0;
  int status_ = -1;
  size_t consumed_ = 0;
};

}  // namespace korvane::test
