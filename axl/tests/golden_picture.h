// Comparing what a window shows with a golden PNG, pixel by pixel with a
// tolerance per colour channel for font and rounding noise.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/afx/window_dcs.h"
#include "platform/gdi/image_files.h"

namespace axl_test {

struct PictureComparison {
  bool loaded = false;
  std::string error;
  // Pixels whose channels differ from the golden's by more than the
  // tolerance, and pixels that are not white, over the pixels looked at.
  int differing = 0;
  int coloured = 0;
};

// Looks at every `step`-th pixel of the window's `width` by `height` client
// area, both ways.
inline PictureComparison CompareWithGolden(CWnd* window, int width, int height, const std::string& golden,
                                           int step, int channelTolerance = 48) {
  PictureComparison result;
  CBitmap bitmap;
  bitmap.Attach(korvane::LoadImageFile(golden.c_str(), &result.error));
  if (bitmap.m_hObject == nullptr) return result;
  result.loaded = true;
  auto differs = [channelTolerance](COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) > channelTolerance ||
           std::abs(GetGValue(a) - GetGValue(b)) > channelTolerance ||
           std::abs(GetBValue(a) - GetBValue(b)) > channelTolerance;
  };
  CClientDC shown(window);
  CDC memory;
  memory.CreateCompatibleDC(&shown);
  CGdiObject* old = memory.SelectObject(&bitmap);
  for (int y = 0; y < height; y += step) {
    for (int x = 0; x < width; x += step) {
      const COLORREF pixel = shown.GetPixel(x, y);
      result.differing += differs(pixel, memory.GetPixel(x, y)) ? 1 : 0;
      result.coloured += pixel != RGB(255, 255, 255) ? 1 : 0;
    }
  }
  memory.SelectObject(old);
  return result;
}

}  // namespace axl_test
