// A test page drawn through the drawing context and written to the build
// folder as draw_context_page.png for people to look at: the fourteen
// gradient kinds, the six hatches with opaque and transparent backgrounds,
// round rectangles, polygons and poly-polygons of one scene at two zooms,
// and image fills stretched, tiled and anchored. Pixel checks pin its main
// facts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/pen_obj.h"
#include "gpk/objects/world_image_access.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "gpk/tests/drawing_surface.h"
#include "platform/gdi/surface_dc.h"
#include "platform/gdi/tests/test_colors.h"

namespace KORVANE_FILE_NAMESPACE {

// The page leaves room for the lowest and rightmost drawings: the scene at zoom 2 reaches y = 560
// + 2 * 238 = 1036, and the tiled ellipse reaches x = 940.
constexpr int kPageWidth = 960;
constexpr int kPageHeight = 1160;

using korvane::test::kWhite;
constexpr COLORREF kInk = RGB(20, 20, 60);
constexpr COLORREF kFrom = RGB(20, 40, 160);  // gradients start dark blue ...
constexpr COLORREF kTo = RGB(255, 230, 120);  // ... and end light yellow
constexpr COLORREF kHatch = RGB(200, 0, 0);
// The gap, stripe and under-image colours differ from white and from one another, so a pixel check
// can tell painted background from bare page.
constexpr COLORREF kGap = RGB(255, 255, 190);
constexpr COLORREF kStripe = RGB(150, 220, 255);
constexpr COLORREF kShapeFill = RGB(60, 170, 90);
constexpr COLORREF kUnderImage = RGB(225, 225, 235);
// The image: a 32 x 24 tile of four quadrants.
constexpr int kTileWidth = 32, kTileHeight = 24;
// Indexed as [row][column]. Four different colours let a single pixel show which part of the tile
// landed there.
constexpr COLORREF kQuadrants[2][2] = {{RGB(210, 40, 40), RGB(240, 200, 30)},
                                       {RGB(40, 150, 60), RGB(40, 80, 200)}};

// Where things are on the page.
constexpr int kGradientLeft = 20, kGradientTop = 40, kCellWidth = 134, kCellHeight = 110;
// A box is smaller than its cell: 134 - 110 leaves 24 pixels between columns, and 110 - 80 leaves
// 30 below a box for its name.
constexpr int kBoxWidth = 110, kBoxHeight = 80;
constexpr int kHatchTop = 300, kHatchRowHeight = 100;
constexpr int kSceneTop = 560;
// At zoom 2 the second panel's shapes reach x = 300 + 2 * 110 = 520, clear of the image column at
// 600.
constexpr int kPanelLeft[2] = {20, 300};
constexpr double kPanelZoom[2] = {1.0, 2.0};
constexpr int kImageLeft = 600;
const KcSBox kStretchedBox(kImageLeft, 560, kImageLeft + 200, 680);
const KcSBox kTiledBox(kImageLeft, 710, kImageLeft + 340, 840);
const KcSBox kAnchoredBox(kImageLeft, 870, kImageLeft + 160, 990);
const KcSBox kRowBox(kImageLeft + 180, 870, kImageLeft + 340, 990);

// Indexed by the gradient constant itself, so the order must follow the constants' values from 0,
// and a new kind needs a name here.
const char* const kGradientNames[] = {
    "Horizontal",        "Vertical",         "Upperleft",          "Upperright",      "Lowerleft",
    "Lowerright",        "Diagleft",         "Diagright",          "Circular",        "Rectangular",
    "DiagrightBalanced", "DiagleftBalanced", "HorizontalBalanced", "VerticalBalanced"};
// Indexed by the offset from FillHorizontal, in the order of the six hatch fill types.
const char* const kHatchNames[] = {"Horizontal",       "Vertical",   "ForwardDiagonal",
                                   "BackwardDiagonal", "CrossHatch", "DiagonalHatch"};

// Seven boxes to a row. Kind 9 falls in column 2 of row 1, so its box starts at (20 + 2 * 134, 40
// + 110) = (288, 150). Both the drawing code and the checks take their places from here, so they
// move together.
KcSBox GradientBox(int kind) {
  const int left = kGradientLeft + (kind % 7) * kCellWidth;
  const int top = kGradientTop + (kind / 7) * kCellHeight;
  return KcSBox(left, top, left + kBoxWidth, top + kBoxHeight);
}

// The 20 pixels below the row's top hold its caption. Hatch 2 in the transparent row starts at
// (288, 300 + 100 + 20) = (288, 420) and ends at y = 480.
KcSBox HatchBox(int hatch, bool transparent) {
  const int left = kGradientLeft + hatch * kCellWidth;
  const int top = kHatchTop + (transparent ? kHatchRowHeight : 0) + 20;
  return KcSBox(left, top, left + kBoxWidth, top + 60);
}

// The scene, in world units; each panel shows it from its own viewpoint.
KcWBox RoundRectBox() { return KcWBox(10, -10, 110, -60); }
// A world length like the boxes around it; DrawScene scales it by the zoom itself.
constexpr double kCorner = 24;
KcWPoint StarCentre() { return KcWPoint(60, -112); }
// The star's top point is at y = -112 + 44 = -68, below the round rectangle's lower edge at -60,
// and the star ends above the outer square's top at -168.
constexpr double kStarRadius = 44;
KcWBox OuterSquare() { return KcWBox(10, -168, 110, -238); }
KcWBox Hole() { return KcWBox(40, -188, 80, -218); }

// The tile's colour at a point of a picture drawn at (left, top).
COLORREF TileColor(int left, int top, int x, int y) {
  // The remainder of a negative number is negative in C++, so the tile size is added and the
  // remainder taken again. For x 61 pixels left of the origin, -61 % 32 is -29, and -29 + 32 gives
  // column 3. The row test needs this, since its origin is the middle tile.
  const int column = ((x - left) % kTileWidth + kTileWidth) % kTileWidth;
  const int row = ((y - top) % kTileHeight + kTileHeight) % kTileHeight;
  return kQuadrants[row < kTileHeight / 2 ? 0 : 1][column < kTileWidth / 2 ? 0 : 1];
}

// Writes the tile into the folder as tile.png.
bool WriteTile(const std::filesystem::path& folder) {
  // The folder must exist already. The result is false when the picture could not be saved, which
  // the suite's setup asserts on.
  gpk_test::DrawingSurface tile(kTileWidth, kTileHeight);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column) {
      // FillRect leaves out the right and bottom edges, so the quadrants meet without overlapping:
      // columns 0 to 15 and 16 to 31, rows 0 to 11 and 12 to 23.
      const CRect quadrant(column * kTileWidth / 2, row * kTileHeight / 2,
                           (column + 1) * kTileWidth / 2, (row + 1) * kTileHeight / 2);
      CBrush brush(kQuadrants[row][column]);
      tile.dc().FillRect(&quadrant, &brush);
    }
  return korvane::SaveDCAsPng(tile.dc().m_hDC, (folder / "tile.png").c_str());
}

