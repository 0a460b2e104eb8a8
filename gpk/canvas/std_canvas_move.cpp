// The window canvas moves graphic objects with the mouse. The scene without
// the moving objects is captured once when the move begins; each step moves
// the objects, copies that picture into an off-screen bitmap, draws the
// moving objects and their links over it and copies the result to the
// window in one transfer, so the scene itself is not redrawn until the end.
#include <vector>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/glyph.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/canvas/std_canvas_draw_visitor.h"
#include "gpk/objects/graphic_obj_list.h"
#include "platform/afx/window_dcs.h"
#include "platform/afx/wnd.h"

namespace {

// Calls `call` on each object of the list, in list order.
template <class Call>
void ForEach(const KcGraphicObjDLP& objects, Call call) {
  for (POSITION position = objects.GetHeadPosition(); position != nullptr;) {
    call(objects.GetNext(position));
  }
}

// Marks the moving objects and everything below them ignored while the
// background is captured, and takes the mark off again only where it put it,
// so that objects ignored before stay ignored.
class IgnoreWhileCapturing {
 public:
  explicit IgnoreWhileCapturing(const KcGraphicObjDLP& objects) {
    ForEach(objects, [this](KcGraphicObj* object) { object->Traverse(&MarkCB, &m_marked); });
  }
  IgnoreWhileCapturing(const IgnoreWhileCapturing&) = delete;
  IgnoreWhileCapturing& operator=(const IgnoreWhileCapturing&) = delete;
  ~IgnoreWhileCapturing() {
    for (KcGraphicObj* object : m_marked) object->SetIgnore(false, false);
  }

 private:
  static bool MarkCB(KcGraphicObj* object, void* data) {
    if (!object->Ignore()) {
      object->SetIgnore(true, false);
      static_cast<std::vector<KcGraphicObj*>*>(data)->push_back(object);
    }
    return true;
  }

  std::vector<KcGraphicObj*> m_marked;
};

}  // namespace

KcSBox KcStdCanvas::MovingObjectsBox() {
  KcWBox world;
  bool first = true;
  ForEach(*m_movingObjects, [&](KcGraphicObj* object) {
    KcWBox box;
    object->GetFullBoundingBox(&box, true);
    if (first) {
      world = box;
      first = false;
    } else {
      world.include(&box);
    }
  });
  KcSBox device;
  Convert(world, device);
  return device;
}

void KcStdCanvas::BeginMoveObj(KeMouseButton button, UINT flags, LONG x, LONG y) {
  if (button != LeftButton) return;
  auto* object = dynamic_cast<KcGraphicObj*>(GetGlyph(KcSPoint(x, y)));
  if (object == nullptr) return;
  m_movingObjects->RemoveAll();
  if (object->Movable()) m_movingObjects->AddTail(object);
  if (GetEnableGlyphEvents()) {
    const bool agreed = GetCanvasConnectionPoint()->AllAgree([&](KiCanvasEventSink* sink) {
      return sink->OnBeginMoveObj(this, m_movingObjects, button, flags, x, y);
    });
    if (!agreed) {
      m_movingObjects->RemoveAll();
      return;
    }
  }
  if (m_movingObjects->IsEmpty()) return;
  if (GetEnableGlyphEvents()) {
    ForEach(*m_movingObjects, [&](KcGraphicObj* moving) {
      moving->HandleMouseEvent(MouseBeginMove, nullptr, LeftButton, flags, m_pressPoint);
    });
  }
  m_mouseMode = MouseMoveObj;
  m_moved = false;
  m_anchor.Set(x, y);
  {
    IgnoreWhileCapturing ignored(*m_movingObjects);
    CaptureScreen(m_moveBackground);
  }
  m_movingBox = MovingObjectsBox();
}

