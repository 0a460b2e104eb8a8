// Symbols of the chart kinds' texts in the shared resource library
// (chart_kinds.rc): the messages of the 3-D pie chart's option
// reconciliation ("%1" the chart's name), the property names of the pie
// and column chart elements that no other library names, and the elements'
// own names of four properties that the graphics library names otherwise.
#ifndef KORVANE_SHAREDRES_CHART_KINDS_H
#define KORVANE_SHAREDRES_CHART_KINDS_H

#define IDS_PIE_DOUGHNUT_OFF_FOR_EDGES  234
#define IDS_PIE_NESTING_OFF_FOR_EDGES   235
#define IDS_PIE_MATRIX_TO_NESTING       236

#define IDS_PROP_EXPLODE                31814
#define IDS_PROP_LABEL_GAP              31815
#define IDS_PROP_WIDTH_PERCENT          31816
#define IDS_PROP_LINE_STYLE             31817
#define IDS_PROP_FILL_STYLE             31818
#define IDS_PROP_SLICE_FONT             31819
#define IDS_PROP_LABEL_POSITION         31820
#define IDS_PROP_RESERVED_PERCENT_A     31821
#define IDS_PROP_RESERVED_PERCENT_B     31822
#define IDS_PROP_CLOCKWISE              31823
#define IDS_PROP_DEPTH                  31825
#define IDS_PROP_EDGE_STYLE             31826
#define IDS_PROP_DOUGHNUT               31827
#define IDS_PROP_STEP_SERIES_DEPTH      31828
#define IDS_PROP_STEP_SLICE_DEPTH       31829
#define IDS_PROP_LIGHTING               31830
#define IDS_PROP_CHART_DEPTH            31831
#define IDS_PROP_RESERVED_FLAG          31832
#define IDS_PROP_SORT_SLICES            31833
#define IDS_PROP_PIE_LAYOUT             31834
#define IDS_PROP_AVOID_LABEL_OVERLAP    31848
#define IDS_PROP_TITLE                  31849
#define IDS_PROP_TITLE_POSITION         31850
#define IDS_PROP_TITLE_GAP              31851
#define IDS_PROP_TITLE_FONT             31852

// The chart elements' own names of properties whose numbers the graphics
// library names otherwise (Location, ToolTipText, Text, ShadowColor).
#define IDS_PROP_CHART_CENTER           31853
#define IDS_PROP_CHART_CAPTION          31854
#define IDS_PROP_CHART_VALUE            31855
#define IDS_PROP_CHART_RESERVED_COLOR   31856

#endif
