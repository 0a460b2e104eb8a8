// The built-in layouts of the print, print setup, page setup, colour and
// font dialogs, which run when the caller gives no template of its own, and
// of the folder browser and the find dialog. Their controls have
// the ids of platform/user/common_dialog_ids.h.
#pragma once

#include "platform/user/dialog_template.h"

namespace korvane::user {

const DialogTemplate& PrintDialogLayout();
const DialogTemplate& PrintSetupDialogLayout();
const DialogTemplate& PageSetupDialogLayout();
const DialogTemplate& ColorDialogLayout();
const DialogTemplate& FontDialogLayout();
const DialogTemplate& FolderBrowserLayout();
const DialogTemplate& FindDialogLayout();

}  // namespace korvane::user
