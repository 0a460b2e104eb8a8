// Drag and drop with other programs on an X server: the XDND protocol,
// version 5.
//
// Every managed top-level window carries XdndAware. As the source, the drag
// goes to the deepest window under the pointer that carries XdndAware and is
// not ours; the clipboard's hidden window (X11Clipboard) is the source window
// named in the messages, holds XdndSelection with the drag's formats and
// lists them in XdndTypeList. Each XdndPosition waits for its XdndStatus, and
// XdndDrop for XdndFinished, whose action is the drop's effect. As the
// target, the display thread hands XdndPosition, XdndLeave and XdndDrop to
// the handler on the window's thread and sends its answers back as
// XdndStatus and XdndFinished; the handler reads XdndSelection.
//
// Formats on the wire: text as UTF8_STRING, text/plain;charset=utf-8 and
// STRING; a picture (CF_DIB) as image/png; a registered format under its
// registered name. What another program gives is read as the clipboard reads
// other programs' selections (platform/user/display/selection_formats.h).
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/user/display/foreign_drags.h"

namespace korvane::user {

class X11Clipboard;

class X11DragDrop final : public ForeignDrags {
 public:
  // `windowOf` tells the top-level window an X window of ours shows (null for
  // others); `runOnWindowThread` runs a task on that window's thread.
  X11DragDrop(xcb_connection_t* connection, xcb_screen_t* screen, X11Clipboard& selections,
              std::function<HWND(xcb_window_t)> windowOf,
              std::function<void(xcb_window_t, std::function<void(HWND)>)> runOnWindowThread);

  // Marks a top-level X window as one that takes drops.
  void MarkAware(xcb_window_t window);
  // A client message of the protocol (the display thread); false for others.
  bool HandleClientMessage(const xcb_client_message_event_t& event);

  uint32_t TargetAt(POINT screen) override;
  void Offer(const ClipboardContents& contents) override;
  void Withdraw() override;
  void Enter(uint32_t target) override;
  DWORD Position(uint32_t target, POINT screen, DWORD effect) override;
  void Leave(uint32_t target) override;
  DWORD Drop(uint32_t target) override;

  void SetIncomingHandler(IncomingDragHandler* handler) override;
  bool IncomingOffers(UINT format) override;
  std::vector<UINT> IncomingFormats() override;
  std::optional<std::vector<BYTE>> ReadIncoming(UINT format) override;

 private:
  // A drag of another program over one of our windows.
  struct Incoming {
    xcb_window_t source = 0;
    std::vector<std::pair<xcb_atom_t, std::string>> types;  // with their names
    POINT at{};
    DWORD effect = 0;  // the action the source asked for last
  };

  void Send(xcb_window_t to, xcb_atom_t type, uint32_t d1, uint32_t d2 = 0, uint32_t d3 = 0, uint32_t d4 = 0,
            xcb_window_t from = 0);
  // The answer of `target` of the type, waited for at most `wait`.
  std::optional<xcb_client_message_event_t> Await(xcb_atom_t type, xcb_window_t target,
                                                  std::chrono::milliseconds wait);
  xcb_atom_t ActionOf(DWORD effect) const;
  DWORD EffectOf(xcb_atom_t action) const;
  void TakeEnter(const xcb_client_message_event_t& event);
  // The wire's type that gives a format of the drag coming in, or none.
  xcb_atom_t IncomingTarget(UINT format);
  // Runs a task with the handler on the thread of our X window.
  void OnWindowThread(xcb_window_t window, std::function<void(IncomingDragHandler*, HWND)> task);

  xcb_connection_t* connection_;
  xcb_screen_t* screen_;
  X11Clipboard& selections_;
  std::function<HWND(xcb_window_t)> windowOf_;
  std::function<void(xcb_window_t, std::function<void(HWND)>)> runOnWindowThread_;
  std::vector<xcb_atom_t> atoms_;

  std::mutex mutex_;  // guards what follows
  std::condition_variable answered_;
  std::vector<xcb_client_message_event_t> answers_;  // status and finished messages for the source
  std::map<xcb_window_t, uint32_t> versions_;        // of targets found under the pointer
  std::vector<xcb_atom_t> offered_;                 // the drag's types, as the source
  DWORD lastStatus_ = 0;                            // the effect of the last status
  IncomingDragHandler* handler_ = nullptr;
  Incoming incoming_;
};

}  // namespace korvane::user
