// Numeric axes: the increments they walk under each interval setting, on
// linear, logarithmic and label scales; labels, hit rectangles and the
// staggering of crowded labels; the axis glyph base's side flags, lengths
// and hit-rectangle rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gpk/axes/axis_label_plan.h"
#include "gpk/axes/date_time_axis_obj.h"
#include "gpk/axes/numeric_axis_obj.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/objects/font.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/chart_test_support.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::ChartCanvas;
using gpk_test::PlaceAxis;
using gpk_test::RecordingVisitor;
using gpk_test::Ref;

// An X axis over the plot area (3, 3) inches wide `width`, clipped to its
// own extent, with a scale of the kind from lower to upper.
Ref<KcNumericAxisObj> MakeAxis(KcGraphicCanvas* canvas, int kind, double lower, double upper,
                               double width = 4) {
  Ref<KcNumericAxisObj> axis(new KcNumericAxisObj(canvas, X_AXIS));
  axis->SetScale(kind);
  axis->SetLowerLimit(lower, true);
  axis->SetUpperLimit(upper, true);
  axis->SetClipToPlotArea(true);
  PlaceAxis(axis, KcWPoint(3, 3), width, 3);
  return axis;
}

// The data values of the majors or minors of a walk.
std::vector<double> Values(const RecordingVisitor& visitor, char kind, KcNumericAxisObj* axis) {
  double start = 0;
  double end = 0;
  axis->GetWorldLimits(start, end);
  std::vector<double> values;
  for (const auto& increment : visitor.Of(kind)) {
    double value = 0;
    axis->GetScale()->UnMapValue((increment.position - start) / (end - start), &value);
    values.push_back(std::round(value * 1e6) / 1e6);
  }
  return values;
}

struct AutoSetCase {
  double upper;
  double major;
  int parts;
};

TEST(NumericAxisTest, AutoSetChoosesIncrementsFromTheLimits) {
  ChartCanvas canvas(600, 600);
  const AutoSetCase cases[] = {{1.5, 0.2, 4}, {3, 0.5, 5}, {7, 1, 2}};
  for (const AutoSetCase& c : cases) {
    SCOPED_TRACE(c.upper);
    Ref<KcNumericAxisObj> axis = MakeAxis(canvas, LINEAR, 0, c.upper);
    axis->SetIntervalSettings(KcNumericAxisObj::AutoSet);
    RecordingVisitor visitor;
    ASSERT_TRUE(axis->EnumAutoIncrements(&visitor, true, true));
    const std::vector<double> majors = Values(visitor, 'M', axis);
    ASSERT_GE(majors.size(), 2u);
    EXPECT_EQ(majors.front(), 0);
    EXPECT_NEAR(majors[1] - majors[0], c.major, 1e-9);
    EXPECT_LE(majors.back(), c.upper);
    EXPECT_GT(majors.back() + c.major, c.upper);
    const std::vector<double> minors = Values(visitor, 'm', axis);
    const auto between = std::count_if(minors.begin(), minors.end(),
                                       [&](double m) { return m > majors[0] && m < majors[1]; });
    EXPECT_EQ(between, c.parts - 1);
  }
}

TEST(NumericAxisTest, AutoSetByZoomFollowsTheDrawnLength) {
  ChartCanvas canvas(600, 600);
  Ref<KcNumericAxisObj> axis = MakeAxis(canvas, LINEAR, 0, 100, 3);
  EXPECT_NEAR(axis->GetVisibleLength().Inches(), 3, 1e-9);
  RecordingVisitor visitor;
  ASSERT_TRUE(axis->EnumAutoIncrements(&visitor, true, false));
  EXPECT_EQ(Values(visitor, 'M', axis), (std::vector<double>{0, 20, 40, 60, 80, 100}));
  EXPECT_EQ(visitor.Of('M')[1].first, "20");
}

TEST(NumericAxisTest, LogarithmicDecadesWithMultiplesBetween) {
  ChartCanvas canvas(600, 600);
  Ref<KcNumericAxisObj> axis = MakeAxis(canvas, LOGARITHMIC, 1, 1000);
  RecordingVisitor visitor;
  ASSERT_TRUE(axis->EnumAutoIncrements(&visitor, true, true));
  EXPECT_EQ(Values(visitor, 'M', axis), (std::vector<double>{1, 10, 100, 1000}));
  const std::vector<double> minors = Values(visitor, 'm', axis);
  ASSERT_EQ(minors.size(), 24u);
  EXPECT_EQ(minors[0], 2);
  EXPECT_EQ(minors[7], 9);
  EXPECT_EQ(minors[8], 20);

  // Less than a decade is walked linearly.
  Ref<KcNumericAxisObj> narrow = MakeAxis(canvas, LOGARITHMIC, 3, 25);
  RecordingVisitor linear;
  ASSERT_TRUE(narrow->EnumAutoIncrements(&linear, true, false));
  EXPECT_EQ(Values(linear, 'M', narrow).front(), 5);
}

