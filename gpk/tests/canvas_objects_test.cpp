// The canvas's cached brushes, pens and fonts: their hash names, sharing by
// reference count, trimming, and the requests of the canvas that choose them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gpk/canvas/graphic_canvas.h"
#include "gpk/objects/brush_obj.h"
#include "gpk/objects/font.h"
#include "gpk/objects/font_obj.h"
#include "gpk/objects/pen_obj.h"

namespace KORVANE_FILE_NAMESPACE {

// A canvas released at the end of the test.
struct CanvasHolder {
  // The holder owns the reference the constructor gives, and the destructor drops it, so the
  // canvas is released even when an ASSERT leaves the test early.
  KcGraphicCanvas* canvas = new KcGraphicCanvas(nullptr);
  ~CanvasHolder() { canvas->Release(); }
  KcGraphicCanvas* operator->() const { return canvas; }
};

// Fields not set here stay zero, so a test only changes what it is about. A negative height asks
// for a character height, a positive one for a cell height. VARIABLE_PITCH | FF_SWISS is 2 | 32,
// the 34 seen in the expected font names.
LOGFONT ArialRecord(LONG height) {
  LOGFONT font{};
  font.lfHeight = height;
  font.lfWeight = FW_NORMAL;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::strcpy(font.lfFaceName, "Arial");
  return font;
}

TEST(CanvasObjects, HashNamesFollowTheirFixedForms) {
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(8, 8, 1, 1, nullptr));
  CString patternName;
  // A pattern brush is named after its bitmap's handle, cut to 32 bits and written in hex. The
  // handle differs from run to run, so the expected name has to be built here.
  patternName.Format("P%lx", static_cast<DWORD>(reinterpret_cast<uintptr_t>(bitmap.m_hObject)));
  LOGFONT italic = ArialRecord(-16);
  italic.lfItalic = 1;
  italic.lfEscapement = 900;
  // Every field at its widest; no face; a face filling the record without
  // a closing zero.
  LOGFONT everything = ArialRecord(2147483647);
  everything.lfWeight = FW_HEAVY;
  everything.lfItalic = 255;
  everything.lfUnderline = 1;
  everything.lfStrikeOut = 1;
  everything.lfPitchAndFamily = 255;
  // Written as a subtraction because 2147483648 does not fit an int, so the smallest value cannot
  // be spelled as one negated literal.
  everything.lfEscapement = -2147483647 - 1;
  everything.lfOrientation = -3600;
  LOGFONT noFace{};
  LOGFONT fullFace{};
  // All 32 characters are used, so the name must be built with a bound of LF_FACESIZE and not by
  // looking for a closing zero.
  std::memset(fullFace.lfFaceName, 'F', sizeof fullFace.lfFaceName);
  const CString fullFaceName = CString('F', LF_FACESIZE) + ",0,0,0,0,0,0,0,0";
  // A COLORREF holds blue, green and red from high to low byte and is printed in hex without
  // leading zeros: RGB(0, 0x12, 0xAB) gives "ab1200". Hatched brushes put the hatch style first
  // (HS_CROSS is 4); pens are colour, width, style (PS_DOT is 2). Fonts list face, height, weight,
  // three style flags, pitch and family, escapement and orientation.
  const struct {
    CString name;
    const char* expected;
  } cases[] = {
      {KcCanvasBrush::MakeHashName(), ""},
      {KcCanvasBrush::MakeHashName(RGB(255, 0, 0)), "ff"},
      {KcCanvasBrush::MakeHashName(RGB(0, 0x12, 0xAB)), "ab1200"},
      {KcCanvasBrush::MakeHashName(HS_CROSS, RGB(0, 255, 0)), "4,ff00"},
      {KcCanvasBrush::MakeHashName(&bitmap), patternName},
      {KcCanvasPen::MakeHashName(), ""},
      {KcCanvasPen::MakeHashName(PS_DOT, 5, RGB(0, 255, 0)), "ff00,5,2"},
      {KcCanvasPen::MakeHashName(PS_SOLID, -3, RGB(0, 0, 0)), "0,-3,0"},
      {KcCanvasFont::MakeHashName(italic), "Arial,-16,400,1,0,0,34,900,0"},
      {KcCanvasFont::MakeHashName(everything), "Arial,2147483647,900,255,1,1,255,-2147483648,-3600"},
      {KcCanvasFont::MakeHashName(noFace), ",0,0,0,0,0,0,0,0"},
      {KcCanvasFont::MakeHashName(fullFace), fullFaceName},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.name, c.expected);
}

