// Splitting what `korbench --script` printed into one piece per script line.
#pragma once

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

}  // namespace korvane::test
