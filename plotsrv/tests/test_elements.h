// Small element kinds for the chart server's tests: an element with four
// published properties whose table order differs from its dispatch ids, a
// chart, axes of a given alignment, data sets with a given extent, series
// and points; their class objects; and a log that records what was drawn
// and released, in order.
#pragma once

#include <string>
#include <vector>

#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_info.h"
#include "plotsrv/axes/axis_elem.h"
#include "plotsrv/axes/plot_area_elem.h"
#include "plotsrv/elements/chart_elem.h"
#include "plotsrv/elements/data_elem.h"
#include "plotsrv/elements/element_cls.h"
#include "resources/sharedres/resource.h"

namespace plotsrv_test {

// What the test elements did, in order ("draw x1", "final release e").
inline std::vector<std::string>& EventLog() {
  // A static inside an inline function gives the whole program one log. Entries stay from test to
  // test, so a test clears it before the step it checks.
  static std::vector<std::string> log;
  return log;
}

// Properties: Visible (10), Caption (11), then Width (3) before Height (2).
class TestElement : public KcElement {
 public:
  // Logs without calling the base version, so the last release and the destruction show up as
  // separate entries, in the order they happen.
  void OnFinalRelease() override { EventLog().push_back("final release " + std::string(GetName())); }
  ~TestElement() override { EventLog().push_back("destroy " + std::string(GetName())); }

  // Visible and Caption go to the inherited setters; any other id, Width (3) and Height (2)
  // included, ends in RefuseUnknown.
  bool SetPropertyEx(KcPropertyContext* context, const CString& name, LONG dispId,
                     KcFieldVariant& value) override {
    switch (dispId) {
      case 10:
        return SetVisibleProperty(context, name, dispId, value);
      case 11:
        return SetCaptionProperty(context, name, dispId, value);
      default:
        return RefuseUnknown(context, name, dispId);
    }
  }
  // For ids other than 10 and 11 the result is false and value keeps what the caller put in it.
  bool GetProperty(LONG dispId, KcFieldVariant& value) override {
    if (dispId == 10) value.SetBoolean(IsVisible());
    else if (dispId == 11) value.SetString(GetText());
    else return false;
    return true;
  }

  KcSFFloat m_width{4.0};
  KcSFFloat m_height{3.0};
};

class TestElementCls : public KcPointCls {
 public:
  int GetElementType() const override { return 512; }
  CString GetDisplayName() const override { return "Test Element"; }
  bool FillPropertySet(KcPropertyInfoDLP* list) override {
    // Counts the calls, so a test can see whether the table was loaded again.
    ++fills;
    static constexpr tagPROPINITDATA kTable[] = {
        {IDS_PROP_VISIBLE, 10, SFBool, VT_BOOL},
        {IDS_PROP_TOOLTIP_TEXT, 11, SFString, VT_LPSTR},
        {IDS_PROP_WIDTH, 3, SFFloat, VT_R8},
        {IDS_PROP_HEIGHT, 2, SFFloat, VT_R8},
    };
    // A throwaway element supplies the default values. Its destructor adds a "destroy" entry to
    // the event log when this method returns, which a test that compares the log has to allow for.
    TestElement defaults;
    KcFieldVector fields;
    // The fields follow the order of the table rows, not of the ids: m_width stands third for id
    // 3, m_height fourth for id 2. The leading 4 is the number of pointers, which point into
    // defaults and so are good only until this method returns.
    fields.SetFields(4, &defaults.VisibleField(), &defaults.TextField(), &defaults.m_width,
                     &defaults.m_height);
    return KcPropertyTarget::LoadPropertyData(kTable, fields, list);
  }
  KcElement* CreateElement(const CString& name, KcGraphicCanvas* canvas) override {
    auto* element = new TestElement;
    element->Init(name, canvas, this);
    return element;
  }
  int fills = 0;
};

// Answers no property request and makes SetChartBox public, so a test can place the chart
// directly.
class TestChart : public KcChartElem {
 public:
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  using KcChartElem::SetChartBox;
};

// A chart class of type 2 whose charts have a plot area of type 6.
class TestChartCls : public KcChartCls {
 public:
  int GetElementType() const override { return 2; }
  CString GetDisplayName() const override { return "Test Chart"; }
  bool FillPropertySet(KcPropertyInfoDLP*) override { return true; }
  KcElement* CreateElement(const CString& name, KcGraphicCanvas* canvas) override {
    auto* chart = new TestChart;
    chart->Init(name, canvas, this);
    // The plot area counts as a child, so the child count is already 1 before an axis or data set
    // is added.
    chart->CreatePlotArea(6, false);
    return chart;
  }
};

class TestAxis : public KcAxisElem {
 public:
  // Sets the name directly, so an axis can be built with new and used without Init. Alignment 0
  // serves as x and 1 as y.
  explicit TestAxis(int alignment, const char* name) : m_alignment(alignment) { m_name = name; }
  int GetAlignment() const override { return m_alignment; }
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  bool SetTickLabel(KcLabel*, double) override { return false; }
  bool SetAxisKind(int kind) override {
    m_axisKind = kind;
    return true;
  }
  // A base result of 0 is passed on before the log is touched, so an invisible axis leaves no
  // entry.
  int DoDraw(KcPath* path) override {
    if (KcNodeElem::DoDraw(path) == 0) return 0;
    EventLog().push_back("draw " + std::string(GetName()));
    return 1;
  }

