/*
 * Checks the geometry of vectors with a start and an end point, and ranges whose two ends can each
 * be open. The vector tests compare computed points with hand-worked coordinates through
 * ExpectNear. The range tests go from bounds and intersection to the stored record, which is
 * checked byte by byte, read back, and finally damaged or cut short.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gpk/canvas/world_range.h"
#include "gpk/canvas/world_vector.h"
#include "gpk/tests/archive_bytes.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::LE;

// The tolerance is needed because rotation goes through sine and cosine, which do not give exact
// zeros at right angles.
void ExpectNear(const KcWPoint& actual, double x, double y) {
  EXPECT_NEAR(actual.x, x, 1e-12);
  EXPECT_NEAR(actual.y, y, 1e-12);
}

KcWPoint Start(const KcWPtVector& vector) {
  return KcWPoint(vector.GetStartX(), vector.GetStartY());
}

// Angles are in degrees and positive ones turn counterclockwise. The vector runs by (0, 2) from
// (1, 1); a turn of 90 makes that (-2, 0), so the end lands on (-1, 1). Rotate returns a new
// vector, RotateBy changes its own.
TEST(WorldVector, RotationTurnsAboutTheStart) {
  const KcWPtVector vector(1, 1, 1, 3);
  ExpectNear(vector.Rotate(90).GetEndPoint(), -1, 1);
  ExpectNear(Start(vector.Rotate(90)), 1, 1);
  ExpectNear(vector.Rotate(-90).GetEndPoint(), 3, 1);
  ExpectNear(vector.Rotate(0).GetEndPoint(), 1, 3);
  KcWPtVector turned = vector;
  turned.RotateBy(180);
  ExpectNear(turned.GetEndPoint(), 1, -1);
}

TEST(WorldVector, QuadrantsAndAngles) {
  // Points on an axis need a fixed answer: both positive half-axes count as quadrant 1, the
  // negative x half-axis as 2 and the negative y half-axis as 3. The origin and a null point give
  // 0.
  struct {
    KcWPoint point;
    int quadrant;
  } quadrants[] = {{{0, 0}, 0}, {{0, -2}, 3}, {{-2, 0}, 2}, {{2, 0}, 1},
                   {{0, 2}, 1}, {{-1, -1}, 3}, {{1, -1}, 4}};
  for (const auto& q : quadrants)
    EXPECT_EQ(KcWPtVector::GetQuadrant(&q.point), q.quadrant) << q.point.x << "," << q.point.y;
  EXPECT_EQ(KcWPtVector::GetQuadrant(nullptr), 0);

  const KcWPtVector xAxis(KcWPoint(1, 0));
  // The angle runs counterclockwise from the argument to the vector, so (0, -1) against the x axis
  // gives 270 degrees and not the smaller 90. A vector without length gives 0.
  EXPECT_NEAR(KcWPtVector(KcWPoint(0, -1)).AngleBetween(xAxis), 3 * M_PI / 2, 1e-12);
  EXPECT_NEAR(KcWPtVector(KcWPoint(-1, 1)).AngleBetween(xAxis), 3 * M_PI / 4, 1e-12);
  EXPECT_EQ(KcWPtVector(KcWPoint(0, 0)).AngleBetween(xAxis), 0.0);
  // Parallel vectors whose cosine rounds past 1 still give 0, not NaN.
  const KcWPtVector a(KcWPoint(0.1, 0.3)), b(KcWPoint(0.3, 0.9));
  // The tolerance is wider than elsewhere because the arc cosine is steep near 1: an error of
  // 1e-16 in the cosine already shifts the angle by about 1e-8.
  EXPECT_NEAR(a.AngleBetween(b), 0.0, 1e-7);
}

TEST(WorldVector, LengthsUnitsAndSums) {
  const KcWPtVector vector(1, 2, 4, 6);
  EXPECT_EQ(vector.GetLength(), 5.0);
  EXPECT_EQ(vector.GetDeltaX(), 3.0);
  ExpectNear(vector.ToOrigin().GetEndPoint(), 3, 4);
  ExpectNear(vector.UnitVector().GetEndPoint(), 0.6, 0.8);
  const KcWPtVector zero(2, 2, 2, 2);
  // A vector without length has no direction, so its unit vector is the zero vector at the origin
  // and not the result of a division by 0.
  ExpectNear(Start(zero.UnitVector()), 0, 0);
  ExpectNear(zero.UnitVector().GetEndPoint(), 0, 0);
  // The product uses the extents (3, 4) and (1, 1), giving 3 + 4 = 7; the position of the start
  // plays no part.
  EXPECT_EQ(vector.DotProduct(KcWPtVector(KcWPoint(1, 1))), 7.0);
  // Scaling multiplies both ends, so the start moves from (1, 2) to (2, 4) as well.
  const KcWPtVector scaled = vector * 2;
  ExpectNear(Start(scaled), 2, 4);
  ExpectNear(scaled.GetEndPoint(), 8, 12);
  // A sum keeps the start of the left vector and adds the extents of the right one to its end: (4
  // + 1, 6 - 1).
  const KcWPtVector sum = vector + KcWPtVector(KcWPoint(1, -1));
  ExpectNear(Start(sum), 1, 2);
  ExpectNear(sum.GetEndPoint(), 5, 5);
  const KcWPoint start(1, 1);
  ExpectNear(KcWPtVector(&start, nullptr).GetEndPoint(), 0, 0);
}

TEST(WorldRange, HeightsAndBounds) {
  // The arguments are open below, lower, upper, open above. A range open at one end reports a
  // height of 1e300 whatever its stored numbers are; setting the lower bound closes that end, and
  // 10 - 2 = 8 counts again.
  KcWRange range(true, 5, 10, false);
  EXPECT_EQ(range.get_height(), 1e300);
  range.SetLowerBound(2);
  EXPECT_FALSE(range.is_not_bound_below());
  EXPECT_EQ(range.get_height(), 8);
  // A range equals itself but not a copy with the same bounds, so bounds have to be compared one
  // by one, as the next test does.
  EXPECT_FALSE(range == KcWRange(range));
  EXPECT_TRUE(range == range);
}

// An open end takes over the other range's bound, and between two bounds the tighter one wins. The
// number stored at an open end is ignored: in the first case the 0 above does not lower the 10.
// Where both are open, the range keeps its own numbers.
TEST(WorldRange, RestrictTakesTheIntersection) {
  struct {
    const char* name;
    KcWRange range, by;
    bool openBelow;
    double lower, upper;
    bool openAbove;
  } cases[] = {
      {"bound by half-open", {0, 10}, {false, 5, 0, true}, false, 5, 10, false},
      {"open by bound", {true, 0, 0, true}, {1, 2}, false, 1, 2, false},
      {"wider changes nothing", {0, 10}, {-5, 15}, false, 0, 10, false},
      {"open by open", {true, 3, 4, true}, {true, 0, 0, true}, true, 3, 4, true},
  };
  for (auto& c : cases) {
    c.range.restrict(&c.by);
    EXPECT_EQ(c.range.is_not_bound_below(), c.openBelow) << c.name;
    EXPECT_EQ(c.range.is_not_bound_above(), c.openAbove) << c.name;
    EXPECT_EQ(c.range.get_lower_bound(), c.lower) << c.name;
    EXPECT_EQ(c.range.get_upper_bound(), c.upper) << c.name;
  }
  KcWRange range(0, 1);
  // Restricting by null leaves the range as it is.
  range.restrict(nullptr);
  EXPECT_EQ(range.get_upper_bound(), 1);
}

TEST(WorldRange, RecordBytes) {
  KcWRange range(true, -1.5, 2.5, false);
  // Two bytes of version, two doubles and two flag bytes make 20. The -1.5 is stored although the
  // range is open below, and it comes back on loading.
  const Bytes record = Cat({{0x00, 0x01}, LE(-1.5), LE(2.5), {0x01, 0x00}});
  EXPECT_EQ(record.size(), 20u);
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { range.Serialize(ar); }), record);
  // Through a pointer, a 16-bit marker of 0 precedes the record. Reading in that form allocates
  // the range, which the caller then deletes.
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { ar << &range; }), Cat({{0x00, 0x00}, record}));

  KcWRange* loaded = nullptr;
  gpk_test::Load(Cat({{0x00, 0x00}, record}), [&](CArchive& ar) { ar >> loaded; });
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->is_not_bound_below());
  EXPECT_FALSE(loaded->is_not_bound_above());
  EXPECT_EQ(loaded->get_lower_bound(), -1.5);
  EXPECT_EQ(loaded->get_upper_bound(), 2.5);
  delete loaded;

  // Any non-zero flag byte reads as set.
  KcWRange flags;
  gpk_test::Load(Cat({{0x00, 0x01}, LE(0.0), LE(0.0), {0x07, 0xFF}}),
                 [&](CArchive& ar) { flags.Serialize(ar); });
  EXPECT_TRUE(flags.is_not_bound_below());
  EXPECT_TRUE(flags.is_not_bound_above());
}

TEST(WorldRange, DamagedRecords) {
  const Bytes record = Cat({{0x00, 0x01}, LE(1.0), LE(2.0), {0x00, 0x00}});
  KcWRange range;
  KcWRange* target = &range;
  // The first record has a marker other than 0 before good data; the second has a good body behind
  // the version 0x0101.
  gpk_test::ExpectUnknownFormat(Cat({{0x01, 0x00}, record}),
                                [&](CArchive& ar) { ar >> target; });
  gpk_test::ExpectUnknownFormat(Cat({{0x01, 0x01}, Bytes(record.begin() + 2, record.end())}),
                                [&](CArchive& ar) { range.Serialize(ar); });
  for (size_t cut = 0; cut < record.size(); ++cut)
    gpk_test::ExpectArchiveException(Bytes(record.begin(), record.begin() + cut),
                                     CArchiveException::endOfFile,
                                     [&](CArchive& ar) { range.Serialize(ar); });
}

}  // namespace
