/*
 * Turns a two-axis cellset into the single bar series of a 3D column chart. DoChart has BeginFill
 * prepare the control and the axes, FillBarRows write labels, colours and values, and ColumnLook
 * add the default look before FinishFill closes the fill. FillBarRows takes the appearance names
 * from its caller, so another chart type can reuse it. SwapAxes exchanges the roles of the two
 * axes throughout: captions, colours and data points must follow it together.
 */
#include "axl/charts3d/column3d_obj.h"

#include <vector>

#include "axl/charts3d/chart_steps.h"
#include "datapak/cellset.h"

using korvane::ole::ComPtr;
using namespace korvane::charts3d;

KcChart3DObj::KeAxisDataType KcColumn3DObj::GetAxisDataType(int axis) const {
  if (axis == 0) return CategoryLabelsData;
  if (axis == 1) return SeriesLabelsData;
  return NoAxisData;
}

namespace korvane::charts3d {

BarRows FillBarRows(KcChart3DObj& owner, IDualChart* chart, KcCellset* cellset, const CellsetAxes& axes,
                    KcPropertyContext* context, const std::function<CString(int row, bool swap)>& appearanceName) {
  BarRows fill;
  const bool swap = owner.GetSwapAxes().GetValue();
  // The value loops run i over axis 1 and j over axis 0, while CellNumber takes axis 0 first. The
  // cell (axis 0 = 2, axis 1 = 5) goes to category 5, data row 2, or with swapped axes to category
  // 2, data row 5.
  const int m = axes.Count0(), n = axes.Count1();

  // One bar series.
  fill.bars = AddSeries<IDualBarSeries>(chart, 0);
  fill.series = fill.bars->GetSeries();
  SwitchDataLabels(fill.series.Get());

  // Categories.
  for (const KcPosition* position : swap ? axes.axis0 : axes.axis1)
    chart->GetCategoryLabels()->Add(KcChart3DObj::PositionCaption(position).GetString(), -1);

  if (owner.IsDefaultFormattingOn()) {
    ComPtr<IDualChartLegend> legend = chart->GetLegend();
    legend->PutMode(2);
    legend->PutStyle(0);
    legend->PutPlacement(1);
  }

  // Data rows: each its colour, appearance and manual legend entry.
  const std::vector<const KcPosition*>& rows = swap ? axes.axis1 : axes.axis0;
  const std::vector<COLORREF> colors =
      ItemColors(static_cast<int>(rows.size()), ColorSequenceOf(owner.GetColorSeq().GetValue(), context));
  for (int d = 0; d < static_cast<int>(rows.size()); ++d) {
    const CString caption = KcChart3DObj::PositionCaption(rows[static_cast<size_t>(d)]);
    chart->GetSeriesLabels()->Add(caption.GetString(), -1);
    // Without default formatting a row gets its label and values but no colour, appearance or
    // legend entry.
    if (!owner.IsDefaultFormattingOn()) continue;
    const COLORREF color = colors[static_cast<size_t>(d)];
    if (d >= 1) fill.series->GetAppearances()->Add(appearanceName(d, swap).GetString());
    ColorAppearance(fill.series.Get(), d, color);
    if (owner.GetHideLabels().GetValue()) fill.series->PutDataLabelFormat("");
    ComPtr<IDualLegendItem> item = chart->GetLegend()->GetItems()->Add();
    item->PutText(caption.GetString());
    item->GetFillEffect()->PutColor(static_cast<LONG>(color));
  }

  chart->GetValueLabels()->Add("dummy", 0);

  // Values: category x and data row z read the cell at (axis 0, axis 1).
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j)
      chart->GetDataPoint(swap ? j : i, 0, swap ? i : j)->PutValue(CellNumber(cellset, j, i));
  return fill;
}

}  // namespace korvane::charts3d

void KcColumn3DObj::DoChart(KcCellset* cellset, KcPropertyContext* context) {
  CellsetAxes axes;
  ComPtr<IDualChart> chart = BeginFill(*this, cellset, &axes);
  // No chart means nothing to fill, and FinishFill is not called either.
  if (!chart) return;
  // Row 1 is named "column2", or "column1" with swapped axes.
  BarRows fill = FillBarRows(*this, chart.Get(), cellset, axes, context, [](int d, bool swap) {
    CString name;
    name.Format("%s%d", "column", swap ? d : d + 1);
    return name;
  });

  if (IsDefaultFormattingOn())
    ColumnLook(*this, chart.Get(), fill.series.Get(), false, [&] { fill.bars->PutBarSize(80); });
  FinishFill(*this, chart.Get());
}
