// The studio's start-up on a world of 50 scenes of 200 rectangles whose
// workspace restores 10 scene frames, beside korproj's open of the same
// files. Both programs are timed from their start to their first "ok"
// line: `korbench --headless --script` prints it when its one `wait-idle`
// line finds the studio idle, `korproj open` once the world is read. What
// either does after that line (the studio closing its frames and world,
// both tearing the world down at exit) is not start-up and is not timed.
// Each iteration runs both programs fresh; the figure is the studio's wall
// time to idle; the counters give both programs' wall and processor time
// (every thread) to that line, and the ratios. KORBENCH_STARTUP_BIN times
// another build's programs; bench/startup_instructions.sh counts both
// programs' instructions to the same line under callgrind.
//
// Figures, bench preset, load 24-25; before (the build before the cuts these
// figures came with) and after alternated twice, each run 3 repetitions of 5
// iterations, the runs' means:
//   processor time  studio 351, 346 ms / korproj 104, 103 ms = 3.40x, 3.39x
//              ->   studio 315, 308 ms / korproj 109, 107 ms = 2.89x, 2.90x
//   wall time       3.54x, 3.46x  ->  3.49x, 2.83x (korproj 146-172 ms)
//   instructions (startup_instructions.sh, alternated, load 37-44)
//                   studio 751-755 M / korproj 226.3 M = 3.32x-3.33x
//              ->   studio 638-723 M / korproj 226.6 M = 2.81x-3.19x
// The studio's count moves with the load because its idle passes (command
// updates of every bar) repeat while a helper thread is still busy; most
// runs give 638-677 M (2.81x-2.99x).
// Later (fonts measured once per face and size, faces listed from their
// extents, compiles reading the class's descriptions, the world tree's index
// and the image lists' stores), instructions alternated with the build before,
// load 20-35: studio 633.5 M / korproj 232.0 M = 2.73x -> 588.1 M / 232.0 M =
// 2.53x; processor time at that load 2.98x, 3.15x -> 2.90x, 3.15x (both builds
// alike: the load decides).
// Timed to exit as before, the studio also closed its frames and world (113 M
// instructions, 13 % of the whole run) and korproj tore its world down (16 M).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/studio_world.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/shell/persistent_state.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/module.h"
#include "platform/user/modal_responder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kScenes = 50;
constexpr int kNodesPerScene = 200;
constexpr int kFrames = 10;
// The programs timed: this build's, or those of the folder that
// KORBENCH_STARTUP_BIN names (another build's, to compare two builds with
// one method).
const std::string kBin = std::getenv("KORBENCH_STARTUP_BIN") != nullptr ? std::getenv("KORBENCH_STARTUP_BIN")
                                                                        : KORVANE_OUTPUT_DIR;

using bench_studio::Studio;

fs::path Scratch() {
  const char* tmp = std::getenv("TMP");
  return fs::path(tmp != nullptr ? tmp : "/tmp") / ("korbench_startup_bench_" + std::to_string(getpid()));
}

// The world saved once, its workspace holding a frame on every fifth
// scene, the last one active.
fs::path MakeWorld() {
  static const Studio studio;
  const fs::path folder = Scratch() / "world";
  if (fs::exists(folder / "world.kpx")) return folder / "world.kpx";
  fs::create_directories(folder);
  auto* document = new KcProjectDoc;
  bench_studio::MakeRectangleWorld(document, kScenes, kNodesPerScene);
  KcPersistentStateDLP* states = document->GetWorkspace()->GetWindowStates();
  for (int frame = 0; frame < kFrames; ++frame) {
    auto* state = new KcGraphicsFrameStateEx;
    state->m_drawingPath = ("Scene" + std::to_string(frame * (kScenes / kFrames) + 1)).c_str();
    state->m_levelIndex = 0;
    state->m_placement.left = state->m_placement.top = 20 * frame;
    state->m_placement.right = state->m_placement.left + 500;
    state->m_placement.bottom = state->m_placement.top + 350;
    state->m_wasActive = frame + 1 == kFrames;
    states->AddTail(state);
    state->Release();
  }
  CString target = (folder / "world.kpx").c_str();
  document->DoSaveAs("world", target, false);
  delete document;
  return folder / "world.kpx";
}

// What a program spent from its start to its first "ok" line.
struct ToFirstOk {
  bool reached = false;
  double wallSeconds = 0;
  double cpuSeconds = 0;  // every thread of the process
};

