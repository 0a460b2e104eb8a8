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
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_image.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/module.h"
#include "platform/user/modal_responder.h"

namespace {

namespace fs = std::filesystem;

// These four sizes shape the shared source world, so changing one shifts the figures of all five
// benchmarks, the plain file copy included.
constexpr int kScenes = 50;
constexpr int kNodesPerScene = 200;
constexpr int kQueries = 20;
constexpr int kImages = 20;

// The studio's texts, and every box answered by its default.
class Studio : public korvane::ModalResponder {
 public:
  // Members are built in declaration order, so the library is loaded before this object becomes
  // the responder. A failed load leaves the resource handle as it was.
  Studio() : m_library(LoadLibraryA("korbenchres.dll")), m_scope(*this) {
    if (m_library != nullptr) AfxSetResourceHandle(m_library);
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDOK; }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
    return korvane::DialogAnswer{};
  }

 private:
  HINSTANCE m_library;
  korvane::ScopedModalResponder m_scope;
};

// The process id keeps parallel runs apart. Within one process the path stays the same, which is
// how MakeWorld finds the world it saved earlier.
fs::path Scratch() {
  const char* tmp = std::getenv("TMP");
  return fs::path(tmp != nullptr ? tmp : "/tmp") / ("korbench_project_bench_" + std::to_string(getpid()));
}

// A 24-bit BMP of 200 x 170 pixels (about 100 KB) of varying colours.
void WriteBitmap(const fs::path& path, int seed) {
  const int width = 200;
  const int height = 170;
  // A BMP row must fill a multiple of four bytes. 200 x 3 = 600 already does, so no padding is
  // written; a width of 201 (603 bytes) would need it.
  const int row = width * 3;
  const uint32_t pixels = static_cast<uint32_t>(row * height);
  std::vector<unsigned char> bytes(54 + pixels);
  // Stores the low byte first, as BMP fields require, whatever the host's byte order: the file
  // size 102,054 (0x18EA6) becomes A6 8E 01 00.
  auto put32 = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, static_cast<uint32_t>(bytes.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  // Planes and bits per pixel are 16-bit fields; setting their low bytes is enough because the
  // vector starts zeroed. The compression field stays 0 too, meaning uncompressed.
  bytes[26] = 1;
  bytes[28] = 24;
  put32(34, pixels);
  // The seed shifts the pattern, so the images differ. With seed 1, byte 0 is 13 and byte 512 is
  // (3584 + 13) ^ 1 = 3596, stored as 12.
  for (uint32_t i = 0; i < pixels; ++i) bytes[54 + i] = static_cast<unsigned char>((i * 7 + static_cast<uint32_t>(seed) * 13) ^ (i >> 9));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The world saved once into folder/world.kpx.
fs::path MakeWorld() {
  // Lives from the first call until exit. The benchmarks call MakeWorld before touching a
  // document, so the responder is in place by then.
  static const Studio studio;
  const fs::path folder = Scratch() / "source";
  // The benchmark library may enter a function several times while it settles the iteration count;
  // later calls return here at once.
  if (fs::exists(folder / "world.kpx")) return folder / "world.kpx";
  fs::create_directories(folder);
  auto* document = new KcProjectDoc;
  korvane::bench::MakeRectangleWorld(document, kScenes, kNodesPerScene);
  auto* connection = new KcDbConnInfoODBC;
  connection->SetName("Conn1");
  connection->SetDSN("Sales");
  document->AddConnInfo(connection);
  for (int index = 1; index <= kQueries; ++index) {
    auto* query = new KcQuery(document->MakeUniqueQueryName(CString()));
    query->SetConnectionName("Conn1");
    query->SetSql("SELECT id, name, amount FROM sales WHERE region = 'north' ORDER BY amount DESC");
    document->AddQuery(query);
    KcComponentDoc* doc = document->CreateComponentDoc();
    doc->SetQuery(query);
    doc->Release();
    query->Release();
  }
  for (int index = 1; index <= kImages; ++index) {
    // The bitmaps lie beside the source folder, not in it, so neither FolderBytes nor the file
    // copy counts them.
    const fs::path bitmap = Scratch() / ("image" + std::to_string(index) + ".bmp");
    WriteBitmap(bitmap, index);
    auto* picture = new KcPicture;
    picture->CreateFromFile(bitmap.c_str());
    auto* image = new KcStockImage(CString(("Image" + std::to_string(index)).c_str()), picture);
    picture->Release();
    document->AddStockData(image);
    image->Release();
  }
  CString target = (folder / "world.kpx").c_str();
  document->DoSaveAs("world", target, false);
  delete document;
  return folder / "world.kpx";
}

// Sums the direct entries only, which is right as long as the project keeps its files in one flat
// folder.
int64_t FolderBytes(const fs::path& folder) {
  int64_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(folder)) bytes += static_cast<int64_t>(entry.file_size());
  return bytes;
}

// Call this after the timing loop, when state.iterations() holds the full count. Linux gives
// ru_maxrss in kilobytes, hence the division by 1024.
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
    // Building and deleting the document are timed as well, not the reading alone.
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
    // Without a recursive option only the files directly in the folder are copied. An existing
    // file in the target would make this throw, hence the new name for each iteration.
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
  // Files left here would make the copy below throw. Working on a copy keeps these saves out of
  // the shared source world.
  fs::remove_all(folder);
  fs::copy(world.parent_path(), folder);
  auto* document = new KcProjectDoc;
  document->OnOpenDocument((folder / "world.kpx").c_str());
  for (auto _ : state) {
    state.PauseTiming();
    // The flags are set again before each save, outside the timing. They alone separate the two
    // cases, since both make the same SaveAllFiles call.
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
  // With one changed scene the folder's size would overstate what was written, so 0 is passed and
  // that benchmark has no useful byte rate.
  ReportPeak(state, every ? FolderBytes(folder) : 0);
  fs::remove_all(folder);
}

void BM_SaveOneChangedScene(benchmark::State& state) { SaveChanged(state, false); }
void BM_SaveEveryComponent(benchmark::State& state) { SaveChanged(state, true); }

// The benchmarks run in this order in one process, and the peak size never falls, so a later
// figure includes the peaks before it. Run one alone with --benchmark_filter to leave the others
// out.
BENCHMARK(BM_SaveWorldAs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyWorldFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOneChangedScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEveryComponent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
