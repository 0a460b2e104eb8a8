// Ids of the graph wizard's texts, dialogs and pictures (graph_wizard.rc).
// The query step reuses the data-link dialog's control and icon ids and the
// list-view tool tips (IDS_LIST_ICONS, IDS_LARGE_ICONS).
#ifndef KORBENCHRES_GRAPH_WIZARD_H
#define KORBENCHRES_GRAPH_WIZARD_H

// The wizard and its first two steps.
#define IDS_GRWIZ_TITLE                 17155
#define IDS_GRWIZ_STEP1                 17157
#define IDS_GRWIZ_STEP2                 17163
#define IDS_GRWIZ_STEP_N                17205
#define IDS_GRWIZ_NO_VALID_COLUMNS      17864
#define IDD_GRWIZ_STEP1                 17031
#define IDD_GRWIZ_STEP2                 17032
#define IDB_GRAPH_WIZARD                21172
#define IDC_GRWIZ_CATEGORIES            7204
#define IDC_GRWIZ_LAYOUTS               7210
#define IDC_GRWIZ_SIDE_PICTURE          2043
// The query step's view buttons: up and down pictures of the bitmaps their
// window texts name (IDB_LISTVIEW and IDB_ICONVIEW, U and D).
#define IDB_LISTVIEWU                   21174
#define IDB_LISTVIEWD                   21175
#define IDB_ICONVIEWU                   21176
#define IDB_ICONVIEWD                   21177

// The step-1 categories.
#define IDS_GRWIZ_CATEGORY_CONTROL      18109
#define IDS_GRWIZ_CATEGORY_FORM         18110
#define IDS_GRWIZ_CATEGORY_CHART        18111
#define IDS_GRWIZ_CATEGORY_MAP          18112
#define IDS_GRWIZ_CATEGORY_PATTERN      18113
#define IDS_GRWIZ_CATEGORY_HIERARCHY    18114

// The chart kinds' names (and palette pictures), the column and bar
// charts' in factories.h.
#define IDS_PIE_CHART_FACTORY           18130
#define IDS_SCATTER_CHART_FACTORY       18131
#define IDS_XY_CHART_FACTORY            18132
#define IDS_STOCK_CHART_FACTORY         18133
#define IDS_CANDLESTICK_CHART_FACTORY   18134
#define IDS_TIMELINE_CHART_FACTORY      18135
#define IDS_EVENT_BAND_CHART_FACTORY    18136
#define IDS_MULTIVARIATE_CHART_FACTORY  18138
#define IDB_GRAPH_SCATTER               18131
#define IDB_GRAPH_XY                    18132

// Names the chart kinds give their nodes, and the trading periods.
#define IDS_DATE_AXIS_NAME              18121
#define IDS_PRICE_AXIS_NAME             18122
#define IDS_VOLUME_AXIS_NAME            18123
#define IDS_VOLUME_BAR_NAME             18168
#define IDS_SLICE_NODE_NAME             18251
#define IDS_SLICE_LABEL_NAME            18252
#define IDS_GRWIZ_PERIOD_UNITS          17972

// The scatter and XY step.
#define IDD_GRWIZ_SCATTER_CHART         17047
#define IDD_GRWIZ_XY_CHART              17048
#define IDC_GRWIZ_X_VALUE               7254
#define IDC_GRWIZ_Y_VALUE               7255

// The column and bar steps.
#define IDD_GRWIZ_BAR_VALUES            17068
#define IDD_GRWIZ_BAR_LABELS            17069
#define IDC_GRWIZ_AVAILABLE_FIELDS      7149
#define IDC_GRWIZ_CHOSEN_FIELDS         7151
#define IDC_GRWIZ_ADD                   7186
#define IDC_GRWIZ_ADD_ALL               7187
#define IDC_GRWIZ_REMOVE                7303
#define IDC_GRWIZ_REMOVE_ALL            7183
#define IDC_GRWIZ_MOVE_UP               7292
#define IDC_GRWIZ_MOVE_DOWN             7293
#define IDC_GRWIZ_LABEL_COLUMN          7054
#define IDC_GRWIZ_SHOW_VALUES           7249
#define IDC_GRWIZ_STACK_SERIES          8181

#endif
