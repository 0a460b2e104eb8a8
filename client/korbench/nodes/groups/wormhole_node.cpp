/*
 * Represents a designed wormhole, a shape that leads to another drawing, together with a settings
 * node holding the values for that drawing's parameters. The destination is kept as a counted
 * pointer while it is bound and as a name that survives unbinding, so the link can be found again
 * once a document is set. The LinkedScene property mirrors that name, and SetTarget and
 * OnPropertyChanged keep the two in step. Compiling turns the settings into a method that the
 * create-wormhole statement carries. The factory and the undoable command use one dialog and
 * change the node through SetTarget and SetEnterOnClick.
 */
#include "client/korbench/nodes/groups/wormhole_node.h"

#include "axl/functions/string_functions.h"
#include "axl/stmts/create_wormhole_stmt.h"
#include "axl/stmts/data_stmts.h"
#include "axl/stmts/event_method.h"
#include "axl/stmts/property_stmts.h"
#include "axl/world/wormhole_obj.h"
#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/nodes/grip.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/param_dependency.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_visitor.h"
#include "client/korbench/scene/scene_format_error.h"
#include "datapak/archive_bounds.h"
#include "gpk/canvas/glyph.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/file_format_exception.h"
#include "gpk/props/string_field.h"
#include "platform/afx/controls/standard_controls.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/axl_world.h"

namespace {

constexpr DWORD kWormholeClass = 64;
constexpr DWORD kSettingsClass = 48;
// The version written today. Reading also takes 0x0101, whose font properties are then moved into
// the font group, and refuses 0x0100 with an old-version exception of its own.
constexpr WORD kWormholeVersion = 0x0102;
constexpr WORD kWormholeFontVersion = 0x0101;
constexpr WORD kWormholeOldVersion = 0x0100;
constexpr WORD kSettingsVersion = 0x0100;
// This property is added by AddOwnPropertyInfos and is not part of the set that KcWormholeObj
// supplies.
constexpr LONG kLinkedSceneId = -2;
constexpr LONG kFontGroupId = 20;
// The grips stand this many pixels outside the glyph's box.
constexpr int kGripMargin = 3;

// The font group's member path.
KcDispIDArray FontPath(LONG member) {
  KcDispIDArray ids;
  ids.Add(kFontGroupId);
  ids.Add(member);
  return ids;
}

}  // namespace

// ------------------------------------------------------------ the settings

KcWormholeSettingsNode::KcWormholeSettingsNode(KcWormholeNode* wormhole)
    : KcLogicNode(IDS_WORMHOLE_SETTINGS_NAME), m_wormhole(wormhole) {}

// The copy starts without a wormhole or an owner, since those of the original are not its own. The
// copy constructor of KcWormholeNode sets both afterwards.
KcWormholeSettingsNode::KcWormholeSettingsNode(const KcWormholeSettingsNode& other)
    : KcLogicNode(other), m_wormhole(nullptr) {
  SetOwner(nullptr);
}

void KcWormholeSettingsNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kSettingsClass; }

void KcWormholeSettingsNode::Serialize(CArchive& ar) {
  KcLogicNode::Serialize(ar);
  SerializeSceneVersion(ar, kSettingsVersion);
}

// The properties are the destination's parameters, numbered from 1 in list order: parameters a and
// b get the ids 1 and 2. An id thus depends on the order of the list, which is why values are
// looked up by name elsewhere. Without a destination there are none.
bool KcWormholeSettingsNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  KcDrawing* destination = m_wormhole != nullptr ? m_wormhole->GetTargetDrawing() : nullptr;
  if (infos == nullptr || destination == nullptr) return false;
  KcVariableDLP* parameters = destination->GetParameters();
  // Taken at once and released when the method returns, so the parameter list cannot change under
  // the walk for code that uses the same lock.
  CSingleLock lock(&parameters->GetCriticalSection(), TRUE);
  LONG dispId = 1;
  for (POSITION position = parameters->GetHeadPosition(); position != nullptr; ++dispId) {
    const KcVariable* parameter = parameters->GetNext(position);
    auto* info = new KcPropertyInfo(parameter->GetName(), dispId, parameter->GetDataType(), static_cast<VARTYPE>(-1));
    infos->AddTail(info);
    // The list keeps its own reference, so the creator's is given up here.
    info->Release();
  }
  return true;
}

