/*
 * Implements the undoable commands that insert, delete, reorder, rename, group and ungroup the
 * nodes of a drawing level or of a group inside it. The common base holds the nodes, their axis
 * pair and what is needed to put them back: a fixed successor and parent group, or a remembered
 * next sibling and parent per node. Such positions have to be recorded while the nodes are still
 * in the tree, which is why constructors do it. Do, Undo and Redo then change the tree and
 * broadcast a hint so that the views follow. Grouping and ungrouping start through GroupNodes and
 * UngroupNodes, which take the sending view, and keep the composite for later undo and redo.
 */
#include "client/korbench/design/shape_cmds.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "client/korbench/design/update_hints.h"
#include "client/korbench/factories/shape_node_factory.h"
#include "client/korbench/formula/rename_references_visitor.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/graphs/graph_axis.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {

// The new node gains its reference before the old one loses its own, so holding the same node
// again cannot free it in between. A null node just lets go of the held one.
void HoldNode(KcDrawingNode*& held, KcDrawingNode* node) {
  if (node != nullptr) node->AddRef();
  if (held != nullptr) held->Release();
  held = node;
}

// The shape nodes of the list, for the hints.
TRefPtrList<KcShapeNode> ShapesOf(const KcDrawingNodeDLP* nodes) {
  // A null list gives an empty result, so callers can pass null for the side of a hint that has
  // nothing to report.
  TRefPtrList<KcShapeNode> shapes;
  for (POSITION position = nodes != nullptr ? nodes->GetHeadPosition() : nullptr; position != nullptr;) {
    KcDrawingNode* node = nodes->GetNext(position);
    if (node->IsShape())
      if (auto* shape = dynamic_cast<KcShapeNode*>(node)) shapes.AddTail(shape);
  }
  return shapes;
}

// The index of each node of a list (-1 for a node it does not hold).
class KcChildIndex {
 public:
  // The indexes are a snapshot: after the list changes, a new object is needed. If a node were
  // listed twice, its first index would stand.
  explicit KcChildIndex(const KcDrawingNodeDLP& list) {
    m_index.reserve(static_cast<size_t>(list.GetCount()));
    int index = 0;
    for (POSITION position = list.GetHeadPosition(); position != nullptr; ++index)
      m_index.emplace(list.GetNext(position), index);
  }
  int Of(const KcDrawingNode* node) const {
    const auto found = m_index.find(node);
    return found != m_index.end() ? found->second : -1;
  }

 private:
  std::unordered_map<const KcDrawingNode*, int> m_index;
};

// Every entry lists its nodes in the level's child order again, as they
// stood before a command took nodes out and put them back.
void SortEntriesByChildOrder(KcDrawingLevel* level) {
  // Each child's index, looked up once per comparison rather than walked.
  const KcChildIndex index(level->GetChildren());
  // With children A, B, C an entry listing C, A has the indexes 2 and 0 and becomes A, C. Nodes
  // that are not direct children of the level get -1, so they come first and, the sort being
  // stable, keep their order among themselves.
  for (POSITION position = level->GetAxisMap().GetHeadPosition(); position != nullptr;) {
    KcAxisLocatorMap* entry = level->GetAxisMap().GetNext(position);
    std::vector<KcDrawingNode*> nodes;
    for (POSITION at = entry->m_nodes.GetHeadPosition(); at != nullptr;) nodes.push_back(entry->m_nodes.GetNext(at));
    std::stable_sort(nodes.begin(), nodes.end(),
                     [&](KcDrawingNode* a, KcDrawingNode* b) { return index.Of(a) < index.Of(b); });
    KcDrawingNodeDLP sorted;
    for (KcDrawingNode* node : nodes) sorted.AddTail(node);
    entry->m_nodes = sorted;
  }
}

void ShowExclamation(const CString& text) {
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// ---------------------------------------------------------------- KcShapeCmd

KcShapeCmd::KcShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, UINT nameId)
    : KcLODCmd(document, level != nullptr ? level->GetDrawing() : nullptr, level, nameId) {}

// A null node leaves the list empty, which is how the factory form of the insert command starts
// out.
KcShapeCmd::KcShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, KcDrawingNode* node, KcDrawingNode* xAxis,
                       KcDrawingNode* yAxis, UINT nameId)
    : KcShapeCmd(document, level, nameId) {
  if (node != nullptr) m_nodes.AddTail(node);
  HoldNode(m_xAxis, xAxis);
  HoldNode(m_yAxis, yAxis);
}

KcShapeCmd::KcShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, const KcDrawingNodeDLP& nodes,
                       KcDrawingNode* xAxis, KcDrawingNode* yAxis, UINT nameId)
    : KcShapeCmd(document, level, nameId) {
  m_nodes = nodes;
  HoldNode(m_xAxis, xAxis);
  HoldNode(m_yAxis, yAxis);
}

// The two remembered lists are owned outright and may be null; the single nodes are held by
// reference and released through their setters or HoldNode.
KcShapeCmd::~KcShapeCmd() {
  delete m_nextSiblings;
  delete m_parents;
  HoldNode(m_insertBefore, nullptr);
  SetParentGroup(nullptr);
  HoldNode(m_xAxis, nullptr);
  HoldNode(m_yAxis, nullptr);
}

void KcShapeCmd::SetInsertBefore(KcDrawingNode* node) { HoldNode(m_insertBefore, node); }

void KcShapeCmd::SetParentGroup(KcGroupNode* group) {
  if (group != nullptr) group->AddRef();
  if (m_parentGroup != nullptr) m_parentGroup->Release();
  m_parentGroup = group;
}

