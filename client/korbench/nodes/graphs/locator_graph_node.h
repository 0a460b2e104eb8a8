// The locator graph: one data set whose rows a drawing locator lays out (a
// cluster, an organisation chart, an inheritance tree, pie slices, a table,
// a matrix, a horizon or a spiral), built as two nodes.
//
// KcLocatorNode (class 50) is the logic node that carries the locator
// factory and the locator's own settings; it compiles to the locator's
// creation and its property block.
//
// KcLocatorGraphNode (class 1001) is the graph. It holds its locator node
// (named by the locator name) and at most one data set; the locator's
// settings show as the members of its property 2, never as a node of their
// own. Which of location, width, height and radius the graph offers
// depends on its locator, which it asks through a layout locator made once
// from the factory. At run time it compiles to the locator, the locator
// graph, its properties and its data set; in the design view, where no
// rows are fetched, to a placeholder picture of its locator's kind with its
// name as caption, placed and sized like the graph.
//
// The reference point of a graph's location depends on the locator type:
// the centre (cluster, pie slices, spiral and the others), the middle of
// the upper edge (organisation chart), the upper-left corner (inheritance
// tree, table, matrix) or the middle of the lower edge (horizon).
//
// Records: the locator node the logic-node record, u16 0x0100, the factory
// as the graphics library writes it; the graph the graph record, u16
// 0x0200, the locator name, the last bounds (0x0100 has none; a matrix
// graph of that version is moved by half its width once read).
#pragma once

#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/logic_node.h"
#include "gpk/canvas/world_geometry.h"

class KcLocator;
class KcLocatorFactory;

class KcLocatorNode : public KcLogicNode {
 public:
  // Takes a reference to the factory and the factory's default name.
  explicit KcLocatorNode(KcLocatorFactory* factory = nullptr);
  // A clone of the other's factory.
  KcLocatorNode(const KcLocatorNode& other);
  ~KcLocatorNode() override;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  KcDrawingNode* Clone() const override { return new KcLocatorNode(*this); }
  bool GetReferencedNodes(KcDrawingNodeDLP*) const override { return false; }
  // The factory's descriptions.
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void Serialize(CArchive& ar) override;
  // The locator's creation, then the property block; false without factory.
  bool Compile(KcCompileSceneContext* context) override;

  KcLocatorFactory* GetFactory() const { return m_factory; }
  // The built-in locator type, or -1 (no factory, an add-in factory).
  int GetLocatorType() const;

 private:
  KcLocatorFactory* m_factory;
};

class KcLocatorGraphNode : public KcGraphNode {
 public:
  KcLocatorGraphNode() : KcGraphNode(0u) {}
  // The locator name and last bounds; a layout locator of its own later.
  KcLocatorGraphNode(const KcLocatorGraphNode& other);
  ~KcLocatorGraphNode() override;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  // The locator type's name.
  CString GetClassName() const override { return GetLocatorTypeName(); }
  KcDrawingNode* Clone() const override { return new KcLocatorGraphNode(*this); }
  void Serialize(CArchive& ar) override;
  // The node's properties and name, then the locator node takes the other
  // locator node's properties in place of its own (when both have one; its
  // failure fails the copy), then the last bounds.
  bool Assign(const KcDrawingNode* other) override;
  // The locator graph object's descriptions; location and sizes the
  // locator does not use are not offered.
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  // A member of the locator group is read and written on the locator node.
  KcPropertyBag* ResolvePath(KcPropertyInfo* info, KcPropertyInfo** outInfo) override;
  // As a group, with the locator node's descriptions as the members of
  // property 2 and no interface of the locator node itself.
  bool GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) override;

  bool CanAddAxis(KcDrawingNode*) const override { return false; }
  // While the graph has no data set.
  bool CanAddDataSet(KcDrawingNode*) const override { return GetDataSetNames().IsEmpty(); }
  bool HasFixedCartesianAxes() const override { return false; }
  bool RemoveChild(KcDrawingNode* child) override;
  bool RemoveAllChildren() override;
  void OnChildNameChanged(KcDrawingNode* child, const CString& oldName) override;
  bool KeepsWhenEmptied() const override { return true; }
  bool CreateStatement(KcCompileSceneContext*) override { return false; }

  // The geometry the locator uses; the rest answers false.
  int GetLocationInfos(KcPropertyInfoDLP* infos) override;
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  bool CanSetWidth() const override { return !SizesByRadius(); }
  bool CanSetHeight() const override { return !SizesByRadius(); }
  bool SizesByRadius() const override { return UsesRadius(); }
  bool SetWidth(const KcDimension& width) override;
  bool SetHeight(const KcDimension& height) override;
  bool SetRadius(const KcDimension& radius) override;
  // Radius and centre, or the sizes and the type's reference point; the box
  // becomes the last bounds.
  bool SetBounds(const KcWBox& box) override;
  bool Resize(const KcWBox&, const KcWBox& newBox, bool, bool) override { return SetBounds(newBox); }
  // Run mode: locator, graph, properties, the one data set. Design mode:
  // the placeholder picture with caption.
  bool Compile(KcCompileSceneContext* context) override;

  // Makes the node the locator node: one not yet a child is added and the
  // former locator node goes. False when the node is refused as a child.
  virtual bool SetLocator(KcLocatorNode* locatorNode);

  KcLocatorNode* GetLocatorNode() const;
  const CString& GetLocatorName() const { return m_locatorName; }
  // The built-in locator type, or -1.
  int GetLocatorType() const;
  // "!!! Unknown locator type!!!" without a built-in factory.
  CString GetLocatorTypeName() const;
  // Made from the factory on first demand; null without locator node.
  KcLocator* GetLayoutLocator() const;
  bool UsesLocation() const { return (GetGeometryFlags() & 1) != 0; }
  bool UsesWidth() const { return (GetGeometryFlags() & 2) != 0; }
  bool UsesHeight() const { return (GetGeometryFlags() & 4) != 0; }
  bool UsesRadius() const { return (GetGeometryFlags() & 8) != 0; }
  // Property 3, 4 or 5 as a number; false when the locator does not use it
  // or it cannot be read.
  bool GetWidthValue(double* value);
  bool GetHeightValue(double* value);
  bool GetRadiusValue(double* value);
  const KcWBox& GetLastBounds() const { return m_lastBounds; }

 private:
  // The layout locator's plot-area flags: 1 location, 2 width, 4 height,
  // 8 radius; 0 without one.
  int GetGeometryFlags() const;
  bool GetNumberValue(LONG id, bool used, double* value);
  bool SetNumberValue(LONG id, bool used, double number);

  CString m_locatorName;
  KcWBox m_lastBounds;
  mutable KcLocator* m_layoutLocator = nullptr;
};
