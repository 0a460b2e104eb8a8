// Pens, brushes, shapes and mix modes, checked at chosen pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/gdi/tests/test_colors.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

using korvane::test::kWhite;
using korvane::test::kBlack;
using korvane::test::kRed;
using korvane::test::kYellow;

// Selects a new object and deletes it (after putting the old one back) at the
// end of the scope.
class Selected {
 public:
  // The members initialise in the order they are declared, so the new object is selected while
  // m_old is filled with the one it replaced.
  Selected(HDC dc, HGDIOBJ object) : m_dc(dc), m_object(object), m_old(SelectObject(dc, object)) {}
  ~Selected() {
    // GDI does not delete a pen or brush that is still selected, so the old object goes back
    // first. Nested instances unwind in reverse order, each restoring what it found. An instance
    // has to be declared after its canvas so that the device context still exists here.
    SelectObject(m_dc, m_old);
    DeleteObject(m_object);
  }

 private:
  HDC m_dc;
  HGDIOBJ m_object;
  HGDIOBJ m_old;
};

// The pixels of one row as characters: 'x' for `ink`, '-' for `gap`, '.' for
// anything else.
std::string Row(const Canvas& canvas, int y, int from, int to, COLORREF ink, COLORREF gap) {
  // The range is half open, so the string has to - from characters.
  std::string row;
  for (int x = from; x < to; ++x) {
    COLORREF c = canvas.At(x, y);
    // Ink is tested first, then the gap colour. A pixel the drawing never touched shows as '.',
    // unless the caller passes the ground colour as `gap`.
    row += c == ink ? 'x' : c == gap ? '-' : '.';
  }
  return row;
}

// One pen style with the two rows it should leave, in the notation of Row.
struct PenStyleCase {
  int style;
  const char* opaque;       // the first 26 pixels with an opaque background
  const char* transparent;  // and with a transparent one
};

// The four broken patterns all repeat after at most 24 pixels, so 26 pixels show a whole period
// and the start of the next. PS_DASH is 18 on and 6 off; PS_DASHDOT is 9 on, 6 off, 3 on, 6 off.
TEST(Pens, CosmeticStylesDrawTheirPatternsAndFillGapsWhenOpaque) {
  const PenStyleCase cases[] = {
      {PS_SOLID, "xxxxxxxxxxxxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxxxxxxxxxxxx"},
      {PS_DASH, "xxxxxxxxxxxxxxxxxx------xx", "xxxxxxxxxxxxxxxxxx......xx"},
      {PS_DOT, "xxx---xxx---xxx---xxx---xx", "xxx...xxx...xxx...xxx...xx"},
      {PS_DASHDOT, "xxxxxxxxx------xxx------xx", "xxxxxxxxx......xxx......xx"},
      {PS_DASHDOTDOT, "xxxxxxxxx---xxx---xxx---xx", "xxxxxxxxx...xxx...xxx...xx"},
      {PS_NULL, "..........................", ".........................."},
      {PS_INSIDEFRAME, "xxxxxxxxxxxxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxxxxxxxxxxxx"},
  };
  for (const PenStyleCase& c : cases) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
      // Each style and mode gets a new canvas, so no pixel of an earlier line can pass for one of
      // this line.
      Canvas canvas(40, 5);
      Selected pen(canvas.dc(), CreatePen(c.style, 0, kRed));
      SetBkMode(canvas.dc(), mode);
      // Yellow differs from the white canvas, which is how a gap that was filled is told from one
      // that was left alone.
      SetBkColor(canvas.dc(), kYellow);
      MoveToEx(canvas.dc(), 0, 2, nullptr);
      // The line covers x = 0 to 29. In each pattern that draws at all, x = 30 falls on ink (30 -
      // 24 = 6, within the first dash of 9 or 18, and the dots restart at 30), so a white pixel
      // there comes from the excluded end and not from a gap.
      LineTo(canvas.dc(), 30, 2);
      EXPECT_EQ(Row(canvas, 2, 0, 26, kRed, kYellow), mode == OPAQUE ? c.opaque : c.transparent)
          << "style " << c.style << (mode == OPAQUE ? " opaque" : " transparent");
      // The line leaves out its last point.
      EXPECT_EQ(canvas.At(30, 2), kWhite) << "style " << c.style;
    }
  }
}

