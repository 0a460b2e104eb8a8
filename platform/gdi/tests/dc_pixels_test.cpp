// Direct pixel access to a context: what opens, where writing may go, that
// bitmaps with bits of their own take what was written, and the row writers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/dc_pixels.h"
#include "platform/gdi/tests/gdi_test_support.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

// Writes a colour into every pixel the context may draw on inside `logical`.
void WriteEverywhere(HDC dc, const RECT& logical, COLORREF color) {
  // The pixels stay open until this function returns, so callers read the context back only after
  // they have closed.
  const DcPixels pixels(dc);
  // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own checks.
  ASSERT_TRUE(pixels.IsOpen());
  // The rectangles come back in device units, so they index rows and columns directly, with right
  // and bottom exclusive.
  for (const RECT& rect : pixels.WritableRects(logical))
    for (int y = rect.top; y < rect.bottom; ++y)
      FillPixels(pixels.View().Row(y) + rect.left, rect.right - rect.left, PixelFromColor(color));
}

TEST(DcPixels, WritingReachesTheContextOnlyInsideItsClipAndItsImage) {
  Canvas canvas(20, 10);
  // A shifted origin: logical (0, 0) is device (3, 2).
  SetViewportOrgEx(canvas.dc(), 3, 2, nullptr);
  HRGN first = CreateRectRgn(0, 0, 6, 4);
  // Runs past the 20 by 10 image, so the image's edge has to cut it as well as the clip.
  HRGN second = CreateRectRgn(10, 5, 30, 30);
  // The union replaces what `first` held; `second` stays a separate region and needs its own
  // delete.
  CombineRgn(first, first, second, RGN_OR);
  SelectClipRgn(canvas.dc(), first);  // device units
  {
    const DcPixels pixels(canvas.dc());
    ASSERT_TRUE(pixels.IsOpen());
    EXPECT_EQ(pixels.Offset().x, 3);
    EXPECT_EQ(pixels.Offset().y, 2);
    EXPECT_EQ(pixels.View().width, 20);
    // Logical (-1, -1)-(8, 5) is device (2, 1)-(11, 7).
    const std::vector<RECT> rects = pixels.WritableRects({-1, -1, 8, 5});
    // RECT has no equality operator; vectors of its four sides can be compared and printed on
    // failure.
    std::vector<std::vector<LONG>> got;
    for (const RECT& r : rects) got.push_back({r.left, r.top, r.right, r.bottom});
    // Device (2, 1)-(11, 7) cut by (0, 0)-(6, 4) leaves the first rectangle; cut by the other
    // part, which starts at (10, 5), it leaves the second. Their order is checked too.
    const std::vector<std::vector<LONG>> expected{{2, 1, 6, 4}, {10, 5, 11, 7}};
    EXPECT_EQ(got, expected);
  }
  // Far larger than the image on every side, so only the clip and the image's edge limit the
  // writing.
  WriteEverywhere(canvas.dc(), {-100, -100, 100, 100}, RGB(1, 2, 3));
  SelectClipRgn(canvas.dc(), nullptr);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = (x < 6 && y < 4) || (x >= 10 && y >= 5);
      // x and y are device units while At() takes logical ones: device (0, 0) is logical (-3, -2).
      ASSERT_EQ(canvas.At(x - 3, y - 2), inside ? RGB(1, 2, 3) : RGB(255, 255, 255)) << x << "," << y;
    }
  DeleteObject(first);
  DeleteObject(second);
}

TEST(DcPixels, ScaledMirroredAndNonRasterContextsStayClosed) {
  {
    Canvas canvas(8, 8);
    SetMapMode(canvas.dc(), MM_LOMETRIC);
    EXPECT_FALSE(DcPixels(canvas.dc()).IsOpen()) << "scaled";
    // Each check builds a new DcPixels, so a context that was refused opens again once its mapping
    // is plain.
    SetMapMode(canvas.dc(), MM_TEXT);
    EXPECT_TRUE(DcPixels(canvas.dc()).IsOpen()) << "back to pixels";
    SetLayout(canvas.dc(), LAYOUT_RTL);
    EXPECT_FALSE(DcPixels(canvas.dc()).IsOpen()) << "mirrored";
  }
  HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_FALSE(DcPixels(display).IsOpen()) << "the display's scratch surface";
  DeleteDC(display);
  HDC metafile = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(DcPixels(metafile).IsOpen()) << "metafile";
  // Closing the recording ends its context and yields a metafile handle, which is what has to be
  // deleted.
  DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
  EXPECT_FALSE(DcPixels(nullptr).IsOpen());
  const DcPixels closed(nullptr);
  // A closed object may still be asked for its rectangles; with none returned, a loop over them
  // writes nothing.
  EXPECT_TRUE(closed.WritableRects({0, 0, 10, 10}).empty());
}

