/*
 * Shows the open worlds as a tree and keeps it in step with their documents. Each row is a
 * KcWorldTreeItem held in the control's item data; texts and pictures are asked for through
 * callbacks when a row is drawn. A second store, m_index, maps a model object to the rows that
 * stand for it, so InsertItem, DeleteTreeItem and OnDeleteItem must keep control and index alike.
 * Document changes arrive as hints in OnUpdate, which finds, adds, removes or relabels rows under
 * a RedrawLock and then selects the result.
 */
#include "client/korbench/worldtree/world_tree.h"
#include "platform/user/tree_view_drag.h"

#include <algorithm>
#include <cstring>

#include "client/korbench/design/design_view.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/project_doc_template.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/worldtree/connection_item.h"
#include "client/korbench/worldtree/query_items.h"
#include "client/korbench/worldtree/resource_items.h"
#include "client/korbench/worldtree/scene_items.h"
#include "client/korbench/worldtree/world_tree_item.h"
#include "client/korbench/worldtree/world_tree_visitors.h"
#include "axl/functions/exec_res.h"
#include "axl/functions/value_map_res.h"
#include "axl/world/viewer_class.h"
#include "axl/world/viewpoint.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/data_frame.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/studio_bars.h"
#include "common/dblink/conn_info.h"
#include "gpk/objects/stock_image.h"
#include "gpk/props/variable.h"
#include "platform/afx/controls/standard_controls.h"
#include "resources/korbenchres/resource.h"

namespace {

// Both descriptors name a data source of the same kind (ODBC or Jov).
const KcDbConnInfoDataSource* AsDataSource(const KcDbConnInfo* connection) {
  if (connection == nullptr) return nullptr;
  // The type is tested first because the cast below is static and checks nothing itself. A null or
  // a descriptor of another kind gives null, which the callers read as "no data source to
  // compare".
  if (connection->GetType() != DBCONNINFO_ODBC && connection->GetType() != DBCONNINFO_JOV) return nullptr;
  return static_cast<const KcDbConnInfoDataSource*>(connection);
}

}  // namespace

// Some commands share a handler: clear uses cut's update handler, and undo and redo share both of
// theirs. The undo and redo entries are ON_COMMAND_EX, so that the one handler receives the
// command's id and can tell them apart.
BEGIN_MESSAGE_MAP(KcWorldTree, CTreeCtrl)
ON_NOTIFY_REFLECT(TVN_GETDISPINFO, OnGetDispInfo)
ON_NOTIFY_REFLECT(TVN_DELETEITEM, OnDeleteItem)
ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, OnBeginLabelEdit)
ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, OnEndLabelEdit)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDefaultAction)
ON_NOTIFY_REFLECT(NM_RDBLCLK, OnDefaultAction)
ON_NOTIFY_REFLECT(NM_RETURN, OnDefaultAction)
ON_WM_CONTEXTMENU()
ON_NOTIFY_REFLECT(TVN_BEGINDRAG, OnBeginDrag)
ON_NOTIFY_REFLECT(TVN_BEGINRDRAG, OnBeginDrag)
ON_WM_TIMER()
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_COMMAND(ID_TREE_RENAME, OnRename)
ON_UPDATE_COMMAND_UI(ID_TREE_RENAME, OnUpdateRename)
ON_COMMAND(ID_OBJECT_PROPERTIES, OnProperties)
ON_UPDATE_COMMAND_UI(ID_OBJECT_PROPERTIES, OnUpdateProperties)
ON_COMMAND(ID_TREE_OPEN, OnOpen)
ON_UPDATE_COMMAND_UI(ID_TREE_OPEN, OnUpdateOpen)
ON_COMMAND(ID_TREE_OPEN_QUERY, OnOpenQuery)
ON_UPDATE_COMMAND_UI(ID_TREE_OPEN_QUERY, OnUpdateOpenQuery)
ON_COMMAND(ID_TREE_ADD_SUBCLASS, OnAddSubclass)
ON_UPDATE_COMMAND_UI(ID_TREE_ADD_SUBCLASS, OnUpdateAddSubclass)
ON_COMMAND(ID_INSERT_VIEWPOINT, OnNewViewpoint)
ON_UPDATE_COMMAND_UI(ID_INSERT_VIEWPOINT, OnUpdateNewViewpoint)
ON_COMMAND(ID_TREE_NEW_PARAMETER, OnNewParameter)
ON_UPDATE_COMMAND_UI(ID_TREE_NEW_PARAMETER, OnUpdateNewParameter)
ON_COMMAND_EX(ID_EDIT_UNDO, OnEditUndoRedo)
ON_COMMAND_EX(ID_EDIT_REDO, OnEditUndoRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditUndo)
ON_COMMAND(ID_INSERT_LEVEL, OnInsertLevel)
ON_UPDATE_COMMAND_UI(ID_INSERT_LEVEL, OnUpdateInsertLevel)
ON_COMMAND(ID_TREE_EDIT_WORMHOLE, OnEditWormhole)
ON_UPDATE_COMMAND_UI(ID_TREE_EDIT_WORMHOLE, OnUpdateWormhole)
ON_COMMAND(ID_TREE_OPEN_WORMHOLE, OnOpenWormhole)
ON_UPDATE_COMMAND_UI(ID_TREE_OPEN_WORMHOLE, OnUpdateWormhole)
ON_COMMAND(ID_TREE_OPEN_MASTER, OnOpenMasterElement)
ON_UPDATE_COMMAND_UI(ID_TREE_OPEN_MASTER, OnUpdateDataNode)
ON_COMMAND(ID_TREE_ADD_TO_PALETTE, OnAddToCustomPalette)
ON_UPDATE_COMMAND_UI(ID_TREE_ADD_TO_PALETTE, OnUpdateAddToCustomPalette)
ON_COMMAND(ID_TREE_SET_AS_DEFAULT, OnSetAsDefault)
ON_UPDATE_COMMAND_UI(ID_TREE_SET_AS_DEFAULT, OnUpdateSetAsDefault)
ON_COMMAND(ID_TREE_CHANGE_QUERY, OnChangeQuery)
ON_COMMAND(ID_INSERT_DATA_SET, OnNewDataSet)
ON_UPDATE_COMMAND_UI(ID_INSERT_DATA_SET, OnUpdateNewDataSet)
ON_COMMAND(ID_INSERT_AXIS, OnNewAxis)
ON_UPDATE_COMMAND_UI(ID_INSERT_AXIS, OnUpdateNewAxis)
ON_UPDATE_COMMAND_UI(ID_TREE_CHANGE_QUERY, OnUpdateDataNode)
ON_COMMAND(ID_TREE_GO_TO_VIEWPOINT, OnGoToViewpoint)
ON_UPDATE_COMMAND_UI(ID_TREE_GO_TO_VIEWPOINT, OnUpdateGoToViewpoint)
ON_COMMAND(ID_TREE_UPDATE_VIEWPOINT, OnUpdateViewpoint)
ON_UPDATE_COMMAND_UI(ID_TREE_UPDATE_VIEWPOINT, OnUpdateUpdateViewpoint)
ON_COMMAND(ID_TREE_EDIT_TRANSITIONS, OnEditTransitions)
ON_UPDATE_COMMAND_UI(ID_TREE_EDIT_TRANSITIONS, OnUpdateEditTransitions)
ON_COMMAND(ID_TREE_INSERT_QUERY_PARAMETER, OnInsertQueryParameter)
ON_UPDATE_COMMAND_UI(ID_TREE_INSERT_QUERY_PARAMETER, OnUpdateOpenQuery)
ON_COMMAND(ID_TREE_REMOVE_PARENT_CLASS, OnRemoveParentClass)
ON_UPDATE_COMMAND_UI(ID_TREE_REMOVE_PARENT_CLASS, OnUpdateRemoveParentClass)
ON_COMMAND(ID_TREE_OPEN_CONNECTIONS, OnOpenConnections)
ON_UPDATE_COMMAND_UI(ID_TREE_OPEN_CONNECTIONS, OnUpdateOpenConnections)
ON_COMMAND(ID_TREE_CLOSE_CONNECTIONS, OnCloseConnections)
ON_UPDATE_COMMAND_UI(ID_TREE_CLOSE_CONNECTIONS, OnUpdateCloseConnections)
ON_COMMAND(ID_TREE_INSERT_CONNECTION, OnInsertConnection)
ON_COMMAND(ID_EDIT_CONNECTIONS, OnEditConnections)
ON_UPDATE_COMMAND_UI(ID_EDIT_CONNECTIONS, OnUpdateEditConnections)
ON_COMMAND(ID_TREE_OPEN_CONNECTION, OnOpenConnection)
ON_UPDATE_COMMAND_UI(ID_TREE_OPEN_CONNECTION, OnUpdateOpenConnection)
ON_COMMAND(ID_TREE_CLOSE_CONNECTION, OnCloseConnection)
ON_UPDATE_COMMAND_UI(ID_TREE_CLOSE_CONNECTION, OnUpdateCloseConnection)
ON_COMMAND(ID_TREE_RENAME_CONNECTION, OnRenameConnection)
ON_UPDATE_COMMAND_UI(ID_TREE_RENAME_CONNECTION, OnUpdateRenameConnection)
ON_COMMAND(ID_TREE_DELETE_CONNECTION, OnDeleteConnection)
ON_COMMAND(ID_TREE_EDIT_CONNECTION, OnEditConnection)
ON_UPDATE_COMMAND_UI(ID_TREE_EDIT_CONNECTION, OnUpdateEditConnection)
ON_COMMAND(ID_TREE_ATTACH_WORKBOOK, OnAttachWorkbook)
END_MESSAGE_MAP()

