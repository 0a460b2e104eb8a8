/*
 * Shows the ODBC ini files as registry keys, so that code using the registry lists and edits the
 * data sources the driver manager reads. One provider class serves user and system data sources,
 * an instance for each, and a read-only one serves the drivers; InstallOdbcIniBridge mounts them,
 * at the latest when this library's statics are initialized. Load fills a key from its file, Stamp
 * tells whether a file behind it changed, and accepted values are written to the file at once.
 * Only keys still without values are held in memory.
 */
#include "platform/odbc/odbc_ini_bridge.h"

#include <iterator>
#include <mutex>
#include <set>
#include <string_view>

#include "platform/kernel/codepage.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/registry_provider.h"
#include "platform/kernel/settings_file.h"
#include "platform/odbc/odbc.h"
#include "platform/odbc/odbc_ini_files.h"

namespace korvane::odbc {
namespace {

constexpr std::string_view kListSection = "ODBC Data Sources";

RegistryValue StringValue(const std::string& name, const std::string& text) {
  // Registry strings carry their final zero inside the data; StringOf takes it off again on the
  // way back.
  return RegistryValue{name, REG_SZ, text + std::string(1, '\0')};
}

// The path is part of the stamp, so a changed ODBCINI counts as a change even between two missing
// files. A missing /etc/odbc.ini gives `/etc/odbc.ini|-`, which no existing file's stamp equals.
std::string StampText(const std::string& path) {
  const FileStamp stamp = StampOfPath(path);
  if (!stamp.exists) return path + "|-";
  return path + "|" + std::to_string(stamp.device) + ":" + std::to_string(stamp.inode) + ":" +
         std::to_string(stamp.size) + ":" + std::to_string(stamp.modifiedNs);
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// A value name the ini form holds as a key.
bool IsValidKeyName(std::string_view name) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
  for (const char c : name) {
    // The cast keeps UTF-8 bytes from 0x80 up out of the control range where char is signed, so
    // accented names pass.
    if (static_cast<unsigned char>(c) < 0x20 || c == '=' || c == '[' || c == ']' || c == ';') return false;
  }
  return true;
}

// The text of a string value, up to its first zero.
bool StringOf(const RegistryValue& value, std::string& text) {
  if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) return false;
  const size_t zero = value.data.find('\0');
  text = value.data.substr(0, zero);
  return true;
}

// The installed drivers: name and file path.
std::vector<std::pair<std::string, std::string>> InstalledDrivers() {
  const IniFile drivers(DriverFile(), IniScope::System);
  std::vector<std::pair<std::string, std::string>> installed;
  for (const std::string& name : drivers.Sections()) {
    if (RegistryNamesEqual(name, "ODBC Drivers") || RegistryNamesEqual(name, "ODBC")) continue;
    installed.emplace_back(name, drivers.Value(name, "Driver"));
  }
  return installed;
}

class DataSourceProvider final : public RegistryProvider {
 public:
  explicit DataSourceProvider(IniScope scope) : m_scope(scope) {}

  void Load(RegistryKey& key) override {
    const IniFile ini = File();
    const auto drivers = InstalledDrivers();
    key.SubkeyNamed(kListSection);
    for (const std::string& section : ini.Sections()) {
      RegistryKey& target = key.SubkeyNamed(section);
      for (auto& [name, text] : ini.Entries(section)) {
        std::string shown = text;
        // The file may name a driver, while registry readers are shown its library: if the driver
        // PostgreSQL has the path /usr/lib/psqlodbcw.so, `Driver=PostgreSQL` appears as that path.
        // A text that is no driver's exact name, such as a path, stays as it is. SetValue turns
        // the path back.
        if (!RegistryNamesEqual(section, kListSection) && RegistryNamesEqual(name, "Driver")) {
          for (const auto& driver : drivers) {
            if (driver.first == text && !driver.second.empty()) shown = driver.second;
          }
        }
        if (target.FindValue(name) == nullptr) target.values.push_back(StringValue(name, shown));
      }
    }
    {
      std::lock_guard<std::mutex> guard(m_mutex);
      for (const auto& [path, name] : m_emptySections) {
        // The ini path can change with the environment, so only keys created for the file now in
        // use appear.
        if (path == ini.Path()) key.SubkeyNamed(name);
      }
    }
    // Every section is a data source, listed or not (odbcinst -i -s writes
    // no list): the list names each with its driver's name.
    RegistryKey& list = key.SubkeyNamed(kListSection);
    for (const std::string& section : ini.Sections()) {
      if (RegistryNamesEqual(section, kListSection) || list.FindValue(section) != nullptr) continue;
      std::string driver = ini.Value(section, "Driver");
      // The opposite exchange: a section that gives a library path is listed under the name of the
      // driver installed with that path.
      for (const auto& installed : drivers) {
        if (!installed.second.empty() && installed.second == driver) driver = installed.first;
      }
      list.values.push_back(StringValue(section, driver));
    }
  }

  // Both files count, since Load takes library paths from the drivers' file: a driver moved there
  // changes this key though the data sources' ini is untouched.
  std::string Stamp() override { return StampText(File().Path()) + "|" + StampText(DriverFile()); }

  LONG CreateKey(const Path& path) override {
    if (path.empty()) return ERROR_SUCCESS;
    if (path.size() > 1) return ERROR_ACCESS_DENIED;  // sub-keys have no ini form
    if (!IsSection(path[0])) return ERROR_INVALID_NAME;
    // The ini form has no empty section: the key lives in this process
    // until its first value makes the section.
    std::lock_guard<std::mutex> guard(m_mutex);
    m_emptySections.emplace(File().Path(), path[0]);
    return ERROR_SUCCESS;
  }

