/*
 * Carries out undoable edits on one property bag: its methods, its properties, a data node's query
 * link, or a drill-down click with its target scene. A typical Do lets the base class go first,
 * runs one shared step (AddCopy, Apply, SetValue or SetLink), has dependent scenes compile again,
 * sends a hint and ends in EnableRedo. Undo and Redo run the same kind of step with another stored
 * value. Stored methods, settings and values belong to the command and are cloned before the
 * object gets them, while objects, links and scenes are held by reference count.
 * KcInsertDrilldownCmd chains several steps whose order matters.
 */
#include "client/korbench/design/property_cmds.h"

#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/formula/calculation_context.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/data/query_link_visitors.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/props/method_source.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/drawing.h"
#include "gpk/props/event.h"
#include "gpk/props/property_info.h"
#include "resources/korbenchres/resource.h"

namespace {

// Do looks up and removes the old method by this name and creates the new one with it; Undo and
// Redo take the name from the stored copies.
constexpr char kClickMethod[] = "Click";

// Null passes through as null, which SetValue reads as "remove the property", so an absent value
// survives being stored and restored.
KcPropertyValue* CloneValue(const KcPropertyValue* value) { return value != nullptr ? value->Clone() : nullptr; }

}  // namespace

// ---------------------------------------------------------- KcPropertyBagCmd

KcPropertyBagCmd::KcPropertyBagCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object, UINT nameId,
                                   bool broadcast)
    : KcLODCmd(document, level != nullptr ? level->GetDrawing() : nullptr, level, nameId),
      m_object(object),
      m_broadcast(broadcast) {
  // The command holds its own reference, because it can outlive the object's place in the level
  // and still has to reach it on Undo or Redo.
  if (m_object != nullptr) m_object->AddRef();
}

KcPropertyBagCmd::~KcPropertyBagCmd() {
  if (m_object != nullptr) m_object->Release();
}

// Call it after the object has changed and before the hint goes out, so that whoever answers the
// hint finds the old compiled code already dropped.
void KcPropertyBagCmd::MarkAffected() const {
  if (GetLevel() != nullptr)
    GetLevel()->MarkAffectedDrawings();
  else if (GetDrawing() != nullptr)
    GetDrawing()->ReleaseCompiledMethod();
}

// A command built without broadcast stays silent unless the caller passes always, as
// KcChangeQueryCmd::SetLink does.
void KcPropertyBagCmd::BroadcastChange(int hint, bool always) const {
  if (!m_broadcast && !always) return;
  // The cast gives both branches of the conditional one common pointer type. The change object
  // lives on the stack, so a receiver must not keep its address after BroadcastHint returns.
  KcHintCodeChange change(GetLevel() != nullptr ? static_cast<KcPropertyBag*>(GetLevel()) : GetDrawing(), m_object);
  BroadcastHint(hint, &change);
}

// --------------------------------------------------------- KcMethodSourceCmd

KcMethodSourceCmd::KcMethodSourceCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object,
                                     const KcMethodSource* method, UINT nameId, bool broadcast)
    : KcPropertyBagCmd(document, level, object, nameId, broadcast),
      m_method(method != nullptr ? method->Clone() : nullptr) {}

// Frees only the command's own copy; the methods given to the object were separate clones.
KcMethodSourceCmd::~KcMethodSourceCmd() { delete m_method; }

// AddMethodSource takes ownership when it returns true. On false the clone is still ours and is
// deleted here, so a refusal leaks nothing and m_method stays usable for the next try.
bool KcMethodSourceCmd::AddCopy(const KcMethodSource* method) const {
  if (method == nullptr || GetObject() == nullptr) return false;
  KcMethodSource* copy = method->Clone();
  if (GetObject()->AddMethodSource(copy)) return true;
  delete copy;
  return false;
}

// --------------------------------------------------- KcInsertMethodSourceCmd

KcInsertMethodSourceCmd::KcInsertMethodSourceCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object,
                                                 KcEvent* event, bool builtIn, bool broadcast)
    : KcMethodSourceCmd(document, level, object, nullptr, IDS_CMD_INSERT_METHOD, broadcast),
      m_eventName(event != nullptr ? event->GetName() : CString()),
      m_builtIn(builtIn) {}

// The base class copies the given method at once, so EnableUndo finds m_method set and creates
// none; the event name stays empty.
KcInsertMethodSourceCmd::KcInsertMethodSourceCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object,
                                                 const KcMethodSource* method, bool broadcast)
    : KcMethodSourceCmd(document, level, object, method, IDS_CMD_INSERT_METHOD, broadcast) {}

