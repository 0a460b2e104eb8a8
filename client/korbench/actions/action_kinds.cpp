/*
 * Implements event actions that hold property values, plus two that have none. Each follows the
 * same path: setters, Serialize or InitFromStatement fill the owned value slots, Compile checks
 * their types and builds a statement from clones, and Clone duplicates them into a fresh object.
 * The shared helpers take lists of slots, and in Serialize the order of a list is the archive
 * layout, so the write and read lists must match. InitFromStatement tests the statement's class
 * before it touches a slot.
 */
#include "client/korbench/actions/action_kinds.h"

#include <memory>

#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/stmts/event_method.h"
#include "axl/stmts/navigation_stmts.h"
#include "axl/stmts/property_stmts.h"
#include "axl/stmts/script_stmt.h"
#include "axl/stmts/sql_stmt.h"
#include "client/korbench/actions/action_values.h"
#include "client/korbench/formula/world_function_visitor.h"
#include "client/korbench/props/param_setting.h"
#include "client/korbench/props/property_value.h"
#include "datapak/archive_bounds.h"
#include "resources/korbenchres/resource.h"

using korvane::studio::actions::CloneTree;
using korvane::studio::actions::CopyValue;
using korvane::studio::actions::HaveTags;
using korvane::studio::actions::SetValue;
using korvane::studio::actions::SourceText;
using korvane::studio::actions::TraverseValues;
using korvane::studio::actions::ValueFromArgument;

namespace action_kind_rules {

// The SQL action has its own pair of versions because ReadVersion accepts one fixed word, while
// this record must also load in its shorter older form.
constexpr WORD kSqlVersion = 0x0101;
constexpr WORD kOlderSqlVersion = 0x0100;

// Reads the values in order into their slots (replacing what they held).
void ReadValues(CArchive& ar, std::initializer_list<KcPropertyValue**> slots) {
  // Slots are passed by address since reading replaces the pointer itself. An exception midway
  // leaves the later slots as they were.
  for (KcPropertyValue** slot : slots) ReadPropertyValue(ar, *slot);
}

// Adds no count of its own, so the reader has to ask for the same number of values in the same
// order.
void WriteValues(CArchive& ar, std::initializer_list<const KcPropertyValue*> values) {
  for (const KcPropertyValue* value : values) WritePropertyValue(ar, value);
}

// Copies of the source's values into the copy's slots; false when one
// cannot be made.
bool CopyValues(std::initializer_list<std::pair<const KcPropertyValue*, KcPropertyValue**>> values) {
  // Stops at the first failure with the earlier slots filled. If the second of two copies fails,
  // the first already belongs to the new action, and the unique_ptr in the calling Clone frees it
  // through the destructor.
  for (const auto& [source, slot] : values)
    if (!CopyValue(source, *slot)) return false;
  return true;
}

// Values over copies of the statement's arguments, replacing the slots'
// only when every argument converts.
bool ValuesFromArguments(std::initializer_list<std::pair<const KcFunction*, KcPropertyValue**>> arguments) {
  // Converts everything into temporary owners first. With three arguments of which the second
  // fails, the first new value is freed here and all three slots keep what they held.
  std::vector<std::unique_ptr<KcPropertyValue>> made;
  for (const auto& argument : arguments) {
    KcPropertyValue* value = nullptr;
    if (!ValueFromArgument(argument.first, value)) return false;
    made.emplace_back(value);
  }
  // All conversions have succeeded by now. The vector holds exactly one value per argument in the
  // same order, so a running index pairs them, and release hands each value to its slot.
  size_t index = 0;
  for (const auto& argument : arguments) SetValue(*argument.second, made[index++].release());
  return true;
}

// Attaches the source text at the index to a rebuilt value; when SourceText finds none, the value
// stays as the conversion left it. It has to run after ValuesFromArguments, which puts new value
// objects in the slots.
void SetSourceText(KcPropertyValue* value, const CString& sourceTexts, int index) {
  CString text;
  if (value != nullptr && SourceText(sourceTexts, index, text)) value->SetText(text);
}

}  // namespace action_kind_rules

using namespace action_kind_rules;

// ------------------------------------------------------------------ jump

KcActionJump::KcActionJump() : m_settings(new KcParamSettingDLP) {}

KcActionJump::~KcActionJump() {
  delete m_scene;
  delete m_viewpoint;
  // Empties the list while the list object still exists; the two steps can't be swapped.
  m_settings->DeleteAll();
  delete m_settings;
}

