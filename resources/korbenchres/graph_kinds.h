// Ids of the chart kinds' texts, pictures and wizard pages (graph_kinds.rc):
// the column, bar, multivariate, pie, stock, candlestick, timeline and
// event-band charts.
#ifndef KORBENCHRES_GRAPH_KINDS_H
#define KORBENCHRES_GRAPH_KINDS_H

// The kinds' palette and wizard pictures (their names are the graph
// wizard's strings).
#define IDB_GRAPH_BAR                   18148
#define IDB_GRAPH_COLUMN                18149
#define IDB_GRAPH_STOCK                 18133
#define IDB_GRAPH_CANDLESTICK           18134
#define IDB_GRAPH_TIMELINE              18135
#define IDB_GRAPH_EVENT_BAND            18136
#define IDB_GRAPH_MULTIVARIATE          18138

// The multivariate pages: the variables (with the column and bar charts'
// list controls) and the size.
#define IDD_MULTIVARIATE_VARIABLES      17039
#define IDD_MULTIVARIATE_SIZE           17040
#define IDC_MATRIX_WIDTH                7234
#define IDC_MATRIX_HEIGHT               7231
#define IDC_MATRIX_HORZ_GAP             7235
#define IDC_MATRIX_VERT_GAP             7223

// The pie page.
#define IDD_PIE_CHART_PAGE              17045
#define IDC_PIE_VALUE_FIELD             7054
#define IDC_PIE_INCLUDE_LABEL           7249
#define IDC_PIE_LABEL_FIELD             7056
#define IDC_PIE_INCLUDE_VALUE           7250
#define IDC_PIE_INCLUDE_PERCENT         7251

// The stock and candlestick pages.
#define IDD_STOCK_CHART_PAGE            17054
#define IDD_CANDLESTICK_CHART_PAGE      17055
#define IDC_TRADING_PERIOD              7277
#define IDC_PRICE_DATE_FIELD            7271
#define IDC_PRICE_OPEN_FIELD            7272
#define IDC_PRICE_HIGH_FIELD            7273
#define IDC_PRICE_LOW_FIELD             7274
#define IDC_PRICE_CLOSE_FIELD           7275
#define IDC_PRICE_VOLUME_FIELD          7276
#define IDC_SHOW_OPEN                   7268
#define IDC_SHOW_CLOSE                  7269
#define IDC_SHOW_HIGH                   7278
#define IDC_SHOW_LOW                    7279
#define IDC_SHOW_VOLUME                 7270

// The timeline and event-band pages.
#define IDD_TIMELINE_CHART_PAGE         17056
#define IDD_EVENT_BAND_CHART_PAGE       17057
#define IDC_TIME_FIRST_FIELD            7254
#define IDC_TIME_SECOND_FIELD           7255

// The tool tip of an imported chart's price bar: one entry per price read
// (its label, then the column), in a formula over the host's columns.
#define IDS_PRICE_TIP_ENTRY             19243
#define IDS_PRICE_TIP_HIGH              19244
#define IDS_PRICE_TIP_OPEN              19246
#define IDS_PRICE_TIP_CLOSE             19247
#define IDS_PRICE_TIP_LOW               19249

#endif
