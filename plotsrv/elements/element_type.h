// The element type numbers of the chart server and their names. Charts are 1
// to 6 (two-dimensional) and 101 to 107 (three-dimensional), axes 201 to 205;
// data sets, series and points share one family offset: 300, 400 and 500
// plus the offset of their family.
#pragma once

enum KeElementType : int {
  ELEM_BAR_CHART_2D = 1,
  ELEM_COLUMN_CHART_2D = 2,
  ELEM_LINE_CHART_2D = 3,
  ELEM_PIE_CHART_2D = 4,
  ELEM_AREA_CHART_2D = 5,
  ELEM_PYRAMID_CHART_2D = 6,
  ELEM_BAR_CHART_3D = 101,
  ELEM_COLUMN_CHART_3D = 102,
  ELEM_LINE_CHART_3D = 103,
  ELEM_PIE_CHART_3D = 104,
  ELEM_AREA_CHART_3D = 105,
  ELEM_XYZCOL_CHART_3D = 106,
  ELEM_PYRAMID_CHART_3D = 107,
  ELEM_AXIS_XVALUE = 201,
  ELEM_AXIS_YVALUE = 202,
  ELEM_AXIS_ZVALUE = 203,
  ELEM_AXIS_XLABEL = 204,
  ELEM_AXIS_YLABEL = 205,
  ELEM_PIE_DATA_2D = 301,
  ELEM_PIE_DATA_3D = 302,
  ELEM_XYZCOL_DATA_3D = 303,
  ELEM_HBAR_DATA_2D = 304,
  ELEM_HBAR_DATA_3D = 305,
  ELEM_VBAR_DATA_2D = 306,
  ELEM_VBAR_DATA_3D = 307,
  ELEM_LINE_DATA_2D = 308,
  ELEM_LINE_DATA_3D = 309,
  ELEM_AREA_DATA_2D = 310,
  ELEM_AREA_DATA_3D = 311,
  ELEM_PYRAMID_DATA_2D = 312,
  ELEM_PYRAMID_DATA_3D = 313,
  ELEM_PIE_SERIES_2D = 401,
  ELEM_PIE_SERIES_3D = 402,
  ELEM_XYZCOL_SERIES_3D = 403,
  ELEM_PIE_SLICE_2D = 501,
  ELEM_PIE_SLICE_3D = 502,
  ELEM_XYZCOL_POINT_3D = 503,
};

// Whether the number is a chart, an axis or a data set type.
inline bool IsChartElementType(int type) { return (type >= 1 && type <= 6) || (type >= 101 && type <= 107); }
inline bool IsAxisElementType(int type) { return type >= 201 && type <= 205; }
inline bool IsDataElementType(int type) { return type >= 301 && type <= 313; }

// The name of the type ("ELEM_PIE_SLICE_3D"), or
// "!!! Error !!! bad KeElementType arg!!!" for a number that is no type.
// The texts are constants (UTF-8).
const char* szGetKeElementTypeName(int type);
