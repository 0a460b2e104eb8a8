// The queries of a project, new ones made for a workbook, and the binding of
// each to the open database of its connection and that database's
// catalogue workbook.
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/data/query_link_visitors.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_query_info.h"
#include "common/dblink/db_conn_open_options.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/platform_utils.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"

// Names are compared without regard to case, so looking for sales finds Sales. AddQuery and
// RenameQuery rely on this to keep two queries from differing in case alone.
KcQuery* KcProjectDoc::FindQuery(const CString& name) const {
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    KcQuery* query = m_queries.GetNext(position);
    if (query->GetName().CompareNoCase(name) == 0) return query;
  }
  return nullptr;
}

// A null query or a name already in use is refused without a message; a name of nothing but white
// space is refused with one. Every check that can refuse on the name comes before the list is
// touched.
bool KcProjectDoc::AddQuery(KcQuery* query) {
  if (query == nullptr || FindQuery(query->GetName()) != nullptr) return false;
  if (RemoveWhiteSpace(query->GetName()).IsEmpty()) {
    CString format;
    format.LoadString(IDS_NAME_NOT_IDENTIFIER);
    CString text;
    text.Format(format, LPCTSTR(query->GetName()));
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  try {
    // Growing the list can run out of memory. Once this has succeeded the query is listed, so a
    // later failure has to take it out again, as the component document step does.
    m_queries.AddTail(query);
  } catch (CMemoryException* e) {
    e->Delete();
    ShowOutOfMemoryMessage();
    return false;
  }
  if (query->GetComponentDoc() == nullptr) {
    KcComponentDoc* componentDoc = CreateComponentDoc();
    if (componentDoc == nullptr) {
      m_queries.Remove(query);
      return false;
    }
    componentDoc->SetQuery(query);
    // SetQuery has tied the new component document to the query, so the reference from creating it
    // is given up here.
    componentDoc->Release();
  }
  query->SetDocument(this);
  const KcDbConnInfo* connection = GetConnInfo(query->GetConnectionName());
  // A query whose connection the project does not know stays listed without being bound, since the
  // binding below starts from the connection.
  if (connection == nullptr) return true;
  // The workbook manager's entry for the query's database, else for its
  // workbook reference, gives workbook and database; else the open database
  // of the connection does.
  KcKorbenchApp* app = GetStudioApp();
  if (KcWorkbookManager* manager = app != nullptr ? app->GetWorkbookManager() : nullptr) {
    const KcWorkbookInfo* entry = manager->FindWorkbookInfoByDatabase(query->GetDbms());
    if (entry == nullptr) entry = manager->FindWorkbookInfoForQuery(query->GetWorkbookInfo());
    if (entry != nullptr && entry->workbook != nullptr) query->SetWorkbook(entry->workbook);
    if (entry != nullptr && entry->dbms != nullptr) query->SetDbms(entry->dbms);
  }
  // An open database found through the workbook manager is kept. BindQuery looks one up by data
  // source only if the query has no database or has one that is not open.
  if (query->GetDbms() == nullptr || !query->GetDbms()->IsOpen()) BindQuery(query);
  query->SetConnectionName(connection->GetName());
  SetModifiedFlag();
  OnQueryListModified();
  return true;
}

// The new query gets a free name and is bound as far as possible, but it is not put into m_queries
// here. Both workbook and database may be null; without a workbook the connection kind is taken to
// be ODBC.
KcQuery* KcProjectDoc::CreateQuery(const CString& name, KcWorkbookBase* workbook, KcDbms* database) {
  auto* query = new KcQuery(MakeUniqueQueryName(name));
  query->SetDocument(this);
  const auto* catalog = dynamic_cast<const KcWorkbookCatalog*>(workbook);
  const KeDbConnInfoType kind = workbook != nullptr ? workbook->getConnInfoType() : DBCONNINFO_ODBC;
  CString dataSource = catalog != nullptr ? catalog->GetDataSource() : CString();
  const KcDbConnInfo* databaseInfo = database != nullptr ? database->GetConnInfo() : nullptr;
  // The workbook's data source has priority, and the database's DSN is used only when that is
  // empty. The type test has to come before the static_cast, because only these two kinds are
  // treated as having a data source.
  if (dataSource.IsEmpty() && databaseInfo != nullptr &&
      (databaseInfo->GetType() == DBCONNINFO_ODBC || databaseInfo->GetType() == DBCONNINFO_JOV))
    dataSource = static_cast<const KcDbConnInfoDataSource*>(databaseInfo)->GetDSN();
  // The first project connection of the kind naming that data source.
  for (POSITION position = m_connections.GetHeadPosition(); position != nullptr;) {
    const KcDbConnInfo* connection = m_connections.GetNext(position);
    // This filter also guards the cast below. For a kind that is neither ODBC nor JOV nothing can
    // match, so the query goes on to the step that adds a connection.
    if (connection->GetType() != kind || (kind != DBCONNINFO_ODBC && kind != DBCONNINFO_JOV)) continue;
    if (static_cast<const KcDbConnInfoDataSource*>(connection)->GetDSN() == dataSource) {
      query->SetConnectionName(connection->GetName());
      break;
    }
  }
  // An empty name means the loop found no match. The database is then taken from the caller, from
  // the workbook's known database or from opening the workbook's source, in that order, and a
  // connection is added for it.
  if (query->GetConnectionName().IsEmpty()) {
    if (database == nullptr) database = FindDbmsOfWorkbook(workbook);
    // The workbook's database may be bound to it and not yet open: it opens
    // now, as one found by the workbook's data source would.
    if ((database == nullptr || (!database->IsOpen() && !database->IsOpening())) && catalog != nullptr)
      if (KcDbms* opened = OpenWorkbookSource(*catalog, kind)) database = opened;
    // The database may still be null here if nothing was found or opened. If no connection comes
    // back, the query keeps its empty connection name.
    if (KcDbConnInfo* connection = AddConnInfoForDbms(database, kind)) query->SetConnectionName(connection->GetName());
  }
  query->SetWorkbook(workbook);
  if (database != nullptr) query->SetDbms(database);
  return query;
}

bool KcProjectDoc::RemoveQuery(KcQuery* query) {
  // A query that is not in the list counts as removed already, so the result is true and the
  // project is not marked modified.
  if (m_queries.Find(query) == nullptr) return true;
  // The extra reference keeps the query alive while it leaves the list, because its document
  // pointer still has to be cleared afterwards.
  query->AddRef();
  m_queries.Remove(query);
  query->SetDocument(nullptr);
  query->Release();
  SetModifiedFlag();
  OnQueryListModified();
  return true;
}

void KcProjectDoc::OnQueryListModified() {
  KcOnQueryListModifiedVisitor visitor(this);
  ForEachDrawing(&visitor);
}

void KcProjectDoc::OnQueryModified(KcQuery* query) {
  KcOnQueryModifiedVisitor visitor(query);
  ForEachDrawing(&visitor);
}

void KcProjectDoc::ReleaseQueries() {
  while (!m_queries.IsEmpty()) {
    KcQuery* query = m_queries.RemoveHead();
    // Others may hold a reference and outlive this list, so the pointer back to the document is
    // cleared before our reference goes.
    query->SetDocument(nullptr);
    query->Release();
  }
}

// Binds the query to a database the manager finds for its connection's data source. If the
// application, the connection or the database is not there, the query is left as it was.
void KcProjectDoc::BindQuery(KcQuery* query) {
  KcKorbenchApp* app = GetStudioApp();
  const auto* info = static_cast<const KcDbConnInfoDataSource*>(GetConnInfo(query->GetConnectionName()));
  if (app == nullptr || info == nullptr) return;
  KcDbms* database = app->GetDbmsManager()->FindDbmsByDataSource(info->GetDSN(), true);
  if (database == nullptr) return;
  // The workbook of an open database is its loaded catalogue.
  if (query->GetWorkbook() == nullptr && database->IsCatalogLoaded())
    query->SetWorkbook(database->GetCatalogWorkbookDirect());
  // Setting the database is skipped when it is the same one, so RebindQueries can run again over
  // queries that are already bound.
  if (database != query->GetDbms()) query->SetDbms(database);
}

// The workbook manager's entry is asked first. Failing that, the database whose catalogue is this
// very workbook object is searched for, comparing pointers and not names.
KcDbms* KcProjectDoc::FindDbmsOfWorkbook(const KcWorkbookBase* workbook) {
  KcKorbenchApp* app = GetStudioApp();
  if (app == nullptr || workbook == nullptr) return nullptr;
  if (const KcWorkbookInfo* entry = app->GetWorkbookManager()->FindWorkbookInfo(workbook);
      entry != nullptr && entry->dbms != nullptr)
    return entry->dbms;
  const TPtrList<KcDbms>& databases = app->GetDbmsManager()->GetDatabases();
  for (POSITION position = databases.GetHeadPosition(); position != nullptr;) {
    KcDbms* database = databases.GetNext(position);
    if (database->GetCatalogWorkbookDirect() == workbook) return database;
  }
  return nullptr;
}

KcDbms* KcProjectDoc::OpenWorkbookSource(const KcWorkbookCatalog& workbook, KeDbConnInfoType kind) {
  KcKorbenchApp* app = GetStudioApp();
  // Only an ODBC source can be opened this way; for other kinds CreateQuery goes on with the
  // database it has, if any.
  if (app == nullptr || kind != DBCONNINFO_ODBC) return nullptr;
  KcDbConnInfoODBC info;
  info.SetDSN(workbook.GetDataSource());
  // Only a KcWorkbook can supply a user name here. For another catalogue workbook the name stays
  // as the new info object set it.
  if (const auto* odbcWorkbook = dynamic_cast<const KcWorkbook*>(&workbook)) info.SetUserName(odbcWorkbook->GetUser());
  // The options are built from the address of info, so both stay in scope until OpenDbms has
  // returned.
  KcDbConnOpenOptionsODBC options(&info);
  // The three settings turn off the choice of a data source, the login prompt and the studio's own
  // login dialog, so a query can be created without a question in between.
  options.selectDataSource = false;
  options.promptForLogin = false;
  options.useOwnLoginDialog = false;
  // The catalogue is the workbook's own; a headless open shows no progress.
  options.callerFlag2 = true;
  options.canCancelConnect = false;
  return app->OpenDbms(&options);
}

void KcProjectDoc::RebindQueries() {
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) BindQuery(m_queries.GetNext(position));
}

