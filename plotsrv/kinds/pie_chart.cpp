// The pie charts' properties and box, the 3-D chart's option
// reconciliation, and the pie data sets' layout and drawing sequence.
#include <algorithm>
#include <cmath>

#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/enum_value.h"
#include "gpk/props/property_context.h"
#include "plotsrv/axes/plot_area_elem.h"
#include "plotsrv/draw/path.h"
#include "plotsrv/elements/plotsrv_app.h"
#include "plotsrv/kinds/pie_drawing.h"
#include "plotsrv/kinds/pie_elements.h"
#include "platform/kernel/debug_output.h"
#include "resources/sharedres/resource.h"

namespace {

// VT_VECTOR combined with VT_R8.
constexpr VARTYPE kVectorOfDoubles = 0x1005;
// Not negative, and within -32768 to 32767.
constexpr UINT kClipSize = KcPropertyTarget::ClipNegativeToZero | KcPropertyTarget::ClipToShort;

// The ids here must match KcPieChartElem::FieldOf, and the range of the layout row the names given
// in AddEnumNames.
constexpr tagKINDPROPROW kChart2dRows[] = {
    {IDS_PROP_LOCATION, 1, SFVec2, kVectorOfDoubles},
    {IDS_PROP_WIDTH, 2, SFFloat, VT_R8, kClipSize},
    {IDS_PROP_HEIGHT, 3, SFFloat, VT_R8, kClipSize},
    {IDS_PROP_CLOCKWISE, 4, SFBool, VT_BOOL},
    {IDS_PROP_START_ANGLE, 5, SFFloat, VT_R8},
    {IDS_PROP_SORT_SLICES, 6, SFBool, VT_BOOL},
    {IDS_PROP_PIE_LAYOUT, 7, SFEnum, VT_I2, 0, 0, 2},
    {IDS_PROP_AVOID_LABEL_OVERLAP, 8, SFBool, VT_BOOL},
    {IDS_PROP_RESERVED_FLAG, 9, SFBool, VT_BOOL},
    {IDS_PROP_VISIBLE, 10, SFBool, VT_BOOL},
    {IDS_PROP_TOOLTIP_TEXT, 11, SFString, VT_LPSTR},
};

// The rows stand in publishing order, which is not id order: clockwise (10) comes before lighting
// (9). The ids also differ from the 2-D table, where 4 is clockwise and not depth, so this table
// needs its own FieldOf.
constexpr tagKINDPROPROW kChart3dRows[] = {
    {IDS_PROP_LOCATION, 1, SFVec2, kVectorOfDoubles},
    {IDS_PROP_WIDTH, 2, SFFloat, VT_R8, kClipSize},
    {IDS_PROP_HEIGHT, 3, SFFloat, VT_R8, kClipSize},
    {IDS_PROP_DEPTH, 4, SFPercentage, VT_R8, kClipSize},
    {IDS_PROP_EDGE_STYLE, 5, SFEnum, VT_I2, 0, 0, 2},
    {IDS_PROP_DOUGHNUT, 6, SFBool, VT_BOOL},
    {IDS_PROP_STEP_SERIES_DEPTH, 7, SFBool, VT_BOOL},
    {IDS_PROP_STEP_SLICE_DEPTH, 8, SFBool, VT_BOOL},
    {IDS_PROP_CLOCKWISE, 10, SFBool, VT_BOOL},
    {IDS_PROP_LIGHTING, 9, SFBool, VT_BOOL},
    {IDS_PROP_START_ANGLE, 11, SFFloat, VT_R8},
    {IDS_PROP_SORT_SLICES, 12, SFBool, VT_BOOL},
    {IDS_PROP_PIE_LAYOUT, 13, SFEnum, VT_I2, 0, 0, 2},
    {IDS_PROP_RESERVED_FLAG, 14, SFBool, VT_BOOL},
    {IDS_PROP_VISIBLE, 15, SFBool, VT_BOOL},
    {IDS_PROP_TOOLTIP_TEXT, 16, SFString, VT_LPSTR},
};

// Numbers the names upward from first, so their order in the list fixes their values. A field that
// already has legal values is left alone, which makes repeated calls harmless.
void AddNames(KcSFEnum& field, std::initializer_list<const char*> names, int first = 0) {
  if (field.GetLegalValues() != nullptr && !field.GetLegalValues()->IsEmpty()) return;
  int number = first;
  for (const char* name : names) field.AddLegalValue(new KcEnumValue(CString(name), number++));
}

}  // namespace

