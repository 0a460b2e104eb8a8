// Handles, stock objects, object descriptions, selection, palettes, and
// contexts over surfaces that a caller owns.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cairo.h>

#include <set>
#include <string>

#include "platform/gdi/surface_dc.h"
#include "platform/gdi/tests/gdi_test_support.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

// Creates GDI objects of many kinds and checks how their handles behave when they are queried,
// selected, deleted or passed to the wrong call. Value turns a handle into an integer, for range
// checks and for SelectObject results that are region codes instead of handles. The later tests
// draw through contexts and read the pixels back, either from a Canvas or straight from a cairo
// surface. Objects made here are selected out of a context before deletion, except where a test is
// about deleting a selected one.
uintptr_t Value(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

TEST(Handles, SmallIntegersThatDieWithTheirObject) {
  HBRUSH a = CreateSolidBrush(RGB(1, 2, 3));
  HPEN b = CreatePen(PS_DOT, 0, RGB(4, 5, 6));
  EXPECT_NE(a, nullptr);
  // Below 2^31 a handle survives a trip through a signed 32-bit integer without changing its value
  // or sign.
  EXPECT_LT(Value(a), uintptr_t{1} << 31);
  EXPECT_LT(Value(b), uintptr_t{1} << 31);
  EXPECT_NE(Value(a), Value(b));
  EXPECT_TRUE(DeleteObject(a));
  EXPECT_EQ(GetObjectType(a), 0u);
  EXPECT_FALSE(DeleteObject(a));
  // A new object may take the slot, never the old handle value.
  HBRUSH c = CreateSolidBrush(RGB(7, 8, 9));
  // If a handle value came back into use, a stale copy of it would silently reach the new object.
  // The old value therefore has to stay dead even after its slot is filled again.
  EXPECT_NE(Value(c), Value(a));
  EXPECT_EQ(GetObjectType(a), 0u);
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(uintptr_t{3})), 0u);
  DeleteObject(b);
  DeleteObject(c);
}

TEST(Handles, KindsOfObjects) {
  HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  HDC memory = CreateCompatibleDC(display);
  LOGBRUSH solid{BS_SOLID, 0, 0};
  LOGFONTA lf{};
  LOGPALETTE palette{0x300, 1, {{1, 2, 3, 0}}};
  // The two ways of making a pen report different types: CreatePen gives OBJ_PEN and ExtCreatePen
  // gives OBJ_EXTPEN. Code that tests for a pen by type has to accept both.
  struct {
    HGDIOBJ object;
    DWORD type;
  } cases[] = {
      {CreatePen(PS_SOLID, 1, 0), OBJ_PEN},
      {ExtCreatePen(PS_GEOMETRIC | PS_DASH, 3, &solid, 0, nullptr), OBJ_EXTPEN},
      {CreateSolidBrush(0), OBJ_BRUSH},
      {CreateFontIndirectA(&lf), OBJ_FONT},
      {CreateBitmap(2, 2, 1, 32, nullptr), OBJ_BITMAP},
      {CreateRectRgn(0, 0, 1, 1), OBJ_REGION},
      {CreatePalette(&palette), OBJ_PAL},
      {display, OBJ_DC},
      {memory, OBJ_MEMDC},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetObjectType(c.object), c.type);
    // The two contexts are left alive here, because the checks after the loop need them.
    if (c.type != OBJ_DC && c.type != OBJ_MEMDC) {
      EXPECT_TRUE(DeleteObject(c.object)) << c.type;
    }
  }
  EXPECT_FALSE(DeleteObject(memory)) << "contexts go with DeleteDC";
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(DeleteDC(display));
}

