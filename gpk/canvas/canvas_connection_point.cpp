#include "gpk/canvas/canvas_connection_point.h"

#include "gpk/canvas/graphic_canvas.h"
#include "platform/afx/exceptions.h"

KcCanvasConnectionPoint::~KcCanvasConnectionPoint() { CanvasDestroyed(); }

ULONG KcCanvasConnectionPoint::AddRef() { return m_canvas->AddRef(); }

ULONG KcCanvasConnectionPoint::Release() { return m_canvas->Release(); }

bool KcCanvasConnectionPoint::GetConnectionPointContainer(KcGraphicCanvas** canvas) const {
  if (canvas != nullptr) *canvas = m_canvas;
  return true;
}

bool KcCanvasConnectionPoint::Advise(KiCanvasEventSink* sink, ULONG_PTR* cookie) {
  if (sink == nullptr || m_sinks.Find(sink) != nullptr) return false;
  m_sinks.AddTail(sink);
  if (cookie != nullptr) *cookie = reinterpret_cast<ULONG_PTR>(sink);
  return true;
}

bool KcCanvasConnectionPoint::Unadvise(ULONG_PTR cookie) {
  return m_sinks.Remove(reinterpret_cast<KiCanvasEventSink*>(cookie));
}

bool KcCanvasConnectionPoint::EnumConnections(SinkList& sinks) const {
  try {
    for (POSITION position = m_sinks.GetHeadPosition(); position != nullptr;)
      sinks.AddTail(m_sinks.GetNext(position));
  } catch (CMemoryException* e) {
    e->Delete();
    return false;
  }
  return true;
}

void KcCanvasConnectionPoint::CanvasDestroyed() {
  if (m_sinks.IsEmpty()) return;
  NotifyAll([this](KiCanvasEventSink* sink) { sink->OnCanvasDestroyed(m_canvas); });
  m_sinks.RemoveAll();
}