// The stretched fills are protected: graphic objects reach them through
// contexts of their own.
class PageContext : public KcDrawContext {
 public:
  using KcDrawContext::ImageFillBoundedPolygon;
  using KcDrawContext::KcDrawContext;
};

// The previous font is selected back before returning, so the context does not keep hold of the
// caller's font. The background mode and text colour stay as set here.
void Label(KcDrawContext& context, KcCanvasFont* font, int x, int y, const char* text) {
  CFont* old = context.SelectObject(static_cast<CFont*>(font));
  // Without this the text would paint a background rectangle over whatever lies under it.
  context.SetBkMode(TRANSPARENT);
  context.SetTextColor(kInk);
  context.TextOut(x, y, text);
  context.SelectObject(old);
}

// The meaning of the two colours depends on the type. A gradient starts in the foreground and ends
// in the background colour; a hatch draws its lines in the foreground and, unless transparent, its
// gaps in the background colour.
KcBrushObj Fill(int type, COLORREF foreground, COLORREF background, bool transparent = false,
                int gradient = 0) {
  KcBrushObj brush;
  brush.SetFillType(type);
  brush.SetForegroundColor(foreground);
  brush.SetBackgroundColor(background);
  brush.SetTransparency(transparent);
  brush.SetGradientType(gradient);
  return brush;
}

