/*
 * Implements the three-dimensional column chart: its chart, data set, series and point elements.
 * The chart, series and points publish their properties by handing a static row table to
 * KcKindProperties, with FieldOf and GroupOf mapping dispatch ids to members. The data set visits
 * its columns in one place, WalkColumns, and passes a callback that either widens the value extent
 * or draws. Drawing maps column corners through the axes into a cube from -0.5 to 0.5 and walks
 * from the far side to the near one, so nearer columns are painted over farther ones.
 */
#include "plotsrv/kinds/column_chart.h"

#include <algorithm>
#include <vector>

#include "gpk/props/property_context.h"
#include "plotsrv/axes/axis_elem.h"
#include "plotsrv/axes/plot_area_elem.h"
#include "plotsrv/draw/path.h"
#include "resources/sharedres/resource.h"

namespace {

// VT_VECTOR (0x1000) combined with VT_R8 (5).
constexpr VARTYPE kColumnVectorOfDoubles = 0x1005;
constexpr UINT kColumnClipSize = KcPropertyTarget::ClipNegativeToZero | KcPropertyTarget::ClipToShort;
constexpr UINT kNotNegative = KcPropertyTarget::ClipNegativeToZero;
constexpr COLORREF kSilver = RGB(192, 192, 192);

// The second entry of a row is its dispatch id, the number FieldOf switches on; a new row needs a
// case there too.
constexpr tagKINDPROPROW kChartRows[] = {
    {IDS_PROP_LOCATION, 1, SFVec2, kColumnVectorOfDoubles},
    {IDS_PROP_WIDTH, 2, SFFloat, VT_R8, kColumnClipSize},
    {IDS_PROP_HEIGHT, 3, SFFloat, VT_R8, kColumnClipSize},
    {IDS_PROP_CHART_DEPTH, 4, SFFloat, VT_R8, kColumnClipSize, 0, 0, 0, true},
    {IDS_PROP_LIGHTING, 5, SFBool, VT_BOOL},
    {IDS_PROP_RESERVED_FLAG, 6, SFBool, VT_BOOL},
    {IDS_PROP_VISIBLE, 7, SFBool, VT_BOOL},
    {IDS_PROP_TOOLTIP_TEXT, 8, SFString, VT_LPSTR},
};

constexpr tagKINDPROPROW kSeriesRows[] = {
    {IDS_PROP_LABEL, 1, SFString, VT_LPSTR},
    {IDS_PROP_WIDTH_PERCENT, 2, SFPercentage, VT_R8, kColumnClipSize},
    {IDS_PROP_VISIBLE, 3, SFBool, VT_BOOL},
    {IDS_PROP_TOOLTIP_TEXT, 4, SFString, VT_LPSTR},
};

// The rows are not in id order: the tooltip, id 5, stands last. Ids 6, 7 and 9 are whole property
// groups, answered by GroupOf instead of FieldOf.
constexpr tagKINDPROPROW kPointRows[] = {
    {IDS_PROP_TEXT, 1, SFFloat, VT_R8, kNotNegative},
    {IDS_PROP_LABEL, 2, SFString, VT_LPSTR},
    {IDS_PROP_WIDTH_PERCENT, 3, SFPercentage, VT_R8, kColumnClipSize},
    {IDS_PROP_VISIBLE, 4, SFBool, VT_BOOL},
    {IDS_PROP_FILL_STYLE, 6, CFInterface, VT_DISPATCH, 0, 0, 0, KcKindProperties::GroupFill},
    {IDS_PROP_LINE_STYLE, 7, CFInterface, VT_DISPATCH, 0, 0, 0, KcKindProperties::GroupLine},
    {IDS_PROP_LABEL_GAP, 8, SFFloat, VT_R8},
    {IDS_PROP_SLICE_FONT, 9, CFInterface, VT_DISPATCH, 0, 0, 0, KcKindProperties::GroupFont},
    {IDS_PROP_TOOLTIP_TEXT, 5, SFString, VT_LPSTR},
};

// What the drawing callback needs.
struct ColumnDrawing {
  KcXYZColData* data;
  KcPath* path;
  KcPlotAreaElem* plotArea;
  // Column widths in X and Y as shares of one index step; at 1.0 neighbouring columns touch.
  double cellX;
  double cellY;
};

// A data coordinate through the current axis of its direction; without an
// axis the plot area's default stands in.
KcVec3d MapCorner(KcXYZColData* data, KcPath* path, double x, double y, double z) {
  // MapPoint fills all three coordinates first; each axis present then overwrites its own, so a
  // path with only some axes still gets a complete point.
  KcVec3d mapped = data->MapPoint(path, KcVec3d{x, y, z});
  if (path->m_xAxis != nullptr) mapped.x = path->m_xAxis->dMap(x);
  if (path->m_yAxis != nullptr) mapped.y = path->m_yAxis->dMap(y);
  if (path->m_zAxis != nullptr) mapped.z = path->m_zAxis->dMap(z);
  return mapped;
}

// Whether the interval [a, b] (in any order) misses [lo, hi].
bool MissesBox(double a, double b, double lo, double hi) {
  // An interval without length counts as inside when it lies on a limit, while one with length
  // must overlap: against [-0.5, 0.5], the point 0.5 hits but [0.5, 0.7], which only touches,
  // misses.
  if (a == b) return a < lo || a > hi;
  return std::min(a, b) >= hi || std::max(a, b) <= lo;
}

// Callback of WalkColumns that draws one column. It returns 1 for a skipped column too, because 0
// would end the whole walk.
int DrawColumn(const tagCOLUMNINFO* column, void* caller) {
  auto* drawing = static_cast<ColumnDrawing*>(caller);
  // The column is centred on its index: index 2 with a cell of 0.8 covers 1.6 to 2.4.
  const double x1 = column->columnIndex - drawing->cellX / 2;
  const double x2 = column->columnIndex + drawing->cellX / 2;
  const double y1 = column->seriesIndex - drawing->cellY / 2;
  const double y2 = column->seriesIndex + drawing->cellY / 2;
  KcVec3d low = MapCorner(drawing->data, drawing->path, x1, y1, column->low.z);
  KcVec3d high = MapCorner(drawing->data, drawing->path, x2, y2, column->high.z);
  // Entries 0 and 1 are the X limits, 2 and 3 the Y limits. Z is not tested here, since a column
  // that is too tall is cut, not dropped.
  const double* box = drawing->plotArea->GetPlotBox();
  if (MissesBox(low.x, high.x, box[0], box[1]) || MissesBox(low.y, high.y, box[2], box[3]))
    return 1;
  // A top mapped to 0.8 is drawn up to 0.5. A column wholly beyond the range, say 0.6 to 0.8,
  // becomes a flat plate at 0.5.
  low.z = std::clamp(low.z, -0.5, 0.5);
  high.z = std::clamp(high.z, -0.5, 0.5);
  // A reversed axis (the Y category axis is by default) maps the corners
  // the other way round; the box's faces are judged from ordered corners.
  if (low.x > high.x) std::swap(low.x, high.x);
  if (low.y > high.y) std::swap(low.y, high.y);
  if (low.z > high.z) std::swap(low.z, high.z);
  drawing->path->Box3d(&low.x, &low.y, &low.z, &high.x, &high.y, &high.z, kSilver, kSilver, kSilver);
  return 1;
}

// Hands over both ends of the column, so the base 0 takes part in the extent along with the value.
// X and Y are bare indexes, without the half cell that DrawColumn adds on each side.
int WidenExtent(const tagCOLUMNINFO* column, void* caller) {
  tagPOINTBOX box;
  box.corner1 = column->low;
  box.corner2 = column->high;
  return ValueExtentCallback(&box, static_cast<tagVALUEEXTENT*>(caller));
}

}  // namespace

