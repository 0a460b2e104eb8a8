// The drawing context: the device it draws on, its invalid area and
// transforms, shapes with cached objects and from fill and line attributes,
// gradients and hatches, and the device context left as it was found.
#include "gpk/canvas/draw_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gpk/canvas/gradient_painter.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/transforms.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/color.h"
#include "gpk/objects/pen_obj.h"
#include "gpk/tests/drawing_surface.h"
#include "platform/afx/window_dcs.h"
#include "platform/gdi/tests/test_colors.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::DrawingSurface;

using korvane::test::kWhite;
using korvane::test::kRed;
using korvane::test::kBlue;
constexpr COLORREF kDarkGreen = RGB(0, 128, 0);
using korvane::test::kYellow;

// Owns the one reference that a new canvas starts with. The destructor gives it back with Release
// instead of deleting, because contexts take references of their own. Don't copy a holder: each
// copy would release the same single reference.
struct CanvasHolder {
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  ~CanvasHolder() { canvas->Release(); }
  KcGraphicCanvas* operator->() const { return canvas; }
  // Lets a holder be passed straight to the context constructors, which take a plain canvas
  // pointer.
  operator KcGraphicCanvas*() const { return canvas; }
};

// Opens the protected parts to the tests, built the way derived contexts are.
class OpenDrawContext : public KcDrawContext {
 public:
  OpenDrawContext(KcGraphicCanvas* canvas, CDC* dc) { Init(canvas, dc); }
  using KcDrawContext::GetBrush;
  using KcDrawContext::GradientFill;
};

// Builds a brush attribute in one expression. For gradients the foreground is the starting colour
// and the background the ending one; for hatches they colour the lines and the gaps. The result of
// SetGradientType is dropped here, so a kind it refuses goes unnoticed.
KcBrushObj Fill(int fillType, COLORREF foreground, COLORREF background, bool transparent = false,
                int gradient = 0) {
  KcBrushObj brush;
  brush.SetFillType(fillType);
  brush.SetForegroundColor(foreground);
  brush.SetBackgroundColor(background);
  brush.SetTransparency(transparent);
  brush.SetGradientType(gradient);
  return brush;
}

// A line attribute that draws nothing, so that the pixels sampled along an edge come from the fill
// alone.
const KcPenObj kNoLine(RGB(0, 0, 0), 0, LineNull);

// Mostly the starting or the ending colour of a red-to-blue gradient.
bool Reddish(COLORREF c) { return GetRValue(c) > 190 && GetBValue(c) < 65; }
// In a linear mix of pure red and pure blue, blue passes 190 and red drops under 65 at about three
// quarters of the way, so this accepts roughly the last quarter of the gradient.
bool Bluish(COLORREF c) { return GetBValue(c) > 190 && GetRValue(c) < 65; }
// The weakest of the three checks: it only asks that the sample lies past the middle of the mix.
// It serves where the ending colour itself need not be reached.
bool LeansBlue(COLORREF c) { return GetBValue(c) > GetRValue(c); }

// The same surface is reported as OtherDC, then as PrinterDC for two independent reasons: its
// printing flag, and the canvas's buffered drawing.
TEST(DrawContext, TellsTheKindOfDevice) {
  CanvasHolder canvas;
  DrawingSurface surface(10, 10);
  EXPECT_EQ(KcDrawContext(canvas, &surface.dc()).GetDCType(), KcDrawContext::OtherDC);
  EXPECT_EQ(KcDrawContext(canvas, nullptr).GetDCType(), KcDrawContext::NoDC);
  // A client device context without a window covers the whole screen.
  CClientDC screen(nullptr);
  EXPECT_EQ(KcDrawContext(canvas, &screen).GetDCType(), KcDrawContext::ClientDC);
  CMetaFileDC metafile;
  // With no file name the metafile is kept in memory. The assertion stops the test here because
  // the lines below need a valid handle.
  ASSERT_TRUE(metafile.CreateEnhanced(nullptr, nullptr, nullptr, "test"));
  EXPECT_EQ(KcDrawContext(canvas, &metafile).GetDCType(), KcDrawContext::MetafileDC);
  // Closing hands over a metafile handle that the caller must delete. The temporary context above
  // is already gone by then, as it ends with its own statement.
  DeleteEnhMetaFile(metafile.CloseEnhanced());

  surface.dc().m_bPrinting = TRUE;
  {
    KcDrawContext printing(canvas, &surface.dc());
    EXPECT_EQ(printing.GetDCType(), KcDrawContext::PrinterDC);
    EXPECT_TRUE(printing.IsPrinting());
  }
  // The flag has to be off again before the buffered case; otherwise PrinterDC could come from the
  // flag and would prove nothing about the canvas setting.
  surface.dc().m_bPrinting = FALSE;
  canvas->SetBufferedDraw(true);
  KcDrawContext buffered(canvas, &surface.dc());
  EXPECT_EQ(buffered.GetDCType(), KcDrawContext::PrinterDC);
  EXPECT_TRUE(buffered.IsPrinting());
  // The handle is borrowed: the surface's own wrapper still answers for it.
  EXPECT_EQ(buffered.m_hDC, surface.dc().m_hDC);
  EXPECT_EQ(CDC::FromHandle(surface.dc().m_hDC), &surface.dc());
}