KcWorldTree::~KcWorldTree() {
  // The template holds a plain pointer to this tree since Create, so it is taken back before the
  // tree goes. The application or its template may already be gone at shutdown, hence the two
  // tests.
  if (KcKorbenchApp* app = GetStudioApp())
    if (KcProjectDocTemplate* projects = app->FindProjectDocTemplate()) projects->RemoveStateHolder(this);
  // The window must go while the object is still a KcWorldTree: its message map then still routes
  // the control's delete notifications to OnDeleteItem, which frees the items and empties the
  // index. In a base destructor those notifications would no longer reach it.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL KcWorldTree::Create(CWnd* parent, const RECT& rect) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL | TVS_TRACKSELECT |
                      TVS_SHOWSELALWAYS | TVS_EDITLABELS | TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS;
  if (!CTreeCtrl::Create(style, rect, parent, kControlId)) return FALSE;
  SetIndent(5);
  // The handle tests let Create run again on the same object: image lists made earlier are kept,
  // and with them the indexes that m_iconCache remembers.
  if (m_smallImages.GetSafeHandle() == nullptr) m_smallImages.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 20);
  if (m_stateImages.GetSafeHandle() == nullptr) m_stateImages.Create(IDB_WORLD_TREE_STATES, 16, 2, RGB(255, 0, 255));
  SetImageList(&m_smallImages, TVSIL_NORMAL);
  if (m_stateImages.GetSafeHandle() != nullptr) SetImageList(&m_stateImages, TVSIL_STATE);
  SetWindowContextHelpId(kControlId);
  RegisterDropTarget();
  // From here on the project template knows the tree as a holder of saved state; the destructor
  // undoes this.
  if (KcKorbenchApp* app = GetStudioApp())
    if (KcProjectDocTemplate* projects = app->FindProjectDocTemplate()) projects->AddStateHolder(this);
  return TRUE;
}

KcPersistentStateEx* KcWorldTree::CreatePersistentState(CDocument* document) {
  auto* state = new KcWorldTreeStateEx;
  state->SetWindow(this);
  // The state is tied to a document just when that is a project; otherwise it knows the window
  // alone.
  if (dynamic_cast<KcProjectDoc*>(document) != nullptr) state->SetDocument(document);
  return state;
}

bool KcWorldTree::SaveState(KcPersistentStateEx* state) {
  auto* treeState = dynamic_cast<KcWorldTreeStateEx*>(state);
  // A state of another class is refused. SaveState and RestoreState both point the state at this
  // window first, as the state may have been made for another one or for none.
  if (treeState == nullptr) return false;
  treeState->SetWindow(this);
  return treeState->Capture();
}

bool KcWorldTree::RestoreState(KcPersistentStateEx* state) {
  auto* treeState = dynamic_cast<KcWorldTreeStateEx*>(state);
  if (treeState == nullptr) return false;
  treeState->SetWindow(this);
  return treeState->Restore();
}

// Turns an item's icon into its place in the small image list. Icons are loaded once per icon id,
// so items with the same id share one image and the list grows with the number of different icons,
// not of rows. A null item or a failed load gives -1.
int KcWorldTree::GetIconIndex(HTREEITEM item, UINT state) {
  const KcWorldTreeItem* object = GetWorldTreeItem(item);
  if (object == nullptr) return -1;
  const UINT key = object->GetIconId(state);
  if (const auto cached = m_iconCache.find(key); cached != m_iconCache.end()) return cached->second;
  const HICON icon = object->LoadSmallIcon(state);
  // Index -1 makes Replace append the icon as a new image instead of overwriting one.
  const int index = icon != nullptr ? m_smallImages.Replace(-1, icon) : -1;
  // Not cached on failure: tried again at the next request.
  if (index >= 0) m_iconCache[key] = index;
  return index;
}

// ------------------------------------------------------------------ lookups

KcWorldTreeItem* KcWorldTree::GetWorldTreeItem(HTREEITEM item) const {
  if (item == nullptr || GetSafeHwnd() == nullptr) return nullptr;
  // The index answers without sending the control a message. An entry whose object OnDeleteItem
  // has cleared is passed over, and the control's item data is read instead; DeleteTreeItem sets
  // that to 0 for an item it has freed.
  if (const auto known = m_indexed.find(item); known != m_indexed.end() && known->second.object != nullptr)
    return known->second.object;
  return reinterpret_cast<KcWorldTreeItem*>(GetItemData(item));
}

KcProjectDoc* KcWorldTree::GetItemDocument(HTREEITEM item) const {
  const KcWorldTreeItem* object = GetWorldTreeItem(item);
  return object != nullptr ? object->GetDocument() : nullptr;
}

CObject* KcWorldTree::GetItemObject(HTREEITEM item) const {
  const KcWorldTreeItem* object = GetWorldTreeItem(item);
  return object != nullptr ? object->GetObject() : nullptr;
}

CString KcWorldTree::GetItemLabel(HTREEITEM item) const {
  const KcWorldTreeItem* object = GetWorldTreeItem(item);
  return object != nullptr ? object->GetLabel() : CString();
}

void KcWorldTree::SelectAndShow(HTREEITEM item) {
  // Null is accepted, so callers can hand on the result of a search or an insertion that came to
  // nothing, and the selection then stays where it is.
  if (item == nullptr) return;
  if (HTREEITEM parent = GetParentItem(item)) Expand(parent, TVE_EXPAND);
  SelectItem(item);
  EnsureVisible(item);
}

HTREEITEM KcWorldTree::FindItemByObject(const void* element, KcProjectDoc* document, HTREEITEM start,
                                        bool recursive) const {
  // Without a start the search covers the document's whole world. When a start is given the
  // document is not looked at, so it may be null.
  if (start == nullptr) start = FindItem(document);
  if (start == nullptr || element == nullptr) return nullptr;
  // An item is indexed under its second element too. The test keeps just the items whose main
  // element is the one asked for.
  return FindIndexed(element, start, recursive,
                     [element](const KcWorldTreeItem* item) { return item->GetElement() == element; });
}

// Finds the row for an element through the index instead of a walk over the tree. The candidates
// are those indexed under the element; `test` settles whether a row stands for it in the wanted
// way, and the position must fit too: anywhere below `start`, or a direct child when not
// recursive. One match is the usual quick case; several cost a walk.
template <typename Test>
HTREEITEM KcWorldTree::FindIndexed(const void* element, HTREEITEM start, bool recursive, Test test) const {
  std::vector<HTREEITEM> found;
  const auto [first, last] = m_index.equal_range(element);
  for (auto entry = first; entry != last; ++entry) {
    HTREEITEM item = entry->second;
    const KcWorldTreeItem* object = GetWorldTreeItem(item);
    if (object == nullptr || !test(object)) continue;
    if (recursive ? IsBelow(item, start) : GetParentItem(item) == start) found.push_back(item);
  }
  // One match or none needs no order. The order within equal_range says nothing about places in
  // the tree, so two or more go on to the walk.
  if (found.size() < 2) return found.empty() ? nullptr : found.front();
  // Several: the first in tree order, as a walk from the start meets them.
  std::vector<HTREEITEM> pending{GetChildItem(start)};
  while (!pending.empty()) {
    HTREEITEM item = pending.back();
    pending.pop_back();
    if (item == nullptr) continue;
    if (std::find(found.begin(), found.end(), item) != found.end()) return item;
    // The sibling goes on the stack before the child, so the child comes off first and the walk
    // runs in display order. With A holding A1, followed by B: A is taken, B and A1 are pushed, A1
    // is taken next and then B.
    pending.push_back(GetNextSiblingItem(item));
    if (recursive) pending.push_back(GetChildItem(item));
  }
  return found.front();
}

bool KcWorldTree::IsBelow(HTREEITEM item, HTREEITEM ancestor) const {
  // The root counts as an ancestor of every item. Otherwise the test is strict: an item is not
  // below itself, as the climb starts from its parent.
  if (ancestor == nullptr || ancestor == TVI_ROOT) return item != nullptr;
  for (HTREEITEM parent = GetParentItem(item); parent != nullptr; parent = GetParentItem(parent))
    if (parent == ancestor) return true;
  return false;
}

HTREEITEM KcWorldTree::FindDrawingItem(KcDrawing* drawing, HTREEITEM start, bool recursive) const {
  if (drawing == nullptr) return nullptr;
  if (start == nullptr) start = FindItem(drawing->GetDocument());
  if (start == nullptr) return nullptr;
  // Two kinds of row can stand for a drawing: the scene's own item, and a data item that has it as
  // its edit drawing. One drawing can thus have several rows, and the first in tree order is
  // returned; OnHintDrawings calls this repeatedly to reach them all.
  return FindIndexed(drawing, start, recursive, [drawing](const KcWorldTreeItem* item) {
    return (dynamic_cast<const KcRootSceneItem*>(item) != nullptr && item->GetDrawing() == drawing) ||
           (dynamic_cast<const KcDataItem*>(item) != nullptr && item->GetEditDrawing() == drawing);
  });
}

HTREEITEM KcWorldTree::FindLevelItem(KcDrawingLevel* level, HTREEITEM start, bool recursive) const {
  if (level == nullptr) return nullptr;
  if (start == nullptr) start = FindItem(level->GetDocument());
  if (start == nullptr) return nullptr;
  return FindIndexed(level, start, recursive, [level](const KcWorldTreeItem* item) {
    return dynamic_cast<const KcLevelOfDetailItem*>(item) != nullptr && item->GetLevel() == level;
  });
}

HTREEITEM KcWorldTree::FindNodeItem(KcShapeNode* node, HTREEITEM start, bool recursive) const {
  if (node == nullptr) return nullptr;
  // The index compares bare addresses, so the node is turned into a KcDrawingNode pointer before
  // it becomes a void pointer. With more than one base class, another static type could give
  // another address for the same object.
  return FindItemByObject(static_cast<const KcDrawingNode*>(node), node->GetDocument(), start, recursive);
}

HTREEITEM KcWorldTree::FindGeneralCategory(KcProjectDoc* document, UINT categoryId) const {
  // The path is world, general, category, one step at a time. A recursive search from the world
  // could stop at the wrong place, because scenes have a parameters category of their own.
  HTREEITEM general = FindCategory(KcNodeCategoryItem::CategoryGeneral, FindItem(document), false);
  return general != nullptr ? FindCategory(categoryId, general, false) : nullptr;
}

HTREEITEM KcWorldTree::FindSceneCategory(KcDrawing* drawing, UINT categoryId) const {
  HTREEITEM scene = FindDrawingItem(drawing, nullptr, true);
  // A scene's categories sit one level down, under its local category: scene, local, then
  // parameters or viewpoints. A missing step gives null for the whole path.
  HTREEITEM local = scene != nullptr ? FindCategory(KcNodeCategoryItem::CategoryLocal, scene, false) : nullptr;
  return local != nullptr ? FindCategory(categoryId, local, false) : nullptr;
}

HTREEITEM KcWorldTree::FindItem(const KcProjectDoc* document) const {
  if (document == nullptr || GetSafeHwnd() == nullptr) return nullptr;
  // Worlds are the top rows, so walking the roots is enough. A null result also tells the hint
  // handlers that this tree does not show the document.
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextSiblingItem(item)) {
    const KcWorldTreeItem* object = GetWorldTreeItem(item);
    if (object != nullptr && object->GetObject() == document) return item;
  }
  return nullptr;
}

