// The machine's ODBC data sources and drivers as the ODBC administrator
// shows and edits them, in the driver manager's own files: the user data
// sources ($ODBCINI), the system ones ($ODBCSYSINI/odbc.ini) and the drivers
// ($ODBCSYSINI/odbcinst.ini). A data source is written through the driver
// manager's odbcinst calls: its section with its settings and its entry in
// the file's list of data sources.
//
// The administrator knows the settings of two drivers: SQLite's (the
// database file) and PostgreSQL's (server, port, database, user name). A
// password is never written: the driver takes it with each connection
// (psqlODBC would read one from odbc.ini, where every user of the file could
// read it too), so a test or a connection is given it apart.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korvane::odbc {

enum class DriverKind { Sqlite, Postgres, Other };

struct InstalledDriver {
  std::string name;
  std::string file;
  DriverKind kind = DriverKind::Other;
};

struct DataSourceSettings {
  std::string name;
  bool system = false;
  std::string driver;  // the installed driver's name
  std::string description;
  // SQLite: the database file. PostgreSQL: the database.
  std::string database;
  // PostgreSQL: the server's host (or the folder of its socket), its port
  // and the user name.
  std::string server;
  std::string port;
  std::string user;
};

// The drivers of odbcinst.ini, in the file's order.
std::vector<InstalledDriver> ListInstalledDrivers();
// The kind of the driver named so (its file or its name tells), among
// the installed drivers given or read.
DriverKind KindOfDriver(const std::string& driver);
DriverKind KindOfDriver(const std::string& driver, const std::vector<InstalledDriver>& drivers);
// The user data sources, then the system ones, each file's in its order,
// with what the administrator knows of their settings.
std::vector<DataSourceSettings> ListDataSources();
// Whether the file of the scope holds a data source of that name (compared
// without regard to case).
bool DataSourceExists(const std::string& name, bool system);

// Writes the data source: a new one, or the one that had the name `previous`
// in the scope `previousSystem` (renamed or moved when the new name or
// scope differ; the settings the administrator does not know stay). False
// with the reason in `error` for a name that cannot name a data source, a
// driver that is not installed, a name that another data source of the
// scope has, or a file the driver manager cannot write.
bool WriteDataSource(const DataSourceSettings& settings, const std::string& previous, bool previousSystem,
                     std::string& error);
// Takes the data source and its list entry out of the scope's file.
bool RemoveDataSource(const std::string& name, bool system);

// The connect string of the settings, for a connection without a data
// source of that name (each value in braces where it needs them).
std::string ConnectStringOf(const DataSourceSettings& settings, const std::string& password);
// Connects once with the connect string and disconnects: true, or false
// with the driver manager's or the driver's message.
bool TestConnection(const std::string& connect, std::string& message);

}  // namespace korvane::odbc
