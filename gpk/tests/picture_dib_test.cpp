// Packed device-independent bitmaps: made from bitmaps, drawn, written to and
// read from ".bmp" files, and damaged blocks and files refused.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "gpk/canvas/picture.h"
#include "gpk/tests/picture_test_support.h"
#include "platform/user/message_box.h"
#include "platform/gdi/tests/test_colors.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::kBmp;
using gpk_test::PictureBytes;
using gpk_test::PictureCanvas;
using gpk_test::PictureFolder;

using korvane::test::kRed;
using korvane::test::kGreen;
using korvane::test::kBlue;

// The packed bitmap of the 2 x 2 BMP file (its bytes after the file header).
HGLOBAL PackedBmp(size_t cut = 0) {
  // A BMP file is a 14-byte file header followed by the packed bitmap. The cut shortens the block
  // at its end, so the header still promises pixels that are not there. The caller has to free the
  // block.
  const size_t size = kBmp.size() - 14 - cut;
  HGLOBAL dib = GlobalAlloc(GHND, size);
  std::memcpy(GlobalLock(dib), kBmp.data() + 14, size);
  GlobalUnlock(dib);
  return dib;
}

TEST(PackedBitmaps, HeaderQuestions) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  struct Case {
    WORD bits;
    DWORD used;
    WORD colours;
  };
  // Without a colour count the table has two to the power of the bit depth, so 1, 4 and 8 bits
  // give 2, 16 and 256. A count that is set wins, as with the 12, and 24 bits need no table. Each
  // entry takes 4 bytes.
  for (const Case& c :
       {Case{1, 0, 2}, Case{4, 0, 16}, Case{8, 0, 256}, Case{8, 12, 12}, Case{24, 0, 0}}) {
    header.biBitCount = c.bits;
    header.biClrUsed = c.used;
    EXPECT_EQ(KcPicture::DibNumColors(&header), c.colours) << c.bits;
    EXPECT_EQ(KcPicture::PaletteSize(&header), c.colours * 4) << c.bits;
  }
  // A core header: 16-bit fields and colour triples.
  const BYTE core[12] = {12, 0, 0, 0, 2, 0, 2, 0, 1, 0, 4, 0};
  EXPECT_EQ(KcPicture::DibNumColors(core), 16);
  // Core headers have three bytes to a colour, not four: 16 * 3 = 48.
  EXPECT_EQ(KcPicture::PaletteSize(core), 48);

  HGLOBAL dib = PackedBmp();
  BITMAPINFOHEADER info{};
  ASSERT_TRUE(KcPicture::DibInfo(dib, &info));
  EXPECT_EQ(info.biWidth, 2);
  // Rows are padded to a multiple of 4 bytes; here two rows of 8 bytes make 16.
  EXPECT_EQ(info.biSizeImage, 16u) << "filled in";
  GlobalFree(dib);
}

TEST(PackedBitmaps, TheColourCubeOfATrueColourBitmap) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biBitCount = 24;
  HPALETTE palette = KcPicture::CreateBIPalette(&header);
  ASSERT_NE(palette, nullptr);
  PALETTEENTRY entries[256];
  ASSERT_EQ(GetPaletteEntries(palette, 0, 256, entries), 256u);
  struct Case {
    int index;
    BYTE red, green, blue;
  };
  // Red takes the lowest three bits of the index and green the next three, both in steps of 32;
  // blue takes the top two in steps of 64. Index 8 is thus the first green step, index 64 the
  // first blue one, and 255 gives 7 * 32, 7 * 32 and 3 * 64.
  for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 32, 0, 0}, Case{8, 0, 32, 0}, Case{64, 0, 0, 64},
                        Case{255, 224, 224, 192}}) {
    EXPECT_EQ(entries[c.index].peRed, c.red) << c.index;
    EXPECT_EQ(entries[c.index].peGreen, c.green) << c.index;
    EXPECT_EQ(entries[c.index].peBlue, c.blue) << c.index;
  }
  DeleteObject(palette);
  // Only the header size changes, so the refusal comes from that field alone.
  header.biSize = 12;
  EXPECT_EQ(KcPicture::CreateBIPalette(&header), nullptr);
}

