// The registry's class objects, the property tables of the chart kinds,
// axis labels and ticks, pie layout, slices and solids, and the column walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/regional_test_settings.h"
#include "plotsrv/axes/axis_kinds.h"
#include "plotsrv/axes/plot_area_elem.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/elements/plotsrv_app.h"
#include "plotsrv/kinds/kind_classes.h"
#include "plotsrv/kinds/pie_drawing.h"

namespace KORVANE_FILE_NAMESPACE {

constexpr double kQuarter = kPieTurn / 4;

// A path that records texts, strokes, fills and boxes.
class RecordingChartPath : public KcPath {
 public:
  using KcPath::KcPath;
  int TextOut(CFont* font, int x, int y, LPCTSTR text, int length, int breakExtra, int breakCount,
              COLORREF color, COLORREF shadowColor, bool shadow) override {
    texts.emplace_back(text, static_cast<size_t>(length));
    return KcPath::TextOut(font, x, y, text, length, breakExtra, breakCount, color, shadowColor,
                           shadow);
  }
  int StrokePath() override {
    ++strokes;
    return KcPath::StrokePath();
  }
  int FillPath() override {
    fills.push_back(GetPointCount());
    return KcPath::FillPath();
  }
  int Box3d(const double* x1, const double* y1, const double* z1, const double* x2,
            const double* y2, const double* z2, COLORREF a, COLORREF b, COLORREF c) override {
    boxes.push_back({*x1, *y1, *z1, *x2, *y2, *z2});
    return KcPath::Box3d(x1, y1, z1, x2, y2, z2, a, b, c);
  }
  int Quad3d(const double* p1, const double* p2, const double* p3, const double* p4) override {
    quads.push_back({KcVec3d{p1[0], p1[1], p1[2]}, KcVec3d{p3[0], p3[1], p3[2]}});
    return KcPath::Quad3d(p1, p2, p3, p4);
  }
  void MoveTo(int x, int y, bool includeInBounds) override {
    from2d = {x, y};
    KcPath::MoveTo(x, y, includeInBounds);
  }
  int LineTo(int x, int y, bool includeInBounds) override {
    segments.push_back({from2d, {x, y}});
    from2d = {x, y};
    return KcPath::LineTo(x, y, includeInBounds);
  }
  using KcPath::LineTo3d;
  using KcPath::MoveTo3d;
  void MoveTo3d(const KcVec3d& point, int boundsMode) override {
    from = point;
    KcPath::MoveTo3d(point, boundsMode);
  }
  int LineTo3d(const KcVec3d& point, int boundsMode) override {
    lines.push_back({from, point});
    from = point;
    return KcPath::LineTo3d(point, boundsMode);
  }
  std::vector<std::string> texts;
  int strokes = 0;
  std::vector<int> fills;
  std::vector<std::vector<double>> boxes;
  // Quads by their first and third corner; lines by their ends.
  std::vector<std::pair<KcVec3d, KcVec3d>> quads;
  std::vector<std::pair<KcVec3d, KcVec3d>> lines;
  KcVec3d from;
  // Two-dimensional segments (twips), as leader lines are drawn.
  std::vector<std::pair<POINT, POINT>> segments;
  POINT from2d{0, 0};
};

// A chart of the type on a 96-dpi bitmap, with a recording path whose
// transform is the plot area's.
struct ChartFixture {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  gpk_test::DrawingSurface surface{400, 300};
  KcDrawContext context{canvas, &surface.dc()};
  RecordingChartPath path{canvas, &context};
  gpk_test::CollectingContext properties;
  KcChartElem* chart;
  KcDataElem* data = nullptr;

  explicit ChartFixture(int type) {
    chart = KcPlotsrvApp::GetLib().CreateChart(type, "chart", canvas, nullptr);
    chart->GetPlotArea()->ApplyViewTransform(&path);
  }
  ~ChartFixture() {
    if (data != nullptr) data->Release();
    chart->Release();
    canvas->Release();
  }
  KcDataElem* Data(int type) {
    data = chart->CreateDataElem(type, "data", canvas, nullptr);
    return data;
  }
  // A series with points of the values (and labels "p0", "p1" ...).
  KcSeriesElem* Series(const std::vector<double>& values, bool visible = true) {
    KcSeriesElem* series = data->CreateSeriesElem("s", canvas, nullptr);
    int index = 0;
    for (const double value : values) {
      KcPointElem* point = series->CreatePointElem("p", canvas, nullptr);
      Set(point, 1, value);
      KcFieldVariant label;
      label.SetString(CString("p") + CString(std::to_string(index++).c_str()));
      point->SetPropertyEx(&properties, "Label", 2, label);
      point->Release();
    }
    series->VisibleField().SetValue(visible);
    series->Release();
    return series;
  }
  bool Set(KcElement* element, LONG id, double value) {
    KcFieldVariant variant;
    variant.SetFloat(value);
    return element->SetPropertyEx(&properties, "p", id, variant);
  }
  bool SetInt(KcElement* element, LONG id, int value) {
    KcFieldVariant variant;
    variant.SetInt(value);
    return element->SetPropertyEx(&properties, "p", id, variant);
  }
  bool SetBool(KcElement* element, LONG id, bool value) {
    KcFieldVariant variant;
    variant.SetBoolean(value);
    return element->SetPropertyEx(&properties, "p", id, variant);
  }
  KcPieElem* PieSeries(int n) const {
    POSITION position = data->GetSeriesList()->FindIndex(n);
    return dynamic_cast<KcPieElem*>(data->GetSeriesList()->GetAt(position));
  }
};

std::vector<LONG> PropertyIds(int type) {
  TAddRefPtr<KcElementCls> cls(KcPlotsrvApp::GetLib().GetClassObject(type));
  KcPropertyInfoDLP list;
  cls->FillPropertySet(&list);
  std::vector<LONG> ids;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;)
    ids.push_back(list.GetNext(position)->GetDispId());
  return ids;
}

