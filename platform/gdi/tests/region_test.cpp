// Regions as GDI keeps them (bands of rectangles), their algebra, the shapes
// they are made from, their painting, and the clipping of contexts.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "platform/gdi/region_data.h"
#include "platform/gdi/region_parity_grid.h"
#include "platform/gdi/tests/gdi_test_support.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

// Turns the rectangles into plain vectors, which gtest can compare and print. Their order is kept,
// so a comparison also pins down the order in which a region lists them.
std::vector<std::vector<LONG>> RectsOf(const RegionData& region) {
  std::vector<std::vector<LONG>> out;
  for (const RECT& r : region.Rects()) out.push_back({r.left, r.top, r.right, r.bottom});
  return out;
}

// One way of combining the two squares of the test below, with the exact rectangles and the kind
// of region it must give.
struct CombineCase {
  const char* name;
  int mode;
  int complexity;
  std::vector<std::vector<LONG>> rects;
};

TEST(RegionAlgebra, CombinesOverlappingSquaresIntoBands) {
  RegionData a = RegionData::FromRect(0, 0, 10, 10);
  RegionData b = RegionData::FromRect(5, 5, 15, 15);
  // The squares share (5, 5) to (10, 10), so the edges at 5 and 10 cut the union into three bands:
  // rows 0 to 5 from the first square alone, 5 to 10 from both, 10 to 15 from the second. For xor
  // the middle band falls into two pieces around the shared part.
  const CombineCase cases[] = {
      {"and", RGN_AND, SIMPLEREGION, {{5, 5, 10, 10}}},
      {"or", RGN_OR, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}},
      {"xor", RGN_XOR, COMPLEXREGION,
       {{0, 0, 10, 5}, {0, 5, 5, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}},
      {"diff", RGN_DIFF, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 5, 10}}},
  };
  for (const CombineCase& c : cases) {
    RegionData result = RegionData::Combine(a, b, c.mode);
    EXPECT_EQ(RectsOf(result), c.rects) << c.name;
    EXPECT_EQ(result.Complexity(), c.complexity) << c.name;
  }
}

TEST(RegionAlgebra, MergesTouchingRectanglesAndKeepsOneFormPerArea) {
  // Side by side and one above the other: each union is one rectangle.
  RegionData across = RegionData::Combine(RegionData::FromRect(0, 0, 5, 10),
                                          RegionData::FromRect(5, 0, 10, 10), RGN_OR);
  RegionData down = RegionData::Combine(RegionData::FromRect(0, 0, 10, 4),
                                        RegionData::FromRect(0, 4, 10, 10), RGN_OR);
  EXPECT_EQ(RectsOf(across), (std::vector<std::vector<LONG>>{{0, 0, 10, 10}}));
  // Equality compares areas here: joining left to right and top to bottom must end in the same
  // stored form.
  EXPECT_TRUE(across == down);
  EXPECT_TRUE(across == RegionData::FromRect(10, 10, 0, 0)) << "rectangles are normalised";
  // Taking a square out and putting it back gives the same bands.
  RegionData holed = RegionData::Combine(across, RegionData::FromRect(3, 3, 6, 6), RGN_DIFF);
  // The hole leaves the rows 0 to 3 whole, 3 to 6 in two pieces and 6 to 10 whole.
  EXPECT_EQ(holed.Complexity(), COMPLEXREGION);
  // Filling the hole has to join the two pieces and then all three bands, or the result would not
  // equal the single rectangle.
  EXPECT_TRUE(RegionData::Combine(holed, RegionData::FromRect(3, 3, 6, 6), RGN_OR) == across);
}

