// korscope: the stand-alone viewer. It shows a world, from a path or from a
// world web server, in a window on the X server, or headless for scripts:
//
//   korscope [WORLD] [--png OUT.png | --print OUT.pdf] [--viewpoint SCENE[/NAME]] [--size WxH]
//            [--timeout S] [--count-draws]
//
// WORLD is a path or an http, https or www address; an address whose last
// segment ends ".htm", ".html" or has no extension opens the ".kor" file
// beside it. --png and --print run headless: they open the world, wait until
// the first scene shows and its data has arrived (--timeout, default 60
// seconds), then save the main window (default 1024x768) as a PNG picture or
// print the scene into a PDF file. With --viewpoint they first go to that
// scene's viewpoint (Default without a NAME) through the viewpoints box, as
// a person would, and wait for its data. On the screen the window opens
// where it was last closed, unless --size is given. --count-draws prints, at
// the end, how many times the run drew a scene's canvas and a display list
// ("canvas-draws N", "display-list-draws N" on standard output).
//
// The world is shown by the viewer control, which korscope hosts
// (KcKorscope); a world from a web address fetches its scenes and data from
// the world web server.
//
// Headless, a message box of the viewer (a world that fails, a scene that
// cannot be fetched) has nobody to read it: its text goes to standard error
// and ends the run; a box that asks a question is answered No (or Cancel).
// --timeout ends a headless run whatever it is doing.
//
// Exit status: 0 done; 1 the world failed (each error as "korscope: <text>"
// on standard error; a --viewpoint the world does not have among them); 2 a
// bad command line, or no display and no --png or --print; 3 the time ran
// out.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gpk/canvas/display_list.h"
#include "gpk/canvas/graphic_canvas.h"
#include "platform/afx/win_app.h"
#include "platform/gdi/printer_output.h"
#include "platform/user/display/display_backend.h"
#include "platform/user/modal_responder.h"
#include "platform/user/painting.h"
#include "resources/sharedres/axl_runtime_dialogs.h"
#include "viewer/korscope/browser_doc.h"
#include "viewer/korscope/browser_view.h"
#include "viewer/korscope/korscope_app.h"
#include "viewer/korscope/main_frame.h"
#include "viewer/korscope/page_world.h"
#include "viewer/korscope/world_address.h"

namespace {

constexpr const char* kUsage =
    "usage: korscope [WORLD] [--png OUT.png | --print OUT.pdf] [--viewpoint SCENE[/NAME]] [--size WxH]\n"
    "                [--timeout S] [--count-draws]\n"
    "  WORLD        a world file, or an http, https or www address of one\n"
    "  --png OUT    headless: show the first scene and save the window as a PNG picture\n"
    "  --print OUT  headless: print the first scene into a PDF file\n"
    "  --viewpoint SCENE[/NAME]\n"
    "               with --png or --print: go to that scene's viewpoint (Default) first\n"
    "  --size WxH   the window's size (default: where it was last closed; headless 1024x768)\n"
    "  --timeout S  how long --png and --print wait for the scene's data (default 60 seconds)\n"
    "  --count-draws  at the end, print how many times the canvas and display lists were drawn\n";

struct Options {
  std::string world;
  std::string png;
  std::string pdf;
  // --viewpoint: the scene and its viewpoint (empty: Default).
  std::string scene;
  std::string viewpoint;
  // 0: the placement korscope was last closed at on the screen, 1024x768
  // headless.
  int width = 0;
  int height = 0;
  int timeoutSeconds = 60;
  bool countDraws = false;
};

constexpr int kLargestSize = 8192;

bool ParseSize(const char* text, int& width, int& height) {
  char rest = 0;
  if (std::sscanf(text, "%dx%d%c", &width, &height, &rest) == 2 && width > 0 && height > 0 &&
      width <= kLargestSize && height <= kLargestSize)
    return true;
  std::fprintf(stderr, "korscope: --size %s: give WIDTHxHEIGHT in pixels, each from 1 to %d\n", text, kLargestSize);
  return false;
}

// 0 to go on, else the exit status (help: 0 after the text).
int Parse(int argc, char** argv, Options& options, bool& help) {
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0) {
      help = true;
      return 0;
    }
    if (std::strcmp(word, "--png") == 0 && hasValue && options.pdf.empty()) {
      options.png = argv[++i];
    } else if (std::strcmp(word, "--print") == 0 && hasValue && options.png.empty()) {
      options.pdf = argv[++i];
    } else if (std::strcmp(word, "--viewpoint") == 0 && hasValue) {
      const std::string target = argv[++i];
      const size_t slash = target.find('/');
      options.scene = target.substr(0, slash);
      options.viewpoint = slash == std::string::npos ? std::string() : target.substr(slash + 1);
      if (options.scene.empty() || (slash != std::string::npos && options.viewpoint.empty())) return 2;
    } else if (std::strcmp(word, "--count-draws") == 0) {
      options.countDraws = true;
    } else if (std::strcmp(word, "--size") == 0 && hasValue) {
      if (!ParseSize(argv[++i], options.width, options.height)) return 2;
    } else if (std::strcmp(word, "--timeout") == 0 && hasValue) {
      char* end = nullptr;
      const long seconds = std::strtol(argv[++i], &end, 10);
      if (end == argv[i] || *end != 0 || seconds <= 0 || seconds > 86400) return 2;
      options.timeoutSeconds = static_cast<int>(seconds);
    } else if (word[0] == '-' || !options.world.empty()) {
      return 2;
    } else {
      options.world = word;
    }
  }
  return 0;
}