// The drawing pass's overlap test answers as KcWBox::Overlaps does, at the
// tolerance's edge, for NaN and huge sides, and after the area changes.
TEST(DrawContext, OverlapTestAnswersAsTheBoxDoes) {
  CanvasHolder canvas;
  canvas->OnSize(0, 200, 100);
  DrawingSurface surface(10, 10);
  KcDrawContext context(canvas, &surface.dc());
  // The relative step of 2^-48 moves a side of 20 by 20 units in the last place, which puts it
  // right beside the area edges at 20. Near 1e15 doubles are 0.125 apart, so adding 0.25 still
  // gives a different number.
  const double nan = std::nan(""), huge = 1e300, tiny = 0x1p-48;
  const std::vector<double> sides = {0.0,      -0.0,           1.0,  20.0,  20.0 * (1 + tiny),
                                     20.0 * (1 + 2 * tiny),   -20.0, 1e15, 1e15 + 0.25,
                                     huge,     -huge,          nan,  3.5,   1e-300};
  std::vector<KcWBox> areas;
  KcWBox first;
  // The first area is the one the context starts with, taken before any SetInvalidRect, so the
  // initial state is tested as well as later changes.
  context.GetInvalidRect(&first);
  areas.push_back(first);
  areas.emplace_back(10, 10, 20, 20);
  areas.emplace_back(-20, -1e15, 1e15, 20);
  areas.emplace_back(1999.0, -1080.0, 2000.0, 0.0);
  // Two sides are overwritten after construction, which gives an area with a NaN side and another
  // that is hugely negative.
  KcWBox open(1, 2, 3, 4);
  open[2] = nan;
  open[3] = -huge;
  areas.push_back(open);
  // A fixed seed makes every run test the same boxes, so a reported failure can be repeated.
  unsigned state = 7;
  auto pick = [&] {
    // Unsigned overflow wraps, which this generator relies on. The index comes from the upper bits
    // because the low ones repeat quickly. From 7 the state becomes 3429651764; shifted by 16 that
    // is 52332, a multiple of the 14 sides, so the first pick is sides[0].
    state = state * 1103515245u + 12345u;
    return sides[(state >> 16) % sides.size()];
  };
  for (size_t a = 0; a < areas.size(); ++a) {
    // Area 0 is already in force and is left untouched, so that the context's own starting state
    // is what gets compared.
    if (a > 0) context.SetInvalidRect(&areas[a]);
    KcWBox area;
    // The expected answer is worked out from the area as the context reports it, not from the
    // entry in the list.
    context.GetInvalidRect(&area);
    for (int i = 0; i < 4000; ++i) {
      KcWBox box;  // sides as they come: unordered, NaN or huge
      for (int side = 0; side < 4; ++side) box[side] = pick();
      // Comparing both results with FALSE first makes any two nonzero values count as equal.
      // ASSERT ends the test at the first mismatch instead of reporting thousands.
      ASSERT_EQ(context.OverlapsInvalidArea(&box) != FALSE, area.Overlaps(&box) != FALSE)
          << "area " << a << " box " << box.left() << " " << box.lower() << " " << box.right()
          << " " << box.upper();
    }
  }
}

