// KcWorldFunctionVisitor: the visitor that walks the formulas of design
// objects: every property, property value, event method source, parameter
// setting and event action of an object (KcPropertyBag::TraverseFunctions),
// and through its function-visitor side every function tree under them.
// The rename visitors of the project derive from it and override what they
// need. Every hook answers true (go on); false stops the walk.
//
// Its scene-walking side (the path visitor over every scene, level and node
// of a world) joins it with the design canvas's drawing visitors.
#pragma once

#include "axl/functions/function_visitor.h"

class KcAction;
class KcMethodSource;
class KcParamSetting;
class KcProperty;
class KcPropertyValue;

class KcWorldFunctionVisitor : public KcFunctionVisitor {
 public:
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
