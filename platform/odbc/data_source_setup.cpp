/*
 * Turns ini-file sections into settings records and back, and tries a connection from a connect
 * string. No copy of the files is kept between calls here. Writing checks the name, the driver and
 * duplicates before it touches a file, then builds the new section and removes a renamed or moved
 * source last. The driver's kind decides which keys are written, cleared or put in a connect
 * string. A failure comes back as false, with a text where the call has an argument for it.
 */
#include "platform/odbc/data_source_setup.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

#include "platform/odbc/odbc.h"
#include "platform/odbc/odbc_calls.h"
#include "platform/odbc/odbc_ini_bridge.h"
#include "platform/odbc/odbc_ini_files.h"

namespace korvane::odbc {
namespace {

// The list of data sources is itself a section of the file, so code that walks the sections must
// skip this name.
constexpr const char* kSourceListSection = "ODBC Data Sources";

bool SameIniName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// Only the text is lowered, so the part must be given in lower case.
bool Contains(std::string text, const char* part) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.find(part) != std::string::npos;
}

IniFile FileOf(bool system) {
  return system ? IniFile(SystemDataSourceFile(), IniScope::System) : IniFile(UserDataSourceFile(), IniScope::User);
}

// The keys the administrator writes for a driver of the kind, with their
// values in the settings.
std::vector<std::pair<const char*, const std::string*>> KnownKeys(const DataSourceSettings& settings,
                                                                  DriverKind kind) {
  // The pairs point into the settings passed in and hold only while that object lives.
  std::vector<std::pair<const char*, const std::string*>> keys = {{"Description", &settings.description}};
  if (kind == DriverKind::Sqlite) keys.emplace_back("Database", &settings.database);
  if (kind == DriverKind::Postgres) {
    keys.emplace_back("Servername", &settings.server);
    keys.emplace_back("Port", &settings.port);
    keys.emplace_back("Database", &settings.database);
    keys.emplace_back("Username", &settings.user);
  }
  return keys;
}

// A connect-string value as the driver manager reads it back: in braces
// when it holds a separator, a brace or blanks at its ends, or when asked
// ("}" doubled).
std::string ConnectValue(const std::string& value, bool braced = false) {
  // An empty value stays bare. The value a;b} holds a separator and a brace, so it becomes
  // {a;b}}}: its own brace is doubled and one more ends the value.
  const bool plain = value.find_first_of(";{}=") == std::string::npos &&
                     (value.empty() || (value.front() != ' ' && value.back() != ' '));
  if (plain && !braced) return value;
  std::string text = "{";
  for (const char c : value) text += c == '}' ? std::string("}}") : std::string(1, c);
  return text + "}";
}

}  // namespace

std::vector<InstalledDriver> ListInstalledDrivers() {
  const IniFile drivers(DriverFile(), IniScope::System);
  std::vector<InstalledDriver> installed;
  for (const std::string& name : drivers.Sections()) {
    if (SameIniName(name, "ODBC Drivers") || SameIniName(name, "ODBC")) continue;
    InstalledDriver driver{name, drivers.Value(name, "Driver"), DriverKind::Other};
    // The library file and the section name both count, so a driver under a freely chosen name is
    // still known by its file. SQLite is tried first and wins when both match.
    driver.kind = Contains(driver.file, "sqlite") || Contains(name, "sqlite")       ? DriverKind::Sqlite
                  : Contains(driver.file, "psqlodbc") || Contains(name, "postgres") ? DriverKind::Postgres
                                                                                    : DriverKind::Other;
    installed.push_back(driver);
  }
  return installed;
}

DriverKind KindOfDriver(const std::string& driver) { return KindOfDriver(driver, ListInstalledDrivers()); }

DriverKind KindOfDriver(const std::string& driver, const std::vector<InstalledDriver>& drivers) {
  // An installed driver decides by its listed kind, matched by name without regard to case or by
  // its exact file; an entry without a file must not match an empty driver. Otherwise the text
  // itself is judged: /opt/psqlodbcw.so, when not installed, gives Postgres.
  for (const InstalledDriver& installed : drivers)
    if (SameIniName(installed.name, driver) || (!installed.file.empty() && installed.file == driver))
      return installed.kind;
  return Contains(driver, "sqlite") ? DriverKind::Sqlite
         : Contains(driver, "psqlodbc") || Contains(driver, "postgres") ? DriverKind::Postgres
                                                                         : DriverKind::Other;
}

std::vector<DataSourceSettings> ListDataSources() {
  const std::vector<InstalledDriver> drivers = ListInstalledDrivers();
  std::vector<DataSourceSettings> sources;
  for (const bool system : {false, true}) {
    const IniFile file = FileOf(system);
    for (const std::string& section : file.Sections()) {
      if (SameIniName(section, kSourceListSection)) continue;
      DataSourceSettings settings;
      settings.name = section;
      settings.system = system;
      settings.driver = file.Value(section, "Driver");
      // A driver named by its file reads as the driver's name.
      for (const InstalledDriver& driver : drivers)
        if (!driver.file.empty() && driver.file == settings.driver) settings.driver = driver.name;
      settings.description = file.Value(section, "Description");
      settings.database = file.Value(section, "Database");
      settings.server = file.Value(section, "Servername");
      settings.port = file.Value(section, "Port");
      settings.user = file.Value(section, "Username");
      if (settings.user.empty()) settings.user = file.Value(section, "UserName");
      sources.push_back(settings);
    }
  }
  return sources;
}

bool DataSourceExists(const std::string& name, bool system) {
  for (const std::string& section : FileOf(system).Sections())
    if (!SameIniName(section, kSourceListSection) && SameIniName(section, name)) return true;
  return false;
}