TEST(RegionAlgebra, EmptyResultsAndQueries) {
  RegionData a = RegionData::FromRect(0, 0, 4, 4);
  RegionData far = RegionData::FromRect(10, 10, 12, 12);
  RegionData none = RegionData::Combine(a, far, RGN_AND);
  EXPECT_EQ(none.Complexity(), NULLREGION);
  EXPECT_EQ(RectsOf(none), (std::vector<std::vector<LONG>>{}));
  // No width means no pixels, whatever the height.
  EXPECT_TRUE(RegionData::FromRect(3, 3, 3, 8).IsEmpty());
  RegionData both = RegionData::Combine(a, far, RGN_OR);
  // The box spans the gap between the two squares, so a point such as (7, 7) lies in the box but
  // not in the region.
  RECT box = both.Box();
  EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}),
            (std::vector<LONG>{0, 0, 12, 12}));
  // Right and bottom edges are outside.
  EXPECT_TRUE(both.Contains(0, 0));
  EXPECT_TRUE(both.Contains(3, 3));
  EXPECT_FALSE(both.Contains(4, 0));
  EXPECT_FALSE(both.Contains(0, 4));
  EXPECT_FALSE(both.Contains(7, 7));
  // This rectangle holds pixel (3, 3) of one square and (10, 10) of the other. The next one fits
  // between them and only touches their corners, which is not enough.
  EXPECT_TRUE(both.Intersects(RECT{3, 3, 11, 11}));
  EXPECT_FALSE(both.Intersects(RECT{4, 4, 10, 10}));
}

TEST(RegionShapes, PolygonsFillPixelsWhoseCentresLieInside) {
  POINT square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  INT four = 4;
  // The centres run from 0.5 to 9.5, so the polygon covers the same pixels as the rectangle with
  // these edges.
  EXPECT_TRUE(RegionData::FromPolygons(square, &four, 1, ALTERNATE) == RegionData::FromRect(0, 0, 10, 10));
  // A pentagram: its centre is inside with WINDING, outside with ALTERNATE.
  POINT star[] = {{50, 0}, {79, 90}, {2, 34}, {98, 34}, {21, 90}};
  INT five = 5;
  // The star's outline goes around its centre twice. That makes an even number of crossings,
  // outside for ALTERNATE, but a winding that is not zero, inside for WINDING.
  RegionData alternate = RegionData::FromPolygons(star, &five, 1, ALTERNATE);
  RegionData winding = RegionData::FromPolygons(star, &five, 1, WINDING);
  EXPECT_FALSE(alternate.Contains(50, 45));
  EXPECT_TRUE(winding.Contains(50, 45));
  // The top point of the star is enclosed only once and so belongs to it in either mode.
  EXPECT_TRUE(alternate.Contains(50, 10));
  // Two polygons: a square with a square hole.
  POINT framed[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {5, 5}, {15, 5}, {15, 15}, {5, 15}};
  INT counts[] = {4, 4};
  // Both squares run in the same direction, so the hole depends on ALTERNATE; WINDING would fill
  // it.
  RegionData ring = RegionData::FromPolygons(framed, counts, 2, ALTERNATE);
  EXPECT_TRUE(ring.Contains(2, 10));
  EXPECT_FALSE(ring.Contains(10, 10));
}

