/*
 * Keeps the waiting cells as flat, row-by-row vectors and hands them out as runs that fit a time
 * budget. Mark, MarkAll and TakeRun pass through Follow first, which rebuilds the vectors when the
 * picture has changed. After TakeRun the caller reports the drawing time through NoteRunCost, or
 * through GiveBackRun when the run has to wait again; both work on the run remembered in
 * m_runFirst and m_runCount.
 */
#include "client/korbench/design/runtime_view_strips.h"

#include <algorithm>

void KcRedrawStrips::Follow(const CRect& client, const KcWBox& shown) {
  if (client == m_client && shown == m_shown) return;
  const bool waited = m_marked > 0;
  m_client = client;
  m_shown = shown;
  const int width = std::max(0, client.Width());
  const int height = std::max(0, client.Height());
  // Rounded up, so a partial cell at the edge counts: a width of 100 gives (100 + 31) / 32 = 4
  // columns, the last 4 pixels wide.
  m_columns = (width + kCellWidth - 1) / kCellWidth;
  const auto cells = static_cast<size_t>(m_columns) * static_cast<size_t>((height + kStripHeight - 1) / kStripHeight);
  m_marks.assign(cells, false);
  m_costs.assign(cells, -1.0);
  m_grown.assign(cells, false);
  m_costGlyphs.assign(cells, 0.0);
  m_lastCost = 0;
  m_lastCount = 0;
  m_marked = 0;
  m_next = 0;
  m_runCount = 0;
  // MarkAll calls Follow again; that call returns at once because m_client and m_shown already
  // hold the new picture.
  if (waited) MarkAll(client, shown);
}

CRect KcRedrawStrips::CellRect(int cell) const {
  const int left = m_client.left + cell % m_columns * kCellWidth;
  const int top = m_client.top + cell / m_columns * kStripHeight;
  return CRect(left, top, std::min<int>(m_client.right, left + kCellWidth),
               std::min<int>(m_client.bottom, top + kStripHeight));
}

double KcRedrawStrips::CostNow(int cell) const {
  const double cost = m_costs[cell];
  const double then = m_costGlyphs[cell];
  if (cost < 0 || then >= m_glyphs) return cost;
  // Scales in proportion: 2 ms measured at 100 glyphs counts as 6 ms at 300.
  return then > 0 ? cost * m_glyphs / then : -1.0;
}

void KcRedrawStrips::Mark(const CRect& client, const KcWBox& shown, const CRect& area) {
  Follow(client, shown);
  CRect part;
  if (!part.IntersectRect(&m_client, &area)) return;
  const int firstRow = (part.top - m_client.top) / kStripHeight;
  // Right and bottom edges are exclusive, hence the - 1: an area ending at pixel 16 touches row 0
  // only.
  const int lastRow = (part.bottom - 1 - m_client.top) / kStripHeight;
  const int firstColumn = (part.left - m_client.left) / kCellWidth;
  const int lastColumn = (part.right - 1 - m_client.left) / kCellWidth;
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const int cell = row * m_columns + column;
      // Set even for a cell that already waits, since its last cost no longer describes what it
      // holds.
      m_grown[cell] = true;
      if (m_marks[cell]) continue;
      m_marks[cell] = true;
      ++m_marked;
    }
}

void KcRedrawStrips::MarkAll(const CRect& client, const KcWBox& shown) {
  Follow(client, shown);
  std::fill(m_marks.begin(), m_marks.end(), true);
  m_marked = CellCount();
}

void KcRedrawStrips::Clear() {
  std::fill(m_marks.begin(), m_marks.end(), false);
  m_marked = 0;
}

bool KcRedrawStrips::TakeRun(const CRect& client, const KcWBox& shown, double budget, bool first, CRect& run) {
  Follow(client, shown);
  m_runCount = 0;
  if (m_marked == 0) return false;
  const int count = CellCount();
  int start = m_next % count;
  while (!m_marks[start]) start = (start + 1) % count;
  double cost = CostNow(start);
  if (cost < 0)
    cost = m_lastCost;
  else if (m_grown[start])
    cost = std::max(cost, m_lastCost);
  if (!first && cost > budget) return false;
  // The run stays within the start's strip.
  const int rowEnd = (start / m_columns + 1) * m_columns;
  int end = start + 1;
  // A cell's cost may have grown since it was last drawn (rows came), so
  // the run stops at half the budget; it takes at most twice as many cells
  // of unknown cost as the last run held.
  int unknown = CostNow(start) >= 0 ? 0 : 1;
  for (; end < rowEnd && m_marks[end] && !m_grown[end]; ++end) {
    const double measured = CostNow(end);
    const bool known = measured >= 0;
    const double next = known ? measured : m_lastCost;
    // With a budget of 10 and cells of 1 ms the run stops at five, as a sixth would give 2 * 6 >
    // 10. Before anything was timed m_lastCount is 0, so a run of unknown cells is a single cell.
    if (2 * (cost + next) > budget || (!known && unknown >= 2 * m_lastCount)) break;
    cost += next;
    unknown += known ? 0 : 1;
  }
  std::fill(m_marks.begin() + start, m_marks.begin() + end, false);
  m_marked -= end - start;
  m_next = end % count;
  m_runFirst = start;
  m_runCount = end - start;
  run = CellRect(start);
  run.right = CellRect(end - 1).right;
  return true;
}

void KcRedrawStrips::NoteRunCost(double milliseconds) {
  if (m_runCount <= 0) return;
  const double each = milliseconds / m_runCount;
  std::fill(m_costs.begin() + m_runFirst, m_costs.begin() + m_runFirst + m_runCount, each);
  std::fill(m_grown.begin() + m_runFirst, m_grown.begin() + m_runFirst + m_runCount, false);
  std::fill(m_costGlyphs.begin() + m_runFirst, m_costGlyphs.begin() + m_runFirst + m_runCount, m_glyphs);
  m_lastCost = each;
  m_lastCount = m_runCount;
}

void KcRedrawStrips::GiveBackRun(double milliseconds) {
  if (m_runCount <= 0) return;
  for (int cell = m_runFirst; cell < m_runFirst + m_runCount; ++cell) {
    // An unknown cost is below 0, so the maximum replaces it with the time of the whole run.
    m_costs[cell] = std::max(CostNow(cell), milliseconds);
    m_costGlyphs[cell] = m_glyphs;
    if (!m_marks[cell]) {
      m_marks[cell] = true;
      ++m_marked;
    }
  }
  m_lastCost = milliseconds;
  m_lastCount = 1;
  m_next = m_runFirst;
  m_runCount = 0;
}
