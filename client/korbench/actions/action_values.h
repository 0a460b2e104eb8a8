// What the event actions share about their values: replacing an owned
// value, copying, the tag checks of compiling, and the value made of a
// statement argument of an older file.
#pragma once

#include <initializer_list>
#include <utility>

#include "gpk/props/property_type.h"
#include "platform/afx/afx.h"

class KcFunction;
class KcPropertyValue;
class KcWorldFunctionVisitor;

namespace korvane::studio::actions {

// Adopts the value into the slot, deleting the one held unless the same.
void SetValue(KcPropertyValue*& slot, KcPropertyValue* value);
// A copy of the value (null for null); false when memory ran out.
bool CopyValue(const KcPropertyValue* value, KcPropertyValue*& copy);
// Every value is present with its tag, checked in order.
bool HaveTags(std::initializer_list<std::pair<const KcPropertyValue*, KePropertyType>> values);
// A copy of the value's tree, as the family the tag checks promised.
template <class Family>
Family* CloneTree(const KcPropertyValue* value);
// Each present value's traversal, in order; false stops.
bool TraverseValues(KcWorldFunctionVisitor* visitor, std::initializer_list<KcPropertyValue*> values);
// A value of the tree's kind over a copy of a statement argument; false
// for a missing argument or when memory ran out.
bool ValueFromArgument(const KcFunction* argument, KcPropertyValue*& value);
// The piece at the index of a multi-string of source texts, or false.
bool SourceText(const CString& sourceTexts, int index, CString& text);

}  // namespace korvane::studio::actions
