/*
 * Turns each cell of a cellset into a 1 or a 0 on the control's shmoo series and publishes the
 * settings that decide it. DoChart resets the control, adds the axis labels and sends every cell
 * through DoesValuePass; with default formatting on, FormatShmooLook then sets colours, names and
 * the series' own fail settings. The property methods handle this class's ids themselves and pass
 * other ids to the base through one table of moved ids. The setters only store, so a new operator
 * or pass value shows in the points once DoChart runs again.
 */
#include "axl/charts3d/shmoo_chart.h"

#include <vector>

#include "axl/charts3d/chart_data.h"
#include "axl/charts3d/chart_steps.h"
#include "axl/charts3d/row_charts.h"
#include "axl/world/axl_module.h"
#include "datapak/cellset.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/class_info.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_info.h"
#include "platform/afx/win_app.h"
#include "resources/sharedres/charts3d.h"

using korvane::ole::ComPtr;
using namespace korvane::charts3d;

namespace {

// Pairs a base property's id with the number it goes by here. Reading, writing, the property
// interface and the property list all use this one table, so an edit moves the property in all of
// them. The new numbers must stay clear of 19 to 23, which the switches below test first and would
// answer as this class's own properties.
constexpr KcChart3DObj::DispIdMove kShmooMoves[] = {
    {KcChart3DObj::TitleDispId, 24},           {KcChart3DObj::FontDispId, 25},
    {KcChart3DObj::OverridesDispId, 26},       {KcChart3DObj::RotationDispId, 27},
    {KcChart3DObj::ElevationDispId, 28},       {KcChart3DObj::ZoomDispId, 29},
    {KcChart3DObj::ProjectionTypeDispId, 30},  {KcChart3DObj::MouseModeDispId, 31},
    {KcChart3DObj::LegendModeDispId, 32},      {KcChart3DObj::LegendPlacementDispId, 33},
    {KcChart3DObj::LegendTypeDispId, 34},      {KcChart3DObj::RowFieldDispId, 36},
    {KcChart3DObj::ColumnFieldDispId, 37},     {KcChart3DObj::ValueFieldDispId, 38},
    {KcChart3DObj::HideLabelsDispId, 39},      {KcChart3DObj::AxesLabelsDispId, 40},
};

// The positions of every axis of the cellset, axis 0 first.
std::vector<std::vector<const KcPosition*>> AllAxes(const KcCellset* cellset) {
  // The pointers are borrowed from the cellset and are good only as long as it lives.
  std::vector<std::vector<const KcPosition*>> axes;
  KcAxisListIter nextAxis(cellset->GetAxes());
  while (const KcAxis* axis = nextAxis()) {
    // An axis without positions still gets its empty entry, so the outer index remains the axis
    // number and the outer size the count of axes, which DoChart tests.
    std::vector<const KcPosition*>& positions = axes.emplace_back();
    KcPositionListIter next(axis->GetPositions());
    while (const KcPosition* position = next()) positions.push_back(position);
  }
  return axes;
}

}  // namespace

KcShmoo3DObj::KcShmoo3DObj(const CString& name, KcGraphicCanvas* canvas) : KcChart3DObj(name, canvas) {
  m_passOperator.Populate(IDS_SHMOO_PASS_OPERATOR_NAMES);
  m_firstFailType.Populate(IDS_SHMOO_FIRST_FAIL_NAMES);
}

// In these setters the comma expression assigns and then yields true, so a value that converted is
// never refused at this point.
bool KcShmoo3DObj::SetPassOperator(const KcSFEnum& value) { return m_passOperator = value, true; }
bool KcShmoo3DObj::SetPassValue(const KcSFFloat& value) { return m_passValue = value, true; }
bool KcShmoo3DObj::SetAllFailHidden(const KcSFBool& value) { return m_allFailHidden = value, true; }
bool KcShmoo3DObj::SetHighlightFirstFail(const KcSFBool& value) { return m_highlightFirstFail = value, true; }
bool KcShmoo3DObj::SetFirstFailType(const KcSFEnum& value) { return m_firstFailType = value, true; }