// ------------------------------------------------------------------ chart

std::span<const tagKINDPROPROW> KcXYZColChartElem::Rows() { return kChartRows; }

// Answers the member itself, not a copy, and null for an id without a field.
KcSField* KcXYZColChartElem::FieldOf(LONG dispId) {
  switch (dispId) {
    case 1: return &m_center;
    case 2: return &m_width;
    case 3: return &m_height;
    case 4: return &m_depth;
    case 5: return &m_lighting;
    case 6: return &m_reservedFlag;
    case 7: return &m_visible;
    case 8: return &m_text;
    default: return nullptr;
  }
}

bool KcXYZColChartElem::SetPropertyEx(KcPropertyContext* context, const CString& name,
                                      LONG dispId, KcFieldVariant& value) {
  return KcKindProperties::Set(this, this, Rows(), context, name, dispId, value);
}

bool KcXYZColChartElem::GetProperty(LONG dispId, KcFieldVariant& value) {
  return KcKindProperties::Get(this, Rows(), dispId, value);
}

void KcXYZColChartElem::OnPropertiesComplete(KcPropertyContext* context) {
  // Without a context nothing can be converted, and the previous box and world depth stay.
  if (context == nullptr) return;
  ComputeChartBox(context);
  const KcWPoint& center = *m_center.GetValue();
  const KcWPoint from(center.x, center.y);
  // The context converts points, so the depth is measured as the distance between two converted
  // points. With centre (100, 50) and depth 30 they start as (100, 50) and (130, 50); a transform
  // that doubles lengths gives 60. Taking the distance cancels any shift or rotation in the
  // transform.
  const KcWPoint to(center.x + m_depth.GetValue(), center.y);
  KcWPoint worldFrom;
  KcWPoint worldTo;
  context->TransformToWorld(m_canvas, &from, &worldFrom, true);
  context->TransformToWorld(m_canvas, &to, &worldTo, true);
  m_depthWorld = std::hypot(worldTo.x - worldFrom.x, worldTo.y - worldFrom.y);
}

