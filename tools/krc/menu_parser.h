// MENU and MENUEX statements of resource scripts, and the menu templates they
// compile to (as platform/user/menu.h's LoadMenu reads them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/krc/token_stream.h"

namespace krc {

// Reads the rest of a menu statement after `id MENU` or `id MENUEX` and
// returns the template's bytes:
//
//   MENU                                   MENUEX
//   BEGIN                                  BEGIN
//     POPUP "text" [options]                 POPUP "text" [, id [, type [, state [, help id]]]]
//     BEGIN ... END                          BEGIN ... END
//     MENUITEM "text", id [options]          MENUITEM "text" [, id [, type [, state]]]
//     MENUITEM SEPARATOR                     MENUITEM SEPARATOR
//   END                                    END
//
// Options (commas between them are allowed): CHECKED, GRAYED, INACTIVE,
// HELP, MENUBARBREAK, MENUBREAK. A MENU template is a 4-byte header (0, 0)
// and the items: a WORD of MF_ flags (MF_POPUP, MF_END on the last of each
// level), a command id WORD unless a popup, and the UTF-16 text; a popup's
// items follow it. A MENUEX template is a header (1, 4, help id DWORD) and
// items on DWORD boundaries: type, state and id DWORDs, a WORD (0x01 popup,
// 0x80 last), the text, and for a popup its help id DWORD and its items.
std::vector<uint8_t> ParseMenu(TokenStream& tokens, const Token& keyword);

}  // namespace krc
