/*
 * Routes logic nodes to the visitor's own call for them and adds their version word after the base
 * node record.
 */
#include "client/korbench/nodes/logic_node.h"

#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/scene/scene_format_error.h"

namespace {

constexpr WORD kLogicRecordVersion = 0x0100;

}  // namespace

bool KcLogicNode::Accept(KcDrawingVisitor* visitor) { return visitor->VisitLogicNode(this); }

void KcLogicNode::Serialize(CArchive& ar) {
  KcDrawingNode::Serialize(ar);
  SerializeSceneVersion(ar, kLogicRecordVersion);
}
