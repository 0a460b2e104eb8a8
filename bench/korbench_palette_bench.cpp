// The palette pages' profile record: a Custom page of 200 groups of 50
// rectangles saved to the studio profile and loaded back (the record
// written, stored as the page's binary value, read and parsed), beside the
// same node list written to memory and read back through an archive.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "client/korbench/factories/palette_record.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shapes/geometric_nodes.h"
#include "platform/afx/archive.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/win_app.h"

namespace {

// An application whose profile lives in a settings folder of the run's own.
class BenchApp : public CWinApp {
 public:
  BenchApp() : CWinApp("KorvanePaletteBench"), m_home("/tmp/korbench_palette_bench_" + std::to_string(getpid())) {
    setenv("KORVANE_HOME", m_home.c_str(), 1);
    SetRegistryKey("KorvaneBench");
  }
  ~BenchApp() override { std::filesystem::remove_all(m_home); }

 private:
  std::string m_home;
};

BenchApp g_app;

// 200 groups of 50 rectangles.
void MakeGroups(KcDrawingNodeDLP& nodes) {
  for (int group = 0; group < 200; ++group) {
    auto* composite = new KcCompositeNode;
    for (int i = 0; i < 50; ++i) {
      KcRectangleNode* box = KcRectangleNodeFactory::CreateRectangleNode(nullptr, i, group, 1, 1, 0xC0C0C0);
      composite->AddChild(box);
      box->Release();
    }
    nodes.AddTail(composite);
    composite->Release();
  }
}

void BM_PaletteProfileRoundTrip(benchmark::State& state) {
  KcDrawingNodeDLP nodes;
  MakeGroups(nodes);
  for (auto _ : state) {
    StorePaletteValue("Custom", WritePaletteRecord(nodes));
    std::vector<BYTE> bytes;
    LoadPaletteValue("Custom", bytes);
    KcDrawingNodeDLP read;
    benchmark::DoNotOptimize(ReadPaletteRecord(bytes.data(), bytes.size(), read));
  }
}
BENCHMARK(BM_PaletteProfileRoundTrip)->Unit(benchmark::kMillisecond);

// Baseline: the node list through an archive in memory and back.
void BM_NodeListArchiveBaseline(benchmark::State& state) {
  KcDrawingNodeDLP nodes;
  MakeGroups(nodes);
  for (auto _ : state) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      nodes.Serialize(ar);
    }
    file.SeekToBegin();
    KcDrawingNodeDLP read;
    CArchive ar(&file, CArchive::load);
    read.Serialize(ar);
    benchmark::DoNotOptimize(read.GetCount());
  }
}
BENCHMARK(BM_NodeListArchiveBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
