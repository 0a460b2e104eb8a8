/*
 * Copies query rows out of a data binding and takes a chart control through the opening, per-point
 * and closing steps of a fill with one point per row. The texts come first, from CopyRowTexts;
 * BeginRowFill then gives the emptied control, the small helpers label and colour its points, and
 * FinishRowFill ends the work. Nothing is kept between calls, so the control and the copied rows
 * travel as arguments. The TwoEvent functions stand apart: they narrow the base chart's event
 * table to two entries.
 */
#include "axl/charts3d/row_charts.h"

#include <cstdio>

#include "axl/world/axl_context.h"
#include "axl/world/axl_module.h"
#include "axl/world/data_bind_obj.h"
#include "datapak/row.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_context.h"
#include "helpers/locale_text.h"
#include "platform/afx/datetime.h"
#include "platform/afx/win_app.h"
#include "resources/sharedres/charts3d.h"

using korvane::ole::ComPtr;

namespace korvane::charts3d {

// A null context or a glyph of another class makes the casts yield null, so that case returns
// before the lock is taken.
bool CopyRowTexts(KcPropertyContext* context, const std::vector<CString>& columns, RowTexts* rows) {
  auto* axl = dynamic_cast<KcAxlContext*>(context);
  auto* binding = axl != nullptr ? dynamic_cast<KcDataBindObj*>(axl->GetMostRecentGlyph()) : nullptr;
  if (binding == nullptr) return false;
  // From here each way out has to unlock: the missing list, an exception and the normal end.
  binding->LockRows();
  try {
    const KcRowDLP* list = binding->GetRows();
    if (list == nullptr) {
      binding->UnlockRows();
      return false;
    }
    KcRowDLPiter next(list);
    while (const KcRow* row = next()) {
      // The row gets its full width of empty texts before any column is read, so indices stay
      // aligned with `columns`: three names with the second empty still give three texts.
      std::vector<CString>& texts = rows->emplace_back(columns.size());
      for (size_t column = 0; column < columns.size(); ++column)
        if (!columns[column].IsEmpty()) row->GetColumnValue(columns[column], texts[column]);
    }
  } catch (...) {
    binding->UnlockRows();
    throw;
  }
  binding->UnlockRows();
  return true;
}

ComPtr<IDualChart> BeginRowFill(KcChart3DObj& owner) {
  ComPtr<IDualChart> chart = owner.GetChartControl();
  if (!chart) {
    KcUtils::KorMessageBox(LoadAxlString(IDS_ERR_CHART3D_QUERY_INTERFACE), AfxGetAppName(), 0);
    return chart;
  }
  ResetChart(chart.Get());
  chart->GetValueLabels()->Add("", 0);
  chart->GetSeriesLabels()->Add("", 0);
  return chart;
}

void AddRowLabel(IDualChart* chart, int row) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", row);
  chart->GetCategoryLabels()->Add(text, -1);
}

void ColorRowPoint(IDualDataPoint* point, COLORREF color) {
  // Keeps the red, green and blue bytes and drops the top one: 0x01FF8000 becomes 0xFF8000.
  const LONG value = static_cast<LONG>(color & 0xFFFFFF);
  point->GetFillEffect()->SetSolidColor(value);
  point->GetMaterial()->SetAmbientDiffuseColor(value);
}

// `value` is written only on success. Noon on 1 January 1900 gives 2.5.
bool ParseChartDate(const CString& text, double* value) {
  COleDateTime date;
  if (!ParseLocalDateTime(date, text)) return false;
  *value = static_cast<DATE>(date);
  return true;
}

void RowDataLabels(KcChart3DObj& owner, IDualSeries* series, bool axisText) {
  ComPtr<IDualTextEx> text = series->GetDataLabelText();
  text->PutUse2DText(VARIANT_FALSE);
  text->PutExtrusion(0.2f);
  text->GetMaterial()->SetAmbientDiffuseColor(0);
  text->PutOriginDistance(0.4f);
  text->PutHasBackPlane(VARIANT_FALSE);
  if (axisText) owner.formatAxisText(text.Get());
  series->PutLabelSpacing(0.2f);
  series->GetLines()->PutEnableLines(VARIANT_FALSE);
}

void ReportLeftOutRows(const KcChart3DObj& owner, KcPropertyContext* context, const CString& text) {
  CString message;
  message.Format(LoadAxlString(IDS_ERR_CHART3D_BAD_DATE), static_cast<LPCTSTR>(owner.GetName()),
                 static_cast<LPCTSTR>(text));
  context->ReportError(message);
}

bool TextValueOf(KcChart3DObj& owner, KcPropertyContext* context, const CString& identifier, LONG dispId,
                 KcFieldVariant& value, CString* text) {
  if (value.GetString(*text)) return true;
  // Without a context the refusal is silent, but the answer is still false.
  if (context != nullptr) context->ReportCannotSetValueBadType(&owner, identifier, dispId, value, SFString);
  return false;
}

// The axis label switches follow the overrides, so the group's settings are applied last; the
// event comes after redraw is back on, when the chart is complete.
void FinishRowFill(KcChart3DObj& owner, IDualChart* chart) {
  if (owner.GetOverrides().GetValue()) owner.ApplyOverrides();
  SwitchAxisLabels(chart, *owner.GetAxesLabels());
  chart->PutEnableRedraw(VARIANT_TRUE);
  owner.FireAfterQuery(chart);
}

bool TwoEventDispIds(CDWordArray& ids) {
  ids.Add(static_cast<DWORD>(KcChart3DObj::Initialization));
  ids.Add(static_cast<DWORD>(KcChart3DObj::AfterQuery));
  return true;
}

bool TwoEventName(LONG id, CString& name) {
  if (id != KcChart3DObj::Initialization && id != KcChart3DObj::AfterQuery) return false;
  return KcChart3DObj::ClassObjectGetEventName(id, name);
}

// The parameter list is left untouched; true only says that the event is one of the two.
bool TwoEventParams(LONG id, KcVariableDLP*) {
  return id == KcChart3DObj::Initialization || id == KcChart3DObj::AfterQuery;
}

}  // namespace korvane::charts3d
