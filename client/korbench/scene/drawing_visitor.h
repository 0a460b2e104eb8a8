// Drawing visitors: walks over the design model of scenes. A scene, each of
// its levels of detail and every node accept a KcDrawingVisitor: they push
// themselves on the visitor's stacks, call the visit operation of their
// kind, walk what they hold while the answers are true, and pop themselves.
// A visit answers whether the walk goes on (below and after the object);
// false stops the whole walk.
//
// The visit operations forward along the node-class hierarchy by default,
// so a visitor overrides only the kinds it cares about:
//
//   VisitDrawing, VisitLevel, VisitNode          -> VisitPropertyBag (true)
//   VisitLink, VisitLogicNode, VisitShapeNode    -> VisitNode
//   VisitGroupNode, VisitAxisNode, VisitDataNode,
//     VisitWormholeNode, VisitGraphicNode,
//     VisitControlNode                           -> VisitShapeNode
//   VisitCompositeNode, VisitGraphNode, VisitPanelNode, VisitOptionGroupNode,
//     VisitTableCellNode, VisitTableRowNode,
//     VisitCrosstabCellNode, VisitCrosstabRowNode -> VisitGroupNode
//   VisitTableNode, VisitCrosstabNode            -> VisitGraphNode
//
// Links and logic nodes only call their visit, without pushing; shape nodes
// push themselves on the node stack. Levels and groups walk what they hold
// through Walk: a visitor that passes plain shapes by (a basic shape whose
// visit would do nothing for it) is spared their pushes and visits. A data node walks its template scene
// after its own visit; a wormhole walks its settings node in traversal
// mode 1 and its destination scene only when ShouldVisitDestination agrees
// and the scene is not on the scene stack, so cyclic wormholes end.
#pragma once

#include <algorithm>
#include <vector>

#include "datapak/ptr_list.h"
#include "platform/kernel/win_types.h"

class KcDrawing;
class KcDrawingLevel;
class KcDrawingNode;
class KcPropertyBag;
class KcPropertyBagDLP;
class KcShapeNode;

// One of a visitor's stacks: a reference held per entry, the oldest entry
// first. A walk pushes and pops once per object it enters, so the entries
// sit in one growing array rather than a list node each.
template <class T>
class TVisitorStack {
 public:
  TVisitorStack() = default;
  TVisitorStack(const TVisitorStack&) = delete;
  TVisitorStack& operator=(const TVisitorStack&) = delete;
  ~TVisitorStack() {
    for (T* entry : m_entries) entry->Release();
  }

  bool IsEmpty() const { return m_entries.empty(); }
  INT_PTR GetCount() const { return static_cast<INT_PTR>(m_entries.size()); }
  // The oldest and the newest entry, or null.
  T* GetHead() const { return m_entries.empty() ? nullptr : m_entries.front(); }
  T* GetTail() const { return m_entries.empty() ? nullptr : m_entries.back(); }
  bool Contains(const T* entry) const { return std::find(m_entries.begin(), m_entries.end(), entry) != m_entries.end(); }
  typename std::vector<T*>::const_iterator begin() const { return m_entries.begin(); }
  typename std::vector<T*>::const_iterator end() const { return m_entries.end(); }

  void Push(T* entry) {
    entry->AddRef();
    m_entries.push_back(entry);
  }
  // Removes and releases the newest entry, when there is one.
  void Pop() {
    if (m_entries.empty()) return;
    T* entry = m_entries.back();
    m_entries.pop_back();
    entry->Release();
  }

 private:
  std::vector<T*> m_entries;
};

class KcDrawingVisitor {
 public:
  explicit KcDrawingVisitor(BYTE traversalMode);
  KcDrawingVisitor(const KcDrawingVisitor&) = delete;
  KcDrawingVisitor& operator=(const KcDrawingVisitor&) = delete;
  // Releases what the stacks still hold.
  virtual ~KcDrawingVisitor();

  virtual BYTE GetTraversalMode() const { return m_traversalMode; }
  // The node's Accept, or true at once for a plain shape (see
  // KcDrawingNode::IsPlainShape) that the visitor passes by. A template
  // only so that it is made inline where the node classes are known (the
  // levels' and groups' walks), Node being KcDrawingNode.
  template <class Node>
  bool Walk(Node* node) {
    if (m_passesPlainShapes && node->IsPlainShape() && PassesBy(static_cast<KcShapeNode*>(node))) return true;
    return node->Accept(this);
  }
  // Whether a wormhole node's destination scene is walked; false here.
  virtual bool ShouldVisitDestination(KcShapeNode* wormhole);
  virtual bool VisitPropertyBag(KcPropertyBag* object);

