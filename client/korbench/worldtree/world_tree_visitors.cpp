#include "client/korbench/worldtree/world_tree_visitors.h"

#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/worldtree/scene_items.h"
#include "client/korbench/worldtree/world_tree.h"
#include "client/korbench/worldtree/world_tree_item.h"

// ------------------------------------------------------------- drawing base

KcWorldTreeDrawingVisitor::KcWorldTreeDrawingVisitor(KcWorldTree* tree, const void* object)
    : KcDrawingVisitor(0), m_tree(tree) {
  if (HTREEITEM start = tree->FindItem(static_cast<const KcProjectDoc*>(object))) m_items.push_back(start);
}

KcWorldTreeItem* KcWorldTreeDrawingVisitor::GetCurrentItem() const {
  return m_tree->GetWorldTreeItem(GetCurrentTreeItem());
}

void KcWorldTreeDrawingVisitor::PushItem(HTREEITEM item) {
  if (item != nullptr && item != GetCurrentTreeItem()) m_items.push_back(item);
}

void KcWorldTreeDrawingVisitor::PushDrawing(KcDrawing* drawing) {
  if (HTREEITEM current = GetCurrentTreeItem()) PushItem(m_tree->FindDrawingItem(drawing, current, true));
  KcDrawingVisitor::PushDrawing(drawing);
}

void KcWorldTreeDrawingVisitor::PushLevel(KcDrawingLevel* level) {
  if (HTREEITEM current = GetCurrentTreeItem(); current != nullptr && level != nullptr)
    PushItem(m_tree->FindLevelItem(level, current, false));
  KcDrawingVisitor::PushLevel(level);
}

void KcWorldTreeDrawingVisitor::PushNode(KcShapeNode* node) {
  if (HTREEITEM current = GetCurrentTreeItem()) PushItem(m_tree->FindNodeItem(node, current, false));
  KcDrawingVisitor::PushNode(node);
}

void KcWorldTreeDrawingVisitor::PopDrawing() {
  const KcWorldTreeItem* item = GetCurrentItem();
  if (item != nullptr && (dynamic_cast<const KcRootSceneItem*>(item) != nullptr ||
                          dynamic_cast<const KcDataItem*>(item) != nullptr) &&
      item->GetEditDrawing() == GetCurrentDrawing() && m_items.size() > 1)
    m_items.pop_back();
  KcDrawingVisitor::PopDrawing();
}

void KcWorldTreeDrawingVisitor::PopLevel() {
  const auto* item = dynamic_cast<const KcLevelOfDetailItem*>(GetCurrentItem());
  if (item != nullptr && item->GetLevel() == GetCurrentLevel() && m_items.size() > 1) m_items.pop_back();
  KcDrawingVisitor::PopLevel();
}

void KcWorldTreeDrawingVisitor::PopNode() {
  const auto* item = dynamic_cast<const KcShapeItem*>(GetCurrentItem());
  if (item != nullptr && item->GetShapeNode() == GetCurrentNode() && m_items.size() > 1) m_items.pop_back();
  KcDrawingVisitor::PopNode();
}

bool KcWorldTreeDrawingVisitor::NeedsNodeItem(KcShapeNode* node) const {
  const auto* item = dynamic_cast<const KcShapeItem*>(GetCurrentItem());
  if (item != nullptr && item->GetShapeNode() == node) return false;
  return m_tree->FindNodeItem(node, GetCurrentTreeItem(), false) == nullptr;
}

// ------------------------------------------------------------- insert items

KcWorldTreeInsertItemsVisitor::KcWorldTreeInsertItemsVisitor(KcWorldTree* tree, KcDrawing* drawing,
                                                             const KcDrawingLevelDLP* levels)
    : KcWorldTreeDrawingVisitor(tree, drawing->GetDocument()), m_levels(levels) {}

KcWorldTreeInsertItemsVisitor::KcWorldTreeInsertItemsVisitor(KcWorldTree* tree, KcDrawingLevel* level,
                                                             const std::vector<KcShapeNode*>&)
    : KcWorldTreeDrawingVisitor(tree, level->GetDocument()) {}

bool KcWorldTreeInsertItemsVisitor::NeedsLevelItem(KcDrawingLevel* level) const {
  if (GetCurrentDrawing() == nullptr || GetCurrentTreeItem() == nullptr) return false;
  if (m_levels != nullptr && m_levels->Find(level) != nullptr) {
    const KcWorldTreeItem* item = GetCurrentItem();
    return !(item != nullptr && item->GetLevel() == level) &&
           m_tree->FindLevelItem(level, GetCurrentTreeItem(), false) == nullptr;
  }
  const KcWorldTreeItem* item = GetCurrentItem();
  if (item != nullptr && dynamic_cast<const KcLevelOfDetailItem*>(item) != nullptr && item->GetLevel() == level)
    return false;
  return m_tree->FindLevelItem(level, GetCurrentTreeItem(), false) == nullptr;
}

