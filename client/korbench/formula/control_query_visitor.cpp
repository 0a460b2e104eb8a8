/*
 * Evaluates the query-name operands found in function trees and compares them, so that one object
 * ends up with one query. Returning true keeps the walk going and false ends it, through Traverse
 * and TraversePropertyFormulas alike.
 */
#include "client/korbench/formula/control_query_visitor.h"

#include "axl/functions/string_functions.h"
#include "axl/functions/string_list_functions.h"
#include "axl/functions/variant_data_functions.h"
#include "client/korbench/formula/calculation_context.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/props/property_value.h"

namespace {

// The query-name operand of a function that reads a query's rows, or null.
const KcSftn* QueryNameOperand(const KcFunction* node) {
  if (const auto* field = dynamic_cast<const KcLftnField*>(node)) return field->GetQueryName();
  if (const auto* data = dynamic_cast<const KcXftnData*>(node)) return data->GetQueryName();
  if (const auto* list = dynamic_cast<const KcLftnCellsetAxisDataList*>(node)) return list->GetQueryName();
  if (const auto* list = dynamic_cast<const KcLftnCellsetDataList*>(node)) return list->GetQueryName();
  return nullptr;
}

}  // namespace

bool KcControlQueryExecVisitor::VisitFunction(const KcFunction* node) {
  const KcSftn* operand = QueryNameOperand(node);
  if (operand == nullptr) return true;
  KcCalculationContext context;
  // Errors stay silent but are still counted, and a name that fails to evaluate is skipped, not
  // treated as a conflict.
  context.SetReportErrors(false);
  CString name;
  if (!operand->ComputeFor(&context, &name, SFString) || context.GetErrorCount() != 0) return true;
  if (m_queryName.IsEmpty()) {
    m_queryName = name;
    return true;
  }
  // With "Sales" stored, "SALES" passes and "Orders" becomes the conflict; the first name stays in
  // m_queryName.
  if (m_queryName.CompareNoCase(name) == 0) return true;
  m_conflictingName = name;
  return false;
}

bool TraversePropertyFormulas(const KcPropertyBag* object, KcFunctionVisitor* visitor) {
  for (POSITION position = object->GetProperties().GetHeadPosition(); position != nullptr;) {
    const KcProperty* property = object->GetProperties().GetNext(position);
    const KcFunction* function = property->GetValue() != nullptr ? property->GetValue()->GetFunction() : nullptr;
    // Properties without a value or a formula are passed over.
    if (function == nullptr) continue;
    if (!function->Traverse(visitor)) return false;
  }
  return true;
}
