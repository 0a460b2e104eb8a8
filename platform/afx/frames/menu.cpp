/*
 * Wraps system menu handles in CMenu objects and keeps a handle map, so that a handle leads back
 * to the object attached to it. The create and load methods pass their new handle through Attach,
 * and DestroyMenu goes through Detach, so m_hMenu and the map entry change together. FromHandle
 * and GetSubMenu go through the same map for menus that no object attached. The remaining methods
 * pass the handle straight to the system call and hand back its result.
 */
#include "platform/afx/frames/menu.h"

#include "platform/afx/extension_module.h"
#include "platform/afx/handle_map.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/resources.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

// The map is built on the first call, so it does not depend on the order in which static objects
// are set up.
korvane::afx::HandleMap& MenuMap() {
  // The first function makes a wrapper for a handle by setting m_hMenu directly, without Attach,
  // so the wrapper is not entered as permanent. The second empties m_hMenu, because ~CMenu
  // destroys whatever handle it still finds there and a wrapper does not own its menu.
  static korvane::afx::HandleMap map({[](void* handle) -> CObject* {
                                        auto* pMenu = new CMenu;
                                        pMenu->m_hMenu = static_cast<HMENU>(handle);
                                        return pMenu;
                                      },
                                      [](CObject* wrapper) { static_cast<CMenu*>(wrapper)->m_hMenu = nullptr; }});
  return map;
}

}  // namespace

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU hMenu) { return static_cast<CMenu*>(MenuMap().FromHandle(hMenu)); }

CMenu* CMenu::FromHandlePermanent(HMENU hMenu) {
  return static_cast<CMenu*>(MenuMap().LookupPermanent(hMenu));
}

// Refuses a null handle, so a failed create or load call comes back as FALSE from the methods that
// pass their result in here. An object that already holds a menu must give it up first.
BOOL CMenu::Attach(HMENU hMenu) {
  if (hMenu == nullptr || m_hMenu != nullptr) return FALSE;
  m_hMenu = hMenu;
  MenuMap().SetPermanent(hMenu, this);
  return TRUE;
}

// The caller owns the returned handle from here on; an empty object returns null.
HMENU CMenu::Detach() {
  const HMENU hMenu = m_hMenu;
  if (hMenu != nullptr) MenuMap().RemovePermanent(hMenu, this);
  m_hMenu = nullptr;
  return hMenu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) {
  const HINSTANCE hInstance = AfxFindResourceHandle(lpszResourceName, RT_MENU);
  return Attach(::LoadMenuA(hInstance, lpszResourceName));
}

// The number travels as a string pointer, so the overload by name serves both.
BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }

BOOL CMenu::DestroyMenu() {
  if (m_hMenu == nullptr) return FALSE;
  // Detach runs first, so the map has forgotten the handle and m_hMenu is null before the handle
  // becomes invalid; the destructor then finds nothing to destroy.
  return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
  return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
  return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
  return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos) { return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos); }

// The system call takes fByPos ahead of the flags, the reverse of the order here.
UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos) { return ::GetMenuDefaultItem(m_hMenu, fByPos, gmdiFlags); }

UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }

UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // The first call has no buffer and only measures; the second copies with room for the
  // terminator. For "Open" it measures 4, asks for 5 characters and returns 4.
  const int nLength = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
  const int nCopied = ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(nLength + 1), nLength + 1, nFlags);
  rString.ReleaseBuffer(nCopied);
  return nCopied;
}

BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos) {
  return ::GetMenuItemInfoA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos) {
  return ::SetMenuItemInfoA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

// The popup still belongs to the menu that contains it, so the caller must not destroy it through
// this pointer.
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd != nullptr ? pWnd->m_hWnd : nullptr, lpRect);
}
