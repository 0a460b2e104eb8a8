// The interface of objects that want a canvas's input: the run-time scene
// object and the studio's navigation tree advise one on the canvas's
// connection point (canvas_connection_point.h). Every operation but AddRef
// and Release receives the canvas first. An implementation that needs only
// some of them answers the others neutrally: false for the key and mouse
// events, true for the begin and update notifications.
#pragma once

#include "gpk/canvas/mouse_events.h"
#include "platform/kernel/win_types.h"

class KcGraphicCanvas;
class KcGraphicObjDLP;

class KiCanvasEventSink {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

  // True when handled, which ends the delivery to the other sinks.
  virtual bool OnKeyDown(KcGraphicCanvas* canvas, UINT key, UINT repeat, UINT flags) = 0;
  virtual bool OnKeyUp(KcGraphicCanvas* canvas, UINT key, UINT repeat, UINT flags) = 0;
  virtual bool OnChar(KcGraphicCanvas* canvas, UINT character, UINT repeat, UINT flags) = 0;
  virtual bool OnMouseEvent(KcGraphicCanvas* canvas, KeMouseEvent event, KeMouseButton button,
                            UINT flags, LONG x, LONG y) = 0;

  // A rubber band: false from Begin vetoes it, false from Update cancels it.
  virtual bool OnBeginDragArea(KcGraphicCanvas* canvas, KeMouseButton button, UINT flags, LONG x,
                               LONG y) = 0;
  virtual bool OnUpdateDragArea(KcGraphicCanvas* canvas, KeMouseButton button, UINT flags, LONG x,
                                LONG y) = 0;
  virtual void OnEndDragArea(KcGraphicCanvas* canvas, KeMouseButton button, UINT flags, LONG x,
                             LONG y, bool cancelled) = 0;

  // A move of objects: Begin may add objects to the list or take some off;
  // false from Begin vetoes the move, false from Update cancels it.
  virtual bool OnBeginMoveObj(KcGraphicCanvas* canvas, KcGraphicObjDLP* objects,
                              KeMouseButton button, UINT flags, LONG x, LONG y) = 0;
  virtual bool OnUpdateMoveObj(KcGraphicCanvas* canvas, KcGraphicObjDLP* objects,
                               KeMouseButton button, UINT flags, LONG x, LONG y) = 0;
  virtual void OnEndMoveObj(KcGraphicCanvas* canvas, KcGraphicObjDLP* objects,
                            KeMouseButton button, UINT flags, LONG x, LONG y, bool cancelled) = 0;

  // The canvas is going away; the sink's relation with it ends here.
  virtual void OnCanvasDestroyed(KcGraphicCanvas* canvas) = 0;

 protected:
  ~KiCanvasEventSink() = default;
};
