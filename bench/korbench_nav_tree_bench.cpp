// The world frame's structure chart over a world of 300 scenes, each with
// two parameters and 20 data sets, every odd scene with a wormhole into the
// next one passing its parameter on:
// - building the chart, opening every item once and laying it out
//   (KcNavTree::Build, OpenEveryItemOnce, Relayout: the items' objects,
//   rows, the organisation layout, UpdateConnections with the parameter
//   links), beside the organisation-tree layout of the same number of plain
//   boxes of the same sizes in the same families, built in the same run;
// - the hover hit test of one mouse move (the item under the point and its
//   row, as the structure view's tool does), beside one point-in-box walk
//   over the same items' boxes.
// The aims: build and layout at most 3x the plain layout; a hover at most
// 2x the walk. BM_NavChartBuildAndLayout / BM_PlainOrgLayout and
// BM_NavHover / BM_HoverWalk are the pairs; each marks its measured region
// for bench/count_instructions.sh (NavChart beside NavChartWalk, NavHover
// beside NavHoverWalk), whose ratios hold on a loaded machine.
//
// Figures (bench preset, 300 scenes, 9,411 items, 8 shared cores at load
// 20-23):
// - before: build and layout 52.0 s CPU beside 151 ms (about 340x); hover
//   500 us beside 20.2 us (25x). At 40 scenes (1,221 items) 934 ms beside
//   2.33 ms (400x), 2,896 M instructions per build.
// - after the record index while building, one layout after opening every
//   item, the kept UI font face, the kept text measures and tree buttons
//   that keep the image they show: build and layout 320-348 ms CPU beside
//   30.6-32.1 ms (10-11x); 837 M instructions beside 57.2 M (14.6x; at 40
//   scenes 112 M beside 7.2 M). Aim 3x not held: what is left is the
//   per-item objects themselves (a composite, title and row texts with their
//   properties and fonts, a button picture drawn out of its image list).
// - after the hover's list of shown boxes (KcNavTree::ItemAt): hover 36.9 us
//   beside 35.6 us (1.04x; at 40 scenes 4.74 / 4.77 us); 192 K instructions
//   beside 196 K (0.98x). Aim 2x held.
// - after case changes of ASCII text in place and one read of the default
//   face per item: at 40 scenes 114 M instructions per build before, 110 M
//   after (-3.3 %); 300 scenes (load 11-13) 313 ms before, 319 ms after
//   beside 27.7 / 27.9 ms (11.3x / 11.4x: within the noise). Aim 3x not held.
// - after one placing context per chart (one display information context,
//   not one per text), fonts' cache names written without the formatter,
//   lines measured once when the breaking measured them whole, rows' glyph
//   tables of a few buckets (they were 2,039, 16 KB each), empty templates
//   answered without a walk, a parent opened once per opening and ASCII
//   index keys lowered in place (load 33-47, the same run): 701 M
//   instructions beside 57.3 M before (12.2x), 557 M beside 57.3 M after
//   (9.7x); at 40 scenes 92.2 M before, 73.3 M after. CPU medians of five
//   runs, two rounds: 377 / 387 ms before, 244 / 287 ms after, beside
//   34-49 ms. Aim 3x not held: the items' objects (composite, body,
//   connection point, title text with its border) and their allocation,
//   the layout-record look-up (path strings), text measuring and the
//   expand buttons' pictures are what remains.
// - after level names kept per position, expand-button images drawn once per
//   image list and shared, the last few realized fonts kept, a layout index
//   that reads only the records a look-up can match (Build reads the
//   scenes' alone), glyph keys upper-cased without a new string, text
//   measures without spacing skipping the extra advances and scene items
//   told without a cast (load 14-17, the same run): 556.5 M instructions
//   beside 57.3 M before (9.7x), 437.7 M beside 57.3 M after (7.6x); at 40
//   scenes 73.3 M before, 57.5 M after. Hover 25.8 K beside 26.2 K
//   instructions (0.99x). Aim 3x not held: the text objects' layout (about
//   a quarter: fonts selected, metrics and lines measured per text), the
//   items' glyphs and their allocation, and the path look-ups remain.
// - the world's wormholes now pass Speed as a lookup (the old fixture set no
//   formula, so no link was made), 150 links at 300 scenes: 433.5 M
//   instructions beside 57.3 M (7.57x) with the old code. After the placing
//   context's kept text layouts (a name laid out once at a size is not
//   measured again: 329 of 10,313 texts measured), glyph look-ups by a name
//   written in the code without a string, named glyphs told graphic
//   objects without a cast, layout-record keys made from the names without
//   the dotted path, ASCII names compared in place, the child button and
//   an item's body, connection point, title and separator kept at hand
//   (load 30-38, the same session): 312.7 M beside 54.2 M (5.77x; the
//   plain layout also gained from the look-ups and the button); at 40
//   scenes 56.9 M beside 7.15 M (7.96x, old fixture and code) to 42.5 M
//   beside 6.76 M (6.29x). CPU medians of five runs (load 8): 138 ms beside
//   31.0 ms before, 114 ms beside 25.5 ms after (both about 4.5x). Hover
//   28.3 K beside 29.4 K instructions (0.96x). Aim 3x not held, and not
//   within reach of this object model: making each item's glyphs and
//   placing them (KcNavItem::CreateItemObj: composite, body,
//   connection point, title text with its border, rows, buttons, the
//   texts' placing included) costs 177 M alone, 3.3x the whole plain
//   layout, before the layout itself (layered placing and connectors, about
//   41 M, the same work as the plain tree's) and the wormholes' and data
//   sets' visits with their layout records (about 71 M, 39 M of it the
//   records). Of the 177 M, placing the texts is 58 M (1.07x the plain
//   layout), making the objects and their glyph tables the rest.
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/instruction_count.h"
#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/groups/wormhole_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/worldtree/nav_chart_listing.h"
#include "client/korbench/worldtree/nav_items.h"
#include "client/korbench/worldtree/nav_tree.h"
#include "gpk/axes/canvas_tree.h"
#include "gpk/axes/org_locator.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_type.h"
#include "gpk/props/variable.h"
#include "platform/user/modal_responder.h"

