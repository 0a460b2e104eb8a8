// The cursors that drags show: an arrow with a page beside it for a move,
// with a plus on the page for a copy and a bent arrow for a link, and the
// system's no-entry cursor where nothing can be dropped. Made once per
// process from the arrow cursor's image; never destroyed.
#pragma once

#include "platform/kernel/win_types.h"

namespace korvane {

enum class DragCursorKind { None, Move, Copy, Link };

HCURSOR DragCursor(DragCursorKind kind);

}  // namespace korvane
