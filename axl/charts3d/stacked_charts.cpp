/*
 * Fills one stacked series from a cellset for four chart types that differ in series kind, order
 * of steps and final look. Each DoChart has BeginFill read the axes and open the control, lets
 * FillStacks add labels, appearances and values, applies a look when default formatting is on, and
 * closes with FinishFill. The column and bar types share one series interface, which FillStacks
 * hands back so that the bar size can be set during the look.
 */
#include "axl/charts3d/stacked_charts.h"

#include <vector>

#include "axl/charts3d/chart_steps.h"
#include "datapak/cellset.h"

using korvane::ole::ComPtr;
using namespace korvane::charts3d;

namespace {

enum class StackKind { Column, Bar, Area, Line };

// The stacked series' common settings, and its bar settings for the column
// and bar charts.
struct StackedSeries {
  ComPtr<IDualSeries> series;
  // Empty for the area and line charts, so only the column and bar fills may use it.
  ComPtr<IDualStackBarSeries> bars;
};

// The fill the four charts share, up to the values: the series, the
// categories, the legend's look, the layers with their colours,
// appearances and (column and bar) legend entries, the empty value label
// and a value per cell at (category, 0, layer). The orders differ: column
// 1-4, 5, 6, 7, 8, 9, 10; bar 1-4, 7, 6, 5, 8, 9, 10; area and line 1-5, 7,
// 9, 8, 10.
StackedSeries FillStacks(KcChart3DObj& owner, IDualChart* chart, KcCellset* cellset, const CellsetAxes& axes,
                         KcPropertyContext* context, StackKind kind) {
  // Decides which cellset axis gives the categories: axis 1 normally, axis 0 when swapped, with
  // the layers on the other. The cell at 2 on axis 0 and 0 on axis 1 is point (0, 0, 2), or (2, 0,
  // 0) when swapped.
  const bool swap = owner.GetSwapAxes().GetValue();
  const bool bands = kind == StackKind::Area || kind == StackKind::Line;
  StackedSeries fill;
  switch (kind) {
    case StackKind::Column:
    case StackKind::Bar:
      fill.bars = AddSeries<IDualStackBarSeries>(chart, 1);
      fill.series = fill.bars->GetSeries();
      break;
    case StackKind::Area: fill.series = AddSeries<IDualStackAreaSeries>(chart, 5)->GetSeries(); break;
    case StackKind::Line: {
      ComPtr<IDualStackLineSeries> line = AddSeries<IDualStackLineSeries>(chart, 3);
      line->PutStyle(1);
      line->PutWidth(0.3f);
      fill.series = line->GetSeries();
      break;
    }
  }
  // A borrowed pointer; `fill` holds the reference for as long as it is used here.
  IDualSeries* s = fill.series.Get();
  if (kind != StackKind::Column) s->PutEnabled(VARIANT_TRUE);
  SwitchDataLabels(s);

  // The steps are lambdas because the chart kinds run them in different orders; none runs more
  // than once in a fill.
  const auto addCategories = [&] {
    for (const KcPosition* position : swap ? axes.axis0 : axes.axis1)
      chart->GetCategoryLabels()->Add(KcChart3DObj::PositionCaption(position).GetString(), -1);
  };
  const auto legendLook = [&] {
    if (!owner.IsDefaultFormattingOn()) return;
    ComPtr<IDualChartLegend> legend = chart->GetLegend();
    legend->PutMode(2);
    legend->PutStyle(0);
    legend->PutPlacement(1);
  };
  const std::vector<const KcPosition*>& layers = swap ? axes.axis1 : axes.axis0;
  const auto layerColors = [&] {
    return ItemColors(static_cast<int>(layers.size()), ColorSequenceOf(owner.GetColorSeq().GetValue(), context));
  };
  // One colour per layer, by layer index. They are fetched even with default formatting off,
  // though the loop reads them only when it is on.
  std::vector<COLORREF> colors;
  if (kind == StackKind::Bar) {
    colors = layerColors();
    legendLook();
    addCategories();
  } else {
    addCategories();
    if (kind == StackKind::Column) legendLook();
    colors = layerColors();
    if (bands) chart->GetValueLabels()->Add("", 0);
  }

  for (int k = 0; k < static_cast<int>(layers.size()); ++k) {
    const CString label = KcChart3DObj::PositionCaption(layers[static_cast<size_t>(k)]);
    chart->GetSeriesLabels()->Add(label.GetString(), -1);
    if (!owner.IsDefaultFormattingOn()) continue;
    const COLORREF color = colors[static_cast<size_t>(k)];
    if (bands) {
      // Layer 0 names the appearances the series has; later layers add
      // theirs under their label (a line two, its strip and its points).
      for (int a = 0; a < (kind == StackKind::Line ? 2 : 1); ++a) {
        // For later layers the index to colour is the one Add returns, not one worked out from
        // `k`. With three layers a line chart renames two appearances and adds four; an area chart
        // renames one and adds two.
        LONG index = a;
        if (k == 0)
          s->GetAppearances()->GetItem(index)->PutName(label.GetString());
        else
          index = s->GetAppearances()->Add(label.GetString());
        ColorAppearance(s, index, color);
      }
      if (owner.GetHideLabels().GetValue()) s->PutDataLabelFormat("");
      continue;
    }
    // The first layer takes the appearance the series already has, so three layers add two. The
    // colouring below uses `k` as index, which relies on appearances and layers staying one to
    // one.
    if (k > 0) AddAppearance(s, "bar", k);
    ColorAppearance(s, k, color);
    if (owner.GetHideLabels().GetValue()) s->PutDataLabelFormat("");
    // Reached only with default formatting on, so without it the column and bar charts get no
    // manual entries.
    ComPtr<IDualLegendItem> item = chart->GetLegend()->GetItems()->Add();
    item->PutText(label.GetString());
    item->GetFillEffect()->PutColor(static_cast<LONG>(color));
  }
  // The area and line charts added theirs before the layers, so each kind ends up with one value
  // label, the one that the points' second index 0 refers to.
  if (!bands) chart->GetValueLabels()->Add("", 0);

  // Values: the cell at (j on axis 0, i on axis 1) is the point (category,
  // 0, layer).
  for (int i = 0; i < axes.Count1(); ++i)
    for (int j = 0; j < axes.Count0(); ++j)
      chart->GetDataPoint(swap ? j : i, 0, swap ? i : j)->PutValue(CellNumber(cellset, j, i));
  return fill;
}

// The default look of the area and line charts.
void BandsLook(KcChart3DObj& owner, IDualChart* chart, IDualSeries* series, bool area) {
  PlainFrame(chart);
  AutomaticLegend(chart, 3);
  const float pixel = ScreenPixelSize();
  ComPtr<IDual3DView> view = chart->GetView3D();
  view->PutZoom(120);
  FormatLabelAxes(owner, chart);
  DataLabelsLook(series, pixel, false);
  if (area && owner.GetHideLabels().GetValue()) series->PutDataLabelFormat("");
  view->PutProjectionType(0);
  view->PutElevation(20);
  view->PutRotation(300);
  chart->GetWall(4)->PutWidth(0.05f);
  chart->GetWall(0)->PutWidth(0);
  owner.formatLightModel(chart);
  chart->GetEventManager()->PutMouseMode(1);
}

}  // namespace