TEST(DrawContext, HoldsTheCanvasAndItsInvalidArea) {
  CanvasHolder canvas;
  canvas->OnSize(0, 200, 100);
  DrawingSurface surface(10, 10);
  {
    KcDrawContext context(canvas, &surface.dc());
    // AddRef returns the new count, so counting needs a temporary reference, which the next line
    // gives back.
    EXPECT_EQ(canvas->AddRef(), 3u);  // the holder, the context and this call
    canvas->Release();
    KcWBox area;
    context.GetInvalidRect(&area);
    // The initial area is the canvas size with y growing upwards from the top edge: 200 by 100
    // pixels become x from 0 to 200 and y from -100 to 0.
    EXPECT_EQ(area, KcWBox(0, -100, 200, 0));

    const KcWBox repaint(10, 10, 20, 20);
    context.SetInvalidRect(&repaint);
    // A null box is ignored: the area set just before stays in force.
    context.SetInvalidRect(nullptr);
    context.GetInvalidRect(&area);
    EXPECT_EQ(area, repaint);
    const KcWPoint inside(15, 20), outside(25, 15);
    EXPECT_TRUE(context.PointInInvalidArea(&inside));
    EXPECT_FALSE(context.PointInInvalidArea(&outside));
    EXPECT_FALSE(context.PointInInvalidArea(nullptr));
    // The first box meets the area only at the corner (20, 10), and that already counts as
    // overlapping. The second starts one unit further right, far beyond any rounding tolerance.
    const KcWBox touching(20, 0, 30, 10), apart(21, 0, 30, 10);
    EXPECT_TRUE(context.OverlapsInvalidArea(&touching));
    EXPECT_FALSE(context.OverlapsInvalidArea(&apart));
    EXPECT_FALSE(context.OverlapsInvalidArea(nullptr));

    EXPECT_EQ(context.GetPageSetupInfo(), nullptr);
    context.SetPostPrint(2);
    EXPECT_EQ(context.GetPostPrint(), 2);
  }
  // Two are left, the holder's and this call's, so the context gave its reference back when it was
  // destroyed.
  EXPECT_EQ(canvas->AddRef(), 2u);
  canvas->Release();
}

TEST(DrawContext, MapsThroughItsTransformStack) {
  CanvasHolder canvas;  // 96 logical units per inch
  DrawingSurface surface(10, 10);
  KcDrawContext context(canvas, &surface.dc());
  context.PopTransform();  // an empty stack: nothing happens
  KcTransform* scaling = new KcScaling(2, 2);
  KcTransform* shift = new KcTranslation(1, 0);
  context.PushTransform(scaling);
  context.PushTransform(shift);
  // The stack holds its own references after the pushes. Releasing the creator's makes the stack
  // responsible for the transforms' lifetime, so these pointers must not be used once their
  // entries are popped.
  scaling->Release();
  shift->Release();

  double length = 0;
  // A length is scaled but not shifted: 1.5 * 2 = 3. Going on to world units multiplies by 96,
  // which gives 288.
  EXPECT_TRUE(context.Transform(1.5, &length));
  EXPECT_DOUBLE_EQ(length, 3);
  EXPECT_TRUE(context.TransformToWorld(1.5, &length));
  EXPECT_DOUBLE_EQ(length, 288);
  const KcWPoint in(1, 1);
  KcWPoint out;
  EXPECT_TRUE(context.Transform(&in, &out));
  // The transform pushed last is applied first. In the opposite order x would be 1 * 2 + 1 = 3.
  EXPECT_DOUBLE_EQ(out.x, 4);  // (1 + 1) * 2
  EXPECT_DOUBLE_EQ(out.y, 2);
  EXPECT_TRUE(context.TransformToWorld(&in, &out));
  EXPECT_DOUBLE_EQ(out.x, 384);
  KcWBox box;
  const KcWBox inches(0, 0, 1, 1);
  EXPECT_TRUE(context.TransformToWorld(&inches, &box));
  // Each corner takes the same path: the left side is (0 + 1) * 2 * 96 = 192, the right (1 + 1) *
  // 2 * 96 = 384 and the upper 1 * 2 * 96 = 192.
  EXPECT_EQ(box, KcWBox(192, 0, 384, 192));

  context.PopTransform();
  context.PushTransform(nullptr);  // an empty entry, popped like any other
  context.PopTransform();
  EXPECT_TRUE(context.Transform(&in, &out));
  // Only the scaling is left on the stack, so x is 1 * 2.
  EXPECT_DOUBLE_EQ(out.x, 2);
}

