// Symbols of the shared resource library (sharedres.rc), for the script and
// for the code that loads its strings.
#ifndef KORVANE_SHAREDRES_RESOURCE_H
#define KORVANE_SHAREDRES_RESOURCE_H

// The name of a picture read from an open file, in the picture messages.
#define IDS_PICTURE_OPEN_FILE           246

// Texts of result values.
#define IDS_BLOB_VALUE                  1000
#define IDS_ROW_VALUE                   1001
#define IDS_RAWDATA_VALUE               1002

// Error texts.
#define IDS_ERR_FILE_CREATE             1005
#define IDS_ERR_FILE_WRITE              1006
#define IDS_ERR_FILE_READ               11059
#define IDS_ERR_INVALID_COLOR_VALUE     11060
#define IDS_ERR_SET_VALUE_BAD_TYPE      12013
#define IDS_ERR_INSUFFICIENT_MEMORY     12025
#define IDS_ERR_INVALID_NUMBER_TEMPLATE 12026
#define IDS_ERR_OUT_OF_MEMORY           12028
#define IDS_ERR_CAST_IDENTIFIER_VALUE   12033
#define IDS_WARN_NEGATIVE_CLIPPED       12054
#define IDS_WARN_NONFINITE_CLIPPED      12057
#define IDS_ERR_VALUE_BELOW_MINIMUM     12059
#define IDS_ERR_VALUE_ABOVE_MAXIMUM     12060
#define IDS_ERR_UNKNOWN_PROPERTY        12061
#define IDS_ERR_VALUE_ZERO              12062
#define IDS_WARN_VALUE_CLIPPED          12063

// Names of the standard events, in the order of their event types 1 to 7.
#define IDS_EVENT_CLICK                 12100
#define IDS_EVENT_DBLCLICK              12101
#define IDS_EVENT_MOUSEDOWN             12102
#define IDS_EVENT_MOUSEMOVE             12103
#define IDS_EVENT_MOUSEUP               12104
#define IDS_EVENT_MOUSEOVER             12105
#define IDS_EVENT_MOUSEOUT              12106

// Value names of the fill's gradient kinds and image tilings, as multi-strings.
#define IDS_GRADIENT_TYPE_NAMES         12218
#define IDS_IMAGE_TILE_TYPE_NAMES       12220

// Number and date templates: the general template's name, and the month,
// quarter and day names (multi-strings; the day lists start with Sunday).
#define IDS_NUMFMT_GENERAL              12300
#define IDS_MONTH_NAMES                 12301
#define IDS_MONTH_ABBREVIATIONS         12302
#define IDS_QUARTER_ORDINALS            12303
#define IDS_QUARTER_NAMES               12304
#define IDS_DAY_ABBREVIATIONS           12305
#define IDS_DAY_NAMES                   12306

// Colour names, in the order of the colour table.
#define IDS_COLOR_BLACK                 15013
#define IDS_COLOR_BROWN                 15014
#define IDS_COLOR_DARK_OLIVE_GREEN      15015
#define IDS_COLOR_DARK_GREEN            15016
#define IDS_COLOR_DARK_TEAL             15017
#define IDS_COLOR_DARK_BLUE             15018
#define IDS_COLOR_INDIGO                15019
#define IDS_COLOR_DARK_GREY             15020
#define IDS_COLOR_DARK_RED              15021
#define IDS_COLOR_ORANGE                15022
#define IDS_COLOR_DARK_YELLOW           15023
#define IDS_COLOR_GREEN                 15024
#define IDS_COLOR_TEAL                  15025
#define IDS_COLOR_BLUE                  15026
#define IDS_COLOR_BLUE_GREY             15027
#define IDS_COLOR_GREY_40               15028
#define IDS_COLOR_RED                   15029
#define IDS_COLOR_PEACH                 15030
#define IDS_COLOR_LIME                  15031
#define IDS_COLOR_MINT                  15032
#define IDS_COLOR_AQUA                  15033
#define IDS_COLOR_PERIWINKLE            15034
#define IDS_COLOR_VIOLET                15035
#define IDS_COLOR_GREY_50               15036
#define IDS_COLOR_MAGENTA               15037
#define IDS_COLOR_GOLD                  15038
#define IDS_COLOR_YELLOW                15039
#define IDS_COLOR_BRIGHT_GREEN          15040
#define IDS_COLOR_TURQUOISE             15041
#define IDS_COLOR_SKY_BLUE              15042
#define IDS_COLOR_PLUM                  15043
#define IDS_COLOR_LIGHT_GREY            15044
#define IDS_COLOR_FUCHSIA               15045
#define IDS_COLOR_MEDIUM_TAN            15046
#define IDS_COLOR_LIGHT_YELLOW          15047
#define IDS_COLOR_CHARTREUSE            15048
#define IDS_COLOR_PALE_BLUE             15049
#define IDS_COLOR_LAVENDER              15050
#define IDS_COLOR_WHITE                 15051
#define IDS_COLOR_PALE_TURQUOISE        15062

// Value names of the named enumerations, as multi-strings.
#define IDS_LINE_TYPE_NAMES             15105
#define IDS_FILL_PATTERN_NAMES          15106
#define IDS_ANCHOR_POINT_NAMES          15116
#define IDS_TEXT_ANCHOR_POINT_NAMES     15117
#define IDS_ARROWHEAD_STYLE_NAMES       15158