// The node is returned without an added reference; it may be null.
KcDrawingNode* KcShapeCmd::GetFirstShape() const {
  for (POSITION position = m_nodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_nodes.GetNext(position);
    if (node->IsShape()) return node;
  }
  return nullptr;
}

// Exactly one node puts its default name into the format string; none or several take the fixed
// text of `manyId`. It reads m_nodes, so the list must be final before the call.
void KcShapeCmd::NameAfterShape(UINT formatId, UINT manyId) {
  KcDrawingNode* shape = m_nodes.GetCount() == 1 ? GetFirstShape() : nullptr;
  CString name;
  if (shape == nullptr && m_nodes.GetCount() != 1) {
    name.LoadString(manyId);
  } else {
    CString format;
    format.LoadString(formatId);
    CString shapeName;
    // A single node that is not a shape still lends its own default name.
    if (KcDrawingNode* node = shape != nullptr ? shape : m_nodes.GetHead()) shapeName.LoadString(node->GetDefaultNameId());
    name.Format(format, LPCTSTR(shapeName));
  }
  SetName(name);
}

// True with both outputs null means that the node is not tied to axes. False means that a level or
// node was missing, or that the entry names axes which could not be found in the parent graph.
bool KcShapeCmd::FindNodeAxes(KcDrawingLevel* level, KcDrawingNode* node, KcDrawingNode** xAxis,
                              KcDrawingNode** yAxis) {
  *xAxis = nullptr;
  *yAxis = nullptr;
  if (level == nullptr || node == nullptr) return false;
  KcAxisLocatorMap* entry = level->GetAxisMap().FindByNode(node, true);
  if (entry == nullptr || !entry->HasAxes()) return true;
  KcDrawing* drawing = level->GetDrawing();
  // The entry stores axis names only; the axis nodes themselves belong to the graph that the
  // drawing is a data-set template of.
  auto* graph = dynamic_cast<KcGraphNode*>(drawing != nullptr ? drawing->GetParentDataSetGraph() : nullptr);
  if (graph == nullptr) return false;
  KcDrawingNodeDLP axes;
  graph->GetAxisNodes(&axes);
  for (POSITION at = entry->m_axisNames.GetHeadPosition(); at != nullptr;) {
    const CString* name = entry->m_axisNames.GetNext(at);
    KcDrawingNode* axis = axes.FindByName(*name, false);
    auto* graphAxis = dynamic_cast<KcGraphAxis*>(axis);
    if (graphAxis == nullptr) return false;
    (graphAxis->IsYAxis() == 0 ? *xAxis : *yAxis) = axis;
  }
  return true;
}

// A null parent stands for the top of the level, here and in the other methods that take a group.
const KcDrawingNodeDLP& KcShapeCmd::GetSiblings(KcGroupNode* parent) const {
  return parent != nullptr ? parent->GetChildren() : GetLevel()->GetChildren();
}

// Records the node that follows each one. For children A, B, C, D and the nodes B, C the list
// becomes C, D; a last child records null. With a fixed successor set, that one is used instead
// and nothing is recorded.
void KcShapeCmd::RememberPositions() {
  if (m_insertBefore != nullptr) return;
  delete m_nextSiblings;
  m_nextSiblings = new KcDrawingNodeDLP;
  for (POSITION position = m_nodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_nodes.GetNext(position);
    const KcDrawingNodeDLP& siblings = GetSiblings(node->GetParent());
    POSITION at = siblings.Find(node);
    // A skipped node leaves the list shorter than m_nodes, and InsertNodes ignores a list whose
    // count differs.
    if (at == nullptr) continue;
    // Called for its side effect: it moves `at` on to the following sibling, or to null at the
    // end.
    siblings.GetNext(at);
    m_nextSiblings->AddTail(at != nullptr ? siblings.GetAt(at) : nullptr);
  }
}

// Kept in step with m_nodes, with null for a node at the top of the level. A fixed parent group
// makes the list unnecessary.
void KcShapeCmd::RememberParents() {
  if (m_parentGroup != nullptr) return;
  delete m_parents;
  m_parents = new KcDrawingNodeDLP;
  for (POSITION position = m_nodes.GetHeadPosition(); position != nullptr;)
    m_parents->AddTail(m_nodes.GetNext(position)->GetParent());
}

// The node gets its document and drawing before it enters the tree. At the top of the level it
// goes under the entry of the command's axis pair; inside a group the axes play no part.
bool KcShapeCmd::PlaceNode(KcDrawingNode* node, KcGroupNode* group, KcDrawingNode* before) {
  node->SetDocument(GetProjectDoc());
  node->SetOwner(GetDrawing());
  if (group != nullptr) return group->InsertChild(node, before);
  KcDrawingLevel* level = GetLevel();
  return level->InsertNode(node, before, level->GetAxisMap().Find(m_xAxis, m_yAxis), true);
}

// Removal may drop the last reference held by the tree, so an extra one keeps the node valid until
// its document has been cleared.
void KcShapeCmd::TakeOut(KcDrawingNode* node, KcGroupNode* group) {
  node->AddRef();
  if (group != nullptr)
    group->RemoveChild(node);
  else
    GetLevel()->DeleteNode(node);
  node->SetDocument(nullptr);
  node->Release();
}

