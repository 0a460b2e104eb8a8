#include "client/korbench/worldtree/world_tree.h"

#include <algorithm>
#include <cstring>

#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/worldtree/connection_item.h"
#include "client/korbench/worldtree/world_tree_item.h"
#include "common/dblink/conn_info.h"
#include "platform/afx/controls/standard_controls.h"

namespace {

// Both descriptors name a data source of the same kind (ODBC or Jov).
const KcDbConnInfoDataSource* AsDataSource(const KcDbConnInfo* connection) {
  if (connection == nullptr) return nullptr;
  if (connection->GetType() != DBCONNINFO_ODBC && connection->GetType() != DBCONNINFO_JOV) return nullptr;
  return static_cast<const KcDbConnInfoDataSource*>(connection);
}

}  // namespace

BEGIN_MESSAGE_MAP(KcWorldTree, CTreeCtrl)
ON_NOTIFY_REFLECT(TVN_GETDISPINFO, OnGetDispInfo)
ON_NOTIFY_REFLECT(TVN_DELETEITEM, OnDeleteItem)
END_MESSAGE_MAP()

KcWorldTree::~KcWorldTree() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL KcWorldTree::Create(CWnd* parent, const RECT& rect) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL | TVS_TRACKSELECT |
                      TVS_SHOWSELALWAYS | TVS_EDITLABELS | TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS;
  if (!CTreeCtrl::Create(style, rect, parent, kControlId)) return FALSE;
  SetIndent(5);
  return TRUE;
}

// ------------------------------------------------------------------ lookups

KcWorldTreeItem* KcWorldTree::GetWorldTreeItem(HTREEITEM item) const {
  if (item == nullptr || GetSafeHwnd() == nullptr) return nullptr;
  return reinterpret_cast<KcWorldTreeItem*>(GetItemData(item));
}

KcProjectDoc* KcWorldTree::GetItemDocument(HTREEITEM item) const {
  const KcWorldTreeItem* object = GetWorldTreeItem(item);
  return object != nullptr ? object->GetDocument() : nullptr;
}

CString KcWorldTree::GetItemLabel(HTREEITEM item) const {
  const KcWorldTreeItem* object = GetWorldTreeItem(item);
  return object != nullptr ? object->GetLabel() : CString();
}

void KcWorldTree::SelectAndShow(HTREEITEM item) {
  if (item == nullptr) return;
  if (HTREEITEM parent = GetParentItem(item)) Expand(parent, TVE_EXPAND);
  SelectItem(item);
  EnsureVisible(item);
}

HTREEITEM KcWorldTree::FindItemByObject(const void* element, KcProjectDoc* document, HTREEITEM start,
                                        bool recursive) const {
  if (start == nullptr) start = FindItem(document);
  if (start == nullptr) return nullptr;
  for (HTREEITEM child = GetChildItem(start); child != nullptr; child = GetNextSiblingItem(child)) {
    const KcWorldTreeItem* object = GetWorldTreeItem(child);
    if (object != nullptr && object->GetElement() == element) return child;
    if (recursive)
      if (HTREEITEM found = FindItemByObject(element, document, child, true)) return found;
  }
  return nullptr;
}

HTREEITEM KcWorldTree::FindItem(const KcProjectDoc* document) const {
  if (document == nullptr || GetSafeHwnd() == nullptr) return nullptr;
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextSiblingItem(item)) {
    const KcWorldTreeItem* object = GetWorldTreeItem(item);
    if (object != nullptr && object->GetObject() == document) return item;
  }
  return nullptr;
}

HTREEITEM KcWorldTree::FindCategory(UINT categoryId, HTREEITEM start, bool recursive) const {
  if (GetSafeHwnd() == nullptr) return nullptr;
  for (HTREEITEM child = start != nullptr ? GetChildItem(start) : GetRootItem(); child != nullptr;
       child = GetNextSiblingItem(child)) {
    const auto* category = dynamic_cast<const KcNodeCategoryItem*>(GetWorldTreeItem(child));
    if (category != nullptr && category->GetCategoryId() == categoryId) return child;
    if (recursive)
      if (HTREEITEM found = FindCategory(categoryId, child, true)) return found;
  }
  return nullptr;
}

