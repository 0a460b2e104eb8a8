// Block transfers: the ternary raster operations over a destination area, a
// brush pattern and optionally a source image, stretched when the sizes
// differ. On image surfaces every pixel is computed as GDI defines it; on
// vector surfaces (PDF, recordings) the operations are painted with the Cairo
// operators that come nearest.
#pragma once

#include <vector>

#include "platform/gdi/device_context.h"

namespace korvane::gdi {

// A source of pixels for a transfer.
struct SourceImage {
  PixelView pixels;
  bool monochrome = false;
  // The source context's background colour: colour pixels of this colour
  // become white on a monochrome destination, all others black.
  COLORREF bkColor = RGB(255, 255, 255);
  // The top byte of each pixel is a premultiplied alpha to blend with.
  bool alpha = false;
};

// Fills the device area (within the context's clip) with the raster
// operation over the brush and the destination.
void PatternFill(DeviceContext& dc, const RegionData& area, const Brush* brush, DWORD rop);
// The same for one device rectangle (corners in either order).
void PatternFill(DeviceContext& dc, const RECT& area, const Brush* brush, DWORD rop);

// Transfers the source rectangle (source pixels, corners s0..s1, either order)
// onto the destination rectangle (device units, corners d0..d1; a reversed
// order against the source mirrors the image).
void TransferPixels(DeviceContext& dc, POINT d0, POINT d1, const SourceImage& source, POINT s0,
                    POINT s1, DWORD rop);

// Blends a source with premultiplied alpha over the destination rectangle.
void BlendPixels(DeviceContext& dc, const RECT& dest, const SourceImage& source, const RECT& from);

// A copy of a bitmap's pixels as a source (the bitmap's surface is flushed).
SourceImage SourceOf(Bitmap& bitmap);

// The pixels of a DIB as a top-down 32-bit buffer; false with a reason when
// the header or the bits are not acceptable.
bool DecodeDibToPixels(const BITMAPINFO* info, UINT usage, const void* bits,
                       const std::vector<PALETTEENTRY>* palette, std::vector<uint32_t>* pixels,
                       int* width, int* height, bool* topDown);

}  // namespace korvane::gdi