// Calls that take one kind of handle refuse every other kind, and selecting
// each kind hands back the handle it replaced.
TEST(Handles, EachCallTakesItsOwnKindOnly) {
  HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  HDC memory = CreateCompatibleDC(display);
  LOGBRUSH solid{BS_SOLID, 0, 0};
  LOGFONTA lf{};
  LOGPALETTE palette{0x300, 1, {{1, 2, 3, 0}}};
  const HGDIOBJ pen = CreatePen(PS_SOLID, 1, 0);
  const HGDIOBJ extPen = ExtCreatePen(PS_GEOMETRIC | PS_DASH, 3, &solid, 0, nullptr);
  const HGDIOBJ brush = CreateSolidBrush(RGB(9, 8, 7));
  const HGDIOBJ font = CreateFontIndirectA(&lf);
  const HGDIOBJ bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
  const HGDIOBJ region = CreateRectRgn(0, 0, 1, 1);
  const HGDIOBJ hpal = CreatePalette(&palette);
  const HGDIOBJ all[] = {pen, extPen, brush, font, bitmap, region, hpal, display, memory};
  Canvas canvas(4, 4);
  const RECT box{0, 0, 2, 2};
  // Every handle goes through three calls, each of which may succeed for its own kind only:
  // FillRect for the brush, SetBkColor for the two contexts, GetRgnBox for the region. The casts
  // are what let the wrong kinds compile.
  for (HGDIOBJ h : all) {
    const DWORD type = GetObjectType(h);
    EXPECT_EQ(FillRect(canvas.dc(), &box, static_cast<HBRUSH>(h)) != 0, h == brush) << type;
    const bool isDC = h == display || h == memory;
    EXPECT_EQ(SetBkColor(static_cast<HDC>(h), RGB(1, 1, 1)) != CLR_INVALID, isDC) << type;
    RECT rgnBox{};
    EXPECT_EQ(GetRgnBox(static_cast<HRGN>(h), &rgnBox) != 0, h == region) << type;
  }
  // The brush's colour is still there although other handles were tried after it, so the refused
  // fills painted nothing.
  EXPECT_EQ(canvas.At(1, 1), RGB(9, 8, 7));

  EXPECT_EQ(SelectObject(memory, pen), GetStockObject(BLACK_PEN));
  // Both kinds of pen share one place in the context: the extended pen replaces the plain one and
  // is what OBJ_PEN then reports.
  EXPECT_EQ(SelectObject(memory, extPen), pen);
  EXPECT_EQ(GetCurrentObject(memory, OBJ_PEN), extPen);
  EXPECT_EQ(SelectObject(memory, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(memory, font), GetStockObject(SYSTEM_FONT));
  // This bitmap came with the context and is not a stock object, so its handle has to be kept in
  // order to put it back later.
  const HGDIOBJ firstBitmap = GetCurrentObject(memory, OBJ_BITMAP);
  EXPECT_EQ(SelectObject(memory, bitmap), firstBitmap);
  // A region becomes the clip region, and the result is its complexity, not the handle of an
  // earlier region.
  EXPECT_EQ(Value(SelectObject(memory, region)), static_cast<uintptr_t>(SIMPLEREGION));
  EXPECT_EQ(SelectObject(memory, hpal), nullptr);
  EXPECT_EQ(SelectObject(memory, display), nullptr);
  EXPECT_EQ(SelectObject(static_cast<HDC>(brush), pen), nullptr);
  // The defaults go back in first, so that none of the pens, brushes, fonts or bitmaps is in use
  // when it is deleted below.
  SelectObject(memory, GetStockObject(BLACK_PEN));
  SelectObject(memory, GetStockObject(WHITE_BRUSH));
  SelectObject(memory, GetStockObject(SYSTEM_FONT));
  SelectObject(memory, firstBitmap);
  for (HGDIOBJ h : {pen, extPen, brush, font, bitmap, region, hpal}) EXPECT_TRUE(DeleteObject(h));
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(DeleteDC(display));
}

TEST(StockObjects, SharedAndNeverDeleted) {
  const int kinds[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH,
                       NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN, OEM_FIXED_FONT,
                       ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                       DEFAULT_PALETTE, SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT};
  std::set<uintptr_t> seen;
  for (int kind : kinds) {
    HGDIOBJ object = GetStockObject(kind);
    ASSERT_NE(object, nullptr) << kind;
    EXPECT_EQ(GetStockObject(kind), object);
    // Deleting a stock object reports success but does nothing, so callers need not tell stock
    // handles from their own.
    EXPECT_TRUE(DeleteObject(object));
    EXPECT_NE(GetObjectType(object), 0u) << kind << " survives DeleteObject";
    seen.insert(Value(object));
  }
  // Each of the 17 kinds has a handle of its own. HOLLOW_BRUSH is not in the list because it is
  // another name for NULL_BRUSH and would add no new handle.
  EXPECT_EQ(seen.size(), std::size(kinds));
  // 9 is a gap in the numbering, between NULL_PEN at 8 and OEM_FIXED_FONT at 10.
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(100), nullptr);
  LOGBRUSH gray;
  GetObjectA(GetStockObject(GRAY_BRUSH), sizeof gray, &gray);
  EXPECT_EQ(gray.lbColor, RGB(128, 128, 128));
  LOGFONTA gui;
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
  // A negative height measures the characters without internal leading: 8 points at 96 dpi are 8 *
  // 96 / 72 = 10.7, rounded to 11.
  EXPECT_EQ(gui.lfHeight, -11);
  EXPECT_STREQ(gui.lfFaceName, "MS Shell Dlg");
  LOGBRUSH hollow;
  GetObjectA(GetStockObject(HOLLOW_BRUSH), sizeof hollow, &hollow);
  EXPECT_EQ(hollow.lbStyle, static_cast<UINT>(BS_NULL));
}

