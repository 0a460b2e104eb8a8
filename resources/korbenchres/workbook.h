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

#endif
