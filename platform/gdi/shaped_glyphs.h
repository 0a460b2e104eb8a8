// Our own beside GetGlyphOutline: the glyph outlines of a line of text as
// Pango shapes it, for callers that draw text as outlines. GetGlyphOutline
// reads one character at a time, which cannot join the letters of a script
// that joins them nor set a right-to-left text right to left; here the line
// is shaped whole, in the text's own direction, and its glyphs come in the
// order they stand from left to right. The line itself is not mirrored: it
// starts at the left, where a left-to-right line of the same width would.
#pragma once

#include <string_view>
#include <vector>

#include "platform/kernel/win_types.h"

namespace korvane {

struct ShapedGlyph {
  // The glyph's origin on the line, from the line's left end along the
  // baseline, in the device pixels of the selected font (as
  // GetGlyphOutline's outlines are), y up.
  double x = 0;
  double y = 0;
  // Its outline as GetGlyphOutline's GGO_NATIVE gives it (straight-line
  // records about the origin, y up); empty for a glyph without ink.
  std::vector<BYTE> outline;
};

// The glyphs of the UTF-8 text in the context's font; false for a context
// that is not one or a text that does not lay out.
bool GetShapedGlyphOutlines(HDC hdc, std::string_view text, std::vector<ShapedGlyph>* glyphs);

}  // namespace korvane