TEST(Pens, LinesLeaveOutTheirEndAndMoveTheCurrentPosition) {
  Canvas canvas(20, 20);
  HDC dc = canvas.dc();
  MoveToEx(dc, 2, 2, nullptr);
  LineTo(dc, 12, 12);
  // The diagonal sets exactly one pixel per step, (2,2) to (11,11), so its neighbour (3,2) stays
  // white.
  for (int k = 2; k < 12; ++k) EXPECT_EQ(canvas.At(k, k), kBlack) << k;
  EXPECT_EQ(canvas.At(12, 12), kWhite);
  EXPECT_EQ(canvas.At(3, 2), kWhite);
  POINT p;
  GetCurrentPositionEx(dc, &p);
  EXPECT_EQ(p.x, 12);
  // This line covers y = 12 down to 3. Its start fills the corner that the first line left out,
  // and its own end (12, 2) stays white.
  LineTo(dc, 12, 2);  // goes on from (12, 12)
  EXPECT_EQ(canvas.At(12, 12), kBlack);
  EXPECT_EQ(canvas.At(12, 3), kBlack);
  EXPECT_EQ(canvas.At(12, 2), kWhite);
  POINT zigzag[] = {{0, 18}, {5, 14}, {10, 18}};
  // The middle vertex is drawn because the second segment starts there; only the end of the whole
  // polyline is left out.
  EXPECT_TRUE(Polyline(dc, zigzag, 3));
  EXPECT_EQ(canvas.At(5, 14), kBlack);
  EXPECT_EQ(canvas.At(10, 18), kWhite);
  POINT strokes[] = {{15, 0}, {19, 0}, {15, 4}, {19, 4}};
  // The counts cut the point array into runs: the first two points are one stroke, the next two
  // another.
  DWORD counts[] = {2, 2};
  EXPECT_TRUE(PolyPolyline(dc, strokes, counts, 2));
  EXPECT_EQ(canvas.At(15, 0), kBlack);
  EXPECT_EQ(canvas.At(18, 4), kBlack);
  EXPECT_EQ(canvas.At(15, 2), kWhite) << "the strokes are not joined";
  // A single point makes no segment, and the call reports failure.
  EXPECT_FALSE(Polyline(dc, zigzag, 1));
}

