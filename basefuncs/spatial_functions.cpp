// Spatial functions (category 3) over point sets: moving, scaling and
// rotating them, their centres and spans. Results that are point sets have as
// many points as the argument.
#include <algorithm>

#include "basefuncs/function_values.h"
#include "basefuncs/math_functions.h"

namespace basefuncs {
namespace {

using Points = std::span<const KOR_FNC_POINT>;

// top holds the smallest y and bottom the largest, whichever way the caller's y axis points, so
// bottom - top is the height.
struct KcBounds {
  double left, top, right, bottom;
  KOR_FNC_POINT Center() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

// The bounding box of a set that has at least one point.
KcBounds Bounds(Points points) {
  // The box starts from the first point rather than from zeros; otherwise a set lying wholly at x
  // 5 to 9 would get a left edge of 0.
  KcBounds box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const KOR_FNC_POINT& p : points) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

void Translate(Points points, double dx, double dy, KcFunctionResult& result) {
  result.points.reserve(points.size());
  for (const KOR_FNC_POINT& p : points) result.points.push_back({p.x + dx, p.y + dy});
}

// Only the distance from ref is multiplied, so ref itself stays put: x = 5 with ref.x = 1 and sx =
// 3 becomes 1 + 3 * 4 = 13. A negative factor mirrors the set.
void Scale(Points points, double sx, double sy, KOR_FNC_POINT ref, KcFunctionResult& result) {
  result.points.reserve(points.size());
  for (const KOR_FNC_POINT& p : points) result.points.push_back({ref.x + sx * (p.x - ref.x), ref.y + sy * (p.y - ref.y)});
}

int32_t Rotate(Points points, double degrees, KOR_FNC_POINT ref, KcFunctionResult& result) {
  double cosine = 0, sine = 0;
  // Both values are fetched before any point is written, so an angle out of range returns its
  // error with result.points untouched.
  if (int32_t error = CosDegrees(degrees, cosine)) return error;
  if (int32_t error = SinDegrees(degrees, sine)) return error;
  result.points.reserve(points.size());
  for (const KOR_FNC_POINT& p : points) {
    const double dx = p.x - ref.x;
    const double dy = p.y - ref.y;
    // At 90 degrees the cosine is exactly 0 and the sine 1, so (1, 0) about the origin becomes
    // exactly (0, 1).
    result.points.push_back({ref.x + dx * cosine - dy * sine, ref.y + dx * sine + dy * cosine});
  }
  return KOR_ERROR_NONE;
}

int32_t CenterPoint(const KcArguments& args, KcFunctionResult& result) {
  const Points points = args.Points(0);
  // Bounds reads points[0], so an empty set has to be turned away first; here that is an error,
  // while MoveCenter answers it with an empty set.
  if (points.empty()) return KOR_ERROR_DOMAIN;
  // The centre is that of the bounding box, not the mean of the points: x values 0, 1 and 10 give
  // 5.
  result.point = Bounds(points).Center();
  return KOR_ERROR_NONE;
}

int32_t TranslateFunction(const KcArguments& args, KcFunctionResult& result) {
  Translate(args.Points(0), args.Number(1), args.Number(2), result);
  return KOR_ERROR_NONE;
}

int32_t ScaleFunction(const KcArguments& args, KcFunctionResult& result) {
  Scale(args.Points(0), args.Number(1), args.Number(2), args.Point(3), result);
  return KOR_ERROR_NONE;
}

int32_t ScaleInPlace(const KcArguments& args, KcFunctionResult& result) {
  const Points points = args.Points(0);
  // A single point is its own centre and would not move, so it is copied as it is. The same test
  // keeps an empty set away from Bounds.
  if (points.size() < 2) {
    result.points.assign(points.begin(), points.end());
    return KOR_ERROR_NONE;
  }
  Scale(points, args.Number(1), args.Number(2), Bounds(points).Center(), result);
  return KOR_ERROR_NONE;
}

int32_t RotateFunction(const KcArguments& args, KcFunctionResult& result) {
  return Rotate(args.Points(0), args.Number(1), args.Point(2), result);
}

int32_t RotateInPlace(const KcArguments& args, KcFunctionResult& result) {
  const Points points = args.Points(0);
  // The copy is returned before the angle is looked at, so with fewer than two points an angle out
  // of range gives no error.
  if (points.size() < 2) {
    result.points.assign(points.begin(), points.end());
    return KOR_ERROR_NONE;
  }
  return Rotate(points, args.Number(1), Bounds(points).Center(), result);
}

int32_t MoveCenter(const KcArguments& args, KcFunctionResult& result) {
  const Points points = args.Points(0);
  if (points.empty()) return KOR_ERROR_NONE;
  const KOR_FNC_POINT center = Bounds(points).Center();
  const KOR_FNC_POINT target = args.Point(1);
  // The whole set moves by one offset and keeps its shape: a box from x 0 to 4 has its centre at
  // 2, so a target of 10 shifts every x by 8.
  Translate(points, target.x - center.x, target.y - center.y, result);
  return KOR_ERROR_NONE;
}

double Width(const KcBounds& box) { return box.right - box.left; }
double Height(const KcBounds& box) { return box.bottom - box.top; }

// A span of the bounding box; 0 for fewer than two points.
template <double (*Span)(const KcBounds&)>
int32_t SpanOf(const KcArguments& args, KcFunctionResult& result) {
  const Points points = args.Points(0);
  // Smaller sets leave result.number as it came in, so their 0 rests on its initial value.
  if (points.size() >= 2) result.number = Span(Bounds(points));
  return KOR_ERROR_NONE;
}

constexpr KcImplementation kSpatialFunctions[] = {
    {4000, CenterPoint},  {4001, TranslateFunction}, {4002, ScaleFunction}, {4003, ScaleInPlace},
    {4004, RotateFunction}, {4005, RotateInPlace},   {4006, MoveCenter},    {4007, SpanOf<Width>},
    {4008, SpanOf<Height>},
};

}  // namespace

// The table has static storage, so the returned span stays valid for the life of the module.
std::span<const KcImplementation> SpatialImplementations() { return kSpatialFunctions; }

}  // namespace basefuncs