void DrawGradients(KcDrawContext& context, KcCanvasFont* font) {
  const KcPenObj frame(kInk, 0.75, LineSolid);
  // Relies on the gradient constants being consecutive, as GradientBox and kGradientNames do.
  for (int kind = GradientHorizontal; kind <= GradientVerticalBalanced; ++kind) {
    const KcSBox box = GradientBox(kind);
    context.Rectangle(box, Fill(FillGradient, kFrom, kTo, false, kind), frame);
    Label(context, font, box.left(), box.bottom() + 4, kGradientNames[kind]);
  }
}

void DrawHatches(KcDrawContext& context, KcCanvasFont* font) {
  const KcPenObj frame(kInk, 0, LineSolid);
  Label(context, font, kGradientLeft, kHatchTop,
        "Hatches, opaque (gaps in the fill's background colour)");
  Label(context, font, kGradientLeft, kHatchTop + kHatchRowHeight,
        "Hatches, transparent (over blue stripes)");
  // The stripes must be painted before the boxes, as they are what the transparent hatches let
  // through. They are 6 pixels wide every 12 and span y = 420 to 480, the same height as the
  // transparent row, so several lie under every box there.
  for (int stripe = 0; stripe < kPageWidth; stripe += 12) {
    const CRect rect(stripe, kHatchTop + kHatchRowHeight + 20, stripe + 6,
                     kHatchTop + kHatchRowHeight + 80);
    CBrush blue(kStripe);
    context.FillRect(&rect, &blue);
  }
  for (int hatch = 0; hatch < 6; ++hatch) {
    for (bool transparent : {false, true}) {
      const KcSBox box = HatchBox(hatch, transparent);
      // The six hatch fill types must be consecutive from FillHorizontal for this sum to name
      // them.
      context.Rectangle(box, Fill(FillHorizontal + hatch, kHatch, kGap, transparent), frame);
      if (!transparent) Label(context, font, box.left(), box.bottom() + 2, kHatchNames[hatch]);
    }
  }
}

// Draws the same world shapes twice, changing only the canvas's zoom and viewpoint between the
// panels. The canvas keeps the second panel's settings afterwards; the image drawings that follow
// give their places in page pixels.
void DrawScene(KcGraphicCanvas* canvas, KcDrawContext& context, KcCanvasFont* font) {
  for (int panel = 0; panel < 2; ++panel) {
    const double zoom = kPanelZoom[panel];
    canvas->set_transforms(zoom, zoom);
    // The world origin at the panel's top-left corner.
    const KcWPoint viewpoint(-kPanelLeft[panel] / zoom, kSceneTop / zoom);
    canvas->SetKorscopepoint(&viewpoint);
    Label(context, font, kPanelLeft[panel], kSceneTop - 22, panel == 0 ? "Zoom 1" : "Zoom 2");
    const KcPenObj line(kInk, 1.5, LineSolid);

    KcSBox box;
    canvas->Convert(RoundRectBox(), box);
    // Only the box goes through Convert, so the corner size has to be scaled by hand: 24 at zoom 1
    // and 48 at zoom 2. Otherwise the corners would look sharper in the larger panel.
    const int corner = static_cast<int>(kCorner * zoom);
    context.RoundRect(box, corner, corner, Fill(FillGradient, kFrom, kTo, false, GradientCircular),
                      line);

    KcWPointArray star(10);
    for (int i = 0; i < 10; ++i) {
      // The points start straight up and go round in steps of 36 degrees. Even ones lie on the
      // outer radius of 44, odd ones on the inner radius of 19.8, which gives five spikes.
      const double angle = std::numbers::pi / 2 + i * std::numbers::pi / 5;
      const double radius = i % 2 == 0 ? kStarRadius : kStarRadius * 0.45;
      star[i] = KcWPoint(StarCentre().x + radius * std::cos(angle),
                         StarCentre().y + radius * std::sin(angle));
    }
    KcCPointArray points;
    canvas->Convert(star, points);
    context.Polygon(&points, Fill(FillSolid, kShapeFill, kWhite), line);

    // Both squares list their corners in the same direction, so a winding fill would paint the
    // inner one too. Alternate filling leaves it open, as a point inside it is enclosed twice.
    KcMultiPolygonData data(ALTERNATE);
    for (const KcWBox& square : {OuterSquare(), Hole()}) {
      KcWPointArray corners;
      corners.SetElements(
          4, KcWPoint(square.left(), square.upper()), KcWPoint(square.right(), square.upper()),
          KcWPoint(square.right(), square.lower()), KcWPoint(square.left(), square.lower()));
      canvas->Convert(corners, points);
      data.AddPart(points);
    }
    context.PolyPolygon(&data, Fill(FillCrossHatch, kHatch, kGap), line);
  }
}

