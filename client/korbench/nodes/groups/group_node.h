// KcGroupNode: the scene node that holds other nodes, in an ordered list
// of references that is also their creation and drawing order. A child's
// parent link, document and owner follow the group's, and no two nodes of
// the group's subtree share a name (case ignored). A group compiles its
// children (shapes, logic nodes, links), then the composite of its shape
// and link children, then its own property block.
//
// KcCompositeNode (class 0) is the plain group the designer makes; in the
// design view it compiles visible and selectable as a whole whatever it
// holds, and a selected one shows grips when all its shapes are sizable (a
// frame otherwise). KcOptionGroupNode (class 3) groups option buttons
// (control nodes of type 5), is placed by the union of their boxes and
// compiles to an option group (glyph 12). KcGraphNode, the base of the data-driven
// graphs, names which children are axes and which are data sets.
//
// Records: KcGroupNode the shape record, u16 0x0100, the children as a
// node list; KcCompositeNode and KcOptionGroupNode then u16 0x0100;
// KcGraphNode u16 0x0100, the axis names, the data-set names.
#pragma once

#include "client/korbench/factories/shape_node_factory.h"
#include "client/korbench/nodes/shape_node.h"
#include "datapak/string_list.h"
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
  // Its own interface, then each child's under its path.
  bool GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) override;
  bool CanContain(KcDrawingNode* node) const override { return CanAddChild(node); }
  bool Compile(KcCompileSceneContext* context) override;
  bool ResolveReferences(KcDrawingNodeDLP* nodes) override;

  const KcDrawingNodeDLP& GetChildren() const { return m_children; }
  // Shapes that are not data nodes.
  virtual bool CanAddChild(KcDrawingNode* node) const;
  // The editor's insertion: each class decides what it takes.
  virtual bool InsertChild(KcDrawingNode* node, KcDrawingNode* before) = 0;
  // False for a node not of this group; the child's parent link goes.
  virtual bool RemoveChild(KcDrawingNode* child);
  virtual bool RemoveAllChildren();
  // A child's name changed: nothing to follow in a plain group.
  virtual void OnChildNameChanged(KcDrawingNode*, const CString&) {}
  // Two or more shape children, and a composite the group would take.
  virtual bool CanGroup(const KcDrawingNodeDLP* nodes) const;
  // The nodes moved, in the list's order, into the composite given (or a
  // new one with the group defaults, numbered apart in its level) standing
  // where the later of them stood; with a reference for the caller, or null
  // (also when the group stands in no level).
  virtual KcGroupNode* Group(const KcDrawingNodeDLP* nodes, KcGroupNode* composite);
  virtual bool IsChild(const KcDrawingNode* node) const { return node != nullptr && node->GetParent() == this; }
  // The composite's children take its place, in order; it goes.
  virtual bool Ungroup(KcGroupNode* composite, KcDrawingNodeDLP* moved);
  // Before `before` (at the end without it); false when it stands there.
  virtual bool MoveChild(KcDrawingNode* child, KcDrawingNode* before);
  // Whether the group places the child itself (its moves become the
  // group's); a plain group does not.
  virtual bool PlacesChild(const KcDrawingNode*) const { return false; }
  // Whether its children are selected one by one.
  virtual bool AllowsChildSelection() const { return false; }
  // Whether it stays when all its children are deleted.
  virtual bool KeepsWhenEmptied() const = 0;

  // Before `before` (at the end without it), with a reference; refused for
  // null and for a name the subtree has (the child itself included). The
  // child leaves a former group and takes this group's document and owner.
  bool AddChild(KcDrawingNode* child, KcDrawingNode* before = nullptr);
  // With deep, the first node of the subtree of that name (case ignored).
  KcDrawingNode* FindChildByName(const CString& name, bool deep) const;
  // A name no node of the subtree has: a name with trailing digits stays
  // when free; otherwise the pattern (the name less its digits and "%d"
  // when empty) with 1, 2 ...
  void MakeUniqueChildName(CString& name, CString pattern) const;
  // The children, composites and option groups replaced by their leaves.
  void CollectLeafNodes(KcDrawingNodeDLP& nodes) const;

 protected:
  // The glyph type of the group's composite.
  virtual int GetCompositeKind() const { return 11; }
  // Every shape child moves, all of them even after one failed (the parent
  // moves instead when it places the group); true when every one moved.
  bool MoveShapeChildren(const KcWPoint& delta);
  // The parent's answer when it places the group, else true.
  bool CanMoveWithParent();
  bool VisitWith(KcDrawingVisitor* visitor) override;
  bool CreateStatement(KcCompileSceneContext* context) override;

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
  bool KeepsWhenEmptied() const override { return false; }
  KcDrawingNode* Clone() const override { return new KcCompositeNode(*this); }
  // Every shape child moves (the parent moves when it places the node).
  bool MoveBy(const KcWPoint& delta) override { return MoveShapeChildren(delta); }
  bool CanMove() override { return CanMoveWithParent(); }
  // At least one shape child, and every shape child sizable.
  bool IsSizable() const override;
  // A sizable composite shows the box grips, any other a frame.
  bool HasGrips() const override { return IsSizable(); }
  bool HasSelectionFrame() const override { return !IsSizable(); }
  void CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) override;
  bool Resize(const KcWBox&, const KcWBox&, bool, bool) override { return false; }
  // Design mode: visible, selectable as a whole, whatever it holds.
  bool Compile(KcCompileSceneContext* context) override;

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override;
};

