// The stacked family: the stacked column, bar, area and line charts. Each
// builds one stacked series of the kit's control: one cellset axis gives
// the categories (the stacks), the other the layers of every stack (the
// control's series labels and the points' third index), each layer with
// its colour and appearance; the column and bar charts keep a manual legend
// entry per layer, the area and line charts hand the legend to the control.
#pragma once

#include "axl/charts3d/chart3d_obj.h"

class KcStackColumn3DObj : public KcChart3DObj {
 public:
  KcStackColumn3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

  KeChartStyle GetDefaultChartStyle() override { return StackedColumnStyle; }
  using KcChart3DObj::DoChart;
  void DoChart(KcCellset* cellset, KcPropertyContext* context) override;

 protected:
  ~KcStackColumn3DObj() override = default;
};

// The stacked column chart with the value axis on the right of a
// horizontal projection.
class KcStackBar3DObj : public KcChart3DObj {
 public:
  KcStackBar3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

  KeChartStyle GetDefaultChartStyle() override { return StackedBarStyle; }
  using KcChart3DObj::DoChart;
  void DoChart(KcCellset* cellset, KcPropertyContext* context) override;

 protected:
  ~KcStackBar3DObj() override = default;
};

class KcStackArea3DObj : public KcChart3DObj {
 public:
  KcStackArea3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

  KeChartStyle GetDefaultChartStyle() override { return StackedAreaStyle; }
  // Axis 0 (x) the categories, axis 1 (y) the layers.
  KeAxisDataType GetAxisDataType(int axis) const override;
  using KcChart3DObj::DoChart;
  void DoChart(KcCellset* cellset, KcPropertyContext* context) override;

 protected:
  ~KcStackArea3DObj() override = default;
};

// Every layer has two appearances, its line and its points.
class KcStackLine3DObj : public KcChart3DObj {
 public:
  KcStackLine3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

  KeChartStyle GetDefaultChartStyle() override { return StackedLineStyle; }
  using KcChart3DObj::DoChart;
  void DoChart(KcCellset* cellset, KcPropertyContext* context) override;

 protected:
  ~KcStackLine3DObj() override = default;
};

using KcStackColumn3DObjList = TPtrList<KcStackColumn3DObj>;
using KcStackColumn3DObjListIter = TPtrListIterator<KcStackColumn3DObj>;
using KcStackBar3DObjList = TPtrList<KcStackBar3DObj>;
using KcStackBar3DObjListIter = TPtrListIterator<KcStackBar3DObj>;
using KcStackArea3DObjList = TPtrList<KcStackArea3DObj>;
using KcStackArea3DObjListIter = TPtrListIterator<KcStackArea3DObj>;
using KcStackLine3DObjList = TPtrList<KcStackLine3DObj>;
using KcStackLine3DObjListIter = TPtrListIterator<KcStackLine3DObj>;
