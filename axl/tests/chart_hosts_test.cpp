// The exported chart helpers: GetChartPropId's table against the chart
// classes' own property tables, and a hidden chart host that a JScript run
// drives through the script control.
#include <gtest/gtest.h>

#include <string>

#include "axl/charts3d/bubble_chart.h"
#include "axl/charts3d/chart_prop_ids.h"
#include "axl/charts3d/column3d_obj.h"
#include "axl/charts3d/float_bar_chart.h"
#include "axl/charts3d/hidden_hosts.h"
#include "axl/charts3d/shmoo_chart.h"
#include "axl/charts3d/stock_chart.h"
#include "axl/controls/hidden_host.h"
#include "axl/controls/script_obj.h"
#include "axl/world/axl_module.h"
#include "gpk/props/property_info.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/ole/com.h"
#include "resources/sharedres/charts3d.h"
#include "resources/sharedres/gpk_lists.h"
#include "resources/sharedres/gpk_shapes.h"

namespace KORVANE_FILE_NAMESPACE {

TEST(ChartPropIds, TheTableAnswersEveryClassAndKind) {
  const struct {
    UINT type;
    int ids[14];
  } kRows[] = {
      {300, {21, 22, 23, 24, 25, 26, 27, 28, 5, 12, 7, 0, 0, 0}},
      {301, {21, 22, 23, 24, 25, 26, 27, 28, 5, 12, 7, 0, 0, 0}},
      {302, {21, 22, 23, 24, 25, 26, 27, 28, 5, 12, 7, 0, 0, 0}},
      {304, {22, 23, 24, 25, 26, 27, 28, 29, 5, 12, 7, 31, 32, 33}},
      {310, {26, 27, 28, 29, 30, 31, 32, 33, 5, 12, 7, 0, 0, 0}},
      {315, {28, 29, 30, 31, 32, 33, 34, 35, 5, 12, 7, 0, 0, 0}},
      {316, {25, 26, 27, 28, 29, 30, 31, 32, 5, 12, 7, 0, 0, 0}},
      {319, {27, 28, 29, 30, 31, 32, 33, 34, 5, 12, 7, 36, 37, 38}},
      {320, {20, 21, 22, 23, 24, 0, 0, 0, 5, 0, 0, 0, 0, 0}},
      {321, {20, 21, 22, 23, 24, 0, 0, 0, 5, 0, 0, 0, 0, 0}},
      {322, {22, 23, 24, 25, 26, 0, 0, 0, 5, 12, 0, 0, 0, 28}},
      {0, {22, 23, 24, 25, 26, 27, 28, 29, 5, 12, 7, 31, 32, 33}},
  };
  for (const auto& row : kRows)
    for (int kind = 0; kind < 14; ++kind)
      EXPECT_EQ(GetChartPropId(row.type, static_cast<KeChartInfo>(kind)), row.ids[kind])
          << row.type << " kind " << kind;
  EXPECT_EQ(GetChartPropId(304, static_cast<KeChartInfo>(14)), 0);
  EXPECT_EQ(GetChartPropId(319, static_cast<KeChartInfo>(-1)), 0);
}

// Each chart class's property set names the property of every kind under
// the id the table gives (0: the set has no property of that name).
TEST(ChartPropIds, TheTableAgreesWithEachChartClassByName) {
  const UINT kNames[14] = {IDS_PROP_CHART_ROTATION, IDS_PROP_CHART_ELEVATION, IDS_PROP_CHART_ZOOM,
                           IDS_PROP_PROJECTION_TYPE, IDS_PROP_MOUSE_MODE,      IDS_PROP_LEGEND_MODE,
                           IDS_PROP_LEGEND_PLACEMENT, IDS_PROP_LEGEND_TYPE,    IDS_PROP_BORDER_TYPE,
                           IDS_PROP_CHART_QUERY,     IDS_PROP_TEXT,            IDS_PROP_ROW_FIELD,
                           IDS_PROP_COLUMN_FIELD,    IDS_PROP_VALUE_FIELD};
  const struct {
    UINT type;
    void (*propertySet)(KcPropertyInfoDLP*);
  } kClasses[] = {
      {304, &KcChart3DObj::GetPropertySet},    {310, &KcBubble3DObj::GetPropertySet},
      {315, &KcStock3DObj::GetPropertySet},    {316, &KcFloatBar3DObj::GetPropertySet},
      {319, &KcShmoo3DObj::GetPropertySet},
  };
  for (const auto& chartClass : kClasses) {
    KcPropertyInfoDLP properties;
    chartClass.propertySet(&properties);
    for (int kind = 0; kind < 14; ++kind) {
      const KcPropertyInfo* info = properties.FindInfo(LoadAxlString(kNames[kind]));
      EXPECT_EQ(info != nullptr ? static_cast<int>(info->GetDispId()) : 0,
                GetChartPropId(chartClass.type, static_cast<KeChartInfo>(kind)))
          << chartClass.type << " kind " << kind;
    }
  }
}

TEST(ChartPropIds, TheRowChartsPublishTheirOwnRowsAfterColorSeq) {
  KcPropertyInfoDLP properties;
  KcBubble3DObj::GetPropertySet(&properties);
  std::vector<LONG> ids;
  KcPropertyInfoDLPiter next(&properties);
  while (const KcPropertyInfo* info = next()) ids.push_back(info->GetDispId());
  EXPECT_EQ(ids, (std::vector<LONG>{1, 2, 3, 5, 6, 7, 12, 17, 18, 19, 20, 21, 34, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                                    33, 22, 23, 100, 99}));
  EXPECT_EQ(std::string(properties.FindInfo(21)->GetName()), "SizeValue");
  EXPECT_FALSE(properties.FindInfo(7)->IsPublic());
  ASSERT_NE(properties.FindInfo(34)->GetChildren(), nullptr) << "the axes-labels group under its own id";
}

class HiddenChart : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    AfxEnableControlContainer();
  }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(HiddenChart, AJScriptRunTurnsTheHiddenChartsView) {
  KcChart3DHost* host = nullptr;
  ASSERT_TRUE(CreateDynamicChart3D("c", &host));
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(::GetParent(host->GetSafeHwnd()), ::GetDesktopWindow());
  EXPECT_FALSE(::IsWindowVisible(host->GetSafeHwnd()));
  RECT bounds{};
  ::GetWindowRect(host->GetSafeHwnd(), &bounds);
  EXPECT_EQ(bounds.right - bounds.left, 10);
  EXPECT_EQ(bounds.bottom - bounds.top, 10);
  ASSERT_NE(host->GetChart3DObj(), nullptr);
  EXPECT_EQ(std::string(host->GetChart3DObj()->GetName()), "c");
  IDualChart* chart = host->GetDispatch();
  ASSERT_NE(chart, nullptr);

  KcScriptHost* script = nullptr;
  ASSERT_TRUE(CreateDynamicScript("Script", &script));
  CScriptControl* control = script->GetScriptControl();
  control->SetLanguage("JScript");
  control->AddObject("c", chart, FALSE);
  control->ExecuteStatement("c.View3D.Rotation = 45");
  EXPECT_EQ(chart->GetView3D()->GetRotation(), 45.0f);
  EXPECT_TRUE(ReleaseDynamicScript(script));

  host->ReleaseDispatch(chart);
  EXPECT_TRUE(ReleaseDynamicChart3D(host));
  EXPECT_FALSE(ReleaseDynamicChart3D(nullptr));
  EXPECT_FALSE(CreateDynamicChart3D("c", nullptr));
}

// A chart whose host window object cannot be made, counting its ends.
class HostlessChart : public KcChart3DObj {
 public:
  HostlessChart(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}
  KcControlHostWnd* CreateHostWnd() override { return nullptr; }
  static inline int ended = 0;

 protected:
  ~HostlessChart() override { ++ended; }
};

TEST_F(HiddenChart, AnObjectWithoutAHostWindowIsReleased) {
  HostlessChart::ended = 0;
  KcChart3DHost* host = nullptr;
  EXPECT_FALSE((CreateHiddenHost<HostlessChart>("c", &host)));
  EXPECT_EQ(host, nullptr);
  EXPECT_EQ(HostlessChart::ended, 1);
}

}  // namespace KORVANE_FILE_NAMESPACE
