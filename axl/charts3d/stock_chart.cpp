/*
 * Draws one stock series from the query's rows and publishes the six column names that feed it as
 * properties. Setting a property only stores the name; the drawing is done by FillControl, which
 * copies the rows as texts, starts the chart, adds the series, lays on the default look if asked
 * and then puts a point for each row with a readable date. ColumnMember ties property numbers to
 * the column fields, and both reading and writing ask it first. Numbers it does not know go to the
 * base class together with kStockMoves.
 */
#include "axl/charts3d/stock_chart.h"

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

// Pairs inherited properties with their numbers in this class. The own columns take 19 to 24, so
// the inherited ones run from 25 to 37: the title, for example, is 25 here. The row, column and
// value fields carry 0 in place of a number. A new number must not repeat a column's, since
// GetProperty and SetPropertyEx look for a column first and would never get to the moved one.
constexpr KcChart3DObj::DispIdMove kStockMoves[] = {
    {KcChart3DObj::TitleDispId, 25},           {KcChart3DObj::FontDispId, 26},
    {KcChart3DObj::OverridesDispId, 27},       {KcChart3DObj::RotationDispId, 28},
    {KcChart3DObj::ElevationDispId, 29},       {KcChart3DObj::ZoomDispId, 30},
    {KcChart3DObj::ProjectionTypeDispId, 31},  {KcChart3DObj::MouseModeDispId, 32},
    {KcChart3DObj::LegendModeDispId, 33},      {KcChart3DObj::LegendPlacementDispId, 34},
    {KcChart3DObj::LegendTypeDispId, 35},      {KcChart3DObj::RowFieldDispId, 0},
    {KcChart3DObj::ColumnFieldDispId, 0},      {KcChart3DObj::ValueFieldDispId, 0},
    {KcChart3DObj::HideLabelsDispId, 36},      {KcChart3DObj::AxesLabelsDispId, 37},
};

constexpr LONG kTitleColor = 0xFF0000;

// An axis title in the stock chart's look.
void StockAxisTitle(IDualAxis* axis, const char* title) {
  axis->PutTitle(title);
  ComPtr<IDualTextEx> text = axis->GetTitleText();
  text->GetFillEffect()->SetSolidColor(kTitleColor);
  text->GetMaterial()->SetAmbientDiffuseColor(kTitleColor);
  text->GetMaterial()->PutSpecularColor(0x646464);
}

}  // namespace

// The comma operator yields true after the assignment, so this setter and the five below cannot
// fail. None of them redraws; a new column name shows at the next fill.
bool KcStock3DObj::SetOpen(KcPropertyContext*, const KcSFString& value) { return m_open = value, true; }
bool KcStock3DObj::SetHi(KcPropertyContext*, const KcSFString& value) { return m_hi = value, true; }
bool KcStock3DObj::SetLow(KcPropertyContext*, const KcSFString& value) { return m_low = value, true; }
bool KcStock3DObj::SetClose(KcPropertyContext*, const KcSFString& value) { return m_close = value, true; }
bool KcStock3DObj::SetVolume(KcPropertyContext*, const KcSFString& value) { return m_volume = value, true; }
bool KcStock3DObj::SetDatetime(KcPropertyContext*, const KcSFString& value) { return m_datetime = value, true; }

// ------------------------------------------------------------------- fill

