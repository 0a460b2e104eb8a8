/*
 * Turns rectangles, polygons, ellipses and rounded boxes into bands of pixel rows, and combines,
 * moves and queries them. Each shape is scanned from its top row down and handed to
 * RegionBuilder::AddBand, which drops what is empty and merges equal neighbours; Take then moves
 * the region out. Combine builds its result the same way, and Complexity, Box, BandAt and the
 * comparison rely on the form this gives. Polygons by ALTERNATE first try a shortcut for upright
 * rectangles and fall back to the general scan.
 */
#include "platform/gdi/region_data.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/gdi/region_parity_grid.h"

namespace korvane::gdi {

namespace {

// Shapes are scan-converted only within these rows: far beyond any device,
// and bounding the work a huge shape can cause.
constexpr long kRowLimit = 1L << 18;

// RGN_COPY is not a combination of two areas and would give an empty result here; CombineRgn and
// ExtSelectClipRgn handle it before they combine.
bool Apply(int mode, bool inA, bool inB) {
  switch (mode) {
    case RGN_AND:
      return inA && inB;
    case RGN_OR:
      return inA || inB;
    case RGN_XOR:
      return inA != inB;
    case RGN_DIFF:
      return inA && !inB;
    default:
      return false;
  }
}

// The spans of one row of the combination, by sweeping the span ends of both.
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, int mode) {
  // Between two neighbouring edges neither operand changes, so one test decides each piece. With a
  // = [0,10) and b = [4,6) the edges are 0, 4, 6, 10, and RGN_DIFF keeps [0,4) and [6,10).
  std::vector<int> edges;
  edges.reserve(2 * (a.size() + b.size()));
  for (const Span& s : a) edges.insert(edges.end(), {s.left, s.right});
  for (const Span& s : b) edges.insert(edges.end(), {s.left, s.right});
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  std::vector<Span> out;
  size_t ia = 0, ib = 0;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    int x0 = edges[i], x1 = edges[i + 1];
    while (ia < a.size() && a[ia].right <= x0) ++ia;
    while (ib < b.size() && b[ib].right <= x0) ++ib;
    // The spans skipped above end at or before x0, so the current one covers the whole piece if it
    // starts at or before x0.
    bool inA = ia < a.size() && a[ia].left <= x0;
    bool inB = ib < b.size() && b[ib].left <= x0;
    if (!Apply(mode, inA, inB)) continue;
    // Joins pieces cut apart by an edge that does not matter to the result: RGN_OR of [0,10) and
    // [4,6) is [0,10), not three spans.
    if (!out.empty() && out.back().right == x0) {
      out.back().right = x1;
    } else {
      out.push_back({x0, x1});
    }
  }
  return out;
}

// Pixels whose centres x + 0.5 lie in [from, to).
Span CentreSpan(double from, double to) {
  // From 1.2 to 3.5 gives [1,3): the centres 1.5 and 2.5 are inside, while 3.5 lies on the open
  // end. Shapes that share an edge thus never share a pixel.
  return {static_cast<int>(std::ceil(from - 0.5)), static_cast<int>(std::ceil(to - 0.5))};
}

// The horizontal half-width of an ellipse with half-axes a and b at the
// vertical distance dy from its centre; negative outside it.
double EllipseHalfWidth(double a, double b, double dy) {
  // With a = b = 5 and dy = 3 the half-width is 5 * sqrt(1 - 0.36) = 4. The test on b also keeps
  // the division from meeting zero.
  if (b <= 0 || std::fabs(dy) >= b) return -1;
  return a * std::sqrt(1.0 - (dy / b) * (dy / b));
}

