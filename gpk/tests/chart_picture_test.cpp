// A whole chart drawn headless and written to chart.png for people to look
// at: labelled bars on a numeric axis with grid lines, and candles, stock
// bars and an event band on a date-time axis, all placed through Cartesian
// axis locators and autoscaled.
#include <gtest/gtest.h>

#include <vector>

#include "gpk/axes/date_time_axis_obj.h"
#include "gpk/axes/numeric_axis_obj.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/links/data_bar_obj.h"
#include "gpk/links/interval_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/tests/chart_test_support.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::ChartCanvas;
using gpk_test::PlaceAxis;
using gpk_test::PlotContext;
using gpk_test::Ref;

constexpr int kWidth = 900;
constexpr int kHeight = 450;
constexpr double kPlotWidth = 3.4;
constexpr double kPlotHeight = 3.2;

// One plot: an X and a Y axis around the plot area and the locator bound to
// them by name; the objects placed on it, completed once to record the data
// and again after the axes autoscaled.
class Plot {
 public:
  Plot(KcGraphicCanvas* canvas, KcWPoint centre, KcAxisObj* x, KcAxisObj* y)
      : m_canvas(canvas), m_centre(centre), m_locator(new KcCartesianAxisLocator(x->GetName(), y->GetName())) {
    for (KcAxisObj* axis : {x, y}) {
      PlaceAxis(axis, centre, kPlotWidth, kPlotHeight);
      m_axes.AddTail(axis);
    }
    EXPECT_TRUE(m_locator->SetAxisScales(&m_axes));
    m_locator->SetXScaleLength(kPlotWidth);
    m_locator->SetYScaleLength(kPlotHeight);
    const KcWBox area = x->GetPlotAreaWorld();
    m_locator->SetPlotAreaWorld(&area);
    m_locator->OnClearChildItems();
  }

  PlotContext& Context() { return m_context; }
  void Add(KcGraphicObj* object) { m_objects.push_back(object); }

  // Completes every object, autoscales the axes and completes them again,
  // each row as the run-time world does: its category is set again right
  // before its completion, so it is the context's active label.
  void Layout() {
    for (KcGraphicObj* object : m_objects) Complete(object);
    for (POSITION position = m_axes.GetHeadPosition(); position != nullptr;) {
      KcAxisObj* axis = m_axes.GetNext(position);
      bool changed = false;
      EXPECT_TRUE(axis->GetScale()->PerformAutoscale(&changed));
      axis->UpdateBoundingBox(m_canvas, 0);
    }
    for (KcGraphicObj* object : m_objects) Complete(object);
  }

  void Complete(KcGraphicObj* object) {
    if (auto* bar = dynamic_cast<KcLabelBarObj*>(object))
      bar->SetSlotDataValue(&m_context, bar->GetSlotLabel());
    object->OnPropertiesComplete(&m_context);
  }

  void Draw(KcDrawContext* draw) {
    for (KcGraphicObj* object : m_objects) object->DrawAll(draw, 0);
    for (POSITION position = m_axes.GetHeadPosition(); position != nullptr;)
      m_axes.GetNext(position)->DrawAll(draw, 0);
  }

  ~Plot() {
    for (KcGraphicObj* object : m_objects) object->Release();
  }

 private:
  KcGraphicCanvas* m_canvas;
  KcWPoint m_centre;
  Ref<KcCartesianAxisLocator> m_locator;
  TRefPtrList<KcAxisObj> m_axes;
  PlotContext m_context{m_locator, m_centre};
  std::vector<KcGraphicObj*> m_objects;
};

void Grid(KcPenObj* pen) {
  pen->SetLineType(LineSolid);
  pen->SetLineColor(RGB(0xD8, 0xD8, 0xD8));
}

template <class Axis>
Ref<Axis> MakeAxis(KcGraphicCanvas* canvas, KeAxisAlignment alignment, int kind, const char* name) {
  Ref<Axis> axis(new Axis(canvas, alignment));
  axis->SetName(name);
  axis->SetScale(kind);
  axis->SetClipToPlotArea(true);
  return axis;
}

