// The drawing path: its point buffer, fills and strokes, rectangles and
// effects, markers, projected clips and the view transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/tests/drawing_surface.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/elements/node_elem.h"
#include "platform/kernel/crt.h"
#include "platform/gdi/tests/test_colors.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::kWhite;
using korvane::test::kBlack;
// Draws into small bitmaps and checks the outcome from two sides: the path's own state, such as
// its buffered points, and the colours left on the pixels. A fixture builds canvas, surface,
// drawing context and path in that order, and a recording subclass notes what the base class
// strokes and fills. Shapes are given in twips, 15 to a pixel at 96 dpi, and pixels are read back
// with row 0 at the top. Later tests project points through a view transform, compare text with
// its outlines and count the references held on a canvas pen.
constexpr COLORREF kTeal = RGB(30, 150, 140);
constexpr COLORREF kDarkRed = RGB(200, 0, 0);

// A path that records its strokes (points and sub-paths buffered, and the
// result) and the fill colour of every ellipse.
class RecordingPath : public KcPath {
 public:
  using KcPath::KcPath;
  int StrokePath() override {
    // Both counts are read before the base call, because stroking changes the buffer: after a full
    // one is stroked only a single point is left.
    const int points = GetPointCount();
    const int subpaths = GetSubpathCount();
    const int result = KcPath::StrokePath();
    strokes.push_back({points, subpaths, result});
    return result;
  }
  int Ellipse(int left, int bottom, int right, int top) override {
    // Noted before the ellipse is drawn, so the order of this list is the order in which the discs
    // are painted.
    discs.push_back(GetFillColor());
    return KcPath::Ellipse(left, bottom, right, top);
  }
  struct Stroke {
    int points;
    int subpaths;
    int result;
    // Lets a test compare a whole record at once, and C++20 derives the inequality from it too.
    bool operator==(const Stroke&) const = default;
  };
  std::vector<Stroke> strokes;
  std::vector<COLORREF> discs;
};

// A 96-dpi bitmap with a canvas, a drawing context and a recording path
// drawing black lines and teal fills.
struct PathFixture {
  // Members are initialised in the order they are declared, so canvas and surface must stay above
  // the context and the path that take their addresses.
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  gpk_test::DrawingSurface surface{120, 120};
  KcDrawContext context{canvas, &surface.dc()};
  RecordingPath path{canvas, &context};

  PathFixture() {
    const KcPenObj pen(kBlack, 0, LineSolid);
    path.SetPenObj(&pen, nullptr);
    KcBrushObj brush;
    // The brush only gives the kind of fill; the colour is set apart from it, and is what
    // GetFillColor returns in the tests.
    brush.SetFillType(FillSolid);
    path.SetBrushObj(&brush, nullptr);
    path.SetFillColor(kTeal);
  }
  ~PathFixture() { canvas->Release(); }
  int Count(COLORREF color) const { return surface.Count(CRect(0, 0, 120, 120), color); }
};

TEST(PathBuffer, AMoveAfterAMoveKeepsOnePoint) {
  PathFixture f;
  f.path.MoveTo(0, 0, false);
  // The second move replaces the first one's point instead of opening another sub-path. Points are
  // buffered in pixels: 1440 / 15 = 96 and 720 / 15 = 48.
  f.path.MoveTo(1440, 720, false);
  EXPECT_EQ(f.path.GetPointCount(), 1);
  EXPECT_EQ(f.path.GetSubpathCount(), 1);
  EXPECT_EQ(f.path.GetPoint(0).x, 96);
  EXPECT_EQ(f.path.GetPoint(0).y, 48);
  EXPECT_EQ(f.path.LineTo(0, 0, false), 1);
  f.path.ResetPath();
  EXPECT_EQ(f.path.LineTo(0, 0, false), 0);  // no open sub-path
}

