// Metafiles of other programs: old-style and enhanced metafiles built here
// byte by byte, played into bitmaps, and damaged ones refused before anything
// is drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/gdi/foreign_metafile.h"
#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/gdi/tests/test_colors.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

using korvane::test::kWhite;
using korvane::test::kRed;
using korvane::test::kBlue;
using korvane::test::kGreen;

// Builds the bytes of a record or file, lowest byte first as both metafile formats store them. The
// writers return the object itself, so a layout reads as one chain in field order.
class RecordBytes {
 public:
  // Keeps only the low eight bits, so the wider writers can pass a shifted value without masking
  // it.
  RecordBytes& U8(uint32_t v) {
    m_bytes.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  // The low byte goes first: 0x02FC becomes FC 02.
  RecordBytes& U16(uint32_t v) { return U8(v).U8(v >> 8); }
  RecordBytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  RecordBytes& I16s(std::initializer_list<int> values) {
    // The cast keeps the two's complement bits, so -10 becomes F6 FF.
    for (int v : values) U16(static_cast<uint32_t>(v));
    return *this;
  }
  RecordBytes& I32s(std::initializer_list<int> values) {
    for (int v : values) U32(static_cast<uint32_t>(v));
    return *this;
  }
  RecordBytes& Append(const std::vector<uint8_t>& more) {
    m_bytes.insert(m_bytes.end(), more.begin(), more.end());
    return *this;
  }
  size_t Size() const { return m_bytes.size(); }
  const std::vector<uint8_t>& Get() const { return m_bytes; }
  std::vector<uint8_t>& Get() { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

// ------------------------------------------------------------ old style

// One old-style record: its size in words, function and 16-bit parameters.
std::vector<uint8_t> Wmf(uint16_t function, std::initializer_list<int> params) {
  RecordBytes b;
  // Sizes count 16-bit words: two for the size itself, one for the function, then the parameters.
  // A rectangle with four parameters has 7 words, or 14 bytes.
  b.U32(static_cast<uint32_t>(3 + params.size())).U16(function).I16s(params);
  return b.Get();
}

// Wraps records into a complete file. The body is built first because the header states the size
// of the whole.
std::vector<uint8_t> WmfFile(const std::vector<std::vector<uint8_t>>& records) {
  RecordBytes body;
  for (const auto& record : records) body.Append(record);
  // The closing record: function 0 with no parameters.
  body.Append(Wmf(0x0000, {}));
  RecordBytes file;
  // The 18-byte header: type, header size in words, version, file size in words, number of
  // objects, largest record and an unused word. The object count of 4 and the record size of 16
  // are fixed, whatever records are passed in.
  file.U16(1).U16(9).U16(0x300).U32(static_cast<uint32_t>((18 + body.Size()) / 2)).U16(4)
      .U32(16).U16(0);
  return file.Append(body.Get()).Get();
}

// The parameters are style, colour and hatch. A colour 0x00BBGGRR is split into two words, 0xGGRR
// and then 0x00BB.
std::vector<uint8_t> WmfBrush(COLORREF color) {
  return Wmf(0x02FC, {0, static_cast<int>(color & 0xFFFF), static_cast<int>(color >> 16), 0});
}
const std::vector<uint8_t> kWmfNullPen = Wmf(0x02FA, {5, 0, 0, 0, 0});
std::vector<uint8_t> WmfSelect(int slot) { return Wmf(0x012D, {slot}); }
std::vector<uint8_t> WmfRectangle(int l, int t, int r, int b) {
  // Old-style records store their arguments last to first: WmfRectangle(40, 10, 60, 30) is written
  // as 30, 60, 10, 40.
  return Wmf(0x041B, {b, r, t, l});
}

TEST(OldStyleMetafile, PlaysShapesWithObjectsInTheLowestFreeSlot) {
  // Slot 0 red brush, slot 1 null pen; deleting slot 0 lets the blue brush
  // take it again, so "select 0" picks blue.
  const std::vector<uint8_t> bits = WmfFile({
      WmfBrush(kRed), kWmfNullPen, WmfSelect(1), WmfSelect(0), WmfRectangle(10, 10, 30, 30),
      Wmf(0x01F0, {0}), WmfBrush(kBlue), WmfSelect(0), WmfRectangle(40, 10, 60, 30),
      Wmf(0x0817, {1, 2, 3, 4, 5, 6, 7, 8}),  // an arc: skipped
      Wmf(0x0324, {3, 10, 40, 30, 40, 20, 60}),
  });
  HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data());
  ASSERT_NE(metafile, nullptr);
  Canvas canvas(80, 80);
  // The red brush is still selected when its slot is deleted, and the play has to go on past that.
  // The polygon record holds a count of 3 and then the points (10, 40), (30, 40) and (20, 60).
  ASSERT_TRUE(PlayMetaFile(canvas.dc(), metafile));
  EXPECT_EQ(canvas.At(20, 20), kRed);
  EXPECT_EQ(canvas.At(50, 20), kBlue);
  EXPECT_EQ(canvas.At(20, 45), kBlue);  // the triangle, with the blue brush
  EXPECT_EQ(canvas.At(70, 70), kWhite);
  // The context's own objects are back after the play.
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));

