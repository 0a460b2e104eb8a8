#include "gpk/canvas/wormhole_canvas.h"

KcStdWormholeCanvas::KcStdWormholeCanvas(CWnd* host, short styleFlags, short borderStyle)
    : KcStdCanvas(host, styleFlags), m_borderStyle(borderStyle) {}

void KcStdWormholeCanvas::OnSize(UINT type, LONG width, LONG height) {
  if (StoreViewSize(type, width, height) && !m_sizingCanvas) RecalcScrollBars();
}

void KcStdWormholeCanvas::CalcScrollBar(int bar) {
  ScrollBarState state;
  if (!ComputeScrollBar(bar, state)) return;
  if (m_borderStyle == 1) {
    state.page += 2;
  } else if (m_borderStyle >= 2 && m_borderStyle <= 4) {
    state.page += 4;
  }
  if (state.maximum == state.page + 1) state.page = state.maximum;
  ApplyScrollBar(bar, state);
}
