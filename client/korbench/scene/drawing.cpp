/*
 * Holds a scene as an ordered list of levels with a boundary function between neighbours, plus
 * parameters, viewpoints and scene-wide nodes, and stores it as a versioned record. InsertLevel
 * and RemoveLevel keep the boundaries in step with the levels; adding and pasting build on them
 * and then fill in the boundary values. A rename also updates the project's index of scenes and
 * tells the registered observers. Where a scene or level sits is found by visitors that walk the
 * levels through Accept and stop at the target. Nested scenes are read by recursion through
 * ReadDrawingRecord, to a limited depth.
 */
#include "client/korbench/scene/drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "axl/functions/owned_list.h"
#include "axl/stmts/create_method.h"
#include "axl/world/scene_obj.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/nodes/node_visitors.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/formula/world_function_visitor.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/unique_name.h"
#include "client/korbench/scene/drawing_clipboard.h"
#include "client/korbench/scene/scene_format_error.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/component_info.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "client/korbench/shell/studio_dialogs.h"
#include "platform/afx/win_thread.h"
#include "datapak/archive_bounds.h"
#include "gpk/props/string_field.h"
#include "platform/afx/sync_objects.h"
#include "platform/afx/exceptions.h"
#include "resources/sharedres/axl_world.h"
#include "resources/sharedres/winext_services.h"
#include "resources/korbenchres/resource.h"

// Stops at the other scene; a wormhole's destination is walked only when
// wormholes are followed.
class KcContainsDrawingVisitor : public KcDrawingVisitor {
 public:
  KcContainsDrawingVisitor(KcDrawing* target, bool followWormholes)
      : KcDrawingVisitor(0), m_target(target), m_followWormholes(followWormholes) {}

  bool ShouldVisitDestination(KcShapeNode*) override { return m_followWormholes; }
  // Returning false ends the whole walk, as Accept passes it up to its caller; m_found tells such
  // a stop from a walk that ran to its end.
  bool VisitDrawing(KcDrawing* drawing) override {
    if (drawing != m_target) return true;
    m_found = true;
    return false;
  }
  bool IsFound() const { return m_found; }

 private:
  KcDrawing* m_target;
  bool m_followWormholes;
  bool m_found = false;
};

// Stops at the target scene, taking the data node whose template is being
// entered (the top of the node stack) as the result.
class KcGetParentDataSetVisitor : public KcDrawingVisitor {
 public:
  explicit KcGetParentDataSetVisitor(KcDrawing* target) : KcDrawingVisitor(0), m_target(target) {}
  // The visitor's reference ends here, so a caller that keeps the result longer relies on the
  // scene that holds the node.
  ~KcGetParentDataSetVisitor() override {
    if (m_result != nullptr) m_result->Release();
  }

  // Each data node passed is remembered, so that VisitDrawing can tell a scene entered from a data
  // node from one entered from some other node, for which there is no result.
  bool VisitDataNode(KcShapeNode* node) override {
    m_dataNodes.AddTail(node);
    return true;
  }
  bool VisitDrawing(KcDrawing* drawing) override {
    if (drawing != m_target) return true;
    if (auto* node = dynamic_cast<KcDataNode*>(GetCurrentNode()); node != nullptr && m_dataNodes.Find(node) != nullptr) {
      node->AddRef();
      m_result = node;
    }
    return false;
  }
  KcDataNode* GetResult() const { return m_result; }

 private:
  KcDrawing* m_target;
  TPtrList<KcShapeNode> m_dataNodes;
  KcDataNode* m_result = nullptr;
};

// Stops at the target level; follows wormholes, so that levels of scenes
// reached through them count.
class KcContainsLayoutVisitor : public KcDrawingVisitor {
 public:
  explicit KcContainsLayoutVisitor(KcDrawingLevel* target) : KcDrawingVisitor(0), m_target(target) {}

  bool ShouldVisitDestination(KcShapeNode*) override { return true; }
  bool VisitLevel(KcDrawingLevel* level) override {
    if (level != m_target) return true;
    m_found = true;
    return false;
  }
  bool IsFound() const { return m_found; }

 private:
  KcDrawingLevel* m_target;
  bool m_found = false;
};

// At the target scene: its object name, or under data nodes the outermost
// scene's object name and each enclosing node's, joined by ".".
class KcGetDrawingName : public KcDrawingVisitor {
 public:
  explicit KcGetDrawingName(KcDrawing* target) : KcDrawingVisitor(0), m_target(target) {}

  // For a template scene below node "Sales" in scene "Main" the name is "Main.Sales": the target's
  // own name does not appear. With an empty node stack it is the target's object name alone.
  bool VisitDrawing(KcDrawing* drawing) override {
    if (drawing != m_target) return true;
    m_found = true;
    if (GetNodeStack().IsEmpty()) {
      m_name = m_target->GetObjectName();
      return false;
    }
    m_name = GetDrawingStack().GetHead()->GetObjectName();
    for (KcShapeNode* node : GetNodeStack()) m_name += "." + node->GetObjectName();
    return false;
  }
  bool IsFound() const { return m_found; }
  const CString& GetName() const { return m_name; }

 private:
  KcDrawing* m_target;
  CString m_name;
  bool m_found = false;
};

namespace {

constexpr WORD kSceneVersion = 0x0101;
// A record of this version has no scene node list. Serialize still reads it but stores only the
// other version.
constexpr WORD kSceneVersionWithoutNodes = 0x0100;
constexpr WORD kLevelListMarker = 0x0100;
constexpr WORD kSceneListVersion = 0x0100;
constexpr WORD kSceneClassNumber = 1;
// ReadDrawingRecord calls itself through the scenes nested in data nodes; with 64 reads open the
// 65th is refused, which bounds the depth of the recursion on the stack.
constexpr int kMaxSceneNesting = 64;
// Scenes being read, outermost first: a data node's template nests one.
thread_local int g_readNesting = 0;

KcNftn* NewConstant(double value) { return new KcNftnConstant(value); }

}  // namespace

// Starts without levels, as CreateDrawing needs for a scene whose levels are about to be read.
KcDrawing::KcDrawing() : KcPropertyBag(IDS_SCENE_KIND) {}

