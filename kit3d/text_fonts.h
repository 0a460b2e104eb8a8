// The standard font objects a kit control hands out for its texts (the
// Font members of IDualTextEx and the widgets' own fonts): one per text
// path while the text keeps its font, each heard through its property
// notifications so that a change made through it goes into the owner's
// model (and the transcript) and the owner is told.
#pragma once

#include <map>
#include <string>

#include "kit3d/chart_parts.h"

namespace korvane::kit3d {

class FontLink;

class TextFonts {
 public:
  explicit TextFonts(PartOwner* owner) : m_owner(owner) {}
  TextFonts(const TextFonts&) = delete;
  TextFonts& operator=(const TextFonts&) = delete;
  ~TextFonts() { Drop(); }

  // The font object of the text `find` gives, on `path`; a new one when
  // the text's font changed since the last was handed out.
  HRESULT FontOf(const std::string& path, const Finder<TextStyle>& find, IFontDisp** font);
  // Lets every font object go (after the model was replaced).
  void Drop();

 private:
  PartOwner* m_owner;
  std::map<std::string, FontLink*> m_fonts;
};

}  // namespace korvane::kit3d