HTREEITEM KcWorldTree::FindCategory(UINT categoryId, HTREEITEM start, bool recursive) const {
  if (GetSafeHwnd() == nullptr) return nullptr;
  // A null start searches from the root rows. With `recursive` a child's own branch is searched
  // before its next sibling, so the first match in display order wins.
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
  return FindGeneralCategory(document, KcNodeCategoryItem::CategoryConnections);
}

// Shared search over the rows directly under the document's connections category; the caller's
// test decides, and the first row that passes is returned. Null also covers a document without
// that category.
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
  // Items without a database hold null here, so a null argument would match the first disconnected
  // connection.
  if (database == nullptr) return nullptr;
  return FindConnectionItem(document, [database](const KcConnectionItem* item) { return item->GetDbms() == database; });
}

KcConnectionItem* KcWorldTree::FindConnectionItemByDescriptor(KcProjectDoc* document,
                                                              const KcDbConnInfo* connection) const {
  // Finds the row a data source belongs to when no database pointer links them yet. Connections
  // that are no data source give null at once, since there is no name to compare.
  const KcDbConnInfoDataSource* wanted = AsDataSource(connection);
  if (wanted == nullptr) return nullptr;
  const auto matches = [wanted](const KcConnectionItem* item) {
    const KcDbConnInfoDataSource* held = AsDataSource(item->GetConnInfo());
    // Kind and data source name must be equal; the user counts just when the wanted descriptor
    // names one, letter case ignored. Wanted "Sales" without a user matches "Sales" held for user
    // "anna"; wanted "Sales" for "ANNA" matches it too, but for "bob" does not.
    return held != nullptr && held->GetType() == wanted->GetType() && held->GetDSN() == wanted->GetDSN() &&
           (wanted->GetUserNameW().IsEmpty() || wanted->GetUserNameW().CompareNoCase(held->GetUserNameW()) == 0);
  };
  // The project's own connections come first, whether or not they have a database already.
  if (KcConnectionItem* item = FindConnectionItem(
          document, [&](const KcConnectionItem* candidate) { return candidate->IsProjectOwned() && matches(candidate); }))
    return item;
  // Next come the rows that are not the project's, and of these just the ones without a database,
  // so a row that shows one open database is not taken over for another.
  return FindConnectionItem(document, [&](const KcConnectionItem* candidate) {
    return !candidate->IsProjectOwned() && candidate->GetDbms() == nullptr && matches(candidate);
  });
}

// ---------------------------------------------------------------- inserting

HTREEITEM KcWorldTree::InsertItem(KcWorldTreeItem* item, HTREEITEM parent, HTREEITEM insertAfter) {
  // Takes ownership of the item: the control holds it from here on, or it is deleted when the
  // control refuses it. Callers may therefore pass a fresh `new` directly and must not touch the
  // item after a null result.
  if (item == nullptr) return nullptr;
  if (insertAfter == TVI_SORT) {
    // The control cannot ask a new callback item for its text before it is
    // in: its place among the sorted siblings is found here.
    const CString label = item->GetLabel();
    insertAfter = TVI_FIRST;
    HTREEITEM first = parent == nullptr || parent == TVI_ROOT ? GetRootItem() : GetChildItem(parent);
    HTREEITEM last = first != nullptr ? GetLastSibling(first) : nullptr;
    // Items often come in order: after the last sibling at once.
    if (last != nullptr && GetItemLabel(last).CompareNoCase(label) <= 0) {
      insertAfter = last;
    } else {
      // Stops at the first sibling that sorts after the label, so equal labels keep the order of
      // insertion. For "beta" among "Alpha" and "Gamma": "Gamma" is greater, so the shortcut
      // fails; the walk passes "Alpha", stops at "Gamma", and the item goes after "Alpha". A label
      // before all others keeps TVI_FIRST.
      for (HTREEITEM child = first; child != nullptr && GetItemLabel(child).CompareNoCase(label) <= 0;
           child = GetNextSiblingItem(child))
        insertAfter = child;
    }
  }
  TVINSERTSTRUCT insert{};
  insert.hParent = parent != nullptr ? parent : TVI_ROOT;
  insert.hInsertAfter = insertAfter;
  // Text and both images are callbacks answered by OnGetDispInfo, so the control stores no copy
  // that could go stale. The item data is the object itself.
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
  // The handle exists just after the insertion, so the item learns it and is indexed here, not
  // earlier.
  item->SetTreeItem(made);
  Index(made, item);
  return made;
}

void KcWorldTree::Index(HTREEITEM item, KcWorldTreeItem* object) {
  // Enters a row under its element and, when there is a different one, its second element. Equal
  // elements give one entry, null ones none; a row without elements still gets its m_indexed
  // record.
  const std::pair<const void*, const void*> keys(object->GetElement(), object->GetSecondElement());
  if (keys.first != nullptr) m_index.emplace(keys.first, item);
  if (keys.second != nullptr && keys.second != keys.first) m_index.emplace(keys.second, item);
  // The keys are remembered with the handle because the object may be freed, or stand for
  // something else, by the time the row leaves the index.
  m_indexed[item] = Indexed{object, keys};
}

void KcWorldTree::Unindex(HTREEITEM item) {
  // Works from the remembered keys alone and does not touch the object, so it can run before or
  // after the object is deleted. An unknown handle is ignored, which lets DeleteTreeItem and the
  // control's notification both call it for one row.
  const auto indexed = m_indexed.find(item);
  if (indexed == m_indexed.end()) return;
  for (const void* key : {indexed->second.keys.first, indexed->second.keys.second}) {
    if (key == nullptr) continue;
    const auto [first, last] = m_index.equal_range(key);
    for (auto entry = first; entry != last; ++entry)
      if (entry->second == item) {
        // Other rows may share the key, so just the entry with this handle goes. The loop must
        // stop here, because erasing makes the iterator invalid.
        m_index.erase(entry);
        break;
      }
  }
  m_indexed.erase(indexed);
}

void KcWorldTree::Unindex(const std::unordered_set<HTREEITEM>& items) {
  if (items.empty()) return;
  // One pass over the whole index, however many rows leave. For a whole world this beats erasing
  // row by row, where each row searches the entries that share its key.
  std::erase_if(m_index, [&items](const auto& entry) { return items.count(entry.second) != 0; });
  for (HTREEITEM item : items) m_indexed.erase(item);
}

void KcWorldTree::ReindexItem(KcWorldTreeItem* item) {
  if (item == nullptr || item->GetTreeItem() == nullptr) return;
  // Must follow a change of the object that an item stands for. The old entries are found through
  // the remembered keys, then the item is entered under its present ones.
  Unindex(item->GetTreeItem());
  Index(item->GetTreeItem(), item);
}

void KcWorldTree::InsertCategoryItems(const UINT* categoryIds, HTREEITEM parent) {
  // The list ends with a 0. TVI_LAST keeps the categories in the order of the list instead of
  // sorting them.
  for (; categoryIds != nullptr && *categoryIds != 0; ++categoryIds)
    InsertItem(new KcNodeCategoryItem(this, GetItemDocument(parent), *categoryIds), parent, TVI_LAST);
}

HTREEITEM KcWorldTree::InsertConnectionItem(KcProjectDoc*, KcConnectionItem* item, HTREEITEM parent) {
  return InsertItem(item, parent, TVI_SORT);
}

void KcWorldTree::InsertConnectionItems(KcProjectDoc* document, HTREEITEM connections) {
  // Fills the category in two passes: first the project's own connections, each linked to its open
  // or known database, then the open databases that no row shows yet. The second pass asks the
  // rows made by the first, so the order keeps a database from appearing twice.
  if (document == nullptr || connections == nullptr) return;
  KcKorbenchApp* app = GetStudioApp();
  KcDbmsManager* manager = app != nullptr ? app->GetDbmsManager() : nullptr;
  KcDbConnInfoDLP* list = document->GetConnections();
  for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
    KcDbConnInfo* connection = list->GetNext(position);
    KcDbms* database = nullptr;
    if (manager != nullptr) {
      // An ODBC source is looked up by data source name and user; other kinds are matched by their
      // whole descriptor.
      const KcDbConnInfoDataSource* odbc =
          connection->GetType() == DBCONNINFO_ODBC ? AsDataSource(connection) : nullptr;
      database = odbc != nullptr ? manager->FindDbms(odbc->GetDSN(), odbc->GetUserNameW())
                                 : manager->FindDbmsByConnInfo(connection);
    }
    // The last argument marks the row as the project's: it holds the project's descriptor itself,
    // not a copy.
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
    // A row for a database that is not the project's connection gets a descriptor of its own,
    // without a name, and is marked as not owned by the project. The database keeps its descriptor
    // unchanged.
    KcDbConnInfo* copy = database->GetConnInfo()->Copy();
    copy->SetName(CString());
    auto* item = new KcConnectionItem(this, document, copy, database, false);
    item->SetResourceId(KcConnectionItem::kConnectedId);
    InsertConnectionItem(document, item, connections);
  }
}

void KcWorldTree::AddDocument(KcProjectDoc* document, bool select) {
  // A document already shown is left alone, so a second load hint adds no second world.
  if (document == nullptr || GetSafeHwnd() == nullptr || FindItem(document) != nullptr) return;
  HTREEITEM world = nullptr;
  {
    // The lock has its own block: drawing must be on again before the selection below scrolls the
    // row into view.
    RedrawLock lock(this);
    world = InsertItem(new KcWorldItem(this, document), TVI_ROOT, TVI_SORT);
    if (world == nullptr) return;
    static const UINT kTop[] = {KcNodeCategoryItem::CategoryGeneral, KcNodeCategoryItem::CategoryScenes,
                                KcNodeCategoryItem::CategoryQueries, 0};
    // The categories come before their contents, because the insert methods below look up their
    // category and add nothing when it is missing.
    InsertCategoryItems(kTop, world);
    static const UINT kGeneral[] = {KcNodeCategoryItem::CategoryConnections,    KcNodeCategoryItem::CategoryParameters,
                                    KcNodeCategoryItem::CategoryColorMaps,      KcNodeCategoryItem::CategoryColorSequences,
                                    KcNodeCategoryItem::CategoryImages,         KcNodeCategoryItem::CategoryViewerClasses,
                                    0};
    HTREEITEM general = FindCategory(KcNodeCategoryItem::CategoryGeneral, world, false);
    InsertCategoryItems(kGeneral, general);
    // The scenes go in sorted by name and each is appended: a sorted
    // insert per scene would walk the growing list of scenes every time.
    // A stable sort keeps scenes of equal names in the project's order, as
    // sorted inserts one by one would.
    std::vector<KcDrawing*> drawings;
    const KcDrawingDLP& list = document->GetDrawings();
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) drawings.push_back(list.GetNext(position));
    std::stable_sort(drawings.begin(), drawings.end(), [](const KcDrawing* first, const KcDrawing* second) {
      return first->GetName().CompareNoCase(second->GetName()) < 0;
    });
    // TVI_LAST relies on the sorted order made above: the visitor appends each scene instead of
    // searching for its place.
    KcWorldTreeUpdateVisitor scenes(this, document, TVI_LAST);
    for (KcDrawing* drawing : drawings) drawing->Accept(&scenes);
    InsertConnectionItems(document, FindConnectionsCategory(document));
    InsertGlobalParameterItems(document, FindCategory(KcNodeCategoryItem::CategoryParameters, general, false));
    InsertResourceItems(document, document->GetExecResources(), general);
    InsertStockImageItems(document, document->GetStockData(),
                          FindCategory(KcNodeCategoryItem::CategoryImages, general, false));
    InsertQueryItems(document, document->GetQueries());
    UpdateViewerClassItems(document);
  }
  // The return above for a failed world item keeps `world` from being null here.
  if (select) SelectAndShow(world);
}