HTREEITEM KcWorldTree::FindConnectionsCategory(KcProjectDoc* document) const {
  HTREEITEM general = FindCategory(KcNodeCategoryItem::CategoryGeneral, FindItem(document), false);
  return general != nullptr ? FindCategory(KcNodeCategoryItem::CategoryConnections, general, false) : nullptr;
}

template <typename Visit>
KcConnectionItem* KcWorldTree::FindConnectionItem(KcProjectDoc* document, Visit test) const {
  HTREEITEM connections = FindConnectionsCategory(document);
  if (connections == nullptr) return nullptr;
  for (HTREEITEM child = GetChildItem(connections); child != nullptr; child = GetNextSiblingItem(child)) {
    auto* item = dynamic_cast<KcConnectionItem*>(GetWorldTreeItem(child));
    if (item != nullptr && test(item)) return item;
  }
  return nullptr;
}

KcConnectionItem* KcWorldTree::FindConnectionItemByDbms(KcProjectDoc* document, const KcDbms* database) const {
  if (database == nullptr) return nullptr;
  return FindConnectionItem(document, [database](const KcConnectionItem* item) { return item->GetDbms() == database; });
}

KcConnectionItem* KcWorldTree::FindConnectionItemByDescriptor(KcProjectDoc* document,
                                                              const KcDbConnInfo* connection) const {
  const KcDbConnInfoDataSource* wanted = AsDataSource(connection);
  if (wanted == nullptr) return nullptr;
  const auto matches = [wanted](const KcConnectionItem* item) {
    const KcDbConnInfoDataSource* held = AsDataSource(item->GetConnInfo());
    return held != nullptr && held->GetType() == wanted->GetType() && held->GetDSN() == wanted->GetDSN() &&
           (wanted->GetUserNameW().IsEmpty() || wanted->GetUserNameW().CompareNoCase(held->GetUserNameW()) == 0);
  };
  if (KcConnectionItem* item = FindConnectionItem(
          document, [&](const KcConnectionItem* candidate) { return candidate->IsProjectOwned() && matches(candidate); }))
    return item;
  return FindConnectionItem(document, [&](const KcConnectionItem* candidate) {
    return !candidate->IsProjectOwned() && candidate->GetDbms() == nullptr && matches(candidate);
  });
}

// ---------------------------------------------------------------- inserting

HTREEITEM KcWorldTree::InsertItem(KcWorldTreeItem* item, HTREEITEM parent, HTREEITEM insertAfter) {
  if (item == nullptr) return nullptr;
  if (insertAfter == TVI_SORT) {
    // The control cannot ask a new callback item for its text before it is
    // in: its place among the sorted siblings is found here.
    const CString label = item->GetLabel();
    insertAfter = TVI_FIRST;
    for (HTREEITEM child = parent == nullptr || parent == TVI_ROOT ? GetRootItem() : GetChildItem(parent);
         child != nullptr && GetItemText(child).CompareNoCase(label) <= 0; child = GetNextSiblingItem(child))
      insertAfter = child;
  }
  TVINSERTSTRUCT insert{};
  insert.hParent = parent != nullptr ? parent : TVI_ROOT;
  insert.hInsertAfter = insertAfter;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = LPSTR_TEXTCALLBACK;
  insert.item.iImage = I_IMAGECALLBACK;
  insert.item.iSelectedImage = I_IMAGECALLBACK;
  insert.item.lParam = reinterpret_cast<LPARAM>(item);
  HTREEITEM made = CTreeCtrl::InsertItem(&insert);
  if (made == nullptr) {
    delete item;
    return nullptr;
  }
  item->SetTreeItem(made);
  return made;
}

void KcWorldTree::InsertCategoryItems(const UINT* categoryIds, HTREEITEM parent) {
  for (; categoryIds != nullptr && *categoryIds != 0; ++categoryIds)
    InsertItem(new KcNodeCategoryItem(this, GetItemDocument(parent), *categoryIds), parent, TVI_LAST);
}

HTREEITEM KcWorldTree::InsertConnectionItem(KcProjectDoc*, KcConnectionItem* item, HTREEITEM parent) {
  return InsertItem(item, parent, TVI_SORT);
}

