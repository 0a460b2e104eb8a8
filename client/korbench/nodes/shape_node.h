// KcShapeNode: the base of every visible node of a scene. It walks with the
// drawing visitors as every shape does: pushes itself on the node stack,
// calls its kind's visit (VisitShapeNode unless a class says otherwise) and
// pops itself. The geometry protocol, the grips and the compile of a shape
// join with the node classes.
#pragma once

#include "client/korbench/scene/drawing_node.h"

class KcShapeNode : public KcDrawingNode {
 public:
  using KcDrawingNode::KcDrawingNode;

  bool IsShape() const override { return true; }
  bool Accept(KcDrawingVisitor* visitor) override;

 protected:
  // The visit of the node's kind.
  virtual bool VisitWith(KcDrawingVisitor* visitor);
};
