// One smooth curve: a uniform cubic B-spline through n control points whose
// first and last points are repeated three times, each B-spline segment
// turned into a cubic Bezier curve and flattened by halving until every
// piece lies within one unit of its chord. The curve starts at the first
// control point and ends at the last.
#pragma once

#include <vector>

class KcSpline {
 public:
  struct Point {
    double x;
    double y;
  };

  // n control points at (0, 0).
  explicit KcSpline(unsigned count);
  virtual ~KcSpline() = default;

  void SetControlPoint(unsigned index, double x, double y);
  // Flattens the curve into the output points; none for fewer than three
  // control points.
  void Compute();
  const std::vector<Point>& GetOutput() const { return m_output; }

 private:
  void AddSegment(const Point& a, const Point& b, const Point& c, const Point& d);
  void Flatten(const Point& a, const Point& b, const Point& c, const Point& d);
  void Emit(const Point& from, const Point& to);

  std::vector<Point> m_control;
  std::vector<Point> m_output;
};
