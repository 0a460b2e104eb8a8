/*
 * Draws query rows as a 3D pie, one slice to a row, and turns the control's mouse events into
 * script events. Setting the query or the wedge value rebuilds the text of Value; a new Value runs
 * the fill, which reads the most recent data binding, empties the chart and adds the slices. The
 * host window owns the control: it attaches it on creation, restores its saved state and detaches
 * it on destruction. Mouse events travel from the host's event map to the pie object, which looks
 * the slice up in the chart before it fires. The chart exists only while that window lives, so the
 * fill, the overrides and the slice events each test for it first.
 */
#include "axl/charts3d/pie_chart.h"

#include <string>
#include <utility>
#include <vector>

#include "axl/charts3d/chart_format.h"
#include "axl/charts3d/chart_steps.h"
#include "axl/charts3d/control_state_infos.h"
#include "axl/components/binary_string.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "axl/world/data_bind_obj.h"
#include "datapak/cellset.h"
#include "datapak/row.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/class_info.h"
#include "gpk/props/event_data.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_info.h"
#include "kit3d/kit3d.h"
#include "platform/afx/ole/control_site.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/afx/win_app.h"
#include "resources/sharedres/charts3d.h"
#include "resources/sharedres/gpk_lists.h"
#include "resources/sharedres/gpk_shapes.h"
#include "resources/sharedres/resource.h"
#include "resources/sharedres/wormhole.h"

using korvane::ole::ComError;
using korvane::ole::ComPtr;
using namespace korvane::charts3d;

namespace {

// The base's properties under the pie's ids; the ids not listed (Location
// through Query, ScriptMode, DefaultFormatting, AboutData, DispatchData)
// are the base's own.
constexpr KcChart3DObj::DispIdMove kPieMoves[] = {
    {KcChart3DObj::SwapAxesDispId, 0},
    {KcChart3DObj::ColorSeqDispId, KcPie3DObj::PieColorSeqDispId},
    {KcChart3DObj::TitleDispId, KcPie3DObj::PieTitleDispId},
    {KcChart3DObj::FontDispId, KcPie3DObj::PieFontDispId},
    {KcChart3DObj::OverridesDispId, KcPie3DObj::PieOverridesDispId},
    {KcChart3DObj::RotationDispId, KcPie3DObj::PieRotationDispId},
    {KcChart3DObj::ElevationDispId, KcPie3DObj::PieElevationDispId},
    {KcChart3DObj::ZoomDispId, KcPie3DObj::PieZoomDispId},
    {KcChart3DObj::ProjectionTypeDispId, KcPie3DObj::PieProjectionTypeDispId},
    {KcChart3DObj::MouseModeDispId, KcPie3DObj::PieMouseModeDispId},
    {KcChart3DObj::LegendModeDispId, KcPie3DObj::PieLegendModeDispId},
    {KcChart3DObj::LegendPlacementDispId, KcPie3DObj::PieLegendPlacementDispId},
    {KcChart3DObj::LegendTypeDispId, KcPie3DObj::PieLegendTypeDispId},
    {KcChart3DObj::RowFieldDispId, 0},
    {KcChart3DObj::ColumnFieldDispId, 0},
    {KcChart3DObj::ValueFieldDispId, 0},
    {KcChart3DObj::HideLabelsDispId, KcPie3DObj::PieHideLabelsDispId},
    {KcChart3DObj::AxesLabelsDispId, 0},
};

// A slice's label text is cut to this many characters.
constexpr int kSliceLabelChars = 255;

// Adds one named parameter to an event's list. With a null `value` the variable is only declared,
// name and type, which is what the description of an event's parameters needs; a firing event
// passes the value too. The creator's reference is dropped once the list has the variable, so the
// variable then lives by the list's own.
void AddPieParam(KcVariableDLP* list, const char* name, KeFieldType type, KcField* value) {
  auto* variable = new KcVariable(name, true, type);
  if (value != nullptr) variable->SetValue(value);
  list->AddTail(variable);
  variable->Release();
}

// The text cut to `count` characters (code points), never inside one.
CString FirstCharacters(const std::string& text, int count) {
  // Each turn steps over one lead byte and then its UTF-8 continuation bytes (10xxxxxx). With
  // count 2 and a text of characters 1, 2 and 3 bytes long, `at` goes 0, 1, 3 and the first three
  // bytes are kept. A text shorter than `count` comes back whole.
  size_t at = 0;
  for (int n = 0; at < text.size() && n < count; ++n) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return CString(text.substr(0, at).c_str());
}

// The name as a formula text: between the quotes it does not hold; a name
// holding both kinds is cut into pieces that each lack one, joined by +.
CString QuotedName(const CString& name) {
  // The name is cut greedily: a character starts a new piece only when the current one already
  // holds the other kind of quote. So a"b'c gives the pieces a"b and 'c, and the result is 'a"b' +
  // "'c". A name without quotes stays one piece in double quotes, and an empty name still gives a
  // pair of quotes, since the list starts with one piece.
  const std::string text(name.GetString(), static_cast<size_t>(name.GetLength()));
  std::vector<std::string> pieces(1);
  for (const char c : text) {
    std::string& piece = pieces.back();
    const bool hasDouble = piece.find('"') != std::string::npos;
    const bool hasSingle = piece.find('\'') != std::string::npos;
    // The test must come before the character is appended, or one piece would hold both kinds of
    // quote and no quote would be left to put around it.
    if ((c == '"' && hasSingle) || (c == '\'' && hasDouble)) pieces.emplace_back();
    pieces.back() += c;
  }
  std::string quoted;
  for (const std::string& piece : pieces) {
    if (!quoted.empty()) quoted += " + ";
    const char quote = piece.find('"') != std::string::npos ? '\'' : '"';
    quoted += quote + piece + quote;
  }
  return CString(quoted.c_str());
}

}  // namespace