// Many overlapping boxes and some slanted triangles (whose crossings change
// order from row to row) against counting, for every pixel centre, the
// crossings of the edges left of it.
TEST(RegionShapes, ManyOverlappingPolygonsFillWhatCountingCrossingsGives) {
  // The fixed seed brings the same shapes back on each run with the same standard library, so a
  // failure can be repeated.
  std::mt19937 random(97);
  std::uniform_int_distribution<int> coordinate(0, 100);
  std::vector<POINT> points;
  std::vector<INT> counts;
  for (int i = 0; i < 60; ++i) {
    const int left = coordinate(random), top = coordinate(random);
    // Widths and heights run from 1 to 26, so no box is empty and none reaches past 126.
    const int right = left + coordinate(random) / 4 + 1, bottom = top + coordinate(random) / 4 + 1;
    points.insert(points.end(), {{left, top}, {right, top}, {right, bottom}, {left, bottom}});
    counts.push_back(4);
  }
  for (int i = 0; i < 12; ++i) {
    // Braces evaluate from left to right, so x is drawn before y and the sequence stays fixed.
    for (int corner = 0; corner < 3; ++corner) points.push_back({coordinate(random), coordinate(random)});
    counts.push_back(3);
  }
  for (const int mode : {ALTERNATE, WINDING}) {
    const RegionData region =
        RegionData::FromPolygons(points.data(), counts.data(), static_cast<int>(counts.size()), mode);
    int wrong = 0;
    // Corners lie between 0 and 126; the scan goes a little beyond on each side to catch pixels
    // filled outside the shapes.
    for (int y = -2; y < 130; ++y) {
      // Corners have whole coordinates, so a row of centres never passes through one, and no
      // crossing is counted twice or missed.
      const double yc = y + 0.5;
      // The crossings of this row: x and direction.
      std::vector<std::pair<double, int>> crossings;
      size_t first = 0;
      for (const INT count : counts) {
        for (INT i = 0; i < count; ++i) {
          const POINT& a = points[first + i];
          // The remainder leads the last corner back to the first, which closes the polygon.
          const POINT& b = points[first + (i + 1) % count];
          // Level edges are left out before the division below, where their height would be zero.
          if (a.y == b.y || yc < std::min(a.y, b.y) || yc >= std::max(a.y, b.y)) continue;
          // Finds x on the edge at the height of the centres and notes 1 for an edge going down,
          // -1 for one going up. An edge from (0, 0) to (10, 20) crosses the row at 4.5 at x = 4.5
          // * 10 / 20 = 2.25.
          crossings.emplace_back(a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y), b.y > a.y ? 1 : -1);
        }
        // Moves on to the next polygon's first corner, since all polygons share one list of
        // points.
        first += static_cast<size_t>(count);
      }
      for (int x = -2; x < 130; ++x) {
        // Counts the crossings at or left of the centre, and beside them the sum of their
        // directions; each mode uses one of the two.
        int left = 0;
        int winding = 0;
        for (const auto& [at, direction] : crossings)
          if (at <= x + 0.5) ++left, winding += direction;
        const bool inside = mode == ALTERNATE ? left % 2 == 1 : winding != 0;
        // A mismatch always raises the count, but just the first five are reported one by one. The
        // total is checked after the scan.
        if (region.Contains(x, y) != inside && ++wrong <= 5)
          ADD_FAILURE() << (mode == ALTERNATE ? "alternate " : "winding ") << x << "," << y;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Upright rectangles alone, by ALTERNATE (a selection's grip squares): the
// pixels an odd number of them cover, as the general scan of the same
// rectangles with one slanted triangle beside them gives, in both corner
// orders, with shared edges, repeats and empty ones; also for rectangles
// too far apart for one grid.
TEST(RegionShapes, UprightRectanglesByAlternateFillThePixelsAnOddNumberCover) {
  std::mt19937 random(101);
  std::uniform_int_distribution<int> coordinate(0, 60);
  std::vector<POINT> points;
  std::vector<INT> counts;
  // Adds one rectangle starting at its top left corner, running either down or across first. The
  // two orders go around in opposite directions, which must make no difference to ALTERNATE.
  auto add = [&](int left, int top, int right, int bottom, bool downFirst) {
    if (downFirst)
      points.insert(points.end(), {{left, top}, {left, bottom}, {right, bottom}, {right, top}});
    else
      points.insert(points.end(), {{left, top}, {right, top}, {right, bottom}, {left, bottom}});
    counts.push_back(4);
  };
  for (int i = 0; i < 80; ++i) {
    const int left = coordinate(random), top = coordinate(random);
    // Sides are 0 to 12 long, so some of these rectangles can be empty.
    add(left, top, left + coordinate(random) / 5, top + coordinate(random) / 5, i % 3 == 0);
  }
  add(10, 10, 17, 17, false);
  add(10, 10, 17, 17, true);   // the same square again cancels it
  add(17, 10, 24, 17, false);  // touching the last one's right edge
  add(30, 5, 30, 40, false);   // no width
  add(-20, -20, -13, -13, true);
  // The expected answer, counted straight from the corners. Corners 0 and 2 are opposite each
  // other in both orders, so their minimum and maximum give the box, with right and bottom edges
  // outside. It relies on each polygon having exactly four points.
  auto covering = [&](int x, int y) {
    int covered = 0;
    for (size_t p = 0; p < counts.size(); ++p) {
      const POINT* corner = &points[p * 4];
      const LONG left = std::min(corner[0].x, corner[2].x), right = std::max(corner[0].x, corner[2].x);
      const LONG top = std::min(corner[0].y, corner[2].y), bottom = std::max(corner[0].y, corner[2].y);
      if (left <= x && x < right && top <= y && y < bottom) ++covered;
    }
    return covered;
  };
  const int n = static_cast<int>(counts.size());
  const RegionData region = RegionData::FromPolygons(points.data(), counts.data(), n, ALTERNATE);
  int wrong = 0;
  // Takes in everything added above, from -20 up to 72 at most, with a margin around it.
  for (int y = -25; y < 80; ++y)
    for (int x = -25; x < 80; ++x)
      if (region.Contains(x, y) != (covering(x, y) % 2 == 1) && ++wrong <= 5) ADD_FAILURE() << x << "," << y;
  EXPECT_EQ(wrong, 0);

  // The general scan: a triangle far away takes the rectangles there too.
  std::vector<POINT> mixed = points;
  mixed.insert(mixed.end(), {{500, 500}, {540, 500}, {520, 530}});
  std::vector<INT> mixedCounts = counts;
  mixedCounts.push_back(3);
  // The last three points and the last count describe the triangle alone.
  const RegionData triangle = RegionData::FromPolygons(&mixed[mixed.size() - 3], &mixedCounts.back(), 1, ALTERNATE);
  const RegionData general = RegionData::FromPolygons(mixed.data(), mixedCounts.data(), n + 1, ALTERNATE);
  // The triangle starts at 500 and the rectangles end by 72, so removing it takes nothing from
  // them, and what is left must equal the first region.
  EXPECT_TRUE(RegionData::Combine(general, triangle, RGN_DIFF) == region);

  // Too far apart for one grid: the general scan answers alike.
  std::vector<POINT> apart = points;
  apart.insert(apart.end(), {{5000, 5000}, {5007, 5000}, {5007, 5007}, {5000, 5007}});
  std::vector<INT> apartCounts = counts;
  apartCounts.push_back(4);
  // The added square lies thousands of pixels away and overlaps nothing, so it too can be
  // subtracted again below.
  const RegionData far = RegionData::FromPolygons(apart.data(), apartCounts.data(), n + 1, ALTERNATE);
  EXPECT_TRUE(RegionData::Combine(far, RegionData::FromRect(5000, 5000, 5007, 5007), RGN_DIFF) == region);
}

// A selection's eight grips around a wide box: the pixels an odd number of
// the squares cover (two pairs overlap, one square is there twice), read
// band by band without a grid over the whole box.
TEST(RegionShapes, AFewUprightRectanglesOverAWideBoxNeedNoGrid) {
  std::vector<POINT> points;
  std::vector<INT> counts;
  std::vector<RECT> squares;
  // The first eight points are the grips. (3, 3) overlaps the grip at (0, 0), (404, 302) the one
  // at (400, 300), and (200, 300) is there a second time.
  for (const POINT corner : std::vector<POINT>{{0, 0}, {200, 0}, {400, 0}, {0, 150}, {400, 150}, {0, 300},
                                               {200, 300}, {400, 300}, {3, 3}, {404, 302}, {200, 300}}) {
    // Each square is 7 pixels wide with the point in its middle: around 0 it covers -3 to 3. The
    // squares at (0, 0) and (3, 3) share pixels 0 to 3 both ways, which an even count leaves out,
    // and the repeated square disappears altogether.
    const RECT square{corner.x - 3, corner.y - 3, corner.x + 4, corner.y + 4};
    squares.push_back(square);
    points.insert(points.end(), {{square.left, square.top}, {square.right, square.top},
                                 {square.right, square.bottom}, {square.left, square.bottom}});
    counts.push_back(4);
  }
  // Read just before the call, so that grids used by earlier tests don't matter; the count must be
  // unchanged right after it.
  const unsigned long long cells = korvane::gdi::ParityGridCells();
  const RegionData region =
      RegionData::FromPolygons(points.data(), counts.data(), static_cast<int>(counts.size()), ALTERNATE);
  EXPECT_EQ(korvane::gdi::ParityGridCells(), cells);
  int wrong = 0;
  // The squares reach from -3 to 408 across and 306 down, so the scan passes all of them with a
  // margin.
  for (int y = -5; y < 310; ++y)
    for (int x = -5; x < 410; ++x) {
      int covered = 0;
      for (const RECT& square : squares)
        covered += square.left <= x && x < square.right && square.top <= y && y < square.bottom ? 1 : 0;
      if (region.Contains(x, y) != (covered % 2 == 1) && ++wrong <= 5) ADD_FAILURE() << x << "," << y;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(RegionShapes, EllipsesAndRoundedRectanglesLoseTheirCorners) {
  RegionData ellipse = RegionData::FromEllipse(0, 0, 10, 10);
  RECT box = ellipse.Box();
  EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}),
            (std::vector<LONG>{0, 0, 10, 10}));
  EXPECT_TRUE(ellipse.Contains(5, 5));
  // The middle of the left side reaches the edge of the box; only the corners are cut off.
  EXPECT_TRUE(ellipse.Contains(0, 5));
  EXPECT_FALSE(ellipse.Contains(0, 0));
  EXPECT_FALSE(ellipse.Contains(9, 9));
  // Symmetric about both axes.
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      // Pixels run from 0 to 9, so the mirror image of x is 9 - x: 0 pairs with 9, and 4 with 5.
      EXPECT_EQ(ellipse.Contains(x, y), ellipse.Contains(9 - x, y)) << x << "," << y;
      EXPECT_EQ(ellipse.Contains(x, y), ellipse.Contains(x, 9 - y)) << x << "," << y;
    }
  }
  RegionData rounded = RegionData::FromRoundRect(0, 0, 40, 20, 10, 10);
  EXPECT_FALSE(rounded.Contains(0, 0));
  // A corner ellipse 10 wide ends 5 pixels in, which makes (5, 0) the first pixel of the straight
  // top edge.
  EXPECT_TRUE(rounded.Contains(5, 0));
  EXPECT_TRUE(rounded.Contains(0, 10));
  EXPECT_FALSE(rounded.Contains(39, 19));
  EXPECT_TRUE(rounded.Contains(20, 19));
}

// Elliptic and rounded regions answer a point test from the one row they
// need, before any band is made; the answers are those of the bands, and a
// region changed afterwards answers from its new bands.
TEST(RegionApi, RoundedRegionsAnswerPointsAsTheirBands) {
  // Among these are corners given in reverse, a single pixel, a shape without width, negative
  // coordinates, corner ellipses wider than the rectangle, and a very wide ellipse of 3 rows.
  const struct {
    int left, top, right, bottom, width, height;  // width -1: an ellipse
  } cases[] = {
      {0, 0, 10, 10, -1, -1},     {3, 7, 40, 19, -1, -1},  {40, 19, 3, 7, -1, -1},
      {0, 0, 1, 1, -1, -1},       {5, 5, 5, 30, -1, -1},   {-20, -9, 17, 33, -1, -1},
      {0, 0, 40, 20, 10, 10},     {0, 0, 40, 20, 60, 7},   {2, 1, 31, 29, -8, 13},
      {0, 0, 400000, 3, -1, -1},
  };
  for (const auto& c : cases) {
    const bool ellipse = c.width < 0;
    // The reference is built without a handle, so reading its bands leaves the region under test
    // untouched.
    const RegionData bands = ellipse ? RegionData::FromEllipse(c.left, c.top, c.right, c.bottom)
                                     : RegionData::FromRoundRect(c.left, c.top, c.right, c.bottom,
                                                                 c.width, c.height);
    HRGN region = ellipse ? CreateEllipticRgn(c.left, c.top, c.right, c.bottom)
                          : CreateRoundRectRgn(c.left, c.top, c.right, c.bottom, c.width, c.height);
    ASSERT_NE(region, nullptr);
    // Corners may come reversed, hence the minimum and maximum. The right end stops at 62, or the
    // ellipse 400000 wide would take far too many steps.
    const int x0 = std::min(c.left, c.right) - 2, x1 = std::min(std::max(c.left, c.right), 60) + 2;
    const int y0 = std::min(c.top, c.bottom) - 2, y1 = std::max(c.top, c.bottom) + 2;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // These point tests have to come before the calls below that read or move the whole
        // region, because they are meant to run while no bands exist.
        ASSERT_EQ(PtInRegion(region, x, y) != FALSE, bands.Contains(x, y))
            << c.left << "," << c.top << "," << c.right << "," << c.bottom << " at " << x << "," << y;
      }
    }
    // Read whole, then moved: the bands answer.
    RECT box;
    EXPECT_EQ(GetRgnBox(region, &box), bands.Complexity());
    EXPECT_EQ(OffsetRgn(region, 1, 0), bands.IsEmpty() ? NULLREGION : bands.Complexity());
    const int y = (y0 + y1) / 2;
    // After the move by 1 the old pixel x is found at x + 1. One row through the middle is enough
    // to tell old answers from new ones.
    for (int x = x0; x < x1; ++x) EXPECT_EQ(PtInRegion(region, x + 1, y) != FALSE, bands.Contains(x, y));
    DeleteObject(region);
  }
}

