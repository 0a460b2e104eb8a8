// Data-bound scenes, beside a baseline in the same run: the run-mode
// compile of 20 scenes of N data sets (each with a query link to a studio
// query of the project and a template of two rectangles placed by the
// row's columns), N controls bound to a query, 4N straight connectors
// between them and N/5 crosstabs of one row of two cells, N = 50 and 100,
// beside the run-mode compile of 20 scenes of as many plain rectangles
// (three per data set, one per control, one per connector, four per
// crosstab); and the connectors alone (their ends looked up in their level,
// which is found by a walk over the project's scenes) beside as many
// rectangles.
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/studio_texts.h"
#include "axl/controls/control_factory.h"
#include "axl/stmts/create_method.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/groups/crosstab_nodes.h"
#include "client/korbench/nodes/shapes/connection_point_node.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"

namespace {

const StudioTexts g_texts;

constexpr int kScenes = 20;

KcRectangleNode* NewRectangle(const CString& name) {
  auto* node = new KcRectangleNode;
  node->SetName(name);
  node->SetNumberProperty(2, 0.1);
  node->SetNumberProperty(3, 0.1);
  return node;
}

void Insert(KcDrawingLevel* level, KcDrawingNode* node) {
  level->InsertNode(node, nullptr, level->GetAxisMap().Find(nullptr, nullptr), true);
  node->Release();
}

enum class SceneKind { Plain, Bound, Connectors };

// Four connectors from the named node to the other.
void InsertConnectors(KcDrawingLevel* level, const CString& name, const CString& from, const CString& to) {
  for (const char* suffix : {"a", "b", "c", "d"}) {
    auto* connector = new KcConnectionPointNode(24);
    connector->SetName("Cn" + name + suffix);
    connector->SetFromName(from);
    connector->SetToName(to);
    Insert(level, connector);
  }
}

// A crosstab of one row of two cells.
void InsertCrosstab(KcDrawingLevel* level, const CString& name) {
  auto* crosstab = new KcCrosstabNode;
  crosstab->SetName("X" + name);
  auto* row = new KcCrosstabRowNode;
  row->SetName("R" + name);
  for (const char* cellName : {"C1_", "C2_"}) {
    auto* cell = new KcCrosstabCellNode;
    cell->SetName(cellName + name);
    row->InsertChild(cell, nullptr);
    cell->Release();
  }
  crosstab->InsertChild(row, nullptr);
  row->Release();
  Insert(level, crosstab);
}

// A project of one query and 20 scenes; data-bound, plain or connectors.
class BenchProject {
 public:
  BenchProject(int n, SceneKind kind) {
    auto* query = new KcQuery("Orders");
    query->SetConnectionName("Demo");
    query->SetSql("select OrderId, X, Y, Customer from Orders where OrderId <= 50");
    query->SetSqlMode(true);
    query->GetDiagram()->SetValid(false);
    m_document.AddQuery(query);
    query->Release();
    for (int s = 0; s < kScenes; ++s) {
      CString sceneName;
      sceneName.Format("S%d", s);
      KcDrawing* scene = m_document.CreateDrawing(sceneName);
      m_document.AddDrawing(scene);
      m_scenes.push_back(scene);
      KcDrawingLevel* level = scene->GetLevelAt(0);
      for (int i = 0; i < n; ++i) {
        CString name;
        name.Format("%d", i);
        if (kind == SceneKind::Plain) {
          for (const char* prefix : {"A", "B", "C", "D", "E", "F", "G", "H"}) Insert(level, NewRectangle(prefix + name));
          if (i % 5 == 0)
            for (const char* prefix : {"I", "J", "K", "L"}) Insert(level, NewRectangle(prefix + name));
          continue;
        }
        if (kind == SceneKind::Connectors) {
          Insert(level, NewRectangle("P" + name));
          InsertConnectors(level, name, "P" + name, "P" + name);
          continue;
        }
        auto* data = new KcDataSetNode;
        data->SetName("Data" + name);
        auto* link = new KcQueryLinkNode;
        data->SetDataLink(link);
        link->Release();
        data->SetQueryName("Orders");
        KcDrawingLevel* rows = data->GetTemplate()->GetLevelAt(0);
        Insert(rows, NewRectangle("Box" + name));
        Insert(rows, NewRectangle("Mark" + name));
        Insert(level, data);
        auto* factory = new KcBuiltInCtrlFactory(ComboBoxObj);
        auto* combo = new KcControlNode(factory);
        factory->Release();
        combo->SetName("Combo" + name);
        combo->SetDataLinkQuery("Orders");
        Insert(level, combo);
        InsertConnectors(level, name, "Data" + name, "Combo" + name);
        if (i % 5 == 0) InsertCrosstab(level, name);
      }
    }
  }
  ~BenchProject() {
    for (KcDrawing* scene : m_scenes) {
      m_document.RemoveDrawing(scene);
      scene->Release();
    }
  }
  BenchProject(const BenchProject&) = delete;
  BenchProject& operator=(const BenchProject&) = delete;

  void CompileAll(benchmark::State& state) {
    for (KcDrawing* scene : m_scenes) {
      KcCGMethod* method = scene->Compile(1, nullptr, nullptr);
      if (method == nullptr) {
        state.SkipWithError("a scene did not compile");
        return;
      }
      method->Release();
    }
  }

 private:
  KcProjectDoc m_document;
  std::vector<KcDrawing*> m_scenes;
};

void BM_CompileDataScenes(benchmark::State& state) {
  BenchProject project(static_cast<int>(state.range(0)), SceneKind::Bound);
  for (auto _ : state) project.CompileAll(state);
}

void BM_CompilePlainScenes(benchmark::State& state) {
  BenchProject project(static_cast<int>(state.range(0)), SceneKind::Plain);
  for (auto _ : state) project.CompileAll(state);
}

// One rectangle and four connectors per N: their share of the data scenes.
void BM_CompileConnectorScenes(benchmark::State& state) {
  BenchProject project(static_cast<int>(state.range(0)), SceneKind::Connectors);
  for (auto _ : state) project.CompileAll(state);
}

BENCHMARK(BM_CompileDataScenes)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompilePlainScenes)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileConnectorScenes)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
