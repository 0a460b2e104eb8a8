// The project's connections after a load: the publish profiles follow the
// project's connection strings, queries of one data source and user share
// one connection, a query's missing connection is made, unused ones go,
// logins come from the open databases, and each data source is checked
// against the machine's (odbc.ini) definitions. Data-source names are
// compared without regard to case everywhere.
#include <map>
#include <vector>

#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/component_info.h"
#include "client/korbench/project/unique_name.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/world_settings_sheet.h"
#include "common/dblink/data_source_admin.h"
#include "common/dblink/ds_info.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/afx/win_app.h"
#include "resources/korbenchres/resource.h"

namespace {

// Checks the type before the cast, and gives null for a null pointer as well as for another type,
// so callers can pass a lookup's result straight in and skip on null.
KcDbConnInfoDataSource* AsOdbc(KcDbConnInfo* info) {
  return info != nullptr && info->GetType() == DBCONNINFO_ODBC ? static_cast<KcDbConnInfoDataSource*>(info) : nullptr;
}

// One message for one data source, the plural one with a list for more.
void ReportDataSources(const CStringList& names, UINT oneId, UINT manyId) {
  // An empty list shows no message, so callers need not test it first.
  if (names.IsEmpty()) return;
  CString format;
  CString text;
  if (names.GetCount() == 1) {
    format.LoadString(oneId);
    text.FormatMessage(format, LPCTSTR(names.GetHead()));
  } else {
    CString list;
    for (POSITION position = names.GetHeadPosition(); position != nullptr;) list += names.GetNext(position) + "\n";
    format.LoadString(manyId);
    text.FormatMessage(format, LPCTSTR(list));
  }
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK);
}

}  // namespace

// Adds a connection under a name no other connection of the project has. It copies the database's
// connection data if there is any; the kind counts only when there is none, and any kind but
// DBCONNINFO_JOV then gives an ODBC connection. The project's list holds the result, so the caller
// must not delete it.
KcDbConnInfo* KcProjectDoc::AddConnInfoForDbms(KcDbms* database, int kind) {
  KcNameSet names;
  for (POSITION position = m_connections.GetHeadPosition(); position != nullptr;)
    names.Add(m_connections.GetNext(position)->GetName());
  const CString name = MakeUniqueName(CString(), IDS_CONNECTION_NAME_BASE, KeNumbering::Restart, names);
  KcDbConnInfo* info = nullptr;
  if (database != nullptr && database->GetConnInfo() != nullptr)
    info = database->GetConnInfo()->Copy();
  else if (kind == DBCONNINFO_JOV)
    info = new KcDbConnInfoJov;
  else
    info = new KcDbConnInfoODBC;
  // Must follow the copying, as a copy may bring its source's name with it.
  info->SetName(name);
  m_connections.AddTail(info);
  m_bModified = TRUE;
  return info;
}

// Asks the queries only; a repository connection that just a publish profile names counts as
// unused here.
bool KcProjectDoc::IsConnectionUsed(const CString& name) const {
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;)
    if (m_queries.GetNext(position)->GetConnectionName().CompareNoCase(name) == 0) return true;
  return false;
}

// Takes over the list given: its connections move into the project's list and the emptied list is
// deleted, so the caller must not use it afterwards. Null just clears the project's connections.
void KcProjectDoc::SetConnInfoList(KcDbConnInfoDLP* connections) {
  m_connections.DeleteAll();
  if (connections == nullptr) return;
  while (!connections->IsEmpty()) m_connections.AddTail(connections->RemoveHead());
  delete connections;
}

// The order matters: tidying settles which connections remain, and only then are the queries bound
// again and the profiles matched to that final set.
void KcProjectDoc::SyncConnections() {
  TidyConnections();
  RebindQueries();
  if (KcPublishProfileDLP* profiles = GetPublishProfiles())
    for (POSITION position = profiles->GetHeadPosition(); position != nullptr;)
      PreparePublishProfile(profiles->GetNext(position));
}