// A null list is allowed and simply asks whether there is a reference.
bool KcWormholeSettingsNode::GetReferencedNodes(KcDrawingNodeDLP* nodes) const {
  if (m_wormhole == nullptr) return false;
  if (nodes != nullptr) nodes->AddTail(m_wormhole);
  return true;
}

bool KcWormholeSettingsNode::Compile(KcCompileSceneContext* context) {
  // Parameter values matter when the scene runs, so the design view emits nothing here and an
  // unknown destination is no error there.
  if (!context->IsRunMode()) return true;
  KcDrawing* destination = m_wormhole != nullptr ? m_wormhole->GetTargetDrawing() : nullptr;
  if (destination == nullptr) {
    CString error;
    AfxFormatString2(error, IDS_WORMHOLE_UNKNOWN_SCENE, m_wormhole != nullptr ? m_wormhole->GetName() : GetName(),
                     m_wormhole != nullptr ? m_wormhole->GetTargetName() : CString());
    context->ReportError(error);
    // False makes KcWormholeNode::Compile stop before it creates the wormhole.
    return false;
  }
  KcVariableDLP* parameters = destination->GetParameters();
  CSingleLock lock(&parameters->GetCriticalSection(), TRUE);
  // The walk goes over the destination's parameters, not over the stored properties. A value whose
  // parameter no longer exists is passed over, and a parameter without a value gets no statement.
  for (POSITION position = parameters->GetHeadPosition(); position != nullptr;) {
    const CString name = parameters->GetNext(position)->GetName();
    const KcProperty* property = FindProperty(name);
    const KcPropertyValue* value = property != nullptr ? property->GetValue() : nullptr;
    const KcFunction* function = value != nullptr ? value->GetFunction() : nullptr;
    // The statement gets a clone, so the property keeps its own function and can be compiled
    // again.
    if (function != nullptr) context->AddStatement(new KcStmtSetVariable(name, function->CloneFunction()));
  }
  return true;
}

// A missing property is created, so even a call meant for reading can add one to the node. Null
// comes back for a null parameter.
KcProperty* KcWormholeSettingsNode::GetParameterProperty(const KcVariable* parameter) {
  if (parameter == nullptr) return nullptr;
  if (KcProperty* property = FindProperty(parameter->GetName())) return property;
  auto* info = new KcPropertyInfo(parameter->GetName(), 1, parameter->GetDataType(), static_cast<VARTYPE>(-1));
  KcProperty* property = CreatePropertyForInfo(info);
  info->Release();
  return property;
}

bool KcWormholeSettingsNode::SetParameterValue(const KcVariable* parameter, const CString& text) {
  KcProperty* property = GetParameterProperty(parameter);
  return property != nullptr && property->SetValueText(text);
}

// One entry is added for each parameter, also for those without a property, which get a null
// function. The count returned is therefore the number of entries appended, and 0 when there is no
// destination or no list.
int KcWormholeSettingsNode::CollectParameterDependencies(KcParamDependencyDLP* dependencies) {
  KcDrawing* destination = m_wormhole != nullptr ? m_wormhole->GetTargetDrawing() : nullptr;
  if (destination == nullptr || dependencies == nullptr) return 0;
  KcVariableDLP* parameters = destination->GetParameters();
  CSingleLock lock(&parameters->GetCriticalSection(), TRUE);
  int count = 0;
  for (POSITION position = parameters->GetHeadPosition(); position != nullptr; ++count) {
    KcVariable* parameter = parameters->GetNext(position);
    auto* dependency = new KcParamDependency(parameter);
    const KcProperty* property = FindProperty(parameter->GetName());
    dependency->SetFunction(property != nullptr ? property->GetValue() : nullptr);
    dependencies->AddTail(dependency);
  }
  return count;
}