// ---------------------------------------------------------------- registry

TEST(ChartKinds, TheRegistryHoldsTheSeventeenClassObjects) {
  KcPlotsrvApp& app = KcPlotsrvApp::GetLib();
  const struct {
    int type;
    const char* name;
  } kClasses[] = {{201, "X Axis"},          {202, "Y Axis"},
                  {203, "Z Axis"},          {204, "X Axis"},
                  {205, "Y Axis"},          {4, "Pie Chart"},
                  {301, "Pie Data"},        {401, "Pie Style"},
                  {501, "Pie Slice Style"}, {104, "Pie Chart"},
                  {302, "Pie Data"},        {402, "Pie Style"},
                  {502, "Pie Slice Style"}, {106, "Column Chart"},
                  {303, "Column Data"},     {403, "Column Series Style"},
                  {503, "Column Style"}};
  for (const auto& c : kClasses) {
    TAddRefPtr<KcElementCls> cls(app.GetClassObject(c.type));
    ASSERT_TRUE(cls) << c.type;
    EXPECT_EQ(cls->GetElementType(), c.type);
    EXPECT_EQ(std::string(cls->GetDisplayName()), c.name);
  }
  TRefPtrList<KcChartCls> charts;
  app.GetChartClasses(&charts);
  std::vector<int> types;
  for (POSITION position = charts.GetHeadPosition(); position != nullptr;)
    types.push_back(charts.GetNext(position)->GetElementType());
  for (const int type : {4, 104, 106})
    EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;

  KcElementCls* first = app.GetClassObject(104);
  const unsigned long count = first->GetRefCount();
  KcElementCls* second = app.GetClassObject(104);
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->GetRefCount(), count + 1);
  first->Release();
  second->Release();

  for (const auto& [type, plotType] : {std::pair{4, 4}, {104, 5}, {106, 6}}) {
    CString error = "unchanged";
    KcChartElem* chart = app.CreateChart(type, "c", nullptr, &error);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetChildCount(), 1);
    EXPECT_EQ(chart->GetPlotArea()->GetPlotType(), plotType);
    EXPECT_EQ(std::string(error), "unchanged");
    chart->Release();
  }
}

// -------------------------------------------------------------- properties