TEST(DcPixels, ASectionsBitsAndAMonochromeBitmapTakeWhatWasWritten) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = -2;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  auto* words = static_cast<uint32_t*>(bits);
  words[0] = 0x00123456;  // written by the program before the pixels open
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, section);
  {
    const DcPixels pixels(dc);
    ASSERT_TRUE(pixels.IsOpen());
    // The masks leave the top byte out of the comparison, as it holds no colour in a BI_RGB
    // bitmap.
    EXPECT_EQ(pixels.View().Row(0)[0] & kRgbMask, 0x00123456u);
    pixels.View().Row(1)[2] = 0xFFABCDEF;
  }
  // Read after the pixels have closed. Rows are four words long without padding and the first is
  // the top one, so row 1, column 2 is word 6.
  EXPECT_EQ(words[4 + 2] & kRgbMask, 0x00ABCDEFu);
  // A bitmap still selected into a context cannot be deleted, so the section is taken out here and
  // the monochrome one before its delete below.
  SelectObject(dc, old);
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
  SelectObject(dc, mono);
  WriteEverywhere(dc, {0, 0, 4, 1}, RGB(200, 200, 200));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
  // Covers only columns 0 and 1, so column 2 must keep the white of the previous call.
  WriteEverywhere(dc, {0, 0, 2, 1}, RGB(60, 60, 60));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0)) << "a dark colour is black on a monochrome bitmap";
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 255, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(mono);
  DeleteObject(section);
}

TEST(PixelRows, APatternFillWritesThePatternFromItsPhaseExactlyOverItsRunAtEveryAlignment) {
  constexpr uint32_t kGuard = 0xDEADBEEF;
  const uint32_t pattern[8] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
  // Neighbouring starts lie four bytes apart, so eight in a row meet every pixel alignment within
  // 32 bytes. Phase 8 lies one past the pattern's end and must act as phase 0.
  for (int start = 0; start < 9; ++start)
    for (int phase = 0; phase < 9; ++phase)
      for (const int count : {0, 1, 5, 8, 9, 15, 16, 17, 31, 32, 33, 40, 64, 100, 150}) {
        std::vector<uint32_t> row(200, kGuard);
        FillPatternPixels(row.data() + start, count, pattern, phase);
        for (int i = 0; i < 200; ++i) {
          const bool inside = i >= start && i < start + count;
          // With start 3, phase 6 and count 5, pixels 3 to 7 take pattern entries 6, 7, 0, 1, 2.
          // The longest run ends before pixel 158, so guards always follow it.
          ASSERT_EQ(row[i], inside ? pattern[(phase + i - start) % 8] : kGuard) << start << " " << phase << " " << count << " " << i;
        }
      }
}

TEST(PixelRows, FillAndCopyWriteExactlyTheirRunAtEveryAlignment) {
  constexpr uint32_t kGuard = 0xDEADBEEF;
  std::vector<uint32_t> source(200);
  // The multiplier is odd, so all the words differ and a copy taken from a shifted place cannot
  // pass.
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint32_t>(i * 2654435761u);
  for (int start = 0; start < 9; ++start)
    for (const int count : {0, 1, 3, 7, 8, 9, 15, 31, 32, 33, 64, 100, 150}) {
      std::vector<uint32_t> filled(200, kGuard);
      FillPixels(filled.data() + start, count, 0x00112233);
      std::vector<uint32_t> copied(200, kGuard);
      // The source offset moves differently from the destination's: start 3 reads from 15 % 7 = 1.
      // The two pointers thus meet at differing alignments.
      CopyPixels(copied.data() + start, source.data() + (start * 5 % 7), count);
      for (int i = 0; i < 200; ++i) {
        const bool inside = i >= start && i < start + count;
        ASSERT_EQ(filled[i], inside ? 0x00112233u : kGuard) << start << " " << count << " " << i;
        ASSERT_EQ(copied[i], inside ? source[i - start + (start * 5 % 7)] : kGuard) << start << " " << count << " " << i;
      }
    }
}

TEST(PixelRows, AKeptRowIsHandedOutAtTheAlignmentOfWhereItGoesFromOneCopyPerAlignment) {
  constexpr int kWidth = 37;
  constexpr int kCount = 3;
  std::vector<uint32_t> rows(kWidth * kCount);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint32_t>(i * 2654435761u);
  AlignedPixelRows kept;
  kept.Assign(rows.data(), kWidth, kCount);
  // Assign alone makes no aligned copy; copies come with the requests to At().
  EXPECT_EQ(kept.CopiesMade(), 0);
  // Only its addresses matter here; no pixel is written to it.
  std::vector<uint32_t> image(256);
  for (int pass = 0; pass < 2; ++pass)
    for (int at = 0; at < 16; ++at)
      for (const int column : {0, 3, 8, 36})
        for (int row = 0; row < kCount; ++row) {
          const uint32_t* to = image.data() + at;
          const uint32_t* from = kept.At(row, column, to);
          // 32 bytes are eight pixels, so places 0 and 8 call for the same alignment.
          ASSERT_EQ((reinterpret_cast<uintptr_t>(from) - reinterpret_cast<uintptr_t>(to)) % 32, 0u)
              << at << " " << column << " " << row;
          for (int x = column; x < kWidth; ++x)
            ASSERT_EQ(from[x - column], rows[row * kWidth + x]) << at << " " << column << " " << row << " " << x;
        }
  // Sixteen places of eight alignments, asked for twice over: each copy is
  // made once.
  EXPECT_EQ(kept.CopiesMade(), 8);
  kept.Assign(rows.data() + kWidth, kWidth, 1);
  EXPECT_EQ(kept.CopiesMade(), 0) << "new rows drop the copies of the old";
  // Row 0 is now the former row 1, so this must be rows[42]; a leftover copy would give rows[5].
  EXPECT_EQ(kept.At(0, 5, image.data())[0], rows[kWidth + 5]);
  EXPECT_EQ(kept.CopiesMade(), 1);
}

}  // namespace KORVANE_FILE_NAMESPACE
}  // namespace korvane::gdi::test
