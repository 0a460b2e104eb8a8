// The canvas of a wormhole window: a window canvas whose scroll bars allow
// for the border the wormhole draws around what it shows, and which can be
// told to leave its scroll bars alone while its window is being resized.
#pragma once

#include "gpk/canvas/std_canvas.h"

class KcStdWormholeCanvas : public KcStdCanvas {
 public:
  // Style flags as for the window canvas (1 horizontal bar, 2 vertical, 3
  // both, 0 none); the border style is the wormhole's.
  KcStdWormholeCanvas(CWnd* host, short styleFlags, short borderStyle);

  // While set, size changes store the view size and grow the ranges but
  // leave the scroll bars as they are.
  void SizingCanvas(bool sizing) { m_sizingCanvas = sizing; }
  bool SizingCanvas() const { return m_sizingCanvas; }
  short GetBorderStyle() const { return m_borderStyle; }

  void OnSize(UINT type, LONG width, LONG height) override;
  // The page takes in the border (2 units for border style 1, 4 for styles
  // 2 to 4), and a bar with one unit left to scroll shows everything.
  void CalcScrollBar(int bar) override;

 protected:
  ~KcStdWormholeCanvas() override = default;

 private:
  short m_borderStyle;
  bool m_sizingCanvas = false;
};
