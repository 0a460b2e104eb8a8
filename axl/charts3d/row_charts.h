// What the row charts share (bubble, floating bar, stock): one data point
// per query row. Their fill runs inside the base's SetValue, so under the
// chart's lock and busy flag; the texts of the columns a chart reads are
// copied out of the binding while its row lock is held, and the control is
// filled from the copy after the lock is let go.
//
// Also the two-event list (Initialization and AfterQuery) of the charts
// whose hosts drop the control's mouse events: floating bar, stock, shmoo.
#pragma once

#include <vector>

#include "axl/charts3d/chart3d_obj.h"
#include "axl/charts3d/chart_steps.h"

namespace korvane::charts3d {

// The texts of the named columns of each row (a column a row lacks, or an
// empty name, gives the empty text), in row order.
using RowTexts = std::vector<std::vector<CString>>;

// The rows of the context's most recent glyph, a data binding, read under
// its row lock; false (nothing read) when the glyph is no binding or holds
// no rows.
bool CopyRowTexts(KcPropertyContext* context, const std::vector<CString>& columns, RowTexts* rows);

// The start of a row chart's fill: the control's IDualChart (else the
// "Query interace failed" box and empty), reset, with one empty value
// label and one empty series label, so that row i is DataPoint(i, 0, 0).
korvane::ole::ComPtr<IDualChart> BeginRowFill(KcChart3DObj& owner);

// The row series of the type with its data-label switches on; its common
// settings are answered and its own interface put in `kind`.
template <class I>
korvane::ole::ComPtr<IDualSeries> AddRowSeries(IDualChart* chart, LONG type, korvane::ole::ComPtr<I>& kind) {
  kind = AddSeries<I>(chart, type);
  korvane::ole::ComPtr<IDualSeries> series = kind->GetSeries();
  SwitchDataLabels(series.Get());
  return series;
}

// Category label i ("%d") for the point filled next.
void AddRowLabel(IDualChart* chart, int row);

// The point's solid fill and ambient and diffuse material colour.
void ColorRowPoint(IDualDataPoint* point, COLORREF color);

// A regional date or time text as a date (days from 30 December 1899);
// false for a text that does not parse.
bool ParseChartDate(const CString& text, double* value);

// The row charts' data labels: 3-D, black, extruded 0.2, set off 0.4
// without a back plane (then in the axis-text look when `axisText`), 0.2
// apart, the series' lines off.
void RowDataLabels(KcChart3DObj& owner, IDualSeries* series, bool axisText);

// The one report of a fill that left out rows: the chart and the first
// date text that did not read.
void ReportLeftOutRows(const KcChart3DObj& owner, KcPropertyContext* context, const CString& text);

// A text property's new value; false, with the wrong type reported, for a
// value that is no text.
bool TextValueOf(KcChart3DObj& owner, KcPropertyContext* context, const CString& identifier, LONG dispId,
                 KcFieldVariant& value, CString* text);

// Overrides when on, then the axes' label switches from the group, redraw
// on and AfterQuery: how the bubble and stock charts end their fill.
void FinishRowFill(KcChart3DObj& owner, IDualChart* chart);

// Initialization and AfterQuery only, without parameters.
bool TwoEventDispIds(CDWordArray& ids);
bool TwoEventName(LONG id, CString& name);
bool TwoEventParams(LONG id, KcVariableDLP* params);

}  // namespace korvane::charts3d
