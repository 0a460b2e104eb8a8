// Drawing whose coordinates run beyond what Cairo's 24.8 fixed point holds:
// shapes, pens and block transfers draw their visible part in its true
// place, coordinate sums do not overflow, and the metafiles the fuzzers
// crafted play at once.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/device_reach.h"
#include "platform/gdi/foreign_metafile.h"
#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/gdi/tests/old_style_metafile_builder.h"
#include "platform/gdi/tests/test_colors.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

using korvane::test::kRed;
using korvane::test::kWhite;

// 2^24 + 5: in Cairo's fixed point it wraps around to 5.
constexpr int kWrapsToFive = (1 << 24) + 5;

struct PixelAt {
  int x, y;
  COLORREF color;
};

struct ReachCase {
  const char* name;
  std::function<void(HDC)> draw;
  std::vector<PixelAt> expected;
};

// Draws with a red brush and no pen unless the case selects its own.
void DrawRed(HDC dc, const std::function<void(HDC)>& draw) {
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ oldBrush = SelectObject(dc, red);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  draw(dc);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(red);
}

void WidePenLine(HDC dc, int width) {
  HPEN pen = CreatePen(PS_SOLID, width, kRed);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, 20, -10, nullptr);
  LineTo(dc, 20, 50);
  SelectObject(dc, old);
  DeleteObject(pen);
}

const std::vector<ReachCase>& ReachCases() {
  static const std::vector<ReachCase> cases = {
      {"an ellipse thirty million units across",
       [](HDC dc) { Ellipse(dc, -15000000, -15000000, 15000000, 15000000); },
       {{0, 0, kRed}, {20, 20, kRed}, {39, 39, kRed}}},
      {"an ellipse whose edge crosses the surface far from its centre",
       [](HDC dc) { Ellipse(dc, 20, -10000000, 20000020, 10000000); },
       {{15, 20, kWhite}, {25, 20, kRed}, {39, 0, kRed}}},
      {"a triangle with a corner where the fixed point wraps",
       [](HDC dc) {
         const POINT points[] = {{0, 0}, {kWrapsToFive, 20}, {0, 40}};
         Polygon(dc, points, 3);
       },
       {{10, 20, kRed}, {39, 21, kRed}}},
      {"a rectangle from one end of the coordinates to the other",
       [](HDC dc) { Rectangle(dc, INT_MIN, 10, INT_MAX, 20); },
       {{0, 15, kRed}, {39, 15, kRed}, {20, 25, kWhite}}},
      {"a rounded rectangle of the whole coordinate range",
       [](HDC dc) { RoundRect(dc, -2000000000, -2000000000, 2000000000, 2000000000, 8, 8); },
       {{0, 0, kRed}, {39, 39, kRed}}},
      {"a pen two thousand million units wide",
       [](HDC dc) { WidePenLine(dc, 2000000000); },
       {{0, 0, kRed}, {39, 39, kRed}}},
      {"a pattern fill whose width runs past the largest coordinate",
       [](HDC dc) { PatBlt(dc, 10, 10, INT_MAX, 10, PATCOPY); },
       {{5, 15, kWhite}, {30, 15, kRed}}},
      {"a pattern fill starting past the surface with a sum that overflows",
       [](HDC dc) { PatBlt(dc, 2000000000, 0, 2000000000, 40, PATCOPY); },
       {{0, 20, kWhite}, {39, 20, kWhite}}},
      {"a rectangle fill from one end of the coordinates to the other",
       [](HDC dc) {
         const RECT all{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
         FillRect(dc, &all, static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)));
       },
       {{0, 0, kRed}, {39, 39, kRed}}},
      {"an origin moved past the largest coordinate",
       [](HDC dc) {
         OffsetViewportOrgEx(dc, 2000000000, 0, nullptr);
         OffsetViewportOrgEx(dc, 2000000000, 0, nullptr);
         Rectangle(dc, 0, 0, 40, 40);
         SetViewportOrgEx(dc, 0, 0, nullptr);
       },
       {{20, 20, kWhite}}},
  };
  return cases;
}

TEST(DeviceReach, ShapesBeyondCairosRangeDrawTheirVisiblePartInPlace) {
  for (const ReachCase& c : ReachCases()) {
    Canvas canvas(40, 40);
    const auto start = std::chrono::steady_clock::now();
    DrawRed(canvas.dc(), c.draw);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
    for (const PixelAt& p : c.expected)
      EXPECT_EQ(canvas.At(p.x, p.y), p.color) << c.name << " at " << p.x << ", " << p.y;
  }
}

