// Ids of the scene editor's in-place text editor: its context menu and the
// font dialog command.
#ifndef KORBENCHRES_IN_PLACE_EDITOR_H
#define KORBENCHRES_IN_PLACE_EDITOR_H

#define IDR_IN_PLACE_EDITOR_MENU 21121
#define ID_FORMAT_FONT 57696

#endif