TEST(PathBuffer, AFullBufferIsStrokedAndTheLineGoesOn) {
  PathFixture f;
  f.path.MoveTo(0, 0, false);
  // The move gave one point and the loop adds 1026, one pixel apart, which makes 1027: one short
  // of the limit, so nothing may be stroked yet.
  for (int index = 1; index <= KcPath::kMaxPoints - 2; ++index) f.path.LineTo(index * 15, 0, false);
  EXPECT_TRUE(f.path.strokes.empty());
  // The point that fills the buffer to 1028 strokes what is there and starts
  // the next stretch at itself.
  f.path.LineTo(20000, 15, false);
  ASSERT_EQ(f.path.strokes.size(), 1u);
  EXPECT_EQ(f.path.strokes[0], (RecordingPath::Stroke{KcPath::kMaxPoints, 1, 1}));
  EXPECT_EQ(f.path.GetPointCount(), 1);
  // MulDiv rounds 20000 * 96 / 1440 = 1333.3 to 1333. The new stretch has to begin at the point
  // that ended the old one, or the line would show a gap.
  EXPECT_EQ(f.path.GetPoint(0).x, MulDiv(20000, 96, 1440));
  f.path.LineTo(20100, 15, false);
  EXPECT_EQ(f.path.GetPointCount(), 2);
}

TEST(PathBuffer, TheNinthMoveStrokesTheEightSubpaths) {
  PathFixture f;
  for (int subpath = 0; subpath < KcPath::kMaxSubpaths; ++subpath) {
    // The eight lines lie at rows 10, 20 and so on to 80, each from x = 10 to x = 100.
    f.path.MoveTo(150, 150 + subpath * 150, false);
    f.path.LineTo(1500, 150 + subpath * 150, false);
  }
  EXPECT_TRUE(f.path.strokes.empty());
  EXPECT_EQ(f.surface.At(50, 10), kWhite);
  // There is no room for a ninth sub-path, so this move first strokes the eight lines, two points
  // each, and then becomes the only sub-path in the buffer.
  f.path.MoveTo(0, 0, false);
  ASSERT_EQ(f.path.strokes.size(), 1u);
  EXPECT_EQ(f.path.strokes[0], (RecordingPath::Stroke{16, 8, 1}));
  EXPECT_EQ(f.path.GetSubpathCount(), 1);
  for (int subpath = 0; subpath < KcPath::kMaxSubpaths; ++subpath)
    EXPECT_EQ(f.surface.At(50, 10 + subpath * 10), kBlack) << subpath;
}

TEST(PathBuffer, ClosingAddsTheFirstPointOnlyWhenMissing) {
  PathFixture f;
  f.path.MoveTo(0, 0, false);
  f.path.LineTo(300, 0, false);
  f.path.LineTo(300, 300, false);
  f.path.ClosePolygon();
  EXPECT_EQ(f.path.GetPointCount(), 4);
  // The last point now equals the first, so closing again must not add a fifth.
  f.path.ClosePolygon();
  EXPECT_EQ(f.path.GetPointCount(), 4);
}

TEST(PathRectangle, AThinRectangleKeepsAnOutlineAndAWideOneLosesIt) {
  PathFixture f;
  f.path.SetLineType(KcPath::kNullLine);
  // 30 twips are only 2 pixels. The call itself changes the line type from kNullLine to 0, so the
  // thin shape gets a black outline.
  f.path.Rectangle(150, 150, 180, 1440);  // 30 twips wide
  EXPECT_EQ(f.path.GetLineType(), 0);
  ASSERT_FALSE(f.path.strokes.empty());
  EXPECT_EQ(f.path.strokes.back().result, 1);
  EXPECT_GT(f.Count(kBlack), 0);

  // Emptied so that back() below can only be a stroke of the second rectangle.
  f.path.strokes.clear();
  f.path.Rectangle(300, 150, 1440, 1440);
  // No line type was set between the two calls, so the wide rectangle itself took it from 0 back
  // to kNullLine; StrokePath then reports 0.
  EXPECT_EQ(f.path.GetLineType(), KcPath::kNullLine);
  EXPECT_EQ(f.path.strokes.back().result, 0);
  EXPECT_EQ(f.surface.At(50, 50), kTeal);
}

