/*
 * Provides the world tree's items for global parameters, queries, query parameters and output
 * columns, and passes edits on to the document or the query. A KcQueryRootItem observes its query:
 * a rename relabels and re-sorts it, and a modification runs UpdateChildren, which merges the
 * query's current parameters and columns into the existing child items. A parameter item owns its
 * KcQueryParam outright, while a column item holds a counted reference, so the two are handed over
 * and copied differently.
 */
#include "client/korbench/worldtree/query_items.h"

#include <memory>
#include <vector>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/column.h"
#include "client/korbench/query/query.h"
#include "client/korbench/query/query_cmds.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/worldtree/world_tree.h"
#include "gpk/props/variable.h"
#include "sqlmodel/query_param.h"

namespace {

// Deletes the copies a run-parameter list holds.
void DeleteParams(KcQueryParamDLP& list) {
  // GetNext moves on before the element is deleted, so the walk does not read freed memory;
  // RemoveAll then drops the dangling pointers.
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) delete list.GetNext(position);
  list.RemoveAll();
}

}  // namespace

// --------------------------------------------------------- global parameter

KcGlobalParameterItem::KcGlobalParameterItem(KcWorldTree* tree, KcProjectDoc* document, KcVariable* parameter)
    : KcWorldTreeItem(tree, document, kResourceId), m_parameter(parameter) {}

CString KcGlobalParameterItem::GetLabel() const {
  return m_parameter.Get() != nullptr ? m_parameter.Get()->GetName() : CString();
}

bool KcGlobalParameterItem::CanDelete() const { return m_parameter.Get() != nullptr && !m_parameter.Get()->IsBuiltIn(); }

bool KcGlobalParameterItem::Delete() {
  // CanDelete comes first because it also establishes that the parameter is not null; built-in
  // parameters are refused there.
  return CanDelete() && GetDocument() != nullptr && GetDocument()->DeleteParameter(nullptr, m_parameter.Get());
}

bool KcGlobalParameterItem::Rename(const CString& newName) {
  return CanRename() && GetDocument() != nullptr &&
         GetDocument()->EditParameterName(nullptr, m_parameter.Get(), newName);
}

bool KcGlobalParameterItem::EditProperties() {
  return HasProperties() && GetDocument() != nullptr && GetDocument()->EditParameter(GetDrawing(), m_parameter.Get());
}

bool KcGlobalParameterItem::DoDefaultAction() {
  // False means only that there is nothing to edit. Once EditProperties has been called the action
  // counts as handled, whatever it returned.
  if (!HasProperties()) return false;
  EditProperties();
  return true;
}

// ---------------------------------------------------------------- query item

KcQueryItem::KcQueryItem(KcWorldTree* tree, UINT resourceId, KcQuery* query)
    : KcWorldTreeItem(tree, query != nullptr ? query->GetDocument() : nullptr, resourceId), m_query(query) {}

KcComponentDoc* KcQueryItem::GetComponentDoc() const {
  return m_query.Get() != nullptr ? dynamic_cast<KcComponentDoc*>(m_query.Get()->GetComponentDoc()) : nullptr;
}

bool KcQueryItem::DoDefaultAction() {
  // Items with properties open their editor; the others fall back to opening the query they belong
  // to.
  if (HasProperties()) {
    EditProperties();
    return true;
  }
  return GetTree() != nullptr && GetTree()->OpenQueryOfItem(GetTreeItem());
}

// ----------------------------------------------------------- query root item

KcQueryRootItem::KcQueryRootItem(KcWorldTree* tree, KcQuery* query) : KcQueryItem(tree, kResourceId, query) {
  Observe();
}

// The copy registers with the query under its own address, so the observer base is freshly
// constructed and not copied from other.
KcQueryRootItem::KcQueryRootItem(const KcQueryRootItem& other) : KcQueryItem(other), KcQueryObserver() { Observe(); }

