/*
 * Draws one bar for each query row from a start date to an end date, and answers for the three
 * column names that choose the data. FillControl copies the texts of those columns, resets the
 * control, applies the default look, adds the bars, and only then applies overrides and label
 * hiding, so that the later settings win. Rows with an unreadable date are skipped and reported
 * together at the end. Property calls for ids other than the three own ones go through one table
 * that maps the base chart's ids to this chart's.
 */
#include "axl/charts3d/float_bar_chart.h"

#include "axl/charts3d/chart_data.h"
#include "axl/charts3d/row_charts.h"
#include "axl/world/axl_module.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_info.h"
#include "resources/sharedres/charts3d.h"
#include "resources/sharedres/gpk_axes.h"

using korvane::ole::ComPtr;
using namespace korvane::charts3d;

namespace {

// The moved ids run from 22 to 34, directly after the chart's own 19 to 21, so the two ranges must
// not meet. The row, column and value fields of the base chart get 0 and so have no id in that
// range.
constexpr KcChart3DObj::DispIdMove kFloatBarMoves[] = {
    {KcChart3DObj::TitleDispId, 22},           {KcChart3DObj::FontDispId, 23},
    {KcChart3DObj::OverridesDispId, 24},       {KcChart3DObj::RotationDispId, 25},
    {KcChart3DObj::ElevationDispId, 26},       {KcChart3DObj::ZoomDispId, 27},
    {KcChart3DObj::ProjectionTypeDispId, 28},  {KcChart3DObj::MouseModeDispId, 29},
    {KcChart3DObj::LegendModeDispId, 30},      {KcChart3DObj::LegendPlacementDispId, 31},
    {KcChart3DObj::LegendTypeDispId, 32},      {KcChart3DObj::RowFieldDispId, 0},
    {KcChart3DObj::ColumnFieldDispId, 0},      {KcChart3DObj::ValueFieldDispId, 0},
    {KcChart3DObj::HideLabelsDispId, 33},      {KcChart3DObj::AxesLabelsDispId, 34},
};

}  // namespace

// The three setters store the column name and nothing more; the bars change when FillControl next
// runs.
bool KcFloatBar3DObj::SetStartDate(KcPropertyContext*, const KcSFString& value) { return m_startDate = value, true; }
bool KcFloatBar3DObj::SetEndDate(KcPropertyContext*, const KcSFString& value) { return m_endDate = value, true; }
bool KcFloatBar3DObj::SetLabel(KcPropertyContext*, const KcSFString& value) { return m_label = value, true; }

KcChart3DObj::KeAxisDataType KcFloatBar3DObj::GetAxisDataType(int axis) const {
  return axis == 0 ? CategoryLabelsData : NoAxisData;
}

// ------------------------------------------------------------------- fill

