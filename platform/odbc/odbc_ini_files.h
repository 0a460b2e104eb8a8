// The ini files of the driver manager: written through
// SQLWritePrivateProfileString under SQLSetConfigMode, read in one pass
// (odbc_ini_reader.h). The narrow form: the driver manager's wide forms
// widen each byte alone, which would break UTF-8 names, while the narrow one
// carries UTF-8 bytes unchanged. Files are named by full path, so the driver
// manager's own remembered system folder never redirects them. Internal to
// korodbc.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korvane::odbc {

enum class IniScope { User, System };

class IniFile {
 public:
  IniFile(std::string path, IniScope scope) : m_path(std::move(path)), m_scope(scope) {}

  const std::string& Path() const { return m_path; }

  std::vector<std::string> Sections() const;
  // The keys of a section with their values, in the file's order.
  std::vector<std::pair<std::string, std::string>> Entries(const std::string& section) const;
  // Empty when missing.
  std::string Value(const std::string& section, const std::string& key) const;

  // Writes a key (a null value deletes it; a null key deletes the section).
  bool Write(const std::string& section, const std::string* key, const std::string* value) const;

 private:
  std::string m_path;
  IniScope m_scope;
};

}  // namespace korvane::odbc
