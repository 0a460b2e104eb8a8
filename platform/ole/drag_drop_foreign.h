// Drags between this process and other programs, over the display back end's
// protocol (platform/user/display/foreign_drags.h): the route through which
// the drag loop reaches other programs' windows, and the handler through
// which their drags reach the drop targets registered here.
#pragma once

#include "platform/ole/drag_drop.h"

namespace korvane::ole {

// Installs the route (unless one is installed already) and the handler of
// drags coming in, once, when the display meets other programs.
void MeetOtherProgramsDrags();

}  // namespace korvane::ole
