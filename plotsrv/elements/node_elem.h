// The element tree of a chart: KcNodeElem, an element with a place in the
// tree, an object position and the bounding rectangle of its last drawing;
// KcGroupElem, a node with children (one reference each). The chart
// (chart_elem.h) is the root group; the plot area, axes and data sets are
// its children.
//
// Drawing: every node's DoDraw first runs the node step KcNodeElem::DoDraw,
// which answers 0 for an invisible node (nothing is drawn), sets the path's
// view transform from the node's object position when it has one and starts
// a new bounding box; the node ends with SaveBoundingRect.
#pragma once

#include "datapak/ptr_list.h"
#include "plotsrv/elements/element.h"

class KcChartElem;
class KcGroupElem;
class KcPlotAreaElem;

// The object position of a node: rotation angles in degrees, the centre and
// viewing distance (0: parallel projection) and the cube's extents in twips,
// and the flags (bit 0 three-dimensional, bit 1 flat text).
struct tagOBJPOS {
  short alpha = 0;
  short beta = 0;
  short gamma = 0;
  int originX = 0;
  int originY = 0;
  int perspective = 0;
  int sizeX = 0;
  int sizeY = 0;
  int sizeZ = 0;
  unsigned char flags = 0;
};

class KcNodeElem : public KcElement {
 public:
  // The chart the node belongs to: the parent's; null without a parent.
  virtual KcChartElem* GetChartGroup();
  // The plot area of the node's chart; null without a chart.
  virtual KcPlotAreaElem* GetPlotArea();
  virtual bool IsGroupNode() const { return false; }
  virtual bool IsAxisNode() const { return false; }
  virtual bool IsDataNode() const { return false; }
  virtual bool IsLegendNode() const { return false; }
  // False in the node: it has no position of its own.
  virtual bool GetObjectPosition(tagOBJPOS* position);
  virtual bool SetObjectPosition(const tagOBJPOS* position);
  // Nothing in the node.
  virtual void SetDefaultRotation() {}
  // Every node draws itself into the path after the node step (below); 0
  // when nothing was drawn.
  virtual int DoDraw(KcPath* path) = 0;

  KcGroupElem* GetGroup() const { return m_parent; }
  void DetachFromParent() { m_parent = nullptr; }
  const tagOBJPOS& GetPosition() const { return m_position; }
  bool GetBoundingRect(KcWBox* box) const {
    *box = m_boundingRect;
    return true;
  }
  void SetBoundingRect(const KcWBox& box) { m_boundingRect = box; }
  // Copies the path's bounding box (unless the node drew nothing) and stops
  // the path collecting.
  void SaveBoundingRect(KcPath* path);

 protected:
  friend class KcGroupElem;

  tagOBJPOS m_position;
  KcWBox m_boundingRect;

 private:
  KcGroupElem* m_parent = nullptr;
};

class KcNodeElemDLP : public TRefPtrList<KcNodeElem> {};

class KcGroupElem : public KcNodeElem {
 public:
  bool IsGroupNode() const override { return true; }
  // A group has a position of its own.
  bool GetObjectPosition(tagOBJPOS* position) override;
  bool SetObjectPosition(const tagOBJPOS* position) override;

  // The box becomes the bounding rectangle, and its centre and size (each
  // truncated toward zero) the position's origin and X and Y sizes.
  virtual void SetBoundingRect(const KcWBox& box);
  // Nothing unless the node is this group's child: then it is let go.
  virtual void RemoveChild(KcNodeElem* node);
  virtual void RemoveAllChildren();

  const KcNodeElemDLP* GetChildren() const { return &m_children; }
  int GetChildCount() const { return static_cast<int>(m_children.GetCount()); }
  // Appends the node with a reference and becomes its parent; false for
  // null.
  bool AddChild(KcNodeElem* node);
  // The union of the visible children's non-empty bounding rectangles;
  // false, the box untouched, when there is none.
  bool ComputeBoundingRect(KcWBox* box) const;

 protected:
  ~KcGroupElem() override;

  KcNodeElemDLP m_children;
};
