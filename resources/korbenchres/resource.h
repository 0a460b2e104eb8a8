// Ids of the studio resource library (korbenchres.rc).
#ifndef KORBENCHRES_RESOURCE_H
#define KORBENCHRES_RESOURCE_H

#include "publishing.h"
#include "worldtree.h"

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
#define IDS_COMPOSITE_WORD              17197
#define IDS_RECTANGLE_NODE_NAME         18075
#define IDS_COMPOSITE_NODE_NAME         18080
#define IDS_LINE_NODE_NAME              18072
#define IDS_POLYLINE_NODE_NAME          18073
#define IDS_POLYGON_NODE_NAME           18074
#define IDS_MULTI_POLYGON_NODE_NAME     18081
#define IDS_MULTI_POLYLINE_NODE_NAME    18082
#define IDS_ROUND_RECT_NODE_NAME        18076
#define IDS_ELLIPSE_NODE_NAME           18077
#define IDS_IMAGE_NODE_NAME             18078
#define IDS_WARN_NODE_DROPPED           18993
#define IDS_DATA_SET_NODE_NAME          17315
#define IDS_WORMHOLE_NODE_NAME          18079
#define IDS_WORMHOLE_SETTINGS_NAME      18241
#define IDS_WORMHOLE_UNKNOWN_SCENE      17503
#define IDS_PASTE_CLIPBOARD_FAILED      17622
#define IDS_CMD_EDIT_WORMHOLE           17377
#define IDD_WORMHOLE                    17029
#define IDC_WORMHOLE_DESTINATION        7202
#define IDC_WORMHOLE_ENTER_ON_CLICK     215
#define IDS_WARN_LEVEL_HIDDEN           18994
#define IDS_WARN_SHAPE_LINK_LEFT_OUT    18995
#define IDS_ALIGN_REFERENCE_MISSING     18996
#define IDS_OPTION_GROUP_NODE_NAME      21123
#define IDS_PANEL_NODE_NAME             18220
#define IDS_TABLE_NODE_NAME             18129
#define IDS_TABLE_ROW_NODE_NAME         18086
#define IDS_TABLE_CELL_NODE_NAME        18085
#define IDS_TABLE_CHILD_NOT_ROW         17589
#define IDS_TABLE_EMPTY                 17811
#define IDS_ROW_WITHOUT_TABLE           17580
#define IDS_INFO_NODE_NAME              18250
#define IDS_LOCATOR_GRAPH_IMAGES        17959
#define IDS_LOCATOR_GRAPH_NO_LOCATOR    18970
#define IDS_LOCATOR_GRAPH_DATA_SETS     18971
#define IDS_CANNOT_PASTE_NODE           17635
#define IDS_ROOT_VIEWER_CLASS           17202

// Commands and undo.
#define IDS_EDIT_UNDO_TEXT              17213
#define IDS_EDIT_REDO_TEXT              17231
#define IDS_UNDO_NOT_KEPT_GO_ON         17232
#define IDS_EDIT_CANNOT_UNDO            17233
#define IDS_EDIT_CANNOT_REPEAT          17234
#define IDS_EDIT_REPEAT_TEXT            17235
#define IDS_CMD_DELETE_QUERY            17268
#define IDS_CMD_NEW_QUERY               17269
#define IDS_CMD_NEW_SCENE               17270
#define IDS_CMD_RENAME_QUERY            17271
#define IDS_CMD_RENAME_SCENE            17272
#define IDS_CMD_DELETE_SCENE            17280
#define IDS_CMD_INSERT_COLOR_MAP        17276
#define IDS_CMD_DELETE_COLOR_MAP        17277
#define IDS_CMD_RENAME_COLOR_MAP        17278
#define IDS_CMD_EDIT_COLOR_MAP          17279
#define IDS_CMD_INSERT_COLOR_SEQUENCE   17281
#define IDS_CMD_DELETE_COLOR_SEQUENCE   17282
#define IDS_CMD_EDIT_COLOR_SEQUENCE     17283
#define IDS_CMD_RENAME_COLOR_SEQUENCE   17284
#define IDS_CMD_INSERT_IMAGE            17285
#define IDS_CMD_DELETE_IMAGE            17286
#define IDS_CMD_RENAME_IMAGE            17287
#define IDS_CMD_EDIT_IMAGE              17288
#define IDS_CMD_INSERT_VIEWPOINT        17294
#define IDS_CMD_DELETE_VIEWPOINT        17295
#define IDS_CMD_RENAME_VIEWPOINT        17296
#define IDS_CMD_EDIT_VIEWPOINT          17297
#define IDS_CMD_INSERT_PARAMETER        17298
#define IDS_CMD_DELETE_PARAMETER        17299
#define IDS_CMD_RENAME_PARAMETER        17300
#define IDS_CMD_EDIT_PARAMETER          17301
#define IDS_CMD_EDIT_QUERY_PARAMETERS   17302
#define IDS_CMD_NEW_QUERY_PARAMETER     51853
#define IDS_CMD_TYPE_SQL                17228
#define IDS_CMD_PASTE_QUERY_PARAMETER   51854
#define IDS_CMD_DELETE_QUERY_PARAMETER  51855
#define IDS_QUERY_ALREADY_EXISTS        17609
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
#define IDR_PROJECT_DOC_TEMPLATE        17102
#define IDS_COMPONENT_KIND_NAMES        18508
#define IDS_PARAMETER_VALUE_NOT_VALID   18992

