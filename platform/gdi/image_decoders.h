// The decoders behind image_files.h. Each turns the bytes of one format into
// premultiplied 0xAARRGGBB pixels, top row first, or says why it cannot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane::gdi {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  bool hasAlpha = false;  // some pixel is not opaque
};

// An icon file's image: its pixels and its AND mask (1 = transparent).
struct DecodedIcon {
  DecodedImage image;
  std::vector<uint8_t> mask;  // one byte per pixel
  int hotspotX = 0;
  int hotspotY = 0;
  bool cursor = false;  // a cursor file: the hot spot is its own, (0, 0) too
};

// The most pixels a decoded image may have (32 megapixels). Compressed files
// can announce far more than their bytes hold; beyond this they are refused
// before anything is allocated for them.
constexpr long long kMaxImagePixels = 1LL << 25;

// Whether a width and height are within what a decoded image may be.
bool ImageSizeAllowed(long long width, long long height);

bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage* image, std::string* error);
// A BITMAPINFOHEADER, colour table and bits without the file header. As an
// icon image the height counts the image and its AND mask, which follows.
bool DecodePackedDib(const uint8_t* data, size_t size, bool iconImage, DecodedIcon* icon,
                     std::string* error);
bool DecodePng(const uint8_t* data, size_t size, DecodedImage* image, std::string* error);
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage* image, std::string* error);
bool DecodeGif(const uint8_t* data, size_t size, DecodedImage* image, std::string* error);
// The image of an icon file nearest in size to `desiredSize` (0: largest).
bool DecodeIco(const uint8_t* data, size_t size, int desiredSize, DecodedIcon* icon,
               std::string* error);

}  // namespace korvane::gdi