HTREEITEM KcWorldTree::InsertSceneItem(KcDrawing* drawing, HTREEITEM parent, HTREEITEM insertAfter) {
  KcProjectDoc* document = drawing != nullptr ? drawing->GetDocument() : nullptr;
  HTREEITEM scene = InsertItem(new KcRootSceneItem(this, document, drawing), parent, insertAfter);
  if (scene == nullptr) return nullptr;
  // A scene's row gets a local category, and that holds the parameters and the viewpoints.
  // FindSceneCategory follows the same path, so both must change together.
  HTREEITEM local = InsertItem(new KcNodeCategoryItem(this, document, KcNodeCategoryItem::CategoryLocal), scene, TVI_SORT);
  HTREEITEM parameters =
      InsertItem(new KcNodeCategoryItem(this, document, KcNodeCategoryItem::CategoryParameters), local, TVI_SORT);
  HTREEITEM viewpoints =
      InsertItem(new KcNodeCategoryItem(this, document, KcNodeCategoryItem::CategoryViewpoints), local, TVI_SORT);
  KcVariableDLP* variables = drawing->GetParameters();
  for (POSITION position = variables->GetHeadPosition(); position != nullptr;)
    InsertSceneVarItem(drawing, variables->GetNext(position), parameters, TVI_SORT);
  KcViewpointDLP* views = drawing->GetViewpoints();
  for (POSITION position = views->GetHeadPosition(); position != nullptr;)
    InsertViewpointItem(drawing, views->GetNext(position), viewpoints, TVI_SORT);
  return scene;
}

HTREEITEM KcWorldTree::InsertLevelItem(KcDrawing* drawing, KcDrawingLevel* level, HTREEITEM parent,
                                       HTREEITEM insertAfter) {
  // This and the following insert methods differ in the class of item they make; placing, indexing
  // and ownership are left to InsertItem, and null means that the control refused the row.
  return InsertItem(new KcLevelOfDetailItem(this, level->GetDocument(), drawing, level), parent, insertAfter);
}

HTREEITEM KcWorldTree::InsertShapeItem(KcDrawing* drawing, KcDrawingLevel* level, KcShapeNode* node,
                                       HTREEITEM parent, HTREEITEM insertAfter) {
  return InsertItem(new KcShapeItem(this, node->GetDocument(), drawing, level, node), parent, insertAfter);
}

HTREEITEM KcWorldTree::InsertDataItem(KcDrawing* drawing, KcDrawingLevel* level, KcShapeNode* node, HTREEITEM parent,
                                      HTREEITEM insertAfter) {
  return InsertItem(new KcDataItem(this, node->GetDocument(), drawing, level, node), parent, insertAfter);
}

HTREEITEM KcWorldTree::InsertWormholeItem(KcDrawing* drawing, KcDrawingLevel* level, KcShapeNode* node,
                                          HTREEITEM parent, HTREEITEM insertAfter) {
  return InsertItem(new KcWormholeItem(this, node->GetDocument(), drawing, level, node), parent, insertAfter);
}

HTREEITEM KcWorldTree::InsertViewpointItem(KcDrawing* drawing, KcViewpoint* viewpoint, HTREEITEM parent,
                                           HTREEITEM insertAfter) {
  return InsertItem(new KcViewpointItem(this, drawing->GetDocument(), drawing, viewpoint), parent, insertAfter);
}

HTREEITEM KcWorldTree::InsertSceneVarItem(KcDrawing* drawing, KcVariable* parameter, HTREEITEM parent,
                                          HTREEITEM insertAfter) {
  return InsertItem(new KcSceneVarItem(this, drawing->GetDocument(), drawing, parameter), parent, insertAfter);
}

HTREEITEM KcWorldTree::InsertGlobalParameterItem(KcProjectDoc* document, KcVariable* parameter, HTREEITEM parent,
                                                 HTREEITEM insertAfter) {
  return InsertItem(new KcGlobalParameterItem(this, document, parameter), parent, insertAfter);
}

HTREEITEM KcWorldTree::InsertViewerClassItem(KcProjectDoc* document, KcViewerClass* viewerClass, HTREEITEM parent,
                                             HTREEITEM insertAfter) {
  return InsertItem(new KcViewerClassItem(this, document, viewerClass), parent, insertAfter);
}

HTREEITEM KcWorldTree::InsertResourceItems(KcProjectDoc* document, const KcExecResDLP* resources,
                                           HTREEITEM general) {
  if (resources == nullptr || general == nullptr) return nullptr;
  HTREEITEM maps = FindCategory(KcNodeCategoryItem::CategoryColorMaps, general, false);
  HTREEITEM sequences = FindCategory(KcNodeCategoryItem::CategoryColorSequences, general, false);
  HTREEITEM last = nullptr;
  for (POSITION position = resources->GetHeadPosition(); position != nullptr;) {
    KcExecRes* resource = resources->GetNext(position);
    HTREEITEM made = nullptr;
    // The class of the resource chooses the category. Resources of other classes, or those whose
    // category is missing, get no row.
    if (dynamic_cast<KcResColorValueMap*>(resource) != nullptr && maps != nullptr)
      made = InsertItem(new KcColorMapItem(this, document, resource), maps, TVI_SORT);
    else if (dynamic_cast<KcResColorSequence*>(resource) != nullptr && sequences != nullptr)
      made = InsertItem(new KcColorSequenceItem(this, document, resource), sequences, TVI_SORT);
    if (made != nullptr) last = made;
  }
  // The last row made, for the caller to select; null when nothing was added.
  return last;
}

HTREEITEM KcWorldTree::InsertStockImageItems(KcProjectDoc* document, const KcStockDataDLP* list, HTREEITEM images) {
  // Without a list the document's whole stock is taken, as when a world is added; a hint passes
  // just its new entries.
  if (list == nullptr) list = document->GetStockData();
  if (list == nullptr || images == nullptr) return nullptr;
  HTREEITEM last = nullptr;
  for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
    KcStockData* data = list->GetNext(position);
    // The stock can hold other data than images; those get no row.
    if (dynamic_cast<KcStockImage*>(data) == nullptr) continue;
    if (HTREEITEM made = InsertItem(new KcStockImageItem(this, document, data), images, TVI_SORT)) last = made;
  }
  return last;
}

void KcWorldTree::InsertGlobalParameterItems(KcProjectDoc* document, HTREEITEM parameters) {
  if (document == nullptr || parameters == nullptr) return;
  KcVariableDLP* variables = document->GetGlobalParameters();
  for (POSITION position = variables->GetHeadPosition(); position != nullptr;)
    InsertGlobalParameterItem(document, variables->GetNext(position), parameters, TVI_SORT);
}

HTREEITEM KcWorldTree::InsertQueryItems(KcProjectDoc* document, const KcQueryDLP* queries) {
  HTREEITEM category = FindCategory(KcNodeCategoryItem::CategoryQueries, FindItem(document), false);
  if (category == nullptr || queries == nullptr) return nullptr;
  HTREEITEM last = nullptr;
  for (POSITION position = queries->GetHeadPosition(); position != nullptr;) {
    auto* item = new KcQueryRootItem(this, queries->GetNext(position));
    if (HTREEITEM made = InsertItem(item, category, TVI_SORT)) {
      // The children are filled in once the query's row is in the tree and has its handle. When
      // the insertion fails the item is already deleted, so it must not be used outside this test.
      item->FillChildren();
      last = made;
    }
  }
  return last;
}

// ----------------------------------------------------------------- removing

void KcWorldTree::DeleteTreeItem(HTREEITEM item) {
  // Null is ignored, so the result of a search can be passed without a test. Otherwise the row,
  // its object and its index entries go, and the control removes the branch below it through
  // OnDeleteItem.
  if (item == nullptr) return;
  // The selection moves before the row goes, to a place near by: the next sibling, else the
  // previous one, else the parent's next sibling, else the parent. Deleting the only shape of a
  // level thus selects the following level, or the level itself when it is the last.
  if (item == GetSelectedHandle()) {
    HTREEITEM next = GetNextSiblingItem(item);
    if (next == nullptr) next = GetPrevSiblingItem(item);
    if (next == nullptr && GetParentItem(item) != nullptr) {
      next = GetNextSiblingItem(GetParentItem(item));
      if (next == nullptr) next = GetParentItem(item);
    }
    SelectItem(next);
  }
  // The order counts. The item data must still hold the object when it is deleted, and must be 0
  // before DeleteItem, whose notification deletes whatever the item data points to; otherwise the
  // object would be freed twice.
  Unindex(item);
  delete GetWorldTreeItem(item);
  SetItemData(item, 0);
  DeleteItem(item);
}

void KcWorldTree::DeleteChildren(HTREEITEM item) {
  // The handles are gathered first, because a deleted row can no longer be asked for its next
  // sibling.
  std::vector<HTREEITEM> children;
  for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child))
    children.push_back(child);
  for (HTREEITEM child : children) DeleteTreeItem(child);
}

void KcWorldTree::RemoveQueryItems(KcProjectDoc* document, const KcQueryDLP* queries) {
  HTREEITEM category = FindCategory(KcNodeCategoryItem::CategoryQueries, FindItem(document), false);
  if (category == nullptr || queries == nullptr) return;
  for (POSITION position = queries->GetHeadPosition(); position != nullptr;)
    DeleteTreeItem(FindItemByObject(queries->GetNext(position), document, category, false));
}

