/*
 * Holds the child nodes of scene groups and carries out the editor's changes to them: adding,
 * removing, reordering, grouping and ungrouping. The child list, the parent links and the name
 * index have to change together, which AddChild and RemoveChild take care of; Group and Ungroup
 * are built on those two. Composites and option groups compile a modified copy of their properties
 * in the design view. Graphs also keep two lists of names that tell which children are axes and
 * which are data sets, and override the changing methods to keep those lists in step with the
 * children.
 */
#include "client/korbench/nodes/groups/group_node.h"

#include "axl/controls/option_group_obj.h"
#include "axl/stmts/creation_stmts.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/grip.h"
#include "client/korbench/props/property_interface.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/node_name_index.h"
#include "client/korbench/scene/scene_format_error.h"
#include "gpk/objects/composite_obj.h"

namespace {

constexpr WORD kGroupRecordVersion = 0x0100;
constexpr WORD kCompositeRecordVersion = 0x0100;
constexpr WORD kOptionGroupRecordVersion = 0x0100;
constexpr WORD kGraphRecordVersion = 0x0100;

// The entry of the list naming the name (exactly), or null.
POSITION FindName(const KcStringDLP& names, const CString& name) {
  for (POSITION position = names.GetHeadPosition(); position != nullptr;) {
    // GetNext moves the position on, so the one to return is saved first.
    const POSITION current = position;
    if (*names.GetNext(position) == name) return current;
  }
  return nullptr;
}

// The list holds bare pointers to strings made with new, so each string is deleted as it is taken
// out.
void DeleteNames(KcStringDLP& names) {
  while (!names.IsEmpty()) delete names.RemoveHead();
}

// Each string is duplicated, because both lists later delete their own.
void CopyNames(KcStringDLP& to, const KcStringDLP& from) {
  for (POSITION position = from.GetHeadPosition(); position != nullptr;) to.AddTail(new CString(*from.GetNext(position)));
}

}  // namespace

// The results are kept in locals instead of one && chain, so that all four properties are set even
// if an earlier one fails.
bool SetGroupDefaults(KcShapeNode* node) {
  const bool visible = node->SetBooleanProperty(1, true) != nullptr;
  const bool selectable = node->SetBooleanProperty(2, true) != nullptr;
  const bool children = node->SetBooleanProperty(3, true) != nullptr;
  const bool background = node->SetBooleanProperty(4, false) != nullptr;
  return visible && selectable && children && background;
}

// -------------------------------------------------------------- the group

KcGroupNode::KcGroupNode(const KcGroupNode& other) : KcShapeNode(other) {
  // The copied children still need their links to this group, which the loop sets along with the
  // document and owner.
  if (!CopyNodeList(m_children, other.m_children)) AfxThrowMemoryException();
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* child = m_children.GetNext(position);
    child->SetParent(this);
    child->SetDocument(GetDocument());
    child->SetOwner(GetOwner());
  }
}

// Children may live on through other references, so each loses its parent link and its index entry
// before the list gives up its own reference.
KcGroupNode::~KcGroupNode() {
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* child = m_children.GetNext(position);
    child->SetParent(nullptr);
    if (KcNodeNameIndex* index = child->GetNameIndex()) index->RemoveTree(child);
  }
  m_children.RemoveAll();
}

bool KcGroupNode::Accept(KcDrawingVisitor* visitor) {
  visitor->PushNode(this);
  bool goOn = VisitWith(visitor);
  // Children are visited through the visitor's Walk, not by calling their Accept here. A false
  // answer ends the loop, and PopNode still matches PushNode.
  for (POSITION position = m_children.GetHeadPosition(); goOn && position != nullptr;)
    goOn = visitor->Walk(m_children.GetNext(position));
  visitor->PopNode();
  return goOn;
}

bool KcGroupNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitGroupNode(this); }

void KcGroupNode::Serialize(CArchive& ar) {
  KcShapeNode::Serialize(ar);
  SerializeSceneVersion(ar, kGroupRecordVersion);
  m_children.Serialize(ar);
  // The parent links are not part of the group's record; after loading they are set anew and each
  // child's subtree is filed in the name index, if there is one.
  if (ar.IsStoring()) return;
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* child = m_children.GetNext(position);
    child->SetParent(this);
    if (KcNodeNameIndex* index = GetNameIndex()) index->AddTree(child);
  }
}

