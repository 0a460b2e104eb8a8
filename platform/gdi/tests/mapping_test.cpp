// Mapping modes, origins and extents (LPtoDP and DPtoLP), right-to-left
// layout, saved states and the device capabilities.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/printer_output.h"
#include "platform/gdi/tests/gdi_test_support.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

// Asks contexts for converted points, saved settings and capabilities and, where drawing matters,
// reads pixels back from a Canvas. MappingCase is one row of the table that the first test
// converts in both directions. Each test creates its own contexts, so no state passes between
// tests. Drawing tests put the mode or layout back before they read pixels, so that positions
// count in plain device pixels.
struct MappingCase {
  const char* name;
  int mode;
  POINT windowOrg, viewportOrg;
  SIZE windowExt, viewportExt;  // used by MM_ISOTROPIC and MM_ANISOTROPIC
  POINT logical, device;
};

// With extents, device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg. The row
// "anisotropic origins" gives x = (104 - 100) * 1 / 2 + 10 = 12 and y = (98 - 100) * 3 / 2 + 20 =
// 17.
TEST(Mapping, LogicalAndDevicePointsByTable) {
  const MappingCase cases[] = {
      {"text", MM_TEXT, {0, 0}, {0, 0}, {}, {}, {5, 7}, {5, 7}},
      {"text origins", MM_TEXT, {10, 20}, {100, 200}, {}, {}, {15, 25}, {105, 205}},
      {"anisotropic", MM_ANISOTROPIC, {0, 0}, {0, 0}, {1000, 1000}, {100, -50}, {500, 500}, {50, -25}},
      {"anisotropic rounds", MM_ANISOTROPIC, {0, 0}, {0, 0}, {1000, 1000}, {100, -50}, {15, 15}, {2, -1}},
      {"anisotropic origins", MM_ANISOTROPIC, {100, 100}, {10, 20}, {2, 2}, {1, 3}, {104, 98}, {12, 17}},
      {"isotropic shrinks the larger scale", MM_ISOTROPIC, {0, 0}, {0, 0}, {100, 100}, {200, 50}, {100, 100}, {50, 50}},
      {"isotropic keeps signs", MM_ISOTROPIC, {0, 0}, {0, 0}, {100, 100}, {200, -50}, {100, 100}, {50, -50}},
      {"low english", MM_LOENGLISH, {0, 0}, {0, 0}, {}, {}, {100, 100}, {96, -96}},
      {"high metric", MM_HIMETRIC, {0, 0}, {0, 0}, {}, {}, {2540, -2540}, {96, 96}},
      {"twips", MM_TWIPS, {0, 0}, {0, 0}, {}, {}, {1440, 1440}, {96, -96}},
      {"low metric", MM_LOMETRIC, {0, 0}, {0, 0}, {}, {}, {254, 508}, {96, -192}},
  };
  for (const MappingCase& c : cases) {
    Canvas canvas(10, 10);
    HDC dc = canvas.dc();
    SetMapMode(dc, c.mode);
    if (c.mode == MM_ISOTROPIC || c.mode == MM_ANISOTROPIC) {
      // The window goes first because MM_ISOTROPIC fits the viewport to the window's proportions:
      // 200 x 50 asked for a 100 x 100 window becomes 50 x 50.
      SetWindowExtEx(dc, c.windowExt.cx, c.windowExt.cy, nullptr);
      SetViewportExtEx(dc, c.viewportExt.cx, c.viewportExt.cy, nullptr);
    }
    SetWindowOrgEx(dc, c.windowOrg.x, c.windowOrg.y, nullptr);
    SetViewportOrgEx(dc, c.viewportOrg.x, c.viewportOrg.y, nullptr);
    POINT p = c.logical;
    ASSERT_TRUE(LPtoDP(dc, &p, 1)) << c.name;
    EXPECT_EQ(p.x, c.device.x) << c.name;
    EXPECT_EQ(p.y, c.device.y) << c.name;
    // The way back is compared in device units, since rounding loses the logical point: in
    // "anisotropic rounds" 15 becomes 2, which converts back to 20, and 20 gives 2 again.
    p = c.device;
    ASSERT_TRUE(DPtoLP(dc, &p, 1)) << c.name;
    POINT back = p;
    LPtoDP(dc, &back, 1);
    EXPECT_EQ(back.x, c.device.x) << c.name << ": device to logical and back";
    EXPECT_EQ(back.y, c.device.y) << c.name << ": device to logical and back";
  }
}