// Runs the program with the run's own settings and no display, its output
// read until its first "ok" line; the process is then left to end.
ToFirstOk RunToFirstOk(const std::string& program, const std::vector<std::string>& arguments) {
  const fs::path home = Scratch() / "home";
  fs::create_directories(home / "tmp");
  const std::string path = kBin + "/" + program;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(output[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    unsetenv("DISPLAY");
    setenv("KORVANE_HOME", home.c_str(), 1);
    setenv("TMP", (home / "tmp").c_str(), 1);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  close(output[1]);
  ToFirstOk result;
  if (pid < 0) {
    close(output[0]);
    return result;
  }
  // The child's processor clock, every thread's time since its start.
  clockid_t cpuClock;
  const bool cpuClocked = clock_getcpuclockid(pid, &cpuClock) == 0;
  std::string line;
  char buffer[4096];
  for (ssize_t got; !result.reached && (got = read(output[0], buffer, sizeof buffer)) > 0;) {
    for (ssize_t at = 0; at < got && !result.reached; ++at) {
      if (buffer[at] != '\n') {
        line += buffer[at];
        continue;
      }
      if (line == "ok") {
        result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        timespec cpu{};
        if (cpuClocked && clock_gettime(cpuClock, &cpu) == 0) result.cpuSeconds = cpu.tv_sec + 1e-9 * cpu.tv_nsec;
        result.reached = true;
      }
      line.clear();
    }
  }
  while (read(output[0], buffer, sizeof buffer) > 0) {
  }
  close(output[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result.reached = false;
  return result;
}

void BM_StudioStartUpBesideKorprojOpen(benchmark::State& state) {
  const fs::path world = MakeWorld();
  const fs::path script = Scratch() / "idle.txt";
  std::ofstream(script) << "wait-idle\n";
  const std::vector<std::string> studio{"--headless", "--size", "900x700", "--script", script.string(),
                                        world.string()};
  const std::vector<std::string> korproj{"open", world.string()};
  // The frames are there: a run that dumps the windows counts them.
  const fs::path check = Scratch() / "check.txt";
  std::ofstream(check) << "wait-idle\ndump windows\n";
  const fs::path windows = Scratch() / "windows.txt";
  const fs::path home = Scratch() / "home";
  fs::create_directories(home / "tmp");
  std::system(("env -u DISPLAY KORVANE_HOME=" + home.string() + " TMP=" + (home / "tmp").string() + " " + kBin +
               "/korbench --headless --size 900x700 --script " + check.string() + " " + world.string() + " >" +
               windows.string() + " 2>/dev/null")
                  .c_str());
  std::ifstream listing(windows);
  int frames = 0;
  for (std::string line; std::getline(listing, line);) frames += line.find("KcGraphicsFrame ") != std::string::npos;
  if (frames != kFrames) {
    state.SkipWithError(("the studio restored " + std::to_string(frames) + " frames").c_str());
    return;
  }
  ToFirstOk korprojTotal;
  ToFirstOk studioTotal;
  for (auto _ : state) {
    const ToFirstOk korprojRun = RunToFirstOk("korproj", korproj);
    const ToFirstOk studioRun = RunToFirstOk("korbench", studio);
    if (!korprojRun.reached || !studioRun.reached) {
      state.SkipWithError("a program failed");
      return;
    }
    korprojTotal.wallSeconds += korprojRun.wallSeconds;
    korprojTotal.cpuSeconds += korprojRun.cpuSeconds;
    studioTotal.wallSeconds += studioRun.wallSeconds;
    studioTotal.cpuSeconds += studioRun.cpuSeconds;
    state.SetIterationTime(studioRun.wallSeconds);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["korproj_open_ms"] = 1000 * korprojTotal.wallSeconds / iterations;
  state.counters["studio_over_korproj"] = studioTotal.wallSeconds / korprojTotal.wallSeconds;
  state.counters["korproj_cpu_ms"] = 1000 * korprojTotal.cpuSeconds / iterations;
  state.counters["studio_cpu_ms"] = 1000 * studioTotal.cpuSeconds / iterations;
  state.counters["cpu_studio_over_korproj"] = studioTotal.cpuSeconds / korprojTotal.cpuSeconds;
  // The world, the settings and the scripts go with the run.
  std::error_code ignored;
  fs::remove_all(Scratch(), ignored);
}

}  // namespace

BENCHMARK(BM_StudioStartUpBesideKorprojOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