// The constructor has already given the copy an empty settings list, so the settings are appended
// to it. Copying the pointer instead would leave two destructors deleting one list. When either
// step fails, the unique_ptr discards the partial copy.
KcAction* KcActionJump::Clone() const {
  auto copy = std::make_unique<KcActionJump>();
  if (!CopyValues({{m_scene, &copy->m_scene}, {m_viewpoint, &copy->m_viewpoint}}) ||
      !copy->m_settings->Append(m_settings))
    return nullptr;
  return copy.release();
}

// Takes over the value, as the other setters do: the destructor deletes whatever the slot holds,
// so the caller must pass a heap object it gives up, and never put one value in two slots.
void KcActionJump::SetScene(KcPropertyValue* value) { SetValue(m_scene, value); }
void KcActionJump::SetViewpoint(KcPropertyValue* value) { SetValue(m_viewpoint, value); }

void KcActionJump::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteVersion(ar);
    WriteValues(ar, {m_scene, m_viewpoint});
  } else {
    ReadVersion(ar);
    ReadValues(ar, {&m_scene, &m_viewpoint});
  }
  // Runs in both directions after the values, which is why neither branch above returns early.
  m_settings->Serialize(ar);
}

KcAxlStmt* KcActionJump::Compile() const {
  // Has to come first, since the types given to CloneTree below rely on these tags: PropertyText
  // goes with KcSftn, PropertyBoolean with KcBftn and PropertyNumber with KcNftn.
  if (!HaveTags({{m_scene, PropertyText}, {m_viewpoint, PropertyText}})) return nullptr;
  KcEventMethod* preJump = nullptr;
  if (!m_settings->IsEmpty()) {
    auto statements = std::make_unique<KcAxlStmtDLP>();
    // The result decides between three cases. With two settings, 2 gives a pre-jump method holding
    // both assignments, 0 gives a jump without such a method, and a negative number gives no
    // statement.
    const int count = m_settings->CreateSetVariableStmts(statements.get(), true);
    // A list that won't be used is emptied here, before the unique_ptr deletes the list object on
    // leaving the block.
    if (count <= 0) statements->DeleteAll();
    // A setting that makes no assignment makes no jump at all.
    if (count < 0) return nullptr;
    if (count > 0) {
      CString name;
      name.LoadString(IDS_PRE_JUMP_METHOD);
      preJump = new KcEventMethod(name, statements.release(), -1);
    }
  }
  // The statement is built from clones, so the action keeps its own values and can be compiled
  // again.
  return new KcStmtJump(CloneTree<KcSftn>(m_scene), CloneTree<KcSftn>(m_viewpoint), preJump);
}

bool KcActionJump::Traverse(KcWorldFunctionVisitor* visitor) {
  // The chain ends at the first step that returns false, so a visitor that refuses the action sees
  // neither its values nor its settings.
  return visitor->VisitAction(this) && TraverseValues(visitor, {m_scene, m_viewpoint}) &&
         m_settings->Traverse(visitor);
}

bool KcActionJump::InitFromStatement(const KcAxlStmt* statement, const CString&) {
  const auto* jump = dynamic_cast<const KcStmtJump*>(statement);
  if (jump == nullptr || !ValuesFromArguments({{jump->GetSceneName(), &m_scene}, {jump->GetViewpointName(), &m_viewpoint}}))
    return false;
  // The old settings go only once scene and viewpoint have converted, so a statement of another
  // class leaves the action unchanged.
  m_settings->DeleteAll();
  // The assignments of the older pre-jump method become the settings, so
  // that the jump still sets the target scene's parameters.
  const KcEventMethod* preJump = jump->GetCreateEvent();
  // Null when the jump has no pre-jump method. The action then ends with an empty settings list,
  // and the conversion still counts as a success.
  const KcAxlStmtDLP* statements = preJump != nullptr ? preJump->GetAxlStmts() : nullptr;
  if (statements == nullptr) return true;
  for (POSITION position = statements->GetHeadPosition(); position != nullptr;) {
    // GetNext moves the position on before the tests below, so continue can't stall the loop. Of
    // three statements whose second isn't an assignment, the first and third become settings in
    // that order, and the skipped one doesn't make the conversion fail.
    const auto* assignment = dynamic_cast<const KcStmtSetVariable*>(statements->GetNext(position));
    KcPropertyValue* value = nullptr;
    if (assignment == nullptr || !ValueFromArgument(assignment->GetFunction(), value)) continue;
    // The setting's type is taken from the value just made, so the two agree from the start.
    m_settings->AddTail(new KcParamSetting(assignment->GetName(), value->GetType(), value));
  }
  return true;
}

