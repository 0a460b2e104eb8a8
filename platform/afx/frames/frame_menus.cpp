#include "platform/afx/frames/frame_menus.h"

#include "platform/afx/extension_module.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/frames/menu.h"
#include "platform/kernel/resources.h"
#include "platform/user/accelerators.h"

namespace korvane::afx {

namespace {

// What an update handler makes of a menu item: the item at m_nIndex of
// m_pMenu.
class CMenuCmdUI : public CCmdUI {
 public:
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
  }
  void SetCheck(int nCheck) override {
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck != 0 ? MF_CHECKED : MF_UNCHECKED));
  }
  void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
  void SetText(LPCTSTR lpszText) override {
    const UINT nState = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
  }
};

}  // namespace

void LoadMenuAndAccelerators(UINT nIDResource, HMENU& hMenu, HACCEL& hAccel) {
  LPCTSTR lpszName = MAKEINTRESOURCE(nIDResource);
  if (hMenu == nullptr) hMenu = ::LoadMenuA(AfxFindResourceHandle(lpszName, RT_MENU), lpszName);
  if (hAccel == nullptr)
    hAccel = ::LoadAcceleratorsA(AfxFindResourceHandle(lpszName, RT_ACCELERATOR), lpszName);
}

void DestroySharedMenu(HMENU& hMenu) {
  if (hMenu != nullptr) ::DestroyMenu(hMenu);
  hMenu = nullptr;
}

bool TranslateFrameAccelerator(HWND hWnd, HACCEL hAccel, MSG* pMsg) {
  return ::TranslateAcceleratorA(hWnd, hAccel, pMsg) != 0;
}

void UpdatePopupMenuCmdUI(CCmdTarget* pTarget, CMenu* pPopupMenu, BOOL bAutoMenuEnable) {
  CMenuCmdUI state;
  state.m_pMenu = pPopupMenu;
  state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
    // Separators and sub-menus are left alone.
    if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
    state.m_pSubMenu = nullptr;
    // System commands are the window system's.
    state.DoUpdate(pTarget, bAutoMenuEnable && state.m_nID < 0xF000);
  }
}

}  // namespace korvane::afx
