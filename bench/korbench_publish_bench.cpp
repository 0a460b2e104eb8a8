// Compiling and publishing a world of 200 scenes of 250 rectangles, 20
// queries and 20 images of about 1 MiB as a two-tier world file, beside a
// baseline in the same run: writing the same parts' bytes into one file, a
// write per part. Each reports bytes per second and the rise of the
// process's peak resident size over its size before the loop (the peak is
// reset first through /proc/self/clear_refs), and the world file's size.
//
// Figures (release preset, 8 cores shared with other builds, load 15-19;
// perf counts no instructions here, so they come from callgrind with
// --toggle-collect=KcProjectDoc::CompileAndPublish*, per iteration):
//   before                   484 M (the compile 346 M); CPU 162-233 ms
//                            beside the baseline's 12.3-12.7 ms (13-18x)
//   + case compare of an ASCII start, the property walk's early end
//                            455 M
//   + the early end's top-level look for the object's name, one-node
//     blocks for the visitors' node stack
//                            418 M
//   + a scene info's token copied once
//                            414 M (-14.5 %; the compile 277 M, -20 %)
//   later, before the cuts below   413 M (the compile 276 M, publishing
//                            108 M, the world's release 29 M)
//   + the drawing visitor's stacks as arrays, one walk for a scene's event
//     methods, a level's names and entries in arrays
//                            349 M
//   + archive writes of a few bytes straight into the buffer, the object's
//     name looked for among the top-level descriptions by a plain compare
//                            294 M
//   + images written into the world file from their pictures, uncopied
//                            273 M (-34 %; the compile 193 M, publishing 51 M)
//   CPU in one session, old and new in turn at load 28-32 (8 cores shared):
//   225, 170, 226 ms before; 140, 120, 170 ms after, beside the baseline's
//   15.5-19.1 ms; wall time at that load swung 0.4-1.6 s and says nothing.
//   At load 14-16, two rounds: after 126 / 123 ms wall (113 / 111 ms CPU)
//   beside the baseline's 56.9 / 49.8 ms wall in the same runs (2.2x,
//   2.5x); before 161 / 161 ms wall (140 / 146 ms CPU).
//   later, before the cuts below   259.5 M (the compile 179.1 M,
//                            publishing 51.1 M, the world's release 29.2 M)
//   + statements in pooled slots, one object factory per glyph type
//                            207.5 M
//   + object names kept by the nodes, a level's list in blocks sized to it
//                            183.8 M
//   + scene directory look-ups without a token per entry
//                            181.2 M
//   + a level's composite name looked for among the nodes whose names
//     could begin as the composite word does
//                            178.5 M (-31.2 %; the compile 114.1 M, the
//                            release 13.8 M, publishing 50.5 M)
//   CPU, old and new (at 181.2 M) in turn, six rounds at load 24-33 (a
//   test run beside): medians 134.6 ms before, 101.7 ms after; the
//   baseline's 80.8 ms wall / 17.5 ms CPU at that load (wall swung
//   123-449 ms and says nothing).
//   Old and new (at 178.5 M) in turn, eleven rounds at load 4-14: wall
//   medians 116.9 ms before, 101.6 ms after (CPU 106.4 / 92.5 ms) beside
//   the baseline's 43.7 ms wall (16.2 ms CPU): 2.7x before, 2.3x after;
//   the five rounds at load 4-6 alone: 105.1 / 99.1 ms beside 38.0 ms
//   (2.8x, 2.6x).
//   Those runs were loaded, which slowed the baseline more than the
//   publish: on a quiet machine the 178.5 M binary gave 99-111 ms beside
//   25.7-30.7 ms (3.5-3.9x).
//   + archive writes inline into the buffer (the fixed widths, a text's
//     prefix and bytes)
//                            168.7 M
//   + a composite's ids in one array, not a heap string each
//                            149.3 M
//   + a scene's libraries listed once by its resource, not walked again
//                            147.2 M
//   + a level whose children share one axis entry compiled from its own
//     list, uncopied
//                            141.2 M
//   + a one-entry axis map's entries found by a cursor along its nodes,
//     without the table sorted by node
//                            128.7 M (-27.9 %; the compile 81.3 M,
//                            publishing 38.9 M, the release 8.4 M)
//   + the object's name looked for among the top-level descriptions by
//     length first, its own loop beside the dotted names' walk
//                            124.5 M (that look 10.3 M -> 6.4 M)
//   Old (178.5 M, the lead's binary) and new in turn, wall medians of the
//   five rounds at load 1.5-2.0: 101.5 ms before, 76.3 ms after (73.7-104.0;
//   CPU 98.3 / 71.0 ms) beside the baseline's 26.9 ms over those ten runs
//   (24.5-33.5): 3.8x before, 2.8x after; new over its own run's baseline
//   2.6-3.9x, median 3.0x. At 141.2 M, five rounds at load 1.8-2.1: 74.5 ms
//   beside 26.7 ms (2.8x; CPU 69.7 ms): the last cut's 12.5 M instructions
//   did not show in wall or CPU. Four more rounds at load up to 9: 78-94 ms
//   after, 99-124 ms before.
//   later, before the cuts below   124.5 M (the compile 77.3 M, publishing
//                            38.8 M, the world's release 8.4 M)
//   + a short text written with one fits-in-buffer check and its bytes by
//     overlapping loads and stores, a record's version word inline
//                            115.5 M
//   + a statement list's nodes given back at once, a scene's bytes written
//     into the world file from the memory its archive made them in
//                            111.3 M
//   + statement slots taken and given back on a path that saves no
//     registers, an empty slot list stocked with a run of 32
//                            106.6 M
//   + an object factory's reference in one write, a publishable name
//     checked in one pass
//                            104.9 M (-15.7 %; the compile 73.8 M,
//                            publishing 25.5 M, the release 5.6 M)
//   Old (124.5 M) and new (104.9 M) in turn, pinned to one core, five
//   rounds at load 7.6-11.9 (test runs beside): wall medians 111 ms before,
//   104 ms after (CPU 97.4 / 88.8 ms) beside the baseline's 63.1 ms wall
//   over those ten runs (49.8-76.5; 17.0-19.8 ms CPU): at that load the
//   baseline's wall swells more than the publish's and the ratio says
//   little; five more rounds at load 9-12 gave medians of 105 / 106 ms
//   (80.6-109 / 89.1-115): no difference shows through such a load. An
//   earlier five rounds at load 7-12 of old and new at 111.3 M:
//   100 / 89.3 ms beside 33.7 ms (3.0x, 2.7x). Peak rise 12.5-12.6 MB in
//   every run of both (0.56x the world file).
// Aim: at most 3x the baseline: held by the medians at a quiet load (2.8x),
// but with no margin run by run (earlier quiet runs of the old code gave
// 3.2-4.4x, 125-154 ms beside 35-39 ms). Peak rise 17.1 MB beside the 22.3 MB
// world file (0.77x, aim 2.5x): held; in one loaded session 28.7 MB before
// and 22.6 MB after (1.0x); at 128.7 M, 12.6 MB (0.56x).
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/studio_world.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_profile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kScenes = 200;
constexpr int kNodesPerScene = 250;
constexpr int kQueries = 20;
constexpr int kImages = 20;
constexpr int kImageSide = 592;  // 592 x 592 x 3 bytes: about 1 MiB