// With next siblings the nodes go from the last to the first, so that a
// sibling that is itself one of the nodes is back before the node that
// goes in front of it; otherwise from the first to the last.
bool KcShapeCmd::InsertNodes(bool) {
  // With A and D left in the level, the nodes B, C and the siblings C, D, the steps are C before
  // D, then B before C, which gives A, B, C, D. Going forwards, B would be placed before C while C
  // was still out.
  if (GetLevel() == nullptr) return false;
  const bool backwards = m_nextSiblings != nullptr && m_nextSiblings->GetCount() == m_nodes.GetCount();
  std::vector<KcDrawingNode*> nodes;
  std::vector<KcDrawingNode*> siblings;
  std::vector<KcGroupNode*> parents;
  POSITION sibling = backwards ? m_nextSiblings->GetHeadPosition() : nullptr;
  // Parents count only if there is one per node; otherwise the nodes go to the fixed parent group
  // or to the top of the level.
  POSITION parent = m_parents != nullptr && m_parents->GetCount() == m_nodes.GetCount() ? m_parents->GetHeadPosition()
                                                                                       : nullptr;
  for (POSITION position = m_nodes.GetHeadPosition(); position != nullptr;) {
    nodes.push_back(m_nodes.GetNext(position));
    siblings.push_back(sibling != nullptr ? m_nextSiblings->GetNext(sibling) : nullptr);
    parents.push_back(parent != nullptr ? static_cast<KcGroupNode*>(m_parents->GetNext(parent)) : nullptr);
  }
  // Each placed node is kept with its group, because undoing a partial insert has to remove it
  // from that same group.
  std::vector<std::pair<KcDrawingNode*, KcGroupNode*>> placed;
  for (size_t step = 0; step < nodes.size(); ++step) {
    const size_t i = backwards ? nodes.size() - 1 - step : step;
    // The fixed parent group and successor take precedence over the remembered ones.
    KcGroupNode* group = m_parentGroup != nullptr ? m_parentGroup : parents[i];
    KcDrawingNode* before = m_insertBefore != nullptr ? m_insertBefore : (backwards ? siblings[i] : nullptr);
    if (PlaceNode(nodes[i], group, before)) {
      placed.emplace_back(nodes[i], group);
      continue;
    }
    // A part-way insert leaves nothing behind.
    for (auto at = placed.rbegin(); at != placed.rend(); ++at) TakeOut(at->first, at->second);
    CString text;
    text.LoadString(IDS_MAKING_ELEMENT_FAILED);
    ShowExclamation(text);
    return false;
  }
  SortEntriesByChildOrder(GetLevel());
  return true;
}

// Takes each node from the parent it was remembered under, or from the fixed group. m_nodes itself
// stays unchanged, so the same nodes can be inserted again.
bool KcShapeCmd::RemoveNodes() {
  POSITION parent = m_parents != nullptr && m_parents->GetCount() == m_nodes.GetCount() ? m_parents->GetHeadPosition()
                                                                                       : nullptr;
  for (POSITION position = m_nodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_nodes.GetNext(position);
    auto* group = parent != nullptr ? static_cast<KcGroupNode*>(m_parents->GetNext(parent)) : nullptr;
    if (m_parentGroup != nullptr) group = m_parentGroup;
    // A node that already left with another (a link with its end) stays out.
    if (group != nullptr ? node->GetParent() != group : !GetLevel()->HasChild(node)) continue;
    TakeOut(node, group);
  }
  return true;
}

// Brings the siblings into the given order by position: once an index is done, everything up to it
// is right. From C, A, B to A, B, C: A moves before C, giving A, C, B; then B moves before C; the
// last index already matches.
bool KcShapeCmd::RestoreOrder(const KcDrawingNodeDLP& order) {
  KcDrawingLevel* level = GetLevel();
  int index = 0;
  for (POSITION position = order.GetHeadPosition(); position != nullptr; ++index) {
    KcDrawingNode* node = order.GetNext(position);
    const KcDrawingNodeDLP& children = GetSiblings(m_parentGroup);
    const POSITION at = children.FindIndex(index);
    KcDrawingNode* current = at != nullptr ? children.GetAt(at) : nullptr;
    if (current == node) continue;
    if (m_parentGroup != nullptr)
      m_parentGroup->MoveChild(node, current);
    else
      level->MoveNode(node, current, false);
  }
  // Axis entries belong to the level, so an order restored inside a group leaves nothing to sort.
  if (m_parentGroup == nullptr) SortEntriesByChildOrder(level);
  level->MarkAffectedDrawings();
  return true;
}

void KcShapeCmd::BroadcastInsertedDeleted(const KcDrawingNodeDLP* inserted, const KcDrawingNodeDLP* deleted,
                                          CView* sender) const {
  // The hint points to these local lists, so they must live until the update call has returned.
  const TRefPtrList<KcShapeNode> insertedShapes = ShapesOf(inserted);
  const TRefPtrList<KcShapeNode> deletedShapes = ShapesOf(deleted);
  KcHintInsAxlShape hint(GetLevel(), &insertedShapes, &deletedShapes);
  if (KcProjectDoc* project = GetProjectDoc())
    project->UpdateAllViewsAndFrames(sender, HintShapesInsertedDeleted, &hint);
}

// ---------------------------------------------------------- KcInsertShapeCmd

KcInsertShapeCmd::KcInsertShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, KcShapeNodeFactory* factory,
                                   KcDrawingNode* xAxis, KcDrawingNode* yAxis, KcDrawingNode* insertBefore,
                                   KcGroupNode* parentGroup)
    : KcShapeCmd(document, level, nullptr, xAxis, yAxis, 0), m_factory(factory) {
  // No node exists yet, so the command is named after the factory.
  CString format;
  format.LoadString(IDS_CMD_INSERT_FORMAT);
  CString name;
  name.Format(format, factory != nullptr ? LPCTSTR(factory->GetName()) : "");
  SetName(name);
  SetInsertBefore(insertBefore);
  SetParentGroup(parentGroup);
}

