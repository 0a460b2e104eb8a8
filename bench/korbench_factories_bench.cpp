// The palette factories and the named attributes, each case beside a
// baseline in the same run:
// - writing and reading an attribute list of 1,000 attributes (texts,
//   numbers, flags, sets), beside copying its bytes through an archive;
// - a column chart of six value columns built 1,000 times by its factory
//   (graph, axes, data set, bars, value labels, legend, every formula
//   parsed), beside cloning the built tree 1,000 times.
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/studio_texts.h"
#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/diagram/named_attributes.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"

namespace {

// Built during static initialisation, so it exists before BENCHMARK_MAIN runs a case.
const StudioTexts g_texts;

// Serialises the list into a growing memory file and returns a copy of exactly the bytes written.
// The list is taken by non-const reference because Serialize is the same call for storing and
// loading.
std::vector<BYTE> AttributeBytes(KcAttributeDLP& list) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  list.Serialize(ar);
  // Close flushes what the archive still buffers; a length read before it could miss the tail of
  // the list.
  ar.Close();
  const auto length = static_cast<size_t>(file.GetLength());
  // Detach hands the buffer to the caller, so the length is read first and the buffer is freed by
  // hand once the vector has its copy.
  BYTE* data = file.Detach();
  std::vector<BYTE> bytes(data, data + length);
  free(data);
  return bytes;
}

void FillAttributes(KcAttributeDLP& list) {
  for (int i = 0; i < 1000; ++i) {
    CString name;
    name.Format("attribute%d", i);
    // Types rotate by index: 0 is a text, 1 the number 0.25, 2 the flag true, 5 the flag false.
    // That gives 334 texts, 333 numbers and 333 flags.
    switch (i % 3) {
      case 0: list.SetString(name, "\"some text value\""); break;
      case 1: list.SetNumber(name, i * 0.25); break;
      default: list.SetBoolean(name, i % 2 == 0); break;
    }
  }
}

void BM_AttributeListWriteAndRead(benchmark::State& state) {
  KcAttributeDLP list;
  FillAttributes(list);
  for (auto _ : state) {
    std::vector<BYTE> bytes = AttributeBytes(list);
    KcAttributeDLP read;
    // The file reads straight from the vector's memory without owning it, so bytes has to be
    // declared before file and ar and outlive both.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read.Serialize(ar);
    benchmark::DoNotOptimize(read.GetCount());
    // Emptying the list that was read is part of the measured time, as is writing the bytes anew
    // in each iteration.
    read.DeleteAll();
  }
  list.DeleteAll();
}
BENCHMARK(BM_AttributeListWriteAndRead)->Unit(benchmark::kMicrosecond);

void BM_AttributeListBytesCopied(benchmark::State& state) {
  KcAttributeDLP list;
  FillAttributes(list);
  std::vector<BYTE> bytes = AttributeBytes(list);
  list.DeleteAll();
  // Sized once before the loop, so the baseline does not time this allocation. The growth of the
  // storing file is timed, as it is in the list case.
  std::vector<BYTE> copy(bytes.size());
  for (auto _ : state) {
    CMemFile out;
    CArchive store(&out, CArchive::store);
    store.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    store.Close();
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive load(&in, CArchive::load);
    benchmark::DoNotOptimize(load.Read(copy.data(), static_cast<UINT>(copy.size())));
  }
}
BENCHMARK(BM_AttributeListBytesCopied)->Unit(benchmark::kMicrosecond);

// A world with a query of six value columns and a category.
class ChartWorld {
 public:
  ChartWorld() {
    auto* query = new KcQuery("Sales");
    query->SetConnectionName("Demo");
    query->SetSql("SELECT region, q1, q2, q3, q4, q5, q6 FROM sales");
    query->SetSqlMode(true);
    query->GetDiagram()->SetValid(false);
    document.AddQuery(query);
    query->Release();
    link = new KcQueryLinkNode;
    link->SetDocument(&document);
    link->SetQueryByName("Sales");
    // BuildFromWizard is not handed this list, so the columns chosen here can reach it only
    // through the factory, which is therefore a member that outlives the constructor.
    KcGrWizOptionDLP options;
    factory.CreateOptions(&options);
    auto* columns = options.Find<KcColumnChartOption1>();
    for (const char* column : {"q1", "q2", "q3", "q4", "q5", "q6"}) columns->m_valueColumns.AddTail(new CString(column));
    options.Find<KcColumnChartOption2>()->m_categoryColumn = "region";
  }
  // The destructor body runs before the members are destroyed, so the link is released while its
  // document still exists.
  ~ChartWorld() { link->Release(); }

  KcProjectDoc document;
  KcQueryLinkNode* link;
  KcColumnChartFactory factory;
};

void BM_ColumnChartBuilt(benchmark::State& state) {
  ChartWorld world;
  for (auto _ : state) {
    // One iteration is 1,000 charts, so a printed 5 ms means 5 microseconds per chart, the release
    // of the tree included.
    for (int i = 0; i < 1000; ++i) {
      KcDrawingNode* root = world.factory.BuildFromWizard(&world.document, world.link, nullptr);
      benchmark::DoNotOptimize(root);
      root->Release();
    }
  }
}
BENCHMARK(BM_ColumnChartBuilt)->Unit(benchmark::kMillisecond);

void BM_ColumnChartCloned(benchmark::State& state) {
  ChartWorld world;
  // The source tree is built once outside the loop; only cloning and releasing the copies is
  // timed.
  KcDrawingNode* built = world.factory.BuildFromWizard(&world.document, world.link, nullptr);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      KcDrawingNode* copy = built->Clone();
      benchmark::DoNotOptimize(copy);
      copy->Release();
    }
  }
  built->Release();
}
BENCHMARK(BM_ColumnChartCloned)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
