// The odbc.ini bridge: the registry keys in which the system finds and edits
// ODBC data sources and drivers, served from the driver manager's ini files.
//
//   HKEY_CURRENT_USER  Software\ODBC\ODBC.INI      the user data sources ($ODBCINI)
//   HKEY_LOCAL_MACHINE Software\ODBC\ODBC.INI      the system data sources ($ODBCSYSINI/odbc.ini)
//   HKEY_LOCAL_MACHINE Software\ODBC\ODBCINST.INI  the drivers ($ODBCSYSINI/odbcinst.ini), read only
//
// A data source is a section, its settings are string values, and the key
// "ODBC Data Sources" is the file's list section: one value per data
// source, its driver's name. A data source's "Driver" reads back as the
// driver's file path (resolved through odbcinst.ini); writing the path of an
// installed driver writes the driver's name. Sub-keys below a data source,
// values that are not strings, and names the ini form cannot hold (an empty
// data-source name, one holding \ [ ] = ; or a line break; texts holding a
// line break) are refused. The bridge is mounted when korodbc loads.
#pragma once

#include <string>

namespace korvane::odbc {

// Mounts the bridge (once; later calls do nothing).
void InstallOdbcIniBridge();

// True when the text can name a data source: not empty, at most 32
// characters, no control character and none of \ [ ] = ; { }.
bool IsValidDataSourceName(const std::string& name);

}  // namespace korvane::odbc
