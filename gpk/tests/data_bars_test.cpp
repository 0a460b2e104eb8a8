// Value and label bars, event bands, stock and candle bars: their geometry
// from data values through a Cartesian axis locator, their properties and
// reports, and moving interval bars.
#include <gtest/gtest.h>

#include "gpk/links/data_bar_obj.h"
#include "gpk/links/interval_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_info.h"
#include "gpk/tests/chart_test_support.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::ChartCanvas;
using gpk_test::PlotContext;
using gpk_test::Ref;

bool Set(KcPropertyTarget& target, KcPropertyContext* context, LONG dispId, double number) {
  KcFieldVariant value;
  value.SetFloat(number);
  return target.SetPropertyEx(context, "Bar", dispId, value);
}

// A locator over a 4 x 2 inch plot area centred at (3, 2) inches, with
// linear scales 0 .. 10 on both directions.
class Plot {
 public:
  explicit Plot(KcGraphicCanvas* canvas)
      : locator(new KcCartesianAxisLocator), x(new KcLinearScale(0, 10)),
        y(new KcLinearScale(0, 10)), context(locator, KcWPoint(3, 2)) {
    locator->SetXScale(x, 0.0, 1.0);
    locator->SetYScale(y, 0.0, 1.0);
    locator->SetXScaleLength(4);
    locator->SetYScaleLength(2);
    double perInch = 0;
    canvas->InchesToWorldDim(1, &perInch, false);
    const KcWBox area(1 * perInch, 1 * perInch, 5 * perInch, 3 * perInch);
    locator->SetPlotAreaWorld(&area);
  }
  ~Plot() {
    x->Release();
    y->Release();
  }
  Ref<KcCartesianAxisLocator> locator;
  KcAxisScale* x;
  KcAxisScale* y;
  PlotContext context;
};

// World x of a data value on the plot above (inches 1 .. 5 for 0 .. 10).
double WorldX(const ChartCanvas& canvas, double value) {
  return (1 + value * 0.4) * canvas.WorldPerInch();
}
double WorldY(const ChartCanvas& canvas, double value) {
  return (1 + value * 0.2) * canvas.WorldPerInch();
}

TEST(DataBarsTest, ValueBarsSpanSlotAndValue) {
  Ref<KcVertValueBarObj> bar(new KcVertValueBarObj(nullptr));
  Set(*bar, nullptr, KcDataBarObj::SlotDispId, 3);
  Set(*bar, nullptr, KcDataBarObj::SlotWidthDispId, 0.5);
  Set(*bar, nullptr, KcDataBarObj::RefValueDispId, 1);
  Set(*bar, nullptr, KcDataBarObj::BarValueDispId, -2);
  EXPECT_EQ(bar->GetDataBox(), KcWBox(2.75, -1, 3.25, 1));
  bar->OnPropertiesComplete(nullptr);
  EXPECT_EQ(bar->get_bbox(), KcWBox(2.75, -1, 3.25, 1));
  EXPECT_EQ(bar->GetCorner(), KcWPoint(3, 0));

  ChartCanvas canvas(600, 400);
  Plot plot(canvas);
  Ref<KcHorzValueBarObj> across(new KcHorzValueBarObj(canvas));
  Set(*across, &plot.context, KcDataBarObj::SlotDispId, 5);
  Set(*across, &plot.context, KcDataBarObj::BarValueDispId, 4);
  across->OnPropertiesComplete(&plot.context);
  const KcWBox& box = across->get_bbox();
  EXPECT_NEAR(box.left(), WorldX(canvas, 0), 1e-9);
  EXPECT_NEAR(box.right(), WorldX(canvas, 4), 1e-9);
  EXPECT_NEAR(box.lower(), WorldY(canvas, 4.5), 1e-9);
  EXPECT_NEAR(box.upper(), WorldY(canvas, 5.5), 1e-9);
  double maximum = 0;
  ASSERT_TRUE(plot.x->GetMinMaxDataValues(nullptr, &maximum));
  EXPECT_EQ(maximum, 4);
}