// ------------------------------------------------------------ the wormhole

KcWormholeNode::KcWormholeNode(KcDrawing* destination)
    : KcShapeNode(IDS_WORMHOLE_NODE_NAME), m_settings(new KcWormholeSettingsNode(this)) {
  // The destination is bound first because the LinkedScene info takes its default from
  // GetTargetName. The text stored below then equals m_targetName, and OnPropertyChanged has
  // nothing to do for it.
  BindTarget(destination);
  // Every record then carries the property, which reading would add.
  if (destination != nullptr)
    if (KcPropertyInfo* info = FindPropertyInfo(kLinkedSceneId)) SetTextPropertyByInfo(info, destination->GetName());
}

// The copy takes the destination's name but no counted pointer; GetTargetDrawing finds the drawing
// by name until something binds it. The cloned settings come without links, so the wormhole,
// document and owner are set here.
KcWormholeNode::KcWormholeNode(const KcWormholeNode& other)
    : KcShapeNode(other),
      m_targetName(other.GetTargetName()),
      m_settings(static_cast<KcWormholeSettingsNode*>(other.m_settings->Clone())) {
  m_settings->SetWormhole(this);
  m_settings->SetDocument(GetDocument());
  m_settings->SetOwner(GetOwner());
}

// Someone else may still hold a reference to the settings, so their pointer back to this node is
// cleared before the release.
KcWormholeNode::~KcWormholeNode() {
  m_settings->SetWormhole(nullptr);
  m_settings->Release();
  if (m_target != nullptr) m_target->Release();
}

void KcWormholeNode::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = kWormholeClass; }

void KcWormholeNode::Serialize(CArchive& ar) {
  KcShapeNode::Serialize(ar);
  if (ar.IsStoring()) {
    ar << kWormholeVersion;
    m_settings->Serialize(ar);
    ar << GetTargetName();
    return;
  }
  // What follows the base record is the version word, the settings and the destination's name, in
  // the order the storing branch writes them.
  const WORD version = korvane::ReadArchiveWord(ar);
  if (version == kWormholeOldVersion) KcFileFormatException::Throw(KcFileFormatException::oldVersion);
  if (version != kWormholeVersion && version != kWormholeFontVersion) ThrowSceneFormatError();
  // The base record has been read by now, so the older font properties are already in place and
  // can be moved into group 20.
  if (version == kWormholeFontVersion) {
    SyncPropertyName(KcWormholeObj::TitleDispId);
    MoveIntoFontGroup(11, 12, 14, 15, 16, 17, kFontGroupId);
  }
  m_settings->Serialize(ar);
  korvane::ReadArchiveString(ar, m_targetName);
  // A record that carried the LinkedScene property needs no more. Otherwise the infos are dropped,
  // because a default built earlier would hold the name from before this read, and SetTarget then
  // adds the property.
  if (FindPropertyById(kLinkedSceneId) != nullptr) return;
  FreePropertyInfos();
  SetTarget(m_targetName);
}

// The result is carried to the end instead of returned early, so the node pushed here is popped on
// each path.
bool KcWormholeNode::Accept(KcDrawingVisitor* visitor) {
  visitor->PushNode(this);
  bool goOn = visitor->VisitWormholeNode(this);
  if (goOn && visitor->GetTraversalMode() == 1) goOn = m_settings->Accept(visitor);
  // A drawing that is already being visited is not entered again. With a wormhole in A leading to
  // B and one in B leading back to A, the traversal would otherwise never end.
  if (goOn && m_target != nullptr && !visitor->IsDrawingOnStack(m_target) && visitor->ShouldVisitDestination(this))
    goOn = m_target->Accept(visitor);
  visitor->PopNode();
  return goOn;
}

