// Graphs: the rectangle graph shares its plot area between its axes by their
// length fractions (fractions 1 : 3 give a quarter and three quarters; X from
// left to right, Y from the top down, neighbours staggered); the locator
// graph takes its size from a radius and publishes only the sizes its
// locator uses, lets its locator arrange the rows after each batch and asks
// for a redraw only once it is shown; a graph handed its data sets again (a
// re-read of the scene) lists and draws each once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "axl/tests/test_context.h"
#include "axl/world/data_set_obj.h"
#include "axl/world/graph_obj.h"
#include "gpk/axes/geometric_locators.h"
#include "gpk/axes/numeric_axis_obj.h"
#include "gpk/objects/composite_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::CollectingContext;
using gpk_test::Ref;

struct AxisCase {
  KeAxisAlignment alignment;
  double fraction;
  double expectedFraction;
  double expectedShift;  // in widths (X) or heights (Y)
  bool staggered;
};

TEST(RectGraph, AxesShareThePlotArea) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  const std::vector<std::vector<AxisCase>> graphs = {
      {{X_AXIS, 0.1, 0.25, 0, false}, {X_AXIS, 0.3, 0.75, 0.25, true}},
      {{Y_AXIS, 0.4, 0.5, 0.5, false}, {Y_AXIS, 0.4, 0.5, 0, true}},
  };
  for (const std::vector<AxisCase>& cases : graphs) {
    auto* axes = new TRefPtrList<KcAxisObj>;
    std::vector<KcAxisObj*> made;
    for (const AxisCase& c : cases) {
      auto* axis = new KcNumericAxisObj(canvas, c.alignment);
      axis->SetLengthFraction(c.fraction);
      axes->AddTail(axis);
      made.push_back(axis);
      axis->Release();
    }
    Ref<KcRectGraphObj> graph(new KcRectGraphObj(canvas, nullptr, nullptr, axes, nullptr));
    CollectingContext context;
    graph->OnPropertiesBegin(&context);
    KcFieldVariant value;
    value.SetPoint(KcWPoint(2, 2));
    graph->SetPropertyEx(&context, "Graph", KcRectGraphObj::LocationDispId, value);
    graph->OnPropertiesComplete(&context);
    axl_test::TestContext ctx(canvas);
    ASSERT_TRUE(graph->InitContext(&ctx));
    const double width = graph->GetPlotAreaWidthValue(), height = graph->GetPlotAreaHeightValue();
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    for (size_t i = 0; i < cases.size(); ++i) {
      const AxisCase& c = cases[i];
      const double along = c.alignment == X_AXIS ? width : height;
      EXPECT_DOUBLE_EQ(made[i]->GetLengthFraction(), c.expectedFraction) << i;
      EXPECT_DOUBLE_EQ(made[i]->GetLengthShift().Inches(), c.expectedShift * along) << i;
      EXPECT_EQ(made[i]->IsOppositeSide(), c.staggered) << i;
    }
    EXPECT_FALSE(graph->IsDataClipped());
  }
}

TEST(RectGraph, DataSetsHandedAgainAreListedOnce) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  Ref<KcRectGraphObj> graph(new KcRectGraphObj(canvas, nullptr, nullptr, nullptr, nullptr));
  Ref<KcDataSetObj> first(new KcDataSetObj("First", canvas, nullptr, nullptr, nullptr, nullptr));
  Ref<KcDataSetObj> second(new KcDataSetObj("Second", canvas, nullptr, nullptr, nullptr, nullptr));
  KcDataObjDLP made;
  made.AddTail(first);
  graph->SetDataSets(&made);
  KcDataObjDLP again;
  again.AddTail(first);
  again.AddTail(second);
  graph->SetDataSets(&again);
  ASSERT_EQ(graph->GetDataSets().GetCount(), 2);
  EXPECT_EQ(graph->GetDataSets().GetHead(), first.get());
  EXPECT_EQ(graph->GetDataSets().GetTail(), second.get());
}

TEST(LocatorGraph, RadiusAndTheSizesALocatorDeclares) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  for (const bool matrix : {false, true}) {
    KcDrawingLocator* locator = matrix ? static_cast<KcDrawingLocator*>(new KcMatrixLocator(canvas))
                                       : static_cast<KcDrawingLocator*>(new KcSpiralLocator(canvas));
    Ref<KcLocatorGraphObj> graph(new KcLocatorGraphObj(canvas, locator));
    locator->Release();
    CollectingContext context;
    graph->OnPropertiesBegin(&context);
    KcFieldVariant value;
    value.SetFloat(2);
    ASSERT_TRUE(graph->SetPropertyEx(&context, "Graph", KcLocatorGraphObj::PlotAreaRadiusDispId, value));
    graph->OnPropertiesComplete(&context);
    EXPECT_EQ(graph->GetPlotAreaWidthValue(), 4);
    EXPECT_EQ(graph->GetPlotAreaHeightValue(), 4);
    KcFieldVariant read;
    EXPECT_EQ(graph->GetProperty(KcLocatorGraphObj::PlotAreaWidthDispId, read), matrix);
    EXPECT_FALSE(graph->GetProperty(KcLocatorGraphObj::PlotAreaHeightDispId, read));
    EXPECT_EQ(graph->GetProperty(KcLocatorGraphObj::PlotAreaRadiusDispId, read), !matrix);
    // A block that sets nothing leaves no size.
    graph->OnPropertiesBegin(&context);
    graph->OnPropertiesComplete(&context);
    EXPECT_EQ(graph->GetPlotAreaWidthValue(), 0);
    EXPECT_FALSE(graph->SetPropertyEx(&context, "Graph", KcLocatorGraphObj::LocatorDispId, value));
  }
}

// A matrix locator that counts the ends of its graph's batches.
class CountingMatrixLocator : public KcMatrixLocator {
 public:
  using KcMatrixLocator::KcMatrixLocator;
  void OnDataProcessed() override { ++processed; }
  int processed = 0;
};

class RefreshCountingDisplayMgr : public axl_test::NullDisplayMgr {
 public:
  void RefreshCanvas(KcGraphicCanvas*, bool reread) override {
    ++refreshes;
    rereads += reread ? 1 : 0;
  }
  int refreshes = 0;
  int rereads = 0;
};

TEST(LocatorGraph, EachBatchLetsTheLocatorArrangeAndAShownGraphRedraws) {
  Ref<KcGraphicCanvas> canvas = gpk_test::MakeTestCanvas(400, 400);
  auto* locator = new CountingMatrixLocator(canvas);
  Ref<KcLocatorGraphObj> graph(new KcLocatorGraphObj(canvas, locator));
  locator->Release();
  RefreshCountingDisplayMgr display;
  axl_test::TestContext ctx(canvas);
  ctx.SetDisplayMgr(&display);
  ASSERT_TRUE(graph->InitContext(&ctx));
  // Not yet in a scene: the locator arranges, nothing is redrawn.
  graph->OnDataProcessed(nullptr);
  EXPECT_EQ(locator->processed, 1);
  EXPECT_EQ(display.refreshes, 0);
  Ref<KcCompositeObj> scene(new KcCompositeObj(canvas, nullptr));
  graph->SetParent(scene);
  graph->OnDataProcessed(nullptr);
  EXPECT_EQ(locator->processed, 2);
  EXPECT_EQ(display.refreshes, 1);
  EXPECT_EQ(display.rereads, 0);
  graph->SetParent(nullptr);
  // A shallow hit test never takes the graph itself.
  EXPECT_EQ(graph->HitTest(KcSPoint(200, 200), 0), 0);
}

}  // namespace
