#include "platform/afx/geometry.h"

#include <gtest/gtest.h>

#include <ostream>

// Printers for failure messages.
static std::ostream& operator<<(std::ostream& out, const CRect& r) {
  return out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
static std::ostream& operator<<(std::ostream& out, const CPoint& p) {
  return out << "(" << p.x << "," << p.y << ")";
}

namespace KORVANE_FILE_NAMESPACE {

struct RectPairCase {
  CRect a;
  CRect b;
  CRect intersection;
  BOOL intersects;
  CRect unionRect;
  CRect difference;  // a less b
  BOOL differenceLeft;
};

TEST(Rectangles, IntersectUnionAndSubtractByTable) {
  const RectPairCase cases[] = {
      // overlapping corners: the difference keeps a whole.
      {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}, {0, 0, 10, 10}, TRUE},
      // touching edges share no point.
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE, {0, 0, 20, 10}, {0, 0, 10, 10}, TRUE},
      // b spans a's height and covers its right end.
      {{0, 0, 10, 10}, {6, -2, 12, 12}, {6, 0, 10, 10}, TRUE, {0, -2, 12, 12}, {0, 0, 6, 10}, TRUE},
      // b spans a's width and covers its top.
      {{0, 0, 10, 10},
       {-1, -1, 11, 4},
       {0, 0, 10, 4},
       TRUE,
       {-1, -1, 11, 10},
       {0, 4, 10, 10},
       TRUE},
      // b spans a's height in the middle: a stays whole.
      {{0, 0, 10, 10}, {3, -1, 6, 11}, {3, 0, 6, 10}, TRUE, {0, -1, 10, 11}, {0, 0, 10, 10}, TRUE},
      // b covers a: nothing is left.
      {{2, 2, 4, 4}, {0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {0, 0, 10, 10}, {0, 0, 0, 0}, FALSE},
      // an empty rectangle takes no part in the union.
      {{5, 5, 5, 9}, {1, 1, 3, 3}, {0, 0, 0, 0}, FALSE, {1, 1, 3, 3}, {0, 0, 0, 0}, FALSE},
      // two empty ones: an empty union.
      {{5, 5, 5, 9}, {7, 7, 2, 2}, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}, {0, 0, 0, 0}, FALSE},
  };
  for (const RectPairCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " with " << c.b);
    CRect result(99, 99, 99, 99);
    EXPECT_EQ(result.IntersectRect(&c.a, &c.b), c.intersects);
    EXPECT_EQ(result, c.intersection);
    EXPECT_EQ(c.a & c.b, c.intersection);
    EXPECT_EQ(result.UnionRect(&c.a, &c.b), c.unionRect.IsRectEmpty() ? FALSE : TRUE);
    EXPECT_EQ(result, c.unionRect);
    EXPECT_EQ(c.a | c.b, c.unionRect);
    EXPECT_EQ(result.SubtractRect(&c.a, &c.b), c.differenceLeft);
    EXPECT_EQ(result, c.difference);
  }
}

