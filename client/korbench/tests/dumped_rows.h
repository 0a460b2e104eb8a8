// The rows of a studio script's `dump rows`: per row its data set, its
// column values by name and its named glyphs' boxes (the first "L,T,R,B"
// of each "  glyph NAME ..." line), as the studio's tests read them.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "client/korbench/tests/studio_session.h"

namespace korvane::test {

struct DumpedRow {
  std::string dataSet;
  std::map<std::string, std::string> values;
  std::map<std::string, ScreenBox> glyphs;
};

inline std::vector<DumpedRow> DumpedRows(const std::string& dump) {
  std::vector<DumpedRow> rows;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("row ", 0) == 0) {
      DumpedRow row;
      const size_t blank = line.find(' ', 4);
      row.dataSet = line.substr(4, blank - 4);
      std::istringstream values(blank == std::string::npos ? std::string() : line.substr(blank + 1));
      for (std::string pair; std::getline(values, pair, ';');) {
        const size_t equals = pair.find('=');
        if (equals != std::string::npos) row.values[pair.substr(0, equals)] = pair.substr(equals + 1);
      }
      rows.push_back(row);
    } else if (line.rfind("  glyph ", 0) == 0 && !rows.empty()) {
      const size_t name = line.find(' ', 8);
      if (name != std::string::npos) rows.back().glyphs[line.substr(8, name - 8)] = BoxOfDumpLine(line.substr(name + 1));
    }
  }
  return rows;
}

}  // namespace korvane::test