// ------------------------------------------------------------------- data

bool KcXYZColData::SetYBarPercentage(int value) {
  // 0 and 101 are refused and the old percentage stays.
  if (value < 1 || value > 100) return false;
  m_yBarPercentage = value;
  return true;
}

// Turns percentages into shares of one index step: 80 gives 0.8. The cap at 100 keeps a column
// from reaching into its neighbour's cell.
void KcXYZColData::GetCellLayout(tagCELLLAYOUT* x, tagCELLLAYOUT* y) const {
  *x = tagCELLLAYOUT{std::min(m_xBarPercentage, 100) / 100.0, 0, 0};
  *y = tagCELLLAYOUT{std::min(m_yBarPercentage, 100) / 100.0, 0, 0};
}

// Visits the columns of the visible series, series by series. Without a callback the result is the
// number of columns; with one it is the callback's last answer, and an answer of 0 stops the walk
// at once. 0 also means there was nothing to walk.
int KcXYZColData::WalkColumns(bool reverseColumns, bool reverseSeries, KfColumnCallback callback,
                              void* caller) {
  TRefPtrList<KcSeriesElem> visible;
  const int m = GetVisibleSeriesList(&visible);
  if (m == 0) return 0;
  // The first visible series sets the row length for all: if it has 4 points and the next has 6,
  // the last two of that one are not visited.
  const int n = static_cast<int>(visible.GetHead()->GetPointList()->GetCount());
  if (n == 0) return 0;
  std::vector<KcSeriesElem*> series;
  for (POSITION position = visible.GetHeadPosition(); position != nullptr;)
    series.push_back(visible.GetNext(position));
  int result = 1;
  int count = 0;
  for (int k = 0; k < m; ++k) {
    KcSeriesElem* current = series[reverseSeries ? m - 1 - k : k];
    std::vector<KcPointElem*> points;
    const KcPointElemDLP* list = current->GetPointList();
    for (POSITION position = list->GetHeadPosition(); position != nullptr;)
      points.push_back(list->GetNext(position));
    // A shorter series ends its row at its last point.
    const int available = std::min(n, static_cast<int>(points.size()));
    for (int t = 0; t < n; ++t) {
      const int columnIndex = reverseColumns ? n - 1 - t : t;
      // Skips instead of leaving the loop, because a reversed walk meets the missing columns
      // first: with n 4 and 2 points, indexes 3 and 2 are passed over before 1 and 0 are reported.
      if (columnIndex >= available) continue;
      auto* point = dynamic_cast<KcXYZCol3dElem*>(points[static_cast<size_t>(columnIndex)]);
      // A point of another class is still reported, as a column of value 0.
      const double value = point != nullptr ? point->GetValue() : 0.0;
      tagCOLUMNINFO column;
      // The index is the place in the data, the counter the order of the visit: reversed with n 3,
      // the first call has index 2 and counter 0.
      column.columnIndex = columnIndex;
      column.columnCounter = t;
      column.seriesIndex = reverseSeries ? m - 1 - k : k;
      column.seriesCounter = k;
      // low is the base end at 0 and high the value end. They are not sorted corners; DrawColumn
      // orders them after mapping.
      column.low = {static_cast<double>(columnIndex), static_cast<double>(column.seriesIndex), 0};
      column.high = {static_cast<double>(columnIndex), static_cast<double>(column.seriesIndex),
                     value};
      ++count;
      if (callback == nullptr) continue;
      result = callback(&column, caller);
      if (result == 0) return 0;
    }
  }
  return callback == nullptr ? count : result;
}

int KcXYZColData::GetValueExtent(tagDPOINT3D& minimum, tagDPOINT3D& maximum) {
  // Cleared first, so a result of 0 leaves both records at zero.
  minimum = tagDPOINT3D{};
  maximum = tagDPOINT3D{};
  tagVALUEEXTENT extent;
  if (WalkColumns(false, false, WidenExtent, &extent) == 0 || extent.count == 0) return 0;
  minimum = {extent.minX, extent.minY, extent.minZ};
  maximum = {extent.maxX, extent.maxY, extent.maxZ};
  return extent.count;
}

