#include "gpk/canvas/canvas_tool.h"

#include <cmath>
#include <cstdlib>

#include "gpk/canvas/canvas_tool_visitor.h"
#include "gpk/canvas/display_list.h"
#include "gpk/objects/dimension.h"
#include "gpk/objects/graphic_obj.h"
#include "gpk/objects/graphic_obj_list.h"
#include "platform/user/input.h"

namespace {

bool IsArrowKey(UINT key) { return key >= VK_LEFT && key <= VK_DOWN; }

bool IsPageKey(UINT key) { return key >= VK_PRIOR && key <= VK_HOME; }

}  // namespace

KcCanvasTool::KcCanvasTool(KcStdCanvas* canvas) : m_canvas(canvas) {}

// The tool window object destroys its window, when there is one.
KcCanvasTool::~KcCanvasTool() = default;

ULONG KcCanvasTool::Release() {
  if (--m_refCount != 0) return m_refCount;
  OnFinalRelease();
  return 0;
}

void KcCanvasTool::OnFinalRelease() { delete this; }

void KcCanvasTool::OnInitTool() {
  if (m_canvas != nullptr) m_canvas->SetData(this);
}

CWnd* KcCanvasTool::GetWindow() const { return m_canvas != nullptr ? m_canvas->GetHostWindow() : nullptr; }

bool KcCanvasTool::IsShiftKeyPressed() { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }

bool KcCanvasTool::IsControlKeyPressed() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

void KcCanvasTool::GetMousePos(CPoint& point) const {
  ::GetCursorPos(&point);
  CWnd* window = GetWindow();
  if (window != nullptr && window->GetSafeHwnd() != nullptr) window->ScreenToClient(&point);
}

// ------------------------------------------------------------- glyphs

KcGlyph* KcCanvasTool::GetGlyph(const KcSPoint& point, TRefPtrList<KcGlyph>* ancestors) const {
  return m_canvas != nullptr ? m_canvas->GetGlyph(point, ancestors) : nullptr;
}

void KcCanvasTool::GetGlyphs(const KcSPoint& point, TRefPtrList<KcGlyph>& glyphs) const {
  if (m_canvas == nullptr) return;
  KcGetGlyphVisitor visitor(*m_canvas, point, glyphs);
  TRefPtrListIterator<KcGraphicObj> object(&m_canvas->GetDisplayList()->get_objects());
  for (; !object.IsDone(); object.Next()) object.CurrentItem()->Traverse(&visitor);
}

// -------------------------------------------------------- tool window

template <class Change>
void KcCanvasTool::WithoutRedraw(Change change) {
  CWnd* window = GetWindow();
  window->SendMessage(WM_SETREDRAW, FALSE);
  change(window);
  window->SendMessage(WM_SETREDRAW, TRUE);
}

CWnd* KcCanvasTool::CreateToolWindow() {
  CWnd* window = GetWindow();
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return nullptr;
  if (m_toolWindow.GetSafeHwnd() != nullptr) return &m_toolWindow;
  CRect client;
  window->GetClientRect(&client);
  window->UpdateWindow();
  bool made = false;
  WithoutRedraw([&](CWnd* host) {
    made = m_toolWindow.CreateEx(WS_EX_TRANSPARENT, nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, host, 0) != FALSE;
  });
  return made ? &m_toolWindow : nullptr;
}

CWnd* KcCanvasTool::GetToolWindow() { return m_toolWindow.GetSafeHwnd() != nullptr ? &m_toolWindow : nullptr; }

void KcCanvasTool::DestroyToolWindow(CWnd* window) {
  if (window == nullptr || m_toolWindow.GetSafeHwnd() == nullptr) return;
  if (GetWindow() == nullptr || GetWindow()->GetSafeHwnd() == nullptr) {
    m_toolWindow.DestroyWindow();
    return;
  }
  WithoutRedraw([&](CWnd*) { m_toolWindow.DestroyWindow(); });
}

// --------------------------------------------------- routed messages

bool KcCanvasTool::OnCancelMode() {
  CWnd* window = GetWindow();
  if (window != nullptr && window->GetSafeHwnd() != nullptr && ::GetCapture() == window->GetSafeHwnd()) {
    ::ReleaseCapture();
  }
  return true;
}