bool KcFloatBar3DObj::FillControl(KcPropertyContext* context) {
  // A missing window or context, or rows whose texts cannot be copied, counts as nothing to do and
  // returns true. False is returned only when BeginRowFill gives no chart.
  KcChart3DHost* host = GetChart3DHost();
  CWnd* window = host != nullptr ? host->GetControlWnd() : nullptr;
  if (window == nullptr || window->m_hWnd == nullptr || context == nullptr) return true;
  const KcResColorSequence* sequence = ColorSequenceOf(GetColorSeq().GetValue(), context);
  RowTexts rows;
  // The order of the names fixes the order of each row's texts: 0 is the start, 1 the end and 2
  // the label, as the loop below reads them.
  if (!CopyRowTexts(context, {m_startDate.GetValue(), m_endDate.GetValue(), m_label.GetValue()}, &rows))
    return true;
  ComPtr<IDualChart> chart = BeginRowFill(*this);
  if (!chart) return false;
  ComPtr<IDualFloatBarSeries> bars;
  ComPtr<IDualSeries> series = AddRowSeries(chart.Get(), 10, bars);
  if (GetDefaultFormatting().GetValue()) FormatFloatBarLook(chart.Get(), series.Get());
  const bool colored = !GetScriptMode().GetValue();
  // One colour for each row read, drawn or not, so the index of a drawn bar stays within the list.
  // In script mode the list is empty and the loop must not index it.
  const std::vector<COLORREF> colors = colored ? ItemColors(static_cast<int>(rows.size()), sequence)
                                               : std::vector<COLORREF>();
  // The bars are numbered as they are drawn; a row whose start or end is
  // no date is left out.
  CString badText;
  bool bad = false;
  int drawn = 0;
  for (const std::vector<CString>& texts : rows) {
    double start = 0, end = 0;
    const bool startRead = ParseChartDate(texts[0], &start);
    if (!startRead || !ParseChartDate(texts[1], &end)) {
      // Only the first unreadable text is kept. The end is not parsed when the start fails, so a
      // row with two bad dates is reported by its start.
      if (!bad) badText = startRead ? texts[1] : texts[0];
      bad = true;
      continue;
    }
    AddRowLabel(chart.Get(), drawn);
    ComPtr<IDualDataPoint> point = chart->GetDataPoint(drawn, 0, 0);
    point->PutValue(start);
    point->PutSecondValue(end);
    point->PutCaption(texts[2].GetString());
    if (colored) ColorRowPoint(point.Get(), colors[static_cast<size_t>(drawn)]);
    // Counted only for drawn bars, which leaves no gap: if the second of three rows is skipped,
    // the third becomes bar 1 and takes colour 1.
    ++drawn;
  }
  // Overrides come after the default look, which sets zoom, mouse mode and legend mode itself and
  // would otherwise undo them. Hiding labels comes later still, because the look turns the labels
  // of axis 2 on.
  if (GetOverrides().GetValue()) ApplyOverrides();
  if (GetHideLabels().GetValue())
    for (const LONG axis : {5, 4, 0, 1, 2, 3}) chart->GetAxis(axis)->PutShowLabels(VARIANT_FALSE);
  chart->PutEnableRedraw(VARIANT_TRUE);
  FireAfterQuery(chart.Get());
  // Reported after redraw is on and AfterQuery has fired, so the bars that could be drawn are
  // complete by then.
  if (bad) ReportLeftOutRows(*this, context, badText);
  return true;
}

void KcFloatBar3DObj::FormatFloatBarLook(IDualChart* chart, IDualSeries* series) {
  PlainFrame(chart);
  ComPtr<IDual3DView> view = chart->GetView3D();
  view->PutZoom(120);
  chart->GetEventManager()->PutMouseMode(1);
  chart->GetLegend()->PutMode(1);
  series->SetTextPart(2, VARIANT_TRUE);
  series->SetTextPart(0, VARIANT_FALSE);
  series->PutItemTextFormat("%L %D1(%x) %D2(%x)");
  chart->GetAxis(0)->PutShowLabels(VARIANT_FALSE);
  chart->GetAxis(2)->PutShowLabels(VARIANT_TRUE);
  view->SetPredefinedProjection(13);
  chart->PutProportion(3);
  // Automatic labels are off on axes 4 and 2 while the scale, label position and label format of
  // axis 2 change, and come back on below.
  chart->GetAxis(4)->PutAutoLabels(0);
  chart->GetAxis(2)->PutAutoLabels(0);
  chart->GetAxis(2)->SetScaleMode(1, VARIANT_TRUE);
  chart->GetAxis(2)->PutLabelPosition(3);
  chart->GetAxis(2)->PutLabelFormat("%D(%x)");
  view->SetPredefinedProjection(13);
  chart->GetAxis(4)->PutAutoLabels(1);
  chart->GetAxis(2)->PutAutoLabels(1);
  chart->GetWall(0)->PutVisible(VARIANT_FALSE);
  chart->GetWall(2)->PutVisible(VARIANT_TRUE);
  chart->GetWall(2)->PutWidth(0.05f);
  chart->GetWall(4)->PutWidth(0.05f);
  chart->GetAxis(4)->PutShowGrid(VARIANT_TRUE);
  chart->GetAxis(2)->PutShowGrid(VARIANT_TRUE);
  chart->GetLightModel()->SetLightScheme(0);
  ComPtr<IDualLightSource> light = chart->GetLightSources()->GetGetAt(0);
  light->PutPositionX(0);
  light->PutPositionY(-5);
  light->PutPositionZ(2);
  RowDataLabels(*this, series, false);
  // The labels of both axes get the same mode, style and text format but turn by 90 degrees around
  // different axes: X for axis 4, Z for axis 2.
  for (const LONG index : {4, 2}) {
    ComPtr<IDualAxis> axis = chart->GetAxis(index);
    axis->PutMode(0);
    axis->PutStyle(0);
    ComPtr<IDualTextEx> labels = axis->GetLabelText();
    formatAxisText(labels.Get());
    if (index == 4)
      labels->PutRotateAroundXAxis(90);
    else
      labels->PutRotateAroundZAxis(90);
  }
  chart->GetAxis(2)->PutReverse(VARIANT_TRUE);
}