TEST(Objects, DescriptionsAndTheSizesTheyNeed) {
  HPEN pen = CreatePen(PS_DASHDOT, 3, RGB(9, 8, 7));
  LOGPEN lp;
  // With a null buffer the call returns the size it needs, so a caller can ask first and allocate
  // afterwards.
  EXPECT_EQ(GetObjectA(pen, 0, nullptr), static_cast<int>(sizeof lp));
  ASSERT_EQ(GetObjectA(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASHDOT));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
  LOGBRUSH brush{BS_SOLID, RGB(1, 1, 1), 0};
  HPEN extended = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_SOLID, 6, &brush, 0, nullptr);
  EXTLOGPEN elp;
  ASSERT_EQ(GetObjectA(extended, sizeof elp, &elp), static_cast<int>(sizeof elp));
  EXPECT_EQ(elp.elpWidth, 6u);
  // PS_SOLID is zero, so it leaves no trace in the style that is read back.
  EXPECT_EQ(elp.elpPenStyle, static_cast<DWORD>(PS_GEOMETRIC | PS_ENDCAP_SQUARE));
  HBITMAP bitmap = CreateBitmap(5, 3, 1, 1, nullptr);
  BITMAP bm;
  ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 5);
  EXPECT_EQ(bm.bmHeight, 3);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // Five pixels of one bit fit in one byte, which is padded to two.
  EXPECT_EQ(bm.bmWidthBytes, 2) << "rows in whole 16-bit words";
  EXPECT_EQ(bm.bmBits, nullptr);
  LOGPALETTE palette{0x300, 1, {{1, 2, 3, 0}}};
  HPALETTE hpal = CreatePalette(&palette);
  // For a palette, GetObjectA gives just the number of entries, as a 16-bit value; the colours
  // need GetPaletteEntries.
  WORD entries = 0;
  ASSERT_EQ(GetObjectA(hpal, sizeof entries, &entries), 2);
  EXPECT_EQ(entries, 1);
  PALETTEENTRY entry;
  ASSERT_EQ(GetPaletteEntries(hpal, 0, 1, &entry), 1u);
  EXPECT_EQ(entry.peGreen, 2);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(extended),
                    static_cast<HGDIOBJ>(bitmap), static_cast<HGDIOBJ>(hpal)}) {
    DeleteObject(o);
  }
  // Pens and brushes that cannot be made.
  EXPECT_EQ(CreatePen(9, 1, 0), nullptr);
  // A cosmetic pen must be one unit wide, a user style needs an array of dash lengths, and hatch
  // styles run from 0 to 5.
  EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 2, &brush, 0, nullptr), nullptr);
  EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 2, &brush, 0, nullptr), nullptr);
  EXPECT_EQ(CreateHatchBrush(6, 0), nullptr);
}