// Width -3 must come back with its sign: the getters report what was asked for, not the width the
// GDI pen was made with.
TEST(CanvasObjects, PenReadsItsAttributesBackFromItsName) {
  const struct {
    int style, width;
    COLORREF color;
  } cases[] = {{PS_DOT, 5, RGB(0, 255, 0)}, {PS_DASHDOTDOT, 0, RGB(1, 2, 3)}, {PS_SOLID, -3, 0}};
  for (const auto& c : cases) {
    KcCanvasPen* pen = new KcCanvasPen(c.style, c.width, c.color);
    EXPECT_EQ(pen->GetPenStyle(), c.style);
    EXPECT_EQ(pen->GetPenWidth(), c.width);
    EXPECT_EQ(pen->GetColorRef(), c.color);
    pen->Release();
  }
  // A hollow pen has an empty name, and each attribute then reads as zero. Zero is also PS_SOLID,
  // so the getters alone do not tell it from a black solid pen of width 0.
  KcCanvasPen* hollow = new KcCanvasPen();
  EXPECT_EQ(hollow->GetColorRef(), 0u);
  EXPECT_EQ(hollow->GetPenWidth(), 0);
  EXPECT_EQ(hollow->GetPenStyle(), 0);
  hollow->Release();
}

TEST(CanvasObjects, PensAreMadeAtASafeWidthButNamedAsAsked) {
  const struct {
    int asked, made;
  } cases[] = {{0, 0}, {1, 1}, {-3, 3}, {32767, 32767}, {40000, 32767}, {INT_MIN, 32767}};
  // The width is made positive first and then capped at 32767. INT_MIN has no positive counterpart
  // in an int, so plain negation would overflow; it has to end at the cap as well.
  for (const auto& c : cases) EXPECT_EQ(KcCanvasPen::GetSafePenWidth(c.asked), c.made) << c.asked;

  KcCanvasPen* wide = new KcCanvasPen(PS_SOLID, 40000, RGB(0, 0, 255));
  EXTLOGPEN made{};
  // The assertion matters because a failed read would leave the record zeroed, and the checks
  // below would then compare against nothing.
  ASSERT_GT(wide->GetExtLogPen(&made), 0);
  EXPECT_EQ(made.elpWidth, 32767u);
  EXPECT_EQ(made.elpPenStyle & PS_TYPE_MASK, static_cast<DWORD>(PS_GEOMETRIC));
  EXPECT_EQ(made.elpPenStyle & PS_ENDCAP_MASK, static_cast<DWORD>(PS_ENDCAP_FLAT));
  EXPECT_EQ(wide->GetPenWidth(), 40000);
  wide->Release();
}