// An empty `previous` means a new data source. Once the checks have passed, each write is tried
// only while `written` holds, so the first failure stops the later ones and leads to the error
// branch.
bool WriteDataSource(const DataSourceSettings& settings, const std::string& previous, bool previousSystem,
                     std::string& error) {
  if (!IsValidDataSourceName(settings.name)) {
    error = "'" + settings.name + "' cannot name a data source: give a name of at most 32 characters, without \\ [ ] = ; { }.";
    return false;
  }
  bool installed = false;
  // The comparison is exact and by name, so a library path does not pass; ListDataSources has
  // already turned the path of an installed driver into its name.
  for (const InstalledDriver& driver : ListInstalledDrivers()) installed = installed || driver.name == settings.driver;
  if (!installed) {
    error = "The driver '" + settings.driver + "' is not installed.";
    return false;
  }
  // True for an edit in place, which a change of letter case alone also is. Moving from the user
  // to the system scope is not, even under the same name, so the target file is then searched for
  // a duplicate.
  const bool same = !previous.empty() && SameIniName(previous, settings.name) && previousSystem == settings.system;
  if (!same && DataSourceExists(settings.name, settings.system)) {
    error = "A data source named '" + settings.name + "' exists already.";
    return false;
  }
  // A renamed or moved data source keeps the settings the administrator
  // does not know, but no password: it writes none itself. The new data
  // source is written before the old one goes; a new one that fails part
  // way is taken out again, so the data source stays as it was.
  std::vector<std::pair<std::string, std::string>> kept;
  if (!previous.empty() && !same) kept = FileOf(previousSystem).Entries(previous);
  const IniFile file = FileOf(settings.system);
  const std::string listSection = kSourceListSection;
  const std::string driverKey = "Driver";
  bool written = file.Write(listSection, &settings.name, &settings.driver) &&
                 file.Write(settings.name, &driverKey, &settings.driver);
  const DriverKind kind = KindOfDriver(settings.driver);
  for (const auto& [key, value] : kept) {
    bool administered = SameIniName(key, driverKey) || SameIniName(key, "Password") || SameIniName(key, "PWD") ||
                        SameIniName(key, "Description");
    // For a driver of another kind these four keys are copied like the unknown ones, since nothing
    // below writes them. For SQLite and PostgreSQL the settings decide, so old values must not
    // come along.
    if (kind != DriverKind::Other)
      for (const char* name : {"Database", "Servername", "Port", "Username"})
        administered = administered || SameIniName(key, name);
    if (!administered) written = written && file.Write(settings.name, &key, &value);
  }
  // The keys of this driver's kind get their values (an empty one goes);
  // PostgreSQL's go from a data source that became SQLite's.
  if (kind == DriverKind::Sqlite)
    for (const char* name : {"Servername", "Port", "Username"}) {
      const std::string key = name;
      written = written && file.Write(settings.name, &key, nullptr);
    }
  for (const auto& [name, value] : KnownKeys(settings, kind)) {
    const std::string key = name;
    written = written && file.Write(settings.name, &key, value->empty() ? nullptr : value);
  }
  if (!written) {
    // The duplicate check found no source of this name in the scope, so this removes what this
    // call wrote. A source edited in place existed before and must stay.
    if (!same) RemoveDataSource(settings.name, settings.system);
    error = "The data source could not be written to " + file.Path() + ".";
    return false;
  }
  if (!previous.empty() && !same && !RemoveDataSource(previous, previousSystem)) {
    error = "The data source '" + previous + "' could not be taken out of its file.";
    return false;
  }
  return true;
}

bool RemoveDataSource(const std::string& name, bool system) {
  if (!IsValidDataSourceName(name) || !DataSourceExists(name, system)) return false;
  const IniFile file = FileOf(system);
  const std::string listSection = kSourceListSection;
  // A null key takes out the whole section, a null value one key. Both removals run before their
  // results are joined, so a failed first one does not keep the second from being tried.
  const bool section = file.Write(name, nullptr, nullptr);
  const bool entry = file.Write(listSection, &name, nullptr);
  return section && entry;
}

std::string ConnectStringOf(const DataSourceSettings& settings, const std::string& password) {
  // The driver is braced whatever it holds. Driver SQLite3 with database /tmp/a.db gives
  // DRIVER={SQLite3};Database=/tmp/a.db, without the description or empty values.
  std::string connect = "DRIVER=" + ConnectValue(settings.driver, true);
  const DriverKind kind = KindOfDriver(settings.driver);
  for (const auto& [key, value] : KnownKeys(settings, kind))
    if (!value->empty() && std::string(key) != "Description") connect += ";" + std::string(key) + "=" + ConnectValue(*value);
  if (!password.empty()) connect += ";PWD=" + ConnectValue(password);
  return connect;
}

bool TestConnection(const std::string& connect, std::string& message) {
  void* environment = SharedEnvironment();
  void* connection = nullptr;
  if (environment == nullptr || !Succeeded(AllocConnection(environment, &connection))) {
    message = "The driver manager could not make a connection.";
    return false;
  }
  std::string completed;
  const short code = DriverConnect(connection, nullptr, connect, completed, 1024, 0);
  const bool connected = Succeeded(code);
  if (connected) {
    Disconnect(connection);
    message.clear();
  } else {
    message.clear();
    // The diagnostics belong to the connection handle, so they are read before it is freed below.
    for (const Diagnostic& diagnostic : Diagnostics(connection, nullptr))
      message += (message.empty() ? "" : "\n") + diagnostic.message;
    if (message.empty()) message = "The connection failed.";
  }
  FreeConnection(connection);
  return connected;
}

}  // namespace korvane::odbc
