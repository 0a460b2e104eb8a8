/*
 * Fills the chart control for horizontal bar and oblique charts. The bar chart leaves labels,
 * values and colours to FillBarRows and adds its look through HorizontalBarLook. The oblique chart
 * does the whole fill here: one bar series, data rows as value labels, and one colour per
 * category. Both work between BeginFill and FinishFill, and both apply their look only when
 * default formatting is on.
 */
#include "axl/charts3d/bar_charts.h"

#include <vector>

#include "axl/charts3d/chart_steps.h"
#include "axl/charts3d/column3d_obj.h"
#include "datapak/cellset.h"

using korvane::ole::ComPtr;
using namespace korvane::charts3d;

// ------------------------------------------------------------------ bars

KcChart3DObj::KeAxisDataType KcBar3DObj::GetAxisDataType(int axis) const {
  // Data rows are read back from the series labels here, where the oblique chart reads them from
  // the value labels.
  if (axis == 0) return CategoryLabelsData;
  if (axis == 1) return SeriesLabelsData;
  return NoAxisData;
}

void KcBar3DObj::DoChart(KcCellset* cellset, KcPropertyContext* context) {
  CellsetAxes axes;
  ComPtr<IDualChart> chart = BeginFill(*this, cellset, &axes);
  if (!chart) return;
  // Names are counted from 1, so row 0 becomes "bar1" and row 2 "bar3". The second argument plays
  // no part in the name.
  BarRows fill = FillBarRows(*this, chart.Get(), cellset, axes, context, [](int d, bool) {
    CString name;
    name.Format("%s%d", "bar", d + 1);
    return name;
  });

  // The lambda refers to locals of this method, so it may be called during HorizontalBarLook but
  // must not be kept beyond it.
  if (IsDefaultFormattingOn())
    HorizontalBarLook(*this, chart.Get(), fill.series.Get(), false, [&] { fill.bars->PutBarSize(80); });
  FinishFill(*this, chart.Get());
}

// --------------------------------------------------------------- oblique

KcChart3DObj::KeAxisDataType KcOblique3DObj::GetAxisDataType(int axis) const {
  if (axis == 0) return ValueLabelsData;
  if (axis == 1) return CategoryLabelsData;
  return NoAxisData;
}

void KcOblique3DObj::DoChart(KcCellset* cellset, KcPropertyContext* context) {
  CellsetAxes axes;
  ComPtr<IDualChart> chart = BeginFill(*this, cellset, &axes);
  if (!chart) return;
  const bool swap = GetSwapAxes().GetValue();
  const int m = axes.Count0(), n = axes.Count1();

  ComPtr<IDualBarSeries> bars = AddSeries<IDualBarSeries>(chart.Get(), 0);
  ComPtr<IDualSeries> series = bars->GetSeries();
  SwitchDataLabels(series.Get());
  const KcResColorSequence* sequence = ColorSequenceOf(GetColorSeq().GetValue(), context);
  if (IsDefaultFormattingOn()) AutomaticLegend(chart.Get(), 0);

  // Data rows in depth (the value labels), then the categories.
  for (const KcPosition* position : swap ? axes.axis1 : axes.axis0)
    chart->GetValueLabels()->Add(PositionCaption(position).GetString(), -1);
  // The opposite axis to the value labels above. The colour loop below takes its count from this
  // same vector, so colours stay matched to categories under either swap setting.
  const std::vector<const KcPosition*>& categories = swap ? axes.axis0 : axes.axis1;
  for (const KcPosition* position : categories)
    chart->GetCategoryLabels()->Add(PositionCaption(position).GetString(), -1);
  chart->GetSeriesLabels()->Add("dummy", 0);

  // Here i runs over axis 1 and j over axis 0, while CellNumber takes the axis 0 index first. Cell
  // (1, 2) goes to DataPoint(2, 1, 0), or to DataPoint(1, 2, 0) when swapped.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j)
      chart->GetDataPoint(swap ? j : i, swap ? i : j, 0)->PutValue(CellNumber(cellset, j, i));

  if (IsDefaultFormattingOn()) {
    PlainFrame(chart.Get());
    // One colour per category.
    const int count = static_cast<int>(categories.size());
    const std::vector<COLORREF> colors = ItemColors(count, sequence);
    for (int d = 0; d < count; ++d) {
      // Category 0 is coloured without a new appearance. From category 1 on, one is added first so
      // that index d can be coloured.
      if (d >= 1) AddAppearance(series.Get(), "oblique", d);
      ColorAppearance(series.Get(), d, colors[static_cast<size_t>(d)]);
      if (GetHideLabels().GetValue()) series->PutDataLabelFormat("");
    }
    ComPtr<IDual3DView> view = chart->GetView3D();
    view->PutZoom(120);
    for (const LONG axis : {0, 2, 1, 3, 4}) chart->GetAxis(axis)->PutAutoLabels(1);
    chart->GetAxis(0)->PutShowLabels(VARIANT_TRUE);
    chart->GetAxis(2)->PutShowLabels(VARIANT_TRUE);
    series->SetTextPart(0, VARIANT_TRUE);
    series->SetTextPart(2, VARIANT_TRUE);
    FormatAxis(*this, chart.Get(), 0, "%V(2, TRUE, 1)");
    FormatAxis(*this, chart.Get(), 2, "%V(2, TRUE, 1)");
    FormatAxis(*this, chart.Get(), 4, nullptr)->PutHorzAlign(2);
    FormatAxis(*this, chart.Get(), 5, nullptr);
    FormatDataLabelText(series->GetDataLabelText().Get());
    // Comes after the label text has been formatted, so this look ends with the data labels
    // prepared but not shown.
    series->PutShowDataLabels(VARIANT_FALSE);
    bars->PutBarSize(50);
    bars->PutBarDepth(80);
    bars->PutBarOffset(10);
    view->PutProjectionType(0);
    view->PutElevation(20);
    view->PutRotation(300);
    chart->GetWall(4)->PutWidth(0.05f);
    chart->GetWall(0)->PutWidth(0.05f);
    chart->GetEventManager()->PutMouseMode(1);
    formatLightModel(chart.Get());
  }
  FinishFill(*this, chart.Get());
}
