// The drawing state of rubber bands: the destination inverted, a dotted grey
// pen one unit wide, no fill and a transparent background, so that a shape
// drawn twice leaves the picture as it was. The state holds while the object
// lives; the device context gets its previous state back afterwards.
//
// Without a device context the host window's is fetched and released again.
#pragma once

#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"

class CWnd;

class KcRubberBandDrawing {
 public:
  // The colour of the dotted pen, which inverts to a visible grey on any
  // background.
  static constexpr COLORREF kPenColor = 0x7F7F7F;

  KcRubberBandDrawing(CDC* dc, CWnd* host);
  KcRubberBandDrawing(const KcRubberBandDrawing&) = delete;
  KcRubberBandDrawing& operator=(const KcRubberBandDrawing&) = delete;
  ~KcRubberBandDrawing();

  // The context to draw on; null when there is none.
  CDC* DC() const { return m_dc; }

 private:
  CWnd* m_windowOfDC = nullptr;  // set when the context is the host's own
  CDC* m_dc;
  CPen m_pen;
  CPen* m_oldPen = nullptr;
  CGdiObject* m_oldBrush = nullptr;
  int m_oldBkMode = 0;
  int m_oldRop = 0;
};
