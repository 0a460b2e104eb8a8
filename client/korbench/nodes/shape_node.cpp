#include "client/korbench/nodes/shape_node.h"

#include "client/korbench/design/drawing_visitor.h"
#include "client/korbench/scene/scene_format_error.h"

namespace {

constexpr WORD kShapeRecordVersion = 0x0100;

}  // namespace

bool KcShapeNode::Accept(KcDrawingVisitor* visitor) {
  visitor->PushNode(this);
  const bool goOn = VisitWith(visitor);
  visitor->PopNode();
  return goOn;
}

bool KcShapeNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitShapeNode(this); }

void KcShapeNode::Serialize(CArchive& ar) {
  KcDrawingNode::Serialize(ar);
  SerializeSceneVersion(ar, kShapeRecordVersion);
}

bool KcShapeNode::Compile(KcCompileSceneContext* context) {
  return CreateStatement(context) && CompileProperties(context);
}
