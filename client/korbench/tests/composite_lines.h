// The composites of a compile as lines "(MEMBER,...) GLYPH", in order: what
// the table and placeholder tests compare.
#pragma once

#include <string>
#include <vector>

#include "axl/stmts/creation_stmts.h"
#include "axl/world/glyph_factory.h"

namespace korbench_test {

inline std::vector<std::string> CompositeLines(const KcAxlStmtDLP* statements) {
  std::vector<std::string> lines;
  for (POSITION position = statements->GetHeadPosition(); position != nullptr;) {
    const auto* composite = dynamic_cast<const KcStmtCreateComposite*>(statements->GetNext(position));
    if (composite == nullptr) continue;
    std::string line = "(";
    const std::vector<CString>& ids = composite->GetObjectIds();
    for (size_t at = 0; at < ids.size(); ++at) {
      if (at > 0) line += ",";
      line += std::string(ids[at]);
    }
    const auto* factory = dynamic_cast<const KcObjectFactory*>(composite->GetFactory());
    lines.push_back(line + ") " + std::to_string(factory != nullptr ? static_cast<int>(factory->GetGlyphType()) : -1));
  }
  return lines;
}

}  // namespace korbench_test
