// Ids of the studio's workbook page: the workbook tree, its commands and
// the workbook documents' messages.
#ifndef KORBENCHRES_WORKBOOK_H
#define KORBENCHRES_WORKBOOK_H

// The image strip of the workbook tree and the import wizard's lists.
#define IDB_WORKBOOK_IMAGES             2066
#define IDS_WB_WORD_WORKBOOK            51447
#define IDS_WB_LABEL_DATA               51448
#define IDS_WB_LABEL_TYPES              51449
#define IDS_WB_LABEL_FUNCTIONS          51450
#define IDS_WB_LABEL_OPERATORS          51454
#define IDS_WB_LABEL_BOOLEANS           51455
#define IDS_WB_LABEL_GENERAL_FUNCTIONS  51456
#define IDS_WB_LABEL_AGGREGATES         51457
#define IDS_WB_LABEL_PROCEDURES         51458
#define IDS_WB_LABEL_FILTER_FUNCTIONS   51459
#define IDS_WB_LABEL_JOV_QUERIES        51708
// The host server refused a further connection.
#define IDS_WB_JOV_MAX_CONNECTIONS      47238
#define IDS_WB_LOADING_PLACEHOLDER      18202
#define IDS_WB_DEFAULT_WORKBOOK_NAME    2296
#define IDS_WB_DEFAULT_TABLE_NAME       2298
#define IDS_WB_DEFAULT_COLUMN_NAME      2299
#define IDS_WB_UNDO_DELETE_COLUMN       51548
#define IDS_WB_UNDO_DELETE_TABLE        51549
#define IDS_WB_INVALID_NAME             51490
#define IDS_WB_SAVE_FAILED              51493
#define IDS_WB_LOAD_FAILED              51558
#define IDS_WB_SAVE_CHANGES             51804
#define IDS_WB_SAVING_FAILED            17565
#define IDS_WB_FILE_DAMAGED             51930
#define IDS_WB_SAVING_WORKBOOK          51494
#define IDS_WB_OPENING_WORKBOOK         51557
#define IDS_WB_WORKBOOK_LOADED          51923
#define IDS_WB_BUSY                     30316
#define IDS_WB_FRAME_TITLE_IN_DATABASE  17207
#define IDS_WB_SAVE_FILTER              51857
#define IDS_WB_QUERY_WORKBOOK_MISSING   51533
#define IDS_WB_WORKBOOK_FILE_MISSING    51534

// The workbook properties sheet and its General page.
#define IDD_WB_WORKBOOK_GENERAL         2051
#define IDC_WB_STORED_IN_DATABASE       2021
#define IDC_WB_FILE_NAME                2121
#define IDC_WB_DBMS                     2122
#define IDC_WB_DATABASE                 2123
#define IDC_WB_USER                     2124
#define IDC_WB_TABLE_COUNT              2125
#define IDC_WB_COLUMN_COUNT             2127
#define IDC_WB_TIME_CREATED             2129
#define IDC_WB_DESCRIPTION              2131
#define IDC_WB_NAME                     2133
#define IDC_WB_DATA_SOURCE              2134
#define IDC_WB_DBMS_TYPE                2136
#define IDC_WB_DBMS_TYPE_LIST           2182
#define IDC_WB_RELATIONSHIP_COUNT       2185
#define IDS_WB_MESSAGES_CAPTION         2223
#define IDS_WB_ENTER_NAME               2231
#define IDS_WB_ENTER_NEW_NAME           2232
#define IDS_WB_PROPERTIES_CAPTION       2308
#define IDS_WB_DBMS_ORACLE              2314
#define IDS_WB_DBMS_SQL_SERVER          2315
#define IDS_WB_DBMS_SYBASE              2316
#define IDS_WB_DBMS_CALVERA             2317
#define IDS_WB_DBMS_ACCESS              2318
#define IDS_WB_DBMS_GENERIC             2320
#define IDS_WB_DBMS_ROOKWELL            51599
#define IDS_WB_DBMS_MISTRAL             51600
#define IDS_WB_UNDO_WORKBOOK_PROPERTIES 51543
#define IDS_WB_WORKBOOK_PROPERTIES      51561

// The table and column sheets and their General pages.
#define IDD_WB_COLUMN_GENERAL           2049
#define IDD_WB_TABLE_GENERAL            2050
#define IDC_WB_TABLE_NAME               7065
#define IDC_WB_TABLE_OWNER              2107
#define IDC_WB_TABLE_DESCRIPTION        2103
#define IDC_WB_TABLE_TYPE               8259
#define IDC_WB_TABLE_ALIAS              2101
#define IDC_WB_TABLE_VIRTUAL            2104
#define IDC_WB_COLUMN_NAME              7066
#define IDC_WB_COLUMN_DATA_TYPE         2020
#define IDC_WB_COLUMN_SIZE              2089
#define IDC_WB_COLUMN_BASE_TYPE         2217
#define IDC_WB_COLUMN_DESCRIPTION       2093
#define IDC_WB_COLUMN_PRIMARY_KEY       2094
#define IDC_WB_COLUMN_GENERATED_KEY     2176
#define IDC_WB_COLUMN_REQUIRED          2095
#define IDC_WB_COLUMN_ALIAS             2087
#define IDC_WB_COLUMN_TYPE_LIST         2086
#define IDC_WB_COLUMN_BASE_TYPE_LIST    2100
#define IDS_WB_TYPE_TABLE               51813
#define IDS_WB_TYPE_VIEW                51814
#define IDS_WB_TYPE_SYNONYM             51815
#define IDS_WB_TABLE_PROPERTIES_CAPTION 2306
#define IDS_WB_COLUMN_PROPERTIES_CAPTION 2307
#define IDS_WB_TABLE_NAME_EXISTS        2243
#define IDS_WB_TABLE_ALIAS_EXISTS       2236
#define IDS_WB_TABLE_ALIAS_IS_NAME      2288
#define IDS_WB_COLUMN_ALIAS_EXISTS      2248
#define IDS_WB_UNDO_COLUMN_PROPERTIES   51544
#define IDS_WB_UNDO_TABLE_PROPERTIES    51545
#define IDS_WB_TABLE_PROPERTIES         2292
#define IDS_WB_COLUMN_PROPERTIES        2293