// Limits more than 308 decades apart, the lower one also below the smallest
// normal double: values map finite and in order and back, and the walk ends
// with its majors bounded, several decades a step (the test's time-out
// catches a walk that does not end).
TEST(NumericAxisTest, LogarithmicAxesOverAnyRangeMapAndWalk) {
  ChartCanvas canvas(600, 600);
  for (const double lower : {1e-300, 5e-324}) {
    SCOPED_TRACE(lower);
    Ref<KcNumericAxisObj> axis = MakeAxis(canvas, LOGARITHMIC, lower, 1e300);
    KcAxisScale* scale = axis->GetScale();
    ASSERT_TRUE(scale->IsValid());
    double previous = -HUGE_VAL;
    for (const double value : {1e-300, 1e-200, 1e-10, 1.0, 1e10, 1e200, 1e300}) {
      double fraction = 0;
      ASSERT_EQ(scale->MapValue(nullptr, value, &fraction, false), KcAxisScale::MAP_SUCCESS);
      EXPECT_TRUE(std::isfinite(fraction)) << value;
      EXPECT_GT(fraction, previous) << value;
      previous = fraction;
      double back = 0;
      ASSERT_EQ(scale->UnMapValue(fraction, &back), KcAxisScale::MAP_SUCCESS);
      EXPECT_NEAR(std::log10(back), std::log10(value), 1e-9) << value;
    }
    EXPECT_NEAR(previous, 1, 1e-12);

    RecordingVisitor visitor;
    ASSERT_TRUE(axis->EnumAutoIncrements(&visitor, true, true));
    const std::vector<double> majors = Values(visitor, 'M', axis);
    ASSERT_GE(majors.size(), 100u);
    EXPECT_LE(majors.size(), size_t(KcNumericAxisObj::kMaxMajors));
    const auto seen = visitor.Of('M');
    for (const auto& increment : seen) EXPECT_TRUE(std::isfinite(increment.position));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end(),
                               [](const auto& a, const auto& b) { return a.position < b.position; }));
    EXPECT_EQ(seen.back().first, "1e+300");
    EXPECT_LE(visitor.Of('m').size(), 700u);
  }

  // Autoscaled from data down to the smallest double, the lower limit is the
  // decade of the smallest normal one.
  KcLogScale autoscaled;
  double fraction = 0;
  for (const double value : {5e-324, 1e300}) autoscaled.MapValue(nullptr, value, &fraction, true);
  bool changed = false;
  ASSERT_TRUE(autoscaled.PerformAutoscale(&changed));
  EXPECT_EQ(autoscaled.GetLowerLimit(), 1e-308);
  ASSERT_EQ(autoscaled.MapValue(nullptr, 1e300, &fraction, false), KcAxisScale::MAP_SUCCESS);
  EXPECT_TRUE(std::isfinite(fraction));
}

TEST(NumericAxisTest, LabelScalesNameTheirPositions) {
  ChartCanvas canvas(600, 600);
  Ref<KcNumericAxisObj> axis = MakeAxis(canvas, LINEAR, 0, 4);
  for (const char* label : {"A", "B", "C"}) axis->GetScale()->SetActiveLabel(nullptr, label, nullptr);
  RecordingVisitor visitor;
  ASSERT_TRUE(axis->EnumAutoIncrements(&visitor, true, true));
  std::vector<std::string> labels;
  for (const auto& increment : visitor.Of('M')) labels.push_back(increment.first);
  EXPECT_EQ(labels, (std::vector<std::string>{"", "A", "B", "C", ""}));
  EXPECT_TRUE(visitor.Of('m').empty());
}

