// The shapes made of several point lists: KcMultiPolygonNode (class 30,
// glyph 13; closed parts with a line group 13 and a fill group 14) and
// KcMultiPolylineNode (class 31, glyph 14; open parts with a line group 8).
// Their parts are property 1, a list of point lists or a formula giving
// one. Every geometry change works on the parts as constants: a formula is
// evaluated once at design time and the result replaces it (as the main
// and the default value); the parts' bounding box is the shape's box.
//
// Records: the graphic-node record, u16 0x0101 (0x0100, read, takes the
// current path name of property 1).
#pragma once

#include "client/korbench/nodes/shapes/graphic_node.h"

class KcMftn;
class KcWPointArrayDLP;

class KcMultiPolyShapeNode : public KcGraphicNode {
 public:
  using KcGraphicNode::KcGraphicNode;

  void Serialize(CArchive& ar) override;
  int GetLocationInfos(KcPropertyInfoDLP* infos) override;
  // Not placed by one point.
  bool GetLocation(KcWPoint*) override { return false; }
  // The centre of the parts' box moves to (x, y).
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  bool MoveBy(const KcWPoint& delta) override;
  bool CanMove() override;
  bool CanSetWidth() const override { return true; }
  bool CanSetHeight() const override { return true; }
  // Scaled about the box centre; false for a box of no extent.
  bool SetWidth(const KcDimension& width) override;
  bool SetHeight(const KcDimension& height) override;

  bool SetPointSets(const KcWPointArrayDLP& pointSets);
  bool SetParts(const KcWPointArrayDLP& parts) override { return SetPointSets(parts); }
  // Takes the formula (deleted when it cannot be set).
  bool SetPointSetsFormula(KcMftn* function);

 protected:
  // The parts as constants, changed by the edit and stored as both values
  // of property 1; false when they cannot be had or the edit fails.
  template <class Edit>
  bool EditParts(Edit edit);
};

class KcMultiPolygonNode : public KcMultiPolyShapeNode {
 public:
  KcMultiPolygonNode() : KcMultiPolyShapeNode(IDS_MULTI_POLYGON_NODE_NAME) {}
  KcMultiPolygonNode(const KcMultiPolygonNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  int GetGraphicKind() const override { return 13; }
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  KcDrawingNode* Clone() const override { return new KcMultiPolygonNode(*this); }
  bool IsClosedShape() const override { return true; }
  // Moved to the new box's centre, then sized by both flagged dimensions at
  // once (SetSize) or by the one flagged.
  bool Resize(const KcWBox& oldBox, const KcWBox& newBox, bool width, bool height) override;
  // A move of (0, 0) leaves the parts as they are.
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;

  // Both dimensions scaled about the box centre; false when either extent
  // is 0.
  bool SetSize(const KcDimension& width, const KcDimension& height);
  // Member 1001 of the fill group.
  bool SetBrushColor(COLORREF color);
};

class KcMultiPolylineNode : public KcMultiPolyShapeNode {
 public:
  KcMultiPolylineNode() : KcMultiPolyShapeNode(IDS_MULTI_POLYLINE_NODE_NAME) {}
  KcMultiPolylineNode(const KcMultiPolylineNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  int GetGraphicKind() const override { return 14; }
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  KcDrawingNode* Clone() const override { return new KcMultiPolylineNode(*this); }
};
