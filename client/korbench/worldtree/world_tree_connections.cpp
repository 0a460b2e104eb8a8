// The world tree's connection commands: open and close the connections of
// a Connections category or of one connection item, insert a connection
// through the data-source sheet, rename, delete and edit a connection, and
// attach a query to another connection or workbook. A rename or delete
// changes the project's connection list outside the undo history, so each
// clears the project's undo history: no later Undo replays over it.
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/connection_dialogs.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/studio_dialogs.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/worldtree/connection_item.h"
#include "client/korbench/worldtree/world_tree.h"
#include "common/dblink/conn_info.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/dialog.h"
#include "resources/korbenchres/dialogs.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace world_tree_connections {

// The question before a connection that queries still use is deleted
// (template 30075): Yes (6) or No (7) ends it with that answer.
class KcDeleteConnectionDlg : public CDialog {
 public:
  explicit KcDeleteConnectionDlg(CWnd* parent) : CDialog(IDD_DELETE_CONNECTION, parent) {}

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IDYES || id == IDNO)) {
      EndDialog(static_cast<int>(id));
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
};

KcDbmsManager* DatabaseManager() {
  KcKorbenchApp* app = GetStudioApp();
  return app != nullptr ? app->GetDbmsManager() : nullptr;
}

CString DataSourceOf(const KcDbConnInfo* connection) {
  if (connection == nullptr ||
      (connection->GetType() != DBCONNINFO_ODBC && connection->GetType() != DBCONNINFO_JOV))
    return CString();
  return static_cast<const KcDbConnInfoDataSource*>(connection)->GetDSN();
}

// Connects the item's descriptor (no data-source choice) and, on success,
// binds every open world's queries again.
bool ConnectItem(const KcConnectionItem* item) {
  KcKorbenchApp* app = GetStudioApp();
  if (app == nullptr || item == nullptr) return false;
  const CString source = DataSourceOf(item->GetConnInfo());
  if (source.IsEmpty() || !app->ConnectDataSource(source, true)) return false;
  app->RebindAllWorldQueries();
  return true;
}

void MarkComponentModified(KcQuery* query) {
  if (auto* component = dynamic_cast<CDocument*>(query->GetComponentDoc())) component->SetModifiedFlag();
}

}  // namespace world_tree_connections
}  // namespace

using namespace world_tree_connections;

KcConnectionItem* KcWorldTree::GetSelectedConnectionItem() const {
  return dynamic_cast<KcConnectionItem*>(GetSelectedTreeItem());
}

HTREEITEM KcWorldTree::FindConnectionHandle(KcProjectDoc* document, const KcDbConnInfo* connection) const {
  HTREEITEM connections = FindConnectionsCategory(document);
  for (HTREEITEM child = connections != nullptr ? GetChildItem(connections) : nullptr; child != nullptr;
       child = GetNextSiblingItem(child)) {
    const auto* item = dynamic_cast<const KcConnectionItem*>(GetWorldTreeItem(child));
    if (item != nullptr && item->GetConnInfo() == connection) return child;
  }
  return nullptr;
}

// ------------------------------------------------ the Connections category

void KcWorldTree::OnUpdateOpenConnections(CCmdUI* pCmdUI) {
  const KcDbmsManager* manager = DatabaseManager();
  pCmdUI->Enable(manager != nullptr && manager->CountClosed() > 0);
}

void KcWorldTree::OnOpenConnections() {
  HTREEITEM connections = GetSelectedHandle();
  if (connections == nullptr) return;
  // The children in tree order: a failed connect does not stop the walk.
  std::vector<const void*> descriptors;
  for (HTREEITEM child = GetChildItem(connections); child != nullptr; child = GetNextSiblingItem(child))
    if (const auto* item = dynamic_cast<const KcConnectionItem*>(GetWorldTreeItem(child)))
      descriptors.push_back(item->GetConnInfo());
  for (const void* descriptor : descriptors) {
    // A connect may change the branch (hints): find each item anew.
    for (HTREEITEM child = GetChildItem(connections); child != nullptr; child = GetNextSiblingItem(child)) {
      const auto* item = dynamic_cast<const KcConnectionItem*>(GetWorldTreeItem(child));
      if (item == nullptr || item->GetConnInfo() != descriptor) continue;
      if (item->GetDbms() == nullptr || !item->GetDbms()->IsOpen()) ConnectItem(item);
      break;
    }
  }
}

void KcWorldTree::OnUpdateCloseConnections(CCmdUI* pCmdUI) {
  const KcDbmsManager* manager = DatabaseManager();
  pCmdUI->Enable(manager != nullptr && manager->CountOpen() > 0);
}

void KcWorldTree::OnCloseConnections() {
  if (KcKorbenchApp* app = GetStudioApp()) app->DisconnectAll(false);
}

