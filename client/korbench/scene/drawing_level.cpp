/*
 * Keeps one level of a scene: an ordered list of child nodes, an index of the names in use and a
 * map that files children under the axes they are placed on. Edits such as inserting, deleting and
 * grouping have to keep these in step, and then drop the cached methods of the scenes affected.
 * Loading and copying fill the list first, because the index and the map are rebuilt or rebound
 * from it. Compiling takes the children in list order, uses the map to choose locator statements,
 * and ends with one composite whose name comes from the index.
 */
#include "client/korbench/scene/drawing_level.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "axl/functions/owned_list.h"
#include "axl/stmts/context_stmts.h"
#include "axl/stmts/creation_stmts.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/graphs/graph_axis.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/factories/shape_node_factory.h"
#include "client/korbench/nodes/link_node.h"
#include "client/korbench/nodes/shape_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/unique_name.h"
#include "client/korbench/nodes/graphs/axis_node.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_clipboard.h"
#include "client/korbench/scene/scene_format_error.h"
#include "datapak/archive_bounds.h"
#include "datapak/ui_utilities.h"
#include "gpk/objects/shape_outline.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"

namespace {

// Storing writes this version only, with the axis map at the end of the record. Loading also
// accepts kLevelVersionWithoutMap, whose record stops after the children.
constexpr WORD kLevelVersion = 0x0101;
constexpr WORD kLevelVersionWithoutMap = 0x0100;
constexpr WORD kLevelListVersion = 0x0100;
constexpr int kCompositeGlyphType = 11;

constexpr int kStraightLink = 64;

// On the level, every scene on the stack drops its cached method.
class KcMarkAffectedDrawingsVisitor : public KcDrawingVisitor {
 public:
  explicit KcMarkAffectedDrawingsVisitor(KcDrawingLevel* target) : KcDrawingVisitor(1), m_target(target) {}

  bool VisitLevel(KcDrawingLevel* level) override {
    if (level != m_target) return true;
    for (KcDrawing* drawing : GetDrawingStack()) drawing->ReleaseCompiledMethod();
    // False ends the whole walk, so the level is handled where it is first met, with the scenes
    // that enclose it there.
    return false;
  }

 private:
  KcDrawingLevel* m_target;
};

// Stops at the node.
class KcNodeContainmentVisitor : public KcDrawingVisitor {
 public:
  explicit KcNodeContainmentVisitor(KcDrawingNode* target) : KcDrawingVisitor(0), m_target(target) {}

  bool VisitNode(KcDrawingNode* node) override {
    // Once set, the flag stays set, so a later visit cannot undo a hit.
    m_found = m_found || node == m_target;
    return !m_found;
  }
  // Shapes, links and logic nodes have callbacks of their own; all three lead to the one
  // comparison in VisitNode.
  bool VisitShapeNode(KcShapeNode* node) override { return VisitNode(node); }
  bool VisitLink(KcDrawingNode* node) override { return VisitNode(node); }
  bool VisitLogicNode(KcDrawingNode* node) override { return VisitNode(node); }

  KcDrawingNode* m_target;
  bool m_found = false;
};

// Stops at the level.
class KcLayoutContainmentVisitor : public KcDrawingVisitor {
 public:
  explicit KcLayoutContainmentVisitor(KcDrawingLevel* target) : KcDrawingVisitor(0), m_target(target) {}

  bool VisitLevel(KcDrawingLevel* level) override {
    m_found = m_found || level == m_target;
    return !m_found;
  }

  KcDrawingLevel* m_target;
  bool m_found = false;
};

// Collects the navigable nodes of a subtree, none inside a nested scene.
class KcGetChildNodes : public KcDrawingVisitor {
 public:
  explicit KcGetChildNodes(KcDrawingNodeDLP* nodes) : KcDrawingVisitor(0), m_nodes(nodes) {}

  bool VisitNode(KcDrawingNode* node) override {
    // CollectAxisNodes starts this walk at a child, not at a scene, so the drawing stack is empty
    // until the walk enters a nested scene. Nodes met in there are passed over, but the walk goes
    // on.
    if (GetDrawingStack().IsEmpty() && node->IsNavigable()) m_nodes->AddTail(node);
    return true;
  }

 private:
  KcDrawingNodeDLP* m_nodes;
};

// Each node's entry in the level's axis map: the first entry that holds it
// (as FindByNode answers), from one array sorted by node when it is needed.
class KsEntryOfNode {
 public:
  explicit KsEntryOfNode(const KcAxisLocatorMapDLP& map) : m_map(map) {
    if (map.GetCount() == 1) {
      // Only a map of exactly one entry gets a cursor. With none or several, m_cursor stays null
      // and Find goes to the sorted pairs.
      m_only = map.GetHead();
      m_cursor = m_only->m_nodes.GetHeadPosition();
    }
  }

  // A map of one entry, asked for its nodes in their own order (as a level's
  // children mostly are), answers from a cursor along them; any other
  // question sorts the pairs once and looks the node up among them.
  KcAxisLocatorMap* Find(const KcDrawingNode* node) {
    // The cursor moves on a hit only. For an entry holding A, B and children A, L, B: A hits, L
    // misses and is answered null from the sorted pairs, and B hits again because the cursor still
    // waits on it.
    if (m_cursor != nullptr && m_only->m_nodes.GetAt(m_cursor) == node) {
      m_only->m_nodes.GetNext(m_cursor);
      return m_only;
    }
    if (!m_sorted) Sort();
    // ByNode compares the node alone, so the null entry in the search pair has no effect. The
    // result is the first pair not below the node, which may be another node's, hence the equality
    // test.
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), Pair(node, nullptr), ByNode);
    return found != m_entries.end() && found->first == node ? found->second : nullptr;
  }

 private:
  using Pair = std::pair<const KcDrawingNode*, KcAxisLocatorMap*>;
  // std::less orders pointers to unrelated objects consistently, which the built-in comparison
  // does not promise.
  static bool ByNode(const Pair& a, const Pair& b) { return std::less<const KcDrawingNode*>()(a.first, b.first); }

  void Sort() {
    m_sorted = true;
    for (POSITION position = m_map.GetHeadPosition(); position != nullptr;) {
      KcAxisLocatorMap* entry = m_map.GetNext(position);
      for (POSITION node = entry->m_nodes.GetHeadPosition(); node != nullptr;)
        m_entries.emplace_back(entry->m_nodes.GetNext(node), entry);
    }
    // Sorted stably, so the first entry of each node leads its run.
    std::stable_sort(m_entries.begin(), m_entries.end(), ByNode);
    // Keeps the first pair of each run: a node N in entries E1 and E2, in map order, leaves only
    // (N, E1).
    m_entries.erase(std::unique(m_entries.begin(), m_entries.end(),
                                [](const Pair& a, const Pair& b) { return a.first == b.first; }),
                    m_entries.end());
  }

  const KcAxisLocatorMapDLP& m_map;
  KcAxisLocatorMap* m_only = nullptr;
  POSITION m_cursor = nullptr;
  bool m_sorted = false;
  std::vector<Pair> m_entries;
};