// Sorts spans and merges the ones that overlap or touch.
std::vector<Span> NormaliseSpans(std::vector<Span> spans) {
  // Narrow gaps between crossings can round to spans without a pixel; they go first, so that they
  // take no part in the merging.
  spans.erase(std::remove_if(spans.begin(), spans.end(),
                             [](const Span& s) { return s.right <= s.left; }),
              spans.end());
  const auto byLeft = [](const Span& x, const Span& y) { return x.left < y.left; };
  if (!std::is_sorted(spans.begin(), spans.end(), byLeft)) std::sort(spans.begin(), spans.end(), byLeft);
  std::vector<Span> out;
  out.reserve(spans.size());
  for (const Span& s : spans) {
    // Touching spans must merge as well: [0,4) and [4,6) cover the same pixels as [0,6), and the
    // comparison of regions expects one form for one area.
    if (!out.empty() && s.left <= out.back().right) {
      out.back().right = std::max(out.back().right, s.right);
    } else {
      out.push_back(s);
    }
  }
  return out;
}

std::atomic<unsigned long long> g_parityGridCells{0};

// Upright rectangles by ALTERNATE, the grips of a selection being the case
// that counts: a pixel lies inside when an odd number of them cover its
// centre, as the general scan finds. Their edges toggle a grid over their
// common box, row by row, and each row's spans are read off it; no sort.
// False (nothing made) when a polygon is not an upright rectangle or the
// box is too large for a grid.
bool UprightRectanglesByParity(const POINT* points, const INT* counts, int polygonCount, RegionData* out) {
  constexpr long long kGridLimit = 1LL << 22;
  if (polygonCount <= 0) return false;
  struct Box {
    int left, top, right, bottom;
  };
  std::vector<Box> boxes;
  boxes.reserve(static_cast<size_t>(polygonCount));
  long long minX = 0, maxX = 0, minY = 0, maxY = 0;
  const POINT* corner = points;
  for (int p = 0; p < polygonCount; ++p, corner += 4) {
    // The caller may use the result only on true; nothing is written to it before a false return.
    if (counts[p] != 4) return false;
    const POINT &a = corner[0], &b = corner[1], &c = corner[2], &d = corner[3];
    // The four corners may run round the box starting along a horizontal or a vertical side, in
    // either direction. Four points in any other order, such as a bow tie, go to the general scan.
    const bool acrossFirst = a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x;
    const bool downFirst = a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y;
    if (!acrossFirst && !downFirst) return false;
    Box box{static_cast<int>(std::min(a.x, c.x)), static_cast<int>(std::max<long>(std::min(a.y, c.y), -kRowLimit)),
            static_cast<int>(std::max(a.x, c.x)), static_cast<int>(std::min<long>(std::max(a.y, c.y), kRowLimit))};
    // A rectangle without area, or wholly outside the row limit, covers no centre and must not
    // widen the common box.
    if (box.left == box.right || box.top >= box.bottom) continue;
    if (boxes.empty()) {
      minX = box.left, maxX = box.right, minY = box.top, maxY = box.bottom;
    } else {
      minX = std::min<long long>(minX, box.left), maxX = std::max<long long>(maxX, box.right);
      minY = std::min<long long>(minY, box.top), maxY = std::max<long long>(maxY, box.bottom);
    }
    boxes.push_back(box);
  }
  RegionBuilder builder;
  if (boxes.empty()) {
    *out = builder.Take();
    return true;
  }
  // One column more than the pixels need, since a right edge is toggled at its own x: a box [0,4)
  // sets columns 0 and 4, and so needs five.
  const long long width = maxX - minX + 1, height = maxY - minY;
  // A few rectangles over a wide box (the eight grips around a selected
  // object): between two rows where a rectangle begins or ends the spans
  // stay the same, so each such band is read off the rectangles across it.
  const long long bands = 2 * static_cast<long long>(boxes.size());
  // Compares the rough work of both ways. Eight grips around a 100 by 100 box cost 16 * 8 = 128
  // steps against 101 * 100 = 10100 cells, so they are read by bands.
  if (bands * static_cast<long long>(boxes.size()) < width * height) {
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(bands));
    for (const Box& box : boxes) rows.insert(rows.end(), {box.top, box.bottom});
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<int> edges;
    std::vector<Span> spans;
    for (size_t band = 0; band + 1 < rows.size(); ++band) {
      const int top = rows[band];
      edges.clear();
      for (const Box& box : boxes)
        if (box.top <= top && top < box.bottom) edges.insert(edges.end(), {box.left, box.right});
      std::sort(edges.begin(), edges.end());
      // An edge toggles the inside; edges at one x toggle it by their parity.
      spans.clear();
      bool inside = false;
      int from = 0;
      for (size_t e = 0; e < edges.size();) {
        size_t same = e;
        while (same < edges.size() && edges[same] == edges[e]) ++same;
        // An even number of edges at one x cancels out: [0,4) beside [4,8) has the edges 0, 4, 4,
        // 8 and gives the single span [0,8).
        if ((same - e) % 2 == 1) {
          inside = !inside;
          if (inside)
            from = edges[e];
          else
            spans.push_back({from, edges[e]});
        }
        e = same;
      }
      // Every box across the band adds two edges, so the sweep ends outside and no span stays
      // open. AddBand gets a copy of the spans, which leaves the buffer free for the next band.
      builder.AddBand(top, rows[band + 1], spans);
    }
    *out = builder.Take();
    return true;
  }
  // A grid takes one byte a cell, so this caps it at 4 MiB.
  if (width * height > kGridLimit) return false;
  g_parityGridCells += static_cast<unsigned long long>(width * height);
  const size_t stride = static_cast<size_t>(width);
  std::vector<unsigned char> toggles(stride * static_cast<size_t>(height), 0);
  for (const Box& box : boxes)
    for (int y = box.top; y < box.bottom; ++y) {
      unsigned char* row = toggles.data() + static_cast<size_t>(y - minY) * stride;
      // XOR rather than a plain set, so that edges of two boxes falling on the same cell cancel.
      row[box.left - minX] ^= 1;
      row[box.right - minX] ^= 1;
    }
  std::vector<Span> spans;
  for (long long y = 0; y < height; ++y) {
    const unsigned char* row = toggles.data() + static_cast<size_t>(y) * stride;
    spans.clear();
    bool inside = false;
    int from = 0;
    for (size_t x = 0; x < stride; ++x) {
      if (row[x] == 0) continue;
      inside = !inside;
      if (inside)
        from = static_cast<int>(minX + static_cast<long long>(x));
      else
        spans.push_back({from, static_cast<int>(minX + static_cast<long long>(x))});
    }
    builder.AddBand(static_cast<int>(minY + y), static_cast<int>(minY + y + 1), spans);
  }
  *out = builder.Take();
  return true;
}

}  // namespace

