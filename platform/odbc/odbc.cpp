/*
 * Finds the ODBC ini files, reads settings and driver information from them and from connections,
 * and prepares connect strings for particular drivers. The environment variables are read at each
 * call, so a change to them takes effect at the next one. A connect string is resolved to its
 * driver's library first; that library's name decides whether cursor options are added, and its
 * exported functions decide between narrow and wide text. Text lengths are limited in UTF-16 units
 * after the driver manager has answered.
 */
#include "platform/odbc/odbc.h"

#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/odbc/odbc_calls.h"
#include "platform/odbc/odbc_ini_files.h"
#include "platform/odbc/odbc_wide.h"

namespace korvane::odbc {
namespace {

std::string SystemFolder() {
  const char* folder = std::getenv("ODBCSYSINI");
  // A variable that is set but empty counts as not set.
  return folder != nullptr && *folder != '\0' ? std::string(folder) : std::string("/etc");
}

}  // namespace

Environment::Environment() {
  SQLHENV handle = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle))) return;
  // ODBC requires the version to be set before a connection is allocated on the environment. The
  // handle is stored only after that worked, so a failure leaves no half-made environment.
  if (!SQL_SUCCEEDED(SQLSetEnvAttr(handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
    SQLFreeHandle(SQL_HANDLE_ENV, handle);
    return;
  }
  m_handle = handle;
}

Environment::~Environment() {
  if (m_handle != nullptr) SQLFreeHandle(SQL_HANDLE_ENV, m_handle);
}

short Environment::DataSources(Fetch direction, std::string& name, int nameUnits, std::string& description,
                               int descriptionUnits) {
  if (m_handle == nullptr || nameUnits <= 0 || descriptionUnits <= 0) return kInvalidHandle;
  // The narrow call carries the ini files' UTF-8 bytes unchanged (the wide
  // one widens each byte alone); room for four bytes a unit, and the limits
  // applied in UTF-16 units afterwards.
  std::vector<SQLCHAR> nameBuffer(static_cast<size_t>(nameUnits) * 4 + 1, 0);
  std::vector<SQLCHAR> descriptionBuffer(static_cast<size_t>(descriptionUnits) * 4 + 1, 0);
  SQLSMALLINT nameLength = 0;
  SQLSMALLINT descriptionLength = 0;
  const SQLRETURN code = SQLDataSources(m_handle, static_cast<SQLUSMALLINT>(direction), nameBuffer.data(),
                                        static_cast<SQLSMALLINT>(nameBuffer.size()), &nameLength,
                                        descriptionBuffer.data(), static_cast<SQLSMALLINT>(descriptionBuffer.size()),
                                        &descriptionLength);
  // At the end of the list the code is SQL_NO_DATA, which is no success here, so the caller's
  // texts stay unchanged.
  if (SQL_SUCCEEDED(code)) {
    name = LimitUnits(reinterpret_cast<const char*>(nameBuffer.data()), nameUnits);
    description = LimitUnits(reinterpret_cast<const char*>(descriptionBuffer.data()), descriptionUnits);
  }
  return code;
}

std::string UserDataSourceFile() {
  const char* file = std::getenv("ODBCINI");
  if (file != nullptr && *file != '\0') return file;
  const char* home = std::getenv("HOME");
  // Without HOME the path becomes /.odbc.ini.
  return std::string(home != nullptr ? home : "") + "/.odbc.ini";
}

std::string SystemDataSourceFile() { return SystemFolder() + "/odbc.ini"; }

std::string DriverFile() { return SystemFolder() + "/odbcinst.ini"; }

std::string GetDataSourceSetting(const std::string& dsn, const std::string& key, const std::string& defaultText,
                                 int maxUnits) {
  for (const IniFile& file : {IniFile(UserDataSourceFile(), IniScope::User),
                              IniFile(SystemDataSourceFile(), IniScope::System)}) {
    const auto sections = file.Sections();
    for (const std::string& section : sections) {
      // The first file with the section decides, the user's before the system's. If the user's
      // section lacks the key, the default is returned and the system file is not asked.
      if (section != dsn) continue;
      const std::string value = file.Value(dsn, key);
      return value.empty() ? defaultText : LimitUnits(value, maxUnits);
    }
  }
  return defaultText;
}

bool GetInfoText(void* connection, unsigned short infoType, std::string& text, int maxUnits) {
  if (connection == nullptr || maxUnits <= 0) return false;
  if (ConnectionTextForm(connection) == TextForm::Narrow) {
    // The buffer has at least 4096 bytes and its terminator: a limit of 256 units would need 1024
    // bytes and gets 4097, a limit of 2000 gets 8001.
    std::vector<SQLCHAR> buffer(static_cast<size_t>(std::max(maxUnits * 4, 4096)) + 1, 0);
    SQLSMALLINT length = 0;
    const SQLRETURN code =
        SQLGetInfo(connection, infoType, buffer.data(), static_cast<SQLSMALLINT>(buffer.size()), &length);
    if (!SQL_SUCCEEDED(code)) return false;
    text = LimitUnits(reinterpret_cast<const char*>(buffer.data()), maxUnits);
    return true;
  }
  // The driver manager converts a narrow driver's answer into the buffer
  // without stopping at its end, so the buffer takes any path-long text
  // (a SQLite database name) and the answer is cut afterwards.
  std::vector<SQLWCHAR> buffer(static_cast<size_t>(std::max(maxUnits, 4096)) + 1, 0);
  SQLSMALLINT length = 0;
  const SQLRETURN code = SQLGetInfoW(connection, infoType, buffer.data(),
                                     static_cast<SQLSMALLINT>(buffer.size() * sizeof(SQLWCHAR)), &length);
  if (!SQL_SUCCEEDED(code)) return false;
  text = FromWide(buffer.data(), static_cast<size_t>(maxUnits));
  return true;
}

namespace {

// The value of a key of a connect string ("DSN", "DRIVER"), its braces
// taken off; empty when the string has none.
std::string ConnectValue(const std::string& connect, const char* key) {
  size_t start = 0;
  while (start < connect.size()) {
    const size_t equals = connect.find('=', start);
    if (equals == std::string::npos) break;
    // Blanks around the key are dropped, so "; DSN =x" still has the key DSN.
    std::string name = connect.substr(start, equals - start);
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    size_t end = equals + 1;
    std::string value;
    if (end < connect.size() && connect[end] == '{') {
      // A braced value runs to its closing brace; "}}" is a brace inside it.
      for (++end; end < connect.size(); ++end) {
        if (connect[end] == '}') {
          // In DRIVER={a}}b;c};DSN=x the doubled brace gives one and the semicolon inside does not
          // end the value, so DRIVER reads as a}b;c.
          if (end + 1 < connect.size() && connect[end + 1] == '}') {
            value += '}';
            ++end;
            continue;
          }
          ++end;
          break;
        }
        value += connect[end];
      }
      end = connect.find(';', end);
    } else {
      end = connect.find(';', end);
      value = connect.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1);
    }
    // The first entry with the key wins, whatever its letter case. An empty value looks the same
    // to the callers as a missing key.
    if (strcasecmp(name.c_str(), key) == 0) return value;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::string();
}

}  // namespace

std::string DriverLibrary(const std::string& connect) {
  // DRIVER takes precedence over DSN, whose driver is looked up only when DRIVER is absent or
  // empty.
  std::string driver = ConnectValue(connect, "DRIVER");
  if (driver.empty()) {
    const std::string dsn = ConnectValue(connect, "DSN");
    if (dsn.empty()) return std::string();
    driver = GetDataSourceSetting(dsn, "Driver", "", 4096);
  }
  // A slash marks a library path, which is returned as it stands; a plain name is looked up among
  // the installed drivers.
  if (driver.empty() || driver.find('/') != std::string::npos) return driver;
  const IniFile drivers(DriverFile(), IniScope::System);
  return drivers.Value(driver, "Driver");
}

std::string ConnectStringForDriver(const std::string& connect) {
  const std::string library = DriverLibrary(connect);
  const size_t slash = library.rfind('/');
  // The search starts at the last slash, so a folder called psqlodbc does not make another driver
  // match.
  if (library.find("psqlodbc", slash == std::string::npos ? 0 : slash) == std::string::npos) return connect;
  // A choice already made in the connect string or in the data source stands, and the string is
  // returned unchanged.
  if (!ConnectValue(connect, "UseDeclareFetch").empty()) return connect;
  const std::string dsn = ConnectValue(connect, "DSN");
  if (!dsn.empty() && !GetDataSourceSetting(dsn, "UseDeclareFetch", "", 16).empty()) return connect;
  std::string result = connect;
  if (!result.empty() && result.back() != ';') result += ';';
  // With this option psqlODBC reads a result through a cursor in blocks of Fetch rows instead of
  // all at once. DSN=shop thus becomes DSN=shop;UseDeclareFetch=1; followed by Fetch, unless that
  // is already given somewhere.
  result += "UseDeclareFetch=1;";
  if (ConnectValue(connect, "Fetch").empty() && (dsn.empty() || GetDataSourceSetting(dsn, "Fetch", "", 16).empty()))
    result += "Fetch=" + std::to_string(kRowsPerCursorFetch) + ";";
  return result;
}

TextForm DriverTextForm(const std::string& connect) {
  const std::string library = DriverLibrary(connect);
  if (library.empty()) return TextForm::Wide;
  // The driver manager loads the library to connect anyway; it stays loaded
  // (a driver that is loaded and unloaded again can leak what it set up).
  constexpr int kMode = RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE;
  void* module = dlopen(library.c_str(), kMode);
  if (module == nullptr && library.find('/') == std::string::npos) {
    // A bare file name: the driver manager looks in its own driver folder.
    Dl_info manager = {};
    // The folder is taken from the library that holds SQLAllocHandle: with /usr/lib/libodbc.so.2
    // the driver x.so is tried as /usr/lib/odbc/x.so.
    if (dladdr(reinterpret_cast<void*>(&SQLAllocHandle), &manager) != 0 && manager.dli_fname != nullptr) {
      std::string folder = manager.dli_fname;
      folder.erase(folder.rfind('/') + 1);
      module = dlopen((folder + "odbc/" + library).c_str(), kMode);
    }
  }
  // A library that cannot be loaded is treated as wide, like an unknown one.
  if (module == nullptr) return TextForm::Wide;
  // Both wide functions must be there; a driver with just one of them is spoken to in narrow text.
  const bool wide = dlsym(module, "SQLDriverConnectW") != nullptr && dlsym(module, "SQLExecDirectW") != nullptr;
  dlclose(module);
  return wide ? TextForm::Wide : TextForm::Narrow;
}

}  // namespace korvane::odbc
