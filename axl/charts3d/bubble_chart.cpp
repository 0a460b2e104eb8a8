/*
 * Draws one bubble per query row and publishes the three properties that name its columns.
 * FillControl replaces the base's cellset route: it copies the row texts, opens the control with
 * BeginRowFill, adds a bubble series, and turns each row into one data point with three values.
 * Properties shared with the base have other ids here, so the property methods translate them
 * through kBubbleMoves and hand them to the base, keeping only the three column names for
 * themselves.
 */
#include "axl/charts3d/bubble_chart.h"

#include "axl/charts3d/chart_data.h"
#include "axl/charts3d/row_charts.h"
#include "axl/world/axl_module.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_info.h"
#include "resources/sharedres/charts3d.h"

using korvane::ole::ComPtr;
using namespace korvane::charts3d;

namespace {

// Pairs a base property id with the id it has in this class. The own ids start at 22 because 19 to
// 21 belong to the three column properties. An own id of 0 removes the property: a bubble chart
// has no row, column or value field. Listing, reading and writing all use this table, so a change
// here reaches them together.
constexpr KcChart3DObj::DispIdMove kBubbleMoves[] = {
    {KcChart3DObj::TitleDispId, 22},           {KcChart3DObj::FontDispId, 23},
    {KcChart3DObj::OverridesDispId, 25},       {KcChart3DObj::RotationDispId, 26},
    {KcChart3DObj::ElevationDispId, 27},       {KcChart3DObj::ZoomDispId, 28},
    {KcChart3DObj::ProjectionTypeDispId, 29},  {KcChart3DObj::MouseModeDispId, 30},
    {KcChart3DObj::LegendModeDispId, 31},      {KcChart3DObj::LegendPlacementDispId, 32},
    {KcChart3DObj::LegendTypeDispId, 33},      {KcChart3DObj::RowFieldDispId, 0},
    {KcChart3DObj::ColumnFieldDispId, 0},      {KcChart3DObj::ValueFieldDispId, 0},
    {KcChart3DObj::HideLabelsDispId, 24},      {KcChart3DObj::AxesLabelsDispId, 34},
};

}  // namespace

// Stores the column name and does nothing to the control; the name is used when FillControl next
// runs. The same holds for the two setters below.
bool KcBubble3DObj::SetXValue(KcPropertyContext*, const KcSFString& value) { return m_xValue = value, true; }
bool KcBubble3DObj::SetYValue(KcPropertyContext*, const KcSFString& value) { return m_yValue = value, true; }
bool KcBubble3DObj::SetSizeValue(KcPropertyContext*, const KcSFString& value) { return m_sizeValue = value, true; }

KcChart3DObj::KeAxisDataType KcBubble3DObj::GetAxisDataType(int axis) const {
  return axis == 0 ? CategoryLabelsData : NoAxisData;
}

// ------------------------------------------------------------------- fill

bool KcBubble3DObj::FillControl(KcPropertyContext* context) {
  KcChart3DHost* host = GetChart3DHost();
  CWnd* window = host != nullptr ? host->GetControlWnd() : nullptr;
  // No window or no context counts as success, so the base's SetValue still stores its text
  // although nothing was drawn.
  if (window == nullptr || window->m_hWnd == nullptr || context == nullptr) return true;
  const KcResColorSequence* sequence = ColorSequenceOf(GetColorSeq().GetValue(), context);
  const bool swap = GetSwapAxes().GetValue();
  RowTexts rows;
  // Swapping exchanges the column names before the copy, so index 0 is the first coordinate either
  // way and index 2 is always the size. With XValue "a" and YValue "b", swapping asks for "b",
  // "a". The rows are copied before the control is touched, so a refused copy leaves the chart as
  // it was.
  if (!CopyRowTexts(context,
                    {(swap ? m_yValue : m_xValue).GetValue(), (swap ? m_xValue : m_yValue).GetValue(),
                     m_sizeValue.GetValue()},
                    &rows))
    return true;
  ComPtr<IDualChart> chart = BeginRowFill(*this);
  if (!chart) return false;
  ComPtr<IDualBubbleSeries> bubbles;
  ComPtr<IDualSeries> series = AddRowSeries(chart.Get(), 8, bubbles);
  if (GetDefaultFormatting().GetValue()) FormatBubbleLook(chart.Get(), bubbles.Get(), series.Get());
  // In script mode the colour vector stays empty, and colors[i] below is read only when this flag
  // is set.
  const bool colored = !GetScriptMode().GetValue();
  const std::vector<COLORREF> colors = colored ? ItemColors(static_cast<int>(rows.size()), sequence)
                                               : std::vector<COLORREF>();
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    AddRowLabel(chart.Get(), row);
    // Each row is its own category: row 4 has its label and its point at category index 4, in
    // series position 0.
    ComPtr<IDualDataPoint> point = chart->GetDataPoint(row, 0, 0);
    point->PutValue(TextToNumber(rows[i][0]));
    point->PutSecondValue(TextToNumber(rows[i][1]));
    point->PutThirdValue(TextToNumber(rows[i][2]));
    if (colored) ColorRowPoint(point.Get(), colors[i]);
  }
  FinishRowFill(*this, chart.Get());
  return true;
}