// A fill of the world's tile.png, over a fill of its own colour.
KcBrushObj ImageFill(KcPropertyContext& world, int anchor, int tiling) {
  // The solid colour shows wherever the picture does not reach, which lets the checks tell the
  // shape's own fill from the white page.
  KcBrushObj brush = Fill(FillSolid, kUnderImage, kWhite);
  brush.SetAnchorPoint(anchor);
  brush.SetImageTileType(tiling);
  // The image path is set between the begin and complete calls, with the same property context
  // throughout. The bare file name is meant relative to the world folder set on that context, so
  // the folder has to be set before this runs.
  brush.OnPropertiesBegin(&world);
  KcFieldVariant path;
  path.SetPath("tile.png");
  brush.SetPropertyEx(&world, "Image", KcBrushObj::ImagePathDispId, path);
  brush.OnPropertiesComplete(&world);
  return brush;
}

// Appends to the array, so the caller passes an empty one. The six points touch all four sides of
// the box, which makes the polygon's bounds equal to it. For the box (600, 560, 800, 680) the
// quarter is 50 and the points run from (650, 560) round to (600, 620).
void Hexagon(const KcSBox& box, KcCPointArray& points) {
  const LONG quarter = box.width() / 4, middle = (box.top() + box.bottom()) / 2;
  for (CPoint p :
       {CPoint(box.left() + quarter, box.top()), CPoint(box.right() - quarter, box.top()),
        CPoint(box.right(), middle), CPoint(box.right() - quarter, box.bottom()),
        CPoint(box.left() + quarter, box.bottom()), CPoint(box.left(), middle)})
    points.Add(p);
}

void DrawImages(KcGraphicCanvas* canvas, PageContext& context, KcPropertyContext& world,
                KcCanvasFont* font) {
  const KcPenObj line(kInk, 1, LineSolid);
  Label(context, font, kImageLeft, kStretchedBox.top() - 18, "Stretched over a hexagon");
  KcPicture* tile = ImageFill(world, AnchorCenter, TileNoRepeat).GetFillImage();
  KcCPointArray hexagon;
  Hexagon(kStretchedBox, hexagon);
  KcCanvasPenRef pen(canvas->GetPen(line));
  // The picture is stretched over the hexagon's bounds and clipped to the hexagon; the pen then
  // gives its outline.
  context.ImageFillBoundedPolygon(&hexagon, tile, pen);
  Label(context, font, kImageLeft, kTiledBox.top() - 18,
        "Tiled from the upper left, in an ellipse");
  context.Ellipse(kTiledBox, ImageFill(world, AnchorUpperLeft, TileRepeat), line);
  Label(context, font, kImageLeft, kAnchoredBox.top() - 18, "Anchored at the centre; a row");
  context.RoundRect(kAnchoredBox, 30, 30, ImageFill(world, AnchorCenter, TileNoRepeat), line);
  // The picture sits at the middle of the bottom edge and repeats sideways only, so the box above
  // that row keeps the fill's own colour.
  context.Rectangle(kRowBox, ImageFill(world, AnchorLowerCenter, TileRepeatX), line);
}

void DrawTestPage(KcGraphicCanvas* canvas, CDC& dc, KcPropertyContext& world) {
  PageContext context(canvas, &dc);
  // The references hold both fonts until the end of the function, past the last label that uses
  // them.
  KcCanvasFontRef font(canvas->GetCreateFont(nullptr, false, false, false, false, 8, 0, 0));
  KcCanvasFontRef title(canvas->GetCreateFont(nullptr, true, false, false, false, 11, 0, 0));
  Label(context, title, kGradientLeft, 10, "Gradient fills");
  DrawGradients(context, font);
  DrawHatches(context, font);
  Label(context, title, kGradientLeft, kSceneTop - 48,
        "Round rectangle, polygon and poly-polygon at two zooms");
  DrawScene(canvas, context, font);
  Label(context, title, kImageLeft, kSceneTop - 48, "Image fills");
  DrawImages(canvas, context, world, font);
}

