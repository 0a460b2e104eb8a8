// Axis scaling, mapping and tick enumeration; the plot area's rotations, view
// boxes and drawing boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "plotsrv/tests/test_elements.h"

namespace KORVANE_FILE_NAMESPACE {

using plotsrv_test::TestAxis;

// Owns the reference that new hands out and gives it back at scope exit, so a test that returns
// early through an ASSERT still frees its axis. Keep one holder per axis: a copy would release the
// same axis again.
struct AxisHolder {
  TestAxis* axis = new TestAxis(0, "a");
  ~AxisHolder() { axis->Release(); }
  TestAxis* operator->() const { return axis; }
};

// Each row feeds one data extent through a scaling pass and checks the limits and steps that come
// out. Linear limits move out to a multiple of the major step, so 48.2 with step 5 becomes 50 and
// 1.3 with step 0.2 becomes 1.4; the minor step is a fifth of the major. Logarithmic limits move
// out to whole powers of ten, so 0.03 to 420 becomes 0.01 to 1000. Zero has no logarithm, which is
// why a low end of 0 is replaced by a positive one.
TEST(AxisScaling, FillsInTheAutomaticLimits) {
  const struct {
    const char* what;
    int kind;
    bool log;
    double lo, hi;
    bool autoMinimum;
    double minimum, maximum, major, minor;
  } kCases[] = {
      {"data 3.7 to 48.2", 0, false, 3.7, 48.2, true, 0, 50, 5, 1},
      {"data 0 to 1.3", 0, false, 0, 1.3, true, 0, 1.4, 0.2, 0.04},
      {"a single 0", 0, false, 0, 0, true, 0, 0, 1, 0.2},
      {"a single -4", 0, false, -4, -4, true, -4, 0, 0.5, 0.1},
      {"a single 3, fixed minimum", 0, false, 3, 3, false, 3, 6, 0.5, 0.1},
      {"categories between ticks 0 to 4", 2, false, 0, 4, true, -0.5, 4.5, 1, 0.2},
      {"categories at ticks 0 to 3", 1, false, 0, 3, true, 0, 3, 1, 0.2},
      {"categories at ticks 0 to 30", 1, false, 0, 30, true, 0, 30, 5, 1},
      {"logarithmic 0.03 to 420", 0, true, 0.03, 420, true, 0.01, 1000, 10, 1},
      {"logarithmic 0 to 0", 0, true, 0, 0, true, 1, 10, 10, 1},
      {"logarithmic 0 to 50", 0, true, 0, 50, true, 0.1, 100, 10, 1},
  };
  for (const auto& c : kCases) {
    AxisHolder axis;
    axis->SetAxisKind(c.kind);
    axis->SetAutoScale(c.autoMinimum, true, true, true);
    // Here the low value doubles as the fixed minimum. The 10 is only a placeholder, since the
    // maximum stays automatic and the pass replaces it with 6.
    if (!c.autoMinimum) axis->SetLimits(c.lo, 10);
    // Opens a new pass, so that the extent on the next line replaces the stored limits instead of
    // widening them.
    axis->SetValidMinMax(false);
    axis->SetValueExtent(c.lo, c.hi);
    if (c.log)
      axis->SetLogLimits();
    else
      axis->SetLinearLimits();
    // The tolerance is for steps such as 0.2 and 0.04, which have no exact binary form.
    EXPECT_NEAR(axis->GetMinValue(), c.minimum, 1e-12) << c.what;
    EXPECT_NEAR(axis->GetMaxValue(), c.maximum, 1e-12) << c.what;
    EXPECT_NEAR(axis->GetMajorStep(), c.major, 1e-12) << c.what;
    EXPECT_NEAR(axis->GetMinorStep(), c.minor, 1e-12) << c.what;
  }
}

// The first extent of a pass replaces the limits and later ones can only widen them: 3 to 4 lies
// inside 2 to 5 and changes nothing, while -1 to 9 moves both ends. Clearing the valid flag starts
// over, so the same 3 to 4 then raises the minimum from -1 to 3.
TEST(AxisScaling, ExtentsWidenAfterTheFirstOfAPass) {
  AxisHolder axis;
  axis->SetValueExtent(2, 5);
  axis->SetValueExtent(3, 4);
  EXPECT_EQ(axis->GetMinValue(), 2);
  EXPECT_EQ(axis->GetMaxValue(), 5);
  axis->SetValueExtent(-1, 9);
  EXPECT_EQ(axis->GetMinValue(), -1);
  EXPECT_EQ(axis->GetMaxValue(), 9);
  axis->SetValidMinMax(false);
  axis->SetValueExtent(3, 4);
  EXPECT_EQ(axis->GetMinValue(), 3);
}

// Where Record stores its ticks. It points at a vector local to the running test, so a test sets
// it before passing Record and clears it before that vector goes.
std::vector<tagTICKINFO>* g_ticks = nullptr;
// The number of ticks after which Record asks the walk to stop. With 0 it never stops, because the
// count is at least 1 by the time it is compared.
int g_stopAt = 0;

// Tick callback that copies each tick and returns nonzero to go on or 0 to stop. The tick is
// stored before the test, so the one that stops the walk is recorded too.
int Record(const tagTICKINFO* tick, intptr_t) {
  g_ticks->push_back(*tick);
  return static_cast<int>(g_ticks->size()) != g_stopAt;
}

std::vector<double> Values(const std::vector<tagTICKINFO>& ticks) {
  std::vector<double> values;
  for (const tagTICKINFO& tick : ticks) values.push_back(tick.dValue);
  return values;
}

// Without a callback the enumerators return the number of ticks; with one they return 1 for a
// completed walk and 0 for a stopped one.
TEST(AxisTicks, EnumerateCountAndStop) {
  AxisHolder axis;  // 0 to 10, major 2, minor 1
  // Ticks at 0, 2, 4, 6, 8 and 10: both ends count.
  EXPECT_EQ(axis->EnumMajorTicks(nullptr, 0), 6);
  EXPECT_EQ(axis->EnumMinorTicks(nullptr, 0), 18);  // three per interval, six intervals
  std::vector<tagTICKINFO> ticks;
  g_ticks = &ticks;
  g_stopAt = 3;
  EXPECT_EQ(axis->EnumMajorTicks(Record, 0), 0);
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[2].dValue, 4);
  EXPECT_EQ(ticks[2].dNext, 6);
  // The index counts from 1, so the tick at position 2 of the vector carries 3.
  EXPECT_EQ(ticks[2].nIndex, 3);
  EXPECT_EQ(ticks[2].bMajor, 1);
  EXPECT_EQ(ticks[2].bMinor, 0);