KcDrawing::KcDrawing(const CString& name) : KcPropertyBag(IDS_SCENE_KIND), m_name(name) {
  auto* level = new KcDrawingLevel(this);
  AppendLevel(level, false);
  // The list holds a reference of its own, so the one from new is given up here.
  level->Release();
}

// Copies levels, nodes, viewpoints, parameters, bounds and transitions, but shares the compiled
// method, with a reference for each scene. The observers are not copied: they watch the other
// scene only. A list or level that cannot be copied throws a memory exception, which Clone turns
// into null.
KcDrawing::KcDrawing(const KcDrawing& other)
    : KcPropertyBag(other),
      m_document(other.m_document),
      m_owner(other.m_owner),
      m_componentDoc(other.m_componentDoc),
      m_name(other.m_name),
      m_downTo(other.m_downTo != nullptr ? other.m_downTo->Clone() : nullptr),
      m_topBound(other.m_topBound != nullptr ? other.m_topBound->Clone() : nullptr),
      m_compiledMethod(other.m_compiledMethod) {
  if (m_compiledMethod != nullptr) m_compiledMethod->AddRef();
  KcViewpointDLP* viewpoints = other.m_viewpoints.Clone();
  if (viewpoints == nullptr) AfxThrowMemoryException();
  for (POSITION position = viewpoints->GetHeadPosition(); position != nullptr;) m_viewpoints.AddTail(viewpoints->GetNext(position));
  delete viewpoints;
  if (!m_parameters.CopyVariables(&const_cast<KcDrawing&>(other).m_parameters)) AfxThrowMemoryException();
  if (!CopyNodeList(m_sceneNodes, other.m_sceneNodes)) AfxThrowMemoryException();
  for (POSITION position = m_sceneNodes.GetHeadPosition(); position != nullptr;) {
    KcDrawingNode* node = m_sceneNodes.GetNext(position);
    node->SetDocument(m_document);
    node->SetOwner(m_owner);
  }
  for (POSITION position = other.m_levels.GetHeadPosition(); position != nullptr;) {
    KcDrawingLevel* level = other.m_levels.GetNext(position)->Clone(this);
    if (level == nullptr) AfxThrowMemoryException();
    m_levels.AddTail(level);
    level->Release();
  }
  for (POSITION position = other.m_transitions.GetHeadPosition(); position != nullptr;)
    m_transitions.AddTail(other.m_transitions.GetNext(position)->Clone());
  // The copy belongs to the same project until it is given another.
  if (m_document != nullptr) m_document->IndexDrawing(this, m_name);
}

KcDrawing* KcDrawing::Clone() const {
  try {
    return new KcDrawing(*this);
  } catch (CMemoryException* e) {
    // MFC exceptions are caught by pointer and must be deleted by the handler. Other kinds of
    // exception pass on to the caller.
    e->Delete();
    return nullptr;
  }
}

// Null stands for both a scene without a component and a component that fails to load.
KcDrawing* KcDrawing::ReloadFromComponent() {
  if (m_componentDoc == nullptr) return nullptr;
  KcComponentInfo info;
  m_componentDoc->FillComponentInfo(info);
  KcDrawing* drawing = nullptr;
  return m_componentDoc->LoadDrawing(info, &drawing) ? drawing : nullptr;
}

KcDrawing::~KcDrawing() {
  if (m_document != nullptr) m_document->UnindexDrawing(this, m_name);
  while (!m_levels.IsEmpty()) {
    KcDrawingLevel* level = m_levels.RemoveHead();
    // Someone else may still hold the level, so its pointer back to the scene is cleared before
    // the scene goes.
    level->SetDrawing(nullptr);
    level->Release();
  }
  m_transitions.DeleteAll();
  ReleaseCompiledMethod();
  delete m_downTo;
  delete m_topBound;
  m_sceneNodes.RemoveAll();
}

void KcDrawing::OnFinalRelease() {
  // The walk uses a copy because an observer that unregisters would otherwise change the list
  // under the position held here.
  const KcDrawingObserverDLP observers = m_observers;
  for (POSITION position = observers.GetHeadPosition(); position != nullptr;) {
    KcDrawingObserver* observer = observers.GetNext(position);
    if (m_observers.Find(observer) != nullptr) observer->OnDrawingDestroyed(this);
  }
}

// Scene first, then its levels in order, until one answers false. PopDrawing runs in either case,
// so the visitor's stack of scenes is left as it was found. The scene nodes are not part of the
// walk.
bool KcDrawing::Accept(KcDrawingVisitor* visitor) {
  visitor->PushDrawing(this);
  bool goOn = visitor->VisitDrawing(this);
  for (POSITION position = m_levels.GetHeadPosition(); goOn && position != nullptr;)
    goOn = m_levels.GetNext(position)->Accept(visitor);
  visitor->PopDrawing();
  return goOn;
}

void KcDrawing::SetDocument(KcProjectDoc* document) {
  for (POSITION position = m_levels.GetHeadPosition(); position != nullptr;)
    m_levels.GetNext(position)->SetDocument(document);
  for (POSITION position = m_sceneNodes.GetHeadPosition(); position != nullptr;)
    m_sceneNodes.GetNext(position)->SetDocument(document);
  KcProjectDoc* oldDocument = m_document;
  if (oldDocument != document) {
    if (oldDocument != nullptr) oldDocument->UnindexDrawing(this, m_name);
    if (document != nullptr) document->IndexDrawing(this, m_name);
  }
  m_document = document;
  // Only losing the project counts as removal; moving from one project to another tells nobody.
  if (document != nullptr || oldDocument == nullptr) return;
  // An observer may remove itself or close its frame: each is told only
  // while it is still registered.
  const KcDrawingObserverDLP observers = m_observers;
  for (POSITION position = observers.GetHeadPosition(); position != nullptr;) {
    KcDrawingObserver* observer = observers.GetNext(position);
    if (m_observers.Find(observer) != nullptr) observer->OnDrawingRemoved(this, oldDocument);
  }
}

