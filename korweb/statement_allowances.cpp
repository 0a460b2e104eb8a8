/*
 * Looks up and appends allowed statements in a text file, the only state kept between calls. Both
 * directions rest on ReadLines, which turns the file into a set of whole lines. Allow checks its
 * input before it touches the disk and appends just the lines the set lacks.
 */
#include "korweb/statement_allowances.h"

#include <fstream>
#include <set>

#include "platform/kernel/environment.h"

namespace korweb {
namespace {

// A file that cannot be opened gives an empty set, so nothing is allowed.
std::set<std::string> ReadLines(const std::string& file) {
  std::set<std::string> lines;
  std::ifstream in(file);
  std::string line;
  while (in && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.insert(line);
  }
  return lines;
}

}  // namespace

std::string KcStatementAllowances::DefaultFile() { return korvane::SettingsFolder() + "/korweb/statements"; }

bool KcStatementAllowances::Allowed(const std::string& world, const std::string& statement) const {
  if (world.empty() || statement.empty()) return false;
  return ReadLines(m_file).count(world + "\t" + statement) != 0;
}

bool KcStatementAllowances::Allow(const std::string& world, const std::vector<std::string>& statements,
                                  std::string& reason) const {
  for (const std::string& statement : statements) {
    if (statement.empty() || statement.find_first_of("\r\n") != std::string::npos) {
      reason = "a statement is one line of text";
      return false;
    }
  }
  // A tab in the path would blur where the statement begins in a line.
  if (world.empty() || world.find_first_of("\t\r\n") != std::string::npos) {
    reason = "the world's path cannot be kept in the allowances";
    return false;
  }
  const size_t slash = m_file.rfind('/');
  if (slash != std::string::npos && slash > 0 && korvane::CreateFolders(m_file.substr(0, slash)) != 0) {
    reason = "cannot make the folder of " + m_file;
    return false;
  }
  std::set<std::string> known = ReadLines(m_file);
  std::ofstream out(m_file, std::ios::app);
  for (const std::string& statement : statements)
    if (known.insert(world + "\t" + statement).second) out << world << "\t" << statement << "\n";
  // Flushed before the check, so that a failed write shows in the stream's state.
  out.flush();
  if (!out) {
    reason = "cannot write " + m_file;
    return false;
  }
  return true;
}

}  // namespace korweb
