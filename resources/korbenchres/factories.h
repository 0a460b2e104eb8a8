// Ids of the palette factories' texts and dialogs (factories.rc).
#ifndef KORBENCHRES_FACTORIES_H
#define KORBENCHRES_FACTORIES_H

#define IDS_ARROW_NODE_NAME             18083
#define IDS_DOUBLE_ARROW_NODE_NAME      18084
#define IDS_GRAPH_BACKGROUND_NAME       18116
#define IDS_BAR_CHART_FACTORY           18148
#define IDS_COLUMN_CHART_FACTORY        18149
#define IDS_LEGEND_FACTORY              18150
#define IDS_LABEL_BAR_SLOT_LABEL        18259
#define IDS_LEGEND_ENTRY                18262
#define IDS_LEGEND_BACKGROUND_NAME      18263
#define IDS_LIST_BOX_SAMPLE_ITEMS       2330
#define IDS_LIST_BOX_SAMPLE_VALUE       2331
#define IDS_COMBO_BOX_SAMPLE_ITEMS      2332
#define IDS_COMBO_BOX_SAMPLE_VALUE      2333
#define IDS_OPTION_BUTTON_CAPTION       17134
#define IDS_COMPONENT_INSERTED          17259
#define IDS_COMPONENT_IN_SETUP          17260
#define IDS_CHART_QUERY_QUESTION        51967
#define IDS_TEXT3D_GREETING             51968
#define IDS_FACTORY_UNKNOWN_COLUMN      18981
#define IDS_Z_AXIS_NODE_NAME            18120

#define IDD_INSERT_CTRL_DATA_BINDING    21170
#define IDC_BINDING_STATIC_LIST         8189
// The database choice (8149) is numbered below the static list (8189) with 39 values between them,
// so an id range over the two would also take in other controls of the dialog that fall inside it.
#define IDC_BINDING_DATABASE_QUERY      8149
#define IDD_INSERT_OPTION_GROUP         21130
#define IDC_OPTION_GROUP_COUNT          7222
#define IDC_OPTION_GROUP_SPIN           7201
#define IDS_OPTION_GROUP_COUNT_RANGE    21172

// The palette bar: its pages' captions (also their control ids), the
// factory pages' item menu and the custom page's menu.
#define IDS_PALETTE_BASIC               21210
#define IDS_PALETTE_GRAPHS              21211
#define IDS_PALETTE_DATA_SYMBOLS        21212
#define IDS_PALETTE_HOTSPOTS            21213
#define IDS_PALETTE_CONTROLS            21215
#define IDS_PALETTE_CONNECTORS          21216
#define IDS_PALETTE_CUSTOM              21218
// The captions run from 21210 to 21219, but 21214 and 21217 are not among them, so a loop over the
// range would ask for pages that have no caption here. As each value is also a control id, a new
// page needs a number that is free both as a string and within the bar.
#define IDS_PALETTE_3D_CONTROLS         21219
#define IDS_NO_ACTIVE_VIEW_FOR_ELEMENT  17604
#define ID_RESTORE_DEFAULTS             47484
#define IDR_PALETTE_ITEM_MENU           21169
// The custom page's menu shares 21218 with its caption; menu and string are different resource
// types.
#define IDR_CUSTOM_PALETTE_MENU         21218

// The number format dialog's categories, their templates (multi-strings)
// and the drop list's last entry.
#define IDS_NUMBER_FORMAT_GENERAL              2365
#define IDS_NUMBER_FORMAT_ALL                  2366
#define IDS_NUMBER_FORMAT_NUMBER               2367
#define IDS_NUMBER_FORMAT_CURRENCY             2368
#define IDS_NUMBER_FORMAT_DATE                 2369
#define IDS_NUMBER_FORMAT_TIME                 2370
#define IDS_NUMBER_FORMAT_PERCENT              2371
#define IDS_NUMBER_FORMAT_SCIENTIFIC           2372
// The category names fill 2365 to 2373 without a gap, and 2374 is a string in dialogs.h, so a
// tenth category cannot simply be appended.
#define IDS_NUMBER_FORMAT_CUSTOM               2373
// This entry stands outside the category run, so it cannot be reached by counting on from custom.
#define IDS_NUMBER_FORMAT_MORE_FORMATS         21
#define IDS_NUMBER_FORMAT_NUMBER_TEMPLATES     51983
#define IDS_NUMBER_FORMAT_CURRENCY_TEMPLATES   51984
#define IDS_NUMBER_FORMAT_DATE_TEMPLATES       51985
#define IDS_NUMBER_FORMAT_TIME_TEMPLATES       51986
#define IDS_NUMBER_FORMAT_PERCENT_TEMPLATES    51987
// The six template strings keep the order of their categories: number 2367 goes with 51983 and
// scientific 2372 with 51988, a constant distance of 49616. General, all and custom have no
// template string here, so that distance does not hold for them.
#define IDS_NUMBER_FORMAT_SCIENTIFIC_TEMPLATES 51988

// The paste-special dialog and its list of formats (a multi-string).
#define IDD_PASTE_SPECIAL               17061
#define IDS_PASTE_SPECIAL_FORMATS       17973

#endif
