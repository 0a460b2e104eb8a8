// Silent video clips as animation controls play them: a RIFF "AVI " file
// whose first video stream holds device-independent bitmaps, uncompressed
// (8 bits through a palette, 24 or 32 bits) or run-length encoded (RLE8).
// A run-length frame paints over the frame before it; an empty frame
// repeats it. The decoder reads bytes from outside: every chunk size, the
// stream's format and each frame are checked against the bytes present,
// clips are held to 4096 x 4096 pixels, 4 megapixels a frame, 4,096 frames
// and 64 megapixels in all, and damaged input is refused with a reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

struct AviClip {
  int width = 0;
  int height = 0;
  // The time each frame shows, in microseconds (the main header's).
  uint32_t frameMicroseconds = 0;
  // Each frame top-down, one 0x00RRGGBB value a pixel.
  std::vector<std::vector<uint32_t>> frames;
};

// False, with the reason in *error (when given), for bytes that are no
// playable clip.
bool DecodeAviClip(const void* data, size_t size, AviClip* clip, std::string* error);

}  // namespace korvane