TEST(Pens, WidePensCapsAndInsideFrame) {
  Canvas canvas(60, 60);
  HDC dc = canvas.dc();
  {
    // The inner scopes put each pen back before the next one is made, so later drawing without a
    // pen of its own uses the context's default black pen.
    Selected pen(dc, CreatePen(PS_SOLID, 5, kBlack));
    MoveToEx(dc, 10, 10, nullptr);
    LineTo(dc, 30, 10);
  }
  // A pen of width 5 centred on row 10 covers rows 8 to 12, two on each side.
  EXPECT_EQ(canvas.At(20, 8), kBlack);
  EXPECT_EQ(canvas.At(20, 12), kBlack);
  EXPECT_EQ(canvas.At(20, 7), kWhite);
  EXPECT_EQ(canvas.At(20, 13), kWhite);
  EXPECT_EQ(canvas.At(8, 10), kBlack) << "round caps reach past the ends";
  LOGBRUSH solid{BS_SOLID, kRed, 0};
  {
    // A geometric pen takes its colour from a LOGBRUSH. Its flat ends leave x = 8 and x = 32
    // white, the columns that round caps two pixels long would reach.
    Selected pen(dc, ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 5, &solid, 0, nullptr));
    MoveToEx(dc, 10, 30, nullptr);
    LineTo(dc, 30, 30);
  }
  EXPECT_EQ(canvas.At(20, 30), kRed);
  EXPECT_EQ(canvas.At(8, 30), kWhite) << "flat caps stop at the ends";
  EXPECT_EQ(canvas.At(32, 30), kWhite);
  {
    // The box covers pixels 40 to 59, and the frame lies wholly within it: columns 40 to 44 on the
    // left and 55 to 59 on the right. A pen centred on the edge would also colour column 39.
    Selected pen(dc, CreatePen(PS_INSIDEFRAME, 5, kBlack));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 40, 40, 60, 60);
  }
  EXPECT_EQ(canvas.At(40, 50), kBlack);
  EXPECT_EQ(canvas.At(44, 50), kBlack);
  EXPECT_EQ(canvas.At(45, 50), kWhite);
  EXPECT_EQ(canvas.At(39, 50), kWhite) << "the pen stays inside the box";
  EXPECT_EQ(canvas.At(59, 50), kBlack);
  EXPECT_EQ(canvas.At(55, 50), kBlack);
  EXPECT_EQ(canvas.At(54, 50), kWhite);
  // Cosmetic pens ignore the mapping's scale; plain pens widen with it.
  canvas.Fill(kWhite);
  // The mode comes first because viewport extents are ignored under MM_TEXT. With the window
  // extent at 1, one unit is now 3 pixels.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetViewportExtEx(dc, 3, 3, nullptr);
  // The default pen draws here. Unit row 2 becomes pixel row 2 * 3 = 6, and the line stays one
  // pixel thick, so row 7 is white.
  MoveToEx(dc, 0, 2, nullptr);
  LineTo(dc, 10, 2);
  {
    // A width of 1 unit becomes 3 pixels around row 10 * 3 = 30, that is rows 29 to 31.
    Selected pen(dc, CreatePen(PS_SOLID, 1, kRed));
    MoveToEx(dc, 0, 10, nullptr);
    LineTo(dc, 10, 10);
  }
  SetMapMode(dc, MM_TEXT);
  EXPECT_EQ(canvas.At(10, 6), kBlack);
  EXPECT_EQ(canvas.At(10, 7), kWhite);
  EXPECT_EQ(canvas.At(10, 29), kRed);
  EXPECT_EQ(canvas.At(10, 31), kRed);
}

TEST(Shapes, RightAndBottomEdgesAreExcluded) {
  Canvas canvas(30, 30);
  HDC dc = canvas.dc();
  Selected brush(dc, CreateSolidBrush(kRed));
  // The box covers pixels 0 to 9 each way: the outline lies on 0 and 9, the fill on 1 to 8.
  Rectangle(dc, 0, 0, 10, 10);
  for (POINT corner : {POINT{0, 0}, POINT{9, 0}, POINT{0, 9}, POINT{9, 9}}) {
    EXPECT_EQ(canvas.At(corner.x, corner.y), kBlack) << corner.x << "," << corner.y;
  }
  EXPECT_EQ(canvas.At(1, 1), kRed);
  EXPECT_EQ(canvas.At(8, 8), kRed);
  EXPECT_EQ(canvas.At(10, 5), kWhite);
  EXPECT_EQ(canvas.At(5, 10), kWhite);
  // Without a pen the fill is one pixel smaller.
  SelectObject(dc, GetStockObject(NULL_PEN));
  // The fill covers 15 to 23, so (24, 24), which would carry the outline's corner, stays white.
  Rectangle(dc, 15, 15, 25, 25);
  EXPECT_EQ(canvas.At(15, 15), kRed);
  EXPECT_EQ(canvas.At(23, 23), kRed);
  EXPECT_EQ(canvas.At(24, 24), kWhite);
  // FillRect covers its whole rectangle, without the right and bottom edges.
  canvas.Fill(kWhite);
  RECT r{2, 2, 6, 6};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The ink box has exclusive right and bottom edges as well: pixels 2 to 5 give 2, 2, 6, 6.
  RECT ink = canvas.InkBounds(kWhite);
  EXPECT_EQ((std::vector<LONG>{ink.left, ink.top, ink.right, ink.bottom}),
            (std::vector<LONG>{2, 2, 6, 6}));
}