  ticks.clear();
  g_stopAt = 0;
  axis->SetAxisKind(KcAxisElem::CategoryBetweenTicks);
  // This axis has had no extent yet, so 0 to 4 replaces the initial 0 to 10 rather than merging
  // with it.
  axis->SetValueExtent(0, 4);
  axis->SetLinearLimits();
  EXPECT_EQ(axis->EnumMajorTicks(Record, 0), 1);
  // Categories sit between ticks, so the limits reach half a step past 0 and 4 and five categories
  // get six ticks.
  EXPECT_EQ(Values(ticks), (std::vector<double>{-0.5, 0.5, 1.5, 2.5, 3.5, 4.5}));

  ticks.clear();
  axis->SetScaling(KcAxisElem::ScalingLog);
  axis->SetLimits(0.01, 1000);
  EXPECT_EQ(axis->EnumMajorTicks(Record, 0), 1);
  EXPECT_EQ(Values(ticks), (std::vector<double>{0.01, 0.1, 1, 10, 100, 1000}));
  // Nine for each of the six major ticks, the one at the maximum included, just as the linear
  // count above takes in a sixth interval.
  EXPECT_EQ(axis->EnumMinorTicks(nullptr, 0), 54);
  g_ticks = nullptr;
}

// Plot space runs from -0.5 to 0.5 along an axis. On a linear axis from 0 to 10 a value maps to
// value / 10 - 0.5, so 5 gives 0.
TEST(AxisMapping, MapsIntoPlotSpace) {
  AxisHolder axis;
  EXPECT_EQ(axis->dMap(0), -0.5);
  EXPECT_EQ(axis->dMap(5), 0);
  // Plain mapping doesn't clamp, so 20 lands outside plot space at 1.5; the call below, with true,
  // holds it at the end, 0.5.
  EXPECT_EQ(axis->dMap(20), 1.5);
  EXPECT_EQ(axis->dMapAxisComponent(20, true), 0.5);
  axis->SetReverse(true);
  EXPECT_EQ(axis->dMap(0), 0.5);
  EXPECT_EQ(axis->dMap(10), -0.5);
  axis->SetReverse(false);
  axis->SetScaling(KcAxisElem::ScalingLog);
  axis->SetLimits(1, 100);
  // The logarithm of 10 is halfway between those of 1 and 100.
  EXPECT_DOUBLE_EQ(axis->dMap(10), 0);
  // A negative value has no logarithm and goes to the start of the axis.
  EXPECT_EQ(axis->dMap(-3), -0.5);
  double lo = 0;
  double hi = 0;
  axis->GetGraphExtent(&lo, &hi);
  EXPECT_EQ(lo, -0.5);
  EXPECT_EQ(hi, 0.5);
}

