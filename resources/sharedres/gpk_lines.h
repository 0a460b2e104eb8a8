// Resources of the graphics library's lines and links: the property names of
// the arrowheads, lines, links and connection points (members of the one
// property-name table, 31600 and up), the names of the attach locations, the
// link messages, and the template of the shaded pipes.
#ifndef KORVANE_SHAREDRES_GPK_LINES_H
#define KORVANE_SHAREDRES_GPK_LINES_H

#define IDS_PROP_STYLE                  31635
#define IDS_PROP_START_POINT            31708
#define IDS_PROP_END_POINT              31709
#define IDS_PROP_CONNECTION_LOCATION    31835
#define IDS_PROP_FROM_TOKEN             31836
#define IDS_PROP_TO_TOKEN               31837
#define IDS_PROP_LINK_LABEL_POSITION       31838
#define IDS_PROP_CP_FROM_ATTACH_POINT   31839
#define IDS_PROP_CP_TO_ATTACH_POINT     31840
#define IDS_PROP_PIPE_STYLE             31841
#define IDS_PROP_FROM_ATTACH_POINT      31842
#define IDS_PROP_TO_ATTACH_POINT        31843
#define IDS_PROP_MIN_STUB_LENGTH        31844
#define IDS_PROP_CP_MIN_STUB_LENGTH     31846

// Value names: the nine attach locations, and the four sides a right-angle
// link leaves or enters by (the values 1, 3, 5, 7).
#define IDS_ATTACH_LOCATION_NAMES       15145
#define IDS_ATTACH_SIDE_NAMES           15153

// Messages of the links.
#define IDS_ERR_CIRCULAR_LINK_LABEL     12009
#define IDS_ERR_NO_CONNECTION_OBJECTS   12039

// The pipe template: six 6 x 6 tiles (horizontal and vertical sections,
// then the four elbows).
#define IDB_PIPE_TEMPLATE               11017

#endif
