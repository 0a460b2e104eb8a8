// Pictures of the test page, drawn directly and through a metafile, written to
// the build folder for people to look at.
#include <gtest/gtest.h>

#include "platform/gdi/surface_dc.h"
#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/gdi/tests/test_page.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

TEST(TestPage, DrawsIntoAMemoryContext) {
  Canvas canvas(kTestPageWidth, kTestPageHeight);
  DrawTestPage(canvas.dc());
  ASSERT_TRUE(korvane::SaveDCAsPng(canvas.dc(), PicturePath("test_page.png").c_str()));
  // The rectangle's fill and its 2-pixel outline.
  EXPECT_EQ(canvas.At(240, 50), RGB(255, 200, 120));
  EXPECT_EQ(canvas.At(210, 50), RGB(120, 60, 0));
  // Opaque and transparent hatches: the horizontal hatch line at the brush
  // origin's rows, the gap in the background colour or the ground.
  EXPECT_EQ(canvas.At(470, 32), RGB(200, 0, 0));
  EXPECT_EQ(canvas.At(470, 35), RGB(255, 255, 200));
  EXPECT_EQ(canvas.At(470, 99), RGB(180, 220, 255));
  // Outside the clipping ellipse the hatched polygon is not drawn.
  EXPECT_EQ(canvas.At(775, 185), RGB(255, 255, 255));
}

TEST(TestPage, PlaysFromAMetafileAtHalfSize) {
  HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, "Test page");
  ASSERT_NE(recorder, nullptr);
  DrawTestPage(recorder);
  HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
  ASSERT_NE(metafile, nullptr);
  Canvas canvas(kTestPageWidth / 2, kTestPageHeight / 2);
  RECT half{0, 0, kTestPageWidth / 2, kTestPageHeight / 2};
  ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), metafile, &half));
  ASSERT_TRUE(korvane::SaveDCAsPng(canvas.dc(), PicturePath("test_page_metafile.png").c_str()));
  EXPECT_EQ(canvas.At(120, 25), RGB(255, 200, 120));
  DeleteEnhMetaFile(metafile);
}

}  // namespace
}  // namespace korvane::gdi::test