void KcDrawing::SetOwner(KcPropertyBag* owner) {
  m_owner = owner;
  for (POSITION position = m_sceneNodes.GetHeadPosition(); position != nullptr;)
    m_sceneNodes.GetNext(position)->SetOwner(owner);
  for (POSITION position = m_levels.GetHeadPosition(); position != nullptr;)
    m_levels.GetNext(position)->SetOwner(owner);
}

// Levels are found under two names, the one from the string resource and the fixed "LOD" form.
// Both count from 1 and ignore case, so "lod2" gives GetLevelAt(1).
KcPropertyBag* KcDrawing::FindChild(const CString& name) const {
  CString format;
  if (!format.LoadString(IDS_LEVEL_NAME_FORMAT)) return nullptr;
  for (const CString& pattern : {format, CString("LOD%d")}) {
    for (int i = 0; i < GetLevelCount(); ++i) {
      CString levelName;
      levelName.Format(pattern, i + 1);
      if (levelName.CompareNoCase(name) == 0) return GetLevelAt(i);
    }
  }
  return nullptr;
}

// A scene's class descriptions are the same for every scene, so each scene
// copies the class's cached set rather than building it again from the
// class's table (string loads and a default scene object with its brush).
bool KcDrawing::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  AppendClassDescriptionCopies(KcSceneObj::GetClassInfoStatic(), infos);
  // The flag is changed on this scene's copy, so the class's cached description keeps its own.
  // AllowsAdHocJumps reads a constant value only, which fits a property without dynamic values.
  if (KcPropertyInfo* adHocJumps = infos->FindInfo(KcSceneObj::AllowAdHocJumpsDispId))
    adHocJumps->SetSupportDynamicValues(false);
  return true;
}

bool KcDrawing::GetEventIds(KcDispIDArray* ids) {
  CDWordArray dispIds;
  if (ids == nullptr || !KcSceneObj::ClassObjectGetEventDispIds(dispIds)) return false;
  for (INT_PTR index = 0; index < dispIds.GetSize(); ++index) ids->Add(static_cast<LONG>(dispIds[index]));
  return true;
}

bool KcDrawing::GetEventName(LONG id, CString& name) { return KcSceneObj::ClassObjectGetEventName(id, name); }

bool KcDrawing::GetEventParameters(LONG id, KcVariableDLP* parameters) {
  return KcSceneObj::ClassObjectGetEventParams(id, parameters);
}

bool KcDrawing::AddOwnPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  const KcSFString name(m_name);
  // The id -1 marks the scene's name; ValidateProperty and OnPropertyChanged recognise the
  // property by it.
  auto* info = new KcPropertyInfo("Name", -1, name, VT_BSTR);
  info->SetSupportDynamicValues(false);
  infos->AddTail(info);
  info->Release();
  return true;
}

CString KcDrawing::GetObjectName() const { return MakeObjectName(m_name); }

// A project scene adds an interface of its own, "Prefix.Scene" with a prefix or "Scene" without; a
// nested scene adds only those of its scene nodes. The nodes get the prefix unchanged.
bool KcDrawing::GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) {
  if (IsProjectDrawing() &&
      !AddPropertyInterface(interfaces, prefix.IsEmpty() ? GetObjectName() : prefix + "." + GetObjectName()))
    return false;
  for (POSITION position = m_sceneNodes.GetHeadPosition(); position != nullptr;)
    if (!m_sceneNodes.GetNext(position)->GetPropertyInterfaces(prefix, interfaces)) return false;
  return true;
}

CString KcDrawing::GetQualifiedName() {
  if (m_document == nullptr || IsProjectDrawing()) return GetObjectName();
  KcGetDrawingName visitor(this);
  m_document->ForEachDrawing(&visitor);
  return visitor.IsFound() ? visitor.GetName() : GetObjectName();
}

bool KcDrawing::AllowsAdHocJumps() {
  KcFieldVariant value;
  bool allowed = true;
  // The value counts only when it is constant, can be read and converts to a boolean; in all other
  // cases, as with a computed value, jumps are allowed.
  if (IsPropertyConstant(KcSceneObj::AllowAdHocJumpsDispId) &&
      GetPropertyField(KcSceneObj::AllowAdHocJumpsDispId, &value) && value.GetBoolean(allowed))
    return allowed;
  return true;
}

bool KcDrawing::IsProjectDrawing() const {
  return m_document != nullptr && m_document->IsTopLevelDrawing(this);
}

bool KcDrawing::IsInDataTemplate() { return !IsProjectDrawing() && GetParentDataSetGraph() != nullptr; }

KcDataNode* KcDrawing::GetParentDataSet() {
  if (m_document == nullptr) return nullptr;
  KcGetParentDataSetVisitor visitor(this);
  m_document->ForEachDrawing(&visitor);
  return visitor.GetResult();
}

// Null when the scene is in no data node, when the data node has no parent, or when the parent is
// a group but no graph.
KcGroupNode* KcDrawing::GetParentDataSetGraph() {
  KcDataNode* node = GetParentDataSet();
  KcGroupNode* parent = node != nullptr ? node->GetParent() : nullptr;
  return parent != nullptr && parent->IsGraph() ? parent : nullptr;
}

bool KcDrawing::GetVisibleParameters(KcVariableDLP* parameters, KcColumnDLP* columns) {
  if (m_document == nullptr) return false;
  KcGetVisibleVarsVisitor visitor(this, parameters, columns);
  m_document->ForEachDrawing(&visitor);
  return true;
}

// ------------------------------------------------------------------ clipboard

bool KcDrawing::CanPaste(UINT kind) const {
  switch (kind) {
    case ClipboardLevels:
    case ClipboardParameters:
    case ClipboardViewpoints:
      return true;
    case ClipboardShapes:
      return AcceptsShapes();
    default:
      return false;
  }
}

bool KcDrawing::CanPasteData(COleDataObject* dataObject) const {
  return CanPaste(GetDrawingFromDataObject(dataObject, nullptr));
}

