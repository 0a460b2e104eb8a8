#include "plotsrv/axes/axis_kinds.h"
#include "plotsrv/elements/plotsrv_app.h"
#include "plotsrv/kinds/kind_classes.h"

// The class objects of the axes and of the pie and column charts with their
// data, series and points, entered in the order of the registry's types.
// Each starts with the one reference the registry takes over.
void RegisterElementClasses(KcPlotsrvApp& app) {
  KcElementCls* const classes[] = {
      new KcXValueAxisCls,     new KcYValueAxisCls,  new KcZValueAxisCls, new KcXLabelAxisCls,
      new KcYLabelAxisCls,     new KcPieChart2dCls,  new KcPieData2dCls,  new KcPieSeries2dCls,
      new KcPieSlice2dCls,     new KcPieChart3dCls,  new KcPieData3dCls,  new KcPieSeries3dCls,
      new KcPieSlice3dCls,     new KcXYZColChart3dCls, new KcXYZColData3dCls,
      new KcXYZColSeries3dCls, new KcXYZCol3dCls,
  };
  for (KcElementCls* cls : classes) app.RegisterClassObject(cls);
}
