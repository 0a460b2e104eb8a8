// The window canvas's scroll bars over its world scroll ranges.
//
// The horizontal range runs from the scroll area's left (low end) to its
// right; the vertical range from its bottom to its top (high end), which is
// where the view's top-left corner stands at bar position 0. A bar counts in
// scroll units of one device unit, or of more where the world is wider than
// 32767 device units, so that its range never exceeds 32767.
#include <algorithm>
#include <cmath>
#include <limits>

#include "gpk/canvas/glyph.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/afx/scroll_bar.h"
#include "platform/afx/wnd.h"

namespace {

// Device units cut towards zero, kept within the 32-bit range.
LONG TruncToDevice(double value) {
  if (!(value > -2147483648.0)) return std::numeric_limits<LONG>::min();
  if (!(value < 2147483647.0)) return std::numeric_limits<LONG>::max();
  return static_cast<LONG>(value);
}

}  // namespace

// -------------------------------------------------------------- the bars

bool KcStdCanvas::ComputeScrollBar(int bar, ScrollBarState& state) {
  CWnd* host = GetHostWindow();
  if (host == nullptr || host->GetSafeHwnd() == nullptr) return false;
  if ((m_styleFlags & (bar == SB_HORZ ? HorzScrollBar : VertScrollBar)) == 0) return false;
  const bool horizontal = bar == SB_HORZ;
  const KcWRange& range = horizontal ? m_hRange : m_vRange;
  const double transform = horizontal ? get_x_transform() : get_y_transform();
  const double extent = (range.get_upper_bound() - range.get_lower_bound()) * transform;
  double& unit = horizontal ? m_hUnit : m_vUnit;
  unit = extent > kMaxScrollRange ? extent / kMaxScrollRange : 1.0;
  const KcWPoint viewpoint = GetKorscopepoint();
  const double offset = horizontal ? (viewpoint.x - range.get_lower_bound()) * transform
                                   : (range.get_upper_bound() - viewpoint.y) * transform;
  state.position = TruncToDevice(std::floor(offset / unit + 0.5));
  // Over 32767 device units the bar has exactly 32767 units; dividing the
  // extent by its own 32767th can round up past that.
  state.maximum = extent > kMaxScrollRange ? kMaxScrollRange : TruncToDevice(std::ceil(extent / unit));
  state.page = TruncToDevice(std::floor((horizontal ? GetViewWidth() : GetViewHeight()) / unit));
  return true;
}

void KcStdCanvas::ApplyScrollBar(int bar, const ScrollBarState& state) {
  CWnd* host = GetHostWindow();
  if (state.page >= state.maximum) {
    host->EnableScrollBarCtrl(bar, FALSE);
    return;
  }
  SCROLLINFO info = {};
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = state.maximum;
  info.nPage = static_cast<UINT>(state.page);
  info.nPos = std::clamp(state.position, 0, state.maximum - state.page);
  if (!host->SetScrollInfo(bar, &info, TRUE)) {
    host->SetScrollRange(bar, 0, state.maximum - state.page, TRUE);
    host->SetScrollPos(bar, info.nPos, TRUE);
  }
  host->EnableScrollBarCtrl(bar, TRUE);
}

void KcStdCanvas::CalcScrollBar(int bar) {
  ScrollBarState state;
  if (ComputeScrollBar(bar, state)) ApplyScrollBar(bar, state);
}

void KcStdCanvas::RecalcScrollBars() {
  if (m_styleFlags & HorzScrollBar) CalcScrollBar(SB_HORZ);
  if (m_styleFlags & VertScrollBar) CalcScrollBar(SB_VERT);
}

int KcStdCanvas::SetHScrollRange(const KcWRange& range) {
  m_hRange = range;
  CalcScrollBar(SB_HORZ);
  return 1;
}

int KcStdCanvas::SetVScrollRange(const KcWRange& range) {
  m_vRange = range;
  CalcScrollBar(SB_VERT);
  return 1;
}

// ------------------------------------------------------------ size and reset