TEST(Shapes, EllipsesRoundRectsAndPolygons) {
  Canvas canvas(60, 40);
  HDC dc = canvas.dc();
  Selected brush(dc, CreateSolidBrush(kRed));
  // The outline touches all four sides of its 20 x 10 box, but the box's corners lie outside the
  // curve.
  Ellipse(dc, 0, 0, 20, 10);
  RECT ink = canvas.InkBounds(kWhite);
  EXPECT_EQ((std::vector<LONG>{ink.left, ink.top, ink.right, ink.bottom}),
            (std::vector<LONG>{0, 0, 20, 10}));
  EXPECT_EQ(canvas.At(10, 5), kRed);
  EXPECT_EQ(canvas.At(0, 0), kWhite);
  EXPECT_EQ(canvas.At(10, 0), kBlack);
  EXPECT_EQ(canvas.At(10, 9), kBlack);
  // The corner ellipse is 12 x 12, so the curve takes 6 pixels off each end of a side; x = 40 is
  // on the straight part of the top edge.
  RoundRect(dc, 25, 0, 55, 20, 12, 12);
  EXPECT_EQ(canvas.At(25, 0), kWhite) << "rounded corner";
  EXPECT_EQ(canvas.At(40, 0), kBlack);
  EXPECT_EQ(canvas.At(40, 10), kRed);
  // A polygon's outline takes in every vertex.
  POINT triangle[] = {{5, 20}, {25, 20}, {5, 39}};
  EXPECT_TRUE(Polygon(dc, triangle, 3));
  EXPECT_EQ(canvas.At(25, 20), kBlack);
  EXPECT_EQ(canvas.At(5, 39), kBlack);
  // On row 23 the slanted side is near x = 22, so x = 8 is well inside the triangle.
  EXPECT_EQ(canvas.At(8, 23), kRed);
  EXPECT_FALSE(Polygon(dc, triangle, 1));
  // Two squares, one inside the other, as one poly-polygon.
  canvas.Fill(kWhite);
  SelectObject(dc, GetStockObject(NULL_PEN));
  POINT nested[] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {10, 10}, {20, 10}, {20, 20}, {10, 20}};
  // The first four points are the outer square, the last four the inner one.
  INT counts[] = {4, 4};
  // From (15, 15) a ray to the outside crosses both squares. Two crossings are even, so ALTERNATE
  // leaves a hole there.
  SetPolyFillMode(dc, ALTERNATE);
  PolyPolygon(dc, nested, counts, 2);
  EXPECT_EQ(canvas.At(5, 5), kRed);
  EXPECT_EQ(canvas.At(15, 15), kWhite);
  // Under WINDING the two crossings add up to 2, which is not zero, so the second drawing fills
  // the hole left by the first.
  SetPolyFillMode(dc, WINDING);
  PolyPolygon(dc, nested, counts, 2);
  EXPECT_EQ(canvas.At(15, 15), kRed) << "both squares wind the same way";
}

struct HatchCase {
  int hatch;
  POINT line;  // a pixel of the first 8 x 8 cell on a hatch line
  POINT gap;   // and one in a gap
};

