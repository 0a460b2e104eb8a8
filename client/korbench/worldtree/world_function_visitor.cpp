/*
 * Default answers that let a walk over formulas go on, so a derived visitor overrides just the
 * hooks it cares about.
 */
#include "client/korbench/worldtree/world_function_visitor.h"

bool KcWorldFunctionVisitor::VisitProperty(KcProperty*) { return true; }
bool KcWorldFunctionVisitor::VisitPropertyValue(KcPropertyValue*) { return true; }
bool KcWorldFunctionVisitor::VisitMethodSource(KcMethodSource*) { return true; }
bool KcWorldFunctionVisitor::VisitParamSetting(KcParamSetting*) { return true; }
bool KcWorldFunctionVisitor::VisitAction(KcAction*) { return true; }
