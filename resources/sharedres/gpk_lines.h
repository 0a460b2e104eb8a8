// Strings of the graphics library's lines: the property names of the
// arrowheads and lines (members of the one property-name table, 31600 and up).
#ifndef KORVANE_SHAREDRES_GPK_LINES_H
#define KORVANE_SHAREDRES_GPK_LINES_H

#define IDS_PROP_STYLE                  31635
#define IDS_PROP_START_POINT            31708
#define IDS_PROP_END_POINT              31709

#endif
