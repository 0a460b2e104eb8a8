// The shape commands: the undoable changes to which nodes a level of
// detail holds and in what order. Insert, delete, reorder, rename, group
// and ungroup share KcShapeCmd, which keeps the nodes, where each stood
// (the sibling after it and its group) and the axis pair under which a
// node of the level is entered. Nodes a command took out stay alive in
// the command, so undo and redo put back the same objects; a group's redo
// fills the same composite again.
#pragma once

#include "client/korbench/design/lod_cmds.h"
#include "client/korbench/nodes/drawing_node.h"

class CView;
class KcGroupNode;
class KcShapeNode;
class KcShapeNodeFactory;
template <class T>
class TRefPtrList;

class KcShapeCmd : public KcLODCmd {
 public:
  // No nodes yet (group, ungroup).
  KcShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, UINT nameId);
  KcShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, KcDrawingNode* node, KcDrawingNode* xAxis,
             KcDrawingNode* yAxis, UINT nameId);
  KcShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, const KcDrawingNodeDLP& nodes, KcDrawingNode* xAxis,
             KcDrawingNode* yAxis, UINT nameId);

  int GetKind() const override { return 4; }

  const KcDrawingNodeDLP& GetNodes() const { return m_nodes; }
  // The first node that is a shape, or null.
  KcDrawingNode* GetFirstShape() const;
  // The axis pair of the entry that holds the node (or the top-level node
  // around it) in the level: none for the entry without axes. False when
  // an entry names an axis that the graph around the level does not have.
  static bool FindNodeAxes(KcDrawingLevel* level, KcDrawingNode* node, KcDrawingNode** xAxis,
                           KcDrawingNode** yAxis);
  // The children of the node's parent: its group's, else the level's.
  const KcDrawingNodeDLP& GetSiblings(KcGroupNode* parent) const;

  // With an insert-before node nothing else is kept; otherwise the sibling
  // after each node (none for a last child).
  void RememberPositions();
  // With a parent group nothing else is kept; otherwise each node's group.
  void RememberParents();
  // Places the nodes (see shape_cmds.cpp). A node that cannot be placed
  // takes back the nodes placed before it, shows 17611 and fails.
  bool InsertNodes(bool naming);
  // Every node out of its group or the level.
  bool RemoveNodes();
  // The parent's children put into the order.
  bool RestoreOrder(const KcDrawingNodeDLP& order);

 protected:
  ~KcShapeCmd() override;
  void SetInsertBefore(KcDrawingNode* node);
  void SetParentGroup(KcGroupNode* group);
  // Hint 10 with the shapes of the lists (either may be null).
  void BroadcastInsertedDeleted(const KcDrawingNodeDLP* inserted, const KcDrawingNodeDLP* deleted,
                                CView* sender = nullptr) const;
  // The name 17309-like format with the node's default name.
  void NameAfterShape(UINT formatId, UINT manyId);

  KcDrawingNodeDLP m_nodes;
  KcDrawingNodeDLP* m_nextSiblings = nullptr;
  KcDrawingNodeDLP* m_parents = nullptr;
  KcDrawingNode* m_insertBefore = nullptr;
  KcGroupNode* m_parentGroup = nullptr;
  KcDrawingNode* m_xAxis = nullptr;
  KcDrawingNode* m_yAxis = nullptr;

 private:
  bool PlaceNode(KcDrawingNode* node, KcGroupNode* group, KcDrawingNode* before);
  void TakeOut(KcDrawingNode* node, KcGroupNode* group);
};

class KcInsertShapeCmd : public KcShapeCmd {
 public:
  KcInsertShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, KcShapeNodeFactory* factory,
                   KcDrawingNode* xAxis, KcDrawingNode* yAxis, KcDrawingNode* insertBefore, KcGroupNode* parentGroup);
  KcInsertShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, KcDrawingNode* node, KcDrawingNode* xAxis,
                   KcDrawingNode* yAxis, KcDrawingNode* insertBefore, KcGroupNode* parentGroup);
  KcInsertShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, const KcDrawingNodeDLP& nodes,
                   KcDrawingNode* xAxis, KcDrawingNode* yAxis, KcDrawingNode* insertBefore,
                   KcGroupNode* parentGroup);

  bool CanRepeat() const override { return false; }
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
  KcCommand* CreateRepeatCommand() override { return nullptr; }

 private:
  KcShapeNodeFactory* m_factory = nullptr;
};

