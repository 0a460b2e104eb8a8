// The graphic canvas's coordinates: world, screen, inches and points at
// several zooms and viewpoints, the visible area, zoom and its limits, the
// transform id and the per-object cache of screen points.
#include "gpk/canvas/graphic_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gpk/objects/dimension.h"

namespace KORVANE_FILE_NAMESPACE {

// Gives back the creator's reference at the end of the scope. The arrow operator lets the tests
// use the holder like the canvas pointer itself.
struct CanvasHolder {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  ~CanvasHolder() { canvas->Release(); }
  KcGraphicCanvas* operator->() const { return canvas; }
};

constexpr LONG kMaxDevice = std::numeric_limits<LONG>::max();
constexpr LONG kMinDevice = std::numeric_limits<LONG>::min();

// Screen x is (world x - viewpoint x) * zoom * inch scale, and screen y is (viewpoint y - world y)
// times the same factors, as y runs down on the screen. With zoom 4 and 0.5 and the viewpoint
// (-10, 10), the world origin lands on (40, 5).
TEST(GraphicCanvas, ConvertsBetweenWorldAndScreen) {
  const struct {
    double xZoom, yZoom, inchScale;
    KcWPoint viewpoint, world;
    KcSPoint screen;
    KcWPoint back;  // the screen point in world units again
  } cases[] = {
      // Cut towards zero, not rounded.
      {1, 1, 1, {0, 0}, {10.9, -3.2}, {10, 3}, {10, -3}},
      {1, 1, 1, {0, 0}, {-0.5, 0.5}, {0, 0}, {0, 0}},
      {1, 1, 1, {100, 50}, {150, 0}, {50, 50}, {150, 0}},
      {2, 2, 1, {100, 50}, {150, 0}, {100, 100}, {150, 0}},
      {4, 0.5, 1, {-10, 10}, {0, 0}, {40, 5}, {0, 0}},
      {2, 2, 0.5, {0, 0}, {30, -30}, {30, 30}, {30, -30}},
      {0.25, 0.25, 1, {1000, 1000}, {1002, 990}, {0, 2}, {1000, 992}},
  };
  for (const auto& c : cases) {
    CanvasHolder canvas;
    canvas->set_transforms(c.xZoom, c.yZoom);
    canvas->SetInchScaleFactors(c.inchScale, c.inchScale);
    canvas->SetKorscopepoint(&c.viewpoint);
    KcSPoint screen;
    EXPECT_EQ(canvas->Convert(c.world, screen), 1);
    EXPECT_EQ(screen, c.screen) << c.world.x << "," << c.world.y << " at " << c.xZoom;
    // The way back starts from whole pixels, so the cut fraction is lost. At zoom 0.25 a pixel is
    // 4 world units wide: 1002 goes to pixel 0 and comes back as 1000.
    KcWPoint back;
    EXPECT_EQ(canvas->Convert(c.screen, back), 1);
    EXPECT_DOUBLE_EQ(back.x, c.back.x);
    EXPECT_DOUBLE_EQ(back.y, c.back.y);
  }
}

TEST(GraphicCanvas, AReferencePointReplacesTheViewpoint) {
  CanvasHolder canvas;
  const KcWPoint viewpoint(500, 500);
  canvas->SetKorscopepoint(&viewpoint);
  const KcWPoint reference(10, 20);
  KcSPoint screen;
  // Measured from the reference this is 15 - 10 = 5 and 20 - 10 = 10; the viewpoint (500, 500)
  // would give -485 for x.
  canvas->Convert(KcWPoint(15, 10), screen, &reference);
  EXPECT_EQ(screen, KcSPoint(5, 10));
  KcWPoint world;
  canvas->Convert(KcSPoint(5, 10), world, &reference);
  EXPECT_DOUBLE_EQ(world.x, 15);
  EXPECT_DOUBLE_EQ(world.y, 10);
}

TEST(GraphicCanvas, ConvertsBoxesCornerByCornerNormalised) {
  CanvasHolder canvas;
  canvas->set_transforms(2, 2);
  const KcWPoint viewpoint(0, 100);
  canvas->SetKorscopepoint(&viewpoint);
  KcSBox screen;
  canvas->Convert(KcWBox(10, 20, 30, 90), screen);
  // The world top 90 becomes (100 - 90) * 2 = 20 and the bottom 20 becomes 160. The flip swaps the
  // two edges, and the result is put back in order with the smaller y first.
  EXPECT_EQ(screen, KcSBox(20, 20, 60, 160));
  KcWBox world;
  canvas->Convert(KcSBox(20, 20, 60, 160), world);
  EXPECT_EQ(world, KcWBox(10, 20, 30, 90));
}

TEST(GraphicCanvas, ConvertsPointArraysAndListsOfThem) {
  CanvasHolder canvas;
  KcWPointArray first;
  first.SetElements(2, KcWPoint(1, -1), KcWPoint(2, -2));
  KcWPointArray second;
  second.SetElements(1, KcWPoint(3, -3));
  KcCPointArray screen;
  ASSERT_EQ(canvas->Convert(first, screen), 1);
  ASSERT_EQ(screen.GetSize(), 2);
  EXPECT_EQ(screen[1], CPoint(2, 2));

  KcWPointArrayDLP list;
  list.AddTail(&first);
  list.AddTail(&second);
  // The arrays are laid end to end in list order: two points from the first, then one from the
  // second, which lands at index 2.
  ASSERT_EQ(canvas->Convert(&list, screen), 1);
  ASSERT_EQ(screen.GetSize(), 3);
  EXPECT_EQ(screen[2], CPoint(3, 3));
  // The destination grows to the total but never shrinks.
  screen.SetSize(10);
  canvas->Convert(&list, screen);
  EXPECT_EQ(screen.GetSize(), 10);
  // A null list converts nothing and gives 0.
  EXPECT_EQ(canvas->Convert(nullptr, screen), 0);
  // The list holds the addresses of local arrays and is emptied while they still exist.
  list.RemoveAll();

  KcWPointDLP points;
  KcWPoint a(4, -4), b(5, -5);
  points.AddTail(&a);
  points.AddTail(&b);
  canvas->Convert(points, screen);
  // Unlike the conversion of a list of arrays, this one sets the exact size: the destination
  // shrinks from 10 to 2.
  ASSERT_EQ(screen.GetSize(), 2);
  EXPECT_EQ(screen[0], CPoint(4, 4));
  points.RemoveAll();
}

TEST(GraphicCanvas, ShowsTheAreaOfItsViewFromTheViewpoint) {
  CanvasHolder canvas;
  canvas->OnSize(0, 800, 600);
  const KcWPoint viewpoint(100, 200);
  canvas->SetKorscopepoint(&viewpoint);
  canvas->set_transforms(2, 4);
  // The view of 800 by 600 pixels is 800 / 2 = 400 units wide and 600 / 4 = 150 high. The
  // viewpoint is its top left corner, so x runs from 100 to 500 and y from 200 down to 50.
  EXPECT_EQ(canvas->GetKorscopeArea(), KcWBox(100, 50, 500, 200));
  canvas->SetInchScaleFactors(0.5, 0.5);
  // The inch scale multiplies the zoom: 2 * 0.5 = 1 gives a width of 800, and 4 * 0.5 = 2 gives a
  // height of 300.
  EXPECT_EQ(canvas->GetKorscopeArea(), KcWBox(100, -100, 900, 200));
}

TEST(GraphicCanvas, ConvertsInchesAndPoints) {
  CanvasHolder canvas;  // the display: 96 logical units per inch
  canvas->SetInchScaleFactors(2, 3);
  const struct {
    double inches;
    bool scaled;
    // Scaled, one inch is 96 * 2 = 192 units across and 96 * 3 = 288 down; unscaled, the factors
    // are left out and both are 96.
    double worldX, worldY;
  } cases[] = {{1, false, 96, 96}, {1, true, 192, 288}, {-0.5, true, -96, -144}, {0, true, 0, 0}};
  for (const auto& c : cases) {
    KcWPoint world;
    const KcWPoint inches(c.inches, c.inches);
    canvas->InchesToWorldPoint(&inches, &world, c.scaled);
    EXPECT_DOUBLE_EQ(world.x, c.worldX);
    EXPECT_DOUBLE_EQ(world.y, c.worldY);
    KcWPoint back;
    canvas->WorldPointToInches(&world, &back, c.scaled);
    EXPECT_DOUBLE_EQ(back.x, c.inches);
    double length = 0;
    canvas->InchesToWorldDim(c.inches, &length, c.scaled);
    // A single length has no direction, and the conversion uses the x factor for it.
    EXPECT_DOUBLE_EQ(length, c.worldX);
  }

  // Inches to the screen and back, at a zoom and viewpoint.
  canvas->SetInchScaleFactors(1, 1);
  canvas->set_transforms(2, 2);
  const KcWPoint viewpoint(96, 192);
  canvas->SetKorscopepoint(&viewpoint);
  KcSPoint screen;
  canvas->InchesToSPoint(KcWPoint(2, 1), screen);
  // Two inches are world x 192 and one inch is world y 96. From the viewpoint (96, 192) both are
  // 96 units away, which zoom 2 makes 192 pixels.
  EXPECT_EQ(screen, KcSPoint(192, 192));
  KcWPoint inches;
  canvas->SPointToInches(screen, inches);
  EXPECT_DOUBLE_EQ(inches.x, 2);
  EXPECT_DOUBLE_EQ(inches.y, 1);

  const struct {
    double points;
    int logical;
  } sizes[] = {{12, 16}, {1, 1}, {1.5, 2}, {-12, -16}, {0, 0}};
  // A point is 1/72 inch, so 12 points are 12 * 96 / 72 = 16 logical units. The zoom of 2 is still
  // set and has no effect on these sizes.
  for (const auto& s : sizes) EXPECT_EQ(canvas->PointsToLP(s.points), s.logical) << s.points;
  EXPECT_DOUBLE_EQ(canvas->LPtoPoints(16), 12);
  EXPECT_DOUBLE_EQ(canvas->PointsToDP(1), 96.0 / 72);
  EXPECT_DOUBLE_EQ(canvas->DPtoPoints(96), 72);
}

TEST(GraphicCanvas, ZoomChangesMoveTheTransformIdOn) {
  CanvasHolder canvas;
  const LONG start = canvas->GetTransformId();
  // One bad factor refuses the whole call: y stays at 1 although 2 would be valid.
  canvas->set_transforms(0, 2);  // refused
  EXPECT_EQ(canvas->GetTransformId(), start);
  EXPECT_DOUBLE_EQ(canvas->get_y_transform(), 1);
  canvas->set_transforms(2, 2);
  EXPECT_EQ(canvas->GetTransformId(), start + 1);
  canvas->set_transforms(2, 2);  // no change
  EXPECT_EQ(canvas->GetTransformId(), start + 1);
  canvas->set_x_transform(3);
  EXPECT_EQ(canvas->GetTransformId(), start + 2);
  // The combined zoom is the mean of the two: (3 + 2) / 2.
  EXPECT_DOUBLE_EQ(canvas->get_xy_transform(), 2.5);
  canvas->set_y_transform(-1);
  EXPECT_EQ(canvas->GetTransformId(), start + 2);

  // Viewpoint jumps beyond 32767 device units.
  const struct {
    double zoom, move;
    bool changes;
  } moves[] = {{1, 40000, true}, {1, 100, false}, {400, 100, true}, {400, -80, false}};
  // What counts is the move times the zoom: 100 units at zoom 400 are 40000 device units and
  // change the id, while -80 units are -32000 and do not.
  for (const auto& m : moves) {
    CanvasHolder moved;
    moved->set_transforms(m.zoom, m.zoom);
    // Read after the zoom has been set, as that moves the id on as well.
    const LONG before = moved->GetTransformId();
    const KcWPoint viewpoint(m.move, 0);
    moved->SetKorscopepoint(&viewpoint);
    EXPECT_EQ(moved->GetTransformId() != before, m.changes) << m.zoom << " " << m.move;
  }
}

TEST(GraphicCanvas, ZoomLimitsHoldAndDeviceCoordinatesClamp) {
  CanvasHolder canvas;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const double refused[] = {0, -2, nan, infinity};
  // Zero, negative, not-a-number and infinite factors are refused by all three setters, which
  // leave the zoom at 1.
  for (double zoom : refused) {
    canvas->set_transforms(zoom, zoom);
    canvas->set_x_transform(zoom);
    canvas->set_y_transform(zoom);
    EXPECT_DOUBLE_EQ(canvas->get_x_transform(), 1);
    EXPECT_DOUBLE_EQ(canvas->get_y_transform(), 1);
  }
  canvas->SetInchScaleFactors(0, 1);
  canvas->SetInchScaleFactors(nan, 1);
  double inchX = 0;
  // Either result may be left out by passing null.
  canvas->GetInchScaleFactors(&inchX, nullptr);
  EXPECT_DOUBLE_EQ(inchX, 1);

  // At an extreme zoom, far points stay at the edges of the device range.
  canvas->set_transforms(1e12, 1e12);
  const struct {
    KcWPoint world;
    KcSPoint screen;
  } cases[] = {
      {{1e9, -1e9}, {kMaxDevice, kMaxDevice}},
      {{-1e9, 1e9}, {kMinDevice, kMinDevice}},
      {{1e-13, 0}, {0, 0}},
      {{1e300, -1e300}, {kMaxDevice, kMaxDevice}},
  };
  // 1e9 * 1e12 is far beyond the range of LONG, and 1e300 * 1e12 overflows even a double to
  // infinity; both must end at the limits. 1e-13 gives 0.1, which is cut to 0.
  for (const auto& c : cases) {
    KcSPoint screen;
    canvas->Convert(c.world, screen);
    EXPECT_EQ(screen, c.screen) << c.world.x;
  }
  EXPECT_EQ(canvas->PointsToLP(1e300), kMaxDevice);
  EXPECT_EQ(canvas->PointsToLP(-1e300), kMinDevice);
  // Not-a-number has no nearest limit to clamp to, so it becomes 0.
  EXPECT_EQ(canvas->PointsToLP(nan), 0);
}

// The smaller of the two ratios is used for both axes, so the whole page fits: 10 by 5 inches are
// 960 by 480 units, and of 800 / 960 and 600 / 480 the first wins. A page side of 0 is left out of
// the choice. With both sides 0, or a view size of 0 or 32767, the call is refused and the factors
// stay at 1.
TEST(GraphicCanvas, FitsAPageIntoTheView) {
  const struct {
    LONG viewWidth, viewHeight;
    double width, height;
    bool fits;
    double factor;
  } cases[] = {
      {800, 600, 10, 5, true, 800.0 / 960}, {800, 600, 0, 5, true, 600.0 / 480},
      {800, 600, 5, 0, true, 800.0 / 480},  {800, 600, 0, 0, false, 1},
      {800, 32767, 10, 5, false, 1},        {0, 600, 10, 5, false, 1},
  };
  for (const auto& c : cases) {
    CanvasHolder canvas;
    canvas->OnSize(0, c.viewWidth, c.viewHeight);
    const LONG id = canvas->GetTransformId();
    EXPECT_EQ(canvas->SetVisibleCanvasDimensions(KcDimension(c.width), KcDimension(c.height)),
              c.fits);
    double x = 0, y = 0;
    canvas->GetInchScaleFactors(&x, &y);
    EXPECT_DOUBLE_EQ(x, c.factor) << c.width << " x " << c.height;
    EXPECT_DOUBLE_EQ(y, c.factor);
    // Fitting changes the inch scale only, and that leaves the transform id as it was.
    EXPECT_EQ(canvas->GetTransformId(), id);
  }
}

TEST(GraphicCanvas, CachedScreenPointsShiftByWholePixels) {
  CanvasHolder canvas;
  // The cache starts with one point, the anchor's place on the screen. The caller adds further
  // points and also owns the cache, which it deletes at the end.
  KcGraphicCanvas::Cache* cache = canvas->CreateCache(KcWPoint(10, -10));
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(cache->m_points.GetSize(), 1);
  EXPECT_EQ(cache->m_points[0], CPoint(10, 10));
  cache->m_points.Add(CPoint(20, 20));

  // Neither viewpoint, zoom nor anchor has changed, so the answer is 0 and the points stay as they
  // are.
  EXPECT_EQ(canvas->UpdateCache(cache, KcWPoint(10, -10)), 0);
  EXPECT_EQ(cache->m_points[1], CPoint(20, 20));

  // The viewpoint moves 5 right and 3 down: every point shifts.
  const KcWPoint viewpoint(5, -3);
  canvas->SetKorscopepoint(&viewpoint);
  // The anchor is now at (10 - 5, -3 + 10) = (5, 7) instead of (10, 10). That difference of (-5,
  // -3) is applied to the added point too.
  EXPECT_EQ(canvas->UpdateCache(cache, KcWPoint(10, -10)), 1);
  EXPECT_EQ(cache->m_points[0], CPoint(5, 7));
  EXPECT_EQ(cache->m_points[1], CPoint(15, 17));

  // The anchor moves too: its own shift adds on.
  EXPECT_EQ(canvas->UpdateCache(cache, KcWPoint(12, -10)), 1);
  EXPECT_EQ(cache->m_points[1], CPoint(17, 17));

  // A zoom change resets the cache to the anchor alone.
  canvas->set_transforms(2, 2);
  // Points cached at the old zoom cannot be corrected by a shift, so the added ones are dropped
  // and the caller has to fill them in again. The anchor is worked out anew: (12 - 5) * 2 = 14 and
  // (-3 + 10) * 2 = 14.
  EXPECT_EQ(canvas->UpdateCache(cache, KcWPoint(12, -10)), 1);
  ASSERT_EQ(cache->m_points.GetSize(), 1);
  EXPECT_EQ(cache->m_points[0], CPoint(14, 14));
  EXPECT_EQ(canvas->UpdateCache(nullptr, KcWPoint()), 0);
  delete cache;
}

}  // namespace