// The children change first, while the group itself still has its former document; SetOwner keeps
// the same order.
void KcGroupNode::SetDocument(KcProjectDoc* document) {
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
    m_children.GetNext(position)->SetDocument(document);
  KcShapeNode::SetDocument(document);
}

void KcGroupNode::SetOwner(KcPropertyBag* owner) {
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) m_children.GetNext(position)->SetOwner(owner);
  KcShapeNode::SetOwner(owner);
}

// The group's entry comes before those of its children, and its path becomes their prefix: a group
// A at the top, holding a group B, gives A and then A.B. The first failure ends the collection,
// with the entries made so far left in the list.
bool KcGroupNode::GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) {
  const CString path = prefix.IsEmpty() ? GetObjectName() : prefix + "." + GetObjectName();
  if (!AddPropertyInterface(interfaces, path)) return false;
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
    if (!m_children.GetNext(position)->GetPropertyInterfaces(path, interfaces)) return false;
  return true;
}

// The argument is not used; children find what they refer to among their siblings in this group.
bool KcGroupNode::ResolveReferences(KcDrawingNodeDLP*) {
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
    if (!m_children.GetNext(position)->ResolveReferences(&m_children)) return false;
  return true;
}

bool KcGroupNode::CanAddChild(KcDrawingNode* node) const {
  return node != nullptr && node->IsShape() && dynamic_cast<const KcDataNode*>(node) == nullptr;
}

KcDrawingNode* KcGroupNode::FindChildByName(const CString& name, bool deep) const {
  return deep ? m_children.FindByProperty(name, false) : m_children.FindByName(name, false);
}

bool KcGroupNode::AddChild(KcDrawingNode* child, KcDrawingNode* before) {
  if (child == nullptr || child == this) return false;
  // A name found anywhere in the subtree refuses the child before anything has changed. No new
  // name is made here: the caller has to choose a free one beforehand.
  if (FindChildByName(child->GetName(), true) != nullptr) return false;
  if (child->GetParent() == this) return true;
  child->AddRef();
  const POSITION beforePosition = before != nullptr ? m_children.Find(before) : nullptr;
  if (beforePosition != nullptr)
    m_children.InsertBefore(beforePosition, child);
  else
    m_children.AddTail(child);
  // The former group's RemoveChild clears the parent link and takes the child out of the index, so
  // the new parent, document, owner and index entry can only be set after it.
  if (KcGroupNode* former = child->GetParent()) former->RemoveChild(child);
  child->SetParent(this);
  child->SetDocument(GetDocument());
  child->SetOwner(GetOwner());
  // Filed with the group's level, after its former group let it go.
  if (KcNodeNameIndex* index = GetNameIndex()) index->AddTree(child);
  child->Release();
  FreePropertyInfos();
  return true;
}

bool KcGroupNode::RemoveChild(KcDrawingNode* child) {
  // Membership is judged by the parent link, without searching the list.
  if (child == nullptr || child->GetParent() != this) return false;
  child->SetParent(nullptr);
  // The index and the parent link are dealt with while the list's reference still holds the child;
  // Remove may destroy it. A caller that goes on using the child needs its own reference.
  if (KcNodeNameIndex* index = child->GetNameIndex()) index->RemoveTree(child);
  m_children.Remove(child);
  FreePropertyInfos();
  return true;
}

bool KcGroupNode::RemoveAllChildren() {
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* child = m_children.GetNext(position);
    child->SetParent(nullptr);
    if (KcNodeNameIndex* index = child->GetNameIndex()) index->RemoveTree(child);
  }
  m_children.RemoveAll();
  FreePropertyInfos();
  return true;
}

// Places a child before another one, or at the end when `before` is null or not in the list. False
// means that nothing moved.
bool KcGroupNode::MoveChild(KcDrawingNode* child, KcDrawingNode* before) {
  const POSITION position = child != nullptr ? m_children.Find(child) : nullptr;
  if (position == nullptr || child == before) return false;
  POSITION next = position;
  m_children.GetNext(next);
  // The child is already in place. In the order A, B, C this refuses B before C, and C to the end.
  if ((next == nullptr && before == nullptr) || (next != nullptr && m_children.GetAt(next) == before)) return false;
  // The removal hands the list's reference over; it keeps the child alive.
  m_children.RemoveAt(position);
  const POSITION beforePosition = before != nullptr ? m_children.Find(before) : nullptr;
  if (beforePosition != nullptr)
    m_children.InsertBefore(beforePosition, child);
  else
    m_children.AddTail(child);
  // Gives back the reference taken over from the removal; the insertion has added a new one for
  // the list.
  child->Release();
  FreePropertyInfos();
  return true;
}

