// The event actions besides the tool tip (display_tool_tip_action.h): each
// owns its argument values (any may be missing: a new action has none) and
// compiles to one run-time statement when every value is present and of
// its kind.
//
// Records, after the kind and the version word 0x0100 (tagged values, -1
// for a missing one):
//   1 jump          scene, viewpoint, the settings list
//   2 launch app    command line, wait for exit
//   3 enter worm.   wormhole name, viewpoint
//   4 exit worm.    nothing
//   5 execute SQL   version 0x0101: connection name string, SQL, refresh,
//                   show message, result parameter, result scope, store
//                   result, message text; 0x0100 (read only) ends after
//                   refresh, and the others become false and empty texts
//   7 script        script, type, object name, refresh
//   8 print scene   nothing
//   9 shell exec.   command, verb
#pragma once

#include "client/korbench/actions/action.h"

class KcParamSettingDLP;
class KcPropertyValue;

// Shows a scene at a viewpoint, after assigning the settings to the target
// scene's parameters.
class KcActionJump : public KcAction {
 public:
  KcActionJump();
  ~KcActionJump() override;

  KcAction* Clone() const override;
  KeActionType GetType() const override { return Jump; }
  void Serialize(CArchive& ar) override;
  // A jump statement whose pre-jump method (named by string 17152) holds
  // one assignment per setting; null when a setting makes none.
  KcAxlStmt* Compile() const override;
  bool Traverse(KcWorldFunctionVisitor* visitor) override;
  // From a jump statement: scene and viewpoint, and the assignments of its
  // pre-jump method as settings.
  bool InitFromStatement(const KcAxlStmt* statement, const CString& sourceTexts) override;

  KcPropertyValue* GetScene() const { return m_scene; }
  KcPropertyValue* GetViewpoint() const { return m_viewpoint; }
  void SetScene(KcPropertyValue* value);
  void SetViewpoint(KcPropertyValue* value);
  // Always present; the jump page replaces its content.
  KcParamSettingDLP* GetSettings() const { return m_settings; }

 private:
  KcPropertyValue* m_scene = nullptr;
  KcPropertyValue* m_viewpoint = nullptr;
  KcParamSettingDLP* m_settings;
};

// Starts a program, optionally waiting until it ends.
class KcActionLaunchApp : public KcAction {
 public:
  KcActionLaunchApp() = default;
  ~KcActionLaunchApp() override;

  KcAction* Clone() const override;
  KeActionType GetType() const override { return LaunchApp; }
  void Serialize(CArchive& ar) override;
  KcAxlStmt* Compile() const override;
  bool Traverse(KcWorldFunctionVisitor* visitor) override;
  bool InitFromStatement(const KcAxlStmt* statement, const CString& sourceTexts) override;

  KcPropertyValue* GetCommandLine() const { return m_commandLine; }
  KcPropertyValue* GetWaitForExit() const { return m_waitForExit; }
  void SetCommandLine(KcPropertyValue* value);
  void SetWaitForExit(KcPropertyValue* value);

 private:
  KcPropertyValue* m_commandLine = nullptr;
  KcPropertyValue* m_waitForExit = nullptr;
};

// Opens a document or program through the desktop with a verb ("Open",
// "Print" ...).
class KcActionShellExc : public KcAction {
 public:
  KcActionShellExc() = default;
  ~KcActionShellExc() override;

  KcAction* Clone() const override;
  KeActionType GetType() const override { return ShellExc; }
  void Serialize(CArchive& ar) override;
  KcAxlStmt* Compile() const override;
  bool Traverse(KcWorldFunctionVisitor* visitor) override;
  bool InitFromStatement(const KcAxlStmt* statement, const CString& sourceTexts) override;

  KcPropertyValue* GetCommandLine() const { return m_command; }
  KcPropertyValue* GetVerb() const { return m_verb; }
  void SetCommandLine(KcPropertyValue* value);
  void SetVerb(KcPropertyValue* value);

 private:
  KcPropertyValue* m_command = nullptr;
  KcPropertyValue* m_verb = nullptr;
};

// Enters the scene behind a wormhole node at a viewpoint.
class KcActionEnterWormhole : public KcAction {
 public:
  KcActionEnterWormhole() = default;
  ~KcActionEnterWormhole() override;

  KcAction* Clone() const override;
  KeActionType GetType() const override { return EnterWormhole; }
  void Serialize(CArchive& ar) override;
  KcAxlStmt* Compile() const override;
  bool Traverse(KcWorldFunctionVisitor* visitor) override;
  bool InitFromStatement(const KcAxlStmt* statement, const CString& sourceTexts) override;