bool KcCanvasTool::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  const bool shift = IsShiftKeyPressed();
  const bool control = IsControlKeyPressed();
  if (key == VK_ADD) return OnPlusKey(shift, control);
  if (key == VK_SUBTRACT) return OnMinusKey(shift, control);
  if (IsArrowKey(key)) {
    KcWPoint spacing;
    if (GetSnapGridSpacing(spacing)) {
      const KcWPoint offsets[] = {{-spacing.x, 0}, {0, spacing.y}, {spacing.x, 0}, {0, -spacing.y}};
      if (NudgeSelection(offsets[key - VK_LEFT])) return true;
    }
  }
  if ((IsArrowKey(key) || IsPageKey(key)) && KeyScrollCanvas(key, shift, control)) return true;
  if (m_canvas != nullptr) m_canvas->OnKeyDown(key, repeat, flags);
  return key == VK_ESCAPE ? OnCancelMode() : false;
}

bool KcCanvasTool::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (m_canvas != nullptr) m_canvas->OnKeyUp(key, repeat, flags);
  return false;
}

void KcCanvasTool::OnChar(UINT character, UINT repeat, UINT flags) {
  if (m_canvas != nullptr) m_canvas->OnChar(character, repeat, flags);
}

bool KcCanvasTool::OnLButtonDown(UINT flags, CPoint point) {
  return m_canvas != nullptr && m_canvas->OnMouseDown(LeftButton, flags, point) != 0;
}

bool KcCanvasTool::OnLButtonUp(UINT flags, CPoint point) {
  return m_canvas != nullptr && m_canvas->OnMouseUp(LeftButton, flags, point) != 0;
}

bool KcCanvasTool::OnLButtonDblClk(UINT flags, CPoint point) {
  return m_canvas != nullptr && m_canvas->OnMouseDblClick(LeftButton, flags, point) != 0;
}

bool KcCanvasTool::OnMButtonDown(UINT flags, CPoint point) {
  return m_canvas != nullptr && m_canvas->OnMouseDown(MiddleButton, flags, point) != 0;
}

bool KcCanvasTool::OnMButtonUp(UINT flags, CPoint point) {
  return m_canvas != nullptr && m_canvas->OnMouseUp(MiddleButton, flags, point) != 0;
}

bool KcCanvasTool::OnMButtonDblClk(UINT flags, CPoint point) {
  return m_canvas != nullptr && m_canvas->OnMouseDblClick(MiddleButton, flags, point) != 0;
}

bool KcCanvasTool::OnMouseMove(UINT flags, CPoint point) {
  return m_canvas != nullptr && m_canvas->OnMouseMove(flags, point) != 0;
}

bool KcCanvasTool::OnRButtonDown(UINT flags, CPoint point) {
  return m_canvas != nullptr && m_canvas->OnMouseDown(RightButton, flags, point) != 0;
}

bool KcCanvasTool::OnRButtonUp(UINT flags, CPoint point) {
  return m_canvas != nullptr && m_canvas->OnMouseUp(RightButton, flags, point) != 0;
}

bool KcCanvasTool::OnRButtonDblClk(UINT flags, CPoint point) {
  return m_canvas != nullptr && m_canvas->OnMouseDblClick(RightButton, flags, point) != 0;
}

void KcCanvasTool::OnKillFocus(CWnd* newFocus) {
  if (m_canvas != nullptr) m_canvas->OnKillFocus(newFocus);
}

void KcCanvasTool::OnTimer(UINT_PTR timerId) {
  if (m_canvas != nullptr) m_canvas->OnTimer(timerId);
}

int KcCanvasTool::OnToolHitTest(CPoint point, TOOLINFO* info) const {
  return m_canvas != nullptr ? m_canvas->OnToolHitTest(point, info) : -1;
}

void KcCanvasTool::OnHScroll(UINT, UINT, CScrollBar*) {}

void KcCanvasTool::OnVScroll(UINT, UINT, CScrollBar*) {}

// -------------------------------------------------- keyboard actions

bool KcCanvasTool::OnPageUp(bool, bool) { return false; }
bool KcCanvasTool::OnPageDown(bool, bool) { return false; }
bool KcCanvasTool::OnEnd(bool, bool) { return false; }
bool KcCanvasTool::OnPlusKey(bool, bool) { return false; }
bool KcCanvasTool::OnMinusKey(bool, bool) { return false; }
bool KcCanvasTool::NudgeSelection(const KcWPoint&) { return false; }