void KcStdCanvas::UpdateMoveObj(KeMouseButton button, UINT flags, LONG x, LONG y) {
  if (GetEnableGlyphEvents()) {
    const bool agreed = GetCanvasConnectionPoint()->AllAgree([&](KiCanvasEventSink* sink) {
      return sink->OnUpdateMoveObj(this, m_movingObjects, button, flags, x, y);
    });
    if (!agreed) {
      EndMoveObj(button, flags, x, y, true);
      return;
    }
  }
  KcWPoint from;
  KcWPoint to;
  Convert(m_anchor, from);
  Convert(KcSPoint(x, y), to);
  const KcWPoint offset(to.x - from.x, to.y - from.y);
  ForEach(*m_movingObjects, [&offset](KcGraphicObj* object) { object->Move(&offset); });
  m_anchor.Set(x, y);
  ShowMovingObjects();
  m_moved = true;
  if (GetEnableGlyphEvents()) {
    ForEach(*m_movingObjects, [&](KcGraphicObj* object) {
      object->HandleMouseEvent(MouseMoving, nullptr, button, flags, KcSPoint(x, y));
    });
  }
}

void KcStdCanvas::ShowMovingObjects() {
  CWnd* host = GetHostWindow();
  if (host == nullptr || host->GetSafeHwnd() == nullptr) return;
  const int width = GetViewWidth();
  const int height = GetViewHeight();
  CClientDC windowDC(host);
  CDC offScreen;
  CBitmap picture;
  if (!offScreen.CreateCompatibleDC(&windowDC) ||
      !picture.CreateCompatibleBitmap(&windowDC, width, height)) {
    return;
  }
  CBitmap* previousPicture = offScreen.SelectObject(&picture);
  // White, as the scene's background, where no picture could be taken.
  offScreen.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  if (m_moveBackground.GetSafeHandle() != nullptr) {
    CDC backgroundDC;
    if (backgroundDC.CreateCompatibleDC(&windowDC)) {
      CBitmap* previous = backgroundDC.SelectObject(&m_moveBackground);
      offScreen.BitBlt(0, 0, width, height, &backgroundDC, 0, 0, SRCCOPY);
      backgroundDC.SelectObject(previous);
    }
  }
  {
    KcDrawContext context(this, &offScreen);
    KcDrawAllVisitor links(&context, true, false);
    ForEach(*m_movingObjects, [&links](KcGraphicObj* object) { object->Traverse(&links); });
    KcDrawAllVisitor objects(&context, false, true);
    ForEach(*m_movingObjects, [&objects](KcGraphicObj* object) { object->Traverse(&objects); });
  }
  windowDC.BitBlt(0, 0, width, height, &offScreen, 0, 0, SRCCOPY);
  offScreen.SelectObject(previousPicture);
}

void KcStdCanvas::EndMoveObj(KeMouseButton button, UINT flags, LONG x, LONG y, bool cancelled) {
  m_moveBackground.DeleteObject();
  CWnd* host = GetHostWindow();
  if (m_moved && host != nullptr && host->GetSafeHwnd() != nullptr) {
    for (CRect area : {CRect(m_movingBox), CRect(MovingObjectsBox())}) {
      area.InflateRect(7, 7);
      host->InvalidateRect(&area, TRUE);
    }
  }
  if (GetEnableGlyphEvents()) {
    ForEach(*m_movingObjects, [&](KcGraphicObj* object) {
      object->HandleMouseEvent(MouseEndMove, nullptr, LeftButton, 0, KcSPoint(x, y));
    });
  }
  if (m_moved) {
    ForEach(*m_movingObjects, [](KcGraphicObj* object) { object->OnGlyphMoved(); });
    UpdateAllCompositeBoxes(nullptr);
  }
  if (GetEnableGlyphEvents()) {
    GetCanvasConnectionPoint()->NotifyAll([&](KiCanvasEventSink* sink) {
      sink->OnEndMoveObj(this, m_movingObjects, button, flags, x, y, cancelled);
    });
  }
  m_movingObjects->RemoveAll();
  m_moved = false;
  m_mouseMode = MouseIdle;
}