// Project, workspace and component files.
#define IDS_REPOSITORY_OPENING          17142
#define IDS_REPOSITORY_OPENED           17144
#define IDS_REPOSITORY_WORLD_NOT_FOUND  17146
#define IDS_PROJECT_SAVING              17148
#define IDS_PROJECT_OPENED              17150
#define IDS_PROJECT_SAVED_AS            17188
#define IDS_PROJECT_FILE_FILTER         18517
#define IDS_DEFAULT_PROFILE_NAME        17364
#define IDS_PROJECT_INVALID_FORMAT      17567
#define IDS_INVALID_WORLD_NAME          17805
#define IDS_UNKNOWN_IMAGE_FORMAT        17729
#define IDS_CHANGE_IMAGE_REFERENCES     17866
#define IDS_IMPORT_IMAGE_TITLE          18270
#define IDS_SAVE_CHANGES_TO_WORLD       17851
#define IDS_COMPONENT_FILE_FILTER       18501
#define IDS_BROWSE_FOR_COMPONENT        18502
#define IDS_COMPONENT_BAD_FILE_NAME     18503
#define IDS_COMPONENT_UNEXPECTED_KIND   18504
#define IDS_REMOVE_COMPONENT_FROM_WORLD 18506
#define IDS_SAVE_CONVERTED_WORLD        18507
#define IDS_PROJECT_FILE_READ_ONLY      18510
#define IDS_PROJECT_FILE_EXISTS         18511
#define IDS_SAVE_LIST_PROJECT           18512
#define IDS_SAVE_LIST_COMPONENT         18514
#define IDS_WORKSPACE_FORMAT_UNKNOWN    18515
#define IDS_FILE_CHANGED_ON_DISK        18516
#define IDS_WORLD_CHANGED_OUTSIDE       18530
#define IDS_WORLD_CHANGED_OUTSIDE_LOSING 18531
#define IDS_SAVE_NOT_FINISHED           18532
#define IDS_WORLD_NOT_SAVED             18533
#define IDS_COMPONENT_UNKNOWN_ELEMENT   22001
#define IDS_PROJECT_STORE_FAILED        30368
#define IDS_STORE_SCENE_NOT_FOUND       30369
#define IDS_STORE_QUERY_NOT_FOUND       30370
#define IDS_STORE_IMAGE_NOT_FOUND       30371
#define IDS_WORLD_EXISTS_IN_FOLDER      30372
#define IDS_WORKSPACE_READ_ONLY         30376
#define IDS_DATA_SOURCE_NOT_FOUND       51883
#define IDS_DATA_SOURCES_NOT_FOUND      51884
#define IDS_DATA_SOURCE_NOT_DEFINED     51926
#define IDS_DATA_SOURCES_NOT_DEFINED    51927

