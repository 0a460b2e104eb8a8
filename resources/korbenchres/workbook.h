// Ids of the studio's workbook page: the workbook tree, its commands and
// the workbook documents' messages.
#ifndef KORBENCHRES_WORKBOOK_H
#define KORBENCHRES_WORKBOOK_H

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

// Commands of the workbook page.
#define ID_WB_DELETE                    30017
#define ID_WB_PROPERTIES                30018
#define ID_OPEN_WORKBOOK                30030
#define ID_WB_SAVE                      47267
#define ID_WB_SAVE_AS                   47268
#define ID_WB_CLOSE                     47286

#endif