// Creates the method on the first pass only. Later calls find the command undoable or the method
// present, so every Redo inserts the same method rather than a newly generated one.
bool KcInsertMethodSourceCmd::EnableUndo() {
  if (!IsUndoable() && m_method == nullptr) {
    try {
      m_method = GetProjectDoc()->CreateBuiltInMethod(m_eventName, m_builtIn);
    } catch (CMemoryException* e) {
      // An MFC exception caught by pointer has to be freed with Delete. Returning before SetFlag
      // leaves the command not undoable.
      e->Delete();
      ShowOutOfMemoryMessage();
      return false;
    }
  }
  SetFlag(Undoable);
  return true;
}

// Needs no snapshot: m_method already holds everything Redo inserts.
bool KcInsertMethodSourceCmd::EnableRedo() {
  SetFlag(Redoable);
  return true;
}

bool KcInsertMethodSourceCmd::Do() {
  // With the event constructor m_method is null until EnableUndo has made it, so this test must
  // come after the base Do and not before it.
  if (!KcMethodSourceCmd::Do() || m_method == nullptr) return false;
  if (!AddCopy(m_method)) return false;
  MarkAffected();
  BroadcastChange(HintMethodsChanged);
  return EnableRedo();
}

bool KcInsertMethodSourceCmd::Undo() {
  if (!KcMethodSourceCmd::Undo()) return false;
  // Removal goes by name because the object holds a clone, not m_method itself, so the two
  // pointers differ.
  GetObject()->RemoveMethodSource(m_method->GetName());
  MarkAffected();
  BroadcastChange(HintMethodsChanged);
  return true;
}

bool KcInsertMethodSourceCmd::Redo() {
  // A fresh clone is added each time, since the one from the previous round was given away to the
  // object.
  if (!KcMethodSourceCmd::Redo() || !AddCopy(m_method)) return false;
  MarkAffected();
  BroadcastChange(HintMethodsChanged);
  return true;
}

// --------------------------------------------------- KcDeleteMethodSourceCmd

KcDeleteMethodSourceCmd::KcDeleteMethodSourceCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object,
                                                 const KcMethodSource* method, bool broadcast)
    : KcMethodSourceCmd(document, level, object, method, IDS_CMD_DELETE_METHOD, broadcast) {}

bool KcDeleteMethodSourceCmd::Do() {
  // The method must still exist in the object under the stored name. Otherwise the command fails
  // before changing anything, and Undo cannot bring in a method that was not there.
  if (!KcMethodSourceCmd::Do() || m_method == nullptr || GetObject()->FindBuiltInMethod(m_method->GetName()) == nullptr)
    return false;
  GetObject()->RemoveMethodSource(m_method->GetName());
  MarkAffected();
  BroadcastChange(HintMethodsChanged);
  return EnableRedo();
}

bool KcDeleteMethodSourceCmd::Undo() {
  // Fails without marking or hinting when the object refuses the copy, for example because the
  // name has been taken in the meantime.
  if (!KcMethodSourceCmd::Undo() || !AddCopy(m_method)) return false;
  MarkAffected();
  BroadcastChange(HintMethodsChanged);
  return true;
}

bool KcDeleteMethodSourceCmd::Redo() {
  if (!KcMethodSourceCmd::Redo()) return false;
  GetObject()->RemoveMethodSource(m_method->GetName());
  MarkAffected();
  BroadcastChange(HintMethodsChanged);
  return true;
}

// ------------------------------------------- KcEditMethodSourcePropertiesCmd

KcEditMethodSourcePropertiesCmd::KcEditMethodSourcePropertiesCmd(KcProjectDoc* document, KcDrawingLevel* level,
                                                                 KcPropertyBag* object, const KcMethodSource* method,
                                                                 const KcParamSettingDLP* newSettings,
                                                                 const KcAction* newAction, bool broadcast)
    : KcMethodSourceCmd(document, level, object, method, IDS_CMD_EDIT_METHOD, broadcast),
      m_newSettings(newSettings != nullptr ? newSettings->Copy() : nullptr),
      m_newAction(newAction != nullptr ? newAction->Clone() : nullptr) {}

// The copied settings belong to the command, so the elements are freed through DeleteAll before
// the list object itself.
KcEditMethodSourcePropertiesCmd::~KcEditMethodSourcePropertiesCmd() {
  if (m_newSettings != nullptr) {
    m_newSettings->DeleteAll();
    delete m_newSettings;
  }
  delete m_newAction;
}

