// The three demonstration charts against their golden pictures: each is
// drawn on a 96-dpi bitmap, written to the build folder for people to look
// at, and compared with the picture in tests/data tile by tile: a title or
// label that moves or goes missing changes its own tile far past the
// tolerance for font and antialiasing noise. The edge-case charts are
// written too and checked by what they must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "gpk/canvas/graphic_canvas.h"
#include "gpk/tests/drawing_surface.h"
#include "platform/gdi/image_files.h"
#include "plotsrv/demo/chart_scenes.h"

namespace KORVANE_FILE_NAMESPACE {

using plotsrv_scenes::Scene;

// A pixel differs when a channel is off by more than this.
constexpr int kChannelTolerance = 48;
// Tiles of this size may each have at most this share of differing pixels.
constexpr int kTile = 16;
constexpr double kDifferingShare = 0.08;

bool Differs(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) > kChannelTolerance ||
         std::abs(GetGValue(a) - GetGValue(b)) > kChannelTolerance ||
         std::abs(GetBValue(a) - GetBValue(b)) > kChannelTolerance;
}

// The scene drawn on a white 96-dpi picture, also saved for people.
void Draw(Scene scene, gpk_test::DrawingSurface& surface) {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  plotsrv_scenes::DrawScene(scene, canvas, surface.dc());
  canvas->Release();
  surface.Save("plotsrv_" + plotsrv_scenes::SceneName(scene) + ".png");
}

class GoldenPicture : public testing::TestWithParam<Scene> {};

TEST_P(GoldenPicture, MatchesTileByTile) {
  const std::string name = plotsrv_scenes::SceneName(GetParam());
  gpk_test::DrawingSurface surface(plotsrv_scenes::kWidth, plotsrv_scenes::kHeight);
  Draw(GetParam(), surface);

  std::string error;
  const std::string golden = std::string(KORVANE_SOURCE_DIR) + "/plotsrv/tests/data/" + name + ".png";
  CBitmap bitmap;
  bitmap.Attach(korvane::LoadImageFile(golden.c_str(), &error));
  ASSERT_NE(bitmap.m_hObject, nullptr) << error;
  CDC memory;
  memory.CreateCompatibleDC(&surface.dc());
  CGdiObject* old = memory.SelectObject(&bitmap);
  int worst = 0;
  CPoint worstAt;
  for (int top = 0; top < plotsrv_scenes::kHeight; top += kTile) {
    for (int left = 0; left < plotsrv_scenes::kWidth; left += kTile) {
      int differing = 0;
      for (int y = top; y < std::min(top + kTile, plotsrv_scenes::kHeight); ++y)
        for (int x = left; x < std::min(left + kTile, plotsrv_scenes::kWidth); ++x)
          differing += Differs(surface.At(x, y), memory.GetPixel(x, y)) ? 1 : 0;
      if (differing > worst) {
        worst = differing;
        worstAt = CPoint(left, top);
      }
    }
  }
  memory.SelectObject(old);
  EXPECT_LE(worst, static_cast<int>(kTile * kTile * kDifferingShare))
      << name << ": the tile at " << worstAt.x << "," << worstAt.y;
  const int total = plotsrv_scenes::kWidth * plotsrv_scenes::kHeight;
  // The chart drew something.
  EXPECT_LT(surface.Count(CRect(0, 0, plotsrv_scenes::kWidth, plotsrv_scenes::kHeight),
                          RGB(255, 255, 255)),
            total * 9 / 10)
      << name;
}

INSTANTIATE_TEST_SUITE_P(Charts, GoldenPicture,
                         testing::Values(Scene::PieMatrix, Scene::Doughnut, Scene::Columns),
                         [](const testing::TestParamInfo<Scene>& info) {
                           return plotsrv_scenes::SceneName(info.param);
                         });

// The pixels that are neither white nor nearly so.
int Painted(gpk_test::DrawingSurface& surface) {
  int painted = 0;
  for (int y = 0; y < plotsrv_scenes::kHeight; ++y)
    for (int x = 0; x < plotsrv_scenes::kWidth; ++x) {
      const COLORREF c = surface.At(x, y);
      painted += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 230 ? 1 : 0;
    }
  return painted;
}

// Each edge case draws a chart: flat zero columns over their axes, the
// columns of one series on default category axes, a pie whose values sum
// past the largest double.
TEST(EdgeCharts, DrawTheirCharts) {
  for (const Scene scene : {Scene::ZeroColumns, Scene::OneSeriesColumns, Scene::HugePie}) {
    gpk_test::DrawingSurface surface(plotsrv_scenes::kWidth, plotsrv_scenes::kHeight);
    Draw(scene, surface);
    EXPECT_GT(Painted(surface), 4000) << plotsrv_scenes::SceneName(scene);
  }
}

}  // namespace