// The comparisons are strict: with a pass value of 5, GreaterThan fails 5 and passes 5.1. EqualTo
// has no tolerance, and a NaN fails under each operator.
bool KcShmoo3DObj::DoesValuePass(double value) const {
  const double pass = m_passValue.GetValue();
  switch (m_passOperator.GetValue()) {
    case GreaterThan: return value > pass;
    case LessThan: return value < pass;
    case EqualTo: return value == pass;
    default: return false;
  }
}

// Has to agree with the label sets DoChart fills: the captions of cellset axis 0 go to the value
// labels, or to the category labels when the axes are swapped. A change to one needs the same
// change in the other.
KcChart3DObj::KeAxisDataType KcShmoo3DObj::GetAxisDataType(int axis) const {
  const bool swap = GetSwapAxes().GetValue();
  switch (axis) {
    case 0: return swap ? CategoryLabelsData : ValueLabelsData;
    case 1: return swap ? ValueLabelsData : CategoryLabelsData;
    case 2: return SeriesLabelsData;
    default: return NoAxisData;
  }
}

// ------------------------------------------------------------------- fill

void KcShmoo3DObj::DoChart(KcCellset* cellset, KcPropertyContext* context) {
  KcChart3DHost* host = GetChart3DHost();
  CWnd* window = host != nullptr ? host->GetControlWnd() : nullptr;
  // Leaves before the control is touched, so an earlier picture stays and no AfterQuery is fired.
  if (cellset == nullptr || window == nullptr || window->m_hWnd == nullptr) return;
  ComPtr<IDualChart> chart = GetChartControl();
  if (!chart) {
    KcUtils::KorMessageBox(LoadAxlString(IDS_ERR_CHART3D_QUERY_INTERFACE), AfxGetAppName(), 0);
    return;
  }
  // The reset comes before the axes are counted, so a cellset with an unsupported number of axes
  // clears the old chart instead of leaving it up.
  ResetChart(chart.Get());
  const std::vector<std::vector<const KcPosition*>> axes = AllAxes(cellset);
  if (axes.size() != 2 && axes.size() != 3) {
    FinishFill(*this, chart.Get());
    return;
  }
  const std::vector<const KcPosition*>& xs = axes[0];
  const std::vector<const KcPosition*>& ys = axes[1];
  const int nx = static_cast<int>(xs.size());
  const int ny = static_cast<int>(ys.size());
  const int nz = axes.size() == 3 ? static_cast<int>(axes[2].size()) : 0;

  ComPtr<IDualShmooSeries> shmoo = AddSeries<IDualShmooSeries>(chart.Get(), 14);
  ComPtr<IDualSeries> series = shmoo->GetSeries();
  series->PutEnabled(VARIANT_TRUE);
  SwitchDataLabels(series.Get());
  chart->GetAxis(5)->PutAxisSwitch(VARIANT_TRUE);
  chart->GetAxis(0)->PutLabelPosition(0);

  const bool swap = GetSwapAxes().GetValue();
  // Captions go in by position order, the same order the point indices below count in; sorting or
  // skipping one would put values under the wrong label.
  for (const KcPosition* position : xs)
    (swap ? chart->GetCategoryLabels() : chart->GetValueLabels())->Add(PositionCaption(position).GetString(), -1);
  for (const KcPosition* position : ys)
    (swap ? chart->GetValueLabels() : chart->GetCategoryLabels())->Add(PositionCaption(position).GetString(), -1);
  // Without a third axis one empty series label stands in, and the z loop below still runs once
  // with index 0. A cellset of 4 by 3 positions thus gives 12 points, all in layer 0.
  if (nz < 1)
    chart->GetSeriesLabels()->Add("", 0);
  else
    for (const KcPosition* position : axes[2]) chart->GetSeriesLabels()->Add(PositionCaption(position).GetString(), -1);

  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x)
      for (int z = 0; z < std::max(1, nz); ++z) {
        // A cell the cellset does not give reads 0.
        const KcCell* cell = nz >= 1 ? cellset->GetCell(x, y, z, -1) : cellset->GetCell(x, y, -1);
        // The 0 of an absent cell goes through the test like any other number: against a pass
        // value of 5 it passes under LessThan and fails under GreaterThan.
        const double number = cell != nullptr ? TextToNumber(cell->GetValue()) : 0.0;
        // The point's indices are category, value label, series, so x and y change places unless
        // the axes are swapped. The cell x=2, y=0, z=1 is point (0, 2, 1), and (2, 0, 1) with
        // SwapAxes.
        chart->GetDataPoint(swap ? x : y, swap ? y : x, z)->PutValue(DoesValuePass(number) ? 1.0 : 0.0);
      }
  if (IsDefaultFormattingOn()) FormatShmooLook(chart.Get(), shmoo.Get(), series.Get(), context);
  FinishFill(*this, chart.Get());
}