namespace korvane::charts3d {

// Copies the two texts of each row, in row order, so that slice i of the chart is row i of the
// binding. Working on copies lets the caller make its slow control calls after the row lock is
// released.
std::vector<SliceText> TakeSliceTexts(KcDataBindObj* binding, const CString& valueColumn, const CString& labelColumn) {
  std::vector<SliceText> slices;
  binding->LockRows();
  try {
    slices.reserve(static_cast<size_t>(binding->GetRows()->GetCount()));
    KcRowDLPiter next(binding->GetRows());
    while (const KcRow* row = next()) {
      SliceText slice;
      row->GetColumnValue(valueColumn, slice.value);
      row->GetColumnValue(labelColumn, slice.label);
      slices.push_back(std::move(slice));
    }
  } catch (...) {
    // The lock is not released by a destructor, so the failure path has to unlock by hand before
    // it passes the exception on. A new early return inside the block would need the same.
    binding->UnlockRows();
    throw;
  }
  binding->UnlockRows();
  return slices;
}

}  // namespace korvane::charts3d

// ------------------------------------------------------------ the object

KcPie3DObj::KcPie3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {}

// Also replaces the stored Value with the formula built from both names, whatever Value held
// before. No fill runs here; the chart changes when SetValue is called. Query and wedge value can
// be set in either order, because each setter rebuilds the formula from both fields.
bool KcPie3DObj::SetQuery(KcPropertyContext*, const KcSFString& value) {
  m_query = value;
  m_value = KcSFString(ValueText(m_query.GetValue(), m_wedgeValue.GetValue()));
  return true;
}
bool KcPie3DObj::SetWedgeValue(KcPropertyContext*, const KcSFString& value) {
  m_wedgeValue = value;
  m_value = KcSFString(ValueText(m_query.GetValue(), m_wedgeValue.GetValue()));
  return true;
}
// The label is no part of the formula, so Value stays as it is; the next fill reads the new column
// name.
bool KcPie3DObj::SetWedgeLabel(KcPropertyContext*, const KcSFString& value) { return m_wedgeLabel = value, true; }