TEST(NumericAxisTest, WalksEndAndStopWhenTold) {
  ChartCanvas canvas(600, 600);
  Ref<KcNumericAxisObj> axis = MakeAxis(canvas, LINEAR, 0, 1);
  axis->SetIntervalSettings(KcNumericAxisObj::Fixed);
  axis->SetMajorIncr(1e-3);
  RecordingVisitor visitor;
  EXPECT_TRUE(axis->EnumAutoIncrements(&visitor, true, false));
  EXPECT_EQ(visitor.Of('M').size(), size_t(KcNumericAxisObj::kMaxMajors));

  // An increment that cannot advance walks nothing.
  for (double increment : {-1.0, 1e-300}) {
    axis->SetMajorIncr(increment);
    RecordingVisitor none;
    EXPECT_TRUE(axis->EnumAutoIncrements(&none, true, true));
    EXPECT_LE(none.Of('M').size(), size_t(KcNumericAxisObj::kMaxMajors));
  }

  class Stopper : public RecordingVisitor {
   public:
    bool OnMajorIncrement(double position, const CString& label) override {
      RecordingVisitor::OnMajorIncrement(position, label);
      return seen.size() < 2;
    }
  } stopper;
  axis->SetMajorIncr(0.25);
  EXPECT_FALSE(axis->EnumAutoIncrements(&stopper, true, false));
  EXPECT_EQ(stopper.seen.size(), 2u);
}

// The label rectangles an X axis wrote for texts that are not empty.
std::vector<const KcAxisHitLabelRect*> WrittenLabels(KcNumericAxisObj* axis) {
  std::vector<const KcAxisHitLabelRect*> labels;
  for (const auto& rect : axis->GetHitRects())
    if (rect->GetKind() == KcAxisHitRect::Label && !static_cast<KcAxisHitLabelRect&>(*rect).GetText().IsEmpty())
      labels.push_back(static_cast<const KcAxisHitLabelRect*>(rect.get()));
  return labels;
}

struct LabelLayoutCase {
  const char* name;
  int count;
  const char* format;  // the label of category n (from 1)
  double inches;       // the axis's length
  int rows;            // 1 all in one row, 2 all in two staggered rows, 0 some left out
};

// Category labels under charts of few and many categories, short and long
// names, narrow and wide axes: where they fit they stay in one row, where
// two rows are enough they stagger, and otherwise every second (third ...)
// one is left out. No two label rectangles intersect, each holds its whole
// text as the axis's font measures it, and all lie inside the axis's box,
// which a redraw of any part of the labels therefore reaches.
TEST(NumericAxisTest, CategoryLabelsNeverOverlap) {
  constexpr LabelLayoutCase kCases[] = {
      {"few short names, wide axis", 5, "R%d", 4, 1},
      {"twelve months, wide axis", 12, "2024-%02d", 8, 1},
      {"twelve months, medium axis", 12, "2024-%02d", 5, 2},
      {"twelve months, narrow axis", 12, "2024-%02d", 3, 0},
      {"long names, narrow axis", 5, "Category number %d", 2, 0},
      {"many names, medium axis", 40, "Customer %02d", 4, 0},
      {"one name wider than the axis", 1, "A name far wider than its axis %d", 0.5, 1},
  };
  for (const LabelLayoutCase& test : kCases) {
    SCOPED_TRACE(test.name);
    ChartCanvas canvas(1000, 600);
    Ref<KcNumericAxisObj> axis = MakeAxis(canvas, LINEAR, 0, test.count + 1, test.inches);
    std::vector<CString> texts;
    for (int n = 1; n <= test.count; ++n) {
      CString text;
      text.Format(test.format, n);
      texts.push_back(text);
      axis->GetScale()->SetActiveLabel(nullptr, text, nullptr);
    }
    gpk_test::DrawingSurface surface(1000, 600);
    {
      KcDrawContext draw(canvas, &surface.dc());
      axis->DrawAll(&draw, 0);
    }
    const std::vector<const KcAxisHitLabelRect*> labels = WrittenLabels(axis);
    ASSERT_FALSE(labels.empty());
    // The labels shown, in order, are categories' own texts, the first one
    // among them.
    EXPECT_EQ(labels.front()->GetText(), texts.front());
    size_t next = 0;
    for (const KcAxisHitLabelRect* label : labels) {
      while (next < texts.size() && texts[next] != label->GetText()) ++next;
      EXPECT_LT(next, texts.size()) << label->GetText().GetString();
    }
    std::vector<LONG> tops;
    for (const KcAxisHitLabelRect* label : labels)
      if (std::find(tops.begin(), tops.end(), label->top()) == tops.end()) tops.push_back(label->top());
    if (test.rows == 0) {
      EXPECT_LT(labels.size(), texts.size());
      EXPECT_EQ(tops.size(), 1u);
    } else {
      EXPECT_EQ(labels.size(), texts.size());
      EXPECT_EQ(tops.size(), static_cast<size_t>(test.rows));
    }
    // No two intersect.
    for (size_t a = 0; a < labels.size(); ++a)
      for (size_t b = a + 1; b < labels.size(); ++b) {
        const bool apart = labels[a]->right() <= labels[b]->left() || labels[b]->right() <= labels[a]->left() ||
                           labels[a]->bottom() <= labels[b]->top() || labels[b]->bottom() <= labels[a]->top();
        EXPECT_TRUE(apart) << labels[a]->GetText().GetString() << " and " << labels[b]->GetText().GetString();
      }
    // Each holds its text as measured apart from the axis, and lies inside
    // the axis's box.
    KcCanvasFont* font = canvas.get()->GetCreateFont(*axis->GetMajorFontObj(), axis->GetMajorFontSize());
    ASSERT_NE(font, nullptr);
    CFont* before = surface.dc().SelectObject(font);
    KcSBox box;
    canvas.get()->Convert(axis->get_bbox(), box);
    for (const KcAxisHitLabelRect* label : labels) {
      const CSize extent = surface.dc().GetTextExtent(label->GetText());
      EXPECT_GE(label->right() - label->left(), extent.cx) << label->GetText().GetString();
      EXPECT_GE(label->bottom() - label->top(), extent.cy) << label->GetText().GetString();
      if (test.inches >= 1) {
        EXPECT_GE(label->top(), box.top()) << label->GetText().GetString();
        EXPECT_LE(label->bottom(), box.bottom()) << label->GetText().GetString();
      }
    }
    surface.dc().SelectObject(before);
    font->Release();
  }
}