int KcXYZColData::DoDraw(KcPath* path) {
  // The node step must come first: it sets the view transform that the depth comparison below
  // relies on.
  if (KcNodeElem::DoDraw(path) == 0) return 0;
  KcPlotAreaElem* plotArea = GetPlotArea();
  if (plotArea == nullptr) return 0;
  const double lo[3] = {-0.5, -0.5, -0.5};
  const double hi[3] = {0.5, 0.5, 0.5};
  path->IncludeBox3d(&lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
  tagCELLLAYOUT cellX;
  tagCELLLAYOUT cellY;
  GetCellLayout(&cellX, &cellY);
  // Farther columns and rows first, judged where the axes put them.
  const KcVec3d origin = MapCorner(this, path, 0, 0, 0);
  const KcVec3d nextColumn = MapCorner(this, path, 1, 0, 0);
  const KcVec3d nextSeries = MapCorner(this, path, 0, 1, 0);
  const int d0 = path->m_transform.ProjectDepth(origin.x, origin.y, 0);
  // Each probe moves one coordinate away from the origin, so columns and series are judged
  // independently.
  const int dx = path->m_transform.ProjectDepth(nextColumn.x, origin.y, 0);
  const int dy = path->m_transform.ProjectDepth(origin.x, nextSeries.y, 0);
  ColumnDrawing drawing{this, path, plotArea, cellX.width, cellY.width};
  // The smaller depth is the farther one. With d0 10 and dx 4, column 1 lies behind column 0, so
  // the walk starts at the highest index; equal depths keep the data order.
  WalkColumns(dx < d0, dy < d0, DrawColumn, &drawing);
  // Closes the bounding box that the node step opened.
  SaveBoundingRect(path);
  return 1;
}

// ----------------------------------------------------------------- series

std::span<const tagKINDPROPROW> KcXYZColSeries3dElem::Rows() { return kSeriesRows; }

KcSField* KcXYZColSeries3dElem::FieldOf(LONG dispId) {
  switch (dispId) {
    case 1: return &m_label;
    case 2: return &m_widthShare;
    case 3: return &m_visible;
    case 4: return &m_text;
    default: return nullptr;
  }
}

bool KcXYZColSeries3dElem::SetPropertyEx(KcPropertyContext* context, const CString& name,
                                         LONG dispId, KcFieldVariant& value) {
  return KcKindProperties::Set(this, this, Rows(), context, name, dispId, value);
}

bool KcXYZColSeries3dElem::GetProperty(LONG dispId, KcFieldVariant& value) {
  return KcKindProperties::Get(this, Rows(), dispId, value);
}

bool KcXYZColSeries3dElem::GetLabelText(CString& text) {
  text = m_label.GetValue();
  return true;
}

// ----------------------------------------------------------------- points

std::span<const tagKINDPROPROW> KcXYZCol3dElem::Rows() { return kPointRows; }

// Ids 6, 7 and 9 are left out on purpose of the split: they give null here and are found by
// GroupOf.
KcSField* KcXYZCol3dElem::FieldOf(LONG dispId) {
  switch (dispId) {
    case 1: return &m_value;
    case 2: return &m_label;
    case 3: return &m_widthShare;
    case 4: return &m_visible;
    case 5: return &m_text;
    case 8: return &m_labelGap;
    default: return nullptr;
  }
}

// The groups are members of the point, so the pointers are valid only as long as the point lives.
KcPropertyTarget* KcXYZCol3dElem::GroupOf(LONG dispId) {
  switch (dispId) {
    case 6: return &m_fill;
    case 7: return &m_line;
    case 9: return &m_font;
    default: return nullptr;
  }
}

bool KcXYZCol3dElem::SetPropertyEx(KcPropertyContext* context, const CString& name, LONG dispId,
                                   KcFieldVariant& value) {
  return KcKindProperties::Set(this, this, Rows(), context, name, dispId, value);
}

bool KcXYZCol3dElem::GetProperty(LONG dispId, KcFieldVariant& value) {
  return KcKindProperties::Get(this, Rows(), dispId, value);
}

void KcXYZCol3dElem::OnPropertiesComplete(KcPropertyContext* context) {
  // The world gap is derived from m_labelGap and the canvas; without a context the last converted
  // value stays.
  if (context != nullptr)
    context->TransformToWorld(m_canvas, m_labelGap.GetValue(), &m_labelGapWorld);
}

// True for an empty label as well, so a caller that needs a text has to test it.
bool KcXYZCol3dElem::GetLabelText(CString& text) {
  text = m_label.GetValue();
  return true;
}