bool KcCanvasTool::OnHome(bool, bool) {
  if (m_canvas == nullptr) return false;
  const KcWBox view = m_canvas->GetKorscopeArea();
  MoveView(KcWPoint(-(view.right() - view.left()) / 2, (view.upper() - view.lower()) / 2), true);
  return true;
}

bool KcCanvasTool::KeyScrollCanvas(UINT key, bool shift, bool control) {
  switch (key) {
    case VK_PRIOR:
      return OnPageUp(shift, control);
    case VK_NEXT:
      return OnPageDown(shift, control);
    case VK_END:
      return OnEnd(shift, control);
    case VK_HOME:
      return OnHome(shift, control);
    default:
      break;
  }
  if (!IsArrowKey(key) || m_canvas == nullptr) return false;

  const KcWBox view = m_canvas->GetKorscopeArea();
  const double width = view.right() - view.left();
  const double height = view.upper() - view.lower();
  const KcWPoint from = m_canvas->GetKorscopepoint();
  KcWRange horizontal;
  KcWRange vertical;
  GetHScrollRange(horizontal);
  GetVScrollRange(vertical);

  KcWPoint shiftBy;
  if (control) {
    switch (key) {
      case VK_LEFT: shiftBy.x = horizontal.get_lower_bound() - from.x; break;
      case VK_RIGHT: shiftBy.x = horizontal.get_upper_bound() - width - from.x; break;
      case VK_UP: shiftBy.y = vertical.get_upper_bound() - from.y; break;
      default: shiftBy.y = height + vertical.get_lower_bound() - from.y; break;
    }
  } else {
    const double fraction = shift ? 1.0 : 0.1;
    switch (key) {
      case VK_LEFT: shiftBy.x = -width * fraction; break;
      case VK_RIGHT: shiftBy.x = width * fraction; break;
      case VK_UP: shiftBy.y = height * fraction; break;
      default: shiftBy.y = -height * fraction; break;
    }
  }
  const KcWPoint to(from.x + shiftBy.x, from.y + shiftBy.y);

  // The ranges grow to hold the new view, closed at the side crossed.
  if (to.x < horizontal.get_lower_bound()) {
    horizontal.SetLowerBound(to.x);
  } else if (to.x + width > horizontal.get_upper_bound()) {
    horizontal.SetUpperBound(to.x + width);
  }
  if (to.y - height < vertical.get_lower_bound()) {
    vertical.SetLowerBound(to.y - height);
  } else if (to.y > vertical.get_upper_bound()) {
    vertical.SetUpperBound(to.y);
  }
  MoveView(to, false);
  m_canvas->SetHScrollRange(horizontal);
  m_canvas->SetVScrollRange(vertical);
  return true;
}

void KcCanvasTool::MoveView(const KcWPoint& viewpoint, bool recalculateBars) {
  const KcWPoint from = m_canvas->GetKorscopepoint();
  const KcWPoint origin(0, 0);
  KcSPoint shift;
  m_canvas->Convert(KcWPoint(viewpoint.x - from.x, viewpoint.y - from.y), shift, &origin);
  m_canvas->SetKorscopepoint(&viewpoint);

  CWnd* window = GetWindow();
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return;
  CRect client;
  window->GetClientRect(&client);
  if (std::labs(shift.x) < client.Width() && std::labs(shift.y) < client.Height()) {
    m_canvas->DoScrollWindow(-shift.x, -shift.y, recalculateBars);
    return;
  }
  window->Invalidate(TRUE);
  if (recalculateBars) {
    m_canvas->CalcScrollBar(SB_VERT);
    m_canvas->CalcScrollBar(SB_HORZ);
  }
}

bool KcCanvasTool::GetSnapGridSpacing(KcWPoint& spacing) {
  if (m_canvas == nullptr) return false;
  KcWPoint origin;
  KcWPoint fiveUnits;
  m_canvas->SPointToInches(KcSPoint(0, 0), origin);
  m_canvas->SPointToInches(KcSPoint(5, 5), fiveUnits);
  double length = fiveUnits.x - origin.x;
  if (KcDimension::IsMetricDefault()) length *= 2.54;
  // A canvas with no sensible zoom gives no length to build a grid on.
  if (!(length > 0) || !std::isfinite(length)) return false;
  const double power = std::pow(10.0, std::floor(std::log10(length)));
  const double fraction = length / power;
  const double step = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
  spacing.x = spacing.y = power * step;
  return true;
}
