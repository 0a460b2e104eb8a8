// Measuring and drawing one line of text on a device context with its font,
// alignment, colours, background mode, character spacing and justification.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/text_engine.h"

namespace korvane::gdi {

struct TextMeasure {
  std::shared_ptr<const RealizedFont> font;
  // Device pixels: for each byte, the extent of the text up to the end of
  // its character; and the whole width.
  std::vector<int> byteExtents;
  int width = 0;
};

// The extents of the text with the context's font, character extra and
// justification. What the font alone gives is kept per thread for texts
// measured again.
TextMeasure MeasureText(const DeviceContext& dc, std::string_view text);
// How many texts MeasureText has shaped rather than found kept, in every
// thread (for tests).
unsigned long long TextsShaped();

// ExtTextOut: draws the text at the logical reference point (or the current
// position with TA_UPDATECP), with ETO_OPAQUE and ETO_CLIPPED applied to the
// logical rectangle, and per-byte advances in logical units when given
// (pairs of x and y advances with ETO_PDY).
bool OutputText(DeviceContext& dc, POINT reference, UINT options, const RECT* rect,
                std::string_view text, const INT* advances);

}  // namespace korvane::gdi