// The dialogs of scenes, parameters and viewpoints.
#ifndef IDC_STATIC
#define IDC_STATIC                      (-1)
#endif
#define IDD_NEW_SCENE                   30063
#define IDD_RENAME                      17018
#define IDC_RENAME_NAME                 7104
#define IDS_NEW_QUERY_FAILED            17707
#define IDS_COPY_WORKBOOK_TO_WORLD      51537
#define IDS_MENU_CLOSE_WORLD            17385
#define IDS_MENU_SAVE_WORLD             17386
#define IDS_MENU_SAVE_WORLD_AS          17387
#define IDS_REPLACE_WORKBOOK_FILE       51538
#define IDS_SAVE_CHANGED_WORKBOOKS      51500
#define IDS_SAVE_CHANGED_WORKBOOKS_ASK  51501
#define ID_INSERT_QUERY                 47526

// The world database settings sheet (command 47166).
#define ID_WORLD_DATABASE_OPTIONS       47166
#define IDS_WORLD_SETTINGS              17360
#define IDS_WS_DATA_CONTROL             17361
#define IDS_WS_SPATIAL_QUERIES          17362
#define IDS_WS_SPATIAL_TEMPLATE_NEEDED  17739
#define IDD_WS_DATA_CONTROL             21026
#define IDD_WS_SPATIAL_QUERIES          21025
#define IDC_WS_DATASHEET_LIMIT_ON       1001
#define IDC_WS_DIRTY_READS              1002
#define IDC_WS_DATASHEET_LIMIT          1003
#define IDC_WS_QUERY_LIMIT_ON           7246
#define IDC_WS_QUERY_LIMIT              7105
#define IDC_WS_LOCAL_FORMATTING         2364
#define IDC_WS_SPATIAL_ON               7304
#define IDC_WS_SPATIAL_TEMPLATE         7305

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
// The save-files dialog (dockui/save_files_dlg.h) and its list.
#define IDD_SAVE_FILES                  21303
#define IDC_SAVE_FILE_LIST              8270
#define IDC_TERMINATE_STATUS_TEXT       8261

// The formula language: its messages, categories and function help.
#define IDS_FORMULA_ARGUMENTS_MISSING   17544
#define IDS_FORMULA_NOT_VALID           17546
#define IDS_FORMULA_ERROR_FRAME         17547
#define IDS_FORMULA_UNEXPECTED_ARGUMENT 17549
#define IDS_FORMULA_TOO_DEEP            17545
#define IDS_FORMULA_ITEM_NAME           17571
#define IDS_FORMULA_QUERY_FUNCTION      17588
#define IDS_FORMULA_NO_DELIMITER        17605
#define IDS_FORMULA_BRACKETS            17706
#define IDS_FORMULA_WRONG_TYPE          17709
#define IDS_FORMULA_MUST_BE_CONSTANT    17731
#define IDS_FORMULA_UNKNOWN_PROPERTY    17750
#define IDS_FORMULA_ARGUMENT_NOT_CONSTANT 17751
#define IDS_FORMULA_UNKNOWN_MEMBER      17752
#define IDS_FUNCTION_CATEGORIES         17985
#define IDS_HELP_STRTONUM               19199
#define IDS_HELP_MIN                    19200
#define IDS_HELP_MAX                    19201
#define IDS_HELP_ISVIEWER               19202
#define IDS_HELP_STOCKIMAGE             19203
#define IDS_HELP_NUMTOSTR               19205
#define IDS_HELP_BOOLTOSTR              19206
#define IDS_HELP_PTTOSTR                19207
#define IDS_HELP_POLYTOSTR              19208
#define IDS_HELP_BOOLTONUM              19209
#define IDS_HELP_FORMATNUM              19210
#define IDS_HELP_NUMTOBOOL              19211
#define IDS_HELP_IF                     19212
#define IDS_HELP_HASPARENT              19213
#define IDS_HELP_HASCHILDREN            19214
#define IDS_HELP_HASSIBLINGS            19215
#define IDS_HELP_CHILDDEPTH             19216
#define IDS_HELP_SIBLINGNUMBER          19217
#define IDS_HELP_SIBLINGCOUNT           19218
#define IDS_HELP_CHILDCOUNT             19219
#define IDS_HELP_POINTNUMBER            19220
#define IDS_HELP_POINTCOUNT             19221
#define IDS_HELP_POLYSETTOSTR           19222
#define IDS_HELP_FIELD                  19223
#define IDS_HELP_FIELDVALUE             19224
#define IDS_HELP_ISNULL                 19225
#define IDS_HELP_PT                     19230
#define IDS_HELP_SPT                    19231
#define IDS_HELP_POLY                   19232
#define IDS_HELP_SPOLY                  19233
#define IDS_HELP_POLYSET                19234
#define IDS_HELP_SPOLYSET               19235
#define IDS_HELP_RWINDING               19236
#define IDS_HELP_STRTOTEXTSET           19250
// Event actions.
#define IDS_PRE_JUMP_METHOD             17152
#define IDS_GLOBAL_PARAMETERS_SCOPE     51860

