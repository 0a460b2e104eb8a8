// Ids of the catalogue import wizard, the tree commands that import and
// refresh workbooks, and their texts.
#ifndef KORBENCHRES_IMPORT_WIZARD_H
#define KORBENCHRES_IMPORT_WIZARD_H

// Pages.
#define IDD_IW_START                    2055
#define IDD_IW_DATA_SOURCE              2046
// The four pages from here run from 30004 to 30007, away from the data-source page's 2046, so page
// order can't be computed from the numbers.
#define IDD_IW_TYPES                    30004
#define IDD_IW_SELECT_TABLES            30005
#define IDD_IW_SELECT_PROCEDURES        30006
#define IDD_IW_FUNCTION_TYPES           30007

// Start page.
#define IDC_IW_ODBC                     8279
#define IDC_IW_PROMPT                   8280
#define IDC_IW_KIND_GROUP               8281
#define IDC_IW_JOV                      8283
// Data-source pages.
#define IDC_IW_DS_PROMPT                2172
#define IDC_IW_DATA_SOURCES             2082
#define IDC_IW_OPEN_CONNECTIONS         8110
// Item-type page.
#define IDC_IW_TABLES                   2015
// The item-type boxes aren't in numeric order: procedures (2014) come before tables (2015), and
// the owner field follows at 2016. A loop over a number range would pick up controls that don't
// belong together, so name each box.
#define IDC_IW_VIEWS                    2004
#define IDC_IW_SYNONYMS                 2006
#define IDC_IW_PROCEDURES               2014
#define IDC_IW_JOV_QUERIES              2376
#define IDC_IW_OWNER                    2016
#define IDC_IW_INCLUDE_SYSTEM           2037
#define IDC_IW_KEYS                     2039
#define IDC_IW_INFER                    1999
// Function-type page.
#define IDC_IW_OPERATORS                2024
// Operators, Boolean functions, general functions and aggregates run from 2024 to 2027 in the
// order listed.
#define IDC_IW_BOOLEAN_FUNCTIONS        2025
#define IDC_IW_GENERAL_FUNCTIONS        2026
#define IDC_IW_AGGREGATES               2027
// Selection pages.
#define IDC_IW_SELECT_TITLE             2019
#define IDC_IW_SOURCE_LIST              2017
#define IDC_IW_TARGET_LIST              2018
// These four button numbers recur in the query and graph wizards. That is harmless because a
// control number has to be unique within its own dialog window, not across the program.
#define IDC_IW_MOVE_SELECTED            7186
#define IDC_IW_MOVE_ALL                 7187
#define IDC_IW_REMOVE_SELECTED          7303
#define IDC_IW_REMOVE_ALL               7183

// Texts.
#define IDS_IW_CAPTION                  2290
#define IDS_IW_CHOOSE_TABLES            51482
#define IDS_IW_CHOOSE_PROCEDURES        51483
// The undo texts leave gaps, for instance 51547 to 51550, so a text can't be found by adding an
// index to the first one.
#define IDS_WB_UNDO_IMPORT              51540
#define IDS_WB_CATALOGUES_REFRESHED     30077
#define IDS_WB_REFRESHING_CATALOGUE     30078
#define IDS_WB_CLOSE_WORKBOOK           17388
#define IDS_WB_SAVE_WORKBOOK            17389
#define IDS_WB_SAVE_WORKBOOK_AS         17390
#define IDS_WB_UNDO_OPTIONS             51542
#define IDS_WB_UNDO_DELETE_OPERATOR     51546
#define IDS_WB_UNDO_DELETE_PROCEDURE    51547
#define IDS_WB_UNDO_DELETE_DATATYPE     51550
#define IDS_WB_UNDO_DELETE_OVERLOAD     51551
#define IDS_WB_UNDO_DELETE_FUNCTION     51552
#define IDS_WB_UNDO_DELETE_AGGREGATE    51553
#define IDS_WB_UNDO_DELETE_OWNER        51556

// Tree commands.
#define ID_WB_HIDE_NODE                 30021
// A menu command arrives in the low 16 bits of WM_COMMAND's wParam, so a new number here must stay
// below 65536 and differ from the other commands reaching the same window.
#define ID_WB_CHANGE_DATA_SOURCE        30022
#define ID_WB_IMPORT                    30025
#define ID_WB_DUPLICATE                 30028
#define ID_WB_REFRESH                   30076

#endif
