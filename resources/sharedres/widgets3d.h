// Symbols of the 3D widgets' texts and dialogs in the shared resource
// library (widgets3d.rc): the 3D text, clock and legend objects. The names
// they share with the 3D charts (view, mouse mode, overrides, query, colour
// sequence, value field) are in charts3d.h, RowCount in axl_data.h.
#ifndef KORVANE_SHAREDRES_WIDGETS3D_H
#define KORVANE_SHAREDRES_WIDGETS3D_H

// The hosts' templates and their one control each.
#define IDD_TEXT3D_HOST                     15388
#define IDD_CLOCK3D_HOST                    15390
#define IDD_LEGEND3D_HOST                   15392
#define IDC_TEXT3D_CONTROL                  2050
#define IDC_CLOCK3D_CONTROL                 2051
#define IDC_LEGEND3D_CONTROL                2052

// The load failures.
#define IDS_ERR_TEXT3D_NOT_LOADED           30336
#define IDS_ERR_CLOCK3D_NOT_LOADED          30339
#define IDS_ERR_LEGEND3D_NOT_LOADED         30341
// A failed call into a widget's control, and a clock's static time that is
// not a date.
#define IDS_ERR_WIDGET3D_CONTROL_CALL       30377
#define IDS_ERR_CLOCK3D_BAD_STATIC_TIME     30378

// The legal values of the widgets' enumerations.
#define IDS_MARK_SHAPE_NAMES                30359
#define IDS_BASE_SHAPE_NAMES                30360
#define IDS_CLOCK_MODE_NAMES                30361

// Property names.
#define IDS_PROP_TEXT_FONT                  31722
#define IDS_PROP_TEXT_EXTRUSION             31723
#define IDS_PROP_LINE_SPACING               31724
#define IDS_PROP_BASE_DISTANCE              31758
#define IDS_PROP_BASE_HEIGHT                31759
#define IDS_PROP_BASE_SHAPE                 31760
#define IDS_PROP_BASE_WIDTH                 31761
#define IDS_PROP_BASE_EXTRA_SIZE            31762
#define IDS_PROP_CELL_HEIGHT                31763
#define IDS_PROP_CELL_WIDTH                 31764
#define IDS_PROP_COL_COUNT                  31765
#define IDS_PROP_HAS_BASE                   31766
#define IDS_PROP_MARK_SHAPE                 31767
#define IDS_PROP_MARK_SIZE                  31768
#define IDS_PROP_BASE_DEPTH                 31900
#define IDS_PROP_CLOCK_MODE                 31901
#define IDS_PROP_SHOW_STATIC_TIME           31902
#define IDS_PROP_STATIC_TIME                31903

// Event names.
#define IDS_EVENT_LEGEND_BASE_MOUSE         12249
#define IDS_EVENT_LEGEND_DATA_MOUSE_CLICK   12250
#define IDS_EVENT_TEXT_MOUSE                12251
#define IDS_EVENT_TEXT_MOUSE_CLICK          12252
#define IDS_EVENT_CLOCK_MOUSE               12255
#define IDS_EVENT_CLOCK_MOUSE_CLICK         12256

#endif
