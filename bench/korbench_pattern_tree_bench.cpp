// The organisation tree of the graph wizard over 2,000 rows of korworld's
// sample (Id = OrderId, its parent Id / 2), run as the studio's run-time
// view runs a scene: the scene compiled, its rows fetched through the
// studio's data-request manager over ODBC, placed by the organisation
// locator on a headless window canvas and painted once complete
// (RenderScene, as kvscene render does). Beside it, in the same run, the
// same locator graph over the same rows whose item is one plain box: the
// organisation-tree layout of as many plain boxes. Both include the
// studio's start and the connection; the ratio is what the kind's item
// (its two link points, the shadowed box) costs over a plain one.
//
// The sample is made once in the temporary folder by korworld; the
// environment points ODBC at it before anything starts.
#include <string>

#include <benchmark/benchmark.h>

#include "bench/studio_sample.h"
#include "bench/studio_texts.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/factories/shape_palette_factories.h"
#include "client/korbench/graphwizard/org_tree_graph.h"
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
#include "gpk/axes/locator.h"
#include "gpk/axes/locator_factory.h"

namespace {

constexpr int kRows = 2000;

// The sample world's folder, made once; the environment names its ODBC
// configuration and a settings home of the benchmark's own.
const std::string& SampleFolder() {
  static const korvane::bench::StudioSample sample("korbench_pattern_tree_bench");
  return sample.Folder();
}

// A project with the query Tree on Demo and a scene Tree of one level.
struct TreeProject {
  TreeProject() {
    auto* query = new KcQuery("Tree");
    query->SetConnectionName("Demo");
    CString sql;
    sql.Format("SELECT OrderId AS Id, OrderId / 2 AS Boss FROM Orders WHERE OrderId <= %d", kRows);
    query->SetSql(sql);
    query->SetSqlMode(true);
    query->GetDiagram()->SetValid(false);
    document.AddQuery(query);
    query->Release();
    scene = new KcDrawing;
    scene->SetName("Tree");
    document.AddDrawing(scene);
    level = new KcDrawingLevel(scene);
    scene->AppendLevel(level, false);
    level->Release();
  }
  ~TreeProject() {
    document.RemoveDrawing(scene);
    scene->Release();
  }
  KcQueryLinkNode* Link() {
    auto* link = new KcQueryLinkNode;
    link->SetDocument(&document);
    link->SetQueryByName("Tree");
    return link;
  }

  KcProjectDoc document;
  KcDrawing* scene;
  KcDrawingLevel* level;
};

// The wizard's organisation tree over Boss and Id.
KcDrawingNode* KindGraph(TreeProject& project) {
  static KcOrgTreeFactory factory;
  KcGrWizOptionDLP options;
  factory.CreateOptions(&options);
  auto* tree = options.Find<KcOrgTreeOption1>();
  tree->m_parentField = "Boss";
  tree->m_childField = "Id";
  tree->m_addLabels = false;
  KcQueryLinkNode* link = project.Link();
  KcDrawingNode* graph = factory.BuildFromWizard(&project.document, link, project.level);
  link->Release();
  return graph;
}

// The organisation locator graph over the same columns whose item is one
// plain 1 by 0.6 box.
KcDrawingNode* PlainGraph(TreeProject& project) {
  auto* graph = new KcLocatorGraphNode;
  graph->SetName("Plain");
  auto* factory = new KcBuiltInDLFactory(ORG_LOCATOR);
  auto* locator = new KcLocatorNode(factory);
  factory->Release();
  graph->SetLocator(locator);
  locator->Release();
  graph->GetLocatorNode()->SetTextProperty(1, "Boss");
  graph->GetLocatorNode()->SetTextProperty(2, "Id");
  graph->GetLocatorNode()->SetNumberProperty(5, 0.75);
  KcQueryLinkNode* link = project.Link();
  auto* dataSet = new KcDataSetNode(0, link);
  link->Release();
  graph->AddDataSet(dataSet, nullptr);
  // The palette's white rectangle, as the kind's box is made, without its
  // shadow and link points.
  KcRectangleNode* box =
      KcRectangleNodeFactory::CreateRectangleNode(GetDrawingModel()->FindGraphicFactory(6), 0, 0, 1.0, 0.6, 0xFFFFFF);
  if (box != nullptr) {
    dataSet->GetTemplate()->GetLevelAt(0)->AddNode(box);
    box->Release();
  }
  dataSet->Release();
  return graph;
}

// A fresh project each run: the connection joins the project once.
void RenderTree(benchmark::State& state, KcDrawingNode* (*make)(TreeProject&)) {
  static const StudioTexts texts;
  if (SampleFolder().empty()) {
    state.SkipWithError("korworld cannot make the sample");
    return;
  }
  // The view's top-left corner is the picture's (the canvas keeps its
  // scale): the tree hangs from the graph's location at the origin, its
  // root centred at the top of the plot area.
  RenderOptions options = korvane::bench::PictureOptions(1000, 800, -5.2, -8, 5.2, 0.5);
  options.connections.emplace_back("Demo", "KorvaneDemo");
  const std::string png = SampleFolder() + "/tree.png";
  for (auto _ : state) {
    state.PauseTiming();
    auto* project = new TreeProject;
    KcDrawingNode* graph = make(*project);
    const bool added = graph != nullptr && project->level->AddNode(graph);
    if (graph != nullptr) graph->Release();
    state.ResumeTiming();
    if (!added || !RenderScene(project->document, project->scene, options, png))
      state.SkipWithError("the scene was not shown");
    state.PauseTiming();
    delete project;
    state.ResumeTiming();
  }
  state.counters["rows"] = kRows;
}

void BM_OrganisationTreeKindToFirstPaint(benchmark::State& state) { RenderTree(state, KindGraph); }
void BM_OrganisationLayoutOfPlainBoxesToFirstPaint(benchmark::State& state) { RenderTree(state, PlainGraph); }

BENCHMARK(BM_OrganisationTreeKindToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OrganisationLayoutOfPlainBoxesToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
