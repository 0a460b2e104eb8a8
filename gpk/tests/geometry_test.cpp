/*
 * Checks the integer screen types and the double-based world types on which canvas geometry rests.
 * The tolerance tests come first because equality and containment of world points and boxes depend
 * on those comparisons, while screen types compare exactly. The two box families differ in their
 * vertical sense: lower is the top of a screen box but the bottom of a world box. The last tests
 * fix the archive bytes and XML text of world values, so a change of layout shows up as a
 * mismatch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gpk/canvas/screen_geometry.h"
#include "gpk/canvas/world_geometry.h"
#include "gpk/tests/archive_bytes.h"
#include "gpk/tests/xml_body.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::Bytes;
using gpk_test::Cat;
using gpk_test::LE;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Exactly 2^-48, the tolerance the comparisons are expected to use. The table brackets it: a
// magnitude of kEps still counts as zero, 2 * kEps does not.
constexpr double kEps = 0x1p-48;

struct ComparisonCase {
  const char* name;
  BOOL (*compare)(double, double);
  double a, b;
  bool expected;
};

// Gives iszero the two-argument signature the table needs; the second operand is ignored.
BOOL IsZero(double x, double) { return iszero(x); }

// The tolerance scales with the first operand. Equals(1 - kEps, 1) allows slightly less than kEps,
// so a difference of kEps fails; swapped, it allows exactly kEps and passes. Equality is therefore
// not symmetric, and 0 equals nothing but 0. With NaN, lessthan and greaterthan come out true
// while lteq and gteq come out false, so each strict comparison is the negation of its opposite,
// not an independent test.
TEST(WorldTolerance, ComparisonTable) {
  const ComparisonCase cases[] = {
      {"no absolute tolerance", Equals, 0.0, 1e-300, false},
      {"iszero is absolute", IsZero, 1e-300, 0, true},
      {"iszero at the tolerance", IsZero, -kEps, 0, true},
      {"iszero past the tolerance", IsZero, 2 * kEps, 0, false},
      {"relative to the first value", Equals, 1e6, 1e6 * (1 + kEps / 2), true},
      {"tolerance from the first only", Equals, 1 - kEps, 1, false},
      {"... the other way round", Equals, 1, 1 - kEps, true},
      {"lessthan beyond tolerance", lessthan, 1, 1 + 4 * kEps, true},
      {"lessthan within tolerance", lessthan, 1, 1 + kEps / 2, false},
      {"greaterthan", greaterthan, 2, 1, true},
      {"lteq within tolerance", lteq, 1 + kEps / 2, 1, true},
      {"gteq within tolerance", gteq, 1 - kEps / 2, 1, true},
      {"NaN Equals", Equals, kNaN, 1, false},
      {"NaN Equals itself", Equals, kNaN, kNaN, false},
      {"NaN iszero", IsZero, kNaN, 0, false},
      {"NaN lessthan", lessthan, 1, kNaN, true},
      {"NaN greaterthan", greaterthan, kNaN, 1, true},
      {"NaN lteq", lteq, kNaN, 1, false},
      {"NaN gteq", gteq, 1, kNaN, false},
  };
  // BOOL is an integer type, so comparing with FALSE accepts any nonzero result as true.
  for (const auto& c : cases)
    EXPECT_EQ(c.compare(c.a, c.b) != FALSE, c.expected) << c.name;
}

TEST(WorldTolerance, AValueIsNeverLessThanItself) {
  // Zero leaves no tolerance at all, and negatives catch a tolerance that keeps its sign: with x *
  // kEps for x = -1, the test -1 < -1 + kEps would make -1 less than itself.
  for (double x : {0.0, 1.0, -1.0, 1e300, -1e-300, 123.456}) {
    EXPECT_FALSE(lessthan(x, x)) << x;
    EXPECT_TRUE(lteq(x, x)) << x;
    EXPECT_TRUE(gteq(x, x)) << x;
  }
}

TEST(ScreenPoint, Arithmetic) {
  KcSPoint p(7, -7);
  p += KcSPoint(1, 1);
  EXPECT_EQ(p, KcSPoint(8, -6));
  p -= KcSPoint(2, 2);
  EXPECT_EQ(p, KcSPoint(6, -8));
  p *= 3;
  EXPECT_EQ(p, KcSPoint(18, -24));
  p /= 5;  // truncates toward zero
  EXPECT_EQ(p, KcSPoint(3, -4));
  const CPoint c = p;
  EXPECT_EQ(c.x, 3);
  EXPECT_EQ(c.y, -4);
}

TEST(ScreenBox, SetOrdersButARectangleIsTakenAsItIs) {
  KcSBox box;
  // Each axis is sorted on its own: 10 and 0 become left 0 and right 10, 20 and 5 become top 5 and
  // bottom 20.
  box.Set(10, 20, 0, 5);
  EXPECT_EQ(box, KcSBox(0, 5, 10, 20));
  EXPECT_EQ(box.width(), 10);
  EXPECT_EQ(box.height(), 15);
  EXPECT_EQ(box[0], 0);
  EXPECT_EQ(box[1], 5);
  EXPECT_EQ(box[2], 10);
  EXPECT_EQ(box[3], 20);
  EXPECT_EQ(box.lower(), box.top());
  EXPECT_EQ(box.upper(), box.bottom());

  // Conversion from and to CRect keeps an inverted rectangle, so a box built this way can have its
  // left beyond its right.
  const KcSBox fromRect(CRect(10, 0, 0, 5));
  EXPECT_EQ(fromRect.left(), 10);
  EXPECT_EQ(fromRect.right(), 0);
  const CRect back = fromRect;
  EXPECT_EQ(back.left, 10);
  EXPECT_EQ(back.right, 0);
}

TEST(ScreenBox, ContainmentOverlapAndEdges) {
  // All four edges belong to the box, so (10, 5) is inside, unlike in CRect::PtInRect, which
  // leaves out right and bottom.
  const KcSBox box(0, 0, 10, 10);
  struct {
    KcSPoint point;
    bool contains, onEdge;
  } points[] = {
      {{10, 5}, true, true},  {{0, 0}, true, true},   {{5, 5}, true, false},
      {{11, 5}, false, false}, {{5, 10}, true, true}, {{-1, -1}, false, false},
  };
  for (const auto& p : points) {
    EXPECT_EQ(box.Contains(&p.point) != FALSE, p.contains) << p.point.x << "," << p.point.y;
    EXPECT_EQ(box.on_edge(&p.point) != FALSE, p.onEdge) << p.point.x << "," << p.point.y;
  }
  // A default box is the single point (0, 0): zero width, yet it contains the origin.
  const KcSBox dot;
  const KcSPoint origin;
  EXPECT_TRUE(dot.Contains(&origin));
  EXPECT_EQ(dot.width(), 0);

  // The first box shares just the corner (10, 10), which is enough to overlap; the second starts
  // one unit past the right edge.
  const KcSBox touching(10, 10, 20, 20), apart(11, 0, 20, 10), inner(2, 2, 10, 10);
  EXPECT_TRUE(box.Overlaps(&touching));
  EXPECT_FALSE(box.Overlaps(&apart));
  EXPECT_TRUE(box.Contains(&inner));
  EXPECT_FALSE(inner.Contains(&box));
}

TEST(ScreenBox, IncludeCenterAndOffset) {
  KcSBox box(0, 0, 10, 10);
  const KcSPoint far(-5, 20);
  box.include(&far);
  EXPECT_EQ(box, KcSBox(-5, 0, 10, 20));
  const KcSBox other(30, -3, 31, 0);
  box.include(&other);
  EXPECT_EQ(box, KcSBox(-5, -3, 31, 20));
  const KcSPoint delta(1, 2);
  box.Offset(&delta);
  EXPECT_EQ(box, KcSBox(-4, -1, 32, 22));

  // Halving drops the fraction toward zero: -3 / 2 gives -1, where rounding down would give -2.
  EXPECT_EQ(KcSBox(-3, 0, 0, 0).center(), KcSPoint(-1, 0));
  EXPECT_EQ(KcSBox(0, 0, 2147483647, 2147483647).center(), KcSPoint(1073741823, 1073741823));
}

TEST(ScreenBox, EdgeConnectMeetsTheOutline) {
  const KcSBox box(0, 0, 100, 50);
  const KcSPoint right(300, 25), inside(10, 10), below(50, 400);
  // The result lies where the line from the box's centre (50, 25) to the outside point leaves the
  // box; a point already inside comes back unchanged.
  EXPECT_EQ(box.edge_connect(&right), KcSPoint(100, 25));
  EXPECT_EQ(box.edge_connect(&inside), inside);
  EXPECT_EQ(box.edge_connect(&below), KcSPoint(50, 50));
  // Boxes too thin for the integer midpoints still end, inside the box.
  for (const KcSBox& thin : {KcSBox(0, 0, 1, 1), KcSBox(5, 5, 5, 6), KcSBox(0, 0, 0, 0)}) {
    const KcSPoint outside(40, -30);
    const KcSPoint met = thin.edge_connect(&outside);
    EXPECT_TRUE(thin.Contains(&met));
  }
}

TEST(WorldPoint, TolerantEqualityAndArithmetic) {
  KcWPoint p(1.0, -2.0);
  // Half the tolerance away in x, so Equals accepts it; a null pointer compares unequal.
  const KcWPoint near(1.0 + kEps / 2, -2.0);
  EXPECT_TRUE(p.Equals(&near));
  EXPECT_FALSE(p.Equals(nullptr));
  // The steps run (2, -1), (4, -2), (3.5, -2.5), (7, -5), all exactly representable, so rounding
  // plays no part.
  p += KcWPoint(1, 1);
  p *= 2.0;
  p -= KcWPoint(0.5, 0.5);
  p /= 0.5;
  EXPECT_EQ(p, KcWPoint(7.0, -5.0));
}

TEST(WorldBox, OrderedConstructionAndAccessors) {
  // The constructor sorts both axes, and world y grows upward, so bottom is the smaller y, 3, and
  // top the larger, 8.
  const KcWBox box(4, 3, -1, 8);
  EXPECT_EQ(box.left(), -1);
  EXPECT_EQ(box.right(), 4);
  EXPECT_EQ(box.lower(), 3);
  EXPECT_EQ(box.bottom(), 3);
  EXPECT_EQ(box.upper(), 8);
  EXPECT_EQ(box.top(), 8);
  EXPECT_EQ(box.width(), 5);
  EXPECT_EQ(box.height(), 5);
  EXPECT_EQ(box[1], 3);
  EXPECT_EQ(box[3], 8);
  EXPECT_EQ(box.center(), KcWPoint(1.5, 5.5));
}

TEST(WorldBox, TolerantContainmentOverlapAndEdges) {
  const KcWBox box(0, 0, 10, 10);
  // The first point lies about 5 * kEps beyond the edge at 10, where the relative tolerance is
  // about 10 * kEps.
  const KcWPoint justOutside(10 * (1 + kEps / 2), 5), clearlyOutside(10.001, 5);
  EXPECT_TRUE(box.Contains(&justOutside));
  EXPECT_FALSE(box.Contains(&clearlyOutside));
  const KcWBox sharingAnEdge(10, 0, 20, 10), apart(10.5, 0, 20, 10);
  EXPECT_TRUE(box.Overlaps(&sharingAnEdge));
  EXPECT_FALSE(box.Overlaps(&apart));
  const KcWBox inner(0, 0, 5, 10);
  EXPECT_TRUE(box.Contains(&inner));
  EXPECT_FALSE(inner.Contains(&box));
  const KcWPoint onSide(10, 5), onBottom(5, 0), centre(5, 5);
  EXPECT_TRUE(box.on_edge(&onSide));
  EXPECT_TRUE(box.on_edge(&onBottom));
  EXPECT_FALSE(box.on_edge(&centre));
}

TEST(WorldBox, EmptyMeansZeroWidthOrHeight) {
  EXPECT_TRUE(KcWBox(3, 0, 3, 10).empty());
  EXPECT_TRUE(KcWBox(0, 2, 10, 2).empty());
  EXPECT_FALSE(KcWBox(0, 0, 1, 1).empty());
}

TEST(WorldBox, SumsAndUnions) {
  const KcWBox a(0, 0, 2, 2);
  KcWBox shift;
  // Writing through the index does not reorder, so shift stays inverted. Sorted to -5 and 5, it
  // would give a sum of -5 to 7 instead of the edges 5 and -3.
  shift[0] = 5;   // left
  shift[2] = -5;  // right: the sum's left would pass its right
  const KcWBox ordered = a + shift;
  EXPECT_EQ(ordered.left(), -3);
  EXPECT_EQ(ordered.right(), 5);
  KcWBox inPlace = a;
  // Unlike operator+, which sorts its result, += leaves the edges as added and can produce an
  // inverted box.
  inPlace += shift;
  EXPECT_EQ(inPlace.left(), 5);
  EXPECT_EQ(inPlace.right(), -3);

  KcWBox grown = a;
  const KcWPoint p(-1, 7);
  grown.include(&p);
  EXPECT_EQ(grown, KcWBox(-1, 0, 2, 7));
  const KcWBox b(10, -10, 11, -9);
  grown.include(&b);
  EXPECT_EQ(grown, KcWBox(-1, -10, 11, 7));
}

// Reduce returns 0 when nothing is left to fetch, 1 when the fetched box spans the full width or
// height and overlaps, and 2 when the request must stand whole. A result of 1 does not promise a
// smaller box: a middle band leaves two pieces, which one box cannot hold, so the request stays as
// it was. When covered entirely, the box collapses to zero height at the fetched box's upper edge,
// 11.
TEST(WorldBox, ReduceCutsWhatTheFetchedBoxCovers) {
  struct {
    const char* name;
    KcWBox request, fetched;
    int result;
    KcWBox after;
  } cases[] = {
      {"covered entirely", {0, 0, 10, 10}, {-1, -1, 11, 11}, 0, {0, 11, 10, 11}},
      {"lower half, full width", {0, 0, 10, 10}, {0, -5, 10, 5}, 1, {0, 5, 10, 10}},
      {"upper half, full width", {0, 0, 10, 10}, {-1, 5, 11, 20}, 1, {0, 0, 10, 5}},
      {"left part, full height", {0, 0, 10, 10}, {-2, 0, 4, 10}, 1, {4, 0, 10, 10}},
      {"middle band, full height", {0, 0, 10, 10}, {3, -1, 6, 11}, 1, {0, 0, 10, 10}},
      {"disjoint", {0, 0, 10, 10}, {20, 20, 30, 30}, 2, {0, 0, 10, 10}},
      {"corner only", {0, 0, 10, 10}, {5, 5, 15, 15}, 2, {0, 0, 10, 10}},
  };
  for (auto& c : cases) {
    KcWBox box = c.request;
    EXPECT_EQ(box.reduce(&c.fetched), c.result) << c.name;
    EXPECT_EQ(box, c.after) << c.name;
  }
}

TEST(WorldRecords, PointAndBoxBytes) {
  KcWPoint point(1.5, -2.0);
  // A point record is two leading bytes and then x and y, 18 bytes in all; a box record has no
  // such prefix, just its four doubles.
  const Bytes pointBytes = Cat({{0x00, 0x01}, LE(1.5), LE(-2.0)});
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { point.Serialize(ar); }), pointBytes);
  KcWPoint loaded;
  gpk_test::Load(pointBytes, [&](CArchive& ar) { loaded.Serialize(ar); });
  EXPECT_EQ(loaded.x, 1.5);
  EXPECT_EQ(loaded.y, -2.0);

  KcWBox box(1, 2, 3, 4);
  const Bytes boxBytes = Cat({LE(1.0), LE(2.0), LE(3.0), LE(4.0)});
  EXPECT_EQ(gpk_test::Store([&](CArchive& ar) { box.Serialize(ar); }), boxBytes);
  KcWBox loadedBox;
  gpk_test::Load(boxBytes, [&](CArchive& ar) { loadedBox.Serialize(ar); });
  EXPECT_EQ(loadedBox, box);
}

TEST(WorldRecords, DamagedPointRecords) {
  KcWPoint point;
  // Changing the first leading byte from 0 to 1 is enough for the record to be refused as an
  // unknown format.
  gpk_test::ExpectUnknownFormat(Cat({{0x01, 0x01}, LE(1.0), LE(2.0)}),
                                [&](CArchive& ar) { point.Serialize(ar); });
  const Bytes whole = Cat({{0x00, 0x01}, LE(1.0), LE(2.0)});
  // Tries every proper prefix, from 0 to 17 bytes, so a cut inside the leading bytes or inside a
  // double must also end in endOfFile.
  for (size_t cut = 0; cut < whole.size(); ++cut)
    gpk_test::ExpectArchiveException(Bytes(whole.begin(), whole.begin() + cut),
                                     CArchiveException::endOfFile,
                                     [&](CArchive& ar) { point.Serialize(ar); });
}

TEST(WorldRecords, PointAsXml) {
  const KcWPoint point(1.5, -2.0);
  // The m_ prefix is dropped from the element name. Numbers are padded to 18 characters with a
  // three-digit exponent, so the minus sign takes the place of one space.
  EXPECT_EQ(gpk_test::XmlBody([&](KcXMLArchive& archive) { archive.Store("m_origin", point); }),
            "<TSK:origin><TSK:x>  1.500000000e+000</TSK:x><TSK:y> -2.000000000e+000</TSK:y>"
            "</TSK:origin>");
}

}  // namespace