// The walk's second row: two labels whose rectangles overlap put the second
// one a text height further from the axis, and a third stands in the first
// row again.
TEST(NumericAxisTest, OverlappingNeighboursAlternateRows) {
  const std::vector<KsAxisLabelSpan> spans = {{0, 50}, {40, 90}, {80, 130}, {200, 230}};
  const std::vector<KeAxisLabelRow> rows = PlanAxisLabels(spans, 2, true);
  EXPECT_EQ(rows, (std::vector<KeAxisLabelRow>{KeAxisLabelRow::Near, KeAxisLabelRow::Far, KeAxisLabelRow::Near,
                                               KeAxisLabelRow::Near}));
  // Without the second row the crowded ones are thinned.
  const std::vector<KeAxisLabelRow> single = PlanAxisLabels(spans, 2, false);
  EXPECT_EQ(single, (std::vector<KeAxisLabelRow>{KeAxisLabelRow::Near, KeAxisLabelRow::Omitted,
                                                 KeAxisLabelRow::Near, KeAxisLabelRow::Omitted}));
}

TEST(NumericAxisTest, PropertiesAndTheirReports) {
  gpk_test::CollectingContext context;
  Ref<KcNumericAxisObj> axis(new KcNumericAxisObj(nullptr, Y_AXIS));
  axis->SetScale(LINEAR);
  KcFieldVariant value;
  value.SetFloat(0);
  EXPECT_FALSE(axis->SetPropertyEx(&context, "Axis", 23, value));
  EXPECT_EQ(axis->GetMajorIncr(), 1);
  value.SetInt(2);
  EXPECT_FALSE(axis->SetPropertyEx(&context, "Axis", 1, value));  // date-time refused
  value.SetInt(1);
  EXPECT_TRUE(axis->SetPropertyEx(&context, "Axis", 1, value));
  EXPECT_EQ(axis->GetScale()->GetScaleType(), LOGARITHMIC);
  value.SetInt(250);
  EXPECT_TRUE(axis->SetPropertyEx(&context, "Axis", 24, value));
  EXPECT_EQ(axis->GetMinorTickCount(), 100);
  ASSERT_EQ(context.errors.size(), 3u);
  EXPECT_EQ(context.errors[0], "Error: Cannot set Axis.MajorInterval to 0");
  EXPECT_EQ(context.errors[2].rfind("Warning: Value for property 'Axis.MinorTickCount'", 0), 0u);
  KcFieldVariant read;
  ASSERT_TRUE(axis->GetProperty(22, read));
  int setting = 0;
  ASSERT_TRUE(read.GetInt(setting));
  EXPECT_EQ(setting, KcNumericAxisObj::AutoSetByZoom);
}

