// Image fills of the drawing context: a picture anchored once, tiled along a
// row or over the whole shape, or stretched over it, always clipped to the
// shape; and fills whose image holds no picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/pen_obj.h"
#include "gpk/objects/world_image_access.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "gpk/tests/drawing_surface.h"
#include "platform/gdi/surface_dc.h"
#include "platform/gdi/tests/test_colors.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::DrawingSurface;

using korvane::test::kWhite;
constexpr COLORREF kImageRed = RGB(220, 0, 0);
constexpr COLORREF kImageBlue = RGB(0, 0, 220);
const KcPenObj kNoLine(RGB(0, 0, 0), 0, LineNull);

// Opens the protected image fills to the tests.
class ImageDrawContext : public KcDrawContext {
 public:
  ImageDrawContext(KcGraphicCanvas* canvas, CDC* dc) : KcDrawContext(canvas, dc) {}
  using KcDrawContext::GetImageTilePlacements;
  using KcDrawContext::ImageFillBoundedPolygon;
  using KcDrawContext::ImageFillPolygon;
  using KcDrawContext::ImageFillRgn;
  using KcDrawContext::RenderImage;
};

// A world folder holding a 24 x 16 picture: its left half red, its right
// half blue.
class ImageFills : public testing::Test {
 protected:
  void SetUp() override {
    m_world = std::filesystem::path(std::getenv("TMP")) /
              (std::string("image-fills-") + testing::UnitTest::GetInstance()->current_test_info()->name() +
               "-" + std::to_string(getpid()));
    std::filesystem::create_directories(m_world);
    DrawingSurface tile(24, 16, kImageBlue);
    const CRect left(0, 0, 12, 16);
    CBrush red(kImageRed);
    tile.dc().FillRect(&left, &red);
    ASSERT_TRUE(korvane::SaveDCAsPng(tile.dc().m_hDC, (m_world / "tile.png").c_str()));
    ASSERT_TRUE(KcWorldImageAccess::SetWorldFolder(&m_context, m_world.c_str()));
  }
  void TearDown() override {
    m_canvas->Release();
    std::filesystem::remove_all(m_world);
  }

  // A fill of the tile, with no colour of its own under it.
  KcBrushObj ImageFill(int anchor, int tiling) {
    KcBrushObj brush;
    brush.SetFillType(FillUnfilled);
    brush.SetAnchorPoint(anchor);
    brush.SetImageTileType(tiling);
    brush.OnPropertiesBegin(&m_context);
    KcFieldVariant path;
    path.SetPath("tile.png");
    brush.SetPropertyEx(&m_context, "Image", KcBrushObj::ImagePathDispId, path);
    brush.OnPropertiesComplete(&m_context);
    return brush;
  }

  std::filesystem::path m_world;
  KcPropertyContext m_context;
  KcGraphicCanvas* m_canvas = new KcGraphicCanvas(nullptr);
};

TEST_F(ImageFills, AnchoredImageIsDrawnOnceAtItsSize) {
  DrawingSurface surface(140, 100);
  KcDrawContext context(m_canvas, &surface.dc());
  const KcBrushObj fill = ImageFill(AnchorCenter, TileNoRepeat);
  ASSERT_TRUE(fill.ImageFill());
  // The box (10, 10, 110, 70): centred, the picture spans (48, 32) to (72, 48).
  EXPECT_TRUE(context.Rectangle(KcSBox(10, 10, 110, 70), fill, kNoLine));
  EXPECT_EQ(surface.At(50, 40), kImageRed);
  EXPECT_EQ(surface.At(70, 40), kImageBlue);
  EXPECT_EQ(surface.At(46, 40), kWhite);
  EXPECT_EQ(surface.At(60, 30), kWhite);
  EXPECT_EQ(surface.At(12, 12), kWhite);

  surface.Fill(kWhite);
  EXPECT_TRUE(context.Rectangle(KcSBox(10, 10, 110, 70), ImageFill(AnchorLowerRight, TileNoRepeat),
                                kNoLine));
  EXPECT_EQ(surface.At(108, 68), kImageBlue);
  EXPECT_EQ(surface.At(87, 55), kImageRed);
  EXPECT_EQ(surface.At(60, 40), kWhite);
}