namespace {

// KORBENCH_NAV_TREE_SCENES sets a smaller world for a quick look.
int SceneCount() {
  const char* scenes = std::getenv("KORBENCH_NAV_TREE_SCENES");
  return scenes != nullptr && std::atoi(scenes) > 0 ? std::atoi(scenes) : 300;
}
constexpr int kDataSetsPerScene = 20;

class Answers : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery&) override { return IDOK; }
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery&) override {
    return korvane::DialogAnswer{};
  }
};

KcGraphicCanvas* MakeCanvas() {
  auto* canvas = new KcGraphicCanvas(nullptr);
  canvas->SetViewWidth(960);
  canvas->SetViewHeight(720);
  const KcWPoint topLeft(0, 720);
  canvas->SetKorscopepoint(&topLeft);
  return canvas;
}

void AddParameter(KcDrawing* scene, const char* name) {
  auto* parameter = new KcVariable(name, false, SFInt);
  scene->AddParameter(parameter);
  parameter->Release();
}

// The wormhole's Region is the lookup of Speed ("=Speed"), as the linking
// tool writes it, so that the chart draws a parameter link from the scene's
// Speed row to the wormhole's Region row.
void PassSpeedAsRegion(KcWormholeNode* wormhole, KcDrawing* destination) {
  KcVariable* region = destination->GetParameter("Region");
  KcProperty* property = region != nullptr ? wormhole->GetSettings()->GetParameterProperty(region) : nullptr;
  if (property == nullptr) return;
  KcFunction* lookup = KcFunctionParser::CreateLookup("Speed", FieldTypeToPropertyType(region->GetDataType()));
  if (lookup != nullptr) property->SetValue(CreatePropertyValueForFunction(lookup));
}

// The studio and the world, made once.
struct World {
  World() : scope(answers), app("korbench_nav_tree_bench") {
    document = new KcProjectDoc;
    document->SetTitle("Bench");
    document->OnNewDocument();
    std::vector<KcDrawing*> scenes;
    for (int s = 0, count = SceneCount(); s < count; ++s) {
      KcDrawing* scene = document->CreateDrawing(("Scene" + std::to_string(s + 1)).c_str());
      AddParameter(scene, "Speed");
      AddParameter(scene, "Region");
      for (int d = 0; d < kDataSetsPerScene; ++d) {
        auto* data = new KcDataSetNode;
        data->SetName(("Data" + std::to_string(d + 1)).c_str());
        scene->GetLevelAt(0)->AddNode(data);
        data->Release();
      }
      scenes.push_back(scene);
    }
    for (KcDrawing* scene : scenes) document->AddDrawing(scene);
    // Odd scenes (1, 3, ...) lead into the next one, passing Speed on as
    // its Region.
    for (size_t s = 0; s + 1 < scenes.size(); s += 2) {
      auto* wormhole = new KcWormholeNode(scenes[s + 1]);
      wormhole->SetName("W");
      scenes[s]->GetLevelAt(0)->AddNode(wormhole);
      PassSpeedAsRegion(wormhole, scenes[s + 1]);
      wormhole->Release();
    }
    for (KcDrawing* scene : scenes) scene->Release();
  }
  ~World() { delete document; }