void KcWorldTree::OnInsertConnection() {
  if (KcKorbenchApp* app = GetStudioApp()) app->ShowConnectDialog();
}

void KcWorldTree::OnEditConnections() {
  KcKorbenchApp* app = GetStudioApp();
  if (app != nullptr) app->EditConnectionsOf(GetSelectedDocument(), CString());
}

void KcWorldTree::OnUpdateEditConnections(CCmdUI* pCmdUI) {
  KcKorbenchApp* app = GetStudioApp();
  pCmdUI->Enable(app != nullptr && KcKorbenchApp::HasUsedConnection(GetSelectedDocument()));
}

// ------------------------------------------------------- one connection

void KcWorldTree::OnUpdateOpenConnection(CCmdUI* pCmdUI) {
  const KcConnectionItem* item = GetSelectedConnectionItem();
  pCmdUI->Enable(item != nullptr && (item->GetDbms() == nullptr || !item->GetDbms()->IsOpen()));
}

void KcWorldTree::OnOpenConnection() {
  const KcConnectionItem* item = GetSelectedConnectionItem();
  if (item != nullptr && (item->GetDbms() == nullptr || !item->GetDbms()->IsOpen())) ConnectItem(item);
}

void KcWorldTree::OnUpdateCloseConnection(CCmdUI* pCmdUI) {
  const KcConnectionItem* item = GetSelectedConnectionItem();
  pCmdUI->Enable(item != nullptr && item->GetDbms() != nullptr && item->GetDbms()->IsOpen());
}

void KcWorldTree::OnCloseConnection() {
  const KcConnectionItem* item = GetSelectedConnectionItem();
  if (item == nullptr || item->GetDbms() == nullptr || !item->GetDbms()->IsOpen()) return;
  // The worlds forget the database first; closing it then tells the tree.
  if (KcKorbenchApp* app = GetStudioApp()) app->DisconnectDbms(item->GetDbms());
}

void KcWorldTree::OnUpdateRenameConnection(CCmdUI* pCmdUI) {
  const KcConnectionItem* item = GetSelectedConnectionItem();
  pCmdUI->Enable(item != nullptr && item->IsProjectOwned() && item->GetDocument() != nullptr);
}

void KcWorldTree::OnRenameConnection() {
  const KcConnectionItem* item = GetSelectedConnectionItem();
  if (item == nullptr || !item->IsProjectOwned() || item->GetDocument() == nullptr || item->GetConnInfo() == nullptr)
    return;
  KcProjectDoc* document = item->GetDocument();
  // 1. The dialog edits a deep copy of the list.
  KcDbConnInfoDLP* copy = document->GetConnections()->Clone();
  KcDbConnInfo* entry = nullptr;
  for (POSITION position = copy->GetHeadPosition(); position != nullptr && entry == nullptr;) {
    KcDbConnInfo* candidate = copy->GetNext(position);
    if (candidate->GetName() == item->GetConnInfo()->GetName()) entry = candidate;
  }
  // 3. The copy's names before the edit.
  KcSaveConnInfoList saved(*copy);
  KcRenameConnection dialog(this, copy, entry);
  if (entry == nullptr || dialog.DoModal() != IDOK) {
    copy->DeleteAll();
    delete copy;
    return;
  }
  // 4, 5. The tree hears of the new list (the item above is replaced
  // then), the project takes the copy and its publish profiles follow.
  ReplaceWorldConnections(document, copy);
  // 6. The queries of a renamed connection follow it (the old name compared
  // ignoring case, as the project resolves connection names) and bind
  // again; a workbook of another data source is let go (51581, once).
  KcQueryDLP* queries = document->GetQueries();
  bool linksRemovedShown = false;
  for (POSITION position = saved.GetHeadPosition(); position != nullptr;) {
    const KcSaveConnInfo* old = saved.GetNext(position);
    const KcDbConnInfo* renamed = old->connection;
    if (old->name == renamed->GetName()) continue;
    for (POSITION at = queries->GetHeadPosition(); at != nullptr;) {
      KcQuery* query = queries->GetNext(at);
      if (query->GetConnectionName().CompareNoCase(old->name) == 0) query->SetConnectionName(renamed->GetName());
    }
    const CString source = renamed->GetType() == DBCONNINFO_ODBC ? DataSourceOf(renamed) : CString();
    for (POSITION at = queries->GetHeadPosition(); at != nullptr;) {
      KcQuery* query = queries->GetNext(at);
      if (query->GetConnectionName() != renamed->GetName()) continue;
      const CString& workbookSource = query->GetWorkbookInfo().GetDataSource();
      if (renamed->GetType() == DBCONNINFO_ODBC && query->GetWorkbook() != nullptr &&
          (workbookSource.IsEmpty() || workbookSource != source)) {
        if (!linksRemovedShown)
          KcUtils::KorMessageBox(LoadStudioString(IDS_WORKBOOK_LINKS_REMOVED), AfxGetAppName(),
                                 MB_OK | MB_ICONINFORMATION);
        linksRemovedShown = true;
        query->ResetWorkbookInfo();
      }
      query->ForgetDbms();
      query->SetWorkbook(nullptr);
      document->BindQuery(query);
      MarkComponentModified(query);
    }
  }
  // 7. The compiled world is stale.
  document->DiscardWorldApp();
  document->SetModifiedFlag();
  document->ClearUndoHistory();
}