bool KcWorldTreeInsertItemsVisitor::VisitLevel(KcDrawingLevel* level) {
  if (NeedsLevelItem(level)) {
    HTREEITEM made = m_tree->InsertLevelItem(GetCurrentDrawing(), level, GetCurrentTreeItem(),
                                             FindLevelInsertAfter(level));
    PushItem(made);
    if (made != nullptr) m_lastInserted = made;
  }
  return true;
}

bool KcWorldTreeInsertItemsVisitor::InsertNode(KcShapeNode* node, Kind kind) {
  if (GetCurrentTreeItem() == nullptr || !NeedsNodeItem(node)) return true;
  HTREEITEM after = FindNodeInsertAfter(node);
  HTREEITEM made = nullptr;
  switch (kind) {
    case Kind::Shape:
      made = m_tree->InsertShapeItem(GetCurrentDrawing(), GetCurrentLevel(), node, GetCurrentTreeItem(), after);
      break;
    case Kind::Data:
      made = m_tree->InsertDataItem(GetCurrentDrawing(), GetCurrentLevel(), node, GetCurrentTreeItem(), after);
      break;
    case Kind::Wormhole:
      made = m_tree->InsertWormholeItem(GetCurrentDrawing(), GetCurrentLevel(), node, GetCurrentTreeItem(), after);
      break;
  }
  PushItem(made);
  if (made != nullptr) m_lastInserted = made;
  return true;
}

bool KcWorldTreeInsertItemsVisitor::VisitShapeNode(KcShapeNode* node) { return InsertNode(node, Kind::Shape); }
bool KcWorldTreeInsertItemsVisitor::VisitDataNode(KcShapeNode* node) { return InsertNode(node, Kind::Data); }
bool KcWorldTreeInsertItemsVisitor::VisitWormholeNode(KcShapeNode* node) { return InsertNode(node, Kind::Wormhole); }

HTREEITEM KcWorldTreeInsertItemsVisitor::FindNodeInsertAfter(KcShapeNode* node) const {
  const KcDrawingNodeDLP* order = nullptr;
  if (KcGroupNode* parent = node->GetParent())
    order = &parent->GetChildren();
  else if (GetCurrentLevel() != nullptr)
    order = &GetCurrentLevel()->GetChildren();
  if (order == nullptr) return TVI_LAST;
  HTREEITEM previous = nullptr;
  HTREEITEM child = m_tree->GetChildItem(GetCurrentTreeItem());
  POSITION position = order->GetHeadPosition();
  // The items present follow the model order: walk both in step up to the
  // new node.
  while (position != nullptr && child != nullptr) {
    const KcDrawingNode* model = order->GetNext(position);
    if (model == node) return previous != nullptr ? previous : TVI_FIRST;
    previous = child;
    child = m_tree->GetNextSiblingItem(child);
  }
  return TVI_LAST;
}

HTREEITEM KcWorldTreeInsertItemsVisitor::FindLevelInsertAfter(KcDrawingLevel* level) const {
  HTREEITEM after = nullptr;
  HTREEITEM child = m_tree->GetChildItem(GetCurrentTreeItem());
  // The scene's categories come first.
  while (child != nullptr && dynamic_cast<const KcLevelOfDetailItem*>(m_tree->GetWorldTreeItem(child)) == nullptr) {
    after = child;
    child = m_tree->GetNextSiblingItem(child);
  }
  KcDrawing* drawing = GetCurrentDrawing();
  for (int index = 0; drawing != nullptr && index < drawing->GetLevelCount() && child != nullptr; ++index) {
    KcDrawingLevel* model = drawing->GetLevelAt(index);
    if (model == level) break;
    const KcWorldTreeItem* item = m_tree->GetWorldTreeItem(child);
    if (item != nullptr && item->GetLevel() == model) {
      after = child;
      child = m_tree->GetNextSiblingItem(child);
    }
  }
  if (child == nullptr) return TVI_LAST;
  return after != nullptr ? after : TVI_FIRST;
}

// ------------------------------------------------------------------- update

KcWorldTreeUpdateVisitor::KcWorldTreeUpdateVisitor(KcWorldTree* tree, KcProjectDoc* document,
                                                   HTREEITEM sceneInsertAfter)
    : KcWorldTreeDrawingVisitor(tree, document), m_sceneInsertAfter(sceneInsertAfter) {
  if (HTREEITEM world = GetCurrentTreeItem())
    m_scenes = tree->FindCategory(KcNodeCategoryItem::CategoryScenes, world, false);
}

bool KcWorldTreeUpdateVisitor::VisitDrawing(KcDrawing* drawing) {
  if (m_items.size() != 1 || m_scenes == nullptr) return true;
  PushItem(m_tree->InsertSceneItem(drawing, m_scenes, m_sceneInsertAfter));
  return true;
}

