/*
 * Gathers the wormhole nodes of the target level into the caller's list; of several nodes sharing
 * a name, the first one visited stays.
 */
#include "client/korbench/actions/get_wormholes_visitor.h"

#include "client/korbench/nodes/drawing_node.h"
#include "client/korbench/nodes/shape_node.h"

KcGetWormholesVisitor::KcGetWormholesVisitor(KcDrawingLevel* target, KcDrawingNodeDLP* wormholes)
    : KcDrawingVisitor(0), m_target(target), m_wormholes(wormholes) {}

bool KcGetWormholesVisitor::VisitWormholeNode(KcShapeNode* node) {
  // A skipped node also answers true, so the result doesn't tell whether it was added.
  if (GetCurrentLevel() != m_target) return true;
  const CString name = node->GetObjectName();
  for (POSITION position = m_wormholes->GetHeadPosition(); position != nullptr;)
    if (m_wormholes->GetNext(position)->GetObjectName().CompareNoCase(name) == 0) return true;
  m_wormholes->AddTail(node);
  return true;
}
