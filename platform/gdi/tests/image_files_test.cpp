// Image files into bitmaps and icons: good files of every format, and damaged
// ones (cut, garbage, oversized) that must be refused with a reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/image_files.h"
#include "platform/gdi/tests/gdi_test_support.h"

namespace korvane::gdi::test {
namespace KORVANE_FILE_NAMESPACE {

using Bytes = std::vector<uint8_t>;

Bytes Fixture(const std::string& name) {
  std::string path = DataPath(name);
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

// The decoded bitmap's pixels, 0xAARRGGBB, top row first.
std::vector<uint32_t> PixelsOf(HBITMAP bitmap, int* width, int* height) {
  DIBSECTION ds{};
  EXPECT_EQ(GetObjectA(bitmap, sizeof ds, &ds), static_cast<int>(sizeof ds));
  *width = ds.dsBm.bmWidth;
  *height = ds.dsBm.bmHeight;
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
  EXPECT_LT(ds.dsBmih.biHeight, 0) << "decoded images are top-down";
  const uint32_t* bits = static_cast<const uint32_t*>(ds.dsBm.bmBits);
  return std::vector<uint32_t>(bits, bits + static_cast<size_t>(*width) * *height);
}

std::vector<uint32_t> Decode(const Bytes& bytes, int* width, int* height) {
  std::string error;
  HBITMAP bitmap = korvane::DecodeImage(bytes.data(), bytes.size(), &error);
  EXPECT_NE(bitmap, nullptr) << error;
  if (!bitmap) return {};
  std::vector<uint32_t> pixels = PixelsOf(bitmap, width, height);
  DeleteObject(bitmap);
  return pixels;
}

bool Near(uint32_t pixel, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    int a = (pixel >> shift) & 0xFF, b = (expected >> shift) & 0xFF;
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// 2 x 2, 24 bits, bottom-up: top row red, green; bottom row blue, white.
const Bytes kBmp24 = {
    'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                    // file header
    40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,       // info header
    16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,                                 // bottom row
    0, 0, 0xFF, 0, 0xFF, 0, 0, 0};                                      // top row

// 4 x 2, RLE8 with a two-colour table (red, blue): top row red, blue, red,
// blue (a literal run); bottom row four blue (a repeat).
const Bytes kBmpRle8 = {
    'B', 'M', 76, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,
    40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0,
    14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0xFF, 0, 0xFF, 0, 0, 0,                  // colour table
    4, 1, 0, 0,                                    // bottom row, end of line
    1, 0, 0, 3, 1, 0, 1, 0,                        // top row: one red, then three literal
    0, 1};                                         // end of bitmap

// An icon of one 2 x 2 image at 32 bits with alpha: top row blue, green at
// half alpha; bottom row red, transparent.
const Bytes kIcoAlpha = {
    0, 0, 1, 0, 1, 0,                                            // directory
    2, 2, 0, 0, 1, 0, 32, 0, 64, 0, 0, 0, 22, 0, 0, 0,           // entry
    40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0xFF, 0xFF, 0, 0, 0, 0,                                // bottom row
    0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0x80,                          // top row
    0, 0, 0, 0, 0, 0, 0, 0};                                     // AND mask

// An icon of one 2 x 2 image at 24 bits whose AND mask makes the right column
// transparent: top row blue, bottom row red on the left.
const Bytes kIcoMasked = {
    0, 0, 1, 0, 1, 0,
    2, 2, 0, 0, 1, 0, 24, 0, 64, 0, 0, 0, 22, 0, 0, 0,
    40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0xFF, 0, 0, 0, 0, 0,                                   // bottom row
    0xFF, 0, 0, 0, 0, 0, 0, 0,                                   // top row
    0x40, 0, 0, 0, 0x40, 0, 0, 0};                               // AND mask

TEST(ImageFormats, DetectedByTheirFirstBytes) {
  struct {
    Bytes bytes;
    korvane::ImageFormat format;
  } cases[] = {
      {kBmp24, korvane::ImageFormat::Bmp},
      {kIcoAlpha, korvane::ImageFormat::Ico},
      {Fixture("rgba.png"), korvane::ImageFormat::Png},
      {Fixture("halves.jpg"), korvane::ImageFormat::Jpeg},
      {Fixture("four.gif"), korvane::ImageFormat::Gif},
      {Bytes{'G', 'I', 'F'}, korvane::ImageFormat::Unknown},
      {Bytes{}, korvane::ImageFormat::Unknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(korvane::DetectImageFormat(c.bytes.data(), c.bytes.size()), c.format);
  }
}

TEST(ImageDecoding, BmpFilesUncompressedAndRle) {
  int w, h;
  std::vector<uint32_t> p = Decode(kBmp24, &w, &h);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p, (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}));
  p = Decode(kBmpRle8, &w, &h);
  ASSERT_EQ(w, 4);
  EXPECT_EQ(p, (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF,
                                      0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}));
}

TEST(ImageDecoding, PngJpegAndGif) {
  int w, h;
  std::vector<uint32_t> p = Decode(Fixture("rgba.png"), &w, &h);
  ASSERT_EQ(w, 3);
  ASSERT_EQ(h, 2);
  // Alpha is premultiplied.
  EXPECT_EQ(p, (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0x80000080, 0xFFFFFFFF, 0xFF000000,
                                      0x00000000}));
  p = Decode(Fixture("halves.jpg"), &w, &h);
  ASSERT_EQ(w, 16);
  ASSERT_EQ(h, 8);
  EXPECT_TRUE(Near(p[3 * 16 + 1], 0xFFFF0000, 12)) << std::hex << p[3 * 16 + 1];
  EXPECT_TRUE(Near(p[3 * 16 + 14], 0xFF0000FF, 12)) << std::hex << p[3 * 16 + 14];
  p = Decode(Fixture("four.gif"), &w, &h);
  ASSERT_EQ(w, 4);
  EXPECT_EQ(p, (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0, 0, 0xFF0000FF,
                                      0xFF00FF00, 0xFFFF0000}));
  p = Decode(Fixture("interlaced.gif"), &w, &h);
  ASSERT_EQ(h, 8);
  for (int y = 0; y < 8; ++y) {
    uint32_t expected = 0xFF000000u | ((30u * y) << 16) | ((255u - 30 * y) << 8) | ((70u * y) % 256);
    EXPECT_EQ(p[y * 2], expected) << "row " << y;
  }
}

