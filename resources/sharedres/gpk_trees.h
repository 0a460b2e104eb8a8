// Strings of the graphics library's tree layouts and locator factories: the
// locators' default names and the tree locators' property names.
#ifndef KORVANE_SHAREDRES_GPK_TREES_H
#define KORVANE_SHAREDRES_GPK_TREES_H

#define IDB_TREE_CHILD_BUTTON           15001

#define IDS_LOCATOR_NAME_CLUSTER        15052
#define IDS_LOCATOR_NAME_PIE_SLICE      15054
#define IDS_LOCATOR_NAME_ORG            15055
#define IDS_LOCATOR_NAME_TABLE          15056
#define IDS_LOCATOR_NAME_HORIZON        15057
#define IDS_LOCATOR_NAME_MATRIX         15058
#define IDS_LOCATOR_NAME_SPIRAL         15059
#define IDS_LOCATOR_NAME_INHERITANCE    15060

// Property names (members of the one property-name table).
#define IDS_PROP_PARENT_COLUMN          31668
#define IDS_PROP_CHILD_COLUMN           31669
#define IDS_PROP_LEVEL_SCALE            31670
#define IDS_PROP_CLUSTER_RADIUS         31671
#define IDS_PROP_MIN_ZOOM               31672
#define IDS_PROP_MAX_ZOOM               31673
#define IDS_PROP_LEVEL_SPACING          31806
#define IDS_PROP_SIBLING_SPACING        31807
#define IDS_PROP_INDENTATION            31808
#define IDS_PROP_OPEN_LEVELS            31809
#define IDS_PROP_USE_ZOOM_RANGE         31810

#endif
