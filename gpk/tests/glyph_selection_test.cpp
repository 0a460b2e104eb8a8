// Selection frames and grips, checked pixel by pixel on a memory device
// context: where middle grips appear, the frame bands and their gaps, the
// grip styles, and that inverting draws undo themselves.
#include <gtest/gtest.h>

#include "gpk/canvas/glyph.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/glyph_test_support.h"
#include "platform/afx/window_dcs.h"
#include "platform/afx/wnd.h"
#include "platform/gdi/tests/test_colors.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::DrawingSurface;
using gpk_test::Held;
using gpk_test::TreeGlyph;

using korvane::test::kWhite;
using korvane::test::kBlack;
constexpr unsigned kFrame1 = 1;
constexpr unsigned kCorners = KcGlyph::SelectionCornerGrips;
constexpr unsigned kMiddles = KcGlyph::SelectionMiddleGrips;
constexpr unsigned kOutlined = KcGlyph::SelectionOutlinedGrips;
constexpr unsigned kSolid = KcGlyph::SelectionSolidGrips;

class GlyphSelectionTest : public ::testing::Test {
 protected:
  ~GlyphSelectionTest() override { canvas->Release(); }

  int Black(LONG left, LONG top, LONG right, LONG bottom) const {
    return surface.Count(CRect(left, top, right, bottom), kBlack);
  }
  int AllBlack() const { return Black(0, 0, 120, 120); }

  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  Held<TreeGlyph> glyph{new TreeGlyph("g", canvas)};
  DrawingSurface surface{120, 120};
};

TEST_F(GlyphSelectionTest, MiddleGripsNeedWidth15AndHeight14) {
  const struct {
    LONG width, height;
    LONG middleX;  // 0: none
    LONG middleY;
  } cases[] = {
      {14, 40, 0, 56}, {15, 40, 44, 56}, {16, 40, 44, 56}, {30, 13, 51, 0}, {30, 14, 51, 43},
  };
  for (const auto& c : cases) {
    surface.Fill(kWhite);
    const KcSBox box(40, 40, 40 + c.width, 40 + c.height);
    glyph->DrawSelectionRect(box, kMiddles | kSolid, &surface.dc());
    // Without a frame the grips sit on the box (left - 3, top + 3, right + 3,
    // bottom - 3).
    const LONG gripTop = 43 - 7, gripBottom = 40 + c.height - 3;
    const LONG gripLeft = 37 - 7, gripRight = 40 + c.width + 3;
    int expected = 0;
    if (c.middleX != 0) {
      EXPECT_EQ(Black(c.middleX, gripTop, c.middleX + 7, gripTop + 7), 49) << c.width;
      EXPECT_EQ(Black(c.middleX, gripBottom, c.middleX + 7, gripBottom + 7), 49) << c.width;
      expected += 98;
    }
    if (c.middleY != 0) {
      EXPECT_EQ(Black(gripLeft, c.middleY, gripLeft + 7, c.middleY + 7), 49) << c.height;
      EXPECT_EQ(Black(gripRight, c.middleY, gripRight + 7, c.middleY + 7), 49) << c.height;
      expected += 98;
    }
    EXPECT_EQ(AllBlack(), expected) << c.width << "x" << c.height;
  }
}

TEST_F(GlyphSelectionTest, FrameBandsLieOutsideTheBoxAndUndoThemselves) {
  // An even width moves the right band one unit out.
  const KcSBox box(20, 20, 40, 40);
  glyph->DrawSelectionRect(box, kFrame1, &surface.dc());
  EXPECT_EQ(Black(20, 20, 40, 40), 0);
  // Without corner grips the side bands reach past the corners.
  EXPECT_EQ(Black(13, 13, 20, 47), 7 * 34 / 2);
  EXPECT_EQ(Black(41, 13, 48, 47), 7 * 34 / 2);
  EXPECT_EQ(Black(40, 20, 41, 40), 0);
  EXPECT_EQ(AllBlack(), Black(13, 13, 48, 47));
  glyph->DrawSelectionRect(box, kFrame1, &surface.dc());
  EXPECT_EQ(AllBlack(), 0);
}