  LONG DeleteKey(const Path& path) override {
    if (path.size() != 1) return ERROR_ACCESS_DENIED;
    if (!IsSection(path[0])) return ERROR_INVALID_NAME;
    // A key that never got a value exists in memory only, and would reappear at the next Load if
    // it stayed in the set.
    ForgetEmptySection(path[0]);
    return File().Write(path[0], nullptr, nullptr) ? ERROR_SUCCESS : ERROR_CANTWRITE;
  }

  LONG SetValue(const Path& path, const RegistryValue& value) override {
    if (path.size() != 1) return ERROR_ACCESS_DENIED;
    if (!IsSection(path[0]) || !IsValidKeyName(value.name)) return ERROR_INVALID_NAME;
    std::string text;
    if (!StringOf(value, text)) return ERROR_NOT_SUPPORTED;  // only texts have an ini form
    if (HasLineBreak(text)) return ERROR_INVALID_DATA;
    if (!RegistryNamesEqual(path[0], kListSection) && RegistryNamesEqual(value.name, "Driver")) {
      // Stores /usr/lib/psqlodbcw.so as `PostgreSQL` when that driver has exactly this path; a
      // text that matches no driver's path is written as given.
      for (const auto& driver : InstalledDrivers()) {
        if (!driver.second.empty() && driver.second == text) text = driver.first;
      }
    }
    if (!File().Write(path[0], &value.name, &text)) return ERROR_CANTWRITE;
    ForgetEmptySection(path[0]);  // the file holds the section from now on
    return ERROR_SUCCESS;
  }

  LONG DeleteValue(const Path& path, std::string_view name) override {
    if (path.size() != 1) return ERROR_ACCESS_DENIED;
    const std::string key(name);
    if (!IsSection(path[0]) || !IsValidKeyName(key)) return ERROR_INVALID_NAME;
    return File().Write(path[0], &key, nullptr) ? ERROR_SUCCESS : ERROR_CANTWRITE;
  }

 private:
  // Takes the mutex itself, which is not recursive, so callers must not hold it. The whole set is
  // walked because names are compared with RegistryNamesEqual, not by the set's own ordering.
  void ForgetEmptySection(const std::string& section) {
    const std::string file = File().Path();
    std::lock_guard<std::mutex> guard(m_mutex);
    for (auto it = m_emptySections.begin(); it != m_emptySections.end();)
      it = it->first == file && RegistryNamesEqual(it->second, section) ? m_emptySections.erase(it) : std::next(it);
  }
  IniFile File() const {
    return IniFile(m_scope == IniScope::User ? UserDataSourceFile() : SystemDataSourceFile(), m_scope);
  }
  static bool IsSection(const std::string& name) {
    return RegistryNamesEqual(name, kListSection) || IsValidDataSourceName(name);
  }

  IniScope m_scope;
  std::mutex m_mutex;
  std::set<std::pair<std::string, std::string>> m_emptySections;  // file, section
};

class DriverProvider final : public RegistryProvider {
 public:
  void Load(RegistryKey& key) override {
    const IniFile drivers(DriverFile(), IniScope::System);
    for (const std::string& section : drivers.Sections()) {
      RegistryKey& target = key.SubkeyNamed(section);
      for (auto& [name, text] : drivers.Entries(section)) {
        if (target.FindValue(name) == nullptr) target.values.push_back(StringValue(name, text));
      }
    }
  }
  std::string Stamp() override { return StampText(DriverFile()); }
  // Drivers are installed by the system's package manager, never here.
  LONG CreateKey(const Path&) override { return ERROR_ACCESS_DENIED; }
  LONG DeleteKey(const Path&) override { return ERROR_ACCESS_DENIED; }
  LONG SetValue(const Path&, const RegistryValue&) override { return ERROR_ACCESS_DENIED; }
  LONG DeleteValue(const Path&, std::string_view) override { return ERROR_ACCESS_DENIED; }
};

}  // namespace

bool IsValidDataSourceName(const std::string& name) {
  // Length counts UTF-16 units: 32 umlauts fit although they take 64 bytes, but 17 emoji of two
  // units each make 34 and fail.
  if (name.empty() || Utf8ToUtf16(name).size() > 32) return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    // These characters delimit registry paths, ini lines or connect strings, where a name holding
    // one could be split.
    if (std::string_view("\\[]=;{}").find(c) != std::string_view::npos) return false;
  }
  return true;
}

// Repeated or concurrent calls mount once, so other static initializers may call this before the
// one below does.
void InstallOdbcIniBridge() {
  static std::once_flag once;
  std::call_once(once, [] {
    MountRegistryProvider(HKEY_CURRENT_USER, "Software\\ODBC\\ODBC.INI",
                          std::make_shared<DataSourceProvider>(IniScope::User));
    MountRegistryProvider(HKEY_LOCAL_MACHINE, "Software\\ODBC\\ODBC.INI",
                          std::make_shared<DataSourceProvider>(IniScope::System));
    MountRegistryProvider(HKEY_LOCAL_MACHINE, "Software\\ODBC\\ODBCINST.INI", std::make_shared<DriverProvider>());
  });
}

namespace {
// Every process that loads korodbc sees its data sources in the registry.
const bool g_bridgeInstalled = (InstallOdbcIniBridge(), true);
}  // namespace

}  // namespace korvane::odbc
