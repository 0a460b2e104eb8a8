// The window system in one include: windows, messages and queues, geometry,
// painting, timers, input, scroll bars, dialogs, controls, tool tips, system
// metrics, menus and accelerators, message boxes and modal loops.
#pragma once

#include "platform/user/accelerators.h"
#include "platform/user/common_controls.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/modal_loop.h"
#include "platform/user/modal_responder.h"
#include "platform/user/painting.h"
#include "platform/user/rect.h"
#include "platform/user/rich_edit.h"
#include "platform/user/synthetic_input.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system_metrics.h"
#include "platform/user/timers.h"
#include "platform/user/tool_tips.h"
#include "platform/user/user_errors.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_messages.h"
