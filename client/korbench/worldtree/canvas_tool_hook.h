// KcCanvasToolHook: a window hook that hands a window's input to a canvas
// tool before the window's own procedure sees it. The keys and the left
// button (press, release, double click) and the mouse moves go to the tool
// and stop there when it handles them; the cursor stops there when the tool
// has one; the right button, characters, timers, scrolling, focus loss and
// cancel-mode reach the tool and then the window as well (cancel-mode stops
// at the tool when it handles it). Without a tool every message goes on to
// the window. The tool is not owned.
#pragma once

#include "gpk/canvas/subclass_wnd.h"
#include "platform/afx/geometry.h"

class KcCanvasTool;
struct TOOLINFOA;

class KcCanvasToolHook : public KcSubclassWnd {
 public:
  KcCanvasToolHook() = default;

  void SetTool(KcCanvasTool* tool) { m_tool = tool; }
  KcCanvasTool* GetTool() const { return m_tool; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The tool's tip at the point (client coordinates), -1 without a tool.
  virtual int OnToolHitTest(CPoint point, TOOLINFOA* info) const;

 private:
  // The message for the tool: true when it is consumed.
  bool RouteToTool(UINT message, WPARAM wParam, LPARAM lParam);

  KcCanvasTool* m_tool = nullptr;
};
