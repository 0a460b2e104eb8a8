// TrackMouseEvent's watch: told of each routed mouse event.
#pragma once

#include "platform/kernel/win_types.h"

namespace korvane::user {

class MessageQueue;

// The mouse is over `target` at `hit` (a WM_NCHITTEST code), at a screen
// point: the watched window hears WM_MOUSELEAVE when it has left, and the
// hover clock starts again when the mouse has moved out of its box.
void NoteMouseForWatch(MessageQueue& queue, HWND target, int hit, POINT screen);

}  // namespace korvane::user
