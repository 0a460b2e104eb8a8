/*
 * Sets the look and mouse behaviour of a 3D chart through its COM interfaces: axis text, lighting,
 * and the overrides of view, legend and mouse mode. ApplyOverrides is the entry for the overrides
 * and hands the view and the event manager to OverrideView and OverrideMouseMode. Null objects and
 * the calls checked here report failure by throwing ComError, not by a result code. Most settings
 * outside their range leave the chart's own value alone.
 */
#include "axl/charts3d/chart_format.h"

#include "platform/gdi/gdi.h"
#include "platform/ole/oleauto.h"
#include "platform/user/painting.h"

namespace korvane::charts3d {

namespace {

// A late-bound put of a 4-byte integer property.
void PutByDispId(IDispatch* object, DISPID id, LONG value) {
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_I4;
  argument.lVal = value;
  // Automation takes the new value of a property put as a named argument with this id, hence one
  // argument and one name.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&argument, &named, 1, 1};
  korvane::ole::ComCheck(
      object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr), IID_IDispatch);
}

}  // namespace

void FormatAxisText(IDualTextEx* text) {
  if (text == nullptr) throw korvane::ole::ComError(E_POINTER, IID_IDualTextEx);
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  // CY counts ten-thousandths, so the size in points is ten pixels at the screen's resolution: 96
  // dpi gives 7500, stored as 75000, or 7.5 points; 120 dpi gives 60000, or 6 points. The fallback
  // to 96 also keeps a zero out of the division.
  const float size = 720000.0f / static_cast<float>(dpi > 0 ? dpi : 96);
  CY fontSize{};
  fontSize.int64 = static_cast<LONGLONG>(size * 10);

  text->PutUse2DText(VARIANT_FALSE);
  text->GetFillEffect()->SetSolidColor(0);
  text->PutExtrusion(0.1f);
  korvane::ole::ComPtr<IDualMaterial> material = text->GetMaterial();
  material->PutAmbientColor(0);
  material->PutSpecularColor(0);
  material->PutDiffuseColor(0);
  material->PutEmissiveColor(0);
  material->PutShininess(90.0f);
  korvane::ole::ComPtr<IFontDisp> fontDisp = text->GetFont();
  korvane::ole::ComPtr<IFont> font;
  // IFontDisp offers its properties only by dispatch id, so size, bold and italic go through the
  // IFont of the same object.
  korvane::ole::ComCheck(fontDisp->QueryInterface(IID_IFont, reinterpret_cast<void**>(&font)), IID_IFontDisp);
  korvane::ole::ComCheck(font->put_Size(fontSize), IID_IFont);
  korvane::ole::ComCheck(font->put_Bold(TRUE), IID_IFont);
  korvane::ole::ComCheck(font->put_Italic(FALSE), IID_IFont);
}

void FormatLightModel(IDualChart* chart) {
  if (chart == nullptr) throw korvane::ole::ComError(E_POINTER, IID_IDualChart);
  korvane::ole::ComPtr<IDualLightModel> model = chart->GetLightModel();
  model->PutEnableLighting(VARIANT_TRUE);
  model->SetLightScheme(0);
  korvane::ole::ComPtr<IDualLightSource> light = chart->GetLightSources()->GetGetAt(0);
  light->PutPositionX(-2.0f);
  light->PutPositionY(-2.0f);
  light->PutPositionZ(-0.5f);
}

void ApplyOverrides(IDualChart* chart, const ChartOverrides& overrides) {
  if (chart == nullptr) throw korvane::ole::ComError(E_POINTER, IID_IDualChart);
  // Redraw stays off while the settings change one by one and comes back on after the last series.
  chart->PutEnableRedraw(VARIANT_FALSE);
  OverrideView(chart->GetView3D().Get(), overrides.rotation, overrides.elevation, overrides.zoom,
               overrides.projectionType);
  OverrideMouseMode(chart->GetEventManager().Get(), overrides.mouseMode);

  if (overrides.legendMode >= 0 && overrides.legendMode <= 2) chart->GetLegend()->PutMode(overrides.legendMode);
  if (overrides.legendPlacement >= 0 && overrides.legendPlacement <= 5)
    chart->GetLegend()->PutPlacement(overrides.legendPlacement);
  // Unlike mode and placement, the legend type is always written: a value such as -1 or 7 becomes
  // 0 and replaces what every series had.
  const LONG legendType = overrides.legendType >= 1 && overrides.legendType <= 5 ? overrides.legendType : 0;
  for (LONG i = 0; i < chart->GetSeriesCollection()->GetCount(); ++i)
    chart->GetSeriesCollection()->GetItem(i)->PutLegendType(legendType);
  chart->PutEnableRedraw(VARIANT_TRUE);
}

void OverrideView(IDual3DView* view, float rotation, float elevation, float zoom, int projection) {
  if (view == nullptr) throw korvane::ole::ComError(E_POINTER, IID_IDual3DView);
  view->PutRotation(rotation);
  view->PutElevation(elevation);
  view->PutZoom(zoom);
  // Rotation, elevation and zoom are written unchecked; a projection other than 0 or 1, such as
  // -1, keeps the view's present one.
  if (projection == 0 || projection == 1) view->PutProjectionType(projection);
}

void OverrideMouseMode(IDualEventManager* manager, int mode) {
  if (manager == nullptr) throw korvane::ole::ComError(E_POINTER, IID_IDualEventManager);
  korvane::ole::ComPtr<IDispatch> events;
  korvane::ole::ComCheck(manager->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&events)),
                         IID_IDualEventManager);
  // Tested after the interface query, so a manager without IDispatch throws even when the mode,
  // say -1, asks for no change.
  if (mode < 0 || mode > 4) return;
  PutByDispId(events.Get(), kDispEventMouseMode, mode);
  // Mode 4 also writes 2 to every id from the left click to the mouse move, which relies on those
  // ids being consecutive; modes 0 to 3 leave these properties untouched.
  if (mode == 4)
    for (DISPID id = kDispEventLButtonClick; id <= kDispEventMouseMove; ++id) PutByDispId(events.Get(), id, 2);
}

}  // namespace korvane::charts3d
