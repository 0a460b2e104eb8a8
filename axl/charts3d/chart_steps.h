// The steps the cellset chart types share in their DoChart: the cellset's
// two axes and its cells read as numbers, the reset of the control, the
// series of a type with its data-label switches, the colours of the items
// and their appearances, and the pieces of the default look (the plain
// frame, the automatic legend, an axis with its text, the data-label text).
// Every control call goes through the interfaces' wrappers, so a failed call
// raises korvane::ole::ComError and ends the fill.
#pragma once

#include <functional>
#include <vector>

#include "kit3d/kit3d_interfaces.h"
#include "platform/afx/cstring.h"
#include "platform/kernel/win_types.h"

class KcAxesLabelsObj;
class KcCellset;
class KcChart3DObj;
class KcPosition;
class KcPropertyContext;
class KcResColorSequence;

namespace korvane::charts3d {

// The positions of a cellset's first axis (axis 0) and last axis (axis 1).
struct CellsetAxes {
  std::vector<const KcPosition*> axis0;
  std::vector<const KcPosition*> axis1;
  // Whether the cellset has two axes or more; a chart of a cellset with
  // fewer is left cleared.
  bool complete = false;

  static CellsetAxes Of(const KcCellset* cellset);
  int Count0() const { return static_cast<int>(axis0.size()); }
  int Count1() const { return static_cast<int>(axis1.size()); }
};

// The number of the cell at (axis 0 index, axis 1 index); a cell the
// cellset does not give reads 0.
double CellNumber(KcCellset* cellset, int index0, int index1);

// EnableRedraw FALSE, then the series, category labels, series labels,
// legend (manual, no items) and value labels emptied, in that order; with
// valueLabelsFirst the value labels before the legend.
void ResetChart(IDualChart* chart, bool valueLabelsFirst = false);

// The start of every cellset chart's fill: the chart's control when its
// host, control window and handle live and it answers IDualChart (else the
// "Query interace failed" box), reset, with the cellset's axes in *axes.
// Empty without a control, and for a cellset of fewer than two axes, whose
// fill ends with the control reset (FinishFill).
korvane::ole::ComPtr<IDualChart> BeginFill(KcChart3DObj& owner, KcCellset* cellset, CellsetAxes* axes,
                                           bool valueLabelsFirst = false);
// EnableRedraw TRUE, then AfterQuery.
void FinishFill(KcChart3DObj& owner, IDualChart* chart);

// A new series of the type, asked for the type's interface: a series that
// does not answer it leaves the pointer empty (raising E_POINTER at its
// first use); any other failure is raised at once.
template <class I>
korvane::ole::ComPtr<I> AddSeries(IDualChart* chart, LONG type) {
  korvane::ole::ComPtr<I> series;
  korvane::ole::ComPtr<IDispatch> added = chart->GetSeriesCollection()->Add(type);
  const HRESULT hr = series.QueryFrom(added.Get(), I::kIid);
  if (FAILED(hr) && hr != E_NOINTERFACE && hr != E_POINTER) korvane::ole::ComCheck(hr, IID_IDualSeriesCollection);
  return series;
}

// Switch1, Switch2 and Switch3 of the series' data-label options on.
void SwitchDataLabels(IDualSeries* series);

// The colour sequence the chart's ColorSeq names, or null.
const KcResColorSequence* ColorSequenceOf(const CString& name, KcPropertyContext* context);

// The colours of `count` items: the sequence's entry for each (ColorSeqEntry)
// when it has one, else the item's default colour (DefaultColors).
std::vector<COLORREF> ItemColors(int count, const KcResColorSequence* sequence);

// Appearance `index` of the series coloured: its fill's solid colour and its
// material's ambient and diffuse colour.
void ColorAppearance(IDualSeries* series, LONG index, COLORREF color);

// An appearance added under the name made by "%s%d" of the base and number.
void AddAppearance(IDualSeries* series, const char* base, int number);

// The background's frame without style, bevel or border.
void PlainFrame(IDualChart* chart);

// The legend automatic, and every series' legend type the given one.
void AutomaticLegend(IDualChart* chart, LONG legendType);

// One screen pixel in ten-thousandths of a point.
float ScreenPixelSize();

// Axis `index` with Mode 0 and Style 0, the label format when given,
// Reverse TRUE when `reversed`, and its label text in the chart's
// axis-text look; that text is answered.
korvane::ole::ComPtr<IDualTextEx> FormatAxis(KcChart3DObj& owner, IDualChart* chart, LONG index,
                                             const char* labelFormat, bool reversed = false);

// The data-label text: no back plane, 3-D, black, extrusion 0.1, a black
// material; then, with SetDataLabelFont, a font of eight screen pixels, not
// bold (the font calls' results are not asked for).
void FormatDataLabelText(IDualTextEx* text);
void SetDataLabelFont(IDualTextEx* text, float pixel);

// The look of the series' data labels most types give: the text above with
// its font, the labels shown or not, the series' lines off.
void DataLabelsLook(IDualSeries* series, float pixel, bool shown);

// The default look of the column charts (upright bars; the stacked column
// with its category axis reversed) and of the bar charts (horizontal, the
// values on the right axis, reversed for the stacked bar), from the frame
// to the mouse mode; `barSize` puts the series' BarSize 80 in its turn.
void ColumnLook(KcChart3DObj& owner, IDualChart* chart, IDualSeries* series, bool reversed,
                const std::function<void()>& barSize);
void HorizontalBarLook(KcChart3DObj& owner, IDualChart* chart, IDualSeries* series, bool reversed,
                       const std::function<void()>& barSize);

// Axis 0 with the value format, axis 4 (its text aligned right) and axis 5,
// each in the axis-text look.
void FormatLabelAxes(KcChart3DObj& owner, IDualChart* chart);

// ShowLabels of the axes 0, 5, 4, 1, 2, 3 from the axes-labels group's
// Left, Series, Categories, Back, Right and Front.
void SwitchAxisLabels(IDualChart* chart, const KcAxesLabelsObj& labels);

}  // namespace korvane::charts3d