// The shared step of Do, Undo and Redo. It looks the method up by name each time instead of
// keeping a pointer, because undoing and redoing other commands may have replaced the instance.
bool KcEditMethodSourcePropertiesCmd::Apply(const KcParamSettingDLP* settings, const KcAction* action) const {
  if (m_method == nullptr) return false;
  auto* method = dynamic_cast<KcBuiltInMethod*>(GetObject()->FindBuiltInMethod(m_method->GetName()));
  if (method == nullptr) return false;
  KcParamSettingDLP* copy = settings != nullptr ? settings->Copy() : nullptr;
  const bool applied =
      GetProjectDoc()->SetBuiltInMethodActions(method, copy, action != nullptr ? action->Clone() : nullptr);
  // The settings copy remains ours and is freed whether or not the call succeeded, while the
  // action clone is handed over and not touched again.
  if (copy != nullptr) {
    copy->DeleteAll();
    delete copy;
  }
  if (!applied) return false;
  MarkAffected();
  BroadcastChange(HintMethodsChanged);
  return true;
}

bool KcEditMethodSourcePropertiesCmd::Do() {
  if (!KcMethodSourceCmd::Do() || !Apply(m_newSettings, m_newAction)) return false;
  return EnableRedo();
}

bool KcEditMethodSourcePropertiesCmd::Undo() {
  if (!KcMethodSourceCmd::Undo()) return false;
  // m_method was copied before the edit, so it is the record of the old settings and action. Undo
  // fails if that copy is not a built-in method.
  const auto* before = dynamic_cast<const KcBuiltInMethod*>(m_method);
  return before != nullptr && Apply(&before->GetSettings(), before->GetAction());
}

bool KcEditMethodSourcePropertiesCmd::Redo() {
  return KcMethodSourceCmd::Redo() && Apply(m_newSettings, m_newAction);
}

// ------------------------------------------------------------- KcPropertyCmd

KcPropertyCmd::KcPropertyCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object,
                             const KcPropertyInfo* info, UINT nameId, bool broadcast)
    : KcPropertyBagCmd(document, level, object, nameId, broadcast) {
  SetPath(info);
}

KcPropertyCmd::KcPropertyCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object,
                             const KcProperty* property, UINT nameId, bool broadcast)
    : KcPropertyBagCmd(document, level, object, nameId, broadcast) {
  // A null object or property, or an unknown name, gives a null description and so an empty path,
  // which KcEditPropertyCmd::EnableUndo refuses.
  SetPath(object != nullptr && property != nullptr ? object->FindPropertyInfoByName(property->GetName()) : nullptr);
}

// Walks from the property up to its outermost parent and inserts each id at the front, so the path
// reads from the outside in. For ids 7 inside 4 inside 2 the array grows as [7], [4, 7], [2, 4,
// 7].
void KcPropertyCmd::SetPath(const KcPropertyInfo* info) {
  m_dispPath.RemoveAll();
  if (info == nullptr) return;
  m_pathName = info->GetPathName();
  for (const KcPropertyInfo* step = info; step != nullptr; step = step->GetParent())
    m_dispPath.InsertAt(0, step->GetDispId());
}

// --------------------------------------------------------- KcEditPropertyCmd

KcEditPropertyCmd::KcEditPropertyCmd(KcProjectDoc* document, KcDrawingLevel* level, KcPropertyBag* object,
                                     const KcPropertyInfo* info, const KcPropertyValue* newValue, UINT nameId,
                                     bool broadcast)
    : KcPropertyCmd(document, level, object, info, nameId, broadcast), m_newValue(CloneValue(newValue)) {
  // A caller's own name id wins; with 0 the name is built from a format string and the path, so it
  // needs m_pathName, which the base constructor has set by now.
  if (nameId != 0) return;
  CString format;
  format.LoadString(IDS_CMD_EDIT_PROPERTY);
  CString name;
  name.Format(format, LPCTSTR(m_pathName));
  SetName(name);
}

KcEditPropertyCmd::~KcEditPropertyCmd() {
  delete m_newValue;
  delete m_oldValue;
  delete m_valueAfter;
}

