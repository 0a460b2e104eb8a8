/*
 * Finds or opens the database that a world's parts are stored into and makes sure the tables for
 * them exist. The connection name is resolved to an ODBC connection of the profile, the database
 * is taken from the studio or opened, and a schema manager on it then checks for the tables and
 * creates missing ones after a question. Each failed step tells the user and returns false, and
 * the profile is written only after all steps succeeded.
 */
#include "client/korbench/project/publish_repository.h"

#include "client/korbench/project/publish_profile.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/component_info.h"
#include "client/korbench/shell/korbench_app.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/schema_mgr.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/wait_cursor.h"

namespace {

// The tables of published worlds and their parts.
constexpr KeKorTable kRepositoryTables[] = {RIRIRAVIS2, KORSCENES2, KORQUERIES2, KORCONTENT2, KORLIBRARIES2,
                                            KORLIBREFS2};

// Returns the button pressed, so the same helper serves for plain messages and for questions.
int Tell(const CString& text, UINT style) { return KcUtils::KorMessageBox(text, AfxGetAppName(), static_cast<int>(style)); }

// The texts use FormatMessage's numbered inserts, %1 and %2, so a text that needs only the first
// argument can leave the second one empty.
CString Format(UINT id, const CString& first, const CString& second = CString()) {
  CString text;
  text.FormatMessage(LoadStudioString(id), LPCTSTR(first), LPCTSTR(second));
  return text;
}

// The connection's database: the studio's when it holds it open, else
// opened with the connection's own login, without asking for one.
KcDbms* OpenRepository(const KcDbConnInfoODBC* connection, std::unique_ptr<KcDbms>* opened) {
  KcKorbenchApp* app = GetStudioApp();
  if (app != nullptr) {
    KcDbms* held = app->GetDbmsManager()->FindDbmsByConnInfo(connection);
    // A database that is held but closed does not count and goes on to be opened below.
    if (held != nullptr && held->IsOpen()) return held;
  }
  // The options point to this copy, so the caller's const connection is not handed out for change;
  // the copy is declared first and so outlives them.
  KcDbConnInfoODBC copy(*connection);
  KcDbConnOpenOptionsODBC options(&copy);
  options.selectDataSource = false;
  options.promptForLogin = false;
  options.useOwnLoginDialog = false;
  options.canCancelConnect = false;
  options.callerFlag2 = true;
  KcWaitCursor wait;
  // With a studio the database is opened through it and `opened` stays untouched. Without one the
  // caller must supply `opened`, and the pointer returned is valid only as long as that owner
  // keeps it.
  if (app != nullptr) return app->OpenDbms(&options);
  if (opened == nullptr) return nullptr;
  auto database = std::make_unique<KcDbms>();
  if (!database->Open(&options)) return nullptr;
  *opened = std::move(database);
  return opened->get();
}

}  // namespace

bool PrepareRepositoryDatabase(KcPublishProfile& profile, const CString& connectionName,
                               std::unique_ptr<KcDbms>* opened) {
  if (connectionName.IsEmpty()) {
    Tell(LoadStudioString(IDS_SUPPLY_A_VALUE), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The cast passes null through, so a connection that was not found and one of another kind end
  // in the same message.
  const auto* connection = dynamic_cast<const KcDbConnInfoODBC*>(profile.connections->GetConnInfo(connectionName));
  if (connection == nullptr || connection->GetType() != DBCONNINFO_ODBC) {
    Tell(Format(IDS_REPOSITORY_NEEDS_ODBC, connectionName), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  KcDbms* database = OpenRepository(connection, opened);
  if (database == nullptr || database->GetDbMgr() == nullptr) {
    Tell(Format(IDS_REPOSITORY_NOT_OPENED, connectionName), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  KcSchemaMgr schema(database->GetDbMgr());
  if (!schema.CanStoreInDbms()) {
    Tell(Format(IDS_REPOSITORY_CANNOT_STORE, connectionName), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  CString missing;
  int missingCount = 0;
  for (const KeKorTable table : kRepositoryTables) {
    if (schema.IsTableInstalled(table)) continue;
    CString owner, name;
    schema.GetTableName(table, owner, name);
    missing += (missing.IsEmpty() ? "" : ", ") + name;
    ++missingCount;
  }
  if (missingCount > 0) {
    // With all six tables missing the question names only the connection; with two missing it
    // lists both, joined by a comma.
    const CString question = missingCount == static_cast<int>(std::size(kRepositoryTables))
                                 ? Format(IDS_REPOSITORY_NO_TABLES, connectionName)
                                 : Format(IDS_REPOSITORY_TABLES_MISSING, connectionName, missing);
    if (Tell(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    for (const KeKorTable table : kRepositoryTables) {
      // Each table is tested again just before creation, so those already there are skipped. The
      // first failure ends the loop, and tables created before it remain.
      if (schema.IsTableInstalled(table)) continue;
      CString owner, name, error;
      schema.GetTableName(table, owner, name);
      if (!schema.CreateTable(table, &error)) {
        Tell(Format(IDS_REPOSITORY_TABLE_NOT_CREATED, name, error), MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
    }
    AddOutputMessage(Format(IDS_REPOSITORY_TABLES_CREATED, connectionName), OutputInformation);
  }
  profile.repositoryConnection = connectionName;
  profile.repositoryDbms = database;
  return true;
}
