/*
 * Fills the chart control for area, ribbon and surface charts from a two-axis cellset. Each
 * DoChart gets the control and the axes from BeginFill, adds its series, puts in labels and
 * values, and ends with FinishFill. FillBands does the middle part for area and ribbon, with a
 * flag for their differences, while the surface calls FillGrid and FillValues itself. Both of
 * these read the owner's swap setting on their own, so labels and values agree only while that
 * setting stays the same during a fill.
 */
#include "axl/charts3d/area_charts.h"

#include <vector>

#include "axl/charts3d/chart_steps.h"
#include "axl/functions/exec_res.h"
#include "datapak/cellset.h"

using korvane::ole::ComPtr;
using namespace korvane::charts3d;

namespace {

// The default colour levels of a surface: red, yellow, green, blue.
constexpr COLORREF kSurfaceLevelColors[4] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFF0000};
// Paired by index with kSurfaceLevelColors: red goes with 0, yellow with 3, green with 6 and blue
// with 10. The colours are COLORREF values, with red in the lowest byte.
constexpr double kSurfaceLevels[4] = {0, 3, 6, 10};

// Categories from one axis, rows (value labels) from the other, and a value
// per cell at DataPoint(category, row, 0).
void FillGrid(KcChart3DObj& owner, IDualChart* chart, const CellsetAxes& axes,
              const std::function<void(int row, const CString& caption)>& onRow) {
  // Without swapping, axis 1 gives the categories and axis 0 the rows; swapping exchanges them.
  // FillValues has to make the same choice, or values land under the wrong labels.
  const bool swap = owner.GetSwapAxes().GetValue();
  for (const KcPosition* position : swap ? axes.axis0 : axes.axis1)
    chart->GetCategoryLabels()->Add(KcChart3DObj::PositionCaption(position).GetString(), -1);
  const std::vector<const KcPosition*>& rows = swap ? axes.axis1 : axes.axis0;
  for (int d = 0; d < static_cast<int>(rows.size()); ++d) {
    const CString caption = KcChart3DObj::PositionCaption(rows[static_cast<size_t>(d)]);
    chart->GetValueLabels()->Add(caption.GetString(), -1);
    // An empty function is allowed (the surface passes nullptr). Otherwise it runs once per row,
    // after that row's label has been added, with the row index counted from 0.
    if (onRow) onRow(d, caption);
  }
}

// Cell (i, j) has i on axis 0 and j on axis 1. For a 2 by 3 cellset, cell (1, 2) goes to
// DataPoint(2, 1, 0), or to DataPoint(1, 2, 0) when the axes are swapped.
void FillValues(KcChart3DObj& owner, IDualChart* chart, KcCellset* cellset, const CellsetAxes& axes) {
  const bool swap = owner.GetSwapAxes().GetValue();
  for (int j = 0; j < axes.Count1(); ++j)
    for (int i = 0; i < axes.Count0(); ++i)
      chart->GetDataPoint(swap ? i : j, swap ? j : i, 0)->PutValue(CellNumber(cellset, i, j));
}

// The area and ribbon charts' fill of their series S: the
// categories, the rows with their colours and appearances, the series label
// and the values; then, with the default look, what they share of it
// (`ribbon` for the ribbon's differences).
void FillBands(KcChart3DObj& owner, IDualChart* chart, KcCellset* cellset, const CellsetAxes& axes,
               KcPropertyContext* context, IDualSeries* series, bool ribbon) {
  const bool swap = owner.GetSwapAxes().GetValue();
  series->PutEnabled(VARIANT_TRUE);
  SwitchDataLabels(series);
  // Must count the same axis FillGrid takes its rows from, because the callback below indexes the
  // colours by row.
  const int rowCount = swap ? axes.Count1() : axes.Count0();
  const std::vector<COLORREF> colors =
      ItemColors(rowCount, ColorSequenceOf(owner.GetColorSeq().GetValue(), context));
  FillGrid(owner, chart, axes, [&](int d, const CString&) {
    if (!owner.IsDefaultFormattingOn()) return;
    // Row 0 gets no new appearance, though index 0 is coloured like the rest; row 1 adds the one
    // numbered 2. Adding comes before colouring so that index d exists.
    if (d >= 1) AddAppearance(series, "appearance", d + 1);
    ColorAppearance(series, d, colors[static_cast<size_t>(d)]);
    if (owner.GetHideLabels().GetValue()) series->PutDataLabelFormat("");
  });
  chart->GetSeriesLabels()->Add(ribbon ? "" : "dummy", 0);
  FillValues(owner, chart, cellset, axes);
  // With default formatting off, the labels and values are already in, and the look is left alone.
  // The caller still runs FinishFill.
  if (!owner.IsDefaultFormattingOn()) return;

  PlainFrame(chart);
  AutomaticLegend(chart, 1);
  const float pixel = ScreenPixelSize();
  ComPtr<IDual3DView> view = chart->GetView3D();
  if (!ribbon) view->PutZoom(120);
  FormatLabelAxes(owner, chart);
  DataLabelsLook(series, pixel, ribbon);
  view->PutProjectionType(0);
  view->PutElevation(20);
  view->PutRotation(300);
  if (ribbon) view->PutZoom(120);
  chart->GetWall(4)->PutWidth(0.05f);
  chart->GetWall(0)->PutWidth(0);
  owner.formatLightModel(chart);
  chart->GetEventManager()->PutMouseMode(1);
}