bool KcStock3DObj::FillControl(KcPropertyContext* context) {
  KcChart3DHost* host = GetChart3DHost();
  CWnd* window = host != nullptr ? host->GetControlWnd() : nullptr;
  // Without a live window or a context there is nothing to draw, which counts as success, not as a
  // failed fill.
  if (window == nullptr || window->m_hWnd == nullptr || context == nullptr) return true;
  const KcResColorSequence* sequence = ColorSequenceOf(GetColorSeq().GetValue(), context);
  RowTexts rows;
  // The order of the names fixes the indexes used in the loop below: 0 open, 1 high, 2 low, 3
  // close, 4 volume, 5 date. Reordering one without the other would put values in the wrong place
  // without any error. A failed copy ends the fill before the chart is touched.
  if (!CopyRowTexts(context,
                    {m_open.GetValue(), m_hi.GetValue(), m_low.GetValue(), m_close.GetValue(), m_volume.GetValue(),
                     m_datetime.GetValue()},
                    &rows))
    return true;
  ComPtr<IDualChart> chart = BeginRowFill(*this);
  if (!chart) return false;
  chart->GetOptions()->PutFlags(16);
  ComPtr<IDualStockSeries> stock;
  ComPtr<IDualSeries> series = AddRowSeries(chart.Get(), 9, stock);
  // Open, close and volume are optional. An empty column name switches that part off on the
  // series, and the loop puts 0.0 for it without reading the text. High and low have no such
  // switch.
  const bool useOpen = !m_open.GetValue().IsEmpty();
  const bool useClose = !m_close.GetValue().IsEmpty();
  const bool useVolume = !m_volume.GetValue().IsEmpty();
  stock->PutUseOpen(useOpen ? VARIANT_TRUE : VARIANT_FALSE);
  stock->PutUseClose(useClose ? VARIANT_TRUE : VARIANT_FALSE);
  stock->PutUseVolume(useVolume ? VARIANT_TRUE : VARIANT_FALSE);
  if (GetDefaultFormatting().GetValue()) FormatStockLook(chart.Get(), stock.Get(), series.Get(), sequence);
  // The points are numbered as they are drawn; a row whose date does not
  // read is left out.
  CString badText;
  bool bad = false;
  // Counts points, not rows, so a skipped row leaves no gap. If rows 0 and 2 have readable dates
  // and row 1 has not, row 2 becomes point 1, with label number 1.
  int drawn = 0;
  for (const std::vector<CString>& texts : rows) {
    double date = 0;
    if (!ParseChartDate(texts[5], &date)) {
      if (!bad) badText = texts[5];
      bad = true;
      continue;
    }
    AddRowLabel(chart.Get(), drawn);
    ComPtr<IDualDataPoint> point = chart->GetDataPoint(drawn, 0, 0);
    point->PutValue(useOpen ? TextToNumber(texts[0]) : 0.0);
    point->PutSecondValue(TextToNumber(texts[1]));
    point->PutThirdValue(TextToNumber(texts[2]));
    point->PutFourthValue(useClose ? TextToNumber(texts[3]) : 0.0);
    point->PutFifthValue(useVolume ? TextToNumber(texts[4]) : 0.0);
    point->PutDateValue(date);
    ++drawn;
  }
  // The fill is finished even if no row gave a point. Left-out rows are reported only afterwards
  // and do not make the fill fail.
  FinishRowFill(*this, chart.Get());
  if (bad) ReportLeftOutRows(*this, context, badText);
  return true;
}

void KcStock3DObj::FormatStockLook(IDualChart* chart, IDualStockSeries* stock, IDualSeries* series,
                                   const KcResColorSequence* sequence) {
  PlainFrame(chart);
  chart->GetView3D()->PutProjectionType(0);
  chart->GetView3D()->PutElevation(15);
  chart->GetWall(4)->PutWidth(0.05f);
  chart->GetWall(0)->PutWidth(0.05f);
  chart->GetView3D()->PutZoom(120);
  chart->GetEventManager()->PutMouseMode(1);
  chart->GetLegend()->PutMode(0);
  formatLightModel(chart);
  RowDataLabels(*this, series, true);
  // This is the same test that sets useVolume in FillControl. Keep the two alike, or the volume
  // axis gets a title and labels while the series shows no volume.
  if (!m_volume.GetValue().IsEmpty()) {
    stock->PutVolumeAxis(2);
    chart->GetAxis(2)->PutShowLabels(VARIANT_TRUE);
    StockAxisTitle(chart->GetAxis(2).Get(), "Traded Volume");
    formatAxisText(chart->GetAxis(2)->GetLabelText().Get());
  }
  ComPtr<IDualAxis> prices = chart->GetAxis(0);
  StockAxisTitle(prices.Get(), "Open Hi Low Close");
  prices->PutMode(0);
  prices->PutStyle(0);
  formatAxisText(prices->GetLabelText().Get());
  ComPtr<IDualAxis> dates = chart->GetAxis(4);
  dates->PutMode(0);
  dates->PutStyle(0);
  ComPtr<IDualTextEx> dateText = dates->GetLabelText();
  formatAxisText(dateText.Get());
  dateText->PutRotateAroundZAxis(0);
  dateText->PutRotateAroundXAxis(100);
  dates->PutLabelPosition(3);
  dates->PutLabelFormat("%D(%x)");
  dates->PutReverse(VARIANT_TRUE);
  dates->PutLabelSwitch(VARIANT_TRUE);
  stock->PutDefaultLook(VARIANT_TRUE);
  series->PutShowItemText(VARIANT_TRUE);
  series->GetAppearances()->GetItem(2)->GetLine()->PutWidth(2);
  // The loop indexes this vector unchecked, so the count asked for here must not fall below the
  // loop's limit.
  const std::vector<COLORREF> colors = ItemColors(3, sequence);
  for (LONG i = 0; i < 3; ++i) {
    ColorAppearance(series, i, colors[static_cast<size_t>(i)]);
    if (GetHideLabels().GetValue()) series->PutDataLabelFormat("");
  }
}

