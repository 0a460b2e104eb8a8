// Runs a call on a host's current canvas tool while holding a reference to
// it, so that a tool replaced by the call itself (a tool that ends and hands
// over to another) is not deleted under its own member function.
#pragma once

#include "datapak/ref_lock.h"
#include "gpk/canvas/canvas_tool.h"

// Calls `call(tool)` with the tool held; false without a tool.
template <class Call>
bool WithTool(KcCanvasTool* tool, Call call) {
  if (tool == nullptr) return false;
  TRefLock<KcCanvasTool> hold(tool);
  return call(tool);
}
