// The 3D column chart: one bar series whose categories are one axis of the
// cellset and whose data rows (the control's series labels) are the other;
// every cell is the value of one column, each data row has its colour,
// appearance and manual legend entry, and the default formatting gives the
// chart its look.
#pragma once

#include <functional>

#include "axl/charts3d/chart3d_obj.h"
#include "axl/charts3d/chart_steps.h"

class KcColumn3DObj : public KcChart3DObj {
 public:
  KcColumn3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

  KeChartStyle GetDefaultChartStyle() override { return ColumnStyle; }
  // Axis 0 (x) the categories, axis 1 (y) the data rows.
  KeAxisDataType GetAxisDataType(int axis) const override;
  using KcChart3DObj::DoChart;
  // Fills the control from a two-axis cellset (see the header comment).
  void DoChart(KcCellset* cellset, KcPropertyContext* context) override;

 protected:
  ~KcColumn3DObj() override = default;
};

// Column charts, not owned.
using KcColumn3DObjList = TPtrList<KcColumn3DObj>;
using KcColumn3DObjListIter = TPtrListIterator<KcColumn3DObj>;

namespace korvane::charts3d {

// The bar series the column and bar charts fill, and its common settings.
struct BarRows {
  korvane::ole::ComPtr<IDualBarSeries> bars;
  korvane::ole::ComPtr<IDualSeries> series;
};
// The column chart's filling of a reset control, which the bar chart shares:
// one bar series with its data-label switches, the categories, the manual
// legend's look, the data rows with their colours, appearances (row d >= 1
// adds the one appearanceName(d, swap) names) and legend entries, the value
// label "dummy" and a value per cell.
BarRows FillBarRows(KcChart3DObj& owner, IDualChart* chart, KcCellset* cellset, const CellsetAxes& axes,
                    KcPropertyContext* context, const std::function<CString(int row, bool swap)>& appearanceName);

}  // namespace korvane::charts3d
