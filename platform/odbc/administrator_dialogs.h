// The platform's ODBC administrator: the dialog "ODBC Data Sources" lists
// the user and system data sources (name, scope, driver, database) and the
// installed drivers, and adds, configures, removes and tests data sources;
// its second dialog "ODBC Data Source" edits one: its name, description,
// driver and scope, and for the SQLite driver its database file, for the
// PostgreSQL driver its server, port, database and user name. A password
// typed there serves the test alone and is never written (see
// data_source_setup.h). Both are modal dialogs with real buttons, built in
// code (this layer has no resources of its own).
#pragma once

#include "platform/kernel/win_types.h"

namespace korvane::odbc {

// The controls of the two dialogs.
namespace admin_ids {
constexpr int kSources = 1001;
constexpr int kAdd = 1002;
constexpr int kConfigure = 1003;
constexpr int kRemove = 1004;
constexpr int kTest = 1005;
constexpr int kDrivers = 1006;

constexpr int kName = 2001;
constexpr int kDescription = 2002;
constexpr int kDriver = 2003;
constexpr int kUserScope = 2004;
constexpr int kSystemScope = 2005;
constexpr int kDatabaseFile = 2006;
constexpr int kBrowse = 2007;
constexpr int kServer = 2008;
constexpr int kPort = 2009;
constexpr int kDatabase = 2010;
constexpr int kUser = 2011;
constexpr int kPassword = 2012;
constexpr int kTestSettings = 2013;
constexpr int kUnknownDriver = 2014;
}  // namespace admin_ids

// Runs "ODBC Data Sources" modally, owned by the top-level window of the
// parent; true when a data source was added, changed or removed.
bool ManageDataSources(HWND parent);

}  // namespace korvane::odbc