// How near a colour is to another: the largest channel difference.
int Distance(COLORREF a, COLORREF b) {
  // The channels are widened to int before subtracting, so a difference may be negative until abs.
  // Between kFrom and kTo the channels differ by 235, 190 and 40, so the distance is 235.
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}
// The comparison is strict: a colour equally far from both is nearer to neither, and fails a check
// in either direction.
bool NearerTo(COLORREF color, COLORREF to, COLORREF than) {
  return Distance(color, to) < Distance(color, than);
}

// The number of pixels of the row, from x to x + width, that are not white.
int InkInRow(const gpk_test::DrawingSurface& surface, int y, int x, int width) {
  // The rectangle's right and bottom edges are excluded, so y + 1 makes it exactly one pixel high.
  const RECT row{x, y, x + width, y + 1};
  return width - surface.Count(row, kWhite);
}

// The page is drawn once for the suite, and the tests only read its pixels. They must not draw on
// the shared surface, or the result of one would depend on which ran before it.
class DrawContextPage : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test runs going on at the same time from writing into, or removing,
    // each other's folder. TMP must be set in the environment.
    const std::filesystem::path world = std::filesystem::path(std::getenv("TMP")) /
                                             ("page_world-" + std::to_string(getpid()));
    std::filesystem::create_directories(world);
    ASSERT_TRUE(WriteTile(world));
    KcPropertyContext worldContext;
    ASSERT_TRUE(KcWorldImageAccess::SetWorldFolder(&worldContext, world.c_str()));
    surface = new gpk_test::DrawingSurface(kPageWidth, kPageHeight);
    canvas = new KcGraphicCanvas(nullptr);
    canvas->OnSize(0, kPageWidth, kPageHeight);
    DrawTestPage(canvas, surface->dc(), worldContext);
    // Saved before any check runs, so the picture is there to look at even when a check fails.
    ASSERT_TRUE(surface->Save("draw_context_page.png"));
    // The folder goes only after the page is drawn, because every image fill names tile.png in it.
    std::filesystem::remove_all(world);
  }
  static void TearDownTestSuite() {
    canvas->Release();
    delete surface;
  }
  // The device point of a world point in a panel.
  static CPoint InPanel(int panel, const KcWPoint& world) {
    // Works out the place by plain arithmetic instead of asking the canvas, so a mistake in the
    // canvas's conversion shows up as a failed check. The star's centre (60, -112) in panel 1
    // gives (300 + 120, 560 + 224) = (420, 784).
    return CPoint(kPanelLeft[panel] + static_cast<int>(world.x * kPanelZoom[panel]),
                  kSceneTop - static_cast<int>(world.y * kPanelZoom[panel]));
  }

  static gpk_test::DrawingSurface* surface;
  static KcGraphicCanvas* canvas;
};

gpk_test::DrawingSurface* DrawContextPage::surface = nullptr;
KcGraphicCanvas* DrawContextPage::canvas = nullptr;

