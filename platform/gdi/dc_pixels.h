// DcPixels: the pixels of a raster device context, opened for drawing code
// that writes whole rows of pixels itself (a background it composes row by
// row), with the part of them the context may draw on. While it is open the
// caller writes 32-bit pixels 0x??RRGGBB into the image; closing it hands
// them back to the context, so that a selected DIB section or monochrome
// bitmap takes them as it takes any drawing, and later drawing sees them.
//
// Only a window or memory context whose logical units are its device pixels,
// at most shifted by whole pixels (equal window and viewport extents, no
// right-to-left mirroring), opens; printers, metafiles, the display's and
// information contexts, and mapped or mirrored contexts stay closed, and
// the caller draws through the context instead.
//
// FillPixels, FillPatternPixels and CopyPixels write a row with the widest
// stores the processor offers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/pixels.h"

namespace korvane::gdi {

class DeviceContext;

class DcPixels {
 public:
  explicit DcPixels(HDC hdc);
  ~DcPixels();
  DcPixels(const DcPixels&) = delete;
  DcPixels& operator=(const DcPixels&) = delete;

  bool IsOpen() const { return m_dc != nullptr; }
  // The image; empty when closed.
  const PixelView& View() const { return m_view; }
  // The device pixel of the logical point (0, 0): device = logical + offset.
  POINT Offset() const { return m_offset; }
  // The device rectangles of a logical rectangle that the context may draw
  // on (inside its clip and its image), top to bottom; none when closed.
  std::vector<RECT> WritableRects(const RECT& logical) const;

 private:
  std::shared_ptr<DeviceContext> m_dc;
  PixelView m_view;
  POINT m_offset{0, 0};
};

// Writes `count` pixels of one colour.
void FillPixels(uint32_t* to, int count, uint32_t pixel);
// Writes `count` pixels of a pattern that repeats every eight pixels:
// to[i] = pattern[(phase + i) % 8]. A row of such a pattern costs what a
// fill of one colour costs, with no row to read it from.
void FillPatternPixels(uint32_t* to, int count, const uint32_t (&pattern)[8], int phase);
// Copies `count` pixels; the two runs do not overlap.
void CopyPixels(uint32_t* to, const uint32_t* from, int count);

}  // namespace korvane::gdi