// Query Sales with wedge value Amount gives field("Sales", "Amount"). The names are quoted first,
// so a quote inside one cannot end its argument early. The casts are needed because Format takes
// its arguments untyped.
CString KcPie3DObj::ValueText(const CString& query, const CString& wedgeValue) {
  CString text;
  text.Format("field(%s, %s)", static_cast<LPCTSTR>(QuotedName(query)), static_cast<LPCTSTR>(QuotedName(wedgeValue)));
  return text;
}

// --------------------------------------------------------------- SetValue

bool KcPie3DObj::SetValue(KcPropertyContext* context, const KcSFString& value) {
  // The value is stored after the fill, so a fill that answers false leaves the old one in place.
  // A fill that had nothing to draw on answers true, and the value is then kept as well.
  if (!RunFill(context, [&] { return FillPie(context); })) return false;
  m_value = value;
  return true;
}

// Answers true without touching the chart when there is no live control window, no context or no
// data binding as the most recent glyph: these are normal states, not failures. False is answered
// only when the window is there but its chart interface cannot be had.
bool KcPie3DObj::FillPie(KcPropertyContext* context) {
  KcControlHostWnd* host = GetControlHostWnd();
  CWnd* window = host != nullptr ? host->GetControlWnd() : nullptr;
  if (window == nullptr || window->m_hWnd == nullptr || context == nullptr) return true;
  const KcResColorSequence* sequence = ColorSequenceOf(m_colorSeq.GetValue(), context);

  // The rows' value and label texts, copied under the binding's row lock.
  auto* axl = dynamic_cast<KcAxlContext*>(context);
  auto* binding = axl != nullptr ? dynamic_cast<KcDataBindObj*>(axl->GetMostRecentGlyph()) : nullptr;
  if (binding == nullptr) return true;
  const CString valueColumn = m_wedgeValue.GetValue();
  // Without a label column the slices take the value column's text as their label.
  const CString labelColumn = m_wedgeLabel.GetValue().IsEmpty() ? valueColumn : m_wedgeLabel.GetValue();
  const std::vector<SliceText> slices = TakeSliceTexts(binding, valueColumn, labelColumn);
  // A binding that holds a cellset and no rows is not shown.
  if (slices.empty()) {
    // Reached with no rows. GetCells hands over a reference, so the pointer is released after
    // serving as a mere test. With a cellset the function leaves before the chart is cleared, and
    // the earlier picture stays. With neither rows nor cellset it goes on and ends with an empty
    // pie.
    binding->LockCellsets();
    KcCellset* cells = binding->GetCells();
    binding->UnlockCellsets();
    if (cells != nullptr) {
      cells->Release();
      return true;
    }
  }

  ComPtr<IDualChart> chart = GetChartControl();
  if (!chart) {
    KcUtils::KorMessageBox(LoadAxlString(IDS_ERR_CHART3D_QUERY_INTERFACE), AfxGetAppName(), 0);
    return false;
  }
  // Drawing is held from here until the last slice and the overrides are in, so the half-built pie
  // is not shown. The old series and labels go first, or a second fill would add to them.
  chart->PutEnableRedraw(VARIANT_FALSE);
  chart->GetSeriesCollection()->RemoveAll();
  chart->GetCategoryLabels()->RemoveAll();
  chart->GetValueLabels()->RemoveAll();
  chart->GetValueLabels()->Add("", -1);

  ComPtr<IDualPieSeries> pie = AddSeries<IDualPieSeries>(chart.Get(), 11);
  pie->PutPieStyle(GetDefaultPieStyle());
  SwitchDataLabels(pie->GetSeries().Get());
  ComPtr<IDualSeries> series = pie->GetSeries();
  if (m_defaultFormatting.GetValue()) DefaultLook(chart.Get(), pie.Get(), series.Get());

  // In script mode the slices get no colours here. The colour list is then empty, so the
  // `continue` in the loop below must stay ahead of the read of `colors[i]`.
  const bool colored = !m_scriptMode.GetValue();
  const std::vector<COLORREF> colors = colored ? ItemColors(static_cast<int>(slices.size()), sequence)
                                               : std::vector<COLORREF>();
  for (size_t i = 0; i < slices.size(); ++i) {
    // One category label goes with each slice, and the slice's index is the point's first index,
    // the other two being 0. Three rows make points (0,0,0), (1,0,0) and (2,0,0); FireSliceEvent
    // finds the slice again by these same indices.
    chart->GetCategoryLabels()->Add("", -1);
    ComPtr<IDualDataPoint> point = chart->GetDataPoint(static_cast<LONG>(i), 0, 0);
    point->PutValue(TextToNumber(slices[i].value));
    point->PutLabel(slices[i].label.GetString());
    if (!colored) continue;
    const LONG color = static_cast<LONG>(colors[i]);
    // The colour is set on both the fill and the point's material.
    ComPtr<IDualFillEffect> fill = point->GetFillEffect();
    fill->PutType(0);
    fill->SetSolidColor(color);
    point->GetMaterial()->SetAmbientDiffuseColor(color);
  }
  // Overrides come after the default look because both set the view and the mouse and legend
  // modes; in the other order the defaults would win.
  if (m_overrides.GetValue()) ApplyOverrides();
  chart->PutEnableRedraw(VARIANT_TRUE);
  // Fired with drawing back on, so a handler gets the finished chart. The early returns above do
  // not fire it.
  FireAfterQuery(chart.Get());
  return true;
}