bool KcDrawing::Paste(COleDataObject* dataObject, KcDrawingLevel* beforeLevel, KcDrawingNode* node) {
  const KcDrawingClipboardData data(dataObject);
  if (!CanPaste(data.GetKind())) return false;
  try {
    switch (data.GetKind()) {
      case ClipboardLevels:
        return PasteLevels(data, beforeLevel);
      case ClipboardShapes:
        return PasteShapes(data, node);
      case ClipboardParameters:
        return PasteParameters(data);
      case ClipboardViewpoints:
        return PasteViewpoints(data);
      default:
        return false;
    }
  } catch (CMemoryException* e) {
    // CMemoryException derives from CException, so its handler has to come first to show its own
    // message.
    e->Delete();
    ShowOutOfMemoryMessage();
  } catch (CException* e) {
    e->Delete();
    AfxMessageBox(IDS_PASTE_CLIPBOARD_FAILED, MB_OK | MB_ICONEXCLAMATION);
  }
  return false;
}

// Throws whatever it is given; Paste catches the exception and shows the message for a failed
// paste.
bool KcDrawing::PasteShapes(const KcDrawingClipboardData&, KcDrawingNode*) {
  AfxThrowUserException();
}

bool KcDrawing::PasteLevels(const KcDrawingClipboardData& data, KcDrawingLevel* before) {
  KcDrawingLevelDLP levels;
  data.Read([&levels](CArchive& ar) { levels.Serialize(ar); });
  if (levels.IsEmpty()) return false;
  return PasteLevels(levels, before);
}

bool KcDrawing::PasteParameters(const KcDrawingClipboardData& data) {
  KcVariableDLP parameters;
  data.Read([&parameters](CArchive& ar) { parameters.Serialize(ar); });
  // Names handed out during this paste count as used, so that two pasted parameters cannot receive
  // the same one.
  CStringList given;
  for (POSITION position = parameters.GetHeadPosition(); position != nullptr;) {
    KcVariable* parameter = parameters.GetNext(position);
    CString name;
    MakeUniqueParameterName(name, parameter->GetName(), &given);
    given.AddTail(name);
    parameter->SetName(name);
    // A pasted copy of a built-in parameter becomes an ordinary one.
    parameter->SetBuiltIn(false);
    // A scene in a project is changed through the project document, one without a project
    // directly.
    const bool added = m_document != nullptr ? m_document->InsertParameter(this, parameter, false) : AddParameter(parameter);
    if (!added) AfxThrowUserException();
  }
  return true;
}

bool KcDrawing::PasteViewpoints(const KcDrawingClipboardData& data) {
  KcViewpointDLP viewpoints;
  data.Read([&viewpoints](CArchive& ar) { viewpoints.Serialize(ar); });
  CStringList given;
  for (POSITION position = viewpoints.GetHeadPosition(); position != nullptr;) {
    KcViewpoint* viewpoint = viewpoints.GetNext(position);
    CString name;
    MakeUniqueViewpointName(name, viewpoint->GetName(), &given);
    given.AddTail(name);
    viewpoint->SetName(name);
    viewpoint->SetBuiltIn(false);
    const bool added = m_document != nullptr ? m_document->InsertViewpoint(this, viewpoint, false) : AddViewpoint(viewpoint);
    if (!added) AfxThrowUserException();
  }
  return true;
}

void KcDrawing::SetName(const CString& name) {
  // The compiled method goes even when the name turns out to be the same.
  ReleaseCompiledMethod();
  if (name == m_name) return;
  // The index finds a scene by its name, so the old one is kept to take out the old entry, and
  // observers receive it as well.
  const CString oldName = m_name;
  m_name = name;
  if (m_document != nullptr) {
    m_document->UnindexDrawing(this, oldName);
    m_document->IndexDrawing(this, m_name);
  }
  const KcDrawingObserverDLP observers = m_observers;
  for (POSITION position = observers.GetHeadPosition(); position != nullptr;) {
    KcDrawingObserver* observer = observers.GetNext(position);
    if (m_observers.Find(observer) != nullptr) observer->OnDrawingRenamed(this, oldName);
  }
}

// A name that leaves no object name is refused with duplicate false, a taken one with duplicate
// true, which lets the caller choose its message. Without a project there is no other scene to
// compare with.
bool KcDrawing::IsSceneNameAvailable(const CString& name, bool* duplicate) const {
  if (duplicate != nullptr) *duplicate = false;
  if (MakeObjectName(name).IsEmpty()) return false;
  if (m_document == nullptr) return true;
  for (POSITION position = m_document->GetDrawings().GetHeadPosition(); position != nullptr;) {
    if (m_document->GetDrawings().GetNext(position)->GetName().CompareNoCase(name) != 0) continue;
    if (duplicate != nullptr) *duplicate = true;
    return false;
  }
  return true;
}

bool KcDrawing::ValidateProperty(KcProperty* property, KcPropertyValue* newValue) {
  if (property == nullptr || property->GetDispId() != -1) return true;
  const CString text = newValue != nullptr ? newValue->GetText() : CString();
  bool duplicate = false;
  if (text != m_name && IsSceneNameAvailable(text, &duplicate)) return true;
  // Called for the message it shows; its answer is not used, as the name is refused already.
  if (m_document != nullptr) m_document->ValidateName(m_name, text, IDS_SCENE_KIND, duplicate, true);
  return false;
}

void KcDrawing::OnPropertyChanged(KcProperty* property) {
  if (property == nullptr || property->GetDispId() != -1 || property->GetValue() == nullptr) return;
  SetName(property->GetValue()->GetText());
}

bool KcDrawing::TraverseFunctions(KcWorldFunctionVisitor* visitor) {
  if (!KcPropertyBag::TraverseFunctions(visitor)) return false;
  for (POSITION position = m_transitions.GetHeadPosition(); position != nullptr;)
    if (!m_transitions.GetNext(position)->Traverse(visitor)) return false;
  return true;
}

// The name, bounds, parameters and viewpoints are not touched here, and the observers stay
// registered.
void KcDrawing::ClearContents() {
  while (!m_levels.IsEmpty()) {
    KcDrawingLevel* level = m_levels.RemoveHead();
    level->SetDrawing(nullptr);
    level->Release();
  }
  m_transitions.DeleteAll();
  ReleaseCompiledMethod();
  m_sceneNodes.RemoveAll();
  RemoveAllProperties();
  // RemoveMethodSource changes the list of sources, so the names are gathered first and the list
  // is not walked while entries go.
  CStringArray sources;
  for (POSITION position = GetMethodSources().GetHeadPosition(); position != nullptr;)
    sources.Add(GetMethodSources().GetNext(position)->GetName());
  for (INT_PTR i = 0; i < sources.GetSize(); ++i) RemoveMethodSource(sources[i]);
}