// The shorter side decides. The cases fit this rule: count the whole eights in it, take one off,
// multiply by 8, and keep the result between 1 and 88. So 95 has 11 eights and gives 80, 96 has 12
// and gives 88, and 15 has one, which leaves the minimum of 1.
TEST(GradientPainter, StepCountsFollowTheBoxSize) {
  const struct {
    LONG width, height;
    int steps;
  } cases[] = {{100, 100, 88}, {20, 50, 8},  {7, 200, 1},    {15, 200, 1},
               {16, 200, 8},   {200, 16, 8}, {96, 1000, 88}, {1000, 1000, 88},
               {95, 95, 80},   {8, 8, 1},    {24, 24, 16}};
  for (const auto& c : cases)
    EXPECT_EQ(KcGradientPainter::StepCount(c.width, c.height), c.steps)
        << c.width << "x" << c.height;
}

TEST(DrawContext, HorizontalGradientPaintsOneBandPerRow) {
  CanvasHolder canvas;
  DrawingSurface surface(130, 130);
  KcDrawContext context(canvas, &surface.dc());
  const KcBrushObj brush = Fill(FillGradient, kRed, kBlue, false, GradientHorizontal);
  // The box is 100 rows high but has only 88 steps, so the last rows have no step of their own and
  // must still be covered.
  ASSERT_TRUE(context.Rectangle(KcSBox(10, 10, 110, 110), brush, kNoLine));
  // 88 steps of one row each: row 10 is step 1, rows from 97 on the ending colour.
  for (int row : {10, 11, 50, 96})
    EXPECT_EQ(surface.At(60, row), MixColors(kRed, kBlue, (row - 9) / 88.0)) << row;
  // Row 97 is (97 - 9) / 88 = 1, the pure ending colour; row 109 is the last one inside the box.
  for (int row : {97, 109}) EXPECT_EQ(surface.At(60, row), kBlue) << row;
  // Clipped to the rectangle.
  EXPECT_EQ(surface.At(60, 110), kWhite);
  // The right and bottom sides are exclusive here, so column 110 stays white just as row 110 does.
  EXPECT_EQ(surface.At(110, 60), kWhite);
  EXPECT_EQ(surface.At(9, 60), kWhite);
}

TEST(DrawContext, GradientsOfSmallAndEqualColouredBoxesAreOneColour) {
  CanvasHolder canvas;
  DrawingSurface surface(60, 240);
  // GradientFill is called directly, without the clipping that Rectangle adds, so the box's last
  // column and row are painted too.
  OpenDrawContext context(canvas, &surface.dc());
  const KcBrushObj gradient = Fill(FillGradient, kRed, kBlue, false, GradientCircular);
  // Boxes too small for 8 steps take the starting colour.
  EXPECT_TRUE(context.GradientFill(KcSBox(0, 0, 7, 200), gradient));
  // The sides differ by 15, for which StepCount gives 1, although 16 columns are painted. A width
  // of 16 would already give 8 steps.
  EXPECT_TRUE(context.GradientFill(KcSBox(10, 0, 25, 200), gradient));
  // RECT excludes its right and bottom sides, hence one more than the boxes above: 0 to 7 becomes
  // 8 columns, and 0 to 200 becomes 201 rows.
  RECT narrow{0, 0, 8, 201}, fifteen{10, 0, 26, 201};
  EXPECT_EQ(surface.Count(narrow, kRed), 8 * 201);
  EXPECT_EQ(surface.Count(fifteen, kRed), 16 * 201);
  // A box without width reports false and paints one column.
  EXPECT_FALSE(context.GradientFill(KcSBox(40, 0, 40, 50), gradient));
  EXPECT_EQ(surface.At(40, 25), kRed);
  EXPECT_EQ(surface.At(41, 25), kWhite);
  // One colour both ends: the box in that colour, whatever the kind.
  const KcBrushObj flat = Fill(FillGradient, kDarkGreen, kDarkGreen, false, GradientRectangular);
  EXPECT_TRUE(context.GradientFill(KcSBox(30, 210, 60, 240), flat));
  // The fill also reaches column 60 and row 240, but the surface ends just before them, so 30 by
  // 30 pixels can be counted.
  RECT flatArea{30, 210, 60, 240};
  EXPECT_EQ(surface.Count(flatArea, kDarkGreen), 30 * 30);
  // An unknown kind paints nothing.
  KcBrushObj unknown = gradient;
  // The brush refuses kind 14, so the painter has to be called directly to see what it does with
  // one.
  EXPECT_FALSE(unknown.SetGradientType(14));
  // The pixel checked below is still red from the second box, so the surface is cleared first.
  surface.Fill(kWhite);
  EXPECT_FALSE(KcGradientPainter(surface.dc(), kRed, kBlue).Paint(KcSBox(0, 0, 50, 50), 14));
  EXPECT_EQ(surface.At(25, 25), kWhite);
}