  Answers answers;
  korvane::ScopedModalResponder scope;
  KcKorbenchApp app;
  KcProjectDoc* document = nullptr;
};

World* g_world = nullptr;

World& TheWorld() {
  if (g_world == nullptr) g_world = new World;
  return *g_world;
}

// The chart, built, opened and laid out.
KcNavTree* BuildChart(KcGraphicCanvas* canvas, KcProjectDoc* document) {
  auto* tree = new KcNavTree(canvas, document);
  tree->Build(document);
  korvane::nav::OpenEveryItemOnce(tree);
  return tree;
}

// A box that draws nothing.
class Box : public KcGraphicObj {
 public:
  Box(KcGraphicCanvas* canvas, const KcWBox& box) : KcGraphicObj(canvas) {
    ChangeWorldBox() = box;
    m_corner = box.center();
  }
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  void PerformDraw(KcDrawContext*) override {}
};

// A plain box of the organisation tree: a rectangle of a given size in
// inches, moved to where the layout puts it.
class PlainItem : public KcCanvasTreeItem {
 public:
  PlainItem(KcCanvasTree* tree, KcGraphicCanvas* canvas, const KcWBox& inches)
      : KcCanvasTreeItem(tree, "box"), m_canvas(canvas), m_inches(inches) {}

  KcGraphicObj* CreateItemObj() override {
    KcGraphicCanvas* canvas = m_canvas;
    KcWPoint corners[2] = {{m_inches.left(), m_inches.bottom()}, {m_inches.right(), m_inches.top()}};
    KcWPoint world[2];
    for (int i = 0; i < 2; ++i) canvas->InchesToWorldPoint(&corners[i], &world[i], false);
    auto* box = new Box(canvas, KcWBox(world[0].x, world[0].y, world[1].x, world[1].y));
    SetItemObj(box);
    return box;
  }
  void MoveItemTo(KcPropertyContext*, double x, double y) override {
    const double dx = x - (m_inches.left() + m_inches.right()) / 2;
    const double dy = y - m_inches.top();
    m_inches = KcWBox(m_inches.left() + dx, m_inches.bottom() + dy, m_inches.right() + dx, m_inches.top() + dy);
    KcGraphicObj* object = GetItemObj();
    if (object == nullptr) return;
    KcGraphicCanvas* canvas = m_canvas;
    const KcWPoint inches(dx, dy);
    const KcWPoint origin(0, 0);
    KcWPoint a;
    KcWPoint b;
    canvas->InchesToWorldPoint(&inches, &a, false);
    canvas->InchesToWorldPoint(&origin, &b, false);
    const KcWPoint vector(a.x - b.x, a.y - b.y);
    object->Move(&vector);
  }

 private:
  KcGraphicCanvas* m_canvas;
  KcWBox m_inches;
};

// The plain tree of the chart's shape: one box per shown item, of the
// item's size, under the box of its parent; every parent open.
PlainItem* MirrorItem(KcOrgTree* plain, KcGraphicCanvas* canvas, KcNavItem* item) {
  const KcWBox& size = item->GetLayoutBox();
  auto* mirror = new PlainItem(plain, canvas, KcWBox(0, 0, size.width(), size.height()));
  for (KcNavItem* child = item->GetFirstChild(); child != nullptr; child = child->GetNextSib()) {
    PlainItem* made = MirrorItem(plain, canvas, child);
    mirror->AddChild(made, false);
    made->Release();
  }
  if (mirror->GetFirstChild() != nullptr) korvane::layout::SetOpenIfChanged(mirror, true);
  return mirror;
}

int CountItems(KcTreeObj* tree) {
  int count = 0;
  for (KcTLItem* item = tree->FindFirst(); item != nullptr; item = tree->FindNext(item)) ++count;
  return count;
}