 private:
  int m_alignment;
};

// Data of type 304 with series of type 404; its extent is set by the test.
class TestData : public KcBarData {
 public:
  TestData() { m_name = "data"; }
  int GetSeriesType() const override { return 404; }
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
  // Until hasExtent is set the base class answers. After that low and high are returned as they
  // stand, with 1 as the result.
  int GetValueExtent(tagDPOINT3D& minimum, tagDPOINT3D& maximum) override {
    if (!hasExtent) return KcDataElem::GetValueExtent(minimum, maximum);
    minimum = low;
    maximum = high;
    return 1;
  }
  int DoDraw(KcPath* path) override {
    if (KcNodeElem::DoDraw(path) == 0) return 0;
    EventLog().push_back("draw " + std::string(GetName()));
    return 1;
  }
  bool hasExtent = false;
  tagDPOINT3D low;
  tagDPOINT3D high;
};

// The type numbers form a chain: 404 here is the element type of TestSeriesCls, whose point type
// 504 is that of TestPointCls. A series type without a match in the registry makes
// CreateSeriesElem fail.
class TestDataCls : public KcDataCls {
 public:
  int GetElementType() const override { return 304; }
  int GetSeriesType() const override { return 404; }
  CString GetDisplayName() const override { return "Test Data"; }
  KcElement* CreateElement(const CString& name, KcGraphicCanvas* canvas) override {
    auto* data = new TestData;
    data->Init(name, canvas, this);
    return data;
  }
};

class TestSeries : public KcSeriesElem {
 public:
  // Logged so a test can tell which series were destroyed along with their data set.
  ~TestSeries() override { EventLog().push_back("destroy " + std::string(GetName())); }
  int GetPointType() const override { return 504; }
  bool GetLabelText(CString& text) override {
    text = GetName();
    return true;
  }
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
};

class TestSeriesCls : public KcSeriesCls {
 public:
  int GetElementType() const override { return 404; }
  int GetPointType() const override { return 504; }
  CString GetDisplayName() const override { return "Test Series"; }
  bool FillPropertySet(KcPropertyInfoDLP*) override { return true; }
  KcElement* CreateElement(const CString& name, KcGraphicCanvas* canvas) override {
    auto* series = new TestSeries;
    series->Init(name, canvas, this);
    return series;
  }
};

class TestPoint : public KcPointElem {
 public:
  bool GetLabelText(CString& text) override {
    text = GetName();
    return true;
  }
  bool GetProperty(LONG, KcFieldVariant&) override { return false; }
};

class TestPointCls : public KcPointCls {
 public:
  int GetElementType() const override { return 504; }
  CString GetDisplayName() const override { return "Test Point"; }
  bool FillPropertySet(KcPropertyInfoDLP*) override { return true; }
  KcElement* CreateElement(const CString& name, KcGraphicCanvas* canvas) override {
    auto* point = new TestPoint;
    point->Init(name, canvas, this);
    return point;
  }
};

// Enters the test kinds (chart 2, data 304, series 404, point 504) into the
// chart server's registry once per test program.
void RegisterTestClasses();

}  // namespace plotsrv_test