TEST(PackedBitmaps, FromABitmapAndDrawnBack) {
  HGLOBAL source = PackedBmp();
  HBITMAP bitmap = KcPicture::BitmapFromDib(source, nullptr);
  // The bitmap has pixels of its own, so the block it was made from can go at once.
  GlobalFree(source);
  ASSERT_NE(bitmap, nullptr);
  HGLOBAL dib = KcPicture::DibFromBitmap(bitmap, BI_RGB, 0, nullptr);
  ASSERT_NE(dib, nullptr);
  BITMAPINFOHEADER info{};
  ASSERT_TRUE(KcPicture::DibInfo(dib, &info));
  EXPECT_EQ(info.biBitCount, 24);
  EXPECT_EQ(info.biHeight, 2);

  PictureCanvas canvas(8, 8);
  // Source rows count from the bottom of the bitmap.
  ASSERT_TRUE(KcPicture::StretchDibBlt(canvas.dc(), 0, 0, 8, 8, dib, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(canvas.At(1, 1), kRed);
  EXPECT_EQ(canvas.At(6, 1), kGreen);
  EXPECT_EQ(canvas.At(1, 6), kBlue);
  ASSERT_TRUE(KcPicture::DibBlt(canvas.dc(), 0, 0, 2, 2, dib, 0, 0, SRCCOPY));
  EXPECT_EQ(canvas.At(0, 0), kRed);
  // This point was red after the stretched drawing. White, the bitmap's lower right pixel, shows
  // that the second call drew at actual size.
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));
  // Without a bitmap the destination gets the raster operation.
  ASSERT_TRUE(KcPicture::StretchDibBlt(canvas.dc(), 0, 0, 8, 8, nullptr, 0, 0, 0, 0, BLACKNESS));
  EXPECT_EQ(canvas.At(4, 4), RGB(0, 0, 0));

  CBitmap wrapped;
  // From here the wrapper owns the bitmap handle and deletes it at the end of the test, which is
  // why the handle is not deleted here.
  wrapped.Attach(bitmap);
  // The bitmap itself is good, as the next call shows; it is the compression kind that is refused.
  EXPECT_EQ(KcPicture::DDBToDIB(wrapped, BI_BITFIELDS, nullptr), nullptr);
  HGLOBAL again = KcPicture::DDBToDIB(wrapped, BI_RGB, nullptr);
  EXPECT_NE(again, nullptr);
  GlobalFree(again);
  GlobalFree(dib);
}

TEST(PackedBitmaps, BlocksShorterThanTheirBitmapAreRefused) {
  HGLOBAL cut = PackedBmp(4);
  PictureCanvas canvas(4, 4);
  EXPECT_FALSE(KcPicture::StretchDibBlt(canvas.dc(), 0, 0, 4, 4, cut, 0, 0, 2, 2, SRCCOPY));
  EXPECT_FALSE(KcPicture::DibBlt(canvas.dc(), 0, 0, 2, 2, cut, 0, 0, SRCCOPY));
  EXPECT_EQ(KcPicture::BitmapFromDib(cut, nullptr), nullptr);
  EXPECT_EQ(KcPicture::CreateDibPalette(cut), nullptr);
  // The canvas is still white, so the length is checked before anything is drawn and no partial
  // picture appears.
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
  GlobalFree(cut);
}

TEST(PackedBitmaps, BmpFilesWrittenAndRead) {
  PictureFolder folder;
  HGLOBAL dib = PackedBmp();
  const std::string path = folder.Path("written.bmp");
  ASSERT_TRUE(KcPicture::WriteDIB(path.c_str(), dib));
  std::ifstream file(path, std::ios::binary);
  // The extra parentheses make this a variable; without them the line would declare a function.
  const PictureBytes written((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(written, kBmp) << "the file header, the bitmap header and the bits";

  HGLOBAL read = KcPicture::ReadDIB(path.c_str());
  ASSERT_NE(read, nullptr);
  // The block read back is the file without its 14-byte header, with no bytes added.
  ASSERT_EQ(GlobalSize(read), kBmp.size() - 14);
  EXPECT_EQ(std::memcmp(GlobalLock(read), kBmp.data() + 14, kBmp.size() - 14), 0);
  GlobalUnlock(read);
  GlobalFree(read);

  // A file that cannot be made shows 15230.
  korvane::MessageBoxRecorder boxes;
  const std::string nowhere = folder.Path("no/such/folder/x.bmp");
  EXPECT_FALSE(KcPicture::WriteDIB(nowhere.c_str(), dib));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Failed to open '" + nowhere + "'");
  GlobalFree(dib);

  PictureBytes huge = kBmp;
  // Bytes 18 and 22 of the file start the width and the height, low byte first, so FF 7F makes
  // both 32767. The pixels this calls for go far beyond the few bytes in the file.
  huge[18] = huge[22] = 0xFF;
  huge[19] = huge[23] = 0x7F;
  PictureBytes badHeader = kBmp;
  // Byte 14 starts the size of the bitmap header; 39 is one less than the 40 bytes of a
  // BITMAPINFOHEADER.
  badHeader[14] = 39;
  struct Case {
    const char* name;
    PictureBytes bytes;
  };
  const Case damaged[] = {
      {"cut.bmp", PictureBytes(kBmp.begin(), kBmp.end() - 4)},
      {"huge.bmp", huge},
      {"header.bmp", badHeader},
      {"empty.bmp", {}},
  };
  for (const Case& c : damaged)
    EXPECT_EQ(KcPicture::ReadDIB(folder.Write(c.name, c.bytes).c_str()), nullptr) << c.name;
  EXPECT_EQ(KcPicture::ReadDIB(folder.Path("missing.bmp").c_str()), nullptr);
}

TEST(PackedBitmaps, PicturesDrawThroughThem) {
  PictureFolder folder;
  // Built directly and not through Load, so the cache plays no part here.
  gpk_test::HeldPicture picture(new KcPicture);
  ASSERT_TRUE(picture->CreateFromFile(folder.Write("logo.bmp", kBmp).c_str()));
  PictureCanvas canvas(6, 6);
  const CRect all(0, 0, 6, 6);
  // The 2 by 2 picture is stretched over the whole rectangle, 3 canvas pixels to each of its own,
  // so three of its colours appear in the canvas corners.
  picture->BmpDraw(canvas.dc(), &all);
  EXPECT_EQ(canvas.At(0, 0), kRed);
  EXPECT_EQ(canvas.At(5, 0), kGreen);
  EXPECT_EQ(canvas.At(0, 5), kBlue);
}

}  // namespace
