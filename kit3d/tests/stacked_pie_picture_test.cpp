// Stacked series and pies, drawn without lighting so that every face shows
// its fill: stacked layers rise in their order and a larger stack stands
// taller; a pie seen from above gives its slices areas in the ratio of
// their values, and a torus covers less than the pie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit3d/tests/kit3d_test_support.h"
#include "platform/gdi/gdi.h"
#include "platform/user/painting.h"

namespace KORVANE_FILE_NAMESPACE {

using kit3d_test::ChartWindow;
using korvane::ole::ComPtr;

constexpr COLORREF kLayerColours[2][3] = {{RGB(200, 30, 30), RGB(30, 160, 40), RGB(40, 60, 210)},
                                          {RGB(230, 200, 20), RGB(150, 40, 170), RGB(20, 180, 190)}};

std::string PicturePath(const std::string& name) {
  const char* binary = std::getenv("KORVANE_BINARY_DIR");
  return std::string(binary != nullptr ? binary : ".") + "/" + name;
}

// The top and bottom rows of the colour in the last capture, and its
// leftmost and rightmost columns; top > bottom when there is none.
struct Extent {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Extent ExtentOf(const ChartWindow& window, COLORREF colour, int width, int height) {
  Extent e;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (window.At(x, y) == colour) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
      }
  return e;
}

// Two categories of three layers, 1 + 1 + 1 and 3 + 3 + 3, in a series of
// the stacked type, lighting off; layer z of category x coloured
// kLayerColours[x][z] where the type colours its points, else appearance z
// (a line's 2z) kLayerColours[0][z].
ComPtr<IDualSeries> FillStacks(IDualChart* chart, LONG type) {
  chart->PutEnableRedraw(VARIANT_FALSE);
  chart->GetLightModel()->PutEnableLighting(VARIANT_FALSE);
  for (const char* category : {"small", "large"}) chart->GetCategoryLabels()->Add(category, -1);
  for (const char* layer : {"L0", "L1", "L2"}) chart->GetSeriesLabels()->Add(layer, -1);
  chart->GetValueLabels()->Add("", 0);
  chart->GetSeriesCollection()->Add(type);
  ComPtr<IDualSeries> series = chart->GetSeriesCollection()->GetItem(0);
  const int step = type == 3 ? 2 : 1;
  for (int z = 0; z < 3; ++z) {
    while (series->GetAppearances()->GetCount() <= step * z + step - 1) series->GetAppearances()->Add("layer");
    series->GetAppearances()->GetItem(step * z)->GetFillEffect()->SetSolidColor(kLayerColours[0][z]);
  }
  for (int x = 0; x < 2; ++x)
    for (int z = 0; z < 3; ++z) {
      ComPtr<IDualDataPoint> point = chart->GetDataPoint(x, 0, z);
      point->PutValue(x == 0 ? 1.0 : 3.0);
      if (type == 1) point->GetFillEffect()->SetSolidColor(kLayerColours[x][z]);
    }
  chart->GetView3D()->PutRotation(270);
  chart->GetView3D()->PutElevation(20);
  chart->GetLegend()->PutMode(0);
  chart->PutEnableRedraw(VARIANT_TRUE);
  return series;
}

TEST(Kit3DStackedPicture, StackedColumnLayersRiseInOrderAndTheLargerStackIsTaller) {
  ChartWindow window(400, 300);
  FillStacks(window.Chart(), 1);
  window.Pump();
  ASSERT_TRUE(korvane::SaveWindowAsPng(window.Control(), PicturePath("kit3d-stacked-columns.png").c_str()));
  window.Capture();
  Extent layers[2][3];
  for (int x = 0; x < 2; ++x)
    for (int z = 0; z < 3; ++z) {
      layers[x][z] = ExtentOf(window, kLayerColours[x][z], 400, 300);
      ASSERT_GE(layers[x][z].right, 0) << x << " " << z;
    }
  for (int x = 0; x < 2; ++x)
    for (int z = 1; z < 3; ++z) {
      EXPECT_LT(layers[x][z].top, layers[x][z - 1].top) << x << " " << z;
      EXPECT_LT(layers[x][z].bottom, layers[x][z - 1].bottom) << x << " " << z;
    }
  // Both stand on the floor; the large stack reaches higher.
  EXPECT_NEAR(layers[0][0].bottom, layers[1][0].bottom, 6);
  EXPECT_LT(layers[1][2].top + 40, layers[0][2].top);
  EXPECT_LT(layers[0][0].right, layers[1][0].left) << "the categories stand side by side";
}

TEST(Kit3DStackedPicture, StackedAreaAndLineLayersRiseInOrderTowardTheLargerStack) {
  for (const LONG type : {5, 3}) {
    SCOPED_TRACE(type);
    ChartWindow window(400, 300);
    ComPtr<IDualSeries> series = FillStacks(window.Chart(), type);
    if (type == 3) {
      ComPtr<IDualStackLineSeries> line;
      ASSERT_EQ(line.QueryFrom(series.Get(), IID_IDualStackLineSeries), S_OK);
      line->PutStyle(1);
    }
    window.Pump();
    ASSERT_TRUE(korvane::SaveWindowAsPng(
        window.Control(), PicturePath(type == 5 ? "kit3d-stacked-areas.png" : "kit3d-stacked-lines.png").c_str()));
    window.Capture();
    Extent layers[3];
    for (int z = 0; z < 3; ++z) {
      layers[z] = ExtentOf(window, kLayerColours[0][z], 400, 300);
      ASSERT_GE(layers[z].right, 0) << z;
    }
    for (int z = 1; z < 3; ++z) EXPECT_LT(layers[z].top, layers[z - 1].top) << z;
    // The top layer climbs from the small stack (left) to the large one.
    const Extent& top = layers[2];
    int leftTop = 300, rightTop = 300;
    for (int y = 299; y >= 0; --y) {
      if (window.At(top.left + 2, y) == kLayerColours[0][2]) leftTop = y;
      if (window.At(top.right - 2, y) == kLayerColours[0][2]) rightTop = y;
    }
    EXPECT_LT(rightTop + 40, leftTop);
  }
}

// A pie of 10, 20 and 30 in the style, lighting off, each slice its own
// fill; the pixels of each slice's colour.
std::vector<int> PiePixels(LONG style, float elevation, const char* png) {
  ChartWindow window(400, 300);
  IDualChart* chart = window.Chart();
  chart->PutEnableRedraw(VARIANT_FALSE);
  chart->GetLightModel()->PutEnableLighting(VARIANT_FALSE);
  chart->GetValueLabels()->Add("", -1);
  ComPtr<IDualPieSeries> pie;
  pie.QueryFrom(chart->GetSeriesCollection()->Add(11).Get(), IID_IDualPieSeries);
  pie->PutPieStyle(style);
  pie->PutPieParameterA(0.3f);
  for (int x = 0; x < 3; ++x) {
    chart->GetCategoryLabels()->Add("", -1);
    chart->GetDataPoint(x, 0, 0)->PutValue(10.0 * (x + 1));
    chart->GetDataPoint(x, 0, 0)->GetFillEffect()->SetSolidColor(kLayerColours[0][x]);
  }
  chart->GetView3D()->PutRotation(270);
  chart->GetView3D()->PutElevation(elevation);
  chart->PutEnableRedraw(VARIANT_TRUE);
  window.Pump();
  if (png != nullptr) {
    EXPECT_TRUE(korvane::SaveWindowAsPng(window.Control(), PicturePath(png).c_str()));
  }
  window.Capture();
  std::vector<int> pixels;
  for (const COLORREF colour : kLayerColours[0]) pixels.push_back(window.Count(colour));
  return pixels;
}

TEST(Kit3DPiePicture, SeenFromAboveSlicesOfTenTwentyThirtyCoverOneTwoThree) {
  for (const LONG style : {0, 2}) {
    SCOPED_TRACE(style);
    const std::vector<int> pixels = PiePixels(style, 90, style == 0 ? "kit3d-pie-above.png" : nullptr);
    ASSERT_GT(pixels[0], 200);
    EXPECT_NEAR(static_cast<double>(pixels[1]) / pixels[0], 2.0, 0.4);
    EXPECT_NEAR(static_cast<double>(pixels[2]) / pixels[0], 3.0, 0.6);
  }
}

TEST(Kit3DPiePicture, ATorusCoversLessThanThePie) {
  const std::vector<int> pie = PiePixels(0, 40, "kit3d-pie-40.png");
  const std::vector<int> torus = PiePixels(1, 40, "kit3d-torus-40.png");
  const int pieTotal = pie[0] + pie[1] + pie[2];
  const int torusTotal = torus[0] + torus[1] + torus[2];
  EXPECT_GT(torusTotal, pieTotal / 3);
  EXPECT_LT(torusTotal, pieTotal * 9 / 10);
}

}  // namespace KORVANE_FILE_NAMESPACE
