/*
 * Draws into small memory bitmaps and reads the pixels back to pin down how device contexts fill,
 * frame, clip, map, copy and write text. Pixel tests build a MemoryDC and compare single pixels or
 * the strings its Row method makes. Other tests work on raw handles and check which wrapper object
 * stands for a handle and who must delete it. Two rules recur: an object is selected out before it
 * is destroyed, and temporary wrappers are dropped before their handle is deleted.
 */
#include "platform/afx/dc.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/afx/handle_map.h"
#include "platform/gdi/tests/test_colors.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::test::kWhite;
using korvane::test::kBlack;
using korvane::test::kRed;
using korvane::test::kBlue;
constexpr COLORREF kDarkGreen = RGB(0, 128, 0);

// A memory context with a white bitmap of its own.
class MemoryDC : public CDC {
 public:
  MemoryDC(int width, int height) {
    CreateCompatibleDC(nullptr);
    CDC screen;
    // The bitmap takes its colour format from a screen context. A new memory context holds a
    // monochrome bitmap, and one made compatible with it would be monochrome too.
    screen.CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    m_bitmap.CreateCompatibleBitmap(&screen, width, height);
    m_pOldBitmap = SelectObject(&m_bitmap);
    // The bitmap's first contents are not defined, so it is painted white before Row or GetPixel
    // can rely on it.
    FillSolidRect(0, 0, width, height, kWhite);
  }
  // This body runs before m_bitmap is destroyed. GDI does not delete a bitmap that is still
  // selected into a context, so the old one has to go back here.
  ~MemoryDC() override { SelectObject(m_pOldBitmap); }

  // The pixels of one row as characters: '#' for `ink`, '.' for white, '?'
  // for anything else.
  std::string Row(int y, int from, int to, COLORREF ink) const {
    std::string row;
    // The column `to` is not included: Row(1, 6, 7, ink) reads one pixel.
    for (int x = from; x < to; ++x) {
      const COLORREF c = GetPixel(x, y);
      row += c == ink ? '#' : c == kWhite ? '.' : '?';
    }
    return row;
  }

 private:
  CBitmap m_bitmap;
  CBitmap* m_pOldBitmap = nullptr;
};

TEST(DeviceContexts, SolidRectsAndThreeDFramesLandOnTheirPixels) {
  MemoryDC dc(12, 8);
  // The right and bottom edges are not included, so columns 2 to 5 of rows 1 and 2 are filled.
  dc.FillSolidRect(CRect(2, 1, 6, 3), kRed);
  EXPECT_EQ(dc.GetBkColor(), kRed);  // the fill leaves its colour as background
  EXPECT_EQ(dc.Row(1, 0, 8, kRed), "..####..");
  EXPECT_EQ(dc.Row(3, 0, 8, kRed), "........");

  dc.FillSolidRect(0, 0, 12, 8, kWhite);
  // The frame covers columns 1 to 6 and rows 1 to 5. The top right and bottom left corners belong
  // to the second colour: row 1 is blue only in columns 1 to 5, and row 5 is black from column 1.
  dc.Draw3dRect(CRect(1, 1, 7, 6), kBlue, kBlack);
  // Top and left in the first colour, bottom and right in the second.
  EXPECT_EQ(dc.Row(1, 0, 8, kBlue), ".#####?.");
  EXPECT_EQ(dc.Row(1, 6, 7, kBlack), "#");
  EXPECT_EQ(dc.Row(3, 0, 8, kBlue), ".#....?.");
  EXPECT_EQ(dc.Row(5, 0, 8, kBlack), ".######.");
  EXPECT_EQ(dc.GetPixel(3, 3), kWhite);
}