TEST(DrawContext, EachGradientKindPlacesItsColours) {
  // Samples 2 pixels inside the corners of the box (10, 10, 110, 110), its
  // centre and the middles of its sides.
  enum Where { TopLeft, TopRight, BottomLeft, BottomRight, Centre, Top, Bottom, Left, Right };
  // Indexed by Where, so the points must stay in the order of the enumerators.
  const POINT at[] = {{12, 12}, {107, 12}, {12, 107}, {107, 107}, {60, 60},
                      {60, 12}, {60, 107}, {12, 60},  {107, 60}};
  const struct {
    int kind;
    std::vector<Where> red, blue, leansBlue;
  } cases[] = {
      {GradientHorizontal, {Top}, {Bottom}, {}},
      {GradientVertical, {Left}, {Right}, {}},
      {GradientUpperleft, {BottomRight}, {TopLeft}, {}},
      {GradientUpperright, {BottomLeft}, {TopRight}, {}},
      {GradientLowerleft, {TopRight}, {BottomLeft}, {}},
      {GradientLowerright, {TopLeft}, {BottomRight}, {}},
      {GradientDiagleft, {TopRight}, {BottomLeft}, {}},
      {GradientDiagright, {TopLeft}, {BottomRight}, {}},
      {GradientCircular, {TopLeft, BottomRight}, {}, {Centre}},
      {GradientRectangular, {TopLeft, TopRight, BottomLeft, BottomRight}, {Centre}, {}},
      {GradientDiagrightBalanced, {TopLeft, BottomRight}, {TopRight, BottomLeft}, {}},
      {GradientDiagleftBalanced, {TopRight, BottomLeft}, {TopLeft, BottomRight}, {}},
      {GradientHorizontalBalanced, {Top, Bottom}, {}, {Centre}},
      {GradientVerticalBalanced, {Left, Right}, {}, {Centre}},
  };
  CanvasHolder canvas;
  // A fresh surface for each kind keeps the colours of the previous one out of the samples.
  for (const auto& c : cases) {
    DrawingSurface surface(130, 130);
    KcDrawContext context(canvas, &surface.dc());
    ASSERT_TRUE(context.Rectangle(KcSBox(10, 10, 110, 110),
                                  Fill(FillGradient, kRed, kBlue, false, c.kind), kNoLine));
    // The samples leave room for the first steps: at row 12 a horizontal gradient is 3/88 of the
    // way, which is still almost pure red.
    for (Where w : c.red) EXPECT_TRUE(Reddish(surface.At(at[w].x, at[w].y))) << c.kind << " " << w;
    for (Where w : c.blue) EXPECT_TRUE(Bluish(surface.At(at[w].x, at[w].y))) << c.kind << " " << w;
    for (Where w : c.leansBlue)
      EXPECT_TRUE(LeansBlue(surface.At(at[w].x, at[w].y))) << c.kind << " " << w;
    // Both points lie just outside opposite corners of the box and show that no kind paints beyond
    // it.
    EXPECT_EQ(surface.At(5, 5), kWhite) << c.kind;
    EXPECT_EQ(surface.At(115, 115), kWhite) << c.kind;
  }
}

TEST(DrawContext, HatchGapsShowTheFillBackgroundUnlessTransparent) {
  CanvasHolder canvas;
  for (bool transparent : {false, true}) {
    DrawingSurface surface(60, 60);
    KcDrawContext context(canvas, &surface.dc());
    ASSERT_TRUE(context.Rectangle(KcSBox(10, 10, 50, 50),
                                  Fill(FillHorizontal, kRed, kYellow, transparent), kNoLine));
    // Ends one pixel short of the box, so that white found inside can only be a gap in the hatch
    // and not the surroundings.
    const RECT inside{10, 10, 49, 49};
    EXPECT_GT(surface.Count(inside, kRed), 0);
    // Each comparison checks both cases: an opaque hatch must show yellow and no white, a
    // transparent one white and no yellow.
    EXPECT_EQ(surface.Count(inside, kYellow) > 0, !transparent);
    EXPECT_EQ(surface.Count(inside, kWhite) > 0, transparent);
  }
}

