// The graph wizard's table, crosstab and pattern kinds: their names, the
// question before a table is inserted, the placeholder of a column without
// text, and the kind pages.
#pragma once

#define IDS_TABLE_FILL_QUESTION         17870
#define IDS_TABLE_TITLE_TEXT            17165
#define IDS_TABLE_EMPTY_COLUMN          18254
#define IDS_MATRIX_PATTERN_FACTORY      18142
#define IDS_SPIRAL_PATTERN_FACTORY      18143
#define IDS_HORIZON_PATTERN_FACTORY     18144

// The columns page of the table and crosstab kinds.
#define IDD_TABLE_CHART_COLUMNS         17015
#define IDC_TABLE_AVAILABLE_FIELDS      7149
#define IDC_TABLE_CHOSEN_COLUMNS        7151
#define IDC_TABLE_ADD_ONE               7186
#define IDC_TABLE_ADD_ALL               7187
#define IDC_TABLE_REMOVE_ONE            7303
#define IDC_TABLE_REMOVE_ALL            7183
#define IDC_TABLE_MOVE_UP               7292
#define IDC_TABLE_MOVE_DOWN             7293
// The row and cell options page.
#define IDD_TABLE_CHART_OPTIONS         17050
#define IDC_TABLE_TITLE_ROW             8221
#define IDC_TABLE_HEADER_ROW            8202
#define IDC_TABLE_FOOTER_ROW            8204
#define IDC_TABLE_WORD_WRAP             8220
#define IDC_TABLE_CELL_ALIGNMENT        8227
#define IDC_TABLE_CHART_WIDTH           7234
// The matrix page.
#define IDD_MATRIX_PATTERN_PAGE         17051
#define IDC_MATRIX_CELL_WIDTH           7234
#define IDC_MATRIX_CELL_HEIGHT          7231
#define IDC_MATRIX_SPACE_WIDTH          7235
#define IDC_MATRIX_SPACE_HEIGHT         7223
#define IDC_MATRIX_COLUMNS              7222
#define IDC_MATRIX_COLUMNS_SPIN         7228
#define IDC_MATRIX_CELL_BORDERS         7258
#define IDC_PATTERN_SIDE_BITMAP         2043
