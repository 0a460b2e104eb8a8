// The series types beside bars, drawn: horizontal bars growing to the
// right, a surface coloured by its levels, an area in its appearance's
// colour, radar and polar lines in their line colour, and points that are
// not numbers left out of a line.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "kit3d/tests/kit3d_test_support.h"
#include "platform/gdi/gdi.h"

namespace KORVANE_FILE_NAMESPACE {

using kit3d_test::ChartWindow;
using kit3d_test::FillColumns;
using korvane::ole::ComPtr;

constexpr COLORREF kColours[] = {RGB(200, 30, 30), RGB(30, 160, 40), RGB(40, 60, 210), RGB(230, 200, 20)};

// A series of the type over categories "C0".. and value labels "V0"..,
// DataPoint(x, y, 0) from the function, lighting off; the series answered.
ComPtr<IDualSeries> FillSeries(IDualChart* chart, LONG type, int rows, int categories,
                               const std::function<double(int x, int y)>& value) {
  chart->PutEnableRedraw(VARIANT_FALSE);
  chart->GetLightModel()->PutEnableLighting(VARIANT_FALSE);
  for (int x = 0; x < categories; ++x) chart->GetCategoryLabels()->Add("C" + std::to_string(x), -1);
  for (int y = 0; y < rows; ++y) chart->GetValueLabels()->Add("V" + std::to_string(y), -1);
  chart->GetSeriesLabels()->Add("", 0);
  chart->GetSeriesCollection()->Add(type);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < categories; ++x) chart->GetDataPoint(x, y, 0)->PutValue(value(x, y));
  return chart->GetSeriesCollection()->GetItem(0);
}

// The bounds of the colour in the last capture: left, top, right, bottom.
RECT BoundsOf(const ChartWindow& window, COLORREF colour, int width, int height) {
  RECT bounds{width, height, -1, -1};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (window.At(x, y) == colour) {
        bounds.left = std::min<LONG>(bounds.left, x);
        bounds.top = std::min<LONG>(bounds.top, y);
        bounds.right = std::max<LONG>(bounds.right, x);
        bounds.bottom = std::max<LONG>(bounds.bottom, y);
      }
  return bounds;
}

TEST(Kit3DSeriesPicture, ANearTallColumnHidesAShortOneBehindIt) {
  for (const float rotation : {270.0f, 90.0f}) {
    SCOPED_TRACE(rotation);
    ChartWindow window(400, 300);
    IDualChart* chart = window.Chart();
    // Seen from the front (270) row 0 is the near one, from the back (90)
    // row 1.
    const bool frontView = rotation == 270.0f;
    FillColumns(chart, 2, 1, [&](int, int z) { return (z == 0) == frontView ? 9.0 : 2.0; }, false);
    chart->GetDataPoint(0, 0, 0)->GetFillEffect()->SetSolidColor(kColours[0]);
    chart->GetDataPoint(0, 0, 1)->GetFillEffect()->SetSolidColor(kColours[1]);
    chart->GetView3D()->PutRotation(rotation);
    chart->GetView3D()->PutElevation(10);
    window.Pump();
    window.Capture();
    const COLORREF nearColour = kColours[frontView ? 0 : 1];
    const COLORREF farColour = kColours[frontView ? 1 : 0];
    EXPECT_GT(window.Count(nearColour), 100);
    EXPECT_EQ(window.Count(farColour), 0) << "the far column is drawn first and hidden";
  }
}

TEST(Kit3DSeriesPicture, HorizontalBarsOfOneThreeAndNineEndFurtherRightInThatOrder) {
  ChartWindow window(400, 300);
  IDualChart* chart = window.Chart();
  const double values[] = {1, 3, 9};
  FillColumns(chart, 1, 3, [&](int x, int) { return values[x]; }, false);
  for (int x = 0; x < 3; ++x) chart->GetDataPoint(x, 0, 0)->GetFillEffect()->SetSolidColor(kColours[x]);
  chart->GetView3D()->SetPredefinedProjection(7);
  // (The legend's swatches show the bars' fills.)
  chart->GetLegend()->PutMode(0);
  window.Pump();
  window.Capture();
  LONG rights[3];
  for (int x = 0; x < 3; ++x) {
    const RECT bounds = BoundsOf(window, kColours[x], 400, 300);
    ASSERT_GE(bounds.right, 0) << x;
    rights[x] = bounds.right;
  }
  EXPECT_LT(rights[0], rights[1]);
  EXPECT_LT(rights[1], rights[2]);
  // The bars lie across: the longest is wider than it is tall.
  const RECT longest = BoundsOf(window, kColours[2], 400, 300);
  EXPECT_GT(longest.right - longest.left, longest.bottom - longest.top);
}

