// Symbols of the wormhole object's texts in the shared resource library
// (wormhole.rc).
#ifndef KORVANE_SHAREDRES_WORMHOLE_H
#define KORVANE_SHAREDRES_WORMHOLE_H

// The border styles and scroll-bar kinds of windows on a scene.
#define IDS_BORDER_STYLE_NAMES          12209
#define IDS_SCROLLBAR_TYPE_NAMES        15369

// Property names (members of the one property-name table).
#define IDS_PROP_DRAWING_CENTER         31714
#define IDS_PROP_ZOOM_FACTOR            31715
#define IDS_PROP_PASS_THROUGH_EVENTS    31716
#define IDS_PROP_INDEP_VIEWING_PLANE    31717
#define IDS_PROP_DEPTH_LIMIT            31718
#define IDS_PROP_SCROLLBAR_TYPE         31719
#define IDS_PROP_WINDOW_TITLE           31720
#define IDS_PROP_WINDOW_FONT            31721

#endif
