// Strings of Axl's geometry, list and blob formulas and of its tables and
// crosstabs: the list formulas' reports and the names of the grid
// properties that the cell and row properties do not already name.
#ifndef KORVANE_SHAREDRES_AXL_GEOMETRY_H
#define KORVANE_SHAREDRES_AXL_GEOMETRY_H

// Property names (members of the one property-name table).
#define IDS_PROP_BORDER_WIDTH           31711
#define IDS_PROP_CELL_SPACING           31712
#define IDS_PROP_CELL_PADDING           31713

#endif
