// Symbols of the data objects' texts in the shared resource library
// (axl_data.rc): tree building, chart elements and the data objects'
// property names.
#ifndef KORVANE_SHAREDRES_AXL_DATA_H
#define KORVANE_SHAREDRES_AXL_DATA_H

#define IDS_ERR_MISSING_PARENT_COLUMN       12015
#define IDS_ERR_MISSING_CHILD_COLUMN        12016
#define IDS_ERR_SAME_TREE_COLUMNS           12017
#define IDS_ERR_UNKNOWN_TREE_COLUMN         12018
#define IDS_WARN_DUPLICATE_TREE_VALUES      12050
#define IDS_WARN_MISSING_CHILD_VALUES       12051
#define IDS_WARN_UNKNOWN_PARENT_VALUE       12052
#define IDS_WARN_CIRCULAR_TREE              12053
#define IDS_ERR_CREATE_OBJECT_FAILED        12068
#define IDS_WARN_TREE_FROM_CELLSET          12098
#define IDS_PROP_ROW_COUNT                  31769
#define IDS_PROP_STATUS_CODE                31770
#define IDS_PROP_STATUS_TEXT                31771
#define IDS_PROP_QUERY_COMPLETE             31772
#define IDS_PROP_NAME                       31773

#endif
