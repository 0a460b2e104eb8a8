// The studio's small dialogs and option sheets: element dialogs (names,
// parameters, viewpoints), choosers (axes, data templates, queries, data
// sources), the connection and refresh dialogs and the option pages.
#pragma once

// ------------------------------------------------------------- templates
#define IDD_PARAMETER                   17023
#define IDD_VIEWPOINT                   17026
#define IDD_SELECT_AXIS                 17046
#define IDD_SELECT_DATA_ELEMENTS        17063
#define IDD_SELECT_DATA_LINK            17035
// Template numbers follow no sequence: this one is 2056 while its neighbours lie in the 17000s and
// 21000s. Check a new number against the IDD_ names of the other headers too, since templates in
// one module share a single set of numbers.
#define IDD_SELECT_DATA_SOURCE          2056
#define IDD_RENAME_CONNECTION           21131
#define IDD_REFRESH_OPTION              21331
#define IDD_OPTIONS_LOGIN               17149
#define IDD_OPTIONS_WORKSPACE           8050
#define IDD_OPTIONS_FILE_LOCATIONS      30048

// ------------------------------------------------------------- controls
#define IDC_ELEMENT_NAME                7192
#define IDC_PARAMETER_PUBLISH           7194
#define IDC_VIEWPOINT_X_LABEL           2035
#define IDC_VIEWPOINT_Y_LABEL           2036
#define IDC_VIEWPOINT_X                 7039
#define IDC_VIEWPOINT_Y                 7041
#define IDC_VIEWPOINT_ZOOM              7045
#define IDC_VIEWPOINT_ZOOM_SPIN         7050
#define IDC_AXIS_ALIGNMENT              7252
#define IDC_AXIS_SCALE                  7253
#define IDC_DATA_ELEMENTS               7306
#define IDC_DATA_LINK_QUERIES           7209
#define IDC_DATA_LINK_ICON_VIEW         7291
#define IDC_DATA_LINK_LIST_VIEW         7289
#define IDC_DATA_LINK_NEW               8105
#define IDC_DATA_SOURCE_LABEL           2181
#define IDC_DATA_SOURCE_LIST            2179
#define IDC_CONNECTION_NAME             8123
#define IDC_REFRESH_BACKGROUND          8297
// The two refresh choices are consecutive, 8297 and 8298, so a call that takes a first and a last
// id, such as CheckRadioButton, can cover exactly this pair. Renumbering one alone would lose
// that.
#define IDC_REFRESH_INTERACTIVE         8298
// This is an id of its own and not the system's IDOK (1), so a click arrives as command 7267 and
// handling tied to IDOK does not see it. The event dialog's apply button has the same number in
// its own window.
#define IDC_REFRESH_OK                  7267
#define IDC_OPT_LOGIN_PROMPT            7324
#define IDC_OPT_CONNECT_ON_OPEN         8255
#define IDC_OPT_ODBC_LOGIN_DIALOG       7404
#define IDC_OPT_FULL_LOGIN_PROMPTING    7407
#define IDC_OPT_POOL_SIZE               7104
#define IDC_OPT_POOL_SIZE_SPIN          7201
#define IDC_OPT_DEFAULT_WORKBOOK        2041
#define IDC_OPT_LOGGING                 8315
#define IDC_OPT_LOGGING_FILE            8316
#define IDC_OPT_LOGGING_BROWSE          8317
#define IDC_OPT_UI_FONT                 8326
#define IDC_OPT_RELOAD_WORLDS           8269
#define IDC_OPT_OPEN_WORKBOOKS          2003
#define IDC_OPT_INSPECTOR_DOCKABLE      7325
#define IDC_OPT_PALETTE_DOCKABLE        8265
#define IDC_OPT_EXT_TITLES              7326
#define IDC_OPT_SHOW_OWNERS             7402
#define IDC_OPT_SAVE_WORKBOOKS_PROMPT   2005
// From here 2365 to 2367 are control ids, while factories.h uses the same three numbers for number
// format strings. Controls and strings are looked up separately, so neither hides the other.
#define IDC_OPT_TABLE_OWNERS            2365
#define IDC_OPT_REFRESH_PROMPT          2366
#define IDC_OPT_CACHE_SCENES            2367
#define IDC_OPT_BAR_TOP                 8306
// Bottom (8146) is numbered far below top (8306), so the two cannot be handled as a range from the
// first name to the second; each has to be addressed by its own id.
#define IDC_OPT_BAR_BOTTOM              8146
#define IDC_OPT_LOCATIONS               8300
#define IDC_OPT_LOCATION_EDIT           8301
#define IDC_OPT_LOCATION_CLEAR          7183