void KcShmoo3DObj::FormatShmooLook(IDualChart* chart, IDualShmooSeries* shmoo, IDualSeries* series,
                                   KcPropertyContext* context) {
  PlainFrame(chart);
  AutomaticLegend(chart, 3);
  ComPtr<IDual3DView> view = chart->GetView3D();
  view->PutZoom(120);
  FormatLabelAxes(*this, chart);
  DataLabelsLook(series, ScreenPixelSize(), false);
  view->PutProjectionType(0);
  view->PutElevation(20);
  view->PutRotation(300);
  formatLightModel(chart);
  chart->GetEventManager()->PutMouseMode(1);
  static const char* const kNames[] = {"Pass", "Fail", "First Fail"};
  // Colours and names run in parallel: index 0 is the pass appearance, 1 the fail, 2 the first
  // fail. Both must keep this order and hold three entries for the loop.
  const std::vector<COLORREF> colors = ItemColors(3, ColorSequenceOf(GetColorSeq().GetValue(), context));
  for (LONG i = 0; i < 3; ++i) {
    ColorAppearance(series, i, colors[static_cast<size_t>(i)]);
    series->GetAppearances()->GetItem(i)->PutName(kNames[i]);
    if (GetHideLabels().GetValue()) series->PutDataLabelFormat("");
  }
  shmoo->PutHideAllFail(m_allFailHidden.GetValue() ? VARIANT_TRUE : VARIANT_FALSE);
  shmoo->PutHighlightFirstFail(m_highlightFirstFail.GetValue() ? VARIANT_TRUE : VARIANT_FALSE);
  // SetPropertyEx stores any integer, so the range is checked here; a number outside 0 to 2 is not
  // sent and the series keeps the type it has.
  const int firstFail = m_firstFailType.GetValue();
  if (firstFail >= 0 && firstFail <= 2) shmoo->PutFirstFailType(firstFail);
}

// ------------------------------------------------------------- properties

KiClassInfo* KcShmoo3DObj::GetClassInfoStatic() { return TClassInfoCache<KcShmoo3DObj>::Instance(); }

void KcShmoo3DObj::GetPropertySet(KcPropertyInfoDLP* list) {
  static constexpr tagPROPINITDATA kOwnRows[] = {
      {IDS_PROP_PASS_OPERATOR, PassOperatorDispId, SFEnum, VT_I4},
      {IDS_PROP_PASS_VALUE, PassValueDispId, SFFloat, VT_R8},
      {IDS_PROP_ALL_FAIL_HIDDEN, AllFailHiddenDispId, SFBool, VT_BOOL},
      {IDS_PROP_HIGHLIGHT_FIRST_FAIL, HighlightFirstFailDispId, SFBool, VT_BOOL},
      {IDS_PROP_FIRST_FAIL_TYPE, FirstFailTypeDispId, SFEnum, VT_I4},
  };
  // The list is built without a chart at hand, so a temporary one supplies the defaults from its
  // member initializers. It is given up through Release, as the destructor is protected, and only
  // after BuildPropertySet has used the fields whose addresses were taken.
  auto* fresh = new KcShmoo3DObj(CString(), nullptr);
  KcFieldVector defaults;
  // The fields stand in the order of kOwnRows. A new property needs a row there, its field at the
  // same place here and a higher count.
  defaults.SetFields(5, &fresh->m_passOperator, &fresh->m_passValue, &fresh->m_allFailHidden,
                     &fresh->m_highlightFirstFail, &fresh->m_firstFailType);
  BuildPropertySet(list, kShmooMoves, kOwnRows, defaults);
  fresh->Release();
}