void KcWorldTree::OnDeleteConnection() {
  const KcConnectionItem* item = GetSelectedConnectionItem();
  if (item == nullptr || item->GetConnInfo() == nullptr) return;
  KcProjectDoc* document = item->GetDocument();
  const KcDbConnInfo* connection = item->GetConnInfo();
  const CString name = connection->GetName();
  // 1. Queries still use it: ask (30075).
  if (document != nullptr && !name.IsEmpty() && document->IsConnectionUsed(name)) {
    KcDeleteConnectionDlg question(this);
    if (question.DoModal() != IDYES) return;
  }
  // 2. Its database closes (the worlds forget it, the manager lets it go).
  KcDbms* database = item->GetDbms();
  if (database != nullptr)
    if (KcKorbenchApp* app = GetStudioApp()) app->DisconnectDbms(database);
  if (document != nullptr) {
    // 3. Its queries name no connection any more.
    KcQueryDLP* queries = document->GetQueries();
    for (POSITION position = queries->GetHeadPosition(); position != nullptr;) {
      KcQuery* query = queries->GetNext(position);
      if (name.IsEmpty() || query->GetConnectionName().CompareNoCase(name) != 0) continue;
      query->SetConnectionName(CString());
      MarkComponentModified(query);
    }
    // 4. The project drops the connection no query names.
    document->SetModifiedFlag();
    document->SyncConnections();
    document->ClearUndoHistory();
  }
  // 5. The item, when the hints left it.
  if (HTREEITEM left = FindConnectionHandle(document, connection)) DeleteTreeItem(left);
}

// Attach connection (on a query, with the query's connection dialog) or,
// on a connection, the connections dialog with it selected.
void KcWorldTree::OnUpdateEditConnection(CCmdUI* pCmdUI) {
  pCmdUI->Enable(GetSelectedDocument() != nullptr && GetItemQuery(GetSelectedHandle()) != nullptr);
}

void KcWorldTree::OnEditConnection() {
  KcProjectDoc* document = GetSelectedDocument();
  KcKorbenchApp* app = GetStudioApp();
  if (document == nullptr || app == nullptr) return;
  if (const KcConnectionItem* item = GetSelectedConnectionItem()) {
    if (item->GetConnInfo() != nullptr && app->EditConnectionsOf(document, item->GetConnInfo()->GetName()))
      document->ClearUndoHistory();
    return;
  }
  KcQuery* query = GetItemQuery(GetSelectedHandle());
  if (query == nullptr) return;
  KcEditConnection dialog(this, query, document->GetConnections(), document);
  if (dialog.DoModal() != IDOK) return;
  document->SetModifiedFlag();
  document->SyncConnections();
  MarkComponentModified(query);
  document->ClearUndoHistory();
  if (document->IsAutoCompile()) document->Recompile(true);
}

// ------------------------------------------------------ attach workbook

void KcWorldTree::OnAttachWorkbook() {
  KcQuery* query = GetItemQuery(GetSelectedHandle());
  KcProjectDoc* document = GetSelectedDocument();
  KcKorbenchApp* app = GetStudioApp();
  if (query == nullptr || document == nullptr || app == nullptr || app->GetWorkbookManager() == nullptr) return;
  KcWorkbookBase* chosen = nullptr;
  bool allQueries = false;
  KcAssociateWorkbookDlg dialog(this, query, app->GetWorkbookManager(), &chosen, &allQueries);
  if (dialog.DoModal() != IDOK) return;
  // 1. The workbook's entry gives its database.
  const KcWorkbookInfo* entry = chosen != nullptr ? app->GetWorkbookManager()->FindWorkbookInfo(chosen) : nullptr;
  KcDbms* database = entry != nullptr ? entry->dbms : nullptr;
  const auto attach = [&](KcQuery* target) {
    target->SetWorkbook(entry != nullptr ? chosen : nullptr);
    if (entry == nullptr) target->ResetWorkbookInfo();
    target->SetDbms(database);
    MarkComponentModified(target);
  };
  if (allQueries) {
    KcQueryDLP* queries = document->GetQueries();
    for (POSITION position = queries->GetHeadPosition(); position != nullptr;) attach(queries->GetNext(position));
  } else {
    attach(query);
  }
  document->SetModifiedFlag();
  document->ClearUndoHistory();
  if (document->IsAutoCompile()) document->Recompile(true);
}
