/*
 * Gives scene nodes their names, records and place in a scene, and offers the operations on lists
 * of nodes. TakeName sets the display name and the object name derived from it; SetName builds on
 * it and also updates the name property, the formulas and the parent group. Reading a list has two
 * stages: the nodes are read in order, then their references are resolved against the whole list.
 * The functions at the end copy, compile, flatten and question lists, and several of them first
 * replace composites by their children.
 */
#include "client/korbench/nodes/drawing_node.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "axl/functions/owned_list.h"
#include "axl/stmts/creation_stmts.h"
#include "client/korbench/formula/rename_references_visitor.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/node_name_index.h"
#include "client/korbench/nodes/node_visitors.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/scene/scene_format_error.h"
#include "client/korbench/shell/output_sink.h"
#include "datapak/archive_bounds.h"
#include "gpk/props/string_field.h"
#include "resources/korbenchres/resource.h"

namespace {

constexpr WORD kNodeRecordVersion = 0x0100;
constexpr WORD kNodeListVersion = 0x0100;
constexpr LONG kNamePropertyId = -1;
// Node lists being read, outermost first: groups nest lists. Deeper ones
// are refused, so that no record can exhaust the stack.
constexpr int kMaxListNesting = 64;
// Each thread counts its own reads, so lists read at the same time on two threads do not add up.
thread_local int g_listNesting = 0;

// Counts one list being read for as long as it lives.
class ListNesting {
 public:
  ListNesting() {
    // The test comes before the count is raised: a constructor that throws gets no destructor
    // call, so raising first would leave the count one too high. With 64 lists open, the next one
    // is refused.
    if (g_listNesting >= kMaxListNesting) ThrowSceneFormatError();
    ++g_listNesting;
  }
  ListNesting(const ListNesting&) = delete;
  ListNesting& operator=(const ListNesting&) = delete;
  ~ListNesting() { --g_listNesting; }
};

// Finds the level (and scene) that hold a node, walking the project's
// scenes.
class KcGetParentDrawingVisitor : public KcDrawingVisitor {
 public:
  explicit KcGetParentDrawingVisitor(const KcDrawingNode* target) : KcDrawingVisitor(0), m_target(target) {}

  bool VisitNode(KcDrawingNode* node) override {
    if (node != m_target) return true;
    m_level = GetCurrentLevel();
    m_drawing = GetCurrentDrawing();
    // False ends the walk at the target while the current level and scene are still those that
    // hold it. If the target is never met, both results stay null.
    return false;
  }
  bool VisitShapeNode(KcShapeNode* node) override { return VisitNode(node); }
  bool VisitGroupNode(KcShapeNode* node) override { return VisitNode(node); }
  bool VisitLink(KcDrawingNode* node) override { return VisitNode(node); }
  bool VisitLogicNode(KcDrawingNode* node) override { return VisitNode(node); }

  const KcDrawingNode* m_target;
  KcDrawingLevel* m_level = nullptr;
  KcDrawing* m_drawing = nullptr;
};

// The children of a group node, or null for any other node.
// The group nodes say so themselves: a virtual call costs far less than a
// dynamic cast, which walks lists of many thousands of nodes.
const KcDrawingNodeDLP* ChildrenOf(const KcDrawingNode* node) {
  if (node == nullptr || !node->IsGroup()) return nullptr;
  return &static_cast<const KcGroupNode*>(node)->GetChildren();
}

}  // namespace

// Derives the name used in formulas and statements. "Pie Chart 1" has 11 characters and two
// spaces, so the buffer is released at length 9 and holds "PieChart1". A name of white space alone
// gives an empty object name, which IsNameFree refuses.
CString MakeObjectName(const CString& name) {
  // Most names hold no white space: they are copied whole. Otherwise the
  // text is copied once into a buffer of the name's length, without the
  // white space.
  const std::string_view text(name.GetString(), static_cast<size_t>(name.GetLength()));
  // White space as the C locale has it (the process never leaves it),
  // without a library call per character.
  const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  const auto firstSpace = std::find_if(text.begin(), text.end(), isSpace);
  if (firstSpace == text.end()) return name;
  CString objectName;
  char* buffer = objectName.GetBuffer(static_cast<int>(text.size()));
  char* end = std::copy_if(text.begin(), text.end(), buffer, [&](char c) { return !isSpace(c); });
  objectName.ReleaseBuffer(static_cast<int>(end - buffer));
  return objectName;
}