TEST(Selection, ContextsSwapObjectsAndKeepDeletedOnesAlive) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAP initial;
  GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof initial, &initial);
  EXPECT_EQ(initial.bmWidth, 1);
  EXPECT_EQ(initial.bmBitsPixel, 1) << "a new memory context holds a 1 x 1 monochrome bitmap";
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));

  Canvas canvas(10, 10);
  HBITMAP taken = canvas.bitmap();
  // The canvas already holds this bitmap in its own context, so the second selection fails.
  EXPECT_EQ(SelectObject(dc, taken), nullptr) << "a bitmap is in one context at a time";

  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  EXPECT_EQ(SelectObject(canvas.dc(), red), GetStockObject(WHITE_BRUSH));
  // Deletion succeeds while the brush is selected, but the context keeps the object usable, as the
  // red pixel below shows.
  EXPECT_TRUE(DeleteObject(red));
  Rectangle(canvas.dc(), 0, 0, 10, 10);  // still draws with the selected brush
  EXPECT_EQ(canvas.At(5, 5), RGB(255, 0, 0));
  HRGN region = CreateRectRgn(0, 0, 2, 2);
  EXPECT_EQ(Value(SelectObject(canvas.dc(), region)), static_cast<uintptr_t>(SIMPLEREGION));
  EXPECT_FALSE(PtVisible(canvas.dc(), 5, 5));
  // Passing null removes the clip region, so the whole canvas can be drawn on again.
  SelectClipRgn(canvas.dc(), nullptr);
  DeleteObject(region);
  LOGPALETTE palette{0x300, 1, {{1, 2, 3, 0}}};
  HPALETTE hpal = CreatePalette(&palette);
  EXPECT_EQ(SelectPalette(dc, hpal, FALSE), GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(RealizePalette(dc), 0u);
  EXPECT_EQ(SelectObject(dc, hpal), nullptr) << "palettes go through SelectPalette";
  SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(hpal);
  DeleteDC(dc);
}

TEST(SurfaceContexts, DrawOnTheCallersSurfaceAndSavePictures) {
  for (cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32}) {
    cairo_surface_t* surface = cairo_image_surface_create(format, 30, 20);
    HDC dc = korvane::CreateDCForSurface(surface);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(korvane::GetDCSurface(dc), surface);
    RECT all{0, 0, 30, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT box{5, 5, 10, 10};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &box, blue);
    DeleteObject(blue);
    // cairo may hold back drawing, so the surface has to be flushed before its memory is read
    // directly.
    cairo_surface_flush(surface);
    const uint32_t* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    // cairo gives the stride in bytes; divided by 4 it counts 32-bit pixels, so data[6 * stride +
    // 6] is pixel (6, 6), inside the blue box.
    int stride = cairo_image_surface_get_stride(surface) / 4;
    // The mask drops the top byte, which is alpha in ARGB32 and undefined in RGB24.
    EXPECT_EQ(data[6 * stride + 6] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(data[0] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    RECT clip;
    GetClipBox(dc, &clip);
    EXPECT_EQ(clip.right, 30);
    std::string path = PicturePath("surface_context.png");
    EXPECT_TRUE(korvane::SaveDCAsPng(dc, path.c_str()));
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(DeleteDC(dc));
    // The surface stays the caller's.
    EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
  }
  // A recording surface stores drawing operations and has no pixel memory, and no context is made
  // for it. A metafile context likewise cannot be saved as a picture.
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr);
  EXPECT_EQ(korvane::CreateDCForSurface(recording), nullptr);
  cairo_surface_destroy(recording);
  HDC metafile = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(korvane::SaveDCAsPng(metafile, PicturePath("never.png").c_str()));
  DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
  Canvas canvas(4, 4);
  EXPECT_TRUE(korvane::SaveBitmapAsPng(canvas.bitmap(), PicturePath("bitmap.png").c_str()));
}

TEST(SurfaceContexts, AntialiasingOnlyWhenAsked) {
  Canvas sharp(40, 40), smooth(40, 40);
  ASSERT_TRUE(korvane::SetAntialias(smooth.dc(), true));
  for (Canvas* canvas : {&sharp, &smooth}) {
    SelectObject(canvas->dc(), GetStockObject(BLACK_BRUSH));
    Ellipse(canvas->dc(), 2, 2, 38, 38);
    MoveToEx(canvas->dc(), 0, 39, nullptr);
    LineTo(canvas->dc(), 39, 20);
  }
  // Counts pixels that are neither black nor white. With black ink on white, only blended edges
  // can produce them, so a sharp canvas must give exactly 0.
  auto greys = [](const Canvas& c) {
    int n = 0;
    for (COLORREF p : c.Pixels()) n += p != RGB(0, 0, 0) && p != RGB(255, 255, 255);
    return n;
  };
  EXPECT_EQ(greys(sharp), 0);
  EXPECT_GT(greys(smooth), 20);
}

}  // namespace
}  // namespace korvane::gdi::test
