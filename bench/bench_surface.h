// A memory device context over a colour bitmap, the drawing target of the
// canvas benchmarks.
#pragma once

#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"

struct BenchSurface {
  CDC dc;
  CBitmap bitmap;
  HGDIOBJ old;
  BenchSurface(int width, int height) {
    CDC screen;
    screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    dc.CreateCompatibleDC(&screen);
    bitmap.CreateCompatibleBitmap(&screen, width, height);
    old = dc.SelectObject(bitmap.m_hObject);
  }
  ~BenchSurface() { dc.SelectObject(old); }
};
