// The area family: the area chart (a band per data row, the rows the
// control's value labels in depth), the ribbon chart (the same data as
// ribbons) and the surface chart (a height field over categories and rows,
// coloured by four levels).
#pragma once

#include "axl/charts3d/chart3d_obj.h"

class KcArea3DObj : public KcChart3DObj {
 public:
  KcArea3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

  KeChartStyle GetDefaultChartStyle() override { return AreaStyle; }
  // Axis 0 (x) the categories, axis 1 (y) the data rows.
  KeAxisDataType GetAxisDataType(int axis) const override;
  using KcChart3DObj::DoChart;
  void DoChart(KcCellset* cellset, KcPropertyContext* context) override;

 protected:
  ~KcArea3DObj() override = default;
};

class KcRibbon3DObj : public KcChart3DObj {
 public:
  KcRibbon3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

  KeChartStyle GetDefaultChartStyle() override { return RibbonStyle; }
  // As the area chart's.
  KeAxisDataType GetAxisDataType(int axis) const override;
  using KcChart3DObj::DoChart;
  void DoChart(KcCellset* cellset, KcPropertyContext* context) override;

 protected:
  ~KcRibbon3DObj() override = default;
};

// GetAxisDataType is the base's: a surface's mouse events carry no texts.
class KcSurface3DObj : public KcChart3DObj {
 public:
  KcSurface3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

  KeChartStyle GetDefaultChartStyle() override { return SurfaceStyle; }
  using KcChart3DObj::DoChart;
  void DoChart(KcCellset* cellset, KcPropertyContext* context) override;

 protected:
  ~KcSurface3DObj() override = default;
};

using KcArea3DObjList = TPtrList<KcArea3DObj>;
using KcArea3DObjListIter = TPtrListIterator<KcArea3DObj>;
using KcRibbon3DObjList = TPtrList<KcRibbon3DObj>;
using KcRibbon3DObjListIter = TPtrListIterator<KcRibbon3DObj>;
using KcSurface3DObjList = TPtrList<KcSurface3DObj>;
using KcSurface3DObjListIter = TPtrListIterator<KcSurface3DObj>;
