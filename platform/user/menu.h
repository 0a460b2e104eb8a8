// Menus: menu bars and popup menus, their items, the menu bar in a window's
// non-client area, popup menus tracked in a modal loop, and menus loaded from
// menu resources (MENU and MENUEX templates).
//
// An HMENU is a number from the kernel's handle table, never an address. A
// menu belongs to the process; it dies with DestroyMenu, with the window whose
// menu bar it is, or with the menu it is a popup of (unless removed first).
#pragma once

#include "platform/kernel/win_types.h"
#include "platform/user/window_messages.h"

// Item flags of AppendMenu, InsertMenu and ModifyMenu, and the state that
// GetMenuState answers.
#define MF_INSERT 0x00000000u
#define MF_CHANGE 0x00000080u
#define MF_APPEND 0x00000100u
#define MF_DELETE 0x00000200u
#define MF_REMOVE 0x00001000u
#define MF_BYCOMMAND 0x00000000u
#define MF_BYPOSITION 0x00000400u
#define MF_SEPARATOR 0x00000800u
#define MF_ENABLED 0x00000000u
#define MF_GRAYED 0x00000001u
#define MF_DISABLED 0x00000002u
#define MF_UNCHECKED 0x00000000u
#define MF_CHECKED 0x00000008u
#define MF_USECHECKBITMAPS 0x00000200u
#define MF_STRING 0x00000000u
#define MF_BITMAP 0x00000004u
#define MF_OWNERDRAW 0x00000100u
#define MF_POPUP 0x00000010u
#define MF_MENUBARBREAK 0x00000020u
#define MF_MENUBREAK 0x00000040u
#define MF_UNHILITE 0x00000000u
#define MF_HILITE 0x00000080u
#define MF_DEFAULT 0x00001000u
#define MF_SYSMENU 0x00002000u
#define MF_HELP 0x00004000u
#define MF_RIGHTJUSTIFY 0x00004000u
#define MF_MOUSESELECT 0x00008000u
// The last item of a level in a menu template.
#define MF_END 0x00000080u

#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200u
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTORDER 0x00002000u
#define MFT_RIGHTJUSTIFY MF_RIGHTJUSTIFY

#define MFS_GRAYED 0x00000003u
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_UNHILITE MF_UNHILITE
#define MFS_DEFAULT MF_DEFAULT

#define MIIM_STATE 0x00000001u
#define MIIM_ID 0x00000002u
#define MIIM_SUBMENU 0x00000004u
#define MIIM_CHECKMARKS 0x00000008u
#define MIIM_TYPE 0x00000010u
#define MIIM_DATA 0x00000020u
#define MIIM_STRING 0x00000040u
#define MIIM_BITMAP 0x00000080u
#define MIIM_FTYPE 0x00000100u

struct MENUITEMINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPSTR dwTypeData;  // the text (MIIM_STRING, or MIIM_TYPE with MFT_STRING)
  UINT cch;          // the buffer's size on Get, the text's length on return
  HBITMAP hbmpItem;
};
typedef MENUITEMINFOA MENUITEMINFO;
typedef MENUITEMINFOA* LPMENUITEMINFOA;
typedef MENUITEMINFOA* LPMENUITEMINFO;
typedef const MENUITEMINFOA* LPCMENUITEMINFOA;
typedef const MENUITEMINFOA* LPCMENUITEMINFO;

// Owner-drawn items are measured with WM_MEASUREITEM and drawn with
// WM_DRAWITEM, CtlType ODT_MENU (platform/user/window_messages.h).

// WM_MENUCHAR answers: HIWORD of the result.
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3

// ------------------------------------------------------------ menus and items

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and the popup menus its items hold.
BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);

// uIDNewItem is the command id, or the popup menu (MF_POPUP) as a UINT_PTR.
// lpNewItem is the text (MF_STRING, "&" marks the mnemonic, "\t" starts the
// shortcut shown at the right), the bitmap (MF_BITMAP) or the item data
// (MF_OWNERDRAW). Positions count from 0; -1 or a position past the end
// appends.
BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
// DeleteMenu destroys an item's popup menu; RemoveMenu leaves it to the caller.
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
BOOL InsertMenuItemA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA lpmi);
BOOL SetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFOA lpmii);
BOOL GetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA lpmii);

// By command, an item is found in the menu or any popup under it. Enable and
// check answer the item's previous MF_ state bits, or -1 when there is no
// such item.
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
DWORD CheckMenuItem(HMENU hmenu, UINT uIDCheckItem, UINT uCheck);
// Checks idCheck with a radio mark and unchecks the other items of first..last.
BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags);
BOOL HiliteMenuItem(HWND hWnd, HMENU hMenu, UINT uIDHiliteItem, UINT uHilite);
UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags);
BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos);

