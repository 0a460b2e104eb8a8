// The two visitors that decide whether a data set may ask its query for the
// rows of the visible area only: that holds when every located shape of its
// row template outside panels takes its location from formulas that look
// up one and the same column of the row (references to the enclosing nodes
// allowed, constants not), and shapes inside panels use no lookup in their
// location. The column is then the data link's spatial index column.
//
// KcLocationDependencyVisitor walks the template (traversal mode 1) and,
// for each located shape, runs a KcLookupColumnVisitor over the formula of
// each location property.
#pragma once

#include "axl/functions/function_visitor.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"

class KcShapeNode;

class KcLocationDependencyVisitor : public KcDrawingVisitor {
 public:
  KcLocationDependencyVisitor() : KcDrawingVisitor(1) {}

  // Stops the walk (false) once the locations depend on more than one
  // column, or on something else.
  bool VisitShapeNode(KcShapeNode* node) override;

  // The column when the locations depend on it alone, else empty.
  CString GetSpatialIndexColumn() const { return m_oneColumn ? m_column : CString(); }

 private:
  CString m_column;
  bool m_oneColumn = true;
};

class KcLookupColumnVisitor : public KcFunctionVisitor {
 public:
  // The shape stack of the drawing visitor that runs it (read only).
  KcLookupColumnVisitor(const TVisitorStack<KcShapeNode>& nodes, bool outsidePanel)
      : m_nodes(nodes), m_outsidePanel(outsidePanel) {}

  // A reference to a node on the stack (case ignored); anything else
  // spoils the formula.
  bool VisitObjectId(const CString& objectId) override;
  // Outside a panel a constant spoils the formula.
  bool VisitConstant() override;
  // Outside a panel the first column looked up, and no other; inside a
  // panel no lookup at all.
  bool VisitLookup(const CString& identifier) override;
  bool VisitAxis(const CString&) override { return true; }

  const CString& GetColumn() const { return m_column; }
  bool IsValid() const { return m_valid; }

 private:
  const TVisitorStack<KcShapeNode>& m_nodes;
  CString m_column;
  bool m_valid = true;
  bool m_outsidePanel;
};