KcQueryRootItem::~KcQueryRootItem() {
  // Without this the query would go on notifying an item that no longer exists.
  if (m_observing && GetQuery() != nullptr) GetQuery()->RemoveObserver(this);
}

void KcQueryRootItem::Observe() {
  // Makes repeated calls harmless: an item registers at most once, which the single RemoveObserver
  // in the destructor relies on.
  if (m_observing || GetQuery() == nullptr) return;
  GetQuery()->AddObserver(this);
  m_observing = true;
}

CObject* KcQueryRootItem::GetObject() const { return GetQuery(); }

CString KcQueryRootItem::GetLabel() const { return GetQuery() != nullptr ? GetQuery()->GetName() : CString(); }

bool KcQueryRootItem::Delete() {
  if (GetQuery() == nullptr || GetDocument() == nullptr) return false;
  auto* command = new KcDeleteQueryCmd(GetDocument(), GetQuery());
  // Only a command that succeeded is recorded. The creator's reference is released either way, and
  // the method returns false in both cases.
  if (command->Do()) GetDocument()->RecordCommand(command);
  command->Release();
  return false;
}

bool KcQueryRootItem::Rename(const CString& newName) {
  if (!CanRename()) return false;
  // A missing query, like a RenameTo that fails, still returns true; false is kept for items that
  // cannot be renamed.
  if (GetQuery() == nullptr) return true;
  auto* command = new KcRenameQueryCmd(GetDocument(), GetQuery());
  if (command->RenameTo(newName)) GetDocument()->RecordCommand(command);
  command->Release();
  return true;
}

bool KcQueryRootItem::DoDefaultAction() {
  return GetTree() != nullptr && GetTree()->OpenQueryOfItem(GetTreeItem());
}

void KcQueryRootItem::FillChildren() {
  KcWorldTree* tree = GetTree();
  if (tree == nullptr || GetTreeItem() == nullptr) return;
  // The closing 0 marks the end of the list, which is passed without a count.
  static const UINT kCategories[] = {KcNodeCategoryItem::CategoryQueryParameters,
                                     KcNodeCategoryItem::CategoryOutputColumns, 0};
  // The categories must exist before UpdateChildren runs, since it looks them up and gives up when
  // one is missing.
  tree->InsertCategoryItems(kCategories, GetTreeItem());
  UpdateChildren();
}

