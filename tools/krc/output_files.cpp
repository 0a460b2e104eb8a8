#include "tools/krc/output_files.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "platform/kernel/resource_format.h"

namespace krc {
namespace {

namespace format = korvane::resource_format;

constexpr size_t kBytesPerLine = 32;

// The bytes as the inside of a C++ string literal. Octal escapes are always
// three digits long, so that a digit after one is never read as part of it.
void AppendLiteralText(std::string& out, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t byte = bytes[i];
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' && byte != '?') {
      out += static_cast<char>(byte);
    } else {
      out += '\\';
      out += static_cast<char>('0' + (byte >> 6));
      out += static_cast<char>('0' + ((byte >> 3) & 7));
      out += static_cast<char>('0' + (byte & 7));
    }
  }
}

std::string EscapeMakePath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

}  // namespace

std::string ResourceLibrarySource(const std::vector<uint8_t>& table, const std::string& origin) {
  std::string out;
  out += "// The resources compiled by krc from " + origin + ". Generated: do not edit.\n";
  out += "#include <cstdint>\n\n";
  // The literal's terminating zero is one byte beyond the table; the size symbol
  // gives the table's own length.
  out += "extern \"C\" __attribute__((visibility(\"default\"), aligned(16))) const unsigned char ";
  out += format::kResourceDataSymbol;
  out += "[] =\n";
  for (size_t offset = 0; offset < table.size(); offset += kBytesPerLine) {
    out += "    \"";
    AppendLiteralText(out, table.data() + offset, std::min(kBytesPerLine, table.size() - offset));
    out += "\"\n";
  }
  out += "    ;\n\n";
  out += "extern \"C\" __attribute__((visibility(\"default\"))) const std::uint64_t ";
  out += format::kResourceSizeSymbol;
  out += " = " + std::to_string(table.size()) + ";\n";
  return out;
}

std::string DependencyRule(const std::filesystem::path& target, const std::vector<std::filesystem::path>& files) {
  std::string out = EscapeMakePath(target.string()) + ":";
  for (const auto& file : files) out += " \\\n  " + EscapeMakePath(file.string());
  return out + "\n";
}

void WriteFileAtomically(const std::filesystem::path& path, const std::string& contents) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << contents;
    out.close();
    if (!out) throw std::runtime_error("cannot write '" + temporary.string() + "'");
  }
  std::filesystem::rename(temporary, path);
}

}  // namespace krc