TEST(DataBarsTest, LabelBarsCentreOnTheirCategories) {
  ChartCanvas canvas(600, 400);
  Plot plot(canvas);
  std::vector<Ref<KcVertLabelBarObj>> bars;
  for (const char* label : {"North", "South", "North"}) {
    bars.emplace_back(new KcVertLabelBarObj(canvas));
    KcFieldVariant value;
    value.SetString(label);
    ASSERT_TRUE(bars.back()->SetPropertyEx(&plot.context, "Bar", KcDataBarObj::SlotDispId, value));
    Set(*bars.back(), &plot.context, KcDataBarObj::BarValueDispId, 3);
    bars.back()->OnPropertiesComplete(&plot.context);
  }
  EXPECT_EQ(plot.x->GetLabelCount(), 2);
  EXPECT_NEAR(bars[0]->GetCenterPoint().x, WorldX(canvas, 1), 1e-9);
  EXPECT_NEAR(bars[1]->GetCenterPoint().x, WorldX(canvas, 2), 1e-9);
  EXPECT_NEAR(bars[2]->GetCenterPoint().x, WorldX(canvas, 1), 1e-9);

  // Without an axis locator the label does not map and the slot stays.
  Ref<KcHorzLabelBarObj> alone(new KcHorzLabelBarObj(nullptr));
  gpk_test::CollectingContext context;
  EXPECT_FALSE(alone->SetSlotDataValue(&context, "East"));
  EXPECT_EQ(alone->GetSlotValue(), 0);
  EXPECT_EQ(alone->GetSlotLabel(), "East");
}

TEST(DataBarsTest, BarPropertiesClipAndReport) {
  gpk_test::CollectingContext context;
  Ref<KcVertValueBarObj> bar(new KcVertValueBarObj(nullptr));
  EXPECT_TRUE(Set(*bar, &context, KcDataBarObj::SlotWidthDispId, -1));
  EXPECT_EQ(bar->GetSlotWidth(), 0);
  EXPECT_TRUE(Set(*bar, &context, KcDataBarObj::SlotWidthDispId, 40000));
  EXPECT_EQ(bar->GetSlotWidth(), 32767);
  EXPECT_FALSE(Set(*bar, &context, KcDataRectObj::FillStyleDispId, 1));
  EXPECT_FALSE(Set(*bar, &context, 99, 1));
  EXPECT_EQ(context.warnings.size() + context.errors.size(), 4u);
  EXPECT_NE(bar->GetPropertyInterface(KcDataRectObj::FillStyleDispId), nullptr);

  KcPropertyInfoDLP vertical;
  KcPropertyInfoDLP horizontal;
  ASSERT_TRUE(bar->GetPropertyInfo(&vertical));
  Ref<KcHorzValueBarObj> other(new KcHorzValueBarObj(nullptr));
  ASSERT_TRUE(other->GetPropertyInfo(&horizontal));
  EXPECT_EQ(vertical.GetCount(), horizontal.GetCount());
}

TEST(EventBandsTest, BandsSpanThePlotAreaAcross) {
  ChartCanvas canvas(600, 400);
  Plot plot(canvas);
  for (bool reversed : {false, true}) {
    Ref<KcVertEventBandObj> band(new KcVertEventBandObj(canvas));
    band->SetBandBegin(reversed ? 6 : 2);
    band->SetBandEnd(reversed ? 2 : 6);
    band->OnPropertiesComplete(&plot.context);
    KcWBox area;
    plot.locator->GetPlotAreaWorld(&area);
    const KcWBox& box = band->get_bbox();
    EXPECT_NEAR(box.left(), WorldX(canvas, 2), 1e-9);
    EXPECT_NEAR(box.right(), WorldX(canvas, 6), 1e-9);
    EXPECT_EQ(box.lower(), area.lower());
    EXPECT_EQ(box.upper(), area.upper());
  }

  gpk_test::CollectingContext context;
  Ref<KcHorzEventBandObj> flat(new KcHorzEventBandObj(canvas));
  KcFieldVariant text;
  text.SetString("soon");
  EXPECT_FALSE(flat->SetPropertyEx(&context, "Band", KcEventBandObj::BeginDispId, text));
  EXPECT_FALSE(flat->SetPropertyEx(&context, "Band", 5, text));
  ASSERT_EQ(context.errors.size(), 2u);
  EXPECT_NE(context.errors[0].find("Number"), std::string::npos);
  // Without a locator the band spans what the canvas shows.
  flat->OnPropertiesComplete(nullptr);
  EXPECT_EQ(flat->get_bbox().left(), canvas.get()->GetKorscopeArea().left());
}

