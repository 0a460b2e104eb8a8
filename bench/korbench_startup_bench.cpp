// The studio's start-up on a world of 50 scenes of 200 rectangles whose
// workspace restores 10 scene frames: `korbench --headless --script` on one
// `wait-idle` line, from the process's start to its end once the studio
// was idle, beside `korproj open` of the same files in the same iteration
// (a process that reads the world without the studio's windows). Each
// iteration runs both programs fresh; the figure is the studio's wall
// time, with korproj's and the ratio of the two as counters.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
const std::string kBin = KORVANE_OUTPUT_DIR;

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

// The program's command line with the run's own settings and no display.
std::string Command(const std::string& program, const std::string& arguments) {
  const fs::path home = Scratch() / "home";
  fs::create_directories(home / "tmp");
  return "env -u DISPLAY KORVANE_HOME=" + home.string() + " TMP=" + (home / "tmp").string() + " " + kBin + "/" +
         program + " " + arguments;
}

double SecondsOf(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return status == 0 ? seconds : -1;
}

void BM_StudioStartUpBesideKorprojOpen(benchmark::State& state) {
  const fs::path world = MakeWorld();
  const fs::path script = Scratch() / "idle.txt";
  std::ofstream(script) << "wait-idle\n";
  const std::string studio =
      Command("korbench", "--headless --size 900x700 --script " + script.string() + " " + world.string());
  const std::string korproj = Command("korproj", "open " + world.string());
  // The frames are there: a run that dumps the windows counts them.
  const fs::path check = Scratch() / "check.txt";
  std::ofstream(check) << "wait-idle\ndump windows\n";
  const fs::path windows = Scratch() / "windows.txt";
  std::system((Command("korbench", "--headless --size 900x700 --script " + check.string() + " " + world.string()) +
               " >" + windows.string() + " 2>/dev/null")
                  .c_str());
  std::ifstream listing(windows);
  int frames = 0;
  for (std::string line; std::getline(listing, line);) frames += line.find("KcGraphicsFrame ") != std::string::npos;
  if (frames != kFrames) {
    state.SkipWithError(("the studio restored " + std::to_string(frames) + " frames").c_str());
    return;
  }
  double korprojTotal = 0;
  double studioTotal = 0;
  for (auto _ : state) {
    const double korprojSeconds = SecondsOf(korproj);
    const double studioSeconds = SecondsOf(studio);
    if (korprojSeconds < 0 || studioSeconds < 0) {
      state.SkipWithError("a program failed");
      return;
    }
    korprojTotal += korprojSeconds;
    studioTotal += studioSeconds;
    state.SetIterationTime(studioSeconds);
  }
  state.counters["korproj_open_ms"] = 1000 * korprojTotal / static_cast<double>(state.iterations());
  state.counters["studio_over_korproj"] = studioTotal / korprojTotal;
  // The world, the settings and the scripts go with the run.
  std::error_code ignored;
  fs::remove_all(Scratch(), ignored);
}

}  // namespace

BENCHMARK(BM_StudioStartUpBesideKorprojOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