// ------------------------------------------------------ launch application

KcActionLaunchApp::~KcActionLaunchApp() {
  delete m_commandLine;
  delete m_waitForExit;
}

KcAction* KcActionLaunchApp::Clone() const {
  auto copy = std::make_unique<KcActionLaunchApp>();
  if (!CopyValues({{m_commandLine, &copy->m_commandLine}, {m_waitForExit, &copy->m_waitForExit}})) return nullptr;
  return copy.release();
}

void KcActionLaunchApp::SetCommandLine(KcPropertyValue* value) { SetValue(m_commandLine, value); }
void KcActionLaunchApp::SetWaitForExit(KcPropertyValue* value) { SetValue(m_waitForExit, value); }

void KcActionLaunchApp::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteVersion(ar);
    WriteValues(ar, {m_commandLine, m_waitForExit});
    return;
  }
  ReadVersion(ar);
  ReadValues(ar, {&m_commandLine, &m_waitForExit});
}

KcAxlStmt* KcActionLaunchApp::Compile() const {
  // Both slots of a new action are null, so there is no statement until the command line and the
  // wait flag are both set; the flag has no default.
  if (!HaveTags({{m_commandLine, PropertyText}, {m_waitForExit, PropertyBoolean}})) return nullptr;
  return new KcStmtLaunchApp(CloneTree<KcSftn>(m_commandLine), CloneTree<KcBftn>(m_waitForExit));
}

bool KcActionLaunchApp::Traverse(KcWorldFunctionVisitor* visitor) {
  return visitor->VisitAction(this) && TraverseValues(visitor, {m_commandLine, m_waitForExit});
}

bool KcActionLaunchApp::InitFromStatement(const KcAxlStmt* statement, const CString& sourceTexts) {
  const auto* launch = dynamic_cast<const KcStmtLaunchApp*>(statement);
  if (launch == nullptr ||
      !ValuesFromArguments({{launch->GetCommandLine(), &m_commandLine}, {launch->GetWaitForCompletion(), &m_waitForExit}}))
    return false;
  // Only the command line takes a source text, the first in the multi-string. The wait flag gets
  // none.
  SetSourceText(m_commandLine, sourceTexts, 0);
  return true;
}

// ----------------------------------------------------------- shell execute

KcActionShellExc::~KcActionShellExc() {
  delete m_command;
  delete m_verb;
}

KcAction* KcActionShellExc::Clone() const {
  auto copy = std::make_unique<KcActionShellExc>();
  if (!CopyValues({{m_command, &copy->m_command}, {m_verb, &copy->m_verb}})) return nullptr;
  return copy.release();
}

void KcActionShellExc::SetCommandLine(KcPropertyValue* value) { SetValue(m_command, value); }
void KcActionShellExc::SetVerb(KcPropertyValue* value) { SetValue(m_verb, value); }

void KcActionShellExc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteVersion(ar);
    WriteValues(ar, {m_command, m_verb});
    return;
  }
  ReadVersion(ar);
  ReadValues(ar, {&m_command, &m_verb});
}

KcAxlStmt* KcActionShellExc::Compile() const {
  if (!HaveTags({{m_command, PropertyText}, {m_verb, PropertyText}})) return nullptr;
  // Both arguments are texts, so exchanging command and verb here would still build and pass the
  // tag check; the order has to be kept by hand.
  return new KcStmtShellExc(CloneTree<KcSftn>(m_command), CloneTree<KcSftn>(m_verb));
}

bool KcActionShellExc::Traverse(KcWorldFunctionVisitor* visitor) {
  return visitor->VisitAction(this) && TraverseValues(visitor, {m_command, m_verb});
}

bool KcActionShellExc::InitFromStatement(const KcAxlStmt* statement, const CString& sourceTexts) {
  const auto* shell = dynamic_cast<const KcStmtShellExc*>(statement);
  if (shell == nullptr ||
      !ValuesFromArguments({{shell->GetCommandLine(), &m_command}, {shell->GetVerbLine(), &m_verb}}))
    return false;
  // Index 0 belongs to the command, as for a launched program; the SQL action uses index 1
  // instead.
  SetSourceText(m_command, sourceTexts, 0);
  return true;
}

