// The non-client area that a window's styles give it: the frame, the
// caption with its buttons, the edges and the standard scroll bars.
#pragma once

#include "platform/user/window_object.h"

namespace korvane::user {

// The thickness of the frame (each side) and of the edges inside it.
int FrameThickness(DWORD style, DWORD exStyle);
int EdgeThickness(DWORD exStyle);
int CaptionHeight(DWORD style, DWORD exStyle);
bool HasThickFrame(DWORD style);

// The client rectangle of a window rectangle, as the default WM_NCCALCSIZE
// gives it; with the scroll bars when the window is large enough for them,
// and below the menu bar of a top-level window's menu.
RECT DefaultClientRect(DWORD style, DWORD exStyle, const RECT& windowRect, HMENU menu = nullptr);

// The parts of a window's non-client area, relative to its top-left corner.
struct FrameLayout {
  RECT window{};
  RECT client{};
  RECT inner{};  // inside the frame and caption: the edges, scroll bars and client
  int frame = 0;
  bool thick = false;
  RECT caption{};
  RECT menuBar{};  // a top-level window's menu bar, under the caption
  RECT closeButton{};
  RECT maximizeButton{};
  RECT minimizeButton{};
  RECT verticalBar{};
  RECT horizontalBar{};
  RECT sizeBox{};
};
// The caller holds the window system's lock.
FrameLayout LayoutFrame(const Window& window);

// The WM_NCHITTEST answer for a point relative to the window's top-left corner.
int HitTestFrame(const Window& window, POINT point);

}  // namespace korvane::user