// Takes at least two nodes, all of them shapes and direct children of this group.
bool KcGroupNode::CanGroup(const KcDrawingNodeDLP* nodes) const {
  if (nodes == nullptr || nodes->GetCount() < 2) return false;
  for (POSITION position = nodes->GetHeadPosition(); position != nullptr;) {
    const KcDrawingNode* node = nodes->GetNext(position);
    if (!node->IsShape() || !IsChild(node)) return false;
  }
  // A temporary composite puts the question to the virtual CanAddChild, so that a derived group
  // can refuse. An option group does, since a composite is not an option button.
  KcCompositeNode probe;
  return CanAddChild(&probe);
}

// Wraps the nodes in a composite, the given one or a new one. The returned composite carries a
// reference that the caller has to release; null means that the nodes were not moved.
KcGroupNode* KcGroupNode::Group(const KcDrawingNodeDLP* nodes, KcGroupNode* composite) {
  if (!CanGroup(nodes)) return nullptr;
  KcDrawingLevel* level = GetLevel();
  if (level == nullptr) return nullptr;
  if (composite != nullptr) {
    composite->AddRef();
  } else {
    auto* created = new KcCompositeNode;
    SetGroupDefaults(created);
    composite = created;
  }
  CString name;
  // The composite may get another name before it is inserted, since AddChild refuses a name that
  // is already used.
  level->MakeNumberedName(name, composite->GetName(), nullptr);
  if (name != composite->GetName()) composite->SetName(name);
  KcDrawingNode* place = nullptr;
  // Searches from the end for the last child that is to be grouped; the composite goes in front of
  // it. Grouping A and C in the order A, B, C, D gives B, composite, D.
  for (POSITION position = m_children.GetTailPosition(); position != nullptr && place == nullptr;) {
    KcDrawingNode* child = m_children.GetPrev(position);
    if (child->IsShape() && nodes->Find(child) != nullptr) place = child;
  }
  if (!CanAddChild(composite) || !AddChild(composite, place)) {
    composite->Release();
    return nullptr;
  }
  for (POSITION position = nodes->GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = nodes->GetNext(position);
    // Between the two groups no list may hold the node, so this reference keeps it alive. The
    // nodes enter the composite in the order of `nodes`, not in their order as children.
    node->AddRef();
    if (RemoveChild(node)) composite->AddChild(node);
    node->Release();
  }
  level->MarkAffectedDrawings();
  return composite;
}

// Moves the composite's children up into this group, at its place and in their order, then removes
// it: A, composite (X, Y), B becomes A, X, Y, B. Moved children are also added to `moved` if that
// is given. The composite may be destroyed here unless the caller holds a reference.
bool KcGroupNode::Ungroup(KcGroupNode* composite, KcDrawingNodeDLP* moved) {
  if (composite == nullptr || !IsChild(composite)) return false;
  // The loop runs over a copy because RemoveChild changes the composite's own list; the copy's
  // references also keep each child alive on its way.
  const KcDrawingNodeDLP children = composite->GetChildren();
  for (POSITION position = children.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* child = children.GetNext(position);
    // The child has to leave first: the composite is still in this group's subtree, and AddChild
    // would find the child's own name there and refuse it.
    composite->RemoveChild(child);
    if (AddChild(child, composite) && moved != nullptr) moved->AddTail(child);
  }
  const bool removed = RemoveChild(composite);
  if (KcDrawingLevel* level = GetLevel()) level->MarkAffectedDrawings();
  return removed;
}

// `name` is both the wish and the result; when it comes in empty, the stem is used as the wish.
// Names at any depth below the group count as taken, which matches the deep test in AddChild.
void KcGroupNode::MakeUniqueChildName(CString& name, const CString& stem) const {
  KcNameSet names;
  KcDrawingNodeDLP subtree;
  CollectAllNodes(m_children, subtree);
  for (POSITION position = subtree.GetHeadPosition(); position != nullptr;) names.Add(subtree.GetNext(position)->GetName());
  name = MakeUniqueName(name.IsEmpty() ? stem : name, KeNumbering::Node, names);
}

