#include "platform/afx/frames/frame_menus.h"

namespace korvane::afx {

// Menus come with the window system's menu support; until a frame has a menu
// bar, templates and frames work without one.
void LoadMenuAndAccelerators(UINT /*nIDResource*/, HMENU& /*hMenu*/, HACCEL& /*hAccel*/) {}

void DestroySharedMenu(HMENU& hMenu) { hMenu = nullptr; }

}  // namespace korvane::afx

namespace korvane::afx {

bool TranslateFrameAccelerator(HWND /*hWnd*/, HACCEL /*hAccel*/, MSG* /*pMsg*/) { return false; }

void UpdateMenuBarCmdUI(CFrameWnd* /*pFrame*/, BOOL /*bAutoMenuEnable*/) {}

}  // namespace korvane::afx
