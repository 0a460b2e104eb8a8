// KcGraphicNode: the base of the basic shapes of a scene (and of the text,
// data-symbol and chart-point nodes): a shape that publishes the property
// set of its graphic object and compiles to one graphic-creation statement
// of its glyph kind. KcRectangleNode (class 37, glyph kind 6) is the
// rectangle.
//
// Records: KcGraphicNode the shape record, u16 0x0100; each basic shape
// then its own u16 version (the rectangle 0x0101; 0x0100, the older flat
// line and fill properties, is moved into the two groups when read).
#pragma once

#include "client/korbench/nodes/shape_node.h"
#include "resources/korbenchres/resource.h"

class KcGraphicNode : public KcShapeNode {
 public:
  using KcShapeNode::KcShapeNode;

  void Serialize(CArchive& ar) override;
  // KcStmtCreateGraphic of the object name and the glyph kind.
  bool CreateStatement(KcCompileSceneContext* context) override;
  // The glyph type the node creates.
  virtual int GetGraphicKind() const = 0;
  // A basic shape's walk is its push, VisitGraphicNode and its pop.
  bool IsPlainShape() const override { return true; }

 protected:
  bool VisitWith(KcDrawingVisitor* visitor) override;
};

// The shapes placed by their centre (1) and sized by their width (2) and
// height (3): rectangle, rounded rectangle, ellipse.
class KcBoxShapeNode : public KcGraphicNode {
 public:
  using KcGraphicNode::KcGraphicNode;

  bool IsClosedShape() const override { return true; }
  int GetLocationInfos(KcPropertyInfoDLP* infos) override;
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  bool CanSetWidth() const override { return true; }
  bool CanSetHeight() const override { return true; }
  bool SetWidth(const KcDimension& width) override;
  bool SetHeight(const KcDimension& height) override;

 protected:
  // The version word of the record: 0x0101; 0x0100 read moves the older
  // flat line and fill properties into the groups 20 and 21.
  void SerializeBoxVersion(CArchive& ar);
};

class KcRectangleNode : public KcBoxShapeNode {
 public:
  KcRectangleNode() : KcBoxShapeNode(IDS_RECTANGLE_NODE_NAME) {}
  // A rectangle of another default name (the rounded one).
  explicit KcRectangleNode(UINT defaultNameId) : KcBoxShapeNode(defaultNameId) {}
  KcRectangleNode(const KcRectangleNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  int GetGraphicKind() const override { return 6; }
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  KiClassInfo* GetDescribingClass() const override;
  void Serialize(CArchive& ar) override;
  KcDrawingNode* Clone() const override { return new KcRectangleNode(*this); }

  // The line (group 20) and fill (group 21) members the graph factories
  // set on backgrounds and cells: filled (104), fill colour (1001), line
  // colour (100), line type (102), line width (101), fill type (100).
  bool SetBrushFlag(bool on);
  bool SetBrushColor(COLORREF color);
  bool SetLineColor(COLORREF color);
  bool SetLineType(int type);
  bool SetLineWidth(double width);
  bool SetFillType(int type);
  // Its boolean property 12, the shadow.
  bool SetShadowed(bool on);
};