TEST(DrawContext, OutlinesFollowTheLineAttribute) {
  CanvasHolder canvas;
  const KcPenObj greenLine(kDarkGreen, 3, LineSolid);
  const RECT all{0, 0, 60, 60};
  {
    // Filled with a Null line: no outline.
    DrawingSurface surface(60, 60);
    KcDrawContext context(canvas, &surface.dc());
    EXPECT_TRUE(context.Ellipse(KcSBox(10, 10, 50, 50), Fill(FillSolid, kRed, kWhite), kNoLine));
    EXPECT_EQ(surface.At(30, 30), kRed);
    EXPECT_EQ(surface.Count(all, kDarkGreen), 0);
  }
  {
    // Not filled with a Null line: nothing visible, and the drawing's result.
    DrawingSurface surface(60, 60);
    KcDrawContext context(canvas, &surface.dc());
    KcBrushObj unfilled = Fill(FillSolid, kRed, kWhite);
    // Switches the fill off although the fill type is still solid.
    unfilled.SetFilled(false);
    EXPECT_TRUE(context.Rectangle(KcSBox(10, 10, 50, 50), unfilled, kNoLine));
    EXPECT_EQ(surface.Count(all, kWhite), 60 * 60);
    // With a line: the outline alone.
    EXPECT_TRUE(context.Rectangle(KcSBox(10, 10, 50, 50), unfilled, greenLine));
    // The first pixel lies on the left side, where the line runs; the second is the centre, which
    // the missing fill leaves white.
    EXPECT_EQ(surface.At(10, 30), kDarkGreen);
    EXPECT_EQ(surface.At(30, 30), kWhite);
  }
  {
    // The outline is drawn over a gradient.
    DrawingSurface surface(60, 60);
    KcDrawContext context(canvas, &surface.dc());
    EXPECT_TRUE(context.RoundRect(KcSBox(10, 10, 50, 50), 10, 10,
                                  Fill(FillGradient, kRed, kBlue, false, GradientVertical),
                                  greenLine));
    // Sampled at the middle of the top side, well away from the rounded corners.
    EXPECT_EQ(surface.At(30, 10), kDarkGreen);
    EXPECT_EQ(surface.At(10, 30), kDarkGreen);
    EXPECT_TRUE(Reddish(surface.At(15, 30)));
  }
}

TEST(DrawContext, ClippedFillsKeepTheClipInForce) {
  CanvasHolder canvas;
  DrawingSurface surface(140, 140);
  // Stands for a clip set by the caller. It cuts the triangle at x = 60, so the gradient's own
  // clipping has to combine with it instead of replacing it.
  surface.dc().IntersectClipRect(0, 0, 60, 140);
  KcDrawContext context(canvas, &surface.dc());
  KcCPointArray triangle;
  triangle.Add(CPoint(10, 10));
  triangle.Add(CPoint(120, 10));
  triangle.Add(CPoint(10, 120));
  EXPECT_TRUE(context.Polygon(&triangle, Fill(FillGradient, kRed, kBlue, false, GradientVertical),
                              kNoLine));
  // The clip of the caller still holds inside the call, and afterwards.
  CRect clip;
  surface.dc().GetClipBox(&clip);
  EXPECT_EQ(clip, CRect(0, 0, 60, 140));
  // The clip is taken off before the pixels are read, since the second sample lies outside it.
  // That point, (70, 20), is inside the triangle, so white there means the caller's clip held.
  surface.dc().SelectClipRgn(nullptr);
  EXPECT_TRUE(Reddish(surface.At(12, 20)));
  EXPECT_EQ(surface.At(70, 20), kWhite);
  // The cast gives the null pointer a type, which selects the overload taking a point array.
  EXPECT_FALSE(context.Polygon(static_cast<const KcCPointArray*>(nullptr),
                               Fill(FillSolid, kRed, kBlue), kNoLine));
}

