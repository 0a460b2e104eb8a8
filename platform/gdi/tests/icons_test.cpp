// Icons made from bitmaps and drawn through their masks, and image lists.
#include <gtest/gtest.h>

#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/gdi/tests/test_colors.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

using korvane::test::kRed;
using korvane::test::kGreen;
using korvane::test::kBlue;
using korvane::test::kWhite;
using korvane::test::kBlack;
using korvane::test::kMagenta;

// A 2 x 2 icon: red, (transparent); blue, green. Its mask's set bit makes the
// top-right pixel transparent; the image is black there.
HICON MakeIcon() {
  Canvas color(2, 2);
  SetPixel(color.dc(), 0, 0, kRed);
  SetPixel(color.dc(), 1, 0, kBlack);
  SetPixel(color.dc(), 0, 1, kBlue);
  SetPixel(color.dc(), 1, 1, kGreen);
  const uint8_t rows[4] = {0x40, 0, 0, 0};
  HBITMAP mask = CreateBitmap(2, 2, 1, 1, rows);
  SelectObject(color.dc(), GetStockObject(BLACK_BRUSH));
  HBITMAP image = static_cast<HBITMAP>(GetCurrentObject(color.dc(), OBJ_BITMAP));
  ICONINFO info{TRUE, 1, 1, mask, image};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(mask);
  return icon;
}

TEST(Icons, DrawThroughTheirMaskAtNaturalOrStretchedSize) {
  HICON icon = MakeIcon();
  ASSERT_NE(icon, nullptr);
  Canvas canvas(40, 40, RGB(200, 200, 200));
  ASSERT_TRUE(DrawIconEx(canvas.dc(), 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(canvas.At(1, 1), kRed);
  EXPECT_EQ(canvas.At(2, 1), RGB(200, 200, 200)) << "transparent";
  EXPECT_EQ(canvas.At(1, 2), kBlue);
  EXPECT_EQ(canvas.At(2, 2), kGreen);
  // DrawIcon draws at the display's icon size, 32 x 32.
  ASSERT_TRUE(DrawIcon(canvas.dc(), 5, 5, icon));
  EXPECT_EQ(canvas.At(5, 5), kRed);
  EXPECT_EQ(canvas.At(20, 5), kRed);
  EXPECT_EQ(canvas.At(25, 10), RGB(200, 200, 200));
  EXPECT_EQ(canvas.At(36, 36), kGreen);
  EXPECT_EQ(canvas.At(37, 37), RGB(200, 200, 200));
  // The mask alone: black where the icon shows, white where it is transparent.
  ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 38, icon, 2, 2, 0, nullptr, DI_MASK));
  EXPECT_EQ(canvas.At(0, 38), kBlack);
  EXPECT_EQ(canvas.At(1, 38), kWhite);
  // A flicker-free brush paints behind the icon.
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  DrawIconEx(canvas.dc(), 38, 0, icon, 2, 2, 0, yellow, DI_NORMAL);
  EXPECT_EQ(canvas.At(39, 0), RGB(255, 255, 0));
  DeleteObject(yellow);

  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_EQ(info.xHotspot, 1u);
  BITMAP mask;
  GetObjectA(info.hbmMask, sizeof mask, &mask);
  EXPECT_EQ(mask.bmBitsPixel, 1);
  EXPECT_EQ(mask.bmWidth, 2);
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  HICON copy = CopyIcon(icon);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_TRUE(DrawIconEx(canvas.dc(), 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL));
  DestroyIcon(copy);
}

// A strip of three 4 x 4 images: red, green and blue squares, each with a
// magenta top-left pixel.
HBITMAP MakeStrip(Canvas& canvas) {
  const COLORREF colors[3] = {kRed, kGreen, kBlue};
  for (int i = 0; i < 3; ++i) {
    HBRUSH brush = CreateSolidBrush(colors[i]);
    RECT r{i * 4, 0, i * 4 + 4, 4};
    FillRect(canvas.dc(), &r, brush);
    DeleteObject(brush);
    SetPixel(canvas.dc(), i * 4, 0, kMagenta);
  }
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  return static_cast<HBITMAP>(GetCurrentObject(canvas.dc(), OBJ_BITMAP));
}

