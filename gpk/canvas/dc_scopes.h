// Settings of a device context that the drawing context changes for one call
// and restores when the call ends: the selected brush and pen, the
// background, and the clip region.
#pragma once

#include "gpk/canvas/canvas_objects.h"
#include "platform/afx/dc.h"

// Selects a cached brush and pen (each when given) and selects back what was
// there before.
class KcSelectedObjects {
 public:
  KcSelectedObjects(CDC& dc, KcCanvasBrush* brush, KcCanvasPen* pen);
  KcSelectedObjects(const KcSelectedObjects&) = delete;
  KcSelectedObjects& operator=(const KcSelectedObjects&) = delete;
  ~KcSelectedObjects();

 private:
  CDC& m_dc;
  HGDIOBJ m_oldBrush = nullptr;
  HGDIOBJ m_oldPen = nullptr;
};

// Sets the background colour and mode (transparent or opaque).
class KcBackgroundScope {
 public:
  KcBackgroundScope(CDC& dc, BOOL transparent, COLORREF color);
  KcBackgroundScope(const KcBackgroundScope&) = delete;
  KcBackgroundScope& operator=(const KcBackgroundScope&) = delete;
  ~KcBackgroundScope();

 private:
  CDC& m_dc;
  BOOL m_transparent;
  COLORREF m_color;
  COLORREF m_oldColor;
  int m_oldMode;
};

// Clips drawing to a region inside the clip region already in force, and
// puts that clip region (or none) back.
class KcClipScope {
 public:
  KcClipScope(CDC& dc, CRgn& region);
  KcClipScope(const KcClipScope&) = delete;
  KcClipScope& operator=(const KcClipScope&) = delete;
  ~KcClipScope();

 private:
  CDC& m_dc;
  CRgn m_saved;
  bool m_hadClip = false;
};