// A private folder for what the server sends, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/korscope-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

// Writes each error once as "korscope: <text>" on standard error (a box and
// the control's error event often carry the same text); a text of several
// lines is written on one.
class ErrorReport {
 public:
  void Write(const std::string& text) {
    std::string line;
    for (char c : text) {
      if (c == '\r') continue;
      if (c == '\n') {
        if (!line.empty() && line.back() != ' ') line += ' ';
        continue;
      }
      line += c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::lock_guard<std::mutex> guard(m_lock);
    if (line.empty() || !m_written.insert(line).second) return;
    std::fprintf(stderr, "korscope: %s\n", line.c_str());
  }
  void WriteAll(const std::vector<std::string>& errors) {
    for (const std::string& error : errors) Write(error);
  }

 private:
  std::mutex m_lock;
  std::set<std::string> m_written;
};

// Headless, nobody answers. A message box's text goes to standard error: a
// box that only tells (an error, a warning) ends the run, one that asks is
// answered No, else Cancel, and the run goes on. Dialogs, the print dialog
// among them, take OK.
class HeadlessAnswers : public korvane::ModalResponder {
 public:
  explicit HeadlessAnswers(ErrorReport& report) : m_report(report) {}
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    m_report.Write(box.text);
    switch (box.type & MB_TYPEMASK) {
      case MB_YESNO:
      case MB_YESNOCANCEL:
        return IDNO;
      case MB_OKCANCEL:
      case MB_RETRYCANCEL:
        return IDCANCEL;
      case MB_ABORTRETRYIGNORE:
        return IDABORT;
      default:
        m_failed = true;
        return IDOK;
    }
  }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& dialog) override {
    if (dialog.templateId == IDD_JUMP_TO_VIEWPOINT && !m_scene.empty()) return AnswerViewpoints(dialog);
    return korvane::DialogAnswer{{}, IDOK};
  }
  // A box told of a failure: the run ends.
  bool Failed() const { return m_failed; }
  // The viewpoints box goes to the scene's viewpoint (its first built-in
  // one, Default, for an empty name).
  void GoTo(const std::string& scene, const std::string& viewpoint) {
    m_scene = scene;
    m_viewpoint = viewpoint;
  }

 private:
  // The scene chosen, then its viewpoint (each choice fills the box's next
  // control as it comes), then OK; a name the box does not list is said and
  // the box cancelled.
  korvane::DialogAnswer AnswerViewpoints(const korvane::DialogQuery& dialog) {
    const int control = dialog.round == 0 ? IDC_JUMP_SCENE_COMBO : IDC_JUMP_VIEWPOINT_LIST;
    const std::string& name = dialog.round == 0 ? m_scene : m_viewpoint;
    if (dialog.round >= 2 || (dialog.round == 1 && name.empty())) return korvane::DialogAnswer{{}, IDOK};
    const HWND list = ::GetDlgItem(dialog.window, control);
    const bool combo = control == IDC_JUMP_SCENE_COMBO;
    if (::SendMessageA(list, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(name.c_str())) < 0) {
      m_report.Write(combo ? "the world has no scene " + name : "the scene " + m_scene + " has no viewpoint " + name);
      m_failed = true;
      return korvane::DialogAnswer{{}, IDCANCEL};
    }
    return korvane::DialogAnswer{{korvane::DialogControlValue::Text(control, name)}, 0};
  }

  ErrorReport& m_report;
  std::atomic<bool> m_failed{false};
  std::string m_scene;
  std::string m_viewpoint;
};