unsigned long long ParityGridCells() { return g_parityGridCells.load(); }

void RegionBuilder::AddBand(int top, int bottom, std::vector<Span> spans) {
  // Callers may pass empty spans or none at all. Such rows are simply not stored, so every stored
  // band has at least one span, which Box relies on when it takes the first and the last.
  std::erase_if(spans, [](const Span& s) { return s.right <= s.left; });
  if (bottom <= top || spans.empty()) return;
  std::vector<Band>& bands = m_region.m_bands;
  // Only the last band is looked at, which is enough because bands arrive from the top down. Rows
  // [0,1) and [1,2) with equal spans become one band [0,2); a gap between them keeps them apart.
  if (!bands.empty() && bands.back().bottom == top && bands.back().spans == spans) {
    bands.back().bottom = bottom;
    return;
  }
  bands.push_back({top, bottom, std::move(spans)});
}

RegionData RegionData::FromRect(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  RegionBuilder builder;
  builder.AddBand(top, bottom, {{left, right}});
  return builder.Take();
}

RegionData RegionData::FromPolygons(const POINT* points, const INT* counts, int polygonCount,
                                    int fillMode) {
  if (fillMode == ALTERNATE) {
    RegionData region;
    if (UprightRectanglesByParity(points, counts, polygonCount, &region)) return region;
  }
  struct Edge {
    double x0, y0, x1, y1;
    int direction;
    int top, bottom;  // the rows whose centres the edge crosses
  };
  std::vector<Edge> edges;
  size_t pointCount = 0;
  for (int p = 0; p < polygonCount; ++p) pointCount += static_cast<size_t>(std::max(counts[p], 0));
  edges.reserve(pointCount);
  const POINT* polygon = points;
  for (int p = 0; p < polygonCount; ++p) {
    int n = counts[p];
    for (int i = 0; i < n; ++i) {
      const POINT& a = polygon[i];
      const POINT& b = polygon[(i + 1) % n];
      // A level edge crosses no row centre; the edges that join its ends bound the area there.
      if (a.y == b.y) continue;
      Edge e{static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(b.x),
             static_cast<double>(b.y), b.y > a.y ? 1 : -1, 0, 0};
      // Rows y with y + 0.5 in [min, max).
      e.top = static_cast<int>(std::max<long>(std::min(a.y, b.y), -kRowLimit));
      // An edge from y = 2 to y = 5 crosses the centres of rows 2, 3 and 4. An edge wholly beyond
      // the row limit ends up with no rows and is dropped.
      e.bottom = static_cast<int>(std::min<long>(std::max(a.y, b.y), kRowLimit));
      if (e.top < e.bottom) edges.push_back(e);
    }
    polygon += n;
  }
  // Sorted by first row, the edges are admitted in one pass. The scan keeps pointers to them, so
  // the vector must not change from here on.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });

  RegionBuilder builder;
  // The active edges with their crossings of the current row, kept in x
  // order from row to row: upright edges never change places, so a row
  // only has to place the edges that begin on it.
  struct Crossing {
    double x;
    int direction;
    const Edge* edge;
  };
  const auto byX = [](const Crossing& a, const Crossing& b) { return a.x < b.x; };
  std::vector<Crossing> active;
  size_t next = 0;
  int y = edges.empty() ? 0 : edges.front().top;
  while (next < edges.size() || !active.empty()) {
    // Skips the empty rows between separate parts. With nothing active the loop condition
    // guarantees that an edge is left to read.
    if (active.empty() && y < edges[next].top) y = edges[next].top;
    // Ended edges leave before new ones enter; the removal keeps the order of the rest, which the
    // merge below builds on.
    std::erase_if(active, [y](const Crossing& c) { return c.edge->bottom <= y; });
    const auto kept = static_cast<std::ptrdiff_t>(active.size());
    while (next < edges.size() && edges[next].top <= y) {
      active.push_back({0.0, edges[next].direction, &edges[next]});
      ++next;
    }
    double yc = y + 0.5;
    bool upright = true;
    for (Crossing& c : active) {
      const Edge* e = c.edge;
      if (e->x0 == e->x1) {
        c.x = e->x0;
      } else {
        // The crossing at the row's centre: an edge from (0,0) to (10,5) meets row 1, centre 1.5,
        // at x = 3. Level edges were left out, so the divisor is not zero.
        c.x = e->x0 + (yc - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0);
        upright = false;
      }
    }
    // Slanted edges may have changed places since the last row. If the kept ones are still in
    // order, only the new ones are sorted and merged in; otherwise the whole list is sorted again.
    if (upright || std::is_sorted(active.begin(), active.begin() + kept, byX)) {
      if (kept < static_cast<std::ptrdiff_t>(active.size())) {
        std::sort(active.begin() + kept, active.end(), byX);
        std::inplace_merge(active.begin(), active.begin() + kept, active.end(), byX);
      }
    } else {
      std::sort(active.begin(), active.end(), byX);
    }
    const std::vector<Crossing>& crossings = active;
    std::vector<Span> spans;
    spans.reserve(crossings.size() / 2 + 1);
    if (fillMode == WINDING) {
      int winding = 0;
      // Two squares [0,10) and [5,15) drawn the same way round have windings of size 1, 2 and 1
      // between their crossings, giving three touching spans that NormaliseSpans joins to [0,15).
      // ALTERNATE would give [0,5) and [10,15).
      for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].direction;
        if (winding != 0) spans.push_back(CentreSpan(crossings[i].x, crossings[i + 1].x));
      }
    } else {
      for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
        spans.push_back(CentreSpan(crossings[i].x, crossings[i + 1].x));
      }
    }
    // While only upright edges are active, the rows repeat until the next
    // edge begins or ends.
    int until = y + 1;
    // A slanted edge moves with each row, so such rows go one at a time and AddBand merges those
    // that come out equal.
    if (upright) {
      until = next < edges.size() ? edges[next].top : kRowLimit;
      for (const Crossing& c : active) until = std::min(until, c.edge->bottom);
      until = std::max(until, y + 1);
    }
    builder.AddBand(y, until, NormaliseSpans(std::move(spans)));
    y = until;
  }
  return builder.Take();
}

