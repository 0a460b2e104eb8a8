#include "client/korbench/nodes/shape_node.h"

#include "client/korbench/design/drawing_visitor.h"

bool KcShapeNode::Accept(KcDrawingVisitor* visitor) {
  visitor->PushNode(this);
  const bool goOn = VisitWith(visitor);
  visitor->PopNode();
  return goOn;
}

bool KcShapeNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitShapeNode(this); }