// ------------------------------------------------------------------- levels

KcDrawingLevel* KcDrawing::GetLevelAt(int index) const {
  // AddNewLevel asks for index -1 when there are no levels and counts on null.
  if (index < 0) return nullptr;
  const POSITION position = m_levels.FindIndex(index);
  return position != nullptr ? m_levels.GetAt(position) : nullptr;
}

void KcDrawing::GetLevels(KcDrawingLevelDLP* levels) const {
  for (POSITION position = m_levels.GetHeadPosition(); position != nullptr;) levels->AddTail(m_levels.GetNext(position));
}

bool KcDrawing::AppendLevel(KcDrawingLevel* level, bool notify) { return InsertLevel(level, nullptr, notify); }

// Keeps one boundary fewer than levels: the level at index 2 has entry 1 of m_transitions, and the
// first level has none. A null level or one already in the scene is refused. If before is not in
// this scene it counts as null and the level goes last.
bool KcDrawing::InsertLevel(KcDrawingLevel* level, KcDrawingLevel* before, bool notify) {
  if (level == nullptr || m_levels.Find(level) != nullptr) return false;
  const POSITION beforePosition = before != nullptr ? m_levels.Find(before) : nullptr;
  if (beforePosition != nullptr) {
    // The new boundary goes before the entry of the level ahead of `before`
    // (inserting before the first level gives the old first one a boundary
    // of 0).
    int index = 0;
    for (POSITION position = m_levels.GetHeadPosition(); position != beforePosition; m_levels.GetNext(position)) ++index;
    // Levels A, B, C with boundaries b, c: inserting X before C finds index 2 and puts 0 ahead of
    // entry 1, giving b, 0, c, so that B and C keep theirs and X has the 0.
    const POSITION transition = m_transitions.FindIndex(index > 0 ? index - 1 : 0);
    if (transition != nullptr)
      m_transitions.InsertBefore(transition, NewConstant(0));
    else
      m_transitions.AddTail(NewConstant(0));
    m_levels.InsertBefore(beforePosition, level);
  } else {
    if (!m_levels.IsEmpty()) m_transitions.AddTail(NewConstant(0));
    m_levels.AddTail(level);
  }
  level->SetDrawing(this);
  level->SetDocument(m_document);
  level->SetOwner(m_owner);
  // PasteLevels passes false when it inserts without a project, and tells the observers once for
  // all its levels.
  if (notify) {
    KcDrawingLevelDLP added;
    added.AddTail(level);
    const KcDrawingObserverDLP observers = m_observers;
    for (POSITION position = observers.GetHeadPosition(); position != nullptr;)
      observers.GetNext(position)->OnLevelsAdded(this, &added);
  }
  return true;
}

void KcDrawing::RemoveLevel(KcDrawingLevel* level, bool notify) {
  if (level == nullptr || m_levels.Find(level) == nullptr) return;
  // This list holds the level too, so it is still alive for the observers after m_levels has let
  // go of it.
  KcDrawingLevelDLP removed;
  removed.AddTail(level);
  int index = 0;
  for (POSITION position = m_levels.GetHeadPosition(); m_levels.GetNext(position) != level;) ++index;
  // Removing B from A, B, C drops entry 0, B's own boundary. Removing A drops entry 0 as well: it
  // was B's, and B is now first and needs none. The last remaining level has no entry to drop.
  if (const POSITION transition = m_transitions.FindIndex(index > 0 ? index - 1 : 0)) {
    delete m_transitions.GetAt(transition);
    m_transitions.RemoveAt(transition);
  }
  level->SetDrawing(nullptr);
  m_levels.Remove(level);
  if (!notify) return;
  const KcDrawingObserverDLP observers = m_observers;
  for (POSITION position = observers.GetHeadPosition(); position != nullptr;)
    observers.GetNext(position)->OnLevelsRemoved(this, &removed);
}

bool KcDrawing::AddSceneNode(KcDrawingNode* node) {
  if (node == nullptr || m_sceneNodes.Find(node) != nullptr) return false;
  m_sceneNodes.AddTail(node);
  node->SetDocument(m_document);
  node->SetOwner(m_owner);
  return true;
}

// --------------------------------------------------------------- parameters

KcVariable* KcDrawing::GetParameter(const CString& name) {
  CSingleLock lock(&m_parameters.GetCriticalSection(), TRUE);
  return m_parameters.GetVariable(name);
}

bool KcDrawing::AddParameter(KcVariable* parameter) {
  // The search for the name and the append are under one lock, so that no other thread taking this
  // lock can add the same name in between.
  CSingleLock lock(&m_parameters.GetCriticalSection(), TRUE);
  if (parameter == nullptr || m_parameters.GetVariable(parameter->GetName()) != nullptr) return false;
  m_parameters.AddTail(parameter);
  return true;
}

void KcDrawing::RemoveParameter(KcVariable* parameter) {
  CSingleLock lock(&m_parameters.GetCriticalSection(), TRUE);
  for (POSITION position = m_parameters.GetHeadPosition(); position != nullptr;) {
    KcVariable* entry = m_parameters.GetNext(position);
    // Matches by name without case as well as by pointer, so a copy of the parameter removes the
    // original. The first match ends the search.
    if (entry == parameter || entry->GetName().CompareNoCase(parameter->GetName()) == 0) {
      m_parameters.Remove(entry);
      return;
    }
  }
}

bool KcDrawing::RenameParameter(KcVariable* parameter, const CString& newName) {
  CSingleLock lock(&m_parameters.GetCriticalSection(), TRUE);
  if (m_parameters.GetVariable(parameter->GetName()) == nullptr) return false;
  KcVariable* other = m_parameters.GetVariable(newName);
  if (other != nullptr && other != parameter) return false;
  parameter->SetName(newName);
  return true;
}