TEST(ChartKinds, PropertySetsFollowTheTables) {
  EXPECT_EQ(PropertyIds(104),
            (std::vector<LONG>{1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(PropertyIds(4), (std::vector<LONG>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(PropertyIds(501), (std::vector<LONG>{1, 2, 3, 4, 6, 7, 8, 9, 10, 5}));
  EXPECT_EQ(PropertyIds(502), (std::vector<LONG>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 7}));
  EXPECT_EQ(PropertyIds(401), (std::vector<LONG>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(PropertyIds(106), (std::vector<LONG>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(PropertyIds(403), (std::vector<LONG>{1, 2, 3, 4}));
  EXPECT_EQ(PropertyIds(503), (std::vector<LONG>{1, 2, 3, 4, 6, 7, 8, 9, 5}));
  EXPECT_EQ(PropertyIds(201), (std::vector<LONG>{10, 11}));
  // Pie and column data sets publish nothing.
  EXPECT_TRUE(PropertyIds(301).empty());
  EXPECT_TRUE(PropertyIds(303).empty());
}

// Every class answers the names its table publishes and leads each name to
// its number and back; the chart elements' own names stand for numbers the
// graphics library names otherwise, and the library's names still find them.
TEST(ChartKinds, EveryClassRoundTripsItsOwnNames) {
  for (const int type : {201, 202, 203, 204, 205, 4, 301, 401, 501, 104, 302, 402, 502, 106, 303,
                         403, 503}) {
    TAddRefPtr<KcElementCls> cls(KcPlotsrvApp::GetLib().GetClassObject(type));
    KcPropertyInfoDLP list;
    cls->GetPropertySet(&list);
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
      const KcPropertyInfo* info = list.GetNext(position);
      LONG dispId = -1;
      ASSERT_TRUE(cls->GetPropertyDispId(info->GetName(), &dispId)) << type << " " << info->GetName();
      EXPECT_EQ(dispId, info->GetDispId()) << type << " " << info->GetName();
      CString name;
      ASSERT_TRUE(cls->GetPropertyName(dispId, name)) << type;
      EXPECT_EQ(name, info->GetName()) << type;
    }
  }
  const struct {
    int type;
    const char* own;
    const char* library;
    LONG dispId;
  } kRenamed[] = {{501, "Value", "Text", 1},    {502, "Value", "Text", 1},
                  {503, "Value", "Text", 1},    {501, "Caption", "ToolTipText", 5},
                  {104, "Center", "Location", 1}, {106, "Caption", "ToolTipText", 8},
                  {502, "ReservedColor", "ShadowColor", 10}, {201, "Caption", "ToolTipText", 11}};
  for (const auto& c : kRenamed) {
    TAddRefPtr<KcElementCls> cls(KcPlotsrvApp::GetLib().GetClassObject(c.type));
    CString name;
    ASSERT_TRUE(cls->GetPropertyName(c.dispId, name));
    EXPECT_EQ(std::string(name), c.own) << c.type;
    for (const char* asked : {c.own, c.library}) {
      LONG dispId = -1;
      EXPECT_TRUE(cls->GetPropertyDispId(asked, &dispId)) << c.type << " " << asked;
      EXPECT_EQ(dispId, c.dispId) << c.type << " " << asked;
    }
  }
}

TEST(ChartKinds, SettersClipRefuseAndReport) {
  ChartFixture f(4);
  f.Data(301);
  KcSeriesElem* series = f.Series({1});
  KcPointElem* slice = series->GetPointList()->GetHead();
  // PieLayout 3 is no layout: a bad type, the layout unchanged.
  EXPECT_FALSE(f.SetInt(f.chart, 7, 3));
  EXPECT_FALSE(f.properties.errors.empty());
  KcFieldVariant value;
  ASSERT_TRUE(f.chart->GetProperty(7, value));
  int layout = -1;
  value.GetInt(layout);
  EXPECT_EQ(layout, 0);
  // LabelPosition 3 is taken.
  EXPECT_TRUE(f.SetInt(slice, 8, 3));
  // A negative value is stored as 0 with a warning naming the property.
  f.properties.errors.clear();
  f.properties.warnings.clear();
  EXPECT_TRUE(f.Set(slice, 1, -5));
  ASSERT_TRUE(slice->GetProperty(1, value));
  double number = -1;
  value.GetFloat(number);
  EXPECT_EQ(number, 0);
  std::vector<std::string> reports = f.properties.errors;
  reports.insert(reports.end(), f.properties.warnings.begin(), f.properties.warnings.end());
  ASSERT_EQ(reports.size(), 1u);
  // The slice's own name of the property: Value, not the library's Text.
  EXPECT_NE(reports[0].find("'p.Value'"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("negative"), std::string::npos) << reports[0];
  // Infinities and NaN are no amounts either: 0, with a warning that says so.
  for (const double bad : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    f.properties.errors.clear();
    f.properties.warnings.clear();
    EXPECT_TRUE(f.Set(slice, 1, bad));
    ASSERT_TRUE(slice->GetProperty(1, value));
    number = -1;
    value.GetFloat(number);
    EXPECT_EQ(number, 0) << bad;
    reports = f.properties.errors;
    reports.insert(reports.end(), f.properties.warnings.begin(), f.properties.warnings.end());
    ASSERT_EQ(reports.size(), 1u) << bad;
    EXPECT_NE(reports[0].find("not a finite number"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("'p.Value'"), std::string::npos) << reports[0];
  }
  // Width 40000 stores 32767 with an error.
  f.properties.errors.clear();
  EXPECT_TRUE(f.Set(f.chart, 2, 40000));
  ASSERT_TRUE(f.chart->GetProperty(2, value));
  value.GetFloat(number);
  EXPECT_EQ(number, 32767);
  EXPECT_EQ(f.properties.errors.size(), 1u);
  // A group cannot be set whole; getting it gives the sub-object.
  f.properties.errors.clear();
  EXPECT_FALSE(f.Set(slice, 10, 1));
  EXPECT_EQ(f.properties.errors.size(), 1u);
  EXPECT_NE(slice->GetPropertyInterface(10), nullptr);
  EXPECT_FALSE(f.Set(series, 6, 1));
  EXPECT_NE(series->GetPropertyInterface(6), nullptr);
  // Pie data sets take and give nothing.
  EXPECT_FALSE(f.Set(f.data, 1, 1));
  EXPECT_FALSE(f.data->GetProperty(1, value));
  // An unknown id is reported.
  f.properties.errors.clear();
  EXPECT_FALSE(f.Set(slice, 99, 1));
}

TEST(ChartKinds, AThreeDimensionalSliceStartsAtLabelPositionZero) {
  ChartFixture f(104);
  f.Data(302);
  KcPointElem* slice = f.Series({1})->GetPointList()->GetHead();
  KcFieldVariant value;
  ASSERT_TRUE(slice->GetProperty(11, value));
  int position = -1;
  value.GetInt(position);
  EXPECT_EQ(position, 0);
}

// -------------------------------------------------------------------- axes

TEST(ChartKinds, AxisTypesByKindAndAlignment) {
  using Cls = KcAxisCls;
  EXPECT_EQ(Cls::GetAxisType(Cls::TypeValue, Cls::AlignX), 201);
  EXPECT_EQ(Cls::GetAxisType(Cls::TypeValue, Cls::AlignZ), 203);
  EXPECT_EQ(Cls::GetAxisType(Cls::TypeLabel, Cls::AlignY), 205);
  EXPECT_EQ(Cls::GetAxisType(Cls::TypeLabel, Cls::AlignZ), -1);
}

// Before its properties complete an axis writes "%lg" with ".", after it
// through its number format ("General", in the regional decimal symbol).
TEST(ChartKinds, ValueAxisLabelsUseTheFormatOnceComplete) {
  gpk_test::RegionalSettingsFolder settings(gpk_test::kGermanSettings);
  ChartFixture f(4);
  KcAxisElem* axis = f.chart->CreateAxisElem(201, "x", f.canvas, nullptr);
  auto* value = dynamic_cast<KcValueAxisElem*>(axis);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(f.chart->GetValueAxis(0), value);
  EXPECT_EQ(value->GetNumberFormat(), nullptr);
  KcLabel label(axis);
  const auto text = [&](double v) {
    label.Clear();
    axis->SetTickLabel(&label, v);
    return label.GetParagraphs().front()->GetText();
  };
  EXPECT_EQ(text(0.5), "0.5");
  EXPECT_EQ(text(1200), "1200");
  axis->OnPropertiesComplete(&f.properties);
  EXPECT_NE(value->GetNumberFormat(), nullptr);
  EXPECT_EQ(text(0.5), "0,5");
  EXPECT_EQ(text(1200), "1200");
  // Value axes take kind 0 only; category axes 1 and 2.
  EXPECT_FALSE(axis->SetAxisKind(1));
  EXPECT_TRUE(axis->SetAxisKind(0));
  axis->Release();
}

TEST(ChartKinds, AnAxisSkipsTicksBeyondItsEnds) {
  ChartFixture f(4);
  KcAxisElem* axis = f.chart->CreateAxisElem(201, "x", f.canvas, nullptr);
  axis->SetAutoScale(false, false, false, false);
  axis->SetLimits(0, 10);
  axis->SetSteps(2, 1);
  static std::vector<double> minor;
  minor.clear();
  axis->EnumMinorTicks(
      [](const tagTICKINFO* tick, intptr_t) {
        minor.push_back(tick->dValue);
        return 1;
      },
      0);
  // The last interval's minor ticks run to 12.
  ASSERT_EQ(minor.back(), 12);
  const auto inside = std::count_if(minor.begin(), minor.end(), [](double v) { return v <= 10; });
  axis->DrawAxis(&f.path, {-0.5, -0.5, 0}, {1, 0, 0}, {0, 1, 0});
  // The axis line, the minor ticks on the axis (11 and 12 fall outside), six
  // major ones.
  EXPECT_EQ(f.path.strokes, 1 + inside + 6);
  EXPECT_EQ(f.path.texts, (std::vector<std::string>{"0", "2", "4", "6", "8", "10"}));
  axis->Release();
}

// A flat plot's axes stand as in two dimensions, and lay each grid line
// over the back of the flat box and across its depth on the side wall.
TEST(ChartKinds, FlatPlotGridsAreExtrudedOverTheDepth) {
  for (const int type : {4, KcPlotAreaElem::kFlatPlot}) {
    SCOPED_TRACE(type);
    ChartFixture f(4);
    KcPlotAreaElem* plotArea = f.chart->GetPlotArea();
    ASSERT_TRUE(plotArea->SetPlotType(type));
    plotArea->SetDefaultRotation();
    plotArea->ApplyViewTransform(&f.path);
    KcAxisElem* axis = f.chart->CreateAxisElem(201, "x", f.canvas, nullptr);
    axis->SetAutoScale(false, false, false, false);
    axis->SetLimits(0, 10);
    axis->SetSteps(5, 5);
    axis->DrawXAxis(&f.path);
    const double by = f.path.m_transform.backY;
    const double back = f.path.m_transform.backZ < 0 ? -0.125 : 0.125;
    std::vector<double> across;  // lines over the depth, by x
    std::vector<double> up;      // lines along Y at the back, by x
    for (const auto& [a, b] : f.path.lines) {
      if (type == 4) {
        EXPECT_EQ(a.z, 0);
        EXPECT_EQ(b.z, 0);
        continue;
      }
      if (a.x == b.x && a.y == by && b.y == by && a.z == -0.125 && b.z == 0.125)
        across.push_back(a.x);
      if (a.x == b.x && a.z == back && b.z == back && a.y == -0.5 && b.y == 0.5) up.push_back(a.x);
    }
    if (type == KcPlotAreaElem::kFlatPlot) {
      EXPECT_EQ(across, (std::vector<double>{-0.5, 0, 0.5}));
      EXPECT_EQ(up, (std::vector<double>{-0.5, 0, 0.5}));
    }
    // The axis itself stands at the front edge as in two dimensions.
    EXPECT_EQ(f.path.texts, (std::vector<std::string>{"0", "5", "10"}));
    axis->Release();
  }
}

// The per-series-row mode lays one floor band per series row under the back
// walls, and gives each row its own drawing box.
TEST(ChartKinds, SeriesRowsBandTheFloorAndTheDrawingBox) {
  ChartFixture f(106);
  KcPlotAreaElem* plotArea = f.chart->GetPlotArea();
  plotArea->SetWalls(true);
  plotArea->DoDraw(&f.path);
  EXPECT_EQ(f.path.quads.size(), 3u);
  f.path.quads.clear();
  plotArea->SetColumnMode(true);
  plotArea->SetDepth(3);
  plotArea->DoDraw(&f.path);
  ASSERT_EQ(f.path.quads.size(), 5u);
  const double bz = f.path.m_transform.backZ;
  for (int row = 0; row < 3; ++row) {
    const auto& [first, third] = f.path.quads[row];
    EXPECT_DOUBLE_EQ(first.y, -0.5 + row / 3.0) << row;
    EXPECT_DOUBLE_EQ(third.y, -0.5 + (row + 1) / 3.0) << row;
    EXPECT_EQ(first.z, bz) << row;
  }

  const struct {
    short depth;
    int row;
    bool exists;
    double ylo, yhi;
  } cases[] = {{3, 0, true, -0.525, -0.5 + 1 / 3.0 + 0.025},
               {3, 2, true, 0.5 - 1 / 3.0 - 0.025, 0.525},
               {3, 3, false, 0, 0},
               {3, -1, false, 0, 0},
               {0, 0, true, -0.525, 0.525}};
  for (const auto& c : cases) {
    plotArea->SetDepth(c.depth);
    KcVec3d low;
    KcVec3d high;
    ASSERT_EQ(plotArea->GetSeriesRowDrawingBox(c.row, &low, &high), c.exists) << c.row;
    if (!c.exists) continue;
    EXPECT_NEAR(low.y, c.ylo, 1e-12) << c.row;
    EXPECT_NEAR(high.y, c.yhi, 1e-12) << c.row;
    EXPECT_DOUBLE_EQ(low.x, -0.525);
    EXPECT_DOUBLE_EQ(low.z, -0.525);
    EXPECT_DOUBLE_EQ(high.z, 0.525);
  }
}

TEST(ChartKinds, ACategoryAxisBetweenTicksDropsTheIntervalPastItsEnd) {
  ChartFixture f(4);
  f.Data(301);
  f.Series({1, 2, 3, 4});
  KcAxisElem* axis = f.chart->CreateAxisElem(204, "x", f.canvas, nullptr);
  ASSERT_TRUE(axis->SetAxisKind(2));
  EXPECT_FALSE(axis->SetAxisKind(0));
  axis->SetAutoScale(false, false, false, false);
  axis->SetLimits(-0.5, 3.5);
  axis->SetSteps(1, 1);
  axis->DrawAxis(&f.path, {-0.5, -0.5, 0}, {1, 0, 0}, {0, 1, 0});
  EXPECT_EQ(f.path.texts, (std::vector<std::string>{"p0", "p1", "p2", "p3"}));
  // Category numbers round from 0.499 above.
  KcLabel label(axis);
  for (const auto& [v, expected] : {std::pair{2.4, "p2"}, {1.4, "p1"}, {1.499, "p2"}}) {
    label.Clear();
    ASSERT_TRUE(axis->SetTickLabel(&label, v));
    EXPECT_EQ(label.GetParagraphs().front()->GetText(), expected) << v;
  }
  EXPECT_FALSE(axis->SetTickLabel(&label, -0.6));
  axis->Release();
}

// --------------------------------------------------------------- pie layout

TEST(ChartKinds, PiesAreLaidOutAsAMatrix) {
  ChartFixture f(4);
  f.Data(301);
  for (int i = 0; i < 4; ++i) f.Series({1});
  auto* data = static_cast<KcPieData*>(f.data);
  KcPlotAreaElem* plotArea = f.chart->GetPlotArea();
  tagOBJPOS position = plotArea->GetPosition();
  position.sizeX = position.sizeY = 2880;
  plotArea->SetObjectPosition(&position);
  data->LayoutSeries(&f.path, static_cast<KcPieChartElem*>(f.chart), plotArea);
  const double centres[4][2] = {{-0.25, 0.25}, {0.25, 0.25}, {-0.25, -0.25}, {0.25, -0.25}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(f.PieSeries(i)->m_centerX, centres[i][0]) << i;
    EXPECT_DOUBLE_EQ(f.PieSeries(i)->m_centerY, centres[i][1]) << i;
    EXPECT_DOUBLE_EQ(f.PieSeries(i)->m_radiusX, 0.25);
  }
  // Three series in a plot twice as wide as high: one row of three.
  f.PieSeries(3)->VisibleField().SetValue(false);
  position.sizeX = 5760;
  plotArea->SetObjectPosition(&position);
  data->LayoutSeries(&f.path, static_cast<KcPieChartElem*>(f.chart), plotArea);
  int columns = 0, rows = 0;
  KcPieData::MatrixSize(3, 5760, 2880, &columns, &rows);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(rows, 1);
  EXPECT_DOUBLE_EQ(f.PieSeries(0)->m_radiusX, (1.0 / 6) * 0.5);
  EXPECT_DOUBLE_EQ(f.PieSeries(0)->m_radiusY, 1.0 / 6);
}

TEST(ChartKinds, NestedThreeDimensionalRings) {
  ChartFixture f(104);
  f.Data(302);
  for (int i = 0; i < 3; ++i) f.Series({1});
  ASSERT_TRUE(f.SetInt(f.chart, 13, KcPieChartElem::NestPies));
  auto* data = static_cast<KcPieData*>(f.data);
  data->LayoutSeries(&f.path, static_cast<KcPieChartElem*>(f.chart), f.chart->GetPlotArea());
  const double outer[3] = {0.5, 1.0 / 3, 1.0 / 6};
  const double inner[3] = {1.0 / 3 + 0.00125, 1.0 / 6 + 0.00125, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(f.PieSeries(i)->m_radiusX, outer[i], 1e-12) << i;
    EXPECT_NEAR(f.PieSeries(i)->m_innerRadiusX, inner[i], 1e-12) << i;
  }
}

TEST(ChartKinds, ThreeDimensionalOptionsAreReconciled) {
  const auto reconcile = [](int edge, bool doughnut, int layout, std::vector<std::string> expect,
                            bool doughnutAfter, int layoutAfter) {
    ChartFixture f(104);
    f.SetInt(f.chart, 5, edge);
    f.SetBool(f.chart, 6, doughnut);
    f.SetInt(f.chart, 13, layout);
    f.properties.errors.clear();
    f.chart->OnPropertiesComplete(&f.properties);
    auto* chart = static_cast<KcPieChart3dElem*>(f.chart);
    ASSERT_EQ(f.properties.errors.size(), expect.size());
    for (size_t i = 0; i < expect.size(); ++i) {
      EXPECT_NE(f.properties.errors[i].find(expect[i]), std::string::npos) << f.properties.errors[i];
      EXPECT_NE(f.properties.errors[i].find("'chart'"), std::string::npos);
    }
    EXPECT_EQ(chart->IsDoughnut(), doughnutAfter);
    EXPECT_EQ(chart->GetLayout(), layoutAfter);
  };
  reconcile(1, true, KcPieChartElem::NestPies, {"Doughnut option is turned off", "nested pies"},
            false, KcPieChartElem::FirstOnly);
  reconcile(0, true, KcPieChartElem::PieMatrix, {"instead of laying them out as a matrix"}, true,
            KcPieChartElem::NestPies);
  reconcile(0, true, KcPieChartElem::FirstOnly, {}, true, KcPieChartElem::NestPies);
}

// ------------------------------------------------------------------ slices

TEST(ChartKinds, SliceAnglesFollowTheValues) {
  ChartFixture f(4);
  f.Data(301);
  f.Series({1, 1, 2});
  KcPieElem* series = f.PieSeries(0);
  KcPie2dDrawing drawing(static_cast<KcPieData*>(f.data));
  series->ComputeTotal();
  series->ComputeSliceAngles(&drawing);
  std::vector<KcSliceElem*> slices;
  for (POSITION p = series->GetPointList()->GetHeadPosition(); p != nullptr;)
    slices.push_back(static_cast<KcSliceElem*>(series->GetPointList()->GetNext(p)));
  EXPECT_DOUBLE_EQ(slices[0]->m_sweep, kQuarter);
  EXPECT_DOUBLE_EQ(slices[1]->m_start, kQuarter);
  EXPECT_DOUBLE_EQ(slices[2]->m_sweep, 2 * kQuarter);
  // Counter-clockwise the first slice spans [-quarter, 0].
  f.SetBool(f.chart, 4, false);
  KcPie2dDrawing counter(static_cast<KcPieData*>(f.data));
  series->ComputeSliceAngles(&counter);
  EXPECT_DOUBLE_EQ(slices[0]->m_start, -kQuarter);
  EXPECT_DOUBLE_EQ(slices[0]->m_start + slices[0]->m_sweep, 0);
  EXPECT_DOUBLE_EQ(slices[1]->m_start, -2 * kQuarter);
  // A start angle of -90 degrees stays negative.
  f.Set(f.chart, 5, -90);
  EXPECT_DOUBLE_EQ(static_cast<KcPieChartElem*>(f.chart)->GetStartAngleRadians(),
                   -90 * kPieTurn / 360);
}

TEST(ChartKinds, SortingOrdersSlicesLargestFirst) {
  ChartFixture f(4);
  f.Data(301);
  f.Series({3, 5, 5, 1});
  KcPieElem* series = f.PieSeries(0);
  static_cast<KcSliceElem*>(series->GetPointList()->GetTail())->VisibleField().SetValue(false);
  series->SortSlicesByValue();
  std::vector<double> values;
  for (POSITION p = series->GetPointList()->GetHeadPosition(); p != nullptr;)
    values.push_back(static_cast<KcSliceElem*>(series->GetPointList()->GetNext(p))->GetValue());
  EXPECT_EQ(values, (std::vector<double>{5, 5, 3, 1}));
}

TEST(ChartKinds, ExternalLabelsFaceAwayFromTheCentre) {
  ChartFixture f(4);
  f.Data(301);
  f.Series({1});
  auto* slice = static_cast<KcSliceElem*>(f.PieSeries(0)->GetPointList()->GetHead());
  slice->m_start = kQuarter;  // the lower right quarter
  slice->m_sweep = kQuarter;
  slice->m_centerX = slice->m_centerY = slice->m_centerZ = 0;
  slice->m_radiusX = slice->m_radiusY = 0.4;
  int v = 0, h = 0;
  slice->GetLabelAnchor(&f.path, nullptr, nullptr, nullptr, &v, &h);
  EXPECT_EQ(v, 65);
  EXPECT_EQ(h, 69);
}

TEST(ChartKinds, ASliceOfNoSweepIsATriangle) {
  ChartFixture f(4);
  PieArcPolygon(&f.path, 0, 0, 0, 0.4, 0.4, 1, 0);
  // Three corners and the point that closes them.
  ASSERT_EQ(f.path.fills.size(), 1u);
  EXPECT_EQ(f.path.fills[0], 4);
}

TEST(ChartKinds, OverlappingLabelsMoveOutAndGetLeaders) {
  ChartFixture f(4);
  f.Data(301);
  f.Series({1, 0.0001});
  f.SetBool(f.chart, 8, true);
  KcPieElem* series = f.PieSeries(0);
  for (POSITION p = series->GetPointList()->GetHeadPosition(); p != nullptr;) {
    KcPointElem* point = series->GetPointList()->GetNext(p);
    KcFieldVariant label;
    label.SetString("Overlapping");
    point->SetPropertyEx(&f.properties, "Label", 2, label);
  }
  f.chart->GetPlotArea()->ApplyViewTransform(&f.path);
  KcPie2dDrawing drawing(static_cast<KcPieData*>(f.data));
  static_cast<KcPieData*>(f.data)->LayoutSeries(&f.path, static_cast<KcPieChartElem*>(f.chart),
                                                f.chart->GetPlotArea());
  // Where the second label would stand without the search.
  auto* second = static_cast<KcSliceElem*>(series->GetPointList()->GetTail());
  series->ComputeTotal();
  series->ComputeSliceAngles(&drawing);
  int anchorX = 0, anchorY = 0, v = 0, h = 0;
  second->GetLabelAnchor(&f.path, &drawing, &anchorX, &anchorY, &v, &h);
  ASSERT_TRUE(series->Draw(&f.path, &drawing));
  ASSERT_EQ(drawing.m_labelRects.size(), 2u);
  CRectArray first;
  first.push_back(drawing.m_labelRects[0]);
  EXPECT_FALSE(first.Intersects(drawing.m_labelRects[1]));
  // The moved label stepped outward along its slice's middle: farther from
  // the pie's centre than its anchor.
  int cx = 0, cy = 0;
  f.path.m_transform.Project(second->m_centerX, second->m_centerY, second->m_centerZ, &cx, &cy,
                             nullptr);
  f.path.TwipsToDevice(cx, cy, &cx, &cy);
  const RECT& moved = drawing.m_labelRects[1];
  const auto distance = [&](double x, double y) { return std::hypot(x - cx, y - cy); };
  EXPECT_GT(distance((moved.left + moved.right) / 2.0, (moved.top + moved.bottom) / 2.0),
            distance(anchorX, anchorY) + 1);
  // Only the moved label has a leader: from the rim at the slice's middle to
  // its label.
  const auto leaders = [&](const KcSliceElem* slice) {
    int rx = 0, ry = 0;
    f.path.m_transform.Project(slice->m_centerX + slice->m_radiusX * std::sin(slice->MiddleAngle()),
                               slice->m_centerY + slice->m_radiusY * std::cos(slice->MiddleAngle()),
                               slice->m_centerZ, &rx, &ry, nullptr);
    std::vector<POINT> ends;
    for (const auto& [from, to] : f.path.segments)
      if (from.x == rx && from.y == ry) ends.push_back(to);
    return ends;
  };
  EXPECT_TRUE(leaders(static_cast<KcSliceElem*>(series->GetPointList()->GetHead())).empty());
  const std::vector<POINT> ends = leaders(second);
  ASSERT_EQ(ends.size(), 1u);
  // The label's edges in the path's twips, as the leader's end is drawn.
  int left = 0, top = 0, right = 0, bottom = 0;
  f.path.DeviceToTwips(moved.left, moved.top, &left, &top);
  f.path.DeviceToTwips(moved.right, moved.bottom, &right, &bottom);
  const POINT end = ends[0];
  EXPECT_TRUE(std::min(left, right) <= end.x && end.x <= std::max(left, right) &&
              std::min(top, bottom) <= end.y && end.y <= std::max(top, bottom))
      << end.x << "," << end.y << " against " << left << "," << top << " " << right << "," << bottom;
  // Rectangles that only touch do not intersect.
  CRectArray square;
  square.push_back(RECT{0, 0, 10, 10});
  EXPECT_FALSE(square.Intersects(RECT{10, 0, 20, 10}));
  EXPECT_TRUE(square.Intersects(RECT{9, 9, 20, 20}));
}

// ------------------------------------------------------------------ solids

TEST(ChartKinds, SolidPiesDrawFarthestFirstAndAOneSlicePieIsACylinder) {
  ChartFixture f(104);
  f.Data(302);
  // A matrix of two rows: the rows lie at different depths, and the nearer
  // row's pies come first in the list.
  f.Series({1});
  f.Series({1, 2});
  f.Series({3});
  f.Series({4});
  auto* data = static_cast<KcPieData*>(f.data);
  data->LayoutSeries(&f.path, static_cast<KcPieChartElem*>(f.chart), f.chart->GetPlotArea());
  KcPie3dDrawing drawing(data);
  // Rows turned upside down, so that the list starts with the nearer row.
  std::vector<int> before;
  for (POSITION p = data->GetSeriesList()->GetHeadPosition(); p != nullptr;) {
    auto* s = static_cast<KcPieElem*>(data->GetSeriesList()->GetNext(p));
    s->m_centerY = -s->m_centerY;
    before.push_back(f.path.m_transform.ProjectDepth(s->m_centerX, s->m_centerY, s->m_centerZ));
  }
  ASSERT_FALSE(std::is_sorted(before.begin(), before.end()));
  drawing.SortSeriesByDepth(&f.path);
  std::vector<int> depths;
  for (POSITION p = drawing.GetSeries().GetHeadPosition(); p != nullptr;) {
    KcPieElem* s = drawing.GetSeries().GetNext(p);
    depths.push_back(f.path.m_transform.ProjectDepth(s->m_centerX, s->m_centerY, s->m_centerZ));
  }
  EXPECT_TRUE(std::is_sorted(depths.begin(), depths.end()));
  EXPECT_LT(depths.front(), depths.back());
  // The one-slice series is a cylinder: 40 side bands and two caps, culled.
  KcPieElem* single = f.PieSeries(0);
  ASSERT_TRUE(single->Draw(&f.path, &drawing));
  KcRenderObject cylinder;
  auto* slice = static_cast<KcSlice3dElem*>(single->GetPointList()->GetHead());
  cylinder.AddCylinder(&f.path, slice->m_centerX, slice->m_centerY, slice->m_centerZ,
                       slice->m_radiusX, slice->m_radiusY, slice->m_height, nullptr, nullptr,
                       nullptr, true, 40);
  EXPECT_EQ(drawing.m_renderer.GetFaceCount(), cylinder.GetFaceCount());
  // Without lighting the drawing's renderer shades nothing.
  f.SetBool(f.chart, 9, false);
  EXPECT_FALSE(KcPie3dDrawing(data).m_renderer.IsShadingOn());
}

// ----------------------------------------------------------------- columns

TEST(ChartKinds, TheColumnWalkCoversVisibleSeries) {
  ChartFixture f(106);
  auto* data = static_cast<KcXYZColData*>(f.Data(303));
  f.Series({1, 2, 3, 4});
  f.Series({5, 1, 1, 1}, false);
  f.Series({2, 9, 1, 1});
  EXPECT_EQ(data->WalkColumns(false, false, nullptr, nullptr), 8);
  tagDPOINT3D low;
  tagDPOINT3D high;
  EXPECT_EQ(data->GetValueExtent(low, high), 8);
  EXPECT_EQ(high.x, 3);
  EXPECT_EQ(high.y, 1);  // the hidden series takes no row
  EXPECT_EQ(high.z, 9);
  EXPECT_EQ(low.x + low.y + low.z, 0);
  // A shorter series ends its row at its last point.
  f.Series({7, 7});
  EXPECT_EQ(data->WalkColumns(false, false, nullptr, nullptr), 10);
}

TEST(ChartKinds, ColumnsAreMappedThroughTheAxesIntoThePlotBox) {
  ChartFixture f(106);
  f.Data(303);
  f.Series({1, 2, 3, 4});
  f.Series({4, 3, 2, 1});
  KcAxisElem* x = f.chart->CreateAxisElem(204, "x", f.canvas, nullptr);
  KcAxisElem* y = f.chart->CreateAxisElem(205, "y", f.canvas, nullptr);
  KcAxisElem* z = f.chart->CreateAxisElem(203, "z", f.canvas, nullptr);
  x->SetAxisKind(2);
  y->SetAxisKind(2);
  f.chart->DoDraw(&f.path);
  ASSERT_EQ(f.path.boxes.size(), 8u);
  for (const auto& box : f.path.boxes) {
    for (const double c : box) {
      EXPECT_GE(c, -0.5);
      EXPECT_LE(c, 0.5);
    }
    // Corners come ordered, also through the reversed Y category axis.
    EXPECT_LT(box[0], box[3]);
    EXPECT_LT(box[1], box[4]);
    EXPECT_LE(box[2], box[5]);
  }
  // The farthest column (last series, last point) comes first.
  EXPECT_GT(f.path.boxes.front()[4], f.path.boxes.back()[4]);
  x->Release();
  y->Release();
  z->Release();
}

// All-zero values scale the value axis to 0..0: every column is a flat box
// at the floor and the axis shows its one label, "0".
TEST(ChartKinds, AllZeroColumnsStandFlatOverTheirZeroLabel) {
  ChartFixture f(106);
  f.Data(303);
  f.Series({0, 0, 0});
  f.Series({0, 0, 0});
  std::vector<KcAxisElem*> axes;
  for (const int type : {204, 205, 203}) axes.push_back(f.chart->CreateAxisElem(type, "a", f.canvas, nullptr));
  axes[0]->SetAxisKind(2);
  axes[1]->SetAxisKind(2);
  f.chart->DoDraw(&f.path);
  ASSERT_EQ(f.path.boxes.size(), 6u);
  for (const auto& box : f.path.boxes) {
    for (const double c : box) EXPECT_TRUE(std::isfinite(c));
    EXPECT_EQ(box[2], box[5]);
  }
  EXPECT_NE(std::find(f.path.texts.begin(), f.path.texts.end(), "0"), f.path.texts.end());
  for (KcAxisElem* axis : axes) axis->Release();
}

// One series on category axes of their default kind: the Y axis spans one
// category (0..0), which maps to its start, and the columns are drawn.
TEST(ChartKinds, OneSeriesOnDefaultCategoryAxesDrawsItsColumns) {
  ChartFixture f(106);
  f.Data(303);
  f.Series({1, 2, 3});
  std::vector<KcAxisElem*> axes;
  for (const int type : {204, 205, 203}) axes.push_back(f.chart->CreateAxisElem(type, "a", f.canvas, nullptr));
  f.chart->DoDraw(&f.path);
  ASSERT_EQ(f.path.boxes.size(), 3u);
  for (const auto& box : f.path.boxes) {
    for (const double c : box) EXPECT_TRUE(std::isfinite(c));
    EXPECT_LT(box[0], box[3]);  // as wide as a category allows
    EXPECT_LT(box[2], box[5]);  // as high as the value
    // At the start of the one-category Y axis (its far end: the axis runs
    // reversed).
    EXPECT_EQ(std::fabs(box[1]), 0.5);
  }
  for (KcAxisElem* axis : axes) axis->Release();
}

// A pie whose values sum past the largest double draws without failing:
// the overflowing values share the turn in their proportions; an infinity
// is stored as 0.
TEST(ChartKinds, PiesOfHugeValuesShareTheTurn) {
  for (const int type : {4, 104}) {
    ChartFixture f(type);
    f.Data(type == 4 ? 301 : 302);
    f.Series({9e307, 9e307, 4.5e307});
    KcPieElem* series = f.PieSeries(0);
    auto* third = static_cast<KcSliceElem*>(series->GetPointList()->GetTail());
    f.chart->DoDraw(&f.path);
    std::vector<double> sweeps;
    for (POSITION p = series->GetPointList()->GetHeadPosition(); p != nullptr;)
      sweeps.push_back(static_cast<KcSliceElem*>(series->GetPointList()->GetNext(p))->m_sweep);
    EXPECT_NEAR(sweeps[0], kPieTurn * 0.4, 1e-9) << type;
    EXPECT_NEAR(sweeps[1], kPieTurn * 0.4, 1e-9) << type;
    EXPECT_NEAR(sweeps[2], kPieTurn * 0.2, 1e-9) << type;
    EXPECT_FALSE(f.path.fills.empty()) << type;
    // An infinity is refused by the setter and counts as nothing.
    f.Set(third, 1, HUGE_VAL);
    f.chart->DoDraw(&f.path);
    EXPECT_EQ(third->m_sweep, 0) << type;
    EXPECT_NEAR(static_cast<KcSliceElem*>(series->GetPointList()->GetHead())->m_sweep,
                kPieTurn / 2, 1e-9);
  }
}

TEST(ChartKinds, AHeldSeriesOutlivesItsReleasedDataSet) {
  ChartFixture f(106);
  KcDataElem* data = f.chart->CreateDataElem(303, "d", f.canvas, nullptr);
  KcSeriesElem* series = data->CreateSeriesElem("s", f.canvas, nullptr);
  data->Release();
  f.chart->RemoveAllChildren();
  EXPECT_EQ(series->GetDataSet(), nullptr);
  series->Release();
}

}  // namespace
