#pragma once

#include "platform/user/controls.h"

// The state a check box shows for a setting that is on or off.
inline int CheckStateOf(bool on) { return on ? BST_CHECKED : BST_UNCHECKED; }
// Whether a check box state is the checked one.
inline bool IsCheckedState(int state) { return state == BST_CHECKED; }
