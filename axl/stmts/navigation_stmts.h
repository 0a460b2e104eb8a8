// Navigation and host actions: the statements of event methods that reach
// outside the object model. They evaluate their arguments and hand them to
// the host view (the context's display manager): jump to a scene, enter or
// leave a wormhole, start a program, open a document, print the scene. The
// tooltip statement sets the text a glyph shows when the pointer rests on it.
// Layout does nothing: actions act only when an event method performs them.
// An argument that fails to evaluate skips the action silently.
//
// Archive forms (after the statement's type; functions as members of any
// family, the pre-jump method as an event method reference):
//   Jump            257: scene, viewpoint, method (256: no method)
//   LaunchApp       258: command, wait (256: command text, no wait;
//                   257: command text and a wait byte)
//   ShellExc        258: command, verb (256 and 257: the two as texts)
//   EnterWormhole   256: wormhole name, viewpoint
//   DisplayToolTip  256: object id text, tip text function
//   ExitWormhole, PrintScene  256 and nothing else
#pragma once

#include "axl/stmts/axl_stmt.h"

class KcBftn;
class KcEventMethod;
class KcFunction;
class KcSftn;

class KcStmtJump : public KcAxlStmt {
 public:
  KcStmtJump() = default;
  // Adopts the trees and the method's reference.
  KcStmtJump(KcSftn* sceneName, KcSftn* viewpointName, KcEventMethod* preJumpMethod);
  // Clones the trees and shares the method.
  KcStmtJump(const KcStmtJump& other);
  KcStmtJump& operator=(const KcStmtJump&) = delete;
  ~KcStmtJump() override;

  // "sceneToJump" and "viewpointName" holding "expression", then
  // "m_preJumpMethod".
  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return Jump; }
  KcAxlStmt* Clone() const override;
  // The pre-jump method's SetVariable statements only describe the values
  // the target scene receives: each is evaluated into a variable; any other
  // statement, or a value that fails, abandons the jump.
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext*) override {}
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  // "Jump(scene, viewpoint)", then the method's lines on an indented line.
  bool Write(const CString& indent, CString& text) const override;

  const KcSftn* GetSceneName() const { return m_sceneName; }
  const KcSftn* GetViewpointName() const { return m_viewpointName; }
  KcEventMethod* GetCreateEvent() const { return m_preJumpMethod; }

 private:
  KcSftn* m_sceneName = nullptr;
  KcSftn* m_viewpointName = nullptr;
  KcEventMethod* m_preJumpMethod = nullptr;
};

class KcStmtLaunchApp : public KcAxlStmt {
 public:
  KcStmtLaunchApp() = default;
  KcStmtLaunchApp(KcSftn* commandLine, KcBftn* waitForCompletion);
  // The memory exception when a tree cannot be cloned.
  KcStmtLaunchApp(const KcStmtLaunchApp& other);
  KcStmtLaunchApp& operator=(const KcStmtLaunchApp&) = delete;
  ~KcStmtLaunchApp() override;

  // "commandLine" and "waitForCompletion" holding "expression".
  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return LaunchApp; }
  KcAxlStmt* Clone() const override;
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext*) override {}
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  // "ExecCommand(command, wait)".
  bool Write(const CString& indent, CString& text) const override;

  const KcSftn* GetCommandLine() const { return m_commandLine; }
  const KcBftn* GetWaitForCompletion() const { return m_waitForCompletion; }

 private:
  KcSftn* m_commandLine = nullptr;
  KcBftn* m_waitForCompletion = nullptr;
};

class KcStmtShellExc : public KcAxlStmt {
 public:
  KcStmtShellExc() = default;
  KcStmtShellExc(KcSftn* commandLine, KcSftn* verbLine);
  // The memory exception when a tree cannot be cloned.
  KcStmtShellExc(const KcStmtShellExc& other);
  KcStmtShellExc& operator=(const KcStmtShellExc&) = delete;
  ~KcStmtShellExc() override;

  // Members "m_commandLine" and "m_verbLine".
  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return ShellExc; }
  KcAxlStmt* Clone() const override;
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext*) override {}
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  // "ExecCommand(command, verb)", the launch statement's keyword.
  bool Write(const CString& indent, CString& text) const override;

  const KcSftn* GetCommandLine() const { return m_commandLine; }
  const KcSftn* GetVerbLine() const { return m_verbLine; }

 private:
  KcSftn* m_commandLine = nullptr;
  KcSftn* m_verbLine = nullptr;
};

class KcStmtEnterWormhole : public KcAxlStmt {
 public:
  KcStmtEnterWormhole() = default;
  KcStmtEnterWormhole(KcSftn* wormholeName, KcSftn* viewpointName);
  KcStmtEnterWormhole(const KcStmtEnterWormhole& other);
  KcStmtEnterWormhole& operator=(const KcStmtEnterWormhole&) = delete;
  ~KcStmtEnterWormhole() override;

  // "wormholeName" and "viewpointName" holding "expression".
  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return EnterWormhole; }
  KcAxlStmt* Clone() const override;
  // Finds the wormhole among the children of the rows being placed,
  // innermost first, then among the scene's; 12006 when there is none.
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext*) override {}
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  // "EnterWormhole(name, viewpoint)".
  bool Write(const CString& indent, CString& text) const override;

  const KcSftn* GetWormholeName() const { return m_wormholeName; }
  const KcSftn* GetViewpointName() const { return m_viewpointName; }

 private:
  KcSftn* m_wormholeName = nullptr;
  KcSftn* m_viewpointName = nullptr;
};

// A statement without arguments that hands the context to the host.
template <KcAxlStmt::KeAxlStmtType Type>
class TStmtHostCall : public KcAxlStmt {
 public:
  KeAxlStmtType GetType() const override { return Type; }
  KcAxlStmt* Clone() const override;
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext*) override {}
  // Version 256 and nothing else.
  void Serialize(CArchive& ar) override;
  // "ExitWormhole()" or "PrintScene()".
  bool Write(const CString& indent, CString& text) const override;
};

using KcStmtExitWormhole = TStmtHostCall<KcAxlStmt::ExitWormhole>;
using KcStmtPrintScene = TStmtHostCall<KcAxlStmt::PrintScene>;

class KcStmtDisplayToolTip : public KcAxlStmt {
 public:
  KcStmtDisplayToolTip() = default;
  KcStmtDisplayToolTip(const CString& objectId, KcSftn* tipText);
  // The memory exception when the tree cannot be cloned.
  KcStmtDisplayToolTip(const KcStmtDisplayToolTip& other);
  KcStmtDisplayToolTip& operator=(const KcStmtDisplayToolTip&) = delete;
  ~KcStmtDisplayToolTip() override;

  // Members "m_objectId" and "m_tipText".
  void StoreXML(KcXMLArchive& archive) const override;
  KeAxlStmtType GetType() const override { return DisplayToolTip; }
  KcAxlStmt* Clone() const override;
  // The named glyph's tooltip text; a missing glyph is reported.
  void Perform(KcAxlContext* ctx) override;
  void Layout(KcAxlContext*) override {}
  bool Traverse(KcFunctionVisitor* visitor) const override;
  void Serialize(CArchive& ar) override;
  // "DisplayToolTip(id, tip)".
  bool Write(const CString& indent, CString& text) const override;

  const CString& GetObjectId() const { return m_objectId; }
  const KcSftn* GetTipText() const { return m_tipText; }

 private:
  CString m_objectId;
  KcSftn* m_tipText = nullptr;
};
