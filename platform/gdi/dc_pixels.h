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
// stores the processor offers; AlignedPixelRows keeps rows to copy so that
// each copy's loads are aligned as its stores are.
#pragma once

#include <array>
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

// Rows of pixels kept to be copied into images. CopyPixels aligns its wide
// stores; a source at another address modulo 32 bytes makes every other
// load straddle two cache lines, and a row copied so costs a tenth more
// than one whose source lines up. So each row is handed out from a copy
// laid at the alignment of the place it goes to; the copy for each of the
// eight alignments is made when it is first asked for (one, when every
// destination row starts at the same alignment).
class AlignedPixelRows {
 public:
  // Keeps `count` rows of `width` pixels, laid one after the other in
  // `rows`, and drops the copies made for the rows before.
  void Assign(const uint32_t* rows, int width, int count);
  // Pixel `column` of row `row`, at the same address modulo 32 bytes as `to`.
  const uint32_t* At(int row, int column, const uint32_t* to) {
    // Pixel `column` must fall on `to`'s alignment, so the row starts that
    // many pixels before it.
    const int shift = static_cast<int>((reinterpret_cast<uintptr_t>(to) / sizeof(uint32_t) - column) & 7);
    const uint32_t* first = m_first[shift] != nullptr ? m_first[shift] : Lay(shift);
    return first + static_cast<size_t>(row) * m_pitch + column;
  }
  // How many aligned copies of the rows have been made since Assign.
  int CopiesMade() const { return m_copiesMade; }

 private:
  // Makes the copy whose rows start `shift` pixels past a 32-byte boundary.
  const uint32_t* Lay(int shift);

  std::vector<uint32_t> m_rows;
  int m_width = 0;
  int m_count = 0;
  int m_pitch = 0;  // pixels from one row of a copy to the next, a multiple of 8
  // Per alignment (in pixels, 0-7), the copy and the first pixel of its first row.
  std::array<std::vector<uint32_t>, 8> m_copies;
  std::array<const uint32_t*, 8> m_first{};
  int m_copiesMade = 0;
};

}  // namespace korvane::gdi