TEST(ImageDecoding, IconsWithAlphaOrMask) {
  int w, h;
  std::vector<uint32_t> p = Decode(kIcoAlpha, &w, &h);
  EXPECT_EQ(p, (std::vector<uint32_t>{0xFF0000FF, 0x80008000, 0xFFFF0000, 0}));

  // Drawn as icons onto green: alpha blends, the mask lets the ground through.
  for (const Bytes* file : {&kIcoAlpha, &kIcoMasked}) {
    std::string error;
    HICON icon = korvane::DecodeIcon(file->data(), file->size(), 0, &error);
    ASSERT_NE(icon, nullptr) << error;
    Canvas canvas(2, 2, RGB(0, 255, 0));
    ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(1, 1), RGB(0, 255, 0));
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    EXPECT_NE(info.hbmColor, nullptr);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
  std::string error;
  EXPECT_EQ(korvane::DecodeIcon(kBmp24.data(), kBmp24.size(), 0, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

// The same image as a cursor file: the hot spot its entry gives, the
// top-left pixel as well as any other; an icon's is its centre.
TEST(ImageDecoding, ACursorKeepsItsHotSpotEvenAtItsCorner) {
  struct Case {
    uint16_t type, x, y;
    DWORD wantX, wantY;
    BOOL icon;
  } cases[] = {{2, 0, 0, 0, 0, FALSE}, {2, 1, 0, 1, 0, FALSE}, {1, 0, 0, 1, 1, TRUE}};
  for (const Case& c : cases) {
    Bytes file = kIcoAlpha;
    file[2] = static_cast<uint8_t>(c.type);
    if (c.type == 2) {
      file[6 + 4] = static_cast<uint8_t>(c.x);
      file[6 + 5] = 0;
      file[6 + 6] = static_cast<uint8_t>(c.y);
      file[6 + 7] = 0;
    }
    std::string error;
    HICON icon = korvane::DecodeIcon(file.data(), file.size(), 0, &error);
    ASSERT_NE(icon, nullptr) << error;
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_EQ(info.fIcon, c.icon) << c.type << " " << c.x;
    EXPECT_EQ(info.xHotspot, c.wantX) << c.type << " " << c.x;
    EXPECT_EQ(info.yHotspot, c.wantY) << c.type << " " << c.x;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

struct DamageCase {
  const char* name;
  Bytes bytes;
};

Bytes Cut(Bytes bytes, size_t keep) {
  bytes.resize(std::min(keep, bytes.size()));
  return bytes;
}

Bytes Patched(Bytes bytes, size_t at, uint32_t value) {
  Put32(bytes, at, value);
  return bytes;
}

Bytes Flipped(Bytes bytes, size_t at) {
  bytes[at] ^= 0xFF;
  return bytes;
}

// A PNG header chunk for the given size with its CRC, and nothing after it.
Bytes PngOfSize(uint32_t width, uint32_t height) {
  const Bytes original = Fixture("rgba.png");
  Bytes png(original.begin(), original.begin() + 33);
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  // The chunk's CRC, over its type and data.
  uint32_t crc = 0xFFFFFFFF;
  for (size_t i = 12; i < 29; ++i) {
    crc ^= png[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0 - (crc & 1)));
  }
  crc ^= 0xFFFFFFFF;
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  png.insert(png.end(), original.begin() + 33, original.end());
  return png;
}

TEST(ImageDecoding, DamagedFilesAreRefusedWithAReason) {
  Bytes jpeg = Fixture("halves.jpg");
  Bytes gif = Fixture("four.gif");
  // The JPEG's frame header holds its height and width as 16-bit big-endian numbers.
  Bytes bigJpeg = jpeg;
  for (size_t i = 2; i + 9 < bigJpeg.size(); ++i) {
    if (bigJpeg[i] == 0xFF && bigJpeg[i + 1] == 0xC0) {
      bigJpeg[i + 5] = bigJpeg[i + 7] = 0xFF;
      break;
    }
  }
  Bytes bigGif = gif;
  bigGif[6] = bigGif[7] = bigGif[8] = bigGif[9] = 0xFF;
  const DamageCase cases[] = {
      {"bmp cut in its bits", Cut(kBmp24, 66)},
      {"bmp cut in its header", Cut(kBmp24, 30)},
      {"bmp bits beyond the end", Patched(kBmp24, 10, 5000)},
      {"bmp header of unknown size", Patched(kBmp24, 14, 3)},
      {"bmp header larger than the file", Patched(kBmp24, 14, 1000)},
      {"bmp without width", Patched(kBmp24, 18, 0)},
      {"bmp too wide", Patched(kBmp24, 18, 100000)},
      {"bmp too many pixels", Patched(Patched(kBmp24, 18, 30000), 22, 30000)},
      {"bmp of 7 bits", Patched(kBmp24, 26, 0x00070001)},
      {"rle without its end", Cut(kBmpRle8, 74)},
      {"rle literal beyond the end", Cut(kBmpRle8, 69)},
      {"ico with no image", Patched(kIcoAlpha, 2, 0x00000001)},
      {"ico image beyond the end", Patched(kIcoAlpha, 18, 5000)},
      {"ico cut in its directory", Cut(kIcoAlpha, 12)},
      {"ico cut in its mask", Patched(Cut(kIcoMasked, 80), 14, 58)},
      {"png cut in half", Cut(Fixture("rgba.png"), 45)},
      {"png with damaged data", Flipped(Fixture("rgba.png"), 44)},
      {"png with a broken checksum", Flipped(Fixture("rgba.png"), 29)},
      {"png too large", PngOfSize(40000, 40000)},
      {"png of garbage", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3, 4, 5}},
      {"jpeg cut in its tables", Cut(jpeg, jpeg.size() / 2)},
      {"jpeg cut in its scan", Cut(jpeg, jpeg.size() - 12)},
      {"jpeg of garbage", Bytes{0xFF, 0xD8, 0xFF, 0x00, 0x13, 0x37, 0x42}},
      {"jpeg too large", bigJpeg},
      {"gif cut short", Cut(gif, gif.size() - 8)},
      {"gif without an image", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}},
      {"gif too large", bigGif},
      {"unknown format", Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
  };
  for (const DamageCase& c : cases) {
    std::string error;
    HBITMAP bitmap = korvane::DecodeImage(c.bytes.data(), c.bytes.size(), &error);
    EXPECT_EQ(bitmap, nullptr) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    if (bitmap) DeleteObject(bitmap);
  }
  std::string error;
  EXPECT_EQ(korvane::LoadImageFile("/no/such/file.png", &error), nullptr);
  EXPECT_EQ(error, "the file cannot be opened");
}

}  // namespace
}  // namespace korvane::gdi::test