// Takes the old value once. Without the early return a later call would overwrite it with the
// value the command itself has set.
bool KcEditPropertyCmd::EnableUndo() {
  if (IsUndoable()) return true;
  KcProperty* property = m_dispPath.IsEmpty() ? nullptr : GetObject()->GetOrCreatePropertyByPath(m_dispPath);
  if (property == nullptr) return false;
  // A property that has no value yields null here, and Undo then removes the property instead of
  // setting it.
  m_oldValue = CloneValue(property->GetValue());
  SetFlag(Undoable);
  return true;
}

// Stores the value for Redo on the first call only. A null m_newValue stays null, so redoing a
// clear clears again.
bool KcEditPropertyCmd::EnableRedo() {
  if ((GetFlags() & Redoable) == 0) {
    m_valueAfter = CloneValue(m_newValue);
    SetFlag(Redoable);
  }
  return true;
}

bool KcEditPropertyCmd::SetValue(const KcPropertyValue* value) const {
  KcPropertyBag* object = GetObject();
  if (value == nullptr) {
    object->RemoveProperty(m_pathName);
    return true;
  }
  KcProperty* property = object->GetOrCreatePropertyByPath(m_dispPath);
  if (property == nullptr) return false;
  // The object validates a clone, so the command's stored value stays untouched. A rejected clone
  // is deleted here; an accepted one passes to the property.
  KcPropertyValue* candidate = value->Clone();
  if (!object->ValidateProperty(property, candidate)) {
    delete candidate;
    return false;
  }
  property->SetValue(candidate);
  if (!value->ContainsLookupFunction()) {
    // A trial evaluation with error reporting off: a formula that cannot be worked out here is
    // still a valid value, it just does not become the default, and the user sees no message.
    KcCalculationContext context;
    context.SetReportErrors(false);
    CString text;
    if (value->GetValueText(&context, text) && context.GetErrorCount() == 0) {
      // The default needs its own clone because the candidate already belongs to the property. If
      // SetDefaultValue declines it, it is still ours to delete.
      KcPropertyValue* defaultValue = value->Clone();
      if (!property->SetDefaultValue(defaultValue)) delete defaultValue;
    }
  }
  // Told last, so the object reacts with both the value and the default in place.
  object->OnPropertyChanged(property);
  return true;
}

bool KcEditPropertyCmd::Do() {
  if (!KcPropertyCmd::Do() || !SetValue(m_newValue)) return false;
  MarkAffected();
  BroadcastChange(HintCodeChanged);
  return EnableRedo();
}

bool KcEditPropertyCmd::Undo() {
  if (!KcPropertyCmd::Undo() || !SetValue(m_oldValue)) return false;
  MarkAffected();
  BroadcastChange(HintCodeChanged);
  return true;
}

bool KcEditPropertyCmd::Redo() {
  if (!KcPropertyCmd::Redo() || !SetValue(m_valueAfter)) return false;
  MarkAffected();
  BroadcastChange(HintCodeChanged);
  return true;
}

// ---------------------------------------------------------- KcChangeQueryCmd

KcChangeQueryCmd::KcChangeQueryCmd(KcProjectDoc* document, KcDrawingLevel* level, KcDataNode* dataNode,
                                   KiQueryLinkChooser* chooser)
    : KcPropertyBagCmd(document, level, dataNode, 0, true), m_chooser(chooser) {
  // The reference keeps the old link alive after the data node has let go of it, so Undo can put
  // the same node back.
  m_oldLink = dataNode != nullptr ? dynamic_cast<KcQueryLinkNode*>(dataNode->GetDataLink()) : nullptr;
  if (m_oldLink != nullptr) m_oldLink->AddRef();
}

KcChangeQueryCmd::~KcChangeQueryCmd() {
  if (m_oldLink != nullptr) m_oldLink->Release();
  if (m_newLink != nullptr) m_newLink->Release();
}

// The shared step of Do, Undo and Redo. A null link is passed on as it is, which is how Undo
// restores a data node that had no query link.
bool KcChangeQueryCmd::SetLink(KcQueryLinkNode* link) {
  auto* dataNode = dynamic_cast<KcDataNode*>(GetObject());
  if (dataNode == nullptr) return false;
  dataNode->SetDataLink(link);
  MarkAffected();
  FlagOn();
  BroadcastChange(HintCodeChanged, true);
  return true;
}