// The nodes of a list as a set, for one look-up each.
std::unordered_set<const KcDrawingNode*> NodeSet(const KcDrawingNodeDLP& nodes) {
  std::unordered_set<const KcDrawingNode*> set;
  set.reserve(static_cast<size_t>(nodes.GetCount()));
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) set.insert(nodes.GetNext(position));
  return set;
}

// A level takes shapes, but no data set (its rows need a graph).
bool FitsInLevel(const KcDrawingNode* node) {
  // The cast also matches classes derived from KcDataSetNode, so those are turned away as well.
  return node->IsShape() && dynamic_cast<const KcDataSetNode*>(node) == nullptr;
}

}  // namespace

KcDrawingLevel::KcDrawingLevel(KcDrawing* drawing) : KcPropertyBag(IDS_LEVEL_DEFAULT_NAME), m_drawing(drawing) {}

KcDrawingLevel::~KcDrawingLevel() {
  // The index and the map are emptied while the list still holds its references, because removing
  // the children may destroy the nodes they refer to.
  m_names.Clear();
  m_axisMap.DeleteAll();
  m_children.RemoveAll();
}

CString KcDrawingLevel::GetName() const {
  // A level without a drawing is numbered 1. With a drawing the number is the place in its list
  // counted from 1, so the third level gets 3, and a level the drawing does not list gets 0.
  int position = 1;
  if (m_drawing != nullptr) {
    position = 0;
    for (int i = 0; i < m_drawing->GetLevelCount(); ++i) {
      if (m_drawing->GetLevelAt(i) == this) position = i + 1;
    }
  }
  // Names are asked for often (every layout record's path passes through
  // its level), and the loaded format never changes while the studio runs:
  // each thread keeps the names it has formatted, by position.
  thread_local std::vector<CString> names;
  if (position >= 0 && static_cast<size_t>(position) < names.size() && !names[position].IsEmpty())
    return names[position];
  CString format;
  // Without the format string the answer is an empty name and nothing is remembered, so the next
  // call tries the load again.
  if (!format.LoadString(IDS_LEVEL_NAME_FORMAT)) return CString();
  CString name;
  name.Format(format, position);
  // The bound limits what each thread keeps; a position of 1024 or more is still named, but
  // formatted anew on each call.
  if (position >= 0 && position < 1024) {
    // Growing fills the gap with empty strings, which the look-up above reads as not formatted
    // yet. Asking for position 3 first makes four slots, with 0 to 2 still empty.
    if (names.size() <= static_cast<size_t>(position)) names.resize(position + 1);
    names[position] = name;
  }
  return name;
}

void KcDrawingLevel::Serialize(CArchive& ar) {
  KcPropertyBag::Serialize(ar);
  if (ar.IsStoring()) {
    // The order here is the record's layout and must match the loading half below: version,
    // compiled name, both ranges, children, axis map.
    ar << kLevelVersion << m_compiledName;
    m_horzRange.Serialize(ar);
    m_vertRange.Serialize(ar);
    m_children.Serialize(ar);
    m_axisMap.Serialize(ar);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version != kLevelVersion && version != kLevelVersionWithoutMap) ThrowSceneFormatError();
  korvane::ReadArchiveString(ar, m_compiledName);
  m_horzRange.Serialize(ar);
  m_vertRange.Serialize(ar);
  m_children.Serialize(ar);
  // The name index is not stored; it is built again from each loaded child and its tree.
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) m_names.AddTree(m_children.GetNext(position));
  // The map comes after the children because its entries are rebound to the nodes just loaded. An
  // older record has no map, and PlaceUnplacedChildren fills in for it.
  if (version == kLevelVersion) {
    m_axisMap.Serialize(ar);
    for (POSITION position = m_axisMap.GetHeadPosition(); position != nullptr;)
      m_axisMap.GetNext(position)->RebindNodes(m_children);
  }
  PlaceUnplacedChildren();
}

void KcDrawingLevel::PlaceUnplacedChildren() {
  KcAxisLocatorMap* axisLess = nullptr;
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* child = m_children.GetNext(position);
    // Links stay out of the axis map, as they do when CreateShapeLink makes one. A record without
    // a map gets all its other children placed here; one with a map only those it left out.
    if (child->IsLink() || m_axisMap.IsPlaced(child)) continue;
    // Fetched at the first unplaced child, so a level whose children are all placed never asks for
    // the entry without axes.
    if (axisLess == nullptr) axisLess = m_axisMap.Find(nullptr, nullptr);
    axisLess->m_nodes.AddTail(child);
  }
}

bool KcDrawingLevel::Accept(KcDrawingVisitor* visitor) {
  visitor->PushLevel(this);
  bool goOn = visitor->VisitLevel(this);
  if (goOn && m_drawing != nullptr) {
    // The scene's own nodes are walked under each of its levels, ahead of that level's children. A
    // visitor that walks several levels therefore meets them once per level.
    for (POSITION position = m_drawing->GetSceneNodes().GetHeadPosition(); goOn && position != nullptr;)
      goOn = visitor->Walk(m_drawing->GetSceneNodes().GetNext(position));
  }
  for (POSITION position = m_children.GetHeadPosition(); goOn && position != nullptr;)
    goOn = visitor->Walk(m_children.GetNext(position));
  // A stopped walk also comes through here: goOn ends the loops instead of returning, so every
  // PushLevel has its PopLevel.
  visitor->PopLevel();
  return goOn;
}

void KcDrawingLevel::SetDocument(KcProjectDoc* document) {
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
    m_children.GetNext(position)->SetDocument(document);
}

KcProjectDoc* KcDrawingLevel::GetDocument() const { return m_drawing != nullptr ? m_drawing->GetDocument() : nullptr; }

void KcDrawingLevel::SetOwner(KcPropertyBag* owner) {
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
    m_children.GetNext(position)->SetOwner(owner);
}

KcPropertyBag* KcDrawingLevel::GetOwner() const { return m_drawing != nullptr ? m_drawing->GetOwner() : nullptr; }

KcPropertyBag* KcDrawingLevel::FindChild(const CString& name) const {
  // The children among the nodes of the name; the first in list order when
  // several are.
  KcDrawingNode* found = nullptr;
  bool several = false;
  m_names.ForEachCandidate(name, [&](KcDrawingNode* node) {
    // The index offers candidates from whole trees. These tests leave only nodes outside any group
    // whose name matches without regard to case and which are in this level's list.
    if (node->GetParent() != nullptr || node->GetNodeName().CompareNoCase(name) != 0 || !m_children.Contains(node))
      return;
    several = several || found != nullptr;
    found = node;
  });
  // The index gives no list order, so when several children match, the list itself is searched for
  // the first.
  return several ? m_children.FindByName(name, false) : found;
}