// ------------------------------------------------------------- properties

KiClassInfo* KcStock3DObj::GetClassInfoStatic() { return TClassInfoCache<KcStock3DObj>::Instance(); }

void KcStock3DObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kOwnRows[] = {
      {IDS_PROP_STOCK_OPEN, OpenDispId, SFString, VT_LPSTR},
      {IDS_PROP_STOCK_HI, HiDispId, SFString, VT_LPSTR},
      {IDS_PROP_STOCK_LOW, LowDispId, SFString, VT_LPSTR},
      {IDS_PROP_STOCK_CLOSE, CloseDispId, SFString, VT_LPSTR},
      {IDS_PROP_STOCK_VOLUME, VolumeDispId, SFString, VT_LPSTR},
      {IDS_PROP_PERIOD, DatetimeDispId, SFString, VT_LPSTR},
  };
  KcSFString empty;
  KcFieldVector defaults;
  // The count, the field pointers and the rows of kOwnRows match by position, so a new column has
  // to be added to all three. One default-built field serves for all the columns.
  defaults.SetFields(6, &empty, &empty, &empty, &empty, &empty, &empty);
  BuildPropertySet(list, kStockMoves, kOwnRows, defaults);
}

bool KcStock3DObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

// Returns a pointer into this object, or null for a number that is not a column; callers use the
// null as their test for an inherited property.
KcSFString* KcStock3DObj::ColumnMember(LONG dispId) {
  switch (dispId) {
    case OpenDispId: return &m_open;
    case HiDispId: return &m_hi;
    case LowDispId: return &m_low;
    case CloseDispId: return &m_close;
    case VolumeDispId: return &m_volume;
    case DatetimeDispId: return &m_datetime;
    default: return nullptr;
  }
}

bool KcStock3DObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  if (const KcSFString* column = ColumnMember(dispId)) {
    value.SetString(column->GetValue());
    return true;
  }
  return GetMovedProperty(kStockMoves, dispId, value);
}

KcPropertyTarget* KcStock3DObj::GetPropertyInterface(LONG dispId) {
  return GetMovedPropertyInterface(kStockMoves, dispId);
}

bool KcStock3DObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                 KcFieldVariant& value) {
  if (ColumnMember(dispId) == nullptr) return SetMovedPropertyEx(kStockMoves, context, identifier, dispId, value);
  CString text;
  if (!TextValueOf(*this, context, identifier, dispId, value, &text)) return false;
  const KcSFString field(text);
  switch (dispId) {
    case OpenDispId: return SetOpen(context, field);
    case HiDispId: return SetHi(context, field);
    case LowDispId: return SetLow(context, field);
    case CloseDispId: return SetClose(context, field);
    case VolumeDispId: return SetVolume(context, field);
    // Only DatetimeDispId gets here, because the null test above has sent the inherited numbers
    // away. A column added to ColumnMember without its own case in this switch would be written
    // into m_datetime.
    default: return SetDatetime(context, field);
  }
}

// ----------------------------------------------------------------- events

bool KcStock3DObj::ClassObjectGetEventDispIds(CDWordArray& ids) { return TwoEventDispIds(ids); }
bool KcStock3DObj::ClassObjectGetEventName(LONG id, CString& name) { return TwoEventName(id, name); }
bool KcStock3DObj::ClassObjectGetEventParams(LONG id, KcVariableDLP* params) { return TwoEventParams(id, params); }
