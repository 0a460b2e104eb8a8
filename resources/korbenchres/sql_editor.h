// The SQL page of a query frame: its edit commands' names, its context
// menu, its keys and its printed page header.
#pragma once

#define IDR_SQL_EDITOR_KEYS             22502
#define IDS_SQL_UNTITLED                22607
#define IDS_SQL_PAGE_HEADER             29
#define IDS_CMD_CUT_SQL                 17303
#define IDS_CMD_PASTE_SQL               17267
#define IDS_CMD_REPLACE_SQL             51875
#define IDS_CMD_DRAG_SQL                51901
#define IDS_SQL_MENU_DELETE             2313
#define IDS_SQL_MENU_SELECT_ALL         2340
#define IDS_SQL_MENU_DATASHEET          51903
#define IDS_SQL_MENU_DIAGRAM            51904
#define IDS_SQL_MENU_SQL                51905
#define HID_SQL_VIEW                    18303
// The editor's replace dialog: the text to find, its replacement, case.
#define IDD_SQL_REPLACE                 22503
#define IDC_SQL_REPLACE_WHAT            1152
#define IDC_SQL_REPLACE_WITH            1153
#define IDC_SQL_REPLACE_MATCH_CASE      1041