// Merges instead of rebuilding, so items whose names still exist keep their place in the tree.
// With items "a" and "b" and a query that now has "b" and "c", "a" is deleted, "b" receives the
// new parameter and "c" is inserted. Parameters are brought up to date before columns, and false
// means the tree, the query or a category was missing.
bool KcQueryRootItem::UpdateChildren() {
  KcWorldTree* tree = GetTree();
  KcQuery* query = GetQuery();
  if (tree == nullptr || query == nullptr) return false;
  HTREEITEM parameters = tree->FindCategory(KcNodeCategoryItem::CategoryQueryParameters, GetTreeItem(), false);
  if (parameters == nullptr) return false;
  KcQueryParamDLP list;
  if (!query->GetRunParameters(&list, false)) {
    // A failed call may have left some copies in the list, so they are freed too. Only the
    // parameter branch is cleared; the columns are still updated below.
    DeleteParams(list);
    tree->DeleteChildren(parameters);
  } else {
    // Noted now, because the matching below takes elements out of the list.
    const bool any = !list.IsEmpty();
    std::vector<HTREEITEM> stale;
    for (HTREEITEM child = tree->GetChildItem(parameters); child != nullptr; child = tree->GetNextSiblingItem(child)) {
      auto* item = dynamic_cast<KcQueryParameterItem*>(tree->GetWorldTreeItem(child));
      KcQueryParam* parameter = item != nullptr ? list.GetParameter(item->GetLabel()) : nullptr;
      if (parameter == nullptr) {
        // Deletion waits until the walk is over, as the loop still needs this handle to reach the
        // next sibling.
        stale.push_back(child);
        continue;
      }
      // Taken off the list before the item becomes its owner. What remains afterwards is new, and
      // a second item with the same label cannot claim the same parameter.
      list.Remove(parameter);
      item->SetParam(parameter);
    }
    for (HTREEITEM child : stale) tree->DeleteTreeItem(child);
    for (POSITION position = list.GetHeadPosition(); position != nullptr;)
      tree->InsertItem(new KcQueryParameterItem(tree, query, list.GetNext(position)), parameters, TVI_SORT);
    // The remaining parameters now belong to the inserted items, so the list is emptied without
    // deleting them; DeleteParams here would leave those items with dangling pointers.
    list.RemoveAll();
    if (any) tree->SortChildren(parameters);
  }
  HTREEITEM columns = tree->FindCategory(KcNodeCategoryItem::CategoryOutputColumns, GetTreeItem(), false);
  if (columns == nullptr) return false;
  KcColumnDLP names;
  // When the columns cannot be determined, the old ones are removed and the update still counts as
  // done.
  if (!query->GetColumnNames(&names, true)) {
    tree->DeleteChildren(columns);
    return true;
  }
  const bool any = names.RemoveUnnamed() > 0;
  std::vector<HTREEITEM> stale;
  for (HTREEITEM child = tree->GetChildItem(columns); child != nullptr; child = tree->GetNextSiblingItem(child)) {
    auto* item = dynamic_cast<KcQueryOutputColumnItem*>(tree->GetWorldTreeItem(child));
    KcColumn* column = item != nullptr ? names.Find(item->GetLabel()) : nullptr;
    if (column == nullptr) {
      stale.push_back(child);
      continue;
    }
    // The item takes its reference before the list lets the column go. This is the reverse of the
    // parameter loop, where the pointer itself changes owner.
    item->SetColumn(column);
    names.Remove(column);
  }
  for (HTREEITEM child : stale) tree->DeleteTreeItem(child);
  for (POSITION position = names.GetHeadPosition(); position != nullptr;)
    tree->InsertItem(new KcQueryOutputColumnItem(tree, query, names.GetNext(position)), columns, TVI_SORT);
  if (any) tree->SortChildren(columns);
  return true;
}

void KcQueryRootItem::OnQueryRenamed(KcQuery* query, const CString&) {
  KcWorldTree* tree = GetTree();
  if (query != GetQuery() || tree == nullptr || GetTreeItem() == nullptr) return;
  HTREEITEM parent = tree->GetParentItem(GetTreeItem());
  if (parent == nullptr) return;
  // The new label must be in place before the siblings are sorted by it.
  tree->RelabelItem(GetTreeItem());
  tree->SortChildren(parent);
}

void KcQueryRootItem::OnQueryModified(KcQuery* query, bool changed) {
  // Notifications without a change, or from another query, leave the children alone.
  if (changed && query == GetQuery()) UpdateChildren();
}

// ------------------------------------------------------- query parameter item

KcQueryParameterItem::KcQueryParameterItem(KcWorldTree* tree, KcQuery* query, KcQueryParam* parameter)
    : KcQueryItem(tree, kResourceId, query), m_parameter(parameter) {}

// The destructor deletes m_parameter, so the copy needs a clone; a shared pointer value would be
// deleted twice.
KcQueryParameterItem::KcQueryParameterItem(const KcQueryParameterItem& other)
    : KcQueryItem(other), m_parameter(other.m_parameter != nullptr ? other.m_parameter->Clone() : nullptr) {}

KcQueryParameterItem::~KcQueryParameterItem() { delete m_parameter; }

CString KcQueryParameterItem::GetLabel() const { return m_parameter != nullptr ? m_parameter->GetName() : CString(); }

bool KcQueryParameterItem::Delete() { return GetQuery() != nullptr && GetQuery()->DeleteParameter(m_parameter); }