TEST_F(ImageFills, TiledImagesCoverTheShapeAndStayInsideIt) {
  DrawingSurface surface(140, 100);
  KcDrawContext context(m_canvas, &surface.dc());
  // Tiles from the upper left corner (10, 10), 24 x 16 each.
  EXPECT_TRUE(
      context.Ellipse(KcSBox(10, 10, 110, 70), ImageFill(AnchorUpperLeft, TileRepeat), kNoLine));
  EXPECT_EQ(surface.At(69, 40), kImageRed);    // the tile from x = 58: red to 69 ...
  EXPECT_EQ(surface.At(70, 40), kImageBlue);   // ... blue from 70
  EXPECT_EQ(surface.At(60, 14), kImageRed);    // near the top, inside the ellipse
  EXPECT_EQ(surface.At(12, 12), kWhite);  // in the box, outside the ellipse
  EXPECT_EQ(surface.At(120, 40), kWhite);

  // A row of tiles through the anchored picture only.
  surface.Fill(kWhite);
  EXPECT_TRUE(context.Rectangle(KcSBox(10, 10, 110, 70), ImageFill(AnchorCenterLeft, TileRepeatX),
                                kNoLine));
  EXPECT_EQ(surface.At(11, 40), kImageRed);    // the anchored tile spans y 32 to 47
  EXPECT_EQ(surface.At(105, 40), kImageBlue);  // the fourth tile, from x = 82
  EXPECT_EQ(surface.At(107, 40), kImageRed);   // the fifth, from x = 106, cut at 110
  EXPECT_EQ(surface.At(60, 30), kWhite);
  EXPECT_EQ(surface.At(60, 50), kWhite);
  EXPECT_EQ(surface.At(112, 40), kWhite);
}

TEST_F(ImageFills, TilesArePlacedOnlyWhereTheClipLetsThemShow) {
  DrawingSurface surface(140, 100);
  ImageDrawContext context(m_canvas, &surface.dc());
  const KcBrushObj fill = ImageFill(AnchorUpperLeft, TileRepeat);
  KcCPointArray tiles;
  ASSERT_TRUE(context.GetImageTilePlacements(&tiles, KcSBox(10, 10, 110, 70), fill));
  EXPECT_EQ(tiles.GetSize(), 5 * 4);
  surface.dc().IntersectClipRect(0, 0, 30, 30);
  ASSERT_TRUE(context.GetImageTilePlacements(&tiles, KcSBox(10, 10, 110, 70), fill));
  ASSERT_EQ(tiles.GetSize(), 2);
  EXPECT_EQ(tiles[1], CPoint(10, 26));
}

TEST_F(ImageFills, StretchedImageCoversTheBoundsOfThePolygon) {
  DrawingSurface surface(140, 100);
  ImageDrawContext context(m_canvas, &surface.dc());
  KcPicture* picture = KcPicture::Load((m_world / "tile.png").c_str());
  ASSERT_NE(picture, nullptr);
  KcCPointArray triangle;
  for (CPoint p : {CPoint(10, 10), CPoint(130, 10), CPoint(10, 90)}) triangle.Add(p);
  EXPECT_TRUE(context.ImageFillPolygon(&triangle, picture));
  EXPECT_EQ(surface.At(20, 20), kImageRed);     // the left half of the stretched picture
  EXPECT_EQ(surface.At(100, 15), kImageBlue);   // the right half
  EXPECT_EQ(surface.At(120, 80), kWhite);  // in the bounds, outside the triangle

  KcCanvasPenRef pen(m_canvas->GetSolidPen(0, RGB(0, 0, 0)));
  surface.Fill(kWhite);
  EXPECT_TRUE(context.ImageFillBoundedPolygon(&triangle, picture, pen));
  EXPECT_EQ(surface.At(10, 50), RGB(0, 0, 0));  // the closing edge

  CRgn* region = new CRgn;
  ASSERT_TRUE(region->CreateEllipticRgn(10, 10, 110, 70));
  EXPECT_TRUE(context.ImageFillRgn(region, picture, TRUE));
  EXPECT_EQ(region->m_hObject, nullptr);
  delete region;
  picture->Release();
}

TEST_F(ImageFills, FillsWithoutAPictureDrawNothingAndSaySo) {
  DrawingSurface surface(60, 60);
  ImageDrawContext context(m_canvas, &surface.dc());
  // An empty picture has nothing to show.
  KcPicture* empty = new KcPicture();
  KcCPointArray square;
  for (CPoint p : {CPoint(10, 10), CPoint(50, 10), CPoint(50, 50), CPoint(10, 50)}) square.Add(p);
  context.ImageFillPolygon(&square, empty);
  EXPECT_FALSE(context.ImageFillPolygon(&square, nullptr));
  EXPECT_FALSE(context.ImageFillPolygon(nullptr, empty));
  empty->Release();
  KcBrushObj noImage;
  EXPECT_FALSE(context.RenderImage(KcSBox(10, 10, 50, 50), noImage));
  EXPECT_FALSE(
      context.RenderImage(static_cast<CRgn*>(nullptr), ImageFill(AnchorCenter, TileRepeat)));
  const RECT all{0, 0, 60, 60};
  EXPECT_EQ(surface.Count(all, kWhite), 60 * 60);
}

}  // namespace