TEST(PathEffects, BevelWidthsShrinkOnNarrowSides) {
  // The inner cases agree with min(45, (extent - 1) / 2), which keeps two facing bevels from
  // meeting: 60 gives 29, 90 gives 44, and 91 is the first extent with room for the full 45. An
  // outside bevel keeps its width, so 60 gives 45 there.
  const struct {
    int extent;
    bool outside;
    int width;
  } kCases[] = {{60, false, 29}, {90, false, 44}, {91, false, 45}, {200, false, 45},
                {60, true, 45},  {1, false, 0},   {0, false, 0}};
  for (const auto& c : kCases)
    EXPECT_EQ(KcPath::BevelWidth(c.extent, 45, c.outside), c.width) << c.extent;
}

TEST(PathEffects, ABevelLightsTwoSidesAndShadesTwo) {
  PathFixture f;
  f.path.SetEffect(KcPath::EffectBevel);
  f.path.Rectangle(0, 0, 1440, 720);  // 96 by 48 pixels; bevels of 3
  // The expected shades come from MeanColor as well, so this test checks where each shade lies and
  // not how it is mixed.
  const COLORREF light = KcPath::MeanColor(kWhite, kTeal);
  const COLORREF dark = KcPath::MeanColor(kBlack, kTeal);
  EXPECT_EQ(f.surface.At(1, 24), light);   // the low x side
  EXPECT_EQ(f.surface.At(48, 46), light);  // the high y side
  EXPECT_EQ(f.surface.At(94, 24), dark);
  EXPECT_EQ(f.surface.At(48, 1), dark);
  EXPECT_EQ(f.surface.At(48, 24), kTeal);
  // The bevels are painted in other colours, so the path must have its own fill colour back
  // afterwards.
  EXPECT_EQ(f.path.GetFillColor(), kTeal);
}

TEST(PathEffects, ABevelSkipsAShapeThatIsNoRectangle) {
  PathFixture f;
  f.path.SetEffect(KcPath::EffectBevel);
  f.path.MoveTo(0, 0, false);
  f.path.LineTo(1440, 0, false);
  f.path.LineTo(0, 1440, false);
  f.path.ClosePolygon();
  f.path.FillAndStroke();
  // The corners are (0, 0), (96, 0) and (0, 96) in pixels; 20 + 20 is below 96, so this pixel is
  // inside the triangle and must have the plain fill.
  EXPECT_EQ(f.surface.At(20, 20), kTeal);
  EXPECT_EQ(f.Count(KcPath::MeanColor(kWhite, kTeal)), 0);
  EXPECT_EQ(f.Count(KcPath::MeanColor(kBlack, kTeal)), 0);
}

TEST(PathEffects, AShadowFallsBesideTheShape) {
  PathFixture f;
  f.path.SetEffect(KcPath::EffectShadow);
  f.path.SetShadowColor(kDarkRed);
  f.path.SetLineType(0);
  f.path.Rectangle(150, 300, 1440, 1440);  // 10..96, 20..96 px; shadow 3 right, 3 up
  // The shadow covers x 13..99 and y 17..93, so this pixel and the next are in the shadow but
  // outside the rectangle. The third is in both, and its teal shows that the shadow lies
  // underneath.
  EXPECT_EQ(f.surface.At(97, 50), kDarkRed);
  EXPECT_EQ(f.surface.At(50, 18), kDarkRed);
  EXPECT_EQ(f.surface.At(50, 50), kTeal);
}

TEST(PathMarkers, TheBallOfSize30DrawsThreeDiscs) {
  PathFixture f;
  f.path.DrawMarker(19, kTeal, 30, 720, 720);
  EXPECT_EQ(f.path.discs, (std::vector<COLORREF>{kBlack, kTeal, kTeal}));
  f.path.discs.clear();
  f.path.DrawMarker(19, kTeal, 200, 720, 720);  // h 100: five rings a side
  EXPECT_EQ(f.path.discs.size(), 11u);
  // Eleven discs are five rings, the middle one and five more, so index 5 is the middle, drawn in
  // the marker's unmixed colour.
  EXPECT_EQ(f.path.discs[5], kTeal);
  EXPECT_EQ(f.path.GetFillColor(), kTeal);
}

