/*
 * Builds complete pie and column charts in code and draws each into a device context the caller
 * supplies. A builder creates the chart, sets its properties by number and completes it, and only
 * then adds the data element, its series and their points. Children are released as soon as they
 * are filled, while the chart comes back unreleased, and the drawing function that asked for it
 * releases it after PerformDraw. One context that drops reports serves all the property calls of a
 * drawing. The fixed scenes and the two functions that take values share the same column and 3-D
 * pie builders.
 */
#include "plotsrv/demo/chart_scenes.h"

#include <vector>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/font_obj.h"
#include "gpk/objects/pen_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "plotsrv/axes/axis_elem.h"
#include "plotsrv/elements/chart_elem.h"
#include "plotsrv/elements/data_elem.h"
#include "plotsrv/elements/plotsrv_app.h"

namespace plotsrv_scenes {

namespace {

// Slices pick colours by index modulo 6, a divisor written out where it is used, so it must follow
// the length of this table. The seventh slice of the first pie (index 6) gets the first colour
// again.
constexpr COLORREF kColors[] = {RGB(66, 110, 180), RGB(230, 140, 40), RGB(90, 170, 90),
                                RGB(200, 70, 70),  RGB(150, 110, 190), RGB(240, 210, 80)};

// Drops the reports of the overloads overridden here. Overriding one ReportError would hide the
// base class's other overloads of that name, so the using declaration keeps them visible.
class SilentContext : public KcPropertyContext {
 public:
  using KcPropertyContext::ReportError;
  void ReportError(const CString&) override {}
  void ReportWarning(const CString&) override {}
};

// A property number means something only together with its element: 1 is the centre of a chart,
// the title of a series and the value of a point. The outcome of the setting is not passed on to
// the caller.
void Set(KcPropertyTarget* target, LONG id, KcFieldVariant value, SilentContext& context) {
  target->SetPropertyEx(&context, "", id, value);
}
KcFieldVariant Float(double v) {
  KcFieldVariant value;
  value.SetFloat(v);
  return value;
}
KcFieldVariant Int(int v) {
  KcFieldVariant value;
  value.SetInt(v);
  return value;
}
KcFieldVariant Bool(bool v) {
  KcFieldVariant value;
  value.SetBoolean(v);
  return value;
}
KcFieldVariant Text(const char* v) {
  KcFieldVariant value;
  value.SetString(CString(v));
  return value;
}
KcFieldVariant Point(double x, double y) {
  KcFieldVariant value;
  value.SetPoint(KcWPoint(x, y));
  return value;
}

// The chart fills the picture: centre and size in inches. The canvas's
// world y grows upward from the picture's top edge.
void PlaceChart(KcChartElem* chart, SilentContext& context) {
  // For 640 by 480 pixels this is (3.333, -2.5). The divisor is 96.0 because both sizes are ints
  // and an integer division would drop the fraction.
  Set(chart, 1, Point(kWidth / 96.0 / 2, -kHeight / 96.0 / 2), context);
  // Half an inch less than the picture each way, 6.167 by 4.5 inches, which leaves a quarter inch
  // free on every side.
  Set(chart, 2, Float(kWidth / 96.0 - 0.5), context);
  Set(chart, 3, Float(kHeight / 96.0 - 0.5), context);
}

// The slice's fill colour and outline, and its label's font size.
void StyleSlice(KcPointElem* slice, LONG fillId, LONG lineId, LONG fontId, COLORREF color) {
  // The ids are parameters because the two pie types number these objects differently: 6, 7 and 10
  // on a 2-D slice, 8, 9 and 13 on a 3-D one. The casts are unchecked, so each id must name an
  // object of exactly the type it is cast to.
  auto* fill = static_cast<KcBrushObj*>(slice->GetPropertyInterface(fillId));
  fill->SetFillType(FillSolid);
  fill->SetForegroundColor(color);
  static_cast<KcPenObj*>(slice->GetPropertyInterface(lineId))->SetLineColor(RGB(40, 40, 40));
  auto* font = static_cast<KcFontObj*>(slice->GetPropertyInterface(fontId));
  font->SetFaceName("DejaVu Sans");
  font->SetSize(8);
}

KcChartElem* PieMatrix(KcGraphicCanvas* canvas, SilentContext& context) {
  KcChartElem* chart = KcPlotsrvApp::GetLib().CreateChart(4, "pies", canvas, nullptr);
  PlaceChart(chart, context);
  Set(chart, 8, Bool(true), context);  // avoid label overlap
  chart->OnPropertiesComplete(&context);
  KcDataElem* data = chart->CreateDataElem(301, "data", canvas, nullptr);
  // The first pie adds up to 78, so each of its three slices of 1 spans only about 4.6 degrees;
  // their labels crowd together and put the overlap setting to work.
  const std::vector<std::vector<double>> values = {
      {30, 20, 15, 10, 1, 1, 1}, {5, 5, 5, 5}, {60, 25, 10, 2, 2, 1}, {1, 2, 3, 4, 5}};
  const char* titles[] = {"North", "South", "East", "West"};
  for (size_t s = 0; s < values.size(); ++s) {
    KcSeriesElem* series = data->CreateSeriesElem("s", canvas, nullptr);
    // The title is indexed without a modulo, so there may be no more rows of values than titles.
    Set(series, 1, Text(titles[s]), context);
    Set(series, 4, Int(1), context);  // below
    auto* titleFont = static_cast<KcFontObj*>(series->GetPropertyInterface(6));
    titleFont->SetFaceName("DejaVu Sans");
    titleFont->SetSize(10);
    titleFont->SetBold(true);
    for (size_t i = 0; i < values[s].size(); ++i) {
      KcPointElem* slice = series->CreatePointElem("p", canvas, nullptr);
      Set(slice, 1, Float(values[s][i]), context);
      CString label;
      label.Format("Item %d", static_cast<int>(i + 1));
      Set(slice, 2, Text(label), context);
      if (i == 0) Set(slice, 3, Float(0.1), context);  // explode the first
      // In the second pie, slices 0 and 2 get placement 1 and slices 1 and 3 get placement 3, so
      // both kinds show side by side.
      if (s == 1) Set(slice, 8, Int(i % 2 == 0 ? 1 : 3), context);  // internal, leader
      StyleSlice(slice, 6, 7, 10, kColors[i % 6]);
      slice->OnPropertiesComplete(&context);
      // Gives up only the builder's reference; the slice is still needed when the chart is drawn
      // later.
      slice->Release();
    }
    series->OnPropertiesComplete(&context);
    series->Release();
  }
  data->Release();
  return chart;
}

KcChartElem* Doughnut(KcGraphicCanvas* canvas, SilentContext& context) {
  KcChartElem* chart = KcPlotsrvApp::GetLib().CreateChart(104, "rings", canvas, nullptr);
  PlaceChart(chart, context);
  Set(chart, 4, Float(0.15), context);  // depth
  Set(chart, 6, Bool(true), context);   // doughnut: nests the rings
  Set(chart, 9, Bool(true), context);   // lighting
  chart->OnPropertiesComplete(&context);
  KcDataElem* data = chart->CreateDataElem(302, "data", canvas, nullptr);
  const std::vector<std::vector<double>> values = {{40, 30, 20, 10}, {25, 25, 50}, {10, 20, 30, 40}};
  for (size_t s = 0; s < values.size(); ++s) {
    KcSeriesElem* series = data->CreateSeriesElem("s", canvas, nullptr);
    for (size_t i = 0; i < values[s].size(); ++i) {
      KcPointElem* slice = series->CreatePointElem("p", canvas, nullptr);
      Set(slice, 1, Float(values[s][i]), context);
      if (s == 0) {
        CString label;
        // The value is printed as a percentage without any division, which holds because the first
        // ring adds up to 100.
        label.Format("%d%%", static_cast<int>(values[s][i]));
        Set(slice, 2, Text(label), context);
        Set(slice, 11, Int(2), context);
      }
      // Adding the ring number shifts the colours by one per ring: the first slices of the three
      // rings take colours 0, 1 and 2, so rings do not all begin alike.
      StyleSlice(slice, 8, 9, 13, kColors[(i + s) % 6]);
      slice->Release();
    }
    series->Release();
  }
  data->Release();
  return chart;
}

// A column chart with its X, Y and Z axes (the category axes between ticks
// unless `defaultKinds`) and one series per row of values.
KcChartElem* ColumnChart(KcGraphicCanvas* canvas, SilentContext& context,
                         const std::vector<std::vector<double>>& values, bool defaultKinds) {
  KcChartElem* chart = KcPlotsrvApp::GetLib().CreateChart(106, "columns", canvas, nullptr);
  PlaceChart(chart, context);
  // Room for the turned box and its labels.
  Set(chart, 2, Float(kWidth / 96.0 * 0.55), context);
  // Replaces the size PlaceChart has just set, so it must come after that call; the centre stays.
  // The chart becomes 3.667 by 2.75 inches.
  Set(chart, 3, Float(kHeight / 96.0 * 0.55), context);
  chart->OnPropertiesComplete(&context);
  for (const int type : {204, 205, 203}) {
    KcAxisElem* axis = chart->CreateAxisElem(type, "axis", canvas, nullptr);
    // Type 203 keeps its own kind in either case; the flag decides only for 204 and 205.
    if (type != 203 && !defaultKinds) axis->SetAxisKind(2);
    auto* font = static_cast<KcFontObj*>(axis->GetPropertyInterface(9));
    font->SetFaceName("DejaVu Sans");
    font->SetSize(8);
    axis->OnPropertiesComplete(&context);
    axis->Release();
  }
  KcDataElem* data = chart->CreateDataElem(303, "data", canvas, nullptr);
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May"};
  const char* rows[] = {"2024", "2025", "2026"};
  for (size_t s = 0; s < values.size(); ++s) {
    KcSeriesElem* series = data->CreateSeriesElem("s", canvas, nullptr);
    // Names wrap around so that any number of series can be drawn: a fourth row is called "2024"
    // again, and a sixth point "Jan".
    Set(series, 1, Text(rows[s % 3]), context);
    for (size_t i = 0; i < values[s].size(); ++i) {
      KcPointElem* point = series->CreatePointElem("p", canvas, nullptr);
      Set(point, 1, Float(values[s][i]), context);
      Set(point, 2, Text(months[i % 5]), context);
      point->Release();
    }
    series->Release();
  }
  data->Release();
  return chart;
}

KcChartElem* Columns(KcGraphicCanvas* canvas, SilentContext& context) {
  std::vector<std::vector<double>> values(3);
  // Each series rises by 7 per point, with a dip of 15 at the fourth: the first is 10, 17, 24, 16,
  // 38, and each later one lies 12 higher.
  for (int s = 0; s < 3; ++s)
    for (int i = 0; i < 5; ++i) values[s].push_back(10 + 7 * i + 12 * s - (i == 3 ? 15 : 0));
  return ColumnChart(canvas, context, values, false);
}

// A lit 3-D pie of one series, a slice per value.
KcChartElem* PieChart(KcGraphicCanvas* canvas, SilentContext& context, const char* name,
                      const std::vector<double>& values) {
  // The same chart type as the doughnut, but property 6 and the depth are left alone, so it stays
  // a full pie of default depth.
  KcChartElem* chart = KcPlotsrvApp::GetLib().CreateChart(104, name, canvas, nullptr);
  PlaceChart(chart, context);
  Set(chart, 9, Bool(true), context);  // lighting
  chart->OnPropertiesComplete(&context);
  KcDataElem* data = chart->CreateDataElem(302, "data", canvas, nullptr);
  KcSeriesElem* series = data->CreateSeriesElem("s", canvas, nullptr);
  for (size_t i = 0; i < values.size(); ++i) {
    KcPointElem* slice = series->CreatePointElem("p", canvas, nullptr);
    Set(slice, 1, Float(values[i]), context);
    StyleSlice(slice, 8, 9, 13, kColors[i % 6]);
    slice->Release();
  }
  series->Release();
  data->Release();
  return chart;
}

// A 3-D pie of three slices whose sum overflows: the first two share most of
// the turn equally.
KcChartElem* HugePie(KcGraphicCanvas* canvas, SilentContext& context) {
  // Each value is finite, yet the first two already add up to 1.8e308, above the largest double of
  // about 1.798e308. By ratio the shares are 9/19, 9/19 and 1/19, or about 170.5, 170.5 and 18.9
  // degrees.
  return PieChart(canvas, context, "huge", {9e307, 9e307, 1e307});
}

}  // namespace

std::string SceneName(Scene scene) {
  switch (scene) {
    case Scene::PieMatrix: return "pie_matrix";
    case Scene::Doughnut: return "doughnut";
    case Scene::ZeroColumns: return "zero_columns";
    case Scene::OneSeriesColumns: return "one_series_columns";
    case Scene::HugePie: return "huge_pie";
    // Covers Columns, as the default case in DrawScene does, so the name and the picture agree.
    default: return "columns";
  }
}

void DrawScene(Scene scene, KcGraphicCanvas* canvas, CDC& dc) {
  SilentContext context;
  KcChartElem* chart = nullptr;
  switch (scene) {
    case Scene::PieMatrix: chart = PieMatrix(canvas, context); break;
    case Scene::Doughnut: chart = Doughnut(canvas, context); break;
    case Scene::ZeroColumns:
      chart = ColumnChart(canvas, context, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, false);
      break;
    case Scene::OneSeriesColumns: chart = ColumnChart(canvas, context, {{4, 9, 6, 12, 3}}, true); break;
    case Scene::HugePie: chart = HugePie(canvas, context); break;
    default: chart = Columns(canvas, context); break;
  }
  // Building needs only the canvas; the device context comes in here, once the chart is complete.
  KcDrawContext drawContext(canvas, &dc);
  chart->PerformDraw(&drawContext);
  // Drops the reference the builder handed over, so nothing may use the chart after this.
  chart->Release();
}

void DrawPieChart(const std::vector<double>& values, KcGraphicCanvas* canvas, CDC& dc) {
  SilentContext context;
  KcChartElem* chart = PieChart(canvas, context, "pie", values);
  KcDrawContext drawContext(canvas, &dc);
  chart->PerformDraw(&drawContext);
  chart->Release();
}

// Rows may differ in length, since each series takes as many points as its own row has; an empty
// list gives a chart with axes and no series.
void DrawColumnChart(const std::vector<std::vector<double>>& values, KcGraphicCanvas* canvas, CDC& dc) {
  SilentContext context;
  KcChartElem* chart = ColumnChart(canvas, context, values, false);
  KcDrawContext drawContext(canvas, &dc);
  chart->PerformDraw(&drawContext);
  chart->Release();
}

}  // namespace plotsrv_scenes