// Takes nodes that already exist; Do puts them into the level or group instead of creating any.
KcInsertShapeCmd::KcInsertShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, KcDrawingNode* node,
                                   KcDrawingNode* xAxis, KcDrawingNode* yAxis, KcDrawingNode* insertBefore,
                                   KcGroupNode* parentGroup)
    : KcShapeCmd(document, level, node, xAxis, yAxis, 0) {
  NameAfterShape(IDS_CMD_INSERT_FORMAT, IDS_CMD_INSERT_SHAPES);
  SetInsertBefore(insertBefore);
  SetParentGroup(parentGroup);
}

KcInsertShapeCmd::KcInsertShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, const KcDrawingNodeDLP& nodes,
                                   KcDrawingNode* xAxis, KcDrawingNode* yAxis, KcDrawingNode* insertBefore,
                                   KcGroupNode* parentGroup)
    : KcShapeCmd(document, level, nodes, xAxis, yAxis, 0) {
  NameAfterShape(IDS_CMD_INSERT_FORMAT, IDS_CMD_INSERT_SHAPES);
  SetInsertBefore(insertBefore);
  SetParentGroup(parentGroup);
}

// Creates a node through the factory or inserts the given nodes. When InsertNodes fails it has
// already removed what it had placed and told the user.
bool KcInsertShapeCmd::Do() {
  if (!KcShapeCmd::Do() || GetLevel() == nullptr) return false;
  if (m_factory != nullptr) {
    KcDrawingNode* node = GetLevel()->CreateNodeFromFactory(GetProjectDoc(), m_factory, m_xAxis, m_yAxis);
    if (node == nullptr) return false;
    // The created node becomes the command's own, so undo and redo take out and put back this very
    // node.
    m_nodes.RemoveAll();
    m_nodes.AddTail(node);
  } else {
    if (!InsertNodes(true)) return false;
    GetLevel()->MarkAffectedDrawings();
    BroadcastInsertedDeleted(&m_nodes, nullptr);
  }
  return EnableRedo();
}

bool KcInsertShapeCmd::Undo() {
  if (!KcShapeCmd::Undo()) return false;
  RemoveNodes();
  BroadcastInsertedDeleted(nullptr, &m_nodes);
  return true;
}

// Also for a factory command the existing nodes are inserted again; calling the factory a second
// time would make a different node, unknown to later commands.
bool KcInsertShapeCmd::Redo() {
  if (!KcShapeCmd::Redo() || !InsertNodes(m_factory == nullptr)) return false;
  BroadcastInsertedDeleted(&m_nodes, nullptr);
  return true;
}

// ---------------------------------------------------------- KcDeleteShapeCmd

KcDeleteShapeCmd::KcDeleteShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, const KcDrawingNodeDLP& nodes,
                                   KcDrawingNode* xAxis, KcDrawingNode* yAxis)
    : KcShapeCmd(document, level, nodes, xAxis, yAxis, 0) {
  if (level != nullptr) {
    // The nodes that refer to a deleted one leave with it: the command
    // keeps them too, so that undo brings them back.
    KcDrawingNodeDLP referring;
    // Only a level with a node that refers to others is searched per node.
    KcDrawingNodeDLP all;
    // Includes nodes inside groups, since a reference may come from any depth. The first one found
    // settles the question.
    CollectAllNodes(level->GetChildren(), all);
    bool anyRefers = false;
    for (POSITION position = all.GetHeadPosition(); position != nullptr && !anyRefers;) {
      KcDrawingNodeDLP referenced;
      anyRefers = all.GetNext(position)->GetReferencedNodes(&referenced);
    }
    // A null start position skips the whole search when nothing refers to anything.
    for (POSITION position = anyRefers ? nodes.GetHeadPosition() : nullptr; position != nullptr;)
      level->FindReferencingNodes(nodes.GetNext(position), &referring);
    for (POSITION position = referring.GetHeadPosition(); position != nullptr;) {
      KcDrawingNode* node = referring.GetNext(position);
      // A node can be in the selection and also refer to another deleted one, or refer to two of
      // them; it must be listed once, or it would be inserted twice on undo.
      if (m_nodes.Find(node) == nullptr) m_nodes.AddTail(node);
    }
    // In child order, so that putting them back from the last keeps their
    // places.
    std::vector<KcDrawingNode*> ordered;
    for (POSITION position = m_nodes.GetHeadPosition(); position != nullptr;) ordered.push_back(m_nodes.GetNext(position));
    // One index per list of siblings, made when first needed.
    std::unordered_map<const KcGroupNode*, std::unique_ptr<KcChildIndex>> indexes;
    // Indexes are taken within each node's own parent, so nodes of different parents may
    // interleave. That does no harm: only the relative order among siblings matters when they are
    // put back.
    auto indexOf = [&](KcDrawingNode* node) {
      std::unique_ptr<KcChildIndex>& index = indexes[node->GetParent()];
      if (index == nullptr) index = std::make_unique<KcChildIndex>(GetSiblings(node->GetParent()));
      return index->Of(node);
    };
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](KcDrawingNode* a, KcDrawingNode* b) { return indexOf(a) < indexOf(b); });
    KcDrawingNodeDLP sorted;
    for (KcDrawingNode* node : ordered) sorted.AddTail(node);
    m_nodes = sorted;
  }
  // Named after the referring nodes have joined: one selected shape plus one node that refers to
  // it count as two and give the plural name.
  NameAfterShape(IDS_CMD_DELETE_FORMAT, IDS_CMD_DELETE_SHAPES);
  if (level == nullptr) return;
  // Both lists are matched to m_nodes by place, so they are made after the list has its final
  // order and before any node leaves the tree.
  RememberPositions();
  RememberParents();
  BuildNestedCommands();
}