TEST(PathMarkers, CirclesAreSizedInTwips) {
  PathFixture f;
  // The size is the diameter: centred on pixel 48, the circle reaches from 0 to 96, so 100 is
  // outside in both directions.
  f.path.DrawMarker(7, kTeal, 1440, 720, 720);  // one inch: 96 pixels
  EXPECT_EQ(f.surface.At(48, 48), kTeal);
  EXPECT_EQ(f.surface.At(100, 48), kWhite);
  EXPECT_EQ(f.surface.At(48, 100), kWhite);
  // Without this the teal of the first marker would still be in the middle, and the hollow one
  // could not be told from a filled one.
  f.surface.Fill(kWhite);
  f.path.DrawMarker(1, kTeal, 1440, 720, 720);  // outline only
  EXPECT_EQ(f.surface.At(48, 48), kWhite);
  EXPECT_GT(f.Count(kBlack), 0);
}

TEST(PathMarkers, EveryTypeDrawsAndUnknownTypesDoNot) {
  PathFixture f;
  for (int type = 1; type <= 22; ++type) {
    // Wiped for each type, since ink left by the one before would satisfy the check that fewer
    // than all pixels are white.
    f.surface.Fill(kWhite);
    EXPECT_EQ(f.path.DrawMarker(type, kTeal, 720, 720, 720), 1) << type;
    EXPECT_LT(f.Count(kWhite), 120 * 120) << type;
  }
  EXPECT_EQ(f.path.DrawMarker(23, kTeal, 720, 720, 720), 0);
}

TEST(PathClip, AProjectedRectangleClipsInDeviceUnits) {
  PathFixture f;
  tagOBJPOS position;
  position.originX = position.originY = 720;
  // A unit coordinate u lands at 720 + u * 1440 twips in x and 720 - u * 1440 in y. So -0.5 gives
  // x = 0 but y = 1440, which is row 96, and 0 gives 48 in both.
  position.sizeX = position.sizeY = position.sizeZ = 1440;
  f.path.m_transform.Set(position);
  f.path.SaveClip();
  f.path.ClipRect3d(-0.5, -0.5, 0, 0, false);  // the lower left quarter: x 0..48, y 48..96
  f.path.SetLineType(KcPath::kNullLine);
  // 1800 twips are 120 pixels, the whole surface, so a pixel that stays white was kept out by the
  // clip and not by the shape.
  f.path.Rectangle(0, 0, 1800, 1800);
  f.path.RestoreClip();
  EXPECT_EQ(f.surface.At(10, 90), kTeal);
  EXPECT_EQ(f.surface.At(90, 10), kWhite);
  EXPECT_EQ(f.surface.At(10, 10), kWhite);
  EXPECT_EQ(f.surface.At(48, 90), kTeal);  // widened by one pixel at high x
  EXPECT_EQ(f.surface.At(50, 90), kWhite);
}

TEST(PathBounds, GrowFromAFreshStartAndStopWhenNotCollecting) {
  PathFixture f;
  f.path.MoveTo(1440, 1440, true);
  EXPECT_TRUE(f.path.m_boundsBox.empty());  // not collecting
  // The value -1 starts the collecting. The first point then sets the box by itself; if the box
  // grew from the origin, its low corner would be 0, 0 and not 48, 96.
  f.path.m_boundsState = -1;
  f.path.MoveTo(1440, 1440, true);
  f.path.LineTo(720, 2880, true);
  EXPECT_EQ(f.path.m_boundsBox, KcWBox(48, 96, 96, 192));
}

TEST(ViewTransform, ProjectsWithAndWithoutPerspective) {
  tagOBJPOS position;
  position.sizeX = position.sizeY = position.sizeZ = 1000;
  position.flags = 1;
  KcViewTransform transform;
  transform.Set(position);
  int x = 0;
  int y = 0;
  int depth = 0;
  transform.Project(0.5, 0.25, 0.5, &x, &y, &depth);
  EXPECT_EQ(x, 500);
  // Device y grows downwards, so a positive unit y gives a negative result: 0.25 * 1000 becomes
  // -250.
  EXPECT_EQ(y, -250);
  EXPECT_EQ(depth, 500);

  position.perspective = 1000;
  transform.Set(position);
  transform.Project(0.5, 0, 0.5, &x, &y, &depth);
  // The scale is perspective / (perspective - depth) = 1000 / (1000 - 500) = 2. At depth 1000 the
  // divisor would be 0, and the next case expects the point undivided.
  EXPECT_EQ(x, 1000);  // halfway to the eye: twice as large
  transform.Project(0.5, 0, 1, &x, &y, &depth);
  EXPECT_EQ(x, 500);  // at the eye: not divided

  // The six numbers are two edge vectors, and the sign of the z part of their cross product
  // decides. x by y gives +1, facing the viewer; swapped they give -1; x by z gives 0, which
  // doesn't count as turned away.
  EXPECT_FALSE(transform.IsBackFacing(1, 0, 0, 0, 1, 0));
  EXPECT_TRUE(transform.IsBackFacing(0, 1, 0, 1, 0, 0));
  EXPECT_FALSE(transform.IsBackFacing(1, 0, 0, 0, 0, 1));  // edge-on
}

