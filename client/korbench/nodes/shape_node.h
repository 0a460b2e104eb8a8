// KcShapeNode: the base of every visible node of a scene. It walks with the
// drawing visitors as every shape does (pushes itself on the node stack,
// calls its kind's visit, VisitShapeNode unless a class says otherwise,
// and pops itself) and compiles as every shape does: its creation
// statement, then its property block.
//
// It also carries the geometry protocol through which the scene editor
// moves, sizes and re-shapes a node without knowing its kind. Position and
// size live in the node's properties: a class names the descriptions that
// hold its location (GetLocationInfos) and says which dimensions it can
// take; the base moves a node placed by one point, and resizes through
// MoveBy, SetWidth and SetHeight. A group that places its children (a
// panel) takes their moves.
//
// Record: the node record, then u16 0x0100.
#pragma once

#include "client/korbench/nodes/drawing_node.h"
#include "gpk/objects/dimension.h"

class KcAxlStmtDLP;
class KcGlyph;
class KcGripDLP;
class KcGraphNode;
class KcGripView;
class KcTableRowNode;
class KcWBox;
class KcWPoint;
class KcWPointArray;
class KcWPointArrayDLP;

class KcShapeNode : public KcDrawingNode {
 public:
  using KcDrawingNode::KcDrawingNode;

  bool IsShape() const override { return true; }
  bool IsSelectable() const override { return true; }
  // Groups take pasted shapes (clipboard kind 1043).
  bool AcceptsContent(UINT kind) const override { return IsGroup() && kind == 1043; }
  bool Accept(KcDrawingVisitor* visitor) override;
  void Serialize(CArchive& ar) override;
  // CreateStatement, then the property block; false when either fails.
  bool Compile(KcCompileSceneContext* context) override;
  // The eight box grips of a graphic glyph's box; nothing for another glyph.
  void CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) override;
  bool HasGrips() const override { return true; }

  // Appends the node's creation statement; the base has none (false).
  virtual bool CreateStatement(KcCompileSceneContext*) { return false; }

  // ------------------------------------------------------------ geometry
  // Closed outlines that carry a fill group.
  virtual bool IsClosedShape() const { return false; }
  virtual bool IsWormhole() const { return false; }
  // The object name equals the name, case ignored.
  virtual bool MatchesName(const CString& name) const;
  // Appends the descriptions that hold the location (one reference each):
  // 1 for a node placed by one point, 2 for a line, 0 for none.
  virtual int GetLocationInfos(KcPropertyInfoDLP*) { return 0; }
  // The one location property's value as a point.
  virtual bool GetLocation(KcWPoint* point);
  // Puts the node's reference point (its centre) at (x, y).
  virtual bool SetLocation(const KcDimension&, const KcDimension&) { return false; }
  // Moves by a world vector (the parent does it when it places the node).
  virtual bool MoveBy(const KcWPoint& delta);
  virtual bool CanMove();
  virtual bool CanSetWidth() const { return false; }
  virtual bool CanSetHeight() const { return false; }
  virtual bool SizesByRadius() const { return false; }
  // Width and height, or the radius.
  virtual bool IsSizable() const { return (CanSetWidth() && CanSetHeight()) || SizesByRadius(); }
  virtual bool SetWidth(const KcDimension&) { return false; }
  virtual bool SetHeight(const KcDimension&) { return false; }
  virtual bool SetRadius(const KcDimension&) { return false; }
  // Width, height, then the centre of the box; true whatever they answered.
  virtual bool SetBounds(const KcWBox& box);
  // The editor's resize from the old box to the new one, for the
  // dimensions flagged (see shape_node.cpp). When a later step fails the
  // node's location is put back.
  virtual bool Resize(const KcWBox& oldBox, const KcWBox& newBox, bool width, bool height);
  virtual bool CanMoveStartPoint() const { return false; }
  virtual bool CanMoveEndPoint() const { return false; }
  virtual bool GetStartPoint(KcWPoint*) { return false; }
  virtual bool GetEndPoint(KcWPoint*) { return false; }
  virtual bool SetStartPoint(const KcWPoint&) { return false; }
  virtual bool SetEndPoint(const KcWPoint&) { return false; }
  // The points of a polygon or polyline, and the parts (point lists,
  // copied) of a multi-part shape; false for a node of another kind.
  virtual bool SetVertices(const KcWPointArray&) { return false; }
  virtual bool SetParts(const KcWPointArrayDLP&) { return false; }

  // The design view's picture of a node that has no glyph of its own: the
  // stock image at the point, compiled in design mode into the statements
  // under the node's object name. With a caption, the image (NAME_Image)
  // and a text node (NAME_Text) showing the node's name in the box of the
  // width and height given, grouped in a composite of the node's name; as
  // long as no text node class has joined, the picture stands alone.
  // The parent when it is a table row, else null.
  KcTableRowNode* GetParentTableRow() const;
  // The parent when it is a graph node, else null.
  KcGraphNode* GetParentGraph() const;
  // Whether the node lies in a special table cell: its parent is a table
  // cell of kind 1 (KcTableCellNode::GetKind), which the node stands for
  // in the design views.
  bool IsInSpecialTableCell() const;

  bool CompilePlaceholder(KcAxlStmtDLP* statements, const CString& image, const KcWPoint& point, bool caption,
                          double width, double height);

 protected:
  // The visit of the node's kind.
  virtual bool VisitWith(KcDrawingVisitor* visitor);
  // The one location description, with a reference, or null.
  KcPropertyInfo* GetSingleLocationInfo();
};

// A list of shape nodes, one reference each.
class KcShapeNodeDLP : public TRefPtrList<KcShapeNode> {
 public:
  // Appends the shapes of the node list; how many.
  int AddShapesFrom(const KcDrawingNodeDLP& nodes);
};