bool KcStdCanvas::StoreViewSize(UINT type, LONG width, LONG height) {
  KcGraphicCanvas::OnSize(type, width, height);
  if (width > 32765 || height > 32765) return false;
  // A closed range narrower than the view grows to the view (an open one
  // counts as endless).
  if (width > m_hRange.get_height() * get_x_transform()) {
    m_hRange.SetUpperBound(m_hRange.get_lower_bound() + width / get_x_transform());
  }
  if (height > m_vRange.get_height() * get_y_transform()) {
    m_vRange.SetLowerBound(m_vRange.get_upper_bound() - height / get_y_transform());
  }
  return true;
}

void KcStdCanvas::OnSize(UINT type, LONG width, LONG height) {
  if (StoreViewSize(type, width, height)) RecalcScrollBars();
}

void KcStdCanvas::reset(const KcWRange* horizontal, const KcWRange* vertical) {
  if (horizontal == nullptr || vertical == nullptr) return;
  m_hRange = *horizontal;
  m_vRange = *vertical;
  if (CWnd* host = GetHostWindow(); host != nullptr && host->GetSafeHwnd() != nullptr) {
    host->Invalidate();
  }
  const KcWPoint topLeft(m_hRange.get_lower_bound(), m_vRange.get_upper_bound());
  KcGraphicCanvas::SetKorscopepoint(&topLeft);
  OnSize(SIZE_RESTORED, GetViewWidth(), GetViewHeight());
}

// ------------------------------------------------------------------ scrolling

void KcStdCanvas::DoScrollWindow(int dx, int dy, bool recalculateBars) {
  CWnd* host = GetHostWindow();
  if (host == nullptr || host->GetSafeHwnd() == nullptr) return;
  host->ScrollWindow(dx, dy);
  if (recalculateBars) {
    CalcScrollBar(SB_VERT);
    CalcScrollBar(SB_HORZ);
  }
  // The host and every window below it redraw now, by themselves or by
  // being updated.
  struct Refresh {
    static void Window(HWND window) {
      if (::SendMessageA(window, kRefreshImmediateMessage, 0, 0) == 0) ::UpdateWindow(window);
      for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr;
           child = ::GetWindow(child, GW_HWNDNEXT)) {
        Window(child);
      }
    }
  };
  Refresh::Window(host->m_hWnd);
}

int KcStdCanvas::OnHScroll(UINT code, UINT thumb, CScrollBar* scrollBar) {
  if (code == SB_ENDSCROLL) return 0;
  if (code == SB_LINELEFT || code == SB_LINERIGHT) return LineScroll(SB_HORZ, code == SB_LINERIGHT);
  return ThumbScroll(SB_HORZ, code, thumb, scrollBar);
}

int KcStdCanvas::OnVScroll(UINT code, UINT thumb, CScrollBar* scrollBar) {
  if (code == SB_ENDSCROLL) return 0;
  if (code == SB_LINEUP || code == SB_LINEDOWN) return LineScroll(SB_VERT, code == SB_LINEDOWN);
  return ThumbScroll(SB_VERT, code, thumb, scrollBar);
}

int KcStdCanvas::LineScroll(int bar, bool forward) {
  KeMouseButton button;
  UINT keys;
  GetButtonState(button, keys);
  const KcWBox visible = GetKorscopeArea();
  const KcWPoint old = GetKorscopepoint();
  KcWPoint viewpoint = old;
  const double fraction = (keys & MK_SHIFT) ? 1.0 : 0.1;
  if (bar == SB_HORZ) {
    if (keys & MK_CONTROL) {
      viewpoint.x = forward ? m_hRange.get_upper_bound() - visible.width() : m_hRange.get_lower_bound();
    } else {
      viewpoint.x += (forward ? 1.0 : -1.0) * visible.width() * fraction;
    }
  } else {
    if (keys & MK_CONTROL) {
      viewpoint.y = forward ? m_vRange.get_lower_bound() + visible.height() : m_vRange.get_upper_bound();
    } else {
      viewpoint.y += (forward ? -1.0 : 1.0) * visible.height() * fraction;
    }
  }
  SetKorscopepoint(&viewpoint);

  // The ranges take in the area now shown, at the side crossed.
  const KcWBox shown = GetKorscopeArea();
  if (shown.left() < m_hRange.get_lower_bound()) m_hRange.SetLowerBound(shown.left());
  if (shown.right() > m_hRange.get_upper_bound()) m_hRange.SetUpperBound(shown.right());
  if (shown.bottom() < m_vRange.get_lower_bound()) m_vRange.SetLowerBound(shown.bottom());
  if (shown.top() > m_vRange.get_upper_bound()) m_vRange.SetUpperBound(shown.top());

  const KcWPoint origin(0.0, 0.0);
  KcSPoint step;
  Convert(KcWPoint(viewpoint.x - old.x, viewpoint.y - old.y), step, &origin);
  if (std::abs(step.x) < GetViewWidth() && std::abs(step.y) < GetViewHeight()) {
    DoScrollWindow(-step.x, -step.y, false);
  } else if (CWnd* host = GetHostWindow(); host != nullptr && host->GetSafeHwnd() != nullptr) {
    host->Invalidate();
  }
  SetHScrollRange(KcWRange(m_hRange));
  SetVScrollRange(KcWRange(m_vRange));
  return 1;
}

