// Block transfers with their raster operations, monochrome conversions,
// stretching, and device-independent bitmaps by byte vectors.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/gdi/tests/test_colors.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

using korvane::test::kWhite;
using korvane::test::kBlack;

struct RopCase {
  const char* name;
  DWORD rop;
  DWORD expected;
};

TEST(RasterOperations, EachOperationCombinesPatternSourceAndDestination) {
  const DWORD P = 0x00F0CC0F, S = 0x0033AA55, D = 0x000FF0CC;
  const DWORD kAll = 0x00FFFFFF;
  const RopCase cases[] = {
      {"SRCCOPY", SRCCOPY, S},
      {"SRCPAINT", SRCPAINT, S | D},
      {"SRCAND", SRCAND, S & D},
      {"SRCINVERT", SRCINVERT, S ^ D},
      {"SRCERASE", SRCERASE, S & ~D & kAll},
      {"NOTSRCCOPY", NOTSRCCOPY, ~S & kAll},
      {"NOTSRCERASE", NOTSRCERASE, ~(S | D) & kAll},
      {"MERGECOPY", MERGECOPY, P & S},
      {"MERGEPAINT", MERGEPAINT, (~S | D) & kAll},
      {"PATCOPY", PATCOPY, P},
      {"PATPAINT", PATPAINT, (P | ~S | D) & kAll},
      {"PATINVERT", PATINVERT, P ^ D},
      {"DSTINVERT", DSTINVERT, ~D & kAll},
      {"BLACKNESS", BLACKNESS, 0},
      {"WHITENESS", WHITENESS, kAll},
  };
  Canvas source(8, 8, S);
  for (const RopCase& c : cases) {
    Canvas dest(8, 8, D);
    HBRUSH brush = CreateSolidBrush(P);
    HGDIOBJ old = SelectObject(dest.dc(), brush);
    ASSERT_TRUE(BitBlt(dest.dc(), 2, 2, 4, 4, source.dc(), 0, 0, c.rop)) << c.name;
    EXPECT_EQ(dest.At(3, 3), c.expected) << c.name;
    EXPECT_EQ(dest.At(1, 1), D) << c.name << " stays inside its rectangle";
    // The operations without a source work through PatBlt too.
    if (c.rop == PATCOPY || c.rop == PATINVERT || c.rop == DSTINVERT || c.rop == BLACKNESS ||
        c.rop == WHITENESS) {
      dest.Fill(D);
      ASSERT_TRUE(PatBlt(dest.dc(), 6, 6, -4, -4, c.rop)) << c.name;
      EXPECT_EQ(dest.At(3, 3), c.expected) << "PatBlt " << c.name;
    }
    SelectObject(dest.dc(), old);
    DeleteObject(brush);
  }
  EXPECT_FALSE(PatBlt(source.dc(), 0, 0, 2, 2, SRCCOPY)) << "PatBlt takes no source";
}

TEST(Monochrome, ConversionsFollowTheContextsColours) {
  // A fresh memory context makes monochrome bitmaps.
  HDC mono = CreateCompatibleDC(nullptr);
  HBITMAP maskBitmap = CreateCompatibleBitmap(mono, 4, 1);
  BITMAP described;
  GetObjectA(maskBitmap, sizeof described, &described);
  EXPECT_EQ(described.bmBitsPixel, 1);
  HGDIOBJ old = SelectObject(mono, maskBitmap);

  // Colour to monochrome: the source's background colour becomes white.
  Canvas colour(4, 1);
  const COLORREF key = RGB(255, 0, 255);
  SetPixel(colour.dc(), 0, 0, key);
  SetPixel(colour.dc(), 1, 0, RGB(10, 20, 30));
  SetPixel(colour.dc(), 2, 0, key);
  SetPixel(colour.dc(), 3, 0, kWhite);
  SetBkColor(colour.dc(), key);
  BitBlt(mono, 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mono, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(mono, 1, 0), kBlack);
  EXPECT_EQ(GetPixel(mono, 2, 0), kWhite);
  EXPECT_EQ(GetPixel(mono, 3, 0), kBlack);

  // Monochrome to colour: white takes the destination's background colour,
  // black its text colour.
  Canvas target(4, 1);
  SetTextColor(target.dc(), RGB(200, 0, 0));
  SetBkColor(target.dc(), RGB(0, 0, 200));
  BitBlt(target.dc(), 0, 0, 4, 1, mono, 0, 0, SRCCOPY);
  EXPECT_EQ(target.At(0, 0), RGB(0, 0, 200));
  EXPECT_EQ(target.At(1, 0), RGB(200, 0, 0));

  // Drawing in colour on a monochrome bitmap gives black or white.
  HBRUSH light = CreateSolidBrush(RGB(250, 240, 200));
  RECT r{0, 0, 2, 1};
  FillRect(mono, &r, light);
  EXPECT_EQ(GetPixel(mono, 1, 0), kWhite);
  SelectObject(mono, old);
  DeleteObject(light);
  DeleteObject(maskBitmap);
  DeleteDC(mono);
}

