// The window canvas's rubber-band area selection and the drag timer that
// scrolls the view while the band is dragged outside the window.
#include <algorithm>

#include "gpk/canvas/glyph.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/afx/window_dcs.h"
#include "platform/afx/wnd.h"

void KcStdCanvas::BeginDragArea(KeMouseButton button, UINT flags, LONG x, LONG y) {
  if (m_areaSelectedCB == nullptr) return;
  if (GetEnableGlyphEvents()) {
    const bool agreed = GetCanvasConnectionPoint()->AllAgree([&](KiCanvasEventSink* sink) {
      return sink->OnBeginDragArea(this, button, flags, x, y);
    });
    if (!agreed) return;
  }
  m_mouseMode = MouseDragArea;
  m_anchor.Set(x, y);
  m_bandShown = false;
  StartDragTimer();
}

void KcStdCanvas::UpdateDragArea(KeMouseButton button, UINT flags, LONG x, LONG y) {
  if (GetEnableGlyphEvents()) {
    const bool agreed = GetCanvasConnectionPoint()->AllAgree([&](KiCanvasEventSink* sink) {
      return sink->OnUpdateDragArea(this, button, flags, x, y);
    });
    if (!agreed) {
      EndDragArea(button, flags, x, y, true);
      return;
    }
  }
  CWnd* toolWindow = GetCreateToolWindow();
  if (toolWindow == nullptr) return;
  CClientDC dc(toolWindow);
  if (m_bandShown) {
    XorRubberBox(&dc, m_bandRect);
  } else {
    m_bandShown = true;
  }
  m_bandRect.SetRect(std::min(m_anchor.x, x), std::min(m_anchor.y, y), std::max(m_anchor.x, x),
                     std::max(m_anchor.y, y));
  XorRubberBox(&dc, m_bandRect);
}

void KcStdCanvas::EndDragArea(KeMouseButton button, UINT flags, LONG x, LONG y, bool cancelled) {
  // A band ended by a sink stops scrolling too, so that the timer does not
  // start it again.
  StopDragTimer();
  EraseRubberBand();
  m_mouseMode = MouseIdle;
  if (GetEnableGlyphEvents()) {
    GetCanvasConnectionPoint()->NotifyAll([&](KiCanvasEventSink* sink) {
      sink->OnEndDragArea(this, button, flags, x, y, cancelled);
    });
  }
  if (cancelled || m_areaSelectedCB == nullptr) return;
  KcSPoint cursor;
  GetMousePos(cursor);
  if (cursor == m_anchor) {
    m_areaSelectedCB(nullptr, m_anchor, cursor, this);
    return;
  }
  TRefPtrList<KcGlyph> glyphs;
  GetGlyphsWithinBoundary(cursor, m_anchor, &glyphs);
  m_areaSelectedCB(&glyphs, m_anchor, cursor, this);
}

void KcStdCanvas::EraseRubberBand() {
  if (!m_bandShown) return;
  m_bandShown = false;
  CWnd* toolWindow = GetToolWindow();
  if (toolWindow == nullptr) return;
  {
    CClientDC dc(toolWindow);
    XorRubberBox(&dc, m_bandRect);
  }
  DestroyToolWindow();
}

// ----------------------------------------------------------- the drag timer

bool KcStdCanvas::StartDragTimer() {
  if (m_dragTimer != 0) return true;
  CWnd* host = GetHostWindow();
  if (host == nullptr || host->GetSafeHwnd() == nullptr) return false;
  m_dragTimer = host->SetTimer(kDragTimerId, kDragTimerInterval, nullptr);
  return m_dragTimer != 0;
}

void KcStdCanvas::StopDragTimer() {
  if (m_dragTimer == 0) return;
  CWnd* host = GetHostWindow();
  if (host != nullptr && host->GetSafeHwnd() != nullptr) host->KillTimer(m_dragTimer);
  m_dragTimer = 0;
}

void KcStdCanvas::OnTimer(UINT_PTR timerId) {
  // Only the drag timer scrolls: the band's anchor moves with the content
  // it scrolls.
  if (m_dragTimer == 0 || timerId != m_dragTimer || m_mouseMode != MouseDragArea) return;
  CWnd* host = GetHostWindow();
  if (host == nullptr || host->GetSafeHwnd() == nullptr || ::GetCapture() != host->m_hWnd) return;

  KcSPoint cursor;
  GetMousePos(cursor);
  const LONG width = GetViewWidth();
  const LONG height = GetViewHeight();
  const LONG ox = cursor.x < 0 ? cursor.x : cursor.x > width ? cursor.x - width : 0;
  const LONG oy = cursor.y < 0 ? cursor.y : cursor.y > height ? cursor.y - height : 0;
  if (ox == 0 && oy == 0) return;

  // The ranges take in the area about to be shown.
  KcWBox shown;
  Convert(KcSBox(ox, oy, ox + width, oy + height), shown);
  if (m_hRange.get_lower_bound() > shown.left()) {
    m_hRange.SetLowerBound(shown.left());
  } else if (m_hRange.get_upper_bound() < shown.right()) {
    m_hRange.SetUpperBound(shown.right());
  }
  if (m_vRange.get_lower_bound() > shown.bottom()) {
    m_vRange.SetLowerBound(shown.bottom());
  } else if (m_vRange.get_upper_bound() < shown.top()) {
    m_vRange.SetUpperBound(shown.top());
  }

  // The band comes off before the content moves and is drawn anew after.
  EraseRubberBand();
  KcWPoint viewpoint;
  Convert(KcSPoint(ox, oy), viewpoint);
  SetKorscopepoint(&viewpoint);
  DoScrollWindow(-ox, -oy, true);

  m_anchor.x -= ox;
  m_anchor.y -= oy;
  KeMouseButton button;
  UINT flags;
  GetButtonState(button, flags);
  UpdateDragArea(button, flags, cursor.x, cursor.y);
}
