// KcGroupNode: the scene node that holds other nodes, in an ordered list
// of references that is also their creation and drawing order. A child's
// parent link, document and owner follow the group's. A group compiles
// its children (shapes, logic nodes, links), then the composite of its
// shape and link children, then its own property block.
// KcCompositeNode (class 0) is the plain group the designer makes.
//
// Records: KcGroupNode the shape record, u16 0x0100, the children as a
// node list; KcCompositeNode then u16 0x0100.
#pragma once

#include "client/korbench/nodes/shape_node.h"
#include "resources/korbenchres/resource.h"

class KcGroupNode : public KcShapeNode {
 public:
  using KcShapeNode::KcShapeNode;
  // Clones of the other's children.
  KcGroupNode(const KcGroupNode& other);
  ~KcGroupNode() override;

  bool IsGroup() const override { return true; }
  // Graph nodes (which name axis and data-set children) answer true.
  virtual bool IsGraph() const { return false; }
  bool Accept(KcDrawingVisitor* visitor) override;
  void Serialize(CArchive& ar) override;
  void SetDocument(KcProjectDoc* document) override;
  void SetOwner(KcPropertyBag* owner) override;
  KcPropertyBag* FindChild(const CString& name) const override { return m_children.FindByName(name, false); }
  bool CanContain(KcDrawingNode* node) const override { return CanAddChild(node); }
  bool Compile(KcCompileSceneContext* context) override;
  bool ResolveReferences(KcDrawingNodeDLP* nodes) override;

  const KcDrawingNodeDLP& GetChildren() const { return m_children; }
  // Shapes that are not data nodes.
  virtual bool CanAddChild(KcDrawingNode* node) const { return node != nullptr && node->IsShape(); }
  // The editor's insertion: each class decides what it takes.
  virtual bool InsertChild(KcDrawingNode* node, KcDrawingNode* before) = 0;
  // Before `before` (at the end without it), with a reference; the child
  // leaves a former group and takes this group's document and owner. A
  // name used in the group's subtree is numbered away.
  bool AddChild(KcDrawingNode* child, KcDrawingNode* before = nullptr);
  bool RemoveChild(KcDrawingNode* child);
  // A child's name changed: nothing to follow in a plain group.
  virtual void OnChildRenamed(KcDrawingNode*, const CString&) {}
  // Whether the group places the child itself (its moves become the
  // group's); a plain group does not.
  virtual bool PlacesChild(const KcDrawingNode*) const { return false; }

 protected:
  // The glyph type of the group's composite.
  virtual int GetCompositeKind() const { return 11; }
  bool VisitWith(KcDrawingVisitor* visitor) override;

 private:
  KcDrawingNodeDLP m_children;
};

class KcCompositeNode : public KcGroupNode {
 public:
  explicit KcCompositeNode(UINT defaultNameId = IDS_COMPOSITE_NODE_NAME) : KcGroupNode(defaultNameId) {}
  KcCompositeNode(const KcCompositeNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void Serialize(CArchive& ar) override;
  bool CanAddChild(KcDrawingNode* node) const override { return node != nullptr; }
  bool InsertChild(KcDrawingNode* node, KcDrawingNode* before) override { return AddChild(node, before); }
  KcDrawingNode* Clone() const override { return new KcCompositeNode(*this); }

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override;
};
