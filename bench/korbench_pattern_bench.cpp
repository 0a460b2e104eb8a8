// The matrix pattern over the sample database's 10,000 orders (query
// "SELECT OrderId FROM Orders"), run as kvscene render runs it (the studio
// started and the connection opened each time) to the first complete
// picture, beside the same run of a matrix locator graph made by hand with
// a plain 1 by 1 box as each row's item (the locator's own layout of plain
// boxes). Aim: at most 1.5x.
// The sample database is made by korworld beside the benchmark.
#include <string>

#include <benchmark/benchmark.h>

#include "bench/studio_sample.h"
#include "client/korbench/graphwizard/matrix_pattern.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/graphs/locator_graph_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/scene/scene_render.h"
#include "gpk/axes/locator_factory.h"

namespace {

struct Fixture {
  // RenderScene makes the studio's application object of each run.
  Fixture() : sample("korbench_pattern_bench"), folder(sample.Folder()) {
    auto* query = new KcQuery("Ids");
    query->SetConnectionName("Demo");
    query->SetSql("SELECT OrderId FROM Orders");
    query->SetSqlMode(true);
    query->GetDiagram()->SetValid(false);
    document.AddQuery(query);
    query->Release();
  }

  KcQueryLinkNode* Link() {
    auto* link = new KcQueryLinkNode;
    link->SetDocument(&document);
    link->SetQueryByName("Ids");
    return link;
  }
  // A new scene of the document holding the node (taken over).
  KcDrawing* Scene(KcDrawingNode* node, const char* name) {
    if (node == nullptr) return nullptr;
    auto* scene = new KcDrawing;
    scene->SetName(name);
    document.AddDrawing(scene);
    auto* level = new KcDrawingLevel(scene);
    scene->AppendLevel(level, false);
    level->Release();
    level->AddNode(node);
    node->Release();
    return scene;
  }
  // The factory's matrix with its defaults.
  KcDrawing* PatternScene() {
    KcQueryLinkNode* link = Link();
    KcDrawingNode* graph = factory.BuildFromWizard(&document, link, nullptr);
    link->Release();
    return Scene(graph, "Pattern");
  }
  // The same layout by hand: the matrix locator's graph, as wide and
  // placed as the pattern's, with a plain box per row.
  KcDrawing* PlainScene() {
    auto* graph = new KcLocatorGraphNode;
    graph->SetName("Plain");
    auto* locatorFactory = new KcBuiltInDLFactory(MATRIX_LOCATOR);
    auto* locator = new KcLocatorNode(locatorFactory);
    locatorFactory->Release();
    graph->SetLocator(locator);
    locator->Release();
    graph->SetWidth(KcDimension(4.375));
    graph->SetLocation(KcDimension(-2.1875), KcDimension(0.0));
    SetLocatorNumbers(graph->GetLocatorNode(), {{1, 1.0}, {2, 1.0}, {3, 1.0}, {4, 0.125}, {5, 0.125}});
    KcQueryLinkNode* link = Link();
    auto* dataSet = new KcDataSetNode(0, link);
    link->Release();
    KcDrawing* items = dataSet->GetTemplate();
    if (items->GetLevelCount() == 0) {
      auto* first = new KcDrawingLevel(items);
      items->AppendLevel(first, false);
      first->Release();
    }
    graph->AddDataSet(dataSet, nullptr);
    auto* box = new KcRectangleNode;
    box->SetLocation(KcDimension(0.0), KcDimension(0.0));
    box->SetWidth(KcDimension(1.0));
    box->SetHeight(KcDimension(1.0));
    items->GetLevelAt(0)->AddNode(box);
    box->Release();
    dataSet->Release();
    return Scene(graph, "PlainScene");
  }
  void Drop(KcDrawing* scene) {
    if (scene == nullptr) return;
    document.RemoveDrawing(scene);
    scene->Release();
  }

  korvane::bench::StudioSample sample;
  std::string folder;
  KcProjectDoc document;
  KcMatrixPatternFactory factory;
};

Fixture& TheFixture() {
  static Fixture* fixture = new Fixture;
  return *fixture;
}

void Paint(benchmark::State& state, bool pattern) {
  Fixture& fixture = TheFixture();
  KcDrawing* scene = pattern ? fixture.PatternScene() : fixture.PlainScene();
  if (scene == nullptr) {
    state.SkipWithError("nothing built");
    return;
  }
  const RenderOptions options = korvane::bench::PictureOptions(800, 600, -2.5, -8.0, 2.5, 0.5);
  korvane::bench::PaintTimed(state, fixture.document, scene, options,
                             fixture.folder + (pattern ? "/pattern.png" : "/plain.png"));
  fixture.Drop(scene);
}

void BM_PlainMatrixPaint(benchmark::State& state) { Paint(state, false); }
void BM_MatrixPatternPaint(benchmark::State& state) { Paint(state, true); }
BENCHMARK(BM_PlainMatrixPaint)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MatrixPatternPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