bool KcDrawingLevel::SetHorzScrollRange(const KcWRange& range) {
  m_horzRange = range;
  return true;
}

bool KcDrawingLevel::SetVertScrollRange(const KcWRange& range) {
  m_vertRange = range;
  return true;
}

// ------------------------------------------------------------------ copying

KcDrawingLevel* KcDrawingLevel::Clone(KcDrawing* drawing) const {
  auto* level = new KcDrawingLevel(drawing);
  if (!level->CopyFrom(this)) {
    // The new level still has its creation reference, so releasing it here discards the half-made
    // copy.
    level->Release();
    return nullptr;
  }
  if (drawing != nullptr) {
    level->SetDocument(drawing->GetDocument());
    level->SetOwner(drawing->GetOwner());
  }
  return level;
}

bool KcDrawingLevel::CopyFrom(const KcDrawingLevel* other) {
  RemoveAllProperties();
  if (!KcPropertyBag::CopyFrom(other)) return false;
  m_compiledName = other->m_compiledName;
  m_horzRange = other->m_horzRange;
  m_vertRange = other->m_vertRange;
  m_names.Clear();
  m_children.RemoveAll();
  for (POSITION position = other->m_children.GetHeadPosition(); position != nullptr;) {
    // Each clone gets its document and owner before it joins the list. The list then takes its own
    // reference, which is why the clone's first one is released at the end of the step.
    KcDrawingNode* copy = other->m_children.GetNext(position)->Clone();
    if (copy == nullptr) AfxThrowMemoryException();
    copy->SetDocument(GetDocument());
    copy->SetOwner(GetOwner());
    m_children.AddTail(copy);
    m_names.AddTree(copy);
    copy->Release();
  }
  // References are resolved in a second pass, because a node may refer to one that comes later in
  // the list and has no copy yet during the first.
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
    m_children.GetNext(position)->ResolveReferences(&m_children);
  // The map is copied after the children, since every copied entry must be rebound from the other
  // level's nodes to the copies made above.
  m_axisMap.DeleteAll();
  for (POSITION position = other->m_axisMap.GetHeadPosition(); position != nullptr;) {
    auto* entry = new KcAxisLocatorMap(*other->m_axisMap.GetNext(position));
    m_axisMap.AddTail(entry);
    entry->RebindNodes(m_children);
  }
  m_rangesSet = other->m_rangesSet;
  return true;
}

// Takes over the properties and the compiled name only. Children, axis map and scroll ranges
// remain this level's own, unlike in CopyFrom.
bool KcDrawingLevel::AssignFrom(const KcDrawingLevel* other) {
  m_compiledName = other->m_compiledName;
  RemoveAllProperties();
  if (!KcPropertyBag::CopyFrom(other)) return false;
  MarkAffectedDrawings();
  return true;
}

// Stops at the first node that fails; the interfaces gathered up to then stay in the list. The
// drawing's own come first when withDrawing asks for them.
bool KcDrawingLevel::CollectPropertyInterfaces(KcPropertyInterfaceDLP* interfaces, bool withDrawing) {
  if (withDrawing && m_drawing != nullptr && !m_drawing->GetPropertyInterfaces(CString(), interfaces)) return false;
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
    if (!m_children.GetNext(position)->GetPropertyInterfaces(CString(), interfaces)) return false;
  return true;
}

void KcDrawingLevel::Clear() {
  RemoveAllProperties();
  m_horzRange = KcWRange(0, 0);
  m_vertRange = KcWRange(0, 0);
  // The index is cleared before the children, in the same order as in the destructor. The level
  // keeps its drawing and its compiled name.
  m_names.Clear();
  m_children.RemoveAll();
  m_axisMap.DeleteAll();
  m_rangesSet = false;
}

// ------------------------------------------------------------------ editing

void KcDrawingLevel::MakeNumberedName(CString& name, const CString& base, const CStringArray* takenNames) const {
  KcNameSet given;
  if (takenNames != nullptr)
    for (INT_PTR i = 0; i < takenNames->GetSize(); ++i) given.Add(takenNames->GetAt(i));
  name = m_names.MakeNumberedName(base, takenNames != nullptr ? &given : nullptr);
}

// Refuses null and a node that is already a child. The list takes a reference of its own, so a
// caller that created the node still releases it afterwards.
bool KcDrawingLevel::AddNode(KcDrawingNode* node, KcDrawingNode* xAxis, KcDrawingNode* yAxis, bool keepNames) {
  if (node == nullptr || m_children.Find(node) != nullptr) return false;
  return InsertNode(node, nullptr, m_axisMap.Find(xAxis, yAxis), keepNames);
}

bool KcDrawingLevel::InsertNode(KcDrawingNode* node, KcDrawingNode* before, KcAxisLocatorMap* entry, bool keepNames) {
  // The entry must belong to this level's own map; one taken from another level is refused before
  // anything has changed.
  if (node == nullptr || m_children.Find(node) != nullptr || entry == nullptr || m_axisMap.Find(entry) == nullptr)
    return false;
  KcDrawingNodeDLP subtree;
  {
    KcDrawingNodeDLP top;
    top.AddTail(node);
    CollectAllNodes(top, subtree);
  }
  // Each name is looked up in the level's index, not among its nodes.
  KcNameSet given;
  for (POSITION position = subtree.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* member = subtree.GetNext(position);
    // With keepNames a member is renamed only when the level or an earlier member of the same tree
    // has its name: of two members called Rect1 the first may keep it and the second gets a new
    // number. Without keepNames every member's name goes through the numbering.
    if (!keepNames || m_names.HoldsName(member->GetNodeName()) || given.Contains(member->GetNodeName())) {
      const CString name = m_names.MakeNumberedName(member->GetNodeName(), &given);
      if (name != member->GetNodeName()) member->SetName(name);
    }
    given.Add(member->GetNodeName());
  }
  // A null before, or one that is not a child of this level, puts the node at the end.
  const POSITION beforePosition = before != nullptr ? m_children.Find(before) : nullptr;
  if (beforePosition != nullptr)
    m_children.InsertBefore(beforePosition, node);
  else
    m_children.AddTail(node);
  // The entry collects nodes in the order of insertion, which can differ from the level's order.
  // Code that needs the level's order walks m_children and only asks the entry for membership.
  entry->m_nodes.AddTail(node);
  node->SetDocument(GetDocument());
  node->SetOwner(GetOwner());
  // The level's list already holds the node, so the former group can let it go without destroying
  // it.
  if (KcGroupNode* parent = node->GetParent()) parent->RemoveChild(node);
  // Filed once its former group let it go.
  m_names.AddTree(node);
  MarkAffectedDrawings();
  return true;
}

