#include "platform/odbc/odbc.h"

#include <algorithm>

#include <cstdlib>
#include <vector>

#include "platform/odbc/odbc_ini_files.h"
#include "platform/odbc/odbc_wide.h"

namespace korvane::odbc {
namespace {

std::string SystemFolder() {
  const char* folder = std::getenv("ODBCSYSINI");
  return folder != nullptr && *folder != '\0' ? std::string(folder) : std::string("/etc");
}

// The text, cut to at most `units` UTF-16 units.
std::string LimitUnits(std::string text, int units) {
  const std::u16string wide = ToUtf16(text);
  if (units < 0 || wide.size() <= static_cast<size_t>(units)) return text;
  return ToUtf8(std::u16string_view(wide).substr(0, static_cast<size_t>(units)));
}

}  // namespace

Environment::Environment() {
  SQLHENV handle = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle))) return;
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
      if (section != dsn) continue;
      const std::string value = file.Value(dsn, key);
      return value.empty() ? defaultText : LimitUnits(value, maxUnits);
    }
  }
  return defaultText;
}

bool GetInfoText(void* connection, unsigned short infoType, std::string& text, int maxUnits) {
  if (connection == nullptr || maxUnits <= 0) return false;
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

}  // namespace korvane::odbc