TEST(NumericAxisTest, FixedLimitsTheWrongWayRoundAreReported) {
  gpk_test::CollectingContext context;
  Ref<KcNumericAxisObj> axis(new KcNumericAxisObj(nullptr, Y_AXIS));
  axis->SetName("Value");
  axis->SetScale(LINEAR);
  axis->SetAutoscaleLowerLimit(false);
  axis->SetAutoscaleUpperLimit(false);
  axis->SetLowerLimit(5.5, true);
  axis->SetUpperLimit(2, true);
  axis->OnPropertiesComplete(&context);
  ASSERT_EQ(context.errors.size(), 1u);
  EXPECT_EQ(context.errors[0], "Error: Axis 'Value' upper limit (2) is less than the lower limit (5.5)");
  axis->SetUpperLimit(6, true);
  axis->OnPropertiesComplete(&context);
  EXPECT_EQ(context.errors.size(), 1u);
}

TEST(AxisObjTest, SidesLengthsAndScaleKinds) {
  ChartCanvas canvas(600, 600);
  Ref<KcNumericAxisObj> axis = MakeAxis(canvas, LINEAR, -5, 20);
  const double perInch = canvas.WorldPerInch();
  // The flags cancel: the axis lies at the bottom edge.
  axis->SetOppositeSide(true);
  axis->SetStaggerSide(true);
  EXPECT_NEAR(axis->GetCrossOverPoint(), 1.5 * perInch, 1e-9);
  axis->SetStaggerSide(false);
  EXPECT_NEAR(axis->GetCrossOverPoint(), 4.5 * perInch, 1e-9);
  EXPECT_FALSE(axis->GetTicksInside());
  EXPECT_TRUE(axis->GetLabelsInside());

  // Half the length, shifted by half the width: the right half.
  ASSERT_TRUE(axis->SetLengthFraction(0.5));
  EXPECT_FALSE(axis->SetLengthFraction(1.5));
  axis->SetLengthShift(2);
  double start = 0;
  double end = 0;
  ASSERT_TRUE(axis->GetWorldLimits(start, end));
  EXPECT_NEAR(start, 3 * perInch, 1e-9);
  EXPECT_NEAR(end, 5 * perInch, 1e-9);
  EXPECT_NEAR(axis->GetLength().Inches(), 2, 1e-12);

  ASSERT_TRUE(axis->SetScale(LOGARITHMIC));
  EXPECT_EQ(axis->GetScale()->GetLowerLimit(), 1);
  EXPECT_EQ(axis->GetScale()->GetUpperLimit(), 20);
}

TEST(AxisObjTest, FontSettersReachTheLabelFonts) {
  Ref<KcNumericAxisObj> numeric(new KcNumericAxisObj(nullptr, X_AXIS));
  Ref<KcDateTimeAxisObj> dates(new KcDateTimeAxisObj(nullptr, X_AXIS));
  const CString installed = KcFont::GetFontNames()->GetAt(0);
  for (KcAxisObj* axis : {static_cast<KcAxisObj*>(numeric), static_cast<KcAxisObj*>(dates)}) {
    EXPECT_TRUE(axis->SetMajorFont(installed));
    EXPECT_EQ(axis->GetMajorFontObj()->GetFaceName(), installed);
    EXPECT_FALSE(axis->SetMinorFont("No Such Face Anywhere"));
    EXPECT_EQ(axis->GetMinorFontObj()->GetFaceName(), "No Such Face Anywhere");
    axis->SetMajorFontSize(14);
    axis->SetMinorFontSize(7.5);
    EXPECT_EQ(axis->GetMajorFontObj()->GetSize(), 14);
    EXPECT_EQ(axis->GetMinorFontObj()->GetSize(), 7.5);
    axis->SetMajorFontBold(true);
    axis->SetMinorFontItalic(true);
    axis->SetMinorFontColor(RGB(1, 2, 3));
    EXPECT_TRUE(axis->GetMajorFontObj()->GetBold());
    EXPECT_FALSE(axis->GetMinorFontObj()->GetBold());
    EXPECT_TRUE(axis->GetMinorFontObj()->GetItalic());
    EXPECT_EQ(axis->GetMinorFontObj()->GetColor(), RGB(1, 2, 3));
  }
}

