/*
 * Implements what the world tree's items share, namely the same-project test and icon loading,
 * along with the project item's label and default action and the category items' pictures. The
 * icon loaders ask the virtual GetIconId for a number and then find the module that holds it, so a
 * derived item changes its picture by overriding that one method.
 */
#include "client/korbench/worldtree/world_tree_item.h"

#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/worldtree/world_tree.h"
#include "platform/afx/extension_module.h"
#include "platform/user/icon_resources.h"

// Projects are compared by document address; an item handle without an object behind it counts as
// a different project.
bool KcWorldTreeItem::IsSameDocument(HTREEITEM item) const {
  const KcWorldTreeItem* other = m_tree != nullptr ? m_tree->GetWorldTreeItem(item) : nullptr;
  return other != nullptr && other->GetDocument() == m_document;
}

HICON KcWorldTreeItem::LoadSmallIcon(UINT state) const {
  const UINT id = GetIconId(state);
  const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_GROUP_ICON);
  return module != nullptr ? ::LoadIcon(module, MAKEINTRESOURCE(id)) : nullptr;
}

HICON KcWorldTreeItem::LoadLargeIcon(UINT state) const { return LoadSizedIcon(GetIconId(state), 48); }

HICON KcWorldTreeItem::LoadMediumIcon(UINT state) const { return LoadSizedIcon(GetIconId(state), 32); }

HICON KcWorldTreeItem::LoadSizedIcon(UINT id, int size) {
  const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_GROUP_ICON);
  return module != nullptr ? korvane::user::LoadIconResourceAt(module, MAKEINTRESOURCE(id), size) : nullptr;
}

CObject* KcWorldItem::GetObject() const { return GetDocument(); }

CString KcWorldItem::GetLabel() const {
  KcProjectDoc* document = GetDocument();
  if (document == nullptr) return CString();
  const CString title = document->GetTitle();
  KcKorbenchApp* app = GetStudioApp();
  if (app == nullptr) return title;
  bool decorate = false;
  // 1 adds the location to each title and 2 to none. Other values add it only where another open
  // project has the same title regardless of case, so "Plan" and "plan" both show theirs.
  switch (app->GetWorldNameDisplay()) {
    case 1:
      decorate = true;
      break;
    case 2:
      break;
    default:
      // GetNext advances the position itself, hence the empty loop step.
      for (POSITION position = app->GetProjectDocs().GetHeadPosition(); position != nullptr;) {
        const KcProjectDoc* other = app->GetProjectDocs().GetNext(position);
        if (other != document && other->GetTitle().CompareNoCase(title) == 0) decorate = true;
      }
      break;
  }
  return decorate ? app->GetWorldDisplayTitle(document, title) : title;
}

bool KcWorldItem::DoDefaultAction() {
  KcProjectDoc* document = GetDocument();
  if (document == nullptr) return false;
  document->ShowWorldFrame();
  return true;
}

// One id serves as string, menu and resource number; the title is loaded once and kept.
KcNodeCategoryItem::KcNodeCategoryItem(KcWorldTree* tree, KcProjectDoc* document, UINT categoryId)
    : KcWorldTreeItem(tree, document, categoryId), m_categoryId(categoryId) {
  m_label.LoadString(categoryId);
}

// Only the expanded bit of the state matters: Scenes gives 21151 when open and 21150 when closed.
// Categories missing from the table, such as General, fall back to 21142 and 21141.
UINT KcNodeCategoryItem::GetIconId(UINT state) const {
  struct Pair {
    UINT category, collapsed, expanded;
  };
  static const Pair kPairs[] = {
      {CategoryScenes, 21150, 21151},          {CategoryQueries, 21166, 21165},
      {CategoryViewpoints, 21155, 21156},      {CategoryParameters, 21154, 21153},
      {CategoryQueryParameters, 21154, 21153}, {CategoryImages, 21168, 21167},
      {CategoryColorMaps, 21162, 21158},       {CategoryColorSequences, 21159, 21160},
      {CategoryViewerClasses, 21161, 21157},   {CategoryOutputColumns, 21164, 21163},
      {CategoryConnections, 21328, 21327},
  };
  const bool expanded = (state & TVIS_EXPANDED) != 0;
  for (const Pair& pair : kPairs)
    if (pair.category == m_categoryId) return expanded ? pair.expanded : pair.collapsed;
  return expanded ? 21142 : 21141;
}
