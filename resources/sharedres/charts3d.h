// Symbols of the 3D chart objects' texts and dialog in the shared resource
// library (charts3d.rc). The names of the properties and events that other
// objects share (location, size, visibility, border, title, font, the
// axes-labels group, AfterQuery) are defined with those objects.
#ifndef KORVANE_SHAREDRES_CHARTS3D_H
#define KORVANE_SHAREDRES_CHARTS3D_H

// The chart host's template: the 3D chart control, by class id, with its
// initial state.
#define IDD_CHART3D_HOST                    300
#define IDC_CHART3D_CONTROL                 302
// The pie host's template and its control.
#define IDD_PIE3D_HOST                      301
#define IDC_PIE3D_CONTROL                   303

#define IDS_ERR_CHART3D_NOT_LOADED          30324
#define IDS_ERR_CHART3D_QUERY_INTERFACE     30366
#define IDS_ERR_POLAR_ODD_ROWS              30372
#define IDS_ERR_POLAR_ODD_COLUMNS           30373
#define IDS_ERR_CHART3D_CONTROL_CALL        30374
#define IDS_ERR_CHART3D_BAD_DATE            30375

// The legal values of the chart's enumerations.
#define IDS_PROJECTION_TYPE_NAMES           30320
#define IDS_MOUSE_MODE_NAMES                30321
#define IDS_LEGEND_MODE_NAMES               30356
#define IDS_LEGEND_PLACEMENT_NAMES          30357
#define IDS_LEGEND_TYPE_NAMES               30358
#define IDS_SHMOO_PASS_OPERATOR_NAMES       30354
#define IDS_SHMOO_FIRST_FAIL_NAMES          30355

// Property names (members of the one property-name table).
#define IDS_PROP_CHART_QUERY                31710
#define IDS_PROP_MOUSE_MODE                 31725
#define IDS_PROP_LEGEND_MODE                31726
#define IDS_PROP_LEGEND_PLACEMENT           31727
#define IDS_PROP_LEGEND_TYPE                31728
#define IDS_PROP_PROJECTION_TYPE            31729
#define IDS_PROP_CHART_ZOOM                 31730
#define IDS_PROP_CHART_ELEVATION            31731
#define IDS_PROP_CHART_ROTATION             31732
#define IDS_PROP_OVERRIDES                  31733
#define IDS_PROP_HIDE_LABELS                31734
#define IDS_PROP_AXES_LABELS                31735
#define IDS_PROP_COLOR_SEQ                  31748
#define IDS_PROP_SWAP_AXES                  31749
#define IDS_PROP_ROW_FIELD                  31755
#define IDS_PROP_VALUE_FIELD                31756
#define IDS_PROP_COLUMN_FIELD               31757
// The rows of the control's own state and its About box.
#define IDS_PROP_CONTROL_DATA               31857
#define IDS_PROP_CONTROL_ABOUT              31858
// The row and shmoo charts' own properties (the floating bar's EndDate and
// Label and the stock chart's Datetime share the axes' 31690, 31688 and
// 31736).
#define IDS_PROP_STOCK_VOLUME               31743
#define IDS_PROP_STOCK_CLOSE                31744
#define IDS_PROP_STOCK_LOW                  31745
#define IDS_PROP_STOCK_HI                   31746
#define IDS_PROP_STOCK_OPEN                 31747
#define IDS_PROP_PASS_OPERATOR              31750
#define IDS_PROP_PASS_VALUE                 31751
#define IDS_PROP_ALL_FAIL_HIDDEN            31752
#define IDS_PROP_HIGHLIGHT_FIRST_FAIL       31753
#define IDS_PROP_FIRST_FAIL_TYPE            31754
#define IDS_PROP_X_VALUE                    31897
#define IDS_PROP_Y_VALUE                    31898
#define IDS_PROP_SIZE_VALUE                 31899
#define IDS_PROP_START_DATE                 31904
#define IDS_PROP_WEDGE_VALUE                31906
#define IDS_PROP_WEDGE_LABEL                31907

// Event names.
#define IDS_EVENT_INITIALIZATION            12244
#define IDS_EVENT_BACKGROUND_MOUSE          12246
#define IDS_EVENT_LABEL_MOUSE               12247
#define IDS_EVENT_LEGEND_DATA_MOUSE         12248
#define IDS_EVENT_CHART_WALL_MOUSE          12253
#define IDS_EVENT_AXIS_MOUSE                12254
#define IDS_EVENT_DATA_MOUSE                12277
#define IDS_EVENT_DATA_MOUSE_CLICK          12278
#define IDS_EVENT_LEGEND_MOUSE              12279

#endif