TEST(Monochrome, MaskAndImageDrawABitmapWithATransparentColour) {
  const COLORREF key = RGB(255, 0, 255);
  Canvas image(4, 1);
  SetPixel(image.dc(), 0, 0, RGB(10, 100, 200));
  SetPixel(image.dc(), 1, 0, key);
  SetPixel(image.dc(), 2, 0, RGB(250, 250, 0));
  SetPixel(image.dc(), 3, 0, key);
  // The mask: white where the key colour is.
  HDC maskDc = CreateCompatibleDC(nullptr);
  HBITMAP mask = CreateBitmap(4, 1, 1, 1, nullptr);
  HGDIOBJ oldMask = SelectObject(maskDc, mask);
  SetBkColor(image.dc(), key);
  BitBlt(maskDc, 0, 0, 4, 1, image.dc(), 0, 0, SRCCOPY);
  // Black out the key colour in the image, then AND the mask and OR the image.
  SetBkColor(image.dc(), kBlack);
  SetTextColor(image.dc(), kWhite);
  BitBlt(image.dc(), 0, 0, 4, 1, maskDc, 0, 0, SRCAND);
  Canvas dest(4, 1, RGB(0, 128, 0));
  BitBlt(dest.dc(), 0, 0, 4, 1, maskDc, 0, 0, SRCAND);
  BitBlt(dest.dc(), 0, 0, 4, 1, image.dc(), 0, 0, SRCPAINT);
  EXPECT_EQ(dest.At(0, 0), RGB(10, 100, 200));
  EXPECT_EQ(dest.At(1, 0), RGB(0, 128, 0));
  EXPECT_EQ(dest.At(2, 0), RGB(250, 250, 0));
  EXPECT_EQ(dest.At(3, 0), RGB(0, 128, 0));
  SelectObject(maskDc, oldMask);
  DeleteObject(mask);
  DeleteDC(maskDc);
}

