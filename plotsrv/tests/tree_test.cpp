// The element tree: groups and their children, bounding rectangles, the
// chart's axis selection and scaling pass, drawing order, data sets with
// their series and points, and the value extent.
#include <gtest/gtest.h>

#include <string>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/tests/drawing_surface.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/elements/plotsrv_app.h"
#include "plotsrv/tests/test_elements.h"

namespace KORVANE_FILE_NAMESPACE {

using plotsrv_test::EventLog;
using plotsrv_test::TestAxis;
using plotsrv_test::TestChart;
using plotsrv_test::TestData;

// A chart with a plot area of type 6 and no class object.
struct ChartHolder {
  TestChart* chart = new TestChart;
  // Init is not called, so the chart has no canvas either; a test that needs one builds its own
  // chart.
  ChartHolder() { chart->CreatePlotArea(6, false); }
  ~ChartHolder() { chart->Release(); }
  template <class T>
  T* Add(T* node) {
    // The chart takes its own reference, so the creator's is dropped here. The returned pointer
    // stays good only while the chart, or a reference the test adds, holds the node.
    chart->AddChild(node);
    node->Release();
    return node;
  }
};

// A path over a small bitmap.
struct PathHolder {
  // Members are initialised in the order they are declared: context needs canvas and surface, and
  // path needs canvas and context, so they cannot be reordered.
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  gpk_test::DrawingSurface surface{40, 40};
  KcDrawContext context{canvas, &surface.dc()};
  KcPath path{canvas, &context};
  ~PathHolder() { canvas->Release(); }
};

// The origin is the centre of the box in whole units: 101 / 2 gives 50 and 51 / 2 gives 25. The
// box must still come back unchanged, although the centre lost its half unit.
TEST(GroupElem, SetBoundingRectMovesTheOriginAndSize) {
  ChartHolder holder;
  holder.chart->SetBoundingRect(KcWBox(0, 0, 101, 51));
  tagOBJPOS position;
  // The qualified name calls the group's version even if the chart overrides it.
  static_cast<KcGroupElem*>(holder.chart)->KcGroupElem::GetObjectPosition(&position);
  EXPECT_EQ(position.originX, 50);
  EXPECT_EQ(position.originY, 25);
  EXPECT_EQ(position.sizeX, 101);
  EXPECT_EQ(position.sizeY, 51);
  KcWBox box;
  holder.chart->GetBoundingRect(&box);
  EXPECT_EQ(box, KcWBox(0, 0, 101, 51));
}

TEST(GroupElem, AddsAndRemovesOnlyItsOwnChildren) {
  ChartHolder first;
  ChartHolder second;
  EXPECT_FALSE(first.chart->AddChild(nullptr));
  TestAxis* axis = first.Add(new TestAxis(0, "x"));
  EXPECT_EQ(axis->GetGroup(), first.chart);
  EXPECT_EQ(axis->GetChartGroup(), first.chart);
  EXPECT_EQ(axis->GetPlotArea(), first.chart->GetPlotArea());
  // Removing a child through a chart that is not its parent does nothing: the first chart still
  // counts its plot area and the axis, 2 in all.
  second.chart->RemoveChild(axis);
  EXPECT_EQ(first.chart->GetChildCount(), 2);
  // The extra reference keeps the axis alive after the chart lets go, so its cleared group pointer
  // can be read. The final Release returning 0 shows that no reference was left behind.
  axis->AddRef();
  first.chart->RemoveChild(axis);
  EXPECT_EQ(first.chart->GetChildCount(), 1);
  EXPECT_EQ(axis->GetGroup(), nullptr);
  EXPECT_EQ(axis->Release(), 0u);
}

TEST(ChartElem, InvisibleChildrenGiveNoBoundingRect) {
  ChartHolder holder;
  TestAxis* axis = holder.Add(new TestAxis(0, "x"));
  axis->SetBoundingRect(KcWBox(1, 1, 5, 5));
  axis->VisibleField().SetValue(false);
  holder.chart->GetPlotArea()->VisibleField().SetValue(false);
  // The odd starting values show whether the box was written. With no visible child the call
  // returns false and leaves them alone; once the axis is visible, its box alone is the result.
  KcWBox box(7, 7, 9, 9);
  EXPECT_FALSE(holder.chart->ComputeBoundingRect(&box));
  EXPECT_EQ(box, KcWBox(7, 7, 9, 9));
  axis->VisibleField().SetValue(true);
  EXPECT_TRUE(holder.chart->ComputeBoundingRect(&box));
  EXPECT_EQ(box, KcWBox(1, 1, 5, 5));
}

TEST(ChartElem, AnInvisibleChartDrawsNothing) {
  ChartHolder holder;
  holder.Add(new TestAxis(0, "x"));
  // Set before the draw so that the last check can show a skipped draw keeps the earlier
  // rectangle.
  holder.chart->SetBoundingRect(KcWBox(1, 2, 3, 4));
  holder.chart->VisibleField().SetValue(false);
  PathHolder path;
  EventLog().clear();
  EXPECT_EQ(holder.chart->DoDraw(&path.path), 0);
  EXPECT_TRUE(EventLog().empty());
  KcWBox box;
  holder.chart->GetBoundingRect(&box);
  EXPECT_EQ(box, KcWBox(1, 2, 3, 4));
}

TEST(ChartElem, SelectsTheFirstAxisOfEachAlignmentAndScalesOnlyUsedOnes) {
  ChartHolder holder;
  TestAxis* x1 = holder.Add(new TestAxis(0, "x1"));
  TestAxis* y1 = holder.Add(new TestAxis(1, "y1"));
  TestAxis* x2 = holder.Add(new TestAxis(0, "x2"));
  TestAxis* y2 = holder.Add(new TestAxis(1, "y2"));
  TestData* data = holder.Add(new TestData);
  // The data spans 3.7 to 48.2 in x and 0 to 1.3 in y. Scaling widens this to round limits, 0 to
  // 50 for x1 and an upper end of 1.4 for y1.
  data->hasExtent = true;
  data->low = {3.7, 0, 0};
  data->high = {48.2, 1.3, 0};
  x2->SetLimits(-1, 1);

  EXPECT_EQ(holder.chart->GetAlignedAxisCount(1), 2);
  // Numbers count from 1 within one alignment: y2 is the second y axis although it was the fourth
  // axis added.
  EXPECT_EQ(holder.chart->GetAlignedAxisNum(y2), 2);
  EXPECT_EQ(holder.chart->GetAxisCount(), 4);
  EXPECT_EQ(holder.chart->GetDataCount(), 1);
  EXPECT_EQ(holder.chart->GetAlignedAxis(0, 2), nullptr);
  // The result is the data set that uses the axis, not a plain flag, and null for an axis that is
  // passed over because an earlier one has its alignment.
  EXPECT_EQ(holder.chart->IsAxisUsed(x1), data);
  EXPECT_EQ(holder.chart->IsAxisUsed(x2), nullptr);

  PathHolder path;
  // InitAxes puts the chosen axes on the path before ScaleAxes runs with that path. No axis here
  // is a z axis, so that pointer stays null.
  holder.chart->InitAxes(&path.path);
  EXPECT_EQ(path.path.m_xAxis, x1);
  EXPECT_EQ(path.path.m_yAxis, y1);
  EXPECT_EQ(path.path.m_zAxis, nullptr);
  holder.chart->ScaleAxes(&path.path);
  EXPECT_TRUE(x1->IsUsed());
  EXPECT_FALSE(x2->IsUsed());
  EXPECT_EQ(x1->GetMinValue(), 0);
  EXPECT_EQ(x1->GetMaxValue(), 50);
  EXPECT_DOUBLE_EQ(y1->GetMaxValue(), 1.4);
  EXPECT_EQ(x2->GetMinValue(), -1);  // unused: its limits stay
  EXPECT_TRUE(holder.chart->GetPlotArea()->GetAxesScaled());

  // Scaled once until invalidated.
  data->high = {100, 1.3, 0};
  // The new upper end of 100 is ignored, because the plot area is already marked as scaled. It
  // takes effect after InvalidateAxisScales and another pass.
  holder.chart->ScaleAxes(&path.path);
  EXPECT_EQ(x1->GetMaxValue(), 50);
  holder.chart->InvalidateAxisScales();
  holder.chart->ScaleAxes(&path.path);
  EXPECT_EQ(x1->GetMaxValue(), 100);
}

// InitAxes is not called, so the path has no axis in any direction and each falls back to -0.5 to
// 0.5. The three minima come first, then the three maxima.
TEST(ChartElem, AxisExtentsWithoutAxesSpanTheCube) {
  PathHolder path;
  double extent[6];
  KcChartElem::GetAxisExtent(&path.path, &extent[0], &extent[1], &extent[2], &extent[3],
                             &extent[4], &extent[5]);
  EXPECT_EQ(std::vector<double>(extent, extent + 6),
            (std::vector<double>{-0.5, -0.5, -0.5, 0.5, 0.5, 0.5}));
}

// The y axis is added after the data on purpose: axes are drawn together, in the order they were
// added among themselves, whichever side of the data they fall on.
TEST(ChartElem, DrawsAxesBeforeOrAfterTheData) {
  for (const bool axesOverData : {false, true}) {
    ChartHolder holder;
    holder.Add(new TestAxis(0, "x"));
    holder.Add(new TestData);
    holder.Add(new TestAxis(1, "y"));
    holder.chart->GetPlotArea()->SetAxesOverData(axesOverData);
    PathHolder path;
    EventLog().clear();
    EXPECT_EQ(holder.chart->DoDraw(&path.path), 1);
    const std::vector<std::string> expected =
        axesOverData ? std::vector<std::string>{"draw data", "draw x", "draw y"}
                     : std::vector<std::string>{"draw x", "draw y", "draw data"};
    EXPECT_EQ(EventLog(), expected);
  }
}

TEST(ChartElem, CreatesChildrenThroughTheRegistryAndReportsFailures) {
  // Needed for the successful case below, which finds type 304 in the registry. The call does no
  // harm if another test has made it already.
  plotsrv_test::RegisterTestClasses();
  ChartHolder holder;
  const struct {
    bool axis;
    int type;
    const char* message;
  } kCases[] = {
      {false, 300, "Error: Unknown data type '300': cannot create 'd'"},
      {false, 305, "Error: Data type '305' not supported by chart: cannot create 'd'"},
      {true, 206, "Error: Unknown axis type '206': cannot create 'd'"},
  };
  // An unknown type and a known kind of failure, a type the chart does not support, give different
  // messages. Both return null.
  for (const auto& c : kCases) {
    CString error;
    void* created = c.axis ? static_cast<void*>(holder.chart->CreateAxisElem(c.type, "d", nullptr, &error))
                           : static_cast<void*>(holder.chart->CreateDataElem(c.type, "d", nullptr, &error));
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(std::string(error), c.message);
  }
  // The failed attempts added nothing: the one child is the plot area.
  EXPECT_EQ(holder.chart->GetChildCount(), 1);

  KcDataElem* data = holder.chart->CreateDataElem(304, "d", nullptr, nullptr);
  ASSERT_NE(data, nullptr);
  // One reference belongs to the chart and one to the caller, who must release it.
  EXPECT_EQ(data->GetRefCount(), 2u);
  EXPECT_EQ(holder.chart->GetData(0), data);
  data->Release();
}

TEST(DataElem, HoldsSeriesAndPointsThatOutliveItDetached) {
  plotsrv_test::RegisterTestClasses();
  auto* data = new TestData;
  KcSeriesElem* first = data->CreateSeriesElem("s1", nullptr, nullptr);
  KcSeriesElem* second = data->CreateSeriesElem("s2", nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetRefCount(), 2u);
  EXPECT_EQ(first->GetType(), 404);
  EXPECT_EQ(data->GetSeriesList()->GetTail(), second);
  EXPECT_EQ(first->GetDataSet(), data);
  second->VisibleField().SetValue(false);
  // The list argument may be null when just the count is wanted. Hiding s2 leaves 1.
  EXPECT_EQ(data->GetVisibleSeriesList(nullptr), 1);
  KcPointElem* point = first->CreatePointElem("p", nullptr, nullptr);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->GetSeries(), first);
  EXPECT_EQ(first->GetVisiblePointCount(), 1);
  // Drops the caller's reference to s2, leaving the data set as its last owner, while s1 is still
  // held here. That is why releasing the data set destroys s2 alone.
  second->Release();