TEST(DrawContext, DrawsPolyPolygonsWithTheirFillMode) {
  CanvasHolder canvas;
  KcCPointArray outer, inner;
  // Both squares run in the same direction. At (40, 40) the winding number is therefore 2, which
  // WINDING fills, while ALTERNATE sees two crossings and leaves a hole. With the inner square
  // reversed, the winding number would be 0 and both modes would show the hole.
  for (CPoint p : {CPoint(10, 10), CPoint(70, 10), CPoint(70, 70), CPoint(10, 70)}) outer.Add(p);
  for (CPoint p : {CPoint(30, 30), CPoint(50, 30), CPoint(50, 50), CPoint(30, 50)}) inner.Add(p);
  const struct {
    int mode;
    bool hole;
  } cases[] = {{ALTERNATE, true}, {WINDING, false}};
  for (const auto& c : cases) {
    DrawingSurface surface(80, 80);
    KcDrawContext context(canvas, &surface.dc());
    KcMultiPolygonData data(c.mode);
    data.AddPart(outer);
    data.AddPart(inner);
    EXPECT_TRUE(context.PolyPolygon(&data, Fill(FillSolid, kRed, kWhite), kNoLine));
    EXPECT_EQ(surface.At(20, 20), kRed);
    EXPECT_EQ(surface.At(40, 40), c.hole ? kWhite : kRed);
    // The mode belongs to the data and is only lent to the device context, which is back at its
    // default even after a WINDING drawing.
    EXPECT_EQ(surface.dc().GetPolyFillMode(), ALTERNATE);

    // A gradient over the same data keeps the hole of its region.
    surface.Fill(kWhite);
    EXPECT_TRUE(context.PolyPolygon(&data, Fill(FillGradient, kRed, kBlue, false, GradientVertical),
                                    kNoLine));
    EXPECT_TRUE(Reddish(surface.At(12, 40)));
    EXPECT_EQ(surface.At(40, 40) == kWhite, c.hole);
  }
  CanvasHolder other;
  DrawingSurface surface(10, 10);
  KcDrawContext context(other, &surface.dc());
  // Without any parts there is nothing to draw or to make a region from, and both are reported as
  // failures.
  KcMultiPolygonData empty;
  EXPECT_FALSE(context.PolyPolygon(&empty, nullptr, nullptr));
  EXPECT_FALSE(context.PolyPolygon(nullptr, Fill(FillSolid, kRed, kWhite), kNoLine));
  CRgn region;
  EXPECT_FALSE(empty.CreateRegion(&region));
}

TEST(DrawContext, LinesWithCachedPens) {
  CanvasHolder canvas;
  DrawingSurface surface(80, 80);
  KcDrawContext context(canvas, &surface.dc());
  KcCanvasPenRef pen(canvas->GetSolidPen(0, kBlue));

  // A marker position: drawing with MoveTo and LineTo alone would leave the current position at
  // the end of the line.
  surface.dc().MoveTo(5, 5);
  EXPECT_TRUE(context.Line(KcSPoint(10, 20), KcSPoint(70, 20), pen));
  EXPECT_EQ(surface.At(40, 20), kBlue);
  EXPECT_EQ(surface.dc().GetCurrentPosition(), CPoint(5, 5));

  // A single polyline of a multi-polyline is drawn whole.
  KcCPointArray line;
  line.Add(CPoint(10, 40));
  line.Add(CPoint(70, 40));
  KcMultiPolylineData one;
  one.AddPart(line);
  EXPECT_TRUE(context.PolyPolyline(&one, pen));
  EXPECT_EQ(surface.At(60, 40), kBlue);
  KcMultiPolylineData two;
  two.AddPart(line);
  // The second part is the same line moved down to row 60. Row 40 is already blue from the drawing
  // before, so only row 60 can show that both parts are drawn.
  line[0].y = line[1].y = 60;
  two.AddPart(line);
  EXPECT_TRUE(context.PolyPolyline(&two, pen));
  EXPECT_EQ(surface.At(60, 60), kBlue);
  EXPECT_FALSE(context.PolyPolyline(nullptr, pen));
  EXPECT_FALSE(context.Polyline(nullptr, pen));
  KcCPointArray none;
  // An array without points fails just as a null one does.
  EXPECT_FALSE(context.Polyline(&none, pen));
}

