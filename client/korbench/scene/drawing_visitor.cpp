/*
 * Supplies the default steps of a walk and a visitor that records the way down to one object. Each
 * specific visit falls through to a more general one until VisitPropertyBag answers, while pushes
 * and pops keep the scene, level and node stacks in step with the walk. KcTraversePathVisitor
 * mirrors those pushes in its path list and, once the target is met, stops undoing them, so the
 * path outlasts the unwinding of the stacks.
 */
#include "client/korbench/scene/drawing_visitor.h"

#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/scene/drawing.h"

// ----------------------------------------------------------- KcDrawingVisitor

KcDrawingVisitor::KcDrawingVisitor(BYTE traversalMode) : m_traversalMode(traversalMode) {}

KcDrawingVisitor::~KcDrawingVisitor() = default;

bool KcDrawingVisitor::PassesBy(KcShapeNode*) { return false; }

bool KcDrawingVisitor::ShouldVisitDestination(KcShapeNode*) { return false; }
bool KcDrawingVisitor::VisitPropertyBag(KcPropertyBag*) { return true; }

bool KcDrawingVisitor::VisitDrawing(KcDrawing* drawing) { return VisitPropertyBag(drawing); }
bool KcDrawingVisitor::VisitLevel(KcDrawingLevel* level) { return VisitPropertyBag(level); }
bool KcDrawingVisitor::VisitNode(KcDrawingNode* node) { return VisitPropertyBag(node); }
bool KcDrawingVisitor::VisitLink(KcDrawingNode* link) { return VisitNode(link); }
bool KcDrawingVisitor::VisitLogicNode(KcDrawingNode* node) { return VisitNode(node); }
bool KcDrawingVisitor::VisitShapeNode(KcShapeNode* node) { return VisitNode(node); }
bool KcDrawingVisitor::VisitGroupNode(KcShapeNode* node) { return VisitShapeNode(node); }
bool KcDrawingVisitor::VisitAxisNode(KcShapeNode* node) { return VisitShapeNode(node); }
bool KcDrawingVisitor::VisitDataNode(KcShapeNode* node) { return VisitShapeNode(node); }
bool KcDrawingVisitor::VisitWormholeNode(KcShapeNode* node) { return VisitShapeNode(node); }
bool KcDrawingVisitor::VisitGraphicNode(KcShapeNode* node) { return VisitShapeNode(node); }
bool KcDrawingVisitor::VisitControlNode(KcShapeNode* node) { return VisitShapeNode(node); }
bool KcDrawingVisitor::VisitCompositeNode(KcShapeNode* node) { return VisitGroupNode(node); }
bool KcDrawingVisitor::VisitGraphNode(KcShapeNode* node) { return VisitGroupNode(node); }
bool KcDrawingVisitor::VisitPanelNode(KcShapeNode* node) { return VisitGroupNode(node); }
bool KcDrawingVisitor::VisitOptionGroupNode(KcShapeNode* node) { return VisitGroupNode(node); }
bool KcDrawingVisitor::VisitTableCellNode(KcShapeNode* node) { return VisitGroupNode(node); }
bool KcDrawingVisitor::VisitTableRowNode(KcShapeNode* node) { return VisitGroupNode(node); }
// An override of VisitGraphNode also receives tables; by default the call goes on through
// VisitGroupNode, VisitShapeNode and VisitNode, and it ends early where an override does not
// forward.
bool KcDrawingVisitor::VisitTableNode(KcShapeNode* node) { return VisitGraphNode(node); }
bool KcDrawingVisitor::VisitCrosstabNode(KcShapeNode* node) { return VisitGraphNode(node); }
bool KcDrawingVisitor::VisitCrosstabCellNode(KcShapeNode* node) { return VisitGroupNode(node); }
bool KcDrawingVisitor::VisitCrosstabRowNode(KcShapeNode* node) { return VisitGroupNode(node); }

KcDrawing* KcDrawingVisitor::GetCurrentDrawing() const { return m_drawings.GetTail(); }
KcDrawingLevel* KcDrawingVisitor::GetCurrentLevel() const { return m_levels.GetTail(); }
KcShapeNode* KcDrawingVisitor::GetCurrentNode() const { return m_nodes.GetTail(); }

void KcDrawingVisitor::PushDrawing(KcDrawing* drawing) { m_drawings.Push(drawing); }
void KcDrawingVisitor::PushLevel(KcDrawingLevel* level) { m_levels.Push(level); }
void KcDrawingVisitor::PushNode(KcShapeNode* node) { m_nodes.Push(node); }

// Pops take the newest entry without asking which object it is, so a push left unmatched would
// make the GetCurrent methods answer with the wrong object for the rest of the walk.
void KcDrawingVisitor::PopDrawing() { m_drawings.Pop(); }
void KcDrawingVisitor::PopLevel() { m_levels.Pop(); }
void KcDrawingVisitor::PopNode() { m_nodes.Pop(); }

// ------------------------------------------------------ KcTraversePathVisitor

KcTraversePathVisitor::KcTraversePathVisitor(KcPropertyBag* target, KcPropertyBagDLP* path)
    : KcDrawingVisitor(0),
      m_target(target),
      m_path(path != nullptr ? path : new KcPropertyBagDLP),
      m_ownsPath(path == nullptr) {}

// A list passed in stays with the caller; one made by the constructor is deleted here, so a
// pointer from GetPath must not outlive the visitor in that case.
KcTraversePathVisitor::~KcTraversePathVisitor() {
  if (m_ownsPath) delete m_path;
}

// Compares addresses, not names. The default visits end here, so a derived visitor that overrides
// one must forward to it, or the target can be walked past.
bool KcTraversePathVisitor::VisitPropertyBag(KcPropertyBag* object) {
  if (object != m_target) return true;
  m_found = true;
  return false;
}

void KcTraversePathVisitor::AppendToPath(KcPropertyBag* object) { m_path->AddTail(object); }

// Once the target is found, pops leave the path alone. With shapes A and B in level L of scene D
// and B the target, the path grows to D, L, A, loses A when A pops, then takes B; the pops that
// follow leave D, L, B.
void KcTraversePathVisitor::DropNewestFromPath() {
  if (!m_found && !m_path->IsEmpty()) m_path->RemoveTail()->Release();
}

void KcTraversePathVisitor::PushDrawing(KcDrawing* drawing) {
  KcDrawingVisitor::PushDrawing(drawing);
  AppendToPath(drawing);
}

void KcTraversePathVisitor::PushLevel(KcDrawingLevel* level) {
  KcDrawingVisitor::PushLevel(level);
  AppendToPath(level);
}

void KcTraversePathVisitor::PushNode(KcShapeNode* node) {
  KcDrawingVisitor::PushNode(node);
  AppendToPath(node);
}

void KcTraversePathVisitor::PopDrawing() {
  KcDrawingVisitor::PopDrawing();
  DropNewestFromPath();
}

void KcTraversePathVisitor::PopLevel() {
  KcDrawingVisitor::PopLevel();
  DropNewestFromPath();
}

void KcTraversePathVisitor::PopNode() {
  KcDrawingVisitor::PopNode();
  DropNewestFromPath();
}