class KcDeleteShapeCmd : public KcShapeCmd {
 public:
  // Also takes the nodes that refer to the given ones (they leave with
  // them) and, for a cartesian axis of a graph, the shapes entered under
  // that axis in the graph's data-set templates (nested commands).
  KcDeleteShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, const KcDrawingNodeDLP& nodes,
                   KcDrawingNode* xAxis, KcDrawingNode* yAxis);

  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 private:
  void BuildNestedCommands();

  KcCommandDLP m_nested;
};

class KcReorderShapeCmd : public KcShapeCmd {
 public:
  KcReorderShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, KcDrawingNode* node, KcDrawingNode* insertBefore);
  KcReorderShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, const KcDrawingNodeDLP& nodes,
                    KcDrawingNode* insertBefore);

  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 private:
  void Init(KcDrawingNode* insertBefore);
  void BroadcastReordered() const;

  KcDrawingNodeDLP m_orderBefore;
  KcDrawingNodeDLP m_orderAfter;
};

class KcRenameShapeCmd : public KcShapeCmd {
 public:
  KcRenameShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, KcDrawingNode* node, const CString& newName);

  bool EnableUndo() override;
  bool EnableRedo() override;
  // A blank name shows 17741, a name another node of the level has
  // (blanks and case ignored) 17712; the same name fails silently.
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 private:
  void BroadcastRenamed() const;
  // Every formula of the world's scenes that names the node under its
  // dotted path with the old name takes the new one.
  void RenameReferences(const CString& from, const CString& to) const;

  CString m_newName;
  CString m_oldName;
  CString m_nameAfter;
};

class KcGroupShapeCmd : public KcShapeCmd {
 public:
  KcGroupShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, const KcDrawingNodeDLP& nodes);

  // Two nodes or more of one parent that the parent can group.
  static bool CanGroup(KcDrawingLevel* level, const KcDrawingNodeDLP* nodes);
  bool EnableUndo() override;
  // The work of Do, with the view that asked as the hint's sender.
  bool GroupNodes(CView* sender);
  bool Do() override { return GroupNodes(nullptr); }
  bool Undo() override;
  bool Redo() override;

  KcGroupNode* GetComposite() const { return m_composite; }

 protected:
  ~KcGroupShapeCmd() override;

 private:
  KcGroupNode* Group(KcGroupNode* composite);

  KcDrawingNodeDLP m_grouped;
  KcDrawingNodeDLP m_orderBefore;
  KcGroupNode* m_composite = nullptr;
};

class KcUnGroupShapeCmd : public KcShapeCmd {
 public:
  // One dissolved composite: where it stood, itself and its children.
  class KcGroup {
   public:
    KcGroup(KcGroupNode* parent, KcGroupNode* composite, const KcDrawingNodeDLP& children);
    KcGroup(const KcGroup&) = delete;
    KcGroup& operator=(const KcGroup&) = delete;
    ~KcGroup();

    KcGroupNode* m_parent;
    KcGroupNode* m_composite;
    KcDrawingNodeDLP m_children;
  };

  KcUnGroupShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, const KcDrawingNodeDLP& nodes);

  // At least one composite, and every composite can be dissolved.
  static bool CanUngroup(KcDrawingLevel* level, const KcDrawingNodeDLP* nodes);
  bool EnableUndo() override;
  bool EnableRedo() override;
  bool UngroupNodes(CView* sender);
  bool Do() override { return UngroupNodes(nullptr); }
  // What the ungrouping leaves to select: the freed children and the
  // selected nodes that were no composite.
  const KcDrawingNodeDLP& GetNewSelection() const { return m_newSelection; }
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcUnGroupShapeCmd() override;

 private:
  bool Dissolve(KcGroupNode* parent, KcGroupNode* composite, KcDrawingNodeDLP* children);
  KcGroupNode* Regroup(KcGroup* group);
  void ClearGroups();

  KcDrawingNodeDLP m_selected;
  TPtrList<KcGroup> m_groups;
  KcDrawingNodeDLP m_newSelection;
};
