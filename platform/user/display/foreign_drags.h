// Drag and drop with other programs, as a display back end carries it (on an
// X server, the XDND protocol). The component layer's drag loop and drop
// targets sit on top (platform/ole/drag_drop.h); this seam knows windows,
// screen points, clipboard formats and their bytes, and effects as the
// drop-effect bits (copy 1, move 2, link 4).
//
// As the source, the dragging thread finds another program's window that
// takes drops under the pointer, offers the drag's formats (rendered to bytes
// at once: the dragging thread is inside its loop while the other program
// reads them), tells the window the drag entered, moved, left or dropped, and
// waits a bounded time for each answer.
//
// As the target, a drag from another program over one of this process's
// top-level windows reaches the handler on that window's thread; the handler
// reads the drag's formats through ReadIncoming while the drag is over it or
// being dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/kernel/win_types.h"

namespace korvane {
struct ClipboardContents;
}

namespace korvane::user {

// Where drags from other programs go; called on the thread of the top-level
// window under the pointer.
class IncomingDragHandler {
 public:
  virtual ~IncomingDragHandler() = default;
  // The drag is over `top` at the screen point, asking for `effect` (one of
  // copy, move, link): the effect a drop there would have, or 0.
  virtual DWORD Over(HWND top, POINT screen, DWORD effect) = 0;
  // The drag left `top` without a drop.
  virtual void Leave(HWND top) = 0;
  // Dropped on `top`: the effect done, or 0.
  virtual DWORD Drop(HWND top, POINT screen, DWORD effect) = 0;
};

class ForeignDrags {
 public:
  virtual ~ForeignDrags() = default;

  // The source's side, on the dragging thread. Another program's window
  // that takes drops at the screen point, or 0.
  virtual uint32_t TargetAt(POINT screen) = 0;
  // The drag's formats, held for targets to read until Withdraw.
  virtual void Offer(const ClipboardContents& contents) = 0;
  virtual void Withdraw() = 0;
  virtual void Enter(uint32_t target) = 0;
  // The drag moved over the target asking for `effect`: the effect the target
  // would take (0 when it refuses or does not answer in time).
  virtual DWORD Position(uint32_t target, POINT screen, DWORD effect) = 0;
  virtual void Leave(uint32_t target) = 0;
  // The effect the target did with the drop (0 when it refused or did not
  // finish in time).
  virtual DWORD Drop(uint32_t target) = 0;

  // The target's side. The handler of drags coming in (null: none taken).
  virtual void SetIncomingHandler(IncomingDragHandler* handler) = 0;
  // Whether the drag coming in offers the clipboard format, and its formats
  // (names of formats other programs offer are registered as the clipboard
  // registers any name).
  virtual bool IncomingOffers(UINT format) = 0;
  virtual std::vector<UINT> IncomingFormats() = 0;
  // One format of the drag coming in (its window's thread, while the drag is
  // over the window or dropped on it), or nothing.
  virtual std::optional<std::vector<BYTE>> ReadIncoming(UINT format) = 0;
};

}  // namespace korvane::user