// For a cartesian axis of a graph: in every level of the graph's data-set
// templates, the shapes of each entry that names the axis are deleted by a
// nested command under the entry's own axis pair.
void KcDeleteShapeCmd::BuildNestedCommands() {
  // Holds the shapes already given to a nested command. When both axes of a pair are deleted, an
  // entry naming the two would otherwise be taken twice.
  KcDrawingNodeDLP collected;
  for (POSITION position = m_nodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_nodes.GetNext(position);
    auto* axis = dynamic_cast<KcGraphAxis*>(node);
    auto* graph = dynamic_cast<KcGraphNode*>(node->GetParent());
    // Other nodes, chart axes and axes outside a graph need no nested command.
    if (axis == nullptr || axis->IsChartAxis() != 0 || graph == nullptr) continue;
    KcDrawingNodeDLP axes;
    KcDrawingNodeDLP dataSets;
    graph->GetAxisNodes(&axes);
    graph->GetDataSetNodes(&dataSets);
    for (POSITION at = dataSets.GetHeadPosition(); at != nullptr;) {
      auto* dataSet = dynamic_cast<KcDataNode*>(dataSets.GetNext(at));
      KcDrawing* templ = dataSet != nullptr ? dataSet->GetTemplate() : nullptr;
      for (int i = 0; templ != nullptr && i < templ->GetLevelCount(); ++i) {
        KcDrawingLevel* level = templ->GetLevelAt(i);
        for (POSITION e = level->GetAxisMap().GetHeadPosition(); e != nullptr;) {
          KcAxisLocatorMap* entry = level->GetAxisMap().GetNext(e);
          bool names = false;
          for (POSITION n = entry->m_axisNames.GetHeadPosition(); n != nullptr && !names;)
            names = entry->m_axisNames.GetNext(n)->CompareNoCase(node->GetName()) == 0;
          // An entry's shapes are collected together, so its first node answers for all of them.
          if (!names || entry->m_nodes.IsEmpty() || collected.Find(entry->m_nodes.GetHead()) != nullptr) continue;
          KcDrawingNode* xAxis = nullptr;
          KcDrawingNode* yAxis = nullptr;
          // The entry's own pair is looked up, not just the deleted axis, because undo finds the
          // entry to put the shapes into by both axes.
          for (POSITION n = entry->m_axisNames.GetHeadPosition(); n != nullptr;) {
            KcDrawingNode* named = axes.FindByName(*entry->m_axisNames.GetNext(n), false);
            if (auto* namedAxis = dynamic_cast<KcGraphAxis*>(named))
              (namedAxis->IsYAxis() == 0 ? xAxis : yAxis) = named;
          }
          const KcDrawingNodeDLP shapes = entry->m_nodes;
          m_nested.AddTail(new KcDeleteShapeCmd(GetProjectDoc(), level, shapes, xAxis, yAxis));
          // The list keeps its own reference; this gives up the one that came with the creation.
          // The nested constructor builds nested commands in turn, should its nodes include such
          // an axis.
          m_nested.GetTail()->Release();
          for (POSITION n = shapes.GetHeadPosition(); n != nullptr;) collected.AddTail(shapes.GetNext(n));
        }
      }
    }
  }
}

// The dependent shapes go first, while their axis is still in the graph. Undo runs the other way
// round.
bool KcDeleteShapeCmd::Do() {
  for (POSITION position = m_nested.GetHeadPosition(); position != nullptr;)
    if (!m_nested.GetNext(position)->Do()) return false;
  if (!KcShapeCmd::Do() || GetLevel() == nullptr) return false;
  RemoveNodes();
  FlagOn();
  BroadcastInsertedDeleted(nullptr, &m_nodes);
  return EnableRedo();
}

// The axis has to be back before the shapes that are placed under it, so this level is restored
// first and the nested commands follow from last to first.
bool KcDeleteShapeCmd::Undo() {
  if (!KcShapeCmd::Undo() || !InsertNodes(true)) return false;
  FlagBack();
  BroadcastInsertedDeleted(&m_nodes, nullptr);
  for (POSITION position = m_nested.GetTailPosition(); position != nullptr;)
    if (!m_nested.GetPrev(position)->Undo()) return false;
  return true;
}

bool KcDeleteShapeCmd::Redo() {
  for (POSITION position = m_nested.GetHeadPosition(); position != nullptr;)
    if (!m_nested.GetNext(position)->Redo()) return false;
  if (!KcShapeCmd::Redo()) return false;
  RemoveNodes();
  BroadcastInsertedDeleted(nullptr, &m_nodes);
  return true;
}

// --------------------------------------------------------- KcReorderShapeCmd

KcReorderShapeCmd::KcReorderShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, KcDrawingNode* node,
                                     KcDrawingNode* insertBefore)
    : KcShapeCmd(document, level, node, nullptr, nullptr, 0) {
  Init(insertBefore);
}

KcReorderShapeCmd::KcReorderShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, const KcDrawingNodeDLP& nodes,
                                     KcDrawingNode* insertBefore)
    : KcShapeCmd(document, level, nodes, nullptr, nullptr, 0) {
  Init(insertBefore);
}

// Positions are remembered before the successor is set, because RememberPositions does nothing
// once there is one. The first shape's parent becomes the group in which all the nodes are moved.
void KcReorderShapeCmd::Init(KcDrawingNode* insertBefore) {
  NameAfterShape(IDS_CMD_REORDER_FORMAT, IDS_CMD_REORDER_SHAPES);
  if (GetLevel() == nullptr) return;
  RememberPositions();
  KcDrawingNode* first = GetFirstShape();
  SetParentGroup(first != nullptr ? first->GetParent() : nullptr);
  SetInsertBefore(insertBefore);
}

