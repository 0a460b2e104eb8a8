// The world's pseudo-code report of a world of 1,000 scenes of 100
// rectangles with 20 colour maps and 50 queries, plain and as rich text,
// beside appending the same pieces (the report's lines) to one std::string.
// The aim: at most three times the baseline's time, and memory linear in
// the text. Counters: text_bytes, the report's size; peak_bytes, the most
// heap the round held beyond what was held before it (the report's text
// handed out is part of it); allocations, the heap blocks the round asked
// for. The heap is counted by this program's own operator new and delete.
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "axl/functions/value_map_res.h"
#include "bench/studio_world.h"
#include "client/korbench/worldtree/pseudocode_writer.h"

namespace {

std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};
std::atomic<long long> g_allocations{0};

void* Allocate(size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  const long long live = g_live += static_cast<long long>(malloc_usable_size(block));
  ++g_allocations;
  for (long long peak = g_peak; live > peak && !g_peak.compare_exchange_weak(peak, live);) {
  }
  return block;
}

void Free(void* block) {
  if (block == nullptr) return;
  g_live -= static_cast<long long>(malloc_usable_size(block));
  std::free(block);
}

// The heap of one round: the peak's rise above the start, and the blocks.
class HeapWatch {
 public:
  HeapWatch() : m_start(g_live), m_allocations(g_allocations) { g_peak = m_start; }
  long long PeakRise() const { return g_peak - m_start; }
  long long Allocations() const { return g_allocations - m_allocations; }

 private:
  long long m_start;
  long long m_allocations;
};

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, size_t) noexcept { Free(block); }
void operator delete[](void* block, size_t) noexcept { Free(block); }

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

void SetCounters(benchmark::State& state, double textBytes, long long peak, long long allocations) {
  state.counters["text_bytes"] = textBytes;
  state.counters["peak_bytes"] = static_cast<double>(peak);
  state.counters["peak_per_text_byte"] = textBytes > 0 ? static_cast<double>(peak) / textBytes : 0;
  state.counters["allocations"] = static_cast<double>(allocations);
}

void Report(benchmark::State& state, bool rich) {
  World& world = TheWorld();
  const KcPseudocodeStyle style = GetRtfPseudocodeStyle();
  long long peak = 0;
  long long allocations = 0;
  double textBytes = 0;
  for (auto _ : state) {
    CString text;
    // A change releases the kept report, so each round writes it anew.
    world.document->SetModifiedFlag(TRUE);
    HeapWatch watch;
    world.document->GetPseudocode(text, rich ? &style : nullptr);
    benchmark::DoNotOptimize(text.GetString());
    peak = watch.PeakRise();
    allocations = watch.Allocations();
    textBytes = static_cast<double>(text.GetLength());
  }
  // The kept report is not the round's.
  world.document->SetModifiedFlag(TRUE);
  SetCounters(state, textBytes, peak, allocations);
}

void BM_PseudocodePlain(benchmark::State& state) { Report(state, false); }
void BM_PseudocodeRich(benchmark::State& state) { Report(state, true); }

// The baseline: the report's lines appended to one string, plain and rich.
void AppendSamePieces(benchmark::State& state, bool rich) {
  World& world = TheWorld();
  const KcPseudocodeStyle style = GetRtfPseudocodeStyle();
  std::vector<std::string> pieces;
  {
    CString text;
    world.document->SetModifiedFlag(TRUE);
    world.document->GetPseudocode(text, rich ? &style : nullptr);
    world.document->SetModifiedFlag(TRUE);
    const std::string all(text.GetString(), static_cast<size_t>(text.GetLength()));
    for (size_t at = 0; at < all.size();) {
      const size_t end = all.find('\n', at);
      const size_t next = end == std::string::npos ? all.size() : end + 1;
      pieces.push_back(all.substr(at, next - at));
      at = next;
    }
  }
  long long peak = 0;
  long long allocations = 0;
  double textBytes = 0;
  for (auto _ : state) {
    HeapWatch watch;
    std::string joined;
    for (const std::string& piece : pieces) joined += piece;
    benchmark::DoNotOptimize(joined.data());
    peak = watch.PeakRise();
    allocations = watch.Allocations();
    textBytes = static_cast<double>(joined.size());
  }
  SetCounters(state, textBytes, peak, allocations);
}

void BM_AppendSamePiecesPlain(benchmark::State& state) { AppendSamePieces(state, false); }
void BM_AppendSamePiecesRich(benchmark::State& state) { AppendSamePieces(state, true); }

BENCHMARK(BM_PseudocodePlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AppendSamePiecesPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PseudocodeRich)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AppendSamePiecesRich)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