TEST(Brushes, HatchesHonourTheBackgroundModeAndBrushOrigin) {
  // The lines sit at fixed places in the 8 x 8 cell: rows or columns 0, x = y for HS_FDIAGONAL, x
  // + y = 7 for HS_BDIAGONAL. (2, 5) is thus on a line of HS_DIAGCROSS and (2, 4) is not.
  const HatchCase cases[] = {
      {HS_HORIZONTAL, {5, 0}, {5, 4}}, {HS_VERTICAL, {0, 5}, {4, 5}},
      {HS_FDIAGONAL, {3, 3}, {3, 5}},  {HS_BDIAGONAL, {7, 0}, {0, 0}},
      {HS_CROSS, {0, 6}, {3, 3}},      {HS_DIAGCROSS, {2, 5}, {2, 4}},
  };
  // Blue is neither the hatch colour nor the background colour, so a transparent gap can be told
  // from an opaque one.
  const COLORREF ground = RGB(0, 0, 255);
  for (const HatchCase& c : cases) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
      Canvas canvas(16, 16, ground);
      Selected brush(canvas.dc(), CreateHatchBrush(c.hatch, kRed));
      SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
      SetBkMode(canvas.dc(), mode);
      SetBkColor(canvas.dc(), kYellow);
      // Without a pen the fill stops one pixel short, so 17 is needed to cover all 16 pixels. The
      // repeat check reads as far as x = 15.
      Rectangle(canvas.dc(), 0, 0, 17, 17);
      std::string name = "hatch " + std::to_string(c.hatch) + (mode == OPAQUE ? " opaque" : " transparent");
      EXPECT_EQ(canvas.At(c.line.x, c.line.y), kRed) << name;
      EXPECT_EQ(canvas.At(c.line.x + 8, c.line.y + 8), kRed) << name << ": the cell repeats";
      EXPECT_EQ(canvas.At(c.gap.x, c.gap.y), mode == OPAQUE ? kYellow : ground) << name;
    }
  }
  Canvas canvas(16, 4);
  Selected brush(canvas.dc(), CreateHatchBrush(HS_VERTICAL, kRed));
  // Vertical hatch lines lie at multiples of 8 from the brush origin, so an origin of 3 puts them
  // at x = 3 and 11.
  SetBrushOrgEx(canvas.dc(), 3, 0, nullptr);
  RECT all{0, 0, 16, 4};
  // Selected keeps its handle private, so the brush is fetched back from the context.
  FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetCurrentObject(canvas.dc(), OBJ_BRUSH)));
  EXPECT_EQ(Row(canvas, 1, 0, 16, kRed, kWhite), "---x-------x----");
}

TEST(Brushes, PatternAndHollowBrushes) {
  // A monochrome checkerboard: set bits take the background colour, clear
  // bits the text colour.
  const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  // Each WORD is one row, a byte of pixels and a byte of padding. The highest bit is the leftmost
  // pixel: 0xAA starts with a set bit, so (0, 0) is yellow and (1, 0) red; 0x55 starts the next
  // row the other way round.
  HBITMAP checker = CreateBitmap(8, 8, 1, 1, rows);
  Canvas canvas(16, 16);
  HDC dc = canvas.dc();
  SetTextColor(dc, kRed);
  SetBkColor(dc, kYellow);
  HBRUSH pattern = CreatePatternBrush(checker);
  RECT all{0, 0, 16, 16};
  FillRect(dc, &all, pattern);
  EXPECT_EQ(canvas.At(0, 0), kYellow);
  EXPECT_EQ(canvas.At(1, 0), kRed);
  EXPECT_EQ(canvas.At(0, 1), kRed);
  // The 8 x 8 pattern repeats, so (8, 8) looks like (0, 0).
  EXPECT_EQ(canvas.At(8, 8), kYellow);
  LOGBRUSH described;
  EXPECT_EQ(GetObjectA(pattern, sizeof described, &described), static_cast<int>(sizeof described));
  EXPECT_EQ(described.lbStyle, static_cast<UINT>(BS_PATTERN));
  // The hollow brush leaves the inside alone.
  canvas.Fill(kWhite);
  SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  Rectangle(dc, 0, 0, 10, 10);
  EXPECT_EQ(canvas.At(5, 5), kWhite);
  EXPECT_EQ(canvas.At(0, 5), kBlack);
  DeleteObject(pattern);
  DeleteObject(checker);
}

struct MixCase {
  int rop2;
  DWORD expected;  // over pen P and destination D below
};

