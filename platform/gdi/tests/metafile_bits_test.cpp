// The byte form of metafiles: what GetEnhMetaFileBits writes, how
// SetEnhMetaFileBits reads it back, and damaged bytes refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/metafile_bits.h"
#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/gdi/tests/test_colors.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

using korvane::test::kWhite;
using korvane::test::kRed;
using korvane::test::kBlue;

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
         (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

void PutU32(std::vector<uint8_t>* bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint8_t> BitsOf(HENHMETAFILE metafile) {
  std::vector<uint8_t> bits(GetEnhMetaFileBits(metafile, 0, nullptr));
  EXPECT_EQ(GetEnhMetaFileBits(metafile, static_cast<UINT>(bits.size()), bits.data()), bits.size());
  return bits;
}

// A red box recorded inside a frame of 20 x 10 pixels at 96 dpi.
HENHMETAFILE RecordRedBox() {
  const RECT frame{0, 0, 529, 265};  // hundredths of a millimetre
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, "Box");
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(dc, red);
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 5, 2, 16, 9);  // pixels 5..14 x 2..7
  SelectObject(dc, old);
  DeleteObject(red);
  return CloseEnhMetaFile(dc);
}

// The smallest metafile of this form: a frame of 2 x 1 pixels of a display
// of 100 x 100 pixels and 10 x 10 millimetres, one picture of a blue and a
// transparent pixel, no description.
const std::vector<uint8_t> kTwoPixelMetafile = {
    // EMR_HEADER, 108 bytes
    0x01, 0, 0, 0, 108, 0, 0, 0,                  // type, size
    0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,  // bounds 0,0,1,0
    0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 10, 0, 0, 0,  // frame 0,0,20,10
    0x20, 0x45, 0x4D, 0x46, 0, 0, 1, 0,           // " EMF", version
    0x00, 1, 0, 0, 3, 0, 0, 0,                    // 256 bytes, 3 records
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // handles, description, palette
    100, 0, 0, 0, 100, 0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0,  // device, millimetres
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,           // pixel format, OpenGL
    0x10, 0x27, 0, 0, 0x10, 0x27, 0, 0,           // micrometres
    // EMR_STRETCHDIBITS, 128 bytes
    81, 0, 0, 0, 128, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,  // bounds
    0, 0, 0, 0, 0, 0, 0, 0,                       // destination x, y
    0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,  // source 0, 0, 2, 1
    80, 0, 0, 0, 40, 0, 0, 0, 120, 0, 0, 0, 8, 0, 0, 0,  // header and bits
    0, 0, 0, 0, 0x20, 0, 0xCC, 0,                 // usage, SRCCOPY
    2, 0, 0, 0, 1, 0, 0, 0,                       // destination 2 x 1
    40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 32, 0,  // BITMAPINFOHEADER
    0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0xFF, 0, 0, 0xFF, 0, 0, 0, 0,                 // blue opaque, transparent
    // EMR_EOF, 20 bytes
    14, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 20, 0, 0, 0,
};

TEST(MetafileBits, RecordingIsWrittenAsItsPictureAndReadBack) {
  HENHMETAFILE metafile = RecordRedBox();
  const std::vector<uint8_t> bits = BitsOf(metafile);
  ASSERT_GT(bits.size(), 108u);
  EXPECT_EQ(U32At(bits, 0), 1u);
  EXPECT_EQ(U32At(bits, 40), ENHMETA_SIGNATURE);
  EXPECT_EQ(U32At(bits, 48), bits.size());
  EXPECT_EQ(U32At(bits, 52), 3u) << "header, one picture, end";
  EXPECT_EQ(U32At(bits, 60), 5u) << "\"Box\\0\\0\" in UTF-16 units";
  const size_t picture = U32At(bits, 4);
  EXPECT_EQ(U32At(bits, picture), 81u);
  EXPECT_EQ(U32At(bits, picture + 40), 20u) << "the frame's width in pixels";
  EXPECT_EQ(U32At(bits, picture + 44), 10u);
  EXPECT_EQ(U32At(bits, bits.size() - 20), 14u);

  HENHMETAFILE read = SetEnhMetaFileBits(static_cast<UINT>(bits.size()), bits.data());
  ASSERT_NE(read, nullptr);
  char description[32];
  ASSERT_EQ(GetEnhMetaFileDescriptionA(read, sizeof description, description), 5u);
  EXPECT_EQ(std::string(description, 5), std::string("Box\0\0", 5));
  Canvas canvas(40, 20);
  const RECT target{0, 0, 40, 20};  // twice the frame
  ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), read, &target));
  EXPECT_EQ(canvas.At(12, 6), kRed);
  EXPECT_EQ(canvas.At(27, 13), kRed);
  EXPECT_EQ(canvas.At(2, 2), kWhite) << "outside the box the picture is transparent";
  EXPECT_EQ(canvas.At(35, 17), kWhite);

  // Bytes that were read are written back unchanged, also by a copy.
  EXPECT_EQ(BitsOf(read), bits);
  HENHMETAFILE copy = CopyEnhMetaFileA(read, nullptr);
  EXPECT_EQ(BitsOf(copy), bits);
  DeleteEnhMetaFile(copy);
  DeleteEnhMetaFile(read);
  DeleteEnhMetaFile(metafile);
}