// Equal limits (0 to 0 for all-zero data, or set so) leave no range to
// divide: every value maps to the axis's start.
TEST(AxisMapping, EqualLimitsMapToTheStart) {
  for (const bool log : {false, true}) {
    for (const double limit : {0.0, 5.0}) {
      // A logarithmic axis can't have a limit of 0, so that pair is left out.
      if (log && limit == 0) continue;
      AxisHolder axis;
      if (log) axis->SetScaling(KcAxisElem::ScalingLog);
      axis->SetLimits(limit, limit);
      EXPECT_EQ(axis->dMap(limit), -0.5) << limit << (log ? " log" : "");
      EXPECT_EQ(axis->dMap(limit + 1), -0.5) << limit << (log ? " log" : "");
    }
  }
}

// Limits near the largest double: rounding keeps them finite, mapping keeps
// its fractions, and the tick walks end at the last finite decade.
TEST(AxisScaling, HugeValuesStayFinite) {
  AxisHolder axis;
  axis->SetValidMinMax(false);
  axis->SetValueExtent(0, 1.7e308);
  axis->SetLinearLimits();
  EXPECT_EQ(axis->GetMinValue(), 0);
  EXPECT_TRUE(std::isfinite(axis->GetMaxValue()));
  EXPECT_GE(axis->GetMaxValue(), 1.7e308);
  // Half the maximum must land in the middle, which fails if the mapping overflows on the way.
  EXPECT_NEAR(axis->dMap(axis->GetMaxValue() / 2), 0, 1e-12);
  EXPECT_GT(axis->EnumMajorTicks(nullptr, 0), 1);

  axis->SetValidMinMax(false);
  // The span of 3.4e308 is itself more than a double can hold, so a plain maximum minus minimum
  // would be infinite and 0 would not map to the middle.
  axis->SetValueExtent(-1.7e308, 1.7e308);
  axis->SetLinearLimits();
  EXPECT_TRUE(std::isfinite(axis->GetMinValue()));
  EXPECT_TRUE(std::isfinite(axis->GetMaxValue()));
  EXPECT_NEAR(axis->dMap(0), 0, 1e-12);

  std::vector<tagTICKINFO> ticks;
  g_ticks = &ticks;
  g_stopAt = 0;
  axis->SetScaling(KcAxisElem::ScalingLog);
  axis->SetValidMinMax(false);
  axis->SetValueExtent(1e300, 1.7e308);
  axis->SetLogLimits();
  EXPECT_TRUE(std::isfinite(axis->GetMaxValue()));
  EXPECT_EQ(axis->EnumMajorTicks(Record, 0), 1);
  // Stops the test here if nothing was recorded, since front and back need a tick to read.
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.front().dValue, 1e300);
  // The next decade, 1e309, is not a finite double, so the walk ends one step earlier.
  EXPECT_DOUBLE_EQ(ticks.back().dValue, 1e308);
  ticks.clear();
  EXPECT_EQ(axis->EnumMinorTicks(Record, 0), 1);
  for (const tagTICKINFO& tick : ticks) EXPECT_TRUE(std::isfinite(tick.dValue));
  // The next minor tick in this decade would be 2e308, which also overflows.
  EXPECT_DOUBLE_EQ(ticks.back().dValue, 1e308);
  g_ticks = nullptr;
}