KcDrawingNode* KcDrawingLevel::MakeFactoryNode(KcProjectDoc* document, KcShapeNodeFactory* factory) {
  if (factory == nullptr) return nullptr;
  KcDrawingNode* node = nullptr;
  try {
    node = factory->CreateNode(document, this);
  } catch (CMemoryException* e) {
    // Running out of memory is the one failure turned into a message and null; other exceptions
    // pass on to the caller.
    e->Delete();
    ShowOutOfMemoryMessage();
    return nullptr;
  }
  if (node != nullptr) node->SetDocument(document);
  return node;
}

KcDrawingNode* KcDrawingLevel::CreateNodeFromFactory(KcProjectDoc* document, KcShapeNodeFactory* factory,
                                                     KcDrawingNode* xAxis, KcDrawingNode* yAxis) {
  KcDrawingNode* node = MakeFactoryNode(document, factory);
  if (node == nullptr) return nullptr;
  const bool added = AddNode(node, xAxis, yAxis, false);
  // Drops the creation reference. After a successful add the level's list keeps the node alive, so
  // the returned pointer is borrowed and the caller must not release it; after a refused add the
  // node goes away here.
  node->Release();
  return added ? node : nullptr;
}

bool KcDrawingLevel::DeleteNode(KcDrawingNode* node) {
  if (node == nullptr || m_children.Find(node) == nullptr) return false;
  node->AddRef();
  KcDrawingNodeDLP referencing;
  // Nodes that refer to this one, such as links, are deleted with it. They are collected before
  // anything is removed.
  CollectReferencingNodes(m_children, node->GetName(), referencing);
  // Added last, so the nodes referring to it leave first. The list also holds a reference to each
  // node, which keeps it valid while it is taken out of the children and the map.
  referencing.AddTail(node);
  for (POSITION position = referencing.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* gone = referencing.GetNext(position);
    if (KcGroupNode* parent = gone->GetParent()) {
      parent->RemoveChild(gone);
    } else {
      m_names.RemoveTree(gone);
      m_children.Remove(gone);
    }
    KcAxisLocatorMap* entry = m_axisMap.FindByNode(gone);
    // Links and members of a group normally have no entry of their own, so nothing is left to do
    // for them.
    if (entry == nullptr) continue;
    entry->m_nodes.Remove(gone);
    if (!entry->m_nodes.IsEmpty()) continue;
    // The entry goes, with every other entry of the same axes.
    for (POSITION at = m_axisMap.GetHeadPosition(); at != nullptr;) {
      // GetNext moves the loop on before RemoveAt makes the current position invalid. The emptied
      // entry itself is skipped, as Equals still compares against it, and is deleted after the
      // loop.
      const POSITION current = at;
      KcAxisLocatorMap* other = m_axisMap.GetNext(at);
      if (other != entry && other->Equals(*entry)) {
        m_axisMap.RemoveAt(current);
        delete other;
      }
    }
    m_axisMap.Remove(entry);
    delete entry;
  }
  node->SetDocument(nullptr);
  MarkAffectedDrawings();
  node->Release();
  return true;
}

bool KcDrawingLevel::MoveNode(KcDrawingNode* node, KcDrawingNode* before, bool mark) {
  const POSITION position = node != nullptr ? m_children.Find(node) : nullptr;
  if (position == nullptr || node == before) return false;
  POSITION next = position;
  m_children.GetNext(next);
  const POSITION beforePosition = before != nullptr ? m_children.Find(before) : nullptr;
  // The node is already in place. In A, B, C this catches moving A before B, and also moving C to
  // the end, where both positions are null.
  if (next == beforePosition) return false;
  // Keeps the node alive between leaving the list, which drops the list's reference, and going
  // back in.
  node->AddRef();
  m_children.Remove(node);
  const POSITION at = before != nullptr ? m_children.Find(before) : nullptr;
  if (at != nullptr)
    m_children.InsertBefore(at, node);
  else
    m_children.AddTail(node);
  node->Release();
  // Only the order changes, so index and map need no update. With mark false the cached methods
  // stay, and dropping them is left to the caller.
  if (mark) MarkAffectedDrawings();
  return true;
}

bool KcDrawingLevel::CanLink(KcDrawingNode* from, KcDrawingNode* to) const {
  // Both ends must stand outside any group.
  return from != nullptr && to != nullptr && from->GetParent() == nullptr && to->GetParent() == nullptr;
}

KcDrawingNode* KcDrawingLevel::CreateShapeLink(KcDrawingNode* from, KcDrawingNode* to) {
  if (!CanLink(from, to)) return nullptr;
  auto* link = new KcShapeLink(kStraightLink);
  link->SetEnds(from, to);
  // The link joins the list and the index but gets no axis entry, so a run-mode compile writes it
  // as a batch of its own.
  m_children.AddTail(link);
  m_names.AddTree(link);
  link->SetDocument(GetDocument());
  link->SetOwner(GetOwner());
  // The list holds the link from here on; the pointer returned below is borrowed.
  link->Release();
  MarkAffectedDrawings();
  return link;
}

bool KcDrawingLevel::CanGroup(const KcDrawingNodeDLP& nodes) const {
  if (nodes.GetCount() < 2) return false;
  KcAxisLocatorMap* entry = m_axisMap.FindByNode(nodes.GetHead());
  const std::unordered_set<const KcDrawingNode*> set = NodeSet(nodes);
  int shapes = 0;
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = nodes.GetNext(position);
    // All nodes must lie in the entry of the first one, since the composite takes their place in
    // that single entry. A node without an entry rules the group out.
    if (m_axisMap.FindByNode(node) != entry || entry == nullptr) return false;
    if (node->IsShape()) {
      ++shapes;
      continue;
    }
    KcDrawingNodeDLP referenced;
    // A node that is not a shape may only refer to nodes of the selection; otherwise its reference
    // would cross the new group's border.
    node->GetReferencedNodes(&referenced);
    for (POSITION at = referenced.GetHeadPosition(); at != nullptr;)
      if (set.count(referenced.GetNext(at)) == 0) return false;
  }
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* child = m_children.GetNext(position);
    // The same rule seen from outside: with a link L from A to B, grouping A and C is refused as
    // long as L itself is not selected, because L refers to A.
    if (child->IsShape() || set.count(child) != 0) continue;
    KcDrawingNodeDLP referenced;
    child->GetReferencedNodes(&referenced);
    for (POSITION at = referenced.GetHeadPosition(); at != nullptr;)
      if (set.count(referenced.GetNext(at)) != 0) return false;
  }
  // Counted apart from the size test above: one shape and two nodes of other kinds make three
  // nodes but no group.
  return shapes >= 2;
}