  // A call without a buffer returns the size needed; the second call fills the vector made with
  // that size.
  std::vector<uint8_t> back(GetMetaFileBitsEx(metafile, 0, nullptr));
  ASSERT_EQ(back.size(), bits.size());
  EXPECT_EQ(GetMetaFileBitsEx(metafile, static_cast<UINT>(back.size()), back.data()), bits.size());
  EXPECT_EQ(back, bits);
  EXPECT_EQ(GetObjectType(metafile), static_cast<DWORD>(OBJ_METAFILE));
  EXPECT_TRUE(DeleteMetaFile(metafile));
  // The handle is gone after the first deletion, so a second one reports failure.
  EXPECT_FALSE(DeleteMetaFile(metafile));
}

TEST(OldStyleMetafile, DamagedBytesAreRefusedAndDrawNothing) {
  // The sound file has 60 bytes: header 18, brush 14, selection 8, rectangle 14 and closing record
  // 6. Each patched case below changes one field of a copy.
  const std::vector<uint8_t> sound =
      WmfFile({WmfBrush(kRed), WmfSelect(0), WmfRectangle(0, 0, 20, 20)});
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Ten of the 18 header bytes.
  cases.push_back({"cut inside the header", {sound.begin(), sound.begin() + 10}});
  std::vector<uint8_t> badType = sound;
  // Byte 0 is the low byte of the type, which is 1 in a sound file.
  badType[0] = 7;
  cases.push_back({"not a metafile", badType});
  std::vector<uint8_t> runsPast = sound;
  // The first record starts right after the 18-byte header, and its size comes first. 255 words
  // are 510 bytes, far more than the file has.
  runsPast[18] = 0xFF;  // the first record claims 255 words
  cases.push_back({"record past the end", runsPast});
  std::vector<uint8_t> tooSmall = sound;
  tooSmall[18] = 2;  // shorter than a record's own size and function
  cases.push_back({"record of two words", tooSmall});
  // The count says 40 points, which need 160 bytes, but only two points follow.
  cases.push_back({"polygon with more points than bytes",
                   WmfFile({WmfBrush(kRed), WmfSelect(0), Wmf(0x0324, {40, 0, 0, 20, 0})})});
  // A valid rectangle comes before the bad text, so a player that checked records only as it
  // reached them would already have drawn it.
  cases.push_back({"text longer than its record",
                   WmfFile({WmfRectangle(0, 0, 20, 20), Wmf(0x0521, {30, 0x4141, 0, 0})})});
  // Only the style is given, where a brush record needs four parameters.
  cases.push_back({"brush without its colour", WmfFile({Wmf(0x02FC, {0})})});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SetMetaFileBitsEx(static_cast<UINT>(c.bytes.size()), c.bytes.data()), nullptr);
    Canvas canvas(30, 30);
    std::string reason;
    // Playing the bytes directly must refuse them as well, give a reason and leave the canvas
    // untouched, so all records have to be checked before the first is played.
    EXPECT_FALSE(PlayOldStyleMetafile(canvas.dc(), c.bytes.data(), c.bytes.size(), &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(canvas.Count(kWhite), 30 * 30);
  }
}