// Only composites and option groups are opened up. Any other group, such as a graph, is added as
// one node, and an empty composite adds nothing.
void KcGroupNode::CollectLeafNodes(KcDrawingNodeDLP& nodes) const {
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* child = m_children.GetNext(position);
    const auto* group = dynamic_cast<const KcGroupNode*>(child);
    if (group != nullptr && (dynamic_cast<const KcCompositeNode*>(child) != nullptr ||
                             dynamic_cast<const KcOptionGroupNode*>(child) != nullptr))
      group->CollectLeafNodes(nodes);
    else
      nodes.AddTail(child);
  }
}

// The children are compiled first because the composite statement is built from them. This step is
// separate from Compile so that a derived class can put another property block behind it.
bool KcGroupNode::CreateStatement(KcCompileSceneContext* context) {
  return CompileNodeList(m_children, context) &&
         context->AddStatement(CreateCompositeStatement(m_children, GetObjectName(), GetCompositeKind()));
}

bool KcGroupNode::Compile(KcCompileSceneContext* context) { return CreateStatement(context) && CompileProperties(context); }

bool KcGroupNode::MoveShapeChildren(const KcWPoint& delta) {
  KcGroupNode* parent = GetParent();
  // When the parent decides where this group stands, moving the children alone would not last, so
  // the parent moves instead.
  if (parent != nullptr && parent->PlacesChild(this)) return parent->MoveBy(delta);
  bool moved = true;
  for (POSITION position = m_children.GetHeadPosition(); position != nullptr;)
    if (auto* shape = dynamic_cast<KcShapeNode*>(m_children.GetNext(position))) moved = shape->MoveBy(delta) && moved;
  return moved;
}

// A group placed by its parent can move only if the parent can, since MoveShapeChildren hands the
// move on to it.
bool KcGroupNode::CanMoveWithParent() {
  KcGroupNode* parent = GetParent();
  return parent != nullptr && parent->PlacesChild(this) ? parent->CanMove() : true;
}

// ------------------------------------------------------------- composite

void KcCompositeNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 0; }

bool KcCompositeNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcCompositeObj::GetPropertySet(infos);
  return true;
}

void KcCompositeNode::Serialize(CArchive& ar) {
  KcGroupNode::Serialize(ar);
  SerializeSceneVersion(ar, kCompositeRecordVersion);
}

bool KcCompositeNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitCompositeNode(this); }

bool KcCompositeNode::IsSizable() const { return AllShapesSizable(GetChildren()); }

void KcCompositeNode::CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) {
  // A composite without grips of its own leaves the list as it was.
  if (HasGrips()) KcShapeNode::CreateGrips(view, grips, glyph);
}

// In the design view a composite shows and is selected as a whole: a copy
// of its properties with those four flags set gives its property block.
bool KcCompositeNode::Compile(KcCompileSceneContext* context) {
  if (!CreateStatement(context)) return false;
  // In run mode the node's own property values are used unchanged.
  if (context->IsRunMode()) return CompileProperties(context);
  auto* shown = new KcCompositeNode;
  shown->SetName(GetName());
  // The qualified call copies only the property bag, not the children, which CreateStatement has
  // already compiled. The flags are then changed on the copy, so the values stored in the scene
  // stay as the designer set them.
  bool done = shown->KcPropertyBag::CopyFrom(this);
  if (done) {
    shown->SetBooleanProperty(1, true);
    shown->SetBooleanProperty(2, true);
    shown->SetBooleanProperty(3, false);
    shown->SetBooleanProperty(4, false);
    done = shown->CompileProperties(context);
  }
  // Reached on success and failure alike, so the temporary node is released either way.
  shown->Release();
  return done;
}

// ----------------------------------------------------------- option group

void KcOptionGroupNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 3; }

bool KcOptionGroupNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcOptionGroupObj::GetPropertySet(infos);
  return true;
}

void KcOptionGroupNode::Serialize(CArchive& ar) {
  KcGroupNode::Serialize(ar);
  SerializeSceneVersion(ar, kOptionGroupRecordVersion);
}

bool KcOptionGroupNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitOptionGroupNode(this); }

