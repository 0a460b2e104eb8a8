/*
 * Joins the scene walk and the formula walk in one object: VisitNode hands this same visitor to
 * the node, so state a derived class records in one hook is there for the next.
 */
#include "client/korbench/formula/world_function_visitor.h"

#include "client/korbench/nodes/drawing_node.h"

KcWorldFunctionVisitor::KcWorldFunctionVisitor() : KcTraversePathVisitor(nullptr, nullptr) {}

KcWorldFunctionVisitor::~KcWorldFunctionVisitor() = default;

bool KcWorldFunctionVisitor::VisitNode(KcDrawingNode* node) {
  // A null node has no formulas to walk but still reaches the path visitor.
  if (node != nullptr && !node->TraverseFunctions(this)) return false;
  return KcTraversePathVisitor::VisitNode(node);
}

bool KcWorldFunctionVisitor::VisitProperty(KcProperty*) { return true; }
bool KcWorldFunctionVisitor::VisitPropertyValue(KcPropertyValue*) { return true; }
bool KcWorldFunctionVisitor::VisitMethodSource(KcMethodSource*) { return true; }
bool KcWorldFunctionVisitor::VisitParamSetting(KcParamSetting*) { return true; }
bool KcWorldFunctionVisitor::VisitAction(KcAction*) { return true; }