TEST_F(GlyphSelectionTest, GripsInvertTheCornersAndGapsOfTheFrame) {
  const KcSBox box(20, 20, 41, 61);  // odd width: right stays at 41
  const unsigned flags = kFrame1 | kCorners | kMiddles;
  glyph->DrawSelectionRect(box, flags, &surface.dc());
  // Corner grips just outside each corner, inverted to black on white.
  EXPECT_EQ(Black(13, 13, 20, 20), 49);
  EXPECT_EQ(Black(41, 13, 48, 20), 49);
  EXPECT_EQ(Black(13, 61, 20, 68), 49);
  EXPECT_EQ(Black(41, 61, 48, 68), 49);
  // Middle grips in the bands' gaps: x = 20 + 7, y = 20 + 17.
  EXPECT_EQ(Black(27, 13, 34, 20), 49);
  EXPECT_EQ(Black(27, 61, 34, 68), 49);
  EXPECT_EQ(Black(13, 37, 20, 44), 49);
  EXPECT_EQ(Black(41, 37, 48, 44), 49);
  // The band between the corner and the middle grip is patterned.
  EXPECT_EQ(Black(13, 20, 20, 36), 7 * 16 / 2);
  glyph->DrawSelectionRect(box, flags, &surface.dc());
  EXPECT_EQ(AllBlack(), 0);
}

TEST_F(GlyphSelectionTest, GripsAlongAPointList) {
  KcSPoint points[] = {{10, 10}, {30, 10}, {50, 10}};
  KcSPointDLP list;
  for (KcSPoint& point : points) list.AddTail(&point);
  const struct {
    unsigned flags;
    int atFirst, atSecond, atThird;  // black pixels in the 7 x 7 squares
  } cases[] = {
      {kCorners | kSolid, 49, 0, 49},
      {kMiddles | kSolid, 0, 49, 0},
      {kCorners | kMiddles, 49, 49, 49},  // inverted
      // Outlined in solid colours: a black 6 x 6 outline around white.
      {kCorners | kOutlined | kSolid, 20, 0, 20},
      // Outlined needs solid colours; otherwise filled.
      {kCorners | kOutlined, 49, 0, 49},
  };
  for (const auto& c : cases) {
    surface.Fill(kWhite);
    glyph->DrawSelectionGrips(list, c.flags, &surface.dc());
    EXPECT_EQ(Black(7, 7, 14, 14), c.atFirst) << c.flags;
    EXPECT_EQ(Black(27, 7, 34, 14), c.atSecond) << c.flags;
    EXPECT_EQ(Black(47, 7, 54, 14), c.atThird) << c.flags;
    EXPECT_EQ(AllBlack(), c.atFirst + c.atSecond + c.atThird) << c.flags;
  }
}

TEST(GlyphSelection, WithoutAContextDrawsOnTheCanvasWindow) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "Canvas host", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                            nullptr, nullptr));
  auto* canvas = new KcGraphicCanvas(&host);
  {
    Held<TreeGlyph> glyph(new TreeGlyph("g", canvas));
    const auto pixel = [&host] {
      CClientDC dc(&host);
      return dc.GetPixel(15, 15);
    };
    const COLORREF before = pixel();
    glyph->DrawSelectionRect(KcSBox(20, 20, 60, 60), kFrame1 | kCorners, nullptr);
    EXPECT_EQ(pixel(), before ^ 0xFFFFFFu);
  }
  canvas->Release();
  host.DestroyWindow();
}

TEST_F(GlyphSelectionTest, NothingWithoutACanvas) {
  Held<TreeGlyph> loose(new TreeGlyph("loose"));
  loose->DrawSelectionRect(KcSBox(20, 20, 60, 60), kFrame1 | kCorners | kSolid, &surface.dc());
  KcSPoint point(10, 10);
  KcSPointDLP list;
  list.AddTail(&point);
  loose->DrawSelectionGrips(list, kCorners | kSolid, &surface.dc());
  EXPECT_EQ(AllBlack(), 0);
}

}  // namespace
