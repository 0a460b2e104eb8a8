// The menus and accelerators of frames and document templates, loaded from
// the resource chain by one resource id.
#pragma once

#include "platform/kernel/win_types.h"
#include "platform/user/window_messages.h"

namespace korvane::afx {

// Loads the menu and the accelerator table of resource nIDResource into the
// handles that are still null; a missing resource leaves its handle null.
void LoadMenuAndAccelerators(UINT nIDResource, HMENU& hMenu, HACCEL& hAccel);
// Destroys a menu that a template or frame loaded (null: nothing).
void DestroySharedMenu(HMENU& hMenu);

}  // namespace korvane::afx

class CCmdTarget;
class CMenu;


namespace korvane::afx {

// The frame's accelerators for a key message; true when one ran a command.
bool TranslateFrameAccelerator(HWND hWnd, HACCEL hAccel, MSG* pMsg);
// The update of a popup menu about to show: each item's command is offered
// to the target, a frame or a window that routes commands itself
// (disabled without a handler when bAutoMenuEnable).
void UpdatePopupMenuCmdUI(CCmdTarget* pTarget, CMenu* pPopupMenu, BOOL bAutoMenuEnable);

}  // namespace korvane::afx
