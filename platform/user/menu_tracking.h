// Menus shown and followed: popup menu windows and the modal loop that runs
// while a popup menu or the menu bar is open.
#pragma once

#include "platform/kernel/win_types.h"

// WM_ENTERIDLE: the modal window waiting is a menu.
#define MSGF_MENU 2

namespace korvane::user {

// Opens the bar item's popup (or, for an item without one, chooses it) and
// follows the menu until it is closed. `byKeyboard` selects the popup's first
// item, as a mnemonic does.
void TrackMenuBar(HWND window, int item, bool byKeyboard);

// The bar item of the window's menu bar under a screen point, or -1.
int MenuBarItemAt(HWND window, POINT screen);
// The bar item whose mnemonic is the character, or -1.
int MenuBarItemForMnemonic(HWND window, char character);

void RegisterMenuClass();

}  // namespace korvane::user
