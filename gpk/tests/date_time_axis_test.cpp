// Date-time axes: which calendar walk each span chooses, the labels and
// coarse texts of days and fractions of a day, the bound on majors, and the
// settings' reports.
#include <gtest/gtest.h>

#include "gpk/axes/date_time_axis_obj.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/chart_test_support.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::ChartCanvas;
using gpk_test::PlaceAxis;
using gpk_test::RecordingVisitor;
using gpk_test::Ref;

Ref<KcDateTimeAxisObj> MakeAxis(KcGraphicCanvas* canvas, const COleDateTime& lower,
                                const COleDateTime& upper) {
  Ref<KcDateTimeAxisObj> axis(new KcDateTimeAxisObj(canvas, X_AXIS));
  axis->SetScale(DATETIME);
  axis->SetLowerLimit(lower, true);
  axis->SetUpperLimit(upper, true);
  axis->SetClipToPlotArea(true);
  axis->SetIntervalSettings(KcDateTimeAxisObj::AutoSet);
  PlaceAxis(axis, KcWPoint(3, 3), 4, 3);
  return axis;
}

TEST(DateTimeAxisTest, AutoSetWalksYearsOrMonthsBySpan) {
  ChartCanvas canvas(600, 600);
  Ref<KcDateTimeAxisObj> decades =
      MakeAxis(canvas, COleDateTime(2000, 1, 1, 0, 0, 0), COleDateTime(2030, 1, 1, 0, 0, 0));
  RecordingVisitor years;
  ASSERT_TRUE(decades->EnumAutoIncrements(&years));
  ASSERT_EQ(years.Of('M').size(), 31u);
  EXPECT_EQ(years.Of('M')[0].first, "2000");
  EXPECT_TRUE(years.Of('m').empty());

  Ref<KcDateTimeAxisObj> year =
      MakeAxis(canvas, COleDateTime(2000, 1, 1, 0, 0, 0), COleDateTime(2001, 1, 1, 0, 0, 0));
  RecordingVisitor months;
  ASSERT_TRUE(year->EnumAutoIncrements(&months));
  // January goes with its year; the other months stand alone.
  ASSERT_EQ(months.Of('I').size(), 2u);
  EXPECT_EQ(months.Of('I')[0].first, "2000");
  EXPECT_EQ(months.Of('I')[0].second, "Jan");
  EXPECT_EQ(months.Of('M').size(), 11u);
  EXPECT_EQ(months.Of('M')[0].first, "Feb");
  // Weekly minors: the Sundays after each month's first day.
  EXPECT_GE(months.Of('m').size(), 48u);
  EXPECT_LE(months.Of('m').size(), 53u);
}

TEST(DateTimeAxisTest, DaysCarryTheirYearAtTheFirstDay) {
  ChartCanvas canvas(600, 600);
  Ref<KcDateTimeAxisObj> axis =
      MakeAxis(canvas, COleDateTime(2000, 12, 30, 0, 0, 0), COleDateTime(2001, 1, 3, 0, 0, 0));
  RecordingVisitor visitor;
  ASSERT_TRUE(axis->EnumDays(&visitor, 1));
  std::vector<std::string> labels;
  for (const auto& increment : visitor.seen)
    if (increment.kind != 'm') labels.push_back(increment.kind + (" " + increment.first + " " + increment.second));
  EXPECT_EQ(labels, (std::vector<std::string>{"I 2000 Dec 30", "M Dec 31 ", "I 2001 Jan 1",
                                              "M Jan 2 ", "M Jan 3 "}));
  EXPECT_EQ(visitor.Of('m').size(), 12u);
}

TEST(DateTimeAxisTest, FractionsOfADayWalkHours) {
  ChartCanvas canvas(600, 600);
  const COleDateTime start(2001, 3, 10, 6, 0, 0);
  Ref<KcDateTimeAxisObj> axis = MakeAxis(canvas, start, COleDateTime(double(start) + 0.3));
  RecordingVisitor visitor;
  ASSERT_TRUE(axis->EnumAutoIncrements(&visitor));
  const auto majors = visitor.Of('M');
  ASSERT_EQ(majors.size(), 8u);
  EXPECT_EQ(majors[0].first, "06:00:00");
  EXPECT_EQ(majors[1].first, "07:00:00");
  EXPECT_EQ(majors[7].first, "13:00:00");
  // Four parts to the hour: 15-minute minors up to the upper limit.
  EXPECT_EQ(visitor.Of('m').size(), 28u);
}