// The steps build on each other: merging (2) comes before the used connections are collected (3
// and 4), so a connection that lost its last query to the merge is not collected for it and can go
// in step 5.
void KcProjectDoc::TidyConnections() {
  KcPublishProfileDLP* profiles = GetPublishProfiles();
  // 1. Profiles follow the connection strings.
  for (POSITION position = m_connections.GetHeadPosition(); position != nullptr;) {
    KcDbConnInfo* connection = m_connections.GetNext(position);
    for (POSITION at = profiles->GetHeadPosition(); at != nullptr;)
      if (KcDbConnInfo* copy = profiles->GetNext(at)->GetConnection(connection->GetName()))
        copy->SetConnectionString(connection->GetConnectionString());
  }
  if (!m_connections.IsEmpty()) m_workspace->SetModifiedFlag(TRUE);

  // 2. Queries of one data source and user share the first one's connection.
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    // The earlier query in the list wins. If the first uses C1 and the second C2, with the same
    // data source and user, the second moves to C1; when its own turn comes it already names C1
    // and nothing moves back.
    KcQuery* first = m_queries.GetNext(position);
    const KcDbConnInfoDataSource* kept = AsOdbc(GetConnInfo(first->GetConnectionName()));
    if (kept == nullptr) continue;
    for (POSITION at = m_queries.GetHeadPosition(); at != nullptr;) {
      KcQuery* other = m_queries.GetNext(at);
      // Queries already on the kept connection need no change. For the others both data source and
      // user must match, so the same source under two users keeps two connections.
      if (other == first || other->GetConnectionName().CompareNoCase(kept->GetName()) == 0) continue;
      const KcDbConnInfoDataSource* merged = AsOdbc(GetConnInfo(other->GetConnectionName()));
      if (merged != nullptr && merged->GetDSN().CompareNoCase(kept->GetDSN()) == 0 &&
          merged->GetUserNameW().CompareNoCase(kept->GetUserNameW()) == 0)
        other->SetConnectionName(kept->GetName());
    }
  }

  // 3. Every query names an existing connection.
  std::vector<KcDbConnInfo*> used;
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    KcQuery* query = m_queries.GetNext(position);
    // A query without a connection name is left as it is, and no connection is made for it.
    if (query->GetConnectionName().IsEmpty()) continue;
    KcDbConnInfo* connection = GetConnInfo(query->GetConnectionName());
    if (connection == nullptr) connection = AddConnInfoForDbms(query->GetDbms(), DBCONNINFO_ODBC);
    used.push_back(connection);
    // Set again because a connection made just now has a generated name, not the one the query
    // asked for.
    query->SetConnectionName(connection->GetName());
  }
  // 4. A repository connection of a three-tier profile that stores there.
  for (POSITION position = profiles->GetHeadPosition(); position != nullptr;) {
    KcPublishProfile* profile = profiles->GetNext(position);
    if (profile->threeTier && profile->storeInRepository)
      if (KcDbConnInfo* connection = GetConnInfo(profile->repositoryConnection)) used.push_back(connection);
  }
  // 5. The rest go.
  for (POSITION position = m_connections.GetHeadPosition(); position != nullptr;) {
    // GetNext has moved the position on before the connection is removed below, so the walk goes
    // on from a node that is still in the list.
    KcDbConnInfo* connection = m_connections.GetNext(position);
    if (std::find(used.begin(), used.end(), connection) != used.end()) continue;
    for (POSITION at = profiles->GetHeadPosition(); at != nullptr;) {
      KcPublishProfile* profile = profiles->GetNext(at);
      // The profiles' copies are found by the connection's name, so they must go while the
      // connection still exists.
      if (KcDbConnInfo* copy = profile->GetConnection(connection->GetName())) {
        profile->connections->Remove(copy);
        delete copy;
      }
    }
    m_connections.Remove(connection);
    // The hint carries the pointer: the views are told after the connection has left the list but
    // before it is deleted, so they can still read it.
    KcHintRemoveConnection hint(this, connection);
    UpdateAllViewsAndFrames(nullptr, HintConnectionRemoved, &hint);
    delete connection;
  }
}

