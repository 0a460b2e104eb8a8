// Resources of the window extension library's controls: the check button's
// image strip, the half-tone pattern of grid lines, the colour picker's
// custom-colour caption, the file-name edit's message and the grid's
// column-move cursors.
#ifndef KORVANE_SHAREDRES_WINEXT_CONTROLS_H
#define KORVANE_SHAREDRES_WINEXT_CONTROLS_H

#define IDB_CHECK_BUTTON                11010
#define IDB_HALFTONE_PATTERN            11013
#define IDS_MORE_COLORS                 10523
#define IDS_INVALID_FILENAME            12044
#define IDC_GRID_MOVE_ALLOWED           20194
#define IDC_GRID_MOVE_REFUSED           20208

#endif