int KcStdCanvas::ThumbScroll(int bar, UINT code, UINT thumb, CScrollBar* scrollBar) {
  const int position = SetScrollBarPos(bar, code, thumb, scrollBar);
  const KcWPoint old = GetKorscopepoint();
  KcWPoint viewpoint = old;
  LONG shift;
  if (bar == SB_HORZ) {
    const double transform = get_x_transform();
    viewpoint.x = m_hRange.get_lower_bound() + position * m_hUnit / transform;
    if (viewpoint.x == old.x) return 0;
    SetKorscopepoint(&viewpoint);
    shift = TruncToDevice(transform * old.x) - TruncToDevice(transform * viewpoint.x);
  } else {
    const double transform = get_y_transform();
    viewpoint.y = m_vRange.get_upper_bound() - position * m_vUnit / transform;
    if (viewpoint.y == old.y) return 0;
    SetKorscopepoint(&viewpoint);
    shift = TruncToDevice(transform * viewpoint.y) - TruncToDevice(transform * old.y);
  }
  if (shift == 0) return 0;
  if (bar == SB_HORZ) {
    DoScrollWindow(shift, 0, true);
  } else {
    DoScrollWindow(0, shift, true);
  }
  return 1;
}

int KcStdCanvas::SetScrollBarPos(int bar, UINT code, UINT thumb, CScrollBar* scrollBar) {
  CWnd* host = GetHostWindow();
  if (host == nullptr || host->GetSafeHwnd() == nullptr) return 0;
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_POS;
  if (scrollBar != nullptr && scrollBar->GetSafeHwnd() != nullptr) {
    scrollBar->GetScrollInfo(&info, SIF_RANGE | SIF_POS);
  } else {
    host->GetScrollInfo(bar, &info, SIF_RANGE | SIF_POS);
  }
  const double unit = bar == SB_HORZ ? m_hUnit : m_vUnit;
  const int page = TruncToDevice(std::floor((bar == SB_HORZ ? GetViewWidth() : GetViewHeight()) / unit));
  // Pages and lines in scroll units: a page is what the view shows, a line a
  // sixteenth of it.
  const int line = std::max(1, page / 16);
  int position = info.nPos;
  switch (code) {
    case SB_LINELEFT: position -= line; break;
    case SB_LINERIGHT: position += line; break;
    case SB_PAGELEFT: position -= page; break;
    case SB_PAGERIGHT: position += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = static_cast<int>(thumb); break;
    case SB_LEFT: position = info.nMin; break;
    case SB_RIGHT: position = info.nMax; break;
    default: break;
  }
  position = std::max(info.nMin, std::min(position, std::max(info.nMax - page, info.nMin)));
  if (scrollBar != nullptr && scrollBar->GetSafeHwnd() != nullptr) {
    scrollBar->SetScrollPos(position, TRUE);
  } else {
    host->SetScrollPos(bar, position, TRUE);
  }
  return position;
}

// ------------------------------------------------------- room and visibility

