// Ids of the studio resource library (korbenchres.rc).
#ifndef KORBENCHRES_RESOURCE_H
#define KORBENCHRES_RESOURCE_H

#define IDS_WB_LIST_FONT_FACE           2275
#define IDS_WB_UNKNOWN_DATATYPE         2305
#define IDS_QP_LITERAL_TYPE             10515
#define IDS_WARN_PROPERTY_NOT_VALID     18990
#define IDS_WARN_EVENT_COMPILES_TO_NOTHING 18991
#define IDS_WB_INFER_LIMIT              51907
#define IDS_WB_INFER_START              51908
#define IDS_WB_INFER_DONE               51909

// Element kinds, shown in the messages about names.
#define IDS_OBJECT_KIND                 103
#define IDS_SCENE_KIND                  104
#define IDS_PARAMETER_KIND              17116
#define IDS_VIEWER_CLASS_KIND           17117
#define IDS_VIEWPOINT_KIND              17118
#define IDS_EXEC_RES_KIND               17193
#define IDS_IMAGE_KIND                  17305

// Levels of detail and viewer classes.
#define IDS_LEVEL_NAME_FORMAT           17162
#define IDS_LEVEL_DEFAULT_NAME          17226
#define IDS_ROOT_VIEWER_CLASS           17202

// Commands and undo.
#define IDS_EDIT_UNDO_TEXT              17213
#define IDS_EDIT_REDO_TEXT              17231
#define IDS_UNDO_NOT_KEPT_GO_ON         17232
#define IDS_EDIT_CANNOT_UNDO            17233
#define IDS_EDIT_CANNOT_REPEAT          17234
#define IDS_EDIT_REPEAT_TEXT            17235
#define IDS_CMD_NEW_SCENE               17270
#define IDS_CMD_RENAME_SCENE            17272
#define IDS_CMD_DELETE_SCENE            17280
#define IDS_CMD_INSERT_VIEWPOINT        17294
#define IDS_CMD_DELETE_VIEWPOINT        17295
#define IDS_CMD_RENAME_VIEWPOINT        17296
#define IDS_CMD_EDIT_VIEWPOINT          17297
#define IDS_CMD_INSERT_PARAMETER        17298
#define IDS_CMD_DELETE_PARAMETER        17299
#define IDS_CMD_RENAME_PARAMETER        17300
#define IDS_CMD_EDIT_PARAMETER          17301
#define IDS_COMMAND_CANNOT_BE_REDONE    20201

// Name bases of new elements.
#define IDS_SCENE_NAME_BASE             17348
#define IDS_QUERY_NAME_BASE             17349
#define IDS_RESOURCE_NAME_BASE          17351
#define IDS_COLOR_MAP_NAME_BASE         17352
#define IDS_CONNECTION_NAME_BASE        17353
#define IDS_COLOR_SEQUENCE_NAME_BASE    17354
#define IDS_PARAMETER_NAME_BASE         17359
#define IDS_IMAGE_NAME_BASE             18264

// Names refused, frame captions, component documents.
#define IDS_ELEMENT_NAME_EXISTS         17690
#define IDS_ELEMENT_CANNOT_TAKE_NAME    17704
#define IDS_VIEWER_CLASS_OWN_SUBCLASS   17719
#define IDS_VIEWER_CLASS_ALREADY_SUBCLASS 17720
#define IDS_NAME_NOT_IDENTIFIER         17741
#define IDS_FRAME_TITLE                 17748
#define IDS_FRAME_TITLE_SHORTENED       17861
#define IDR_COMPONENT_DOC_TEMPLATE      18500
#define IDS_COMPONENT_KIND_NAMES        18508
#define IDS_PARAMETER_VALUE_NOT_VALID   18992

// The dialogs of scenes, parameters and viewpoints.
#ifndef IDC_STATIC
#define IDC_STATIC                      (-1)
#endif
#define IDD_NEW_SCENE                   17040
#define IDD_RENAME_SCENE                17041
#define IDD_PARAMETER                   17042
#define IDD_VIEWPOINT                   17043
#define IDC_ITEM_NAME                   7100
#define IDC_ITEM_DESCRIPTION            7101
#define IDC_PARAMETER_TYPE_BOX          7102
#define IDC_PARAMETER_VALUE             7103

// Queries and their parameters.
#define IDS_QUERY_PARAMETERS_UNDETERMINED 17700
#define IDS_QUERY_NOT_VALID             17703
#define IDS_QUERY_PARAMETER_TYPE_UNDEFINED 17717
#define IDS_QUERY_PARAMETER_NO_DEFAULT  17724
#define IDS_PARAMETER_NAME_USED         17740
#define IDS_USE_DEFAULT_DATA_TYPE       17853
#define IDS_NULL_DEFAULT                17311
#define IDS_DEFAULT_TEXT_DATA_TYPE      17327
#define IDS_SUPPLY_A_VALUE              15312

// Open databases and their catalogues.
#define IDS_CATALOGUE_LOAD_FAILED       17227
#define IDS_LOADING_CATALOGUE           17325
#define IDS_CATALOGUE_LOADED            17326
#define IDS_ALREADY_CONNECTED           22002
#define IDS_DBMS_CONNECTING_TO          51565
#define IDS_DBMS_CONNECTED              51567
#define IDS_DBMS_CONNECTION_CLOSED      51569
#define IDS_DBMS_CONNECT_FAILED_TO      51601
#define IDS_DBMS_CONNECTED_TO           51602
#define IDS_DBMS_CONNECTING             51603
#define IDS_DBMS_CONNECT_FAILED         51604
#define IDS_BACKGROUND_WORK_RUNNING     51877
#define IDS_CATALOGUE_LOAD_CANCELLED    51880
#define IDS_DATA_SOURCE_REPLACED        51881

// The data-request manager.
#define IDS_UNKNOWN_CONNECTION          17590
#define IDS_INVALID_DATABASE_CONNECTION 17591
#define IDS_CONNECTION_DATA_SOURCE_NOT_OPEN 17606
#define IDS_EXECUTION_SUCCEEDED_STATEMENT 30429

// The query diagram.
#define IDS_QUERY_DIAGRAM_NO_WORKBOOK   30413
#define IDS_QUERY_DIAGRAM_SEVERAL_STATEMENTS 30415
#define IDS_QUERY_DIAGRAM_UNKNOWN_FORM  30416
#define IDS_QUERY_DIAGRAM_COMMENTS      30417
#define IDS_QUERY_DIAGRAM_NO_BRUSH      30419
#define IDS_QUERY_DIAGRAM_NO_PEN        30420

// Dialogs.
#define IDD_PARAMETER_ING               17021
#define IDC_PARAMETER_TYPE              7015
#define IDC_PARAMETER_NAME              7061
#define IDC_PARAMETER_DEFAULT           7062
#define IDC_PARAMETER_DESCRIPTION       7075
#define IDC_PARAMETER_HAS_DEFAULT       7193
#define IDD_CATALOG_IS_LOADING          21304
#define IDD_CREATE_WORKBOOK_TABLE       30008
#define IDD_WORKBOOK_LOAD_REQUEST       30031
#define IDD_TERMINATE_STATUS            30064
#define IDC_TERMINATE_STATUS_TEXT       1000

#endif