  EventLog().clear();
  data->Release();
  EXPECT_EQ(EventLog(), std::vector<std::string>{"destroy s2"});
  // The survivor's pointer to its data set is cleared, so it does not refer to a destroyed object.
  // The point below loses its series in the same way.
  EXPECT_EQ(first->GetDataSet(), nullptr);
  EXPECT_EQ(point->GetSeries(), first);  // the series still holds its point
  first->Release();
  EXPECT_EQ(point->GetSeries(), nullptr);
  EXPECT_EQ(point->Release(), 0u);
}

TEST(DataElem, SeriesOfAnUnregisteredTypeAreReported) {
  // Type 405 is not among the registered kinds, so the series cannot be created, an error text is
  // given and the list stays empty.
  class OrphanData : public TestData {
   public:
    int GetSeriesType() const override { return 405; }
  };
  auto* data = new OrphanData;
  CString error;
  EXPECT_EQ(data->CreateSeriesElem("s", nullptr, &error), nullptr);
  EXPECT_EQ(std::string(error),
            "Error: Series type '405' not supported by dataset type: cannot create 's'");
  EXPECT_TRUE(data->GetSeriesList()->IsEmpty());
  data->Release();
}

// The two corners of a box come in no fixed order, so both count for both ends: y values 5, 2, 1
// and 0 give 0 to 5, and z values 0, 0, -1 and 4 give -1 to 4. The count goes up by one per box.
TEST(ValueExtent, WidensOverThePointsBoxes) {
  tagVALUEEXTENT extent;
  const tagPOINTBOX first = {{1, 5, 0}, {0, 2, 0}};
  const tagPOINTBOX second = {{3, 1, -1}, {2, 0, 4}};
  EXPECT_EQ(ValueExtentCallback(&first, &extent), 1);
  EXPECT_EQ(ValueExtentCallback(&second, &extent), 1);
  EXPECT_EQ(std::vector<double>({extent.minX, extent.minY, extent.minZ}), (std::vector<double>{0, 0, -1}));
  EXPECT_EQ(std::vector<double>({extent.maxX, extent.maxY, extent.maxZ}), (std::vector<double>{3, 5, 4}));
  EXPECT_EQ(extent.count, 2);
}