void KcReorderShapeCmd::BroadcastReordered() const {
  const TRefPtrList<KcShapeNode> shapes = ShapesOf(&m_nodes);
  KcHintReorderNodes hint(GetLevel(), m_parentGroup, &shapes);
  BroadcastHint(HintNodesReordered, &hint);
}

bool KcReorderShapeCmd::Do() {
  if (!KcShapeCmd::Do() || GetLevel() == nullptr) return false;
  // Undo and redo restore the complete order of the siblings from before and after, rather than
  // repeating single moves.
  m_orderBefore = GetSiblings(m_parentGroup);
  // Moving the nodes one by one before the same successor keeps their order: in A, B, C, moving B
  // and C before A gives B, A, C and then B, C, A.
  for (POSITION position = m_nodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_nodes.GetNext(position);
    node->SetDocument(GetProjectDoc());
    if (m_parentGroup != nullptr)
      m_parentGroup->MoveChild(node, m_insertBefore);
    else
      GetLevel()->MoveNode(node, m_insertBefore, false);
  }
  if (m_parentGroup == nullptr) SortEntriesByChildOrder(GetLevel());
  GetLevel()->MarkAffectedDrawings();
  // Taken once the moves are complete, as this is the order that Redo restores.
  m_orderAfter = GetSiblings(m_parentGroup);
  EnableRedo();
  FlagOn();
  BroadcastReordered();
  return true;
}

bool KcReorderShapeCmd::Undo() {
  if (!KcShapeCmd::Undo() || !RestoreOrder(m_orderBefore)) return false;
  BroadcastReordered();
  return true;
}

bool KcReorderShapeCmd::Redo() {
  if (!KcShapeCmd::Redo() || !RestoreOrder(m_orderAfter)) return false;
  BroadcastReordered();
  return true;
}

// ---------------------------------------------------------- KcRenameShapeCmd

KcRenameShapeCmd::KcRenameShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, KcDrawingNode* node,
                                   const CString& newName)
    : KcShapeCmd(document, level, node, nullptr, nullptr, 0), m_newName(newName) {}

// Keeps the name the first time only, so later calls do not overwrite it. It reads the node's
// current name and so has to run before the rename.
bool KcRenameShapeCmd::EnableUndo() {
  if (!IsUndoable() && GetFirstShape() != nullptr) m_oldName = GetFirstShape()->GetName();
  SetFlag(Undoable);
  return true;
}

// The counterpart for redo: it reads the name back from the node after the rename, so that what
// the node really holds is restored, not the text that was typed.
bool KcRenameShapeCmd::EnableRedo() {
  if ((GetFlags() & Redoable) == 0 && GetFirstShape() != nullptr) m_nameAfter = GetFirstShape()->GetName();
  SetFlag(Redoable);
  return true;
}

void KcRenameShapeCmd::BroadcastRenamed() const {
  auto* shape = dynamic_cast<KcShapeNode*>(GetFirstShape());
  KcHintRenameShape renamed(GetLevel(), shape);
  BroadcastHint(HintShapesRenamed, &renamed);
  // A second hint follows the rename because references in code may have been rewritten as well.
  KcHintCodeChange code(GetLevel(), nullptr);
  BroadcastHint(HintCodeChanged, &code);
}

// Rewrites references in every drawing the project visits. For a node in a group named Box,
// renamed from A to B, the pair is Box.A and Box.B, provided MakeObjectName leaves these names as
// they are. Equal names need no pass.
void KcRenameShapeCmd::RenameReferences(const CString& from, const CString& to) const {
  KcDrawingNode* node = GetFirstShape();
  KcProjectDoc* project = GetProjectDoc();
  if (node == nullptr || project == nullptr || from == to) return;
  CString prefix;
  for (KcGroupNode* group = node->GetParent(); group != nullptr; group = group->GetParent()) {
    if (!prefix.IsEmpty()) prefix += ".";
    prefix += group->GetObjectName();
  }
  if (!prefix.IsEmpty()) prefix += ".";
  CStringArray oldNames;
  CStringArray newNames;
  oldNames.Add(prefix + MakeObjectName(from));
  newNames.Add(prefix + MakeObjectName(to));
  KcRenameObjectReferencesVisitor visitor(oldNames, newNames);
  project->ForEachDrawing(&visitor);
}

// Checks everything before it touches the node: the trimmed name must yield an object name, differ
// from the present name and not belong to another node. A clash with the node itself is allowed,
// so a change that leaves the object name the same goes through.
bool KcRenameShapeCmd::Do() {
  if (!KcShapeCmd::Do()) return false;
  KcDrawingNode* node = GetFirstShape();
  if (node == nullptr || GetLevel() == nullptr) return false;
  CString name = m_newName;
  name.Trim();
  const CString objectName = MakeObjectName(name);
  if (objectName.IsEmpty()) {
    CString format;
    format.LoadString(IDS_NAME_NOT_IDENTIFIER);
    CString text;
    text.Format(format, LPCTSTR(m_newName));
    ShowExclamation(text);
    return false;
  }
  // Nothing would change, so the command fails and leaves no step to undo.
  if (name == node->GetName()) return false;
  // A clash is looked for in the whole level, inside groups too.
  if (KcDrawingNode* other = GetLevel()->FindNode(objectName, true);
      other != nullptr && other != node) {
    CString text;
    AfxFormatString2(text, IDS_RENAME_NAME_EXISTS, node->GetName(), name);
    ShowExclamation(text);
    return false;
  }
  // A copy taken before SetName, as the references are still under the old name.
  const CString oldName = node->GetName();
  node->SetName(name);
  RenameReferences(oldName, name);
  FlagOn();
  BroadcastRenamed();
  return EnableRedo();
}

