#include "gpk/canvas/tool_window.h"

#include "platform/afx/wnd.h"

KcRubberBandDrawing::KcRubberBandDrawing(CDC* dc, CWnd* host) : m_dc(dc) {
  if (m_dc == nullptr && host != nullptr && host->GetSafeHwnd() != nullptr) {
    m_dc = host->GetDC();
    if (m_dc != nullptr) m_windowOfDC = host;
  }
  if (m_dc == nullptr) return;
  m_oldRop = m_dc->SetROP2(R2_NOT);
  m_oldBkMode = m_dc->SetBkMode(TRANSPARENT);
  m_pen.CreatePen(PS_DOT, 1, kPenColor);
  m_oldPen = m_dc->SelectObject(&m_pen);
  m_oldBrush = m_dc->SelectStockObject(NULL_BRUSH);
}

KcRubberBandDrawing::~KcRubberBandDrawing() {
  if (m_dc == nullptr) return;
  if (m_oldPen != nullptr) m_dc->SelectObject(m_oldPen);
  if (m_oldBrush != nullptr) m_dc->SelectObject(m_oldBrush);
  m_dc->SetBkMode(m_oldBkMode);
  m_dc->SetROP2(m_oldRop);
  if (m_windowOfDC != nullptr) m_windowOfDC->ReleaseDC(m_dc);
}