// Runs at every fill with default formatting, not just the first, so a view the user has turned or
// zoomed goes back to rotation 270, elevation 50 and zoom 120 unless Overrides then sets its own.
void KcPie3DObj::DefaultLook(IDualChart* chart, IDualPieSeries* pie, IDualSeries* series) {
  PlainFrame(chart);
  {
    ComPtr<IDual3DView> view = chart->GetView3D();
    view->PutRotation(270);
    view->PutElevation(50);
    view->PutProjectionType(0);
    view->PutZoom(120);
  }
  chart->GetEventManager()->PutMouseMode(1);
  pie->PutPieParameterA(0.5f);
  pie->PutPieParameterC(90);
  pie->PutPieParameterB(1.0f);
  series->PutShowDataLabels(VARIANT_TRUE);
  // HideLabels does not switch the data labels off; it gives them an empty format. Otherwise the
  // format with the added %L is used only when a label column is named.
  if (GetHideLabels().GetValue())
    series->PutDataLabelFormat("");
  else
    series->PutDataLabelFormat(m_wedgeLabel.GetValue().IsEmpty() ? "%1(2,TRUE,1)" : "%1(2,TRUE,1) %L");
  chart->GetLegend()->PutMode(0);
  chart->GetLightModel()->SetLightScheme(0);
  chart->GetEventManager()->PutMouseMode(1);
  {
    ComPtr<IDualLightSource> light = chart->GetLightSources()->GetGetAt(0);
    light->PutPositionX(-2);
    light->PutPositionY(-2);
    light->PutPositionZ(2);
  }
  {
    ComPtr<IDualTextEx> text = series->GetDataLabelText();
    text->PutUse2DText(VARIANT_FALSE);
    text->PutExtrusion(0.2f);
    text->GetMaterial()->SetAmbientDiffuseColor(0);
    text->PutOriginDistance(0.4f);
    text->PutHasBackPlane(VARIANT_FALSE);
    formatAxisText(text.Get());
  }
  series->PutLabelSpacing(0.2f);
  series->GetLines()->PutEnableLines(VARIANT_FALSE);
}

// Gathers the override properties into one structure and pushes them together. Does nothing while
// there is no chart; the properties keep their values for the next fill.
void KcPie3DObj::ApplyOverrides() {
  ComPtr<IDualChart> chart = GetChartControl();
  if (!chart) return;
  ChartOverrides overrides;
  overrides.rotation = static_cast<float>(m_rotation.GetValue());
  overrides.elevation = static_cast<float>(m_elevation.GetValue());
  overrides.zoom = static_cast<float>(m_zoom.GetValue());
  overrides.projectionType = m_projectionType.GetValue();
  overrides.mouseMode = m_mouseMode.GetValue();
  overrides.legendMode = m_legendMode.GetValue();
  overrides.legendPlacement = m_legendPlacement.GetValue();
  overrides.legendType = m_legendType.GetValue();
  // The namespace must be spelled out: inside this class the plain name finds the member function,
  // which takes no arguments.
  korvane::charts3d::ApplyOverrides(chart.Get(), overrides);
}