#include "factories.h"
// Level-of-detail, shape and property-bag commands and the level-of-detail
// editor.
#define IDS_CMD_INSERT_LOD              17307
#define IDS_CMD_DELETE_LOD              17308
#define IDS_CMD_INSERT_FORMAT           17309
#define IDS_CMD_DELETE_FORMAT           17310
#define IDS_CMD_INSERT_METHOD           17316
#define IDS_CMD_DELETE_METHOD           17317
#define IDS_CMD_EDIT_METHOD             17318
#define IDS_CMD_GROUP_ELEMENTS          17320
#define IDS_CMD_UNGROUP_ELEMENTS        17321
#define IDS_CMD_DRILLDOWN               17358
#define IDS_CMD_INSERT_SHAPES           17370
#define IDS_CMD_DELETE_SHAPES           17371
#define IDS_CMD_REORDER_FORMAT          17372
#define IDS_CMD_REORDER_SHAPES          17373
#define IDS_CMD_EDIT_PROPERTY           17374
#define IDS_CMD_EDIT_BINDING            17375
#define IDS_CMD_EDIT_LOD_TRANSITIONS    17376
#define IDS_LOD_START_WITH_PREVIOUS     17252
#define IDS_MAKING_ELEMENT_FAILED       17611
#define IDS_RENAME_NAME_EXISTS          17712
#define IDS_INVALID_TRANSITION_LEVEL    17737
#define IDS_LOD_GRID_HEADERS            17976
#define IDD_LOD_EDITOR                  17034
#define IDC_LOD_GRID                    7321

#endif

// Inserting existing component files.
#define IDS_NOT_A_QUERY_FILE            23
#define IDS_NOT_A_SCENE_FILE            24
#define IDS_INSERT_EXISTING_QUERY       25
#define IDS_INSERT_EXISTING_SCENE       26
#define IDS_ELEMENT_ALREADY_IN_WORLD    17691
#define IDS_INSERT_COMPONENT            18505
#define IDS_UNKNOWN_ELEMENT_TYPE        18509

// Commands of the project document.
#define ID_INSERT_EXISTING_SCENE        47000
#define ID_INSERT_EXISTING_QUERY        47031
#define ID_INSERT_COMPONENT             41600
#define ID_INSERT_COLOR_MAP             47104
#define ID_INSERT_COLOR_SEQUENCE        47163
#define ID_INSERT_STOCK_IMAGE           47164

