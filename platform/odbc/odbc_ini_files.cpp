#include "platform/odbc/odbc_ini_files.h"

#include <odbcinst.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/odbc/odbc_wide.h"

namespace korvane::odbc {
namespace {

// The driver manager's configuration mode is one per process: every ini call
// sets it and puts it back under this lock.
std::mutex& IniMutex() {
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
  std::lock_guard<std::mutex> m_guard;
  UWORD m_previous = ODBC_BOTH_DSN;
};

// A list of zero-terminated names ending in an empty one, as the driver
// manager answers for a null section or key.
std::vector<std::string> NameList(const std::string& path, IniScope scope, const std::string* section) {
  std::vector<std::string> names;
  for (int units = 4096; units <= (1 << 22); units *= 4) {
    std::vector<char> buffer(static_cast<size_t>(units), 0);
    int length = 0;
    {
      ScopedConfigMode mode(scope);
      length = SQLGetPrivateProfileString(section != nullptr ? section->c_str() : nullptr, nullptr, "",
                                          buffer.data(), units, path.c_str());
    }
    if (length < 0) return names;
    if (length >= units - 2) continue;  // may have been cut: ask with more room
    size_t at = 0;
    while (at < static_cast<size_t>(length) && buffer[at] != 0) {
      size_t end = at;
      while (end < buffer.size() && buffer[end] != 0) ++end;
      names.emplace_back(buffer.data() + at, end - at);
      at = end + 1;
    }
    return names;
  }
  return names;
}

}  // namespace

std::vector<std::string> IniFile::Sections() const { return NameList(m_path, m_scope, nullptr); }

std::vector<std::pair<std::string, std::string>> IniFile::Entries(const std::string& section) const {
  std::vector<std::pair<std::string, std::string>> entries;
  for (std::string& key : NameList(m_path, m_scope, &section)) {
    std::string value = Value(section, key);
    entries.emplace_back(std::move(key), std::move(value));
  }
  return entries;
}

std::string IniFile::Value(const std::string& section, const std::string& key) const {
  constexpr int kBytes = 16384;
  std::vector<char> buffer(kBytes, 0);
  int length = 0;
  {
    ScopedConfigMode mode(m_scope);
    length = SQLGetPrivateProfileString(section.c_str(), key.c_str(), "", buffer.data(), kBytes, m_path.c_str());
  }
  if (length <= 0) return std::string();
  return std::string(buffer.data(), strnlen(buffer.data(), static_cast<size_t>(length)));
}

bool IniFile::Write(const std::string& section, const std::string* key, const std::string* value) const {
  ScopedConfigMode mode(m_scope);
  return SQLWritePrivateProfileString(section.c_str(), key != nullptr ? key->c_str() : nullptr,
                                      value != nullptr ? value->c_str() : nullptr, m_path.c_str()) != 0;
}

}  // namespace korvane::odbc