// Ends a headless run that is still going at its deadline, whatever it is
// doing (a world server that never answers, a hang): one line on standard
// error, the scratch folder removed, exit status 3.
class RunDeadline {
 public:
  RunDeadline(std::chrono::steady_clock::time_point deadline, int seconds, std::string scratch)
      : m_thread([this, deadline, seconds, scratch = std::move(scratch)] {
          std::unique_lock<std::mutex> lock(m_lock);
          if (m_wake.wait_until(lock, deadline, [this] { return m_done; })) return;
          std::fprintf(stderr, "korscope: the run did not end within %d seconds\n", seconds);
          std::error_code ignored;
          std::filesystem::remove_all(scratch, ignored);
          std::fflush(stderr);
          _exit(3);
        }) {}
  ~RunDeadline() {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_done = true;
    }
    m_wake.notify_all();
    m_thread.join();
  }
  RunDeadline(const RunDeadline&) = delete;
  RunDeadline& operator=(const RunDeadline&) = delete;

 private:
  std::mutex m_lock;
  std::condition_variable m_wake;
  bool m_done = false;
  std::thread m_thread;
};

// Handles what waits, idle work included, for a while, or until a box told
// of a failure.
void PumpFor(KcKorscope& app, std::chrono::milliseconds span, const HeadlessAnswers& answers) {
  const auto end = std::chrono::steady_clock::now() + span;
  MSG message;
  do {
    while (!answers.Failed() && PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
    if (answers.Failed()) return;
    app.OnIdle(0);
    Sleep(5);
  } while (std::chrono::steady_clock::now() < end);
}

// Says what became of a --size the window could not take: a top-level
// window is kept between the smallest and the largest size the screen
// allows.
void ReportSize(KcMainFrame& frame, const Options& options) {
  if (options.width == 0) return;
  CRect shown;
  frame.GetWindowRect(&shown);
  if (shown.Width() == options.width && shown.Height() == options.height) return;
  std::fprintf(stderr,
               "korscope: --size %dx%d is outside what a window may be on this screen (%dx%d to %dx%d); the "
               "window is %dx%d\n",
               options.width, options.height, ::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK),
               ::GetSystemMetrics(SM_CXMAXTRACK), ::GetSystemMetrics(SM_CYMAXTRACK), shown.Width(), shown.Height());
}

// Prints the scene shown into the PDF file: the PDF printer writes into the
// scratch folder, whose one document then moves to the path.
bool PrintInto(KcBrowserView& view, const std::string& scratch, const std::string& pdf) {
  const std::string folder = scratch + "/printed";
  std::filesystem::create_directories(folder);
  korvane::SetPrinterOutputFolder(folder);
  const bool printed = view.GetViewer().PrintScene(3) != FALSE;
  korvane::SetPrinterOutputFolder("");
  if (!printed) return false;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".pdf") continue;
    std::error_code failed;
    std::filesystem::rename(entry.path(), pdf, failed);
    if (failed) std::filesystem::copy_file(entry.path(), pdf, std::filesystem::copy_options::overwrite_existing, failed);
    return !failed;
  }
  return false;
}

// The scene shown by the viewer, empty before one shows.
std::string ShownScene(KcBrowserView& view) {
  CString scene;
  double x = 0, y = 0, zoom = 0;
  return view.GetViewer().GetViewpoint(scene, x, y, zoom) ? std::string(scene.GetString()) : std::string();
}

// Goes to --viewpoint through the viewpoints box and waits until the scene
// shows with its data; the exit status (0 there).
int GoToViewpoint(KcKorscope& app, const Options& options, HeadlessAnswers& answers,
                  std::chrono::steady_clock::time_point deadline, ErrorReport& report) {
  KcBrowserView& view = *app.GetView();
  answers.GoTo(options.scene, options.viewpoint);
  view.GetViewer().ViewpointsBox();
  if (answers.Failed()) return 1;
  // The box posts the navigation: it is under way once the viewer is busy
  // or shows the scene.
  PumpFor(app, std::chrono::milliseconds(50), answers);
  while ((!view.IsSceneShown() || ShownScene(view) != options.scene) && !answers.Failed() &&
         std::chrono::steady_clock::now() < deadline)
    PumpFor(app, std::chrono::milliseconds(50), answers);
  const std::vector<std::string> errors = view.TakeErrors();
  report.WriteAll(errors);
  if (!errors.empty() || answers.Failed()) return 1;
  if (ShownScene(view) != options.scene || !view.IsSceneShown()) {
    std::fprintf(stderr, "korscope: the scene %s did not show within %d seconds\n", options.scene.c_str(),
                 options.timeoutSeconds);
    return 3;
  }
  return 0;
}

