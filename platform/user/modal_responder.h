// The scripted responder: answers modal boxes and dialogs in place of a user,
// so that tests and headless runs never wait for one. A modal window asks the
// responder each time its loop has nothing left to do. A box that no
// responder answers takes its default (for a message box: its default button,
// for a dialog: its default button, then Cancel), and one line goes to
// standard error.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/win_types.h"

namespace korvane {

// A message box as a responder sees it.
struct MessageBoxQuery {
  std::string text;
  std::string caption;
  UINT type;           // the MB_ flags it was shown with
  HWND window = nullptr;  // the box while it shows
};

// A dialog as a responder sees it, each time its modal loop runs dry.
struct DialogQuery {
  HWND window;      // the dialog: a responder may read its controls or save it as a picture
  int templateId;   // the dialog resource it was made from, 0 when not known
  std::string title;
  int round;        // 0 the first time; one more each time an answer left it open
};

// A control's value, set as a user sets it: with the notifications that the
// user's change gives (EN_CHANGE, BN_CLICKED, LBN_SELCHANGE, CBN_SELCHANGE).
struct DialogControlValue {
  enum class Kind { Text, Check, Selection };

  // The text of an edit (or a combo box's edit); for a list or drop-down list
  // the item with that text is selected.
  static DialogControlValue Text(int id, std::string text) {
    return {id, Kind::Text, std::move(text), 0};
  }
  // The BST_ state of a check box or radio button.
  static DialogControlValue Check(int id, UINT state) {
    return {id, Kind::Check, {}, static_cast<int>(state)};
  }
  // The item at an index of a list box or combo box.
  static DialogControlValue Selection(int id, int index) { return {id, Kind::Selection, {}, index}; }

  int id;
  Kind kind;
  std::string text;
  int number;
};

// A popup menu as a responder sees it, each time its loop runs dry: one that
// TrackPopupMenu shows, or one opened from a window's menu bar.
struct PopupMenuQuery {
  HMENU menu;        // the popup shown (from a menu bar: the bar itself)
  HWND owner;        // the window that receives the menu's messages
  bool fromMenuBar;  // opened from the owner's menu bar
  int round;         // 0 the first time
};

// A drag as a responder sees it, each time the drag loop runs dry
// (DoDragDrop of platform/ole/drag_drop.h).
struct DragDropQuery {
  POINT cursor;  // where the drag is, in screen coordinates
  HWND target;   // the window whose drop target is under it, or null
  DWORD effect;  // the effect that target answered (DROPEFFECT_...)
  int round;     // 0 the first time
};

enum class DragDropAnswer { Drop, Cancel };

struct DialogAnswer {
  // Set first, in order.
  std::vector<DialogControlValue> values;
  // Then this button is pressed (WM_COMMAND BN_CLICKED to the dialog); IDOK
  // and IDCANCEL are pressed even when the dialog has no such button, as enter
  // and escape do. 0 presses nothing (the responder acted itself, for example
  // through synthetic input).
  int button = 1;
};

// Each kind of modal box has a question of its own; each declines unless
// overridden, so a responder answers what it knows and leaves the rest to the
// boxes' defaults.
class ModalResponder {
 public:
  virtual ~ModalResponder() = default;

  // The button (IDOK ... IDNO) that the message box returns, or nullopt to
  // decline. An answer that is not one of the box's buttons is not taken.
  virtual std::optional<int> AnswerMessageBox(const MessageBoxQuery& box);
  // What to enter and press in a modal dialog, or nullopt to decline.
  virtual std::optional<DialogAnswer> AnswerDialog(const DialogQuery& dialog);
  // The command to choose in the popup menu (found in it or any submenu,
  // each of which hears WM_INITMENUPOPUP first), 0 to dismiss the menu, or
  // nullopt to decline. A disabled or missing command dismisses it. A
  // responder that posted input itself (synthetic clicks or keys) declines,
  // and the menu handles that input.
  virtual std::optional<UINT> AnswerPopupMenu(const PopupMenuQuery& menu);
  // Whether to drop where the drag is or cancel it, or nullopt to decline.
  // A responder that posted input itself (synthetic moves and a release)
  // declines, and the drag follows that input.
  virtual std::optional<DragDropAnswer> AnswerDragDrop(const DragDropQuery& drag);
};

// Installs a responder for every thread while it lives, then puts back the one
// installed before. Scopes must end in the reverse order of their start.
class ScopedModalResponder {
 public:
  explicit ScopedModalResponder(ModalResponder& responder);
  ~ScopedModalResponder();
  ScopedModalResponder(const ScopedModalResponder&) = delete;
  ScopedModalResponder& operator=(const ScopedModalResponder&) = delete;

 private:
  ModalResponder* previous_;
};

// The responder installed now, or null.
ModalResponder* CurrentModalResponder();

}  // namespace korvane
