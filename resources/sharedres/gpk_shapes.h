// Strings of the graphics library's shapes: the property names of the box
// shapes, polygons, point sets, markers, text and pictures (members of the
// one property-name table, 31600 and up), and the value names of the marker
// shapes and the text alignments.
#ifndef KORVANE_SHAREDRES_GPK_SHAPES_H
#define KORVANE_SHAREDRES_GPK_SHAPES_H

#define IDS_PROP_TEXT                   31646
#define IDS_PROP_LOCATION_ANCHOR        31648
#define IDS_PROP_FIT_WIDTH              31649
#define IDS_PROP_FIT_HEIGHT             31650
#define IDS_PROP_HORZ_ALIGNMENT         31651
#define IDS_PROP_VERT_ALIGNMENT         31652
#define IDS_PROP_LEFT_MARGIN            31653
#define IDS_PROP_RIGHT_MARGIN           31654
#define IDS_PROP_TOP_MARGIN             31655
#define IDS_PROP_BOTTOM_MARGIN          31656
#define IDS_PROP_BORDER                 31658
#define IDS_PROP_SCALE_WIDTH            31699
#define IDS_PROP_SCALE_HEIGHT           31700
#define IDS_PROP_MARKER_STYLE           31701
#define IDS_PROP_MARKER_SIZE            31702
#define IDS_PROP_SCALEABLE              31703
#define IDS_PROP_MARKER_VISIBLE         31704
#define IDS_PROP_VERTICES               31705
#define IDS_PROP_POLYLINES              31706
#define IDS_PROP_POLYGONS               31707
#define IDS_PROP_CORNER_RADIUS          31847

// Value names: the marker shapes (the last four are names only), and the
// horizontal and vertical alignments of text in its box.
#define IDS_MARKER_SHAPE_NAMES          15129
#define IDS_HORZ_ALIGNMENT_NAMES        15144
#define IDS_VERT_ALIGNMENT_NAMES        15152

#endif
