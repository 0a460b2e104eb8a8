// The three demonstration charts against their golden pictures: each is
// drawn on a 96-dpi bitmap, written to the build folder for people to look
// at, and compared with the picture in tests/data pixel by pixel with a
// tolerance for font and antialiasing noise.
#include <gtest/gtest.h>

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
// At most this share of the pixels may differ; every second pixel of every
// second row is compared.
constexpr double kDifferingShare = 0.01;
constexpr int kStep = 2;

bool Differs(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) > kChannelTolerance ||
         std::abs(GetGValue(a) - GetGValue(b)) > kChannelTolerance ||
         std::abs(GetBValue(a) - GetBValue(b)) > kChannelTolerance;
}

class GoldenPicture : public testing::TestWithParam<Scene> {};

TEST_P(GoldenPicture, MatchesWithinTolerance) {
  const std::string name = plotsrv_scenes::SceneName(GetParam());
  gpk_test::DrawingSurface surface(plotsrv_scenes::kWidth, plotsrv_scenes::kHeight);
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  plotsrv_scenes::DrawScene(GetParam(), canvas, surface.dc());
  canvas->Release();
  surface.Save("plotsrv_" + name + ".png");

  std::string error;
  const std::string golden = std::string(KORVANE_SOURCE_DIR) + "/plotsrv/tests/data/" + name + ".png";
  CBitmap bitmap;
  bitmap.Attach(korvane::LoadImageFile(golden.c_str(), &error));
  ASSERT_NE(bitmap.m_hObject, nullptr) << error;
  CDC memory;
  memory.CreateCompatibleDC(&surface.dc());
  CGdiObject* old = memory.SelectObject(&bitmap);
  int differing = 0;
  int compared = 0;
  for (int y = 0; y < plotsrv_scenes::kHeight; y += kStep)
    for (int x = 0; x < plotsrv_scenes::kWidth; x += kStep, ++compared)
      differing += Differs(surface.At(x, y), memory.GetPixel(x, y)) ? 1 : 0;
  memory.SelectObject(old);
  EXPECT_LE(differing, static_cast<int>(compared * kDifferingShare)) << name;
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

}  // namespace
