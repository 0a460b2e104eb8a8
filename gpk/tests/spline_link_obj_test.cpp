// Spline links: the flattened curve, its ends and stubs, the clipped stub
// length, and the default that the property table publishes.
#include "gpk/links/spline_link_obj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpk/canvas/draw_context.h"
#include "gpk/links/spline.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_info.h"
#include "gpk/tests/collecting_context.h"
#include "gpk/tests/drawing_surface.h"
#include "gpk/tests/test_glyphs.h"

namespace KORVANE_FILE_NAMESPACE {

using gpk_test::MakeTestCanvas;
using gpk_test::Ref;
using gpk_test::TestBox;

// Copies the link's device points into a vector that can be compared and walked. The tests call
// PlotLine first, since that computes the route.
std::vector<CPoint> Route(KcLinkObj& link) {
  KcCPointArray points;
  link.GetClientPoints(points);
  return std::vector<CPoint>(points.GetData(), points.GetData() + points.GetSize());
}

// Doubled control points at both ends make the curve start and stop exactly there. It is symmetric
// about 50, and the cast to LONG cuts off fractions, which is why mirrored values such as 16 and
// 83 add up to 99 and not 100.
TEST(Spline, CentreAttachedEndsGiveTheKnownCurve) {
  KcSpline spline(4);
  spline.SetControlPoint(0, 0, 0);
  spline.SetControlPoint(1, 0, 0);
  spline.SetControlPoint(2, 100, 0);
  spline.SetControlPoint(3, 100, 0);
  spline.Compute();
  std::vector<LONG> xs;
  for (const KcSpline::Point& point : spline.GetOutput()) {
    xs.push_back(LONG(point.x));
    EXPECT_EQ(point.y, 0.0);
  }
  EXPECT_EQ(xs, (std::vector<LONG>{0, 0, 0, 2, 16, 50, 83, 97, 100, 100, 100}));
}

TEST(Spline, FewerThanThreePointsGiveNoCurve) {
  KcSpline spline(2);
  spline.SetControlPoint(1, 10, 10);
  spline.Compute();
  EXPECT_TRUE(spline.GetOutput().empty());
}

// Two boxes, one above the other (device y = 300 - world y).
struct Boxes {
  // Comes before the boxes because members are built in this order and both boxes need the canvas.
  // World heights 200 to 260 become device 40 to 100, and 40 to 100 become 200 to 260.
  Ref<KcGraphicCanvas> canvas = MakeTestCanvas(300, 300);
  Ref<TestBox> upper{new TestBox(canvas, KcWBox(100, 200, 160, 260))};
  Ref<TestBox> lower{new TestBox(canvas, KcWBox(100, 40, 160, 100))};
};

TEST(SplineLinkObj, LeavesDownwardsAndEntersFromAbove) {
  Boxes boxes;
  Ref<KcSplineLinkObj> link(new KcSplineLinkObj(boxes.upper, boxes.lower));
  link->PlotLine(nullptr);
  const std::vector<CPoint> route = Route(*link);
  ASSERT_GT(route.size(), 4u);
  EXPECT_EQ(route.front(), CPoint(130, 100));  // bottom centre of the upper box
  EXPECT_EQ(route.back(), CPoint(130, 200));   // top centre of the lower box
  // Both stubs run along the axis: the curve stays on it.
  for (const CPoint& point : route) EXPECT_EQ(point.x, 130);
  // It leaves the start downwards and enters the end from above.
  size_t after = 1;
  while (after < route.size() && route[after] == route.front()) ++after;
  // The curve repeats its end points, as the 0, 0, 0 of the known curve shows, so both searches
  // skip equal points until they find one that tells the direction.
  size_t before = route.size() - 2;
  while (before > 0 && route[before] == route.back()) --before;
  // Device y grows downwards, so a larger y after the start means that the link leaves downwards.
  EXPECT_GT(route[after].y, route.front().y);
  EXPECT_LT(route[before].y, route.back().y);
  EXPECT_FALSE(link->SetFromAttachPoint(9));
  EXPECT_TRUE(link->SetFromAttachPoint(AttachCenter));
  KcLinkObj::break_link(link);
}

TEST(SplineLinkObj, SidewaysStubsBendTheCurve) {
  Boxes boxes;
  Ref<KcSplineLinkObj> link(new KcSplineLinkObj(boxes.upper, boxes.lower));
  ASSERT_TRUE(link->SetFromAttachPoint(AttachRightCenter));
  ASSERT_TRUE(link->SetToAttachPoint(AttachRightCenter));
  link->PlotLine(nullptr);
  const std::vector<CPoint> route = Route(*link);
  ASSERT_GT(route.size(), 4u);
  // The middle of the right side: x is 160, and world y 230 and 70 become device 70 and 230.
  EXPECT_EQ(route.front(), CPoint(160, 70));
  EXPECT_EQ(route.back(), CPoint(160, 230));
  LONG right = 0;
  // A stub of 67 units would end near x = 227. The curve is only drawn towards that point and need
  // not reach it, so the limit below is far lower.
  for (const CPoint& point : route) right = std::max(right, point.x);
  // A 25/36-inch stub (about 67 units) pulls the curve well to the right.
  EXPECT_GT(right, 180);
  KcLinkObj::break_link(link);
}

TEST(SplineLinkObj, ANegativeStubIsClippedAndTheCurveIsStraight) {
  Boxes boxes;
  Ref<KcSplineLinkObj> link(new KcSplineLinkObj(boxes.upper, boxes.lower));
  ASSERT_TRUE(link->SetFromAttachPoint(AttachRightCenter));
  ASSERT_TRUE(link->SetToAttachPoint(AttachRightCenter));
  gpk_test::CollectingContext context;
  link->OnPropertiesBegin(&context);
  KcFieldVariant value;
  value.SetFloat(-1.0);
  // A negative length counts as accepted: the call returns true, the value becomes 0 and the
  // context receives one error message.
  EXPECT_TRUE(link->SetPropertyEx(&context, "Link", KcSplineLinkObj::MinStubLengthDispId, value));
  link->OnPropertiesComplete(&context);
  ASSERT_EQ(context.errors.size(), 1u);
  EXPECT_NE(context.errors[0].find("Clipping negative value"), std::string::npos);
  EXPECT_EQ(link->GetMinStubLength().Inches(), 0.0);
  link->PlotLine(nullptr);
  // With stubs of no length and both ends at x = 160, nothing pulls the curve sideways.
  for (const CPoint& point : Route(*link)) EXPECT_EQ(point.x, 160);
  KcLinkObj::break_link(link);
}

TEST(SplineLinkObj, PublishesTheStubANewLinkHas) {
  KcPropertyInfoDLP list;
  KcSplineLinkObj::GetPropertySet(&list);
  // Taken from the static property table before a link exists. The table and a new link must give
  // the same length, so a change to one of them needs the same change to the other.
  KcPropertyInfo* stub = list.FindInfo(KcSplineLinkObj::MinStubLengthDispId);
  ASSERT_NE(stub, nullptr);
  KcFieldVariant value;
  CString text;
  ASSERT_TRUE(stub->GetDefaultValue()->GetValue(text));
  // Compared exactly, so the published text must have enough digits to give back 25/36.
  EXPECT_EQ(std::stod(std::string(text)), 25.0 / 36.0);
  Boxes boxes;
  Ref<KcSplineLinkObj> link(new KcSplineLinkObj(boxes.upper, boxes.lower));
  EXPECT_EQ(link->GetMinStubLength().Inches(), 25.0 / 36.0);
  KcLinkObj::break_link(link);
}

}  // namespace
