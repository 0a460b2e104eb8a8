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
  // Another program's contents, or nothing when the store has them (a window
  // thread; waits for the owner's answers).
  std::optional<ClipboardContents> ReadForeign(DWORD storeSequence);
  // An event of the selections (the display thread); false for others.
  bool HandleEvent(const xcb_generic_event_t* event);

 private:
  struct Transfer {  // an INCR answer going out in pieces
    xcb_window_t requestor;
    xcb_atom_t property;
    xcb_atom_t type;
    std::vector<uint8_t> data;
    size_t sent = 0;
  };

  xcb_atom_t Intern(const char* name);
  void Answer(const xcb_selection_request_event_t& request);
  bool Serve(const xcb_selection_request_event_t& request, xcb_atom_t target);
  void SendNextPiece(Transfer& transfer);
  // Asks the owner for the selection as `target`; its bytes and type.
  std::optional<std::vector<uint8_t>> Convert(xcb_atom_t target, xcb_atom_t* type);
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
  ClipboardContents owned_;
  bool owning_ = false;
  std::deque<xcb_selection_notify_event_t> notifies_;
  unsigned newValues_ = 0;  // new values of our transfer property
  std::vector<Transfer> transfers_;
  std::mutex readMutex_;  // one read of another program's selection at a time
};

}  // namespace korvane::user
