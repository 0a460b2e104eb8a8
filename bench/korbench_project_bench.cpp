// A world project's files, each beside a baseline in the same run:
// - saving a world of 50 scenes of 200 rectangles, 20 queries and 20 images
//   of about 100 KB
//   into a new folder (save as), and opening it again, beside copying the
//   same files with the file system;
// - saving one changed scene of that world beside saving every component.
// Each reports bytes per second and the process's peak resident size.
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/studio_world.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/shell/component_doc.h"

namespace {

namespace fs = std::filesystem;

constexpr int kScenes = 50;
constexpr int kNodesPerScene = 200;
constexpr int kQueries = 20;
constexpr int kImages = 20;

fs::path Scratch() {
  const char* tmp = std::getenv("TMP");
  return fs::path(tmp != nullptr ? tmp : "/tmp") / ("korbench_project_bench_" + std::to_string(getpid()));
}

// The world saved once into folder/world.kpx.
fs::path MakeWorld() {
  static const bench_studio::Studio studio;
  const fs::path folder = Scratch() / "source";
  if (fs::exists(folder / "world.kpx")) return folder / "world.kpx";
  fs::create_directories(folder);
  auto* document = new KcProjectDoc;
  document->SetTitle("World1");
  document->OnNewDocument();
  bench_studio::FillWorld(document, {kScenes, kNodesPerScene, kQueries, kImages, 200, 170}, Scratch());
  CString target = (folder / "world.kpx").c_str();
  document->DoSaveAs("world", target, false);
  delete document;
  return folder / "world.kpx";
}

int64_t FolderBytes(const fs::path& folder) {
  int64_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(folder)) bytes += static_cast<int64_t>(entry.file_size());
  return bytes;
}

void ReportPeak(benchmark::State& state, int64_t bytesPerIteration) {
  state.SetBytesProcessed(bytesPerIteration * state.iterations());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_SaveWorldAs(benchmark::State& state) {
  const fs::path world = MakeWorld();
  auto* document = new KcProjectDoc;
  document->OnOpenDocument(world.c_str());
  int copy = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path target = Scratch() / ("save" + std::to_string(++copy));
    fs::create_directories(target);
    CString path = (target / "world.kpx").c_str();
    state.ResumeTiming();
    if (!document->DoSaveAs("world", path, false)) state.SkipWithError("save as failed");
    state.PauseTiming();
    fs::remove_all(target);
    state.ResumeTiming();
  }
  delete document;
  ReportPeak(state, FolderBytes(world.parent_path()));
}

void BM_OpenWorld(benchmark::State& state) {
  const fs::path world = MakeWorld();
  for (auto _ : state) {
    auto* document = new KcProjectDoc;
    if (!document->OnOpenDocument(world.c_str())) state.SkipWithError("open failed");
    delete document;
  }
  ReportPeak(state, FolderBytes(world.parent_path()));
}

void BM_CopyWorldFiles(benchmark::State& state) {
  const fs::path world = MakeWorld();
  int copy = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path target = Scratch() / ("copy" + std::to_string(++copy));
    state.ResumeTiming();
    fs::copy(world.parent_path(), target);
    state.PauseTiming();
    fs::remove_all(target);
    state.ResumeTiming();
  }
  ReportPeak(state, FolderBytes(world.parent_path()));
}

// Saves a copy of the world with one changed scene, or with every
// component changed.
void SaveChanged(benchmark::State& state, bool every) {
  const fs::path world = MakeWorld();
  const fs::path folder = Scratch() / (every ? "every" : "one");
  fs::remove_all(folder);
  fs::copy(world.parent_path(), folder);
  auto* document = new KcProjectDoc;
  document->OnOpenDocument((folder / "world.kpx").c_str());
  for (auto _ : state) {
    state.PauseTiming();
    if (every) {
      for (POSITION position = document->GetComponentDocs().GetHeadPosition(); position != nullptr;)
        document->GetComponentDocs().GetNext(position)->SetModifiedFlag(TRUE);
    } else {
      document->GetDrawings().GetHead()->GetComponentDoc()->SetModifiedFlag(TRUE);
    }
    state.ResumeTiming();
    if (!document->SaveAllFiles(false)) state.SkipWithError("save failed");
  }
  delete document;
  ReportPeak(state, every ? FolderBytes(folder) : 0);
  fs::remove_all(folder);
}

void BM_SaveOneChangedScene(benchmark::State& state) { SaveChanged(state, false); }
void BM_SaveEveryComponent(benchmark::State& state) { SaveChanged(state, true); }

BENCHMARK(BM_SaveWorldAs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyWorldFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOneChangedScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEveryComponent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
