// Resources of korscope, the stand-alone viewer: its frame, menu, texts and
// the dialog that opens a web address.
#ifndef KORVANE_KORSCOPE_RESOURCE_H
#define KORVANE_KORSCOPE_RESOURCE_H

#define IDR_KORSCOPE_FRAME              128
#define IDB_KORSCOPE_SPLASH             131
#define IDD_INTERNET_OPEN               132
#define IDC_INTERNET_ADDRESS            1000
#ifndef IDC_STATIC
#define IDC_STATIC                      (-1)
#endif

#define IDS_TOOLBAR_CAPTION             200
#define IDS_NAVIGATING_TO_SCENE         203
#define IDS_NAVIGATION_DONE             204
#define IDS_HISTORY_ENTRY               212
#define IDS_CANNOT_OPEN_WORLD           10000
#define IDS_CANNOT_COPY_SCENE           10001
#define IDS_NOT_A_WEB_ADDRESS           10002
#define IDS_ADDRESS_NAMES_NO_WORLD      10003
#define IDS_VIEWPOINTS_ENTRY            15061
#define IDS_KORSCOPE_TITLE              57344

// Commands of korscope's own.
#define ID_CANCEL_EDIT_SRVR             32769
#define ID_VIEW_NAVIGATION_BAR          32771
#define ID_FILE_OPEN_WEB_ADDRESS        32772
#define ID_VIEW_SCENE_TABS              32773
#define ID_INDICATOR_POINTER_X          32780
#define ID_INDICATOR_POINTER_Y          32781
#define ID_INDICATOR_ZOOM               32782
// Help, Contents: the help pages' topic 9999.
#define ID_HELP_KORSCOPE_CONTENTS       47186

#endif