KcGroupNode* KcDrawingLevel::GroupNodes(const KcDrawingNodeDLP& nodes, KcGroupNode* composite) {
  if (!CanGroup(nodes)) return nullptr;
  KcAxisLocatorMap* entry = m_axisMap.FindByNode(nodes.GetHead());
  if (composite != nullptr) {
    // A composite passed in gains a reference to match the one a newly created composite already
    // has, so the single Release near the end suits both cases.
    composite->AddRef();
  } else {
    auto* created = new KcCompositeNode;
    SetGroupDefaults(created);
    composite = created;
  }
  // The composite takes the place of the last grouped shape in level order.
  const std::unordered_set<const KcDrawingNode*> set = NodeSet(nodes);
  KcDrawingNode* lastShape = nullptr;
  // Walks from the end and stops at the first hit. Grouping A and C in A, B, C, D inserts the
  // composite before C, and once the members are gone the order is B, composite, D.
  for (POSITION position = m_children.GetTailPosition(); position != nullptr && lastShape == nullptr;) {
    KcDrawingNode* child = m_children.GetPrev(position);
    if (child->IsShape() && set.count(child) != 0) lastShape = child;
  }
  // Inserted while the last shape is still in the list to mark the place. With keepNames false the
  // composite also gets a numbered name here.
  InsertNode(composite, lastShape, entry, false);
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = nodes.GetNext(position);
    // Holds the node while it is in neither the level's list nor the composite.
    node->AddRef();
    m_children.Remove(node);
    // The entry already holds the composite, so taking out the members never leaves it empty.
    entry->m_nodes.Remove(node);
    composite->AddChild(node);
    node->Release();
  }
  composite->Release();
  MarkAffectedDrawings();
  return composite;
}

bool KcDrawingLevel::UngroupNode(KcGroupNode* group, KcDrawingNodeDLP* moved) {
  KcAxisLocatorMap* entry = group != nullptr ? m_axisMap.FindByNode(group) : nullptr;
  if (entry == nullptr) return false;
  // A copy of the list, because RemoveChild changes the group's own while the loop runs; the copy
  // also keeps each child alive between its two parents.
  const KcDrawingNodeDLP children = group->GetChildren();
  for (POSITION position = children.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* child = children.GetNext(position);
    group->RemoveChild(child);
    entry->m_nodes.AddTail(child);
    // Each child goes directly before the group, which keeps their order: A, G, B with x and y
    // inside G becomes A, x, G, B, then A, x, y, G, B.
    m_children.InsertBefore(m_children.Find(group), child);
    m_names.AddTree(child);
    if (moved != nullptr) moved->AddTail(child);
  }
  // The group leaves last because it marked the place for its children. Removing it from the list
  // may drop its last reference, so it is not used after that.
  entry->m_nodes.Remove(group);
  m_names.RemoveTree(group);
  m_children.Remove(group);
  MarkAffectedDrawings();
  return true;
}

void KcDrawingLevel::MarkAffectedDrawings() {
  KcProjectDoc* document = GetDocument();
  if (document == nullptr) {
    // Without a document there are no enclosing scenes to look for, so only the level's own scene
    // drops its method.
    if (m_drawing != nullptr) m_drawing->ReleaseCompiledMethod();
    return;
  }
  // A level of a project scene is first met in that scene's own walk, with
  // only that scene on the stack: no other scene holds it (the scenes of
  // data templates are their own), so the world need not be walked. A
  // level of a template needs the walk that finds the scenes enclosing it.
  if (m_drawing != nullptr && m_drawing->IsProjectDrawing() && m_drawing->HoldsLevel(this)) {
    m_drawing->ReleaseCompiledMethod();
    return;
  }
  KcMarkAffectedDrawingsVisitor visitor(this);
  document->ForEachDrawing(&visitor);
}

bool KcDrawingLevel::ContainsNode(KcDrawingNode* node) {
  // The walk is the level's own Accept, so nodes inside groups and the scene's own nodes count as
  // contained too.
  KcNodeContainmentVisitor visitor(node);
  Accept(&visitor);
  return visitor.m_found;
}

bool KcDrawingLevel::ContainsLevel(KcDrawingLevel* level) {
  KcLayoutContainmentVisitor visitor(level);
  // The walk visits this level first, so a level contains itself.
  Accept(&visitor);
  return visitor.m_found;
}

bool KcDrawingLevel::FindReferencingNodes(KcDrawingNode* node, KcDrawingNodeDLP* nodes) const {
  if (node == nullptr) return false;
  // References are looked for among the node's siblings only: the members of its group, or the
  // level's children when it has none.
  const KcDrawingNodeDLP& siblings = node->GetParent() != nullptr ? node->GetParent()->GetChildren() : m_children;
  bool found = false;
  for (POSITION position = siblings.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* sibling = siblings.GetNext(position);
    KcDrawingNodeDLP referenced;
    if (sibling == node || !sibling->GetReferencedNodes(&referenced) || referenced.Find(node) == nullptr) continue;
    // Without a list the question is only whether there is a reference, so the first one answers
    // it.
    if (nodes == nullptr) return true;
    // The caller's list may already hold nodes from an earlier call; none is added twice.
    if (nodes->Find(sibling) == nullptr) nodes->AddTail(sibling);
    found = true;
  }
  return found;
}

bool KcDrawingLevel::MakeSubtreeNamesUnique(KcGroupNode* group, KcDrawingNode* child) {
  if (group == nullptr || child == nullptr || group->GetChildren().Find(child) == nullptr || child->GetDocument() == nullptr)
    return false;
  KcDrawingNodeDLP subtree;
  {
    KcDrawingNodeDLP top;
    top.AddTail(child);
    CollectAllNodes(top, subtree);
  }
  const std::unordered_set<const KcDrawingNode*> inSubtree = NodeSet(subtree);
  // Another node of the level outside the subtree with the member's object
  // name, from the level's index.
  auto heldElsewhere = [&](const KcDrawingNode* member) {
    bool held = false;
    // The index only narrows the choice to candidates. Object names are compared in full, and
    // members of the subtree do not count against each other.
    m_names.ForEachCandidate(member->GetObjectName(), [&](const KcDrawingNode* other) {
      held = held || (other != member && inSubtree.count(other) == 0 &&
                      other->GetObjectName().CompareNoCase(member->GetObjectName()) == 0);
    });
    return held;
  };
  for (POSITION position = subtree.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* member = subtree.GetNext(position);
    const CString stem = StripTrailingDigits(member->GetName());
    // A name ending in digits is kept unless a node outside the subtree has the same object name.
    // Rect2 with no rival stays as it is, while a plain Rect has no digits to strip and always
    // goes on to the renaming.
    if (stem != member->GetName() && !heldElsewhere(member)) continue;
    // The member's own name must not count as taken while it is renamed.
    CString name;
    const CString oldName = member->GetName();
    MakeNumberedName(name, stem, nullptr);
    if (name != oldName) member->SetName(name);
  }
  MarkAffectedDrawings();
  return true;
}