void KcWorldTree::RemoveStaleViewerClassItems(HTREEITEM viewerClasses) {
  KcProjectDoc* document = GetItemDocument(viewerClasses);
  KcViewerClassHDP* dictionary = document != nullptr ? document->GetViewerClasses() : nullptr;
  std::vector<HTREEITEM> stale;
  for (HTREEITEM child = GetChildItem(viewerClasses); child != nullptr; child = GetNextSiblingItem(child)) {
    const KcWorldTreeItem* item = GetWorldTreeItem(child);
    const KcViewerClass* viewerClass = item != nullptr ? item->GetViewerClass() : nullptr;
    if (viewerClass == nullptr) continue;
    // A row is stale when the dictionary no longer has the class, when its name now belongs to
    // another class object, or when the class has gained a parent and so no longer stands at the
    // top. Deletion waits until the walk over the siblings is done.
    if (dictionary == nullptr || dictionary->GetClass(viewerClass->GetName()) != viewerClass ||
        !viewerClass->IsRootClass())
      stale.push_back(child);
  }
  for (HTREEITEM child : stale) DeleteTreeItem(child);
}

HTREEITEM KcWorldTree::UpdateViewerClassItems(KcProjectDoc* document) {
  HTREEITEM category = FindCategory(KcNodeCategoryItem::CategoryViewerClasses, FindItem(document), true);
  if (category == nullptr || document->GetViewerClasses() == nullptr) return nullptr;
  // Used for inserted, deleted, edited and moved viewer classes alike: stale rows go first, then a
  // visitor walks the whole dictionary. The result is the visitor's last inserted row, null when
  // nothing was added.
  RemoveStaleViewerClassItems(category);
  KcViewerClassUpdateVisitor visitor(this, document);
  document->GetViewerClasses()->TraverseViewerClass(&visitor);
  return visitor.GetLastInserted();
}

void KcWorldTree::RemoveDocument(KcProjectDoc* document) {
  if (GetSafeHwnd() == nullptr) return;
  RedrawLock lock(this);
  // A world's items leave the index together, once they are all gone: one
  // at a time, each would search the entries its keys share with others.
  std::unordered_set<HTREEITEM> removed;
  // While this is set, OnDeleteItem gathers the handles here instead of cleaning the index itself.
  m_removedItems = &removed;
  try {
    // A null document stands for all worlds. A document that is not shown removes nothing.
    if (document == nullptr)
      DeleteAllItems();
    else
      DeleteTreeItem(FindItem(document));
  } catch (...) {
    // The set is local, so the pointer to it must be cleared on this way out too, and the rows
    // already deleted must still leave the index.
    m_removedItems = nullptr;
    Unindex(removed);
    throw;
  }
  m_removedItems = nullptr;
  Unindex(removed);
}

// -------------------------------------------------------------------- hints

void KcWorldTree::OnUpdate(CView*, LPARAM hint, CObject* hintObject) {
  if (GetSafeHwnd() == nullptr) return;
  // Each case casts the hint's object to the class it expects and does nothing when that fails.
  // Inserts and deletions run under a RedrawLock in a block of its own, so that drawing is on
  // again before SelectAndShow runs.
  switch (hint) {
    case HintQueriesInserted:
    case HintQueriesDeleted:
      if (auto* queries = dynamic_cast<KcHintInsAxlQuery*>(hintObject)) {
        HTREEITEM last = nullptr;
        {
          RedrawLock lock(this);
          if (hint == HintQueriesInserted)
            last = InsertQueryItems(queries->GetDocument(), &queries->GetQueries());
          else
            RemoveQueryItems(queries->GetDocument(), &queries->GetQueries());
        }
        // After a deletion this is still null, so the selection stays as DeleteTreeItem left it.
        SelectAndShow(last);
      }
      break;
    case HintCodeChanged:
      if (auto* change = dynamic_cast<KcHintCodeChange*>(hintObject)) {
        KcPropertyBag* object = change->GetObject();
        HTREEITEM item = nullptr;
        if (auto* node = dynamic_cast<KcShapeNode*>(object))
          item = FindNodeItem(node, nullptr, true);
        else if (auto* level = dynamic_cast<KcDrawingLevel*>(object))
          item = FindLevelItem(level, nullptr, true);
        else if (auto* drawing = dynamic_cast<KcDrawing*>(object))
          item = FindDrawingItem(drawing, nullptr, true);
        // Any of the searches may have found nothing; RelabelItem ignores null.
        RelabelItem(item);
      }
      break;
    case HintLevelsReordered:
      // A hint that names this window as its source is left out, as the tree itself made that
      // reordering.
      if (auto* reorder = dynamic_cast<KcHintReorderLayouts*>(hintObject);
          reorder != nullptr && reorder->GetWindow() != this && reorder->GetDrawing() != nullptr) {
        RedrawLock lock(this);
        // The visitor walks the drawing and brings its rows in line with the new order of levels.
        KcWorldTreeUpdateVisitor visitor(this, reorder->GetDrawing()->GetDocument());
        reorder->GetDrawing()->Accept(&visitor);
      }
      break;
    case HintDrawingsInsertedDeleted:
      OnHintDrawings(hint, hintObject);
      break;
    case HintLevelsInsertedDeleted:
    case HintShapesInsertedDeleted:
      OnHintLevelsOrShapes(hint, hintObject);
      break;
    case HintShapesRenamed:
      if (auto* renamed = dynamic_cast<KcHintRenameShape*>(hintObject)) {
        const TRefPtrList<KcShapeNode>& nodes = renamed->GetNodes();
        for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
          HTREEITEM item = FindNodeItem(nodes.GetNext(position), nullptr, true);
          RelabelItem(item);
          InvalidateItem(item, false);
        }
      }
      break;
    case HintNodesReordered:
      if (auto* reorder = dynamic_cast<KcHintReorderNodes*>(hintObject)) {
        KcShapeNode* parentNode = reorder->GetParent();
        // Without a parent node the reordered nodes stand directly under the level, so the level's
        // row and the level's own list are used. For a group it is the group's row and children.
        HTREEITEM parent = parentNode != nullptr ? FindNodeItem(parentNode, nullptr, true)
                                                 : FindLevelItem(reorder->GetLevel(), nullptr, true);
        const auto* group = dynamic_cast<const KcGroupNode*>(parentNode);
        if (parent != nullptr)
          SortChildrenByNodes(parent, group != nullptr ? &group->GetChildren() : &reorder->GetLevel()->GetChildren());
      }
      break;
    case HintParametersInserted:
    case HintParametersDeleted:
    case HintParameterEdited:
      OnHintParameters(hint, hintObject);
      break;
    case HintDatabaseOpened:
    case HintDatabaseClosed:
      OnHintDatabase(hint, hintObject);
      break;
    case HintConnectionRemoved:
      if (auto* removed = dynamic_cast<KcHintRemoveConnection*>(hintObject))
        OnConnectionRemoved(removed->GetDocument(), removed->GetConnection());
      break;
    case 19: {  // a connection renamed: the labels are read back
      // The lock has no work to cover; its end invalidates the whole control, and the redrawn rows
      // ask for their texts again through the callback.
      RedrawLock lock(this);
      break;
    }
    case HintConnectionsReplaced:
      if (auto* replaced = dynamic_cast<KcHintUpdateConnections*>(hintObject))
        OnConnectionsReplaced(replaced->GetDocument(), replaced->GetOldList(), replaced->GetNewList());
      break;
    case HintConnectionAdded:
      if (auto* added = dynamic_cast<KcHintAddConnection*>(hintObject))
        OnConnectionAdded(added->GetDocument(), added->GetConnection(), added->GetDatabase());
      break;
    case HintViewerClassesInserted:
    case HintViewerClassesDeleted:
    case HintViewerClassParentsChanged:
    case HintViewerClassEdited:
      if (auto* classes = dynamic_cast<KcHintViewerClass*>(hintObject)) {
        HTREEITEM last = nullptr;
        {
          RedrawLock lock(this);
          last = UpdateViewerClassItems(classes->GetDocument());
        }
        SelectAndShow(last);
      }
      break;
    case HintViewpointsInserted:
    case HintViewpointsDeleted:
    case HintViewpointEdited:
      OnHintViewpoints(hint, hintObject);
      break;
    case HintProjectClosing:
      // When the object is no project the cast gives null, which RemoveDocument takes as all
      // worlds.
      RemoveDocument(dynamic_cast<KcProjectDoc*>(hintObject));
      break;
    case HintDocumentLoaded:
      if (auto* document = dynamic_cast<KcProjectDoc*>(hintObject)) {
        AddDocument(document, false);
        // The roots are sorted before the search and selection, so that the world is scrolled to
        // at its final place.
        SortChildren(TVI_ROOT);
        SelectAndShow(FindItem(document));
      }
      break;
    case HintFrameActivated:
      if (auto* document = dynamic_cast<KcProjectDoc*>(hintObject)) SelectAndShow(FindItem(document));
      break;
    case HintDrawingRenamed:
      if (auto* renamed = dynamic_cast<KcHintRenameDrawing*>(hintObject); renamed != nullptr && renamed->m_drawing) {
        HTREEITEM item = FindDrawingItem(renamed->m_drawing, nullptr, true);
        if (item != nullptr) {
          // The label is refreshed before the sort, which compares the rows' texts.
          RelabelItem(item);
          SortChildren(GetParentItem(item));
        }
      }
      break;
    case HintResourcesInsertedDeleted:
    case HintResourceEdited:
    case HintStockDataInsertedDeleted:
    case HintStockDataEdited:
      OnHintResources(hint, hintObject);
      break;
    case HintProjectSaved:
      if (auto* document = dynamic_cast<KcProjectDoc*>(hintObject)) {
        HTREEITEM world = FindItem(document);
        // Saving can give the world another name, so its label is read again and the worlds are
        // put in order anew.
        RelabelItem(world);
        SortChildren(TVI_ROOT);
        SelectAndShow(world);
      }
      break;
    case HintShowInWorldTree:
      if (auto* selection = dynamic_cast<KcHintObjectSelChange*>(hintObject);
          selection != nullptr && selection->GetObject() != nullptr)
        SelectAndShow(FindItemByObject(selection->GetObject(), selection->GetObject()->GetDocument(), nullptr, true));
      break;
    default:
      break;
  }
}