// Logarithmic limits more than 308 decades apart, the smaller one also below
// the smallest normal double: every value maps finite and in order, and the
// tick walks end (the test's time-out catches a walk that does not).
TEST(AxisScaling, LogarithmicAxesOverAnyRangeMapAndWalk) {
  // The quotient of 1e300 and 1e-300 is already infinite, so a correct mapping can't be built on
  // the ratio of the limits. Both ways of setting them are tried: fixed, and computed from the
  // data.
  for (const double minimum : {1e-300, 5e-324}) {
    for (const bool fixed : {true, false}) {
      AxisHolder axis;
      axis->SetScaling(KcAxisElem::ScalingLog);
      if (fixed) {
        axis->SetAutoScale(false, false, true, true);
        axis->SetLimits(minimum, 1e300);
      } else {
        axis->SetValidMinMax(false);
        axis->SetValueExtent(minimum, 1e300);
        axis->SetLogLimits();
      }
      char what[48];
      std::snprintf(what, sizeof what, "%g %s", minimum, fixed ? "fixed" : "automatic");
      // Starts below every finite number, so the first mapped value passes the ordering check.
      double previous = -HUGE_VAL;
      for (const double value : {1e-300, 1e-200, 1e-10, 1.0, 1e10, 1e200, 1e300}) {
        const double mapped = axis->dMap(value);
        EXPECT_TRUE(std::isfinite(mapped)) << what << " " << value;
        EXPECT_GT(mapped, previous) << what << " " << value;
        previous = mapped;
      }
      EXPECT_NEAR(axis->dMap(1e300), 0.5, 1e-12) << what;
      const int majors = axis->EnumMajorTicks(nullptr, 0);
      // From 1e-300 to 1e300 there are 600 decades, and the lower minimum adds more. The upper
      // bound is the cap that keeps the walk finite.
      EXPECT_GE(majors, 600) << what;
      EXPECT_LE(majors, KcAxisElem::kMaxLogDecades) << what;
      EXPECT_LE(axis->EnumMinorTicks(nullptr, 0), 9 * KcAxisElem::kMaxLogDecades) << what;
    }
  }
}

// Types 2 and 6 are turned about two axes, type 5 is only tilted, and type 3 has the flags of
// these three without a rotation. Types 1 and 4 stay flat with no flags.
TEST(PlotArea, TakesTheRotationAndFlagsOfItsType) {
  const struct {
    int type;
    short alpha, beta, gamma;
    unsigned char flags;
  } kCases[] = {{1, 0, 0, 0, 0}, {4, 0, 0, 0, 0},  {2, -70, 0, 50, 3},
                {6, -70, 0, 50, 3}, {3, 0, 0, 0, 3}, {5, -70, 0, 0, 3}};
  for (const auto& c : kCases) {
    auto* plotArea = new KcPlotAreaElem;
    EXPECT_TRUE(plotArea->SetPlotType(c.type));
    plotArea->SetDefaultRotation();
    tagOBJPOS position;
    plotArea->GetObjectPosition(&position);
    EXPECT_EQ(position.alpha, c.alpha) << c.type;
    EXPECT_EQ(position.beta, c.beta) << c.type;
    EXPECT_EQ(position.gamma, c.gamma) << c.type;
    EXPECT_EQ(position.flags, c.flags) << c.type;
    // An unknown type is refused and the one set before stays in force.
    EXPECT_FALSE(plotArea->SetPlotType(7));
    EXPECT_EQ(plotArea->GetPlotType(), c.type);
    plotArea->Release();
  }
}

