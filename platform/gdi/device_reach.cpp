#include "platform/gdi/device_reach.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvane::gdi {

namespace {

constexpr double kReach = kDeviceReach;
// How far a chord may leave the curve it stands for, in device units.
constexpr double kCurveTolerance = 0.1;

bool Inside(double v) { return v >= -kReach && v <= kReach; }

// The distance from a point to the reach's box (0 within it).
double DistanceToReach(const FigurePoint& p) {
  const double dx = std::max(std::fabs(p.x) - kReach, 0.0);
  const double dy = std::max(std::fabs(p.y) - kReach, 0.0);
  return std::hypot(dx, dy);
}

// One step of Sutherland and Hodgman's clipping: the figure on the inner
// side of one edge of the box (x or y at most `limit` times `side`).
Figure ClipToEdge(const Figure& in, bool onX, double side) {
  Figure out;
  const size_t n = in.size();
  auto value = [&](const FigurePoint& p) { return (onX ? p.x : p.y) * side; };
  auto crossing = [&](const FigurePoint& a, const FigurePoint& b) {
    const double t = (kReach - value(a)) / (value(b) - value(a));
    FigurePoint p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    (onX ? p.x : p.y) = kReach * side;
    return p;
  };
  for (size_t i = 0; i < n; ++i) {
    const FigurePoint& previous = in[(i + n - 1) % n];
    const FigurePoint& current = in[i];
    const bool previousIn = value(previous) <= kReach, currentIn = value(current) <= kReach;
    if (currentIn != previousIn) out.push_back(crossing(previous, current));
    if (currentIn) out.push_back(current);
  }
  return out;
}

// The part [t0, t1] of the segment a..b within the reach, by Liang and
// Barsky's slabs; false when none is.
bool SegmentWithinReach(const FigurePoint& a, const FigurePoint& b, double* t0, double* t1) {
  *t0 = 0;
  *t1 = 1;
  auto slab = [&](double from, double to) {
    const double d = to - from;
    if (d == 0) return Inside(from);
    double ta = (-kReach - from) / d, tb = (kReach - from) / d;
    if (ta > tb) std::swap(ta, tb);
    *t0 = std::max(*t0, ta);
    *t1 = std::min(*t1, tb);
    return *t0 <= *t1;
  };
  return slab(a.x, b.x) && slab(a.y, b.y);
}

// Points along the ellipse of centre (cx, cy) and radii rx, ry from angle
// `from` to `to`. Within the reach the steps keep each chord within the
// tolerance of the curve (a chord of angle s leaves it by at most
// r s^2 / 8); away from it a step moves the point by at most a quarter of its
// distance from the reach, so the curve and its chord stay outside.
void AppendArc(Figure* figure, double cx, double cy, double rx, double ry, double from,
               double to) {
  const double r = std::max(rx, ry);
  const double fine = r > 0 ? std::min(0.5, std::sqrt(8 * kCurveTolerance / r)) : to - from;
  for (double t = from;;) {
    const FigurePoint p{cx + rx * std::cos(t), cy + ry * std::sin(t)};
    figure->push_back(p);
    if (t >= to) break;
    const double away = r > 0 ? DistanceToReach(p) / (4 * r) : 0;
    t = std::min(to, t + std::max(fine, std::min(0.5, away)));
  }
}

}  // namespace

bool WithinReach(double left, double top, double right, double bottom) {
  return Inside(left) && Inside(top) && Inside(right) && Inside(bottom);
}

RECT RectWithinReach(const RECT& rect) {
  auto cut = [](LONG v) { return static_cast<LONG>(std::clamp<double>(v, -kReach, kReach)); };
  return {cut(rect.left), cut(rect.top), cut(rect.right), cut(rect.bottom)};
}

Figure FillWithinReach(const Figure& figure) {
  Figure clipped = figure;
  for (const bool onX : {true, false}) {
    for (const double side : {1.0, -1.0}) clipped = ClipToEdge(clipped, onX, side);
  }
  return clipped;
}