void KcWorldTree::InsertConnectionItems(KcProjectDoc* document, HTREEITEM connections) {
  if (document == nullptr || connections == nullptr) return;
  KcKorbenchApp* app = GetStudioApp();
  KcDbmsManager* manager = app != nullptr ? app->GetDbmsManager() : nullptr;
  KcDbConnInfoDLP* list = document->GetConnections();
  for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
    KcDbConnInfo* connection = list->GetNext(position);
    KcDbms* database = nullptr;
    if (manager != nullptr) {
      const KcDbConnInfoDataSource* odbc =
          connection->GetType() == DBCONNINFO_ODBC ? AsDataSource(connection) : nullptr;
      database = odbc != nullptr ? manager->FindDbms(odbc->GetDSN(), odbc->GetUserNameW())
                                 : manager->FindDbmsByConnInfo(connection);
    }
    auto* item = new KcConnectionItem(this, document, connection, database, true);
    if (database != nullptr && database->IsOpen()) item->SetResourceId(KcConnectionItem::kConnectedId);
    InsertConnectionItem(document, item, connections);
  }
  if (manager == nullptr) return;
  const TPtrList<KcDbms>& databases = manager->GetDatabases();
  for (POSITION position = databases.GetHeadPosition(); position != nullptr;) {
    KcDbms* database = databases.GetNext(position);
    if (!database->IsOpen() || database->GetConnInfo() == nullptr || FindConnectionItemByDbms(document, database))
      continue;
    KcDbConnInfo* copy = database->GetConnInfo()->Copy();
    copy->SetName(CString());
    auto* item = new KcConnectionItem(this, document, copy, database, false);
    item->SetResourceId(KcConnectionItem::kConnectedId);
    InsertConnectionItem(document, item, connections);
  }
}

void KcWorldTree::AddDocument(KcProjectDoc* document, bool select) {
  if (document == nullptr || GetSafeHwnd() == nullptr || FindItem(document) != nullptr) return;
  HTREEITEM world = nullptr;
  {
    RedrawLock lock(this);
    world = InsertItem(new KcWorldItem(this, document), TVI_ROOT, TVI_SORT);
    if (world == nullptr) return;
    static const UINT kTop[] = {KcNodeCategoryItem::CategoryGeneral, KcNodeCategoryItem::CategoryScenes,
                                KcNodeCategoryItem::CategoryQueries, 0};
    InsertCategoryItems(kTop, world);
    static const UINT kGeneral[] = {KcNodeCategoryItem::CategoryConnections,    KcNodeCategoryItem::CategoryParameters,
                                    KcNodeCategoryItem::CategoryColorMaps,      KcNodeCategoryItem::CategoryColorSequences,
                                    KcNodeCategoryItem::CategoryImages,         KcNodeCategoryItem::CategoryViewerClasses,
                                    0};
    InsertCategoryItems(kGeneral, FindCategory(KcNodeCategoryItem::CategoryGeneral, world, false));
    InsertConnectionItems(document, FindConnectionsCategory(document));
  }
  if (select) SelectAndShow(world);
}

// ----------------------------------------------------------------- removing

void KcWorldTree::DeleteTreeItem(HTREEITEM item) {
  if (item == nullptr) return;
  if (item == GetSelectedHandle()) {
    HTREEITEM next = GetNextSiblingItem(item);
    if (next == nullptr) next = GetPrevSiblingItem(item);
    if (next == nullptr && GetParentItem(item) != nullptr) {
      next = GetNextSiblingItem(GetParentItem(item));
      if (next == nullptr) next = GetParentItem(item);
    }
    SelectItem(next);
  }
  delete GetWorldTreeItem(item);
  SetItemData(item, 0);
  DeleteItem(item);
}

void KcWorldTree::RemoveDocument(KcProjectDoc* document) {
  if (GetSafeHwnd() == nullptr) return;
  RedrawLock lock(this);
  if (document == nullptr)
    DeleteAllItems();
  else
    DeleteTreeItem(FindItem(document));
}

// -------------------------------------------------------------------- hints

