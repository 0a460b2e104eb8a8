// KcWorldFunctionVisitor: the visitor that walks the formulas of design
// objects: every property, property value, event method source, parameter
// setting and event action of an object (KcPropertyBag::TraverseFunctions),
// and through its function-visitor side every function tree under them.
// The rename visitors of the project derive from it and override what they
// need. Every hook answers true (go on); false stops the walk.
//
// Its scene-walking side is a path visitor without start or target, so a
// world's scenes, levels and nodes are all walked; at every node the node's
// formulas are walked first (VisitNode).
#pragma once

#include "axl/functions/function_visitor.h"
#include "client/korbench/scene/drawing_visitor.h"

class KcAction;
class KcMethodSource;
class KcParamSetting;
class KcProperty;
class KcPropertyValue;

class KcWorldFunctionVisitor : public KcTraversePathVisitor, public KcFunctionVisitor {
 public:
  KcWorldFunctionVisitor();
  ~KcWorldFunctionVisitor() override;

  // Both sides visit a scene: the walk's by object, the trees' by name.
  using KcTraversePathVisitor::VisitDrawing;
  using KcFunctionVisitor::VisitDrawing;

  // The node's formulas with this visitor; false (and the walk ends) when
  // that walk stops, else the path visitor's visit of the node.
  bool VisitNode(KcDrawingNode* node) override;
  // Before the property's values.
  virtual bool VisitProperty(KcProperty* property);
  // Before the value's function tree.
  virtual bool VisitPropertyValue(KcPropertyValue* value);
  // Before a built-in method's parameter settings and action.
  virtual bool VisitMethodSource(KcMethodSource* source);
  // Before the setting's value.
  virtual bool VisitParamSetting(KcParamSetting* setting);
  // Before the action's values.
  virtual bool VisitAction(KcAction* action);
};
