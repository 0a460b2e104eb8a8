// A 10,000-row chart through Cartesian axis locators against raw Cairo.
//
// 5,000 label bars over 1,000 categories on a numeric axis, and 5,000 candles
// on a date-time axis, placed the way the run-time world places rows: each
// row's properties are set and completed through its locator (which records
// the data range), the four axes autoscale, and every row is completed again.
// The chart is then drawn in full into a 1920 x 1080 view, and again for a
// pan of one pixel (the exposed column only). Cairo fills and outlines the
// same device rectangles (the bars and the candle bodies) as the baseline.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <vector>

#include "bench/bench_surface.h"
#include "gpk/axes/axis_locator.h"
#include "gpk/axes/date_time_axis_obj.h"
#include "gpk/axes/numeric_axis_obj.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/links/data_bar_obj.h"
#include "gpk/links/interval_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kBars = 5000;
constexpr int kCategories = 1000;
constexpr int kCandles = 5000;
constexpr double kPlotWidth = 9;
constexpr double kPlotHeight = 10;

// One plot: two axes, the locator bound to them, and a context that places
// data through a translation to the plot's centre and the locator.
struct Plot {
  KcAxisObj* x;
  KcAxisObj* y;
  KcCartesianAxisLocator* locator;
  KcPropertyContext context;
  TRefPtrList<KcAxisObj> axes;

  Plot(KcAxisObj* xAxis, KcAxisObj* yAxis, KcWPoint centre)
      : x(xAxis), y(yAxis), locator(new KcCartesianAxisLocator(xAxis->GetName(), yAxis->GetName())) {
    KcPropertyContext plain;
    for (KcAxisObj* axis : {x, y}) {
      axis->SetPlotAreaCenter(&plain, &centre);
      axis->SetPlotAreaDimensions(&plain, kPlotWidth, kPlotHeight);
      axes.AddTail(axis);
    }
    locator->SetAxisScales(&axes);
    locator->SetXScaleLength(kPlotWidth);
    locator->SetYScaleLength(kPlotHeight);
    auto* translation = new KcTranslation(centre.x, centre.y);
    context.PushTransform(translation);
    translation->Release();
    context.PushTransform(locator);
  }
  ~Plot() {
    axes.RemoveAll();
    x->Release();
    y->Release();
    locator->Release();
  }
  void Autoscale() {
    for (KcAxisObj* axis : {x, y}) axis->GetScale()->PerformAutoscale(nullptr);
  }
};

struct Chart {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  Plot* bars = nullptr;
  Plot* prices = nullptr;
  std::vector<KcLabelBarObj*> barObjects;
  std::vector<KcCandleBarObj*> candles;
  std::vector<CString> categories;

  Chart() {
    canvas->OnSize(0, kWidth, kHeight);
    KcWPoint topLeft(0, kHeight);
    canvas->SetKorscopepoint(&topLeft);
    for (int i = 0; i < kCategories; ++i) {
      CString name;
      name.Format("C%04d", i);
      categories.push_back(name);
    }
    auto* region = new KcNumericAxisObj(canvas, X_AXIS);
    region->SetName("Region");
    region->SetScale(LINEAR);
    auto* sales = new KcNumericAxisObj(canvas, Y_AXIS);
    sales->SetName("Sales");
    sales->SetScale(LINEAR);
    bars = new Plot(region, sales, KcWPoint(5, 5.625));
    auto* day = new KcDateTimeAxisObj(canvas, X_AXIS);
    day->SetName("Day");
    day->SetScale(DATETIME);
    auto* price = new KcNumericAxisObj(canvas, Y_AXIS);
    price->SetName("Price");
    price->SetScale(LINEAR);
    prices = new Plot(day, price, KcWPoint(15, 5.625));
  }
  ~Chart() {
    for (KcGraphicObj* object : barObjects) object->Release();
    for (KcGraphicObj* object : candles) object->Release();
    delete bars;
    delete prices;
    canvas->Release();
  }

  void CompleteBar(KcLabelBarObj* bar) {
    bar->SetSlotDataValue(&bars->context, bar->GetSlotLabel());
    bar->OnPropertiesComplete(&bars->context);
  }

