#include "client/korbench/worldtree/world_tree_item.h"

#include "client/korbench/project/project_doc.h"
#include "client/korbench/worldtree/world_tree.h"

bool KcWorldTreeItem::IsSameDocument(HTREEITEM item) const {
  const KcWorldTreeItem* other = m_tree != nullptr ? m_tree->GetWorldTreeItem(item) : nullptr;
  return other != nullptr && other->GetDocument() == m_document;
}

CObject* KcWorldItem::GetObject() const { return GetDocument(); }

CString KcWorldItem::GetLabel() const { return GetDocument() != nullptr ? GetDocument()->GetTitle() : CString(); }

KcNodeCategoryItem::KcNodeCategoryItem(KcWorldTree* tree, KcProjectDoc* document, UINT categoryId)
    : KcWorldTreeItem(tree, document, categoryId), m_categoryId(categoryId) {
  m_label.LoadString(categoryId);
}