// Display names of the field types.
#define IDS_TYPE_BOOLEAN                15200
#define IDS_TYPE_COLOR                  15201
#define IDS_TYPE_INTEGER                15202
#define IDS_TYPE_NUMBER                 15203
#define IDS_TYPE_POINT                  15204
#define IDS_TYPE_ENUM                   15205
#define IDS_TYPE_LINE_TYPE              15206
#define IDS_TYPE_FILL_TYPE              15207
#define IDS_TYPE_ANCHOR_POINT           15208
#define IDS_TYPE_TEXT_ANCHOR_POINT      15209
#define IDS_TYPE_POINT_SET              15211
#define IDS_TYPE_DATE_TIME              15212
#define IDS_TYPE_IMAGE                  15213
#define IDS_TYPE_TEXT                   15214
#define IDS_TYPE_BLOB                   15215
#define IDS_TYPE_FILE_PATH              15216
#define IDS_TYPE_FONT_NAME              15217
#define IDS_TYPE_PERCENTAGE             15218
#define IDS_TYPE_INTERFACE              15219
#define IDS_TYPE_POLY_SET               15220
#define IDS_TYPE_ARROWHEAD_STYLE        15221
#define IDS_TYPE_TEXT_SET               15222

// Error texts.
#define IDS_ERR_UNKNOWN_FILE_FORMAT     15226

// Names of the length units, as a multi-string.
#define IDS_DIMENSION_UNITS             15227

// Pictures: a file that cannot be opened, and the file dialog's filter.
#define IDS_ERR_FAILED_TO_OPEN          15230
#define IDS_PICTURE_FILE_FILTER         15231

// Error texts.
#define IDS_ERR_INVALID_IMAGE           15232

// Error texts.
#define IDS_ERR_OLD_FILE_VERSION        15310

// The page setup and print dialogs of the canvas's page setup: their
// templates, and the warning about margins that leave no page.
#define IDD_PAGE_SETUP                  15372
#define IDD_PRINT                       15373
#define IDS_ERR_MARGINS_OVERLAP         15374

// Controls of those dialogs beside the standard ones of the page setup and
// print dialogs: the options of multi-page printing, and the print dialog's
// button that opens the page setup dialog.
#define IDC_PRINT_PAGE_SETUP            3
#define IDC_SMART_OBJECT_RELOCATION     2047
#define IDC_SMART_TABLE_BREAKS          2048

// Display names of the field types.
#define IDS_TYPE_DISPATCH               30318

// The picture messages (%1 is the file's name) and the title of the file
// dialog that chooses a picture.
#define IDS_BROWSE_PICTURES             65072
#define IDS_PICTURE_CANT_OPEN           65155
#define IDS_PICTURE_INVALID_FORMAT      65156
#define IDS_PICTURE_TOO_LARGE           65157
#define IDS_PICTURE_READ_FAILURE        65158

// Property names: one table for every class that publishes properties from a
// static property table (31600 and up). A number names the same property
// wherever a table uses it, so each text fits every class that uses it; the
// names of one class differ from each other in any letter case. Names are
// written as formulas and statements spell them: words joined without
// blanks, each beginning with a capital.
#define IDS_PROP_SHADOW                 31636
#define IDS_PROP_SHADOW_COLOR           31637
#define IDS_PROP_VISIBLE                31638
#define IDS_PROP_WIDTH                  31639
#define IDS_PROP_LOCATION               31647
#define IDS_PROP_TOOLTIP_TEXT           31657
#define IDS_PROP_TYPE                   31659
#define IDS_PROP_FOREGROUND_COLOR       31660
#define IDS_PROP_BACKGROUND_COLOR       31661
#define IDS_PROP_TRANSPARENT            31662
#define IDS_PROP_FILLED                 31663
#define IDS_PROP_GRADIENT_TYPE          31664
#define IDS_PROP_IMAGE_ANCHOR           31665
#define IDS_PROP_IMAGE_TILING           31666
#define IDS_PROP_IMAGE                  31667
#define IDS_PROP_SELECTABLE             31674
#define IDS_PROP_CHILDREN_SELECTABLE    31675
#define IDS_PROP_BACKGROUND_SELECTABLE  31676
#define IDS_PROP_COLOR                  31691
#define IDS_PROP_FONT_NAME              31692
#define IDS_PROP_SIZE                   31693
#define IDS_PROP_BOLD                   31694
#define IDS_PROP_ITALIC                 31695
#define IDS_PROP_UNDERLINE              31696
#define IDS_PROP_STRIKE_OUT             31697
#define IDS_PROP_FIXED_SIZE             31698
#define IDS_PROP_START_ANGLE            31824
#define IDS_PROP_HEIGHT                 31845

#include "plotsrv.h"
#include "chart_kinds.h"
#include "datasources.h"
// The action language's texts.
#include "axl.h"
#include "axl_data.h"
#include "gpk_shapes.h"
#include "gpk_lines.h"
#include "gpk_axes.h"
#include "gpk_lists.h"
#include "gpk_trees.h"
#include "rowsets.h"
#include "winext.h"
#include "winext_controls.h"
#include "jov.h"
#include "connections.h"
#include "repository.h"
#include "controls.h"
#include "dockui.h"
#include "navigation_bar.h"
#include "winext_services.h"
#include "odbcscan.h"
#include "winext_views.h"
#include "axl_actions.h"
#include "axl_geometry.h"
#include "wormhole.h"
#include "data_requests.h"

#endif