bool KcDrawingLevel::ReadClipboardNodes(COleDataObject* dataObject, KcDrawingNodeDLP& accepted, KcGroupNode* target) {
  const KcDrawingClipboardData data(dataObject);
  // The kind is 0 when there is no readable block, so that case is refused here as well.
  if (data.GetKind() != ClipboardShapes) return false;
  try {
    KcShapeOutlineDLP outlines;
    KcDrawingNodeDLP nodes;
    data.Read([&](CArchive& ar) {
      // The outlines stand before the nodes in the block. They are not used here but must be read
      // to reach the nodes.
      outlines.Serialize(ar);
      nodes.Serialize(ar);
    });
    return !nodes.IsEmpty() && PasteNodes(nodes, target, accepted);
  } catch (CMemoryException* e) {
    // This handler has to come first, since CMemoryException derives from CException and the
    // general one would catch it.
    e->Delete();
    ShowOutOfMemoryMessage();
  } catch (CException* e) {
    e->Delete();
    AfxMessageBox(IDS_PASTE_CLIPBOARD_FAILED, MB_OK | MB_ICONEXCLAMATION);
  }
  return false;
}

bool KcDrawingLevel::CanPasteFromClipboard(COleDataObject* dataObject, KcGroupNode* target) {
  KcDrawingNodeDLP accepted;
  // A full trial read: the nodes are loaded, named and tested like in a real paste, then released
  // with the local list. A block that fails to load or a node that does not fit shows its message
  // here too.
  return ReadClipboardNodes(dataObject, accepted, target);
}

bool KcDrawingLevel::PasteFromClipboard(COleDataObject* dataObject, KcDrawingNode* before, KcGroupNode* target) {
  KcDrawingNodeDLP accepted;
  if (!ReadClipboardNodes(dataObject, accepted, target)) return false;
  KcDrawingNode* xAxis = nullptr;
  KcDrawingNode* yAxis = nullptr;
  // Both axes stay null unless the scene sits in a data template whose graph has axes, so
  // elsewhere the nodes are pasted without axes.
  GetTemplateAxes(&xAxis, &yAxis);
  KcProjectDoc* document = GetDocument();
  for (POSITION position = accepted.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = accepted.GetNext(position);
    node->SetDocument(document);
    node->SetOwner(GetOwner());
  }
  // The document performs the insertion, so a level without one cannot paste.
  return document != nullptr && document->InsertShapes(this, accepted, target, before, xAxis, yAxis);
}

// ---------------------------------------------------------------- axes

KcGroupNode* KcDrawingLevel::CollectTemplateAxes(KcDrawingNodeDLP* axes) {
  if (m_drawing == nullptr || !m_drawing->IsInDataTemplate()) return nullptr;
  auto* graph = dynamic_cast<KcGraphNode*>(m_drawing->GetParentDataSetGraph());
  if (graph == nullptr) return nullptr;
  KcDrawingNodeDLP named;
  graph->GetAxisNodes(&named);
  for (POSITION position = named.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = named.GetNext(position);
    const auto* axis = dynamic_cast<const KcGraphAxis*>(node);
    // Chart axes are left out, and so is any node that is not a KcGraphAxis; callers rely on the
    // second when they cast the collected nodes back.
    if (axis != nullptr && axis->IsChartAxis() == 0) axes->AddTail(node);
  }
  return graph;
}

void KcDrawingLevel::GetTemplateAxes(KcDrawingNode** xAxis, KcDrawingNode** yAxis) {
  *xAxis = nullptr;
  *yAxis = nullptr;
  KcDrawingNodeDLP axes;
  CollectTemplateAxes(&axes);
  for (POSITION position = axes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* axis = axes.GetNext(position);
    // The cast needs no check because CollectTemplateAxes adds nothing but KcGraphAxis nodes.
    KcDrawingNode*& slot = dynamic_cast<KcGraphAxis*>(axis)->IsYAxis() == 0 ? *xAxis : *yAxis;
    // The first axis of each direction wins: X1, Y1, X2 gives X1 and Y1.
    if (slot == nullptr) slot = axis;
  }
}

bool KcDrawingLevel::GetNodeAxes(KcDrawingNode* node, KcDrawingNode** xAxis, KcDrawingNode** yAxis) {
  *xAxis = nullptr;
  *yAxis = nullptr;
  const KcAxisLocatorMap* entry = node != nullptr ? m_axisMap.FindByNode(node, true) : nullptr;
  if (entry == nullptr) return false;
  // True with both axes null means the node is placed without axes. False means it has no entry,
  // or its axes have no graph to be looked up in.
  if (!entry->HasAxes()) return true;
  KcGroupNode* graph =
      m_drawing != nullptr && m_drawing->IsInDataTemplate() ? m_drawing->GetParentDataSetGraph() : nullptr;
  if (graph == nullptr) return false;
  for (POSITION position = entry->m_axisNames.GetHeadPosition(); position != nullptr;) {
    // The entry keeps axis names, not pointers, so each is looked up in the graph now. A name that
    // finds no Cartesian axis leaves its slot as it was.
    auto* axis = dynamic_cast<KcCartesianAxisNode*>(graph->FindChild(*entry->m_axisNames.GetNext(position)));
    if (axis != nullptr) (axis->IsYAxis() == 0 ? *xAxis : *yAxis) = axis;
  }
  return true;
}

void KcDrawingLevel::SetChildAxisNames() {
  KcDrawingNodeDLP axes;
  CollectTemplateAxes(&axes);
  // Outside a data template there are no axes to name, and the children keep what they have.
  if (axes.IsEmpty()) return;
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* child = m_children.GetNext(position);
    const KcAxisLocatorMap* entry = m_axisMap.FindByNode(child);
    if (entry == nullptr) continue;
    for (POSITION at = entry->m_axisNames.GetHeadPosition(); at != nullptr;) {
      const CString& name = *entry->m_axisNames.GetNext(at);
      for (POSITION axisAt = axes.GetHeadPosition(); axisAt != nullptr;) {
        KcDrawingNode* axis = axes.GetNext(axisAt);
        // The names must match exactly. The axis found then decides by its direction which of the
        // child's two names is set.
        if (axis->GetName() != name) continue;
        if (dynamic_cast<KcGraphAxis*>(axis)->IsYAxis() == 0)
          child->SetXAxisName(MakeObjectName(name));
        else
          child->SetYAxisName(MakeObjectName(name));
      }
    }
  }
}

bool KcDrawingLevel::CollectAxisNodes(KcDrawingNode* xAxis, KcDrawingNode* yAxis, bool deep, KcDrawingNodeDLP* nodes) {
  // An entry holds nodes in insertion order, so the loop goes over the level's children instead
  // and the result follows the level's order, which the navigation methods below depend on.
  KcAxisLocatorMap* entry = m_axisMap.Find(xAxis, yAxis);
  if (entry == nullptr || nodes == nullptr) return false;
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* child = m_children.GetNext(position);
    if (entry->m_nodes.Find(child) == nullptr) continue;
    if (!deep) {
      // Shallow collection takes just the child itself; a deep one goes through its whole tree,
      // except for nested scenes.
      if (child->IsNavigable()) nodes->AddTail(child);
      continue;
    }
    KcGetChildNodes visitor(nodes);
    if (!child->Accept(&visitor)) return false;
  }
  return true;
}