// The refused values 0 and 101 leave the starting 75 in place, while 100 itself is accepted.
TEST(BarData, TakesPercentagesFromOneToAHundred) {
  auto* data = new TestData;
  EXPECT_FALSE(data->SetXBarPercentage(0));
  EXPECT_FALSE(data->SetXBarPercentage(101));
  EXPECT_EQ(data->GetXBarPercentage(), 75);
  EXPECT_TRUE(data->SetXBarPercentage(100));
  EXPECT_EQ(data->GetXBarPercentage(), 100);
  data->Release();
}

TEST(LegendData, HoldsAtMost128EntriesWithTheirOwnCopies) {
  KcLegendData legend;
  KcBrushObj brush;
  brush.SetForegroundColor(RGB(1, 2, 3));
  KcPenObj pen;
  // Add returns the index of the new entry. These calls fill 0 to 126, the next takes 127, and
  // after that Add returns -1 and AddEntry false.
  for (int index = 0; index < 127; ++index) ASSERT_EQ(legend.Add(0, &brush, &pen, "entry"), index);
  EXPECT_EQ(legend.Add(7, &brush, &pen, "last"), 127);
  EXPECT_EQ(legend.Add(7, &brush, &pen, "one too many"), -1);
  EXPECT_FALSE(legend.AddEntry(&brush, &pen, 7, "one too many"));
  EXPECT_EQ(legend.GetCount(), 128);
  // Changing the brush afterwards must not reach the stored entry, which keeps the colour it was
  // added with.
  brush.SetForegroundColor(RGB(9, 9, 9));
  EXPECT_EQ(legend.GetEntry(127)->m_brush.GetForegroundColor(), RGB(1, 2, 3));
  EXPECT_EQ(std::string(legend.GetEntry(127)->m_text), "last");
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

TEST(ChartElem, PerformDrawFitsThePlotAreaIntoTheChartBoxOnTheDevice) {
  auto* chart = new TestChart;
  chart->CreatePlotArea(1, true);
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  chart->Init("chart", canvas, nullptr);
  KcWBox deviceBox;
  // Turns the pixel box into the canvas's units, 15 twips to a pixel here: 96 pixels become 1440
  // and 48 become 720. The chart box has to be set before PerformDraw.
  canvas->Convert(KcSBox(10, 20, 106, 68), deviceBox);
  chart->SetChartBox(deviceBox);  // 96 by 48 pixels at (10, 20)
  gpk_test::DrawingSurface surface(120, 120);
  KcDrawContext context(canvas, &surface.dc());
  chart->PerformDraw(&context);

  tagOBJPOS position;
  chart->GetObjectPosition(&position);
  EXPECT_EQ(position.originX, 870);  // twips: (10 + 106) / 2 pixels
  EXPECT_EQ(position.originY, 660);
  EXPECT_EQ(position.sizeX, 1440);
  EXPECT_EQ(position.sizeY, 720);
  const COLORREF fill = chart->GetPlotArea()->GetFill().GetForegroundColor();
  // Pixel (58, 44) is the centre of the box and takes the plot area's fill; (5, 44) lies left of
  // its edge at 10 and stays white.
  EXPECT_EQ(surface.At(58, 44), fill);
  EXPECT_EQ(surface.At(5, 44), RGB(255, 255, 255));
  KcWBox drawn;
  // After drawing, the bounding rectangle is in device pixels, unlike the object position above,
  // which is in twips.
  ASSERT_TRUE(chart->GetBoundingRect(&drawn));
  EXPECT_EQ(drawn, KcWBox(10, 20, 106, 68));
  chart->Release();
  canvas->Release();
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

TEST(DataElem, MapsMissingDirectionsToThePlotAreasDefaults) {
  // A direction with no axis ignores the point's own value, and the plot type decides what
  // replaces it. The numbers are exact in binary, so they can be compared without a tolerance.
  const struct {
    int plotType;
    bool xAxis;
    double x, y, z;
  } kCases[] = {
      {6, true, 0.25, 0.5, -0.5},   // no Y or Z axis: the back faces
      {6, false, 0.5, 0.5, -0.5},   // no axis at all
      {1, true, 0.25, -0.5, 0.0},  // flat: z is 0
      {4, true, 0.0, 0.0, 0.0},    // a pie sits at the centre
  };
  for (const auto& c : kCases) {
    ChartHolder holder;
    // Removes the type 6 plot area the holder made, so that one of the type under test can take
    // its place.
    holder.chart->RemoveAllChildren();
    holder.chart->CreatePlotArea(c.plotType, false);
    TestAxis* x = holder.Add(new TestAxis(0, "x"));
    TestData* data = holder.Add(new TestData);
    PathHolder path;
    holder.chart->GetPlotArea()->ApplyViewTransform(&path.path);
    // Set by hand instead of through InitAxes, so the same chart can be tried with and without an
    // x axis.
    path.path.m_xAxis = c.xAxis ? x : nullptr;
    const KcVec3d mapped = data->MapPoint(&path.path, KcVec3d{0.25, 0.125, 0.375});
    EXPECT_EQ(mapped.x, c.x) << c.plotType;
    EXPECT_EQ(mapped.y, c.y) << c.plotType;
    EXPECT_EQ(mapped.z, c.z) << c.plotType;
  }
}

}  // namespace