void KcWorldTree::OnHintDrawings(LPARAM, CObject* hintObject) {
  auto* hint = dynamic_cast<KcHintInsAxlDrawing*>(hintObject);
  // A world that is not shown needs no update; its rows are built from the document when it is
  // added.
  if (hint == nullptr || FindItem(hint->GetDocument()) == nullptr) return;
  RedrawLock lock(this);
  HTREEITEM world = FindItem(hint->GetDocument());
  for (POSITION position = hint->GetDeleted().GetHeadPosition(); position != nullptr;) {
    KcDrawing* drawing = hint->GetDeleted().GetNext(position);
    // Every data item that showed the scene as template takes its node's
    // current one; the scene's own item goes.
    while (HTREEITEM item = FindDrawingItem(drawing, world, true)) {
      auto* data = dynamic_cast<KcDataItem*>(GetWorldTreeItem(item));
      if (data == nullptr) {
        DeleteTreeItem(item);
        continue;
      }
      // The children belong to the old template, so they go before the item takes its new one.
      DeleteChildren(item);
      // The loop ends because each pass takes one row away from the drawing: deleted, or moved to
      // another template. If the refresh fails the same row would be found again without end,
      // hence the break.
      if (!data->RefreshTemplateDrawing()) break;
    }
  }
  HTREEITEM first = nullptr;
  for (POSITION position = hint->GetInserted().GetHeadPosition(); position != nullptr;) {
    KcDrawing* drawing = hint->GetInserted().GetNext(position);
    KcWorldTreeUpdateVisitor visitor(this, hint->GetDocument());
    drawing->Accept(&visitor);
    // The first of the inserted drawings is remembered, to be selected when all are in.
    if (first == nullptr) first = FindDrawingItem(drawing, world, true);
  }
  // The lock lives until the end of the function, so it is ended by hand: selecting and scrolling
  // should work on a tree that draws again.
  lock.End();
  SelectAndShow(first);
}

void KcWorldTree::OnHintLevelsOrShapes(LPARAM hint, CObject* hintObject) {
  if (hint == HintLevelsInsertedDeleted) {
    auto* levels = dynamic_cast<KcHintInsAxlLayout*>(hintObject);
    KcDrawing* drawing = levels != nullptr ? levels->GetDrawing() : nullptr;
    if (drawing == nullptr || FindItem(drawing->GetDocument()) == nullptr) return;
    RedrawLock lock(this);
    // Deletions come before insertions here and in the shapes' part below, so rows for the
    // inserted objects are not made next to ones about to go.
    for (POSITION position = levels->GetDeleted().GetHeadPosition(); position != nullptr;)
      DeleteTreeItem(FindLevelItem(levels->GetDeleted().GetNext(position), nullptr, true));
    if (!levels->GetInserted().IsEmpty()) {
      // The visitor is given the new levels and sent over the whole drawing, which leads it to the
      // places where they belong.
      KcWorldTreeInsertItemsVisitor visitor(this, drawing, &levels->GetInserted());
      drawing->Accept(&visitor);
    }
    // Level names follow their positions.
    HTREEITEM scene = FindDrawingItem(drawing, nullptr, true);
    for (HTREEITEM child = GetChildItem(scene); child != nullptr; child = GetNextSiblingItem(child))
      if (dynamic_cast<KcLevelOfDetailItem*>(GetWorldTreeItem(child)) != nullptr) RelabelItem(child);
    return;
  }
  auto* shapes = dynamic_cast<KcHintInsAxlShape*>(hintObject);
  KcDrawingLevel* level = shapes != nullptr ? shapes->GetLevel() : nullptr;
  // A level taken out of its drawing, or one whose world is not shown, has no rows to update.
  if (level == nullptr || level->GetDrawing() == nullptr || FindItem(level->GetDocument()) == nullptr) return;
  HTREEITEM first = nullptr;
  {
    RedrawLock lock(this);
    // A node taken out of its level has left the world: its item is found
    // from the level's world item.
    HTREEITEM world = FindItem(level->GetDocument());
    for (POSITION position = shapes->GetDeleted().GetHeadPosition(); position != nullptr;)
      DeleteTreeItem(FindNodeItem(shapes->GetDeleted().GetNext(position), world, true));
    if (!shapes->GetInserted().IsEmpty()) {
      std::vector<KcShapeNode*> nodes;
      for (POSITION position = shapes->GetInserted().GetHeadPosition(); position != nullptr;)
        nodes.push_back(shapes->GetInserted().GetNext(position));
      KcWorldTreeInsertItemsVisitor visitor(this, level, nodes);
      level->GetDrawing()->Accept(&visitor);
      // The list was not empty, so there is a front node. The lookup happens after the visit, when
      // its row exists.
      first = FindNodeItem(nodes.front(), nullptr, true);
    }
  }
  SelectAndShow(first);
}

void KcWorldTree::OnHintParameters(LPARAM hint, CObject* hintObject) {
  if (hint == HintParameterEdited) {
    auto* edited = dynamic_cast<KcHintEditParameter*>(hintObject);
    // The order in the category depends on the name alone, so an edit that keeps the name needs no
    // sort.
    if (edited == nullptr || edited->GetParameter() == nullptr ||
        edited->GetParameter()->GetName() == edited->GetPreviousName())
      return;
    // A parameter without a drawing is a global one and stands under the general category;
    // otherwise it belongs to the scene's local branch. The insertions and deletions below choose
    // in the same way.
    HTREEITEM parameters = edited->GetDrawing() != nullptr
                               ? FindSceneCategory(edited->GetDrawing(), KcNodeCategoryItem::CategoryParameters)
                               : FindGeneralCategory(edited->GetDocument(), KcNodeCategoryItem::CategoryParameters);
    if (parameters != nullptr) SortChildren(parameters);
    return;
  }
  auto* changed = dynamic_cast<KcHintInsAxlParameter*>(hintObject);
  if (changed == nullptr) return;
  KcDrawing* drawing = changed->GetDrawing();
  HTREEITEM parameters = drawing != nullptr
                             ? FindSceneCategory(drawing, KcNodeCategoryItem::CategoryParameters)
                             : FindGeneralCategory(changed->GetDocument(), KcNodeCategoryItem::CategoryParameters);
  if (parameters == nullptr) return;
  // Stays null when parameters are deleted, so nothing new is selected then.
  HTREEITEM last = nullptr;
  {
    RedrawLock lock(this);
    const KcVariableDLP& variables = changed->GetParameters();
    for (POSITION position = variables.GetHeadPosition(); position != nullptr;) {
      KcVariable* variable = variables.GetNext(position);
      if (hint == HintParametersInserted)
        last = drawing != nullptr ? InsertSceneVarItem(drawing, variable, parameters, TVI_SORT)
                                  : InsertGlobalParameterItem(changed->GetDocument(), variable, parameters, TVI_SORT);
      else
        DeleteTreeItem(FindItemByObject(variable, nullptr, parameters, false));
    }
  }
  SelectAndShow(last);
}

void KcWorldTree::OnHintViewpoints(LPARAM hint, CObject* hintObject) {
  if (hint == HintViewpointEdited) {
    auto* edited = dynamic_cast<KcHintEditViewpoint*>(hintObject);
    // As with parameters, an edit matters here just when it changes the name and so the place
    // among the viewpoints.
    if (edited == nullptr || edited->m_viewpoint == nullptr || edited->m_viewpoint->GetName() == edited->m_previousName)
      return;
    if (HTREEITEM viewpoints = FindSceneCategory(edited->m_drawing, KcNodeCategoryItem::CategoryViewpoints))
      SortChildren(viewpoints);
    return;
  }
  auto* changed = dynamic_cast<KcHintInsAxlViewpoint*>(hintObject);
  if (changed == nullptr) return;
  // Null when the scene has no row in this tree; then there is nothing to add to or delete from.
  HTREEITEM viewpoints = FindSceneCategory(changed->GetDrawing(), KcNodeCategoryItem::CategoryViewpoints);
  if (viewpoints == nullptr) return;
  HTREEITEM last = nullptr;
  {
    RedrawLock lock(this);
    const KcViewpointDLP& list = changed->GetViewpoints();
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
      KcViewpoint* viewpoint = list.GetNext(position);
      if (hint == HintViewpointsInserted)
        last = InsertViewpointItem(changed->GetDrawing(), viewpoint, viewpoints, TVI_SORT);
      else
        DeleteTreeItem(FindItemByObject(viewpoint, nullptr, viewpoints, false));
    }
  }
  SelectAndShow(last);
}

void KcWorldTree::OnHintResources(LPARAM hint, CObject* hintObject) {
  HTREEITEM last = nullptr;
  switch (hint) {
    case HintResourcesInsertedDeleted: {
      auto* changed = dynamic_cast<KcHintInsAxlResource*>(hintObject);
      HTREEITEM world = changed != nullptr ? FindItem(changed->GetDocument()) : nullptr;
      if (world == nullptr) return;
      // The lock belongs to the case's block, so the break ends it before the selection at the
      // bottom. The stock data case works the same way.
      RedrawLock lock(this);
      // The search runs over the whole world, since a deleted resource can stand under color maps
      // or color sequences.
      for (POSITION position = changed->GetDeleted().GetHeadPosition(); position != nullptr;)
        DeleteTreeItem(FindItemByObject(changed->GetDeleted().GetNext(position), nullptr, world, true));
      last = InsertResourceItems(changed->GetDocument(), &changed->GetInserted(),
                                 FindCategory(KcNodeCategoryItem::CategoryGeneral, world, false));
      break;
    }
    case HintResourceEdited: {
      auto* edited = dynamic_cast<KcHintEditResource*>(hintObject);
      if (edited == nullptr || edited->GetResource() == nullptr ||
          edited->GetResource()->GetName() == edited->GetPreviousName())
        return;
      // The parent of the found row is sorted, so the same code serves each resource category.
      if (HTREEITEM item = FindItemByObject(edited->GetResource(), edited->GetDocument(), nullptr, true))
        SortChildren(GetParentItem(item));
      return;
    }
    case HintStockDataInsertedDeleted: {
      auto* changed = dynamic_cast<KcHintInsAxlStockData*>(hintObject);
      HTREEITEM images = changed != nullptr
                             ? FindGeneralCategory(changed->GetDocument(), KcNodeCategoryItem::CategoryImages)
                             : nullptr;
      if (images == nullptr) return;
      RedrawLock lock(this);
      for (POSITION position = changed->GetDeleted().GetHeadPosition(); position != nullptr;)
        DeleteTreeItem(FindItemByObject(changed->GetDeleted().GetNext(position), nullptr, images, false));
      if (!changed->GetInserted().IsEmpty())
        last = InsertStockImageItems(changed->GetDocument(), &changed->GetInserted(), images);
      break;
    }
    case HintStockDataEdited: {
      auto* edited = dynamic_cast<KcHintEditStockData*>(hintObject);
      if (edited == nullptr || edited->GetItem() == nullptr || edited->GetItem()->GetName() == edited->GetPreviousName())
        return;
      if (HTREEITEM images = FindGeneralCategory(edited->GetDocument(), KcNodeCategoryItem::CategoryImages))
        SortChildren(images);
      return;
    }
    default:
      return;
  }
  SelectAndShow(last);
}