TEST(MixModes, EveryModeCombinesPenAndDestinationBitByBit) {
  // The low bytes 0x0F and 0x55 contain all four pairs of pen bit and destination bit. Sixteen
  // different truth tables therefore give sixteen different results, and no mode can pass for
  // another.
  const DWORD P = 0x0033F00F, D = 0x00FFAA55;  // COLORREF values
  // Inverting sets the unused top byte too, and the mask clears it: ~D is 0xFF0055AA and becomes
  // 0x000055AA.
  const DWORD kAll = 0x00FFFFFF;
  const MixCase cases[] = {
      {R2_BLACK, 0},
      {R2_NOTMERGEPEN, ~(P | D) & kAll},
      {R2_MASKNOTPEN, ~P & D & kAll},
      {R2_NOTCOPYPEN, ~P & kAll},
      {R2_MASKPENNOT, P & ~D & kAll},
      {R2_NOT, ~D & kAll},
      {R2_XORPEN, (P ^ D) & kAll},
      {R2_NOTMASKPEN, ~(P & D) & kAll},
      {R2_MASKPEN, P & D},
      {R2_NOTXORPEN, ~(P ^ D) & kAll},
      {R2_NOP, D},
      {R2_MERGENOTPEN, (~P | D) & kAll},
      {R2_COPYPEN, P},
      {R2_MERGEPENNOT, (P | ~D) & kAll},
      {R2_MERGEPEN, P | D},
      {R2_WHITE, kAll},
  };
  for (const MixCase& c : cases) {
    Canvas canvas(10, 10, D);
    // Brush and pen share the colour P, so fill and outline must give the same result. A pixel
    // both filled and outlined would show up: under R2_XORPEN it would be P ^ P ^ D = D instead of
    // P ^ D.
    Selected brush(canvas.dc(), CreateSolidBrush(P));
    Selected pen(canvas.dc(), CreatePen(PS_SOLID, 0, P));
    SetROP2(canvas.dc(), c.rop2);
    Rectangle(canvas.dc(), 2, 2, 8, 8);
    EXPECT_EQ(canvas.At(4, 4), c.expected) << "fill, mode " << c.rop2;
    EXPECT_EQ(canvas.At(2, 5), c.expected) << "outline, mode " << c.rop2;
    EXPECT_EQ(canvas.At(0, 0), D) << "outside, mode " << c.rop2;
  }
}

// Draws a picture with many colours to draw over.
void Scenery(Canvas& canvas) {
  // The two vertices are opposite corners of the canvas, and the GRADIENT_RECT names them by
  // index.
  TRIVERTEX v[] = {{0, 0, 0xFF00, 0x2000, 0, 0}, {canvas.width(), canvas.height(), 0, 0x8000, 0xFF00, 0}};
  GRADIENT_RECT r{0, 1};
  GradientFill(canvas.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_H);
  // Transparent mode keeps the gradient visible behind the text and between the hatch lines. It
  // stays set on the context after the return, so a caller that needs OPAQUE has to set it.
  SetBkMode(canvas.dc(), TRANSPARENT);
  TextOutA(canvas.dc(), 5, 5, "Scenery", 7);
  Selected brush(canvas.dc(), CreateHatchBrush(HS_DIAGCROSS, RGB(10, 200, 30)));
  Ellipse(canvas.dc(), 30, 20, 90, 70);
}

TEST(MixModes, NotAndXorDrawnTwiceRestoreEveryPixel) {
  // Each of these modes undoes itself for a fixed pen colour: ~~D = D, (D ^ P) ^ P = D, and the
  // same with both steps inverted.
  for (int rop2 : {R2_NOT, R2_XORPEN, R2_NOTXORPEN}) {
    Canvas canvas(120, 90);
    Scenery(canvas);
    std::vector<COLORREF> before = canvas.Pixels();
    HDC dc = canvas.dc();
    SetROP2(dc, rop2);
    // In opaque mode the gaps of the dashes and hatches are mixed in too, using the background
    // colour, so they also have to be restored.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(90, 60, 30));
    // Both passes must hit the same pixels with the same colours, including dash phase and hatch
    // position. Pens and brushes are made anew each time, and `wide` gives way to the dashed pen
    // again on leaving.
    auto draw = [&] {
      Selected pen(dc, CreatePen(PS_DASH, 0, RGB(200, 100, 50)));
      Selected brush(dc, CreateHatchBrush(HS_FDIAGONAL, RGB(7, 77, 177)));
      Rectangle(dc, 10, 10, 70, 50);
      POINT star[] = {{60, 5}, {80, 80}, {20, 30}, {110, 30}, {40, 80}};
      Polygon(dc, star, 5);
      Selected wide(dc, CreatePen(PS_SOLID, 7, RGB(255, 0, 128)));
      MoveToEx(dc, 0, 85, nullptr);
      LineTo(dc, 119, 0);
      Ellipse(dc, 50, 40, 115, 88);
    };
    draw();
    // Without this check, drawing nothing at all would pass the comparison below.
    EXPECT_NE(canvas.Pixels(), before) << "mode " << rop2 << " changed the picture";
    draw();
    EXPECT_EQ(canvas.Pixels(), before) << "mode " << rop2 << " drawn twice";
  }
}