// ------------------------------------------------------------------ charts

std::span<const tagKINDPROPROW> KcPieChart2dElem::Rows() const { return kChart2dRows; }
std::span<const tagKINDPROPROW> KcPieChart3dElem::Rows() const { return kChart3dRows; }

// Gives FirstOnly 0, NestPies 1 and PieMatrix 2, the 0 to 2 that the layout rows accept.
void KcPieChartElem::AddEnumNames() { AddNames(m_layout, {"FirstOnly", "NestPies", "PieMatrix"}); }

void KcPieChart3dElem::AddEnumNames() {
  KcPieChartElem::AddEnumNames();
  AddNames(m_edgeStyle, {"None", "OuterEdge", "SliceEdges"});
}

KcSField* KcPieChartElem::FieldOf(LONG dispId) {
  switch (dispId) {
    case 1: return &m_center;
    case 2: return &m_width;
    case 3: return &m_height;
    case 4: return &m_clockwise;
    case 5: return &m_startAngle;
    case 6: return &m_sort;
    case 7: return &m_layout;
    case 8: return &m_avoidOverlap;
    case 9: return &m_reservedFlag;
    case 10: return &m_visible;
    case 11: return &m_text;
    default: return nullptr;
  }
}

// Replaces the base mapping completely instead of extending it, since the same id means another
// field there.
KcSField* KcPieChart3dElem::FieldOf(LONG dispId) {
  switch (dispId) {
    case 1: return &m_center;
    case 2: return &m_width;
    case 3: return &m_height;
    case 4: return &m_depth;
    case 5: return &m_edgeStyle;
    case 6: return &m_doughnut;
    case 7: return &m_stepSeries;
    case 8: return &m_stepSlices;
    case 9: return &m_lighting;
    case 10: return &m_clockwise;
    case 11: return &m_startAngle;
    case 12: return &m_sort;
    case 13: return &m_layout;
    case 14: return &m_reservedFlag;
    case 15: return &m_visible;
    case 16: return &m_text;
    default: return nullptr;
  }
}

// Rows and FieldOf are answered by the concrete chart, so this one body serves both the 2-D and
// the 3-D table.
bool KcPieChartElem::SetPropertyEx(KcPropertyContext* context, const CString& name, LONG dispId,
                                   KcFieldVariant& value) {
  return KcKindProperties::Set(this, this, Rows(), context, name, dispId, value);
}

bool KcPieChartElem::GetProperty(LONG dispId, KcFieldVariant& value) {
  return KcKindProperties::Get(this, Rows(), dispId, value);
}

double KcPieChartElem::GetStartAngleRadians() const {
  // Whole turns are dropped: 450 degrees becomes a quarter of kPieTurn. fmod keeps the sign, so
  // -90 stays a negative quarter turn.
  return std::fmod(m_startAngle.GetValue() * kPieTurn / 360.0, kPieTurn);
}

void KcPieChartElem::OnPropertiesComplete(KcPropertyContext* context) {
  ComputeChartBox(context);
}

// Settles options that exclude each other before the box is computed. Edges win over doughnut and
// nesting, and a doughnut then forces nesting.
void KcPieChart3dElem::OnPropertiesComplete(KcPropertyContext* context) {
  const auto report = [this, context](UINT message) {
    CString text;
    if (context != nullptr && KcPlotsrvApp::FormatString1(text, message, GetName()))
      context->ReportError(text);
  };
  // This step must precede the doughnut test below, which would otherwise turn nesting back on for
  // a chart with edges. With edges, doughnut and PieMatrix set, the doughnut goes off and the
  // matrix stays.
  if (HasEdges()) {
    if (m_doughnut.GetValue()) {
      report(IDS_PIE_DOUGHNUT_OFF_FOR_EDGES);
      m_doughnut.SetValue(false);
    }
    if (m_layout.GetValue() == NestPies) {
      report(IDS_PIE_NESTING_OFF_FOR_EDGES);
      m_layout.KcSFInt::SetValue(FirstOnly);
    }
  }
  // Only the change from PieMatrix is reported; FirstOnly becomes NestPies silently.
  if (m_doughnut.GetValue() && m_layout.GetValue() != NestPies) {
    if (m_layout.GetValue() == PieMatrix) report(IDS_PIE_MATRIX_TO_NESTING);
    m_layout.KcSFInt::SetValue(NestPies);
  }
  // A centre without a point leaves the box as it was.
  if (m_center.GetValue() == nullptr) {
    OutputDebugString("Error: rect center has NULL value!\n");
    return;
  }
  KcPieChartElem::OnPropertiesComplete(context);
}

