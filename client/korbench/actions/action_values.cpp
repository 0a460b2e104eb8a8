/*
 * Moves property values and their function trees between owners while keeping one owner for each.
 * CloneTree relies on HaveTags having passed for the same value, since it checks neither the
 * pointer, the function nor its family.
 */
#include "client/korbench/actions/action_values.h"

#include <memory>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "client/korbench/props/property_value.h"
#include "gpk/props/multi_string.h"

namespace korvane::studio::actions {

void SetValue(KcPropertyValue*& slot, KcPropertyValue* value) {
  if (value != slot) delete slot;
  slot = value;
}

bool CopyValue(const KcPropertyValue* value, KcPropertyValue*& copy) {
  copy = value != nullptr ? value->Clone() : nullptr;
  // A null source counts as copied; only a clone that came back null fails.
  return value == nullptr || copy != nullptr;
}

bool HaveTags(std::initializer_list<std::pair<const KcPropertyValue*, KePropertyType>> values) {
  for (const auto& [value, tag] : values)
    if (value == nullptr || value->GetType() != tag || value->GetFunction() == nullptr) return false;
  return true;
}

template <class Family>
Family* CloneTree(const KcPropertyValue* value) {
  return static_cast<Family*>(value->GetFunction()->CloneFunction());
}

// The template's body is in this source file, so a further family needs its own instantiation here
// to link.
template KcSftn* CloneTree<KcSftn>(const KcPropertyValue*);
template KcBftn* CloneTree<KcBftn>(const KcPropertyValue*);
template KcNftn* CloneTree<KcNftn>(const KcPropertyValue*);

bool TraverseValues(KcWorldFunctionVisitor* visitor, std::initializer_list<KcPropertyValue*> values) {
  for (KcPropertyValue* value : values)
    if (value != nullptr && !value->TraverseFunctions(visitor)) return false;
  return true;
}

bool ValueFromArgument(const KcFunction* argument, KcPropertyValue*& value) {
  // Whatever the caller's pointer held is overwritten, not deleted.
  value = nullptr;
  if (argument == nullptr) return false;
  std::unique_ptr<KcFunction> copy(argument->CloneFunction());
  if (copy == nullptr) return false;
  value = CreatePropertyValueForFunction(copy.get());
  if (value == nullptr) return false;
  // The value owns the tree from here; until then a failed return frees it.
  copy.release();
  return true;
}

bool SourceText(const CString& sourceTexts, int index, CString& text) {
  const KcMultiString pieces(sourceTexts);
  if (pieces.GetSize() <= index) return false;
  text = pieces.GetAt(index);
  return true;
}

}  // namespace korvane::studio::actions
