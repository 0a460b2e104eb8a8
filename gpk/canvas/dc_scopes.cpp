#include "gpk/canvas/dc_scopes.h"

KcSelectedObjects::KcSelectedObjects(CDC& dc, KcCanvasBrush* brush, KcCanvasPen* pen) : m_dc(dc) {
  if (brush != nullptr) m_oldBrush = m_dc.SelectObject(brush->m_hObject);
  if (pen != nullptr) m_oldPen = m_dc.SelectObject(pen->m_hObject);
}

KcSelectedObjects::~KcSelectedObjects() {
  if (m_oldPen != nullptr) m_dc.SelectObject(m_oldPen);
  if (m_oldBrush != nullptr) m_dc.SelectObject(m_oldBrush);
}

KcBackgroundScope::KcBackgroundScope(CDC& dc, BOOL transparent, COLORREF color)
    : m_dc(dc),
      m_transparent(transparent),
      m_color(color),
      m_oldColor(dc.SetBkColor(color)),
      m_oldMode(dc.SetBkMode(transparent ? TRANSPARENT : OPAQUE)) {}

KcBackgroundScope::~KcBackgroundScope() {
  // A setting that was already in force needs no second call to put it back
  // (when output and attributes share one context, whose old value is known).
  const bool oneContext = m_dc.m_hDC == m_dc.m_hAttribDC;
  if (!oneContext || m_oldMode != (m_transparent ? TRANSPARENT : OPAQUE)) m_dc.SetBkMode(m_oldMode);
  if (!oneContext || m_oldColor != m_color) m_dc.SetBkColor(m_oldColor);
}

KcClipScope::KcClipScope(CDC& dc, CRgn& region) : m_dc(dc) {
  if (m_saved.CreateRectRgn(0, 0, 0, 0)) m_hadClip = ::GetClipRgn(m_dc.m_hDC, m_saved) == 1;
  m_dc.SelectClipRgn(&region, RGN_AND);
}

KcClipScope::~KcClipScope() { m_dc.SelectClipRgn(m_hadClip ? &m_saved : nullptr); }