// The origin is the middle of the rectangle, halves dropped: 1001 wide gives 500. Types 5 and 6
// take the shorter side for both width and height, so 4000 by 2000 becomes 2000 by 2000, while
// type 3 keeps 1001 by 3000. Depth is half the width for type 6 and equal to it in the other rows.
// A null rectangle selects a default box.
TEST(PlotArea, ComputesViewBoxesInTwips) {
  const RECT wide = {100, 2000, 4100, 0};    // 4000 wide, 2000 high
  const RECT tall = {0, 3001, 1001, 1};      // 1001 wide, 3000 high
  const struct {
    int type;
    const RECT* rect;
    int originX, originY, sizeX, sizeY, sizeZ;
  } kCases[] = {
      {6, nullptr, 4320, -2880, 5760, 5760, 2880}, {1, nullptr, 4320, -2880, 8640, 5760, 8640},
      {4, nullptr, 4320, -2880, 5760, 5760, 5760}, {6, &wide, 2100, 1000, 2000, 2000, 1000},
      {5, &tall, 500, 1501, 1001, 1001, 1001},     {3, &tall, 500, 1501, 1001, 3000, 1001},
  };
  for (const auto& c : kCases) {
    tagOBJPOS position;
    KcPlotAreaElem::ComputeViewBox(c.type, c.rect, &position);
    EXPECT_EQ(position.originX, c.originX) << c.type;
    EXPECT_EQ(position.originY, c.originY) << c.type;
    EXPECT_EQ(position.sizeX, c.sizeX) << c.type;
    EXPECT_EQ(position.sizeY, c.sizeY) << c.type;
    EXPECT_EQ(position.sizeZ, c.sizeZ) << c.type;
    EXPECT_EQ(position.perspective, 20160);
  }
  tagOBJPOS untouched;
  KcPlotAreaElem::ComputeViewBox(7, nullptr, &untouched);
  // An unknown type leaves the size at its initial 0.
  EXPECT_EQ(untouched.sizeX, 0);
}

TEST(PlotArea, AColumnChartsPlotAreaIsThreeDimensionalWithoutWalls) {
  auto* chart = new plotsrv_test::TestChart;
  ASSERT_TRUE(chart->CreatePlotArea(6, false));
  KcPlotAreaElem* plotArea = chart->GetPlotArea();
  ASSERT_NE(plotArea, nullptr);
  // The chart holds the only reference: GetPlotArea lends its pointer without adding one, so the
  // test releases the chart alone.
  EXPECT_EQ(plotArea->GetRefCount(), 1u);
  EXPECT_FALSE(plotArea->DrawsWalls());
  EXPECT_TRUE(plotArea->IsThreeDimensional());
  tagOBJPOS position;
  EXPECT_TRUE(chart->GetObjectPosition(&position));
  EXPECT_EQ(position.alpha, -70);
  EXPECT_EQ(position.gamma, 50);
  EXPECT_EQ(position.flags, 3);
  EXPECT_EQ(position.sizeX, 5760);
  EXPECT_EQ(position.sizeZ, 2880);
  EXPECT_EQ(position.originY, -2880);
  EXPECT_EQ(position.perspective, 20160);
  // This plot area has no class object to take a type from.
  EXPECT_EQ(plotArea->GetType(), -1);
  KcFieldVariant value;
  EXPECT_FALSE(plotArea->GetProperty(1, value));
  chart->Release();
}

// The box is plot space, -0.5 to 0.5, with a margin of 0.025 on x and y. Only the depth varies:
// thin around 0 for types 1 and 4, full for 2 and 6, and from just behind 0 to the far margin for
// 5.
TEST(PlotArea, GivesTheDrawingBoxOfItsType) {
  const struct {
    int type;
    double zlo, zhi;
  } kCases[] = {{1, -0.025, 0.025}, {2, -0.525, 0.525}, {3, -0.15, 0.15},
                {4, -0.025, 0.025}, {5, -0.025, 0.525}, {6, -0.525, 0.525}};
  for (const auto& c : kCases) {
    auto* plotArea = new KcPlotAreaElem;
    plotArea->SetPlotType(c.type);
    KcVec3d low;
    KcVec3d high;
    plotArea->GetDrawingBox(&low, &high);
    EXPECT_DOUBLE_EQ(low.x, -0.525) << c.type;
    EXPECT_DOUBLE_EQ(high.y, 0.525) << c.type;
    EXPECT_DOUBLE_EQ(low.z, c.zlo) << c.type;
    EXPECT_DOUBLE_EQ(high.z, c.zhi) << c.type;
    // The hit range is plot space itself, ends included and whatever the type: z 0.5 counts even
    // where the drawing box is only 0.025 deep, and x 0.51 misses although it lies within the
    // margin.
    EXPECT_TRUE(plotArea->ContainsPoint(0.5, -0.5, 0.5));
    EXPECT_FALSE(plotArea->ContainsPoint(0.51, 0, 0));
    plotArea->Release();
  }
}

}  // namespace
