// The chart server's module: element type names, the registry and the
// failures of CreateChart.
#include <gtest/gtest.h>

#include <string>

#include "plotsrv/elements/chart_elem.h"
#include "plotsrv/elements/element_cls.h"
#include "plotsrv/elements/element_type.h"
#include "plotsrv/elements/plotsrv_app.h"
#include "plotsrv/tests/test_elements.h"

namespace KORVANE_FILE_NAMESPACE {

// Checks how type numbers become names, how charts are created or refused, and how class objects
// are shared. The names are compared with tables and with patterns filled in here. The app object
// comes from GetLib, so tests that need chart classes call RegisterTestClasses first and compare
// registry counts with one taken in the same test. Objects handed out are counted references,
// which the tests release.
TEST(ElementTypeNames, NameEveryNumberOfTheTables) {
  const struct {
    int type;
    const char* name;
  } kCases[] = {
      {1, "ELEM_BAR_CHART_2D"},       {2, "ELEM_COLUMN_CHART_2D"},   {3, "ELEM_LINE_CHART_2D"},
      {4, "ELEM_PIE_CHART_2D"},       {5, "ELEM_AREA_CHART_2D"},     {6, "ELEM_PYRAMID_CHART_2D"},
      {101, "ELEM_BAR_CHART_3D"},     {102, "ELEM_COLUMN_CHART_3D"}, {103, "ELEM_LINE_CHART_3D"},
      {104, "ELEM_PIE_CHART_3D"},     {105, "ELEM_AREA_CHART_3D"},   {106, "ELEM_XYZCOL_CHART_3D"},
      {107, "ELEM_PYRAMID_CHART_3D"}, {201, "ELEM_AXIS_XVALUE"},     {202, "ELEM_AXIS_YVALUE"},
      {203, "ELEM_AXIS_ZVALUE"},      {204, "ELEM_AXIS_XLABEL"},     {205, "ELEM_AXIS_YLABEL"},
  };
  for (const auto& c : kCases) EXPECT_STREQ(szGetKeElementTypeName(c.type), c.name) << c.type;

  // The order is part of the test: entry n belongs to numbers 301 + n, 401 + n and 501 + n.
  const char* kFamilies[] = {"PIE_%s_2D",  "PIE_%s_3D",  "XYZCOL_%s_3D",  "HBAR_%s_2D",   "HBAR_%s_3D",
                             "VBAR_%s_2D", "VBAR_%s_3D", "LINE_%s_2D",    "LINE_%s_3D",   "AREA_%s_2D",
                             "AREA_%s_3D", "PYRAMID_%s_2D", "PYRAMID_%s_3D"};
  for (int offset = 1; offset <= 13; ++offset) {
    const std::string family = kFamilies[offset - 1];
    const auto named = [&family](const std::string& level) {
      std::string name = "ELEM_" + family;
      // For offset 1 and the level DATA, "PIE_%s_2D" becomes "ELEM_PIE_DATA_2D", the name expected
      // for 301.
      name.replace(name.find("%s"), 2, level);
      return name;
    };
    EXPECT_EQ(szGetKeElementTypeName(300 + offset), named("DATA"));
    EXPECT_EQ(szGetKeElementTypeName(400 + offset), named("SERIES"));
    // The two pie families come first in the list and have slices where the others have points.
    EXPECT_EQ(szGetKeElementTypeName(500 + offset), named(offset <= 2 ? "SLICE" : "POINT"));
  }
  // Mostly the numbers just outside each range, such as 100 and 108 round 101..107, where a wrong
  // bound would show.
  for (const int bad : {0, 7, 100, 108, 200, 206, 300, 314, 414, 514, 600, -301})
    EXPECT_STREQ(szGetKeElementTypeName(bad), "!!! Error !!! bad KeElementType arg!!!") << bad;
}

TEST(PlotsrvApp, CreateChartReportsWhatItCannotCreate) {
  KcPlotsrvApp& app = KcPlotsrvApp::GetLib();
  // Type 1 is a chart type without a class to create it, so it is "not supported". 201 has a name
  // in the tables but is an axis, so as a chart it is as unknown as 7.
  const struct {
    int type;
    const char* message;
  } kCases[] = {
      {1, "Error: Chart type '1' not supported: cannot create 'c'"},
      {7, "Error: Unknown chart type '7': cannot create 'c'"},
      {201, "Error: Unknown chart type '201': cannot create 'c'"},
  };
  for (const auto& c : kCases) {
    CString error;
    EXPECT_EQ(app.CreateChart(c.type, "c", nullptr, &error), nullptr);
    EXPECT_EQ(std::string(error), c.message);
  }
  // The error text is optional: both kinds of failure must also work without a place to put it.
  EXPECT_EQ(app.CreateChart(7, "c", nullptr, nullptr), nullptr);
  EXPECT_EQ(app.CreateChart(1, "c", nullptr, nullptr), nullptr);
}

TEST(PlotsrvApp, AClassObjectIsSharedAndAnUnregisteredTypeChangesNothing) {
  plotsrv_test::RegisterTestClasses();
  KcPlotsrvApp& app = KcPlotsrvApp::GetLib();
  TRefPtrList<KcChartCls> built;
  app.GetChartClasses(&built);  // builds the registry
  // Counted only once the registry is built, or the building itself would look like a change made
  // by the failed lookup.
  const int registered = app.GetClassObjectCount();
  EXPECT_EQ(app.GetClassObject(305), nullptr);
  EXPECT_EQ(app.GetClassObjectCount(), registered);

  KcElementCls* first = app.GetClassObject(304);
  KcElementCls* second = app.GetClassObject(304);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // Each GetClassObject call adds a reference that its caller must release: one for the registry
  // and two for the calls.
  EXPECT_EQ(first->GetRefCount(), 3u);  // the registry's and ours
  first->Release();
  second->Release();

  // A second class object for a type that is taken is refused.
  EXPECT_FALSE(app.RegisterClassObject(new plotsrv_test::TestDataCls));
  EXPECT_EQ(app.GetClassObjectCount(), registered);
}

TEST(PlotsrvApp, CreatesAChartWithItsPlotArea) {
  plotsrv_test::RegisterTestClasses();
  KcPlotsrvApp& app = KcPlotsrvApp::GetLib();
  // Filled beforehand to show that a successful call leaves the text alone.
  CString error = "unchanged";
  KcChartElem* chart = app.CreateChart(2, "chart", nullptr, &error);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(std::string(error), "unchanged");
  EXPECT_EQ(chart->GetType(), 2);
  EXPECT_EQ(chart->GetChildCount(), 1);
  ASSERT_NE(chart->GetPlotArea(), nullptr);
  // The plot type is numbered apart from the chart type: chart 2 gets plot 6.
  EXPECT_EQ(chart->GetPlotArea()->GetPlotType(), 6);
  EXPECT_EQ(chart->GetRefCount(), 1u);

  TRefPtrList<KcChartCls> charts;
  EXPECT_TRUE(app.GetChartClasses(&charts));
  ASSERT_FALSE(charts.IsEmpty());
  // Starts at 0 so that the 1 below must have been written by the call.
  LONG id = 0;
  EXPECT_TRUE(charts.GetHead()->GetCenterDispId(&id));
  EXPECT_EQ(id, 1);
  EXPECT_TRUE(charts.GetHead()->GetHeightDispId(nullptr));
  chart->Release();
}

}  // namespace
