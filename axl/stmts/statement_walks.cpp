/*
 * Goes through statement lists from head to tail, ending early at a null entry. Performing runs
 * each statement for its effect, while a traversal hands one visitor to each statement and stops
 * at the first false. The two visitors use that result differently: one gathers names into the
 * caller's list and lets the walk go on, the other gives false as soon as something reaches beyond
 * the row.
 */
#include "axl/stmts/statement_walks.h"

#include "axl/functions/function.h"
#include "axl/world/axl_context.h"
#include "axl/world/identifier_set.h"
#include "gpk/canvas/graphic_canvas.h"

namespace axl_walks {

CanvasHold::CanvasHold(KcAxlContext* ctx) : m_canvas(ctx != nullptr ? ctx->GetCanvas() : nullptr) {
  // The extra reference keeps the canvas alive while statements run; without a context or canvas
  // the destructor has nothing to release.
  if (m_canvas != nullptr) m_canvas->AddRef();
}

CanvasHold::~CanvasHold() {
  if (m_canvas != nullptr) m_canvas->Release();
}

void PerformAll(KcAxlStmtDLP* statements, KcAxlContext* ctx, bool layout) {
  if (statements == nullptr) return;
  for (POSITION position = statements->GetHeadPosition(); position != nullptr;) {
    KcAxlStmt* statement = statements->GetNext(position);
    if (statement == nullptr) break;
    if (layout)
      statement->Layout(ctx);
    else
      statement->Perform(ctx);
  }
}

bool TraverseAll(const KcAxlStmtDLP* statements, KcFunctionVisitor* visitor) {
  // A null list counts as an empty one, so the traversal succeeds.
  if (statements == nullptr) return true;
  for (POSITION position = statements->GetHeadPosition(); position != nullptr;) {
    const KcAxlStmt* statement = statements->GetNext(position);
    if (statement == nullptr) break;
    if (!statement->Traverse(visitor)) return false;
  }
  return true;
}

bool HoldsCreation(const KcAxlStmtDLP* statements) {
  if (statements == nullptr) return false;
  for (POSITION position = statements->GetHeadPosition(); position != nullptr;) {
    const KcAxlStmt* statement = statements->GetNext(position);
    if (statement == nullptr) break;
    const int type = statement->GetType();
    // The creation types are tested as one range of the enumeration, so a new one has to lie
    // between these two ends to be found.
    if (type >= KcAxlStmt::FirstCreationStmt &&
        type <= KcAxlStmt::CreateChartAxis_or_LastCreationStmt &&
        type != KcAxlStmt::CreateComposite)
      return true;
  }
  return false;
}

bool KcGetDependenciesVisitor::VisitLookup(const CString& identifier) {
  AddOnce(identifier);
  return true;
}

bool KcGetDependenciesVisitor::VisitDrawing(const CString&) {
  if (!Holds("ViewerX")) {
    m_dependencies->AddTail(new CString("ViewerX"));
    m_dependencies->AddTail(new CString("ViewerY"));
  }
  return true;
}

bool KcGetDependenciesVisitor::Holds(const CString& name) const {
  for (POSITION position = m_dependencies->GetHeadPosition(); position != nullptr;)
    if (m_dependencies->GetNext(position)->CompareNoCase(name) == 0) return true;
  return false;
}

void KcGetDependenciesVisitor::AddOnce(const CString& name) {
  // The copy is made on the heap and not deleted here; it belongs to whoever owns the list.
  if (!Holds(name)) m_dependencies->AddTail(new CString(name));
}

bool KcRowValuesVisitor::VisitFunction(const KcFunction* node) {
  CString identifier;
  // A lookup's name comes to VisitLookup.
  return node->GetLookupIdentifier(&identifier) || node->ComputesFromOperandsAlone();
}

bool KcRowValuesVisitor::VisitLookup(const CString& identifier) {
  if (m_columns == nullptr) return false;
  // A name of more parts may reach into a nested row, which another row may
  // lack; a name of two parts must begin with the query's.
  const int dot = identifier.Find('.');
  // For a query named Q, "v" and "Q.v" go on to the column search, while "R.v" and "Q.v.w" are
  // refused.
  if (dot >= 0 && (identifier.Find('.', dot + 1) >= 0 ||
                   identifier.Left(dot).CompareNoCase(m_columns->GetScopeName()) != 0))
    return false;
  return m_columns->GetColumnValue(identifier) != nullptr;
}

}  // namespace axl_walks
