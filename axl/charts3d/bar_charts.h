// The bar family beside the column chart: the horizontal bar chart, which
// fills the control as the column chart does and turns the view so that the
// values run to the right, and the oblique chart, whose data rows are the
// control's value labels (rows in depth) under the single series label
// "dummy", coloured per category.
#pragma once

#include "axl/charts3d/chart3d_obj.h"

class KcBar3DObj : public KcChart3DObj {
 public:
  KcBar3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

  KeChartStyle GetDefaultChartStyle() override { return BarStyle; }
  // Axis 0 (x) the categories, axis 1 (y) the data rows.
  KeAxisDataType GetAxisDataType(int axis) const override;
  using KcChart3DObj::DoChart;
  void DoChart(KcCellset* cellset, KcPropertyContext* context) override;

 protected:
  ~KcBar3DObj() override = default;
};

class KcOblique3DObj : public KcChart3DObj {
 public:
  KcOblique3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

  KeChartStyle GetDefaultChartStyle() override { return ObliqueStyle; }
  // Axis 0 (x) the data rows (value labels), axis 1 (y) the categories.
  KeAxisDataType GetAxisDataType(int axis) const override;
  using KcChart3DObj::DoChart;
  void DoChart(KcCellset* cellset, KcPropertyContext* context) override;

 protected:
  ~KcOblique3DObj() override = default;
};

using KcBar3DObjList = TPtrList<KcBar3DObj>;
using KcBar3DObjListIter = TPtrListIterator<KcBar3DObj>;
using KcOblique3DObjList = TPtrList<KcOblique3DObj>;
using KcOblique3DObjListIter = TPtrListIterator<KcOblique3DObj>;
