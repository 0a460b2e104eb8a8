/*
 * Carries a cellset into a 3D chart control in shared steps and gives the result its default look.
 * BeginFill checks that the control can be used, turns its redraw off, empties it and hands out
 * the cellset's two axes. The chart type then adds series, colours and labels with the helpers
 * here, and ends with FinishFill, which turns redraw on and fires the after-query event. A chart
 * type that got a control from BeginFill therefore owes it a FinishFill. The look functions share
 * FormatAxis and the data-label helpers, and leave axis text and lighting to the owner.
 */
#include "axl/charts3d/chart_steps.h"

#include "axl/charts3d/chart3d_obj.h"
#include "axl/charts3d/chart_data.h"
#include "axl/functions/exec_res.h"
#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "datapak/cellset.h"
#include "datapak/ui_utilities.h"
#include "gpk/axes/axes_labels_obj.h"
#include "platform/afx/win_app.h"
#include "platform/gdi/gdi.h"
#include "resources/sharedres/charts3d.h"

using korvane::ole::ComPtr;

namespace korvane::charts3d {

namespace {

// Copies the axis's position pointers into a vector so that they can be indexed and counted. A
// null axis gives an empty vector. The pointers are borrowed: nothing here frees them or adds a
// reference.
std::vector<const KcPosition*> PositionsOf(const KcAxis* axis) {
  std::vector<const KcPosition*> positions;
  if (axis == nullptr) return positions;
  KcPositionListIter next(axis->GetPositions());
  while (const KcPosition* position = next()) positions.push_back(position);
  return positions;
}

}  // namespace

// Takes only the two ends of the axis list: with three axes, the first and third are used and the
// middle one is ignored. Being complete says nothing about positions, so either count can still be
// 0.
CellsetAxes CellsetAxes::Of(const KcCellset* cellset) {
  CellsetAxes axes;
  const KcAxisList* list = cellset->GetAxes();
  if (list->GetCount() < 2) return axes;
  axes.axis0 = PositionsOf(list->GetHead());
  axes.axis1 = PositionsOf(list->GetTail());
  axes.complete = true;
  return axes;
}

// A missing cell and a cell whose text reads as zero both give 0.0, so a caller cannot tell them
// apart.
double CellNumber(KcCellset* cellset, int index0, int index1) {
  const KcCell* cell = cellset->GetCell(index0, index1, -1);
  return cell != nullptr ? TextToNumber(cell->GetValue()) : 0.0;
}

// Redraw is still off on return. The legend is left in mode 2, so a type that wants it automatic
// has to call AutomaticLegend afterwards.
void ResetChart(IDualChart* chart, bool valueLabelsFirst) {
  chart->PutEnableRedraw(VARIANT_FALSE);
  chart->GetSeriesCollection()->RemoveAll();
  chart->GetCategoryLabels()->RemoveAll();
  chart->GetSeriesLabels()->RemoveAll();
  if (valueLabelsFirst) chart->GetValueLabels()->RemoveAll();
  chart->GetLegend()->PutMode(2);
  chart->GetLegend()->GetItems()->RemoveAll();
  if (!valueLabelsFirst) chart->GetValueLabels()->RemoveAll();
}

void SwitchDataLabels(IDualSeries* series) {
  ComPtr<IDualDataLabelOptions> options = series->GetDataLabelOptions();
  options->PutSwitch1(VARIANT_TRUE);
  options->PutSwitch2(VARIANT_TRUE);
  options->PutSwitch3(VARIANT_TRUE);
}

// Null covers an empty name, a context that is not a KcAxlContext and a resource of another kind.
// ItemColors accepts that null and keeps the default colours.
const KcResColorSequence* ColorSequenceOf(const CString& name, KcPropertyContext* context) {
  auto* axl = dynamic_cast<KcAxlContext*>(context);
  if (name.IsEmpty() || axl == nullptr) return nullptr;
  return dynamic_cast<KcResColorSequence*>(axl->GetResource(name));
}

// Starts from the defaults and overwrites only the items the sequence answers, so a failed GetItem
// leaves that item's default. The loop relies on DefaultColors giving at least count entries.
std::vector<COLORREF> ItemColors(int count, const KcResColorSequence* sequence) {
  std::vector<COLORREF> colors = DefaultColors(count);
  const int entries = sequence != nullptr ? sequence->GetItemCount() : 0;
  for (int item = 0; item < count && entries > 0; ++item) {
    COLORREF entry = 0;
    // The mask keeps the three colour bytes of a COLORREF and drops the top one: 0x020000FF
    // becomes 0x0000FF, plain red.
    if (sequence->GetItem(ColorSeqEntry(item, entries), &entry)) colors[static_cast<size_t>(item)] = entry & 0xFFFFFF;
  }
  return colors;
}

void ColorAppearance(IDualSeries* series, LONG index, COLORREF color) {
  const LONG value = static_cast<LONG>(color);
  series->GetAppearances()->GetItem(index)->GetFillEffect()->SetSolidColor(value);
  series->GetAppearances()->GetItem(index)->GetMaterial()->SetAmbientDiffuseColor(value);
}

// The base "Item" with number 3 gives an appearance named "Item3".
void AddAppearance(IDualSeries* series, const char* base, int number) {
  CString name;
  name.Format("%s%d", base, number);
  series->GetAppearances()->Add(name.GetString());
}

void PlainFrame(IDualChart* chart) {
  ComPtr<IDualFrameProperties> frame = chart->GetBackground()->GetFrame();
  frame->PutOuterStyle(0);
  frame->PutInnerStyle(0);
  frame->PutBevelWidth(0);
  frame->PutHasBorder(VARIANT_FALSE);
}

// Reaches only the series already in the collection, so call it after they have been added.
void AutomaticLegend(IDualChart* chart, LONG legendType) {
  chart->GetLegend()->PutMode(1);
  for (LONG i = 0; i < chart->GetSeriesCollection()->GetCount(); ++i)
    chart->GetSeriesCollection()->GetItem(i)->PutLegendType(legendType);
}

// At 96 pixels per inch the result is 7500, at 120 it is 6000. Without a screen context, or with a
// resolution of 0, 96 is assumed, which also keeps the division valid.
float ScreenPixelSize() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  return 720000.0f / static_cast<float>(dpi > 0 ? dpi : 96);
}

