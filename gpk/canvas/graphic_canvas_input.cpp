// KcGraphicCanvas: input, the owner's callbacks, the messages of child
// windows on the canvas, the tool window with its rubber bands, and tool
// tips.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gpk/canvas/glyph.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/tool_window.h"
#include "platform/user/input.h"
#include "platform/user/window_geometry.h"

namespace {

// The key as it is now, not as of the message being handled: the state is
// also asked between messages (timers, selection requests).
bool IsKeyDownNow(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

bool IsRedirectedToHost(UINT message) {
  return message == WM_SETCURSOR || message == WM_KEYDOWN || message == WM_KEYUP ||
         message == WM_CHAR;
}

bool IsMouseMessage(UINT message) {
  return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

// Switches the host's redrawing off for the lifetime of the object, so that
// adding or removing the tool window does not repaint the scene.
class RedrawOff {
 public:
  explicit RedrawOff(CWnd* host) : m_host(host) {
    if (m_host != nullptr) m_host->SetRedraw(FALSE);
  }
  RedrawOff(const RedrawOff&) = delete;
  RedrawOff& operator=(const RedrawOff&) = delete;
  ~RedrawOff() {
    if (m_host != nullptr) m_host->SetRedraw(TRUE);
  }

 private:
  CWnd* m_host;
};

// The tip shown last, process-wide: a new glyph or text is a new tool, so
// that the tool-tip control shows the new tip at once.
struct LastTip {
  std::uintptr_t glyph = 0;
  CString text;
  int toolId = 0;
};

LastTip& TheLastTip() {
  static LastTip last;
  return last;
}

// The innermost visible child window under the point (client coordinates
// of `parent`), past transparent ones; `parent` itself when there is none.
CWnd* InnermostChildAt(CWnd* parent, CPoint point) {
  constexpr UINT kSkip = CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT;
  CWnd* window = parent;
  for (;;) {
    CWnd* child = window->ChildWindowFromPoint(point, kSkip);
    if (child == nullptr || child->GetSafeHwnd() == window->GetSafeHwnd()) return window;
    window->MapWindowPoints(child, &point, 1);
    window = child;
  }
}

// The tip text up to its first line break, in a copy the tool-tip
// machinery frees.
char* FirstLineCopy(const CString& text) {
  const char* begin = text.GetString();
  const size_t length = std::strcspn(begin, "\r\n");
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, begin, length);
  copy[length] = '\0';
  return copy;
}

}  // namespace

// ------------------------------------------------------------ the handlers

int KcGraphicCanvas::OnMouseDown(KeMouseButton, UINT, const KcSPoint&) { return 0; }
int KcGraphicCanvas::OnMouseUp(KeMouseButton, UINT, const KcSPoint&) { return 0; }
int KcGraphicCanvas::OnMouseDrag(KeMouseButton, UINT, const KcSPoint&) { return 0; }
int KcGraphicCanvas::OnKeyDown(UINT, UINT, UINT) { return 0; }
int KcGraphicCanvas::OnKeyUp(UINT, UINT, UINT) { return 0; }
void KcGraphicCanvas::OnChar(UINT, UINT, UINT) {}
int KcGraphicCanvas::OnMouseMove(UINT, const KcSPoint&) { return 0; }
void KcGraphicCanvas::OnKillFocus(CWnd*) {}
void KcGraphicCanvas::PerformSelectPoints(LONG, KeSelectMode) {}
void KcGraphicCanvas::PerformSelectObjects(LONG, KeSelectMode) {}

void KcGraphicCanvas::SelectPoints(LONG count, KeSelectMode mode, PointSelectionCB callback,
                                   PointFilterCB filter) {
  m_pointSelectionCB = callback;
  m_pointFilter = filter;
  PerformSelectPoints(count, mode);
}

void KcGraphicCanvas::SelectObjects(LONG count, KeSelectMode mode, ObjectSelectionCB callback,
                                    ObjectFilterCB filter) {
  m_objectSelectionCB = callback;
  m_objectFilter = filter;
  PerformSelectObjects(count, mode);
}

// ---------------------------------------------------------- child windows

bool KcGraphicCanvas::FilterChildMessage(HWND child, UINT message, WPARAM wParam,
                                         LPARAM lParam) {
  if (m_childMessageFilter != nullptr &&
      m_childMessageFilter(child, message, wParam, lParam, m_childMessageFilterData))
    return true;
  if (m_enableGlyphEvents || m_host == nullptr || m_host->GetSafeHwnd() == nullptr) return false;
  // Glyph events are off (the scene is being edited): the child loses its
  // input to the host window.
  if (IsRedirectedToHost(message)) {
    m_host->SendMessage(message, wParam, lParam);
    return true;
  }
  if (IsMouseMessage(message)) {
    POINT point = {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    ::MapWindowPoints(child, m_host->GetSafeHwnd(), &point, 1);
    m_host->SendMessage(message, wParam, MAKELPARAM(point.x, point.y));
    return true;
  }
  return false;
}

bool KcGraphicCanvas::FilterChildMessage(const MSG* message) {
  if (message == nullptr) return false;
  return FilterChildMessage(message->hwnd, message->message, message->wParam, message->lParam);
}

// -------------------------------------------------- buttons and the cursor

void KcGraphicCanvas::GetButtonState(KeMouseButton& button, UINT& flags) const {
  button = NoButton;
  flags = 0;
  if (IsKeyDownNow(VK_SHIFT)) flags |= MK_SHIFT;
  if (IsKeyDownNow(VK_CONTROL)) flags |= MK_CONTROL;
  if (IsKeyDownNow(VK_LBUTTON)) {
    flags |= MK_LBUTTON;
    button = LeftButton;
  }
  if (IsKeyDownNow(VK_RBUTTON)) {
    flags |= MK_RBUTTON;
    button = RightButton;
  }
  if (IsKeyDownNow(VK_MBUTTON)) {
    flags |= MK_MBUTTON;
    button = MiddleButton;
  }
}

void KcGraphicCanvas::GetMousePos(KcSPoint& point) const {
  POINT cursor = {0, 0};
  ::GetCursorPos(&cursor);
  if (m_host != nullptr && m_host->GetSafeHwnd() != nullptr) m_host->ScreenToClient(&cursor);
  point.Set(cursor.x, cursor.y);
}

// ---------------------------------------------------------- the tool window

CWnd* KcGraphicCanvas::CreateToolWindow() {
  if (m_host == nullptr || m_host->GetSafeHwnd() == nullptr) return nullptr;
  if (m_toolWindow.GetSafeHwnd() != nullptr) return &m_toolWindow;
  CRect client;
  m_host->GetClientRect(&client);
  m_host->UpdateWindow();
  bool created;
  {
    RedrawOff redrawOff(m_host);
    created = m_toolWindow.CreateEx(WS_EX_TRANSPARENT, nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                                    client, m_host, 0) != FALSE;
  }
  return created ? &m_toolWindow : nullptr;
}

CWnd* KcGraphicCanvas::GetToolWindow() {
  return m_toolWindow.GetSafeHwnd() != nullptr ? &m_toolWindow : nullptr;
}

CWnd* KcGraphicCanvas::GetCreateToolWindow() {
  CWnd* toolWindow = GetToolWindow();
  return toolWindow != nullptr ? toolWindow : CreateToolWindow();
}

void KcGraphicCanvas::DestroyToolWindow() {
  if (m_toolWindow.GetSafeHwnd() == nullptr) return;
  RedrawOff redrawOff(m_host);
  m_toolWindow.DestroyWindow();
}

// ------------------------------------------------------------ rubber bands

void KcGraphicCanvas::XorRubberBox(CDC* dc, const CRect& rect) {
  KcRubberBandDrawing band(dc, m_host);
  if (band.DC() != nullptr) band.DC()->Rectangle(&rect);
}

void KcGraphicCanvas::XorRubberLine(CDC* dc, const CPoint& from, const CPoint& to) {
  KcRubberBandDrawing band(dc, m_host);
  if (band.DC() == nullptr) return;
  const CPoint previous = band.DC()->MoveTo(from);
  band.DC()->LineTo(to);
  band.DC()->MoveTo(previous);
}

void KcGraphicCanvas::XorRubberEllipse(CDC* dc, const CRect& rect) {
  KcRubberBandDrawing band(dc, m_host);
  if (band.DC() != nullptr) band.DC()->Ellipse(&rect);
}

void KcGraphicCanvas::XorRubberRoundRect(CDC* dc, const CRect& rect, int corner) {
  KcRubberBandDrawing band(dc, m_host);
  if (band.DC() != nullptr) band.DC()->RoundRect(&rect, CPoint(corner, corner));
}

void KcGraphicCanvas::XorRubberPolyline(CDC* dc, const POINT* points, int count) {
  KcRubberBandDrawing band(dc, m_host);
  if (band.DC() != nullptr) band.DC()->Polyline(points, count);
}

void KcGraphicCanvas::XorRubberPolygon(CDC* dc, const POINT* points, int count) {
  KcRubberBandDrawing band(dc, m_host);
  if (band.DC() != nullptr) band.DC()->Polygon(points, count);
}

void KcGraphicCanvas::XorRubberMultiPolygon(CDC* dc, const POINT* points, const INT* counts,
                                            int polygons, int fillMode) {
  KcRubberBandDrawing band(dc, m_host);
  if (band.DC() == nullptr) return;
  const int previous = band.DC()->SetPolyFillMode(fillMode);
  band.DC()->PolyPolygon(points, counts, polygons);
  band.DC()->SetPolyFillMode(previous);
}

void KcGraphicCanvas::XorRubberMultiPolyline(CDC* dc, const POINT* points, const DWORD* counts,
                                             int polylines) {
  KcRubberBandDrawing band(dc, m_host);
  if (band.DC() != nullptr) band.DC()->PolyPolyline(points, counts, polylines);
}

// --------------------------------------------------------------- tool tips

void KcGraphicCanvas::DisplayToolTips(bool on) {
  if (m_host != nullptr) m_host->EnableToolTips(on ? TRUE : FALSE);
}

bool KcGraphicCanvas::GetDisplayToolTips() const {
  return m_host != nullptr && (m_host->m_nFlags & WF_TOOLTIPS) != 0;
}

int KcGraphicCanvas::OnToolHitTest(const CPoint& point, TOOLINFO* info) const {
  if (!GetDisplayToolTips()) return -1;
  TRefPtrList<KcGlyph> chain;
  const KcSPoint at(point);
  if (GetGlyph(at, &chain) == nullptr) return -1;

  // From the glyph hit outwards, the first glyph with a tip, passing over a
  // glyph whose tip belongs to its background when an inner glyph had none.
  KcGlyph* owner = nullptr;
  CString text;
  KcSBox area;
  bool innerWithoutTip = false;
  for (POSITION position = chain.GetTailPosition(); position != nullptr;) {
    KcGlyph* glyph = chain.GetPrev(position);
    if (glyph == nullptr) continue;
    CString tip;
    KcSBox tipArea;
    if (!glyph->GetToolTip(at, tip, tipArea)) {
      innerWithoutTip = true;
      continue;
    }
    if (glyph->IsBackgroundOnlyTip() && innerWithoutTip) continue;
    owner = glyph;
    text = tip;
    area = tipArea;
    break;
  }
  if (owner == nullptr) return -1;
  if (info == nullptr) return 1;

  const size_t firstLine = std::strcspn(text.GetString(), "\r\n");
  if (firstLine == 0) return -1;
  info->uFlags |= TTF_NOTBUTTON | TTF_CENTERTIP;
  info->hwnd = m_host->GetSafeHwnd();
  int toolId;
  CWnd* window = InnermostChildAt(m_host, point);
  if (window->GetSafeHwnd() != m_host->GetSafeHwnd()) {
    info->uFlags |= TTF_IDISHWND;
    info->uId = reinterpret_cast<UINT_PTR>(window->GetSafeHwnd());
    toolId = static_cast<int>(info->uId);
  } else {
    LastTip& last = TheLastTip();
    const auto glyph = reinterpret_cast<std::uintptr_t>(owner);
    if (glyph != last.glyph || text != last.text) {
      last.glyph = glyph;
      last.text = text;
      ++last.toolId;
    }
    toolId = last.toolId;
    info->uId = static_cast<UINT_PTR>(toolId);
  }
  info->rect = static_cast<CRect>(area);
  info->lpszText = FirstLineCopy(text);
  return toolId;
}