// The name to replace is read from the node, so the references are matched to what it is called
// now. Redo does the same with the name after.
bool KcRenameShapeCmd::Undo() {
  if (!KcShapeCmd::Undo() || GetFirstShape() == nullptr) return false;
  const CString current = GetFirstShape()->GetName();
  GetFirstShape()->SetName(m_oldName);
  RenameReferences(current, m_oldName);
  BroadcastRenamed();
  return true;
}

bool KcRenameShapeCmd::Redo() {
  if (!KcShapeCmd::Redo() || GetFirstShape() == nullptr) return false;
  const CString current = GetFirstShape()->GetName();
  GetFirstShape()->SetName(m_nameAfter);
  RenameReferences(current, m_nameAfter);
  BroadcastRenamed();
  return true;
}

// ----------------------------------------------------------- KcGroupShapeCmd

KcGroupShapeCmd::KcGroupShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, const KcDrawingNodeDLP& nodes)
    : KcShapeCmd(document, level, IDS_CMD_GROUP_ELEMENTS), m_grouped(nodes) {
  // The first node's parent stands for all; CanGroup later refuses nodes with different parents.
  SetParentGroup(nodes.IsEmpty() ? nullptr : nodes.GetHead()->GetParent());
}

KcGroupShapeCmd::~KcGroupShapeCmd() {
  if (m_composite != nullptr) m_composite->Release();
}

// Needs at least two nodes with one common parent; the final word is with that group, or with the
// level for top nodes.
bool KcGroupShapeCmd::CanGroup(KcDrawingLevel* level, const KcDrawingNodeDLP* nodes) {
  if (level == nullptr || nodes == nullptr || nodes->GetCount() < 2) return false;
  KcGroupNode* parent = nodes->GetHead()->GetParent();
  for (POSITION position = nodes->GetHeadPosition(); position != nullptr;)
    if (nodes->GetNext(position)->GetParent() != parent) return false;
  return parent != nullptr ? parent->CanGroup(nodes) : level->CanGroup(*nodes);
}

// Saves the siblings' order once, before the grouping. Nodes that were apart, such as A and C
// among A, B, C, lose their places in the composite, and Undo needs the order to return them.
bool KcGroupShapeCmd::EnableUndo() {
  if (!IsUndoable() && GetLevel() != nullptr) m_orderBefore = GetSiblings(m_parentGroup);
  SetFlag(Undoable);
  return true;
}

// A null composite asks for a new one; Redo passes the one it kept, so that commands recorded
// later still refer to a valid node.
KcGroupNode* KcGroupShapeCmd::Group(KcGroupNode* composite) {
  return m_parentGroup != nullptr ? m_parentGroup->Group(&m_grouped, composite)
                                  : GetLevel()->GroupNodes(m_grouped, composite);
}

bool KcGroupShapeCmd::GroupNodes(CView* sender) {
  if (!KcShapeCmd::Do() || !CanGroup(GetLevel(), &m_grouped)) return false;
  KcGroupNode* composite = Group(nullptr);
  FlagOn();
  if (composite == nullptr) return false;
  // The command's own reference keeps the composite alive while an undo has it out of the tree.
  composite->AddRef();
  m_composite = composite;
  KcDrawingNodeDLP inserted;
  inserted.AddTail(composite);
  BroadcastInsertedDeleted(&inserted, &m_grouped, sender);
  EnableRedo();
  return true;
}

// Dissolving brings the children back, but not necessarily to their old places, so the order is
// restored before the views are told.
bool KcGroupShapeCmd::Undo() {
  if (!KcShapeCmd::Undo() || m_composite == nullptr) return false;
  const bool dissolved = m_parentGroup != nullptr ? m_parentGroup->Ungroup(m_composite, nullptr)
                                                  : GetLevel()->UngroupNode(m_composite, nullptr);
  if (!dissolved) return false;
  RestoreOrder(m_orderBefore);
  KcDrawingNodeDLP deleted;
  deleted.AddTail(m_composite);
  BroadcastInsertedDeleted(&m_grouped, &deleted);
  return true;
}

bool KcGroupShapeCmd::Redo() {
  if (!KcShapeCmd::Redo() || m_composite == nullptr || Group(m_composite) == nullptr) return false;
  KcDrawingNodeDLP inserted;
  inserted.AddTail(m_composite);
  BroadcastInsertedDeleted(&inserted, &m_grouped);
  return true;
}

// --------------------------------------------------------- KcUnGroupShapeCmd

KcUnGroupShapeCmd::KcGroup::KcGroup(KcGroupNode* parent, KcGroupNode* composite, const KcDrawingNodeDLP& children)
    : m_parent(parent), m_composite(composite), m_children(children) {
  // The record must outlive the tree's hold on both nodes: once dissolved, the composite is in no
  // list of children. The parent is null for a composite at the top of the level; the composite
  // itself must not be null.
  if (m_parent != nullptr) m_parent->AddRef();
  m_composite->AddRef();
}

KcUnGroupShapeCmd::KcGroup::~KcGroup() {
  if (m_parent != nullptr) m_parent->Release();
  m_composite->Release();
}

KcUnGroupShapeCmd::KcUnGroupShapeCmd(KcProjectDoc* document, KcDrawingLevel* level, const KcDrawingNodeDLP& nodes)
    : KcShapeCmd(document, level, IDS_CMD_UNGROUP_ELEMENTS), m_selected(nodes) {}

KcUnGroupShapeCmd::~KcUnGroupShapeCmd() { ClearGroups(); }

// The records are owned by the command through plain pointers, so they are deleted here.
void KcUnGroupShapeCmd::ClearGroups() {
  while (!m_groups.IsEmpty()) delete m_groups.RemoveHead();
}

