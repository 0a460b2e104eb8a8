// Resources of the navigation tool bar of a running world's view: its
// buttons (tool bar and bitmap of one number) and their prompts and tips.
#ifndef KORVANE_SHAREDRES_NAVIGATION_BAR_H
#define KORVANE_SHAREDRES_NAVIGATION_BAR_H

#define IDR_NAVIGATION_BAR              15315

#define ID_NAV_ZOOM_IN                  30101
#define ID_NAV_ZOOM_OUT                 30102
#define ID_NAV_ENTER_WORMHOLE           30104
#define ID_NAV_EXIT_WORMHOLE            30105
#define ID_NAV_RELOAD                   30107
#define ID_NAV_CANCEL                   30108
#define ID_NAV_SELECTION_TOOL           30109
#define ID_NAV_RUNTIME_SETTINGS         30110
#define ID_NAV_RESTORE_ZOOM             30221
#define ID_NAV_PAN                      30260
#define ID_NAV_PAN_MODE                 30261
#define ID_NAV_FILE_PRINT               57607
#define ID_NAV_SELECT_NEW_CENTER        30100

#endif