  virtual bool VisitDrawing(KcDrawing* drawing);
  virtual bool VisitLevel(KcDrawingLevel* level);
  virtual bool VisitNode(KcDrawingNode* node);
  virtual bool VisitLink(KcDrawingNode* link);
  virtual bool VisitLogicNode(KcDrawingNode* node);
  virtual bool VisitShapeNode(KcShapeNode* node);
  virtual bool VisitGroupNode(KcShapeNode* node);
  virtual bool VisitAxisNode(KcShapeNode* node);
  virtual bool VisitDataNode(KcShapeNode* node);
  virtual bool VisitWormholeNode(KcShapeNode* node);
  virtual bool VisitGraphicNode(KcShapeNode* node);
  virtual bool VisitControlNode(KcShapeNode* node);
  virtual bool VisitCompositeNode(KcShapeNode* node);
  virtual bool VisitGraphNode(KcShapeNode* node);
  virtual bool VisitPanelNode(KcShapeNode* node);
  virtual bool VisitOptionGroupNode(KcShapeNode* node);
  virtual bool VisitTableCellNode(KcShapeNode* node);
  virtual bool VisitTableRowNode(KcShapeNode* node);
  virtual bool VisitTableNode(KcShapeNode* node);
  virtual bool VisitCrosstabNode(KcShapeNode* node);
  virtual bool VisitCrosstabCellNode(KcShapeNode* node);
  virtual bool VisitCrosstabRowNode(KcShapeNode* node);

  // The newest entry of each stack, or null.
  virtual KcDrawing* GetCurrentDrawing() const;
  virtual KcDrawingLevel* GetCurrentLevel() const;
  virtual KcShapeNode* GetCurrentNode() const;
  // Append with a reference.
  virtual void PushDrawing(KcDrawing* drawing);
  virtual void PushLevel(KcDrawingLevel* level);
  virtual void PushNode(KcShapeNode* node);
  // Remove and release the newest entry, when there is one.
  virtual void PopDrawing();
  virtual void PopLevel();
  virtual void PopNode();

  const TVisitorStack<KcDrawing>& GetDrawingStack() const { return m_drawings; }
  const TVisitorStack<KcShapeNode>& GetNodeStack() const { return m_nodes; }
  // Whether the scene is on the scene stack.
  bool IsDrawingOnStack(const KcDrawing* drawing) const { return m_drawings.Contains(drawing); }

 protected:
  // From now on Walk asks PassesBy about each plain shape.
  void PassPlainShapes() { m_passesPlainShapes = true; }
  // Whether the shape's visit would answer true having done nothing; false
  // here.
  virtual bool PassesBy(KcShapeNode* shape);

 private:
  TVisitorStack<KcDrawing> m_drawings;
  TVisitorStack<KcDrawingLevel> m_levels;
  TVisitorStack<KcShapeNode> m_nodes;
  BYTE m_traversalMode;
  bool m_passesPlainShapes = false;
};

// The base of the visitors that need the path from a scene down to one
// design object: the walk stops at the target, and the path then holds the
// chain from the scene through the level (for a scene-level node, the
// scene's first level) and the node's ancestors down to the target. A
// missing target leaves found clear and the path empty.
class KcTraversePathVisitor : public KcDrawingVisitor {
 public:
  // The path list is the caller's, or (null) one of the visitor's own.
  KcTraversePathVisitor(KcPropertyBag* target, KcPropertyBagDLP* path);
  ~KcTraversePathVisitor() override;

  // At the target: found, and the walk stops.
  bool VisitPropertyBag(KcPropertyBag* object) override;
  void PushDrawing(KcDrawing* drawing) override;
  void PushLevel(KcDrawingLevel* level) override;
  void PushNode(KcShapeNode* node) override;
  void PopDrawing() override;
  void PopLevel() override;
  void PopNode() override;

  bool IsFound() const { return m_found; }
  KcPropertyBag* GetTarget() const { return m_target; }
  KcPropertyBagDLP* GetPath() const { return m_path; }

 private:
  void AppendToPath(KcPropertyBag* object);
  void DropNewestFromPath();

  KcPropertyBag* m_target;
  KcPropertyBagDLP* m_path;
  bool m_ownsPath;
  bool m_found = false;
};