bool KcStdCanvas::AccommodateObj(KcGlyph* glyph) {
  if (glyph == nullptr) return false;
  constexpr double kMargin = 15.0;
  const KcWBox& box = glyph->get_bbox();
  const KcWBox area(m_hRange.get_lower_bound(), m_vRange.get_lower_bound(), m_hRange.get_upper_bound(),
                    m_vRange.get_upper_bound());
  if (area.Contains(&box)) return false;
  if (box.left() < area.left()) m_hRange.SetLowerBound(box.left() - kMargin);
  if (box.right() > area.right()) m_hRange.SetUpperBound(box.right() + kMargin);
  if (box.top() > area.top()) m_vRange.SetUpperBound(box.top() + kMargin);
  if (box.bottom() < area.bottom()) m_vRange.SetLowerBound(box.bottom() - kMargin);
  CalcScrollBar(SB_VERT);
  CalcScrollBar(SB_HORZ);
  return true;
}

int KcStdCanvas::ScrollIntoView(const KcWPoint& point, int extend) {
  const KcWBox visible = GetKorscopeArea();
  if (visible.Contains(&point)) return 0;
  KcWPoint target = point;
  if (extend) {
    if (target.x < m_hRange.get_lower_bound()) {
      m_hRange.SetLowerBound(target.x);
    } else if (target.x > m_hRange.get_upper_bound()) {
      m_hRange.SetUpperBound(target.x);
    }
    if (target.y < m_vRange.get_lower_bound()) {
      m_vRange.SetLowerBound(target.y);
    } else if (target.y > m_vRange.get_upper_bound()) {
      m_vRange.SetUpperBound(target.y);
    }
  } else {
    target.x = std::clamp(target.x, m_hRange.get_lower_bound(), std::max(m_hRange.get_lower_bound(),
                                                                         m_hRange.get_upper_bound()));
    target.y = std::clamp(target.y, m_vRange.get_lower_bound(), std::max(m_vRange.get_lower_bound(),
                                                                         m_vRange.get_upper_bound()));
  }
  KcWPoint viewpoint = GetKorscopepoint();
  if (target.x < visible.left()) {
    viewpoint.x = target.x;
  } else if (target.x > visible.right()) {
    viewpoint.x = target.x - visible.width();
  }
  if (target.y < visible.bottom()) {
    viewpoint.y = target.y + visible.height();
  } else if (target.y > visible.top()) {
    viewpoint.y = target.y;
  }
  MoveViewTo(viewpoint);
  return 1;
}

int KcStdCanvas::ScrollIntoView(const KcWBox& box, int extend) {
  const KcWBox visible = GetKorscopeArea();
  if (visible.Contains(&box)) return 0;
  if (extend) {
    if (box.left() < m_hRange.get_lower_bound()) {
      m_hRange.SetLowerBound(box.left());
    } else if (box.right() > m_hRange.get_upper_bound()) {
      m_hRange.SetUpperBound(box.right());
    }
    if (box.bottom() < m_vRange.get_lower_bound()) {
      m_vRange.SetLowerBound(box.bottom());
    } else if (box.top() > m_vRange.get_upper_bound()) {
      m_vRange.SetUpperBound(box.top());
    }
  }
  KcWPoint viewpoint = GetKorscopepoint();
  if (box.left() < m_hRange.get_lower_bound()) {
    viewpoint.x = m_hRange.get_lower_bound();
  } else if (box.left() < visible.left()) {
    viewpoint.x = box.left();
  } else if (box.right() > m_hRange.get_upper_bound()) {
    viewpoint.x = m_hRange.get_upper_bound() - visible.width();
  } else if (box.right() > visible.right()) {
    viewpoint.x = box.right() - visible.width();
  }
  if (box.bottom() < m_vRange.get_lower_bound()) {
    viewpoint.y = m_vRange.get_lower_bound() + visible.height();
  } else if (box.bottom() < visible.bottom()) {
    viewpoint.y = box.bottom() + visible.height();
  } else if (box.top() > m_vRange.get_upper_bound()) {
    viewpoint.y = m_vRange.get_upper_bound();
  } else if (box.top() > visible.top()) {
    viewpoint.y = box.top();
  }
  MoveViewTo(viewpoint);
  return 1;
}

void KcStdCanvas::MoveViewTo(const KcWPoint& viewpoint) {
  // Where the new top-left corner lies on the screen now is how far the
  // content moves.
  KcSPoint shift;
  Convert(viewpoint, shift);
  SetKorscopepoint(&viewpoint);
  DoScrollWindow(-shift.x, -shift.y, true);
}