// Drag frames invert every other pixel of their border through the
// half-tone brush; the same frame drawn again restores the pixels exactly.
TEST(DeviceContexts, DragFramesInvertAndRestoreTheirPixels) {
  MemoryDC dc(16, 12);
  dc.FillSolidRect(CRect(0, 0, 16, 12), kWhite);
  // The two rectangles overlap, so moving the frame has to restore the first one's pixels also
  // where the second is drawn. In both frames the pixels inverted are those whose x + y is odd,
  // which explains the shift from row to row.
  const CRect first(1, 1, 9, 9), second(5, 3, 15, 11);
  const CSize thick(2, 2);
  dc.DrawDragRect(&first, thick, nullptr, thick);
  // White inverted is black: a checkerboard two pixels deep, the inside clear.
  EXPECT_EQ(dc.Row(1, 0, 10, kBlack), "..#.#.#.#.");
  EXPECT_EQ(dc.Row(2, 0, 10, kBlack), ".#.#.#.#..");
  EXPECT_EQ(dc.Row(4, 0, 10, kBlack), ".#.....#..");
  EXPECT_EQ(dc.Row(5, 0, 10, kBlack), "..#.....#.");
  // Moving the frame erases the first one: only the second is left.
  dc.DrawDragRect(&second, thick, &first, thick);
  EXPECT_EQ(dc.Row(1, 0, 16, kBlack), "................");
  EXPECT_EQ(dc.Row(3, 0, 16, kBlack), "......#.#.#.#.#.");
  EXPECT_EQ(dc.Row(6, 0, 16, kBlack), ".....#.......#..");
  // Erasing it leaves every pixel as it was, on any colour.
  dc.DrawDragRect(nullptr, thick, &second, thick);
  for (int y = 0; y < 12; ++y) EXPECT_EQ(dc.Row(y, 0, 16, kBlack), "................") << y;
  dc.FillSolidRect(CRect(0, 0, 16, 12), kDarkGreen);
  dc.DrawDragRect(&second, thick, nullptr, thick);
  // Pixel (6, 3) lies in the top border and 6 + 3 is odd, so it is inverted: 255 - 0, 255 - 128
  // and 255 - 0.
  EXPECT_EQ(dc.GetPixel(6, 3), RGB(255, 127, 255)) << "green inverted";
  dc.DrawDragRect(nullptr, thick, &second, thick);
  EXPECT_EQ(dc.GetPixel(6, 3), kDarkGreen);
  EXPECT_EQ(CDC::GetHalftoneBrush(), CDC::GetHalftoneBrush()) << "one brush for the process";
}

TEST(DeviceContexts, SelectObjectGivesBackWhatWasSelected) {
  MemoryDC dc(10, 10);
  CPen redPen(PS_SOLID, 1, kRed);
  CBrush blueBrush(kBlue);
  CPen* pDefaultPen = dc.SelectObject(&redPen);
  ASSERT_NE(pDefaultPen, nullptr);
  EXPECT_EQ(pDefaultPen->m_hObject, ::GetStockObject(BLACK_PEN));
  CBrush* pDefaultBrush = dc.SelectObject(&blueBrush);
  EXPECT_EQ(dc.GetCurrentPen(), &redPen);  // an attached object is found again
  EXPECT_EQ(dc.GetCurrentBrush(), &blueBrush);

  // With a pen one pixel wide the outline runs along columns and rows 1 and 5, the brush fills 2
  // to 4, and column 6 stays untouched.
  dc.Rectangle(1, 1, 6, 6);
  EXPECT_EQ(dc.GetPixel(1, 3), kRed);
  EXPECT_EQ(dc.GetPixel(3, 3), kBlue);
  EXPECT_EQ(dc.GetPixel(6, 3), kWhite);

  // The pen and brush were declared after the context and are destroyed before it, so the defaults
  // go back while both still exist.
  EXPECT_EQ(dc.SelectObject(pDefaultPen), &redPen);
  EXPECT_EQ(dc.SelectObject(pDefaultBrush), &blueBrush);
  CGdiObject* pOld = dc.SelectStockObject(NULL_BRUSH);
  EXPECT_EQ(pOld->m_hObject, ::GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(pOld->IsKindOf(RUNTIME_CLASS(CBrush)));  // wrappers match the handle's kind
}

TEST(DeviceContexts, HandlesMapToTheirAttachedObjectOrATemporaryOne) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  const HDC hDC = dc;
  EXPECT_EQ(CDC::FromHandle(hDC), &dc);

  // A raw handle with no object attached: FromHandle makes a temporary wrapper for it and returns
  // the same one until the temporary wrappers are deleted.
  const HDC hOther = ::CreateCompatibleDC(nullptr);
  CDC* pTemporary = CDC::FromHandle(hOther);
  EXPECT_EQ(pTemporary->m_hDC, hOther);
  EXPECT_EQ(pTemporary->m_hAttribDC, hOther);
  EXPECT_EQ(CDC::FromHandle(hOther), pTemporary);
  // pTemporary is dangling after this call and must not be used again.
  korvane::afx::DeleteTemporaryWrappers();
  // The temporary wrapper never owned the handle: it still works.
  EXPECT_NE(::SaveDC(hOther), 0);
  EXPECT_TRUE(::DeleteDC(hOther));

  // Detach hands the handle to the test, which has to delete it itself at the end.
  EXPECT_EQ(dc.Detach(), hDC);
  EXPECT_EQ(dc.GetSafeHdc(), nullptr);
  // With the object detached, the lookup makes a new temporary wrapper. It is dropped before
  // DeleteDC so that no wrapper keeps a dead handle.
  EXPECT_NE(CDC::FromHandle(hDC), &dc);
  korvane::afx::DeleteTemporaryWrappers();
  EXPECT_TRUE(::DeleteDC(hDC));
}

