// Ids of the scene editor's windows: its display switches, its selection
// commands and the texts of its execution context.
#ifndef KORBENCHRES_DESIGN_VIEW_H
#define KORBENCHRES_DESIGN_VIEW_H

#define ID_SHOW_GRID 47099
#define ID_SHOW_GUIDES 47089
#define ID_SHOW_PAGE_BREAKS 47477
#define ID_FIND_IN_WORLD 47480
#define ID_OBJECT_PROPERTIES 47025
#define ID_OPEN_TEMPLATE 47171
#define ID_INSERT_LEVEL 47093
#define ID_SAVE_VIEWPOINT 47076
// The scene design window's two rows: focus either editor or the template
// selector, show or hide the template editor and selector.
#define ID_FOCUS_SCENE_EDITOR 47540
#define ID_FOCUS_TEMPLATE_EDITOR 47538
#define ID_FOCUS_TEMPLATE_SELECTOR 47539
#define ID_SHOW_TEMPLATE_EDITOR 47043
#define ID_SHOW_TEMPLATE_SELECTOR 47044
// The drawing views' viewpoint and zoom commands.
#define ID_CENTRE_ORIGIN 47532

#define IDS_DESIGN_ERROR_LIMIT 1103
// The run-time view's texts.
#define IDS_SCENE_INACCESSIBLE 12036
#define IDS_SCENE_LEFT_OUT_OF_WORLD 19042
#define IDS_SCENE_RUN_CANCELLED 17871
#define IDS_RUN_RESET_STALLED 17874
#define IDS_PREPARING_PRINT 1201
// Printing a scene without a printer installed.
#define IDS_INSTALL_PRINTER_FIRST 15373

// The studio's built-in stock pictures (scripts/make_stock_bitmaps.py).
#define IDB_STOCK_DEFAULT 216
#define IDB_STOCK_FORM 17331
#define IDB_STOCK_CONN_PT 17209
#define IDB_STOCK_UNKNOWN 19040
#define IDB_GRAPH_TABLE 18129
#define IDB_GRAPH_PIE 18130
#define IDB_GRAPH_CLUSTER 18137
#define IDB_GRAPH_OLD_TABLE 18141
#define IDB_GRAPH_MATRIX 18142
#define IDB_GRAPH_SPIRAL 18143
#define IDB_GRAPH_HORIZON 18144
#define IDB_GRAPH_ORG 18145
#define IDB_GRAPH_TREE 18146

// The scene editor's edits and tools.
#define IDS_CMD_MOVE 17264
#define IDS_CMD_INSERT 17265
#define IDS_CMD_RESIZE 17342
#define IDS_CMD_NUDGE 17343
#define IDS_TOOL_CANCELLED 17173
#define IDS_DATA_TEMPLATE_FAILED 17548
// In-place text editing: its undo name, the question before a formula's
// text is replaced, and the character-style commands it answers.
#define IDS_CMD_EDIT_TEXT 17319
#define IDS_REPLACE_COMPUTED_TEXT 17856
#define ID_TEXT_BOLD 47177
#define ID_TEXT_ITALIC 47178
#define ID_TEXT_UNDERLINE 47179
// The undo names of the style and the alignment commands.
#define IDS_CMD_PROPERTIES 17357
#define IDS_CMD_ALIGN 17341
// Spreading the selection with equal gaps across and up.
#define ID_DISTRIBUTE_ACROSS 47541
#define ID_DISTRIBUTE_DOWN 47542
// The selection tool's cursors over a table's left edge (select the row)
// and top edge (select the column).
#define IDC_SELECT_TABLE_COLUMN 21230
#define IDC_SELECT_TABLE_ROW 21231
// The scene editor's insert commands beside the factory ranges.
#define ID_INSERT_GRAPH 47066
#define ID_INSERT_AXIS 47111
#define ID_INSERT_DATA_SET 47026
#define ID_INSERT_ALIGNMENT_WINDOW 47103
#define ID_INSERT_TABLE 47230
#define ID_INSERT_TABLE_ROWS 47235
#define ID_INSERT_TABLE_COLUMNS 47236
#define ID_INSERT_TABLE_CELLS 47237
#define ID_INSERT_DRILLDOWN 47504
// The table insertion dialog in its three modes: rows, columns, cells.
#define IDD_TABLE_INSERT_ROWS 21232
#define IDD_TABLE_INSERT_COLUMNS 30060
#define IDD_TABLE_INSERT_CELLS 30061
#define IDC_TABLE_INSERT_COUNT 7222
#define IDC_TABLE_INSERT_SPIN 7228
#define IDC_TABLE_INSERT_BEFORE 8222
#define IDC_TABLE_INSERT_AFTER 8146
// The Insert menu's factory ranges: the n-th factory of a group answers
// the range's first id + n.
#define ID_INSERT_BASIC_FIRST 41000
#define ID_INSERT_BASIC_LAST 41099
#define ID_INSERT_DATA_SYMBOL_FIRST 41100
#define ID_INSERT_DATA_SYMBOL_LAST 41199
#define ID_INSERT_CONTROL_FIRST 41200
#define ID_INSERT_CONTROL_LAST 41299
#define ID_INSERT_CONNECTOR_FIRST 41300
#define ID_INSERT_CONNECTOR_LAST 41399
#define ID_INSERT_HOTSPOT_FIRST 41500
#define ID_INSERT_HOTSPOT_LAST 41599
#define ID_INSERT_ACTIVEX_FIRST 41700
#define ID_INSERT_ACTIVEX_LAST 41725

// The scene editor's context menus, by what is selected.
#define IDR_TABLE_CELLS_MENU 17379
#define IDR_MULTIPLE_NODES_MENU 17321
#define IDR_SCENE_MENU 17230
// The run-time view's menu.
#define IDR_RUNTIME_SCENE_MENU 17323
#define IDR_GRAPH_NODE_MENU 17317
#define IDR_DATA_NODE_MENU 17316
#define IDR_WORMHOLE_NODE_MENU 17318
#define IDR_NODE_MENU 17319

// Drawing order and grouping of the selected nodes.
#define ID_BRING_FORWARD 47204
#define ID_SEND_BACKWARD 47205
#define ID_GROUP_NODES 47263
#define ID_UNGROUP_NODES 47264
// The format bar's boxes and buttons beside bold, italic and underline:
// font name and size, grow and shrink, text colour, vertical alignment.
#define ID_FONT_NAME_BOX 32771
#define ID_FONT_SIZE_BOX 32772
#define ID_FONT_GROW 32775
#define ID_FONT_SHRINK 40022
#define ID_TEXT_COLOUR 32778
#define ID_TEXT_TOP 47434
#define ID_TEXT_MIDDLE 47435
#define ID_TEXT_BOTTOM 47436
// The number format of the selected texts and its dialog (its other
// controls are numbered in the dialog's class).
#define ID_NUMBER_FORMAT 47485
#define IDD_NUMBER_FORMAT 21307
#define IDC_NUMBER_FORMAT_TEXT 8271
// The status texts of copy, cut and delete.
#define IDS_ITEMS_COPIED 17170
#define IDS_ITEMS_CUT 17171
#define IDS_ITEMS_DELETED 17172
// Clipboard data that cannot be read (the shared library's 12048 says
// something else).
#define IDS_CLIPBOARD_DATA_MISSING 17175
// The multi-part tools' question after a part: %1 a part, %2 the shape.
#define IDS_ADD_MORE_PARTS 51906
// The scene commands: delete the shown level of detail, page setup.
#define ID_DELETE_LEVEL 47083
#define ID_SCENE_PAGE_SETUP 57605

#endif