void KcWormholeNode::SetDocument(KcProjectDoc* document) {
  KcShapeNode::SetDocument(document);
  m_settings->SetDocument(document);
  if (document != nullptr) {
    // When the document has no such drawing, the pointer becomes null but the name stays, so a
    // later lookup can still succeed.
    BindTarget(document->FindDrawing(m_targetName, false));
    return;
  }
  // The name is taken from the bound drawing before the pointer is dropped; the drawing may have
  // been renamed since it was bound, and the stored name would then be stale.
  m_targetName = GetTargetName();
  BindTarget(nullptr);
}

void KcWormholeNode::SetOwner(KcPropertyBag* owner) {
  KcShapeNode::SetOwner(owner);
  m_settings->SetOwner(owner);
}

// The settings are tried first, then the destination. While a drawing is bound its current name
// decides alone, and the stored name and the document are not consulted.
KcPropertyBag* KcWormholeNode::FindChild(const CString& name) const {
  if (m_settings->GetName().CompareNoCase(name) == 0) return m_settings;
  if (m_target != nullptr) return m_target->GetName().CompareNoCase(name) == 0 ? m_target : nullptr;
  if (m_targetName.CompareNoCase(name) != 0 || GetDocument() == nullptr) return nullptr;
  return GetDocument()->FindDrawing(m_targetName, false);
}

bool KcWormholeNode::GetPropertyInterfaces(const CString& prefix, KcPropertyInterfaceDLP* interfaces) {
  const CString path = prefix.IsEmpty() ? GetObjectName() : prefix + "." + GetObjectName();
  if (!AddPropertyInterface(interfaces, path)) return false;
  // The settings' infos come from the destination's parameters, which may have changed since the
  // infos were built, so they are dropped and built afresh.
  m_settings->FreePropertyInfos();
  return m_settings->GetPropertyInterfaces(path, interfaces);
}

bool KcWormholeNode::FillPropertyInfos(KcPropertyInfoDLP* infos) {
  if (infos == nullptr) return false;
  KcWormholeObj::GetPropertySet(infos);
  return true;
}

bool KcWormholeNode::AddOwnPropertyInfos(KcPropertyInfoDLP* infos) {
  if (!KcShapeNode::AddOwnPropertyInfos(infos)) return false;
  // Each wormhole's default is its own destination.
  auto* info = new KcPropertyInfo("LinkedScene", kLinkedSceneId, KcSFString(GetTargetName()), VT_BSTR);
  info->SetSupportDynamicValues(false);
  infos->AddTail(info);
  info->Release();
  return true;
}

void KcWormholeNode::OnPropertyChanged(KcProperty* property) {
  KcShapeNode::OnPropertyChanged(property);
  // Other properties and a property without a value are none of this method's concern.
  if (property == nullptr || property->GetDispId() != kLinkedSceneId || property->GetValue() == nullptr) return;
  const CString text = property->GetValue()->GetText();
  // SetTarget stores the name before it writes the property, so equal text means the link already
  // follows it.
  if (text != m_targetName) SetTarget(text);
}

// The click action stores this wormhole's name as a constant, and HasEnterOnClick recognises the
// action by it. The action must therefore be found and changed while the old name still applies;
// after the rename it would no longer match.
void KcWormholeNode::SetName(const CString& name) {
  KcBuiltInMethod* method = nullptr;
  if (!GetName().IsEmpty() && HasEnterOnClick(&method))
    if (auto* action = dynamic_cast<KcActionEnterWormhole*>(method->GetAction()))
      action->SetWormholeName(new KcStringPropValue(MakeObjectName(name)));
  KcShapeNode::SetName(name);
}

