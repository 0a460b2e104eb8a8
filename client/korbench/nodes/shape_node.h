// KcShapeNode: the base of every visible node of a scene. It walks with the
// drawing visitors as every shape does (pushes itself on the node stack,
// calls its kind's visit, VisitShapeNode unless a class says otherwise,
// and pops itself) and compiles as every shape does: its creation
// statement, then its property block.
//
// Record: the node record, then u16 0x0100.
#pragma once

#include "client/korbench/scene/drawing_node.h"

class KcShapeNode : public KcDrawingNode {
 public:
  using KcDrawingNode::KcDrawingNode;

  bool IsShape() const override { return true; }
  bool Accept(KcDrawingVisitor* visitor) override;
  void Serialize(CArchive& ar) override;
  // CreateStatement, then the property block; false when either fails.
  bool Compile(KcCompileSceneContext* context) override;
  // Appends the node's creation statement; the base has none (false).
  virtual bool CreateStatement(KcCompileSceneContext*) { return false; }

 protected:
  // The visit of the node's kind.
  virtual bool VisitWith(KcDrawingVisitor* visitor);
};