TEST_F(DrawContextPage, GradientsRunFromTheirStartToTheirEnd) {
  // The offsets lie a few pixels inside the 110 x 80 box, clear of the frame. A kind is named for
  // where it ends or how its bands lie: Upperleft starts at the lower right, and Horizontal
  // changes from top to bottom. The balanced kinds listed start at an edge and end in the middle.
  // Kinds not listed are checked only for staying inside their frames.
  const struct {
    int kind;
    POINT start, end;  // offsets in the box where each colour dominates
  } cases[] = {
      {GradientHorizontal, {55, 4}, {55, 76}},
      {GradientVertical, {4, 40}, {106, 40}},
      {GradientUpperleft, {104, 74}, {4, 4}},
      {GradientLowerright, {4, 4}, {104, 74}},
      {GradientDiagleft, {104, 4}, {6, 74}},
      {GradientRectangular, {4, 4}, {55, 40}},
      {GradientHorizontalBalanced, {55, 3}, {55, 40}},
      {GradientVerticalBalanced, {106, 40}, {55, 40}},
  };
  for (const auto& c : cases) {
    const KcSBox box = GradientBox(c.kind);
    const COLORREF start = surface->At(box.left() + c.start.x, box.top() + c.start.y);
    const COLORREF end = surface->At(box.left() + c.end.x, box.top() + c.end.y);
    // The samples are near the ends of the gradient, not on them, so the test asks which end
    // colour is closer instead of expecting an exact one.
    EXPECT_TRUE(NearerTo(start, kFrom, kTo)) << kGradientNames[c.kind];
    EXPECT_TRUE(NearerTo(end, kTo, kFrom)) << kGradientNames[c.kind];
  }
  // Every gradient stays inside its frame.
  for (int kind = GradientHorizontal; kind <= GradientVerticalBalanced; ++kind) {
    const KcSBox box = GradientBox(kind);
    // Two pixels out leaves room for the frame's own width.
    EXPECT_EQ(surface->At(box.right() + 2, box.top() + 10), kWhite) << kGradientNames[kind];
    EXPECT_EQ(surface->At(box.left() + 10, box.top() - 2), kWhite) << kGradientNames[kind];
  }
}

TEST_F(DrawContextPage, HatchGapsAreOpaqueOrShowWhatLiesBelow) {
  for (int hatch = 0; hatch < 6; ++hatch) {
    const KcSBox opaque = HatchBox(hatch, false);
    // Drawn in by two pixels so that the frame is left out of the counts.
    const RECT opaqueInside{opaque.left() + 2, opaque.top() + 2, opaque.right() - 2,
                            opaque.bottom() - 2};
    EXPECT_GT(surface->Count(opaqueInside, kHatch), 0) << kHatchNames[hatch];
    EXPECT_GT(surface->Count(opaqueInside, kGap), 0) << kHatchNames[hatch];
    EXPECT_EQ(surface->Count(opaqueInside, kStripe), 0) << kHatchNames[hatch];
    const KcSBox clear = HatchBox(hatch, true);
    const RECT clearInside{clear.left() + 2, clear.top() + 2, clear.right() - 2,
                           clear.bottom() - 2};
    EXPECT_GT(surface->Count(clearInside, kHatch), 0) << kHatchNames[hatch];
    EXPECT_EQ(surface->Count(clearInside, kGap), 0) << kHatchNames[hatch];
    // Stripes visible between the lines prove that the gaps were left unpainted, where the gap
    // colour's absence alone could not.
    EXPECT_GT(surface->Count(clearInside, kStripe), 0) << kHatchNames[hatch];
  }
}

TEST_F(DrawContextPage, TheSceneDoublesInSizeAtZoomTwo) {
  for (int panel = 0; panel < 2; ++panel) {
    // Round rectangle: its corners rounded off, its inside filled.
    const KcWBox round = RoundRectBox();
    const CPoint corner = InPanel(panel, KcWPoint(round.left(), round.upper()));
    // Two pixels in from the box's corner is still outside the curve at both zooms; a square
    // corner would have painted this pixel.
    EXPECT_EQ(surface->At(corner.x + 2, corner.y + 2), kWhite) << panel;
    const CPoint middle = InPanel(panel, round.center());
    EXPECT_NE(surface->At(middle.x, middle.y), kWhite) << panel;
    // Star: filled at its centre.
    const CPoint star = InPanel(panel, StarCentre());
    EXPECT_EQ(surface->At(star.x, star.y), kShapeFill) << panel;
    // Poly-polygon: a hole in the middle, a hatched ring around it.
    const CPoint hole = InPanel(panel, Hole().center());
    EXPECT_EQ(surface->At(hole.x, hole.y), kWhite) << panel;
    // World x = 25 is midway between the outer square's left side at 10 and the hole's at 40,
    // level with the hole's centre.
    const CPoint ring = InPanel(panel, KcWPoint(25, -203));
    // An area of 8 x 8 pixels is searched because a single pixel could fall in a gap between hatch
    // lines.
    const RECT ringArea{ring.x - 4, ring.y - 4, ring.x + 4, ring.y + 4};
    EXPECT_GT(surface->Count(ringArea, kHatch), 0) << panel;
  }
  // The star's row through its centre is twice as wide at zoom 2.
  const CPoint small = InPanel(0, StarCentre());
  const CPoint large = InPanel(1, StarCentre());
  // The windows double with the zoom and are centred on the star: x = 20 to 140 and x = 300 to
  // 540, the latter ending before the images at 600. The row through the centre crosses about 52
  // pixels of star at zoom 1 and 104 at zoom 2, outline aside.
  const int smallWidth = InkInRow(*surface, small.y, small.x - 60, 120);
  const int largeWidth = InkInRow(*surface, large.y, large.x - 120, 240);
  // A star that is missing or nearly so fails here, instead of passing on a ratio of tiny widths.
  EXPECT_GT(smallWidth, 20);
  // The tolerance allows for the outline and for edges rounded to whole pixels.
  EXPECT_NEAR(static_cast<double>(largeWidth) / smallWidth, 2.0, 0.15);
}

