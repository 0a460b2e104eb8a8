/*
 * Section names and section lines both come from the kernel's profile calls as lists of
 * zero-terminated strings, which ReadList fetches with a growing buffer and splits. Both are then
 * trimmed, and the lines are parsed into key and value pairs; a line without a key or an equals
 * sign is dropped.
 */
#include "platform/odbc/odbc_ini_reader.h"

#include <vector>

#include "platform/kernel/profile.h"

namespace korvane::odbc {
namespace {

// A zero-separated list that ends with an empty entry, read with more room
// until it fits.
template <class Reader>
std::vector<std::string> ReadList(Reader&& read) {
  for (DWORD size = 1 << 16; size <= (1u << 26); size *= 4) {
    std::vector<char> buffer(size, '\0');
    const DWORD length = read(buffer.data(), size);
    // The profile calls report a cut list by returning size - 2, so 65534 from a buffer of 65536
    // means another try with four times the room.
    if (length + 2 >= size) continue;
    std::vector<std::string> items;
    for (DWORD at = 0; at < length && buffer[at] != '\0';) {
      std::string item(buffer.data() + at);
      at += static_cast<DWORD>(item.size()) + 1;
      items.push_back(std::move(item));
    }
    return items;
  }
  // A list too long for the last buffer, 64 MiB, reads as empty, just like a missing section.
  return {};
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<std::string> ReadIniSections(const std::string& path) {
  std::vector<std::string> sections;
  for (std::string& name : ReadList([&](char* buffer, DWORD size) {
         return GetPrivateProfileSectionNamesA(buffer, size, path.c_str());
       })) {
    name = Trim(name);
    if (!name.empty()) sections.push_back(std::move(name));
  }
  return sections;
}

std::vector<std::pair<std::string, std::string>> ReadIniSection(const std::string& path, const std::string& section) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const std::string& line : ReadList([&](char* buffer, DWORD size) {
         return GetPrivateProfileSectionA(section.c_str(), buffer, size, path.c_str());
       })) {
    const std::string text = Trim(line);
    if (text.empty() || text[0] == '#' || text[0] == ';') continue;
    // Only the first equals sign splits: Options=a=b gives the key Options and the value a=b.
    const size_t equals = text.find('=');
    if (equals == std::string::npos) continue;
    std::string key = Trim(text.substr(0, equals));
    if (key.empty()) continue;
    bool seen = false;
    // The first of equal keys wins. The comparison is case-sensitive, so Driver and driver both
    // stay.
    for (const auto& entry : entries) seen = seen || entry.first == key;
    if (!seen) entries.emplace_back(std::move(key), Trim(text.substr(equals + 1)));
  }
  return entries;
}

}  // namespace korvane::odbc