void KcWorldTree::OnUpdate(CView*, LPARAM hint, CObject* hintObject) {
  if (GetSafeHwnd() == nullptr) return;
  switch (hint) {
    case HintConnectionRemoved:
      if (auto* removed = dynamic_cast<KcHintRemoveConnection*>(hintObject))
        OnConnectionRemoved(removed->GetDocument(), removed->GetConnection());
      break;
    case HintConnectionAdded:
      if (auto* added = dynamic_cast<KcHintAddConnection*>(hintObject))
        OnConnectionAdded(added->GetDocument(), added->GetConnection(), added->GetDatabase());
      break;
    case HintProjectClosing:
      RemoveDocument(dynamic_cast<KcProjectDoc*>(hintObject));
      break;
    case HintDocumentLoaded:
      if (auto* document = dynamic_cast<KcProjectDoc*>(hintObject)) {
        AddDocument(document, false);
        SortChildren(TVI_ROOT);
        SelectAndShow(FindItem(document));
      }
      break;
    default:
      break;
  }
}

void KcWorldTree::OnConnectionRemoved(KcProjectDoc* document, KcDbConnInfo* connection) {
  KcConnectionItem* item =
      FindConnectionItem(document, [connection](const KcConnectionItem* held) { return held->GetConnInfo() == connection; });
  if (item != nullptr) {
    KcDbms* database = item->GetDbms();
    const KcDbConnInfo* kept = database != nullptr && database->IsOpen() && database->GetConnInfo() != nullptr
                                   ? database->GetConnInfo()
                                   : connection;
    item->SetConnInfo(kept->Copy(), false);
  }
  RedrawLock lock(this);
}

void KcWorldTree::OnConnectionAdded(KcProjectDoc* document, KcDbConnInfo* connection, KcDbms* database) {
  if (connection != nullptr) {
    KcConnectionItem* item = FindConnectionItemByDbms(document, database);
    if (item == nullptr) item = FindConnectionItemByDescriptor(document, connection);
    if (item != nullptr) {
      item->SetConnInfo(connection, true);
    } else if (HTREEITEM connections = FindConnectionsCategory(document)) {
      // The project keeps its descriptor; the item holds it as the project's.
      item = new KcConnectionItem(this, document, connection, database, true);
      if (AsDataSource(connection) != nullptr && database != nullptr && database->IsOpen())
        item->SetResourceId(KcConnectionItem::kConnectedId);
      InsertConnectionItem(document, item, connections);
    }
  }
  RedrawLock lock(this);
}

// ------------------------------------------------------------ notifications

void KcWorldTree::OnGetDispInfo(NMHDR* notify, LRESULT* result) {
  auto* info = reinterpret_cast<NMTVDISPINFO*>(notify);
  const auto* item = reinterpret_cast<const KcWorldTreeItem*>(info->item.lParam);
  if ((info->item.mask & TVIF_TEXT) && info->item.pszText != nullptr && info->item.cchTextMax > 0) {
    const CString label = item != nullptr ? item->GetLabel() : CString();
    const size_t length = std::min<size_t>(label.GetLength(), static_cast<size_t>(info->item.cchTextMax - 1));
    std::memcpy(info->item.pszText, LPCTSTR(label), length);
    info->item.pszText[length] = '\0';
  }
  // No icons yet: the items show none.
  if (info->item.mask & TVIF_IMAGE) info->item.iImage = -1;
  if (info->item.mask & TVIF_SELECTEDIMAGE) info->item.iSelectedImage = -1;
  *result = 0;
}

void KcWorldTree::OnDeleteItem(NMHDR* notify, LRESULT* result) {
  auto* info = reinterpret_cast<NMTREEVIEW*>(notify);
  if (m_ownsItems) delete reinterpret_cast<KcWorldTreeItem*>(info->itemOld.lParam);
  *result = 0;
}

// -------------------------------------------------------------- redraw lock

KcWorldTree::RedrawLock::RedrawLock(KcWorldTree* tree) : m_tree(tree) { Start(); }

void KcWorldTree::RedrawLock::Start() {
  if (m_locked || m_tree->GetSafeHwnd() == nullptr || !m_tree->IsWindowVisible()) return;
  m_tree->SendMessage(WM_SETREDRAW, FALSE, 0);
  m_locked = true;
}

void KcWorldTree::RedrawLock::End() {
  if (!m_locked) return;
  m_locked = false;
  m_tree->SendMessage(WM_SETREDRAW, TRUE, 0);
  m_tree->Invalidate(TRUE);
}