TEST(CanvasCaches, RequestsShareOneObjectPerKey) {
  CanvasHolder canvas;
  KcCanvasBrush* first = canvas->GetSolidBrush(RGB(255, 0, 0));
  KcCanvasBrush* second = canvas->GetBrush(FillSolid, RGB(255, 0, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // Each request hands its caller a reference of its own, which the caller must release; the
  // cache's reference keeps the brush alive after that.
  EXPECT_EQ(first->GetRefCount(), 3);  // the cache and two callers
  second->Release();
  first->Release();

  // A pen of 40000 units is kept under its own name: 32767 makes another.
  KcCanvasPenDLP* pens = canvas->GetPenCache();
  KcCanvasPen* wide = pens->GetPen(PS_SOLID, 40000, 0);
  // Both pens are 32767 wide in GDI, but the key is the width asked for, so they stay two entries.
  KcCanvasPen* capped = pens->GetPen(PS_SOLID, 32767, 0);
  EXPECT_NE(wide, capped);
  EXPECT_EQ(pens->GetCount(), 2);
  wide->Release();
  capped->Release();

  // The hollow brush is kept under the empty name.
  KcCanvasBrush* hollow = canvas->GetBrush(FillUnfilled, RGB(1, 2, 3));
  KcCanvasBrush* kept = nullptr;
  // Lookup only lends the pointer and adds no reference, so `kept` is not released.
  ASSERT_TRUE(canvas->GetBrushCache()->Lookup("", kept));
  EXPECT_EQ(kept, hollow);
  hollow->Release();
}

// While a pass holds thousands of brushes, trimming before every request
// would walk them all each time: a trim that frees little waits until the
// cache has doubled.
TEST(CanvasCaches, ATrimThatFreesLittleWaitsForTheCacheToDouble) {
  CanvasHolder canvas;
  std::vector<KcCanvasBrush*> held;
  // Trimming happens before a new brush is added: the ninth request finds 8 entries, the
  // seventeenth finds 16. Every brush is still held here, so each trim frees nothing and doubles
  // the next threshold.
  for (int i = 0; i < 20; ++i) held.push_back(canvas->GetSolidBrush(RGB(i, 0, 0)));
  // Trimmed at 8 and 16, freeing nothing: the next trim waits for 32.
  for (KcCanvasBrush* brush : held) brush->Release();
  // Eleven more brushes join the twenty. Each is released at once but stays cached, because the
  // cache keeps its own reference until a trim.
  for (int i = 20; i < 31; ++i) canvas->GetSolidBrush(RGB(i, 0, 0))->Release();
  EXPECT_EQ(canvas->GetBrushCache()->GetCount(), 31);
  // This request finds 31 entries, one short of the threshold, so nothing is dropped although no
  // caller holds any of them.
  canvas->GetSolidBrush(RGB(31, 0, 0))->Release();
  EXPECT_EQ(canvas->GetBrushCache()->GetCount(), 32);
  // Thirty-two: the request trims them all first.
  canvas->GetSolidBrush(RGB(32, 0, 0))->Release();
  // All 32 go, then the brush just requested is added, which leaves one.
  EXPECT_EQ(canvas->GetBrushCache()->GetCount(), 1);
}

TEST(CanvasCaches, AManyEntriesCacheGrowsItsTableOfBuckets) {
  CanvasHolder canvas;
  std::vector<KcCanvasBrush*> held;
  // One colour byte holds only 256 values, so the green byte carries the rest: i = 256 becomes
  // RGB(0, 1, 0). That keeps all 300 keys different.
  for (int i = 0; i < 300; ++i) held.push_back(canvas->GetSolidBrush(RGB(i % 256, i / 256, 0)));
  // The trims at 256 left 256 held entries: the table grew past them.
  EXPECT_GT(canvas->GetBrushCache()->GetHashTableSize(), 256u);
  for (int i = 0; i < 300; ++i) {
    // Entries must move to their new buckets when the table grows. One left behind would be missed
    // here, and a second brush would be made for the same key.
    KcCanvasBrush* again = canvas->GetSolidBrush(RGB(i % 256, i / 256, 0));
    EXPECT_EQ(again, held[static_cast<size_t>(i)]) << "still found after the table grew";
    again->Release();
  }
  for (KcCanvasBrush* brush : held) brush->Release();
}

// The black brush stays held throughout, so it must survive the trim that takes the other seven.
TEST(CanvasCaches, TrimmingDropsOnlyWhatNobodyHoldsOnceEightAreKept) {
  CanvasHolder canvas;
  KcCanvasBrush* held = canvas->GetSolidBrush(RGB(0, 0, 0));
  for (int i = 1; i < 7; ++i) canvas->GetSolidBrush(RGB(i, 0, 0))->Release();
  EXPECT_EQ(canvas->GetBrushCache()->GetCount(), 7);
  // Seven entries: the next request does not trim.
  canvas->GetSolidBrush(RGB(7, 0, 0))->Release();
  EXPECT_EQ(canvas->GetBrushCache()->GetCount(), 8);
  // Eight: the request first drops the seven that only the cache holds.
  KcCanvasBrush* fresh = canvas->GetSolidBrush(RGB(8, 0, 0));
  // What remains is the held brush and the one just made.
  EXPECT_EQ(canvas->GetBrushCache()->GetCount(), 2);
  KcCanvasBrush* kept = nullptr;
  EXPECT_TRUE(canvas->GetBrushCache()->Lookup(KcCanvasBrush::MakeHashName(RGB(0, 0, 0)), kept));
  EXPECT_EQ(kept, held);
  // One reference is the cache's and one is `held`: neither the trim nor the lookup changed the
  // count.
  EXPECT_EQ(held->GetRefCount(), 2);
  fresh->Release();
  held->Release();
}

TEST(CanvasCaches, FillTypesChooseTheirBrushes) {
  CanvasHolder canvas;
  const COLORREF red = RGB(255, 0, 0);
  const struct {
    KeFillPattern pattern;
    UINT style;
    ULONG_PTR hatch;
  } cases[] = {
      {FillUnfilled, BS_NULL, 0},
      {FillSolid, BS_SOLID, 0},
      {FillHorizontal, BS_HATCHED, HS_HORIZONTAL},
      {FillVertical, BS_HATCHED, HS_VERTICAL},
      {FillForwardDiagonal, BS_HATCHED, HS_FDIAGONAL},
      {FillBackwardDiagonal, BS_HATCHED, HS_BDIAGONAL},
      {FillCrossHatch, BS_HATCHED, HS_CROSS},
      {FillDiagonalHatch, BS_HATCHED, HS_DIAGCROSS},
  };
  for (const auto& c : cases) {
    KcCanvasBrush* brush = canvas->GetBrush(c.pattern, red);
    ASSERT_NE(brush, nullptr) << c.pattern;
    // The style is read back from the GDI object itself, so this checks the brush that was made
    // and not just its name.
    LOGBRUSH made{};
    ASSERT_GT(brush->GetLogBrush(&made), 0);
    EXPECT_EQ(made.lbStyle, c.style) << c.pattern;
    // lbHatch has a meaning only for hatched brushes here, so it is not compared for null and
    // solid ones.
    if (c.style == BS_HATCHED) {
      EXPECT_EQ(made.lbHatch, c.hatch) << c.pattern;
    }
    brush->Release();
  }
  // A gradient has no single brush, and a value outside the enumeration is refused too. Callers
  // must be ready for null.
  EXPECT_EQ(canvas->GetBrush(FillGradient, red), nullptr);
  EXPECT_EQ(canvas->GetBrush(static_cast<KeFillPattern>(9), red), nullptr);

  KcBrushObj fill;
  fill.SetFillType(FillCrossHatch);
  fill.SetForegroundColor(RGB(0, 0, 255));
  KcCanvasBrush* hatched = canvas->GetBrush(fill);
  // The overload taking a fill object uses its foreground colour; blue is the high byte, hence
  // ff0000.
  EXPECT_STREQ(hatched->GetHashName(), "4,ff0000");
  hatched->Release();
}

// The width in units is points * 96 / 72 * zoom: 3 points give 4 at zoom 1 and 8 at zoom 2. Unlike
// a direct request to the pen cache, the canvas caps the width before naming the pen. At zoom 1e12
// the product is far beyond an int, so it must be limited before it is converted.
TEST(CanvasCaches, PensFollowTheZoomAndStayWithinTheirLimits) {
  CanvasHolder canvas;  // 96 logical units per inch
  const struct {
    int type;
    double points, zoom;
    const char* name;
  } cases[] = {
      {LineDash, 3, 1, "ff,4,1"},  // 3 points are 4 units
      {LineDot, 3, 2, "ff,8,2"},   // twice the zoom, twice the width
      {9, 3, 1, "ff,4,0"},         // no such line type: Solid
      {LineNull, 0, 1, "ff,0,5"},
      {LineSolid, 30000, 1, "ff,32767,0"},  // 40000 units, capped
      {LineSolid, 1, 1e12, "ff,32767,0"},   // a zoom beyond every limit
  };
  for (const auto& c : cases) {
    // The zoom is state of the canvas, so it has to be set before the pen is requested.
    canvas->set_transforms(c.zoom, c.zoom);
    KcCanvasPen* pen = canvas->GetPen(static_cast<KeLineType>(c.type), c.points, RGB(255, 0, 0));
    ASSERT_NE(pen, nullptr);
    EXPECT_STREQ(pen->GetHashName(), c.name);
    pen->Release();
  }
  // The last case left a zoom of 1e12, which would cap this pen as well. At zoom 1, 1.5 points
  // make 2 units.
  canvas->set_transforms(1, 1);
  KcPenObj line(RGB(0, 0, 255), 1.5, LineDashDot);
  KcCanvasPen* pen = canvas->GetPen(line);
  EXPECT_STREQ(pen->GetHashName(), "ff0000,2,3");
  pen->Release();
}

TEST(CanvasCaches, FontsAreKeyedWithoutTheirCharacterSet) {
  CanvasHolder canvas;
  LOGFONT western = ArialRecord(-16);
  LOGFONT greek = western;
  greek.lfCharSet = GREEK_CHARSET;
  KcCanvasFont* first = canvas->GetFontCache()->GetFont(western);
  KcCanvasFont* second = canvas->GetFontCache()->GetFont(greek);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->ValidFont());
  // The two records differ only in lfCharSet, which the name leaves out, so the second request
  // finds the first font.
  EXPECT_EQ(first, second);
  first->Release();
  second->Release();
}

TEST(CanvasCaches, FontRequestsSetSizeAndStyle) {
  CanvasHolder canvas;
  const KcFont* face = KcFont::FindFont("DejaVu Sans");
  ASSERT_NE(face, nullptr);
  // The four flags are bold, italic, underline and strikeout, followed by the size in points and
  // the angle in tenths of a degree. 12 points at 96 units per inch are 16 units, stored as a
  // negative character height.
  KcCanvasFont* font = canvas->GetCreateFont(face, true, true, false, true, 12, 450, 0);
  ASSERT_NE(font, nullptr);
  LOGFONT made{};
  font->GetLogFont(&made);
  EXPECT_EQ(made.lfHeight, -16);
  EXPECT_EQ(made.lfWeight, FW_BOLD);
  EXPECT_EQ(made.lfItalic, 1);
  EXPECT_EQ(made.lfStrikeOut, 1);
  EXPECT_EQ(made.lfEscapement, 450);
  font->Release();

  // Without a font the default sans-serif face is used.
  KcCanvasFont* fallback = canvas->GetCreateFont(nullptr, false, false, true, false, 9, 0, 0);
  ASSERT_NE(fallback, nullptr);
  fallback->GetLogFont(&made);
  EXPECT_EQ(made.lfHeight, -12);
  EXPECT_EQ(made.lfUnderline, 1);
  EXPECT_STREQ(made.lfFaceName, KcFont::GetDefaultSansSerifFont()->GetFontName());
  fallback->Release();

  KcFontObj attribute;
  attribute.SetBold(true);
  // The font object supplies the style, while the size is passed separately: 24 points become 32
  // units.
  KcCanvasFont* fromAttribute = canvas->GetCreateFont(attribute, 24);
  ASSERT_NE(fromAttribute, nullptr);
  fromAttribute->GetLogFont(&made);
  EXPECT_EQ(made.lfHeight, -32);
  EXPECT_EQ(made.lfWeight, FW_BOLD);
  fromAttribute->Release();
}

TEST(CanvasCaches, HighlightBrushesAreThreeSharedPatterns) {
  for (int type = HighlightCheckerboard; type <= HighlightDiagonal; ++type) {
    CBrush* brush = KcGraphicCanvas::GetHighlightBrush(static_cast<KeHighlightBrushType>(type));
    ASSERT_NE(brush, nullptr);
    // The brushes belong to the class and not to a canvas, so a repeated request returns the same
    // pointer and the caller releases nothing.
    EXPECT_EQ(brush, KcGraphicCanvas::GetHighlightBrush(static_cast<KeHighlightBrushType>(type)));
    LOGBRUSH made{};
    brush->GetLogBrush(&made);
    EXPECT_EQ(made.lbStyle, static_cast<UINT>(BS_PATTERN));
  }
  EXPECT_EQ(KcGraphicCanvas::GetHighlightBrush(static_cast<KeHighlightBrushType>(3)), nullptr);
}

TEST(CanvasControlIds, GivesOutAThousandAndTwentyFourIdsAndReusesReleasedOnes) {
  CanvasHolder canvas;
  UINT id = 0;
  for (UINT expected = 0; expected < 1024; ++expected) {
    // Ids are given out in rising order from 0; asserting stops at the first wrong one instead of
    // reporting a thousand.
    ASSERT_TRUE(canvas->GetUnusedControlId(&id));
    ASSERT_EQ(id, expected);
  }
  // With all ids in use the request fails, so callers must check the result before using the id.
  EXPECT_FALSE(canvas->GetUnusedControlId(&id));
  canvas->ReleaseControlId(7);
  ASSERT_TRUE(canvas->GetUnusedControlId(&id));
  EXPECT_EQ(id, 7u);
  // An id released twice, or never given, is not handed to a second control.
  canvas->ReleaseControlId(9);
  canvas->ReleaseControlId(9);
  canvas->ReleaseControlId(5000);
  ASSERT_TRUE(canvas->GetUnusedControlId(&id));
  EXPECT_EQ(id, 9u);
  // Only one id was free despite three releases: the second release of 9 and the id 5000, outside
  // the range, added nothing.
  EXPECT_FALSE(canvas->GetUnusedControlId(&id));
}

}  // namespace
