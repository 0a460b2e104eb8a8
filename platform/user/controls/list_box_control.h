// What the combo box uses of the list box: its drop-down list is a list box
// of the class "ComboLBox" that reports to the combo box.
#pragma once

#include "platform/kernel/win_types.h"

namespace korvane::user {

inline constexpr const char* kComboListClass = "ComboLBox";
// lParam: the combo box that the list reports its picks to (LBN_SELCHANGE
// when an item is clicked, LBN_SELCANCEL for a click elsewhere); a message
// of the window system's own range.
inline constexpr UINT kListSetCombo = 0x03F0;

}  // namespace korvane::user