void KcProjectDoc::ForgetDbms(KcDbms* database) {
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    KcQuery* query = m_queries.GetNext(position);
    // The database is only compared by address here and never called.
    if (query->GetDbms() == database) query->ForgetDbms();
  }
}

void KcProjectDoc::ForgetWorkbook(KcWorkbookBase* workbook) {
  // Without this test a null argument would match every query that has no workbook.
  if (workbook == nullptr) return;
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    KcQuery* query = m_queries.GetNext(position);
    if (query->GetWorkbook() == workbook) query->SetWorkbook(nullptr);
  }
}

// Gives the newly opened database to the queries that were waiting for it. A query qualifies if it
// has no open database and its own connection agrees in type, user and, for ODBC, data source.
void KcProjectDoc::OnDatabaseOpened(KcDbms* database, KcDbConnInfo* connection) {
  if (database == nullptr || !database->IsOpen() || connection == nullptr) return;
  const auto* opened = static_cast<const KcDbConnInfoDataSource*>(connection);
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    KcQuery* query = m_queries.GetNext(position);
    if (query->GetDbms() != nullptr && query->GetDbms()->IsOpen()) continue;
    const KcDbConnInfo* own = GetConnInfo(query->GetConnectionName());
    if (own == nullptr || own->GetType() != connection->GetType()) continue;
    const auto* source = static_cast<const KcDbConnInfoDataSource*>(own);
    // A connection without a user name accepts any user, and otherwise case is ignored. An empty
    // name matches ann, and Bob matches BOB, but bob does not match ann.
    const bool sameUser =
        source->GetUserNameW().IsEmpty() || source->GetUserNameW().CompareNoCase(opened->GetUserNameW()) == 0;
    // The data source is compared only for ODBC; for another type the equal type and a fitting
    // user are enough.
    const bool sameSource = own->GetType() != DBCONNINFO_ODBC || source->GetDSN() == opened->GetDSN();
    if (!sameUser || !sameSource) continue;
    query->SetDbms(database);
    // A query that names its own storage source keeps its workbook, but only in files above
    // version 0x110. At 0x111 a named source blocks the replacement, while at 0x110 the catalogue
    // workbook is set regardless.
    const bool ownStorage = m_fileVersion > 0x110 && !query->GetWorkbookInfo().GetStorageDataSource().IsEmpty();
    if (!ownStorage && database->GetCatalogWorkbook() != nullptr) query->SetWorkbook(database->GetCatalogWorkbook());
  }
  // The views are told even if no query was changed.
  KcHintDatabaseOpened hint(database, connection);
  UpdateAllViewsAndFrames(nullptr, HintProjectDatabaseOpened, &hint);
}