TEST(ViewTransform, FindsTheBackFacesOfARotatedCube) {
  tagOBJPOS position;
  position.alpha = -70;
  position.gamma = 50;
  position.sizeX = position.sizeY = 5760;
  position.sizeZ = 2880;
  position.flags = 3;
  KcViewTransform transform;
  transform.Set(position);
  EXPECT_EQ(transform.flags, 3);
  // Turned down and round: the far faces are at high x and y, and low z.
  EXPECT_EQ(transform.backX, 0.5);
  EXPECT_EQ(transform.backY, 0.5);
  EXPECT_EQ(transform.backZ, -0.5);
  EXPECT_EQ(transform.m20, 0);
  position.flags = 0;
  position.perspective = 20160;
  transform.Set(position);
  EXPECT_TRUE(transform.IsThreeDimensional());  // perspective and depth make it 3-D
  // It was 0.5 before, so Set works out the back faces afresh on each call and keeps nothing from
  // the last position.
  EXPECT_EQ(transform.backX, -0.5);
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

// Records the device width of every face a box draws, by colour.
class FaceRecordingPath : public KcPath {
 public:
  using KcPath::KcPath;
  int FillAndStroke() override {
    // The width is measured before the base call, while the face is still in the buffer. At least
    // one point must be there, as it starts off both ends of the range.
    LONG low = GetPoint(0).x;
    LONG high = low;
    for (int index = 1; index < GetPointCount(); ++index) {
      low = std::min(low, GetPoint(index).x);
      high = std::max(high, GetPoint(index).x);
    }
    faces.push_back({GetFillColor(), high - low});
    return KcPath::FillAndStroke();
  }
  std::vector<std::pair<COLORREF, LONG>> faces;
};

TEST(PathBox, ShowsTheFacesTurnedToTheViewer) {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  gpk_test::DrawingSurface surface(200, 200);
  KcDrawContext context(canvas, &surface.dc());
  FaceRecordingPath path(canvas, &context);
  tagOBJPOS position;
  position.originX = position.originY = 1440;
  position.sizeX = position.sizeY = position.sizeZ = 1440;
  position.perspective = 20160;
  position.flags = 1;
  path.m_transform.Set(position);
  const double lo = -0.4;
  const double hi = 0.4;
  path.Box3d(&lo, &lo, &lo, &hi, &hi, &hi, kDarkRed, kBlack, kTeal);
  // Seen face-on from in front: the near face (z = 0.4), larger than the far
  // one under perspective, is drawn.
  bool nearFace = false;
  // The front is 0.8 * 1440 / 15 = 76.8 pixels wide before perspective. The near face grows by
  // 20160 / (20160 - 576) to about 79 and the far one shrinks to about 75, so 77 tells them apart.
  // If several faces are dark red, the last one decides.
  for (const auto& [color, width] : path.faces)
    if (color == kDarkRed) nearFace = width > 77;
  EXPECT_TRUE(nearFace);
  canvas->Release();
}

}  // namespace

