/*
 * Gives the chart kinds shared steps for checking and copying column names, for writing node
 * properties and axes, and for reading host charts. The functions keep no state of their own; they
 * work on the lists, nodes and parser passed in.
 */
#include "client/korbench/graphwizard/chart_kind_support.h"

#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/factories/graph_factory.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/props/property.h"

bool IsChosenColumnAmong(const CString& column, const KcStringDLP& names, bool optional) {
  if (column.IsEmpty()) return optional;
  for (POSITION position = names.GetHeadPosition(); position != nullptr;) {
    const CString* name = names.GetNext(position);
    if (name != nullptr && *name == column) return true;
  }
  return false;
}

// The copy is emptied before the names are read, so the two must be different lists.
void CopyColumnNames(const KcStringDLP& names, KcStringDLP& copy) {
  while (!copy.IsEmpty()) delete copy.RemoveHead();
  for (POSITION position = names.GetHeadPosition(); position != nullptr;)
    if (const CString* name = names.GetNext(position)) copy.AddTail(new CString(*name));
}

void SetNumberOrLookup(KcFactoryParser& parser, KcPropertyBag* node, LONG id, double constant,
                       const CString& column) {
  if (column.IsEmpty()) {
    node->SetNumberProperty(id, constant);
    return;
  }
  // With 5 and a column "Price", the property gets 5 as its default and then a formula from
  // "Price"; an empty column just sets 5.
  node->GetOrCreateProperty(id)->SetDefaultNumber(constant);
  parser.SetPropertyFormulaById(node, id, column);
}

KcCartesianAxisNode* AddNamedAxis(KcProjectDoc* document, KcGraphNode* graph, int orientation, int scaleKind,
                                  UINT nameId) {
  auto* axis = new KcCartesianAxisNode(orientation, scaleKind, nameId);
  const bool added = graph->AddAxis(axis, nullptr);
  if (added) axis->SetDocument(document);
  // This gives up the creator's reference. An axis that was added lives on through the graph's, so
  // the caller must not release the returned pointer.
  axis->Release();
  return added ? axis : nullptr;
}

CString LoadResourceText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

KcJovExtrasGraphOption* HostChartExtras(const KcGraphFactory& factory) {
  const KcGrWizOptionDLP& options = factory.GetOptions();
  return options.IsEmpty() ? nullptr : dynamic_cast<KcJovExtrasGraphOption*>(options.GetTail());
}

// Only one leading "=" goes: "=A+B" and "A+B" both give "(A+B)", and an empty text gives "()".
CString HostFormulaOperand(const CString& text) {
  const CString formula = !text.IsEmpty() && text[0] == '=' ? text.Mid(1) : text;
  return "(" + formula + ")";
}
