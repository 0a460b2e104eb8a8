// Whole files as text, for tests that set up or check files byte for byte.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace korvane::test {

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace korvane::test
