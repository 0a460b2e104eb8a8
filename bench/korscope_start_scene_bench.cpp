// The sample world's start scene (Scene1: a title above a column chart of
// the query FirstOrders) drawn to a PNG of 800x600 by two programs, each a
// process of its own started fresh in every iteration:
//   korscope: the world published as a file (korproj publish), opened and
//     shown headless, its window saved (--png), the canvas draws counted
//     (--count-draws);
//   baseline: kvscene render of the same scene, written as a scene list,
//     with the query and its connection.
// The figure is each process's processor time (user and system) from start
// to exit; the counters give korscope's canvas draws and display-list draws
// for the picture, and the ratio of korscope's time to kvscene's. Aim: one
// canvas draw, and korscope within 1.3x kvscene.
//
// Figures, bench preset, load 22-35, the build before these draws were cut
// and this one alternated twice: korscope 143 ms (5 canvas draws, 12 display
// lists) -> 136-148 ms (1 canvas draw, 4 display lists), kvscene 116-122 ms:
// 1.17x -> 1.17-1.24x. Instructions of the whole korscope run (callgrind):
// 468.4 M -> 456.5 M, 207 M of either in writing the PNG.
//
// The sample (korworld and korproj) is made once in a folder of the run's
// own; the programs are those beside the benchmark, or those of the folder
// that KORSCOPE_BENCH_BIN names (another build's, to compare two builds with
// one method; its korscope's draws are not counted).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/studio_sample.h"
#include "bench/studio_world.h"
#include "bench/timed_run.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/tools/common/tool_support.h"

namespace {

const char* const kOtherBuild = std::getenv("KORSCOPE_BENCH_BIN");
const std::string kProgramFolder = kOtherBuild != nullptr ? kOtherBuild : KORVANE_OUTPUT_DIR;

// The sample, its world published for korscope and its start scene written
// as a scene list for kvscene.
class StartScene {
 public:
  StartScene() : m_sample("korscope_start_scene_bench") {
    const std::string& folder = m_sample.Folder();
    if (folder.empty()) return;
    unsetenv("DISPLAY");
    setenv("TMP", (folder + "/home").c_str(), 1);
    const std::string bin = kProgramFolder + "/";
    const std::string quiet = " > /dev/null 2>&1";
    const std::string project = folder + "/demo/project/demo.kpx";
    if (korvane::bench::RunCommand(bin + "korproj orders " + folder + "/demo" + quiet) != 0) return;
    if (korvane::bench::RunCommand(bin + "korreg register " + bin + "libkorserver.so" + quiet) != 0) return;
    if (korvane::bench::RunCommand(bin + "korproj publish " + project + " " + World() + quiet) != 0) return;
    {
      const bench_studio::Studio studio;
      auto* document = new KcProjectDoc;
      if (document->OnOpenDocument(project.c_str())) {
        KcDrawingDLP scenes;
        if (KcDrawing* scene = document->FindDrawing("Scene1", false)) scenes.AddTail(scene);
        m_ready = !scenes.IsEmpty() && korvane::studio::WriteSceneList(SceneList(), scenes);
      }
      document->DeleteContents();
      delete document;
    }
  }

  bool IsReady() const { return m_ready; }
  std::string World() const { return m_sample.Folder() + "/start.kor"; }
  std::string SceneList() const { return m_sample.Folder() + "/start.ksl"; }
  std::string Picture(const char* program) const { return m_sample.Folder() + "/" + program + ".png"; }
  std::string Output() const { return m_sample.Folder() + "/output.txt"; }

 private:
  korvane::bench::StudioSample m_sample;
  bool m_ready = false;
};

StartScene& TheScene() {
  static StartScene scene;
  return scene;
}

// The number after "NAME " on a line of the file, or -1.
int CountIn(const std::string& path, const std::string& name) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + " ", 0) == 0) return std::atoi(line.c_str() + name.size() + 1);
  return -1;
}

std::vector<std::string> Korscope(const StartScene& scene) {
  std::vector<std::string> arguments{kProgramFolder + "/korscope", scene.World(), "--png", scene.Picture("korscope"),
                                     "--size", "800x600"};
  if (kOtherBuild == nullptr) arguments.push_back("--count-draws");
  return arguments;
}

std::vector<std::string> Kvscene(const StartScene& scene) {
  return {kProgramFolder + "/kvscene",
          "render",
          scene.SceneList(),
          scene.Picture("kvscene"),
          "--size",
          "800x600",
          "--connection",
          "Demo=KorvaneDemo",
          "--query",
          "FirstOrders@Demo=SELECT OrderId, Customer, Amount FROM Orders ORDER BY OrderId LIMIT 20"};
}

void Timed(benchmark::State& state, const std::vector<std::string>& arguments) {
  const StartScene& scene = TheScene();
  if (!scene.IsReady()) {
    state.SkipWithError("the sample world could not be made");
    return;
  }
  // One untimed run fills the file system's caches.
  if (korvane::bench::ProcessorSeconds(arguments, scene.Output()) < 0) {
    state.SkipWithError("the program failed");
    return;
  }
  double total = 0;
  for (auto _ : state) {
    const double seconds = korvane::bench::ProcessorSeconds(arguments, scene.Output());
    if (seconds < 0) {
      state.SkipWithError("the program failed");
      return;
    }
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["seconds"] = total / static_cast<double>(state.iterations());
}

double g_kvsceneSeconds = 0;

void BM_KvsceneRenderStartScene(benchmark::State& state) {
  Timed(state, Kvscene(TheScene()));
  if (state.iterations() > 0) g_kvsceneSeconds = state.counters["seconds"];
}

void BM_KorscopeStartScene(benchmark::State& state) {
  Timed(state, Korscope(TheScene()));
  const StartScene& scene = TheScene();
  state.counters["canvas_draws"] = CountIn(scene.Output(), "canvas-draws");
  state.counters["display_list_draws"] = CountIn(scene.Output(), "display-list-draws");
  if (g_kvsceneSeconds > 0 && state.iterations() > 0)
    state.counters["over_kvscene"] = state.counters["seconds"] / g_kvsceneSeconds;
}

BENCHMARK(BM_KvsceneRenderStartScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KorscopeStartScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
