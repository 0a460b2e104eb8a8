// What korscope's viewer control shows, as korscope's tests read it: the
// view its scenes are drawn in, the scene shown and the rows its data sets
// placed; and a pump of the thread's messages until a condition holds.
#pragma once

#include <string>
#include <vector>

#include "axl/world/shown_rows.h"
#include "gpk/canvas/std_canvas.h"
#include "platform/user/message_queue.h"
#include "viewer/korscope/browser_view.h"
#include "winext/views/canvas_view.h"

namespace korscope_test {

// Runs the messages of the thread (and on a screen shows the windows as
// they are) until the test holds or the time is up.
template <class Test>
bool PumpUntil(Test test, int milliseconds) {
  for (int waited = 0; !test() && waited < milliseconds; waited += 10) {
    korvane::DispatchPendingMessages();
    Sleep(10);
  }
  return test();
}

// The view the viewer control shows its scenes in.
inline KcCanvasView* SceneView(KcBrowserView& view) {
  const HWND frame = ::GetWindow(view.GetViewer().GetSafeHwnd(), GW_CHILD);
  return dynamic_cast<KcCanvasView*>(CWnd::FromHandlePermanent(::GetDlgItem(::GetDlgItem(frame, 0xE900), 0xE900)));
}

// The scene shown, empty before one shows.
inline std::string ShownScene(KcBrowserView& view) {
  CString scene;
  double x = 0, y = 0, zoom = 0;
  return view.GetViewer().GetViewpoint(scene, x, y, zoom) ? std::string(scene.GetString()) : std::string();
}

// The rows the shown scene's data sets placed.
inline std::vector<KsShownRow> ShownRows(KcBrowserView& view) {
  KcCanvasView* scene = SceneView(view);
  return scene != nullptr ? ListShownRows(scene->GetCanvas()) : std::vector<KsShownRow>();
}

}  // namespace korscope_test
