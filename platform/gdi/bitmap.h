// Bitmaps. Every bitmap keeps its pixels in a Cairo RGB24 image surface; a
// monochrome bitmap holds only black and white there. A DIB section also has
// the bits its creator writes to: 32-bit top-down sections share them with the
// surface, every other layout is copied into the surface before drawing reads
// it and back after drawing wrote it.
#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "platform/gdi/dib_format.h"
#include "platform/gdi/handle_table.h"
#include "platform/gdi/pixels.h"

namespace korvane::gdi {

class Bitmap : public GdiObject {
 public:
  // A device bitmap: monochrome for 1 bit per pixel, colour otherwise. Null
  // when the size is not positive or too large.
  static std::shared_ptr<Bitmap> Create(int width, int height, int bitsPixel);
  // A DIB section of the layout; its bits are zero.
  static std::shared_ptr<Bitmap> CreateDibSection(const DibLayout& layout,
                                                  const BITMAPINFOHEADER& header);
  ~Bitmap() override;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int BitsPixel() const { return m_bitsPixel; }
  bool IsMonochrome() const { return m_bitsPixel == 1; }
  bool IsDibSection() const { return m_dib != nullptr; }
  // Whether the top byte of each pixel is a (premultiplied) alpha that
  // drawing of icons honours: set for decoded images that carry transparency.
  bool HasAlpha() const { return m_hasAlpha; }
  void SetHasAlpha(bool hasAlpha) { m_hasAlpha = hasAlpha; }

  cairo_surface_t* Surface() const { return m_surface; }
  // The pixels, after Cairo's pending drawing is flushed. Call MarkDirty after
  // writing to them.
  PixelView Pixels();
  void MarkDirty();

  // Copies a DIB section's bits into the surface, when they are not shared.
  void PullDibBits();
  // After drawing: keeps a monochrome bitmap black and white and copies the
  // surface into a DIB section's bits, when they are not shared.
  void PushDrawing();

  void* DibBits() const { return m_dib ? m_dib->bits : nullptr; }
  // GetObject's description.
  BITMAP Describe() const;
  DIBSECTION DescribeSection() const;

  // The memory device context that has it selected, 0 when none.
  uintptr_t SelectedInto() const { return m_selectedInto; }
  void SetSelectedInto(uintptr_t dc) { m_selectedInto = dc; }

  // A new bitmap of the same kind and pixels (DIB sections become device bitmaps).
  std::shared_ptr<Bitmap> CopyPixels() const;

 private:
  struct DibStorage {
    DibLayout layout;
    BITMAPINFOHEADER header;
    uint8_t* bits = nullptr;
    bool shared = false;  // the surface works on the bits directly
  };
  Bitmap(int width, int height, int bitsPixel);

  int m_width;
  int m_height;
  int m_bitsPixel;
  bool m_hasAlpha = false;
  cairo_surface_t* m_surface = nullptr;
  std::unique_ptr<DibStorage> m_dib;
  uintptr_t m_selectedInto = 0;
};

// The largest width or height, and number of pixels, of any bitmap.
constexpr int kMaxBitmapSide = 32767;
constexpr long long kMaxBitmapPixels = 1LL << 28;

// Bitmaps are the only objects of their kind.
template <>
struct KindCheck<Bitmap> {
  static Bitmap* Cast(GdiObject* object) {
    return object->Kind() == ObjectKind::Bitmap ? static_cast<Bitmap*>(object) : nullptr;
  }
};

}  // namespace korvane::gdi
