// The query designer: the insert-table dialog, the design grid's row
// labels, its commands and command names, and its messages.
#pragma once

// The insert-table dialog: the workbook's tables, Add and Close.
#define IDD_QUERY_INSERT_TABLE          203
#define IDC_QD_TABLE_LIST               1104
#define IDC_QD_ADD_TABLE                1098
#define IDC_QD_CLOSE                    1099
// Windows of the designer: the table boxes and the design grid.
#define IDC_QD_LIST_BOX                 51585
#define IDC_QD_DESIGN_GRID              51586
#define IDC_QD_DESIGNER_PAGE            59649
// Commands.
#define ID_QD_INCLUDE_FIELD             32916
#define ID_QD_INCLUDE_ALL               32917
#define ID_QD_INSERT_TABLE              47475
#define ID_QD_NO_WORKBOOK               51922
#define ID_QD_CLEAR_GRID                47269
#define ID_QD_AGGREGATE_ROW             47491
#define ID_QD_TABLES_ROW                47489
#define ID_QD_SEQUENCE_ROW              47494
// The design grid's nine row labels, one a line.
#define IDS_QD_ROW_LABELS               17956
// Command names.
#define IDS_CMD_EDIT_CELL               17324
#define IDS_CMD_INCLUDE_FIELD           51850
#define IDS_CMD_INCLUDE_ALL             51851
#define IDS_CMD_CREATE_JOIN             17312
#define IDS_CMD_REMOVE_JOIN             17313
#define IDS_CMD_CLEAR_GRID              17323
#define IDS_CMD_AGGREGATE_ROW           17336
#define IDS_CMD_TABLE_ROW               17337
#define IDS_CMD_KEY_SEQUENCE_ROW        17338
// Messages.
#define IDS_QD_NO_WORKBOOK              30414
#define IDS_QD_JOIN_EXISTS              30418
#define IDS_QD_MAX_RECORDS              30399
#define IDS_QD_ALREADY_EXISTS           30401
#define IDS_QD_NO_SUCH_TABLE            30397
#define IDS_QD_NO_SUCH_OWNER            30402
#define IDS_QD_NOT_AN_AGGREGATE         30404
#define IDS_QD_NOT_AN_OPERATOR          30406
#define IDS_QD_DISPLAY_NAME_TAKEN       30407
#define IDS_QD_NOT_A_SORT               30409
#define IDS_QD_NOT_A_KEY_NUMBER         30410
#define IDS_QD_NO_FUNCTION_WORKBOOK     51584
#define IDS_QD_UNEXPECTED_ERROR         30421
#define IDS_QD_KEY_NUMBER_TOO_BIG       30411
// The query properties dialog.
#define IDD_QUERY_PROPERTIES            21145
#define IDC_QP_UNIQUE                   8183
#define IDC_QP_COUNT                    8212
#define IDC_QP_LIMIT_ON                 8184
#define IDC_QP_LIMIT                    8215
#define IDC_QP_DESCRIPTION              8182
#define IDS_CMD_EDIT_PROPERTIES         17263
// The table properties dialog.
#define IDD_QUERY_TABLE_PROPERTIES      21132
#define IDC_QT_TABLE                    8173
#define IDC_QT_ALIAS                    8172
#define IDC_QT_DESCRIPTION              8170
// The join properties dialog: its grid over the placeholder.
#define IDD_QUERY_JOIN_PROPERTIES       215
#define IDC_QJ_GRID_PLACE               8202
#define IDC_QJ_GRID                     51707
#define IDS_QD_NO_JOIN_OPERATOR         30405
// The drag cursors: a column that can be dropped, and a text that can be
// dropped into a grid cell.
#define IDC_QD_DRAG_CURSOR              206
#define IDC_QD_DROP_TEXT_CURSOR         21233
// The designer's context menus: a join line, the grid's selected columns
// (first popup) and cell (second), the query, a table box, the parameter box.
#define IDR_QD_JOIN_LINE_MENU           211
#define IDR_QD_GRID_MENU                218
#define IDR_QD_QUERY_MENU               219
#define IDR_QD_TABLE_BOX_MENU           220
#define IDR_QD_PARAMETER_MENU           21220
// Commands of the parameter box and the grid.
#define ID_QD_DEFINE_PARAMETERS         47487
#define ID_QD_HIDE_PARAMETERS           47486
#define ID_QD_PARAMETERS                47492
#define ID_QD_INSERT_COLUMN             32899
// The parameter box's caption.
#define IDS_QD_PARAMETERS_CAPTION       17225
// Command names of the grid's column steps.
#define IDS_CMD_INSERT_COLUMN           17314
#define IDS_CMD_DRAG_COLUMN             51852
#define IDS_CMD_RESIZE_COLUMN           51900
