#include "axl/charts3d/chart_prop_ids.h"

namespace {

// One row per control class: the ids of kinds 0 to 13.
struct PropIdRow {
  UINT firstType;
  UINT lastType;
  int ids[14];
};

constexpr PropIdRow kPropIds[] = {
    {300, 302, {21, 22, 23, 24, 25, 26, 27, 28, 5, 12, 7, 0, 0, 0}},    // pie, smooth pie, torus
    {310, 310, {26, 27, 28, 29, 30, 31, 32, 33, 5, 12, 7, 0, 0, 0}},    // bubble
    {315, 315, {28, 29, 30, 31, 32, 33, 34, 35, 5, 12, 7, 0, 0, 0}},    // stock
    {316, 316, {25, 26, 27, 28, 29, 30, 31, 32, 5, 12, 7, 0, 0, 0}},    // floating bar
    {319, 319, {27, 28, 29, 30, 31, 32, 33, 34, 5, 12, 7, 36, 37, 38}},  // shmoo
    {320, 321, {20, 21, 22, 23, 24, 0, 0, 0, 5, 0, 0, 0, 0, 0}},        // 3D text, 3D clock
    {322, 322, {22, 23, 24, 25, 26, 0, 0, 0, 5, 12, 0, 0, 0, 28}},      // 3D legend
};
// The chart base's ids: every other type.
constexpr int kChartIds[14] = {22, 23, 24, 25, 26, 27, 28, 29, 5, 12, 7, 31, 32, 33};

}  // namespace

int GetChartPropId(UINT factoryType, KeChartInfo kind) {
  if (kind < 0 || kind > ChartValueField) return 0;
  for (const PropIdRow& row : kPropIds)
    if (factoryType >= row.firstType && factoryType <= row.lastType) return row.ids[kind];
  return kChartIds[kind];
}