KcChart3DObj::KeAxisDataType CategoriesAndValueLabels(int axis) {
  if (axis == 0) return KcChart3DObj::CategoryLabelsData;
  if (axis == 1) return KcChart3DObj::ValueLabelsData;
  return KcChart3DObj::NoAxisData;
}

}  // namespace

// ------------------------------------------------------------------ area

KcChart3DObj::KeAxisDataType KcArea3DObj::GetAxisDataType(int axis) const { return CategoriesAndValueLabels(axis); }

// An empty chart from BeginFill ends the fill before anything is added, and FinishFill is then not
// called. The temporary holding the series lasts until the FillBands call is over, so the raw
// pointer passed in stays valid.
void KcArea3DObj::DoChart(KcCellset* cellset, KcPropertyContext* context) {
  CellsetAxes axes;
  ComPtr<IDualChart> chart = BeginFill(*this, cellset, &axes);
  if (!chart) return;
  ComPtr<IDualAreaSeries> area = AddSeries<IDualAreaSeries>(chart.Get(), 4);
  FillBands(*this, chart.Get(), cellset, axes, context, area->GetSeries().Get(), false);
  FinishFill(*this, chart.Get());
}

// ---------------------------------------------------------------- ribbon

KcChart3DObj::KeAxisDataType KcRibbon3DObj::GetAxisDataType(int axis) const {
  return CategoriesAndValueLabels(axis);
}

void KcRibbon3DObj::DoChart(KcCellset* cellset, KcPropertyContext* context) {
  CellsetAxes axes;
  ComPtr<IDualChart> chart = BeginFill(*this, cellset, &axes);
  if (!chart) return;
  ComPtr<IDualRibbonSeries> ribbon = AddSeries<IDualRibbonSeries>(chart.Get(), 2);
  ribbon->PutStyle(1);
  ribbon->PutWidth(0.15f);
  FillBands(*this, chart.Get(), cellset, axes, context, ribbon->GetSeries().Get(), true);
  FinishFill(*this, chart.Get());
}

// --------------------------------------------------------------- surface

void KcSurface3DObj::DoChart(KcCellset* cellset, KcPropertyContext* context) {
  CellsetAxes axes;
  ComPtr<IDualChart> chart = BeginFill(*this, cellset, &axes);
  if (!chart) return;
  chart->GetOptions()->PutFlags(0);
  ComPtr<IDualSurfaceSeries> surface = AddSeries<IDualSurfaceSeries>(chart.Get(), 6);
  ComPtr<IDualSeries> series = surface->GetSeries();
  SwitchDataLabels(series.Get());
  FillGrid(*this, chart.Get(), axes, nullptr);
  chart->GetSeriesLabels()->Add("", 0);
  FillValues(*this, chart.Get(), cellset, axes);

  // Four levels: the sequence's first four colours when it has them, else
  // red, yellow, green and blue. No random colour is drawn.
  const KcResColorSequence* sequence = ColorSequenceOf(GetColorSeq().GetValue(), context);
  if (!IsDefaultFormattingOn()) return FinishFill(*this, chart.Get());
  PlainFrame(chart.Get());
  chart->GetLegend()->PutMode(1);
  series->PutLegendType(5);
  const float pixel = ScreenPixelSize();
  ComPtr<IDual3DView> view = chart->GetView3D();
  FormatLabelAxes(*this, chart.Get());
  DataLabelsLook(series.Get(), pixel, true);
  view->PutProjectionType(0);
  view->PutElevation(30);
  view->PutRotation(290);
  chart->GetWall(4)->PutWidth(0.05f);
  chart->GetWall(0)->PutWidth(0);
  formatLightModel(chart.Get());
  chart->GetEventManager()->PutMouseMode(1);
  series->PutEnabled(VARIANT_TRUE);
  series->GetAppearances()->GetItem(0)->GetMaterial()->SetAmbientDiffuseColor(255);
  if (GetHideLabels().GetValue()) series->PutDataLabelFormat("");
  // Cleared first, so that the four levels added below do not pile up on levels from before.
  surface->RemoveAllColorLevels();
  // All or nothing: a sequence with three colours is not used at all, and the four built-in ones
  // apply.
  const bool fromSequence = sequence != nullptr && sequence->GetItemCount() >= 4;
  for (int level = 0; level < 4; ++level) {
    COLORREF color = kSurfaceLevelColors[level];
    COLORREF entry = 0;
    // The mask keeps the three colour bytes and drops the top one, so 0x02123456 becomes 0x123456.
    // If GetItem fails for a level, that level keeps its built-in colour.
    if (fromSequence && sequence->GetItem(level, &entry)) color = entry & 0xFFFFFF;
    surface->AddColorLevel(kSurfaceLevels[level], static_cast<LONG>(color));
  }
  surface->PutSettingC(0);
  surface->PutSettingD(0);
  surface->PutSettingE(2);
  surface->PutSettingF(VARIANT_TRUE);
  surface->PutSettingB(VARIANT_TRUE);
  surface->PutSettingA(VARIANT_TRUE);
  {
    ComPtr<IDualLightSource> light = chart->GetLightSources()->GetGetAt(0);
    light->PutPositionX(0);
    light->PutPositionY(1);
    light->PutPositionZ(2);
  }
  {
    ComPtr<IDualFrameProperties> frame = chart->GetBackground()->GetFrame();
    frame->PutBevelDistance(1);
    frame->PutInnerStyle(2);
    frame->PutOuterStyle(1);
  }
  chart->PutRatio(3.0f);
  FinishFill(*this, chart.Get());
}