TEST(DeviceReach, GradientsBeyondCairosRangeShadeTheirVisiblePart) {
  struct Case {
    const char* name;
    ULONG mode;
  };
  for (const Case& c : {Case{"a rectangle", GRADIENT_FILL_RECT_H}, Case{"a triangle", GRADIENT_FILL_TRIANGLE}}) {
    Canvas canvas(40, 40);
    // Red at the far left (top for the triangle), blue at the far right
    // (bottom): the surface lies half way.
    TRIVERTEX v[] = {{-2000000000, -2000000000, 0xFF00, 0, 0, 0},
                     {2000000000, -2000000000, 0xFF00, 0, 0, 0},
                     {0, 2000000000, 0, 0, 0xFF00, 0}};
    GRADIENT_RECT rect{0, 2};
    v[2].x = 2000000000;
    GRADIENT_TRIANGLE triangle{0, 1, 2};
    if (c.mode == GRADIENT_FILL_TRIANGLE) v[2].x = 0;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(GradientFill(canvas.dc(), v, 3,
                             c.mode == GRADIENT_FILL_TRIANGLE ? static_cast<PVOID>(&triangle) : &rect, 1,
                             c.mode))
        << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
    for (const POINT& p : {POINT{0, 0}, POINT{20, 20}, POINT{39, 39}}) {
      const COLORREF color = canvas.At(p.x, p.y);
      EXPECT_NEAR(GetRValue(color), 127, 3) << c.name << " at " << p.x << ", " << p.y;
      EXPECT_NEAR(GetBValue(color), 127, 3) << c.name << " at " << p.x << ", " << p.y;
    }
  }
}

// A metafile of 96 x 96 pixels at 96 dpi, recorded with `draw` and played
// back at its own size on a white canvas.
void RecordAndPlay(Canvas& canvas, const std::function<void(HDC)>& draw) {
  const RECT frame{0, 0, 2540, 2540};
  HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  ASSERT_NE(recorder, nullptr);
  draw(recorder);
  HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
  ASSERT_NE(metafile, nullptr);
  const RECT target{0, 0, 96, 96};
  EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), metafile, &target));
  DeleteEnhMetaFile(metafile);
}

TEST(DeviceReach, ASurfaceWithoutPixelsDrawsNothingWhereTheFixedPointWraps) {
  Canvas canvas(96, 96);
  RecordAndPlay(canvas, [](HDC dc) {
    EXPECT_EQ(SetPixel(dc, kWrapsToFive, 5, kRed), CLR_INVALID);
    DrawRed(dc, [](HDC dc) {
      const POINT far[] = {{kWrapsToFive, 30}, {kWrapsToFive + 20, 30}, {kWrapsToFive + 20, 50},
                           {kWrapsToFive, 50}};
      Polygon(dc, far, 4);
      Rectangle(dc, kWrapsToFive, 60, kWrapsToFive + 20, 80);
    });
  });
  EXPECT_EQ(canvas.Count(kWhite), 96 * 96);
}

TEST(DeviceReach, BlockTransfersOnASurfaceWithoutPixelsDrawOnlyTheSourcesPixels) {
  Canvas source(2, 2, kRed);
  Canvas canvas(96, 96);
  RecordAndPlay(canvas, [&](HDC dc) {
    // Source pixels 0..3 stretched over 0..40: only 0..1 are the source's.
    StretchBlt(dc, 0, 0, 40, 40, source.dc(), 0, 0, 4, 4, SRCCOPY);
    // A source rectangle larger than any surface Cairo can make.
    StretchBlt(dc, 50, 50, 40, 40, source.dc(), 0, 0, 100000, 100000, SRCCOPY);
    StretchBlt(dc, 50, 0, 40, 40, source.dc(), -2000000000, -2000000000, 2000000000,
               2000000000, SRCCOPY);
  });
  EXPECT_EQ(canvas.At(10, 10), kRed);
  EXPECT_EQ(canvas.At(30, 30), kWhite) << "no source pixel stands there";
  EXPECT_EQ(canvas.At(10, 30), kWhite);
  EXPECT_EQ(canvas.At(70, 70), kWhite);
  EXPECT_EQ(canvas.At(70, 20), kWhite);
}

std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// The fuzzers' inputs (also in their corpora). An image file reader's
// metafile whose reference device is 168 million pixels wide: its size in
// micrometres overflowed.
const std::vector<uint8_t> kHugeReferenceDevice = FromHex(
    "010000006c000000000000000000000001000000000000000000000000000000140000000a00000020454d4600"
    "00000000010000030000000100000000000000000000000008090a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a"
    "0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a008000000000000000000000000100000000000000000000"
    "00000000000000000000000000020000000100000050000000280000007800000008000000000000002000cc00"
    "020000000100600028000000020000000100000001202000fcffffff0000000008000000000000000000000000"
    "000000ff0000ff000000000e0000001400000000ee00001000000014000000");
