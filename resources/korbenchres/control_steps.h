// Ids of the graph wizard's steps for the 3D chart and legend controls, the
// combo and list boxes, and the (never shown) extras step of a chart
// imported from the host (control_steps.rc).
#ifndef KORBENCHRES_CONTROL_STEPS_H
#define KORBENCHRES_CONTROL_STEPS_H

#define IDD_GRWIZ_BUBBLE3D              330
#define IDD_GRWIZ_STOCK3D               331
#define IDD_GRWIZ_FLOATBAR3D            332
#define IDD_GRWIZ_PIE3D                 333
#define IDD_GRWIZ_CHART3D               335
#define IDD_GRWIZ_LEGEND3D              337
#define IDD_GRWIZ_LIST_CONTROL          30058
#define IDD_GRWIZ_JOV_EXTRAS            17059

// The 3D chart step (335) and the legend step (337, values only).
#define IDC_W3D_ROWS                    7078
#define IDC_W3D_COLUMNS                 7076
#define IDC_W3D_VALUES                  7077
// The bubble step.
#define IDC_W3D_X_VALUES                8320
#define IDC_W3D_Y_VALUES                7055
#define IDC_W3D_SIZE_VALUES             8321
// The floating bar step.
#define IDC_W3D_START_DATE              1122
#define IDC_W3D_END_DATE                1123
#define IDC_W3D_BAR_LABEL               1124
// The pie step.
#define IDC_W3D_SLICE_VALUES            7054
#define IDC_W3D_INCLUDE_LABEL           7249
#define IDC_W3D_SLICE_LABEL             7056
// The stock step.
#define IDC_W3D_DATE                    7271
#define IDC_W3D_OPEN                    7272
#define IDC_W3D_HIGH                    7273
#define IDC_W3D_LOW                     7274
#define IDC_W3D_CLOSE                   7275
#define IDC_W3D_VOLUME                  7276
// The combo and list box step.
#define IDC_WLIST_DISPLAY               8187
#define IDC_WLIST_USE_VALUES            8186
#define IDC_WLIST_VALUE                 8188
#define IDC_WLIST_VALUE2                8189
#define IDC_WLIST_VALUE3                8190
#define IDC_WLIST_VALUE4                8191
#define IDC_WLIST_VALUE5                8192
#define IDC_WLIST_VALUE6                8193

#endif