TEST(OldStyleMetafile, ACopyOutlivesItsSourceAndCanBeWrittenToAFile) {
  const std::vector<uint8_t> bits = WmfFile({WmfBrush(kRed), WmfSelect(0), WmfRectangle(0, 0, 20, 20)});
  HMETAFILE source = SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data());
  ASSERT_NE(source, nullptr);
  const std::string path = ::testing::TempDir() + "copied.wmf";
  // Without a file name the copy lives in memory; with one the bytes also go to that file.
  HMETAFILE copy = CopyMetaFile(source, nullptr);
  HMETAFILE written = CopyMetaFile(source, path.c_str());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(written, nullptr);
  EXPECT_NE(copy, source);
  // The source goes before either copy is used, so a copy that shared its bytes would fail below.
  EXPECT_TRUE(DeleteMetaFile(source));
  std::vector<uint8_t> back(GetMetaFileBitsEx(copy, 0, nullptr));
  ASSERT_EQ(GetMetaFileBitsEx(copy, static_cast<UINT>(back.size()), back.data()), bits.size());
  EXPECT_EQ(back, bits);
  Canvas canvas(30, 30);
  ASSERT_TRUE(PlayMetaFile(canvas.dc(), copy));
  EXPECT_EQ(canvas.At(10, 10), kRed);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  // One byte more than expected, so that a file that is too long shows up as a difference instead
  // of being cut to fit.
  std::vector<uint8_t> onDisk(bits.size() + 1);
  onDisk.resize(std::fread(onDisk.data(), 1, onDisk.size(), file));
  std::fclose(file);
  EXPECT_EQ(onDisk, bits);
  EXPECT_TRUE(DeleteMetaFile(copy));
  EXPECT_TRUE(DeleteMetaFile(written));
  // Nothing to copy, or a file that cannot be made.
  EXPECT_EQ(CopyMetaFile(source, nullptr), nullptr);
  HMETAFILE again = SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data());
  EXPECT_EQ(CopyMetaFile(again, "/nonexistent-folder/x.wmf"), nullptr);
  EXPECT_TRUE(DeleteMetaFile(again));
}

TEST(OldStyleMetafile, ConvertsToAnEnhancedMetafileOfThePictureSize) {
  // The window is 100 units wide; the picture is one inch square.
  const std::vector<uint8_t> bits = WmfFile({
      Wmf(0x020B, {0, 0}), Wmf(0x020C, {100, 100}), WmfBrush(kRed), kWmfNullPen, WmfSelect(0),
      WmfSelect(1), WmfRectangle(0, 0, 50, 50)});
  // The extents are in hundredths of a millimetre, so 2540 is one inch.
  const METAFILEPICT picture{MM_ANISOTROPIC, 2540, 2540, nullptr};
  HENHMETAFILE enhanced =
      SetWinMetaFileBits(static_cast<UINT>(bits.size()), bits.data(), nullptr, &picture);
  ASSERT_NE(enhanced, nullptr);
  ENHMETAHEADER header{};
  ASSERT_NE(GetEnhMetaFileHeader(enhanced, sizeof header, &header), 0u);
  EXPECT_EQ(header.rclFrame.right, 2540);
  EXPECT_EQ(header.rclFrame.bottom, 2540);
  Canvas canvas(200, 200);
  const RECT target{0, 0, 200, 200};
  // The 100 window units fill 200 pixels, so the rectangle of 50 units ends near pixel 100. The
  // ink checks allow two pixels for rounding.
  ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), enhanced, &target));
  EXPECT_EQ(canvas.At(50, 50), kRed);
  EXPECT_EQ(canvas.At(150, 150), kWhite);
  const RECT ink = canvas.InkBounds(kWhite);
  EXPECT_NEAR(ink.right, 100, 2);
  EXPECT_NEAR(ink.bottom, 100, 2);
  DeleteEnhMetaFile(enhanced);

  // Twelve bytes end inside the 18-byte header.
  const std::vector<uint8_t> damaged(bits.begin(), bits.begin() + 12);
  EXPECT_EQ(SetWinMetaFileBits(static_cast<UINT>(damaged.size()), damaged.data(), nullptr, &picture),
            nullptr);
}