TEST(Mapping, ExtentsChangeOnlyWhereTheModeAllows) {
  Canvas canvas(10, 10);
  HDC dc = canvas.dc();
  SIZE size;
  EXPECT_TRUE(SetWindowExtEx(dc, 50, 50, nullptr));  // ignored in MM_TEXT
  GetWindowExtEx(dc, &size);
  EXPECT_EQ(size.cx, 1);
  EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
  // A refused extent must leave the old one in force: the next call still reports 1 as the
  // previous width.
  EXPECT_FALSE(SetWindowExtEx(dc, 0, 10, nullptr));
  EXPECT_TRUE(SetWindowExtEx(dc, 10, 20, &size));
  EXPECT_EQ(size.cx, 1);
  SetMapMode(dc, MM_ISOTROPIC);
  // The window is still 10 x 20, so the scales would be 10 across and 5 down. The smaller one
  // applies to both axes, giving 50 x 100.
  SetViewportExtEx(dc, 100, 100, nullptr);
  GetViewportExtEx(dc, &size);
  EXPECT_EQ(size.cx, 50);
  EXPECT_EQ(size.cy, 100);
  EXPECT_EQ(GetMapMode(dc), MM_ISOTROPIC);
}

TEST(Mapping, ScaledDrawingCoversScaledPixels) {
  Canvas canvas(40, 40);
  HDC dc = canvas.dc();
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 1, 1, nullptr);
  SetViewportExtEx(dc, 2, 3, nullptr);
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // Ten units of 2 x 3 pixels cover 20 x 30; the larger canvas leaves room for an overshoot to
  // show.
  RECT r{0, 0, 10, 10};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetMapMode(dc, MM_TEXT);
  RECT ink = canvas.InkBounds(RGB(255, 255, 255));
  EXPECT_EQ((std::vector<LONG>{ink.left, ink.top, ink.right, ink.bottom}),
            (std::vector<LONG>{0, 0, 20, 30}));
}

TEST(Layout, RightToLeftMirrorsCoordinatesAndBitmaps) {
  Canvas canvas(100, 20);
  HDC dc = canvas.dc();
  EXPECT_EQ(SetLayout(dc, LAYOUT_RTL), 0u);
  EXPECT_EQ(GetLayout(dc), LAYOUT_RTL);
  POINT p{10, 5};
  // Mirroring maps x to width - x, here 100 - 10 = 90. The edges 0 and 10 of the rectangle below
  // become 100 and 90, which fills pixels 90 to 99.
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 90);
  RECT left{0, 0, 10, 10};
  FillRect(dc, &left, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetLayout(dc, 0);
  EXPECT_EQ(canvas.At(99, 5), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(90, 5), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(89, 5), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(0, 5), RGB(255, 255, 255));

  // A bitmap copied into a mirrored context comes out mirrored, unless the
  // copy asks to keep its orientation.
  Canvas source(20, 10);
  RECT red{0, 0, 10, 10};
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(source.dc(), &red, brush);
  canvas.Fill(RGB(255, 255, 255));
  SetLayout(dc, LAYOUT_RTL);
  BitBlt(dc, 0, 0, 20, 10, source.dc(), 0, 0, SRCCOPY);
  BitBlt(dc, 40, 0, 20, 10, source.dc(), 0, 0, SRCCOPY | NOMIRRORBITMAP);
  SetLayout(dc, 0);
  // Logical 0..20 is device 80..100; the red left half lands on the right.
  EXPECT_EQ(canvas.At(95, 5), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(85, 5), RGB(255, 255, 255));
  // Logical 40..60 is device 40..60, kept the right way round.
  EXPECT_EQ(canvas.At(45, 5), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(55, 5), RGB(255, 255, 255));
  DeleteObject(brush);
}