TEST(Stretching, GrowsShrinksAndMirrors) {
  Canvas source(2, 2);
  SetPixel(source.dc(), 0, 0, RGB(255, 0, 0));
  SetPixel(source.dc(), 1, 0, RGB(0, 255, 0));
  SetPixel(source.dc(), 0, 1, RGB(0, 0, 255));
  SetPixel(source.dc(), 1, 1, kBlack);
  Canvas dest(8, 8);
  ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(dest.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(dest.At(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(dest.At(2, 1), RGB(0, 255, 0));
  EXPECT_EQ(dest.At(1, 2), RGB(0, 0, 255));
  EXPECT_EQ(dest.At(3, 3), kBlack);
  EXPECT_EQ(dest.At(4, 4), kWhite);
  // A negative width mirrors left to right.
  ASSERT_TRUE(StretchBlt(dest.dc(), 4, 4, 4, 4, source.dc(), 2, 0, -2, 2, SRCCOPY));
  EXPECT_EQ(dest.At(4, 4), RGB(0, 255, 0));
  EXPECT_EQ(dest.At(7, 4), RGB(255, 0, 0));
  // Shrinking two pixels into one: AND, OR or one of them.
  Canvas pair(2, 1);
  SetPixel(pair.dc(), 0, 0, kBlack);
  struct {
    int mode;
    COLORREF expected;
  } modes[] = {{BLACKONWHITE, kBlack}, {WHITEONBLACK, kWhite}};
  for (auto m : modes) {
    Canvas one(1, 1, RGB(9, 9, 9));
    SetStretchBltMode(one.dc(), m.mode);
    StretchBlt(one.dc(), 0, 0, 1, 1, pair.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(one.At(0, 0), m.expected) << "mode " << m.mode;
  }
}

TEST(BlockTransfers, OverlappingCopyWithinOneContextMovesWhole) {
  Canvas canvas(10, 1);
  for (int x = 0; x < 10; ++x) SetPixel(canvas.dc(), x, 0, RGB(x * 20, 0, 0));
  ASSERT_TRUE(BitBlt(canvas.dc(), 1, 0, 9, 1, canvas.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
  for (int x = 1; x < 10; ++x) EXPECT_EQ(canvas.At(x, 0), RGB((x - 1) * 20, 0, 0)) << x;
}

TEST(BlockTransfers, ScrollsWithinOneContextInEveryDirection) {
  constexpr int kWidth = 7, kHeight = 6;
  auto original = [](int x, int y) { return RGB(x * 30, y * 40, 7); };
  const POINT shifts[] = {{2, 0}, {-2, 0}, {0, 3}, {0, -3}, {1, 1}, {-1, 2}, {2, -1}, {-3, -2}};
  for (const POINT& shift : shifts) {
    Canvas canvas(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) SetPixel(canvas.dc(), x, y, original(x, y));
    // Move everything by the shift, within a clip that leaves a hole.
    HRGN clip = CreateRectRgn(0, 0, kWidth, kHeight);
    HRGN hole = CreateRectRgn(3, 2, 4, 3);
    CombineRgn(clip, clip, hole, RGN_DIFF);
    SelectClipRgn(canvas.dc(), clip);
    ASSERT_TRUE(BitBlt(canvas.dc(), shift.x, shift.y, kWidth, kHeight, canvas.dc(), 0, 0, SRCCOPY));
    SelectClipRgn(canvas.dc(), nullptr);
    DeleteObject(hole);
    DeleteObject(clip);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int fromX = x - shift.x, fromY = y - shift.y;
        const bool moved = !(x == 3 && y == 2) && fromX >= 0 && fromX < kWidth && fromY >= 0 &&
                           fromY < kHeight;
        EXPECT_EQ(canvas.At(x, y), moved ? original(fromX, fromY) : original(x, y))
            << "shift " << shift.x << "," << shift.y << " at " << x << "," << y;
      }
    }
  }
}

// A BITMAPINFO with room for a colour table.
struct DibInfo {
  BITMAPINFOHEADER header{};
  RGBQUAD colors[256]{};
  DibInfo(int width, int height, int bits) {
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = BI_RGB;
  }
  BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(this); }
};

TEST(Dibs, RowsOfEveryDepthLandTheRightWayUp) {
  struct Case {
    const char* name;
    int bits;
    int height;  // positive: bottom-up
    std::vector<uint8_t> bytes;
  };
  // Two rows of two pixels: the top row red, green; the bottom row blue, white.
  const Case cases[] = {
      {"24 bottom-up", 24, 2, {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0}},
      {"24 top-down", 24, -2, {0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0}},
      {"32 top-down", 32, -2, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}},
      {"8 bottom-up", 8, 2, {2, 3, 0, 0, 0, 1, 0, 0}},
      {"4 bottom-up", 4, 2, {0x23, 0, 0, 0, 0x01, 0, 0, 0}},
      {"1 top-down", 1, -2, {0x40, 0, 0, 0, 0x80, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    DibInfo info(2, c.height, c.bits);
    // Indexed colours: red, green, blue, white (1 bit: blue, white).
    const RGBQUAD table[4] = {{0, 0, 0xFF, 0}, {0, 0xFF, 0, 0}, {0xFF, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
    if (c.bits == 1) {
      info.colors[0] = table[2];
      info.colors[1] = table[3];
    } else if (c.bits <= 8) {
      std::copy(table, table + 4, info.colors);
      info.header.biClrUsed = 4;
    }
    Canvas canvas(2, 2);
    if (c.bits == 1) {
      // One bit: the top row blue, white; the bottom row white, blue.
      ASSERT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 2, 2, 0, 0, 0, 2, c.bytes.data(), info.info(),
                                  DIB_RGB_COLORS),
                2)
          << c.name;
      EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255)) << c.name;
      EXPECT_EQ(canvas.At(1, 0), kWhite) << c.name;
      EXPECT_EQ(canvas.At(0, 1), kWhite) << c.name;
      continue;
    }
    ASSERT_EQ(StretchDIBits(canvas.dc(), 0, 0, 2, 2, 0, 0, 2, 2, c.bytes.data(), info.info(),
                            DIB_RGB_COLORS, SRCCOPY),
              2)
        << c.name;
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0)) << c.name;
    EXPECT_EQ(canvas.At(1, 0), RGB(0, 255, 0)) << c.name;
    EXPECT_EQ(canvas.At(0, 1), RGB(0, 0, 255)) << c.name;
    EXPECT_EQ(canvas.At(1, 1), kWhite) << c.name;
  }
}