bool KcWormholeNode::Compile(KcCompileSceneContext* context) {
  // The settings compile into a context with a statement list of its own, because their statements
  // form the body of a method and must not run where the wormhole is created.
  KcCompileSceneContext settings(context->GetRunMode(), context->GetPurpose());
  settings.AttachParent(context);
  if (!m_settings->Compile(&settings)) return false;
  // With no parameter set, nothing has been added yet; this makes sure there is a list to hand
  // over, so the method is built with an empty body.
  settings.EnsureStatementList();
  CString methodName;
  methodName.LoadString(IDS_PRE_JUMP_METHOD);
  auto* method = new KcEventMethod(methodName, settings.TakeStatements(), -1);
  context->AddStatement(new KcStmtCreateWormhole(GetObjectName(), MakeObjectName(GetTargetName()), method));
  // The create statement keeps the method, so the local reference can go.
  method->Release();
  if (!CompileProperties(context)) return false;
  // The context is initialised last, after the wormhole exists and its properties are set.
  return context->AddStatement(new KcStmtInitContext(GetObjectName()));
}

void KcWormholeNode::CreateGrips(KcGripView* view, KcGripDLP* grips, KcGlyph* glyph) {
  AddGrownBoxGrips(view, this, glyph, grips, kGripMargin);
}

// ------------------------------------------------------------ format bar

bool KcWormholeNode::GetFontBoolean(LONG member, int* state) {
  KcPropertyInfo* info = FindPropertyInfoByPath(FontPath(member));
  return info != nullptr && state != nullptr && GetBooleanState(info, state);
}

// Takes the on and off switches too, as 1 and 0, along with the font size and the text colour.
bool KcWormholeNode::SetFontNumber(LONG member, double value) {
  return SetSubPropertyNumber(kFontGroupId, member, value) != nullptr;
}

bool KcWormholeNode::GetBold(int* state) { return GetFontBoolean(3, state); }
bool KcWormholeNode::SetBold(bool on) { return SetFontNumber(3, on ? 1 : 0); }
bool KcWormholeNode::GetItalic(int* state) { return GetFontBoolean(4, state); }
bool KcWormholeNode::SetItalic(bool on) { return SetFontNumber(4, on ? 1 : 0); }
bool KcWormholeNode::GetUnderline(int* state) { return GetFontBoolean(5, state); }
bool KcWormholeNode::SetUnderline(bool on) { return SetFontNumber(5, on ? 1 : 0); }

// Answers 1 when the name could be read and 2 when it could not or `name` is null. GetFontSize and
// GetTextColor use the same two answers.
int KcWormholeNode::GetFontName(CString* name) {
  KcFieldVariant value;
  return name != nullptr && GetPropertyFieldByPath(FontPath(0), &value) && value.GetString(*name) ? 1 : 2;
}

bool KcWormholeNode::SetFontName(const CString& name) {
  return SetSubPropertyText(kFontGroupId, 0, name) != nullptr;
}

int KcWormholeNode::GetFontSize(double* size) {
  KcFieldVariant value;
  return size != nullptr && GetPropertyFieldByPath(FontPath(2), &value) && value.GetFloat(*size) ? 1 : 2;
}

bool KcWormholeNode::SetFontSize(double size) { return SetFontNumber(2, size); }

int KcWormholeNode::GetTextColor(COLORREF* color) {
  KcFieldVariant value;
  return color != nullptr && GetPropertyFieldByPath(FontPath(16), &value) && value.GetColor(*color) ? 1 : 2;
}

// A colour fits a double exactly, so nothing is lost by sending it through the number setter.
bool KcWormholeNode::SetTextColor(COLORREF color) { return SetFontNumber(16, static_cast<double>(color)); }

// --------------------------------------------------------------- geometry

int KcWormholeNode::GetLocationInfos(KcPropertyInfoDLP* infos) {
  KcPropertyInfo* info = FindPropertyInfo(KcWormholeObj::LocationDispId);
  // Unlike the table's version, a null list gives 0 here, so the count cannot be asked for without
  // a list.
  if (info == nullptr || infos == nullptr) return 0;
  infos->AddTail(info);
  return 1;
}

bool KcWormholeNode::SetLocation(const KcDimension& x, const KcDimension& y) {
  return SetPointProperty(KcWormholeObj::LocationDispId, KcWPoint(x.Inches(), y.Inches())) != nullptr;
}