// The allocation does not throw, so the caller gets null when memory runs out.
KcControlHostWnd* KcPie3DObj::CreateHostWnd() { return new (std::nothrow) KcPie3DHost(this); }

// ------------------------------------------------------------ properties

KiClassInfo* KcPie3DObj::GetClassInfoStatic() { return TClassInfoCache<KcPie3DObj>::Instance(); }

// Describes the properties with the defaults of a temporary pie, so the constructor remains the
// one place that sets them. Row n of the table goes with field n of the vector: a new property
// needs an entry at the same position in both, and the count of 22 raised.
void KcPie3DObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kRows[] = {
      {IDS_PROP_LOCATION, PieLocationDispId, SFVec2, VT_VECTOR | VT_R8},
      {IDS_PROP_WIDTH, PieWidthDispId, SFFloat, VT_R8},
      {IDS_PROP_HEIGHT, PieHeightDispId, SFFloat, VT_R8},
      {IDS_PROP_BORDER_TYPE, PieBorderTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_VISIBLE, PieVisibilityDispId, SFBool, VT_BOOL},
      {IDS_PROP_TEXT, PieValueDispId, SFString, VT_LPSTR},
      {IDS_PROP_CHART_QUERY, PieQueryDispId, SFString, VT_LPSTR},
      {IDS_PROP_WEDGE_VALUE, WedgeValueDispId, SFString, VT_LPSTR},
      {IDS_PROP_WEDGE_LABEL, WedgeLabelDispId, SFString, VT_LPSTR},
      {IDS_PROP_COLOR_SEQ, PieColorSeqDispId, SFString, VT_LPSTR},
      {IDS_PROP_HIDE_LABELS, PieHideLabelsDispId, SFBool, VT_BOOL},
      {IDS_PROP_OVERRIDES, PieOverridesDispId, SFBool, VT_BOOL},
      {IDS_PROP_CHART_ROTATION, PieRotationDispId, SFFloat, VT_R8},
      {IDS_PROP_CHART_ELEVATION, PieElevationDispId, SFFloat, VT_R8},
      {IDS_PROP_CHART_ZOOM, PieZoomDispId, SFFloat, VT_R8},
      {IDS_PROP_PROJECTION_TYPE, PieProjectionTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_MOUSE_MODE, PieMouseModeDispId, SFEnum, VT_I4},
      {IDS_PROP_LEGEND_MODE, PieLegendModeDispId, SFEnum, VT_I4},
      {IDS_PROP_LEGEND_PLACEMENT, PieLegendPlacementDispId, SFEnum, VT_I4},
      {IDS_PROP_LEGEND_TYPE, PieLegendTypeDispId, SFEnum, VT_I4},
      {IDS_PROP_WINDOW_TITLE, PieTitleDispId, SFString, VT_LPSTR},
      {IDS_PROP_WINDOW_FONT, PieFontDispId, CFInterface, VT_DISPATCH},
  };
  auto* pie = new KcPie3DObj(CString(), nullptr);
  // These values come through accessors, so they are held in locals whose addresses the field
  // vector can take.
  KcSFEnum borderType(pie->GetBorderType());
  GetBorderEnumValues(&borderType, true);
  KcSFBool visible(pie->Visible());
  KcSFString title(pie->GetTitle());
  KcSFBool hideLabels(pie->GetHideLabels());
  KcField* const kGroup = nullptr;
  KcFieldVector fields;
  fields.SetFields(22, &pie->m_location, &pie->m_width, &pie->m_height, &borderType, &visible, &pie->m_value,
                   &pie->m_query, &pie->m_wedgeValue, &pie->m_wedgeLabel, &pie->m_colorSeq, &hideLabels,
                   &pie->m_overrides, &pie->m_rotation, &pie->m_elevation, &pie->m_zoom, &pie->m_projectionType,
                   &pie->m_mouseMode, &pie->m_legendMode, &pie->m_legendPlacement, &pie->m_legendType, &title,
                   kGroup);
  // The vector holds pointers into the temporary pie and the locals above, so it has to be used
  // before the pie is released; the same goes for the pie's font object.
  LoadPropertyData(kRows, fields, list);
  // Value stays in the list but is marked as not public.
  if (KcPropertyInfo* value = list->FindInfo(PieValueDispId)) value->SetPublic(false);
  GetFontPropertySet(list, pie->GetFontObj(), PieFontDispId, LoadAxlString(IDS_PROP_WINDOW_FONT));
  pie->Release();
  AddControlStateInfos(list);
}