std::vector<Figure> OutlineWithinReach(const Figure& figure, bool closed) {
  std::vector<Figure> runs;
  const size_t n = figure.size();
  if (n < 2) return runs;
  const size_t segments = closed ? n : n - 1;
  Figure run;
  bool startsAtFirstPoint = false;  // the first run begins at the figure's first point
  for (size_t i = 0; i < segments; ++i) {
    const FigurePoint& a = figure[i];
    const FigurePoint& b = figure[(i + 1) % n];
    double t0, t1;
    if (!SegmentWithinReach(a, b, &t0, &t1)) {
      if (run.size() >= 2) runs.push_back(std::move(run));
      run.clear();
      continue;
    }
    const FigurePoint from{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
    const FigurePoint to{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
    if (t0 > 0 || run.empty()) {
      if (run.size() >= 2) runs.push_back(std::move(run));
      run = {from};
      if (i == 0 && t0 == 0) startsAtFirstPoint = true;
    }
    run.push_back(to);
    if (t1 < 1) {
      runs.push_back(std::move(run));
      run.clear();
    }
  }
  if (run.size() >= 2) {
    // A closed outline cut elsewhere goes on through its first point.
    if (closed && startsAtFirstPoint && !runs.empty()) {
      run.insert(run.end(), runs.front().begin() + 1, runs.front().end());
      runs.front() = std::move(run);
    } else {
      runs.push_back(std::move(run));
    }
  }
  return runs;
}

Figure EllipseFigure(double left, double top, double right, double bottom) {
  Figure figure;
  if (right < -kReach || left > kReach || bottom < -kReach || top > kReach) return figure;
  AppendArc(&figure, (left + right) / 2, (top + bottom) / 2, std::fabs(right - left) / 2,
            std::fabs(bottom - top) / 2, 0, 2 * std::numbers::pi);
  figure.pop_back();  // the first point again
  return figure;
}

Figure RoundRectFigure(double left, double top, double right, double bottom, double rx,
                       double ry) {
  rx = std::min(rx, (right - left) / 2);
  ry = std::min(ry, (bottom - top) / 2);
  if (rx <= 0 || ry <= 0) return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  constexpr double kQuarter = std::numbers::pi / 2;
  Figure figure;
  AppendArc(&figure, right - rx, top + ry, rx, ry, -kQuarter, 0);
  AppendArc(&figure, right - rx, bottom - ry, rx, ry, 0, kQuarter);
  AppendArc(&figure, left + rx, bottom - ry, rx, ry, kQuarter, 2 * kQuarter);
  AppendArc(&figure, left + rx, top + ry, rx, ry, 2 * kQuarter, 3 * kQuarter);
  return figure;
}

void AddFigureWithinReach(cairo_t* cr, const Figure& figure, bool closed, bool fill) {
  if (fill) {
    AddFigure(cr, FillWithinReach(figure), true);
    return;
  }
  for (const Figure& run : OutlineWithinReach(figure, closed)) AddFigure(cr, run, false);
}

void AddPointsWithinReach(cairo_t* cr, const POINT* points, size_t count, double offset,
                          bool closed, bool fill) {
  if (count == 0) return;
  const bool within = std::all_of(points, points + count, [&](const POINT& p) {
    return Inside(p.x + offset) && Inside(p.y + offset);
  });
  if (within) {
    cairo_move_to(cr, points[0].x + offset, points[0].y + offset);
    for (size_t i = 1; i < count; ++i) cairo_line_to(cr, points[i].x + offset, points[i].y + offset);
    if (closed || fill) cairo_close_path(cr);
    return;
  }
  Figure figure(count);
  for (size_t i = 0; i < count; ++i) figure[i] = {points[i].x + offset, points[i].y + offset};
  AddFigureWithinReach(cr, figure, closed, fill);
}

LONG HeldInLong(int64_t value) {
  return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

RECT GrowRect(const RECT& rect, int margin) {
  return {AddCoordinates(rect.left, -margin), AddCoordinates(rect.top, -margin),
          AddCoordinates(rect.right, margin), AddCoordinates(rect.bottom, margin)};
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

void AddFigure(cairo_t* cr, const Figure& figure, bool closed) {
  if (figure.empty()) return;
  cairo_move_to(cr, figure[0].x, figure[0].y);
  for (size_t i = 1; i < figure.size(); ++i) cairo_line_to(cr, figure[i].x, figure[i].y);
  if (closed) cairo_close_path(cr);
}

}  // namespace korvane::gdi
