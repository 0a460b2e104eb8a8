/*
 * Draws an object through its IViewObject2 and converts lengths between pixels and HIMETRIC,
 * rounding to the nearest unit.
 */
#include "platform/ole/control.h"

#include <cmath>


HRESULT OleDraw(LPUNKNOWN pUnknown, DWORD dwAspect, HDC hdcDraw, LPCRECT lprcBounds) {
  if (pUnknown == nullptr || lprcBounds == nullptr) return E_INVALIDARG;
  IViewObject2* view = nullptr;
  if (FAILED(pUnknown->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view)))) return E_NOINTERFACE;
  const HRESULT hr = view->Draw(dwAspect, -1, nullptr, nullptr, nullptr, hdcDraw, lprcBounds, nullptr);
  view->Release();
  return hr;
}

// 96 pixels give 2540; 1 pixel gives 26 (from 26.46), which converts back to 1 (from 0.98).
LONG HimetricFromPixels(LONG pixels) { return static_cast<LONG>(std::lround(pixels * 2540.0 / 96.0)); }
LONG PixelsFromHimetric(LONG himetric) { return static_cast<LONG>(std::lround(himetric * 96.0 / 2540.0)); }
