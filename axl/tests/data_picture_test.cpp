// Pictures of query rows: six SQLite rows placed as bars through an axis
// locator, and the same rows as the slices of a two-dimensional pie chart.
// Each window is written as a PNG into the build folder for people to look
// at (axl_data_bars.png, axl_data_pie.png) and compared with the golden in
// tests/data with a tolerance.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "axl/stmts/chart_stmts.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/tests/data_methods.h"
#include "axl/tests/golden_picture.h"
#include "axl/tests/test_host.h"
#include "axl/world/chart_objs.h"
#include "axl/world/data_set_obj.h"
#include "axl/world/query_obj.h"
#include "axl/world/viewer_state.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/win_app.h"
#include "platform/gdi/image_files.h"
#include "platform/kernel/tests/scoped_test_folder.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::HostDisplayMgr;
using axl_test::SqliteFile;
using axl_test::SqliteRequestMgr;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

const std::vector<std::string> kSales = {
    "create table sales(slot real, v real, color integer, name text)",
    "insert into sales values(1, 40, 14070850, 'North')",  // RGB(66, 180, 214)
    "insert into sales values(2, 75, 2852070, 'South')",   // RGB(230, 132, 43)
    "insert into sales values(3, 20, 5941850, 'East')",    // RGB(90, 170, 90)
    "insert into sales values(4, 90, 4605640, 'West')",    // RGB(200, 70, 70)
    "insert into sales values(5, 55, 12480150, 'Centre')", // RGB(150, 110, 190)
    "insert into sales values(6, 30, 5296880, 'Coast')",   // RGB(240, 210, 80)
};

// A headless window whose canvas has the world origin in its middle (one
// world unit a pixel), the test host over the sales file, and this thread
// as the user-interface thread.
class DataPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = new KcStdCanvas(window.wnd(), 0);
    window.Show(canvas);
    canvas->Release();
    const KcWRange horizontal(-kWidth / 2.0, kWidth / 2.0), vertical(-kHeight / 2.0, kHeight / 2.0);
    canvas->reset(&horizontal, &vertical);
    file = std::make_unique<SqliteFile>(folder.Path() + "/sales.db", kSales);
    requests = std::make_unique<SqliteRequestMgr>(file->GetPath());
    host = std::make_unique<HostDisplayMgr>(requests.get());
    host->viewerState = &viewerState;
  }
  void TearDown() override {
    requests->WaitForFetches();
    host->Drain();
  }

  // Writes the window, then compares it with its golden.
  void ExpectGolden(const std::string& name) {
    window.wnd()->Invalidate();
    window.wnd()->UpdateWindow();
    const std::string written = std::string(KORVANE_BINARY_DIR) + "/" + name;
    ASSERT_TRUE(korvane::SaveWindowAsPng(window.hwnd(), written.c_str()));
    const axl_test::PictureComparison picture = axl_test::CompareWithGolden(
        window.wnd(), kWidth, kHeight, std::string(KORVANE_SOURCE_DIR) + "/axl/tests/data/" + name, 1);
    ASSERT_TRUE(picture.loaded) << picture.error;
    EXPECT_LE(picture.differing, kWidth * kHeight / 100) << name;
    EXPECT_GT(picture.coloured, kWidth * kHeight / 20) << name;
  }

  CWinApp app{"DataPictures"};
  gpk_test::CanvasHostWindow window{kWidth, kHeight};
  KcStdCanvas* canvas = nullptr;
  korvane::test::ScopedTestFolder folder;
  std::unique_ptr<SqliteFile> file;
  std::unique_ptr<SqliteRequestMgr> requests;
  std::unique_ptr<HostDisplayMgr> host;
  KcViewerState viewerState;
};

