// Gpk's list layouts through the passes of a data set, beside a plain loop.
//
// 10,000 and 100,000 rows laid out by the matrix, spiral and table locators:
// the initialisation pass (items and their layout), the creation pass (each
// row's small box made through its item's transform, with a connection
// point, so that the spiral and the table link consecutive rows) and the
// clearing. A 1,000-slice pie from its info objects, and a 20-step zoom
// sweep of a 10,000-row spiral (each step an update pass that hides and
// shows rows by their zoom). The baseline makes the same boxes in a plain
// loop that sets the same kind of transform per row and pushes it while
// the box is made.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "gpk/axes/geometric_locators.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/transforms.h"
#include "gpk/links/connection_point_obj.h"
#include "gpk/links/info_obj.h"
#include "gpk/links/pie_slice_locator.h"
#include "gpk/links/pie_slice_obj.h"
#include "gpk/links/table_locator.h"
#include "gpk/objects/bounded_obj.h"
#include "gpk/tests/locator_pass_driver.h"

namespace {

using gpk_test::DriverRow;
using gpk_test::LocatorPassDriver;

// A box in world units: all it has.
class Box : public KcGraphicObj {
 public:
  Box(KcGraphicCanvas* canvas, const KcWBox& box) : KcGraphicObj(canvas) {
    ChangeWorldBox() = box;
    m_corner = box.center();
  }
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  void PerformDraw(KcDrawContext*) override {}
};

KcBoundedObj* MakeRowObject(KcGraphicCanvas* canvas, KcPropertyContext& context, bool linked) {
  KcWBox box(-0.2, -0.05, 0.2, 0.05);
  context.TransformToWorld(canvas, &box, &box, false);
  KcBoundedObj* bounded = LocatorPassDriver::Bound(new Box(canvas, box));
  if (linked) {
    auto* point = new KcStraightCPObj(canvas);
    bounded->AddConnectionPoint(point);
    point->Release();
  }
  return bounded;
}

KcGraphicCanvas* MakeCanvas() {
  auto* canvas = new KcGraphicCanvas(nullptr);
  canvas->OnSize(0, 1920, 1080);
  return canvas;
}

template <class Locator>
void LayOut(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  KcGraphicCanvas* canvas = MakeCanvas();
  const std::vector<std::vector<double>> table(rows, std::vector<double>{1.0});
  for (auto _ : state) {
    auto* locator = new Locator(canvas);
    KcPropertyContext context;
    locator->SetPlotAreaDimensions(&context, 12, 12);
    {
      LocatorPassDriver driver(context, 100);
      driver.SetDrawingLocator(locator);
      driver.AddRows(table);
      driver.RunInit(nullptr);
      driver.RunCreate([&](int, DriverRow&) { return MakeRowObject(canvas, context, true); });
      benchmark::DoNotOptimize(locator->GetLastItem());
      driver.Clear();
    }
    locator->Release();
  }
  state.SetItemsProcessed(state.iterations() * rows);
  canvas->Release();
}

// The same boxes, each made under a scale-and-translate transform set by a
// plain loop (the matrix's grid arithmetic).
void PlainLoop(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  KcGraphicCanvas* canvas = MakeCanvas();
  for (auto _ : state) {
    KcPropertyContext context;
    std::vector<KcSTTransform*> transforms;
    std::vector<KcBoundedObj*> objects;
    transforms.reserve(rows);
    objects.reserve(rows);
    for (int i = 0; i < rows; ++i) {
      auto* transform = new KcSTTransform(-5.5 + (i % 12), -0.5 - (i / 12));
      transforms.push_back(transform);
      context.PushTransform(transform);
      objects.push_back(MakeRowObject(canvas, context, true));
      context.PopTransform();
    }
    benchmark::DoNotOptimize(objects.back());
    for (KcBoundedObj* object : objects) object->Release();
    for (KcSTTransform* transform : transforms) transform->Release();
  }
  state.SetItemsProcessed(state.iterations() * rows);
  canvas->Release();
}

void Pie(benchmark::State& state) {
  constexpr int kSlices = 1000;
  KcGraphicCanvas* canvas = MakeCanvas();
  for (auto _ : state) {
    auto* pie = new KcPieSliceLocator(canvas);
    KcPropertyContext context;
    pie->SetPlotAreaDimensions(&context, 8, 8);
    {
      LocatorPassDriver driver(context, 100);
      driver.SetDrawingLocator(pie);
      driver.AddRows(std::vector<std::vector<double>>(kSlices, std::vector<double>{1.0}));
      driver.RunInit([&](int index, DriverRow&) {
        auto* info = new KcPieSliceInfoObj(canvas);
        info->SetSliceValue(1 + index % 7);
        info->OnPropertiesComplete(&context);
        driver.HandInfoObj(info);
        info->Release();
      });
      driver.RunCreate([&](int, DriverRow&) {
        auto* slice = new KcPieSliceObj(canvas);
        slice->OnPropertiesComplete(&context);
        return LocatorPassDriver::Bound(slice);
      });
      driver.DataProcessed();
      driver.Clear();
    }
    pie->Release();
  }
  state.SetItemsProcessed(state.iterations() * kSlices);
  canvas->Release();
}

void SpiralZoomSweep(benchmark::State& state) {
  constexpr int kRows = 10000;
  KcGraphicCanvas* canvas = MakeCanvas();
  auto* spiral = new KcSpiralLocator(canvas);
  KcPropertyContext context;
  spiral->SetPlotAreaDimensions(&context, 10, 10);
  LocatorPassDriver driver(context, 100);
  driver.SetDrawingLocator(spiral);
  driver.AddRows(std::vector<std::vector<double>>(kRows, std::vector<double>{1.0}));
  driver.RunInit(nullptr);
  driver.RunCreate([&](int, DriverRow&) { return MakeRowObject(canvas, context, false); });
  for (auto _ : state) {
    // From far away to close up: ever more rows come into view.
    for (int step = 0; step < 20; ++step) {
      driver.SetViewElevation(2000.0 / std::pow(1.6, step));
      driver.RunUpdate([&](int, DriverRow&, KcGraphicObj* object) {
        return object == nullptr ? MakeRowObject(canvas, context, false) : nullptr;
      });
    }
  }
  state.SetItemsProcessed(state.iterations() * 20 * kRows);
  driver.Clear();
  spiral->Release();
  canvas->Release();
}

}  // namespace

BENCHMARK_TEMPLATE(LayOut, KcMatrixLocator)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LayOut, KcSpiralLocator)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(LayOut, KcTableLocator)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainLoop)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Pie)->Unit(benchmark::kMillisecond);
BENCHMARK(SpiralZoomSweep)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