TEST(OldStyleMetafile, PlaceableHeaderGivesTheBoxAndUnits) {
  RecordBytes file;
  // The 22 bytes are the key (0 to 3), a handle (4, 5), the box as left, top, right and bottom (6
  // to 13), the units per inch (14, 15), a reserved field and a checksum. The patches further down
  // rely on these offsets.
  file.U32(kPlaceableMetafileKey).U16(0).I16s({-10, 0, 990, 500}).U16(1000).U32(0).U16(0);
  file.Append(WmfFile({WmfRectangle(0, 0, 10, 10)}));
  const std::vector<uint8_t>& bytes = file.Get();
  ASSERT_TRUE(HasPlaceableHeader(bytes.data(), bytes.size()));
  PlaceableHeader header;
  ASSERT_TRUE(ReadPlaceableHeader(bytes.data(), bytes.size(), &header, nullptr));
  EXPECT_EQ(header.bounds.left, -10);
  EXPECT_EQ(header.bounds.right, 990);
  EXPECT_EQ(header.bounds.bottom, 500);
  EXPECT_EQ(header.unitsPerInch, 1000);
  // The old-style file starts right behind the placeable header. No device context is given, and
  // the call is still expected to succeed for sound bytes.
  EXPECT_TRUE(PlayOldStyleMetafile(nullptr, bytes.data() + kPlaceableHeaderSize,
                                   bytes.size() - kPlaceableHeaderSize, nullptr));

  std::string reason;
  // Two bytes short of the whole header.
  EXPECT_FALSE(ReadPlaceableHeader(bytes.data(), 20, &header, &reason));
  std::vector<uint8_t> noUnits = bytes;
  noUnits[14] = noUnits[15] = 0;
  EXPECT_FALSE(ReadPlaceableHeader(noUnits.data(), noUnits.size(), &header, &reason));
  std::vector<uint8_t> empty = bytes;
  // Copying the left edge over the right one makes a box of no width, which is refused.
  empty[10] = empty[6];
  empty[11] = empty[7];  // right = left
  EXPECT_FALSE(ReadPlaceableHeader(empty.data(), empty.size(), &header, &reason));
}

// ------------------------------------------------------------- enhanced

std::vector<uint8_t> Emr(uint32_t type, const RecordBytes& params) {
  RecordBytes b;
  // Enhanced records give their size in bytes, including 8 for the type and the size itself.
  b.U32(type).U32(static_cast<uint32_t>(8 + params.Size()));
  return b.Append(params.Get()).Get();
}
std::vector<uint8_t> Emr(uint32_t type, std::initializer_list<int> params) {
  RecordBytes p;
  p.I32s(params);
  return Emr(type, p);
}

// A header of 88 bytes for a 1000 x 1000 pixel device of 254 mm (100 dots
// per inch), with a one-inch frame and `handles` object slots.
RecordBytes EmfHeader(uint16_t handles) {
  RecordBytes h;
  // The signature lies at byte 40, the handle count at 56 and the device size in pixels at 72; the
  // damage tests patch by these offsets. The total byte and record counts after the version are
  // left at zero.
  h.U32(1).U32(88).I32s({0, 0, 99, 99}).I32s({0, 0, 2540, 2540}).U32(0x464D4520).U32(0x10000)
      .U32(0).U32(0).U16(handles).U16(0).U32(0).U32(0).U32(0).I32s({1000, 1000}).I32s({254, 254});
  return h;
}

// Puts header, records and closing record together. The closing record is 20 bytes long and
// repeats that size in its last field, so cutting 20 bytes off a file removes exactly this record.
std::vector<uint8_t> EmfFile(const std::vector<std::vector<uint8_t>>& records, uint16_t handles = 3) {
  RecordBytes file = EmfHeader(handles);
  for (const auto& record : records) file.Append(record);
  file.Append(Emr(14, {0, 16, 20}));
  return file.Get();
}

// Unlike the old style, the record names its slot itself. With its four parameters it is 24 bytes
// long.
std::vector<uint8_t> EmfBrush(int slot, COLORREF color) {
  return Emr(39, {slot, 0, static_cast<int>(color), 0});
}
// The high bit marks a stock object, which takes no slot in the table.
const std::vector<uint8_t> kEmfNullPen = Emr(37, {static_cast<int>(0x80000000u | NULL_PEN)});