void KcProjectDoc::CheckConnectionsAfterLoad() {
  // 1. One data source with two users leaves the stored logins alone.
  std::map<CString, CString> userByDsn;
  bool ambiguous = false;
  for (POSITION position = m_connections.GetHeadPosition(); position != nullptr;) {
    const KcDbConnInfoDataSource* odbc = AsOdbc(m_connections.GetNext(position));
    if (odbc == nullptr) continue;
    // The map compares its keys exactly, so the name is put in upper case: "Sales" and "SALES"
    // become one entry.
    CString dsn = odbc->GetDSN();
    dsn.MakeUpper();
    // emplace keeps the first user seen for a data source. With "reader" stored, "READER" changes
    // nothing, while "writer" or an empty user sets the flag, and step 2 is then skipped for every
    // connection.
    const auto [entry, added] = userByDsn.emplace(dsn, odbc->GetUserNameW());
    if (!added && entry->second.CompareNoCase(odbc->GetUserNameW()) != 0) ambiguous = true;
  }
  // 2. Logins of the open databases fill only what the connection lacks.
  KcKorbenchApp* app = GetStudioApp();
  if (!ambiguous && app != nullptr && app->GetDbmsManager() != nullptr) {
    // The login found for one data source. The flag in it concerns that source alone, unlike the
    // outer one of the same name.
    struct KsLogin {
      CString user;
      CString password;
      bool ambiguous = false;
    };
    std::map<CString, KsLogin> logins;
    const TPtrList<KcDbms>& databases = app->GetDbmsManager()->GetDatabases();
    for (POSITION position = databases.GetHeadPosition(); position != nullptr;) {
      KcDbms* database = databases.GetNext(position);
      // A database that is not open lends no login.
      const KcDbConnInfoDataSource* odbc = database->IsOpen() ? AsOdbc(database->GetConnInfo()) : nullptr;
      if (odbc == nullptr) continue;
      CString dsn = odbc->GetDSN();
      dsn.MakeUpper();
      auto found = logins.find(dsn);
      if (found == logins.end()) {
        // The first open database of a source sets the login. A later one with another user makes
        // it ambiguous for good; one with the same user can only supply a password still lacking.
        logins[dsn] = {odbc->GetUserNameW(), odbc->GetPassword()};
      } else if (found->second.user.CompareNoCase(odbc->GetUserNameW()) != 0) {
        found->second.ambiguous = true;
      } else if (found->second.password.IsEmpty()) {
        found->second.password = odbc->GetPassword();
      }
    }
    for (POSITION position = m_connections.GetHeadPosition(); position != nullptr;) {
      KcDbConnInfo* connection = m_connections.GetNext(position);
      const KcDbConnInfoDataSource* odbc = AsOdbc(connection);
      if (odbc == nullptr) continue;
      CString dsn = odbc->GetDSN();
      dsn.MakeUpper();
      const auto found = logins.find(dsn);
      if (found == logins.end() || found->second.ambiguous) continue;
      // The user comes first, so a connection without one passes the comparison below and gets the
      // password too. A connection stored for "writer" takes no password from a login of "reader".
      if (connection->GetUserNameW().IsEmpty()) connection->SetUserName(found->second.user);
      if (connection->GetPassword().IsEmpty() &&
          connection->GetUserNameW().CompareNoCase(found->second.user) == 0)
        connection->SetPassword(found->second.password);
    }
  }
  // 3. Queries and scenes belong to this document.
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) m_queries.GetNext(position)->SetDocument(this);
  for (POSITION position = m_drawings.GetHeadPosition(); position != nullptr;) m_drawings.GetNext(position)->SetDocument(this);
  // 4. The machine's data sources.
  CStringList typed;
  CStringList untyped;
  for (POSITION position = m_connections.GetHeadPosition(); position != nullptr;) {
    KcDbConnInfoDataSource* odbc = AsOdbc(m_connections.GetNext(position));
    if (odbc == nullptr || odbc->GetDSN().IsEmpty()) continue;
    const bool system = odbc->GetSystem() != 0;
    if (DoesDataSourceExist(odbc->GetDSN(), system)) continue;
    // The data source exists, but as the other sort (system or user): the flag is turned to match
    // the machine and nothing is reported. Only a source found as neither reaches the lists below.
    if (DoesDataSourceExist(odbc->GetDSN(), !system)) {
      odbc->SetSystem(system ? 0 : 1);
      continue;
    }
    // Without data-source information, or with the type GENERIC, the name goes to the untyped
    // list.
    const bool namesType = odbc->GetDsInfo() != nullptr && odbc->GetDsInfo()->GetDBMSType() != GENERIC;
    (namesType ? typed : untyped).AddTail(odbc->GetDSN());
  }
  // 5. Undefined data sources first, then those with a known DBMS.
  ReportDataSources(untyped, IDS_DATA_SOURCE_NOT_DEFINED, IDS_DATA_SOURCES_NOT_DEFINED);
  ReportDataSources(typed, IDS_DATA_SOURCE_NOT_FOUND, IDS_DATA_SOURCES_NOT_FOUND);
  // 6. The saved windows.
  m_workspace->RestoreWindowStates();
}

