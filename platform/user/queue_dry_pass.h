// The dry pass: a hook that a thread's message loops call each time they
// run out of messages, before they wait or answer in place of a user. A
// program that drives itself (a script of input and checks) installs one on
// its user-interface thread and does its next step there, whatever loop is
// turning: the thread's own loop (CWinThread::Run), a modal loop (a dialog,
// a message box, a property sheet, a drag), or a popup menu's loop (a menu
// of the menu bar or TrackPopupMenu).
//
// The hook answers what it did: Acted (it posted input or work: the loop
// goes round again at once), Waiting (nothing yet, but the loop must not
// wait for a message nor answer for a user: it goes round again after a
// short sleep), or Nothing (the loop does what it does without a hook). A
// hook that a loop inside the hook itself would call again is not called:
// that inner loop sees Nothing.
#pragma once

#include <functional>

#include "platform/kernel/win_types.h"

namespace korvane {

enum class DryLoop {
  Thread,  // the thread's message loop
  Modal,   // a modal loop; `window` is the modal window
  Menu,    // a popup menu's loop; `window` the owner, `menu` the popup
};

struct DryPass {
  DryLoop loop = DryLoop::Thread;
  HWND window = nullptr;
  // Menu: the popup shown (from a menu bar: the bar's menu).
  HMENU menu = nullptr;
  // Menu: chooses the command (found in the menu or a submenu, each of which
  // hears WM_INITMENUPOPUP first) as a click on it would, or dismisses the
  // menu for 0. A disabled or missing command dismisses it.
  std::function<void(UINT)> chooseMenuCommand;
};

enum class DryPassAnswer { Nothing, Acted, Waiting };

using DryPassHook = std::function<DryPassAnswer(const DryPass&)>;

// Installs the hook for the calling thread (an empty one removes it) and
// answers the one installed before.
DryPassHook SetDryPassHook(DryPassHook hook);
// Asks the calling thread's hook; Nothing without one, or while the hook
// runs already.
DryPassAnswer RunDryPass(const DryPass& pass);
// How long a loop sleeps after a Waiting answer.
inline constexpr DWORD kDryPassWaitMilliseconds = 5;

}  // namespace korvane
