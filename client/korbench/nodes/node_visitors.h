// Two walks over the scene tree that the node classes and the editors
// share. KcGetAllChildNodes collects the nodes below a node list (groups'
// children included, nothing inside a scene the walk enters, such as a
// data node's template). KcGetVisibleDrawingInfo, run over the project,
// collects what a formula written in a scene may name: the global
// parameters, the parameters of that scene and of every scene enclosing
// it, and the named output columns of the queries of the data nodes whose
// templates enclose it. KcGetVisibleVarsVisitor is the scene's own use of
// it (KcDrawing::GetVisibleParameters), without column names.
#pragma once

#include "client/korbench/nodes/drawing_node.h"
#include "client/korbench/scene/drawing_visitor.h"

class KcColumnDLP;
class KcVariableDLP;
class KcStringDLP;

class KcGetAllChildNodes : public KcDrawingVisitor {
 public:
  // Traversal mode 1; the list is the caller's.
  explicit KcGetAllChildNodes(KcDrawingNodeDLP* nodes) : KcDrawingVisitor(1), m_nodes(nodes) {}

  // Appends the node (with a reference) while no scene is being walked.
  bool VisitNode(KcDrawingNode* node) override;

 private:
  KcDrawingNodeDLP* m_nodes;
};

class KcGetVisibleDrawingInfo : public KcDrawingVisitor {
 public:
  // The lists are the caller's; columns and column names may be null.
  KcGetVisibleDrawingInfo(KcDrawing* target, KcVariableDLP* variables, KcColumnDLP* columns,
                          KcStringDLP* columnNames);

  // Remembers the data node and goes on.
  bool VisitDataNode(KcShapeNode* node) override;
  // Goes on for any scene but the target; at the target collects and stops.
  bool VisitDrawing(KcDrawing* drawing) override;
  // Whether the walk reached the target.
  bool IsFound() const { return m_found; }

 private:
  KcDrawing* m_target;
  KcVariableDLP* m_variables;
  KcColumnDLP* m_columns;
  KcStringDLP* m_columnNames;
  TPtrList<KcShapeNode> m_dataNodes;
  bool m_found = false;
};

class KcGetVisibleVarsVisitor : public KcGetVisibleDrawingInfo {
 public:
  KcGetVisibleVarsVisitor(KcDrawing* target, KcVariableDLP* parameters, KcColumnDLP* columns)
      : KcGetVisibleDrawingInfo(target, parameters, columns, nullptr) {}
};