bool KcWormholeNode::SetWidth(const KcDimension& width) {
  return SetNumberProperty(KcWormholeObj::WidthDispId, width.Inches()) != nullptr;
}

bool KcWormholeNode::SetHeight(const KcDimension& height) {
  return SetNumberProperty(KcWormholeObj::HeightDispId, height.Inches()) != nullptr;
}

// ------------------------------------------------------------ destination

CString KcWormholeNode::GetTargetName() const { return m_target != nullptr ? m_target->GetName() : m_targetName; }

// The bound drawing has precedence. Without one the name is looked up on each call, which serves a
// node that has a document but no binding. No reference is added here for the caller.
KcDrawing* KcWormholeNode::GetTargetDrawing() const {
  if (m_target != nullptr) return m_target;
  return GetDocument() != nullptr ? GetDocument()->FindDrawing(m_targetName, false) : nullptr;
}

// The new drawing is referenced before the old one is released, so binding the same drawing again
// cannot destroy it in between. Null unbinds and leaves the stored name as it is.
void KcWormholeNode::BindTarget(KcDrawing* drawing) {
  if (drawing != nullptr) {
    drawing->AddRef();
    m_targetName = drawing->GetName();
  }
  if (m_target != nullptr) m_target->Release();
  m_target = drawing;
}

// The name is stored first, so a destination that does not exist yet is still remembered. The
// result tells whether the property was written; the binding has changed either way.
bool KcWormholeNode::SetTarget(const CString& name) {
  m_targetName = name;
  BindTarget(GetDocument() != nullptr ? GetDocument()->FindDrawing(name, false) : nullptr);
  KcPropertyInfo* info = FindPropertyInfo(kLinkedSceneId);
  // The cached infos may lack this one, so they are dropped and looked up once more before giving
  // up.
  if (info == nullptr) {
    FreePropertyInfos();
    info = FindPropertyInfo(kLinkedSceneId);
  }
  return info != nullptr && SetTextPropertyByInfo(info, name) != nullptr;
}

// The first built-in method that enters this very wormhole counts. The name is compared without
// regard to case, and `method` is filled in just when the answer is true.
bool KcWormholeNode::HasEnterOnClick(KcBuiltInMethod** method) const {
  for (POSITION position = GetMethodSources().GetHeadPosition(); position != nullptr;) {
    auto* source = dynamic_cast<KcBuiltInMethod*>(GetMethodSources().GetNext(position));
    const auto* action = source != nullptr ? dynamic_cast<const KcActionEnterWormhole*>(source->GetAction()) : nullptr;
    const KcPropertyValue* wormhole = action != nullptr ? action->GetWormholeName() : nullptr;
    // A name given by anything but a constant cannot be compared here, so such an action is passed
    // over.
    const auto* constant =
        wormhole != nullptr ? dynamic_cast<const KcSftnConstant*>(wormhole->GetFunction()) : nullptr;
    if (constant == nullptr || constant->GetConstantValue().CompareNoCase(GetObjectName()) != 0) continue;
    if (method != nullptr) *method = source;
    return true;
  }
  return false;
}

bool KcWormholeNode::SetEnterOnClick(bool on) {
  KcBuiltInMethod* found = nullptr;
  // Beyond this line the state differs from the one wanted, so when switching off, `found` is set.
  if (HasEnterOnClick(&found) == on) return true;
  const CString eventName = KcEvent::GetEventName(static_cast<KeEventType>(1));
  if (!on) {
    // A method with settings of its own loses just its action, so those settings stay; one without
    // them has no further use and is removed.
    if (!found->GetSettings().IsEmpty())
      found->ClearAction();
    else
      RemoveMethodSource(found->GetName());
    return true;
  }
  KcMethodSource* existing = FindBuiltInMethod(eventName);
  // A click method that is not built in is left untouched and the request is refused. What remains
  // is null or a built-in method, which the static_cast further down relies on.
  if (existing != nullptr && !existing->IsBuiltIn()) return false;
  CString viewpoint;
  viewpoint.LoadString(IDS_DEFAULT_VIEWPOINT);
  auto* action = new KcActionEnterWormhole;
  action->SetWormholeName(new KcStringPropValue(GetObjectName()));
  action->SetViewpoint(new KcStringPropValue(viewpoint));
  auto* method = static_cast<KcBuiltInMethod*>(existing);
  // An existing built-in click method is reused and given the new action; one is created just when
  // the event has none.
  if (method == nullptr) {
    method = new KcBuiltInMethod(eventName);
    AddMethodSource(method);
  }
  method->SetAction(action);
  return true;
}

