// The class objects of the pie and column chart kinds: each names its type,
// creates its elements (a chart with its plot area of type 4, 5 or 6) and
// publishes the property set of its elements from a default element's
// fields, in the order of the kind's table.
#pragma once

#include "plotsrv/elements/element_cls.h"
#include "plotsrv/kinds/column_chart.h"
#include "plotsrv/kinds/pie_elements.h"

// GetElementType and CreateElement of a class object whose elements are
// Element; a chart class creates its plot area of PlotType.
template <class Base, class Element, int Type, int PlotType = 0>
class TKindCls : public Base {
 public:
  int GetElementType() const override { return Type; }
  KcElement* CreateElement(const CString& name, KcGraphicCanvas* canvas) override {
    auto* element = new Element;
    element->Init(name, canvas, this);
    if constexpr (PlotType != 0) element->CreatePlotArea(PlotType, false);
    return element;
  }
};

// A publishing class object: the kind's rows over a default element.
template <class Base, class Element, int Type, int PlotType = 0>
class TPublishingKindCls : public TKindCls<Base, Element, Type, PlotType> {
 public:
  bool FillPropertySet(KcPropertyInfoDLP* list) override {
    auto* defaults = new Element;
    defaults->AddEnumNames();
    const bool filled = KcKindProperties::Fill(defaults, defaults->Rows(), list);
    defaults->Release();
    return filled;
  }
};

class KcPieChart2dCls : public TPublishingKindCls<KcChartCls, KcPieChart2dElem, 4, 4> {
 public:
  CString GetDisplayName() const override { return "Pie Chart"; }
};
class KcPieChart3dCls : public TPublishingKindCls<KcChartCls, KcPieChart3dElem, 104, 5> {
 public:
  CString GetDisplayName() const override { return "Pie Chart"; }
};
class KcPieData2dCls : public TKindCls<KcDataCls, KcPie2dData, 301> {
 public:
  CString GetDisplayName() const override { return "Pie Data"; }
  int GetSeriesType() const override { return 401; }
};
class KcPieData3dCls : public TKindCls<KcDataCls, KcPie3dData, 302> {
 public:
  CString GetDisplayName() const override { return "Pie Data"; }
  int GetSeriesType() const override { return 402; }
};
class KcPieSeries2dCls : public TPublishingKindCls<KcSeriesCls, KcPie2dElem, 401> {
 public:
  CString GetDisplayName() const override { return "Pie Style"; }
  int GetPointType() const override { return 501; }
};
class KcPieSeries3dCls : public TPublishingKindCls<KcSeriesCls, KcPie3dElem, 402> {
 public:
  CString GetDisplayName() const override { return "Pie Style"; }
  int GetPointType() const override { return 502; }
};
class KcPieSlice2dCls : public TPublishingKindCls<KcPointCls, KcSlice2dElem, 501> {
 public:
  CString GetDisplayName() const override { return "Pie Slice Style"; }
};
class KcPieSlice3dCls : public TPublishingKindCls<KcPointCls, KcSlice3dElem, 502> {
 public:
  CString GetDisplayName() const override { return "Pie Slice Style"; }
};
class KcXYZColChart3dCls : public TPublishingKindCls<KcChartCls, KcXYZColChartElem, 106, 6> {
 public:
  CString GetDisplayName() const override { return "Column Chart"; }
};
class KcXYZColData3dCls : public TKindCls<KcDataCls, KcXYZColData, 303> {
 public:
  CString GetDisplayName() const override { return "Column Data"; }
  int GetSeriesType() const override { return 403; }
};
class KcXYZColSeries3dCls : public TPublishingKindCls<KcSeriesCls, KcXYZColSeries3dElem, 403> {
 public:
  CString GetDisplayName() const override { return "Column Series Style"; }
  int GetPointType() const override { return 503; }
};
class KcXYZCol3dCls : public TPublishingKindCls<KcPointCls, KcXYZCol3dElem, 503> {
 public:
  CString GetDisplayName() const override { return "Column Style"; }
};