TEST_F(DrawContextPage, ImagesAreStretchedTiledAndAnchoredInsideTheirShapes) {
  // Stretched: the tile's quadrants fill the hexagon's bounds, four times larger.
  const KcSBox& stretched = kStretchedBox;
  // Stretched to 200 x 120, a quadrant covers 100 x 60 pixels, so (70, 20) lies in the first one
  // and the point mirrored from the far corner in the last.
  EXPECT_EQ(surface->At(stretched.left() + 70, stretched.top() + 20), kQuadrants[0][0]);
  EXPECT_EQ(surface->At(stretched.right() - 70, stretched.bottom() - 20), kQuadrants[1][1]);
  EXPECT_EQ(surface->At(stretched.left() + 5, stretched.top() + 5), kWhite);  // outside

  // Tiled from the ellipse's upper left corner, and clipped to the ellipse.
  const KcSBox& tiled = kTiledBox;
  for (POINT p : {POINT{770, 775}, POINT{700, 760}, POINT{845, 800}})
    EXPECT_EQ(surface->At(p.x, p.y), TileColor(tiled.left(), tiled.top(), p.x, p.y)) << p.x;
  // Inside the box but outside the ellipse, so a tile not clipped to the shape would show here.
  EXPECT_EQ(surface->At(tiled.left() + 3, tiled.top() + 3), kWhite);

  // Anchored once at the centre, over the fill's own colour.
  const KcSBox& anchored = kAnchoredBox;
  // The box's centre is (680, 930), which puts the 32 x 24 picture's corner at (664, 918).
  const int left = (anchored.left() + anchored.right()) / 2 - kTileWidth / 2;
  const int top = (anchored.top() + anchored.bottom()) / 2 - kTileHeight / 2;
  EXPECT_EQ(surface->At(left + 2, top + 2), kQuadrants[0][0]);
  EXPECT_EQ(surface->At(left + kTileWidth - 2, top + kTileHeight - 2), kQuadrants[1][1]);
  // Ten pixels left of the picture the solid fill shows, so the image was drawn once and not
  // repeated.
  EXPECT_EQ(surface->At(left - 10, top), kUnderImage);
  EXPECT_EQ(surface->At(anchored.left() + 1, anchored.top() + 1), kWhite);  // the round corner

  // A row along the bottom edge, through the picture anchored there.
  const KcSBox& row = kRowBox;
  // The middle tile starts at (844, 966). The samples at x = 783, 840 and 937 fall in columns 3,
  // 28 and 29 of their tiles, on both sides of that origin.
  const int rowLeft = (row.left() + row.right()) / 2 - kTileWidth / 2;
  const int rowTop = row.bottom() - kTileHeight;
  for (int x : {row.left() + 3, row.left() + 60, row.right() - 3})
    EXPECT_EQ(surface->At(x, rowTop + 3), TileColor(rowLeft, rowTop, x, rowTop + 3)) << x;
  // Five pixels above the row there is no tile, only the fill's colour, so the picture was not
  // repeated upwards.
  EXPECT_EQ(surface->At(row.left() + 20, rowTop - 5), kUnderImage);
}

}  // namespace
