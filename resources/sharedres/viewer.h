// Resources of the viewer control (KorViewer4): its type names, messages,
// about box, property page, context menu and tool-box bitmap.
#ifndef KORVANE_SHAREDRES_VIEWER_H
#define KORVANE_SHAREDRES_VIEWER_H

#define IDS_KORVIEWER                   1
#define IDS_KORVIEWER_PPG               2
#define IDS_KORVIEWER_FILE_FILTER       3
#define IDS_KORVIEWER_PPG_CAPTION       200
#define IDS_NO_WORLD_LOADED             248
#define IDS_WORLD_NOT_FOUND             1109
#define IDS_WORLD_FAILED_TO_LOAD        1112
#define IDS_WORLD_FAILED_TO_LOAD_BECAUSE 1113
#define IDS_SERVER_ANSWERED             1114
#define IDS_SCENE_NOT_AVAILABLE         1130
#define IDS_IMAGE_NOT_AVAILABLE         1137
#define IDS_IMAGE_NOT_AVAILABLE_BECAUSE 1138
#define IDS_WORLD_NEEDS_WEB_SERVER      1116
#define IDS_CANNOT_LOAD_LIBRARY         1139
#define IDS_KORSERVER_UNAVAILABLE       1140
#define IDS_ANONYMOUS_LOGIN_FAILED      1141
#define IDS_LIBRARY_DIFFERS             1200
#define IDS_BAD_STOCK_IMAGE             1205
#define IDS_LOGIN_DIALOG_EXCEPTION      1206
#define IDS_ACCEPT_WORLD_LIBRARY        1207
#define IDS_WORLD_LOGIN_FAILED          12504

// The view's reports: rows displayed and returned (the count, then the
// name), a cancelled query, the wormhole and error-limit messages and the
// printing failures.
#define IDS_ROWS_DISPLAYED              11
#define IDS_ROWS_RETURNED               12
#define IDS_QUERY_CANCELED              206
#define IDS_NO_WORMHOLE_HERE            1100
#define IDS_ERROR_LIMIT_REACHED         1103
#define IDS_NO_PRINTER_SETTINGS         1202
#define IDS_NO_PRINTER_INSTALLED        15373
#define IDS_PRINT_DATA_MISSING          1208

// Navigation's reports: unknown scenes and viewpoints, an empty history, a
// wormhole whose scene is not running yet, scenes that did not come.
#define IDS_UNKNOWN_SCENE               1105
#define IDS_UNKNOWN_VIEWPOINT_IN_SCENE  1106
#define IDS_NO_WORMHOLE_TO_EXIT         1107
#define IDS_WORMHOLE_NOT_INITIALIZED    1110
#define IDS_SCENE_NOT_AVAILABLE_BECAUSE 1131
#define IDS_SCENE_FAILED_LABEL          1204
#define IDS_CANNOT_JUMP_TO_VIEWPOINT    12037
#define IDS_JUMP_DEFAULT_VIEWPOINT      12315

// The navigation bar's drop-downs: a viewpoint item (its number, then its
// name), a history item (its number, then the scene's name), both with
// message-style inserts, and the entry that opens Jump To.
#define IDS_VIEWPOINT_MENU_ITEM         209
#define IDS_HISTORY_MENU_ITEM           212
#define IDS_VIEWPOINTS_MENU_ENTRY       15061

#define IDD_ABOUTBOX_KORVIEWER          1
#define IDC_KORVIEWER_VERSION           1001

#define IDD_PROPPAGE_KORVIEWER          200
#define IDC_PPG_SHOW_SCENE_TABS         202
#define IDC_PPG_REPORT_ERRORS           203
#define IDC_PPG_SHOW_TOOLBAR            205
#define IDC_PPG_WORLD_NAME              207
#define IDC_PPG_BROWSE                  210

#define IDB_KORVIEWER                   1

// The stock pictures of the viewer's own: the default image of new image
// objects (named by string 214) and the stand-in of any other name.
#define IDS_DEFAULT_IMAGE_NAME          214
#define IDB_DEFAULT_IMAGE               216
#define IDB_UNKNOWN_STOCK_IMAGE         1141

// The canvas tools' cursors.
#define IDC_VIEWER_CLICKABLE            129
#define IDC_VIEWER_ZOOM_IN              208
#define IDC_VIEWER_ZOOM_IN_MORE         211
#define IDC_VIEWER_SET_CENTER           213
#define IDC_VIEWER_WORMHOLE             215
#define IDC_VIEWER_ZOOM_OUT             218
#define IDC_VIEWER_GRAB                 11021
#define IDC_VIEWER_GRABBING             11022
#define IDC_VIEWER_PAN                  15381
#define IDC_VIEWER_BUSY                 15382

// The view's context menu and its commands.
#define IDR_VIEWER_CONTEXT_MENU         217
#define ID_VIEWER_COPY                  57634
#define ID_VIEWER_PRINT                 57607
#define ID_VIEWER_JUMP_TO               30220
#define ID_VIEWER_SETTINGS              30110

#endif