// The table sheet's Relationships page, the relationship dialog and the
// key-order dialog.
#define IDD_WB_TABLE_RELATIONSHIPS      2052
#define IDD_WB_NEW_RELATIONSHIP         2053
#define IDD_WB_KEY_ORDER                2054
#define IDC_WB_REL_LIST                 2083
#define IDC_WB_REL_ORIGIN               2187
#define IDC_WB_REL_DESTINATION          2188
#define IDC_WB_REL_TYPE                 2191
#define IDC_WB_REL_DESCRIPTION          2022
#define IDC_WB_REL_OWNER_AFTER          2192
#define IDC_WB_REL_NEW                  2135
#define IDC_WB_REL_DELETE               2137
#define IDC_WB_REL_EDIT                 2138
#define IDC_WB_NR_ORIGIN_TABLE          2142
#define IDC_WB_NR_ORIGIN_COLUMNS        2144
#define IDC_WB_NR_DESTINATION_TABLE     2146
#define IDC_WB_NR_DESTINATION_COLUMNS   2148
#define IDC_WB_NR_ONE_TO_MANY           2150
#define IDC_WB_NR_MANY_TO_ONE           2151
#define IDC_WB_NR_OTHER                 2152
#define IDC_WB_NR_DESCRIPTION           2023
#define IDC_WB_NR_OWNER_AFTER           2178
#define IDC_WB_NR_KEY_ORDER             2071
#define IDC_WB_KO_ORIGIN_LIST           2153
#define IDC_WB_KO_DESTINATION_LIST      2154
#define IDC_WB_KO_ORIGIN_TABLE          2155
#define IDC_WB_KO_DESTINATION_TABLE     2156
#define IDC_WB_KO_ORIGIN_UP             2158
#define IDC_WB_KO_DESTINATION_UP        2159
#define IDC_WB_KO_DESTINATION_DOWN      2160
#define IDC_WB_KO_ORIGIN_DOWN           2161
// The key-order dialog's up and down buttons (named UPBMP and DOWNBMP).
#define IDB_WB_KEY_UP                   2057
#define IDB_WB_KEY_DOWN                 2058
#define IDS_WB_REL_ORIGIN               2260
#define IDS_WB_REL_DESTINATION          2261
#define IDS_WB_REL_TYPE                 2262
#define IDS_WB_REL_ONE_TO_MANY          2263
#define IDS_WB_REL_MANY_TO_ONE          2264
#define IDS_WB_REL_DELETE_QUESTION      2242
#define IDS_WB_REL_EDIT_CAPTION         2273
#define IDS_WB_REL_CREATE_CAPTION       2274
#define IDS_WB_REL_CHOOSE_ORIGIN        2225
#define IDS_WB_REL_CHOOSE_DESTINATION   2226
#define IDS_WB_REL_COUNTS_DIFFER        2227
#define IDS_WB_REL_SAME_COLUMN          2228
#define IDS_WB_REL_EXISTS               2229
#define IDS_WB_REL_LONG_COLUMN          2239
#define IDS_WB_REL_NOT_COMPARABLE       2240

// The workbook tree's context menus.
#define IDR_WB_MENU_TABLE               2062
#define IDR_WB_MENU_COLUMN              2063
#define IDR_WB_MENU_OWNER               2064
#define IDR_WB_MENU_WORKBOOK            2065
#define IDR_WB_MENU_DELETE_ONLY         2067
#define IDR_WB_MENU_PROCEDURE_OWNER     2069
#define IDR_WB_MENU_HIDE_LABEL          2070
#define IDR_WB_MENU_DATA_LABEL          2344
#define IDR_WB_MENU_JOV_QUERY           2345
#define IDR_WB_MENU_BACKGROUND          17129

// Commands of the workbook page.
#define ID_WB_DELETE                    30017
#define ID_WB_PROPERTIES                30018
#define ID_OPEN_WORKBOOK                30030
#define ID_WB_SAVE                      47267
#define ID_WB_SAVE_AS                   47268
#define ID_WB_CLOSE                     47286

// Host queries of a host workbook: their label, sheet and commands.
#define IDS_WB_QUERY_PROPERTIES_CAPTION 2347
#define IDS_WB_QUERY_PROPERTIES         51889
#define IDS_WB_UNDO_DELETE_QUERY        51910
#define IDD_WB_QUERY_GENERAL            21343
#define IDC_WB_QUERY_NAME               8260
#define IDC_WB_QUERY_DATA_SOURCE        8331
#define IDC_WB_QUERY_WORKBOOK           8333
#define IDC_WB_QUERY_TEXT               8334
#define IDC_WB_QUERY_OWNER              8335

#endif
