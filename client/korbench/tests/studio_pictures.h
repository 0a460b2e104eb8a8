// The PNG pictures the studio saves (`png view FILE`), read back as pixels
// for a test to compare.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvane::test {

// A saved picture as 0xAARRGGBB pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  bool Load(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    const bool loaded = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (loaded) {
      width = cairo_image_surface_get_width(surface);
      height = cairo_image_surface_get_height(surface);
      const unsigned char* data = cairo_image_surface_get_data(surface);
      const int stride = cairo_image_surface_get_stride(surface);
      pixels.resize(static_cast<size_t>(width) * height);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          pixels[static_cast<size_t>(y) * width + x] = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    }
    cairo_surface_destroy(surface);
    return loaded;
  }
  // The colour 0xRRGGBB.
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

// The pixels where two pictures of one size differ ({-1, -1} alone when the
// sizes differ).
inline std::vector<std::pair<int, int>> Differences(const Picture& a, const Picture& b) {
  std::vector<std::pair<int, int>> found;
  if (a.width != b.width || a.height != b.height) return {{-1, -1}};
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.At(x, y) != b.At(x, y)) found.emplace_back(x, y);
  return found;
}

}  // namespace korvane::test
