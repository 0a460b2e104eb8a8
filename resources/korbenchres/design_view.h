// Ids of the scene editor's windows: its display switches, its selection
// commands and the texts of its execution context.
#ifndef KORBENCHRES_DESIGN_VIEW_H
#define KORBENCHRES_DESIGN_VIEW_H

#define ID_SHOW_GRID 47099
#define ID_SHOW_GUIDES 47089
#define ID_SHOW_PAGE_BREAKS 47477
#define ID_FIND_IN_WORLD 47480
#define ID_OBJECT_PROPERTIES 47025
#define ID_INSERT_LEVEL 47093
#define ID_SAVE_VIEWPOINT 47076

#define IDS_DESIGN_ERROR_LIMIT 1103

// The scene editor's context menus, by what is selected.
#define IDR_TABLE_CELLS_MENU 17379
#define IDR_MULTIPLE_NODES_MENU 17321
#define IDR_SCENE_MENU 17230
#define IDR_GRAPH_NODE_MENU 17317
#define IDR_DATA_NODE_MENU 17316
#define IDR_WORMHOLE_NODE_MENU 17318
#define IDR_NODE_MENU 17319

#endif
