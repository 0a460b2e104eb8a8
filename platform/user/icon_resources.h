// Icons and cursors of a module's resources: an RT_GROUP_ICON (or
// RT_GROUP_CURSOR) directory and the RT_ICON (RT_CURSOR) images it names, as
// tools/krc compiles them from .ico and .cur files.
#pragma once

#include "platform/kernel/win_types.h"

namespace korvane::user {

// A new icon (or cursor, with its hot spot) of the image of the group whose
// size is nearest to 32 pixels. Null with ERROR_RESOURCE_NAME_NOT_FOUND when
// the module has no such group, ERROR_RESOURCE_DATA_NOT_FOUND when the group
// or an image it names is damaged or missing.
HICON LoadIconResource(HINSTANCE module, LPCSTR name, bool cursor);
// The icon of the group's image nearest to `size`, stretched to size by size
// pixels when it has another size (LoadImage's sized icons). Errors as above.
HICON LoadIconResourceAt(HINSTANCE module, LPCSTR name, int size);

}  // namespace korvane::user