bool KcQueryParameterItem::EditProperties() {
  KcQuery* query = GetQuery();
  KcWorldTree* tree = GetTree();
  if (query == nullptr || tree == nullptr || m_parameter == nullptr) return false;
  // Snapshot of the parameters before the edit, compared with a second one afterwards to find the
  // new name if the parameter was renamed.
  KcQueryParamDLP before;
  query->GetRunParameters(&before, false);
  CString name = m_parameter->GetName();
  // Parent, handle, name, query and tree are all held in locals, because an edit that changes the
  // query can lead to this item being deleted.
  HTREEITEM parent = tree->GetParentItem(GetTreeItem());
  HTREEITEM self = GetTreeItem();
  // The edit may replace this item: nothing of it is used afterwards.
  const bool result = query->EditParameter(name, tree);
  KcQueryParamDLP after;
  query->GetRunParameters(&after, false);
  // The old name is gone, so every name known before is struck from the new list. Editing "b" in
  // "a, b" to "c" leaves just "c", which becomes the name to select. If none or several are left,
  // the old name stays and the loop below may find nothing but the old handle.
  if (after.GetParameter(name) == nullptr) {
    for (POSITION position = before.GetHeadPosition(); position != nullptr;) {
      const KcQueryParam* old = before.GetNext(position);
      if (KcQueryParam* same = after.GetParameter(old->GetName())) {
        after.Remove(same);
        delete same;
      }
    }
    if (after.GetCount() == 1) name = after.GetHead()->GetName();
  }
  DeleteParams(before);
  DeleteParams(after);
  for (HTREEITEM child = parent != nullptr ? tree->GetChildItem(parent) : nullptr; child != nullptr;
       child = tree->GetNextSiblingItem(child)) {
    // self is compared as a handle only and never used to reach the item.
    if (child == self || tree->GetItemLabel(child).CompareNoCase(name) == 0) {
      tree->SelectAndShow(child);
      break;
    }
  }
  return result;
}

void KcQueryParameterItem::SetParam(KcQueryParam* parameter) {
  // Compared before the old parameter is deleted. The item takes ownership of the new one, which
  // must not be the object it already holds, as that is freed next.
  const bool renamed = m_parameter == nullptr || parameter == nullptr || m_parameter->GetName() != parameter->GetName();
  delete m_parameter;
  m_parameter = parameter;
  if (renamed && GetTree() != nullptr && GetTreeItem() != nullptr) GetTree()->RelabelItem(GetTreeItem());
}

// ---------------------------------------------------------- output column item

KcQueryOutputColumnItem::KcQueryOutputColumnItem(KcWorldTree* tree, KcQuery* query, KcColumn* column)
    : KcQueryItem(tree, kResourceId, query), m_column(column) {}

KcQueryOutputColumnItem::KcQueryOutputColumnItem(const KcQueryOutputColumnItem& other)
    : KcQueryItem(other), m_column(nullptr) {
  // A column reference of the copy's own, with the same names.
  if (const KcColumn* column = other.m_column.Get()) {
    auto* copy = new KcColumn(column->GetName(), column->GetColumn());
    copy->SetAllColumns(column->IsAllColumns());
    m_column.Reset(copy);
    // m_column keeps a reference of its own, so the one from new is given up here.
    copy->Release();
  }
}

CString KcQueryOutputColumnItem::GetLabel() const {
  return m_column.Get() != nullptr ? m_column.Get()->GetEffectiveName() : CString();
}

void KcQueryOutputColumnItem::SetColumn(KcColumn* column) {
  // The label is read before and after the swap, so the tree item is relabelled only when the
  // visible name differs.
  const CString old = GetLabel();
  m_column.Reset(column);
  if (old != GetLabel() && GetTree() != nullptr && GetTreeItem() != nullptr) GetTree()->RelabelItem(GetTreeItem());
}
