// Symbols of the run-time world's texts in the shared resource library
// (axl_world.rc): world files, scene objects, graphs and their property and
// event names.
#ifndef KORVANE_SHAREDRES_AXL_WORLD_H
#define KORVANE_SHAREDRES_AXL_WORLD_H

#define IDS_DEFAULT_VIEWPOINT               201
#define IDS_CONFIRM_OVERWRITE_FILE          12041
#define IDS_WARN_RECURSIVE_INITIALIZE       12042
#define IDS_ERR_FAILED_TO_LOAD              12030
#define IDS_EVENT_INITIALIZE                12241
#define IDS_EVENT_LOAD_COMPLETE             12242
#define IDS_EVENT_VIEWER_MOVE               12243
#define IDS_UNSUPPORTED_SCHEMA              30370
#define IDS_PROP_BK_COLOR                   31874
#define IDS_PROP_DRAWING_LOCATOR            31905
#define IDS_PROP_PLOT_AREA_WIDTH            31908
#define IDS_PROP_PLOT_AREA_HEIGHT           31909
#define IDS_PROP_BOUNDARY                   31910
#define IDS_PROP_SCALE_TO_WINDOW            31912
#define IDS_PROP_SCENE_WIDTH                31913
#define IDS_PROP_SCENE_HEIGHT               31914
#define IDS_PROP_CLICK_ZOOM_FACTOR          31915
#define IDS_PROP_ALLOW_AD_HOC_JUMPS         31916
#define IDS_PROP_DATA_REFRESH_INTERVAL      31917

#endif