class KcOptionGroupNode : public KcGroupNode {
 public:
  KcOptionGroupNode() : KcGroupNode(IDS_OPTION_GROUP_NODE_NAME) {}
  KcOptionGroupNode(const KcOptionGroupNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void Serialize(CArchive& ar) override;
  // Option buttons only (control nodes of built-in type 5).
  bool CanAddChild(KcDrawingNode* node) const override;
  bool InsertChild(KcDrawingNode* node, KcDrawingNode* before) override {
    return CanAddChild(node) && AddChild(node, before);
  }
  bool KeepsWhenEmptied() const override { return false; }
  KcDrawingNode* Clone() const override { return new KcOptionGroupNode(*this); }
  // As the group's; in every option button's interface of the list the
  // first description of dispatch id 0 (the button's value) is hidden.
  bool GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) override;
  // The run-time option group's events (it has none of its own, so not
  // even the events every object has).
  bool GetEventIds(KcDispIDArray* ids) override;
  bool GetEventName(LONG id, CString& name) override;
  bool GetEventParameters(LONG id, KcVariableDLP* parameters) override;
  // Design mode: visible whatever it holds.
  bool Compile(KcCompileSceneContext* context) override;

  // Moves, grips and sizing as the composite's.
  bool MoveBy(const KcWPoint& delta) override { return MoveShapeChildren(delta); }
  bool CanMove() override { return CanMoveWithParent(); }
  bool IsSizable() const override;
  bool HasGrips() const override { return IsSizable(); }
  bool HasSelectionFrame() const override { return !IsSizable(); }
  // The box grips 3 pixels outside the glyph's box.
  void CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) override;
  bool Resize(const KcWBox&, const KcWBox&, bool, bool) override { return false; }
  // Moves the buttons so that their bounds centre on the point; false when
  // there are no bounds.
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  // Moves the bounds' bottom-left corner to the box's; the size stays.
  bool SetBounds(const KcWBox& box) override;

  // The union of the buttons' boxes; false without children or when a child
  // is not a control node or has no box.
  virtual bool GetBounds(KcWBox* box);

 protected:
  int GetCompositeKind() const override { return 12; }
  bool VisitWith(KcDrawingVisitor* visitor) override;
};

class KcGraphNode : public KcGroupNode {
 public:
  using KcGroupNode::KcGroupNode;
  KcGraphNode(const KcGraphNode& other);
  ~KcGraphNode() override;

  bool IsGraph() const override { return true; }
  void Serialize(CArchive& ar) override;
  // Axes and data sets the graph takes (null: whether it takes any).
  bool CanAddChild(KcDrawingNode* node) const override;
  bool InsertChild(KcDrawingNode* node, KcDrawingNode* before) override;
  // A removed axis leaves the names and every data set.
  bool RemoveChild(KcDrawingNode* child) override;
  bool RemoveAllChildren() override;
  // A renamed axis is renamed in the names and every data set.
  void OnChildNameChanged(KcDrawingNode* child, const CString& oldName) override;
  bool MoveChild(KcDrawingNode* child, KcDrawingNode* before) override;

  virtual bool CanAddAxis(KcDrawingNode* axis) const = 0;
  virtual bool AddAxis(KcDrawingNode* axis, KcDrawingNode* before);
  virtual bool CanAddDataSet(KcDrawingNode* dataSet) const = 0;
  virtual bool AddDataSet(KcDrawingNode* dataSet, KcDrawingNode* before);
  // The coordinate frame does not depend on data.
  virtual bool HasFixedCartesianAxes() const = 0;

  // The named children (one reference each); how many were found.
  int GetAxisNodes(KcDrawingNodeDLP* nodes) const;
  int GetDataSetNodes(KcDrawingNodeDLP* nodes) const;
  const KcStringDLP& GetAxisNames() const { return m_axisNames; }
  const KcStringDLP& GetDataSetNames() const { return m_dataSetNames; }

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override;
  // Makes the node the child that `name` names (a boundary, a locator): a
  // node not yet a child is added and the child the name named goes; then
  // the name is the node's. False when the node is refused as a child.
  bool AdoptNamedChild(KcDrawingNode* node, CString& name);
  // The other's axis and data-set names replace the graph's.
  void CopyNameLists(const KcGraphNode& other);

 private:
  int CollectNamed(const KcStringDLP& names, KcDrawingNodeDLP* nodes) const;

  KcStringDLP m_axisNames;
  KcStringDLP m_dataSetNames;
};

// The palette item of composites (made by grouping, not drawn).
class KcGroupNodeFactory : public KcShapeNodeFactory {
 public:
  KcGroupNodeFactory() : KcShapeNodeFactory(IDS_COMPOSITE_NODE_NAME) {}
  KcGroupNodeFactory(const KcGroupNodeFactory& other) = default;
  KcShapeNodeFactory* Clone() const override { return new KcGroupNodeFactory(*this); }
};

// Sets the group defaults on a new composite: visible, selectable,
// children selectable, background not selectable; false when the class
// lacks one of them.
bool SetGroupDefaults(KcShapeNode* node);