bool KcPie3DObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

// Only the two wedge names are answered here; the other ids go through the table of moved ids to
// the base.
bool KcPie3DObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case WedgeValueDispId: value.SetString(m_wedgeValue.GetValue()); return true;
    case WedgeLabelDispId: value.SetString(m_wedgeLabel.GetValue()); return true;
    default: return GetMovedProperty(kPieMoves, dispId, value);
  }
}

KcPropertyTarget* KcPie3DObj::GetPropertyInterface(LONG dispId) { return GetMovedPropertyInterface(kPieMoves, dispId); }

bool KcPie3DObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                               KcFieldVariant& value) {
  // The four text properties are handled here and the rest go to the base through the move table.
  // A value that cannot be read as text is reported, if there is a context, and nothing is stored.
  if (dispId != PieValueDispId && dispId != PieQueryDispId && dispId != WedgeValueDispId &&
      dispId != WedgeLabelDispId)
    return SetMovedPropertyEx(kPieMoves, context, identifier, dispId, value);
  CString text;
  if (!value.GetString(text)) {
    if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, SFString);
    return false;
  }
  const KcSFString field(text);
  switch (dispId) {
    // SetValue's answer is passed on: false when the control cannot be
    // reached or fails.
    case PieValueDispId: return SetValue(context, field);
    case PieQueryDispId: return SetQuery(context, field);
    case WedgeValueDispId: return SetWedgeValue(context, field);
    // The default case can only be the wedge label, since the test at the top lets just four ids
    // through. An id added to that test needs its own case here, or it would overwrite the label.
    default: return SetWedgeLabel(context, field);
  }
}

// Begin and complete are nested: the font starts after the control and, below, finishes before it.
void KcPie3DObj::OnPropertiesBegin(KcPropertyContext* context) {
  KcControlObj::OnPropertiesBegin(context);
  GetFontObj()->OnPropertiesBegin(context);
}

void KcPie3DObj::OnPropertiesComplete(KcPropertyContext* context) {
  GetFontObj()->OnPropertiesComplete(context);
  KcControlObj::OnPropertiesComplete(context);
}

// ----------------------------------------------------------------- events

bool KcPie3DObj::ClassObjectGetEventParams(LONG id, KcVariableDLP* params) {
  // Only the two data events have parameters of the pie's own. A null list still gets true, so a
  // caller can ask about the event without collecting its parameters.
  if (id != DataMouse && id != DataMouseClick) return KcChart3DObj::ClassObjectGetEventParams(id, params);
  if (params == nullptr) return true;
  for (const char* name : {"XIndex", "YIndex", "ZIndex"}) AddPieParam(params, name, SFInt, nullptr);
  for (const char* name : {"SliceValue", "SliceLabel"}) AddPieParam(params, name, SFString, nullptr);
  GetMouseEventParams(params);
  return true;
}

// Action 0 is fired as the click event instead of the plain mouse event, so one report from the
// control raises one of the two, never both.
void KcPie3DObj::FireDataMouse(LONG x, LONG y, LONG z, const MouseValues& mouse) {
  if (mouse[0] == 0) {
    FireDataMouseClick(x, y, z, mouse);
    return;
  }
  FireSliceEvent(DataMouse, x, y, z, mouse);
}

void KcPie3DObj::FireDataMouseClick(LONG x, LONG y, LONG z, const MouseValues& mouse) {
  FireSliceEvent(DataMouseClick, x, y, z, mouse);
}

