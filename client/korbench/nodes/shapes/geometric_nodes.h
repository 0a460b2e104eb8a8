// The basic shapes beside the rectangle (graphic_node.h): each publishes the
// properties of its graphic object, keeps its geometry in them and compiles
// to one graphic-creation statement of its glyph kind and its property block.
//
//   class  node               glyph  record  geometry
//   32     KcEllipseNode      2      0x0101  centre 1, width 2, height 3
//   38     KcRoundRectNode    7      0x0101  the same, corner radius 15
//   33     KcImageNode        3      0x0103  centre 1, scales 7 and 8 (%)
//   34     KcLineNode         9      0x0101  start 1, end 2
//   35     KcPolygonNode      4      0x0101  vertices 1
//   36     KcPolylineNode     5      0x0101  vertices 1
//
// Older records: an ellipse or rounded rectangle 0x0100 moves its flat line
// and fill properties into the groups 20 and 21; a line 0x0100 its line
// properties into group 9; a polygon 0x0100 into groups 13 and 14; a
// polyline 0x0100 into group 13; an image 0x0102 drops property 6, and 0x0100
// and 0x0101 are the file format exception with cause 2 (other versions
// cause 1).
//
// A vertex shape edits its vertices as constants: a formula is evaluated
// once at design time and replaced by the moved or scaled points.
#pragma once

#include "client/korbench/nodes/shapes/graphic_node.h"

class KcWPointArray;

class KcEllipseNode : public KcBoxShapeNode {
 public:
  KcEllipseNode() : KcBoxShapeNode(IDS_ELLIPSE_NODE_NAME) {}
  KcEllipseNode(const KcEllipseNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  int GetGraphicKind() const override { return 2; }
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  KiClassInfo* GetDescribingClass() const override;
  void Serialize(CArchive& ar) override;
  KcDrawingNode* Clone() const override { return new KcEllipseNode(*this); }
  // Fill group 21: whether it fills (104), its colour (1001).
  virtual bool SetBrushFlag(bool on);
  virtual bool SetBrushColor(COLORREF color);
};

class KcRoundRectNode : public KcRectangleNode {
 public:
  KcRoundRectNode();
  KcRoundRectNode(const KcRoundRectNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  int GetGraphicKind() const override { return 7; }
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  KiClassInfo* GetDescribingClass() const override;
  KcDrawingNode* Clone() const override { return new KcRoundRectNode(*this); }
  // The corner radius (15).
  bool SetRadius(const KcDimension& radius) override;
};

class KcImageNode : public KcGraphicNode {
 public:
  KcImageNode() : KcGraphicNode(IDS_IMAGE_NODE_NAME) {}
  KcImageNode(const KcImageNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  int GetGraphicKind() const override { return 3; }
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void Serialize(CArchive& ar) override;
  KcDrawingNode* Clone() const override { return new KcImageNode(*this); }
  int GetLocationInfos(KcPropertyInfoDLP* infos) override;
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  // Sized by its scales, not by width and height.
  bool IsSizable() const override { return true; }
  // Moves to the new box's centre and scales each flagged dimension by the
  // new over the old extent (a stored scale absent counts as 100%); false
  // for an old extent of 0.
  bool Resize(const KcWBox& oldBox, const KcWBox& newBox, bool width, bool height) override;
  // Property 5 names the stock image; false for an empty name.
  bool SetImageSource(const CString& name);
  // In the design view a picture that cannot be found shows as the
  // placeholder picture (the built-in stock image of string 214).
  bool Compile(KcCompileSceneContext* context) override;
  // Whether property 5 (its value, else its default) names a stock image
  // of the project or a built-in one, or a local file that exists.
  bool IsPictureFound() const;
};

class KcLineNode : public KcGraphicNode {
 public:
  KcLineNode() : KcGraphicNode(IDS_LINE_NODE_NAME) {}
  KcLineNode(const KcLineNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  int GetGraphicKind() const override { return 9; }
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void Serialize(CArchive& ar) override;
  KcDrawingNode* Clone() const override { return new KcLineNode(*this); }
  // Start (1) and end (2).
  int GetLocationInfos(KcPropertyInfoDLP* infos) override;
  // The midpoint.
  bool GetLocation(KcWPoint* point) override;
  // Both points move so that the midpoint lands on (x, y).
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  bool MoveBy(const KcWPoint& delta) override;
  bool CanMove() override;
  bool CanSetWidth() const override { return true; }
  bool CanSetHeight() const override { return true; }
  // Keeps the midpoint and the direction: the point with the larger (or,
  // equal, the start) coordinate gets mean + extent / 2.
  bool SetWidth(const KcDimension& width) override;
  bool SetHeight(const KcDimension& height) override;
  bool CanMoveStartPoint() const override { return true; }
  bool CanMoveEndPoint() const override { return true; }
  bool GetStartPoint(KcWPoint* point) override;
  bool GetEndPoint(KcWPoint* point) override;
  bool SetStartPoint(const KcWPoint& point) override;
  bool SetEndPoint(const KcWPoint& point) override;
  // Grips 8 and 9 at the start and end, in place of the box grips.
  void CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) override;
  // Arrowheads on (member 104 of the groups 20 and 21).
  bool SetArrowheads(bool start, bool end);

 private:
  bool SetExtent(double extent, bool horizontal);
};

// A polygon or polyline: its vertices (1) are moved and scaled as
// constants.
class KcVertexShapeNode : public KcGraphicNode {
 public:
  using KcGraphicNode::KcGraphicNode;

  int GetLocationInfos(KcPropertyInfoDLP* infos) override;
  // Not placed by one point.
  bool GetLocation(KcWPoint*) override { return false; }
  // The centre of the vertices' box moves to (x, y).
  bool SetLocation(const KcDimension& x, const KcDimension& y) override;
  bool MoveBy(const KcWPoint& delta) override;
  bool CanMove() override;
  bool CanSetWidth() const override { return true; }
  bool CanSetHeight() const override { return true; }
  // Scaled about the box centre; false for a box of no extent.
  bool SetWidth(const KcDimension& width) override;
  bool SetHeight(const KcDimension& height) override;
  bool SetVertices(const KcWPointArray& points) override;

 private:
  // The vertices as constants, changed by the edit and stored as both
  // values of property 1; false when they cannot be had or the edit fails.
  template <class Edit>
  bool EditVertices(Edit edit);
};

class KcPolygonNode : public KcVertexShapeNode {
 public:
  KcPolygonNode() : KcVertexShapeNode(IDS_POLYGON_NODE_NAME) {}
  KcPolygonNode(const KcPolygonNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  int GetGraphicKind() const override { return 4; }
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void Serialize(CArchive& ar) override;
  KcDrawingNode* Clone() const override { return new KcPolygonNode(*this); }
  bool IsClosedShape() const override { return true; }
};

class KcPolylineNode : public KcVertexShapeNode {
 public:
  KcPolylineNode() : KcVertexShapeNode(IDS_POLYLINE_NODE_NAME) {}
  KcPolylineNode(const KcPolylineNode& other) = default;

  void GetClass(KcDrawingNodeClass& nodeClass) const override;
  int GetGraphicKind() const override { return 5; }
  bool FillPropertyInfos(KcPropertyInfoDLP* infos) override;
  void Serialize(CArchive& ar) override;
  KcDrawingNode* Clone() const override { return new KcPolylineNode(*this); }
};
