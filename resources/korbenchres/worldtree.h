// Ids of the world tree's pictures (worldtree.rc); the icons go by the
// items' resource numbers.
#ifndef KORBENCHRES_WORLDTREE_H
#define KORBENCHRES_WORLDTREE_H

// Ties the resource script and the code to the same numbers for the world tree, the pseudo-code
// report, the code view and the navigation structure. A resource is found by type and number
// together, so a bitmap and a string may share a number, but two strings of one module may not.
// The values are not in ascending order, so search the whole list before taking a new one, and
// rebuild both script and code after a change.
#define IDB_WORLD_TREE_STATES 2059


// The pseudo-code report's texts.
#define IDS_CODE_PROPERTIES             17400
// Windows stores strings in blocks of sixteen: 17400 / 16 is 1087, remainder 8, so this text is
// entry 8 of block 1088. LoadString does that arithmetic itself.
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
// The run that starts at 17400 ends at 17428. The report's texts from here on lie at scattered
// numbers, so a loop over consecutive ids does not reach them.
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
#define IDS_PRINTER_NOT_READY      51970
// The code view's commands and help.
#define ID_CODE_SHOW_AS_TEXT            47543
// The two display commands skip 47544, so a handler range from one to the other also takes in that
// number.
#define ID_CODE_SHOW_AS_RICH_TEXT       47545
#define ID_CODE_FIND_NEXT               47124
#define IDH_CODE_VIEW                   18306
// The world tree's commands and context menus.
#define ID_TREE_NEW_PARAMETER           47067
#define ID_TREE_ADD_SUBCLASS            47071
#define ID_TREE_OPEN                    47078
#define ID_TREE_OPEN_QUERY              47097
#define ID_TREE_RENAME                  47161
#define IDR_WORLD_TREE_BACKGROUND       17124
// 201 is also IDS_DEFAULT_VIEWPOINT in the shared library's axl_world.h; the module handle given
// to the load decides which text comes back.
#define IDS_DEFAULT_VIEWPOINT_NAME      201
#define IDS_LABEL_EDIT_UNDO             11101
#define IDS_LABEL_EDIT_REDO             11102
#define ID_TREE_ATTACH_WORKBOOK         30029
// Differs by one letter from ID_TREE_OPEN_CONNECTION (47522), which is a separate command.
#define ID_TREE_OPEN_CONNECTIONS        30057
#define ID_TREE_EDIT_CONNECTION         30063
// WM_COMMAND carries the id as an unsigned 16-bit word. Held in a signed short, 47519 would become
// -18017 and match no case label.
#define ID_TREE_RENAME_CONNECTION       47519
#define ID_TREE_CLOSE_CONNECTIONS       47520
#define ID_TREE_INSERT_CONNECTION       47521
#define ID_TREE_OPEN_CONNECTION         47522
#define ID_TREE_CLOSE_CONNECTION        47523
#define ID_TREE_DELETE_CONNECTION       47524
#define ID_TREE_REMOVE_PARENT_CLASS     47072
#define ID_TREE_EDIT_TRANSITIONS        47082
#define ID_TREE_OPEN_WORMHOLE           47094
#define ID_TREE_EDIT_WORMHOLE           47095
#define ID_TREE_OPEN_MASTER             47096
#define ID_TREE_CHANGE_QUERY            47098
#define ID_TREE_GO_TO_VIEWPOINT         47100
#define ID_TREE_UPDATE_VIEWPOINT        47101
#define ID_TREE_ADD_TO_PALETTE          47482
#define ID_TREE_SET_AS_DEFAULT          47483
#define ID_TREE_INSERT_QUERY_PARAMETER  47495


// The navigation structure: placing items by the layout again.
#define ID_NAV_POSITION_AUTOMATICALLY   47170

// The navigation structure's linking messages.
#define IDS_NAV_LINK_NAME_NOT_PLAIN     17637
#define IDS_NAV_LINK_OUT_OF_SCOPE       17638
#define IDS_NAV_LINK_HIDDEN             17639
#define IDS_NAV_LINK_SAME               17640
// The structure view's copy could not write its record.
#define IDS_NAV_COPY_FAILED             17633

#endif