void BM_NavChartBuildAndLayout(benchmark::State& state) {
  World& world = TheWorld();
  KcGraphicCanvas* canvas = MakeCanvas();
  int items = 0;
  size_t links = 0;
  InstructionCount instructions("NavChart/" + std::to_string(SceneCount()));
  for (auto _ : state) {
    KcNavTree* tree = nullptr;
    {
      InstructionCount::Region region(instructions);
      tree = BuildChart(canvas, world.document);
    }
    state.PauseTiming();
    items = CountItems(tree);
    links = tree->GetParamLinks().size();
    tree->Release();
    state.ResumeTiming();
  }
  state.counters["items"] = items;
  state.counters["links"] = static_cast<double>(links);
  canvas->Release();
}
BENCHMARK(BM_NavChartBuildAndLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: the same boxes made and laid out by the organisation tree.
void BM_PlainOrgLayout(benchmark::State& state) {
  World& world = TheWorld();
  KcGraphicCanvas* canvas = MakeCanvas();
  KcNavTree* chart = BuildChart(canvas, world.document);
  int items = 0;
  // Named as the chart's "walk" for bench/count_instructions.sh's ratio.
  InstructionCount instructions("NavChartWalk/" + std::to_string(SceneCount()));
  for (auto _ : state) {
    auto* plain = new KcOrgTree(canvas);
    {
      InstructionCount::Region region(instructions);
      plain->SetRedraw(false);
      PlainItem* root = MirrorItem(plain, canvas, chart->GetRootItem());
      plain->SetRoot(root);
      root->Release();
      KcPropertyContext context;
      plain->UpdateLayout(&context);
    }
    state.PauseTiming();
    items = CountItems(plain);
    plain->Release();
    state.ResumeTiming();
  }
  state.counters["items"] = items;
  chart->Release();
  canvas->Release();
}
BENCHMARK(BM_PlainOrgLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

// Points over the chart's rows and between its boxes, in client pixels.
std::vector<CPoint> HoverPoints(KcGraphicCanvas* canvas, KcNavTree* chart) {
  std::vector<CPoint> points;
  for (KcTLItem* base = chart->FindFirst(); base != nullptr; base = chart->FindNext(base)) {
    auto* item = static_cast<KcNavItem*>(base);
    KcNavItem::RowPlace place;
    const TPtrList<KcNavTextBox>& rows = item->GetParameterBoxes();
    KcWPoint at;
    if (!rows.IsEmpty() && item->GetRowPlace(rows.GetHead(), place)) {
      at = place.centre;
    } else {
      const KcWBox box = item->GetShownBox();
      at = KcWPoint(box.right() + 0.05, box.top());
    }
    KcWPoint world;
    canvas->InchesToWorldPoint(&at, &world, false);
    KcSPoint screen;
    canvas->Convert(world, screen);
    points.emplace_back(screen.x, screen.y);
  }
  return points;
}

void BM_NavHover(benchmark::State& state) {
  World& world = TheWorld();
  KcGraphicCanvas* canvas = MakeCanvas();
  KcNavTree* chart = BuildChart(canvas, world.document);
  const std::vector<CPoint> points = HoverPoints(canvas, chart);
  size_t next = 0;
  int rows = 0;
  InstructionCount instructions("NavHover/" + std::to_string(SceneCount()));
  for (auto _ : state) {
    const CPoint& point = points[next++ % points.size()];
    InstructionCount::Region region(instructions);
    KcNavItem* item = chart->ItemAt(point);
    KcNavTextBox* row = item != nullptr ? item->HitTestBox(KcSPoint(point.x, point.y)) : nullptr;
    rows += row != nullptr;
    benchmark::DoNotOptimize(row);
  }
  state.counters["points"] = static_cast<double>(points.size());
  state.counters["row hits"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
  chart->Release();
  canvas->Release();
}
BENCHMARK(BM_NavHover)->Unit(benchmark::kMicrosecond);

// The baseline: one walk over the items' boxes in world units.
void BM_HoverWalk(benchmark::State& state) {
  World& world = TheWorld();
  KcGraphicCanvas* canvas = MakeCanvas();
  KcNavTree* chart = BuildChart(canvas, world.document);
  const std::vector<CPoint> points = HoverPoints(canvas, chart);
  std::vector<KcWBox> boxes;
  for (KcTLItem* item = chart->FindFirst(); item != nullptr; item = chart->FindNext(item))
    if (KcGraphicObj* object = item->GetItemObj()) boxes.push_back(object->get_bbox());
  size_t next = 0;
  InstructionCount instructions("NavHoverWalk/" + std::to_string(SceneCount()));
  for (auto _ : state) {
    const CPoint& point = points[next++ % points.size()];
    InstructionCount::Region region(instructions);
    KcWPoint at;
    canvas->Convert(KcSPoint(point.x, point.y), at);
    const KcWBox* found = nullptr;
    for (const KcWBox& box : boxes)
      if (box.Contains(&at)) {
        found = &box;
        break;
      }
    benchmark::DoNotOptimize(found);
  }
  state.counters["boxes"] = static_cast<double>(boxes.size());
  chart->Release();
  canvas->Release();
}
BENCHMARK(BM_HoverWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete g_world;
  return 0;
}
