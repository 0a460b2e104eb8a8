// Gpk's tree layouts through the passes of a data set, beside a plain
// pre-order walk of the same forest.
//
// A 5,000-item organisation chart and a 2,000-item cluster (four children
// per parent): the initialisation pass (the forest built from key and
// parent-key rows, scales and states), the creation pass (each row's small
// box made through its item's transform; layout and parent links after
// it), then a 20-step zoom sweep (each step an update pass at another
// elevation). Opening and closing one family of the chart (each a full
// layout), and sorting 1,000 children of a canvas tree by name. The
// baseline walks the same forest in pre-order with the tree item iterator.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <type_traits>
#include <vector>

#include "gpk/axes/canvas_tree.h"
#include "gpk/axes/cluster_locator.h"
#include "gpk/axes/org_locator.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/locator_pass_driver.h"

namespace {

using gpk_test::DriverRow;
using gpk_test::LocatorPassDriver;

class Box : public KcGraphicObj {
 public:
  Box(KcGraphicCanvas* canvas, const KcWBox& box) : KcGraphicObj(canvas) {
    ChangeWorldBox() = box;
    m_corner = box.center();
  }
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  void PerformDraw(KcDrawContext*) override {}
};

KcBoundedObj* MakeRowObject(KcGraphicCanvas* canvas, KcPropertyContext& context) {
  KcWBox box(-0.2, -0.1, 0.2, 0.1);
  context.TransformToWorld(canvas, &box, &box, false);
  return LocatorPassDriver::Bound(new Box(canvas, box));
}

KcGraphicCanvas* MakeCanvas() {
  auto* canvas = new KcGraphicCanvas(nullptr);
  canvas->OnSize(0, 1920, 1080);
  return canvas;
}

// Row i's parent is row (i - 1) / 4: four children per parent.
std::vector<std::vector<double>> Rows(int count) {
  std::vector<std::vector<double>> rows;
  for (int i = 0; i < count; ++i) rows.push_back({double(i), i == 0 ? -1.0 : double((i - 1) / 4)});
  return rows;
}

template <class Locator>
void Passes(benchmark::State& state, bool zoomRange) {
  const int count = static_cast<int>(state.range(0));
  KcGraphicCanvas* canvas = MakeCanvas();
  for (auto _ : state) {
    auto* locator = new Locator(canvas);
    if constexpr (std::is_same_v<Locator, KcOrgLocator>) {
      KcFieldVariant on;
      on.SetBoolean(zoomRange);
      locator->SetPropertyEx(nullptr, "L", KcOrgLocator::UseZoomRangeDispId, on);
    }
    KcPropertyContext context;
    LocatorPassDriver driver(context, 1);
    driver.SetDrawingLocator(locator);
    driver.AddRows(Rows(count));
    driver.RunInit(nullptr);
    if (!zoomRange) static_cast<KcTLItem*>(driver.Rows()[0].item)->OpenChildren(false);
    driver.RunCreate([&](int, DriverRow&) { return MakeRowObject(canvas, context); });
    for (int step = 0; step < 20; ++step) {
      driver.SetViewElevation(0.5 + step * 2.0);
      driver.RunUpdate([&](int, DriverRow&, KcGraphicObj* object) {
        return object == nullptr ? MakeRowObject(canvas, context) : nullptr;
      });
    }
    driver.Clear();
    locator->Release();
  }
  canvas->Release();
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_OrgChartPasses(benchmark::State& state) { Passes<KcOrgLocator>(state, true); }
void BM_ClusterPasses(benchmark::State& state) { Passes<KcClusterLocator>(state, true); }

void BM_OrgChartOpenCloseFamily(benchmark::State& state) {
  KcGraphicCanvas* canvas = MakeCanvas();
  auto* org = new KcOrgLocator(canvas);
  org->SetRedraw(false);
  KcPropertyContext context;
  LocatorPassDriver driver(context, 100);
  driver.SetDrawingLocator(org);
  driver.AddRows(Rows(static_cast<int>(state.range(0))));
  driver.RunInit(nullptr);
  auto* root = static_cast<KcTLItem*>(driver.Rows()[0].item);
  root->OpenChildren(false);
  org->OnBeginChildUpdate(&context, 100);
  driver.RunCreate([&](int, DriverRow&) { return MakeRowObject(canvas, context); });
  KcTLItem* family = root->GetFirstChild();
  for (auto _ : state) {
    org->CloseItem(family);
    org->OpenItem(family, false);
  }
  driver.Clear();
  org->Release();
  canvas->Release();
}

class NamedItem : public KcCanvasTreeItem {
 public:
  NamedItem(KcCanvasTree* tree, const char* name) : KcCanvasTreeItem(tree, name) {}
  KcGraphicObj* CreateItemObj() override { return nullptr; }
  void MoveItemTo(KcPropertyContext*, double, double) override {}
};

void BM_SortChildren(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto* tree = new KcOrgTree(nullptr);
  tree->SetRedraw(false);
  auto* root = new NamedItem(tree, "root");
  for (auto _ : state) {
    state.PauseTiming();
    root->DeleteChildren();
    for (int i = count; i > 0; --i) {
      char name[16];
      std::snprintf(name, sizeof name, "item%05d", (i * 7919) % count);
      auto* child = new NamedItem(tree, name);
      root->AddChild(child, false);
      child->Release();
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(root->SortChildren(nullptr, nullptr));
  }
  root->DeleteChildren();
  root->Release();
  tree->Release();
}

// The baseline: a pre-order walk over the same forest.
void BM_PreOrderWalk(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<KcTLItem*> items;
  for (int i = 0; i < count; ++i) {
    items.push_back(new KcStdTreeItem(nullptr));
    if (i > 0) items[(i - 1) / 4]->AddChild(items[i], false);
  }
  for (auto _ : state) {
    int visited = 0;
    for (TTreeItemIter<KcTLItem> it(items[0]); !it.IsDone(); it.Next()) ++visited;
    benchmark::DoNotOptimize(visited);
  }
  for (KcTLItem* item : items) item->Release();
  state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(BM_OrgChartPasses)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClusterPasses)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrgChartOpenCloseFamily)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortChildren)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreOrderWalk)->Arg(5000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