void KcWorldTree::OnHintDatabase(LPARAM hint, CObject* hintObject) {
  KcDbms* database = nullptr;
  // Opened and closed hints have different classes; at most the one that fits sets the database.
  if (auto* opened = dynamic_cast<KcHintOpenDatabase*>(hintObject)) database = opened->GetDatabase();
  if (auto* closed = dynamic_cast<KcHintCloseDatabase*>(hintObject)) database = closed->GetDatabase();
  KcKorbenchApp* app = GetStudioApp();
  if (database == nullptr || app == nullptr) return;
  // A database is shared by the open projects, so each one's rows are brought up to date, not just
  // those of an active document.
  for (POSITION position = app->GetProjectDocs().GetHeadPosition(); position != nullptr;) {
    KcProjectDoc* document = app->GetProjectDocs().GetNext(position);
    if (hint == HintDatabaseClosed) {
      if (KcConnectionItem* item = FindConnectionItemByDbms(document, database)) {
        // The row stays when its database closes; it loses the link and shows the disconnected
        // state. Without a link FindConnectionItemByDescriptor can pick it again when the source
        // reopens.
        item->SetDbms(nullptr);
        item->SetResourceId(KcConnectionItem::kDisconnectedId);
      }
      continue;
    }
    const KcDbConnInfo* connection = database->GetConnInfo();
    if (connection == nullptr) continue;
    // An existing row that fits the descriptor is linked in place of adding a second one.
    if (KcConnectionItem* item = FindConnectionItemByDescriptor(document, connection)) {
      // A row that is not the project's takes a fresh copy of the database's descriptor. The
      // project's descriptor is left as it is.
      if (!item->IsProjectOwned()) item->SetConnInfo(connection->Copy(), false);
      item->SetDbms(database);
      item->SetResourceId(KcConnectionItem::kConnectedId);
    } else if (HTREEITEM connections = FindConnectionsCategory(document)) {
      // The item's own copy loses its name; the database's descriptor keeps
      // it.
      KcDbConnInfo* copy = connection->Copy();
      copy->SetName(CString());
      auto* added = new KcConnectionItem(this, document, copy, database, false);
      added->SetResourceId(KcConnectionItem::kConnectedId);
      InsertConnectionItem(document, added, connections);
    }
  }
  // Taken and released at once to have the whole tree redrawn, as changed states and links do not
  // repaint by themselves. The connection handlers below end in the same way.
  RedrawLock lock(this);
}

void KcWorldTree::OnConnectionRemoved(KcProjectDoc* document, KcDbConnInfo* connection) {
  KcConnectionItem* item =
      FindConnectionItem(document, [connection](const KcConnectionItem* held) { return held->GetConnInfo() == connection; });
  // The row is kept but stops being the project's. It gets a copy of a descriptor, since the
  // removed one leaves the project.
  if (item != nullptr) {
    KcDbms* database = item->GetDbms();
    // While the database is open its own descriptor is the better source for the copy; otherwise
    // the removed connection's is used.
    const KcDbConnInfo* kept = database != nullptr && database->IsOpen() && database->GetConnInfo() != nullptr
                                   ? database->GetConnInfo()
                                   : connection;
    item->SetConnInfo(kept->Copy(), false);
  }
  RedrawLock lock(this);
}

void KcWorldTree::OnConnectionsReplaced(KcProjectDoc* document, const KcDbConnInfoDLP* oldList,
                                        const KcDbConnInfoDLP* newList) {
  KcKorbenchApp* app = GetStudioApp();
  // The two lists are walked in step: the first old connection was replaced by the first new one,
  // and so on. When one list is longer, its extra entries are not looked at.
  if (oldList == nullptr || newList == nullptr) return;
  POSITION newAt = newList->GetHeadPosition();
  for (POSITION oldAt = oldList->GetHeadPosition(); oldAt != nullptr && newAt != nullptr;) {
    KcDbConnInfo* before = oldList->GetNext(oldAt);
    KcDbConnInfo* after = newList->GetNext(newAt);
    // The row is found by the address of the old descriptor, so this must run while the row still
    // holds it.
    KcConnectionItem* item =
        FindConnectionItem(document, [before](const KcConnectionItem* held) { return held->GetConnInfo() == before; });
    const KcDbConnInfoDataSource* oldSource = AsDataSource(before);
    const KcDbConnInfoDataSource* newSource = AsDataSource(after);
    const CString oldName = oldSource != nullptr ? oldSource->GetDSN() : CString();
    const CString newName = newSource != nullptr ? newSource->GetDSN() : CString();
    // The project's old list goes once the hint is handled: an item of the
    // same data source follows its new descriptor and keeps its database.
    if (oldName.CompareNoCase(newName) == 0) {
      if (item != nullptr) {
        item->SetConnInfo(after, true);
        ReindexItem(item);
      }
      continue;
    }
    if (app != nullptr && oldSource != nullptr)
      if (KcDbms* open = app->GetDbmsManager()->FindDbmsByConnInfo(before); open != nullptr && open->IsOpen())
        app->DisconnectDbms(open);
    if (item == nullptr) continue;
    // The row takes the new descriptor and drops its database before the new source opens.
    // OnHintDatabase finds the row by that descriptor when the open hint arrives, so the other
    // order would miss it.
    item->SetConnInfo(after, true);
    item->SetDbms(nullptr);
    item->SetResourceId(KcConnectionItem::kDisconnectedId);
    ReindexItem(item);
    // The new data source opens at once; the database's hint 16 gives the
    // item its database. A host connection cannot open here.
    if (app != nullptr && after->GetType() == DBCONNINFO_ODBC &&
        app->OpenDataSourceOf(*static_cast<const KcDbConnInfoODBC*>(after)) != nullptr)
      app->RebindAllWorldQueries();
  }
  RedrawLock lock(this);
}