// ---------------------------------------------------------- enter wormhole

KcActionEnterWormhole::~KcActionEnterWormhole() {
  delete m_wormholeName;
  delete m_viewpoint;
}

KcAction* KcActionEnterWormhole::Clone() const {
  auto copy = std::make_unique<KcActionEnterWormhole>();
  if (!CopyValues({{m_wormholeName, &copy->m_wormholeName}, {m_viewpoint, &copy->m_viewpoint}})) return nullptr;
  return copy.release();
}

void KcActionEnterWormhole::SetWormholeName(KcPropertyValue* value) { SetValue(m_wormholeName, value); }
void KcActionEnterWormhole::SetViewpoint(KcPropertyValue* value) { SetValue(m_viewpoint, value); }

void KcActionEnterWormhole::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteVersion(ar);
    WriteValues(ar, {m_wormholeName, m_viewpoint});
    return;
  }
  ReadVersion(ar);
  ReadValues(ar, {&m_wormholeName, &m_viewpoint});
}

KcAxlStmt* KcActionEnterWormhole::Compile() const {
  if (!HaveTags({{m_wormholeName, PropertyText}, {m_viewpoint, PropertyText}})) return nullptr;
  // Name first, then viewpoint. Both are text clones, so the type system wouldn't notice a swap.
  return new KcStmtEnterWormhole(CloneTree<KcSftn>(m_wormholeName), CloneTree<KcSftn>(m_viewpoint));
}

bool KcActionEnterWormhole::Traverse(KcWorldFunctionVisitor* visitor) {
  return visitor->VisitAction(this) && TraverseValues(visitor, {m_wormholeName, m_viewpoint});
}

bool KcActionEnterWormhole::InitFromStatement(const KcAxlStmt* statement, const CString&) {
  const auto* enter = dynamic_cast<const KcStmtEnterWormhole*>(statement);
  // A statement of another class casts to null, and the && then keeps the getters from being
  // called on it.
  return enter != nullptr &&
         ValuesFromArguments({{enter->GetWormholeName(), &m_wormholeName}, {enter->GetViewpointName(), &m_viewpoint}});
}

// --------------------------------------------- exit wormhole, print scene

namespace action_kind_rules {
// Every kind other than ExitWormhole maps to KcStmtPrintScene, so a third kind without values
// would need its own branch here.
template <KcAction::KeActionType Kind>
using TStatementOf = std::conditional_t<Kind == KcAction::ExitWormhole, KcStmtExitWormhole, KcStmtPrintScene>;
}  // namespace action_kind_rules

// The version word is the whole record after the kind. It must be read although no value follows:
// left in the archive, it would be taken for the start of whatever comes next.
template <KcAction::KeActionType Kind>
void TActionWithoutValues<Kind>::Serialize(CArchive& ar) {
  if (ar.IsStoring()) WriteVersion(ar);
  else ReadVersion(ar);
}

template <KcAction::KeActionType Kind>
KcAxlStmt* TActionWithoutValues<Kind>::Compile() const {
  // There are no values to be missing or of the wrong type, so no tag check stands before the
  // statement.
  return new TStatementOf<Kind>;
}

template <KcAction::KeActionType Kind>
bool TActionWithoutValues<Kind>::Traverse(KcWorldFunctionVisitor* visitor) {
  return visitor->VisitAction(this);
}

// Nothing needs rebuilding, so the class test is the entire result.
template <KcAction::KeActionType Kind>
bool TActionWithoutValues<Kind>::InitFromStatement(const KcAxlStmt* statement, const CString&) {
  return dynamic_cast<const TStatementOf<Kind>*>(statement) != nullptr;
}

// The member bodies are visible only here, and the header declares both instantiations extern.
// Another kind would need a line here and one there, or its users wouldn't link.
template class TActionWithoutValues<KcAction::ExitWormhole>;
template class TActionWithoutValues<KcAction::PrintScene>;

// ------------------------------------------------------------ execute SQL

KcActionExecSql::~KcActionExecSql() {
  // Deleting a null pointer does nothing, so slots that were never set need no test. A new value
  // field has to be added here as well as in Clone, Serialize, Compile, Traverse and
  // InitFromStatement.
  for (KcPropertyValue* value : {m_sql, m_refresh, m_showMessage, m_resultParameter, m_resultScope, m_storeResult,
                                 m_messageText})
    delete value;
}

