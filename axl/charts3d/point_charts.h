// The point family: the point chart (a solid per cell, coloured per
// category), the polar chart (value/degree pairs of positions, a line and
// points per pair round a disc) and the radar chart (a line and points per
// value label round a disc, the categories at equal angles).
#pragma once

#include "axl/charts3d/chart3d_obj.h"

// The three answer GetAxisDataType alike: axis 0 (x) the categories, axis 1
// (y) the value labels.
class KcPoint3DObj : public KcChart3DObj {
 public:
  KcPoint3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

  KeChartStyle GetDefaultChartStyle() override { return PointStyle; }
  KeAxisDataType GetAxisDataType(int axis) const override;
  using KcChart3DObj::DoChart;
  void DoChart(KcCellset* cellset, KcPropertyContext* context) override;

 protected:
  ~KcPoint3DObj() override = default;
};

class KcPolar3DObj : public KcChart3DObj {
 public:
  KcPolar3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

  KeChartStyle GetDefaultChartStyle() override { return PolarStyle; }
  KeAxisDataType GetAxisDataType(int axis) const override;
  using KcChart3DObj::DoChart;
  // An odd number of positions on the pair axis is refused with a message
  // box (30372 pairs in rows, 30373 in columns): the control is left reset,
  // without a series, and no AfterQuery follows.
  void DoChart(KcCellset* cellset, KcPropertyContext* context) override;

 protected:
  ~KcPolar3DObj() override = default;
};

class KcRadar3DObj : public KcChart3DObj {
 public:
  KcRadar3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

  KeChartStyle GetDefaultChartStyle() override { return RadarStyle; }
  KeAxisDataType GetAxisDataType(int axis) const override;
  using KcChart3DObj::DoChart;
  void DoChart(KcCellset* cellset, KcPropertyContext* context) override;

 protected:
  ~KcRadar3DObj() override = default;
};

using KcPoint3DObjList = TPtrList<KcPoint3DObj>;
using KcPoint3DObjListIter = TPtrListIterator<KcPoint3DObj>;
using KcPolar3DObjList = TPtrList<KcPolar3DObj>;
using KcPolar3DObjListIter = TPtrListIterator<KcPolar3DObj>;
using KcRadar3DObjList = TPtrList<KcRadar3DObj>;
using KcRadar3DObjListIter = TPtrListIterator<KcRadar3DObj>;