KcDrawingNode::KcDrawingNode(UINT defaultNameId) : KcPropertyBag(defaultNameId) {
  // With id 0 the node gets no name here, and the first SetName then only takes the name it is
  // given.
  if (defaultNameId == 0) return;
  CString name;
  name.LoadString(defaultNameId);
  TakeName(name);
}

KcDrawingNode::KcDrawingNode(const KcDrawingNode& other)
    : KcPropertyBag(other), m_document(other.m_document), m_owner(other.m_owner) {
  SetName(other.m_name);
}

KcDrawingNode::~KcDrawingNode() {
  // The index must drop the node here, or it would keep a pointer to a destroyed object.
  if (m_nameIndex != nullptr) m_nameIndex->Forget(this);
}

// The index is told while the old names still stand, and again once both new ones are set, so it
// can find the node under the old key and file it under the new one. Changing m_name anywhere else
// would leave the object name and the index behind.
void KcDrawingNode::TakeName(const CString& name) {
  KcNodeNameIndex* index = m_nameIndex;
  if (index != nullptr) index->BeforeRename(this);
  m_name = name;
  m_objectName = MakeObjectName(name);
  if (index != nullptr) index->AfterRename(this);
}

void KcDrawingNode::Serialize(CArchive& ar) {
  KcPropertyBag::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kNodeRecordVersion << m_name;
    return;
  }
  if (korvane::ReadArchiveWord(ar) != kNodeRecordVersion) ThrowSceneFormatError();
  CString name;
  korvane::ReadArchiveString(ar, name);
  // TakeName rather than SetName: the name comes from the record, so no formula is rewritten and
  // no group is told while the node is being read.
  TakeName(name);
}

void KcDrawingNode::SetDefaultNameId(UINT id, bool rename) {
  KcPropertyBag::SetDefaultNameId(id, rename);
  if (rename) SetNameFromStringId(id);
}

bool KcDrawingNode::GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) {
  return AddPropertyInterface(interfaces, prefix.IsEmpty() ? GetObjectName() : prefix + "." + GetObjectName());
}

void KcDrawingNode::AppendName(CStringArray& names) const { names.Add(GetObjectName()); }

KcAxlStmt* KcDrawingNode::CreatePropertyStatement(const KcPropertyInfo* info, int runMode) const {
  if (info == nullptr) return nullptr;
  const KcPropertyValue* value = GetPropertyValue(info);
  // In run mode 0 a value that contains a lookup is replaced by the default value. A missing or
  // invalid value falls back in the same way, and null is returned only when the default is no use
  // either.
  if (value == nullptr || value->GetType() == PropertyInvalid || (runMode == 0 && value->ContainsLookupFunction()))
    value = GetDefaultValue(info);
  if (value == nullptr || value->GetType() == PropertyInvalid) return nullptr;
  return value->CreateSetStatement(GetObjectName(), info);
}

const KcDrawingNodeDLP* KcDrawingNode::GetLevelNodes() const {
  const KcDrawingLevel* level = GetLevel();
  return level != nullptr ? &level->GetChildren() : nullptr;
}

bool KcDrawingNode::AddOwnPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  auto* info = new KcPropertyInfo("Name", kNamePropertyId, KcSFString(m_name), VT_BSTR);
  info->SetSupportDynamicValues(false);
  infos->AddTail(info);
  // The list holds its own reference, so the one from the constructor is given up here.
  info->Release();
  return true;
}

void KcDrawingNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = KcDrawingNodeClass::kNoClass; }

CString KcDrawingNode::GetClassName() const {
  KcDrawingNodeClass nodeClass;
  GetClass(nodeClass);
  return nodeClass.GetClassName();
}

bool KcDrawingNode::GetReferencedNodes(KcDrawingNodeDLP*) const { return false; }