// Visible design nodes: text, data symbols, data sets and forms, query links
// and controls.
#define IDS_EXPRESSION_PLACEHOLDER      17190
#define IDS_FORM_IMAGE_NAME             17273
#define IDS_UNKNOWN_STOCK_IMAGE_NAME    18273
#define IDS_QUERY_COLUMNS_UNDETERMINED  17608
#define IDS_NODE_LINKED_TO_OTHER_QUERY  17645
#define IDS_QUERY_PARAM_NO_VALUE        17714
#define IDS_QUERY_PARAM_BAD_VALUE       17715
#define IDS_QUERY_PARAM_NO_VALUE_IN_SCENE 19041
#define IDS_UNKNOWN_QUERY_IN_SCENE      17734
#define IDS_NODE_WITHOUT_DATA_LINK      18997
#define IDS_FACTORY_NOT_STORABLE        18998
#define IDS_LABEL_BAR_X_FIXED           17820
#define IDS_LABEL_BAR_Y_FIXED           17821
#define IDS_EVENT_BAND_Y_FIXED          17822
#define IDS_EVENT_BAND_X_FIXED          17823
#define IDS_SYMBOL_WIDTH_FIXED          17824
#define IDS_SYMBOL_HEIGHT_FIXED         17825
#define IDS_TEXT_NODE_NAME              18071
#define IDS_DATA_FORM_NODE_NAME         18140
#define IDS_MARKER_NODE_NAME            18161
#define IDS_VERT_VALUE_BAR_NODE_NAME    18162
#define IDS_HORZ_VALUE_BAR_NODE_NAME    18163
#define IDS_STOCK_BAR_NODE_NAME         18164
#define IDS_CANDLE_BAR_NODE_NAME        18165
#define IDS_VERT_EVENT_BAND_NODE_NAME   18166
#define IDS_HORZ_EVENT_BAND_NODE_NAME   18167
#define IDS_PIE_SLICE_NODE_NAME         18169
#define IDS_VERT_LABEL_BAR_NODE_NAME    18170
#define IDS_HORZ_LABEL_BAR_NODE_NAME    18171
#define IDS_QUERY_LINK_NODE_NAME        18239
#define IDS_CHART_DATA_SET_WITHOUT_SERIES 18999

