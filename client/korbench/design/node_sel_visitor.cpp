/*
 * Collects the shape nodes that a selection band encloses while the base visitor walks the
 * drawing. VisitShapeNode filters by level, selectability and composite ancestors, then Catches
 * tests the node's drawn glyph against the band.
 */
#include "client/korbench/design/node_sel_visitor.h"

#include "client/korbench/design/design_view.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "gpk/canvas/glyph.h"
#include "gpk/canvas/std_canvas.h"

KcNodeSelVisitor::KcNodeSelVisitor(KcDesignView* view, KcDrawingLevel* level, const KcWBox& band)
    : KcDrawingVisitor(0), m_view(view), m_level(level), m_band(band), m_grips(view != nullptr ? view->GetCanvas() : nullptr) {}

bool KcNodeSelVisitor::VisitShapeNode(KcShapeNode* node) {
  if (GetCurrentLevel() != m_level || !node->IsSelectable()) return true;
  // The node itself is the newest entry of the stack.
  for (KcShapeNode* ancestor : GetNodeStack()) {
    // The node is skipped in its own stack because it may be a composite, which can be caught as a
    // whole.
    if (ancestor != node && dynamic_cast<KcCompositeNode*>(ancestor) != nullptr) return true;
  }
  if (Catches(node)) m_caught.AddTail(node);
  return true;
}

bool KcNodeSelVisitor::Catches(KcShapeNode* node) {
  KcGlyph* glyph = m_view->FindNodeGlyph(node);
  // A node with no glyph in the view has nothing to enclose.
  if (glyph == nullptr) return false;
  KcGripDLP grips;
  node->CreateGrips(&m_grips, &grips, glyph);
  if (!grips.IsEmpty()) {
    for (POSITION position = grips.GetHeadPosition(); position != nullptr;) {
      const KcWPoint point = grips.GetNext(position)->GetPoint();
      // One grip point outside is enough to refuse the node, even if the others lie inside.
      if (!m_band.Contains(&point)) return false;
    }
    return true;
  }
  const KcWBox& box = glyph->get_bbox();
  return !box.empty() && m_band.Contains(&box);
}