RegionData RegionData::FromEllipse(int left, int top, int right, int bottom) {
  return FromRoundRect(left, top, right, bottom, right - left, bottom - top);
}

RegionData RegionData::FromRoundRect(int left, int top, int right, int bottom, int width,
                                     int height) {
  return RoundRectRows(left, top, right, bottom, width, height).Build();
}

RoundRectRows::RoundRectRows(int left, int top, int right, int bottom, int width, int height) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  m_left = left;
  m_top = top;
  m_right = right;
  m_bottom = bottom;
  // The rounding is never larger than the box, and its sign does not matter; FromEllipse may pass
  // negative sizes for swapped corners.
  m_a = std::min(std::abs(width), right - left) / 2.0;
  m_b = std::min(std::abs(height), bottom - top) / 2.0;
  m_from = std::max<long>(top, -kRowLimit);
  m_to = std::min<long>(bottom, kRowLimit);
  // Rows whose centres lie between the two rounded ends. For top 0, bottom 10 and a rounding 4
  // high, m_b is 2 and the middle is rows 2 to 7. With no rounding height it is every row, so
  // CornerRow is not needed.
  m_middleTop = std::clamp<long>(static_cast<long>(std::ceil(top + m_b - 0.5)), m_from, m_to);
  m_middleBottom = std::clamp<long>(static_cast<long>(std::ceil(bottom - m_b - 0.5)), m_middleTop, m_to);
}

