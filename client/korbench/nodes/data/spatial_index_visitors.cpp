/*
 * Finds the one row column on which the located shapes of a template depend. The walk gives each
 * formula a fresh lookup visitor, whose column is then compared with the one kept from earlier
 * formulas. The first mismatch clears m_oneColumn and ends the walk, after which the result is
 * empty.
 */
#include "client/korbench/nodes/data/spatial_index_visitors.h"

#include "axl/functions/function.h"
#include "client/korbench/nodes/groups/panel_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/props/property_value.h"

bool KcLocationDependencyVisitor::VisitShapeNode(KcShapeNode* node) {
  KcPropertyInfoDLP infos;
  if (node == nullptr || node->GetLocationInfos(&infos) <= 0) return true;
  bool inPanel = false;
  const TVisitorStack<KcShapeNode>& stack = GetNodeStack();
  for (const KcShapeNode* below : stack) {
    // Only the nodes before the shape on the stack enclose it, so a panel does not count as inside
    // itself.
    if (below == node) break;
    if (dynamic_cast<const KcPanelNode*>(below) != nullptr) inPanel = true;
  }
  for (POSITION position = infos.GetHeadPosition(); position != nullptr;) {
    const KcPropertyValue* value = node->GetPropertyValue(infos.GetNext(position));
    const KcFunction* function = value != nullptr ? value->GetFunction() : nullptr;
    if (function == nullptr) continue;
    KcLookupColumnVisitor lookup(stack, !inPanel);
    if (!function->Traverse(&lookup)) {
      m_oneColumn = false;
      return false;
    }
    if (inPanel) continue;
    // A formula that looks up no column is refused too: with X on "Pos", Y must also look up "Pos"
    // or "pos".
    if (!lookup.IsValid() || lookup.GetColumn().IsEmpty()) {
      m_oneColumn = false;
      return false;
    }
    if (m_column.IsEmpty()) m_column = lookup.GetColumn();
    if (m_column.CompareNoCase(lookup.GetColumn()) != 0) {
      m_oneColumn = false;
      return false;
    }
  }
  return true;
}

bool KcLookupColumnVisitor::VisitObjectId(const CString& objectId) {
  for (const KcShapeNode* node : m_nodes)
    if (node->GetObjectName().CompareNoCase(objectId) == 0) return true;
  m_valid = false;
  return false;
}

bool KcLookupColumnVisitor::VisitConstant() {
  if (!m_outsidePanel) return true;
  m_valid = false;
  return false;
}

bool KcLookupColumnVisitor::VisitLookup(const CString& identifier) {
  // The false answer alone refuses the formula here; m_valid is read only for shapes outside
  // panels.
  if (!m_outsidePanel) return false;
  if (m_column.IsEmpty()) {
    m_column = identifier;
    return true;
  }
  if (m_column.CompareNoCase(identifier) == 0) return true;
  m_valid = false;
  return false;
}