bool KcChangeQueryCmd::DoWithParent(CWnd* parent) {
  if (!KcPropertyBagCmd::Do() || m_chooser == nullptr) return false;
  KcDrawingNode* chosen = m_chooser->ChooseQueryLink(GetProjectDoc(), m_oldLink, parent);
  if (chosen == nullptr) return false;
  auto* link = dynamic_cast<KcQueryLinkNode*>(chosen);
  // The chooser hands over one reference, so a node of the wrong kind has to be released before
  // giving up.
  if (link == nullptr) {
    chosen->Release();
    return false;
  }
  // The chooser's reference moves into m_newLink without another AddRef, and the destructor
  // releases it even when SetLink fails.
  m_newLink = link;
  if (!SetLink(m_newLink)) return false;
  return EnableRedo();
}

bool KcChangeQueryCmd::Undo() { return KcPropertyBagCmd::Undo() && SetLink(m_oldLink); }

bool KcChangeQueryCmd::Redo() { return KcPropertyBagCmd::Redo() && SetLink(m_newLink); }

// ------------------------------------------------------ KcInsertDrilldownCmd

KcInsertDrilldownCmd::KcInsertDrilldownCmd(KcProjectDoc* document, KiDrilldownAnswers* wizard, KcDrawingLevel* level,
                                           KcPropertyBag* clickedObject)
    : KcMethodSourceCmd(document, level, clickedObject, nullptr, IDS_CMD_DRILLDOWN, true),
      m_wizard(wizard),
      m_targetName(wizard->GetTargetSceneName()),
      m_newScene(wizard->GetExistingTarget() == nullptr) {
  // The wizard must not be null, and it must live until Do, which reads the jump and the settings
  // from it. Undo and Redo work from the command's own copies.
  SetTarget(wizard->GetExistingTarget());
}

KcInsertDrilldownCmd::~KcInsertDrilldownCmd() {
  SetTarget(nullptr);
  delete m_oldClick;
  delete m_newClick;
  // The settings need DeleteAll, but the two variable lists hold references of their own, as the
  // Release after AddTail in Do shows, so deleting those lists is enough.
  if (m_newParameters != nullptr) {
    m_newParameters->DeleteAll();
    delete m_newParameters;
  }
  delete m_addedParameters;
  delete m_passedParameters;
}

void KcInsertDrilldownCmd::SetTarget(KcDrawing* target) {
  // AddRef comes before Release so that setting the same scene again cannot destroy it in between.
  if (target != nullptr) target->AddRef();
  if (m_target != nullptr) m_target->Release();
  m_target = target;
}

bool KcInsertDrilldownCmd::AddTargetScene() {
  KcProjectDoc* project = GetProjectDoc();
  if (!project->AddDrawing(m_target)) return false;
  // In this hint the second argument is the inserted scene and the third the removed one;
  // RemoveTargetScene fills them the other way round.
  KcHintInsAxlDrawing hint(project, m_target, nullptr);
  BroadcastHint(HintDrawingsInsertedDeleted, &hint);
  return true;
}

void KcInsertDrilldownCmd::RemoveTargetScene() {
  KcProjectDoc* project = GetProjectDoc();
  // The scene leaves the project but not the command: the reference in m_target keeps it whole for
  // Redo.
  project->RemoveDrawing(m_target);
  KcHintInsAxlDrawing hint(project, nullptr, m_target);
  BroadcastHint(HintDrawingsInsertedDeleted, &hint);
}

// The parameters the command made go (back) into the target, each with
// hint 13.
bool KcInsertDrilldownCmd::AddParameters() {
  for (POSITION position = m_addedParameters->GetHeadPosition(); position != nullptr;) {
    KcVariable* parameter = m_addedParameters->GetNext(position);
    // A parameter the target refuses is passed over without a hint, and the rest still go in.
    if (!m_target->AddParameter(parameter)) continue;
    KcHintInsAxlParameter hint(GetProjectDoc(), m_target, parameter);
    BroadcastHint(HintParametersInserted, &hint);
  }
  return true;
}

void KcInsertDrilldownCmd::BindQueryLinks() {
  // The visitor is kept as a member because it remembers which links it bound, and Undo needs
  // exactly those for Unbind.
  m_boundLinks = std::make_unique<KcBindQueryLinksVisitor>(m_passedParameters);
  m_target->Accept(m_boundLinks.get());
  if (m_boundLinks->BoundAny()) m_target->ReleaseCompiledMethod();
}

