#include "axl/charts3d/column3d_obj.h"

#include <vector>

#include "axl/charts3d/chart_data.h"
#include "axl/functions/exec_res.h"
#include "axl/world/axl_context.h"
#include "datapak/cellset.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/win_app.h"
#include "platform/gdi/gdi.h"
#include "resources/sharedres/charts3d.h"
#include "axl/world/axl_module.h"

using korvane::ole::ComPtr;

namespace {

std::vector<const KcPosition*> PositionsOf(const KcAxis* axis) {
  std::vector<const KcPosition*> positions;
  if (axis == nullptr) return positions;
  KcPositionListIter next(axis->GetPositions());
  while (const KcPosition* position = next()) positions.push_back(position);
  return positions;
}

// The colour sequence ColorSeq names, or null.
const KcResColorSequence* ColorSequenceOf(const CString& name, KcPropertyContext* context) {
  auto* axl = dynamic_cast<KcAxlContext*>(context);
  if (name.IsEmpty() || axl == nullptr) return nullptr;
  return dynamic_cast<KcResColorSequence*>(axl->GetResource(name));
}

// One screen pixel in ten-thousandths of a point.
float ScreenPixelSize() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  return 720000.0f / static_cast<float>(dpi > 0 ? dpi : 96);
}

}  // namespace

KcChart3DObj::KeAxisDataType KcColumn3DObj::GetAxisDataType(int axis) const {
  if (axis == 0) return CategoryLabelsData;
  if (axis == 1) return SeriesLabelsData;
  return NoAxisData;
}