TEST(Rectangles, MembersAndOperators) {
  CRect r(10, 20, 40, 60);
  EXPECT_EQ(r.Width(), 30);
  EXPECT_EQ(r.Height(), 40);
  EXPECT_EQ(r.Size(), CSize(30, 40));
  EXPECT_EQ(r.CenterPoint(), CPoint(25, 40));
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(40, 30)));  // the right side is outside
  EXPECT_FALSE(r.PtInRect(CPoint(20, 60)));  // so is the bottom

  // The corners are the rectangle's own fields.
  r.TopLeft() = CPoint(0, 0);
  r.BottomRight() += CSize(5, 5);
  EXPECT_EQ(r, CRect(0, 0, 45, 65));
  LPPOINT corners = &r.TopLeft();
  corners[1].x = 50;
  EXPECT_EQ(r.right, 50);

  struct Change {
    void (*apply)(CRect&);
    CRect expected;
  };
  const Change changes[] = {
      {[](CRect& x) { x.InflateRect(2, 3); }, {-2, -3, 52, 68}},
      {[](CRect& x) { x.DeflateRect(1, 2, 3, 4); }, {1, 2, 47, 61}},
      {[](CRect& x) { x.OffsetRect(CPoint(-5, 5)); }, {-5, 5, 45, 70}},
      {[](CRect& x) { x.MoveToXY(100, 200); }, {100, 200, 150, 265}},
      {[](CRect& x) { x += CPoint(1, 1); }, {1, 1, 51, 66}},
      {[](CRect& x) { x -= CSize(1, 1); }, {-1, -1, 49, 64}},
      {[](CRect& x) {
         const CRect sides(1, 2, 3, 4);
         x += &sides;
       },
       {-1, -2, 53, 69}},
      {[](CRect& x) { x &= CRect(10, 10, 100, 100); }, {10, 10, 50, 65}},
      {[](CRect& x) { x |= CRect(-10, 10, 0, 100); }, {-10, 0, 50, 100}},
      {[](CRect& x) {
         x.SetRect(9, 8, 1, 2);
         x.NormalizeRect();
       },
       {1, 2, 9, 8}},
  };
  for (const Change& change : changes) {
    CRect changed(0, 0, 50, 65);
    change.apply(changed);
    EXPECT_EQ(changed, change.expected);
  }

  EXPECT_EQ(CRect(1, 1, 2, 2) + CPoint(1, 0), CRect(2, 1, 3, 2));
  EXPECT_EQ(CPoint(1, 0) + CRect(1, 1, 2, 2), CRect(2, 1, 3, 2));
  EXPECT_EQ(CSize(0, 2) - CRect(1, 1, 2, 2), CRect(1, -1, 2, 0));

  EXPECT_TRUE(CRect(0, 0, 0, 0).IsRectNull());
  EXPECT_TRUE(CRect(3, 3, 3, 9).IsRectEmpty());
  EXPECT_TRUE(CRect(3, 3, 1, 9).IsRectEmpty());  // inverted counts as empty
  EXPECT_FALSE(CRect(3, 3, 1, 9).IsRectNull());
  EXPECT_EQ(CRect(CPoint(1, 2), CSize(3, 4)), CRect(1, 2, 4, 6));
  EXPECT_EQ(CRect(CPoint(1, 2), CPoint(3, 4)), CRect(1, 2, 3, 4));
  LPCRECT asPointer = r;
  EXPECT_EQ(asPointer->right, 50);
}

TEST(PointsAndSizes, ArithmeticAndPackedForms) {
  CPoint p(3, 4);
  EXPECT_EQ(p - CPoint(1, 1), CSize(2, 3));  // point minus point: a size
  EXPECT_EQ(p - CSize(1, 1), CPoint(2, 3));  // point minus size: a point
  EXPECT_EQ(p + CPoint(1, 1), CPoint(4, 5));
  EXPECT_EQ(-p, CPoint(-3, -4));
  p += CSize(10, 10);
  p -= CPoint(1, 2);
  EXPECT_EQ(p, CPoint(12, 12));
  p.Offset(-12, 0);
  EXPECT_EQ(p, CPoint(0, 12));
  EXPECT_NE(p, CPoint(12, 0));

  CSize s(5, 6);
  EXPECT_EQ(s + CSize(1, 1), CSize(6, 7));
  EXPECT_EQ(s + CPoint(1, 1), CPoint(6, 7));
  EXPECT_EQ(-s, CSize(-5, -6));

  // Mouse messages pack a point as two signed 16-bit words.
  EXPECT_EQ(CPoint(static_cast<DWORD>(0xFFFE0003u)), CPoint(3, -2));
  EXPECT_EQ(CSize(static_cast<DWORD>(0x0002FFFFu)), CSize(-1, 2));
  EXPECT_EQ(CPoint(), CPoint(0, 0));
  EXPECT_EQ(CSize(), CSize(0, 0));
  EXPECT_TRUE(CRect().IsRectNull());
}

}  // namespace