TEST_F(DataPictures, BarsPlacedThroughAnAxisLocator) {
  KcGraphObj* graph = axl_test::AxisGraph(canvas, 7, 100, 3, 2);
  auto* query = new KcQueryObj("Sales", "conn", nullptr, "select slot, v, color, name from sales order by slot",
                               nullptr, nullptr, nullptr, "", "");
  KcCGMethod* method = axl_test::BarMethod(true);
  auto* dataSet = new KcDataSetObj("Bars", canvas, query, nullptr, method, nullptr);
  method->Release();
  query->Release();
  {
    std::unique_ptr<axl_test::TestContext> ctx(host->NewContext(canvas));
    ASSERT_TRUE(dataSet->InitContext(ctx.get()));
  }
  KcDataObjDLP list;
  list.AddTail(dataSet);
  graph->SetDataSets(&list);
  graph->CompleteGraph();
  requests->WaitForFetches();
  host->Drain();
  ASSERT_EQ(dataSet->GetCompletedRows().GetCount(), 6);
  EXPECT_TRUE(host->errors.empty()) << host->errors.front();

  // The tallest bar (90 of 100) on slot 4 of 7: its top is 0.8 of the way
  // up the plot area, 2 inches high around the origin.
  double inch = 0;
  canvas->InchesToWorldDim(1, &inch, false);
  KcGraphicObj* west = dataSet->GetDisplayList()->get_objects().GetAt(
      dataSet->GetDisplayList()->get_objects().FindIndex(3));
  EXPECT_NEAR(west->get_bbox().upper(), (0.9 - 0.5) * 2 * inch, 1e-6);
  EXPECT_NEAR(west->get_bbox().lower(), -inch, 1e-6);
  EXPECT_NEAR(west->GetCenterPoint().x, (4 / 7.0 - 0.5) * 3 * inch, 1e-6);

  canvas->AddObj(dataSet);
  ExpectGolden("axl_data_bars.png");
  canvas->RemoveObj(dataSet);
  dataSet->DetachFromGraph();
  dataSet->Release();
  graph->Release();
}

TEST_F(DataPictures, SlicesOfATwoDimensionalPie) {
  std::unique_ptr<axl_test::TestContext> ctx(host->NewContext(canvas));
  KcStmtCreateChart("Pie", 4).Perform(ctx.get());
  auto* chart = dynamic_cast<KcChartObj*>(ctx->GetGlyph("Pie"));
  ASSERT_NE(chart, nullptr);
  // Centre, width and height in inches: the world plot area follows them.
  double inch = 0;
  canvas->InchesToWorldDim(1, &inch, false);
  chart->OnPropertiesBegin(ctx.get());
  KcFieldVariant value;
  value.SetPoint(KcWPoint(0, 0));
  chart->SetPropertyEx(ctx.get(), "Pie", 1, value);
  value.SetFloat(kWidth / inch - 0.4);
  chart->SetPropertyEx(ctx.get(), "Pie", 2, value);
  value.SetFloat(kHeight / inch - 0.4);
  chart->SetPropertyEx(ctx.get(), "Pie", 3, value);
  chart->OnPropertiesComplete(ctx.get());
  EXPECT_NEAR(chart->GetWorldPlotArea().width(), kWidth - 0.4 * inch, 1e-6);
  EXPECT_NEAR(chart->GetWorldPlotArea().height(), kHeight - 0.4 * inch, 1e-6);
  EXPECT_NEAR(chart->GetCenterPoint().x, 0, 1e-6);

  KcStmtInitGraph("Pie").Perform(ctx.get());
  auto* query = new KcQueryObj("Sales", "conn", nullptr, "select v, color, name from sales order by slot", nullptr,
                               nullptr, nullptr, "", "");
  ctx->AddQuery(query);
  query->Release();
  KcCGMethod* series = axl_test::MethodOf(new KcStmtCreateChartDataSeries("Series"), "Series");
  KcCGMethod* point = axl_test::SliceMethod();
  KcStmtCreateChartDataSet("Data", "Sales", 301, series, point, nullptr).Perform(ctx.get());
  series->Release();
  point->Release();
  auto* data = dynamic_cast<KcChartDataObj*>(ctx->GetGlyph("Data"));
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->InitContext(ctx.get()));
  chart->CompleteGraph();
  requests->WaitForFetches();
  host->Drain();
  EXPECT_EQ(data->GetItemsShown(), 6);
  EXPECT_TRUE(host->errors.empty()) << host->errors.front();

  canvas->AddObj(chart);
  ExpectGolden("axl_data_pie.png");
  // The chart's box is its world plot area once drawn.
  EXPECT_EQ(chart->get_bbox(), chart->GetWorldPlotArea());
  canvas->RemoveObj(chart);
  data->DetachFromGraph();
  ctx.reset();
}

}  // namespace
