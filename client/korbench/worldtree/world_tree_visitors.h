// The visitors through which the world tree mirrors the scene model and the
// viewer-class dictionary. Each keeps, beside the model visitor's own
// stacks, a stack of tree items that follows the visit, and inserts the
// items that are missing: KcWorldTreeUpdateVisitor builds a whole scene's
// items, KcWorldTreeInsertItemsVisitor inserts items for levels and nodes
// added to a scene that has its items (each at its model position), and
// KcViewerClassUpdateVisitor brings the Viewer classes branch in line with
// the project's dictionary. A visitor lives for one visit.
#pragma once

#include <vector>

#include "axl/world/viewer_class.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "platform/user/list_controls.h"

class KcDrawingLevelDLP;
class KcDrawingNodeDLP;
class KcProjectDoc;
class KcWorldTree;
class KcWorldTreeItem;

class KcWorldTreeDrawingVisitor : public KcDrawingVisitor {
 public:
  // The stack starts at the tree item that stands for the object (found
  // from the top level), when there is one.
  KcWorldTreeDrawingVisitor(KcWorldTree* tree, const void* object);

  void PushDrawing(KcDrawing* drawing) override;
  void PushLevel(KcDrawingLevel* level) override;
  void PushNode(KcShapeNode* node) override;
  void PopDrawing() override;
  void PopLevel() override;
  void PopNode() override;

  HTREEITEM GetCurrentTreeItem() const { return m_items.empty() ? nullptr : m_items.back(); }
  KcWorldTreeItem* GetCurrentItem() const;

 protected:
  // Whether no direct child of the current item stands for the node (and
  // the current item is not the node's own).
  bool NeedsNodeItem(KcShapeNode* node) const;
  void PushItem(HTREEITEM item);

  KcWorldTree* m_tree;
  std::vector<HTREEITEM> m_items;
};

class KcWorldTreeInsertItemsVisitor : public KcWorldTreeDrawingVisitor {
 public:
  // New levels of the scene.
  KcWorldTreeInsertItemsVisitor(KcWorldTree* tree, KcDrawing* drawing, const KcDrawingLevelDLP* levels);
  // New nodes of the level.
  KcWorldTreeInsertItemsVisitor(KcWorldTree* tree, KcDrawingLevel* level, const std::vector<KcShapeNode*>& nodes);

  bool VisitLevel(KcDrawingLevel* level) override;
  bool VisitShapeNode(KcShapeNode* node) override;
  bool VisitDataNode(KcShapeNode* node) override;
  bool VisitWormholeNode(KcShapeNode* node) override;

  HTREEITEM GetLastInserted() const { return m_lastInserted; }

 private:
  enum class Kind { Shape, Data, Wormhole };
  bool InsertNode(KcShapeNode* node, Kind kind);
  bool NeedsLevelItem(KcDrawingLevel* level) const;
  // The sibling a new node's or level's item goes after (TVI_FIRST,
  // TVI_LAST or an item).
  HTREEITEM FindNodeInsertAfter(KcShapeNode* node) const;
  HTREEITEM FindLevelInsertAfter(KcDrawingLevel* level) const;

  const KcDrawingLevelDLP* m_levels = nullptr;
  HTREEITEM m_lastInserted = nullptr;
};

class KcWorldTreeUpdateVisitor : public KcWorldTreeDrawingVisitor {
 public:
  // Scenes of the document (from its world item); a scene's item goes in
  // sorted by name, or appended (TVI_LAST) when the scenes come in order.
  KcWorldTreeUpdateVisitor(KcWorldTree* tree, KcProjectDoc* document, HTREEITEM sceneInsertAfter = TVI_SORT);

  bool VisitDrawing(KcDrawing* drawing) override;
  bool VisitLevel(KcDrawingLevel* level) override;
  bool VisitShapeNode(KcShapeNode* node) override;
  bool VisitDataNode(KcShapeNode* node) override;
  bool VisitWormholeNode(KcShapeNode* node) override;

 private:
  HTREEITEM m_scenes = nullptr;
  HTREEITEM m_sceneInsertAfter;
};

class KcViewerClassUpdateVisitor : public KcViewerClassVisitor {
 public:
  KcViewerClassUpdateVisitor(KcWorldTree* tree, KcProjectDoc* document);

  bool VisitViewerClass(KcViewerClass* viewerClass) override;
  void PushViewerClass(KcViewerClass* viewerClass) override;
  void PopViewerClass() override;
  // Deletes the children of the current item whose class left the
  // dictionary or no longer derives from the current item's class.
  void RemoveStaleChildren();

  HTREEITEM GetCategory() const { return m_category; }
  HTREEITEM GetLastInserted() const { return m_lastInserted; }

 private:
  HTREEITEM Current() const { return m_items.empty() ? nullptr : m_items.back(); }

  KcWorldTree* m_tree;
  KcProjectDoc* m_document;
  std::vector<HTREEITEM> m_items;
  HTREEITEM m_category = nullptr;
  HTREEITEM m_lastInserted = nullptr;
};
