// Ids of the graph wizard's map, cluster, form and tree kinds: their names
// (also their palette bitmaps), the pages' dialogs, controls and messages
// (graph_hierarchies.rc).
#ifndef KORBENCHRES_GRAPH_HIERARCHIES_H
#define KORBENCHRES_GRAPH_HIERARCHIES_H

// Numbers the strings, bitmaps, dialog templates and controls that a resource script and the
// wizard's C++ code must agree on. A kind's name string and its palette picture can carry the same
// number, because Windows looks resources up by type as well as by number.
#define IDS_CLUSTER_GRAPH_FACTORY       18137
#define IDS_LINEAR_MAP_FACTORY          18139
#define IDS_ORG_TREE_FACTORY            18145
#define IDS_INHERITANCE_TREE_FACTORY    18146
#define IDS_FAMILY_TREE_FACTORY         18147
// Equal to IDS_LINEAR_MAP_FACTORY, so one stored 18139 finds both the name and the picture;
// renumber the two together.
#define IDB_LINEAR_MAP_FACTORY          18139
#define IDB_FAMILY_TREE_FACTORY         18147
#define IDB_FORM_FACTORY                18140
#define IDS_PARENT_LINK_NAME            18255
#define IDS_CHILD_LINK_NAME             18256
#define IDS_ITEM_LINK_NAME              18257
#define IDS_BUTTON_LINK_NAME            18258
#define IDS_CHILD_SAME_AS_PARENT        17753
#define IDS_FAMILY_TREE_NOT_BUILT       22004

#define IDD_GW_CLUSTER_GRAPH            17041
#define IDD_GW_LINEAR_MAP_FORMAT        17042
#define IDD_GW_LINEAR_MAP_BOUNDARY      17044
#define IDD_GW_ORG_TREE                 17049
#define IDD_GW_INHERITANCE_TREE         17058
#define IDC_GW_HIER_DEPTH               7104
#define IDC_GW_HIER_PARENT              7232
#define IDC_GW_HIER_CHILD               7236
#define IDC_GW_HIER_LABEL               7238
#define IDC_GW_HIER_ADD_LABELS          7256
#define IDC_GW_MAP_BOUNDARY             7066
#define IDC_GW_MAP_OPEN                 7245
#define IDC_GW_MAP_CLOSED               7247
// The wizard's other page headers give their side bitmap 2043 too.
#define IDC_GW_HIER_SIDE_BITMAP         2043

#endif