// The names of new control nodes, by control type.
#define IDS_CONTROL_NAME_COMBO_BOX            18098
#define IDS_CONTROL_NAME_LIST_BOX             18099
#define IDS_CONTROL_NAME_RICH_TEXT            18100
#define IDS_CONTROL_NAME_WEB_BROWSER          18101
#define IDS_CONTROL_NAME_MEDIA_PLAYER         18102
#define IDS_CONTROL_NAME_TEXT_BOX             18103
#define IDS_CONTROL_NAME_CHECK_BOX            18104
#define IDS_CONTROL_NAME_OPTION_BUTTON        18105
#define IDS_CONTROL_NAME_BUTTON               18106
#define IDS_CONTROL_NAME_HORZ_SLIDER          18107
#define IDS_CONTROL_NAME_VERT_SLIDER          18108
#define IDS_CONTROL_NAME_ANIMATED_GIF         18172
#define IDS_CONTROL_NAME_PIE3D                300
#define IDS_CONTROL_NAME_PIE3D_SMOOTH         301
#define IDS_CONTROL_NAME_TORUS3D              302
#define IDS_CONTROL_NAME_BAR3D                303
#define IDS_CONTROL_NAME_COLUMN3D             304
#define IDS_CONTROL_NAME_OBLIQUE3D            305
#define IDS_CONTROL_NAME_AREA3D               306
#define IDS_CONTROL_NAME_RIBBON3D             307
#define IDS_CONTROL_NAME_SURFACE3D            308
#define IDS_CONTROL_NAME_POINT3D              309
#define IDS_CONTROL_NAME_BUBBLE3D             310
#define IDS_CONTROL_NAME_STACK_BAR3D          311
#define IDS_CONTROL_NAME_STACK_COLUMN3D       312
#define IDS_CONTROL_NAME_STACK_LINE3D         313
#define IDS_CONTROL_NAME_STACK_AREA3D         314
#define IDS_CONTROL_NAME_STOCK3D              315
#define IDS_CONTROL_NAME_FLOAT_BAR3D          316
#define IDS_CONTROL_NAME_RADAR3D              317
#define IDS_CONTROL_NAME_POLAR3D              318
#define IDS_CONTROL_NAME_SHMOO3D              319
#define IDS_CONTROL_NAME_TEXT3D               320
#define IDS_CONTROL_NAME_CLOCK3D              321
#define IDS_CONTROL_NAME_LEGEND3D             322
#define IDS_QUERY_WITHOUT_WORLD         18980
// Axis and chart nodes.
#define IDS_AXIS_NODE_NAME              18117
#define IDS_X_AXIS_NODE_NAME            18118
#define IDS_Y_AXIS_NODE_NAME            18119
#define IDS_PIE_CHART_NODE_NAME         18420
#define IDS_PIE_CHART_3D_NODE_NAME      18421
#define IDS_PIE_SERIES_NODE_NAME        18450
#define IDS_PIE_SERIES_3D_NODE_NAME     18451
#define IDS_COLUMN_SERIES_NODE_NAME     18452
#define IDS_PIE_POINT_NODE_NAME         18475
#define IDS_PIE_POINT_3D_NODE_NAME      18476
#define IDS_COLUMN_POINT_NODE_NAME      18477
#define IDS_CHART_X_AXIS_NODE_NAME      18495
#define IDS_CHART_Y_AXIS_NODE_NAME      18496
#define IDS_CHART_Z_AXIS_NODE_NAME      18497
#define IDS_CHART_X_LABEL_AXIS_NODE_NAME 18498
#define IDS_CHART_Y_LABEL_AXIS_NODE_NAME 18499
#define IDS_AXIS_TYPE_NOT_SUPPORTED     22000
// Connection points and connectors.
#define IDS_CONN_PT_NODE_NAME           18090
#define IDS_STRAIGHT_CONNECTOR_NODE_NAME 18091
#define IDS_ELBOW_CONNECTOR_NODE_NAME   18092
#define IDS_CURVED_CONNECTOR_NODE_NAME  18093
#define IDS_CONN_PT_IMAGE_NAME          17274
// Crosstabs.
#define IDS_CROSSTAB_NODE_NAME          21314
#define IDS_CROSSTAB_ROW_NODE_NAME      18521
#define IDS_CROSSTAB_CELL_NODE_NAME     18520
// The world tree: its window, its categories' titles.
#define IDC_WORLD_TREE                  17133
#define IDS_WT_GENERAL                  19100
#define IDS_WT_SCENES                   19101
#define IDS_WT_QUERIES                  19102
#define IDS_WT_LOCAL                    19103
#define IDS_WT_VIEWPOINTS               19104
#define IDS_WT_PARAMETERS               19105
#define IDS_WT_IMAGES                   19106
#define IDS_WT_COLOR_MAPS               19107
#define IDS_WT_COLOR_SEQUENCES          19108
#define IDS_WT_VIEWER_CLASSES           19109
#define IDS_WT_WORKBOOKS                19110
#define IDS_WT_QUERY_PARAMETERS         19111
#define IDS_WT_OUTPUT_COLUMNS           19112
#define IDS_WT_CONNECTIONS              19113
// The question whether a new image goes into the active scene.
#define IDS_ADD_IMAGE_TO_SCENE          51701
// A component document's own save commands and their menu texts.
#define ID_SAVE_COMPONENT               47010
#define ID_SAVE_COMPONENT_AS            47011
#define IDS_SAVE_COMPONENT_MENU         17391
#define IDS_SAVE_COMPONENT_AS_MENU      17392
// Viewer classes: the dialog, the commands' names and the question whether a
// class under several parents goes from all of them.
#define IDD_VIEWER_CLASS                17025
#define IDC_VIEWER_CLASS_NAME           7192
#define IDS_CMD_INSERT_VIEWER_CLASS     17289
#define IDS_CMD_DELETE_VIEWER_CLASS     17290
#define IDS_CMD_RENAME_VIEWER_CLASS     17291
#define IDS_CMD_EDIT_VIEWER_CLASS       17292
#define IDS_CMD_INSERT_VIEWER_SUBCLASS  17293
#define IDS_DELETE_EVERY_VIEWER_CLASS_COPY 18022
#define ID_INSERT_VIEWER_CLASS          47068

#include "shell.h"
#include "workbook.h"
#include "import_wizard.h"
#include "design_view.h"
#include "dialogs.h"
#include "querywiz.h"
#include "datasheet.h"
#include "sql_editor.h"
#include "inspector.h"
#include "drilldown.h"
#include "event_actions.h"
#include "graph_wizard.h"
#include "query_designer.h"
#include "colour_editors.h"
#include "graph_patterns.h"
#include "host_charts.h"
#include "control_steps.h"
#include "graph_hierarchies.h"
#include "graph_kinds.h"
#include "in_place_editor.h"
