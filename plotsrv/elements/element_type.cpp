/*
 * Turns an element type number into a constant name. Chart and axis numbers are searched in a flat
 * table; data set, series and point numbers are split into a hundreds level and a family offset,
 * which pick a column and a row of a second table. A number that neither step resolves gets the
 * error text, so the result is never null.
 */
#include "plotsrv/elements/element_type.h"

namespace {

struct TypeName {
  int type;
  const char* name;
};

constexpr TypeName kChartAndAxisNames[] = {
    {1, "ELEM_BAR_CHART_2D"},      {2, "ELEM_COLUMN_CHART_2D"},  {3, "ELEM_LINE_CHART_2D"},
    {4, "ELEM_PIE_CHART_2D"},      {5, "ELEM_AREA_CHART_2D"},    {6, "ELEM_PYRAMID_CHART_2D"},
    {101, "ELEM_BAR_CHART_3D"},    {102, "ELEM_COLUMN_CHART_3D"}, {103, "ELEM_LINE_CHART_3D"},
    {104, "ELEM_PIE_CHART_3D"},    {105, "ELEM_AREA_CHART_3D"},  {106, "ELEM_XYZCOL_CHART_3D"},
    {107, "ELEM_PYRAMID_CHART_3D"}, {201, "ELEM_AXIS_XVALUE"},   {202, "ELEM_AXIS_YVALUE"},
    {203, "ELEM_AXIS_ZVALUE"},     {204, "ELEM_AXIS_XLABEL"},    {205, "ELEM_AXIS_YLABEL"},
};

// Data set, series and point names by family offset 1 to 13.
struct FamilyNames {
  const char* data;
  const char* series;
  const char* point;
};

// The position is the key: row 0 answers family offset 1. A row inserted in the middle would
// rename the families behind it.
constexpr FamilyNames kFamilyNames[] = {
    {"ELEM_PIE_DATA_2D", "ELEM_PIE_SERIES_2D", "ELEM_PIE_SLICE_2D"},
    {"ELEM_PIE_DATA_3D", "ELEM_PIE_SERIES_3D", "ELEM_PIE_SLICE_3D"},
    {"ELEM_XYZCOL_DATA_3D", "ELEM_XYZCOL_SERIES_3D", "ELEM_XYZCOL_POINT_3D"},
    {"ELEM_HBAR_DATA_2D", "ELEM_HBAR_SERIES_2D", "ELEM_HBAR_POINT_2D"},
    {"ELEM_HBAR_DATA_3D", "ELEM_HBAR_SERIES_3D", "ELEM_HBAR_POINT_3D"},
    {"ELEM_VBAR_DATA_2D", "ELEM_VBAR_SERIES_2D", "ELEM_VBAR_POINT_2D"},
    {"ELEM_VBAR_DATA_3D", "ELEM_VBAR_SERIES_3D", "ELEM_VBAR_POINT_3D"},
    {"ELEM_LINE_DATA_2D", "ELEM_LINE_SERIES_2D", "ELEM_LINE_POINT_2D"},
    {"ELEM_LINE_DATA_3D", "ELEM_LINE_SERIES_3D", "ELEM_LINE_POINT_3D"},
    {"ELEM_AREA_DATA_2D", "ELEM_AREA_SERIES_2D", "ELEM_AREA_POINT_2D"},
    {"ELEM_AREA_DATA_3D", "ELEM_AREA_SERIES_3D", "ELEM_AREA_POINT_3D"},
    {"ELEM_PYRAMID_DATA_2D", "ELEM_PYRAMID_SERIES_2D", "ELEM_PYRAMID_POINT_2D"},
    {"ELEM_PYRAMID_DATA_3D", "ELEM_PYRAMID_SERIES_3D", "ELEM_PYRAMID_POINT_3D"},
};

constexpr int kFamilyCount = static_cast<int>(sizeof(kFamilyNames) / sizeof(kFamilyNames[0]));

}  // namespace

const char* szGetKeElementTypeName(int type) {
  for (const TypeName& entry : kChartAndAxisNames)
    if (entry.type == type) return entry.name;
  // 308 splits into level 3 and offset 8, so row 7 answers its data name, ELEM_LINE_DATA_2D.
  const int level = type / 100;
  const int offset = type % 100;
  // Offset 0 (300) and offsets past the table (314) have no row; this keeps offset - 1 inside the
  // array.
  if (type > 0 && offset >= 1 && offset <= kFamilyCount) {
    const FamilyNames& family = kFamilyNames[offset - 1];
    if (level == 3) return family.data;
    if (level == 4) return family.series;
    if (level == 5) return family.point;
  }
  return "!!! Error !!! bad KeElementType arg!!!";
}
