// Strings of the graphics library's lines: the property names of the
// arrowheads (members of the one property-name table, 31600 and up).
#ifndef KORVANE_SHAREDRES_GPK_LINES_H
#define KORVANE_SHAREDRES_GPK_LINES_H

#define IDS_PROP_STYLE                  31635

#endif
