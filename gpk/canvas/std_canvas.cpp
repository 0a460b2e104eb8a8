// The window canvas's mouse modes, keys and interactive selections.
#include "gpk/canvas/std_canvas.h"

#include <utility>

#include "gpk/canvas/glyph.h"
#include "gpk/canvas/point_lists.h"
#include "gpk/objects/graphic_obj_list.h"
#include "platform/afx/wnd.h"

namespace {

// A press over a visible, enabled child window (a control on the canvas)
// is that window's: the host does not take the mouse from it.
bool IsOverChildWindow(CWnd* host, const KcSPoint& point) {
  const HWND child = ::ChildWindowFromPointEx(
      host->m_hWnd, POINT{point.x, point.y}, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
  return child != nullptr && child != host->m_hWnd;
}

}  // namespace

KcStdCanvas::KcStdCanvas(CWnd* host, short styleFlags)
    : KcGraphicCanvas(host), m_movingObjects(new KcGraphicObjDLP), m_styleFlags(styleFlags) {}

KcStdCanvas::~KcStdCanvas() {
  StopDragTimer();
  delete m_movingObjects;
  DiscardCollectedPoints();
  DropCollectedObjects();
}

int KcStdCanvas::SendMouseEvent(KcGlyph* glyph, TRefPtrList<KcGlyph>* chain, KeMouseEvent event,
                                KeMouseButton button, UINT flags, const KcSPoint& point) {
  if (GetEnableGlyphEvents()) {
    if (glyph != nullptr && glyph->HandleMouseEvent(event, chain, button, flags, point)) return 1;
    const bool handled = GetCanvasConnectionPoint()->FirstToHandle([&](KiCanvasEventSink* sink) {
      return sink->OnMouseEvent(this, event, button, flags, point.x, point.y);
    });
    if (handled) return 1;
  }
  return m_mouseEventCB != nullptr ? m_mouseEventCB(event, button, point, this) : 0;
}

// ------------------------------------------------------------------ presses

void KcStdCanvas::CaptureForPress(const KcSPoint& point) {
  CWnd* host = GetHostWindow();
  if (host == nullptr || host->GetSafeHwnd() == nullptr) return;
  if (GetEnableGlyphEvents() && IsOverChildWindow(host, point)) return;
  host->SetCapture();
  host->SetFocus();
}

void KcStdCanvas::ReleaseHostCapture() {
  CWnd* host = GetHostWindow();
  if (host != nullptr && host->GetSafeHwnd() != nullptr && ::GetCapture() == host->m_hWnd) {
    ::ReleaseCapture();
  }
}

int KcStdCanvas::OnMouseDown(KeMouseButton button, UINT flags, const KcSPoint& point) {
  CaptureForPress(point);
  m_pressPoint = point;
  switch (m_mouseMode) {
    case MouseIdle:
    case MousePressedOnObj:
      return PressIdle(button, flags, point);
    case MouseSelectPoints:
      PressSelectingPoints(button, point);
      return 1;
    case MouseSelectObjects:
      PressSelectingObjects(button, point);
      return 1;
    case MouseDragArea:
    case MouseMoveObj:
      break;
  }
  return 0;
}

int KcStdCanvas::PressIdle(KeMouseButton button, UINT flags, const KcSPoint& point) {
  TRefPtrList<KcGlyph> chain;
  if (KcGlyph* glyph = GetGlyph(point, &chain)) {
    if (SendMouseEvent(glyph, &chain, MouseDown, button, flags, point)) return 1;
    if (dynamic_cast<KcGraphicObj*>(glyph) == nullptr) return 0;
    m_mouseMode = MousePressedOnObj;
    return 1;
  }
  if (SendMouseEvent(nullptr, nullptr, MouseDown, button, flags, point)) return 1;
  BeginDragArea(button, flags, point.x, point.y);
  return m_mouseMode == MouseDragArea ? 1 : 0;
}

void KcStdCanvas::PressSelectingPoints(KeMouseButton button, const KcSPoint& point) {
  if (button == LeftButton) {
    if (m_pointFilter == nullptr || m_pointFilter(point, this) == 1) {
      m_collectedPoints->AddTail(new KcSPoint(point));
    }
    if (m_collectedPoints->GetCount() < m_selectionLimit) return;
    KcSPointDLP* points = std::exchange(m_collectedPoints, nullptr);
    m_mouseMode = MouseIdle;
    m_pointSelectionCB(0, points, this);
  } else if (button == RightButton) {
    m_mouseMode = MouseIdle;
    if (m_selectMode == SelectFinishOnRightClick) {
      m_pointSelectionCB(1, std::exchange(m_collectedPoints, nullptr), this);
    } else {
      DiscardCollectedPoints();
    }
  }
}

void KcStdCanvas::PressSelectingObjects(KeMouseButton button, const KcSPoint& point) {
  if (button == LeftButton) {
    auto* object = dynamic_cast<KcGraphicObj*>(GetGlyph(point));
    if (object != nullptr && (m_objectFilter == nullptr || m_objectFilter(object, this) == 1)) {
      m_collectedObjects->AddTail(object);
    }
    if (m_collectedObjects->GetCount() < m_selectionLimit) return;
    KcGraphicObjDLP* objects = std::exchange(m_collectedObjects, nullptr);
    // The press that completes the selection lies on an object.
    m_mouseMode = MousePressedOnObj;
    m_objectSelectionCB(0, objects, this);
  } else if (button == RightButton) {
    m_mouseMode = MouseIdle;
    if (m_selectMode == SelectFinishOnRightClick) {
      m_objectSelectionCB(1, std::exchange(m_collectedObjects, nullptr), this);
    } else {
      DropCollectedObjects();
    }
  }
}

// --------------------------------------------------------- moves and releases

int KcStdCanvas::OnMouseDrag(KeMouseButton button, UINT flags, const KcSPoint& point) {
  switch (m_mouseMode) {
    case MouseIdle:
      return 0;
    case MouseDragArea:
      UpdateDragArea(button, flags, point.x, point.y);
      break;
    case MouseMoveObj:
      UpdateMoveObj(button, flags, point.x, point.y);
      break;
    case MousePressedOnObj:
      BeginMoveObj(button, flags, m_pressPoint.x, m_pressPoint.y);
      break;
    case MouseSelectPoints:
    case MouseSelectObjects:
      break;
  }
  return 1;
}

int KcStdCanvas::OnMouseMove(UINT flags, const KcSPoint& point) {
  // The glyph under the mouse, the sinks and the owner hear of the move
  // once, before any drag step.
  TRefPtrList<KcGlyph> chain;
  KcGlyph* glyph = GetGlyph(point, &chain);
  const int handled =
      SendMouseEvent(glyph, glyph != nullptr ? &chain : nullptr, MouseMove, NoButton, flags, point);
  int dragged = 0;
  if (flags & MK_LBUTTON) dragged = OnMouseDrag(LeftButton, flags, point);
  if (!dragged && (flags & MK_RBUTTON)) dragged = OnMouseDrag(RightButton, flags, point);
  return dragged ? 1 : handled;
}

int KcStdCanvas::OnMouseUp(KeMouseButton button, UINT flags, const KcSPoint& point) {
  ReleaseHostCapture();
  StopDragTimer();
  bool glyphHandled = false;
  if (GetEnableGlyphEvents()) {
    TRefPtrList<KcGlyph> chain;
    if (KcGlyph* glyph = GetGlyph(point, &chain)) {
      glyphHandled = glyph->HandleMouseEvent(MouseUp, &chain, button, flags, point);
    }
  }
  switch (m_mouseMode) {
    case MouseDragArea:
      EndDragArea(button, flags, point.x, point.y, false);
      return 1;
    case MouseMoveObj:
      EndMoveObj(button, flags, point.x, point.y, false);
      return 1;
    case MousePressedOnObj:
      m_mouseMode = MouseIdle;
      break;
    case MouseIdle:
    case MouseSelectPoints:
    case MouseSelectObjects:
      break;
  }
  if (glyphHandled) return 1;
  return SendMouseEvent(nullptr, nullptr, MouseUp, button, flags, point);
}

int KcStdCanvas::OnMouseDblClick(KeMouseButton button, UINT flags, const KcSPoint& point) {
  TRefPtrList<KcGlyph> chain;
  KcGlyph* glyph = GetGlyph(point, &chain);
  SendMouseEvent(glyph, glyph != nullptr ? &chain : nullptr, MouseDblClick, button, flags, point);
  return 1;
}

void KcStdCanvas::CancelGesture() {
  if (m_mouseMode != MouseDragArea && m_mouseMode != MouseMoveObj) return;
  KeMouseButton button;
  UINT flags;
  GetButtonState(button, flags);
  KcSPoint point;
  GetMousePos(point);
  if (m_mouseMode == MouseDragArea) {
    EndDragArea(button, flags, point.x, point.y, true);
  } else {
    EndMoveObj(button, flags, point.x, point.y, true);
  }
}

void KcStdCanvas::OnKillFocus(CWnd* /*newFocus*/) {
  ReleaseHostCapture();
  StopDragTimer();
  CancelGesture();
}

void KcStdCanvas::OnCancelMode() {
  ReleaseHostCapture();
  StopDragTimer();
  CancelGesture();
  DiscardCollectedPoints();
  DropCollectedObjects();
  m_mouseMode = MouseIdle;
}

// --------------------------------------------------------------------- keys

int KcStdCanvas::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (!GetEnableGlyphEvents()) return 0;
  if (m_mouseMode == MouseIdle) {
    GetCanvasConnectionPoint()->FirstToHandle(
        [&](KiCanvasEventSink* sink) { return sink->OnKeyDown(this, key, repeat, flags); });
  }
  return 1;
}

