// The rows the data sets of a canvas show, as a person sees them: for each
// data set object under the canvas's display list and each of its completed
// rows, the row's column values and the named glyphs made from it that show
// (a value label the layout left out is not listed), with their boxes in the
// client pixels of the canvas's window. Scripts and tests read it to find a
// bar and the values behind it.
#pragma once

#include <string>
#include <utility>
#include <vector>

class KcGraphicCanvas;

struct KsShownGlyph {
  std::string name;
  long left = 0, top = 0, right = 0, bottom = 0;
};

struct KsShownRow {
  std::string dataSet;
  // Column name and value text, in the row's order.
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<KsShownGlyph> glyphs;

  // The value of the column of that name (compared without regard to
  // case), empty when the row has none.
  std::string Value(const std::string& column) const;
  // The glyph of that name, or null.
  const KsShownGlyph* Glyph(const std::string& name) const;
};

std::vector<KsShownRow> ListShownRows(KcGraphicCanvas* canvas);
// Every named glyph under the canvas's display list that shows, parents
// before their children, with its box in the client pixels of the canvas's
// window (a scene editor's nodes, a template's bars).
std::vector<KsShownGlyph> ListShownGlyphs(KcGraphicCanvas* canvas);