// ------------------------------------------------------------- commands
#define ID_INSERT_VIEWPOINT             47075
// Menu and toolbar commands are not confined to one dialog, so unlike the control ids above they
// must differ from the commands in the other headers: 47076 and 47077, right after insert
// viewpoint, are already taken there. WM_COMMAND carries the id in an unsigned 16-bit word; stored
// in a signed short, 47075 would turn into -18461.
#define ID_INSERT_GLOBAL_PARAMETER      47490

// ------------------------------------------------------------- texts
#define IDS_INSERT_GLOBAL_PARAMETER     17304
#define IDS_INSERT_SCENE_PARAMETER      17306
#define IDS_NO_PARAMETER_NAME           17538
#define IDS_DEFAULT_VALUE_NOT_OF_TYPE   17702
#define IDS_VALUE_MUST_BE_POSITIVE      17610
#define IDS_VIEWPOINT_LOCATION_INVALID  15311
#define IDS_NO_QUERY_SELECTED           17872
#define IDS_AXIS_ALIGNMENTS             17955
#define IDS_AXIS_SCALES                 17961
#define IDS_LARGE_ICONS                 2374
// 2374 and 2375 directly follow the number format category names of factories.h, which end at
// 2373. All string ids of a module share one table, so neither group can grow into the other.
#define IDS_LIST_ICONS                  2375
#define IDS_CONNECTION_EXISTS           51579
#define IDS_ENTER_LOG_FILE              30367
#define IDS_CHOOSE_A_FILE               51972
#define IDS_LOCATION_WORLDS             30422
#define IDS_LOCATION_WORKBOOKS          30423
#define IDS_LOCATION_IMAGES             30424
#define IDS_LOCATION_PUBLISHED          30425
#define IDS_LOCATION_FILE_TYPES         30426
// The location texts run without a gap from 30422 to 30427, and 30428 is already the data sources
// title below. A seventh text therefore needs a number from elsewhere, and code that steps through
// the run must stop here.
#define IDS_LOCATION_PLACE              30427
#define IDI_DATA_LINK_QUERY_LARGE       21134
#define IDI_DATA_LINK_QUERY             21135

// ------------------------------------------------- connect and disconnect
#define IDD_DATA_SOURCES_ODBC           30430
#define IDD_CONNECTION_SELECTION        30431
#define IDC_ODBC_DATA_SOURCES           8302
#define IDC_OPEN_CONNECTIONS            8303
#define IDS_DATA_SOURCES_TITLE          30428
#define IDS_CONNECTION_OPEN_ALREADY     51803
#define IDS_DISCONNECT_ONE              51589
// The singular and plural questions have unrelated numbers (51589 and 2302), so choose between the
// names and never add an offset to one.
#define IDS_DISCONNECT_SEVERAL          2302
#define IDS_DATA_SOURCE_NOT_ON_COMPUTER 51924

// ------------------------------------------------------------ query groups
#define IDD_QUERY_GROUPS                21315
#define IDD_ADD_QUERY_GROUP             21316
#define IDC_QG_GROUPS                   8303
// The QG controls are numbered in a different order from their listing: 8282 is add all, 8283 the
// queries and 8284 remove one. Renumbering them by position would break any template that keeps
// the old values.
#define IDC_QG_ADD                      8280
#define IDC_QG_REMOVE                   8281
#define IDC_QG_EDIT                     7211
#define IDC_QG_QUERIES                  8283
#define IDC_QG_NAME                     8285
#define IDC_QG_CONNECTION               8286
#define IDC_QG_AVAILABLE                8287
#define IDC_QG_CHOSEN                   8288
#define IDC_QG_ADD_ALL                  8282
#define IDC_QG_REMOVE_ONE               8284
// 8289 is skipped between the chosen list (8288) and this control; the edit connections dialog
// uses it for a label, and 8290 as well.
#define IDC_QG_REMOVE_ALL               8290
#define IDS_EDIT_QUERY_GROUP            30396
#define IDS_ADD_QUERY_GROUP             30397
#define IDS_QUERY_GROUP_NAME            30398

// ------------------------------------------------------- edit connections
#define IDD_EDIT_CONNECTIONS            30050
#define IDC_EC_CONNECTIONS              8121
#define IDC_EC_RENAME                   8119
#define IDC_EC_QUERIES                  8122
#define IDC_EC_USER                     8262
#define IDC_EC_USER_LABEL               8290
#define IDC_EC_DATA_SOURCE              8120
#define IDC_EC_DATA_SOURCE_LABEL        8289
#define IDC_EC_SERVER                   8291
#define IDC_EC_DATABASE                 8292
#define IDC_EC_APPLICATION              8293
#define IDC_EC_SERVER_LABEL             8294
#define IDC_EC_DATABASE_LABEL           8295
#define IDC_EC_APPLICATION_LABEL        8296
#define IDS_MISSING_DATA_SOURCE_ENTRY   51580
#define IDS_WORKBOOK_LINKS_REMOVED      51581
