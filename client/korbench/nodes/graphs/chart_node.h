// Chart nodes: a chart of the chart server on a scene. KcChartNode (class
// 1002) is the chart itself, a graph whose children are its chart axes
// (KcChartAxisNode) and its chart data sets (KcDataSetNode with an element
// type). KcChartSeriesNode (class 44) and KcChartPointNode (class 45) are
// the templates of a data series and of a data point that a chart data set
// holds (the series' first child is its point) and compiles into its
// per-series and per-point methods. Each is known by its chart-server
// element type, and its properties are those the chart server's class
// object of that type publishes; none carries layout of its own.
//
// A chart compiles the same in both modes: CreateChart, PushGlyphContext,
// its property block, InitGraph, its axes and then its data sets in the
// order of the graph's name lists, CompleteGraph, PopGlyphContext.
//
// Records: the graph (chart), group (series) or graphic (point) record,
// u16 0x0100, the element type as u32.
#pragma once

#include "client/korbench/nodes/graphs/chart_element_class.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shapes/graphic_node.h"

class KcChartPointNode;

class KcChartNode : public KcGraphNode {
 public:
  // The element type's default name when it has one (4 and 104), else the
  // string id given.
  explicit KcChartNode(int elementType = 4, UINT defaultNameId = 0);
  KcChartNode(const KcChartNode& other) = default;
  // The other's properties, name lists and element type; the class object
  // is shared. The children stay.
  KcChartNode& operator=(const KcChartNode& other);

  // Takes an element type: the default name of the type (renaming when
  // asked); other values store nothing.
  void SetDefaultNameId(UINT elementType, bool rename) override;
  void Serialize(CArchive& ar) override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  KcDrawingNode* Clone() const override { return new KcChartNode(*this); }
  // Only a given node, which the graph's rule accepts.
  bool CanContain(KcDrawingNode* node) const override { return node != nullptr && CanAddChild(node); }
  // Chart axes only (a cartesian axis is refused).
  bool CanAddAxis(KcDrawingNode* axis) const override;
  // Chart data sets only (a plain data set is refused).
  bool CanAddDataSet(KcDrawingNode* dataSet) const override;
  bool HasFixedCartesianAxes() const override { return false; }
  bool PlacesChild(const KcDrawingNode*) const override { return true; }
  bool KeepsWhenEmptied() const override { return true; }

  // The class object's Center property, when it publishes one.
  int GetLocationInfos(KcPropertyInfoDLP* infos) override;
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  bool CanSetWidth() const override { return true; }
  bool CanSetHeight() const override { return true; }
  bool SetWidth(const KcDimension& width) override;
  bool SetHeight(const KcDimension& height) override;
  bool CreateStatement(KcCompileSceneContext*) override { return false; }
  bool Compile(KcCompileSceneContext* context) override;

  int GetElementType() const { return m_class.GetElementType(); }

 private:
  // The description of the chart's Center (1), Width (2) or Height (3)
  // property, or null when the class object publishes none.
  KcPropertyInfo* ChartPropertyInfo(int which);

  KcChartElementClass m_class;
};

class KcChartSeriesNode : public KcGroupNode {
 public:
  explicit KcChartSeriesNode(int elementType = 403);
  KcChartSeriesNode(const KcChartSeriesNode& other) = default;
  KcChartSeriesNode& operator=(const KcChartSeriesNode& other);

  void SetDefaultNameId(UINT elementType, bool rename) override;
  void Serialize(CArchive& ar) override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  KcDrawingNode* Clone() const override { return new KcChartSeriesNode(*this); }
  // KcStmtCreateChartDataSeries of the object name.
  bool CreateStatement(KcCompileSceneContext* context) override;
  // As a shape: the creation statement and the property block; the point
  // compiles apart.
  bool Compile(KcCompileSceneContext* context) override { return KcShapeNode::Compile(context); }

  // Fixed structure: no child is taken or given up, nothing moves or sizes.
  bool CanAddChild(KcDrawingNode*) const override { return false; }
  bool InsertChild(KcDrawingNode*, KcDrawingNode*) override { return false; }
  bool RemoveChild(KcDrawingNode*) override { return false; }
  bool RemoveAllChildren() override { return false; }
  bool KeepsWhenEmptied() const override { return false; }
  bool MoveBy(const KcWPoint&) override { return false; }
  bool CanMove() override { return false; }
  bool SetBounds(const KcWBox&) override { return false; }
  bool Resize(const KcWBox&, const KcWBox&, bool, bool) override { return false; }
  bool IsSelectable() const override { return false; }
  bool HasBoxSelection() const override { return true; }
  void CreateGrips(KcGripView*, KcGripDLP*, KcGlyph*) override {}

  // The first child when it is a point, else null.
  KcChartPointNode* GetPointNode() const;
  int GetElementType() const { return m_class.GetElementType(); }

 private:
  KcChartElementClass m_class;
};

class KcChartPointNode : public KcGraphicNode {
 public:
  explicit KcChartPointNode(int elementType = 503);
  KcChartPointNode(const KcChartPointNode& other) = default;
  KcChartPointNode& operator=(const KcChartPointNode& other);

  void SetDefaultNameId(UINT elementType, bool rename) override;
  void Serialize(CArchive& ar) override;
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  KcDrawingNode* Clone() const override { return new KcChartPointNode(*this); }
  // KcStmtCreateChartDataPoint of the object name.
  bool CreateStatement(KcCompileSceneContext* context) override;
  // The point makes no glyph of its own.
  int GetGraphicKind() const override { return 0; }

  bool MoveBy(const KcWPoint&) override { return false; }
  bool CanMove() override { return false; }
  bool SetBounds(const KcWBox&) override { return false; }
  bool Resize(const KcWBox&, const KcWBox&, bool, bool) override { return false; }
  bool IsSelectable() const override { return false; }
  bool HasBoxSelection() const override { return true; }
  void CreateGrips(KcGripView*, KcGripDLP*, KcGlyph*) override {}

  int GetElementType() const { return m_class.GetElementType(); }

 private:
  KcChartElementClass m_class;
};