bool KcDrawingNode::Compile(KcCompileSceneContext*) { return false; }

bool KcDrawingNode::ResolveReferences(KcDrawingNodeDLP*) { return true; }

bool KcDrawingNode::CompileProperties(KcCompileSceneContext* context) {
  return CompilePropertyBlock(GetObjectName(), context);
}

// Renaming. A node without a name (being built or read) only takes it.
// Otherwise the name property follows the new name (a node inside a group
// has no public name property), the node's own formulas that refer to it
// under its qualified name (the enclosing groups' object names, nearest
// first, joined by ".") are rewritten, and the group hears of the change.
void KcDrawingNode::SetName(const CString& name) {
  if (m_name.IsEmpty()) {
    TakeName(name);
    return;
  }
  const CString oldName = m_name;
  const bool differs = oldName != name;
  // An unchanged name still goes on when the name property does not exist yet, so that it gets
  // created. Once it exists, a call that comes back through OnPropertyChanged with the same name
  // ends here.
  if (!differs && FindPropertyById(kNamePropertyId) != nullptr) return;
  TakeName(name);
  if (KcPropertyInfo* info = FindPropertyInfo(kNamePropertyId)) {
    if (m_parent != nullptr) info->SetPublic(false);
    SetTextPropertyByInfo(info, name);
  }
  CString prefix;
  // For a node "Bar 1" in group "Inner" of group "Outer", the prefix becomes "Inner.Outer." and
  // the old reference "Inner.Outer.Bar1". Without a parent the prefix stays empty and the object
  // name stands alone.
  for (KcGroupNode* group = m_parent; group != nullptr; group = group->GetParent()) {
    if (!prefix.IsEmpty()) prefix += ".";
    prefix += group->GetObjectName();
  }
  if (!prefix.IsEmpty()) prefix += ".";
  CStringArray oldNames;
  CStringArray newNames;
  oldNames.Add(prefix + MakeObjectName(oldName));
  newNames.Add(prefix + MakeObjectName(name));
  KcRenameObjectReferencesVisitor visitor(oldNames, newNames);
  TraverseFunctions(&visitor);
  if (differs && m_parent != nullptr) m_parent->OnChildNameChanged(this, oldName);
}

void KcDrawingNode::SetNameFromStringId(UINT id) {
  CString name;
  // If the string cannot be loaded, the node keeps the name it has.
  if (id != 0 && name.LoadString(id)) SetName(name);
}

// Only the name property is checked here. The current name entered again is refused like an empty
// or taken one, and clash tells the document whether another object holds the name. A null value
// is read as an empty name.
bool KcDrawingNode::ValidateProperty(KcProperty* property, KcPropertyValue* newValue) {
  if (property == nullptr || property->GetDispId() != kNamePropertyId) return true;
  const CString text = newValue != nullptr ? newValue->GetText() : CString();
  bool clash = false;
  if (text != m_name && IsNameFree(text, &clash)) return true;
  if (m_document != nullptr) m_document->ValidateName(m_name, text, GetDefaultNameId(), clash, true);
  return false;
}

void KcDrawingNode::OnPropertyChanged(KcProperty* property) {
  if (property == nullptr || property->GetDispId() != kNamePropertyId || property->GetValue() == nullptr) return;
  SetName(property->GetValue()->GetText());
}

// Object names are compared without regard to case, so "Bar 1" clashes with an existing "bar1".
// The scene's own name is tried first, then the scene-level nodes with their groups' children,
// then the node's level. Finding the node itself is no clash, so its spacing or case may change. A
// node that stands in no scene can take any name whose object name is not empty.
bool KcDrawingNode::IsNameFree(const CString& text, bool* clash) const {
  if (clash != nullptr) *clash = false;
  const CString objectName = MakeObjectName(text);
  if (objectName.IsEmpty()) return false;
  KcDrawing* drawing = nullptr;
  KcDrawingLevel* level = GetLevel(&drawing);
  bool taken = drawing != nullptr && drawing->GetObjectName().CompareNoCase(objectName) == 0;
  if (!taken && drawing != nullptr) {
    KcDrawingNode* found = drawing->GetSceneNodes().FindByProperty(objectName, true);
    taken = found != nullptr && found != this;
  }
  if (!taken && level != nullptr) {
    KcDrawingNode* found = level->FindNode(objectName, true);
    taken = found != nullptr && found != this;
  }
  if (taken && clash != nullptr) *clash = true;
  return !taken;
}