Span RoundRectRows::CornerRow(int y) const {
  const double yc = y + 0.5;
  // The distance to the centre line of the nearer end, upper or lower.
  const double dy = yc < m_top + m_b ? m_top + m_b - yc : yc - (m_bottom - m_b);
  const double halfWidth = EllipseHalfWidth(m_a, m_b, dy);
  if (halfWidth < 0) return {0, 0};
  // For a circle in the box 0 to 10, row 0 has dy = 4.5 and a half-width of about 2.18, so the
  // curve runs from 2.82 to 7.18 and the span is [3,7).
  return CentreSpan(m_left + m_a - halfWidth, m_right - m_a + halfWidth);
}

Span RoundRectRows::Row(int y) const {
  if (y < m_from || y >= m_to) return {0, 0};
  if (y >= m_middleTop && y < m_middleBottom) return CentreSpan(m_left, m_right);
  return CornerRow(y);
}

RegionData RoundRectRows::Build() const {
  RegionBuilder builder;
  // Rows of the rounded corners one by one; the straight middle as one band.
  auto row = [&](long y) {
    const Span span = CornerRow(static_cast<int>(y));
    if (span.right > span.left) builder.AddBand(static_cast<int>(y), static_cast<int>(y) + 1, {span});
  };
  for (long y = m_from; y < m_middleTop; ++y) row(y);
  builder.AddBand(static_cast<int>(m_middleTop), static_cast<int>(m_middleBottom),
                  {CentreSpan(m_left, m_right)});
  for (long y = m_middleBottom; y < m_to; ++y) row(y);
  return builder.Take();
}