TEST(EnhancedMetafile, ForeignRecordsPlayAndKeepTheirBytes) {
  // A 2 x 2 bitmap, bottom-up: bottom row green and blue, top row red and
  // white; stretched over 40 x 40 pixels at (50, 50).
  RecordBytes dib;
  // The positive height of 2 makes the rows run bottom-up; 2 * 2 pixels of 4 bytes give the 16
  // bytes of image data.
  dib.U32(40).I32s({2, 2}).U16(1).U16(32).U32(0).U32(16).I32s({0, 0}).U32(0).U32(0);
  RecordBytes pixels;
  // DIB pixels are 0x00RRGGBB, with red and blue the other way round from a COLORREF: 0x000000FF
  // is blue here.
  pixels.U32(0x0000FF00).U32(0x000000FF).U32(0x00FF0000).U32(0x00FFFFFF);
  RecordBytes stretch;
  // Offsets count from the start of the record. Its 8 leading bytes and 72 bytes of fields put the
  // bitmap header at 80; that header is 40 bytes long, so the pixels start at 120.
  stretch.I32s({50, 50, 89, 89}).I32s({50, 50, 0, 0, 2, 2}).U32(80).U32(40).U32(120).U32(16)
      .U32(0).U32(0x00CC0020).I32s({40, 40});
  stretch.Append(dib.Get()).Append(pixels.Get());

  // Slot 1 is deleted and filled again, so the same selection record picks the red brush first and
  // the blue one later.
  const std::vector<uint8_t> bits = EmfFile({
      EmfBrush(1, kRed), Emr(37, {1}), kEmfNullPen, Emr(43, {0, 0, 40, 40}),
      Emr(40, {1}), EmfBrush(1, kBlue), Emr(37, {1}),
      // A polygon of 16-bit points: bounds, count, points.
      Emr(86, [] { RecordBytes p; p.I32s({0, 50, 40, 90}).U32(3).I16s({0, 50, 40, 50, 0, 90}); return p; }()),
      Emr(9999, {1, 2, 3}),  // unknown: skipped
      Emr(81, stretch),
  });
  HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bits.size()), bits.data());
  ASSERT_NE(metafile, nullptr);

  std::vector<uint8_t> back(GetEnhMetaFileBits(metafile, 0, nullptr));
  ASSERT_EQ(back.size(), bits.size());
  GetEnhMetaFileBits(metafile, static_cast<UINT>(back.size()), back.data());
  EXPECT_EQ(back, bits);
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(metafile, sizeof header, &header);
  EXPECT_EQ(header.rclFrame.right, 2540);
  EXPECT_EQ(header.szlDevice.cx, 1000);

  // The one-inch frame is 100 device pixels: played at its own size.
  Canvas canvas(100, 100);
  // Each bitmap pixel covers 20 x 20 canvas pixels, so the columns meet at x = 70 and the rows at
  // y = 70.
  const RECT target{0, 0, 100, 100};
  ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), metafile, &target));
  EXPECT_EQ(canvas.At(20, 20), kRed);
  EXPECT_EQ(canvas.At(5, 80), kBlue);
  // The triangle's slanted side runs where x + y = 90; 38 + 60 is beyond it, while 5 + 80 is
  // inside.
  EXPECT_EQ(canvas.At(38, 60), kWhite);  // beside the triangle
  EXPECT_EQ(canvas.At(55, 55), kRed);    // the bitmap's top row
  EXPECT_EQ(canvas.At(85, 55), kWhite);
  EXPECT_EQ(canvas.At(55, 85), kGreen);  // its bottom row
  EXPECT_EQ(canvas.At(85, 85), kBlue);
  DeleteEnhMetaFile(metafile);
}

