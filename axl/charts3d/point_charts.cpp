/*
 * Turns a cellset into a 3D point, polar or radar chart. The three DoChart methods share one path:
 * BeginFill yields the chart and the two axes' positions, a series is added, labels go in, cells
 * are written as data points, the default look is applied if it is on, and FinishFill closes.
 * Swapping the axes exchanges the roles of categories and value labels and touches only indexes,
 * not the cellset. Polar and radar share the round helpers and differ in how many positions make
 * one data point.
 */
#include "axl/charts3d/point_charts.h"

#include <vector>

#include "axl/charts3d/chart_steps.h"
#include "axl/world/axl_module.h"
#include "datapak/cellset.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/win_app.h"
#include "resources/sharedres/charts3d.h"

using korvane::ole::ComPtr;
using namespace korvane::charts3d;

namespace {

// Shared by the three charts, whose DoChart methods put captions on the category and value axes.
// Their single series label is empty, so axis 2 and anything else answers NoAxisData.
KcChart3DObj::KeAxisDataType PointAxisData(int axis) {
  if (axis == 0) return KcChart3DObj::CategoryLabelsData;
  if (axis == 1) return KcChart3DObj::ValueLabelsData;
  return KcChart3DObj::NoAxisData;
}

// Line appearance 2n and point appearance 2n + 1 of a round series in the
// colour: the existing first two for n = 0, else line<n> and point<n> added.
void ColorRoundAppearances(IDualSeries* series, int n, COLORREF color) {
  // The appends must run in step with n, from 0 without gaps, because the entries are then reached
  // by index. For n = 2 the line entry has to land at index 4 before it is coloured, and the point
  // entry at 5.
  if (n >= 1) AddAppearance(series, "line", n);
  ColorAppearance(series, 2 * n, color);
  ComPtr<IDualLineProperties> line = series->GetAppearances()->GetItem(2 * n)->GetLine();
  line->PutWidth(3);
  line->PutColor(static_cast<LONG>(color));
  if (n >= 1) AddAppearance(series, "point", n);
  ColorAppearance(series, 2 * n + 1, color);
}

// The colour sequence looked up, the categories, then a value label for
// every `step`-th position of `labels` (a polar chart's pairs take every
// second), each with, under the default look, its colour and its line and
// point appearances; then the empty series label.
void FillRoundLabels(KcChart3DObj& owner, IDualChart* chart, IDualSeries* series,
                     const std::vector<const KcPosition*>& categories, const std::vector<const KcPosition*>& labels,
                     size_t step, KcPropertyContext* context) {
  const KcResColorSequence* sequence = ColorSequenceOf(owner.GetColorSeq().GetValue(), context);
  for (const KcPosition* position : categories)
    chart->GetCategoryLabels()->Add(KcChart3DObj::PositionCaption(position).GetString(), -1);
  // The division drops a remainder: 6 positions with step 2 give 3 labels, taken from positions 0,
  // 2 and 4. The step must not be 0.
  const int count = static_cast<int>(labels.size() / step);
  const std::vector<COLORREF> colors = ItemColors(count, sequence);
  for (int n = 0; n < count; ++n) {
    chart->GetValueLabels()->Add(KcChart3DObj::PositionCaption(labels[static_cast<size_t>(n) * step]).GetString(),
                                 -1);
    // The label is already added here, so switching the default look off loses colours and
    // appearances but no captions.
    if (!owner.IsDefaultFormattingOn()) continue;
    ColorRoundAppearances(series, n, colors[static_cast<size_t>(n)]);
    if (owner.GetHideLabels().GetValue()) series->PutDataLabelFormat("");
  }
  // One label for the one series, which is why the data points are addressed with 0 as their third
  // index.
  chart->GetSeriesLabels()->Add("", 0);
}

// The round series' default look: frame, legend type 1, axis 0, the axis
// label text, the data labels, the view, lighting, the mouse, the points
// and the disc.
template <class Round>
void FormatRoundLook(KcChart3DObj& owner, IDualChart* chart, Round* round, IDualSeries* series) {
  // A template because the axis label text and the point settings are reached through the polar or
  // radar interface itself, not through the common series interface. The callers run it once
  // labels and data are in.
  PlainFrame(chart);
  AutomaticLegend(chart, 1);
  const float pixel = ScreenPixelSize();
  ComPtr<IDual3DView> view = chart->GetView3D();
  FormatAxis(owner, chart, 0, "%V(2, TRUE, 1)");
  owner.formatAxisText(round->GetAxisLabelText().Get());
  DataLabelsLook(series, pixel, true);
  view->PutProjectionType(0);
  view->PutZoom(80);
  owner.formatLightModel(chart);
  chart->GetEventManager()->PutMouseMode(1);
  round->PutShowPoints(VARIANT_TRUE);
  round->PutPointStyle(6);
  ComPtr<IDualChartWall> disc = chart->GetWall(0);
  disc->PutVisible(VARIANT_TRUE);
  disc->GetFillEffect()->SetSolidColor(0x0080FFFF);
}

// A radar or polar series, enabled, with its data-label switches.
template <class Round>
ComPtr<Round> BeginRound(IDualChart* chart, LONG type) {
  // Works for a series interface that has GetSeries. The common interface is held here just for
  // the switches; callers fetch it again from the returned series.
  ComPtr<Round> round = AddSeries<Round>(chart, type);
  ComPtr<IDualSeries> series = round->GetSeries();
  series->PutEnabled(VARIANT_TRUE);
  SwitchDataLabels(series.Get());
  return round;
}

}  // namespace

