// korbench: the studio.
//
//   korbench [--headless] [--size WxH] [--script FILE [--follow]] [PROJECT | joveditlayout HWND]
//
// PROJECT is a world (".kpx", ".kwp") or a workbook (".kwb") to open;
// "joveditlayout HWND" is how the host query product starts the studio:
// HWND, its window's number in hexadecimal, gets the studio's main window
// and sends it a chart or a layout to edit (client/korbench/shell/
// host_exchange.cpp);
// without one the studio reopens the world opened last, or starts a new
// one. With DISPLAY answering and no --headless the studio's windows are X
// windows; headless (no display, or --headless) it needs a script. --size
// gives the main window's size (by default where it was last closed).
// --script runs FILE's lines one by one as the studio settles, printing
// what each gives (see client/korbench/app/script_runner.h), then ends the
// studio without asking or saving. With --follow the studio waits for lines
// written to FILE after it started, running each as it comes until a line
// "end", and leaves its boxes and dialogs to the person at the screen: a test
// gives real input through the X server and looks through the script's dumps.
//
// Exit status: 0 done (with a script: every line ok), 1 a line failed or
// the studio did not start, 2 a bad command line, or no display and no
// script.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "client/korbench/app/script_runner.h"
#include "client/korbench/shell/korbench_app.h"
#include "platform/afx/thread_state.h"
#include "platform/user/display/display_backend.h"

namespace {

constexpr const char* kUsage =
    "usage: korbench [--headless] [--size WxH] [--script FILE [--follow]] [PROJECT | joveditlayout HWND]\n"
    "  PROJECT        a world (.kpx, .kwp) or workbook (.kwb) to open\n"
    "  joveditlayout HWND  the host program's window (hexadecimal) that sends a layout\n"
    "  --headless     no windows on a display (needs --script)\n"
    "  --size WxH     the main window's size (default: where it was last closed)\n"
    "  --script FILE  run the script's lines as the studio settles, then end the studio\n"
    "  --follow       with --script: run the lines written to FILE as they come, until a line \"end\"\n"
    "  --help         this text\n";

struct Options {
  bool headless = false;
  int width = 0;
  int height = 0;
  std::string script;
  bool follow = false;
  std::string project;
  std::string hostWindow;
};

bool ParseSize(const char* text, int& width, int& height) {
  char rest = 0;
  return std::sscanf(text, "%dx%d%c", &width, &height, &rest) == 2 && width > 0 && height > 0 && width <= 8192 &&
         height <= 8192;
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
    if (std::strcmp(word, "--headless") == 0) {
      options.headless = true;
    } else if (std::strcmp(word, "--size") == 0 && hasValue) {
      if (!ParseSize(argv[++i], options.width, options.height)) return 2;
    } else if (std::strcmp(word, "--script") == 0 && hasValue && options.script.empty()) {
      options.script = argv[++i];
    } else if (std::strcmp(word, "--follow") == 0) {
      options.follow = true;
    } else if (strcasecmp(word, "joveditlayout") == 0 && hasValue && options.project.empty() &&
               options.hostWindow.empty()) {
      options.hostWindow = argv[++i];
    } else if (word[0] == '-' || !options.project.empty() || !options.hostWindow.empty()) {
      return 2;
    } else {
      options.project = word;
    }
  }
  return 0;
}

// The project as one word of the class library's command line.
std::string CommandLineOf(const std::string& project) {
  if (project.empty()) return std::string();
  return "\"" + project + "\"";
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
  if (options.follow && options.script.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (options.headless) setenv("KORVANE_HEADLESS", "1", 1);
  if (options.script.empty() && korvane::IsHeadless()) {
    std::fputs("korbench: no display; give --script to run headless\n", stderr);
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::vector<std::string> lines;
  if (!options.script.empty()) {
    std::ifstream file(options.script);
    if (!file) {
      std::fprintf(stderr, "korbench: cannot read %s\n", options.script.c_str());
      return 2;
    }
    for (std::string line; std::getline(file, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
  }

  KcKorbenchApp app;
  KsStudioStartup startup;
  startup.width = options.width;
  startup.height = options.height;
  startup.splash = options.script.empty();
  app.SetStartup(startup);
  std::unique_ptr<korvane::studio::script::ScriptRunner> runner;
  if (!options.script.empty()) {
    runner = std::make_unique<korvane::studio::script::ScriptRunner>(lines, std::cout);
    if (options.follow) runner->Follow(options.script);
    runner->Install();
  }

  // The buffer is the program's; the studio empties it once it has opened
  // what the command line names.
  std::string commandLine =
      options.hostWindow.empty() ? CommandLineOf(options.project) : "joveditlayout " + options.hostWindow;
  app.m_lpCmdLine = commandLine.data();
  app.m_nCmdShow = SW_SHOWNORMAL;
  if (!app.InitApplication() || !app.InitInstance()) {
    app.ExitInstance();
    std::fputs("korbench: the studio did not start\n", stderr);
    return 1;
  }
  if (runner != nullptr) runner->Start();
  app.Run();
  if (runner == nullptr) return 0;
  return runner->ExitStatus();
}