void KcStackColumn3DObj::DoChart(KcCellset* cellset, KcPropertyContext* context) {
  CellsetAxes axes;
  ComPtr<IDualChart> chart = BeginFill(*this, cellset, &axes);
  // An empty chart means there is nothing to fill, so FinishFill is skipped as well. The other
  // three charts do the same.
  if (!chart) return;
  StackedSeries fill = FillStacks(*this, chart.Get(), cellset, axes, context, StackKind::Column);
  if (IsDefaultFormattingOn())
    ColumnLook(*this, chart.Get(), fill.series.Get(), true, [&] { fill.bars->PutBarSize(80); });
  FinishFill(*this, chart.Get());
}

void KcStackBar3DObj::DoChart(KcCellset* cellset, KcPropertyContext* context) {
  CellsetAxes axes;
  ComPtr<IDualChart> chart = BeginFill(*this, cellset, &axes);
  if (!chart) return;
  StackedSeries fill = FillStacks(*this, chart.Get(), cellset, axes, context, StackKind::Bar);
  if (IsDefaultFormattingOn())
    HorizontalBarLook(*this, chart.Get(), fill.series.Get(), true, [&] { fill.bars->PutBarSize(80); });
  FinishFill(*this, chart.Get());
}

// SwapAxes plays no part: FillStacks changes which cellset axis supplies the captions, while
// categories still go to the category labels and layers to the series labels.
KcChart3DObj::KeAxisDataType KcStackArea3DObj::GetAxisDataType(int axis) const {
  if (axis == 0) return CategoryLabelsData;
  if (axis == 1) return SeriesLabelsData;
  return NoAxisData;
}

void KcStackArea3DObj::DoChart(KcCellset* cellset, KcPropertyContext* context) {
  CellsetAxes axes;
  ComPtr<IDualChart> chart = BeginFill(*this, cellset, &axes);
  if (!chart) return;
  StackedSeries fill = FillStacks(*this, chart.Get(), cellset, axes, context, StackKind::Area);
  if (IsDefaultFormattingOn()) BandsLook(*this, chart.Get(), fill.series.Get(), true);
  FinishFill(*this, chart.Get());
}

void KcStackLine3DObj::DoChart(KcCellset* cellset, KcPropertyContext* context) {
  CellsetAxes axes;
  ComPtr<IDualChart> chart = BeginFill(*this, cellset, &axes, true);
  if (!chart) return;
  StackedSeries fill = FillStacks(*this, chart.Get(), cellset, axes, context, StackKind::Line);
  if (IsDefaultFormattingOn()) BandsLook(*this, chart.Get(), fill.series.Get(), false);
  FinishFill(*this, chart.Get());
}
