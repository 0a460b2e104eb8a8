// The script action: runs the designer's JScript (or, when asked, VBScript,
// which the script control here does not have) in a hidden script host made
// for the run. The text is wrapped in a procedure of a fixed name, the
// control that raised the event can be handed to the script under a name,
// failures are shown once (by the host for the control's own error and
// time-out events, else here) and the scene reloads afterwards when asked,
// whether or not the script failed. Nothing of the script's result comes
// back: a script acts only through the objects it is given.
//
// Archive form (after the statement's type): version 256, then the script,
// the refresh flag and the script type as members of any family. The
// control name is not stored: a statement read from a world has none.
#pragma once

#include "axl/stmts/axl_stmt.h"

class KcBftn;
class KcNftn;
class KcSftn;

class KcStmtExecScript : public KcAxlStmt {
 public:
  KcStmtExecScript() = default;
  // Adopts the trees; the control name may be null.
  KcStmtExecScript(KcSftn* script, KcBftn* refreshOnCompletion, KcNftn* scriptType, KcSftn* controlName = nullptr);
  // The memory exception when a present tree cannot be cloned.
  KcStmtExecScript(const KcStmtExecScript& other);
  KcStmtExecScript& operator=(const KcStmtExecScript&) = delete;
  ~KcStmtExecScript() override;

  // Members "m_sql", "m_refreshOnCompletion" and "m_scriptType".
  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return ExecScript; }
  KcAxlStmt* Clone() const override;
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext*) override {}
  // The script, the refresh flag and the control name; not the type.
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;

  const KcSftn* GetExecSql() const { return m_sql; }
  const KcBftn* GetRefreshOnCompletion() const { return m_refreshOnCompletion; }
  const KcNftn* GetScriptType() const { return m_scriptType; }
  const KcSftn* GetControlName() const { return m_controlName; }

  // The code added for the language, and the procedure it defines.
  static CString WrapScript(const CString& script, bool vbScript);
  static const char* ProcedureName(bool vbScript) { return vbScript ? "KorvaneVBSub" : "KorvaneJFunc"; }

 private:
  void DeleteTrees();

  KcSftn* m_sql = nullptr;
  KcBftn* m_refreshOnCompletion = nullptr;
  KcNftn* m_scriptType = nullptr;
  KcSftn* m_controlName = nullptr;
};
