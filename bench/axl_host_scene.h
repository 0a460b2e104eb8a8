// What the data-set benchmarks place rows on: a headless canvas window with
// the world origin in its middle, the test host's display manager (its
// queue is drained by the benchmark, pass by pass) and the calling thread as
// the user-interface thread.
#pragma once

#include "axl/tests/test_host.h"
#include "axl/world/viewer_state.h"
#include "gpk/canvas/std_canvas.h"
#include "gpk/tests/std_canvas_test_host.h"
#include "platform/afx/win_app.h"

namespace axl_bench {

struct HostScene {
  explicit HostScene(const char* appName) : app(appName) {
    canvas = new KcStdCanvas(window.wnd(), 0);
    window.Show(canvas);
    canvas->Release();
    const KcWRange horizontal(-400, 400), vertical(-300, 300);
    canvas->reset(&horizontal, &vertical);
    host.viewerState = &viewerState;
    host.offline = true;
  }
  CWinApp app;
  gpk_test::CanvasHostWindow window{800, 600};
  KcStdCanvas* canvas = nullptr;
  KcViewerState viewerState;
  axl_test::HostDisplayMgr host;
};

}  // namespace axl_bench