TEST(Dibs, GetAndSetBitsByteForByte) {
  Canvas canvas(3, 2);
  SetPixel(canvas.dc(), 0, 0, RGB(1, 2, 3));
  SetPixel(canvas.dc(), 2, 1, RGB(4, 5, 6));
  // Asking with a zero bit count fills in the header.
  DibInfo query(0, 0, 0);
  ASSERT_TRUE(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 0, nullptr, query.info(), DIB_RGB_COLORS));
  EXPECT_EQ(query.header.biWidth, 3);
  EXPECT_EQ(query.header.biHeight, 2);
  EXPECT_EQ(query.header.biBitCount, 32);

  // 24 bits, bottom-up: rows of 9 bytes padded to 12, the bottom row first.
  DibInfo info(3, 2, 24);
  std::vector<uint8_t> bits(24, 0xEE);
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));  // GetDIBits reads any bitmap
  ASSERT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, bits.data(), info.info(), DIB_RGB_COLORS), 2);
  const std::vector<uint8_t> expected = {
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 6, 5, 4, 0, 0, 0,
      3, 2, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0};
  EXPECT_EQ(bits, expected);
  EXPECT_EQ(info.header.biSizeImage, 24u);

  // Writing the bytes back into another bitmap reproduces the pixels.
  Canvas copy(3, 2, kBlack);
  SelectObject(copy.dc(), GetStockObject(BLACK_BRUSH));
  HBITMAP blank = CreateCompatibleBitmap(copy.dc(), 3, 2);
  ASSERT_EQ(SetDIBits(copy.dc(), blank, 0, 2, bits.data(), info.info(), DIB_RGB_COLORS), 2);
  HDC reader = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(reader, blank);
  EXPECT_EQ(GetPixel(reader, 0, 0), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(reader, 2, 1), RGB(4, 5, 6));
  EXPECT_EQ(GetPixel(reader, 1, 0), kWhite);
  SelectObject(reader, old);
  DeleteDC(reader);
  DeleteObject(blank);

  // A monochrome bitmap reads as one bit per pixel with a black and white table.
  HBITMAP mono = CreateBitmap(3, 1, 1, 1, nullptr);
  DibInfo one(3, -1, 1);
  std::vector<uint8_t> monoBits(4, 0xAA);
  ASSERT_EQ(GetDIBits(canvas.dc(), mono, 0, 1, monoBits.data(), one.info(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(monoBits[0] & 0xE0, 0);
  EXPECT_EQ(one.colors[1].rgbRed, 0xFF);
  DeleteObject(mono);
}

TEST(Dibs, SectionsShareTheirBitsWithDrawing) {
  for (int height : {-4, 4}) {  // top-down and bottom-up
    DibInfo info(4, height, 32);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, info.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(bits, nullptr);
    uint32_t* words = static_cast<uint32_t*>(bits);
    // The first stored row is the top one only for a top-down section.
    int storedTop = height < 0 ? 0 : 3;
    words[storedTop * 4 + 1] = 0x00123456;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0x12, 0x34, 0x56)) << height;
    RECT r{2, 0, 3, 1};
    HBRUSH brush = CreateSolidBrush(RGB(0xAB, 0xCD, 0xEF));
    FillRect(dc, &r, brush);
    EXPECT_EQ(words[storedTop * 4 + 2] & 0xFFFFFF, 0x00ABCDEFu) << height;
    DIBSECTION ds;
    ASSERT_EQ(GetObjectA(section, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBmih.biHeight, height);
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteDC(dc);
    DeleteObject(section);
  }
  DibInfo bad(0, 4, 32);
  void* bits = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateDIBSection(nullptr, bad.info(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
}

}  // namespace
}  // namespace korvane::gdi::test
