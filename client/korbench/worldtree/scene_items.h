// The world tree's items of everything inside a scene: the scene itself
// (root scene item), its parameters and viewpoints, its levels of detail
// and the shape, data and wormhole nodes of each level. An item never
// changes the model itself: it calls the project document's undoable
// operation, whose update hint then brings the tree up to date.
#pragma once

#include "client/korbench/query/query_observer.h"
#include "client/korbench/worldtree/world_tree_item.h"

class KcGroupNode;
class KcShapeNode;

// The base of the scene-level items: holds the scene.
class KcSceneItem : public KcWorldTreeItem {
 public:
  KcSceneItem(KcWorldTree* tree, KcProjectDoc* document, UINT resourceId, KcDrawing* drawing);
  KcDrawing* GetDrawing() const override { return m_drawing.Get(); }
  // The component document the scene records as its owner.
  KcComponentDoc* GetComponentDoc() const override;
  // Opens the scene editor on the item's drawing and level, the item's
  // node selected.
  bool DoDefaultAction() override;

 private:
  TItemRef<KcDrawing> m_drawing;
};

class KcRootSceneItem : public KcSceneItem {
 public:
  static constexpr UINT kResourceId = 104;
  KcRootSceneItem(KcWorldTree* tree, KcProjectDoc* document, KcDrawing* drawing)
      : KcSceneItem(tree, document, kResourceId, drawing) {}
  const void* GetElement() const override { return GetDrawing(); }
  CString GetLabel() const override;
  KcWorldTreeItem* Clone() const override { return new KcRootSceneItem(*this); }
  bool CanCopy() const override { return true; }
  bool CanDelete() const override { return true; }
  bool CanRename() const override { return true; }
  bool Rename(const CString& newName) override;
  bool Delete() override;
  // The scene's paste: levels before the anchor's level, parameters,
  // viewpoints.
  bool CanAccept(WORD kind) const override;
  bool IsOrderedTarget(WORD kind) const override;
  bool CanAcceptData(COleDataObject* dataObject, HTREEITEM anchor) const override;
  bool Paste(COleDataObject* dataObject, HTREEITEM anchor = nullptr) override;
};

// A parameter of the scene.
class KcSceneVarItem : public KcSceneItem {
 public:
  static constexpr UINT kResourceId = 17116;
  KcSceneVarItem(KcWorldTree* tree, KcProjectDoc* document, KcDrawing* drawing, KcVariable* parameter);
  const void* GetElement() const override { return m_parameter.Get(); }
  KcVariable* GetVariable() const override { return m_parameter.Get(); }
  CString GetLabel() const override;
  KcWorldTreeItem* Clone() const override { return new KcSceneVarItem(*this); }
  bool CanCopy() const override { return true; }
  // Built-in parameters are renamed, never deleted.
  bool CanDelete() const override;
  bool CanRename() const override { return m_parameter.Get() != nullptr; }
  bool HasProperties() const override { return m_parameter.Get() != nullptr; }
  bool Delete() override;
  bool Rename(const CString& newName) override;
  bool EditProperties() override;
  bool DoDefaultAction() override;

 private:
  TItemRef<KcVariable> m_parameter;
};

class KcViewpointItem : public KcSceneItem {
 public:
  static constexpr UINT kResourceId = 17118;
  KcViewpointItem(KcWorldTree* tree, KcProjectDoc* document, KcDrawing* drawing, KcViewpoint* viewpoint);
  const void* GetElement() const override { return m_viewpoint.Get(); }
  KcViewpoint* GetViewpoint() const override { return m_viewpoint.Get(); }
  CString GetLabel() const override;
  KcWorldTreeItem* Clone() const override { return new KcViewpointItem(*this); }
  bool CanCopy() const override { return true; }
  // A built-in viewpoint is neither deleted nor renamed.
  bool CanDelete() const override;
  bool CanRename() const override { return CanDelete(); }
  bool HasProperties() const override { return m_viewpoint.Get() != nullptr; }
  bool Delete() override;
  bool Rename(const CString& newName) override;
  bool EditProperties() override;
  bool DoDefaultAction() override;

 private:
  TItemRef<KcViewpoint> m_viewpoint;
};

