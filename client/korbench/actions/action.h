// KcAction: the one thing a built-in event method does besides setting
// parameters: a jump, launching a program, entering or leaving a wormhole,
// SQL, a tool tip, a script, printing or a shell command. Every argument of
// an action is a property value, constant or formula, that the action owns.
// The action is stored inside its method's record and compiles to one
// run-time statement.
//
// Archive record: u16 kind (1 to 9, 0xFFFF for no action), u16 version
// (0x0100), then the kind's fields. An unknown kind or version raises the
// user exception.
#pragma once

#include "platform/afx/afx.h"

class KcAxlStmt;
class KcWorldFunctionVisitor;

class KcAction {
 public:
  enum KeActionType : int {
    Jump = 1,
    LaunchApp = 2,
    EnterWormhole = 3,
    ExitWormhole = 4,
    ExecSql = 5,
    DisplayToolTip = 6,
    ExecScript = 7,
    PrintScene = 8,
    ShellExc = 9,
  };

  KcAction& operator=(const KcAction&) = delete;
  // Deletes the values the action owns.
  virtual ~KcAction() = default;
  // A copy holding copies of every value; null when memory runs out.
  virtual KcAction* Clone() const = 0;
  virtual KeActionType GetType() const = 0;
  // The action's own record, after its kind.
  virtual void Serialize(CArchive& ar) = 0;
  // The run-time statement of the action, which the caller owns, or null.
  virtual KcAxlStmt* Compile() const = 0;
  // The visitor's VisitAction, then the action's values; false stops.
  virtual bool Traverse(KcWorldFunctionVisitor* visitor) = 0;
  // Rebuilds the values from the statement an older file stored in the
  // action's place and the source texts of its arguments (a multi-string);
  // false when the statement is not of the action's kind.
  virtual bool InitFromStatement(const KcAxlStmt* statement, const CString& sourceTexts) = 0;

 protected:
  KcAction() = default;
  KcAction(const KcAction&) = default;

  // The version word every action writes, and the check of the one read.
  static void WriteVersion(CArchive& ar);
  static void ReadVersion(CArchive& ar);
};

// A new action of the kind with every value missing, or null for a kind
// that has no class.
KcAction* CreateAction(int kind);
void WriteAction(CArchive& ar, const KcAction* action);
// The action of a tagged record (null for none), which the caller owns.
KcAction* ReadAction(CArchive& ar);
