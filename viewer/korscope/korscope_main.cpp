// korscope: the stand-alone viewer. It shows a world, from a path or from a
// world web server, in a window on the X server, or headless for scripts:
//
//   korscope [WORLD] [--png OUT.png] [--size WxH] [--timeout S]
//
// WORLD is a path or an http, https or www address; an address whose last
// segment ends ".htm", ".html" or has no extension opens the ".kor" file
// beside it. --png runs headless: it opens the world, waits until the first
// scene's queries have ended and their rows are drawn (--timeout, default 60
// seconds), and saves the window (default 1024x768) as a PNG picture.
//
// Exit status: 0 done; 1 the world failed (each error as "korscope: <text>"
// on standard error); 2 a bad command line, or no display and no --png;
// 3 the time ran out.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/afx/win_app.h"
#include "platform/user/display/display_backend.h"
#include "viewer/korscope/scope_viewer.h"

namespace {

constexpr const char* kUsage =
    "usage: korscope [WORLD] [--png OUT.png] [--size WxH] [--timeout S]\n"
    "  WORLD        a world file, or an http, https or www address of one\n"
    "  --png OUT    headless: show the first scene and save the window as a PNG picture\n"
    "  --size WxH   the window's size (default 1024x768)\n"
    "  --timeout S  how long --png waits for the scene's data (default 60 seconds)\n"
    "Printing a world to PDF (--print) is not built yet.\n";

struct Options {
  std::string world;
  std::string png;
  int width = 1024;
  int height = 768;
  int timeoutSeconds = 60;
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
    if (std::strcmp(word, "--png") == 0 && hasValue) {
      options.png = argv[++i];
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

void Report(KcScopeViewer& viewer) {
  for (const std::string& error : viewer.TakeErrors()) std::fprintf(stderr, "korscope: %s\n", error.c_str());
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
  const bool headless = !options.png.empty();
  if (headless) setenv("KORVANE_HEADLESS", "1", 1);
  if (options.world.empty() || (!headless && korvane::IsHeadless())) {
    std::fputs(options.world.empty() ? "korscope: name a world\n" : "korscope: no display; give --png to run headless\n",
               stderr);
    std::fputs(kUsage, stderr);
    return 2;
  }
  CWinApp app("Korscope");
  ScratchFolder scratch;
  if (scratch.Path().empty()) {
    std::fputs("korscope: no folder for scratch files\n", stderr);
    return 1;
  }
  KcScopeViewer viewer(scratch.Path());
  if (!viewer.Open(options.world) || !viewer.Show(options.width, options.height)) {
    Report(viewer);
    return 1;
  }
  if (!headless) {
    viewer.Run();
    Report(viewer);
    return 0;
  }
  if (!viewer.WaitUntilShown(std::chrono::seconds(options.timeoutSeconds))) {
    Report(viewer);
    std::fprintf(stderr, "korscope: the scene did not show within %d seconds\n", options.timeoutSeconds);
    return 3;
  }
  const std::vector<std::string> errors = viewer.TakeErrors();
  for (const std::string& error : errors) std::fprintf(stderr, "korscope: %s\n", error.c_str());
  if (!viewer.SaveAsPng(options.png)) {
    std::fprintf(stderr, "korscope: cannot write %s\n", options.png.c_str());
    return 1;
  }
  return errors.empty() ? 0 : 1;
}