TEST(DeviceContexts, QueriesGoToTheAttributeHandleAndChangesToBoth) {
  CDC output;
  CDC attributes;
  ASSERT_TRUE(output.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(attributes.CreateCompatibleDC(nullptr));
  CDC preview;
  preview.SetOutputDC(output);
  preview.SetAttribDC(attributes);

  preview.SetTextColor(kDarkGreen);
  EXPECT_EQ(::GetTextColor(output), kDarkGreen);
  EXPECT_EQ(::GetTextColor(attributes), kDarkGreen);
  ::SetMapMode(attributes, MM_LOMETRIC);
  // Only the attribute handle was changed, so this answer can come from nowhere else, and the
  // output handle still has its own mode.
  EXPECT_EQ(preview.GetMapMode(), MM_LOMETRIC);
  EXPECT_EQ(::GetMapMode(output), MM_TEXT);
  preview.SetMapMode(MM_TWIPS);
  EXPECT_EQ(::GetMapMode(output), MM_TWIPS);

  // The handles belong to `output` and `attributes`. They are released here so that `preview`,
  // which is destroyed first, holds neither of them.
  preview.ReleaseOutputDC();
  preview.ReleaseAttribDC();
}

TEST(DeviceContexts, MappingConvertsPointsRectanglesAndSizes) {
  MemoryDC dc(100, 100);
  // The mode comes first because extents set in MM_TEXT are ignored. Here x maps to 50 + 2x and y
  // to 50 - 4y, so the corner (2, 1) becomes (54, 46).
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(10, 10);
  dc.SetViewportExt(20, -40);
  dc.SetViewportOrg(50, 50);
  EXPECT_EQ(dc.GetViewportExt(), CSize(20, -40));

  CRect rect(0, 0, 2, 1);
  dc.LPtoDP(&rect);
  EXPECT_EQ(rect, CRect(50, 50, 54, 46));
  // The vertical scale is -4, which would turn -2 into 8. The size takes only the factor and stays
  // negative: -8.
  CSize size(3, -2);
  dc.LPtoDP(&size);  // a size keeps its own signs
  EXPECT_EQ(size, CSize(6, -8));
  CPoint point(54, 46);
  dc.DPtoLP(&point);
  EXPECT_EQ(point, CPoint(2, 1));

  // The mode is changed after the save, so the check below proves that RestoreDC brought back the
  // saved state.
  const int saved = dc.SaveDC();
  dc.SetMapMode(MM_TEXT);
  dc.RestoreDC(saved);
  EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
}

TEST(DeviceContexts, DeviceSizesInHimetricUnits) {
  MemoryDC dc(100, 100);
  const int perInch = dc.GetDeviceCaps(LOGPIXELSX);
  struct Case {
    const char* what;
    int mode;
  };
  // A scaled or text mode measures against the logical inch: one inch of
  // pixels is 2540 units whatever the extents; so does MM_LOMETRIC here,
  // whose physical millimetre is the logical one of this device.
  for (const Case& c : {Case{"text", MM_TEXT}, Case{"anisotropic", MM_ANISOTROPIC},
                        Case{"low metric", MM_LOMETRIC}}) {
    SCOPED_TRACE(c.what);
    dc.SetMapMode(c.mode);
    if (c.mode == MM_ANISOTROPIC) {
      // These extents would scale by 7/3 and flip the vertical axis. The result must not depend on
      // them.
      dc.SetWindowExt(3, 3);
      dc.SetViewportExt(7, -7);
    }
    // One inch wide and half an inch high with a negative sign, so the expected result is 2540 by
    // -1270. The tolerance of 30 leaves room for rounding in whole units.
    CSize size(perInch, -perInch / 2);
    dc.DPtoHIMETRIC(&size);
    EXPECT_NEAR(size.cx, 2540, 30);
    EXPECT_NEAR(size.cy, -1270, 30);
    EXPECT_EQ(dc.GetMapMode(), c.mode) << "the mode is given back";
  }
}

TEST(DeviceContexts, BlockTransfersCopyBetweenContexts) {
  MemoryDC source(4, 4);
  source.SetPixel(1, 2, kRed);
  MemoryDC target(8, 8);
  // Source pixel (1, 2) lands at (4 + 1, 4 + 2) = (5, 6).
  EXPECT_TRUE(target.BitBlt(4, 4, 4, 4, &source, 0, 0, SRCCOPY));
  EXPECT_EQ(target.GetPixel(5, 6), kRed);
  // Each source pixel becomes a 2 by 2 block, so (1, 2) covers columns 2 and 3 of rows 4 and 5.
  // The two checks read opposite corners of that block.
  EXPECT_TRUE(target.StretchBlt(0, 0, 8, 8, &source, 0, 0, 4, 4, SRCCOPY));
  EXPECT_EQ(target.GetPixel(2, 4), kRed);
  EXPECT_EQ(target.GetPixel(3, 5), kRed);
  EXPECT_TRUE(target.PatBlt(0, 0, 8, 8, BLACKNESS));
  EXPECT_EQ(target.GetPixel(7, 7), kBlack);
}

TEST(DeviceContexts, ClipRegionsLimitDrawing) {
  MemoryDC dc(10, 4);
  CRgn left;
  CRgn right;
  CRgn both;
  left.CreateRectRgn(0, 0, 3, 4);
  right.CreateRectRgn(7, 0, 10, 4);
  // CombineRgn writes into a region that must already exist, so an empty one is made first. Two
  // separate rectangles then give a COMPLEXREGION.
  both.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(both.CombineRgn(&left, &right, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(both.PtInRegion(8, 1));
  EXPECT_FALSE(both.PtInRegion(5, 1));

  EXPECT_EQ(dc.SelectClipRgn(&both), COMPLEXREGION);
  dc.FillSolidRect(0, 0, 10, 4, kRed);
  EXPECT_FALSE(dc.PtVisible(5, 1));
  EXPECT_EQ(dc.GetPixel(5, 1), CLR_INVALID);  // outside the clip region
  // The clip region is removed before Row reads the pixels, because GetPixel gives CLR_INVALID
  // outside it.
  dc.SelectClipRgn(nullptr);
  EXPECT_EQ(dc.Row(1, 0, 10, kRed), "###....###");

  // Columns 1 to 8 are excluded, so the blue fill reaches only columns 0 and 9. Columns 1, 2, 7
  // and 8 are still red from the first fill and show as '?'.
  dc.ExcludeClipRect(CRect(1, 0, 9, 4));
  dc.FillSolidRect(0, 0, 10, 4, kBlue);
  dc.SelectClipRgn(nullptr);
  EXPECT_EQ(dc.Row(2, 0, 10, kBlue), "#??....??#");
}

TEST(DeviceContexts, TextMeasuresWithTheSelectedFont) {
  MemoryDC dc(200, 40);
  CFont font;
  // The size is in tenths of a point: 120 is 12 points, and 12 * 96 / 72 = 16 pixels. The negative
  // lfHeight below asks for the character height rather than the cell height.
  ASSERT_TRUE(font.CreatePointFont(120, "DejaVu Sans", &dc));
  LOGFONT logFont{};
  font.GetLogFont(&logFont);
  EXPECT_EQ(logFont.lfHeight, -16);  // 12 points at 96 pixels per inch

  CFont* pOldFont = dc.SelectObject(&font);
  const CSize extent = dc.GetTextExtent(CString("Korvane"));
  EXPECT_GT(extent.cx, 30);
  EXPECT_GE(extent.cy, 16);
  CString face;
  dc.GetTextFace(face);
  EXPECT_FALSE(face.IsEmpty());

  dc.SetTextColor(kBlack);
  // With a transparent background only the glyphs put pixels down, so the pixels counted below are
  // ink.
  dc.SetBkMode(TRANSPARENT);
  CRect box(0, 0, 200, 40);
  dc.DrawText(CString("Korvane"), &box, DT_SINGLELINE | DT_LEFT | DT_TOP);
  int ink = 0;
  for (int x = 0; x < extent.cx; ++x)
    for (int y = 0; y < extent.cy; ++y) ink += dc.GetPixel(x, y) != kWhite;
  EXPECT_GT(ink, 20);
  // Five pixels past the measured width nothing is drawn, so the measured extent agrees with the
  // drawing.
  EXPECT_EQ(dc.GetPixel(extent.cx + 5, 5), kWhite);
  // The font is destroyed before the context, so it is selected out first.
  dc.SelectObject(pOldFont);
}

TEST(DeviceContexts, MetafileContextsRecordAndPlayBack) {
  CMetaFileDC recorder;
  // Without a file name the metafile is kept in memory, and without bounds its frame is taken from
  // what is drawn.
  ASSERT_TRUE(recorder.CreateEnhanced(nullptr, nullptr, nullptr, "test"));
  EXPECT_TRUE(recorder.IsKindOf(RUNTIME_CLASS(CDC)));
  recorder.FillSolidRect(0, 0, 10, 10, kRed);
  // Closing ends the recording and gives the metafile to the caller, who deletes it after playing
  // it.
  const HENHMETAFILE hMetaFile = recorder.CloseEnhanced();
  ASSERT_NE(hMetaFile, nullptr);
  EXPECT_EQ(recorder.GetSafeHdc(), nullptr);

  MemoryDC dc(20, 20);
  const CRect bounds(0, 0, 20, 20);
  // The recorded square covers pixels 0 to 9. Pixel (10, 10) is red only because playback
  // stretches the picture to the 20 by 20 bounds.
  EXPECT_TRUE(dc.PlayMetaFile(hMetaFile, &bounds));
  EXPECT_EQ(dc.GetPixel(10, 10), kRed);
  ::DeleteEnhMetaFile(hMetaFile);
}

TEST(DrawingObjects, DescribeThemselvesAndFailCleanly) {
  CPen pen;
  EXPECT_TRUE(pen.CreatePen(PS_DASH, 1, kDarkGreen));
  LOGPEN logPen{};
  // The return value is the number of bytes written, so it must equal the size of the structure.
  ASSERT_EQ(pen.GetLogPen(&logPen), static_cast<int>(sizeof(LOGPEN)));
  EXPECT_EQ(logPen.lopnColor, kDarkGreen);
  EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(pen.GetObjectType(), static_cast<UINT>(OBJ_PEN));

  CBrush hatch(HS_CROSS, kRed);
  LOGBRUSH logBrush{};
  hatch.GetLogBrush(&logBrush);
  EXPECT_EQ(logBrush.lbStyle, static_cast<UINT>(BS_HATCHED));

  // The handle outlives its object: the empty pen has nothing to delete, and the raw handle is
  // deleted below after its temporary wrapper is gone.
  const HGDIOBJ hPen = pen.Detach();
  EXPECT_EQ(pen.m_hObject, nullptr);
  EXPECT_FALSE(pen.DeleteObject());
  CPen* pTemporary = CPen::FromHandle(static_cast<HPEN>(hPen));
  EXPECT_TRUE(pTemporary->IsKindOf(RUNTIME_CLASS(CPen)));
  korvane::afx::DeleteTemporaryWrappers();
  EXPECT_TRUE(::DeleteObject(hPen));

  CBitmap bitmap;
  // A negative width makes creation fail, and the object must stay without a handle.
  EXPECT_FALSE(bitmap.CreateBitmap(-1, 5, 1, 32, nullptr));
  EXPECT_EQ(bitmap.m_hObject, nullptr);

  LOGPALETTE palette{0x300, 1, {{1, 2, 3, 0}}};
  CPalette cPalette;
  ASSERT_TRUE(cPalette.CreatePalette(&palette));
  EXPECT_EQ(cPalette.GetEntryCount(), 1);
}

}  // namespace
