// The queries of a project and the binding of each to the open database of
// its connection.
#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/platform_utils.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

KcQuery* KcProjectDoc::FindQuery(const CString& name) const {
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    KcQuery* query = m_queries.GetNext(position);
    if (query->GetName().CompareNoCase(name) == 0) return query;
  }
  return nullptr;
}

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
  m_queries.AddTail(query);
  query->SetDocument(this);
  BindQuery(query);
  return true;
}

bool KcProjectDoc::RemoveQuery(KcQuery* query) {
  if (m_queries.Find(query) == nullptr) return true;
  query->AddRef();
  m_queries.Remove(query);
  query->SetDocument(nullptr);
  query->Release();
  SetModifiedFlag();
  return true;
}

void KcProjectDoc::ReleaseQueries() {
  while (!m_queries.IsEmpty()) {
    KcQuery* query = m_queries.RemoveHead();
    query->SetDocument(nullptr);
    query->Release();
  }
}

void KcProjectDoc::BindQuery(KcQuery* query) {
  KcKorbenchApp* app = GetStudioApp();
  const auto* info = static_cast<const KcDbConnInfoDataSource*>(GetConnInfo(query->GetConnectionName()));
  if (app == nullptr || info == nullptr) return;
  KcDbms* database = app->GetDbmsManager()->FindDbmsByDataSource(info->GetDSN(), true);
  if (database != nullptr && database != query->GetDbms()) query->SetDbms(database);
}

void KcProjectDoc::RebindQueries() {
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) BindQuery(m_queries.GetNext(position));
}

void KcProjectDoc::ForgetDbms(KcDbms* database) {
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    KcQuery* query = m_queries.GetNext(position);
    if (query->GetDbms() == database) query->ForgetDbms();
  }
}

void KcProjectDoc::OnDatabaseOpened(KcDbms* database, KcDbConnInfo* connection) {
  if (database == nullptr || !database->IsOpen() || connection == nullptr) return;
  const auto* opened = static_cast<const KcDbConnInfoDataSource*>(connection);
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    KcQuery* query = m_queries.GetNext(position);
    if (query->GetDbms() != nullptr && query->GetDbms()->IsOpen()) continue;
    const KcDbConnInfo* own = GetConnInfo(query->GetConnectionName());
    if (own == nullptr || own->GetType() != connection->GetType()) continue;
    const auto* source = static_cast<const KcDbConnInfoDataSource*>(own);
    const bool sameUser =
        source->GetUserNameW().IsEmpty() || source->GetUserNameW().CompareNoCase(opened->GetUserNameW()) == 0;
    const bool sameSource = own->GetType() != DBCONNINFO_ODBC || source->GetDSN() == opened->GetDSN();
    if (!sameUser || !sameSource) continue;
    query->SetDbms(database);
    const bool ownStorage = m_fileVersion > 0x110 && !query->GetWorkbookInfo().GetStorageDataSource().IsEmpty();
    if (!ownStorage && database->GetCatalogWorkbook() != nullptr) query->SetWorkbook(database->GetCatalogWorkbook());
  }
  KcHintDatabaseOpened hint(database, connection);
  UpdateAllViewsAndFrames(nullptr, HintProjectDatabaseOpened, &hint);
}

KcDbms* KcProjectDoc::BindQueryDatabase(KcQuery* query) {
  auto* connection = static_cast<KcDbConnInfoDataSource*>(GetConnInfo(query->GetConnectionName()));
  if (connection == nullptr) return nullptr;
  KcKorbenchApp* app = GetStudioApp();
  KcDbmsManager* databases = app != nullptr ? app->GetDbmsManager() : nullptr;
  KcDbms* database = nullptr;
  if (connection->GetType() == DBCONNINFO_ODBC && connection->GetDSN().IsEmpty()) {
    database = m_repositoryDatabase;
    if (database == nullptr && databases != nullptr)
      database = databases->FindDbmsByDataSource(app->GetCurrentDataSource(), false);
    if (database == nullptr) return nullptr;
    if (const auto* found = static_cast<const KcDbConnInfoDataSource*>(database->GetConnInfo()))
      connection->SetDSN(found->GetDSN());
  } else if (databases != nullptr) {
    database = databases->FindDbmsByConnInfo(connection);
    if (database == nullptr && connection->GetType() == DBCONNINFO_ODBC)
      database = databases->FindDbmsByDataSource(connection->GetDSN(), true);
    if (database == nullptr) {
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
    if (query->GetDbms() == nullptr) BindQueryDatabase(query);
  }
}

void KcProjectDoc::ReplaceConnInfo(KcDbConnInfo* oldInfo, const KcDbConnInfo* database) {
  const POSITION position = m_connections.Find(oldInfo);
  if (position == nullptr || database == nullptr) return;
  KcDbConnInfo* copy = database->Copy();
  copy->SetName(oldInfo->GetName());
  m_connections.SetAt(position, copy);
  delete oldInfo;
  SetModifiedFlag();
}