TEST(DateTimeAxisTest, WalksHandOutAtMostTheBoundOfMajors) {
  ChartCanvas canvas(600, 600);
  Ref<KcDateTimeAxisObj> axis =
      MakeAxis(canvas, COleDateTime(2000, 1, 1, 0, 0, 0), COleDateTime(2001, 1, 1, 0, 0, 0));
  axis->SetIntervalSettings(KcDateTimeAxisObj::Fixed);
  axis->SetMajorTickInterval(KcDateTimeAxisObj::Second);
  RecordingVisitor visitor;
  EXPECT_TRUE(axis->EnumIncrements(&visitor));
  // A fixed Second over a year would be 31 million labels.
  EXPECT_EQ(visitor.Of('M').size() + visitor.Of('I').size(), size_t(KcDateTimeAxisObj::kMaxMajors));
}

TEST(DateTimeAxisTest, SettingsAndTheirReports) {
  gpk_test::CollectingContext context;
  Ref<KcDateTimeAxisObj> axis(new KcDateTimeAxisObj(nullptr, X_AXIS));
  EXPECT_FALSE(axis->SetScale(LINEAR));
  ASSERT_TRUE(axis->SetScale(DATETIME));
  EXPECT_TRUE(axis->GetTicksOutside());
  axis->SetName("Time");
  axis->OnPropertiesBegin(&context);
  KcFieldVariant value;
  value.SetInt(KcDateTimeAxisObj::Fixed);
  EXPECT_TRUE(axis->SetPropertyEx(&context, "Time", 26, value));
  value.SetInt(KcDateTimeAxisObj::Month);
  EXPECT_TRUE(axis->SetPropertyEx(&context, "Time", 27, value));
  value.SetInt(KcDateTimeAxisObj::Year);
  EXPECT_TRUE(axis->SetPropertyEx(&context, "Time", 28, value));
  value.SetInt(9);
  EXPECT_FALSE(axis->SetPropertyEx(&context, "Time", 27, value));
  EXPECT_EQ(axis->GetMajorTickInterval(), KcDateTimeAxisObj::Month);
  axis->OnPropertiesComplete(&context);
  ASSERT_EQ(context.warnings.size(), 1u);
  EXPECT_EQ(context.warnings[0], "Warning: Minor tick interval greater than label interval for 'Time'");

  axis->SetAutoscaleLowerLimit(false);
  axis->SetAutoscaleUpperLimit(false);
  axis->SetLowerLimit(COleDateTime(2001, 2, 1, 0, 0, 0), true);
  axis->SetUpperLimit(COleDateTime(2001, 1, 1, 0, 0, 0), true);
  context.errors.clear();
  EXPECT_TRUE(axis->TestAndReportLimitsError(&context));
  ASSERT_EQ(context.errors.size(), 1u);
  EXPECT_EQ(context.errors[0].rfind("Error: Axis 'Time' upper limit (", 0), 0u);
}

TEST(DateTimeAxisTest, DrawsLabelsInTwoRows) {
  ChartCanvas canvas(600, 600);
  Ref<KcDateTimeAxisObj> axis =
      MakeAxis(canvas, COleDateTime(2000, 12, 30, 0, 0, 0), COleDateTime(2001, 1, 3, 0, 0, 0));
  gpk_test::DrawingSurface surface(600, 600);
  {
    KcDrawContext draw(canvas, &surface.dc());
    axis->DrawAll(&draw, 0);
  }
  std::vector<std::pair<std::string, LONG>> labels;
  // The axis's box, on the device, holds every label of both rows.
  KcSBox box;
  canvas.get()->Convert(axis->get_bbox(), box);
  for (const auto& rect : axis->GetHitRects()) {
    if (rect->GetKind() != KcAxisHitRect::Label) continue;
    labels.emplace_back(std::string(static_cast<KcAxisHitLabelRect&>(*rect).GetText()), rect->top());
    EXPECT_TRUE(box.Contains(rect.get())) << labels.back().first;
  }
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(labels[0].first, "Dec 30");
  EXPECT_EQ(labels[1].first, "2000");
  EXPECT_GT(labels[1].second, labels[0].second);
}

}  // namespace