// Reads value and label back from the chart, not from the rows, so a handler sees what the chart
// holds now. If the chart returns no point, both texts are empty and the event fires all the same.
// Nothing fires without a host or a chart.
void KcPie3DObj::FireSliceEvent(KeEventDispIds id, LONG x, LONG y, LONG z, const MouseValues& mouse) {
  KcControlHostWnd* host = GetControlHostWnd();
  ComPtr<IDualChart> chart = GetChartControl();
  if (host == nullptr || !chart) return;
  // The point the control reported.
  CString sliceValue, sliceLabel;
  if (ComPtr<IDualDataPoint> point = chart->GetDataPoint(x, y, z)) {
    // The number is written with six decimals: 12.5 becomes 12.500000.
    sliceValue.Format("%f", point->GetValue());
    sliceLabel = FirstCharacters(point->GetLabel(), kSliceLabelChars);
  }
  KcVariableDLP params;
  AddPieParam(&params, "XIndex", SFInt, new KcSFInt(static_cast<int>(x)));
  AddPieParam(&params, "YIndex", SFInt, new KcSFInt(static_cast<int>(y)));
  AddPieParam(&params, "ZIndex", SFInt, new KcSFInt(static_cast<int>(z)));
  CreateMouseEventParams(&params, mouse);
  AddPieParam(&params, "SliceValue", SFString, new KcSFString(sliceValue));
  AddPieParam(&params, "SliceLabel", SFString, new KcSFString(sliceLabel));
  host->GenerateEvent(CustomEvent, id, new KcScriptEventData(chart.Get(), &params));
}

// ------------------------------------------------------------- the host

IMPLEMENT_DYNCREATE(KcPie3D, CWnd)