HMENU GetSubMenu(HMENU hMenu, int nPos);
int GetMenuItemCount(HMENU hMenu);
// The command id at a position: -1 for a popup or no item.
UINT GetMenuItemID(HMENU hMenu, int nPos);
// The item's MF_ flags; for a popup the item count in the high byte. -1
// when there is no such item.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
// The item's text with its "&" and "\t" as given; the length without the
// terminating zero. A null buffer asks for the length only.
int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags);
BOOL SetMenuItemBitmaps(HMENU hMenu, UINT uPosition, UINT uFlags, HBITMAP hBitmapUnchecked,
                        HBITMAP hBitmapChecked);
// The item's rectangle in screen coordinates, once the menu has been shown
// (a menu bar: once its window has been laid out).
BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem);

// Sent to a popup menu's window (class "#32768"): the menu it shows, or null.
#define MN_GETHMENU 0x01E1

#define MND_CONTINUE 0
#define MND_ENDMENU 1

// ------------------------------------------------------------- the menu bar

// The window's menu bar (top-level windows only). SetMenu does not destroy
// the old menu; the window's frame is recalculated.
HMENU GetMenu(HWND hWnd);
BOOL SetMenu(HWND hWnd, HMENU hMenu);
BOOL DrawMenuBar(HWND hWnd);
// The window menu is not kept: null.
HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);

// ------------------------------------------------------------ popup menus

#define TPM_LEFTBUTTON 0x0000u
#define TPM_RIGHTBUTTON 0x0002u
#define TPM_LEFTALIGN 0x0000u
#define TPM_CENTERALIGN 0x0004u
#define TPM_RIGHTALIGN 0x0008u
#define TPM_TOPALIGN 0x0000u
#define TPM_VCENTERALIGN 0x0010u
#define TPM_BOTTOMALIGN 0x0020u
#define TPM_HORIZONTAL 0x0000u
#define TPM_VERTICAL 0x0040u
#define TPM_NONOTIFY 0x0080u
#define TPM_RETURNCMD 0x0100u
#define TPM_RECURSE 0x0001u

struct TPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
};
typedef TPMPARAMS* LPTPMPARAMS;

// Shows the popup menu at the screen point and runs a modal loop until an
// item is chosen or the menu is cancelled (a press outside it, escape,
// WM_CANCELMODE, or EndMenu). The owner receives WM_ENTERMENULOOP,
// WM_INITMENUPOPUP, WM_MENUSELECT and WM_EXITMENULOOP. The chosen command is
// posted to the owner as WM_COMMAND, or with TPM_RETURNCMD returned instead
// (0 when none). A scripted responder (korvane::ModalResponder::AnswerPopupMenu)
// answers the menu when the loop runs dry; with none, the menu is cancelled
// and logged, so a headless run never blocks. TrackPopupMenuEx's TPMPARAMS
// names a rectangle the menu keeps clear of: a menu that would cover it
// goes beside it (below or above it with TPM_VERTICAL).
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                    const RECT* prcRect);
BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm);
// Ends the menu the calling thread tracks.
BOOL EndMenu();

// ---------------------------------------------------------- menu resources

// A menu of a MENU or MENUEX template (RT_MENU): a menu bar whose popups are
// popup menus. Null with ERROR_RESOURCE_NAME_NOT_FOUND, or
// ERROR_RESOURCE_DATA_NOT_FOUND for a damaged template.
HMENU LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName);
HMENU LoadMenuIndirectA(const void* lpMenuTemplate);

// ------------------------------------------------------------ plain names

inline BOOL AppendMenu(HMENU m, UINT f, UINT_PTR id, LPCSTR s) { return AppendMenuA(m, f, id, s); }
inline BOOL InsertMenu(HMENU m, UINT p, UINT f, UINT_PTR id, LPCSTR s) { return InsertMenuA(m, p, f, id, s); }
inline BOOL ModifyMenu(HMENU m, UINT p, UINT f, UINT_PTR id, LPCSTR s) { return ModifyMenuA(m, p, f, id, s); }
inline BOOL InsertMenuItem(HMENU m, UINT i, BOOL p, LPCMENUITEMINFOA mi) { return InsertMenuItemA(m, i, p, mi); }
inline BOOL SetMenuItemInfo(HMENU m, UINT i, BOOL p, LPCMENUITEMINFOA mi) { return SetMenuItemInfoA(m, i, p, mi); }
inline BOOL GetMenuItemInfo(HMENU m, UINT i, BOOL p, LPMENUITEMINFOA mi) { return GetMenuItemInfoA(m, i, p, mi); }
inline int GetMenuString(HMENU m, UINT i, LPSTR s, int n, UINT f) { return GetMenuStringA(m, i, s, n, f); }
inline HMENU LoadMenu(HINSTANCE i, LPCSTR n) { return LoadMenuA(i, n); }
inline HMENU LoadMenuIndirect(const void* t) { return LoadMenuIndirectA(t); }