KcDrawingLevel* KcDrawingNode::GetLevel(KcDrawing** drawing) const {
  // Cleared first, so that the caller reads null on every path that finds no scene.
  if (drawing != nullptr) *drawing = nullptr;
  if (m_document == nullptr) return nullptr;
  // A node of a project scene's level is known to the level's name index:
  // no walk of the project. Any other (a scene-level node, a node of a data
  // template) is found by the walk.
  if (m_nameIndex != nullptr) {
    KcDrawingLevel* level = m_nameIndex->GetLevel();
    KcDrawing* scene = level->GetDrawing();
    // The index's level is used only while its scene belongs to this document, is a project scene
    // and still holds the level. If one of these fails, the walk below decides.
    if (scene != nullptr && scene->GetDocument() == m_document && scene->IsProjectDrawing() && scene->HoldsLevel(level)) {
      if (drawing != nullptr) *drawing = scene;
      return level;
    }
  }
  KcGetParentDrawingVisitor visitor(this);
  // A scene-level node can give a scene but a null level, so callers have to test the two
  // separately.
  m_document->ForEachDrawing(&visitor);
  if (drawing != nullptr) *drawing = visitor.m_drawing;
  return visitor.m_level;
}

KcDrawing* KcDrawingNode::GetDrawing() const {
  KcDrawing* drawing = nullptr;
  GetLevel(&drawing);
  return drawing;
}

bool KcDrawingNode::CopyFrom(const KcDrawingNode* other) {
  if (other == nullptr) return false;
  // Properties that the other node lacks must not survive the copy, so this node's own are removed
  // first.
  RemoveAllProperties();
  return KcPropertyBag::CopyFrom(other);
}

bool KcDrawingNode::Assign(const KcDrawingNode* other) {
  if (!CopyFrom(other)) return false;
  SetName(other->GetName());
  return true;
}

// ----------------------------------------------------------------- the list

void KcDrawingNodeDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kNodeListVersion << static_cast<uint32_t>(GetCount());
    INT_PTR written = 0;
    for (POSITION position = GetHeadPosition(); position != nullptr; ++written)
      WriteNodeWithClass(ar, GetNext(position));
    // The count was written before the nodes. If the two differ, a reader would start the next
    // record at the wrong place, so storing fails instead.
    if (written != GetCount()) AfxThrowArchiveException(CArchiveException::genericException);
    return;
  }
  if (korvane::ReadArchiveWord(ar) != kNodeListVersion) ThrowSceneFormatError();
  // Lives until the function returns or throws, so the lists nested in the nodes read below are
  // counted on top of this one.
  const ListNesting nesting;
  uint32_t count = 0;
  ar >> count;
  // A node with its class takes at least 6 + 2 bytes.
  korvane::RequireArchiveBytes(ar, 8ull * count);
  for (uint32_t i = 0; i < count; ++i) {
    KcDrawingNode* node = ReadNodeWithClass(ar);
    AddTail(node);
    node->Release();
  }
  // References are resolved only after the last node is read, because a node may refer to one that
  // comes later in the list. Those that fail are set aside and removed after the walk, so it does
  // not lose its position.
  KcDrawingNodeDLP unresolved;
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = GetNext(position);
    if (!node->ResolveReferences(this)) unresolved.AddTail(node);
  }
  for (POSITION position = unresolved.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = unresolved.GetNext(position);
    CString warning;
    AfxFormatString2(warning, IDS_WARN_NODE_DROPPED, node->GetName(), node->GetMissingReference());
    korvane::studio::AddOutputMessage(warning, 2);
    Remove(node);
  }
}

