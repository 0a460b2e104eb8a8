// The seam between the window system and the screen it shows on. The window
// system keeps every window, its pixels and its messages itself; a display
// back end only shows top-level windows somewhere and feeds what a person does
// back in as input. Two back ends exist: the headless one (nothing is shown,
// pictures are what the windows show) and the X11 one (each top-level window
// is an X window; input, the window manager's doings and other programs'
// clipboard come from the X server).
//
// The back end is chosen once per process, the first time the window system
// asks for it: X11 when DISPLAY names a server that answers and
// KORVANE_HEADLESS is not "1", else headless. A refused connection gives one
// line on standard error.
//
// The window system calls in at a few places only, never holding a lock the
// back end takes: when a top-level window's pixels change (Damage, under the
// window system's lock), before a thread waits for messages (Present), and
// when the clipboard is opened or changed. The back end calls back through
// the ordinary paths: input through the synthetic input entry
// (platform/user/input_entry.h), everything else as tasks run on the window's
// own thread (RunOnThread in platform/user/thread_queue.h).
#pragma once

#include <optional>

#include "platform/kernel/win_types.h"

namespace korvane {
struct ClipboardContents;
}

namespace korvane::user {

class ForeignDrags;
class MessageQueue;
class Window;

// What the screen offers: its size in pixels, the part that windows may take
// (without the panels of a desktop) and its resolution.
struct DisplayMetrics {
  int width = 1280;
  int height = 1024;
  RECT workArea{0, 0, 1280, 1024};
  int dpi = 96;
};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;

  // True for the back end that shows nothing.
  virtual bool IsHeadless() const = 0;
  virtual DisplayMetrics Screen() const = 0;

  // The pixels of `window` changed in `area` (its window coordinates); the
  // caller holds the window system's lock.
  virtual void Damage(Window& window, const RECT& area) = 0;
  // Called by a thread before it waits for messages: its top-level windows are
  // made to look on the screen as the window tree has them (made, shown,
  // hidden, placed, titled, destroyed, the cursor, the pointer grab), what
  // changed in their pixels is drawn, and the connection is flushed.
  virtual void Present(MessageQueue& queue) = 0;
  // The display's own window that shows a top-level window (an X window's
  // id), or 0 while none does (headless, or not yet shown).
  virtual uint32_t NativeWindowOf(HWND topLevel) = 0;

  // The clipboard's contents changed in this process (after CloseClipboard):
  // other programs may now ask for them.
  virtual void ClipboardChanged(const ClipboardContents& contents) = 0;
  // What OpenClipboard reads when the clipboard belongs to another program,
  // converted into clipboard formats; nothing when the store of the user's
  // Korvane processes holds the current contents (`storeSequence` is its
  // sequence number).
  virtual std::optional<ClipboardContents> ForeignClipboard(DWORD storeSequence) = 0;

  // Drag and drop with other programs (platform/user/display/
  // foreign_drags.h), or null where there are none to meet.
  virtual ForeignDrags* Drags() { return nullptr; }
};

// The back end of this process, chosen at the first call.
DisplayBackend& Display();
// A thread whose queue ended (its windows are gone from the tree): the
// screen lets go of what it showed for them. Nothing when no back end was
// chosen yet (the thread showed nothing).
void PresentEndedQueue(MessageQueue& queue);

// Marks the whole of a window (child or top-level) as changed on its
// top-level window's pixels; the caller holds the window system's lock.
void DamageWindow(Window& window);
// Marks a rectangle of a window's client area (client coordinates) as changed.
void DamageClientArea(Window& window, const RECT& area);

}  // namespace korvane::user

namespace korvane {

// Whether no display shows the windows. Then a modal loop that runs out of
// messages is answered by the scripted responder, or takes its default, instead
// of waiting for a person.
bool IsHeadless();

}  // namespace korvane