// Finds or creates the database object for a query's connection. Nothing is opened here, so the
// result may be a database that is not open, or null if there is no connection or no manager to
// ask.
KcDbms* KcProjectDoc::BindQueryDatabase(KcQuery* query) {
  auto* connection = static_cast<KcDbConnInfoDataSource*>(GetConnInfo(query->GetConnectionName()));
  if (connection == nullptr) return nullptr;
  KcKorbenchApp* app = GetStudioApp();
  KcDbmsManager* databases = app != nullptr ? app->GetDbmsManager() : nullptr;
  KcDbms* database = nullptr;
  // An ODBC connection without a DSN means the project's repository database or, without one, the
  // database of the studio's current data source.
  if (connection->GetType() == DBCONNINFO_ODBC && connection->GetDSN().IsEmpty()) {
    database = m_repositoryDatabase;
    if (database == nullptr && databases != nullptr)
      database = databases->FindDbmsByDataSource(app->GetCurrentDataSource(), false);
    if (database == nullptr) return nullptr;
    // The DSN found is written into the project's connection itself, so the next query using that
    // connection takes the ordinary lookup below.
    if (const auto* found = static_cast<const KcDbConnInfoDataSource*>(database->GetConnInfo()))
      connection->SetDSN(found->GetDSN());
  } else if (databases != nullptr) {
    // The search goes from narrow to wide: the full connection info first, then for ODBC just the
    // data source.
    database = databases->FindDbmsByConnInfo(connection);
    if (database == nullptr && connection->GetType() == DBCONNINFO_ODBC)
      database = databases->FindDbmsByDataSource(connection->GetDSN(), true);
    if (database == nullptr) {
      // The new database object is registered with the manager at once, so later lookups can find
      // it instead of making a second one.
      database = new KcDbms(connection);
      databases->AddDbms(database);
    }
  }
  if (database != nullptr) query->SetDbms(database);
  return database;
}