KcDrawingNode* KcDrawingNodeDLP::FindByName(const CString& name, bool useObjectName) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = GetNext(position);
    // Each name read in place, not copied.
    const CString& candidate = useObjectName ? node->GetObjectName() : node->GetNodeName();
    if (candidate.CompareNoCase(name) == 0) return node;
  }
  return nullptr;
}

// Searches groups to any depth, while FindByName stays in this list. A group is compared before
// its children and its children before the next node, so the first match in that order wins.
KcDrawingNode* KcDrawingNodeDLP::FindByProperty(const CString& key, bool useObjectName) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = GetNext(position);
    const CString& candidate = useObjectName ? node->GetObjectName() : node->GetNodeName();
    if (candidate.CompareNoCase(key) == 0) return node;
    if (const KcDrawingNodeDLP* children = ChildrenOf(node))
      if (KcDrawingNode* found = children->FindByProperty(key, useObjectName)) return found;
  }
  return nullptr;
}

bool CopyNodeList(KcDrawingNodeDLP& target, const KcDrawingNodeDLP& source) {
  for (POSITION position = source.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* copy = source.GetNext(position)->Clone();
    if (copy == nullptr) return false;
    target.AddTail(copy);
    copy->Release();
  }
  // References are resolved against the target once all the copies are in it, so a copy can find
  // another copy wherever it stands in the list. On failure the copies made so far stay in the
  // target.
  for (POSITION position = target.GetHeadPosition(); position != nullptr;)
    if (!target.GetNext(position)->ResolveReferences(&target)) return false;
  return true;
}

bool CompileNodeList(KcDrawingNodeDLP& nodes, KcCompileSceneContext* context) {
  context->PushNodeList(&nodes);
  // Shapes, then logic nodes, then links, each kind in list order. A basic
  // shape is a shape alone, so only the other nodes are asked about their
  // kinds and met again by the later rounds.
  std::vector<KcDrawingNode*> others;
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = nodes.GetNext(position);
    const bool plain = node->IsPlainShape();
    if (!plain) others.push_back(node);
    if ((plain || node->IsShape()) && !node->Compile(context)) return false;
  }
  // For a list of a link, a logic node and a basic shape, in that order, the shape compiles first,
  // then the logic node, then the link. The first failure ends the compile.
  for (bool (KcDrawingNode::*kind)() const : {&KcDrawingNode::IsLogic, &KcDrawingNode::IsLink})
    for (KcDrawingNode* node : others)
      if ((node->*kind)() && !node->Compile(context)) return false;
  context->PopNodeList();
  return true;
}

KcStmtCreateComposite* CreateCompositeStatement(const KcDrawingNodeDLP& nodes, const CString& name, int kind) {
  std::vector<CString> names;
  names.reserve(static_cast<size_t>(nodes.GetCount()));
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    const KcDrawingNode* node = nodes.GetNext(position);
    // Nodes that answer false are left out, so the statement can name fewer nodes than the list
    // holds, or none.
    if (node->StandsInComposite()) names.push_back(node->GetObjectName());
  }
  return new KcStmtCreateComposite(name, std::move(names), static_cast<KeGlyphType>(kind));
}

// Composites are replaced by their children at every depth, while other groups stay whole. With
// composites C and D, the list A, C(B, D(E)) gives A, B, E. The result is appended to out.
void FlattenComposites(const KcDrawingNodeDLP& nodes, KcDrawingNodeDLP& out) {
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = nodes.GetNext(position);
    if (dynamic_cast<KcCompositeNode*>(node) != nullptr)
      FlattenComposites(*ChildrenOf(node), out);
    else
      out.AddTail(node);
  }
}

void CollectAllNodes(const KcDrawingNodeDLP& nodes, KcDrawingNodeDLP& out) {
  KcGetAllChildNodes visitor(&out);
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;)
    if (!nodes.GetNext(position)->Accept(&visitor)) return;
}