  KcPropertyValue* GetWormholeName() const { return m_wormholeName; }
  KcPropertyValue* GetViewpoint() const { return m_viewpoint; }
  // Also called when the wormhole node that owns the action is renamed.
  void SetWormholeName(KcPropertyValue* value);
  void SetViewpoint(KcPropertyValue* value);

 private:
  KcPropertyValue* m_wormholeName = nullptr;
  KcPropertyValue* m_viewpoint = nullptr;
};

// Leaves the wormhole the viewer is in, or prints the scene: no values.
template <KcAction::KeActionType Kind>
class TActionWithoutValues : public KcAction {
 public:
  KcAction* Clone() const override { return new TActionWithoutValues; }
  KeActionType GetType() const override { return Kind; }
  void Serialize(CArchive& ar) override;
  KcAxlStmt* Compile() const override;
  bool Traverse(KcWorldFunctionVisitor* visitor) override;
  // True exactly for the statement of the kind.
  bool InitFromStatement(const KcAxlStmt* statement, const CString& sourceTexts) override;
};

using KcActionExitWormhole = TActionWithoutValues<KcAction::ExitWormhole>;
using KcActionPrintScene = TActionWithoutValues<KcAction::PrintScene>;
extern template class TActionWithoutValues<KcAction::ExitWormhole>;
extern template class TActionWithoutValues<KcAction::PrintScene>;

// Runs SQL on a connection; the message text holds the success and failure
// texts joined by "$*$", and the result scope string 51860 names the global
// parameters.
class KcActionExecSql : public KcAction {
 public:
  KcActionExecSql() = default;
  ~KcActionExecSql() override;

  KcAction* Clone() const override;
  KeActionType GetType() const override { return ExecSql; }
  void Serialize(CArchive& ar) override;
  KcAxlStmt* Compile() const override;
  bool Traverse(KcWorldFunctionVisitor* visitor) override;
  // The second source text is the SQL's.
  bool InitFromStatement(const KcAxlStmt* statement, const CString& sourceTexts) override;

  const CString& GetConnectionName() const { return m_connectionName; }
  void SetConnectionName(const CString& name) { m_connectionName = name; }
  KcPropertyValue* GetSql() const { return m_sql; }
  KcPropertyValue* GetRefreshOnCompletion() const { return m_refresh; }
  KcPropertyValue* GetShowMessage() const { return m_showMessage; }
  KcPropertyValue* GetResultParameter() const { return m_resultParameter; }
  KcPropertyValue* GetResultScope() const { return m_resultScope; }
  KcPropertyValue* GetStoreResult() const { return m_storeResult; }
  KcPropertyValue* GetMessageText() const { return m_messageText; }
  void SetSql(KcPropertyValue* value);
  void SetRefreshOnCompletion(KcPropertyValue* value);
  void SetShowMessage(KcPropertyValue* value);
  void SetResultParameter(KcPropertyValue* value);
  void SetResultScope(KcPropertyValue* value);
  void SetStoreResult(KcPropertyValue* value);
  void SetMessageText(KcPropertyValue* value);

 private:
  CString m_connectionName;
  KcPropertyValue* m_sql = nullptr;
  KcPropertyValue* m_refresh = nullptr;
  KcPropertyValue* m_showMessage = nullptr;
  KcPropertyValue* m_resultParameter = nullptr;
  KcPropertyValue* m_resultScope = nullptr;
  KcPropertyValue* m_storeResult = nullptr;
  KcPropertyValue* m_messageText = nullptr;
};

// Runs a script (type 1 VBScript, any other JScript), with the event's
// control under the object name when one is given.
class KcActionExecScript : public KcAction {
 public:
  KcActionExecScript() = default;
  ~KcActionExecScript() override;

  KcAction* Clone() const override;
  KeActionType GetType() const override { return ExecScript; }
  void Serialize(CArchive& ar) override;
  // The statement takes script, refresh, type and object name.
  KcAxlStmt* Compile() const override;
  bool Traverse(KcWorldFunctionVisitor* visitor) override;
  // From a script statement of an older file.
  bool InitFromStatement(const KcAxlStmt* statement, const CString& sourceTexts) override;

  KcPropertyValue* GetScript() const { return m_script; }
  KcPropertyValue* GetScriptType() const { return m_scriptType; }
  KcPropertyValue* GetObjectName() const { return m_objectName; }
  KcPropertyValue* GetRefreshOnCompletion() const { return m_refresh; }
  void SetScript(KcPropertyValue* value);
  void SetScriptType(KcPropertyValue* value);
  void SetObjectName(KcPropertyValue* value);
  void SetRefreshOnCompletion(KcPropertyValue* value);

 private:
  KcPropertyValue* m_script = nullptr;
  KcPropertyValue* m_scriptType = nullptr;
  KcPropertyValue* m_objectName = nullptr;
  KcPropertyValue* m_refresh = nullptr;
};