bool KcWorldTreeUpdateVisitor::VisitLevel(KcDrawingLevel* level) {
  HTREEITEM current = GetCurrentTreeItem();
  if (current == nullptr || m_items.size() < 2) return true;
  const KcWorldTreeItem* item = GetCurrentItem();
  if (item != nullptr && dynamic_cast<const KcLevelOfDetailItem*>(item) != nullptr && item->GetLevel() == level)
    return true;
  PushItem(m_tree->InsertLevelItem(GetCurrentDrawing(), level, current, TVI_LAST));
  return true;
}

bool KcWorldTreeUpdateVisitor::VisitShapeNode(KcShapeNode* node) {
  if (m_items.size() >= 2 && NeedsNodeItem(node))
    PushItem(m_tree->InsertShapeItem(GetCurrentDrawing(), GetCurrentLevel(), node, GetCurrentTreeItem(), TVI_LAST));
  return true;
}

bool KcWorldTreeUpdateVisitor::VisitDataNode(KcShapeNode* node) {
  if (m_items.size() >= 2 && NeedsNodeItem(node))
    PushItem(m_tree->InsertDataItem(GetCurrentDrawing(), GetCurrentLevel(), node, GetCurrentTreeItem(), TVI_LAST));
  return true;
}

bool KcWorldTreeUpdateVisitor::VisitWormholeNode(KcShapeNode* node) {
  if (m_items.size() >= 2 && NeedsNodeItem(node))
    PushItem(
        m_tree->InsertWormholeItem(GetCurrentDrawing(), GetCurrentLevel(), node, GetCurrentTreeItem(), TVI_LAST));
  return true;
}

// ------------------------------------------------------------- viewer classes

KcViewerClassUpdateVisitor::KcViewerClassUpdateVisitor(KcWorldTree* tree, KcProjectDoc* document)
    : m_tree(tree), m_document(document) {
  m_category = tree->FindCategory(KcNodeCategoryItem::CategoryViewerClasses, tree->FindItem(document), true);
  if (m_category != nullptr) m_items.push_back(m_category);
}

void KcViewerClassUpdateVisitor::PushViewerClass(KcViewerClass* viewerClass) {
  if (HTREEITEM current = Current()) {
    HTREEITEM found = m_tree->FindItemByObject(viewerClass, m_document, current, false);
    if (found != nullptr && found != current) m_items.push_back(found);
  }
  KcViewerClassVisitor::PushViewerClass(viewerClass);
}

void KcViewerClassUpdateVisitor::PopViewerClass() {
  const KcWorldTreeItem* item = m_tree->GetWorldTreeItem(Current());
  if (item != nullptr && item->GetViewerClass() != nullptr && item->GetViewerClass() == GetCurrentViewerClass() &&
      m_items.size() > 1)
    m_items.pop_back();
  KcViewerClassVisitor::PopViewerClass();
}

bool KcViewerClassUpdateVisitor::VisitViewerClass(KcViewerClass* viewerClass) {
  HTREEITEM current = Current();
  if (current == nullptr) return false;
  const KcWorldTreeItem* item = m_tree->GetWorldTreeItem(current);
  if (current == m_category) {
    if (!viewerClass->IsRootClass()) return false;
  } else if (item != nullptr && item->GetViewerClass() == viewerClass) {
    m_tree->SortChildren(m_tree->GetParentItem(current));
    RemoveStaleChildren();
    return true;
  } else if (item == nullptr || item->GetViewerClass() == nullptr ||
             !viewerClass->IsOfType(item->GetViewerClass()->GetName(), true)) {
    return true;
  }
  HTREEITEM made = m_tree->InsertViewerClassItem(m_document, viewerClass, current, TVI_SORT);
  if (made != nullptr) {
    m_lastInserted = made;
    m_items.push_back(made);
  }
  return true;
}

void KcViewerClassUpdateVisitor::RemoveStaleChildren() {
  HTREEITEM current = Current();
  const KcWorldTreeItem* item = m_tree->GetWorldTreeItem(current);
  const KcViewerClass* parent = item != nullptr ? item->GetViewerClass() : nullptr;
  KcViewerClassHDP* dictionary = m_document->GetViewerClasses();
  std::vector<HTREEITEM> stale;
  for (HTREEITEM child = m_tree->GetChildItem(current); child != nullptr; child = m_tree->GetNextSiblingItem(child)) {
    const KcWorldTreeItem* childItem = m_tree->GetWorldTreeItem(child);
    const KcViewerClass* viewerClass = childItem != nullptr ? childItem->GetViewerClass() : nullptr;
    if (viewerClass == nullptr) continue;
    const bool gone = dictionary == nullptr || dictionary->GetClass(viewerClass->GetName()) != viewerClass;
    const bool unrelated = parent != nullptr && !viewerClass->IsOfType(parent->GetName(), true);
    if (gone || unrelated) stale.push_back(child);
  }
  for (HTREEITEM child : stale) m_tree->DeleteTreeItem(child);
}