KcDrawingNode* KcDrawingLevel::GetFirstNavigableNode(KcDrawingNode* xAxis, KcDrawingNode* yAxis) {
  KcDrawingNodeDLP nodes;
  return CollectAxisNodes(xAxis, yAxis, true, &nodes) && !nodes.IsEmpty() ? nodes.GetHead() : nullptr;
}

KcDrawingNode* KcDrawingLevel::GetLastNavigableNode(KcDrawingNode* xAxis, KcDrawingNode* yAxis) {
  KcDrawingNodeDLP nodes;
  return CollectAxisNodes(xAxis, yAxis, true, &nodes) && !nodes.IsEmpty() ? nodes.GetTail() : nullptr;
}

KcDrawingNode* KcDrawingLevel::GetNextNavigableNode(KcDrawingNode* xAxis, KcDrawingNode* yAxis, KcDrawingNode* node) {
  // No current node means starting at the first. After the last node, or for a node that is not in
  // the collection, the answer is null: the search does not wrap round.
  if (node == nullptr) return GetFirstNavigableNode(xAxis, yAxis);
  KcDrawingNodeDLP nodes;
  if (!CollectAxisNodes(xAxis, yAxis, true, &nodes)) return nullptr;
  POSITION position = nodes.Find(node);
  if (position == nullptr) return nullptr;
  // Called only to move the position on; it becomes null past the last node.
  nodes.GetNext(position);
  return position != nullptr ? nodes.GetAt(position) : nullptr;
}

KcDrawingNode* KcDrawingLevel::GetPreviousNavigableNode(KcDrawingNode* xAxis, KcDrawingNode* yAxis,
                                                        KcDrawingNode* node) {
  // The mirror of GetNextNavigableNode: no current node starts at the last, and nothing comes
  // before the first.
  if (node == nullptr) return GetLastNavigableNode(xAxis, yAxis);
  KcDrawingNodeDLP nodes;
  if (!CollectAxisNodes(xAxis, yAxis, true, &nodes)) return nullptr;
  POSITION position = nodes.Find(node);
  if (position == nullptr) return nullptr;
  nodes.GetPrev(position);
  return position != nullptr ? nodes.GetAt(position) : nullptr;
}

bool KcDrawingLevel::PasteNodes(const KcDrawingNodeDLP& nodes, KcGroupNode* target, KcDrawingNodeDLP& out) {
  if (nodes.IsEmpty()) return false;
  KcDrawingNodeDLP pasted;
  // Naming covers every node in the pasted trees, while the test for fitting further down looks at
  // the top nodes only.
  CollectAllNodes(nodes, pasted);
  // In use: the names of the level's nodes (its index) and those the paste
  // has given.
  KcNameSet given;
  const auto inUse = [&](const CString& name) { return m_names.HoldsName(name) || given.Contains(name); };
  // A name counts as held by the last pasted node that carries it; a new
  // name is none a pasted node carries.
  KcNameSet pastedNames;
  std::unordered_map<std::string, int> lastHolder;
  int index = 0;
  for (POSITION position = pasted.GetHeadPosition(); position != nullptr; ++index) {
    const CString name = pasted.GetNext(position)->GetName();
    pastedNames.Add(name);
    // A later node overwrites the index of an earlier one with the same name, so the last holder
    // is what remains.
    lastHolder[KcNameSet::Key(name)] = index;
  }
  // The names taken only grow, so each stem's first free number never
  // goes down: the next node of the stem looks on from the last one found
  // rather than from 1 again.
  std::unordered_map<std::string, int> nextNumber;
  index = 0;
  for (POSITION position = pasted.GetHeadPosition(); position != nullptr; ++index) {
    KcDrawingNode* node = pasted.GetNext(position);
    CString name = node->GetName();
    // Two pasted nodes named Rect1 on a level without that name have 1 as last holder. Node 0 is
    // renamed since 1 > 0: candidate Rect1 is a pasted name, so it becomes Rect2. Node 1 is the
    // last holder and keeps Rect1.
    if (inUse(name) || lastHolder[KcNameSet::Key(name)] > index) {
      const CString stem = StripTrailingDigits(name);
      // emplace leaves a number already there alone, and the reference lets the loop's increment
      // carry over to the next node of the same stem.
      int& number = nextNumber.emplace(KcNameSet::Key(stem), 1).first->second;
      for (;; ++number) {
        const CString candidate = stem + CString(std::to_string(number).c_str());
        if (!inUse(MakeObjectName(candidate)) && !pastedNames.Contains(candidate)) {
          name = candidate;
          break;
        }
      }
      node->SetName(name);
    }
    given.Add(name);
  }
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = nodes.GetNext(position);
    // A target group decides for itself what it can contain; without one the level's rule applies.
    const bool fits = target != nullptr ? target->CanContain(node) : FitsInLevel(node);
    if (!fits) {
      CString text;
      AfxFormatString2(text, IDS_CANNOT_PASTE_NODE, node->GetName(),
                       target != nullptr ? target->GetName() : GetName());
      KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
      // One node that does not fit refuses the whole paste. The list may already hold nodes
      // accepted before it, so it means nothing when the answer is false.
      return false;
    }
    out.AddTail(node);
  }
  return !out.IsEmpty();
}

int KcDrawingLevel::GetNodesOfAxes(KcDrawingNode* xAxis, KcDrawingNode* yAxis, KcDrawingNodeDLP* nodes) {
  // A pair of axes without an entry has no nodes and counts 0.
  KcAxisLocatorMap* entry = m_axisMap.Find(xAxis, yAxis, false);
  if (entry == nullptr) return 0;
  // The entry's nodes as a set: one look-up per child, not a walk.
  std::unordered_set<const KcDrawingNode*> ofEntry;
  ofEntry.reserve(static_cast<size_t>(entry->m_nodes.GetCount()));
  for (POSITION position = entry->m_nodes.GetHeadPosition(); position != nullptr;)
    ofEntry.insert(entry->m_nodes.GetNext(position));
  int count = 0;
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* child = m_children.GetNext(position);
    if (ofEntry.count(child) == 0) continue;
    ++count;
    // The list is optional, so a caller that wants only the number passes null; the nodes are
    // added in the level's order.
    if (nodes != nullptr) nodes->AddTail(child);
  }
  return count;
}

// ---------------------------------------------------------------- compiling