// ----------------------------------------------------------------- point

KcChart3DObj::KeAxisDataType KcPoint3DObj::GetAxisDataType(int axis) const { return PointAxisData(axis); }

void KcPoint3DObj::DoChart(KcCellset* cellset, KcPropertyContext* context) {
  CellsetAxes axes;
  ComPtr<IDualChart> chart = BeginFill(*this, cellset, &axes);
  // Without a chart the method leaves before adding anything, and FinishFill is not called.
  if (!chart) return;
  const bool swap = GetSwapAxes().GetValue();

  ComPtr<IDualPointSeries> points = AddSeries<IDualPointSeries>(chart.Get(), 7);
  points->PutPointSize(0.1f);
  points->PutPointStyle(6);
  ComPtr<IDualSeries> series = points->GetSeries();
  series->PutEnabled(VARIANT_TRUE);
  SwitchDataLabels(series.Get());

  // Refers into the local axes without copying. With 3 columns (axis 0) and 2 rows (axis 1), the
  // categories are the 2 rows, or the 3 columns when swapped; the value labels take the other
  // axis.
  const std::vector<const KcPosition*>& categories = swap ? axes.axis0 : axes.axis1;
  const std::vector<COLORREF> colors =
      ItemColors(static_cast<int>(categories.size()), ColorSequenceOf(GetColorSeq().GetValue(), context));
  for (int i = 0; i < static_cast<int>(categories.size()); ++i) {
    chart->GetCategoryLabels()->Add(PositionCaption(categories[static_cast<size_t>(i)]).GetString(), -1);
    if (!IsDefaultFormattingOn()) continue;
    // The series is taken to start with one appearance, so category 0 recolours it and later ones
    // append first. The number passed runs one ahead of the index: i = 1 adds number 2 and colours
    // index 1.
    if (i >= 1) AddAppearance(series.Get(), "appearance", i + 1);
    ColorAppearance(series.Get(), i, colors[static_cast<size_t>(i)]);
    if (GetHideLabels().GetValue()) series->PutDataLabelFormat("");
  }
  for (const KcPosition* position : swap ? axes.axis1 : axes.axis0)
    chart->GetValueLabels()->Add(PositionCaption(position).GetString(), -1);
  chart->GetSeriesLabels()->Add("", 0);
  // The cell is read by axis 0 position, then axis 1, whatever the swap; the swap changes just the
  // target. Cell (2, 1) goes to point (1, 2, 0), or to (2, 1, 0) when swapped.
  for (int j = 0; j < axes.Count1(); ++j)
    for (int i = 0; i < axes.Count0(); ++i)
      chart->GetDataPoint(swap ? i : j, swap ? j : i, 0)->PutValue(CellNumber(cellset, i, j));

  if (IsDefaultFormattingOn()) {
    PlainFrame(chart.Get());
    AutomaticLegend(chart.Get(), 0);
    const float pixel = ScreenPixelSize();
    ComPtr<IDual3DView> view = chart->GetView3D();
    view->PutZoom(120);
    FormatLabelAxes(*this, chart.Get());
    DataLabelsLook(series.Get(), pixel, true);
    // The order matters: hiding labels works by an empty format, so it has to come after this one
    // or the labels' format would win.
    series->PutDataLabelFormat("%3(2,TRUE,1)");
    if (GetHideLabels().GetValue()) series->PutDataLabelFormat("");
    view->PutProjectionType(0);
    view->PutElevation(20);
    view->PutRotation(300);
    chart->GetWall(4)->PutWidth(0.05f);
    chart->GetWall(0)->PutWidth(0);
    formatLightModel(chart.Get());
    chart->GetEventManager()->PutMouseMode(1);
  }
  FinishFill(*this, chart.Get());
}