TEST(IntervalBarsTest, CandlesAndStockBarsFromPrices) {
  ChartCanvas canvas(600, 400);
  Plot plot(canvas);
  Ref<KcCandleBarObj> candle(new KcCandleBarObj(canvas));
  candle->SetSlotValue(5);
  candle->SetOpenValue(10 / 2.0);
  candle->SetHighValue(12 / 2.0);
  candle->SetLowValue(9 / 2.0);
  candle->SetCloseValue(11 / 2.0);
  candle->OnPropertiesComplete(&plot.context);
  EXPECT_NEAR(candle->get_bbox().lower(), WorldY(canvas, 4.5), 1e-9);
  EXPECT_NEAR(candle->get_bbox().upper(), WorldY(canvas, 6), 1e-9);
  EXPECT_NEAR(candle->get_bbox().left(), WorldX(canvas, 4.5), 1e-9);
  EXPECT_EQ(&candle->GetBodyFill(), candle->GetGainBrushObj());

  // A moved candle moves the positions it draws and hits with.
  const double centre = candle->GetCenterX();
  const double close = candle->GetCloseY();
  const KcWPoint offset(10, -5);
  candle->Move(&offset);
  EXPECT_EQ(candle->GetCenterX(), centre + 10);
  EXPECT_EQ(candle->GetCloseY(), close - 5);

  // In data units: the slot's width across, the low to the high up.
  Ref<KcCandleBarObj> plain(new KcCandleBarObj(nullptr));
  plain->SetSlotValue(3);
  plain->SetOpenValue(10);
  plain->SetHighValue(12);
  plain->SetLowValue(9);
  plain->SetCloseValue(11);
  plain->OnPropertiesComplete(nullptr);
  EXPECT_EQ(plain->get_bbox(), KcWBox(2.5, 9, 3.5, 12));
  EXPECT_EQ(&plain->GetBodyFill(), plain->GetGainBrushObj());

  Ref<KcCandleBarObj> loss(new KcCandleBarObj(nullptr));
  loss->SetOpenValue(11);
  loss->SetCloseValue(10);
  loss->SetHighValue(15);
  loss->SetLowValue(2);
  loss->SetUpperWickShown(false);
  loss->SetLowerWickShown(false);
  loss->OnPropertiesComplete(nullptr);
  EXPECT_EQ(&loss->GetBodyFill(), loss->GetLossBrushObj());
  EXPECT_EQ(loss->get_bbox().lower(), 10);
  EXPECT_EQ(loss->get_bbox().upper(), 11);

  Ref<KcStockBarObj> closeOnly(new KcStockBarObj(nullptr));
  closeOnly->SetOpenValue(3);
  closeOnly->SetHighValue(8);
  closeOnly->SetLowValue(1);
  closeOnly->SetCloseValue(5);
  closeOnly->SetOpenTickShown(false);
  closeOnly->SetHighLowShown(false);
  closeOnly->OnPropertiesComplete(nullptr);
  EXPECT_EQ(closeOnly->get_bbox().height(), 0);
  EXPECT_EQ(closeOnly->get_bbox().lower(), 5);

  closeOnly->SetCloseTickShown(false);
  closeOnly->SetCloseValue(50);
  closeOnly->OnPropertiesComplete(nullptr);
  EXPECT_FALSE(closeOnly->Visible());
  EXPECT_EQ(closeOnly->get_bbox().lower(), 5);
}

TEST(IntervalBarsTest, PropertiesOfStockBars) {
  gpk_test::CollectingContext context;
  Ref<KcStockBarObj> bar(new KcStockBarObj(nullptr));
  KcFieldVariant value;
  value.SetDateTime(COleDateTime(2001, 3, 10, 0, 0, 0));
  ASSERT_TRUE(bar->SetPropertyEx(&context, "Bar", 1, value));
  EXPECT_EQ(bar->GetSlotValue(), double(COleDateTime(2001, 3, 10, 0, 0, 0)));
  EXPECT_TRUE(Set(*bar, &context, 2, -2));
  EXPECT_EQ(bar->GetSlotWidth(), 0);
  value.SetString("x");
  EXPECT_FALSE(bar->SetPropertyEx(&context, "Bar", 3, value));
  EXPECT_FALSE(bar->SetPropertyEx(&context, "Bar", 20, value));
  EXPECT_FALSE(bar->SetPropertyEx(&context, "Bar", 10, value));
  EXPECT_EQ(context.errors.size(), 4u);
  KcPropertyInfoDLP list;
  ASSERT_TRUE(bar->GetPropertyInfo(&list));
  EXPECT_EQ(list.GetCount(), 12);
  Ref<KcCandleBarObj> candle(new KcCandleBarObj(nullptr));
  KcPropertyInfoDLP candleList;
  ASSERT_TRUE(candle->GetPropertyInfo(&candleList));
  EXPECT_EQ(candleList.GetCount(), 13);
}

}  // namespace
