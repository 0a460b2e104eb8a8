// The colour map editor (its break points, the strip and the dialog that
// places break points evenly) and the colour sequence editor (its wheel).
#pragma once

// ------------------------------------------------------------- templates
#define IDD_COLOR_MAP                   17037
#define IDD_COLOR_MAP_AUTO_SET          19003
#define IDD_COLOR_SEQUENCE              19030

// ------------------------------------------------------------- strings
#define IDS_COLOR_MAP_PROPERTIES        17037
// The three template numbers come back here as string ids. Windows finds a resource by its type as
// well as its number, so dialog 19003 and string 19003 stay apart; a number has to be unique only
// among resources of the same type.
#define IDS_COLOR_MAP_BREAK_POINTS      19003
#define IDS_COLOR_SEQUENCE_PROPERTIES   19030
#define IDS_COLOR_SCHEMES               17975
#define IDS_COLOR_MAP_CANNOT_SET        17732
#define IDS_BREAK_POINT_COUNT_RANGE     21114
#define IDS_MAXIMUM_NOT_ABOVE_MINIMUM   17570
#define IDS_COLOR_SEQUENCE_EMPTY        17733

// ------------------------------------------------------------- controls
#define IDC_COLOR_RES_NAME              7192
#define IDC_COLOR_MAP_SEPARATE          7229
#define IDC_COLOR_MAP_BLEND             7230
#define IDC_COLOR_MAP_BREAK             7312
#define IDC_COLOR_MAP_AT_BREAK          7205
#define IDC_COLOR_MAP_FIRST             7188
#define IDC_COLOR_MAP_LAST              7189
#define IDC_COLOR_MAP_SET               7313
#define IDC_COLOR_MAP_CLEAR             7314
#define IDC_COLOR_MAP_CLEAR_ALL         7315
#define IDC_COLOR_MAP_DISTRIBUTE        7316
#define IDC_COLOR_MAP_STRIP             7233
// 7222 and 7228 also number the count and spin controls of the table insertion dialogs in
// design_view.h. That works because a control id is looked up inside one dialog window; two
// controls with one id in the same dialog would leave GetDlgItem returning just one of them.
#define IDC_AUTO_SET_COUNT              7222
#define IDC_AUTO_SET_SPIN               7228
#define IDC_AUTO_SET_MINIMUM            7047
#define IDC_AUTO_SET_MAXIMUM            7049
#define IDC_AUTO_SET_SCHEME             7319
#define IDC_COLOR_SEQUENCE_WHEEL        8318
// Numerically remove (7333) comes before add (7334), the reverse of the order here.
#define IDC_COLOR_SEQUENCE_ADD          7334
#define IDC_COLOR_SEQUENCE_REMOVE       7333
#define IDC_COLOR_SEQUENCE_UNDO         7335
#define IDC_COLOR_SEQUENCE_FORWARD      7292
#define IDC_COLOR_SEQUENCE_BACKWARD     7293
#define IDC_COLOR_SEQUENCE_COLOR        8319
