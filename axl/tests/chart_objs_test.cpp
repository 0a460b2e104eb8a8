// Two-dimensional charts built by the chart statements over the chart
// server, with a point per delivered row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "axl/stmts/chart_stmts.h"
#include "axl/stmts/create_method.h"
#include "axl/stmts/creation_stmts.h"
#include "axl/tests/test_host.h"
#include "axl/world/chart_objs.h"
#include "axl/world/viewer_state.h"
#include "gpk/props/field_variant.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/win_app.h"

namespace KORVANE_FILE_NAMESPACE {

using axl_test::HostDisplayMgr;
using axl_test::MakeRows;

// The statement and its list are handed on and not deleted here. The caller owns one reference to
// the method and gives it back with Release(), as MakePie does.
KcCGMethod* MethodOf(KcAxlStmt* statement, const char* returned) {
  auto* statements = new KcAxlStmtDLP;
  statements->AddTail(statement);
  return new KcSimpleCGM("m", statements, returned);
}

class Charts : public ::testing::Test {
 protected:
  // The canvas pointer is still used after Release(), so it lives on the reference that the window
  // took in Show(). The context is made last because it is built on that canvas.
  void SetUp() override {
    canvas = new KcStdCanvas(window.wnd(), 0);
    window.Show(canvas);
    canvas->Release();
    const KcWRange horizontal(0, 400), vertical(-300, 0);
    canvas->reset(&horizontal, &vertical);
    host.viewerState = &viewerState;
    ctx.reset(host.NewContext(canvas));
  }
  // The context goes first, while the canvas and the host it was made from still exist; Drain()
  // then runs before the members are destroyed.
  void TearDown() override {
    ctx.reset();
    host.Drain();
  }

  // A pie chart (type 4) with one chart data object of type 301.
  KcChartDataObj* MakePie() {
    KcStmtCreateChart("Pie", 4).Perform(ctx.get());
    KcStmtInitGraph("Pie").Perform(ctx.get());
    // Neither method runs here. The data set uses them later, when rows arrive, so it must hold
    // references of its own once the two Release() calls below have run.
    KcCGMethod* series = MethodOf(new KcStmtCreateChartDataSeries("Series"), "Series");
    KcCGMethod* point = MethodOf(new KcStmtCreateChartDataPoint("Slice"), "Slice");
    KcStmtCreateChartDataSet("Data", "Q", 301, series, point, nullptr).Perform(ctx.get());
    series->Release();
    point->Release();
    auto* data = dynamic_cast<KcChartDataObj*>(ctx->GetGlyph("Data"));
    // InitContext() is skipped when the lookup or the cast gives null. The null is returned, and
    // the caller has to check it before use.
    if (data != nullptr) {
      EXPECT_TRUE(data->InitContext(ctx.get()));
    }
    return data;
  }