fs::path Scratch() {
  const char* tmp = std::getenv("TMP");
  return fs::path(tmp != nullptr ? tmp : "/tmp") / ("korbench_publish_bench_" + std::to_string(getpid()));
}

// The world, made once for the run.
KcProjectDoc* World() {
  static const bench_studio::Studio studio;
  static KcProjectDoc* document = nullptr;
  if (document != nullptr) return document;
  fs::create_directories(Scratch());
  document = new KcProjectDoc;
  document->SetTitle("Big");
  document->OnNewDocument();
  bench_studio::FillWorld(document, {kScenes, kNodesPerScene, kQueries, kImages, kImageSide, kImageSide}, Scratch());
  return document;
}

KcPublishProfile Profile(KcProjectDoc* document, const fs::path& target, bool threeTier) {
  KcPublishProfile profile;
  profile.name = KcPublishProfile::GetDefaultProfileName();
  profile.SetOutputPath(target.c_str());
  document->PreparePublishProfile(&profile);
  profile.threeTier = threeTier;
  profile.uploadToServer = false;
  profile.createPages = false;
  profile.testAction = 0;
  profile.serverURL = threeTier ? CString((target.parent_path().string() + "/").c_str()) : CString();
  return profile;
}

// The resident and peak resident sizes now, in bytes (VmRSS, VmHWM).
int64_t StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size())) * 1024;
  return 0;
}

// The peak resident size starts again from the present size.
void ResetPeak() {
  const int file = ::open("/proc/self/clear_refs", O_WRONLY);
  if (file < 0) return;
  if (::write(file, "5", 1) != 1) {}
  ::close(file);
}

void Report(benchmark::State& state, int64_t worldBytes, int64_t baseRss) {
  state.SetBytesProcessed(worldBytes * state.iterations());
  state.counters["world_MB"] = static_cast<double>(worldBytes) / (1024.0 * 1024.0);
  state.counters["peak_rise_MB"] = static_cast<double>(StatusBytes("VmHWM:") - baseRss) / (1024.0 * 1024.0);
}

void BM_CompileAndPublishTwoTier(benchmark::State& state) {
  KcProjectDoc* document = World();
  const fs::path folder = Scratch() / "two";
  fs::create_directories(folder);
  const fs::path target = folder / "Big.kor";
  KcPublishProfile profile = Profile(document, target, false);
  ResetPeak();
  const int64_t base = StatusBytes("VmRSS:");
  for (auto _ : state)
    if (!document->CompileAndPublish(&profile)) state.SkipWithError("publishing failed");
  const int64_t bytes = fs::exists(target) ? static_cast<int64_t>(fs::file_size(target)) : 0;
  Report(state, bytes, base);
}

// The parts of the same world, as a three-tier publish writes them apart.
std::vector<std::string> Parts() {
  static std::vector<std::string> parts;
  if (!parts.empty()) return parts;
  KcProjectDoc* document = World();
  const fs::path folder = Scratch() / "three";
  fs::create_directories(folder);
  KcPublishProfile profile = Profile(document, folder / "Big.kor", true);
  document->CompileAndPublish(&profile);
  for (const auto& entry : fs::directory_iterator(folder / "Big")) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".xml") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    parts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::ifstream globals(folder / "Big.kor", std::ios::binary);
  parts.emplace_back(std::istreambuf_iterator<char>(globals), std::istreambuf_iterator<char>());
  return parts;
}

void BM_WritePartsIntoOneFile(benchmark::State& state) {
  const std::vector<std::string> parts = Parts();
  const fs::path target = Scratch() / "baseline.bin";
  int64_t bytes = 0;
  for (const std::string& part : parts) bytes += static_cast<int64_t>(part.size());
  ResetPeak();
  const int64_t base = StatusBytes("VmRSS:");
  for (auto _ : state) {
    const int file = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (const std::string& part : parts)
      if (::write(file, part.data(), part.size()) != static_cast<ssize_t>(part.size()))
        state.SkipWithError("write failed");
    ::close(file);
  }
  Report(state, bytes, base);
}

BENCHMARK(BM_WritePartsIntoOneFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileAndPublishTwoTier)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(Scratch(), ignored);
  return 0;
}