TEST(RegionApi, HandlesCombineOffsetAndCompare) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateEllipticRgn(5, 5, 25, 25);
  // CombineRgn needs a destination that already exists, so an empty region is made to receive the
  // result.
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(result, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(result, 1, 1));
  EXPECT_TRUE(PtInRegion(result, 15, 15));
  // This point is in the ellipse's box but beyond its curve, and outside the square too.
  EXPECT_FALSE(PtInRegion(result, 24, 5));
  // The destination may be a source.
  EXPECT_EQ(CombineRgn(a, a, b, RGN_DIFF), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(a, 9, 9));
  // RGN_COPY reads only the first source, so the second can be null.
  EXPECT_EQ(CombineRgn(a, b, nullptr, RGN_COPY), COMPLEXREGION);
  EXPECT_TRUE(EqualRgn(a, b));
  // The box from 5 to 25 moves by 100 and 50, giving 105 to 125 across and 55 to 75 down.
  EXPECT_EQ(OffsetRgn(a, 100, 50), COMPLEXREGION);
  RECT box;
  EXPECT_EQ(GetRgnBox(a, &box), COMPLEXREGION);
  EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}),
            (std::vector<LONG>{105, 55, 125, 75}));
  // The first is a single pixel within the moved ellipse; the second ends at row 50, above the box
  // that starts at 55.
  RECT inside{110, 60, 111, 61}, outside{0, 0, 100, 50};
  EXPECT_TRUE(RectInRegion(a, &inside));
  EXPECT_FALSE(RectInRegion(a, &outside));
  // Gives the existing handle a new shape, so no other region has to be made or deleted.
  EXPECT_TRUE(SetRectRgn(a, 0, 0, 2, 2));
  EXPECT_EQ(GetRgnBox(a, &box), SIMPLEREGION);
  // The number is no region's handle; the call must answer ERROR.
  EXPECT_EQ(CombineRgn(result, a, reinterpret_cast<HRGN>(uintptr_t{12345}), RGN_AND), ERROR);
  for (HRGN r : {a, b, result}) DeleteObject(r);
}

