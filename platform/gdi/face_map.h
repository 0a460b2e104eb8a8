// The map from the face names that the system's code asks for to the font
// families installed here. An installed family is used as it is; the faces of
// the Windows world (Tahoma, MS Sans Serif, Arial, Times New Roman, Courier
// New, Marlett ...) map onto DejaVu Sans, Serif or Sans Mono (or fontconfig's
// generic families when DejaVu is missing); any other face follows the pitch
// and family bits of the logical font.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace korvane::gdi {

// Marlett draws window-frame symbols at letters and digits; its text is
// translated to the Unicode symbols that look alike.
enum class SymbolSet { None, Marlett };

struct ResolvedFace {
  std::string family;
  SymbolSet symbols = SymbolSet::None;
  BYTE pitchAndFamily = VARIABLE_PITCH | FF_SWISS;
};

ResolvedFace ResolveFace(std::string_view faceName, BYTE pitchAndFamily);

// The text as the symbol set draws it.
std::string TranslateSymbols(SymbolSet symbols, std::string_view text);

struct EnumeratedFace {
  std::string name;
  BYTE pitchAndFamily;
  // Scalable outlines (reported as TrueType); a family of bitmap fonts
  // only offers its pixel sizes, smallest first.
  bool scalable = true;
  std::vector<int> pixelSizes;
};

// The faces that font enumeration reports: every installed family and every
// mapped face, sorted by name.
std::vector<EnumeratedFace> EnumerateFaces();

}  // namespace korvane::gdi