  // Creates the rows, autoscales, and completes them again.
  void Create() {
    for (int i = 0; i < kBars; ++i) {
      auto* bar = new KcVertLabelBarObj(canvas);
      KcFieldVariant value;
      value.SetString(categories[i % kCategories]);
      bar->SetPropertyEx(&bars->context, "Bar", KcDataBarObj::SlotDispId, value);
      bar->SetBarValue(1 + i % 97);
      bar->SetSlotWidth(0.6);
      bar->SetFillType(FillSolid);
      bar->SetFillForegroundColor(RGB(70, 110, 200));
      bar->OnPropertiesComplete(&bars->context);
      barObjects.push_back(bar);
    }
    const double first = COleDateTime(2001, 1, 1, 0, 0, 0);
    for (int i = 0; i < kCandles; ++i) {
      auto* candle = new KcCandleBarObj(canvas);
      const double open = 50 + (i * 37 % 23);
      candle->SetSlotValue(first + i);
      candle->SetSlotWidth(0.6);
      candle->SetOpenValue(open);
      candle->SetCloseValue(open + (i % 5) - 2);
      candle->SetHighValue(open + 4);
      candle->SetLowValue(open - 4);
      candle->OnPropertiesComplete(&prices->context);
      candles.push_back(candle);
    }
    bars->Autoscale();
    prices->Autoscale();
    for (KcLabelBarObj* bar : barObjects) CompleteBar(bar);
    for (KcCandleBarObj* candle : candles) candle->OnPropertiesComplete(&prices->context);
  }

  void Draw(KcDrawContext* context) {
    for (KcGraphicObj* object : barObjects) object->DrawAll(context, 0);
    for (KcGraphicObj* object : candles) object->DrawAll(context, 0);
    for (KcAxisObj* axis : {bars->x, bars->y, prices->x, prices->y}) axis->DrawAll(context, 0);
  }
};

struct Surface : BenchSurface {
  Surface() : BenchSurface(kWidth, kHeight) {}
};

void BM_ChartCreateWithMappingAndAutoscale(benchmark::State& state) {
  for (auto _ : state) {
    Chart chart;
    chart.Create();
    benchmark::DoNotOptimize(chart.candles.back());
  }
  state.SetItemsProcessed(state.iterations() * (kBars + kCandles));
}

void BM_ChartRedrawFull(benchmark::State& state) {
  Chart chart;
  chart.Create();
  Surface surface;
  const CRect all(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    surface.dc.FillSolidRect(&all, RGB(255, 255, 255));
    KcDrawContext context(chart.canvas, &surface.dc);
    chart.Draw(&context);
    GdiFlush();
  }
  state.SetItemsProcessed(state.iterations() * (kBars + kCandles));
}

void BM_ChartPanOnePixel(benchmark::State& state) {
  Chart chart;
  chart.Create();
  Surface surface;
  {
    KcDrawContext context(chart.canvas, &surface.dc);
    chart.Draw(&context);
  }
  int step = 1;
  for (auto _ : state) {
    KcWPoint viewpoint = chart.canvas->GetKorscopepoint();
    viewpoint.x += step;
    chart.canvas->SetKorscopepoint(&viewpoint);
    const int exposed = step > 0 ? kWidth - 1 : 0;
    surface.dc.BitBlt(step > 0 ? 0 : 1, 0, kWidth - 1, kHeight, &surface.dc, step > 0 ? 1 : 0, 0,
                      SRCCOPY);
    surface.dc.SaveDC();
    surface.dc.IntersectClipRect(exposed, 0, exposed + 1, kHeight);
    KcDrawContext context(chart.canvas, &surface.dc);
    chart.Draw(&context);
    surface.dc.RestoreDC(-1);
    GdiFlush();
    step = -step;
  }
}

// The same device rectangles (bars and candle bodies), filled and outlined.
std::vector<KcSBox> DeviceBoxes() {
  Chart chart;
  chart.Create();
  std::vector<KcSBox> boxes;
  for (KcGraphicObj* object : chart.barObjects) {
    KcSBox box;
    chart.canvas->Convert(object->get_bbox(), box);
    boxes.push_back(box);
  }
  for (KcCandleBarObj* candle : chart.candles) {
    KcSBox box;
    chart.canvas->Convert(candle->get_bbox(), box);
    boxes.push_back(box);
  }
  return boxes;
}

void BM_CairoSameRectangles(benchmark::State& state) {
  const std::vector<KcSBox> boxes = DeviceBoxes();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1);
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const KcSBox& box : boxes) {
      cairo_rectangle(cr, box.left() + 0.5, box.top() + 0.5, box.width(), box.height());
      cairo_set_source_rgb(cr, 70 / 255.0, 110 / 255.0, 200 / 255.0);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(boxes.size()));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

BENCHMARK(BM_ChartCreateWithMappingAndAutoscale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartRedrawFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartPanOnePixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoSameRectangles)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
