// Ids of the world tree's pictures (worldtree.rc); the icons go by the
// items' resource numbers.
#ifndef KORBENCHRES_WORLDTREE_H
#define KORBENCHRES_WORLDTREE_H

#define IDB_WORLD_TREE_STATES 2059


// The pseudo-code report's texts.
#define IDS_CODE_PROPERTIES             17400
#define IDS_CODE_EVENTS                 17401
#define IDS_CODE_TRANSITION             17402
#define IDS_CODE_MAX_ZOOM               17403
#define IDS_CODE_NONE                   17404
#define IDS_CODE_GLOBAL_PARAMETERS      17405
#define IDS_CODE_BUILT_IN               17406
#define IDS_CODE_VIEWER_CLASSES         17407
#define IDS_CODE_BASE_CLASSES           17408
#define IDS_CODE_COLOR_MAPS             17409
#define IDS_CODE_COLOR_SEQUENCES        17410
#define IDS_CODE_IMAGES                 17411
#define IDS_CODE_CONNECTIONS            17412
#define IDS_CODE_QUERIES                17413
#define IDS_CODE_QUERY_PARAMETERS       17414
#define IDS_CODE_CONNECTION             17415
#define IDS_CODE_SQL                    17416
#define IDS_CODE_NULL                   17417
#define IDS_CODE_SCENES                 17418
#define IDS_CODE_LOCAL_PARAMETERS       17419
#define IDS_CODE_VIEWPOINTS             17420
#define IDS_CODE_MAXIMUM                17421
#define IDS_CODE_ITEMS                  17422
#define IDS_CODE_COLOR_BREAKS           17423
#define IDS_CODE_BLENDED_COLORS         17424
#define IDS_CODE_BELOW                  17425
#define IDS_CODE_ABOVE                  17426
#define IDS_CODE_DATA_SOURCE            17427
#define IDS_CODE_DESTINATION            17428
#define IDS_CODE_GENERATING             17261
#define IDS_CODE_QUERY_GROUP            336
#define IDS_CODE_WORLD_HEADER           17964
#define IDS_CODE_PARAMETER_FIELDS       17965
#define IDS_CODE_ACCESS_KINDS           17966
#define IDS_CODE_CONNECTION_FIELDS      17967
#define IDS_CODE_QUERY_PARAMETER_FIELDS 17968
#define IDS_CODE_VIEWPOINT_FIELDS       17969
#define IDS_CODE_WORKBOOK_DATA          51574
#define IDS_CODE_WORKBOOK_NAME          51575
#define IDS_CODE_WORKBOOK_FILE          51576
#define IDS_CODE_WORKBOOK_SAVED_IN      51577
#define IDS_CODE_WORKBOOK_TARGET        51578
#define IDS_CODE_YES                    51702
#define IDS_CODE_NO                     51703
#define IDS_CODE_LINE_COLUMN            17204
// The code view's commands and help.
#define ID_CODE_SHOW_AS_TEXT            47543
#define ID_CODE_SHOW_AS_RICH_TEXT       47545
#define IDH_CODE_VIEW                   18306
// The world tree's commands and context menus.
#define ID_TREE_NEW_PARAMETER           47067
#define ID_TREE_ADD_SUBCLASS            47071
#define ID_TREE_OPEN                    47078
#define ID_TREE_OPEN_QUERY              47097
#define ID_TREE_RENAME                  47161
#define IDR_WORLD_TREE_BACKGROUND       17124

#endif