// Run mode cuts the children into batches of consecutive children of one
// entry (a child of no entry alone) and writes each batch between the
// entry's SetActiveLocator and an EndActiveLocator; design mode compiles
// the children of one axis pair with no locator statements. Both end with
// the composite of the compiled children.
bool KcDrawingLevel::Compile(KcCompileSceneContext* context, KcDrawingNode* xAxis, KcDrawingNode* yAxis) {
  if (context->IsRunMode()) return CompileEntry(context, nullptr);
  // Null axes add no name, so a pair without axes asks for the entry with an empty list of names.
  CStringArray names;
  for (KcDrawingNode* axis : {xAxis, yAxis})
    if (axis != nullptr) names.Add(axis->GetName());
  return CompileAxes(context, names);
}

bool KcDrawingLevel::CompileAxes(KcCompileSceneContext* context, const CStringArray& axisNames) {
  if (context->IsRunMode()) return CompileEntry(context, nullptr);
  KcAxisLocatorMap* entry = m_axisMap.FindByNames(axisNames, false);
  // CompileEntry takes a null entry as run mode, so a design compile that finds no entry passes
  // this empty one instead: no child is shown and the composite is empty.
  KcAxisLocatorMap none;
  return CompileEntry(context, entry != nullptr ? entry : &none);
}

bool KcDrawingLevel::CompileEntry(KcCompileSceneContext* context, KcAxisLocatorMap* designEntry) {
  const KcCompiledLevelScope levelScope(context, this);
  CString word;
  word.LoadString(IDS_COMPOSITE_WORD);
  // The first numbered composite name that no node of the level has, from
  // the level's index.
  const CString compositeName = MakeObjectName(m_names.MakeNumberedName(word, nullptr));

  // A run-mode compile compiles every child: the composite holds them all.
  KcDrawingNodeDLP compiled;
  if (designEntry == nullptr) {
    // Entries are looked up for all children in list order before any statement is written, which
    // suits the cursor and lets the test for a single shared entry run first.
    KsEntryOfNode entries(m_axisMap);
    std::vector<KcAxisLocatorMap*> entryOfChild;
    entryOfChild.reserve(static_cast<size_t>(m_children.GetCount()));
    for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
      entryOfChild.push_back(entries.Find(m_children.GetNext(position)));
    KcAxisLocatorMap* batchEntry = nullptr;
    KcDrawingNodeDLP batch;
    bool open = false;
    auto flush = [&](KcDrawingNodeDLP& nodes) {
      if (nodes.IsEmpty()) return true;
      // A batch does not close its own locator: the next one does so before setting its own, and
      // the last is closed after the loop.
      if (open && !context->AddStatement(new KcStmtEndActiveLocator)) return false;
      KcStmtSetActiveLocator* set =
          batchEntry != nullptr ? batchEntry->CreateSetActiveLocator() : new KcStmtSetActiveLocator();
      if (!context->AddStatement(set)) return false;
      open = true;
      return CompileNodeList(nodes, context);
    };
    auto flushBatch = [&]() {
      const bool done = flush(batch);
      batch.RemoveAll();
      return done;
    };
    // Children of one entry make one batch: mostly every child of the level
    // shares one, and the level's own list is compiled uncopied.
    const bool oneEntry = !entryOfChild.empty() && entryOfChild.front() != nullptr &&
                          std::all_of(entryOfChild.begin(), entryOfChild.end(),
                                      [&](const KcAxisLocatorMap* entry) { return entry == entryOfChild.front(); });
    if (oneEntry) {
      batchEntry = entryOfChild.front();
      if (!flush(m_children)) return false;
    } else {
      size_t index = 0;
      for (POSITION position = m_children.GetHeadPosition(); position != nullptr; ++index) {
        KcDrawingNode* child = m_children.GetNext(position);
        KcAxisLocatorMap* entry = entryOfChild[index];
        // With a and b in E1, c in no entry and d in E1, the batches are a b, then c, then d. E1
        // is set twice, because a batch holds only consecutive children and the level's order has
        // to be kept.
        if (batch.IsEmpty() || entry == nullptr || entry != batchEntry) {
          if (!flushBatch()) return false;
          batchEntry = entry;
        }
        batch.AddTail(child);
        // A child without an entry is written at once, so the next child starts a new batch even
        // if it has no entry either.
        if (entry == nullptr && !flushBatch()) return false;
      }
      if (!flushBatch()) return false;
    }
    // A level without children never opened a locator and gets no closing statement, but still its
    // composite.
    if (open && !context->AddStatement(new KcStmtEndActiveLocator)) return false;
  } else {
    std::unordered_set<const KcDrawingNode*> shown;
    for (POSITION position = designEntry->m_nodes.GetHeadPosition(); position != nullptr;)
      shown.insert(designEntry->m_nodes.GetNext(position));
    for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
      KcDrawingNode* child = m_children.GetNext(position);
      // Goes through the children rather than the entry, so the design view compiles them in the
      // level's order.
      if (shown.count(child) != 0) compiled.AddTail(child);
    }
    if (!CompileNodeList(compiled, context)) return false;
  }
  // In run mode compiled stays empty, and the level's own list serves without a copy.
  const KcDrawingNodeDLP& composite = designEntry == nullptr ? m_children : compiled;
  if (!context->AddStatement(CreateCompositeStatement(composite, compositeName, kCompositeGlyphType))) return false;
  // Recorded only after every statement was accepted. KcDrawing reads it straight after the
  // compile to name the composite of its method, in design mode as well.
  m_lastCompositeName = compositeName;
  // A design compile (for the canvas) leaves the record as it was.
  if (designEntry == nullptr) m_compiledName = compositeName;
  return true;
}

// --------------------------------------------------------------- level list

void KcDrawingLevelDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kLevelListVersion << static_cast<uint32_t>(GetCount());
    INT_PTR written = 0;
    for (POSITION position = GetHeadPosition(); position != nullptr; ++written) {
      // A zero marker precedes each level; loading refuses any other value.
      ar << static_cast<WORD>(0);
      GetNext(position)->Serialize(ar);
    }
    // The count is written ahead of the levels, so a walk that wrote a different number would
    // leave a list that cannot be read back.
    if (written != GetCount()) AfxThrowArchiveException(CArchiveException::genericException);
    return;
  }
  if (korvane::ReadArchiveWord(ar) != kLevelListVersion) ThrowSceneFormatError();
  uint32_t count = 0;
  ar >> count;
  // A level takes at least its marker and a bag record.
  korvane::RequireArchiveBytes(ar, 8ull * count);
  // The size test comes before the first level is made, so a count too large for the archive fails
  // early. Three levels need at least 24 bytes, and the 64-bit factor keeps the product from
  // overflowing for any 32-bit count.
  for (uint32_t i = 0; i < count; ++i) {
    if (korvane::ReadArchiveWord(ar) != 0) ThrowSceneFormatError();
    auto* level = new KcDrawingLevel(nullptr);
    // Added to the list before it is read: if Serialize throws, the list already holds the level
    // and releases it with the others.
    AddTail(level);
    level->Release();
    level->Serialize(ar);
  }
}