namespace {

// Returns the node as a control if it is an option button, else null, also for null. The type
// starts as a different kind, so it equals OptionButtonObj only if GetBuiltInType has set it.
KcControlNode* AsOptionButton(KcPropertyBag* node) {
  auto* control = dynamic_cast<KcControlNode*>(node);
  KeControlType type = WebBrowserObj;
  return control != nullptr && control->GetBuiltInType(&type) && type == OptionButtonObj ? control : nullptr;
}

}  // namespace

bool KcOptionGroupNode::CanAddChild(KcDrawingNode* node) const { return AsOptionButton(node) != nullptr; }

// Builds the usual entries, then makes the property with id 0 not public on each option button.
// The scan covers the whole list, including entries that were there before the call.
bool KcOptionGroupNode::GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) {
  if (!KcGroupNode::GetPropertyInterfaces(prefix, interfaces)) return false;
  for (POSITION position = interfaces->GetHeadPosition(); position != nullptr;) {
    const KcPropertyInterface* entry = interfaces->GetNext(position);
    if (AsOptionButton(entry->GetObject()) == nullptr) continue;
    const KcPropertyInfoDLP& infos = entry->GetPropertyInfos();
    for (POSITION at = infos.GetHeadPosition(); at != nullptr;) {
      KcPropertyInfo* info = infos.GetNext(at);
      if (info->GetDispId() != 0) continue;
      info->SetPublic(false);
      break;
    }
  }
  return true;
}

// The event tables of the run-time option group, asked of a glyph made for
// the question.
template <class Question>
static bool AskOptionGroupObj(Question question) {
  // The glyph lives only for this one question and is released once the answer is stored, so a
  // question must not keep the reference it is given.
  auto* glyph = new KcOptionGroupObj(nullptr);
  const bool answer = question(*glyph);
  glyph->Release();
  return answer;
}

bool KcOptionGroupNode::GetEventIds(KcDispIDArray* ids) {
  if (ids == nullptr) return false;
  return AskOptionGroupObj([ids](const KcOptionGroupObj& glyph) {
    CDWordArray dispIds;
    if (!glyph.GetEventDispIds(dispIds)) return false;
    // The array holds unsigned values, and the cast restores the sign of negative ids: 0xFFFFFDA8
    // becomes -600. The ids are appended to what the caller's array already holds.
    for (INT_PTR index = 0; index < dispIds.GetSize(); ++index) ids->Add(static_cast<LONG>(dispIds[index]));
    return true;
  });
}

bool KcOptionGroupNode::GetEventName(LONG id, CString& name) {
  return AskOptionGroupObj([&](const KcOptionGroupObj& glyph) { return glyph.GetEventName(id, name); });
}

bool KcOptionGroupNode::GetEventParameters(LONG id, KcVariableDLP* parameters) {
  return AskOptionGroupObj([&](const KcOptionGroupObj& glyph) { return glyph.GetEventParams(id, parameters); });
}

bool KcOptionGroupNode::IsSizable() const { return AllShapesSizable(GetChildren()); }

void KcOptionGroupNode::CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) {
  if (HasGrips()) AddGrownBoxGrips(view, this, glyph, grips);
}

// The union of the children's boxes. An empty group has none, and one child that is not a control
// or has no box makes the whole call fail; `box` may have been written by then, so it counts only
// on true.
bool KcOptionGroupNode::GetBounds(KcWBox* box) {
  if (box == nullptr || GetChildren().IsEmpty()) return false;
  bool first = true;
  for (POSITION position = GetChildren().GetHeadPosition(); position != nullptr; first = false) {
    auto* control = dynamic_cast<KcControlNode*>(GetChildren().GetNext(position));
    KcWBox bounds;
    if (control == nullptr || !control->GetBounds(&bounds)) return false;
    if (first)
      *box = bounds;
    else
      box->include(&bounds);
  }
  return true;
}

// The location is the middle of the box, so the group moves by the distance between the two
// centres: with a box from x = 1 to x = 3, a location of x = 5 moves it by 3.
bool KcOptionGroupNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  KcWBox bounds;
  if (!GetBounds(&bounds)) return false;
  MoveBy(KcWPoint(x.Inches() - (bounds.left() + bounds.right()) / 2, y.Inches() - (bounds.lower() + bounds.upper()) / 2));
  return true;
}