// Matches one profile to the project's connections by name, then fills in only those settings that
// are still empty, so values already entered survive repeated calls.
void KcProjectDoc::PreparePublishProfile(KcPublishProfile* profile) {
  KcDbConnInfoDLP* copies = profile->connections;
  // 1. The profile keeps its copy (with the login entered for it) while it
  // names the same data source; otherwise it takes the project's anew.
  for (POSITION position = m_connections.GetHeadPosition(); position != nullptr;) {
    const KcDbConnInfo* connection = m_connections.GetNext(position);
    KcDbConnInfo* copy = copies->GetConnInfo(connection->GetName());
    if (copy != nullptr) {
      const KcDbConnInfoDataSource* ours = AsOdbc(const_cast<KcDbConnInfo*>(connection));
      const KcDbConnInfoDataSource* theirs = AsOdbc(copy);
      // Also keeps the copy when either side is not ODBC, as there are no two data-source names to
      // compare. "Sales" against "SALES" is kept; "Sales" against "Stock" is replaced, and the
      // login in the old copy goes with it.
      if (ours == nullptr || theirs == nullptr || ours->GetDSN().CompareNoCase(theirs->GetDSN()) == 0) continue;
      copies->Remove(copy);
      delete copy;
    }
    // Reached when the profile had no copy under this name and when an outdated one was just
    // deleted, so each name ends up with a copy.
    copies->AddTail(connection->Copy());
  }
  // 2. Connections the project no longer has go.
  for (POSITION position = copies->GetHeadPosition(); position != nullptr;) {
    // The position moves on before the copy may be removed, which keeps the walk valid.
    KcDbConnInfo* copy = copies->GetNext(position);
    if (GetConnInfo(copy->GetName()) != nullptr) continue;
    copies->Remove(copy);
    delete copy;
  }
  // 3. A saved world publishes beside the studio's worlds folder.
  if (profile->outputPath.IsEmpty() && !m_projectName.IsEmpty() && !IsUntitledName(m_projectName)) {
    // Without an application object or the setting the folder stays empty, and the path is then a
    // bare file name.
    CString folder;
    if (CWinApp* app = AfxGetApp()) folder = app->GetProfileString("Settings", "PathToWorlds");
    // Either separator at the end will do: "/worlds" gets a slash, "/worlds/" does not get a
    // second one.
    if (!folder.IsEmpty() && folder.Right(1) != "/" && folder.Right(1) != "\\") folder += "/";
    profile->outputPath = folder + GetPathFileName(m_projectName, true) + ".kor";
  }
  // 4, 5. The page title and the start scene.
  if (profile->pageTitle.IsEmpty()) profile->pageTitle = m_projectName;
  if (profile->startScene.IsEmpty()) {
    // Takes the workspace's start scene if the project has a scene of that name, otherwise the
    // first scene, or an empty name when there are no scenes.
    profile->startScene = m_workspace->GetStartScene();
    if (m_drawings.FindByName(profile->startScene) == nullptr)
      profile->startScene = m_drawings.IsEmpty() ? CString() : m_drawings.GetHead()->GetName();
  }
}

// The sheet opens on the first connection. If there is none, one is made beforehand, and it stays
// in the project even when the sheet is cancelled; the sheet's settings are applied only on OK.
void KcProjectDoc::OnWorldDatabaseOptions() {
  KcDbConnInfo* connection = m_connections.IsEmpty() ? nullptr : m_connections.GetHead();
  if (connection == nullptr) {
    connection = AddConnInfoForDbms(nullptr, DBCONNINFO_ODBC);
    if (connection == nullptr) return;
  }
  KcPSWorldSettings sheet(IDS_WORLD_SETTINGS, CWnd::GetFocus(), connection, this, GetRepositoryDatabase());
  if (sheet.DoModal() == IDOK) sheet.ApplyToConnections();
}