TEST(DrawContext, LeavesTheDeviceContextAsItFoundIt) {
  CanvasHolder canvas;
  DrawingSurface surface(200, 200);
  CDC& dc = surface.dc();
  CPen pen(PS_SOLID, 1, kDarkGreen);
  CBrush brush(kYellow);
  // The state set up here differs from the defaults wherever it can, so a context that merely
  // reset the defaults would be noticed.
  dc.SelectObject(&pen);
  dc.SelectObject(&brush);
  dc.SetBkColor(RGB(1, 2, 3));
  dc.SetBkMode(OPAQUE);
  dc.SetPolyFillMode(WINDING);
  dc.MoveTo(7, 9);
  const HGDIOBJ selectedPen = GetCurrentObject(dc.m_hDC, OBJ_PEN);
  const HGDIOBJ selectedBrush = GetCurrentObject(dc.m_hDC, OBJ_BRUSH);

  KcDrawContext context(canvas, &dc);
  const KcPenObj dashed(kBlue, 2, LineDash);
  KcMultiPolygonData data;
  KcCPointArray square;
  for (CPoint p : {CPoint(10, 150), CPoint(40, 150), CPoint(40, 180), CPoint(10, 180)})
    square.Add(p);
  data.AddPart(square);
  // Walks through the gradient kinds by number, which relies on their values being consecutive
  // from the first to the last.
  for (int kind = GradientHorizontal; kind <= GradientVerticalBalanced; ++kind) {
    const KcBrushObj gradient = Fill(FillGradient, kRed, kBlue, false, kind);
    context.Rectangle(KcSBox(10, 10, 60, 60), gradient, dashed);
    context.Ellipse(KcSBox(70, 10, 120, 60), gradient, dashed);
    context.PolyPolygon(&data, gradient, dashed);
  }
  context.RoundRect(KcSBox(10, 70, 60, 120), 8, 8, Fill(FillDiagonalHatch, kRed, kWhite, true),
                    dashed);
  EXPECT_EQ(GetCurrentObject(dc.m_hDC, OBJ_PEN), selectedPen);
  EXPECT_EQ(GetCurrentObject(dc.m_hDC, OBJ_BRUSH), selectedBrush);
  EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(dc.GetPolyFillMode(), WINDING);
  EXPECT_EQ(dc.GetCurrentPosition(), CPoint(7, 9));
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 0 only if no clip region is set. A region left behind would return 1, even
  // one as large as the surface.
  EXPECT_EQ(GetClipRgn(dc.m_hDC, clip), 0);
  DeleteObject(clip);
  // The pen and brush are destroyed before the surface, and GDI objects must not be deleted while
  // selected, so stock objects take their place first.
  dc.SelectStockObject(BLACK_PEN);
  dc.SelectStockObject(WHITE_BRUSH);
}

TEST(DrawContext, KeepsTheStylesOfAPassUntilItEnds) {
  CanvasHolder canvas;
  DrawingSurface surface(40, 40);
  {
    // The context's lifetime is the pass: it holds on to the brushes it has used until the end of
    // this block.
    OpenDrawContext context(canvas, &surface.dc());
    // Twenty styles, each drawn twice: the canvas makes each brush once,
    // though its cache holds more than 8 and trims before every request.
    for (int round = 0; round < 2; ++round)
      for (int i = 0; i < 20; ++i)
        context.Rectangle(KcSBox(0, 0, 10, 10), Fill(FillSolid, RGB(i, 0, 0), kWhite), kNoLine);
    // Forty drawings but 20 brushes: the second round found those of the first still in the cache.
    EXPECT_EQ(canvas->GetBrushCache()->GetCount(), 20);
    KcCanvasBrush* first = nullptr;
    ASSERT_TRUE(canvas->GetBrushCache()->Lookup(KcCanvasBrush::MakeHashName(RGB(0, 0, 0)), first));
    EXPECT_EQ(first->GetRefCount(), 2);  // the cache and the pass
    // Asking again for the first style gives the very same object, not an equal new one.
    KcCanvasBrushRef again(context.GetBrush(Fill(FillSolid, RGB(0, 0, 0), kWhite)));
    EXPECT_EQ(again.get(), first);
  }
  // Once the pass has ended, the next request trims them.
  KcCanvasBrushRef fresh(canvas->GetSolidBrush(RGB(0, 0, 255)));
  // The 20 brushes, now held by the cache alone, are dropped and the new blue one is added. The
  // pointer taken inside the block above is no longer valid here.
  EXPECT_EQ(canvas->GetBrushCache()->GetCount(), 1);
}

}  // namespace