TEST(Pixels, SetAndGetRoundTripAndGradientsRunBetweenTheirColours) {
  Canvas canvas(100, 30);
  HDC dc = canvas.dc();
  EXPECT_EQ(SetPixel(dc, 3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 3, 4), RGB(1, 2, 3));
  // Columns run from 0 to 99, so x = 100 is the first one outside.
  EXPECT_EQ(GetPixel(dc, 100, 4), CLR_INVALID);
  // Vertex colours have 16 bits per channel, so 0xFF00 is 255 in the high byte. Red falls from 255
  // to 0 while blue rises, which makes both about 127 halfway at x = 50.
  TRIVERTEX v[] = {{0, 10, 0xFF00, 0, 0, 0}, {100, 30, 0, 0, 0xFF00, 0}};
  GRADIENT_RECT r{0, 1};
  ASSERT_TRUE(GradientFill(dc, v, 2, &r, 1, GRADIENT_FILL_RECT_H));
  COLORREF left = canvas.At(0, 20), middle = canvas.At(50, 20), right = canvas.At(99, 20);
  EXPECT_GE(GetRValue(left), 250);
  EXPECT_LE(GetBValue(left), 5);
  EXPECT_NEAR(GetRValue(middle), 127, 4);
  EXPECT_NEAR(GetBValue(middle), 127, 4);
  EXPECT_GE(GetBValue(right), 250);
  EXPECT_EQ(canvas.At(50, 9), kWhite);
  // There are only two vertices, so index 7 names none and the call has to fail.
  GRADIENT_RECT bad{0, 7};
  EXPECT_FALSE(GradientFill(dc, v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

// A pixel is set or read only inside the clip and the surface, tested by
// the point alone: a tool bar fading its disabled buttons pixel by pixel
// builds no clip region per pixel.
TEST(Pixels, SettingAndReadingPixelsHonourTheClipWithoutBuildingItsRegion) {
  Canvas canvas(40, 30);
  HDC dc = canvas.dc();
  // Two boxes: (5,5)-(15,15) and (20,10)-(30,20).
  HRGN clip = CreateRectRgn(5, 5, 15, 15);
  HRGN second = CreateRectRgn(20, 10, 30, 20);
  // The union overwrites `clip` and leaves a region that is not a rectangle. SelectClipRgn takes a
  // copy, so both handles can be deleted straight after it.
  CombineRgn(clip, clip, second, RGN_OR);
  SelectClipRgn(dc, clip);
  DeleteObject(second);
  DeleteObject(clip);
  // The counter is read after the clip is in place, so only the work of the pixel calls counts.
  const unsigned long before = ClipRegionsBuilt();
  struct Case {
    int x, y;
    bool inside;
  };
  // The points probe both sides of the edges: 14 is the last column inside the first box and 15
  // the first outside. (17, 12) lies between the boxes, and the last two points are off the
  // surface.
  const Case cases[] = {{5, 5, true},   {14, 14, true}, {15, 5, false},  {4, 5, false},  {5, 15, false},
                        {20, 10, true}, {29, 19, true}, {17, 12, false}, {30, 12, false}, {25, 9, false},
                        {-1, 0, false}, {40, 12, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(SetPixel(dc, c.x, c.y, kRed), c.inside ? kRed : CLR_INVALID) << c.x << "," << c.y;
    EXPECT_EQ(GetPixel(dc, c.x, c.y), c.inside ? kRed : CLR_INVALID) << c.x << "," << c.y;
    EXPECT_EQ(PtVisible(dc, c.x, c.y), c.inside ? TRUE : FALSE) << c.x << "," << c.y;
  }
  EXPECT_EQ(ClipRegionsBuilt(), before);
  // With the clip gone, the pixels outside the boxes can be checked too: the refused calls must
  // have left them white.
  SelectClipRgn(dc, nullptr);
  for (const Case& c : cases) {
    if (c.x < 0 || c.x >= 40) continue;
    EXPECT_EQ(canvas.At(c.x, c.y), c.inside ? kRed : kWhite) << c.x << "," << c.y;
  }
}

// Boxes drawn under a one-box clip (a part of a window drawn again) are
// the unclipped boxes inside it, pixel for pixel (dotted outlines keep
// their phase), leave everything outside alone, and build no clip region
// per shape.
TEST(Shapes, BoxesUnderAOneBoxClipAreTheUnclippedOnesCutAndBuildNoRegion) {
  const RECT box{12, 9, 31, 22};
  auto draw = [](HDC dc) {
    Selected brush(dc, CreateSolidBrush(kRed));
    Selected pen(dc, CreatePen(PS_DOT, 0, kBlack));
    // The boxes move and shrink until the last one has its left edge at 32, right of its right
    // edge at 25, and its bottom at 33, below the 32 rows of the canvas.
    for (int i = 0; i < 6; ++i) Rectangle(dc, 2 + i * 6, 1 + i * 4, 40 - i * 3, 8 + i * 5);
    // This box lies wholly outside the clip, so under it nothing of the box may appear.
    Rectangle(dc, 33, 24, 38, 28);
  };
  Canvas whole(42, 32);
  draw(whole.dc());
  Canvas part(42, 32);
  HDC dc = part.dc();
  IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
  // Read after the clip is set, so that the count covers the drawing alone.
  const unsigned long before = ClipRegionsBuilt();
  draw(dc);
  EXPECT_EQ(ClipRegionsBuilt(), before);
  SelectClipRgn(dc, nullptr);
  int inside = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 42; ++x) {
      const bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
      EXPECT_EQ(part.At(x, y), in ? whole.At(x, y) : kWhite) << x << "," << y;
      // Counts the inked pixels inside the box, which has 19 * 13 = 247. The check after the loops
      // keeps the comparison from passing on an empty picture.
      inside += in && whole.At(x, y) != kWhite ? 1 : 0;
    }
  EXPECT_GT(inside, 100);
}

TEST(HugeCoordinates, DrawingFarBeyondTheSurfaceStaysBounded) {
  // Lines, regions and stretches that run billions of pixels outside the
  // surface draw their visible part and come back at once.
  Canvas canvas(40, 40);
  HDC dc = canvas.dc();
  {
    Selected pen(dc, CreatePen(PS_DASH, 0, kRed));
    // Both ends fit in 32 bits, but their distance of 4000000000 does not fit in a signed 32-bit
    // number.
    MoveToEx(dc, -2000000000, 5, nullptr);
    LineTo(dc, 2000000000, 5);
  }
  // Any 40 pixels of an 18 on, 6 off pattern hold at least 28 red ones, whatever the phase at the
  // left edge.
  EXPECT_GT(canvas.Count(kRed), 20);
  POINT tall[] = {{0, -1000000000}, {30, -1000000000}, {30, 1000000000}, {0, 1000000000}};
  HRGN region = CreatePolygonRgn(tall, 4, ALTERNATE);
  EXPECT_TRUE(PtInRegion(region, 10, 10));
  DeleteObject(region);
  region = CreateEllipticRgn(-1000000000, -1000000000, 1000000000, 1000000000);
  EXPECT_TRUE(PtInRegion(region, 0, 0));
  DeleteObject(region);
  Canvas source(2, 2, kRed);
  // Each source pixel is stretched over 1000000000 pixels each way, and the canvas shows only a
  // tiny part of one of them.
  EXPECT_TRUE(StretchBlt(dc, -1000000000, -1000000000, 2000000000, 2000000000, source.dc(), 0, 0,
                         2, 2, SRCCOPY));
  EXPECT_EQ(canvas.At(20, 20), kRed);
}

}  // namespace
}  // namespace korvane::gdi::test