TEST(EnhancedMetafile, TextOfARecordIsDrawn) {
  RecordBytes text;
  // bounds, graphics mode, x and y scale, then the text: reference point,
  // count, offset from the record's start, options, rectangle, offset of
  // the advances.
  text.I32s({0, 0, 99, 99}).U32(1).U32(0).U32(0).I32s({10, 10}).U32(2).U32(76).U32(0)
      .I32s({0, 0, 0, 0}).U32(0);
  // The characters are 16 bits each and start at byte 76: 8 for type and size, 28 up to the scales
  // and 40 for the text fields.
  text.U16('H').U16('I');
  const std::vector<uint8_t> bits = EmfFile({Emr(84, text)});
  HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bits.size()), bits.data());
  ASSERT_NE(metafile, nullptr);
  Canvas canvas(100, 100);
  const RECT target{0, 0, 100, 100};
  PlayEnhMetaFile(canvas.dc(), metafile, &target);
  // The shapes of the letters depend on the font in use, so only some ink is asked for, not
  // particular pixels.
  EXPECT_GT(100 * 100 - canvas.Count(kWhite), 10);
  DeleteEnhMetaFile(metafile);
}

TEST(EnhancedMetafile, DamagedBytesAreRefused) {
  const std::vector<uint8_t> sound = EmfFile({EmfBrush(1, kRed), Emr(37, {1})});
  // The undamaged bytes must be accepted first; otherwise the refusals below would prove nothing
  // about the damage.
  ASSERT_NE(SetEnhMetaFileBits(static_cast<UINT>(sound.size()), sound.data()), nullptr);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  std::vector<uint8_t> signature = sound;
  signature[40] = 'X';
  cases.push_back({"wrong signature", signature});
  cases.push_back({"header cut", {sound.begin(), sound.begin() + 60}});
  std::vector<uint8_t> headerTooLong = sound;
  // The header's size becomes 0x0FF0 = 4080 bytes, while the file has 144.
  headerTooLong[4] = 0xF0;
  headerTooLong[5] = 0x0F;
  cases.push_back({"header longer than the bytes", headerTooLong});
  std::vector<uint8_t> noDevice = sound;
  // Clears the low half of the device width. As 1000 fits in that half, the width becomes 0, and
  // no scale can be worked out from it.
  noDevice[72] = noDevice[73] = 0;
  cases.push_back({"no device size", noDevice});
  cases.push_back({"no closing record", {sound.begin(), sound.end() - 20}});
  std::vector<uint8_t> recordPast = sound;
  // The first record starts at byte 88 and its size is at 92. A size of 0xFC = 252 would take it
  // to byte 340.
  recordPast[92] = 0xFC;  // the brush record's size
  cases.push_back({"record past the end", recordPast});
  std::vector<uint8_t> oddSize = sound;
  oddSize[92] = 22;
  cases.push_back({"record size not a multiple of four", oddSize});
  // The table has the default 3 slots, so slot 7 does not exist.
  cases.push_back({"object slot beyond the table", EmfFile({EmfBrush(7, kRed)})});
  cases.push_back({"point count beyond the record",
                   EmfFile({Emr(86, [] { RecordBytes p; p.I32s({0, 0, 0, 0}).U32(1000).I16s({1, 2}); return p; }())})});
  // The record holds one polygon of 3 points but gives the total as 5.
  cases.push_back({"polygon counts that do not add up",
                   EmfFile({Emr(91, [] { RecordBytes p; p.I32s({0, 0, 0, 0}).U32(1).U32(5).U32(3).I16s({0, 0, 1, 1, 2, 2}); return p; }())})});
  cases.push_back({"text offset outside the record",
                   EmfFile({Emr(84, [] { RecordBytes p; p.I32s({0, 0, 0, 0}).U32(1).U32(0).U32(0).I32s({0, 0}).U32(4).U32(5000).U32(0).I32s({0, 0, 0, 0}).U32(0); return p; }())})});
  RecordBytes badDib;
  // The pixels are said to start at byte 4000 of a record that ends at byte 80.
  badDib.I32s({0, 0, 1, 1}).I32s({0, 0, 0, 0, 2, 2}).U32(80).U32(40).U32(4000).U32(16).U32(0)
      .U32(0x00CC0020).I32s({4, 4});
  cases.push_back({"bitmap bits outside the record", EmfFile({Emr(81, badDib)})});
  std::vector<uint8_t> secondHeader = sound;
  secondHeader[88] = 1;  // the first record after the header claims to be one
  cases.push_back({"a second header", secondHeader});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(c.bytes.size()), c.bytes.data()), nullptr);
  }
}

}  // namespace
}  // namespace korvane::gdi::test
