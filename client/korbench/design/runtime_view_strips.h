// KcRedrawStrips: the parts of a view's client area that wait to be drawn
// again, so that a redraw too dear for one completion pass can be spread
// over several. The client area is cut into strips kStripHeight pixels
// high, and each strip into cells kCellWidth pixels wide (a scene's graphs
// stand side by side, so a cell meets the glyphs of one or two of them
// rather than all). A change marks the cells its rectangle meets; a drawing
// step takes the next run of marked cells of one strip, going round from
// where the last run stopped, so that cells marked again and again cannot
// starve the others. Each cell keeps what its last drawing cost, so that a
// run holds as many cells as fit the time left.
//
// A cost measured when the view held fewer glyphs than now counts as grown
// with them (the view tells the strips how many it holds, counting afresh
// for each run of its scene): a strip timed while its graphs' bars were
// still coming would otherwise join a run whole on a cost a tenth of what
// it draws at the end of a load. A run that was cut short (costs can still
// be wrong where a rescale moved bars) is given back: its cells wait again,
// each counted as dear as the whole run had taken, so that they are drawn
// one by one and timed again.
//
// The cells belong to the picture they were marked in: when the client
// area's size or the world area it shows (the canvas scrolled or zoomed)
// differs at the next mark or take, every cell is marked, since the
// pixels waiting for their redraw may have moved.
#pragma once

#include <algorithm>
#include <vector>

#include "gpk/canvas/world_geometry.h"
#include "platform/afx/geometry.h"

class KcRedrawStrips {
 public:
  static constexpr int kStripHeight = 16;
  static constexpr int kCellWidth = 32;

  // Marks the cells of the client area that meet `area`; `shown` is the
  // world area the client area shows now.
  void Mark(const CRect& client, const KcWBox& shown, const CRect& area);
  void MarkAll(const CRect& client, const KcWBox& shown);
  // How many glyphs the view holds now (it only grows): costs measured at
  // fewer are scaled up to it, and one measured at none is not known.
  void NoteGlyphCount(double count) { m_glyphs = std::max(m_glyphs, count); }
  // The view starts counting its glyphs again (a new run of its scene).
  void RestartGlyphCount() { m_glyphs = 0; }
  // Nothing waits (a whole redraw drew everything).
  void Clear();
  bool IsEmpty() const { return m_marked == 0; }
  int GetMarkedCount() const { return m_marked; }
  // Takes the next marked cell and the marked ones after it in its strip
  // whose costs fit half of `budget` milliseconds with it (a cost may have
  // grown since it was measured), and unmarks them: false when none waits,
  // or unless `first` when the next one does not fit. A cell whose cost is
  // not known counts as dear as the last run's cells (its neighbours most
  // often), and a run holds at most twice as many such cells as the last
  // run held. A cell that Mark met since it was drawn (new glyphs came) may
  // have grown dearer by any amount: it only starts a run, counted as dear
  // as its last cost or the last run's cells. `run` is the rectangle to
  // draw.
  bool TakeRun(const CRect& client, const KcWBox& shown, double budget, bool first, CRect& run);
  // What drawing the last run took, spread over its cells.
  void NoteRunCost(double milliseconds);
  // The last run was not drawn after `milliseconds` of trying: its cells
  // wait again, the next run starting at its first.
  void GiveBackRun(double milliseconds);
  // How many cells the last run took.
  int GetRunCellCount() const { return m_runCount; }

 private:
  // Adopts the picture: when it moved while cells waited, all of them wait.
  void Follow(const CRect& client, const KcWBox& shown);
  int CellCount() const { return static_cast<int>(m_marks.size()); }
  CRect CellRect(int cell) const;
  // The cell's last cost grown with the glyphs since, below 0 if not known.
  double CostNow(int cell) const;

  CRect m_client;
  KcWBox m_shown;
  int m_columns = 0;
  // Row by row, strip after strip.
  std::vector<bool> m_marks;
  // Milliseconds, below 0 while not known; the last run's per cell and its
  // length; the cells Mark met since they were last drawn.
  std::vector<double> m_costs;
  std::vector<bool> m_grown;
  // The glyph count each cost was measured at.
  std::vector<double> m_costGlyphs;
  double m_glyphs = 0;
  double m_lastCost = 0;
  int m_lastCount = 0;
  int m_marked = 0;
  int m_next = 0;
  int m_runFirst = 0;
  int m_runCount = 0;
};