int KcStdCanvas::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (!GetEnableGlyphEvents()) return 0;
  if (m_mouseMode == MouseIdle) {
    GetCanvasConnectionPoint()->FirstToHandle(
        [&](KiCanvasEventSink* sink) { return sink->OnKeyUp(this, key, repeat, flags); });
  }
  return 1;
}

void KcStdCanvas::OnChar(UINT character, UINT repeat, UINT flags) {
  if (!GetEnableGlyphEvents() || m_mouseMode != MouseIdle) return;
  GetCanvasConnectionPoint()->FirstToHandle(
      [&](KiCanvasEventSink* sink) { return sink->OnChar(this, character, repeat, flags); });
}

// -------------------------------------------------- interactive selections

void KcStdCanvas::PerformSelectPoints(LONG count, KeSelectMode mode) {
  switch (m_mouseMode) {
    case MouseIdle:
      // Without a callback nobody could take the points.
      if (count <= 0 || m_pointSelectionCB == nullptr) return;
      m_selectionLimit = count;
      m_selectMode = mode;
      m_collectedPoints = new KcSPointDLP;
      m_mouseMode = MouseSelectPoints;
      break;
    case MouseSelectPoints:
      DiscardCollectedPoints();
      m_mouseMode = MouseIdle;
      break;
    case MouseSelectObjects:
      DropCollectedObjects();
      m_mouseMode = MouseIdle;
      break;
    default:
      break;
  }
}

void KcStdCanvas::PerformSelectObjects(LONG count, KeSelectMode mode) {
  switch (m_mouseMode) {
    case MouseIdle:
      if (count <= 0 || m_objectSelectionCB == nullptr) return;
      m_selectionLimit = count;
      m_selectMode = mode;
      m_collectedObjects = new KcGraphicObjDLP;
      m_mouseMode = MouseSelectObjects;
      break;
    case MouseSelectObjects:
      DropCollectedObjects();
      m_mouseMode = MouseIdle;
      break;
    case MouseSelectPoints:
      DiscardCollectedPoints();
      m_mouseMode = MouseIdle;
      break;
    default:
      break;
  }
}

void KcStdCanvas::DiscardCollectedPoints() {
  if (m_collectedPoints == nullptr) return;
  while (!m_collectedPoints->IsEmpty()) delete m_collectedPoints->RemoveHead();
  delete std::exchange(m_collectedPoints, nullptr);
}

void KcStdCanvas::DropCollectedObjects() { delete std::exchange(m_collectedObjects, nullptr); }