// ------------------------------------------------------------- properties

KiClassInfo* KcFloatBar3DObj::GetClassInfoStatic() { return TClassInfoCache<KcFloatBar3DObj>::Instance(); }

void KcFloatBar3DObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kOwnRows[] = {
      {IDS_PROP_START_DATE, StartDateDispId, SFString, VT_LPSTR},
      {IDS_PROP_BAND_END, EndDateDispId, SFString, VT_LPSTR},
      {IDS_PROP_LABEL, LabelDispId, SFString, VT_LPSTR},
  };
  KcSFString empty;
  KcFieldVector defaults;
  // The defaults are matched to kOwnRows by position, so a row added there needs a field here and
  // a higher count.
  defaults.SetFields(3, &empty, &empty, &empty);
  BuildPropertySet(list, kFloatBarMoves, kOwnRows, defaults);
}

bool KcFloatBar3DObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

bool KcFloatBar3DObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case StartDateDispId: value.SetString(m_startDate.GetValue()); return true;
    case EndDateDispId: value.SetString(m_endDate.GetValue()); return true;
    case LabelDispId: value.SetString(m_label.GetValue()); return true;
    default: return GetMovedProperty(kFloatBarMoves, dispId, value);
  }
}

KcPropertyTarget* KcFloatBar3DObj::GetPropertyInterface(LONG dispId) {
  return GetMovedPropertyInterface(kFloatBarMoves, dispId);
}

bool KcFloatBar3DObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                    KcFieldVariant& value) {
  // Any id but the three own ones is left to the table, which leads to the base chart's property.
  if (dispId != StartDateDispId && dispId != EndDateDispId && dispId != LabelDispId)
    return SetMovedPropertyEx(kFloatBarMoves, context, identifier, dispId, value);
  CString text;
  // When the value gives no text, the stored column name stays as it was.
  if (!TextValueOf(*this, context, identifier, dispId, value, &text)) return false;
  const KcSFString field(text);
  if (dispId == StartDateDispId) return SetStartDate(context, field);
  if (dispId == EndDateDispId) return SetEndDate(context, field);
  return SetLabel(context, field);
}

// ----------------------------------------------------------------- events

bool KcFloatBar3DObj::ClassObjectGetEventDispIds(CDWordArray& ids) { return TwoEventDispIds(ids); }
bool KcFloatBar3DObj::ClassObjectGetEventName(LONG id, CString& name) { return TwoEventName(id, name); }
bool KcFloatBar3DObj::ClassObjectGetEventParams(LONG id, KcVariableDLP* params) { return TwoEventParams(id, params); }