void KcProjectDoc::BindAllQueries() {
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    KcQuery* query = m_queries.GetNext(position);
    query->SetDocument(this);
    // Only missing parts are filled in, so existing bindings survive a repeated call.
    if (query->GetDbms() == nullptr) BindQueryDatabase(query);
    if (query->GetWorkbook() == nullptr) BindQueryWorkbook(query);
  }
}

KcWorkbookBase* KcProjectDoc::BindQueryWorkbook(KcQuery* query) {
  KcKorbenchApp* app = GetStudioApp();
  KcWorkbookManager* manager = app != nullptr ? app->GetWorkbookManager() : nullptr;
  if (query == nullptr || manager == nullptr) return nullptr;
  const KcWorkbookQueryInfo& reference = query->GetWorkbookInfo();
  const KcWorkbookInfo* entry = nullptr;
  if (reference.GetState() == KcWorkbookQueryInfo::kNone && !reference.IsStoredInDatabase()) {
    // Known by its display name only: the catalogue of its storage source.
    if (!reference.GetStorageDataSource().IsEmpty())
      entry = manager->FindWorkbookInfoByDataSource(reference.GetStorageDataSource());
  } else {
    entry = manager->FindWorkbookInfoForQuery(reference);
  }
  // An entry whose workbook is not there counts the same as no entry, and the query is left
  // unchanged.
  if (entry == nullptr || entry->workbook == nullptr) return nullptr;
  query->SetWorkbook(entry->workbook);
  return entry->workbook;
}

void KcProjectDoc::ConnectOnOpen(bool bindQueries) {
  KcKorbenchApp* app = GetStudioApp();
  // The setting defaults to 1, so a studio that never stored it does connect. Any value other than
  // 1 turns this off, and the binding of queries with it.
  if (app == nullptr || app->GetProfileInt("Options", "ConnectOnOpen", 1) != 1) return;
  // Connecting comes before binding so that BindAllQueries can find the databases just opened.
  app->ConnectWorldDatabases(this);
  if (bindQueries) BindAllQueries();
}

// The replacement takes over the old connection's name because queries refer to connections by
// name. The new entry is in place before the old one is deleted, and callers must not use oldInfo
// after the call.
void KcProjectDoc::ReplaceConnInfo(KcDbConnInfo* oldInfo, const KcDbConnInfo* database) {
  const POSITION position = m_connections.Find(oldInfo);
  if (position == nullptr || database == nullptr) return;
  KcDbConnInfo* copy = database->Copy();
  copy->SetName(oldInfo->GetName());
  m_connections.SetAt(position, copy);
  delete oldInfo;
  SetModifiedFlag();
}
