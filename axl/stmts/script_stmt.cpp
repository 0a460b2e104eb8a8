/*
 * Runs a script text as a statement: Perform evaluates the statement's formulas, wraps the text in
 * a named procedure, hands it to a script control and calls that procedure. The formulas are trees
 * the statement owns, so copying clones them and destruction deletes them. Perform must create the
 * dynamic host before it touches the control and release it after the run, failed or not. The
 * wrapper and the call agree only through the procedure name that both derive from the same
 * language flag.
 */
#include "axl/stmts/script_stmt.h"

#include <cmath>

#include "axl/controls/script_obj.h"
#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/stmts/action_helpers.h"
#include "axl/stmts/property_stmts.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "axl/world/display_mgr.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/event_data.h"
#include "gpk/props/event_info.h"
#include "platform/afx/module_state.h"
#include "platform/afx/ole/ole_exceptions.h"
#include "platform/user/message_box.h"
#include "resources/sharedres/axl_actions.h"

using korvane::axl::CloneStatement;
using korvane::axl::CloneTree;
using korvane::axl::EvaluateFlag;
using korvane::axl::EvaluateNumber;
using korvane::axl::EvaluateText;
using korvane::axl::TraverseTrees;

namespace {


// The control that raised the event being handled, when it was one.
IDispatch* EventControl(KcAxlContext* ctx) {
  KcEventInfo* info = ctx->GetEventInfo();
  if (info == nullptr) return nullptr;
  // An event without data, or with data of another kind, makes the cast yield null, so the caller
  // simply gets no control.
  auto* data = dynamic_cast<KcScriptEventData*>(info->m_eventData);
  return data != nullptr ? data->GetControl() : nullptr;
}

}  // namespace

KcStmtExecScript::KcStmtExecScript(KcSftn* script, KcBftn* refreshOnCompletion, KcNftn* scriptType,
                                   KcSftn* controlName)
    : m_sql(script), m_refreshOnCompletion(refreshOnCompletion), m_scriptType(scriptType), m_controlName(controlName) {}

KcStmtExecScript::KcStmtExecScript(const KcStmtExecScript& other) : KcAxlStmt(other) {
  try {
    m_sql = CloneTree(other.m_sql);
    m_refreshOnCompletion = CloneTree(other.m_refreshOnCompletion);
    m_scriptType = CloneTree(other.m_scriptType);
    m_controlName = CloneTree(other.m_controlName);
  } catch (CMemoryException*) {
    // The destructor does not run for an object whose constructor throws, so the trees cloned so
    // far are deleted here. Those not reached are still null from their initialisers, and deleting
    // null does nothing.
    DeleteTrees();
    throw;
  }
}

KcStmtExecScript::~KcStmtExecScript() { DeleteTrees(); }

void KcStmtExecScript::DeleteTrees() {
  delete m_sql;
  delete m_refreshOnCompletion;
  delete m_scriptType;
  delete m_controlName;
  m_sql = m_controlName = nullptr;
  m_refreshOnCompletion = nullptr;
  m_scriptType = nullptr;
}

void KcStmtExecScript::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_sql", static_cast<const KcXMLizer*>(m_sql));
  archive.Store("m_refreshOnCompletion", static_cast<const KcXMLizer*>(m_refreshOnCompletion));
  archive.Store("m_scriptType", static_cast<const KcXMLizer*>(m_scriptType));
}

KcAxlStmt* KcStmtExecScript::Clone() const { return CloneStatement(*this); }

CString KcStmtExecScript::WrapScript(const CString& script, bool vbScript) {
  // The names must stay equal to those in ProcedureName. The line break before the closing line
  // also matters: a script ending in a "//" comment would otherwise swallow the brace.
  if (vbScript) return "Sub KorvaneVBSub()\r\n" + script + "\r\nEnd Sub";
  return "function KorvaneJFunc()\r\n{\r\n" + script + "\r\n}";
}

void KcStmtExecScript::Perform(KcAxlContext* ctx) {
  KcDisplayMgr* display = ctx != nullptr ? ctx->GetDisplayMgr() : nullptr;
  if (display == nullptr) return;
  CString script;
  CString controlName;
  bool refresh = false;
  double type = 0;
  // The formulas are all evaluated before a host exists, so a failing one can return at once with
  // nothing to release.
  if (!EvaluateText(ctx, m_sql, &script)) return;
  if (m_controlName != nullptr && !EvaluateText(ctx, m_controlName, &controlName)) return;
  if (!EvaluateFlag(ctx, m_refreshOnCompletion, &refresh) || !EvaluateNumber(ctx, m_scriptType, &type)) return;

  KcScriptHost* host = nullptr;
  if (!CreateDynamicScript(controlName, &host)) return;
  // 1 (or a value that is no number) asks for VBScript.
  const bool vbScript = type == 1 || std::isnan(type);
  try {
    CScriptControl* control = host->GetScriptControl();
    control->SetLanguage("");
    control->SetLanguage(vbScript ? "VBScript" : "JScript");
    control->AddCode(WrapScript(script, vbScript));
    IDispatch* eventControl = EventControl(ctx);
    // The object has to be added before Run, since the procedure's body looks its name up when it
    // executes. Without a name or an event control the script runs without it.
    if (!controlName.IsEmpty() && eventControl != nullptr) control->AddObject(controlName, eventControl, TRUE);
    control->Run(ProcedureName(vbScript));
  } catch (COleDispatchException* e) {
    // The host may already have shown this failure through its own error events; asking it first
    // keeps the user from seeing two boxes.
    if (!host->IsErrorReported()) {
      CString message;
      message.Format(LoadAxlString(IDS_SCRIPT_DISPATCH_ERROR), static_cast<int>(e->m_scError),
                     static_cast<LPCTSTR>(e->m_strSource), static_cast<LPCTSTR>(e->m_strDescription),
                     static_cast<int>(e->m_wCode));
      KcUtils::KorMessageBox(message, AfxGetAppName(), MB_ICONSTOP);
    }
    // MFC exceptions caught by pointer are freed with Delete, here and in the handler below. This
    // handler must come first, because COleDispatchException is itself a CException.
    e->Delete();
  } catch (CException* e) {
    if (!host->IsErrorReported())
      KcUtils::KorMessageBox(LoadAxlString(IDS_SCRIPT_UNKNOWN_ERROR), AfxGetAppName(), MB_ICONSTOP);
    e->Delete();
  }
  // Reached after a normal run and after both handlers, so the host is gone before the scene
  // reloads.
  ReleaseDynamicScript(host);
  if (refresh) display->RefreshScene();
}

bool KcStmtExecScript::Traverse(KcFunctionVisitor* visitor) const {
  return TraverseTrees(visitor, {m_sql, m_refreshOnCompletion, m_controlName});
}

void KcStmtExecScript::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kAxlStoredVersion);
    ar << static_cast<const KcFunction*>(m_sql) << static_cast<const KcFunction*>(m_refreshOnCompletion)
       << static_cast<const KcFunction*>(m_scriptType);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kAxlStoredVersion);
  ReadFamilyMember(ar, m_sql);
  ReadFamilyMember(ar, m_refreshOnCompletion);
  ReadFamilyMember(ar, m_scriptType);
}
