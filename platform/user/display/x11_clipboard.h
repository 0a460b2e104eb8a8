// The clipboard on an X display: the CLIPBOARD selection.
//
// A copy in this process takes the selection with a hidden window of its own,
// which carries the clipboard's sequence number (_KORVANE_CLIPBOARD_SEQUENCE)
// and answers other programs: TARGETS, UTF8_STRING, STRING and image/png,
// large answers in INCR pieces. Opening the clipboard asks who owns the
// selection: none, this process, or a Korvane window whose sequence matches
// the store's: the store holds the contents, all formats. Another program's
// selection is read instead (its UTF8_STRING or STRING, its image/png), at
// most 64 MiB and each answer within 2 s (none: nothing).
//
// Other selections are held and read the same way: a drag to another program
// holds XdndSelection with the drag's formats (platform/user/display/
// x11_drag_drop.h), whose targets read it.
#pragma once

#include <xcb/xcb.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/user/clipboard.h"

namespace korvane::user {

class X11Clipboard {
 public:
  X11Clipboard(xcb_connection_t* connection, xcb_screen_t* screen);
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  // Takes the selection for the contents (any thread).
  void Own(const ClipboardContents& contents);
  // Takes another selection for the contents: text and pictures as for the
  // clipboard, and each of `named` (a target and the format it gives) as
  // the format's bytes. Disown lets it go.
  void OwnSelection(xcb_atom_t selection, const ClipboardContents& contents,
                    std::vector<std::pair<xcb_atom_t, UINT>> named);
  void Disown(xcb_atom_t selection);
  // Another program's selection as `target` (a window thread; waits for the
  // owner's answers, at most 64 MiB, each within 2 s).
  std::optional<std::vector<uint8_t>> ReadSelection(xcb_atom_t selection, xcb_atom_t target);
  // Another program's contents, or nothing when the store has them (a window
  // thread; waits for the owner's answers).
  std::optional<ClipboardContents> ReadForeign(DWORD storeSequence);
  // An event of the selections (the display thread); false for others.
  bool HandleEvent(const xcb_generic_event_t* event);

  // The hidden window that owns and reads the selections.
  xcb_window_t window() const { return window_; }
  xcb_atom_t Intern(const char* name);

 private:
  struct Held {  // a selection this process owns
    ClipboardContents contents;
    std::vector<std::pair<xcb_atom_t, UINT>> named;
  };
  struct Transfer {  // an INCR answer going out in pieces
    xcb_window_t requestor;
    xcb_atom_t property;
    xcb_atom_t type;
    std::vector<uint8_t> data;
    size_t sent = 0;
  };

  void Answer(const xcb_selection_request_event_t& request);
  bool Serve(const xcb_selection_request_event_t& request, xcb_atom_t target);
  void SendNextPiece(Transfer& transfer);
  // Asks the owner for the selection as `target`; its bytes and type.
  std::optional<std::vector<uint8_t>> Convert(xcb_atom_t selection, xcb_atom_t target, xcb_atom_t* type);
  std::optional<std::vector<uint8_t>> ReadIncrementally();
  // Waits for the owner's answer to our window (the lock held).
  bool WaitForNotify(std::unique_lock<std::mutex>& lock, xcb_selection_notify_event_t* notify);
  bool WaitForNewValue(std::unique_lock<std::mutex>& lock);

  xcb_connection_t* connection_;
  xcb_window_t window_;
  size_t mostPiece_;
  xcb_atom_t clipboard_, targets_, utf8_, incr_, png_, sequenceAtom_, transferAtom_, textPlain_;

  std::mutex mutex_;  // guards what follows
  std::condition_variable arrived_;
  std::map<xcb_atom_t, Held> held_;  // by selection
  std::deque<xcb_selection_notify_event_t> notifies_;
  unsigned newValues_ = 0;  // new values of our transfer property
  std::vector<Transfer> transfers_;
  std::mutex readMutex_;  // one read of another program's selection at a time
};

}  // namespace korvane::user