// A null format or a false reversed leaves the axis's present setting alone; neither clears it.
// The owner styles the text last, so callers put their own turns and alignment on the returned
// text.
ComPtr<IDualTextEx> FormatAxis(KcChart3DObj& owner, IDualChart* chart, LONG index, const char* labelFormat,
                               bool reversed) {
  ComPtr<IDualAxis> axis = chart->GetAxis(index);
  axis->PutMode(0);
  axis->PutStyle(0);
  if (labelFormat != nullptr) axis->PutLabelFormat(labelFormat);
  if (reversed) axis->PutReverse(VARIANT_TRUE);
  ComPtr<IDualTextEx> text = axis->GetLabelText();
  owner.formatAxisText(text.Get());
  return text;
}

void FormatDataLabelText(IDualTextEx* text) {
  text->PutHasBackPlane(VARIANT_FALSE);
  text->PutUse2DText(VARIANT_FALSE);
  text->GetFillEffect()->SetSolidColor(0);
  text->PutExtrusion(0.1f);
  text->GetMaterial()->SetAmbientDiffuseColor(0);
  text->GetMaterial()->SetAllColors(0);
}

void SetDataLabelFont(IDualTextEx* text, float pixel) {
  ComPtr<IFontDisp> fontDisp = text->GetFont();
  ComPtr<IFont> font;
  if (fontDisp && SUCCEEDED(fontDisp->QueryInterface(IID_IFont, reinterpret_cast<void**>(&font)))) {
    CY size{};
    // A CY counts ten-thousandths, the unit of pixel, so no further scaling is needed: 7500 * 8 =
    // 60000, which is 6 points.
    size.int64 = static_cast<LONGLONG>(pixel * 8);
    font->put_Size(size);
    font->put_Bold(FALSE);
  }
}

}  // namespace korvane::charts3d