TEST(RegionPainting, FillFrameInvertAndPaint) {
  Canvas canvas(40, 40);
  HRGN square = CreateRectRgn(5, 5, 25, 25);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  ASSERT_TRUE(FillRgn(canvas.dc(), square, red));
  EXPECT_EQ(canvas.At(5, 5), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(24, 24), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(25, 25), RGB(255, 255, 255));
  // Inverting turns red into (0, 255, 255), the colour the frame checks below expect wherever the
  // frame did not paint.
  ASSERT_TRUE(InvertRgn(canvas.dc(), square));
  EXPECT_EQ(canvas.At(10, 10), RGB(0, 255, 255));
  EXPECT_EQ(canvas.At(30, 30), RGB(255, 255, 255));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  // The upright sides are 2 pixels thick and the level ones 1, so columns 5 and 6 turn blue but
  // only row 5.
  ASSERT_TRUE(FrameRgn(canvas.dc(), square, blue, 2, 1));
  EXPECT_EQ(canvas.At(5, 10), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(6, 10), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(7, 10), RGB(0, 255, 255));
  EXPECT_EQ(canvas.At(10, 5), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(10, 6), RGB(0, 255, 255));
  // PaintRgn takes no brush of its own and fills with the selected one.
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  HRGN dot = CreateRectRgn(30, 30, 32, 32);
  ASSERT_TRUE(PaintRgn(canvas.dc(), dot));
  EXPECT_EQ(canvas.At(31, 31), RGB(0, 0, 0));
  // Regions given to painting are in logical units.
  SetViewportOrgEx(canvas.dc(), 3, 0, nullptr);
  // With the origin moved by 3 the dot covers columns 33 and 34, and 34 was still white before.
  ASSERT_TRUE(PaintRgn(canvas.dc(), dot));
  SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
  EXPECT_EQ(canvas.At(34, 30), RGB(0, 0, 0));
  // The casts give the handles one common type, which the braced list needs.
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(square), static_cast<HGDIOBJ>(dot),
                    static_cast<HGDIOBJ>(red), static_cast<HGDIOBJ>(blue)}) {
    DeleteObject(o);
  }
}