TEST(Kit3DSeriesPicture, ASurfaceOverHeightsZeroToTwelveShowsAllFourLevelColours) {
  ChartWindow window(400, 300);
  IDualChart* chart = window.Chart();
  // Heights 0 to 12 rising across a 5 x 5 grid.
  ComPtr<IDualSeries> series = FillSeries(chart, 6, 5, 5, [](int x, int y) { return 1.5 * (x + y); });
  ComPtr<IDualSurfaceSeries> surface;
  ASSERT_EQ(surface.QueryFrom(series.Get(), IID_IDualSurfaceSeries), S_OK);
  // Added out of order: the levels keep themselves sorted.
  surface->AddColorLevel(6, static_cast<LONG>(kColours[2]));
  surface->AddColorLevel(0, static_cast<LONG>(kColours[0]));
  surface->AddColorLevel(10, static_cast<LONG>(kColours[3]));
  surface->AddColorLevel(3, static_cast<LONG>(kColours[1]));
  surface->PutSettingF(VARIANT_TRUE);
  surface->PutSettingA(VARIANT_TRUE);
  chart->PutEnableRedraw(VARIANT_TRUE);
  window.Pump();
  window.Capture();
  for (const COLORREF colour : kColours) EXPECT_GT(window.Count(colour), 30) << std::hex << colour;

  // A cell whose mean is not a number takes appearance 0, as does every
  // cell without colouring by level.
  const COLORREF plain = RGB(90, 20, 120);
  series->GetAppearances()->GetItem(0)->GetFillEffect()->SetSolidColor(static_cast<LONG>(plain));
  chart->GetDataPoint(2, 2, 0)->PutValue(std::numeric_limits<double>::quiet_NaN());
  window.Pump();
  window.Capture();
  EXPECT_GT(window.Count(plain), 30);
  surface->PutSettingF(VARIANT_FALSE);
  window.Pump();
  window.Capture();
  for (const COLORREF colour : kColours) EXPECT_EQ(window.Count(colour), 0) << std::hex << colour;
}

TEST(Kit3DSeriesPicture, AreasAndRibbonsShowTheirAppearanceColour) {
  for (const LONG type : {4, 2}) {
    SCOPED_TRACE(type);
    ChartWindow window(400, 300);
    IDualChart* chart = window.Chart();
    ComPtr<IDualSeries> series = FillSeries(chart, type, 2, 4, [](int x, int y) { return 2.0 + x + 3 * y; });
    series->GetAppearances()->GetItem(0)->GetFillEffect()->SetSolidColor(static_cast<LONG>(kColours[0]));
    series->GetAppearances()->Add("second");
    series->GetAppearances()->GetItem(1)->GetFillEffect()->SetSolidColor(static_cast<LONG>(kColours[1]));
    chart->PutEnableRedraw(VARIANT_TRUE);
    window.Pump();
    window.Capture();
    EXPECT_GT(window.Count(kColours[0]), 100);
    EXPECT_GT(window.Count(kColours[1]), 100);
  }
}

TEST(Kit3DSeriesPicture, RadarAndPolarLinesShowTheirLineColourAndLeaveOutWhatIsNoNumber) {
  for (const LONG type : {12, 13}) {
    SCOPED_TRACE(type);
    ChartWindow window(400, 300);
    IDualChart* chart = window.Chart();
    ComPtr<IDualSeries> series = FillSeries(chart, type, 1, 6, [](int x, int) { return 2.0 + x; });
    for (int x = 0; x < 6; ++x) chart->GetDataPoint(x, 0, 0)->PutSecondValue(x * 60.0);
    ComPtr<IDualLineProperties> line = series->GetAppearances()->GetItem(0)->GetLine();
    line->PutColor(static_cast<LONG>(kColours[2]));
    line->PutWidth(3);
    chart->GetWall(0)->GetFillEffect()->SetSolidColor(static_cast<LONG>(kColours[3]));
    chart->PutEnableRedraw(VARIANT_TRUE);
    window.Pump();
    window.Capture();
    EXPECT_GT(window.Count(kColours[2]), 40);
    const RECT disc = BoundsOf(window, kColours[3], 400, 300);
    ASSERT_GE(disc.right, 0);

    // A value and an angle that are no numbers: those points leave the
    // line, which stays on the disc.
    chart->GetDataPoint(2, 0, 0)->PutValue(std::numeric_limits<double>::infinity());
    chart->GetDataPoint(4, 0, 0)->PutSecondValue(std::numeric_limits<double>::quiet_NaN());
    window.Pump();
    window.Capture();
    const RECT lines = BoundsOf(window, kColours[2], 400, 300);
    ASSERT_GE(lines.right, 0);
    EXPECT_GE(lines.left, disc.left - 3);
    EXPECT_LE(lines.right, disc.right + 3);
    EXPECT_GE(lines.top, disc.top - 3);
    EXPECT_LE(lines.bottom, disc.bottom + 3);
  }
}

}  // namespace KORVANE_FILE_NAMESPACE