// Only moves the group, so that its left and bottom sides meet those of the box; the size of the
// box has no effect on the buttons.
bool KcOptionGroupNode::SetBounds(const KcWBox& box) {
  KcWBox bounds;
  if (!GetBounds(&bounds)) return false;
  MoveBy(KcWPoint(box.left() - bounds.left(), box.bottom() - bounds.bottom()));
  return true;
}

// Works like the composite's Compile with a temporary copy in the design view, but forces only
// property 1 to true; the other values stay as set.
bool KcOptionGroupNode::Compile(KcCompileSceneContext* context) {
  if (!CreateStatement(context)) return false;
  if (context->IsRunMode()) return CompileProperties(context);
  auto* shown = new KcOptionGroupNode;
  shown->SetName(GetName());
  bool done = shown->KcPropertyBag::CopyFrom(this);
  if (done) {
    shown->SetBooleanProperty(1, true);
    done = shown->CompileProperties(context);
  }
  shown->Release();
  return done;
}

// ------------------------------------------------------------------ graph

KcGraphNode::KcGraphNode(const KcGraphNode& other) : KcGroupNode(other) {
  CopyNames(m_axisNames, other.m_axisNames);
  CopyNames(m_dataSetNames, other.m_dataSetNames);
}

void KcGraphNode::CopyNameLists(const KcGraphNode& other) {
  // Copying from itself would delete the very names that are to be copied.
  if (this == &other) return;
  DeleteNames(m_axisNames);
  DeleteNames(m_dataSetNames);
  CopyNames(m_axisNames, other.m_axisNames);
  CopyNames(m_dataSetNames, other.m_dataSetNames);
}

KcGraphNode::~KcGraphNode() {
  DeleteNames(m_axisNames);
  DeleteNames(m_dataSetNames);
}

bool KcGraphNode::VisitWith(KcDrawingVisitor* visitor) { return visitor->VisitGraphNode(this); }

// Null when the node has no parent or the parent is not a graph.
KcGraphNode* KcShapeNode::GetParentGraph() const { return dynamic_cast<KcGraphNode*>(GetParent()); }

void KcGraphNode::Serialize(CArchive& ar) {
  KcGroupNode::Serialize(ar);
  SerializeSceneVersion(ar, kGraphRecordVersion);
  // On loading, the strings already held are deleted before the list is read, so none of them
  // leaks or mixes with the loaded names. Axis names come before data set names in the record.
  if (!ar.IsStoring()) DeleteNames(m_axisNames);
  m_axisNames.Serialize(ar);
  if (!ar.IsStoring()) DeleteNames(m_dataSetNames);
  m_dataSetNames.Serialize(ar);
}

// Null asks whether any child at all would be accepted, of either sort. Whatever is not a data set
// is judged as an axis, and InsertChild divides the nodes the same way.
bool KcGraphNode::CanAddChild(KcDrawingNode* node) const {
  if (node == nullptr) return CanAddAxis(nullptr) || CanAddDataSet(nullptr);
  if (dynamic_cast<KcDataSetNode*>(node) != nullptr) return CanAddDataSet(node);
  return CanAddAxis(node);
}

bool KcGraphNode::InsertChild(KcDrawingNode* node, KcDrawingNode* before) {
  if (node == nullptr) return false;
  return dynamic_cast<KcDataSetNode*>(node) != nullptr ? AddDataSet(node, before) : AddAxis(node, before);
}

bool KcGraphNode::AddAxis(KcDrawingNode* axis, KcDrawingNode* before) {
  // The name is listed only after AddChild has succeeded, so a refused axis leaves no entry
  // behind.
  if (!CanAddAxis(axis) || !AddChild(axis, before)) return false;
  m_axisNames.AddTail(new CString(axis->GetName()));
  return true;
}

bool KcGraphNode::AddDataSet(KcDrawingNode* dataSet, KcDrawingNode* before) {
  if (!CanAddDataSet(dataSet) || !AddChild(dataSet, before)) return false;
  m_dataSetNames.AddTail(new CString(dataSet->GetName()));
  return true;
}