// -------------------------------------------------------------- factories

KcRectWormholeFactory::KcRectWormholeFactory() : KcWormholeFactory(IDS_WORMHOLE_NODE_NAME) {}

KcDrawingNode* KcRectWormholeFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  // With a template node the base class does the work and no dialog is shown.
  if (GetTemplateNode() != nullptr) return KcWormholeFactory::CreateNode(document, level);
  KcWormholeDlg dialog(document);
  // Cancelling gives null, and no node has been created by then.
  if (dialog.DoModal() != IDOK) return nullptr;
  KcDrawing* destination = document != nullptr ? document->FindDrawing(dialog.m_destination, false) : nullptr;
  auto* node = new KcWormholeNode(destination);
  // A typed name that matches no drawing is still kept, so the wormhole can bind once such a
  // drawing is there.
  if (destination == nullptr) node->SetTarget(dialog.m_destination);
  node->SetName(GetName());
  // A new wormhole measures 3 by 2 inches and is located at the origin.
  node->SetWidth(KcDimension(3));
  node->SetHeight(KcDimension(2));
  node->SetLocation(KcDimension(0), KcDimension(0));
  node->SetNumberProperty(KcWormholeObj::BorderTypeDispId, 3);
  node->SetDocument(document);
  // This comes after SetName because the action stores the object name the node has at that
  // moment.
  if (dialog.m_enterOnClick != 0) node->SetEnterOnClick(true);
  return node;
}

KcWormholeDlg::KcWormholeDlg(KcProjectDoc* document, CWnd* parent) : CDialog(IDD_WORMHOLE, parent), m_document(document) {}

BOOL KcWormholeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CComboBox* combo = m_destinations.SubclassDlgItem(IDC_WORMHOLE_DESTINATION, this) ? &m_destinations : nullptr;
  if (combo != nullptr && m_document != nullptr) {
    // Emptying the box also clears its edit text, so the destination is written back once the list
    // is filled.
    combo->ResetContent();
    for (POSITION position = m_document->GetDrawings().GetHeadPosition(); position != nullptr;) {
      KcDrawing* drawing = m_document->GetDrawings().GetNext(position);
      const int item = combo->AddString(drawing->GetObjectName());
      // AddString answers with a negative number on failure; there is then no item to attach the
      // drawing to, and the filling stops.
      if (item < 0) break;
      combo->SetItemData(item, reinterpret_cast<DWORD_PTR>(drawing));
    }
    combo->SetWindowText(m_destination);
    combo->SetFocus();
  }
  // False tells the framework to leave the focus where it was put above.
  return FALSE;
}

void KcWormholeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_WORMHOLE_DESTINATION, m_destination);
  DDX_Check(pDX, IDC_WORMHOLE_ENTER_ON_CLICK, m_enterOnClick);
  // The checks apply when the entries are read back, not when the dialog is being filled.
  if (!pDX->m_bSaveAndValidate) return;
  if (m_destination.IsEmpty()) {
    AfxMessageBox(IDS_SUPPLY_A_VALUE, MB_OK | MB_ICONEXCLAMATION);
    // Fail throws, so the checks below are not reached and the dialog stays open.
    pDX->Fail();
  }
  // A text can be non-empty and still leave nothing for an object name, for example one made of
  // blanks alone.
  if (MakeObjectName(m_destination).IsEmpty()) {
    CString format;
    format.LoadString(IDS_NAME_NOT_IDENTIFIER);
    CString text;
    text.Format(format, LPCTSTR(m_destination));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
  }
}