// --------------------------------------------------------------- data sets

KcPieChartElem* KcPieData::GetPieChart() const {
  // Null when the chart group is not a pie chart; both DoDraw methods test for it. The const_cast
  // is there because GetChartGroup is called on a non-const object.
  return dynamic_cast<KcPieChartElem*>(const_cast<KcPieData*>(this)->GetChartGroup());
}

// Picks a grid whose cells are roughly square. Five pies in 400 by 200 give sqrt(400 * 5 / 200) =
// 3.16, so 4 columns, and (3 + 5) / 4 = 2 rows. Sizes of zero or less count as 1, and no pies
// still give a 1 by 1 grid, so callers can divide by both results.
void KcPieData::MatrixSize(int n, int width, int height, int* columns, int* rows) {
  const double w = width > 0 ? width : 1;
  const double h = height > 0 ? height : 1;
  int c = static_cast<int>(std::ceil(std::sqrt(w * n / h)));
  c = std::max(std::min(c, n), 1);
  *columns = c;
  *rows = std::max((c - 1 + n) / c, 1);
}

// Writes centre, radii, start angle and, for solids, thickness into each visible series. Positions
// and radii are shares of the plot area, with the centre of the area at 0, so this must run before
// the series are drawn.
void KcPieData::LayoutSeries(KcPath*, KcPieChartElem* chart, KcPlotAreaElem* plotArea) {
  TRefPtrList<KcSeriesElem> visible;
  const int n = GetVisibleSeriesList(&visible);
  const bool nested = chart->IsNested();
  auto* chart3d = dynamic_cast<KcPieChart3dElem*>(chart);
  const int width = plotArea->GetPosition().sizeX;
  const int height = plotArea->GetPosition().sizeY;
  int columns = 1;
  int rows = 1;
  if (!nested) MatrixSize(n, width, height, &columns, &rows);
  // The radius as a share of the area: half a column's width times the size percentage. At 80
  // percent and 4 columns it is 80 * 0.25 * 0.005 = 0.1, against a half column of 0.125.
  const double d = m_pieSizePercent * (1.0 / columns) * 0.005;
  double ax = 1;
  double ay = 1;
  // Shrinks the share along the longer side so that pies come out round: at 400 by 200, ax is 0.5,
  // and a d of 0.1 is 20 units both ways.
  if (height < width) ax = width == 0 ? 1 : static_cast<double>(height) / width;
  else ay = height == 0 ? 1 : static_cast<double>(width) / height;
  // A doughnut counts twice as many rings as it has series and leaves the inner half empty. With
  // two series the rings run from d to 0.75d and from 0.75d to 0.5d.
  const int ringCount = chart3d != nullptr && chart3d->IsDoughnut() ? 2 * n : n;
  const double startAngle = chart->GetStartAngleRadians();
  int column = 0;
  int row = 0;
  int index = 0;
  for (POSITION position = visible.GetHeadPosition(); position != nullptr; ++index) {
    auto* series = dynamic_cast<KcPieElem*>(visible.GetNext(position));
    // A skipped entry still advances index in the loop header, but takes no cell of the grid.
    if (series == nullptr) continue;
    if (column == columns) {
      column = 0;
      ++row;
    }
    series->m_innerRadiusX = series->m_innerRadiusY = 0;
    series->m_centerX = series->m_centerY = series->m_centerZ = 0;
    if (!nested) {
      // Cell centres, with row 0 at the top, where y is positive. In a grid of 4 by 2, index 5 is
      // column 1, row 1 and lies at x = 1.5 / 4 - 0.5 = -0.125, y = 0.5 - 1.5 / 2 = -0.25.
      series->m_centerX = (column + 0.5) / columns - 0.5;
      series->m_centerY = 0.5 - (row + 0.5) / rows;
      series->m_radiusX = ax * d;
      series->m_radiusY = ay * d;
    } else if (chart3d == nullptr) {
      // The first series gets the largest disc and later ones smaller discs about the same centre:
      // d, 2d/3 and d/3 for three series.
      const double s = (n - index) * d / n;
      series->m_radiusX = s * ax;
      series->m_radiusY = s * ay;
    } else {
      const double a = ringCount;
      double outer = (a - index) * d / a;
      double inner = (a - index - 1) * d / a;
      // Exploded rings before this one push it outward.
      double offset = 0;
      int k = ringCount - n + 1;
      int earlier = 0;
      for (POSITION before = visible.GetHeadPosition(); before != nullptr && earlier < index;
           ++earlier, ++k) {
        auto* previous = dynamic_cast<KcPieElem*>(visible.GetNext(before));
        const double explode = previous != nullptr ? previous->GetMaxExplode() : 0;
        offset = (k * d / a + offset) * explode + offset;
      }
      outer += offset;
      inner += offset;
      // Leaves a thin gap to the next ring inward, limited so that inner never passes outer. An
      // inner radius of exactly 0 is kept, so the innermost pie stays closed at its centre.
      if (inner != 0) inner = std::min(inner + 0.00125, outer);
      series->m_radiusX = outer * ax;
      series->m_radiusY = outer * ay;
      series->m_innerRadiusX = inner * ax;
      series->m_innerRadiusY = inner * ay;
    }
    if (auto* solid = dynamic_cast<KcPie3dElem*>(series); solid != nullptr && chart3d != nullptr) {
      const double thickness = chart3d->GetDepth() * (1.0 / columns);
      // Stepped series grow in thickness with their index: of three, they get 2/3, 4/3 and 2 times
      // the plain value. The depth itself shrinks with the number of columns, as the radii do.
      solid->m_thickness =
          chart3d->StepsSeriesDepth() ? (2 * index + 2) * thickness / n : thickness;
    }
    series->m_startAngle = startAngle;
    ++column;
  }
}