  // Members are destroyed in reverse order, so the application object outlasts the window, and the
  // viewer state outlasts the host that points to it.
  CWinApp app{"Charts"};
  gpk_test::CanvasHostWindow window{400, 300};
  KcStdCanvas* canvas = nullptr;
  KcViewerState viewerState;
  HostDisplayMgr host;
  std::unique_ptr<axl_test::TestContext> ctx;
};

// 600 rows are passed in all, three parts of 100 and then the whole set of 300, yet only 300 items
// may result: the full set must not repeat rows that came in the parts.
TEST_F(Charts, EveryRowOfAPieGetsOneSlice) {
  KcChartDataObj* data = MakePie();
  ASSERT_NE(data, nullptr);
  std::vector<std::vector<const char*>> values(300, std::vector<const char*>{"1"});
  std::unique_ptr<KcRowDLP> all(MakeRows({"v"}, values));
  // The lambda captures the locals by reference, so join() must come before they go out of scope.
  // Drain() follows on the test's thread, and only then are the counts read.
  std::thread worker([&] {
    for (int batch = 0; batch < 3; ++batch) {
      std::unique_ptr<KcRowDLP> part(
          MakeRows({"v"}, std::vector<std::vector<const char*>>(values.begin(), values.begin() + 100)));
      data->OnDataReceived(part.get(), true, false);
    }
    data->OnDataReceived(all.get(), true, true);
  });
  worker.join();
  host.Drain();
  EXPECT_EQ(data->GetItemsShown(), 300);
  // One series glyph, then a slice per row.
  EXPECT_EQ(data->GetDisplayList()->get_objects().GetCount(), 301);
  EXPECT_NE(dynamic_cast<KcChartSeriesObj*>(data->GetDisplayList()->get_objects().GetHead()), nullptr);

  // A later delivery reuses the series glyph.
  std::unique_ptr<KcRowDLP> more(MakeRows({"v"}, {{"2"}}));
  // This delivery comes from the test's own thread, and its result is read without a Drain(). One
  // row adds one slice: 301 items, and 302 objects with the single series glyph.
  data->OnDataReceived(more.get(), true, true);
  EXPECT_EQ(data->GetItemsShown(), 301);
  EXPECT_EQ(data->GetDisplayList()->get_objects().GetCount(), 302);

  // Detached from its chart, it makes nothing more.
  data->DetachFromGraph();
  data->OnDataReceived(more.get(), true, true);
  EXPECT_EQ(data->GetItemsShown(), 301);
}

TEST_F(Charts, RefusedElementsAreReported) {
  KcStmtCreateChart("Odd", 9999).Perform(ctx.get());
  EXPECT_EQ(ctx->GetGlyph("Odd"), nullptr);
  // ASSERT stops the test here if the list is empty, since the next line indexes it.
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_FALSE(host.errors[0].empty());

  // No parent: nothing and no message.
  KcStmtCreateChartDataPoint("Lost").Perform(ctx.get());
  EXPECT_EQ(host.errors.size(), 1u);

  // A data set type that the pie refuses.
  KcStmtCreateChart("Pie", 4).Perform(ctx.get());
  KcStmtInitGraph("Pie").Perform(ctx.get());
  // The three null methods do not matter, because the type is refused and no series or point is
  // ever made.
  KcStmtCreateChartDataSet("Bad", "Q", 9999, nullptr, nullptr, nullptr).Perform(ctx.get());
  ASSERT_EQ(host.errors.size(), 2u);
  // The chart server's own text is reported as it stands.
  EXPECT_EQ(host.errors[1], "Error: Unknown data type '9999': cannot create 'Bad'");
  EXPECT_EQ(ctx->GetGlyph("Bad"), nullptr);
}

TEST_F(Charts, ThePlotAreaFollowsTheChartsCentreAndSize) {
  KcStmtCreateChart("Pie", 4).Perform(ctx.get());
  auto* chart = dynamic_cast<KcChartObj*>(ctx->GetGlyph("Pie"));
  ASSERT_NE(chart, nullptr);
  // No properties yet: no plot area, and the chart has no box of its own.
  EXPECT_TRUE(chart->GetWorldPlotArea().empty());
  double inch = 0;
  canvas->InchesToWorldDim(1, &inch, false);
  // The property changes are bracketed by OnPropertiesBegin() and OnPropertiesComplete(), and the
  // plot area is read only after the bracket is closed.
  chart->OnPropertiesBegin(ctx.get());
  KcFieldVariant value;
  value.SetPoint(KcWPoint(2, -1.5));
  // Property 1 is the centre, 2 the width and 3 the height, all in inches. With centre (2, -1.5),
  // width 2 and height 1, x runs from 2 - 1 = 1 to 3 and y from -1.5 - 0.5 = -2 to -1, which are
  // the two corners below.
  ASSERT_TRUE(chart->SetPropertyEx(ctx.get(), "Pie", 1, value));
  value.SetFloat(2);
  ASSERT_TRUE(chart->SetPropertyEx(ctx.get(), "Pie", 2, value));
  value.SetFloat(1);
  ASSERT_TRUE(chart->SetPropertyEx(ctx.get(), "Pie", 3, value));
  chart->OnPropertiesComplete(ctx.get());
  KcWPoint low, high;
  const KcWPoint lowInches(1, -2), highInches(3, -1);
  ctx->TransformToWorld(canvas, &lowInches, &low, false);
  ctx->TransformToWorld(canvas, &highInches, &high, false);
  const KcWBox expected(&low, &high);
  EXPECT_EQ(chart->GetWorldPlotArea(), expected);
  EXPECT_EQ(chart->get_bbox(), expected);
  EXPECT_EQ(chart->GetCenterPoint(), expected.center());
  // Recomputing the box must not change it, even though the chart has no child glyphs yet.
  EXPECT_EQ(chart->UpdateCompositeBox(), 1);
  EXPECT_EQ(chart->get_bbox(), expected);

  // The plot area moves with the chart.
  const KcWPoint offset(10, -5);
  chart->Move(&offset);
  KcWBox moved = expected;
  moved.Offset(&offset);
  EXPECT_EQ(chart->GetWorldPlotArea(), moved);
  EXPECT_EQ(chart->get_bbox(), moved);
}

}  // namespace
