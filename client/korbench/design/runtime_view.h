// KcRuntimeView: the page of a scene frame that runs the world inside the
// studio (the frame's run mode). So far it is the canvas view the page
// needs, showing an empty canvas: compiling and running the world in it,
// its data requests and its navigation come with the run-time view's own
// work.
#pragma once

#include "winext/views/canvas_view.h"

class KcRuntimeView : public KcCanvasView {
  DECLARE_DYNCREATE(KcRuntimeView)
 public:
  KcRuntimeView() = default;
};
