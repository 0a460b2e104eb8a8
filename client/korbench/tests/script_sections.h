// Splitting what `korbench --script` printed into one piece per script line.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace korvane::test {

// The output of each script line, up to and with its "ok" or "failed" line;
// the message boxes and beeps that follow a line (what it set going shows
// them once it has ended) belong to it.
inline std::vector<std::string> Sections(const std::string& output) {
  std::vector<std::string> sections;
  std::string piece;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    const bool told = line.rfind("message ", 0) == 0 || line == "beep";
    if (piece.empty() && told && !sections.empty()) {
      sections.back() += line + "\n";
      continue;
    }
    piece += line + "\n";
    if (line == "ok" || line.rfind("failed: ", 0) == 0) {
      sections.push_back(piece);
      piece.clear();
    }
  }
  return sections;
}

// The first line of the text that holds all the parts, or "".
inline std::string LineWith(const std::string& text, const std::vector<std::string>& parts) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    bool all = true;
    for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
    if (all) return line;
  }
  return "";
}

// A row of a `dump properties` section: its text and its Value cell.
struct PropertyRow {
  std::string text;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The row of the path in a `dump properties` section; false without it.
inline bool FindPropertyRow(const std::string& section, const std::string& path, PropertyRow& row) {
  const std::string key = "\n" + path + "\t";
  const size_t at = ("\n" + section).find(key);
  if (at == std::string::npos) return false;
  const size_t start = at + key.size() - 1;
  const size_t end = section.find('\n', start);
  const std::string rest = section.substr(start, end - start);
  const size_t tab = rest.rfind('\t');
  row.text = rest.substr(0, tab);
  return std::sscanf(rest.c_str() + tab + 1, "%d,%d,%d,%d", &row.left, &row.top, &row.right, &row.bottom) == 4;
}

}  // namespace korvane::test