void KcColumn3DObj::DoChart(KcCellset* cellset, KcPropertyContext* context) {
  KcChart3DHost* host = GetChart3DHost();
  CWnd* window = host != nullptr ? host->GetControlWnd() : nullptr;
  if (cellset == nullptr || window == nullptr || window->m_hWnd == nullptr) return;
  ComPtr<IDualChart> chart = GetChartControl();
  if (!chart) {
    KcUtils::KorMessageBox(LoadAxlString(IDS_ERR_CHART3D_QUERY_INTERFACE), AfxGetAppName(), 0);
    return;
  }
  const bool swap = GetSwapAxes().GetValue();

  // Reset.
  chart->PutEnableRedraw(VARIANT_FALSE);
  chart->GetSeriesCollection()->RemoveAll();
  chart->GetCategoryLabels()->RemoveAll();
  chart->GetSeriesLabels()->RemoveAll();
  chart->GetLegend()->PutMode(2);
  chart->GetLegend()->GetItems()->RemoveAll();
  chart->GetValueLabels()->RemoveAll();

  // The axes: axis 0 the first of the list, axis 1 the last.
  const KcAxisList* axisList = cellset->GetAxes();
  const std::vector<const KcPosition*> axis0 = PositionsOf(axisList->IsEmpty() ? nullptr : axisList->GetHead());
  const std::vector<const KcPosition*> axis1 = PositionsOf(axisList->IsEmpty() ? nullptr : axisList->GetTail());
  const int m = static_cast<int>(axis0.size()), n = static_cast<int>(axis1.size());

  // One bar series.
  ComPtr<IDualBarSeries> bars;
  {
    ComPtr<IDispatch> added = chart->GetSeriesCollection()->Add(0);
    const HRESULT hr = bars.QueryFrom(added.Get(), IID_IDualBarSeries);
    if (FAILED(hr) && hr != E_NOINTERFACE && hr != E_POINTER) korvane::ole::ComCheck(hr, IID_IDualSeriesCollection);
  }
  ComPtr<IDualSeries> series = bars->GetSeries();
  {
    ComPtr<IDualDataLabelOptions> options = series->GetDataLabelOptions();
    options->PutSwitch1(VARIANT_TRUE);
    options->PutSwitch2(VARIANT_TRUE);
    options->PutSwitch3(VARIANT_TRUE);
  }

  // Categories.
  for (const KcPosition* position : swap ? axis0 : axis1)
    chart->GetCategoryLabels()->Add(PositionCaption(position).GetString(), -1);

  if (IsDefaultFormattingOn()) {
    ComPtr<IDualChartLegend> legend = chart->GetLegend();
    legend->PutMode(2);
    legend->PutStyle(0);
    legend->PutPlacement(1);
  }

  // Colours: the sequence's entries, else the draws of a generator seeded
  // with 1 at every fill.
  const KcResColorSequence* sequence = ColorSequenceOf(GetColorSeq().GetValue(), context);
  const int sequenceCount = sequence != nullptr ? sequence->GetItemCount() : 0;
  const std::vector<const KcPosition*>& rows = swap ? axis1 : axis0;
  const std::vector<COLORREF> colors = korvane::charts3d::DefaultColors(static_cast<int>(rows.size()));

  // Data rows.
  for (int d = 0; d < static_cast<int>(rows.size()); ++d) {
    const CString caption = PositionCaption(rows[static_cast<size_t>(d)]);
    chart->GetSeriesLabels()->Add(caption.GetString(), -1);
    if (!IsDefaultFormattingOn()) continue;
    COLORREF color = colors[static_cast<size_t>(d)];
    COLORREF entry = 0;
    if (sequenceCount > 0 && sequence->GetItem(korvane::charts3d::ColorSeqEntry(d, sequenceCount), &entry))
      color = entry & 0xFFFFFF;
    const LONG value = static_cast<LONG>(color);
    if (d >= 1) {
      CString name;
      name.Format("%s%d", "column", swap ? d : d + 1);
      series->GetAppearances()->Add(name.GetString());
    }
    series->GetAppearances()->GetItem(d)->GetFillEffect()->SetSolidColor(value);
    series->GetAppearances()->GetItem(d)->GetMaterial()->SetAmbientDiffuseColor(value);
    if (GetHideLabels().GetValue()) series->PutDataLabelFormat("");
    ComPtr<IDualLegendItem> item = chart->GetLegend()->GetItems()->Add();
    item->PutText(caption.GetString());
    item->GetFillEffect()->PutColor(value);
  }

  chart->GetValueLabels()->Add("dummy", 0);

  // Values: category x and data row z read the cell at (axis 0, axis 1).
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      const KcCell* cell = cellset->GetCell(j, i, -1);
      // A cell the cellset does not give reads 0.
      const double value = cell != nullptr ? TextToNumber(cell->GetValue()) : 0.0;
      const LONG x = swap ? j : i, z = swap ? i : j;
      chart->GetDataPoint(x, 0, z)->PutValue(value);
    }
  }

  if (IsDefaultFormattingOn()) {
    {
      ComPtr<IDualFrameProperties> frame = chart->GetBackground()->GetFrame();
      frame->PutOuterStyle(0);
      frame->PutInnerStyle(0);
      frame->PutBevelWidth(0);
      frame->PutHasBorder(VARIANT_FALSE);
    }
    const float pixel = ScreenPixelSize();
    ComPtr<IDual3DView> view = chart->GetView3D();
    view->PutZoom(120);
    {
      ComPtr<IDualAxis> axis = chart->GetAxis(0);
      axis->PutMode(0);
      axis->PutStyle(0);
      axis->PutLabelFormat("%V(2, TRUE, 1)");
      formatAxisText(axis->GetLabelText().Get());
    }
    {
      ComPtr<IDualAxis> axis = chart->GetAxis(4);
      axis->PutMode(0);
      axis->PutStyle(0);
      ComPtr<IDualTextEx> text = axis->GetLabelText();
      formatAxisText(text.Get());
      text->PutRotateAroundZAxis(0);
      text->PutRotateAroundXAxis(100);
    }
    {
      ComPtr<IDualTextEx> text = series->GetDataLabelText();
      text->PutHasBackPlane(VARIANT_FALSE);
      text->PutUse2DText(VARIANT_FALSE);
      text->GetFillEffect()->SetSolidColor(0);
      text->PutExtrusion(0.1f);
      text->GetMaterial()->SetAmbientDiffuseColor(0);
      text->GetMaterial()->SetAllColors(0);
      ComPtr<IFontDisp> fontDisp = text->GetFont();
      ComPtr<IFont> font;
      if (fontDisp && SUCCEEDED(fontDisp->QueryInterface(IID_IFont, reinterpret_cast<void**>(&font)))) {
        CY size{};
        size.int64 = static_cast<LONGLONG>(pixel * 8);
        font->put_Size(size);
        font->put_Bold(FALSE);
      }
      text->PutOriginDistance(0.4f);
    }
    series->PutShowDataLabels(VARIANT_TRUE);
    series->GetLines()->PutEnableLines(VARIANT_FALSE);
    bars->PutBarSize(80);
    view->PutProjectionType(0);
    view->PutElevation(15);
    chart->GetWall(4)->PutWidth(0.05f);
    chart->GetWall(0)->PutWidth(0.05f);
    formatLightModel(chart.Get());
    chart->GetEventManager()->PutMouseMode(1);
  }

  chart->PutEnableRedraw(VARIANT_TRUE);
  FireAfterQuery(chart.Get());
}