bool KcShmoo3DObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  InitDefaultValues(list);
  return true;
}

bool KcShmoo3DObj::GetProperty(LONG dispId, KcFieldVariant& value) {
  switch (dispId) {
    case PassOperatorDispId: value.SetEnum(m_passOperator.GetValue()); return true;
    case PassValueDispId: value.SetFloat(m_passValue.GetValue()); return true;
    case AllFailHiddenDispId: value.SetBoolean(m_allFailHidden.GetValue()); return true;
    case HighlightFirstFailDispId: value.SetBoolean(m_highlightFirstFail.GetValue()); return true;
    case FirstFailTypeDispId: value.SetEnum(m_firstFailType.GetValue()); return true;
    default: return GetMovedProperty(kShmooMoves, dispId, value);
  }
}

KcPropertyTarget* KcShmoo3DObj::GetPropertyInterface(LONG dispId) {
  return GetMovedPropertyInterface(kShmooMoves, dispId);
}

bool KcShmoo3DObj::SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                                 KcFieldVariant& value) {
  // A value that does not convert breaks out of the switch to the single report at the end. Each
  // case sets `expected` before it converts, so the report names the right type; the enum cases
  // rely on this initial value.
  KeFieldType expected = SFEnum;
  switch (dispId) {
    case PassOperatorDispId:
    case FirstFailTypeDispId: {
      int number = 0;
      if (!value.GetInt(number)) break;
      // The integer is stored as it comes, a legal value or not.
      KcSFEnum field(dispId == PassOperatorDispId ? m_passOperator : m_firstFailType);
      // An unknown operator, 7 for example, is accepted here and takes effect in DoesValuePass,
      // where every cell then fails.
      static_cast<KcSFInt&>(field).SetValue(number);
      return dispId == PassOperatorDispId ? SetPassOperator(field) : SetFirstFailType(field);
    }
    case PassValueDispId: {
      expected = SFFloat;
      double number = 0;
      if (!value.GetFloat(number)) break;
      // A pass value may be negative: clipped to -32768..32767 only.
      GetClippedDouble(context, identifier, dispId, number, ClipToShort, &number);
      return SetPassValue(KcSFFloat(number));
    }
    case AllFailHiddenDispId:
    case HighlightFirstFailDispId: {
      expected = SFBool;
      bool flag = false;
      if (!value.GetBoolean(flag)) break;
      return dispId == AllFailHiddenDispId ? SetAllFailHidden(KcSFBool(flag)) : SetHighlightFirstFail(KcSFBool(flag));
    }
    default: return SetMovedPropertyEx(kShmooMoves, context, identifier, dispId, value);
  }
  if (context != nullptr) context->ReportCannotSetValueBadType(this, identifier, dispId, value, expected);
  return false;
}

// ----------------------------------------------------------------- events

bool KcShmoo3DObj::ClassObjectGetEventDispIds(CDWordArray& ids) { return TwoEventDispIds(ids); }
// The instance overrides in the header forward to these statics, so class and object give the same
// event list.
bool KcShmoo3DObj::ClassObjectGetEventName(LONG id, CString& name) { return TwoEventName(id, name); }
bool KcShmoo3DObj::ClassObjectGetEventParams(LONG id, KcVariableDLP* params) { return TwoEventParams(id, params); }
