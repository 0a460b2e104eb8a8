// The repository database that a three-tier world's parts are stored into:
// the database of one of the project's ODBC connections, opened when it is
// not, holding the six tables of published worlds, their scenes, queries,
// content, libraries and library references. Missing tables are offered
// for creation. The component-database page of the publish wizard and
// `korproj publish --repository` prepare the profile through it.
#pragma once

#include <memory>

#include "platform/afx/cstring.h"

class KcDbms;
class KcPublishProfile;

// Sets the profile's repositoryConnection and repositoryDbms to the
// connection's database; false after a message box (no choice, not an ODBC
// connection, the database cannot be opened or hold components, or tables
// missing and not made). A database the studio does not hold (there is no
// studio in the process) goes to `opened`, which the caller keeps until
// publishing ends.
bool PrepareRepositoryDatabase(KcPublishProfile& profile, const CString& connectionName,
                               std::unique_ptr<KcDbms>* opened = nullptr);