void KcWorldTree::OnConnectionAdded(KcProjectDoc* document, KcDbConnInfo* connection, KcDbms* database) {
  if (connection != nullptr) {
    // A row linked to the very database comes first, then one whose descriptor fits. This turns a
    // loose row for an open database into the project's connection instead of showing the source
    // twice.
    KcConnectionItem* item = FindConnectionItemByDbms(document, database);
    if (item == nullptr) item = FindConnectionItemByDescriptor(document, connection);
    if (item != nullptr) {
      item->SetConnInfo(connection, true);
    } else if (HTREEITEM connections = FindConnectionsCategory(document)) {
      // The project keeps its descriptor; the item holds it as the project's.
      item = new KcConnectionItem(this, document, connection, database, true);
      // The connected picture needs both a data source and an open database; otherwise the item
      // keeps its initial one.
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
  // The notification carries the item data, so the object is at hand without a lookup. It can be
  // null, which gives an empty text.
  const auto* item = reinterpret_cast<const KcWorldTreeItem*>(info->item.lParam);
  if ((info->item.mask & TVIF_TEXT) && info->item.pszText != nullptr && info->item.cchTextMax > 0) {
    const CString label = item != nullptr ? item->GetLabel() : CString();
    // One byte is kept for the end mark. With room for 4 bytes, "Grün" (5 bytes in UTF-8) is first
    // cut to 3; the byte after the cut is the second half of "ü", so the length steps back to 2
    // and "Gr" is shown.
    size_t length = std::min<size_t>(label.GetLength(), static_cast<size_t>(info->item.cchTextMax - 1));
    // Cut at a character boundary: never inside a UTF-8 sequence.
    if (length < static_cast<size_t>(label.GetLength()))
      while (length > 0 && (static_cast<unsigned char>(LPCTSTR(label)[length]) & 0xC0) == 0x80) --length;
    std::memcpy(info->item.pszText, LPCTSTR(label), length);
    info->item.pszText[length] = '\0';
  }
  // The selected look shows the same picture.
  if (info->item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) {
    // One lookup answers both requests, and the index is -1 when the item has no icon.
    const int image = GetIconIndex(info->item.hItem, info->item.state);
    if (info->item.mask & TVIF_IMAGE) info->item.iImage = image;
    if (info->item.mask & TVIF_SELECTEDIMAGE) info->item.iSelectedImage = image;
  }
  *result = 0;
}

void KcWorldTree::OnDeleteItem(NMHDR* notify, LRESULT* result) {
  auto* info = reinterpret_cast<NMTREEVIEW*>(notify);
  // The object is about to be freed, so the index must stop handing it out even while the entry
  // itself waits for the bulk removal.
  if (const auto indexed = m_indexed.find(info->itemOld.hItem); indexed != m_indexed.end())
    indexed->second.object = nullptr;
  // During RemoveDocument the handle is just noted down; otherwise the entries go at once. For a
  // row that DeleteTreeItem has already taken out, the single removal finds nothing and returns.
  if (m_removedItems != nullptr)
    m_removedItems->insert(info->itemOld.hItem);
  else
    Unindex(info->itemOld.hItem);
  // For a row deleted by DeleteTreeItem the item data is 0 and this does nothing; rows below it
  // still hold their objects, which are freed here.
  if (m_ownsItems) delete reinterpret_cast<KcWorldTreeItem*>(info->itemOld.lParam);
  *result = 0;
}

// -------------------------------------------------------------- redraw lock

KcWorldTree::RedrawLock::RedrawLock(KcWorldTree* tree) : m_tree(tree) { Start(); }

void KcWorldTree::RedrawLock::Start() {
  // The tree's own visible flag, not whether it shows: a tree filled
  // before its frame is first shown also lays its rows out once.
  if (m_locked || m_tree->GetSafeHwnd() == nullptr || (m_tree->GetStyle() & WS_VISIBLE) == 0) return;
  // Turned off once per lock; m_locked remembers that End has something to undo.
  m_tree->SendMessage(WM_SETREDRAW, FALSE, 0);
  m_locked = true;
}

void KcWorldTree::RedrawLock::End() {
  // Ending twice does nothing, so End may be called early. A lock that never started, on a tree
  // without a window or not visible, is not undone either.
  if (!m_locked) return;
  m_locked = false;
  m_tree->SendMessage(WM_SETREDRAW, TRUE, 0);
  // Turning drawing on does not repaint what changed meanwhile, so the whole control is
  // invalidated.
  m_tree->Invalidate(TRUE);
}

// ---------------------------------------------------------------- helpers

HTREEITEM KcWorldTree::GetOwnerItem(HTREEITEM item, bool fromParent) const {
  // Climbs over category rows to the row that owns them: from a scene's parameters category
  // through its local category to the scene. An item that is no category is its own owner; with
  // `fromParent` the climb starts one row higher.
  if (item != nullptr && fromParent) item = GetParentItem(item);
  while (item != nullptr && dynamic_cast<const KcNodeCategoryItem*>(GetWorldTreeItem(item)) != nullptr)
    item = GetParentItem(item);
  return item;
}

HTREEITEM KcWorldTree::GetLastChild(HTREEITEM item) const {
  HTREEITEM child = GetChildItem(item);
  return child != nullptr ? GetLastSibling(child) : nullptr;
}

HTREEITEM KcWorldTree::GetLastSibling(HTREEITEM item) const {
  if (item == nullptr) return nullptr;
  // The control has no direct request for this, so the siblings are walked one by one.
  for (HTREEITEM next = GetNextSiblingItem(item); next != nullptr; next = GetNextSiblingItem(item)) item = next;
  return item;
}

void KcWorldTree::InvalidateItem(HTREEITEM item, bool repaintNow) {
  CRect box;
  // The rectangle is that of the whole row, not just the text. The call fails for a row that is
  // not shown, for example under a collapsed parent, and then there is nothing to repaint.
  if (item == nullptr || !GetItemRect(item, &box, FALSE)) return;
  InvalidateRect(&box, TRUE);
  if (repaintNow) UpdateWindow();
}

void KcWorldTree::RelabelItem(HTREEITEM item) {
  KcWorldTreeItem* object = GetWorldTreeItem(item);
  if (object == nullptr) return;
  // The object refreshes itself first, so that the text asked for after the call below is the new
  // one.
  object->Refresh();
  // The text stays with the item, asked for when shown.
  SetItemText(item, LPSTR_TEXTCALLBACK);
}

// Sort callback: the control passes the item data of two rows, and the list of nodes as third
// value. A row's rank is its node's place in the list, found by walking it, or -1 for a row
// without a node there.
int CALLBACK KcWorldTree::CompareByNodeOrder(LPARAM first, LPARAM second, LPARAM nodes) {
  const auto* list = reinterpret_cast<const KcDrawingNodeDLP*>(nodes);
  const auto position = [list](LPARAM data) {
    const auto* item = reinterpret_cast<const KcWorldTreeItem*>(data);
    const KcDrawingNode* node = item != nullptr ? item->GetNode() : nullptr;
    int index = 0;
    for (POSITION at = node != nullptr ? list->GetHeadPosition() : nullptr; at != nullptr; ++index)
      if (list->GetNext(at) == node) return index;
    return -1;
  };
  const int firstPosition = position(first);
  const int secondPosition = position(second);
  // Rows outside the list come first. If the second is outside, the result is the first's place +
  // 1: 3 for place 2, so the first goes after it, and 0 when both are outside. If just the first
  // is outside, -1 minus the second's place is negative.
  if (secondPosition < 0) return firstPosition + 1;
  return firstPosition - secondPosition;
}

void KcWorldTree::SortChildrenByNodes(HTREEITEM parent, const KcDrawingNodeDLP* nodes) {
  TVSORTCB sort{};
  sort.hParent = parent;
  sort.lpfnCompare = &KcWorldTree::CompareByNodeOrder;
  sort.lParam = reinterpret_cast<LPARAM>(nodes);
  // The order is made by the control from the callback; the handles stay the same, so the index
  // needs no change.
  SortChildrenCB(&sort);
}

KcQuery* KcWorldTree::GetItemQuery(HTREEITEM item) const {
  // A category row answers for its owner. The row's own query wins; a data row without one is
  // asked for the query behind its node's data link.
  const KcWorldTreeItem* owner = GetWorldTreeItem(GetOwnerItem(item, false));
  if (owner == nullptr) return nullptr;
  if (KcQuery* query = owner->GetQuery()) return query;
  const auto* data = dynamic_cast<const KcDataNode*>(owner->GetNode());
  auto* link = data != nullptr ? dynamic_cast<KcQueryLinkNode*>(data->GetDataLink()) : nullptr;
  return link != nullptr ? link->GetQuery() : nullptr;
}

bool KcWorldTree::OpenQueryOfItem(HTREEITEM item) {
  KcQuery* query = GetItemQuery(item);
  KcMainFrame* main = GetStudioMainFrame();
  if (query == nullptr || main == nullptr) return false;
  KcDataFrame* frame = main->ShowDataItem(GetItemDocument(item), query, 0x20 | 0x40);
  if (frame == nullptr) return false;
  // The mode follows whether the query has a valid diagram to show.
  frame->SetViewMode(query->HasValidDiagram() ? 1 : 2);
  return true;
}

KcDesignView* KcWorldTree::ActivateEditingView(KcGraphicsFrame* frame, KcDrawing* drawing) {
  if (frame == nullptr) return nullptr;
  KcDesignView* view = frame->GetDesignView();
  // The drawing may be a scene or a data node's template. When the design view shows something
  // else, or is missing, the frame's template view is taken; it can be null, and then no view is
  // activated.
  if (view == nullptr || view->GetDrawing() != drawing) view = frame->GetDataTemplateView();
  if (view != nullptr) frame->SetActiveView(view);
  return view;
}

bool KcWorldTree::OpenEditorOfItem(HTREEITEM item) {
  const KcWorldTreeItem* object = GetWorldTreeItem(item);
  KcMainFrame* main = GetStudioMainFrame();
  if (object == nullptr || main == nullptr || object->GetEditDrawing() == nullptr) return false;
  KcDrawingNode* node = object->GetNode();
  // A data node is not selected in the editor: what opens is its edit drawing, so from here on the
  // level is shown and there is no node to select.
  if (dynamic_cast<KcDataNode*>(node) != nullptr) node = nullptr;
  KcPropertyBag* shown = node != nullptr ? static_cast<KcPropertyBag*>(node) : object->GetEditLevel();
  KcGraphicsFrame* frame = main->ShowScene(object->GetDocument(), object->GetEditDrawing(), shown, 1);
  if (frame == nullptr) return false;
  KcDesignView* view = ActivateEditingView(frame, object->GetEditDrawing());
  // The scene is open at this point, so a missing view or node still counts as success; there is
  // just nothing to select.
  if (view == nullptr || node == nullptr) return true;
  KcDrawingNodeDLP selection;
  selection.AddTail(node);
  view->SetSelection(&selection, true);
  // A true answer means that the axes changed and the selection must be made once more.
  if (view->SelectAxesOf(node)) {
    // Other axes take the selection with them: the node is selected again.
    view->SetSelection(&selection, false);
    if (KcObjectInspectorBar* inspector = main->GetObjectInspectorBar()) inspector->ShowObject(node, 0);
  }
  return true;
}

// ------------------------------------------------------------ label editing

void KcWorldTree::OnBeginLabelEdit(NMHDR* notify, LRESULT* result) {
  auto* info = reinterpret_cast<NMTVDISPINFO*>(notify);
  const KcWorldTreeItem* item = GetWorldTreeItem(info->item.hItem);
  *result = item != nullptr && item->CanRename() ? 0 : 1;
  // The name to edit can differ from the label shown, so the row's text is replaced by the bare
  // name. RelabelItem puts the callback text back when the edit ends.
  if (*result == 0 && item->GetEditText() != item->GetLabel()) SetItemText(info->item.hItem, item->GetEditText());
}

void KcWorldTree::OnEndLabelEdit(NMHDR* notify, LRESULT* result) {
  auto* info = reinterpret_cast<NMTVDISPINFO*>(notify);
  HTREEITEM treeItem = info->item.hItem;
  KcWorldTreeItem* item = GetWorldTreeItem(treeItem);
  // The control never takes the typed text itself.
  *result = 0;
  if (item == nullptr) return;
  const CString text = info->item.pszText != nullptr ? CString(info->item.pszText) : CString();
  // A null text means that the edit was cancelled. An unchanged name is treated alike: no rename,
  // no pending retry, and the label returns.
  if (info->item.pszText == nullptr || text == item->GetEditText()) {
    m_retryPending = false;
    RelabelItem(treeItem);
    return;
  }
  bool again = false;
  if (m_retryPending) {
    // A retry counts as the same just for the same row and the same text. Any other input clears
    // the pending mark and is tried as a fresh name.
    again = treeItem == m_retryItem && text == m_retryText;
    if (!again) m_retryPending = false;
  }
  if (!again) {
    if (item->Rename(text)) {
      m_retryPending = false;
      // The rename's hints may have replaced the item.
      if (GetWorldTreeItem(treeItem) == item) RelabelItem(treeItem);
      return;
    }
    // A failed rename can also have replaced or removed the row, and then there is nothing left to
    // edit.
    if (GetWorldTreeItem(treeItem) != item) return;
  }
  RelabelItem(treeItem);
  // The editor opens again with the rejected text; the same text a second
  // time is not renamed again (its message is not shown twice in a row).
  const bool wasPending = m_retryPending;
  // The mark flips at each rejection. A refused name reopens the editor with the mark set;
  // confirming the same text skips the rename and clears it; confirming it a third time tries the
  // rename again, with its message.
  m_retryPending = !wasPending;
  m_retryText = text;
  m_retryItem = treeItem;
  // The old editor is gone by now: a new one opens at once.
  const HWND edit = reinterpret_cast<HWND>(SendMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(treeItem)));
  // The control may refuse a new editor, for example when OnBeginLabelEdit does not allow the
  // edit; the row then keeps its label.
  if (edit == nullptr) return;
  ::SetWindowTextA(edit, text);
  ::SendMessageA(edit, EM_SETSEL, 0, -1);
  ::SendMessageA(edit, EM_SCROLLCARET, 0, 0);
  ::SetFocus(edit);
}

void KcWorldTree::OnDefaultAction(NMHDR*, LRESULT* result) {
  // Serves both kinds of double click and the return key, and acts on the selected row, not on the
  // one under the mouse. Without a selection nothing happens.
  if (KcWorldTreeItem* item = GetSelectedTreeItem()) item->DoDefaultAction();
  *result = 0;
}