KcNameSet KcDrawing::GetParameterNames() {
  KcNameSet names;
  CSingleLock lock(&m_parameters.GetCriticalSection(), TRUE);
  for (POSITION position = m_parameters.GetHeadPosition(); position != nullptr;) names.Add(m_parameters.GetNext(position)->GetName());
  return names;
}

void KcDrawing::MakeUniqueParameterName(CString& name, const CString& base, const CStringList* usedNames) {
  // The lock is released again when GetParameterNames returns, so the name is known to be free
  // only at that moment; AddParameter checks once more.
  KcNameSet names = GetParameterNames();
  if (usedNames != nullptr) names.AddAll(*usedNames);
  name = MakeUniqueName(base, KeNumbering::Restart, names);
}

// --------------------------------------------------------------- viewpoints

bool KcDrawing::AddViewpoint(KcViewpoint* viewpoint) {
  if (viewpoint == nullptr || m_viewpoints.GetViewpoint(viewpoint->GetName()) != nullptr) return false;
  m_viewpoints.AddTail(viewpoint);
  return true;
}

bool KcDrawing::AddDefaultViewpoint() {
  CString name;
  name.LoadString(IDS_DEFAULT_VIEWPOINT);
  // Used when the string resource is missing, so the viewpoint is not left without a name.
  if (name.IsEmpty()) name = "Default";
  if (m_viewpoints.GetViewpoint(name) != nullptr) return false;
  auto* viewpoint = new KcViewpoint(name, true);
  const bool added = AddViewpoint(viewpoint);
  viewpoint->Release();
  return added;
}

void KcDrawing::RemoveViewpoint(KcViewpoint* viewpoint) {
  for (POSITION position = m_viewpoints.GetHeadPosition(); position != nullptr;) {
    KcViewpoint* entry = m_viewpoints.GetNext(position);
    if (entry == viewpoint || entry->GetName().CompareNoCase(viewpoint->GetName()) == 0) {
      m_viewpoints.Remove(entry);
      return;
    }
  }
}

bool KcDrawing::RenameViewpoint(KcViewpoint* viewpoint, const CString& newName) {
  if (m_viewpoints.GetViewpoint(viewpoint->GetName()) == nullptr) return false;
  KcViewpoint* other = m_viewpoints.GetViewpoint(newName);
  if (other != nullptr && other != viewpoint) return false;
  viewpoint->SetName(newName);
  return true;
}

KcNameSet KcDrawing::GetViewpointNames() const {
  KcNameSet names;
  for (POSITION position = m_viewpoints.GetHeadPosition(); position != nullptr;) names.Add(m_viewpoints.GetNext(position)->GetName());
  return names;
}

void KcDrawing::MakeUniqueViewpointName(CString& name, const CString& base, const CStringList* usedNames) const {
  KcNameSet names = GetViewpointNames();
  if (usedNames != nullptr) names.AddAll(*usedNames);
  name = MakeUniqueName(base, KeNumbering::Restart, names);
}

// The caller owns the result, which is not yet in the scene. A given name is made unique; an empty
// one gives a numbered name from the word for a viewpoint.
KcViewpoint* KcDrawing::CreateViewpoint(const CString& name) {
  const KcNameSet names = GetViewpointNames();
  if (!name.IsEmpty()) return new KcViewpoint(MakeUniqueName(name, KeNumbering::Restart, names), false);
  CString word;
  word.LoadString(IDS_VIEWPOINT_KIND);
  return new KcViewpoint(MakeUniquePatternName(word + "%d", names), false);
}

bool KcDrawing::IsViewpointNameFree(KcViewpoint* viewpoint, const CString& newName, bool showMessage) {
  KcViewpoint* other = m_viewpoints.GetViewpoint(newName);
  const bool duplicate = other != nullptr && other != viewpoint;
  const CString ownerName =
      viewpoint != nullptr && m_viewpoints.Find(viewpoint) != nullptr ? viewpoint->GetName() : CString();
  if (m_document != nullptr)
    return m_document->ValidateName(ownerName, newName, IDS_VIEWPOINT_KIND, duplicate, showMessage);
  return !duplicate && !newName.IsEmpty();
}

bool KcDrawing::EditViewpoint(KcViewpoint* viewpoint, bool isNew) {
  CWnd* focus = CWnd::GetFocus();
  KcViewpointDlg dialog(AfxGetMainWnd(), this, viewpoint, isNew);
  const INT_PTR answer = dialog.DoModal();
  if (focus != nullptr && ::IsWindow(focus->GetSafeHwnd())) focus->SetFocus();
  if (answer != IDOK) return false;
  if (!isNew && m_componentDoc != nullptr) m_componentDoc->SetModifiedFlag(TRUE);
  return true;
}

bool KcDrawing::ContainsDrawing(KcDrawing* other, bool followWormholes) {
  if (other == this) return true;
  KcContainsDrawingVisitor visitor(other, followWormholes);
  Accept(&visitor);
  return visitor.IsFound();
}

// ---------------------------------------------------- bounds and transitions

KcNftn* KcDrawing::GetTransitionOfLevel(KcDrawingLevel* level) const {
  int index = 0;
  for (POSITION position = m_levels.GetHeadPosition(); position != nullptr; ++index) {
    if (m_levels.GetNext(position) != level) continue;
    if (index == 0) return nullptr;
    const POSITION transition = m_transitions.FindIndex(index - 1);
    return transition != nullptr ? m_transitions.GetAt(transition) : nullptr;
  }
  return nullptr;
}

// Empties the list given and takes over its functions. It must not be the scene's own list, whose
// entries are deleted first. The count is not compared with that of the levels.
bool KcDrawing::SetTransitions(KcNftnDLP* transitions) {
  if (transitions == nullptr) return false;
  m_transitions.DeleteAll();
  while (!transitions->IsEmpty()) m_transitions.AddTail(transitions->RemoveHead());
  return true;
}

void KcDrawing::SetDownToBound(KcNftn* bound) {
  // The scene owns its bound. Setting the same pointer again must do nothing, or the bound would
  // be deleted and then kept.
  if (bound == m_downTo) return;
  delete m_downTo;
  m_downTo = bound;
}