bool KcGraphNode::RemoveChild(KcDrawingNode* child) {
  // The name is read first: the group's reference may have been the last.
  const CString name = child != nullptr ? child->GetName() : CString();
  if (!KcGroupNode::RemoveChild(child)) return false;
  // The data sets are told only when an axis goes, since they may refer to it by name. The
  // static_cast in the loop relies on m_dataSetNames naming KcDataSetNode children only.
  if (const POSITION axis = FindName(m_axisNames, name)) {
    delete m_axisNames.GetAt(axis);
    m_axisNames.RemoveAt(axis);
    KcDrawingNodeDLP dataSets;
    GetDataSetNodes(&dataSets);
    for (POSITION position = dataSets.GetHeadPosition(); position != nullptr;)
      static_cast<KcDataSetNode*>(dataSets.GetNext(position))->OnAxisRemoved(name);
  } else if (const POSITION dataSet = FindName(m_dataSetNames, name)) {
    delete m_dataSetNames.GetAt(dataSet);
    m_dataSetNames.RemoveAt(dataSet);
  }
  return true;
}

// The data sets leave together with the axes, so they are not told about each removed axis.
bool KcGraphNode::RemoveAllChildren() {
  KcGroupNode::RemoveAllChildren();
  DeleteNames(m_axisNames);
  DeleteNames(m_dataSetNames);
  return true;
}

// Has to be called after the child has taken its new name: the entry is found by the old name and
// overwritten with the current one. The entry is updated first, then the data sets hear of a
// renamed axis.
void KcGraphNode::OnChildNameChanged(KcDrawingNode* child, const CString& oldName) {
  if (const POSITION axis = FindName(m_axisNames, oldName)) {
    *m_axisNames.GetAt(axis) = child->GetName();
    KcDrawingNodeDLP dataSets;
    GetDataSetNodes(&dataSets);
    for (POSITION position = dataSets.GetHeadPosition(); position != nullptr;)
      static_cast<KcDataSetNode*>(dataSets.GetNext(position))->OnAxisNameChanged(child, oldName);
  } else if (const POSITION dataSet = FindName(m_dataSetNames, oldName)) {
    *m_dataSetNames.GetAt(dataSet) = child->GetName();
  }
}

bool KcGraphNode::MoveChild(KcDrawingNode* child, KcDrawingNode* before) {
  if (!KcGroupNode::MoveChild(child, before)) return false;
  // Both lists follow the new child order.
  for (KcStringDLP* names : {&m_axisNames, &m_dataSetNames}) {
    // Walking the children in their new order and keeping the names already listed sorts the list.
    // With children X, D, Y and the axes X and Y, moving Y before X makes the axis list Y, X.
    KcStringDLP ordered;
    for (POSITION position = GetChildren().GetHeadPosition(); position != nullptr;) {
      const CString name = GetChildren().GetNext(position)->GetName();
      if (FindName(*names, name) != nullptr) ordered.AddTail(new CString(name));
    }
    // The old names are deleted only now because the loop above still searches them. The new
    // strings are then handed over, not copied, so `ordered` ends up empty and owns nothing.
    DeleteNames(*names);
    while (!ordered.IsEmpty()) names->AddTail(ordered.RemoveHead());
  }
  return true;
}

// Counts the names that match a direct child and appends those children in list order. Names
// without a child are skipped, and with null `nodes` it only counts.
int KcGraphNode::CollectNamed(const KcStringDLP& names, KcDrawingNodeDLP* nodes) const {
  int count = 0;
  for (POSITION position = names.GetHeadPosition(); position != nullptr;) {
    auto* child = static_cast<KcDrawingNode*>(FindChild(*names.GetNext(position)));
    if (child == nullptr) continue;
    if (nodes != nullptr) nodes->AddTail(child);
    ++count;
  }
  return count;
}

// Puts a node in the place of the child that `name` refers to. A node that is not yet a child is
// added first, which needs a name unused in the subtree, so a refusal leaves the previous child
// where it is.
bool KcGraphNode::AdoptNamedChild(KcDrawingNode* node, CString& name) {
  if (node == nullptr) return false;
  if (!IsChild(node)) {
    if (!AddChild(node)) return false;
    auto* previous = static_cast<KcDrawingNode*>(FindChild(name));
    if (previous != nullptr && previous != node) RemoveChild(previous);
  }
  // Written last, because the old value is needed above to find the previous child.
  name = node->GetName();
  return true;
}

int KcGraphNode::GetAxisNodes(KcDrawingNodeDLP* nodes) const { return CollectNamed(m_axisNames, nodes); }

int KcGraphNode::GetDataSetNodes(KcDrawingNodeDLP* nodes) const { return CollectNamed(m_dataSetNames, nodes); }