// The metafiles fuzzer's: an ellipse 15 million units tall, with a rectangle,
// a polygon and text; Cairo's scan conversion of the wrapped ellipse took
// more than 2 GB.
const std::vector<uint8_t> kTallEllipse = FromHex(
    "0100000058000000000000000000000063000000630000000000000000000000ec090000ec09000020454d4600"
    "000100000000005a00000003000000000000000000000000000000e8030000e8030000fe000000fe0000002700"
    "0000180000000100000000000000ff00000000000000250000b40c00000001000000250000000c000000080000"
    "802b00000018000000000000000000000028000000280000002a00000018000000310000000000ea005a000000"
    "2800000056000000280000000000000032000000280000005a00000003000000000032002800320000005a0054"
    "0000005000000000000044464b616953686f2d534200000100000000000000000000000a0000000a0000000200"
    "00004c000000000000000000000000000000000000000000000000000000480049000e00000014000000000000"
    "001000000014000000");

// Plays the metafile over the whole canvas, which must take less than five
// seconds.
void ExpectPlaysAtOnce(HENHMETAFILE metafile, Canvas& canvas) {
  const RECT target{0, 0, canvas.width(), canvas.height()};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), metafile, &target));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(DeviceReach, AMetafileOfAHugeReferenceDeviceIsRead) {
  ASSERT_EQ(kHugeReferenceDevice.size(), 256u);
  HENHMETAFILE wide =
      SetEnhMetaFileBits(static_cast<UINT>(kHugeReferenceDevice.size()), kHugeReferenceDevice.data());
  ASSERT_NE(wide, nullptr);
  ENHMETAHEADER header{};
  ASSERT_TRUE(GetEnhMetaFileHeader(wide, sizeof header, &header));
  EXPECT_EQ(header.szlMicrometers.cx, 0x0A0A0A0A) << "the file's own header is kept";
  DeleteEnhMetaFile(wide);
}

TEST(DeviceReach, MetafilesOfEllipsesMillionsOfUnitsTallPlayAtOnce) {
  ASSERT_EQ(kTallEllipse.size(), 324u);
  // The fuzzer's next find: the same ellipse reaching from -1,241,513,944
  // to 15,335,424, so that a sliver of it crosses the whole reach.
  const std::vector<uint8_t> taller = [] {
    std::vector<uint8_t> bits = kTallEllipse;
    bits[183] = 0xB6;
    return bits;
  }();
  for (const std::vector<uint8_t>* bits : {&kTallEllipse, &taller}) {
    HENHMETAFILE tall = SetEnhMetaFileBits(static_cast<UINT>(bits->size()), bits->data());
    ASSERT_NE(tall, nullptr);
    Canvas canvas(32, 32);
    ExpectPlaysAtOnce(tall, canvas);
    EXPECT_EQ(canvas.At(0, 0), kWhite) << "above the rectangle and the ellipse";
    DeleteEnhMetaFile(tall);
  }
}

// The fuzzer's old-style metafile (after its placeable header): a triangle
// and two polygons whose outlines, converted at 38 device units to the
// logical unit, run out to the reach; the unbounded recording they were
// stroked into took more than 2 GB to play.
const std::vector<uint8_t> kOutlinesToTheReach = FromHex(
    "010009000003620000000400100000000000050000000b0200000000050000000c036400640007000000fc0200"
    "00ff0000000000040000002d01000008000000fa0200000100000000000000040000002d010100070000001b04"
    "320032000a000a000700000018045a005a003c003c000a000000240303000a0028001e00280014203c00070000"
    "0021050200484946000a0004000000f0010000120000003805020003000300000063706f70000000000a001400"
    "14001e00140014001e00030000000000");

TEST(DeviceReach, AConvertedOldStyleMetafileOfOutlinesToTheReachPlaysAtOnce) {
  ASSERT_EQ(kOutlinesToTheReach.size(), 196u);
  const METAFILEPICT picture{MM_ANISOTROPIC, 1000, 1000, nullptr};
  HENHMETAFILE converted = SetWinMetaFileBits(static_cast<UINT>(kOutlinesToTheReach.size()),
                                              kOutlinesToTheReach.data(), nullptr, &picture);
  ASSERT_NE(converted, nullptr);
  Canvas canvas(32, 32);
  ExpectPlaysAtOnce(converted, canvas);
  DeleteEnhMetaFile(converted);
}