namespace KORVANE_FILE_NAMESPACE {

TEST(PathEdges, StrokesOnlyTheListedEdges) {
  PathFixture f;
  f.path.MoveTo(0, 0, false);
  f.path.LineTo(1440, 0, false);
  f.path.LineTo(1440, 1440, false);
  f.path.LineTo(0, 1440, false);
  f.path.ClosePolygon();
  // Edge 0 runs from the first point to the second, along row 0. The left side is not listed, so
  // its pixels keep the fill.
  const int edges[] = {0};
  EXPECT_EQ(f.path.FillPolygonStrokeEdges(edges, true), 1);
  EXPECT_EQ(f.surface.At(48, 0), kBlack);
  EXPECT_EQ(f.surface.At(0, 48), kTeal);
  EXPECT_EQ(f.surface.At(48, 48), kTeal);
  EXPECT_EQ(f.path.GetPointCount(), 0);
}

// The caller owns the font and must keep it alive while the returned pointer is in use. A negative
// lfHeight asks for a character height, without the internal leading, in place of a cell height.
CFont* MakeFont(CFont& font, int pixels, int weight = FW_NORMAL) {
  LOGFONT logFont{};
  logFont.lfHeight = -pixels;
  logFont.lfWeight = weight;
  std::snprintf(logFont.lfFaceName, sizeof logFont.lfFaceName, "%s", "Arial");
  font.CreateFontIndirect(&logFont);
  return &font;
}

TEST(PathText, DrawsTextWithAShadowUpAndRight) {
  PathFixture f;
  CFont none;
  EXPECT_EQ(f.path.TextOut(&none, 0, 0, "x", -1, 0, 0, kBlack, kDarkRed, true), 0);
  CFont font;
  EXPECT_EQ(f.path.TextOut(MakeFont(font, 40), 10, 40, "HH", -1, 0, 0, kTeal, kDarkRed, true), 1);
  EXPECT_GT(f.Count(kTeal), 50);
  EXPECT_GT(f.Count(kDarkRed), 50);
  // The shadow lies 180 twips (12 pixels) right and up: red shows above the
  // text's top.
  EXPECT_GT(f.surface.Count(CRect(0, 0, 120, 40), kDarkRed), 0);
}

TEST(PathText, DrawsGlyphOutlinesFilledOrHollow) {
  PathFixture f;
  CFont font;
  CBrush brush(kTeal);
  CPen pen(PS_SOLID, 1, kDarkRed);
  EXPECT_EQ(f.path.OutlineText(nullptr, MakeFont(font, 60), 10, 10, "H", -1, false, &brush, &pen), 1);
  const int filled = f.Count(kTeal);
  EXPECT_GT(filled, 200);
  EXPECT_GT(f.Count(kDarkRed), 50);
  f.surface.Fill(kWhite);
  // The same brush is passed as before, so it is the flag alone that leaves the glyph hollow.
  EXPECT_EQ(f.path.OutlineText(nullptr, &font, 10, 10, "H", -1, true, &brush, &pen), 1);
  EXPECT_EQ(f.Count(kTeal), 0);
  EXPECT_GT(f.Count(kDarkRed), 50);
}

TEST(PathText, AnEightIsFilledInRegularAndBoldOutlines) {
  // An 8 read at the magnified height has more points than the outline
  // buffer holds; it must still be drawn, not skipped.
  for (const int weight : {FW_NORMAL, FW_BOLD}) {
    for (const char digit : std::string("08")) {
      SCOPED_TRACE(testing::Message() << "weight " << weight << " digit " << digit);
      // A new fixture for each digit and weight keeps the ink of one from counting towards the
      // next.
      PathFixture f;
      CFont font;
      CBrush brush(kTeal);
      CPen pen(PS_SOLID, 1, kDarkRed);
      const char text[] = {digit, '\0'};
      EXPECT_EQ(f.path.OutlineText(nullptr, MakeFont(font, 60, weight), 10, 10, text, -1, false,
                                   &brush, &pen),
                1);
      EXPECT_GT(f.Count(kTeal) + f.Count(kDarkRed), 300);
    }
  }
}

// Outlined text is the line as Pango shapes it: the same glyphs in the
// same places as the device context's own text, a Hebrew line set right
// to left and an Arabic one joined, not one character after another.
TEST(PathText, OutlinesFollowTheShapedLineInTheTextsOwnDirection) {
  // Numbers the saved images; it goes up only after the second one, so an outline and its plain
  // text share a number.
  int index = 0;
  for (const char* text : {"Hello", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D",
                           "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"}) {
    SCOPED_TRACE(text);
    constexpr int kWidth = 320, kHeight = 80;
    KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
    gpk_test::DrawingSurface plain(kWidth, kHeight);
    gpk_test::DrawingSurface outlined(kWidth, kHeight);
    {
      // The block ends the context, the path and the GDI objects before the canvas is released
      // below.
      KcDrawContext context(canvas, &outlined.dc());
      KcPath path(canvas, &context);
      CFont font;
      CBrush brush(kTeal);
      // Pen and brush have the same colour, since the mask built later counts only pixels that are
      // exactly teal.
      CPen pen(PS_SOLID, 1, kTeal);
      EXPECT_EQ(path.OutlineText(nullptr, MakeFont(font, 40), 10, 10, text, -1, false, &brush, &pen), 1);
      CFont same;
      CFont* old = plain.dc().SelectObject(MakeFont(same, 40));
      plain.dc().SetBkMode(TRANSPARENT);
      plain.dc().SetTextColor(kTeal);
      plain.dc().TextOut(10, 10, text, static_cast<int>(std::strlen(text)));
      // The old font goes back in before the local one is destroyed at the end of the block.
      plain.dc().SelectObject(old);
    }
    canvas->Release();
    outlined.Save("plotsrv-outline-" + std::to_string(index) + ".png");
    plain.Save("plotsrv-text-" + std::to_string(index++) + ".png");
    // The ink of each lies where the other's is, give or take two pixels.
    const auto inkOf = [](const gpk_test::DrawingSurface& surface) {
      std::vector<bool> ink(kWidth * kHeight);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ink[y * kWidth + x] = surface.At(x, y) == kTeal;
      return ink;
    };
    const std::vector<bool> outlinedMask = inkOf(outlined);
    const std::vector<bool> plainMask = inkOf(plain);
    // Looks for ink in the 5 by 5 square round the pixel, leaving out places beyond the surface,
    // which would index outside the mask.
    const auto near = [](const std::vector<bool>& other, int x, int y) {
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          if (x + dx >= 0 && x + dx < kWidth && y + dy >= 0 && y + dy < kHeight && other[(y + dy) * kWidth + x + dx])
            return true;
      return false;
    };
    int outlinedInk = 0, outlinedNear = 0, plainInk = 0, plainNear = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (outlinedMask[y * kWidth + x]) {
          ++outlinedInk;
          outlinedNear += near(plainMask, x, y);
        }
        if (plainMask[y * kWidth + x]) {
          ++plainInk;
          plainNear += near(outlinedMask, x, y);
        }
      }
    // These two also keep the divisions below from dividing by zero.
    ASSERT_GT(outlinedInk, 300);
    ASSERT_GT(plainInk, 300);
    // Both directions are needed: stray outline ink lowers the first share, while a glyph missing
    // from the outline lowers only the second.
    EXPECT_GT(static_cast<double>(outlinedNear) / outlinedInk, 0.95);
    EXPECT_GT(static_cast<double>(plainNear) / plainInk, 0.95);
  }
}

TEST(PathObjects, CanvasObjectsLiveAsLongAsThePath) {
  PathFixture f;
  const KcPenObj red(kDarkRed, 0, LineSolid);
  KcCanvasPen* pen = f.path.GetCanvasPen(red);
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(f.path.GetCanvasPen(red), pen);
  // Later counts are compared with this one, so the test doesn't depend on how many references the
  // path itself keeps.
  const int held = pen->GetRefCount();
  f.path.SelectCanvasPen(pen, nullptr);
  EXPECT_EQ(pen->GetRefCount(), held + 1);
  f.path.MoveTo(0, 1440, false);
  f.path.LineTo(1440, 1440, false);
  f.path.StrokePath();
  // The fixture's pen is black, so dark red on row 96 (1440 / 15) shows that the selected canvas
  // pen takes its place.
  EXPECT_EQ(f.surface.At(48, 96), kDarkRed);
  f.path.SelectCanvasPen(nullptr, nullptr);
  // Selecting nothing gives back the one reference that selecting the pen had taken.
  EXPECT_EQ(pen->GetRefCount(), held);
}

}  // namespace