// Runs once per fill, before the points are added, so it may set up the series and the axes but
// cannot rely on data being there.
void KcBubble3DObj::FormatBubbleLook(IDualChart* chart, IDualBubbleSeries* bubbles, IDualSeries* series) {
  PlainFrame(chart);
  ComPtr<IDual3DView> view = chart->GetView3D();
  view->PutElevation(20);
  view->PutRotation(300);
  chart->GetWall(4)->PutWidth(0.05f);
  chart->GetWall(0)->PutWidth(0.05f);
  view->PutProjectionType(0);
  view->PutZoom(120);
  chart->GetEventManager()->PutMouseMode(1);
  chart->GetLegend()->PutMode(0);
  formatLightModel(chart);
  RowDataLabels(*this, series, true);
  bubbles->PutPointStyle(6);
  series->PutShowItemText(VARIANT_TRUE);
  // Comes after RowDataLabels so that hiding the labels has the last word on the format.
  if (GetHideLabels().GetValue()) series->PutDataLabelFormat("");
  chart->GetAxis(4)->PutShowGrid(VARIANT_TRUE);
  chart->GetAxis(0)->PutShowGrid(VARIANT_TRUE);
  chart->GetAxis(4)->PutLabelPosition(1);
  chart->GetAxis(5)->PutShowLabels(VARIANT_FALSE);
  chart->GetAxis(0)->PutLabelFormat("%V(2, TRUE, 1)");
  formatAxisText(chart->GetAxis(0)->GetLabelText().Get());
  chart->GetAxis(4)->PutLabelFormat("%V(2, TRUE, 1)");
  ComPtr<IDualTextEx> categories = chart->GetAxis(4)->GetLabelText();
  formatAxisText(categories.Get());
  categories->PutHorzAlign(2);
  chart->PutProportion(2);
}

// ------------------------------------------------------------- properties

KiClassInfo* KcBubble3DObj::GetClassInfoStatic() { return TClassInfoCache<KcBubble3DObj>::Instance(); }

void KcBubble3DObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kOwnRows[] = {
      {IDS_PROP_X_VALUE, XValueDispId, SFString, VT_LPSTR},
      {IDS_PROP_Y_VALUE, YValueDispId, SFString, VT_LPSTR},
      {IDS_PROP_SIZE_VALUE, SizeValueDispId, SFString, VT_LPSTR},
  };
  KcSFString empty;
  KcFieldVector defaults;
  // The defaults match kOwnRows by position and the count must equal the number of pointers. All
  // three point to the same local field, which lives until BuildPropertySet has returned.
  defaults.SetFields(3, &empty, &empty, &empty);
  BuildPropertySet(list, kBubbleMoves, kOwnRows, defaults);
}

bool KcBubble3DObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

// The three column names are answered here and other ids go through the table: 22 is looked up as
// the base's title. An id the table removes yields false.
bool KcBubble3DObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case XValueDispId: value.SetString(m_xValue.GetValue()); return true;
    case YValueDispId: value.SetString(m_yValue.GetValue()); return true;
    case SizeValueDispId: value.SetString(m_sizeValue.GetValue()); return true;
    default: return GetMovedProperty(kBubbleMoves, dispId, value);
  }
}

KcPropertyTarget* KcBubble3DObj::GetPropertyInterface(LONG dispId) {
  return GetMovedPropertyInterface(kBubbleMoves, dispId);
}

// Ids other than the three columns are translated and set by the base. For the columns, a value
// that cannot be read as text returns false and leaves the stored name unchanged.
bool KcBubble3DObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                  KcFieldVariant& value) {
  if (dispId != XValueDispId && dispId != YValueDispId && dispId != SizeValueDispId)
    return SetMovedPropertyEx(kBubbleMoves, context, identifier, dispId, value);
  CString text;
  if (!TextValueOf(*this, context, identifier, dispId, value, &text)) return false;
  const KcSFString field(text);
  if (dispId == XValueDispId) return SetXValue(context, field);
  if (dispId == YValueDispId) return SetYValue(context, field);
  return SetSizeValue(context, field);
}