// Gives 0 when the base refuses or when plot area or pie chart is absent. A series that answers 0
// ends the loop, but the bounding rectangle is still saved and the result is 1.
int KcPie2dData::DoDraw(KcPath* path) {
  if (KcNodeElem::DoDraw(path) == 0) return 0;
  KcPlotAreaElem* plotArea = GetPlotArea();
  KcPieChartElem* chart = GetPieChart();
  if (plotArea == nullptr || chart == nullptr) return 0;
  KcPie2dDrawing drawing(this);
  LayoutSeries(path, chart, plotArea);
  for (POSITION position = drawing.GetSeries().GetHeadPosition(); position != nullptr;)
    if (!drawing.GetSeries().GetNext(position)->Draw(path, &drawing)) break;
  SaveBoundingRect(path);
  return 1;
}

int KcPie3dData::DoDraw(KcPath* path) {
  if (KcNodeElem::DoDraw(path) == 0) return 0;
  KcPlotAreaElem* plotArea = GetPlotArea();
  // Solid pies need the 3-D chart's options, so a 2-D pie chart is turned down here like an absent
  // one.
  auto* chart = dynamic_cast<KcPieChart3dElem*>(GetPieChart());
  if (plotArea == nullptr || chart == nullptr) return 0;
  KcPie3dDrawing drawing(this);
  if (chart->HasLighting()) drawing.m_renderer.SetLighting(path, KcLightParams());
  LayoutSeries(path, chart, plotArea);
  drawing.m_nestedPass = chart->IsNested();
  // Only pies standing side by side are sorted by depth; nested rings keep the list's order.
  if (!drawing.m_nestedPass) drawing.SortSeriesByDepth(path);
  const auto drawAll = [&]() {
    for (POSITION position = drawing.GetSeries().GetHeadPosition(); position != nullptr;)
      if (!drawing.GetSeries().GetNext(position)->Draw(path, &drawing)) return false;
    return true;
  };
  // The answer is ignored, so a series that stops the first pass does not prevent the rendering
  // and second pass below.
  drawAll();
  // Nested rings take two passes over the same series with the renderer's output between them.
  // m_secondPass must be set before the second drawAll, as it is how the series can tell the
  // passes apart.
  if (drawing.m_nestedPass) {
    drawing.m_renderer.Render(path);
    drawing.m_secondPass = true;
    drawAll();
  }
  SaveBoundingRect(path);
  return 1;
}