// A placeable picture whose box (1,000 units at 96 to the inch) gives it
// 26,458 hundredths of a millimetre and whose records set no window extent,
// so that each of its units is 1,000 device units: a red band and a red
// square, each 100 units across, run out to the device reach. Cairo played
// the recording of the two at a cost without bound (gigabytes within
// seconds for a 32 by 32 picture); the recording now keeps nothing beyond
// the metafile reach, and the picture plays at once.
TEST(DeviceReach, APlaceablePictureOfShapesAcrossTheReachIsRecordedWithinTheMetafileReach) {
  OldStyleMetafileBuilder records;
  records.Record(0x02FC, {0, 0x00FF, 0, 0})  // red brush in slot 0
      .Record(0x012D, {0})
      .Record(0x0324, {4, 0, -1, 100, -1, 100, 1, 0, 1})  // polygon: the band
      .Record(0x0324, {4, 0, 100, 100, 100, 100, 0, 0, 0});  // polygon: the square
  const std::vector<uint8_t> file = records.PlaceableFile(0, 0, 1000, 1000, 96);
  PlaceableHeader placeable;
  ASSERT_TRUE(ReadPlaceableHeader(file.data(), file.size(), &placeable, nullptr));
  const LONG himetric = (placeable.bounds.right - placeable.bounds.left) * 2540 / placeable.unitsPerInch;
  const METAFILEPICT picture{MM_ANISOTROPIC, himetric, himetric, nullptr};
  HENHMETAFILE converted =
      SetWinMetaFileBits(static_cast<UINT>(file.size() - kPlaceableHeaderSize),
                         file.data() + kPlaceableHeaderSize, nullptr, &picture);
  ASSERT_NE(converted, nullptr);
  ENHMETAHEADER header{};
  ASSERT_TRUE(GetEnhMetaFileHeader(converted, sizeof header, &header));
  // What the recording holds, and so what a play replays, ends at the
  // metafile reach; the play is not tried when it does not.
  ASSERT_GE(header.rclBounds.left, -kMetafileReach);
  ASSERT_GE(header.rclBounds.top, -kMetafileReach);
  ASSERT_LE(header.rclBounds.right, kMetafileReach);
  ASSERT_LE(header.rclBounds.bottom, kMetafileReach);
  Canvas canvas(32, 32);
  ExpectPlaysAtOnce(converted, canvas);
  EXPECT_EQ(canvas.At(16, 16), kRed) << "the square covers the picture";
  DeleteEnhMetaFile(converted);
}

// Cutting figures at the reach keeps what lies within it.
TEST(DeviceReach, FiguresAreCutAtTheReachKeepingTheirCourseWithin) {
  const double far = kDeviceReach * 4;
  // A triangle with one corner far out: the filled part has the corner cut
  // off along the reach, and no point beyond it.
  const Figure fill = FillWithinReach({{0, 0}, {far, 0}, {0, far}});
  ASSERT_FALSE(fill.empty());
  for (const FigurePoint& p : fill) {
    EXPECT_LE(p.x, kDeviceReach);
    EXPECT_LE(p.y, kDeviceReach);
  }
  EXPECT_EQ(fill.size(), 4u) << "the corner becomes an edge along each side of the reach";

  // A closed square outline crossing the reach on its right: the runs
  // within go on through its first point and stop at the reach.
  const std::vector<Figure> runs =
      OutlineWithinReach({{0, 0}, {far, 0}, {far, 10}, {0, 10}}, true);
  ASSERT_EQ(runs.size(), 1u);
  const Figure& run = runs[0];
  ASSERT_EQ(run.size(), 4u);
  EXPECT_EQ(run.front().x, kDeviceReach);
  EXPECT_EQ(run.front().y, 10);
  EXPECT_EQ(run.back().x, kDeviceReach);
  EXPECT_EQ(run.back().y, 0);
  // An open line wholly beyond the reach leaves nothing.
  EXPECT_TRUE(OutlineWithinReach({{far, 0}, {far, 10}}, false).empty());
  // Sums of coordinates are held within a LONG.
  EXPECT_EQ(AddCoordinates(INT_MAX, 1), INT_MAX);
  EXPECT_EQ(AddCoordinates(INT_MIN, -1), INT_MIN);
  const RECT grown = GrowRect({INT_MIN, 0, INT_MAX, 0}, 5);
  EXPECT_EQ(grown.left, INT_MIN);
  EXPECT_EQ(grown.right, INT_MAX);
}

}  // namespace
}  // namespace korvane::gdi::test
