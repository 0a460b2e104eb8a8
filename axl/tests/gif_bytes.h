// GIF streams built byte by byte for the animated picture's tests and
// benchmark: a 4-colour global table (white, red, green, blue) and images
// of one colour index each.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace axl_test {

// One image of a stream: its graphic control extension (when delay >= 0)
// and a picture of one colour index.
struct GifImage {
  int delay = 10;
  int transparentIndex = -1;
  int left = 0, top = 0, width = 4, height = 4;
  int colour = 1;
  bool withExtension = true;
  // The pixels the image data holds; -1 for width times height (fewer
  // make a damaged image that its descriptor still claims whole).
  int dataPixels = -1;
};

inline void PutWord(std::vector<uint8_t>& bytes, int value) {
  bytes.push_back(static_cast<uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Image data of one colour index: LZW with 2-bit pixels, every pixel a
// literal code, a clear code before every second one so that codes stay
// three bits wide.
inline void PutImageData(std::vector<uint8_t>& bytes, int pixels, int index) {
  std::vector<int> codes;
  for (int i = 0; i < pixels; ++i) {
    if (i % 2 == 0) codes.push_back(4);
    codes.push_back(index);
  }
  codes.push_back(5);
  std::vector<uint8_t> packed;
  uint32_t buffer = 0;
  int bits = 0;
  for (int code : codes) {
    buffer |= static_cast<uint32_t>(code) << bits;
    bits += 3;
    while (bits >= 8) {
      packed.push_back(static_cast<uint8_t>(buffer & 0xFF));
      buffer >>= 8;
      bits -= 8;
    }
  }
  if (bits > 0) packed.push_back(static_cast<uint8_t>(buffer & 0xFF));
  bytes.push_back(2);  // LZW minimum code size
  for (size_t at = 0; at < packed.size(); at += 255) {
    const size_t count = std::min<size_t>(255, packed.size() - at);
    bytes.push_back(static_cast<uint8_t>(count));
    bytes.insert(bytes.end(), packed.begin() + static_cast<long>(at), packed.begin() + static_cast<long>(at + count));
  }
  bytes.push_back(0);
}

// A stream of a 4-colour global table (white, red, green, blue).
inline std::vector<uint8_t> BuildGif(const std::vector<GifImage>& images, int screenWidth = 8, int screenHeight = 8, int background = 0,
               const char* signature = "GIF89a", bool applicationExtension = false) {
  std::vector<uint8_t> bytes(signature, signature + 6);
  PutWord(bytes, screenWidth);
  PutWord(bytes, screenHeight);
  bytes.push_back(0x81);  // a global table of 4 entries
  bytes.push_back(static_cast<uint8_t>(background));
  bytes.push_back(0);
  for (const uint8_t value : {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255}) bytes.push_back(value);
  if (applicationExtension) {
    for (const uint8_t value : {0x21, 0xFF, 0x0B}) bytes.push_back(value);
    for (const char c : std::string("NETSCAPE2.0")) bytes.push_back(static_cast<uint8_t>(c));
    for (const uint8_t value : {0x03, 0x01, 0x05, 0x00, 0x00}) bytes.push_back(value);
  }
  for (const GifImage& image : images) {
    if (image.withExtension) {
      for (const uint8_t value : {0x21, 0xF9, 0x04}) bytes.push_back(value);
      bytes.push_back(image.transparentIndex >= 0 ? 1 : 0);
      PutWord(bytes, image.delay);
      bytes.push_back(static_cast<uint8_t>(std::max(image.transparentIndex, 0)));
      bytes.push_back(0);
    }
    bytes.push_back(0x2C);
    PutWord(bytes, image.left);
    PutWord(bytes, image.top);
    PutWord(bytes, image.width);
    PutWord(bytes, image.height);
    bytes.push_back(0);
    PutImageData(bytes, image.dataPixels >= 0 ? image.dataPixels : image.width * image.height, image.colour);
  }
  bytes.push_back(0x3B);
  return bytes;
}

}  // namespace axl_test