KcAction* KcActionExecSql::Clone() const {
  auto copy = std::make_unique<KcActionExecSql>();
  // The connection name is a plain string and not a property value, so CopyValues doesn't cover
  // it.
  copy->m_connectionName = m_connectionName;
  if (!CopyValues({{m_sql, &copy->m_sql},
                   {m_refresh, &copy->m_refresh},
                   {m_showMessage, &copy->m_showMessage},
                   {m_resultParameter, &copy->m_resultParameter},
                   {m_resultScope, &copy->m_resultScope},
                   {m_storeResult, &copy->m_storeResult},
                   {m_messageText, &copy->m_messageText}}))
    return nullptr;
  return copy.release();
}

void KcActionExecSql::SetSql(KcPropertyValue* value) { SetValue(m_sql, value); }
void KcActionExecSql::SetRefreshOnCompletion(KcPropertyValue* value) { SetValue(m_refresh, value); }
void KcActionExecSql::SetShowMessage(KcPropertyValue* value) { SetValue(m_showMessage, value); }
void KcActionExecSql::SetResultParameter(KcPropertyValue* value) { SetValue(m_resultParameter, value); }
void KcActionExecSql::SetResultScope(KcPropertyValue* value) { SetValue(m_resultScope, value); }
void KcActionExecSql::SetStoreResult(KcPropertyValue* value) { SetValue(m_storeResult, value); }
void KcActionExecSql::SetMessageText(KcPropertyValue* value) { SetValue(m_messageText, value); }

void KcActionExecSql::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Written directly because WriteVersion would put 0x0100; the reader would then stop after two
    // values and leave the other five in the archive.
    korvane::WriteArchiveWord(ar, kSqlVersion);
    ar << m_connectionName;
    WriteValues(ar, {m_sql, m_refresh, m_showMessage, m_resultParameter, m_resultScope, m_storeResult, m_messageText});
    return;
  }
  const WORD version = korvane::ReadArchiveWord(ar);
  // Raised before any member changes, so an unknown version leaves the action as it was.
  if (version != kSqlVersion && version != kOlderSqlVersion) AfxThrowUserException();
  korvane::ReadArchiveString(ar, m_connectionName);
  // Both versions share this start. A 0x0100 record ends after these two values, while 0x0101 goes
  // on with five more, seven in all.
  ReadValues(ar, {&m_sql, &m_refresh});
  if (version == kSqlVersion) {
    ReadValues(ar, {&m_showMessage, &m_resultParameter, &m_resultScope, &m_storeResult, &m_messageText});
    return;
  }
  // Fills the five slots an 0x0100 record doesn't supply. Left null, they would fail the tag check
  // in Compile, and an action loaded from such a record would make no statement.
  SetShowMessage(new KcBooleanPropValue(false));
  SetStoreResult(new KcBooleanPropValue(false));
  SetResultParameter(new KcStringPropValue(CString()));
  SetResultScope(new KcStringPropValue(CString()));
  SetMessageText(new KcStringPropValue(CString()));
}

KcAxlStmt* KcActionExecSql::Compile() const {
  // All seven values must pass, even the result and message ones when no message is shown or no
  // result stored; unused texts have to be present as values too.
  if (!HaveTags({{m_sql, PropertyText},
                 {m_refresh, PropertyBoolean},
                 {m_showMessage, PropertyBoolean},
                 {m_resultParameter, PropertyText},
                 {m_resultScope, PropertyText},
                 {m_storeResult, PropertyBoolean},
                 {m_messageText, PropertyText}}))
    return nullptr;
  return new KcStmtExecSql(m_connectionName, CloneTree<KcSftn>(m_sql), CloneTree<KcBftn>(m_refresh),
                           CloneTree<KcBftn>(m_showMessage), CloneTree<KcSftn>(m_resultParameter),
                           CloneTree<KcSftn>(m_resultScope), CloneTree<KcBftn>(m_storeResult),
                           CloneTree<KcSftn>(m_messageText));
}

bool KcActionExecSql::Traverse(KcWorldFunctionVisitor* visitor) {
  // Visits the message text before the three result values, unlike the record. That does no harm
  // to loading, since only the two archive lists have to match each other.
  return visitor->VisitAction(this) && TraverseValues(visitor, {m_sql, m_refresh, m_showMessage, m_messageText,
                                                                m_resultParameter, m_resultScope, m_storeResult});
}

