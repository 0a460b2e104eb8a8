// The walks over statement lists that the methods share: performing or
// laying out every statement, handing every tree to a visitor, telling
// whether a list creates an object, collecting the identifiers it reads,
// telling whether its formulas read only their row, and holding the
// context's canvas for the length of a run.
#pragma once

#include "axl/functions/function_visitor.h"
#include "axl/stmts/axl_stmt.h"
#include "datapak/string_list.h"

class KcColumnSet;
class KcGraphicCanvas;

namespace axl_walks {

// Holds a reference to the context's canvas for one call.
class CanvasHold {
 public:
  explicit CanvasHold(KcAxlContext* ctx);
  ~CanvasHold();
  CanvasHold(const CanvasHold&) = delete;
  CanvasHold& operator=(const CanvasHold&) = delete;

 private:
  KcGraphicCanvas* m_canvas;
};

// Performs (or lays out) every statement in order.
void PerformAll(KcAxlStmtDLP* statements, KcAxlContext* ctx, bool layout);
// Every statement's Traverse in order; false as soon as one gives false.
bool TraverseAll(const KcAxlStmtDLP* statements, KcFunctionVisitor* visitor);
// A creation statement other than the composite's.
bool HoldsCreation(const KcAxlStmtDLP* statements);

// Collects the identifiers that the statements read, each once (compared
// without regard to case); a drawing adds ViewerX and ViewerY.
class KcGetDependenciesVisitor : public KcFunctionVisitor {
 public:
  explicit KcGetDependenciesVisitor(KcStringDLP* dependencies) : m_dependencies(dependencies) {}
  bool VisitLookup(const CString& identifier) override;
  bool VisitDrawing(const CString&) override;
  bool Holds(const CString& name) const;
  void AddOnce(const CString& name);

 private:
  KcStringDLP* m_dependencies;
};

// Tells, as the traversal's result, whether the formulas read nothing but
// constants, their operands and the columns of the set's row: every node
// computes from its operands alone or looks up a column of the row by a
// plain name or by the query's name and the column's. Methods within, add-in
// calls and drawings answer false.
class KcRowValuesVisitor : public KcFunctionVisitor {
 public:
  explicit KcRowValuesVisitor(KcColumnSet* columns) : m_columns(columns) {}
  bool VisitFunction(const KcFunction* node) override;
  bool VisitLookup(const CString& identifier) override;
  bool VisitAddInFunction(const KcFunction*, const KcAddInCore*) override { return false; }
  bool VisitInitLocatorMethod(const KcInitLocatorMethod*) override { return false; }
  bool VisitCGMethod(const KcCGMethod*) override { return false; }
  bool VisitEventMethod(const KcEventMethod*) override { return false; }
  bool VisitComplexMethod(const KcComplexCGM*) override { return false; }
  bool VisitDrawing(const CString&) override { return false; }

 private:
  KcColumnSet* m_columns;
};

}  // namespace axl_walks