void KcDrawing::SetTopBound(KcNftn* bound) {
  if (bound == m_topBound) return;
  delete m_topBound;
  m_topBound = bound;
}

// Leaves value alone when it answers false, so callers set their default beforehand. A null
// function is answered with false too.
bool KcDrawing::GetConstantValue(const KcNftn* function, double* value) {
  const auto* constant = dynamic_cast<const KcNftnConstant*>(function);
  if (constant == nullptr) return false;
  *value = constant->GetValue();
  return true;
}

KcDrawingLevel* KcDrawing::AddNewLevel(bool copyLast) {
  double value = 50;
  KcDrawingLevel* last = GetLevelAt(GetLevelCount() - 1);
  double lastValue = 0;
  // After a last boundary of 40 the new one is 20. A single level has no boundary, and one that is
  // not a constant cannot be halved; both give 50.
  if (last != nullptr && GetConstantValue(GetTransitionOfLevel(last), &lastValue)) value = lastValue / 2;
  KcDrawingLevel* level = copyLast && last != nullptr ? last->Clone(this) : new KcDrawingLevel(this);
  if (level == nullptr) return nullptr;
  AppendLevel(level, true);
  level->Release();
  // AppendLevel gave the level a constant 0, which takes the computed value here. In a scene that
  // was empty there is no boundary to set.
  if (auto* transition = dynamic_cast<KcNftnConstant*>(GetTransitionOfLevel(level))) transition->SetValue(value);
  return level;
}

// Chooses falling boundaries for count levels to be inserted, each the one before divided by
// ratio. It has to run before the insertion, which adds boundaries of 0.
void KcDrawing::GetPasteBoundaries(KcDrawingLevel* before, int count, double* values) const {
  double value = 50;
  double ratio = 2;
  const POSITION beforePosition = before != nullptr ? m_levels.Find(before) : nullptr;
  if (beforePosition != nullptr) {
    int index = 0;
    for (POSITION position = m_levels.GetHeadPosition(); position != beforePosition; m_levels.GetNext(position)) ++index;
    double high = 0;
    double low = 100;
    if (index >= 2) GetConstantValue(GetTransitionOfLevel(GetLevelAt(index - 1)), &high);
    GetConstantValue(GetTransitionOfLevel(before), &low);
    // Between boundaries of 80 and 10, two levels get a ratio of 2, the cube root of 8, and the
    // values 40 and 20. Zero is kept out of the division, and a low above high goes to the next
    // case.
    if (high > 0 && low > 0 && low <= high) {
      ratio = std::pow(high / low, 1.0 / (count + 1));
      value = high / ratio;
    } else if (low > 0) {
      // With no usable boundary above, the values climb from the one below: low 40 and two levels
      // give 160 and 80.
      value = low * std::pow(2.0, count);
    }
  } else if (!m_levels.IsEmpty()) {
    double lastValue = 0;
    // Appending goes on by halves: after 30 come 15 and 7.5.
    if (GetConstantValue(GetTransitionOfLevel(m_levels.GetTail()), &lastValue)) value = lastValue / 2;
  }
  for (int i = 0; i < count; ++i, value /= ratio) values[i] = value;
}

bool KcDrawing::PasteLevels(KcDrawingLevelDLP& levels, KcDrawingLevel* before) {
  const int count = static_cast<int>(levels.GetCount());
  if (count == 0) return false;
  std::vector<double> values(static_cast<size_t>(count));
  GetPasteBoundaries(before, count, values.data());
  int i = 0;
  for (POSITION position = levels.GetHeadPosition(); position != nullptr; ++i) {
    KcDrawingLevel* level = levels.GetNext(position);
    const bool inserted = m_document != nullptr ? m_document->InsertLevel(this, level, before) : InsertLevel(level, before, false);
    if (!inserted) AfxThrowMemoryException();
    if (auto* transition = dynamic_cast<KcNftnConstant*>(GetTransitionOfLevel(level)))
      transition->SetValue(values[static_cast<size_t>(i)]);
  }
  // Told once with the whole list, after the boundaries have their values.
  const KcDrawingObserverDLP observers = m_observers;
  for (POSITION position = observers.GetHeadPosition(); position != nullptr;)
    observers.GetNext(position)->OnLevelsAdded(this, &levels);
  return true;
}

bool KcDrawing::ContainsLevel(KcDrawingLevel* level, bool deep) {
  if (!deep) return level != nullptr && m_levels.Find(level) != nullptr;
  KcContainsLayoutVisitor visitor(level);
  Accept(&visitor);
  return visitor.IsFound();
}

bool KcDrawing::HasScrollRanges() const {
  for (POSITION position = m_levels.GetHeadPosition(); position != nullptr;)
    if (m_levels.GetNext(position)->AreScrollRangesSet()) return true;
  return false;
}

namespace {

// The union of the ranges of the levels that have them set; [0, 0] without.
KcWRange UnionOfRanges(const KcDrawingLevelDLP& levels, const KcWRange& (KcDrawingLevel::*range)() const) {
  bool any = false;
  double lower = 0;
  double upper = 0;
  for (POSITION position = levels.GetHeadPosition(); position != nullptr;) {
    const KcDrawingLevel* level = levels.GetNext(position);
    if (!level->AreScrollRangesSet()) continue;
    const KcWRange& own = (level->*range)();
    // The first range is taken as it is, since the starting 0 is no bound: [5, 10] and [8, 20]
    // give [5, 20] and not [0, 20].
    lower = any ? std::min(lower, own.get_lower_bound()) : own.get_lower_bound();
    upper = any ? std::max(upper, own.get_upper_bound()) : own.get_upper_bound();
    any = true;
  }
  return KcWRange(lower, upper);
}

}  // namespace

KcWRange KcDrawing::GetHorzScrollRange() const { return UnionOfRanges(m_levels, &KcDrawingLevel::GetHorzScrollRange); }

KcWRange KcDrawing::GetVertScrollRange() const { return UnionOfRanges(m_levels, &KcDrawingLevel::GetVertScrollRange); }