bool KcActionExecSql::InitFromStatement(const KcAxlStmt* statement, const CString& sourceTexts) {
  const auto* sql = dynamic_cast<const KcStmtExecSql*>(statement);
  if (sql == nullptr || !ValuesFromArguments({{sql->GetExecSql(), &m_sql},
                                              {sql->GetRefreshOnCompletion(), &m_refresh},
                                              {sql->GetDisplayResultMsgBox(), &m_showMessage},
                                              {sql->GetSqlReturnParam(), &m_resultParameter},
                                              {sql->GetReturnParamType(), &m_resultScope},
                                              {sql->GetSaveReturnCode(), &m_storeResult},
                                              {sql->GetMessageText(), &m_messageText}}))
    return false;
  // Taken over only after all seven values have converted, so a failed conversion keeps the old
  // name along with the old values.
  m_connectionName = sql->GetConnName();
  SetSourceText(m_sql, sourceTexts, 1);
  return true;
}

// ---------------------------------------------------------- execute script

KcActionExecScript::~KcActionExecScript() {
  for (KcPropertyValue* value : {m_script, m_scriptType, m_objectName, m_refresh}) delete value;
}

KcAction* KcActionExecScript::Clone() const {
  auto copy = std::make_unique<KcActionExecScript>();
  // The copy starts with four null slots, so each one the action uses has to be named here; one
  // left out would make the copy compile to null.
  if (!CopyValues({{m_script, &copy->m_script},
                   {m_scriptType, &copy->m_scriptType},
                   {m_objectName, &copy->m_objectName},
                   {m_refresh, &copy->m_refresh}}))
    return nullptr;
  return copy.release();
}

void KcActionExecScript::SetScript(KcPropertyValue* value) { SetValue(m_script, value); }
void KcActionExecScript::SetScriptType(KcPropertyValue* value) { SetValue(m_scriptType, value); }
void KcActionExecScript::SetObjectName(KcPropertyValue* value) { SetValue(m_objectName, value); }
void KcActionExecScript::SetRefreshOnCompletion(KcPropertyValue* value) { SetValue(m_refresh, value); }

// One layout serves both directions, with no branch for another version. A fifth value would need
// a new version word and a split on reading like the one in KcActionExecSql, or existing records
// would be read past their end.
void KcActionExecScript::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteVersion(ar);
    WriteValues(ar, {m_script, m_scriptType, m_objectName, m_refresh});
    return;
  }
  ReadVersion(ar);
  ReadValues(ar, {&m_script, &m_scriptType, &m_objectName, &m_refresh});
}

KcAxlStmt* KcActionExecScript::Compile() const {
  // The script type is checked as a number, so a text holding a digit doesn't pass.
  if (!HaveTags({{m_script, PropertyText},
                 {m_scriptType, PropertyNumber},
                 {m_objectName, PropertyText},
                 {m_refresh, PropertyBoolean}}))
    return nullptr;
  // The constructor takes refresh second and type third, whereas the record keeps type second and
  // refresh last. The differing clone types make a mix-up of those two visible to the compiler,
  // but not one of script and object name.
  return new KcStmtExecScript(CloneTree<KcSftn>(m_script), CloneTree<KcBftn>(m_refresh),
                              CloneTree<KcNftn>(m_scriptType), CloneTree<KcSftn>(m_objectName));
}

bool KcActionExecScript::Traverse(KcWorldFunctionVisitor* visitor) {
  return visitor->VisitAction(this) && TraverseValues(visitor, {m_script, m_scriptType, m_objectName, m_refresh});
}

bool KcActionExecScript::InitFromStatement(const KcAxlStmt* statement, const CString&) {
  const auto* script = dynamic_cast<const KcStmtExecScript*>(statement);
  // The object name is kept out of this list because a statement may come without a control name,
  // and it gets its own null test below.
  if (script == nullptr || !ValuesFromArguments({{script->GetExecSql(), &m_script},
                                                 {script->GetScriptType(), &m_scriptType},
                                                 {script->GetRefreshOnCompletion(), &m_refresh}}))
    return false;
  // A statement without a control name gives an empty object name.
  if (script->GetControlName() == nullptr) SetObjectName(new KcStringPropValue(CString()));
  else if (!ValuesFromArguments({{script->GetControlName(), &m_objectName}})) return false;
  return true;
}
