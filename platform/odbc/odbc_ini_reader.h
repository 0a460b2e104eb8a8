// Reading the driver manager's ini files in one pass. The driver manager's
// SQLGetPrivateProfileString parses the whole file again for every single
// value, which makes a file of a few hundred data sources take seconds to
// read; the files are read here through the platform's profile reader, which
// keeps a file's text while the file is unchanged, with the driver manager's
// rules: "#" and ";" begin comments, blanks around keys and values are
// dropped. Internal to korodbc.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korvane::odbc {

std::vector<std::string> ReadIniSections(const std::string& path);
// The keys of a section with their values, in the file's order.
std::vector<std::pair<std::string, std::string>> ReadIniSection(const std::string& path, const std::string& section);

}  // namespace korvane::odbc
