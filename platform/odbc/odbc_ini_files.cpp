/*
 * A write goes to the driver manager under a process-wide configuration mode that is switched for
 * that one call, while reads take no lock and fetch the asked section through the one-pass reader.
 * IniFile itself keeps no file content between calls, only the path and the scope.
 */
#include "platform/odbc/odbc_ini_files.h"

#include <odbcinst.h>

#include <strings.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/odbc/odbc_ini_reader.h"
#include "platform/odbc/odbc_wide.h"

namespace korvane::odbc {
namespace {

// The driver manager's configuration mode is one per process: every ini call
// sets it and puts it back under this lock.
std::mutex& IniMutex() {
  // Never deleted, so a write during static destruction still finds a live mutex.
  static auto* mutex = new std::mutex;
  return *mutex;
}

class ScopedConfigMode {
 public:
  explicit ScopedConfigMode(IniScope scope) : m_guard(IniMutex()) {
    SQLGetConfigMode(&m_previous);
    SQLSetConfigMode(scope == IniScope::User ? ODBC_USER_DSN : ODBC_SYSTEM_DSN);
  }
  ~ScopedConfigMode() { SQLSetConfigMode(m_previous); }
  ScopedConfigMode(const ScopedConfigMode&) = delete;
  ScopedConfigMode& operator=(const ScopedConfigMode&) = delete;

 private:
  // Declared first: it is locked before the old mode is read, and released only after the
  // destructor has put that mode back.
  std::lock_guard<std::mutex> m_guard;
  UWORD m_previous = ODBC_BOTH_DSN;
};

}  // namespace

std::vector<std::string> IniFile::Sections() const { return ReadIniSections(m_path); }

std::vector<std::pair<std::string, std::string>> IniFile::Entries(const std::string& section) const {
  return ReadIniSection(m_path, section);
}

std::string IniFile::Value(const std::string& section, const std::string& key) const {
  for (const auto& [name, value] : ReadIniSection(m_path, section)) {
    // ASCII case is ignored and the first match wins: with Driver=A before driver=B, asking for
    // DRIVER gives A.
    if (name.size() == key.size() && strncasecmp(name.c_str(), key.c_str(), key.size()) == 0) return value;
  }
  return std::string();
}

bool IniFile::Write(const std::string& section, const std::string* key, const std::string* value) const {
  ScopedConfigMode mode(m_scope);
  return SQLWritePrivateProfileString(section.c_str(), key != nullptr ? key->c_str() : nullptr,
                                      value != nullptr ? value->c_str() : nullptr, m_path.c_str()) != 0;
}

}  // namespace korvane::odbc