// The world in the viewer control, on the screen or headless.
int RunHosted(const Options& options, bool headless, const std::string& scratch,
              std::chrono::steady_clock::time_point deadline) {
  ErrorReport report;
  HeadlessAnswers answers(report);
  std::optional<korvane::ScopedModalResponder> responder;
  if (headless) responder.emplace(answers);
  KcKorscope app;
  CString reason;
  if (!app.Start(options.width, options.height, true, reason)) {
    std::fprintf(stderr, "korscope: %s\n", static_cast<LPCTSTR>(reason));
    return 1;
  }
  ReportSize(*app.GetFrame(), options);
  KcBrowserView& view = *app.GetView();
  const bool opened = app.OpenWorld(options.world.c_str());
  std::vector<std::string> errors = view.TakeErrors();
  report.WriteAll(errors);
  int status = opened && errors.empty() && !answers.Failed() ? 0 : 1;
  if (opened && !headless) {
    app.Run();
    report.WriteAll(view.TakeErrors());
  } else if (opened && status == 0) {
    while (!view.IsSceneShown() && !answers.Failed() && std::chrono::steady_clock::now() < deadline)
      PumpFor(app, std::chrono::milliseconds(50), answers);
    errors = view.TakeErrors();
    report.WriteAll(errors);
    if (!errors.empty() || answers.Failed()) {
      status = 1;
    } else if (!view.IsSceneShown()) {
      std::fprintf(stderr, "korscope: the scene did not show within %d seconds\n", options.timeoutSeconds);
      status = 3;
    } else if (!options.scene.empty() && (status = GoToViewpoint(app, options, answers, deadline, report)) != 0) {
      // GoToViewpoint said what went wrong.
    } else if (!options.png.empty()) {
      PumpFor(app, std::chrono::milliseconds(50), answers);
      if (!korvane::SaveWindowAsPng(app.GetFrame()->GetSafeHwnd(), options.png.c_str())) {
        std::fprintf(stderr, "korscope: cannot write %s\n", options.png.c_str());
        status = 1;
      }
    } else if (!PrintInto(view, scratch, options.pdf)) {
      report.WriteAll(view.TakeErrors());
      std::fprintf(stderr, "korscope: the scene could not be printed into %s\n", options.pdf.c_str());
      status = 1;
    }
  }
  if (options.countDraws)
    std::printf("canvas-draws %ld\ndisplay-list-draws %ld\n", KcGraphicCanvas::GetDrawCount(),
                KcDisplayList::GetDrawCount());
  if (KcBrowserDoc* pDocument = app.GetDocument(); pDocument != nullptr && app.GetFrame() != nullptr)
    pDocument->OnCloseDocument();
  // On the screen the message loop ended the application; headless it ends
  // here.
  if (!opened || headless) app.ExitInstance();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool help = false;
  if (Parse(argc, argv, options, help) != 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const bool headless = !options.png.empty() || !options.pdf.empty();
  if (headless) setenv("KORVANE_HEADLESS", "1", 1);
  if (headless && options.width == 0) {
    options.width = 1024;
    options.height = 768;
  }
  if (!options.scene.empty() && !headless) {
    std::fputs("korscope: --viewpoint goes with --png or --print\n", stderr);
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (options.world.empty() || (!headless && korvane::IsHeadless())) {
    std::fputs(options.world.empty() ? "korscope: name a world\n"
                                     : "korscope: no display; give --png or --print to run headless\n",
               stderr);
    std::fputs(kUsage, stderr);
    return 2;
  }
  ScratchFolder scratch;
  if (scratch.Path().empty()) {
    std::fputs("korscope: no folder for scratch files\n", stderr);
    return 1;
  }
  if (korscope::LooksLikeWebAddress(options.world) && !korscope::IsWebAddress(options.world)) {
    std::fprintf(stderr, "korscope: '%s' is not a web address: it names no server after http://, https:// or www.\n",
                 options.world.c_str());
    return 2;
  }
  if (korscope::IsWebAddress(options.world)) {
    options.world = korscope::WorldOfWebAddress(options.world);
    if (options.world.empty()) {
      std::fputs("korscope: the web address names no world: give the address of a world's page or file, such as "
                 "http://server/w/demo.htm\n",
                 stderr);
      return 2;
    }
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
  std::optional<RunDeadline> watch;
  // A second past the wait for the scene: the wait ends at the deadline
  // itself and says so; this ends a run that is stuck elsewhere.
  if (headless) watch.emplace(deadline + std::chrono::seconds(1), options.timeoutSeconds, scratch.Path());
  return RunHosted(options, headless, scratch.Path(), deadline);
}
