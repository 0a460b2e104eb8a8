/*
 * Converts a link's stub length from inches to world units when it is set, then to device units
 * when a route is built. A negative world length makes the second step start from the inches.
 */
#include "gpk/links/link_stub.h"

#include <cstdlib>

#include "gpk/canvas/graphic_canvas.h"
#include "gpk/props/property_context.h"

void KcLinkStub::Set(KcPropertyContext* context, KcGraphicCanvas* canvas,
                     const KcDimension& length) {
  m_length = length;
  if (length.Inches() < 0.0) {
    m_world = 0.0;
  } else if (canvas == nullptr) {
    m_world = -1.0;
  } else if (context == nullptr || !context->TransformToWorld(canvas, length.Inches(), &m_world)) {
    canvas->InchesToWorldDim(length.Inches(), &m_world, false);
  }
}

LONG KcLinkStub::GetDeviceLength(KcGraphicCanvas* canvas) const {
  if (canvas == nullptr) return 0;
  KcSPoint origin;
  KcSPoint end;
  if (m_world >= 0.0) {
    canvas->Convert(KcWPoint(0, 0), origin);
    canvas->Convert(KcWPoint(0, m_world), end);
  } else {
    canvas->InchesToSPoint(KcWPoint(0, 0), origin);
    canvas->InchesToSPoint(KcWPoint(0, m_length.Inches()), end);
  }
  // Subtracting the converted origin cancels the mapping's offset, and the absolute value allows
  // for a y axis pointing either way.
  return std::labs(long(end.y) - long(origin.y));
}