// All or nothing: one node that is no shape or cannot move empties the result.
bool GetTopmostShapes(const KcDrawingNodeDLP& selection, KcDrawingNodeDLP* out) {
  KcDrawingNodeDLP flat;
  FlattenComposites(selection, flat);
  KcDrawingNodeDLP result;
  for (POSITION position = flat.GetHeadPosition(); position != nullptr;) {
    auto* shape = dynamic_cast<KcShapeNode*>(flat.GetNext(position));
    if (shape == nullptr || !shape->CanMove()) {
      result.RemoveAll();
      break;
    }
    KcDrawingNode* candidate = shape;
    // Climbs while the parent decides where the child stands, so that the ancestor moves in its
    // place.
    while (candidate->GetParent() != nullptr && candidate->GetParent()->PlacesChild(candidate))
      candidate = candidate->GetParent();
    // Two selected shapes that climb to the same ancestor also empty the result, as do two
    // children placed by one group.
    if (result.Find(candidate) != nullptr) {
      result.RemoveAll();
      break;
    }
    result.AddTail(candidate);
  }
  if (out != nullptr)
    for (POSITION position = result.GetHeadPosition(); position != nullptr;) out->AddTail(result.GetNext(position));
  return !result.IsEmpty();
}

namespace {

// Walks the shapes of the list: false at the first one the question
// refuses, else whether any shape was seen.
bool AllShapes(const KcDrawingNodeDLP& nodes, bool (*question)(const KcShapeNode*)) {
  bool seen = false;
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    const KcDrawingNode* node = nodes.GetNext(position);
    if (!node->IsShape()) continue;
    const auto* shape = dynamic_cast<const KcShapeNode*>(node);
    // A node that calls itself a shape but is not a KcShapeNode counts as a refusal.
    if (shape == nullptr || !question(shape)) return false;
    seen = true;
  }
  // An empty list, or one without shapes, answers false, so the questions below do not hold for a
  // selection of links alone.
  return seen;
}

}  // namespace

bool AllShapesResizeWidth(const KcDrawingNodeDLP& nodes) {
  return AllShapes(nodes, [](const KcShapeNode* shape) { return shape->CanSetWidth(); });
}

bool AllShapesResizeHeight(const KcDrawingNodeDLP& nodes) {
  return AllShapes(nodes, [](const KcShapeNode* shape) { return shape->CanSetHeight(); });
}

bool AllShapesKeepAspect(const KcDrawingNodeDLP& nodes) {
  return AllShapes(nodes, [](const KcShapeNode* shape) { return shape->SizesByRadius(); });
}

bool AllShapesSizable(const KcDrawingNodeDLP& nodes) {
  return AllShapes(nodes, [](const KcShapeNode* shape) { return shape->IsSizable(); });
}

bool GetSizableShapes(const KcDrawingNodeDLP& selection, KcDrawingNodeDLP* out) {
  KcDrawingNodeDLP flat;
  FlattenComposites(selection, flat);
  // The test comes before anything is added, so out is unchanged when the answer is false.
  if (!AllShapesSizable(flat)) return false;
  if (out != nullptr)
    for (POSITION position = flat.GetHeadPosition(); position != nullptr;) {
      KcDrawingNode* node = flat.GetNext(position);
      if (node->IsShape()) out->AddTail(node);
    }
  return true;
}

void CollectReferencingNodes(const KcDrawingNodeDLP& nodes, const CString& name, KcDrawingNodeDLP& found) {
  KcDrawingNodeDLP added;
  for (POSITION position = nodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = nodes.GetNext(position);
    // Most nodes refer to none: that is asked first, before any name.
    KcDrawingNodeDLP referenced;
    if (!node->GetReferencedNodes(&referenced)) continue;
    // Nodes already found are skipped, which also ends the recursion when nodes refer to each
    // other in a circle.
    if (node->GetName().CompareNoCase(name) == 0 || found.Find(node) != nullptr) continue;
    if (referenced.FindByName(name, false) != nullptr) {
      found.AddTail(node);
      added.AddTail(node);
    }
  }
  // Goes on from the nodes this call added: if L1 refers to A and L2 refers to L1, the first pass
  // for A finds L1 and the call for L1 then finds L2.
  for (POSITION position = added.GetHeadPosition(); position != nullptr;)
    CollectReferencingNodes(nodes, added.GetNext(position)->GetName(), found);
}