// ----------------------------------------------------------------- command

KcEditWormholeDestinationCmd::KcEditWormholeDestinationCmd(KcDrawingLevel* level, KcWormholeNode* wormhole,
                                                           const CString* destination, bool showDialog)
    : KcDrawingCmd(level->GetDocument(), level->GetDrawing(), IDS_CMD_EDIT_WORMHOLE, true),
      m_level(level),
      m_wormhole(wormhole),
      m_showDialog(showDialog),
      m_newDestination(destination != nullptr ? *destination : wormhole->GetTargetName()),
      m_newEnterOnClick(wormhole->HasEnterOnClick()) {
  // Both are held for the command's lifetime, since Undo and Redo use them long after the edit,
  // when the drawing may have let go of them.
  m_level->AddRef();
  m_wormhole->AddRef();
  SaveFlagOfFlagDocument();
}

KcEditWormholeDestinationCmd::~KcEditWormholeDestinationCmd() {
  m_wormhole->Release();
  m_level->Release();
}

// Must run before Apply, as it records the destination and the click state that Undo returns to.
bool KcEditWormholeDestinationCmd::EnableUndo() {
  SetFlag(Undoable);
  m_oldDestination = m_wormhole->GetTargetName();
  m_oldEnterOnClick = m_wormhole->HasEnterOnClick();
  return true;
}

// The state is read back from the node after Apply instead of copied from the request, because
// SetEnterOnClick may refuse; Redo then repeats what really came about.
bool KcEditWormholeDestinationCmd::EnableRedo() {
  SetFlag(Redoable);
  m_destinationAfter = m_wormhole->GetTargetName();
  m_enterOnClickAfter = m_wormhole->HasEnterOnClick();
  return true;
}

// Do, Undo and Redo all pass through here. The node is changed first and the hints go out
// afterwards, so whoever receives them finds the new state.
void KcEditWormholeDestinationCmd::Apply(const CString& destination, bool enterOnClick) {
  m_wormhole->SetTarget(destination);
  m_wormhole->SetEnterOnClick(enterOnClick);
  m_level->MarkAffectedDrawings();
  KcHintRenameShape renamed(m_level, m_wormhole);
  BroadcastHint(HintShapesRenamed, &renamed);
  KcHintCodeChange code(m_level, nullptr);
  BroadcastHint(HintCodeChanged, &code);
}

bool KcEditWormholeDestinationCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  if (m_showDialog) {
    CWnd* focus = CWnd::GetFocus();
    KcWormholeDlg dialog(GetProjectDoc());
    dialog.m_destination = m_newDestination;
    dialog.m_enterOnClick = m_newEnterOnClick ? 1 : 0;
    const INT_PTR answer = dialog.DoModal();
    // The focus goes back before the answer is tested, so this happens on cancel as well.
    if (focus != nullptr) focus->SetFocus();
    if (answer != IDOK) return false;
    m_newDestination = dialog.m_destination;
    m_newEnterOnClick = dialog.m_enterOnClick != 0;
  }
  // With nothing changed the command ends with false, before a drawing is marked or a hint is
  // sent.
  if (m_wormhole->GetTargetName() == m_newDestination && m_wormhole->HasEnterOnClick() == m_newEnterOnClick)
    return false;
  Apply(m_newDestination, m_newEnterOnClick);
  FlagOn();
  EnableRedo();
  return true;
}

bool KcEditWormholeDestinationCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  Apply(m_oldDestination, m_oldEnterOnClick);
  FlagBack();
  return true;
}

// Uses the state recorded by EnableRedo, so the dialog is not shown a second time.
bool KcEditWormholeDestinationCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  Apply(m_destinationAfter, m_enterOnClickAfter);
  FlagOn();
  return true;
}
