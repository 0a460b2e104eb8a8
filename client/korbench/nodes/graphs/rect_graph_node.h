// KcRectangleGraphNode (class 1000): the design node of a cartesian graph,
// a rectangular plotting area between its X and Y axes, with data sets
// whose rows the axes place and at most one rectangle child as its frame
// (the boundary, named by the boundary name). The graph places every child:
// moving any part moves the whole graph.
//
// It compiles its boundary, its axes, then the rectangular graph with one
// cartesian axis locator for every pair of axes (or single axis, or none)
// that some data set's template really places nodes by, its property
// block, and its data sets between an init-graph and a complete-graph
// statement.
//
// Record: the graph record, u16 0x0100, the boundary name.
#pragma once

#include "client/korbench/nodes/groups/group_node.h"

class KcGraphAxis;

class KcRectangleGraphNode : public KcGraphNode {
 public:
  KcRectangleGraphNode() : KcGraphNode(0u) {}
  KcRectangleGraphNode(const KcRectangleGraphNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  KcDrawingNode* Clone() const override { return new KcRectangleGraphNode(*this); }
  void Serialize(CArchive& ar) override;
  // The rectangular graph object's descriptions.
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  // As a group; the boundary's location, width and height are not offered:
  // the graph places and sizes its frame.
  bool GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) override;

  // Axes, data sets and a rectangle.
  bool CanAddChild(KcDrawingNode* node) const override;
  // A rectangle becomes the boundary (moved before `before` when given).
  bool InsertChild(KcDrawingNode* node, KcDrawingNode* before) override;
  bool RemoveChild(KcDrawingNode* child) override;
  bool RemoveAllChildren() override;
  // The boundary name follows its rectangle (case counted).
  void OnChildNameChanged(KcDrawingNode* child, const CString& oldName) override;
  bool PlacesChild(const KcDrawingNode*) const override { return true; }
  bool KeepsWhenEmptied() const override { return true; }
  // Cartesian axes (a child without the axis questions is no axis).
  bool CanAddAxis(KcDrawingNode* axis) const override;
  // Plain data sets.
  bool CanAddDataSet(KcDrawingNode* dataSet) const override;
  // One X and one Y cartesian axis whose limits are both constant and not
  // automatic.
  bool HasFixedCartesianAxes() const override;

  int GetLocationInfos(KcPropertyInfoDLP* infos) override;
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  bool CanSetWidth() const override { return true; }
  bool CanSetHeight() const override { return true; }
  bool SetWidth(const KcDimension& width) override;
  bool SetHeight(const KcDimension& height) override;
  bool CreateStatement(KcCompileSceneContext*) override { return false; }
  bool Compile(KcCompileSceneContext* context) override;

  // Makes the rectangle the boundary: a rectangle not yet a child is added
  // and the former boundary goes; one already a child stays where it is.
  // False when the rectangle is refused as a child.
  virtual bool SetBoundary(KcDrawingNode* rectangle);
  virtual bool SetWidthFormula(KcNftn* function);
  virtual bool SetHeightFormula(KcNftn* function);
  // Whether some data set (null: the graph's own) places nodes by the pair
  // of axes (either may be null) in a level of its template.
  virtual bool NeedsLocator(const KcDrawingNodeDLP* dataSets, KcDrawingNode* xAxis, KcDrawingNode* yAxis) const;

  const CString& GetBoundaryName() const { return m_boundaryName; }
  // The axis questions of a child, or null for a child that is no axis.
  static KcGraphAxis* AsGraphAxis(KcDrawingNode* node);

 private:
  CString m_boundaryName;
};
