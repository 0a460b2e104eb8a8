// Symbols of the chart server's texts in the shared resource library
// (plotsrv.rc).
#ifndef KORVANE_SHAREDRES_PLOTSRV_H
#define KORVANE_SHAREDRES_PLOTSRV_H

// Failures of the chart server's create operations: "%1" the type number,
// "%2" the name asked for.
#define IDS_ERR_UNKNOWN_CHART_TYPE          1007
#define IDS_ERR_CHART_TYPE_NOT_SUPPORTED    1008
#define IDS_ERR_UNKNOWN_DATA_TYPE           1009
#define IDS_ERR_DATA_TYPE_NOT_SUPPORTED     1010
#define IDS_ERR_SERIES_TYPE_NOT_SUPPORTED   1011
#define IDS_ERR_POINT_TYPE_NOT_SUPPORTED    1012
#define IDS_ERR_UNKNOWN_AXIS_TYPE           1014
#define IDS_ERR_AXIS_TYPE_NOT_SUPPORTED     1015

#endif