// ----------------------------------------------------------------- polar

KcChart3DObj::KeAxisDataType KcPolar3DObj::GetAxisDataType(int axis) const { return PointAxisData(axis); }

void KcPolar3DObj::DoChart(KcCellset* cellset, KcPropertyContext* context) {
  CellsetAxes axes;
  ComPtr<IDualChart> chart = BeginFill(*this, cellset, &axes);
  if (!chart) return;
  const bool swap = GetSwapAxes().GetValue();
  // The pairs lie in the rows (axis 1) when the axes are swapped, else in
  // the columns (axis 0).
  const std::vector<const KcPosition*>& pairAxis = swap ? axes.axis1 : axes.axis0;
  const std::vector<const KcPosition*>& categories = swap ? axes.axis0 : axes.axis1;
  // Tested before the series is added because an odd axis has a last value without an angle. With
  // 5 positions FillRoundLabels would make 2 labels, while position 4 would write to a third
  // point, index 2.
  if (pairAxis.size() % 2 != 0) {
    KcUtils::KorMessageBox(LoadAxlString(swap ? IDS_ERR_POLAR_ODD_ROWS : IDS_ERR_POLAR_ODD_COLUMNS),
                           AfxGetAppName(), 0);
    return;
  }
  ComPtr<IDualPolarSeries> polar = BeginRound<IDualPolarSeries>(chart.Get(), 13);
  ComPtr<IDualSeries> series = polar->GetSeries();
  FillRoundLabels(*this, chart.Get(), series.Get(), categories, pairAxis, 2, context);
  // Pair q of category x: the value of position 2q, the angle of 2q + 1.
  for (int x = 0; x < static_cast<int>(categories.size()); ++x)
    for (int m = 0; m < static_cast<int>(pairAxis.size()); ++m) {
      // CellNumber takes the axis 0 position first, so the category index x leads when swapped and
      // the pair position m leads otherwise.
      const double number = swap ? CellNumber(cellset, x, m) : CellNumber(cellset, m, x);
      // Both halves of a pair reach the same point through integer division: m = 4 and m = 5 give
      // index 2, the first setting its value and the second its second value.
      ComPtr<IDualDataPoint> point = chart->GetDataPoint(x, m / 2, 0);
      if (m % 2 == 0)
        point->PutValue(number);
      else
        point->PutSecondValue(number);
    }
  if (IsDefaultFormattingOn()) FormatRoundLook(*this, chart.Get(), polar.Get(), series.Get());
  FinishFill(*this, chart.Get());
}

// ----------------------------------------------------------------- radar

KcChart3DObj::KeAxisDataType KcRadar3DObj::GetAxisDataType(int axis) const { return PointAxisData(axis); }

void KcRadar3DObj::DoChart(KcCellset* cellset, KcPropertyContext* context) {
  CellsetAxes axes;
  ComPtr<IDualChart> chart = BeginFill(*this, cellset, &axes);
  if (!chart) return;
  const bool swap = GetSwapAxes().GetValue();
  ComPtr<IDualRadarSeries> radar = BeginRound<IDualRadarSeries>(chart.Get(), 12);
  ComPtr<IDualSeries> series = radar->GetSeries();
  // Step 1 gives every position its own value label, so unlike the polar chart there is no
  // even-count condition and a cell maps to one point.
  FillRoundLabels(*this, chart.Get(), series.Get(), swap ? axes.axis0 : axes.axis1, swap ? axes.axis1 : axes.axis0, 1,
                  context);
  for (int j = 0; j < axes.Count1(); ++j)
    for (int i = 0; i < axes.Count0(); ++i)
      chart->GetDataPoint(swap ? i : j, swap ? j : i, 0)->PutValue(CellNumber(cellset, i, j));
  // Runs after the labels and points, and can be skipped whole; FinishFill follows either way.
  if (IsDefaultFormattingOn()) FormatRoundLook(*this, chart.Get(), radar.Get(), series.Get());
  FinishFill(*this, chart.Get());
}