TEST(SavedStates, RestoreByLevelOrCountingBack) {
  Canvas canvas(10, 10);
  HDC dc = canvas.dc();
  SetTextColor(dc, RGB(1, 0, 0));
  EXPECT_EQ(SaveDC(dc), 1);
  SetTextColor(dc, RGB(2, 0, 0));
  SetMapMode(dc, MM_TWIPS);
  HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
  EXPECT_EQ(SaveDC(dc), 2);
  SetTextColor(dc, RGB(3, 0, 0));
  // A negative number counts back from the newest state, so -1 takes level 2 off the stack; a
  // positive one names a level as SaveDC returned it.
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetTextColor(dc), RGB(2, 0, 0));
  EXPECT_EQ(GetMapMode(dc), MM_TWIPS);
  EXPECT_TRUE(RestoreDC(dc, 1));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 0, 0));
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_FALSE(RestoreDC(dc, 1)) << "that level is gone";
  EXPECT_FALSE(RestoreDC(dc, 0));
}

TEST(DeviceCaps, DisplayPrinterAndMetafileContexts) {
  HDC display = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(display, TECHNOLOGY), DT_RASDISPLAY);
  EXPECT_EQ(GetDeviceCaps(display, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(display, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(display, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(display, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(display, NUMCOLORS), -1);
  EXPECT_EQ(GetDeviceCaps(display, HORZRES), 1280);
  // The millimetres follow from the pixels: 1280 / 96 * 25.4 = 338.7, rounded to 339.
  EXPECT_EQ(GetDeviceCaps(display, HORZSIZE), 339);
  EXPECT_NE(GetDeviceCaps(display, RASTERCAPS) & RC_STRETCHBLT, 0);
  EXPECT_EQ(GetDeviceCaps(display, PHYSICALWIDTH), 0);

  HDC letter = CreateICA(nullptr, kDefaultPrinterName, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(letter, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(letter, LOGPIXELSX), kPrinterDpi);
  // Letter paper is 8.5 x 11 inches, which at 600 dpi is 5100 x 6600 pixels. With no offset, the
  // printable width is the whole sheet.
  EXPECT_EQ(GetDeviceCaps(letter, PHYSICALWIDTH), 5100);
  EXPECT_EQ(GetDeviceCaps(letter, PHYSICALHEIGHT), 6600);
  EXPECT_EQ(GetDeviceCaps(letter, PHYSICALOFFSETX), 0);
  EXPECT_EQ(GetDeviceCaps(letter, HORZRES), 5100);
  EXPECT_EQ(GetDeviceCaps(letter, HORZSIZE), 216);

  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  // dmFields names the members that count. Landscape swaps the sides of the sheet: 297 mm / 25.4 *
  // 600 = 7015.7 gives a width of 7016, and 210 mm gives a height of 4961.
  mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
  mode.dmPaperSize = DMPAPER_A4;
  mode.dmOrientation = DMORIENT_LANDSCAPE;
  HDC a4 = CreateICA("WINSPOOL", "Any printer", nullptr, &mode);
  EXPECT_EQ(GetDeviceCaps(a4, PHYSICALWIDTH), 7016);
  EXPECT_EQ(GetDeviceCaps(a4, PHYSICALHEIGHT), 4961);
  EXPECT_EQ(GetDeviceCaps(a4, VERTSIZE), 210);

  HDC metafile = CreateEnhMetaFileA(display, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(metafile, TECHNOLOGY), DT_METAFILE);
  EXPECT_EQ(GetDeviceCaps(metafile, LOGPIXELSY), 96);
  EXPECT_EQ(GetObjectType(metafile), static_cast<DWORD>(OBJ_ENHMETADC));
  // Closing ends the metafile context and yields a metafile with its own delete call, so this
  // handle is not in the DeleteDC loop.
  DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
  for (HDC dc : {display, letter, a4}) EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(GetDeviceCaps(display, TECHNOLOGY), 0) << "a deleted context answers nothing";
}

}  // namespace
}  // namespace korvane::gdi::test