void KcDrawing::SetScrollRangesValid(bool valid) {
  for (POSITION position = m_levels.GetHeadPosition(); position != nullptr;) m_levels.GetNext(position)->SetScrollRangesSet(valid);
}

bool KcDrawing::SetHorzScrollRange(const KcWRange& range) {
  for (POSITION position = m_levels.GetHeadPosition(); position != nullptr;) m_levels.GetNext(position)->SetHorzScrollRange(range);
  return !m_levels.IsEmpty();
}

bool KcDrawing::SetVertScrollRange(const KcWRange& range) {
  for (POSITION position = m_levels.GetHeadPosition(); position != nullptr;) m_levels.GetNext(position)->SetVertScrollRange(range);
  return !m_levels.IsEmpty();
}

// The name is unique in the whole scene, over the scene nodes and the nodes of all levels, and
// also among extraNames, where a caller can list names that are not in the scene yet.
void KcDrawing::MakeUniqueNodeName(CString& name, const CString& base, const CStringArray* extraNames) const {
  KcNameSet names;
  if (extraNames != nullptr)
    for (INT_PTR i = 0; i < extraNames->GetSize(); ++i) names.Add(extraNames->GetAt(i));
  KcDrawingNodeDLP all;
  CollectAllNodes(m_sceneNodes, all);
  for (POSITION position = m_levels.GetHeadPosition(); position != nullptr;)
    CollectAllNodes(m_levels.GetNext(position)->GetChildren(), all);
  for (POSITION position = all.GetHeadPosition(); position != nullptr;) names.Add(all.GetNext(position)->GetName());
  name = MakeUniqueName(base, KeNumbering::Node, names);
}

// ---------------------------------------------------------------- the record

void KcDrawing::Serialize(CArchive& ar) {
  // The bag's part comes first in both directions; the order of the parts in the two branches has
  // to stay the same.
  KcPropertyBag::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kSceneVersion << m_name << m_downTo << m_topBound;
    m_viewpoints.Serialize(ar);
    m_parameters.Serialize(ar);
    m_sceneNodes.Serialize(ar);
    ar << kLevelListMarker;
    m_levels.Serialize(ar);
    m_transitions.Serialize(ar);
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version != kSceneVersion && version != kSceneVersionWithoutNodes) ThrowSceneFormatError();
  // The index knows the scene by the name it had before reading, which is needed to take that
  // entry out.
  const CString nameBefore = m_name;
  korvane::ReadArchiveString(ar, m_name);
  if (m_document != nullptr) {
    m_document->UnindexDrawing(this, nameBefore);
    m_document->IndexDrawing(this, m_name);
  }
  // Read into a local and handed over through the setter, which deletes the bound held until now.
  KcNftn* bound = nullptr;
  ar >> bound;
  SetDownToBound(bound);
  bound = nullptr;
  ar >> bound;
  SetTopBound(bound);
  m_viewpoints.Serialize(ar);
  m_parameters.Serialize(ar);
  // A record without nodes goes straight on to the level marker, so reading a node list here would
  // take the wrong bytes.
  if (version == kSceneVersion) m_sceneNodes.Serialize(ar);
  // Read only to get past the marker; its value is not compared.
  korvane::ReadArchiveWord(ar);
  m_levels.Serialize(ar);
  // Levels come from the list without passing through InsertLevel, so they get their scene here.
  for (POSITION position = m_levels.GetHeadPosition(); position != nullptr;) m_levels.GetNext(position)->SetDrawing(this);
  m_transitions.Serialize(ar);
}

KcDrawing* CreateDrawing(int classNumber) {
  // Class numbers 0 and 1 both give a plain scene; any other gives null, which ReadDrawingRecord
  // turns into a format error.
  return classNumber == 0 || classNumber == kSceneClassNumber ? new KcDrawing : nullptr;
}

void WriteDrawingRecord(CArchive& ar, KcDrawing* drawing) {
  ar << kSceneClassNumber;
  drawing->Serialize(ar);
}

// The caller owns the scene returned. A class number that is not known and a nesting that is too
// deep both end in a format error.
KcDrawing* ReadDrawingRecord(CArchive& ar) {
  KcDrawing* drawing = CreateDrawing(korvane::ReadArchiveWord(ar));
  if (drawing == nullptr || g_readNesting >= kMaxSceneNesting) {
    if (drawing != nullptr) drawing->Release();
    ThrowSceneFormatError();
  }
  ++g_readNesting;
  try {
    drawing->Serialize(ar);
  } catch (...) {
    // The depth must go down on a failure too, or failed reads would use up the limit for this
    // thread. The half-read scene is released and the exception goes on.
    --g_readNesting;
    drawing->Release();
    throw;
  }
  --g_readNesting;
  return drawing;
}

// ----------------------------------------------------------------- the list

void KcDrawingDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kSceneListVersion << static_cast<int32_t>(GetCount());
    INT_PTR written = 0;
    for (POSITION position = GetHeadPosition(); position != nullptr; ++written) WriteDrawingRecord(ar, GetNext(position));
    // The count stands ahead of the records, so a list whose walk gives another number ends the
    // write with an error.
    if (written != GetCount()) AfxThrowArchiveException(CArchiveException::genericException);
    return;
  }
  if (korvane::ReadArchiveWord(ar) != kSceneListVersion) ThrowSceneFormatError();
  int32_t count = 0;
  ar >> count;
  // Refused before the cast to unsigned, where -1 would become 4294967295.
  if (count < 0) ThrowSceneFormatError();
  // An entry takes at least its class number and a bag record.
  korvane::RequireArchiveBytes(ar, 8ull * static_cast<uint32_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    KcDrawing* drawing = ReadDrawingRecord(ar);
    AddTail(drawing);
    // The list has its own reference by now. If a later record fails, the scenes read so far stay
    // in the list.
    drawing->Release();
  }
}

KcDrawing* KcDrawingDLP::FindByName(const CString& name) const {
  // Names are compared as object names, without white space and case: "My Scene" finds a scene
  // called "myscene".
  const CString objectName = MakeObjectName(name);
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcDrawing* drawing = GetNext(position);
    if (drawing->GetObjectName().CompareNoCase(objectName) == 0) return drawing;
  }
  return nullptr;
}