TEST(Clipping, DrawingStaysInsideTheClipAndSavedStatesRestoreIt) {
  Canvas canvas(50, 50);
  HDC dc = canvas.dc();
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT all{0, 0, 50, 50};
  RECT box;
  // Without a clip region the box is the whole surface, while GetClipRgn below answers 0 for the
  // same state.
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}),
            (std::vector<LONG>{0, 0, 50, 50}));
  HRGN query = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(dc, query), 0);

  // Keeps the state without a clip; the returned level is what RestoreDC takes further down.
  int saved = SaveDC(dc);
  HRGN ellipse = CreateEllipticRgn(0, 0, 50, 50);
  // Selecting sets the clip, and the two calls after it can only make it smaller: first a hole in
  // the middle, then everything from row 40 down.
  EXPECT_EQ(SelectClipRgn(dc, ellipse), COMPLEXREGION);
  EXPECT_EQ(ExcludeClipRect(dc, 20, 20, 30, 30), COMPLEXREGION);
  EXPECT_EQ(IntersectClipRect(dc, 0, 0, 50, 40), COMPLEXREGION);
  FillRect(dc, &all, black);
  EXPECT_EQ(canvas.At(25, 5), RGB(0, 0, 0));
  // Pixels outside the clip cannot be read through it.
  EXPECT_EQ(canvas.At(1, 1), CLR_INVALID);
  EXPECT_TRUE(PtVisible(dc, 25, 5));
  EXPECT_FALSE(PtVisible(dc, 25, 25));
  RECT hole{21, 21, 29, 29};
  // The rectangle lies wholly within the excluded square, so no part of it can show.
  EXPECT_FALSE(RectVisible(dc, &hole));
  EXPECT_EQ(GetClipRgn(dc, query), 1);
  EXPECT_FALSE(PtInRegion(query, 25, 25));
  // The ellipse spans 0 to 50 and the intersection cuts it at 40; the hole does not change the
  // outer box.
  EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
  EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}),
            (std::vector<LONG>{0, 0, 50, 40}));
  // The clip region is a copy: changing the region later changes nothing.
  OffsetRgn(ellipse, 100, 100);
  EXPECT_TRUE(PtVisible(dc, 25, 5));

  // The clip has to go before the next checks, because pixels outside it could not be read to show
  // that they stayed white.
  ASSERT_TRUE(RestoreDC(dc, saved));
  EXPECT_EQ(GetClipRgn(dc, query), 0);
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255)) << "outside the ellipse";
  EXPECT_EQ(canvas.At(25, 25), RGB(255, 255, 255)) << "excluded";
  EXPECT_EQ(canvas.At(25, 45), RGB(255, 255, 255)) << "below the intersection";
  canvas.Fill(RGB(255, 255, 255));
  // The same fill now reaches the corner, which shows that the clip is really gone.
  FillRect(dc, &all, black);
  EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 0));
  // The clip is in device units, however the mapping moves logical ones.
  SetWindowOrgEx(dc, 10, 10, nullptr);
  IntersectClipRect(dc, 10, 10, 20, 20);  // logical: device (0, 0) - (10, 10)
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  // GetClipBox answers in logical units, so the box reads 10 to 20 although the clip is held as
  // device 0 to 10.
  EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}),
            (std::vector<LONG>{10, 10, 20, 20}));
  EXPECT_TRUE(PtVisible(dc, 10, 10));
  EXPECT_FALSE(PtVisible(dc, 20, 10));
  // The context kept its own copy of the clip, so the ellipse is the test's to delete.
  DeleteObject(ellipse);
  DeleteObject(query);
}

}  // namespace
}  // namespace korvane::gdi::test
