// The event connection point of a canvas: the list of advised event sinks
// (canvas_event_sink.h), kept without references. A sink stays advised until
// it unadvises itself, which it must do before it goes away, or until the
// canvas tells it that the canvas is destroyed. The connection point lives
// exactly as long as its canvas, which makes and deletes it.
//
// Deliveries walk a snapshot of the sinks (EnumConnections), so that a sink
// may unadvise itself, or another sink, while it is being called.
#pragma once

#include "datapak/ptr_list.h"
#include "gpk/canvas/canvas_event_sink.h"

class KcCanvasConnectionPoint {
 public:
  using SinkList = TRefPtrList<KiCanvasEventSink>;

  explicit KcCanvasConnectionPoint(KcGraphicCanvas* canvas) : m_canvas(canvas) {}
  KcCanvasConnectionPoint(const KcCanvasConnectionPoint&) = delete;
  KcCanvasConnectionPoint& operator=(const KcCanvasConnectionPoint&) = delete;
  // Sinks still advised hear that the canvas is destroyed.
  virtual ~KcCanvasConnectionPoint();

  // Those of the canvas.
  ULONG AddRef();
  ULONG Release();

  // The canvas; true.
  bool GetConnectionPointContainer(KcGraphicCanvas** canvas) const;
  // Appends the sink; the cookie is the sink's address. False for a null
  // sink or one already advised.
  bool Advise(KiCanvasEventSink* sink, ULONG_PTR* cookie);
  // False when no advised sink has the cookie.
  bool Unadvise(ULONG_PTR cookie);
  // Appends every advised sink with a reference, in advise order; false when
  // memory runs out (the list then holds the sinks appended so far).
  bool EnumConnections(SinkList& sinks) const;

  // Calls `call` on each sink of a snapshot in advise order until one
  // answers true; whether one did.
  template <class Call>
  bool FirstToHandle(Call call) const {
    SinkList sinks;
    EnumConnections(sinks);
    for (POSITION position = sinks.GetHeadPosition(); position != nullptr;) {
      if (call(sinks.GetNext(position))) return true;
    }
    return false;
  }
  // Calls `call` on each sink of a snapshot in advise order until one
  // answers false; false when one did.
  template <class Call>
  bool AllAgree(Call call) const {
    return !FirstToHandle([&call](KiCanvasEventSink* sink) { return !call(sink); });
  }
  // Calls `call` on each sink of a snapshot in advise order.
  template <class Call>
  void NotifyAll(Call call) const {
    FirstToHandle([&call](KiCanvasEventSink* sink) {
      call(sink);
      return false;
    });
  }

  // Tells every sink of a snapshot that the canvas is going away and
  // forgets them all.
  void CanvasDestroyed();

 private:
  KcGraphicCanvas* m_canvas;
  TPtrList<KiCanvasEventSink> m_sinks;
};
