#include "gpk/links/spline.h"

#include <cstddef>

namespace {

using Point = KcSpline::Point;

Point Mid(const Point& u, const Point& v) { return {(u.x + v.x) * 0.5, (u.y + v.y) * 0.5}; }

// The point a third of the way from u to v.
Point Third(const Point& u, const Point& v) {
  return {(2 * u.x + v.x) * 0.3333333333333333, (2 * u.y + v.y) * 0.3333333333333333};
}

bool Same(const Point& u, const Point& v) { return u.x == v.x && u.y == v.y; }

// Whether c lies within one unit of the chord from p to q: m is the chord's
// length times c's distance from it (a chord of length 0 is always flat).
bool Flat(const Point& p, const Point& q, const Point& c) {
  const double m = p.x * c.y - p.y * c.x + q.y * c.x - q.x * c.y + p.y * q.x - q.y * p.x;
  const double dx = q.x - p.x;
  const double dy = q.y - p.y;
  return dx * dx + dy * dy >= m * m;
}

}  // namespace

KcSpline::KcSpline(unsigned count) : m_control(count, Point{0, 0}) { m_output.reserve(count); }

void KcSpline::SetControlPoint(unsigned index, double x, double y) {
  if (index < m_control.size()) m_control[index] = {x, y};
}

void KcSpline::Compute() {
  m_output.clear();
  const size_t n = m_control.size();
  if (n < 3) return;
  const std::vector<Point>& p = m_control;
  AddSegment(p[0], p[0], p[0], p[1]);
  AddSegment(p[0], p[0], p[1], p[2]);
  for (size_t i = 1; i + 2 < n; ++i) AddSegment(p[i - 1], p[i], p[i + 1], p[i + 2]);
  const size_t j = n - 2;
  AddSegment(p[j - 1], p[j], p[j + 1], p[j + 1]);
  AddSegment(p[j], p[j + 1], p[j + 1], p[j + 1]);
}

void KcSpline::AddSegment(const Point& a, const Point& b, const Point& c, const Point& d) {
  const Point start = Mid(Third(b, a), Third(b, c));
  const Point end = Mid(Third(c, d), Third(c, b));
  Flatten(start, Third(b, c), Third(c, b), end);
}

void KcSpline::Flatten(const Point& a, const Point& b, const Point& c, const Point& d) {
  const Point ab = Mid(a, b);
  const Point bc = Mid(b, c);
  const Point cd = Mid(c, d);
  const Point abc = Mid(ab, bc);
  const Point bcd = Mid(bc, cd);
  const Point m = Mid(abc, bcd);
  // Halving stops where it no longer changes the curve, so that rounding
  // cannot recurse without end.
  if (Flat(a, m, abc))
    Emit(a, m);
  else if (!(Same(ab, b) && Same(abc, c) && Same(m, d)))
    Flatten(a, ab, abc, m);
  if (Flat(m, d, cd))
    Emit(m, d);
  else if (!(Same(m, a) && Same(bcd, b) && Same(cd, c)))
    Flatten(m, bcd, cd, d);
}

void KcSpline::Emit(const Point& from, const Point& to) {
  if (m_output.empty()) m_output.push_back(from);
  m_output.push_back(to);
}