BEGIN_MESSAGE_MAP(KcPie3DHost, KcControlHostWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(KcPie3DHost, KcControlHostWnd)
ON_EVENT(KcPie3DHost, KcPie3DHost::kControlId, 50, OnBackgroundMouse, VTS_DISPATCH)
ON_EVENT(KcPie3DHost, KcPie3DHost::kControlId, 51, OnLabelMouse, VTS_I4 VTS_DISPATCH)
ON_EVENT(KcPie3DHost, KcPie3DHost::kControlId, 52, OnDataMouse, VTS_I4 VTS_I4 VTS_I4 VTS_DISPATCH)
ON_EVENT(KcPie3DHost, KcPie3DHost::kControlId, 53, OnChartWallMouse, VTS_I4 VTS_DISPATCH)
ON_EVENT(KcPie3DHost, KcPie3DHost::kControlId, 54, OnLegendDataMouse, VTS_I4 VTS_I4 VTS_DISPATCH)
ON_EVENT(KcPie3DHost, KcPie3DHost::kControlId, 55, OnLegendMouse, VTS_DISPATCH)
ON_EVENT(KcPie3DHost, KcPie3DHost::kControlId, 56, OnAxisMouse, VTS_I4 VTS_DISPATCH)
END_EVENTSINK_MAP()

KcPie3DHost::KcPie3DHost(KcPie3DObj* owner) : KcControlHostWnd(owner, kTemplateId) {}

// Null when the host has no site object or one that is not a pie; callers test for it.
KcPie3DObj* KcPie3DHost::GetPie3DObj() const { return dynamic_cast<KcPie3DObj*>(GetSiteObj()); }

int KcPie3DHost::OnCreate(LPCREATESTRUCT lpcs) {
  // The kit's window classes are registered before the base creates its window, because a control
  // in a dialog template can be created only when its class is known.
  RegisterKit3DClasses();
  if (KcControlHostWnd::OnCreate(lpcs) == -1) return -1;
  if (!AttachChartControl(this, kControlId, m_pie)) return -1;
  IDualChart* chart = ChartDispatchOf(m_pie);
  if (chart == nullptr) {
    // The user is told, and the answer is 1; it is -1 that makes Windows give up the window.
    KcUtils::KorMessageBox(LoadAxlString(IDS_ERR_CHART3D_QUERY_INTERFACE), AfxGetAppName(), 0);
    return 1;
  }
  if (KcPie3DObj* owner = GetPie3DObj()) {
    // In script mode the saved state is not restored and the script sets the chart up in the
    // initialization event. Otherwise the state is loaded first, so that handlers of the event see
    // it and their changes are not overwritten.
    if (owner->GetScriptMode().GetValue()) {
      owner->FireInitialization(chart);
    } else {
      // The saved state is restored with the drawing held.
      chart->put_EnableRedraw(VARIANT_FALSE);
      if (!owner->GetDispatchData().GetValue().IsEmpty()) DataToDispatch(owner->GetDispatchData().GetValue(), chart);
      owner->FireInitialization(chart);
      chart->put_EnableRedraw(VARIANT_TRUE);
    }
  }
  // Gives back the reference that ChartDispatchOf returned.
  chart->Release();
  return 0;
}

void KcPie3DHost::OnDestroy() {
  // The control is detached while its window still exists, before the base handles the
  // destruction.
  DetachChartControl(m_pie);
  KcControlHostWnd::OnDestroy();
}

void KcPie3DHost::OnFailToLoadControls() {
  if (KcControlObj* owner = GetSiteObj()) owner->OnControlError(LoadAxlString(IDS_ERR_CHART3D_NOT_LOADED));
}

void KcPie3DHost::PaintChildWindows(HWND window, CDC* dc, CPoint point) {
  // Only windows in MFC's permanent handle map are painted, that is, those with a lasting CWnd
  // object.
  if (window == nullptr || CWnd::FromHandlePermanent(window) == nullptr || dc == nullptr) return;
  IDualChart* chart = ChartDispatchOf(m_pie);
  // The chart pointer may be null here and is passed on as it is. When no picture was printed, the
  // base paints instead.
  if (!PrintChartPicture(this, GetPie3DObj(), chart, dc)) KcControlHostWnd::PaintChildWindows(window, dc, point);
  if (chart != nullptr) chart->Release();
}

// The common start of the mouse handlers: finds the pie and unpacks the event's state object into
// `mouse`. Null means that either step failed, and the handler then drops the event.
KcPie3DObj* KcPie3DHost::EventPie(LPDISPATCH state, KcChart3DObj::MouseValues& mouse) {
  KcPie3DObj* pie = GetPie3DObj();
  if (pie == nullptr || FAILED(ReadMouseEventArgs(state, &mouse))) return nullptr;
  return pie;
}

// A failed control call while an event is built drops the event.
#define KC_PIE3D_EVENT(call)                   \
  KcChart3DObj::MouseValues mouse{};           \
  KcPie3DObj* pie = EventPie(state, mouse);    \
  if (pie == nullptr) return;                  \
  try {                                        \
    pie->call;                                 \
  } catch (const ComError&) {                  \
  }

// The `mouse` in this argument is the local the macro declares, and the call text is pasted behind
// `pie->`. The parameter must be named `state`, since the macro reads it by that name.
void KcPie3DHost::OnBackgroundMouse(LPDISPATCH state) { KC_PIE3D_EVENT(FireBackgroundMouse(mouse)) }
void KcPie3DHost::OnLabelMouse(long itemIndex, LPDISPATCH state) { KC_PIE3D_EVENT(FireLabelMouse(itemIndex, mouse)) }
// `x` is the slice's row index, as the fill numbered the points.
void KcPie3DHost::OnDataMouse(long x, long y, long z, LPDISPATCH state) {
  KC_PIE3D_EVENT(FireDataMouse(x, y, z, mouse))
}
void KcPie3DHost::OnChartWallMouse(long wall, LPDISPATCH state) { KC_PIE3D_EVENT(FireChartWallMouse(wall, mouse)) }
void KcPie3DHost::OnLegendDataMouse(long row, long column, LPDISPATCH state) {
  KC_PIE3D_EVENT(FireLegendDataMouse(row, column, mouse))
}
void KcPie3DHost::OnLegendMouse(LPDISPATCH state) { KC_PIE3D_EVENT(FireLegendMouse(mouse)) }
void KcPie3DHost::OnAxisMouse(long axis, LPDISPATCH state) { KC_PIE3D_EVENT(FireAxisMouse(axis, mouse)) }

#undef KC_PIE3D_EVENT
