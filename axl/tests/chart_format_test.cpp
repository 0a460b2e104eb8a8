// The look the 3D charts give the kit's control, checked line by line
// through the kit's transcript.
#include <gtest/gtest.h>

#include <string>

#include "axl/charts3d/chart_format.h"
#include "kit3d/kit3d.h"
#include "kit3d/test_hooks.h"
#include "platform/ole/com.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::kit3d::TestHooks;
using korvane::ole::ComPtr;

ComPtr<IDualChart> NewChart() {
  CoInitialize(nullptr);
  RegisterKit3DClasses();
  ComPtr<IDualChart> chart;
  EXPECT_EQ(CoCreateInstance(CLSID_N3dChart, nullptr, CLSCTX_INPROC_SERVER, IID_IDualChart,
                             reinterpret_cast<void**>(&chart)),
            S_OK);
  return chart;
}

TEST(ChartFormat, AxisTextAndLighting) {
  ComPtr<IDualChart> chart = NewChart();
  TestHooks::StartTranscript();
  korvane::charts3d::FormatAxisText(chart->GetAxis(4)->GetLabelText().Get());
  korvane::charts3d::FormatLightModel(chart.Get());
  EXPECT_EQ(TestHooks::StopTranscript(),
            "Axis(4).LabelText.Use2DText = 0\n"
            "Axis(4).LabelText.FillEffect.SetSolidColor(0)\n"
            "Axis(4).LabelText.Extrusion = 0.1\n"
            "Axis(4).LabelText.Material.AmbientColor = 0\n"
            "Axis(4).LabelText.Material.SpecularColor = 0\n"
            "Axis(4).LabelText.Material.DiffuseColor = 0\n"
            "Axis(4).LabelText.Material.EmissiveColor = 0\n"
            "Axis(4).LabelText.Material.Shininess = 90\n"
            "Axis(4).LabelText.Font.Size = 75000\n"
            "Axis(4).LabelText.Font.Bold = -1\n"
            "Axis(4).LabelText.Font.Italic = 0\n"
            "LightModel.EnableLighting = -1\n"
            "LightModel.SetLightScheme(0)\n"
            "LightSources(0).PositionX = -2\n"
            "LightSources(0).PositionY = -2\n"
            "LightSources(0).PositionZ = -0.5\n");
  TestHooks::Reset();
  EXPECT_THROW(korvane::charts3d::FormatAxisText(nullptr), korvane::ole::ComError);
}

TEST(ChartFormat, OverridesSetTheViewMouseAndLegend) {
  ComPtr<IDualChart> chart = NewChart();
  chart->GetSeriesCollection()->Add(0);
  chart->GetSeriesCollection()->Add(0);
  korvane::charts3d::ChartOverrides overrides;
  overrides.rotation = 300;
  overrides.elevation = 15;
  overrides.zoom = 80;
  overrides.projectionType = 7;
  overrides.mouseMode = 4;
  overrides.legendMode = 2;
  overrides.legendPlacement = 9;
  overrides.legendType = 3;
  TestHooks::StartTranscript();
  korvane::charts3d::ApplyOverrides(chart.Get(), overrides);
  EXPECT_EQ(TestHooks::StopTranscript(),
            "EnableRedraw = 0\n"
            "View3D.Rotation = 300\n"
            "View3D.Elevation = 15\n"
            "View3D.Zoom = 80\n"
            "EventManager.MouseMode = 4\n"
            "EventManager.LMouseButtonClick = 2\n"
            "EventManager.LMouseButtonDoubleClick = 2\n"
            "EventManager.RMouseButtonClick = 2\n"
            "EventManager.RMouseButtonDoubleClick = 2\n"
            "EventManager.MouseMove = 2\n"
            "Legend.Mode = 2\n"
            "Series(0).LegendType = 3\n"
            "Series(1).LegendType = 3\n"
            "EnableRedraw = -1\n");
  // Mode 1 afterwards changes the mode alone: the responses stay at fire.
  overrides.mouseMode = 1;
  korvane::charts3d::ApplyOverrides(chart.Get(), overrides);
  ComPtr<IDualEventManager> events = chart->GetEventManager();
  EXPECT_EQ(events->GetMouseMode(), 1);
  EXPECT_EQ(events->GetLMouseButtonClick(), 2);
  EXPECT_EQ(events->GetMouseMove(), 2);
}

TEST(ChartFormat, AFailingCallEndsTheOverridesWithItsError) {
  ComPtr<IDualChart> chart = NewChart();
  TestHooks::FailCall("Zoom", 1, E_ACCESSDENIED);
  try {
    korvane::charts3d::ApplyOverrides(chart.Get(), {});
    ADD_FAILURE() << "no error raised";
  } catch (const korvane::ole::ComError& error) {
    EXPECT_EQ(error.Error(), E_ACCESSDENIED);
  }
  TestHooks::Reset();
  EXPECT_EQ(chart->GetEnableRedraw(), VARIANT_FALSE) << "left held: the caller restores it";
}

}  // namespace KORVANE_FILE_NAMESPACE