// Sets the flag alone, since the state for undo is gathered in m_groups while ungrouping.
bool KcUnGroupShapeCmd::EnableUndo() {
  SetFlag(Undoable);
  return true;
}

bool KcUnGroupShapeCmd::EnableRedo() {
  SetFlag(Redoable);
  return true;
}

// Nodes that are not composites are passed over, but at least one composite is needed, and one
// that is no longer in its parent or not placed in the level refuses the whole selection.
bool KcUnGroupShapeCmd::CanUngroup(KcDrawingLevel* level, const KcDrawingNodeDLP* nodes) {
  if (level == nullptr || nodes == nullptr) return false;
  bool any = false;
  for (POSITION position = nodes->GetHeadPosition(); position != nullptr;) {
    auto* composite = dynamic_cast<KcCompositeNode*>(nodes->GetNext(position));
    if (composite == nullptr) continue;
    KcGroupNode* parent = composite->GetParent();
    if (parent != nullptr ? !parent->IsChild(composite) : !level->GetAxisMap().IsPlaced(composite)) return false;
    any = true;
  }
  return any;
}

bool KcUnGroupShapeCmd::Dissolve(KcGroupNode* parent, KcGroupNode* composite, KcDrawingNodeDLP* children) {
  return parent != nullptr ? parent->Ungroup(composite, children) : GetLevel()->UngroupNode(composite, children);
}

// Dissolves each composite and makes a record from which it can be rebuilt. For a selected line L
// and a composite of A and B, the new selection is L, A, B, and the hint reports A and B as
// inserted and the composite as deleted.
bool KcUnGroupShapeCmd::UngroupNodes(CView* sender) {
  if (!KcShapeCmd::Do() || !CanUngroup(GetLevel(), &m_selected)) return false;
  // Drops records of an earlier run, which would otherwise be regrouped too on undo.
  ClearGroups();
  m_newSelection.RemoveAll();
  KcDrawingNodeDLP inserted;
  KcDrawingNodeDLP deleted;
  for (POSITION position = m_selected.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_selected.GetNext(position);
    auto* composite = dynamic_cast<KcCompositeNode*>(node);
    KcDrawingNodeDLP children;
    KcGroupNode* parent = composite != nullptr ? composite->GetParent() : nullptr;
    // What cannot be dissolved simply stays selected as it is.
    if (composite == nullptr || !Dissolve(parent, composite, &children)) {
      m_newSelection.AddTail(node);
      continue;
    }
    m_groups.AddTail(new KcGroup(parent, composite, children));
    deleted.AddTail(composite);
    for (POSITION at = children.GetHeadPosition(); at != nullptr;) {
      KcDrawingNode* child = children.GetNext(at);
      inserted.AddTail(child);
      m_newSelection.AddTail(child);
    }
  }
  FlagOn();
  BroadcastInsertedDeleted(&inserted, &deleted, sender);
  return EnableRedo();
}

// A composite of the level whose children the level would not group by
// itself (a single child) goes back in front of its first child, and the
// children into it.
KcGroupNode* KcUnGroupShapeCmd::Regroup(KcGroup* group) {
  // The kept composite is passed in to be filled again, so its identity survives undo.
  if (group->m_parent != nullptr) return group->m_parent->Group(&group->m_children, group->m_composite);
  KcDrawingLevel* level = GetLevel();
  if (KcGroupNode* composite = level->GroupNodes(group->m_children, group->m_composite)) return composite;
  if (group->m_children.IsEmpty()) return nullptr;
  KcDrawingNode* first = group->m_children.GetHead();
  // The first child's entry tells which axes the composite belongs to, so it is looked up while
  // the child is still in the level.
  KcAxisLocatorMap* entry = level->GetAxisMap().FindByNode(first);
  if (entry == nullptr || !level->InsertNode(group->m_composite, first, entry, true)) return nullptr;
  for (POSITION position = group->m_children.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* child = group->m_children.GetNext(position);
    // Between leaving the level and joining the composite the child may have no other owner, so a
    // reference is held across the move.
    child->AddRef();
    level->DeleteNode(child);
    group->m_composite->AddChild(child);
    child->Release();
  }
  return group->m_composite;
}

// The hint is the reverse of the one from ungrouping: composites are inserted, their children
// deleted. It is sent after all records have been regrouped.
bool KcUnGroupShapeCmd::Undo() {
  if (!KcShapeCmd::Undo()) return false;
  KcDrawingNodeDLP inserted;
  KcDrawingNodeDLP deleted;
  for (POSITION position = m_groups.GetHeadPosition(); position != nullptr;) {
    KcGroup* group = m_groups.GetNext(position);
    KcGroupNode* composite = Regroup(group);
    if (composite == nullptr) return false;
    inserted.AddTail(composite);
    for (POSITION at = group->m_children.GetHeadPosition(); at != nullptr;) deleted.AddTail(group->m_children.GetNext(at));
  }
  BroadcastInsertedDeleted(&inserted, &deleted);
  return true;
}

bool KcUnGroupShapeCmd::Redo() {
  if (!KcShapeCmd::Redo()) return false;
  KcDrawingNodeDLP inserted;
  KcDrawingNodeDLP deleted;
  for (POSITION position = m_groups.GetHeadPosition(); position != nullptr;) {
    KcGroup* group = m_groups.GetNext(position);
    // The children are already on record, so no list is asked for; the hint is filled from that
    // record.
    if (!Dissolve(group->m_parent, group->m_composite, nullptr)) return false;
    deleted.AddTail(group->m_composite);
    for (POSITION at = group->m_children.GetHeadPosition(); at != nullptr;) inserted.AddTail(group->m_children.GetNext(at));
  }
  BroadcastInsertedDeleted(&inserted, &deleted);
  return true;
}