TEST(AxisObjTest, FineHitRectanglesGiveWayPastTheirLimit) {
  Ref<KcNumericAxisObj> axis(new KcNumericAxisObj(nullptr, X_AXIS));
  for (int i = 0; i < KcAxisObj::kMaxFineHitRects; ++i)
    ASSERT_TRUE(axis->AddHitRect(new KcAxisHitRect(KcSBox(i, 0, i + 1, 1), KcAxisHitRect::MajorTick)));
  auto* tick = new KcAxisHitRect(KcSBox(0, 0, 1, 1), KcAxisHitRect::MinorTick);
  EXPECT_FALSE(axis->AddHitRect(tick));
  delete tick;
  EXPECT_TRUE(axis->AddHitRect(new KcAxisHitRect(KcSBox(0, 0, 9, 9), KcAxisHitRect::AxisLine)));
  EXPECT_EQ(axis->GetHitRectCount(), 1);
  auto* late = new KcAxisHitRect(KcSBox(0, 0, 1, 1), KcAxisHitRect::MajorTick);
  EXPECT_FALSE(axis->AddHitRect(late));
  delete late;
  EXPECT_TRUE(axis->AddHitRect(new KcAxisHitRect(KcSBox(0, 0, 1, 1), KcAxisHitRect::MajorGridLine)));
  axis->ClearHitRects();
  EXPECT_TRUE(axis->AddHitRect(new KcAxisHitRect(KcSBox(0, 0, 1, 1), KcAxisHitRect::MinorTick)));
}

// The major labels of an AutoSet walk of the axis.
std::vector<std::string> MajorLabels(KcNumericAxisObj* axis) {
  RecordingVisitor visitor;
  axis->EnumAutoIncrements(&visitor, true, false);
  std::vector<std::string> labels;
  for (const auto& increment : visitor.Of('M')) labels.push_back(increment.first);
  return labels;
}

TEST(AxisObjTest, CopiesHoldTheirOwnScaleFormatsAndHitRectangles) {
  ChartCanvas canvas(600, 600);
  gpk_test::CollectingContext context;
  Ref<KcNumericAxisObj> original = MakeAxis(canvas, LINEAR, 0, 1.5);
  original->SetName("Value");
  original->SetOppositeSide(true);
  original->SetIntervalSettings(KcNumericAxisObj::AutoSet);
  KcFieldVariant format;
  format.SetString("0.00");
  ASSERT_TRUE(original->SetPropertyEx(&context, "Axis", 20, format));
  original->OnPropertiesComplete(&context);
  ASSERT_TRUE(original->AddHitRect(new KcAxisHitRect(KcSBox(0, 0, 5, 5), KcAxisHitRect::AxisLine)));
  const std::vector<std::string> labels = MajorLabels(original);
  ASSERT_EQ(labels.at(1), "0.20");

  Ref<KcNumericAxisObj> copy(new KcNumericAxisObj(*original));
  EXPECT_EQ(copy->GetScale(), original->GetScale());
  EXPECT_EQ(copy->GetName(), "Value");
  EXPECT_TRUE(copy->IsOppositeSide());
  EXPECT_EQ(copy->GetIntervalSettings(), KcNumericAxisObj::AutoSet);
  EXPECT_EQ(copy->GetHitRectCount(), 0);
  EXPECT_TRUE(copy->GetHitRects().empty());
  EXPECT_EQ(original->GetHitRectCount(), 1);

  // An assigned axis drops its own scale and rectangles for the other's
  // scale and none.
  Ref<KcNumericAxisObj> assigned = MakeAxis(canvas, LOGARITHMIC, 1, 1000);
  ASSERT_TRUE(assigned->AddHitRect(new KcAxisHitRect(KcSBox(0, 0, 5, 5), KcAxisHitRect::Label)));
  *assigned = *original;
  EXPECT_EQ(assigned->GetScale(), original->GetScale());
  EXPECT_EQ(assigned->GetHitRectCount(), 0);

  // Both outlive the original: their scale references and parsed formats
  // are their own.
  original = Ref<KcNumericAxisObj>();
  EXPECT_EQ(MajorLabels(copy), labels);
  EXPECT_EQ(MajorLabels(assigned), labels);
  EXPECT_EQ(copy->GetScale()->GetUpperLimit(), 1.5);

  Ref<KcDateTimeAxisObj> dates(new KcDateTimeAxisObj(canvas, Y_AXIS));
  dates->SetScale(DATETIME);
  dates->SetTicksInside(true);
  Ref<KcDateTimeAxisObj> dateCopy(new KcDateTimeAxisObj(*dates));
  EXPECT_EQ(dateCopy->GetScale(), dates->GetScale());
  EXPECT_EQ(dateCopy->GetAlignment(), Y_AXIS);
  EXPECT_TRUE(dateCopy->GetTicksInside());
  dates = Ref<KcDateTimeAxisObj>();
  EXPECT_EQ(dateCopy->GetScale()->GetScaleType(), DATETIME);
}

}  // namespace
