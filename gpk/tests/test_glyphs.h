// Small glyphs for tests of the canvas, its display list, input, windows,
// printing and tools: a box object that fills its world box with its brush,
// optionally hit only inside the ellipse of that box, a straight link
// between two objects, and a holder that releases one reference.
#pragma once

#include <utility>

#include "gpk/canvas/draw_context.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/links/link_obj.h"
#include "gpk/objects/graphic_obj.h"
#include "platform/afx/gdi_objects.h"

namespace gpk_test {

// Holds one reference on a glyph (or canvas) and releases it when it goes.
template <class T>
class Ref {
 public:
  Ref() = default;
  // Takes over the reference that `object` came with.
  explicit Ref(T* object) : m_object(object) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
  Ref& operator=(Ref&& other) noexcept {
    std::swap(m_object, other.m_object);
    return *this;
  }
  ~Ref() {
    if (m_object != nullptr) m_object->Release();
  }
  T* get() const { return m_object; }
  T* operator->() const { return m_object; }
  operator T*() const { return m_object; }

 private:
  T* m_object = nullptr;
};

// A canvas without a window whose view of `width` x `height` device units
// shows the world from (0, 0) to (width, height) at zoom 1: world (x, y) is
// device (x, height - y).
inline Ref<KcGraphicCanvas> MakeTestCanvas(LONG width, LONG height) {
  Ref<KcGraphicCanvas> canvas(new KcGraphicCanvas(nullptr));
  canvas->SetViewWidth(width);
  canvas->SetViewHeight(height);
  const KcWPoint topLeft(0, height);
  canvas->SetKorscopepoint(&topLeft);
  return canvas;
}

// A box in world units that draws itself as a filled rectangle with its
// brush and pen (solid light grey, black outline, unless set otherwise) and
// takes its device rectangle as hit-test area. Its reference point is the
// centre of the box.
class TestBox : public KcGraphicObj {
 public:
  enum Shape { Rectangle, Ellipse };

  // With Shape Ellipse the box has a region: only the ellipse inside its
  // hit-test area is hit.
  TestBox(KcGraphicCanvas* canvas, const KcWBox& box, Shape shape = Rectangle)
      : KcGraphicObj(canvas), m_shape(shape) {
    ChangeWorldBox() = box;
    m_corner = box.center();
  }
  // A box with the given fill colour, for pictures that tell boxes apart.
  TestBox(KcGraphicCanvas* canvas, const KcWBox& box, COLORREF fill, Shape shape = Rectangle)
      : TestBox(canvas, box, shape) {
    SetFillForegroundColor(fill);
  }

  bool GetProperty(LONG, KcFieldVariant&) override { return false; }

  void Move(const KcWPoint* offset) override {
    ChangeWorldBox().Offset(offset);
    m_corner.Offset(offset);
    ++moves;
  }

  void PerformDraw(KcDrawContext* context) override {
    ++draws;
    KcGraphicCanvas* canvas = GetCanvas();
    if (canvas == nullptr) return;
    KcSBox screen;
    canvas->Convert(WorldBox(), screen);
    context->Rectangle(screen, *GetBrushObj(), *GetPenObj());
    SetHitTestArea(screen);
  }

  CRgn* CreateRgn() override {
    KcSBox area;
    if (m_shape != Ellipse || !GetHitTestBox(area)) return nullptr;
    CRgn* region = new CRgn;
    region->CreateEllipticRgn(area.left(), area.top(), area.right(), area.bottom());
    return region;
  }

  bool Traverse(KcGlyphVisitor* visitor) override {
    ++traversals;
    return KcGraphicObj::Traverse(visitor);
  }

  // How often the object drew itself, was moved and was walked.
  int draws = 0;
  int moves = 0;
  int traversals = 0;

 private:
  Shape m_shape;
};

// A straight link from one object to another, which adds itself to both
// objects' link lists; the Ref holds the creator's reference.
inline Ref<KcLinkObj> MakeLink(KcGraphicObj* from, KcGraphicObj* to) {
  return Ref<KcLinkObj>(new KcLinkObj(from, to));
}

}  // namespace gpk_test
