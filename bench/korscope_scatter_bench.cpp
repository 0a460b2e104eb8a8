// korscope's processor time for a published scatter over the sample's
// 10,000 orders (query XY "SELECT X, Y FROM Orders", X and Y chosen):
//   wizard: the scene the studio's graph wizard builds, driven by korbench
//   --script from Insert Graph (47066) to Finish;
//   baseline: kvfactory's build of the same graph imported into the same
//   world (korproj import-scenes).
// Each is published as the start scene and drawn by korscope to a PNG of
// 800x600; the figure is the processor time (user and system) of the
// korscope process, from its start to its exit. Aim: the wizard's scene at
// most 1.5x the baseline's.
//
// The sample (korworld and korproj) is made once in a folder of the run's
// own; the programs are those beside the benchmark.
#include <cstdlib>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/studio_sample.h"
#include "bench/timed_run.h"

namespace {

const std::string kProgramFolder = KORVANE_OUTPUT_DIR;

// The sample world with the query XY and two scenes of the scatter:
// Wizard (the studio's wizard) and Scripted (kvfactory's), each published
// to a world file of its own.
class ScatterWorlds {
 public:
  ScatterWorlds() : m_sample("korscope_scatter_bench") {
    const std::string& folder = m_sample.Folder();
    if (folder.empty()) return;
    unsetenv("DISPLAY");
    setenv("TMP", (folder + "/home").c_str(), 1);
    const std::string bin = kProgramFolder + "/";
    const std::string project = folder + "/demo/project/demo.kpx";
    const std::string quiet = " > /dev/null 2>&1";
    if (korvane::bench::RunCommand(bin + "korproj orders " + folder + "/demo" + quiet) != 0) return;
    if (korvane::bench::RunCommand(bin + "korreg register " + bin + "libkorserver.so" + quiet) != 0) return;
    std::ofstream(folder + "/query.txt")
        << "insert-query XY Demo KorvaneDemo \"SELECT X, Y FROM Orders\"\nsave\n";
    if (korvane::bench::RunCommand(bin + "korproj script " + folder + "/query.txt " + project + quiet) != 0) return;
    // The studio's wizard in a new scene, saved.
    std::ofstream(folder + "/wizard.txt") << "menu Insert>New Scene\n"
                                             "type dialog/#7104 Wizard\n"
                                             "click dialog/#1 5 5\n"
                                             "command 47066\n"
                                             "select dialog/#7210 ScatterChart\n"
                                             "click dialog/#12324 5 5\n"
                                             "select dialog/#7209 XY\n"
                                             "click dialog/#12324 5 5\n"
                                             "select dialog/#7254 X\n"
                                             "select dialog/#7255 Y\n"
                                             "click dialog/#12325 5 5\n"
                                             "command 57603\n";
    if (korvane::bench::RunCommand(bin + "korbench --headless --size 1000x800 --script " + folder + "/wizard.txt " + project + quiet) != 0)
      return;
    // kvfactory's build imported beside it.
    if (korvane::bench::RunCommand(bin + "kvfactory build 18131 " + folder + "/scripted.ksl --query 'XY=SELECT X, Y FROM Orders' " +
            "--values X,Y" + quiet) != 0)
      return;
    std::ofstream(folder + "/import.txt") << "import-scenes " << folder
                                          << "/scripted.ksl\nrename-scene Main Scripted\nsave\n";
    if (korvane::bench::RunCommand(bin + "korproj script " + folder + "/import.txt " + project + quiet) != 0) return;
    for (const char* scene : {"Wizard", "Scripted"}) {
      std::ofstream(folder + "/start.txt") << "start-scene " << scene << "\nsave\n";
      if (korvane::bench::RunCommand(bin + "korproj script " + folder + "/start.txt " + project + quiet) != 0) return;
      if (korvane::bench::RunCommand(bin + "korproj publish " + project + " " + World(scene) + quiet) != 0) return;
    }
    m_ready = true;
  }

  bool IsReady() const { return m_ready; }
  std::string World(const std::string& scene) const { return m_sample.Folder() + "/" + scene + ".kor"; }
  std::string Picture(const std::string& scene) const { return m_sample.Folder() + "/" + scene + ".png"; }

 private:
  korvane::bench::StudioSample m_sample;
  bool m_ready = false;
};

// Made on first use; the sample's folder goes at exit.
ScatterWorlds& Worlds() {
  static ScatterWorlds worlds;
  return worlds;
}

// korscope drawing the world to the picture: its processor time in
// seconds, or a negative number when it failed.
double KorscopeSeconds(const std::string& world, const std::string& png) {
  return korvane::bench::ProcessorSeconds(
      {kProgramFolder + "/korscope", world, "--png", png, "--size", "800x600"});
}

void Draw(benchmark::State& state, const char* scene) {
  ScatterWorlds& worlds = Worlds();
  if (!worlds.IsReady()) {
    state.SkipWithError("the sample world could not be made");
    return;
  }
  // One untimed run fills the file system's caches.
  if (KorscopeSeconds(worlds.World(scene), worlds.Picture(scene)) < 0) {
    state.SkipWithError("korscope failed");
    return;
  }
  for (auto _ : state) {
    const double seconds = KorscopeSeconds(worlds.World(scene), worlds.Picture(scene));
    if (seconds < 0) {
      state.SkipWithError("korscope failed");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

// Baseline: kvfactory's scatter.
void BM_KorscopeScriptedScatter(benchmark::State& state) { Draw(state, "Scripted"); }
// The wizard's scatter.
void BM_KorscopeWizardScatter(benchmark::State& state) { Draw(state, "Wizard"); }
BENCHMARK(BM_KorscopeScriptedScatter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KorscopeWizardScatter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
