// The world's pseudo-code report of a world of 1,000 scenes of 100
// rectangles with 20 colour maps and 50 queries, plain and as rich text,
// beside appending the same pieces (the report's lines) to one std::string.
// The aim: at most three times the baseline. The counter text_bytes is the
// report's size: the writer's memory is one string grown geometrically.
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "axl/functions/value_map_res.h"
#include "bench/studio_world.h"
#include "client/korbench/worldtree/pseudocode_writer.h"

namespace {

// KORBENCH_PSEUDOCODE_SCENES sets a smaller world for a quick look.
int SceneCount() {
  const char* scenes = std::getenv("KORBENCH_PSEUDOCODE_SCENES");
  return scenes != nullptr && std::atoi(scenes) > 0 ? std::atoi(scenes) : 1000;
}

struct World {
  World() {
    document = new KcProjectDoc;
    document->SetTitle("Bench");
    document->OnNewDocument();
    bench_studio::FillWorld(document, {SceneCount(), 100, 50, 0, 0, 0}, {});
    for (int index = 1; index <= 20; ++index) {
      auto* map = new KcResColorValueMap(("Map" + std::to_string(index)).c_str());
      for (int point = 1; point <= 5; ++point) map->InsertBreakPoint(point * 10.0, RGB(point * 40, 0, 255 - point * 40));
      document->AddExecRes(map);
      map->Release();
    }
  }
  ~World() {
    document->DeleteContents();
    delete document;
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  bench_studio::Studio studio;
  KcProjectDoc* document = nullptr;
};

World& TheWorld() {
  static World world;
  return world;
}

void Report(benchmark::State& state, bool rich) {
  World& world = TheWorld();
  const KcPseudocodeStyle style = GetRtfPseudocodeStyle();
  CString text;
  for (auto _ : state) {
    // A change releases the kept report, so each round writes it anew.
    world.document->SetModifiedFlag(TRUE);
    world.document->GetPseudocode(text, rich ? &style : nullptr);
    benchmark::DoNotOptimize(text.GetString());
  }
  state.counters["text_bytes"] = static_cast<double>(text.GetLength());
}

void BM_PseudocodePlain(benchmark::State& state) { Report(state, false); }
void BM_PseudocodeRich(benchmark::State& state) { Report(state, true); }

// The baseline: the plain report's lines appended to one string.
void BM_AppendSamePieces(benchmark::State& state) {
  World& world = TheWorld();
  CString text;
  world.document->SetModifiedFlag(TRUE);
  world.document->GetPseudocode(text, nullptr);
  std::vector<std::string> pieces;
  const std::string all(text.GetString(), static_cast<size_t>(text.GetLength()));
  for (size_t at = 0; at < all.size();) {
    const size_t end = all.find('\n', at);
    const size_t next = end == std::string::npos ? all.size() : end + 1;
    pieces.push_back(all.substr(at, next - at));
    at = next;
  }
  for (auto _ : state) {
    std::string joined;
    for (const std::string& piece : pieces) joined += piece;
    benchmark::DoNotOptimize(joined.data());
  }
  state.counters["text_bytes"] = static_cast<double>(all.size());
}

BENCHMARK(BM_PseudocodePlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PseudocodeRich)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AppendSamePieces)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
