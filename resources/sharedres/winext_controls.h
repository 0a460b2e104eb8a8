// Resources of the window extension library's controls: the check button's
// image strip, the half-tone pattern of grid lines, the colour picker's
// custom-colour caption and the file-name edit's message.
#ifndef KORVANE_SHAREDRES_WINEXT_CONTROLS_H
#define KORVANE_SHAREDRES_WINEXT_CONTROLS_H

#define IDB_CHECK_BUTTON                11010
#define IDB_HALFTONE_PATTERN            11013
#define IDS_MORE_COLORS                 10523
#define IDS_INVALID_FILENAME            12044

#endif
