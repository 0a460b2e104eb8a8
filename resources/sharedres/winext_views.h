// Resources of the window extension library's views and bars: the messages
// of the canvas view, the pictures of the mode buttons and the view tabs,
// and the split cursor of the scroll-bar strip.
#ifndef KORVANE_SHAREDRES_WINEXT_VIEWS_H
#define KORVANE_SHAREDRES_WINEXT_VIEWS_H

#define IDS_FAILED_TO_LAUNCH            11063
#define IDS_CONFIRM_LAUNCH              11068
#define IDS_CONFIRM_SHELL_EXECUTE       11069

#define IDB_MODE_BUTTON_FACES           11009
#define IDB_VIEW_TABS_BOTTOM            11011
#define IDB_VIEW_TAB_BUTTONS_HORZ       11012
#define IDB_VIEW_TABS_LEFT              15361
#define IDB_VIEW_TAB_BUTTONS_VERT       15362
#define IDB_VIEW_TABS_TOP               15364
#define IDB_VIEW_TABS_RIGHT             15366

#define IDC_SPLIT_BAR_CURSOR            30980

#endif