bool KcInsertDrilldownCmd::Do() {
  if (!KcMethodSourceCmd::Do() || GetObject() == nullptr) return false;
  KcProjectDoc* project = GetProjectDoc();
  // The new scene comes first, since the parameters and query links below are added to m_target.
  if (m_newScene) {
    KcDrawing* target = project->CreateDrawing(m_targetName);
    if (target == nullptr) return false;
    SetTarget(target);
    // SetTarget has taken its own reference, so the one from CreateDrawing is given back.
    target->Release();
    if (!AddTargetScene()) return false;
  }
  KcActionJump* jump = m_wizard->GetJumpAction();
  auto* click = new KcBuiltInMethod(kClickMethod);
  // The click gets a clone of the jump, so the settings appended below do not alter the wizard's
  // own action.
  click->SetAction(jump != nullptr ? jump->Clone() : nullptr);
  auto* clickJump = dynamic_cast<KcActionJump*>(click->GetAction());
  m_addedParameters = new KcVariableDLP;
  const KcParamSettingDLP* settings = m_wizard->GetNewParameterSettings();
  if (settings != nullptr) {
    for (POSITION position = settings->GetHeadPosition(); position != nullptr;) {
      const KcParamSetting* setting = settings->GetNext(position);
      auto* parameter = new KcVariable(setting->GetName(), false, SFString);
      // Only missing parameters are recorded, so Undo leaves the target's earlier ones alone. With
      // settings Region and Year and a target that has Year, m_addedParameters gets Region, while
      // m_passedParameters below gets both.
      if (m_target->GetParameter(setting->GetName()) == nullptr) m_addedParameters->AddTail(parameter);
      parameter->Release();
    }
    AddParameters();
    if (clickJump != nullptr) clickJump->GetSettings()->Append(settings);
    m_newParameters = settings->Copy();
    // A query of the target that asks for a parameter the jump now sets
    // reads it, unless the designer gave that query parameter a value.
    m_passedParameters = new KcVariableDLP;
    // Runs after AddParameters so that the lookup also finds the parameters just added.
    for (POSITION position = settings->GetHeadPosition(); position != nullptr;)
      if (KcVariable* passed = m_target->GetParameter(settings->GetNext(position)->GetName()))
        m_passedParameters->AddTail(passed);
    BindQueryLinks();
  }
  // The Click method the object had goes in the same step.
  if (KcMethodSource* old = GetObject()->FindBuiltInMethod(kClickMethod)) {
    // Cloned before removal, for Undo. The old method has to go first because the object refuses a
    // second one of the same name.
    m_oldClick = old->Clone();
    GetObject()->RemoveMethodSource(kClickMethod);
  }
  // Cloned before the object takes ownership of click; Redo needs a copy that the object cannot
  // change.
  m_newClick = click->Clone();
  if (!GetObject()->AddMethodSource(click)) {
    delete click;
    return false;
  }
  MarkAffected();
  BroadcastChange(HintMethodsChanged);
  return EnableRedo();
}

bool KcInsertDrilldownCmd::Undo() {
  if (!KcMethodSourceCmd::Undo()) return false;
  // A new scene goes out whole and keeps its parameters. An existing target stays, so the added
  // parameters are taken out one by one, each with its own hint.
  if (m_newScene) {
    RemoveTargetScene();
  } else {
    for (POSITION position = m_addedParameters->GetHeadPosition(); position != nullptr;) {
      KcVariable* parameter = m_addedParameters->GetNext(position);
      GetProjectDoc()->RemoveParameter(m_target, parameter);
      KcHintInsAxlParameter hint(GetProjectDoc(), m_target, parameter);
      BroadcastHint(HintParametersDeleted, &hint);
    }
  }
  if (m_boundLinks != nullptr) {
    m_boundLinks->Unbind();
    m_boundLinks.reset();
  }
  // The new click is removed before the old one is restored, because both carry the same name.
  GetObject()->RemoveMethodSource(m_newClick->GetName());
  if (m_oldClick != nullptr) AddCopy(m_oldClick);
  MarkAffected();
  BroadcastChange(HintMethodsChanged);
  return true;
}

// The same scene object comes back, so references to it stay good.
bool KcInsertDrilldownCmd::Redo() {
  if (!KcMethodSourceCmd::Redo()) return false;
  // A scene made by the command still has its parameters from Do, so putting it back is enough; an
  // existing target needs them added again.
  if (m_newScene ? !AddTargetScene() : !AddParameters()) return false;
  if (m_passedParameters != nullptr) BindQueryLinks();
  if (m_oldClick != nullptr) GetObject()->RemoveMethodSource(m_oldClick->GetName());
  if (!AddCopy(m_newClick)) return false;
  MarkAffected();
  BroadcastChange(HintMethodsChanged);
  return true;
}