TEST(MetafileBits, ByteVectorPlays) {
  HENHMETAFILE metafile =
      SetEnhMetaFileBits(static_cast<UINT>(kTwoPixelMetafile.size()), kTwoPixelMetafile.data());
  ASSERT_NE(metafile, nullptr);
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(metafile, sizeof header, &header);
  EXPECT_EQ(header.rclFrame.right, 20);
  EXPECT_EQ(header.szlDevice.cx, 100);
  Canvas canvas(4, 2);
  const RECT target{0, 0, 4, 2};
  ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), metafile, &target));
  EXPECT_EQ(canvas.At(0, 0), kBlue);
  EXPECT_EQ(canvas.At(1, 1), kBlue);
  EXPECT_EQ(canvas.At(3, 0), kWhite);
  EXPECT_EQ(BitsOf(metafile), kTwoPixelMetafile);
  DeleteEnhMetaFile(metafile);
}

// Our own byte form is read strictly; bytes that fail it but still make a
// sound enhanced metafile of another program's (a count or size the general
// reader does not need, a bitmap it skips) are read by that reader instead.
bool IsOwnForm(const std::vector<uint8_t>& bytes) {
  MetafileContent content;
  return DecodeMetafileBits(bytes.data(), bytes.size(), &content, nullptr);
}

TEST(MetafileBits, DamagedBytesAreRefused) {
  const std::vector<uint8_t>& good = kTwoPixelMetafile;
  ASSERT_TRUE(IsOwnForm(good));
  for (size_t size = 0; size < good.size(); size += 4) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + size);
    EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(cut.size()), cut.data()), nullptr) << size;
  }
  struct Damage {
    const char* what;
    size_t at;
    uint32_t value;
    bool refusedByEither;  // also no sound metafile of another program
  };
  const Damage damages[] = {
      {"signature", 40, 0x12345678, true},
      {"total size", 48, 300, true},
      {"record count", 52, 4, false},
      {"device width 0", 72, 0, true},
      {"millimetres 0", 80, 0, true},
      {"bounds wider than 32 bits", 8, 0x80000000, false},
      {"frame wider than 32 bits", 24, 0x80000000, true},
      {"description outside", 60, 1000, true},
      {"record size not a multiple of 4", 108 + 4, 126, true},
      {"record size beyond the end", 108 + 4, 4000, true},
      {"unknown record", 108, 76, true},
      {"image wider than its bits", 108 + 80 + 4, 3, false},
      {"image too large", 108 + 80 + 4, 0x7FFFFFFF, false},
      {"16-bit pixels", 108 + 80 + 14, 16, false},
      {"bits outside the record", 108 + 56, 1000, true},
      {"part of the bitmap", 108 + 32, 1, false},
      {"destination width 0", 108 + 72, 0, false},
      {"end record missing", 108 + 128, 81, true},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    std::vector<uint8_t> bytes = good;
    PutU32(&bytes, damage.at, damage.value);
    EXPECT_FALSE(IsOwnForm(bytes));
    if (damage.refusedByEither) {
      EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data()), nullptr);
    }
  }
  std::vector<uint8_t> trailing = good;
  trailing.insert(trailing.end(), good.end() - 20, good.end());
  PutU32(&trailing, 48, static_cast<uint32_t>(trailing.size()));
  PutU32(&trailing, 52, 4);
  EXPECT_FALSE(IsOwnForm(trailing)) << "records after the end";
  EXPECT_EQ(SetEnhMetaFileBits(0, nullptr), nullptr);
}

TEST(MetafileBits, SmallBufferGetsNothing) {
  HENHMETAFILE metafile = RecordRedBox();
  std::vector<uint8_t> buffer(16);
  EXPECT_EQ(GetEnhMetaFileBits(metafile, static_cast<UINT>(buffer.size()), buffer.data()), 0u);
  EXPECT_EQ(GetEnhMetaFileBits(nullptr, 0, nullptr), 0u);
  DeleteEnhMetaFile(metafile);
}

}  // namespace
}  // namespace korvane::gdi::test
