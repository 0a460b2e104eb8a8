// korodbc: the ODBC driver manager (unixODBC) as the system calls it. Texts
// cross as UTF-8 and are converted to the driver manager's SQLWCHAR (UTF-16)
// at the call; buffer limits are counted in UTF-16 units, as the wide calls
// count them. The driver manager's own headers are included by korodbc's
// sources only: this header declares the little the system needs, with types
// of its own.
#pragma once

#include <string>

namespace korvane::odbc {

// The driver manager's return codes the system tells apart.
enum Return : short {
  kSuccess = 0,
  kSuccessWithInfo = 1,
  kStillExecuting = 2,
  kNoData = 100,
  kError = -1,
  kInvalidHandle = -2,
};

inline bool Succeeded(short code) { return code == kSuccess || code == kSuccessWithInfo; }

// Directions of a data-source walk (SQLDataSources).
enum class Fetch : unsigned short { Next = 1, First = 2, FirstUser = 31, FirstSystem = 32 };

// An ODBC 3 environment. Handle() is the driver manager's environment
// handle, for korodbc's own database classes.
class Environment {
 public:
  Environment();
  ~Environment();
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  // False when the environment could not be made.
  bool Valid() const { return m_handle != nullptr; }
  void* Handle() const { return m_handle; }

  // One step of the walk over the machine's data sources: the name (at most
  // nameUnits UTF-16 units) and the driver's description (at most
  // descriptionUnits). Answers the driver manager's code.
  short DataSources(Fetch direction, std::string& name, int nameUnits, std::string& description,
                    int descriptionUnits);

 private:
  void* m_handle = nullptr;
};

// The ini file of user data sources ($ODBCINI, else ~/.odbc.ini), of system
// data sources ($ODBCSYSINI/odbc.ini, else /etc/odbc.ini) and of drivers
// ($ODBCSYSINI/odbcinst.ini, else /etc/odbcinst.ini), read from the
// environment at every call.
std::string UserDataSourceFile();
std::string SystemDataSourceFile();
std::string DriverFile();

// SQLGetPrivateProfileString of "ODBC.INI" as the driver manager sees it
// (a user data source first, then a system one): the value, at most
// maxUnits UTF-16 units, or the default.
std::string GetDataSourceSetting(const std::string& dsn, const std::string& key, const std::string& defaultText,
                                 int maxUnits);

// SQLGetInfo texts of a connection (the driver manager's connection handle):
// false when the call fails. Info types: 6 SQL_DRIVER_NAME, 7 SQL_DRIVER_VER,
// 13 SQL_SERVER_NAME, 16 SQL_DATABASE_NAME, 17 SQL_DBMS_NAME.
// Read in the connection's text form.
bool GetInfoText(void* connection, unsigned short infoType, std::string& text, int maxUnits = 255);

// The library of the driver a connect string names, as the driver manager
// finds it: DRIVER= (a driver of odbcinst.ini, or a library path), else the
// Driver of the data source DSN= names. Empty when neither leads to one.
std::string DriverLibrary(const std::string& connect);

// psqlODBC reads a whole result into memory before the first row unless its
// UseDeclareFetch option is on; with it a select runs through a cursor and
// rows come kRowsPerCursorFetch at a time, so a large result reads in memory
// of its own size, whatever the row count.
constexpr int kRowsPerCursorFetch = 1000;

// The connect string to hand the driver: for a connection to psqlODBC whose
// connect string and data source leave UseDeclareFetch unsaid, the string
// with "UseDeclareFetch=1;Fetch=<kRowsPerCursorFetch>" added; otherwise the
// string as it is.
std::string ConnectStringForDriver(const std::string& connect);

}  // namespace korvane::odbc
