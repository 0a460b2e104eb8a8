// The statements that ExecuteSQL may run, per world. They are kept in the
// web server's own settings folder ("<settings folder>/korweb/statements",
// see korvane::SettingsFolder), never in the worlds folder, where a
// publisher's upload or an item request could reach them. The file holds a
// line per allowed statement: the real path of the world file, a tab, and
// the statement as it must arrive (decoded), compared exactly.
#pragma once

#include <string>
#include <vector>

namespace korweb {

class KcStatementAllowances {
 public:
  // "<settings folder>/korweb/statements".
  static std::string DefaultFile();

  explicit KcStatementAllowances(std::string file = DefaultFile()) : m_file(std::move(file)) {}
  const std::string& File() const { return m_file; }

  // True when the world (the real path of its world file) allows the
  // statement. The file is read on each call, so a new allowance needs no
  // restart.
  bool Allowed(const std::string& world, const std::string& statement) const;
  // Adds the statements the world does not allow yet (its folder is made
  // with mode 0700); false with a reason when a statement spans lines or
  // the file cannot be written.
  bool Allow(const std::string& world, const std::vector<std::string>& statements, std::string& reason) const;

 private:
  std::string m_file;
};

}  // namespace korweb
