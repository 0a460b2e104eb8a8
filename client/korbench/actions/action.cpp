/*
 * Writes and reads an action as a kind word followed by the action's own record. The kind picks
 * the class: ReadAction has CreateAction build an empty object, whose Serialize then reads the
 * version and values. WriteAction must emit the words in that same order.
 */
#include "client/korbench/actions/action.h"

#include <memory>

#include "axl/functions/function.h"
#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/actions/display_tool_tip_action.h"

namespace {
constexpr WORD kActionVersion = 0x0100;
// Lies outside the kinds 1 to 9, so an absent action can't be mistaken for a real one.
constexpr WORD kNoAction = 0xFFFF;
}  // namespace

void KcAction::WriteVersion(CArchive& ar) { korvane::WriteArchiveWord(ar, kActionVersion); }

void KcAction::ReadVersion(CArchive& ar) { korvane::ExpectArchiveVersion(ar, kActionVersion); }

KcAction* CreateAction(int kind) {
  switch (kind) {
    case KcAction::Jump: return new KcActionJump;
    case KcAction::LaunchApp: return new KcActionLaunchApp;
    case KcAction::EnterWormhole: return new KcActionEnterWormhole;
    case KcAction::ExitWormhole: return new KcActionExitWormhole;
    case KcAction::ExecSql: return new KcActionExecSql;
    case KcAction::DisplayToolTip: return new KcActionDisplayToolTip;
    case KcAction::ExecScript: return new KcActionExecScript;
    case KcAction::PrintScene: return new KcActionPrintScene;
    case KcAction::ShellExc: return new KcActionShellExc;
    default: return nullptr;
  }
}

void WriteAction(CArchive& ar, const KcAction* action) {
  if (action == nullptr) {
    korvane::WriteArchiveWord(ar, kNoAction);
    return;
  }
  korvane::WriteArchiveWord(ar, static_cast<WORD>(action->GetType()));
  // Storing changes nothing; Serialize serves both directions.
  const_cast<KcAction*>(action)->Serialize(ar);
}

KcAction* ReadAction(CArchive& ar) {
  const WORD kind = korvane::ReadArchiveWord(ar);
  if (kind == kNoAction) return nullptr;
  // Holds the new action while it loads, so an exception out of Serialize frees it; a kind without
  // a class, such as 0, raises before anything more is read.
  std::unique_ptr<KcAction> action(CreateAction(kind));
  if (action == nullptr) AfxThrowUserException();
  action->Serialize(ar);
  return action.release();
}
