// Strings of the graphics library's list layouts: the horizon, matrix,
// spiral, table and pie-slice locators, table cells and rows, and the
// pie-slice info objects.
#ifndef KORVANE_SHAREDRES_GPK_LISTS_H
#define KORVANE_SHAREDRES_GPK_LISTS_H

#define IDS_RADIUS_NAME                 10139
#define IDS_PIE_SLICE_INFO_NAME         15053
#define IDS_BORDER_TYPE_NAMES           12217

// Property names (members of the one property-name table).
#define IDS_PROP_MIN_CELL_WIDTH         31678
#define IDS_PROP_MIN_CELL_HEIGHT        31679
#define IDS_PROP_COLUMN_SPAN            31680
#define IDS_PROP_ROW_SPAN               31681
#define IDS_PROP_BORDER_TYPE            31682
#define IDS_PROP_BORDER_COLOR           31683
#define IDS_PROP_BEVEL_UPPER_COLOR      31684
#define IDS_PROP_BEVEL_LOWER_COLOR      31685
#define IDS_PROP_SCALE_FACTOR           31794
#define IDS_PROP_SPACING                31795
#define IDS_PROP_MIN_VISIBLE_ZOOM       31796
#define IDS_PROP_MAX_VISIBLE_ZOOM       31797
#define IDS_PROP_RADIUS_FACTOR          31798
#define IDS_PROP_ITEMS_PER_TURN         31799
#define IDS_PROP_ITEM_HEIGHT            31800
#define IDS_PROP_FIXED_ROW_HEIGHT       31801
#define IDS_PROP_FILL_BY_ROWS           31802
#define IDS_PROP_ITEM_WIDTH             31803
#define IDS_PROP_HORZ_GAP               31804
#define IDS_PROP_VERT_GAP               31805

#endif
