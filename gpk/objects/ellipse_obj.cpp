#include "gpk/objects/ellipse_obj.h"

#include <memory>

#include "gpk/canvas/canvas_objects.h"
#include "gpk/canvas/draw_context.h"
#include "gpk/objects/shape_outline_shapes.h"
#include "gpk/props/class_info.h"

void KcEllipseObj::PerformDraw(KcDrawContext* context) {
  if (m_canvas == nullptr || context == nullptr) return;
  if (Shadowed()) DrawShadow(context);
  KcSBox box;
  m_canvas->Convert(m_innerBox, box);
  context->Ellipse(box, m_brush, m_pen);
  SetHitTestArea(box);
}

void KcEllipseObj::DrawShadow(KcDrawContext* context) {
  KcSBox box;
  if (!GetShadowSBox(box)) return;
  TCanvasObjectRef<KcCanvasPen> pen(GetShadowPen());
  if (pen.get() == nullptr) return;
  if (!Filled()) {
    // Only the outline casts a shadow.
    TCanvasObjectRef<KcCanvasBrush> hollow(
        m_canvas->GetBrush(FillUnfilled, m_brush.GetForegroundColor()));
    if (hollow.get() != nullptr) context->Ellipse(box, hollow, pen);
    return;
  }
  TCanvasObjectRef<KcCanvasBrush> brush(GetShadowBrush());
  if (brush.get() == nullptr) return;
  context->Ellipse(box, brush, pen, m_brush.GetTransparency() != 0.0,
                   m_brush.GetBackgroundColor());
}

CRgn* KcEllipseObj::CreateRgn() {
  if (m_canvas == nullptr) return nullptr;
  KcSBox box;
  m_canvas->Convert(WorldBox(), box);
  auto region = std::make_unique<CRgn>();
  if (!region->CreateEllipticRgn(box.left(), box.top(), box.right(), box.bottom())) return nullptr;
  return region.release();
}

KcShapeOutline* KcEllipseObj::CreateShapeOutline() const {
  if (m_canvas == nullptr) return nullptr;
  KcWBox inches;
  m_canvas->WorldBoxToInches(&WorldBox(), &inches, true);
  return new KcOutlineEllipse(inches);
}

bool KcEllipseObj::GetPropertyInfo(KcPropertyInfoDLP* list) {
  GetPropertySet(list);
  return true;
}

KiClassInfo* KcEllipseObj::GetClassInfo() { return GetClassInfoStatic(); }

void KcEllipseObj::GetPropertySet(KcPropertyInfoDLP* list) {
  LoadBoxShapeProperties(GetBoxShapeRows(), new KcEllipseObj(nullptr), nullptr, list);
}

KiClassInfo* KcEllipseObj::GetClassInfoStatic() { return TClassInfoCache<KcEllipseObj>::Instance(); }