class KcLevelOfDetailItem : public KcSceneItem {
 public:
  static constexpr UINT kResourceId = 17226;
  KcLevelOfDetailItem(KcWorldTree* tree, KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level);
  const void* GetElement() const override { return m_level.Get(); }
  KcDrawingLevel* GetLevel() const override { return m_level.Get(); }
  // The level's name as read at construction and by Refresh.
  CString GetLabel() const override { return m_label; }
  KcWorldTreeItem* Clone() const override { return new KcLevelOfDetailItem(*this); }
  void Refresh() override;
  bool CanCopy() const override { return true; }
  // Not the scene's only level.
  bool CanDelete() const override;
  bool Delete() override;
  // Nodes pasted before the anchor's node; children reordered.
  bool CanAccept(WORD kind) const override;
  bool IsOrderedTarget(WORD) const override { return true; }
  bool IsInsertPoint(WORD kind) const override;
  bool CanAcceptData(COleDataObject* dataObject, HTREEITEM anchor) const override;
  bool Paste(COleDataObject* dataObject, HTREEITEM anchor = nullptr) override;
  bool MoveChild(HTREEITEM item, HTREEITEM anchor) override;

 private:
  TItemRef<KcDrawingLevel> m_level;
  CString m_label;
};

// A node of a level (also the base of the data and wormhole items).
class KcShapeItem : public KcSceneItem {
 public:
  static constexpr UINT kResourceId = 17119;
  // A resource number of 0 takes the node's default-name string id.
  KcShapeItem(KcWorldTree* tree, KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level, KcShapeNode* node,
              UINT resourceId = 0);
  const void* GetElement() const override;
  KcDrawingLevel* GetLevel() const override { return m_level.Get(); }
  KcDrawingNode* GetNode() const override;
  KcShapeNode* GetShapeNode() const { return m_node.Get(); }
  CString GetLabel() const override;
  KcWorldTreeItem* Clone() const override { return new KcShapeItem(*this); }
  // 17119 for a node without children, 17217 for a graph, 17115 for any
  // other node with children.
  UINT GetMenuId() const override;
  UINT GetIconId(UINT) const override { return kResourceId; }
  bool CanCopy() const override { return true; }
  bool CanDelete() const override { return m_node.Get() != nullptr; }
  bool CanRename() const override { return m_node.Get() != nullptr; }
  // The project's undoable rename (references to the node follow).
  bool Rename(const CString& newName) override;
  bool Delete() override;
  bool IsInsertPoint(WORD kind) const override;
  // A group's item takes shapes (kind 1043) among its children: pasted
  // before the anchor's node into the group, children reordered.
  bool CanAccept(WORD kind) const override;
  bool IsOrderedTarget(WORD) const override { return GetGroupNode() != nullptr; }
  bool CanAcceptData(COleDataObject* dataObject, HTREEITEM anchor) const override;
  bool Paste(COleDataObject* dataObject, HTREEITEM anchor = nullptr) override;
  bool MoveChild(HTREEITEM item, HTREEITEM anchor) override;

 private:
  // The node when it is a group, else null.
  KcGroupNode* GetGroupNode() const;

  TItemRef<KcDrawingLevel> m_level;
  TItemRef<KcShapeNode> m_node;
};

// A data node: shows its query's name, holds the levels and nodes of its
// template drawing, and follows its query's renames.
class KcDataItem : public KcShapeItem, public KcQueryObserver {
 public:
  static constexpr UINT kResourceId = 17315;
  KcDataItem(KcWorldTree* tree, KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level, KcShapeNode* node);
  KcDataItem(const KcDataItem& other);
  ~KcDataItem() override;

  const void* GetSecondElement() const override { return m_template.Get(); }
  KcDrawing* GetEditDrawing() const override { return m_template.Get(); }
  KcDrawingLevel* GetEditLevel() const override { return nullptr; }
  CString GetLabel() const override { return m_label; }
  KcWorldTreeItem* Clone() const override { return new KcDataItem(*this); }
  UINT GetMenuId() const override { return kResourceId; }
  // Re-binds the observed query; "name (query)", the bare name without a
  // data link.
  void Refresh() override;
  // Takes the node's current template drawing; whether it changed.
  bool RefreshTemplateDrawing();
  void SetObservedQuery(KcQuery* query);
  KcQuery* GetObservedQuery() const { return m_query; }

  void OnRemoveQueryFromDocument(KcQuery* query, KcProjectDoc* document) override;
  void OnQueryDeleted(KcQuery*) override {}
  void OnQueryRenamed(KcQuery* query, const CString& oldName) override;
  void OnQueryModified(KcQuery*, bool) override {}

 private:
  TItemRef<KcDrawing> m_template;
  KcQuery* m_query = nullptr;  // one reference while observed
  CString m_label;
};

// A wormhole node: shows its destination scene.
class KcWormholeItem : public KcShapeItem {
 public:
  static constexpr UINT kMenuId = 17187;
  KcWormholeItem(KcWorldTree* tree, KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level,
                 KcShapeNode* node);
  CString GetLabel() const override { return m_label; }
  KcWorldTreeItem* Clone() const override { return new KcWormholeItem(*this); }
  UINT GetMenuId() const override { return kMenuId; }
  // "name (destination)".
  void Refresh() override;

 private:
  CString m_label;
};