namespace korvane::charts3d {

void DataLabelsLook(IDualSeries* series, float pixel, bool shown) {
  ComPtr<IDualTextEx> text = series->GetDataLabelText();
  FormatDataLabelText(text.Get());
  SetDataLabelFont(text.Get(), pixel);
  series->PutShowDataLabels(shown ? VARIANT_TRUE : VARIANT_FALSE);
  series->GetLines()->PutEnableLines(VARIANT_FALSE);
}

// Writes both states, so it overrides the label switches HorizontalBarLook puts on axes 0 and 2;
// call it after the look.
void SwitchAxisLabels(IDualChart* chart, const KcAxesLabelsObj& labels) {
  const struct {
    LONG axis;
    bool show;
  } axes[] = {{0, labels.GetLeft()}, {5, labels.GetSeries()}, {4, labels.GetCategories()},
              {1, labels.GetBack()}, {2, labels.GetRight()},  {3, labels.GetFront()}};
  for (const auto& axis : axes) chart->GetAxis(axis.axis)->PutShowLabels(axis.show ? VARIANT_TRUE : VARIANT_FALSE);
}

namespace {

// The bars' data labels: the common look and font, the horizontal bars'
// turn, then the distance from their anchor; shown, the lines off.
void BarDataLabels(IDualSeries* series, float pixel, bool turned) {
  ComPtr<IDualTextEx> text = series->GetDataLabelText();
  FormatDataLabelText(text.Get());
  SetDataLabelFont(text.Get(), pixel);
  if (turned) text->PutRotateAroundZAxis(90);
  text->PutOriginDistance(0.4f);
  series->PutShowDataLabels(VARIANT_TRUE);
  series->GetLines()->PutEnableLines(VARIANT_FALSE);
}

}  // namespace

// barSize is called without a check and must hold a function, since an empty std::function throws.
// Here reversed turns the category axis, 4.
void ColumnLook(KcChart3DObj& owner, IDualChart* chart, IDualSeries* series, bool reversed,
                const std::function<void()>& barSize) {
  PlainFrame(chart);
  const float pixel = ScreenPixelSize();
  ComPtr<IDual3DView> view = chart->GetView3D();
  view->PutZoom(120);
  FormatAxis(owner, chart, 0, "%V(2, TRUE, 1)");
  {
    ComPtr<IDualTextEx> text = FormatAxis(owner, chart, 4, nullptr, reversed);
    text->PutRotateAroundZAxis(0);
    text->PutRotateAroundXAxis(100);
  }
  BarDataLabels(series, pixel, false);
  barSize();
  view->PutProjectionType(0);
  view->PutElevation(15);
  chart->GetWall(4)->PutWidth(0.05f);
  chart->GetWall(0)->PutWidth(0.05f);
  owner.formatLightModel(chart);
  chart->GetEventManager()->PutMouseMode(1);
}

// The values are shown on axis 2 instead of axis 0, so reversed applies to axis 2 here, and wall 2
// is shown in place of wall 0.
void HorizontalBarLook(KcChart3DObj& owner, IDualChart* chart, IDualSeries* series, bool reversed,
                       const std::function<void()>& barSize) {
  PlainFrame(chart);
  const float pixel = ScreenPixelSize();
  ComPtr<IDual3DView> view = chart->GetView3D();
  view->PutZoom(120);
  view->SetPredefinedProjection(7);
  for (const LONG axis : {0, 2, 1, 3, 4}) chart->GetAxis(axis)->PutAutoLabels(1);
  chart->GetAxis(0)->PutShowLabels(VARIANT_FALSE);
  chart->GetAxis(2)->PutShowLabels(VARIANT_TRUE);
  series->SetTextPart(2, VARIANT_TRUE);
  FormatAxis(owner, chart, 2, "%V(2, TRUE, 1)", reversed)->PutRotateAroundZAxis(90);
  FormatAxis(owner, chart, 4, nullptr)->PutRotateAroundXAxis(90);
  chart->GetAxis(0)->SetScaleMode(0, VARIANT_FALSE);
  BarDataLabels(series, pixel, true);
  barSize();
  view->PutProjectionType(0);
  chart->GetWall(4)->PutWidth(0.05f);
  chart->GetWall(2)->PutWidth(0.05f);
  chart->GetWall(0)->PutVisible(VARIANT_FALSE);
  chart->GetWall(2)->PutVisible(VARIANT_TRUE);
  owner.formatLightModel(chart);
  chart->GetEventManager()->PutMouseMode(1);
}

void FormatLabelAxes(KcChart3DObj& owner, IDualChart* chart) {
  FormatAxis(owner, chart, 0, "%V(2, TRUE, 1)");
  FormatAxis(owner, chart, 4, nullptr)->PutHorzAlign(2);
  FormatAxis(owner, chart, 5, nullptr);
}

// An empty result means the caller must stop and not call FinishFill: either the control was not
// reset at all, or the fill has already been finished here.
ComPtr<IDualChart> BeginFill(KcChart3DObj& owner, KcCellset* cellset, CellsetAxes* axes, bool valueLabelsFirst) {
  KcChart3DHost* host = owner.GetChart3DHost();
  CWnd* window = host != nullptr ? host->GetControlWnd() : nullptr;
  if (cellset == nullptr || window == nullptr || window->m_hWnd == nullptr) return {};
  ComPtr<IDualChart> chart = owner.GetChartControl();
  if (!chart) {
    KcUtils::KorMessageBox(LoadAxlString(IDS_ERR_CHART3D_QUERY_INTERFACE), AfxGetAppName(), 0);
    return {};
  }
  ResetChart(chart.Get(), valueLabelsFirst);
  *axes = CellsetAxes::Of(cellset);
  if (axes->complete) return chart;
  // Ends the fill here because ResetChart turned redraw off and the caller gets no control to turn
  // it on with.
  FinishFill(owner, chart.Get());
  return {};
}

void FinishFill(KcChart3DObj& owner, IDualChart* chart) {
  chart->PutEnableRedraw(VARIANT_TRUE);
  owner.FireAfterQuery(chart);
}

}  // namespace korvane::charts3d