TEST(ImageLists, MaskedImagesDrawTransparentlyOrOnTheirBackground) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 1, 1);
  ASSERT_NE(list, nullptr);
  Canvas strip(12, 4);
  HBITMAP bitmap = MakeStrip(strip);
  EXPECT_EQ(ImageList_AddMasked(list, bitmap, kMagenta), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  EXPECT_EQ(strip.At(4, 0), kBlack) << "the mask colour turns black in the bitmap";
  int cx, cy;
  ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(cx, 4);
  IMAGEINFO info;
  ASSERT_TRUE(ImageList_GetImageInfo(list, 2, &info));
  EXPECT_EQ(info.rcImage.left, 8);
  EXPECT_EQ(info.rcImage.right, 12);
  EXPECT_NE(info.hbmMask, nullptr);
  EXPECT_FALSE(ImageList_GetImageInfo(list, 3, &info));

  Canvas canvas(20, 10, kWhite);
  ASSERT_TRUE(ImageList_Draw(list, 1, canvas.dc(), 0, 0, ILD_TRANSPARENT));
  EXPECT_EQ(canvas.At(0, 0), kWhite);
  EXPECT_EQ(canvas.At(1, 0), kGreen);
  EXPECT_EQ(canvas.At(3, 3), kGreen);
  EXPECT_EQ(canvas.At(4, 0), kWhite);
  ImageList_SetBkColor(list, RGB(0, 0, 128));
  ASSERT_TRUE(ImageList_Draw(list, 2, canvas.dc(), 5, 0, ILD_NORMAL));
  EXPECT_EQ(canvas.At(5, 0), RGB(0, 0, 128)) << "the list's background behind the mask";
  EXPECT_EQ(canvas.At(6, 0), kBlue);
  ASSERT_TRUE(ImageList_Draw(list, 0, canvas.dc(), 10, 0, ILD_MASK));
  EXPECT_EQ(canvas.At(10, 0), kWhite);
  EXPECT_EQ(canvas.At(11, 0), kBlack);
  ASSERT_TRUE(ImageList_Draw(list, 0, canvas.dc(), 15, 0, ILD_TRANSPARENT | ILD_BLEND50));
  COLORREF blended = canvas.At(16, 1);
  EXPECT_NE(blended, kRed);
  EXPECT_GT(GetRValue(blended), 100);
  EXPECT_GT(GetBValue(blended), 50);
  EXPECT_FALSE(ImageList_Draw(list, 3, canvas.dc(), 0, 0, ILD_NORMAL));

  // An image taken out as an icon draws the same.
  HICON icon = ImageList_GetIcon(list, 1, ILD_NORMAL);
  canvas.Fill(kWhite);
  DrawIconEx(canvas.dc(), 0, 5, icon, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(canvas.At(0, 5), kWhite);
  EXPECT_EQ(canvas.At(1, 5), kGreen);
  // Icons go in at the list's size; removing shifts the rest down.
  EXPECT_EQ(ImageList_AddIcon(list, icon), 3);
  ASSERT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  canvas.Fill(kWhite);
  ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(canvas.At(1, 1), kGreen);
  ImageList_Draw(list, 2, canvas.dc(), 5, 0, ILD_TRANSPARENT);
  EXPECT_EQ(canvas.At(5, 0), kWhite);
  EXPECT_EQ(canvas.At(6, 1), kGreen);
  DestroyIcon(icon);
  ASSERT_TRUE(ImageList_Remove(list, -1));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_Destroy(list));
}

TEST(ImageLists, GrowAndTakeSeparateMasks) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 1, 2);
  Canvas strip(12, 4);
  HBITMAP bitmap = MakeStrip(strip);
  // Rows of two bytes: the first image all transparent.
  const uint8_t rows[8] = {0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0};
  HBITMAP mask = CreateBitmap(12, 4, 1, 1, rows);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ImageList_Add(list, bitmap, mask), i * 3);
  EXPECT_EQ(ImageList_GetImageCount(list), 12);
  Canvas canvas(8, 4, kWhite);
  ImageList_Draw(list, 9, canvas.dc(), 0, 0, ILD_TRANSPARENT);
  ImageList_Draw(list, 11, canvas.dc(), 4, 0, ILD_TRANSPARENT);
  EXPECT_EQ(canvas.At(1, 1), kWhite);
  EXPECT_EQ(canvas.At(5, 1), kBlue);
  // A list without masks copies its images whole.
  HIMAGELIST plain = ImageList_Create(4, 4, ILC_COLOR24, 3, 0);
  EXPECT_EQ(ImageList_AddMasked(plain, bitmap, kMagenta), 0);
  canvas.Fill(kWhite);
  ImageList_Draw(plain, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(canvas.At(0, 0), kMagenta);
  ImageList_Destroy(plain);
  ImageList_Destroy(list);
  DeleteObject(mask);
}

}  // namespace
}  // namespace korvane::gdi::test
