// The built-in layouts of the print, print setup, page setup, colour and
// font dialogs, which run when the caller gives no template of its own, and
// of the folder browser and the find dialog. Their controls have
// the ids of platform/user/common_dialog_ids.h. Other dialogs of the
// platform (the ODBC administrator) build theirs with BuiltInLayout.
#pragma once

#include <initializer_list>

#include "platform/user/dialog_template.h"

namespace korvane::user {

// One control of a layout built in code, in dialog units: a standard
// control by its class ordinal (0x80 button, 0x81 edit, 0x82 static, 0x83
// list box, 0x85 combo box), or with ordinal 0 the window class named.
// Every item is a visible child.
struct BuiltInItem {
  WORD classOrdinal;
  const char* text;
  DWORD style;
  int id;
  short x, y, cx, cy;
  const char* className = nullptr;
};
// A modal frame with a caption and a close box, in the 8-point shell font,
// of the size given, holding the items.
DialogTemplate BuiltInLayout(const char* title, short cx, short cy, std::initializer_list<BuiltInItem> items);

const DialogTemplate& PrintDialogLayout();
const DialogTemplate& PrintSetupDialogLayout();
const DialogTemplate& PageSetupDialogLayout();
const DialogTemplate& ColorDialogLayout();
const DialogTemplate& FontDialogLayout();
const DialogTemplate& FolderBrowserLayout();
const DialogTemplate& FindDialogLayout();

}  // namespace korvane::user