RegionData RegionData::Combine(const RegionData& a, const RegionData& b, int mode) {
  // Between two neighbouring band ends the spans of both operands stay the same, so each such
  // strip needs only one CombineSpans. Strips that come out equal are merged again by the builder.
  std::vector<int> ys;
  for (const Band& band : a.m_bands) ys.insert(ys.end(), {band.top, band.bottom});
  for (const Band& band : b.m_bands) ys.insert(ys.end(), {band.top, band.bottom});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  static const std::vector<Span> kNone;
  RegionBuilder builder;
  size_t ia = 0, ib = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    int y0 = ys[i], y1 = ys[i + 1];
    while (ia < a.m_bands.size() && a.m_bands[ia].bottom <= y0) ++ia;
    while (ib < b.m_bands.size() && b.m_bands[ib].bottom <= y0) ++ib;
    const std::vector<Span>& sa =
        ia < a.m_bands.size() && a.m_bands[ia].top <= y0 ? a.m_bands[ia].spans : kNone;
    const std::vector<Span>& sb =
        ib < b.m_bands.size() && b.m_bands[ib].top <= y0 ? b.m_bands[ib].spans : kNone;
    builder.AddBand(y0, y1, CombineSpans(sa, sb, mode));
  }
  return builder.Take();
}

void RegionData::Offset(int dx, int dy) {
  // Everything moves by the same amount, so order, gaps and merged bands stay as they are and
  // nothing is rebuilt.
  for (Band& band : m_bands) {
    band.top += dy;
    band.bottom += dy;
    for (Span& span : band.spans) {
      span.left += dx;
      span.right += dx;
    }
  }
}

int RegionData::Complexity() const {
  if (m_bands.empty()) return NULLREGION;
  if (m_bands.size() == 1 && m_bands[0].spans.size() == 1) return SIMPLEREGION;
  return COMPLEXREGION;
}

RECT RegionData::Box() const {
  if (m_bands.empty()) return {0, 0, 0, 0};
  // Top and bottom follow from the order of the bands, but any band may reach furthest left or
  // right, so all are visited.
  RECT box{m_bands.front().spans.front().left, m_bands.front().top,
           m_bands.front().spans.back().right, m_bands.back().bottom};
  for (const Band& band : m_bands) {
    box.left = std::min(box.left, static_cast<LONG>(band.spans.front().left));
    box.right = std::max(box.right, static_cast<LONG>(band.spans.back().right));
  }
  return box;
}

const Band* RegionData::BandAt(int y) const {
  // Finds the first band that ends below row y. It may also begin below it: with bands [0,2) and
  // [5,8), row 3 finds the second and the test on top gives null.
  auto it = std::upper_bound(m_bands.begin(), m_bands.end(), y,
                             [](int value, const Band& band) { return value < band.bottom; });
  if (it == m_bands.end() || it->top > y) return nullptr;
  return &*it;
}

bool RegionData::Contains(int x, int y) const {
  const Band* band = BandAt(y);
  if (!band) return false;
  for (const Span& span : band->spans) {
    // The spans are sorted, so none further on can hold x either.
    if (x < span.left) return false;
    if (x < span.right) return true;
  }
  return false;
}

bool RegionData::Intersects(const RECT& rect) const {
  RegionData clipped = Combine(*this, FromRect(rect), RGN_AND);
  return !clipped.IsEmpty();
}

bool RegionData::operator==(const RegionData& other) const {
  // Comparing the lists is enough, because the builder gives equal areas equal bands.
  if (m_bands.size() != other.m_bands.size()) return false;
  for (size_t i = 0; i < m_bands.size(); ++i) {
    const Band& x = m_bands[i];
    const Band& y = other.m_bands[i];
    if (x.top != y.top || x.bottom != y.bottom || x.spans != y.spans) return false;
  }
  return true;
}

std::vector<RECT> RegionData::Rects() const {
  std::vector<RECT> rects;
  for (const Band& band : m_bands) {
    for (const Span& span : band.spans) {
      rects.push_back({span.left, band.top, span.right, band.bottom});
    }
  }
  return rects;
}

}  // namespace korvane::gdi