TEST(ChartPictureTest, BarsCandlesStockBarsAndABandOnAutoscaledAxes) {
  ChartCanvas canvas(kWidth, kHeight);

  // Sales by region: label bars over a category axis.
  Ref<KcNumericAxisObj> regions = MakeAxis<KcNumericAxisObj>(canvas, X_AXIS, LINEAR, "Region");
  Ref<KcNumericAxisObj> sales = MakeAxis<KcNumericAxisObj>(canvas, Y_AXIS, LINEAR, "Sales");
  Grid(sales->GetMajorGridPen());
  sales->SetIntervalSettings(KcNumericAxisObj::AutoSet);
  Plot bars(canvas, KcWPoint(2.3, 2.45), regions, sales);
  const struct {
    const char* region;
    double value;
    COLORREF colour;
  } rows[] = {{"North", 12, RGB(70, 110, 200)}, {"South", 7.5, RGB(90, 170, 90)},
              {"East", 15.2, RGB(220, 140, 40)}, {"West", 4, RGB(160, 80, 180)},
              {"Centre", 9.3, RGB(200, 60, 60)}};
  for (const auto& row : rows) {
    auto* bar = new KcVertLabelBarObj(canvas);
    KcFieldVariant value;
    value.SetString(row.region);
    bar->SetPropertyEx(&bars.Context(), "Bar", KcDataBarObj::SlotDispId, value);
    bar->SetSlotWidth(0.6);
    bar->SetBarValue(row.value);
    bar->SetFillType(FillSolid);
    bar->SetFillForegroundColor(row.colour);
    bars.Add(bar);
  }
  bars.Layout();

  // Prices by day: an event band, candles and stock bars over dates.
  Ref<KcDateTimeAxisObj> days = MakeAxis<KcDateTimeAxisObj>(canvas, X_AXIS, DATETIME, "Day");
  Ref<KcNumericAxisObj> prices = MakeAxis<KcNumericAxisObj>(canvas, Y_AXIS, LINEAR, "Price");
  Grid(prices->GetMajorGridPen());
  prices->SetIntervalSettings(KcNumericAxisObj::AutoSet);
  Plot ticker(canvas, KcWPoint(6.6, 2.45), days, prices);
  auto* band = new KcVertEventBandObj(canvas);
  band->SetBandBegin(COleDateTime(2001, 3, 5, 0, 0, 0));
  band->SetBandEnd(COleDateTime(2001, 3, 8, 12, 0, 0));
  band->SetFillType(FillSolid);
  band->SetFillForegroundColor(RGB(255, 240, 180));
  band->SetLineType(LineNull);
  ticker.Add(band);
  const double opens[] = {21, 22.5, 21.8, 24, 26.5, 25, 23.2, 24.4, 27, 28.1, 26, 29.5};
  for (int day = 0; day < 12; ++day) {
    const double open = opens[day];
    const double close = day + 1 < 12 ? opens[day + 1] : 31;
    KcIntervalObj* bar = day % 3 == 2 ? static_cast<KcIntervalObj*>(new KcStockBarObj(canvas))
                                      : new KcCandleBarObj(canvas);
    bar->SetSlotValue(double(COleDateTime(2001, 3, 1 + day, 12, 0, 0)));
    bar->SetSlotWidth(0.6);
    bar->SetOpenValue(open);
    bar->SetCloseValue(close);
    bar->SetHighValue(std::max(open, close) + 1.2);
    bar->SetLowValue(std::min(open, close) - 0.9);
    ticker.Add(bar);
  }
  ticker.Layout();

  EXPECT_EQ(regions->GetScale()->GetLabelCount(), 5);
  EXPECT_EQ(sales->GetScale()->GetUpperLimit(), 16);
  EXPECT_EQ(days->GetScale()->GetLowerLimit(), double(COleDateTime(2001, 2, 25, 0, 0, 0)));

  gpk_test::DrawingSurface surface(kWidth, kHeight);
  {
    KcDrawContext draw(canvas, &surface.dc());
    bars.Draw(&draw);
    ticker.Draw(&draw);
  }
  EXPECT_TRUE(surface.Save("chart.png"));
  for (KcAxisObj* axis : {static_cast<KcAxisObj*>(regions.get()), static_cast<KcAxisObj*>(sales.get()),
                          static_cast<KcAxisObj*>(days.get()), static_cast<KcAxisObj*>(prices.get())})
    EXPECT_GT(axis->GetHitRectCount(), 3) << axis->GetName();
  // The loss candles are red, the band yellow.
  EXPECT_GT(surface.Count(CRect(kWidth / 2, 0, kWidth, kHeight), RGB(255, 0, 0)), 50);
  EXPECT_GT(surface.Count(CRect(kWidth / 2, 0, kWidth, kHeight), RGB(255, 240, 180)), 1000);
}

}  // namespace
